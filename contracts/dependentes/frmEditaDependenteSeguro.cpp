/*
 * Adds or changes an insurance beneficiary of a contract, tying a person to an insured, a coverage
 * and a percentage. Alterar and ExistenteNoContrato select the mode: a new person, an existing
 * dependant of the contract, or a change to a stored beneficiary. FormShow fills the combos first,
 * then either loads the row into m_antes for SetFields to show or clears the form. The insured's
 * service decides the coverages offered, and the coverage decides whether the percentage can be
 * typed. btnSalvarClick checks the input before grava reads the controls again and calls the
 * stored procedure of the mode.
 */
#include "contracts/dependentes/frmEditaDependenteSeguro.h"
#include "contracts/dependentes/AlteracoesDoMembro.h"
#include "contracts/dependentes/Membros.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The insured and coverage combos are left empty here, because their queries need idContrato,
// which is not a constructor argument; FormShow fills them.
TfrmEditaDependenteSeguro::TfrmEditaDependenteSeguro(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEditaDependenteSeguro"), QStringLiteral("Editar Dependentes do Seguro"));
    LblTitulo = new QLabel(this);
    v->addWidget(LblTitulo);
    auto *g = new QGridLayout;
    v->addLayout(g);
    auto edit = [this](const char *nome) {
        return Nomeado<QLineEdit>(this, nome);
    };
    EdtNmPessoa = edit("EdtNmPessoa");
    EdtDsApelido = edit("EdtDsApelido");
    EdtCdRG = edit("EdtCdRG");
    EdtCdCPF = edit("EdtCdCPF");
    EdtDtNascimento = edit("EdtDtNascimento");
    EdtDtFalecimento = edit("EdtDtFalecimento");
    EdtDtInclusao = edit("EdtDtInclusao");
    EdtDtAdesao = edit("EdtDtAdesao");
    EdtCdTelefones = edit("EdtCdTelefones");
    EdtDsEmail = edit("EdtDsEmail");
    EdtNnReside = edit("EdtNnReside");
    EdtDsComplementoReside = edit("EdtDsComplementoReside");
    edtPontoReferencia = edit("edtPontoReferencia");
    EdtVlPorcentagem = edit("EdtVlPorcentagem");
    // The same text that cbbCoberturaChange writes while no coverage is chosen.
    EdtVlPorcentagem->setText(QStringLiteral("0,00"));
    // Shared callback for the choice buttons: they work on keys, and RetornaDados turns the
    // current keys into the texts on screen.
    auto retorna = [this] { RetornaDados(); };
    CriaCamposDoCadastro(this, retorna);
    EdtLogradouroReside = edit("EdtLogradouroReside");
    EdtBairroReside = edit("EdtBairroReside");
    EdtCidadeReside = edit("EdtCidadeReside");
    EdtEstadoReside = edit("EdtEstadoReside");
    EdtCepReside = edit("EdtCepReside");
    // These five texts are only a view of idLogradouroReside, so they cannot be typed. The save
    // sends the key, and from the keyboard only the number, the complement and the reference
    // point.
    for (QLineEdit *e : {EdtLogradouroReside, EdtBairroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside})
        e->setReadOnly(true);
    BtnLogradouroReside = membros::BotaoDeEscolha(this, "BtnLogradouroReside", {"TfrmCadLogradouro", &idLogradouroReside}, retorna);
    LblIdade = new QLabel(QStringLiteral("00"), this);
    CmbFlMasculino = new QComboBox(this);
    CmbFlMasculino->setObjectName(QStringLiteral("CmbFlMasculino"));
    // The order matters: SetFields and grava treat index 0 as flMasculino true and index 1 as
    // false.
    CmbFlMasculino->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    cmbSegurado = new QComboBox(this);
    cmbSegurado->setObjectName(QStringLiteral("cmbSegurado"));
    cbbCobertura = new QComboBox(this);
    cbbCobertura->setObjectName(QStringLiteral("cbbCobertura"));
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnIncuir = new QPushButton(QStringLiteral("Incl&uir"), this);
    btnIncuir->setObjectName(QStringLiteral("btnIncuir"));
    membros::Grade grade{g, this};
    auto linha = [&grade](auto &&...a) { grade.adiciona(a...); };
    linha(QStringLiteral("Nome*"), EdtNmPessoa, QStringLiteral("Apelido"), EdtDsApelido);
    linha(QStringLiteral("RG"), EdtCdRG, QStringLiteral("CPF"), EdtCdCPF);
    linha(QStringLiteral("Nascimento"), EdtDtNascimento, QStringLiteral("Idade"), LblIdade);
    linha(QStringLiteral("Falecimento"), EdtDtFalecimento, QStringLiteral("Sexo"), CmbFlMasculino);
    linha(QStringLiteral("Inclusão"), EdtDtInclusao, QStringLiteral("Adesão"), EdtDtAdesao);
    linha(QStringLiteral("Telefones"), EdtCdTelefones, QStringLiteral("E-mail"), EdtDsEmail);
    AdicionaCamposDoCadastro(grade);
    linha(QStringLiteral("Logradouro"), membros::ComBotao(this, EdtLogradouroReside, BtnLogradouroReside), QStringLiteral("Bairro"),
          EdtBairroReside);
    linha(QStringLiteral("Cidade"), EdtCidadeReside, QStringLiteral("Estado"), EdtEstadoReside);
    linha(QStringLiteral("CEP"), EdtCepReside);
    linha(QStringLiteral("Número"), EdtNnReside, QStringLiteral("Complemento"), EdtDsComplementoReside);
    linha(QStringLiteral("Ponto Referência"), edtPontoReferencia);
    linha(QStringLiteral("Segurado"), cmbSegurado, QStringLiteral("Cobertura"), cbbCobertura);
    linha(QStringLiteral("Porcentagem %"), EdtVlPorcentagem);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnIncuir);
    b->addWidget(btnSalvar);
    v->addLayout(b);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEditaDependenteSeguro::btnSalvarClick);
    connect(btnIncuir, &QPushButton::clicked, this, &TfrmEditaDependenteSeguro::btnIncuirClick);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. Code
    // that fills or moves these combos therefore has to call MontaCobertura and cbbCoberturaChange
    // itself, as SetFields and btnIncuirClick do.
    connect(cmbSegurado, QOverload<int>::of(&QComboBox::activated), this, &TfrmEditaDependenteSeguro::cmbSeguradoChange);
    connect(cbbCobertura, QOverload<int>::of(&QComboBox::activated), this, &TfrmEditaDependenteSeguro::cbbCoberturaChange);
    // setText does not emit editingFinished, which is why FormShow calls this slot by hand after
    // loading a row.
    connect(EdtDtNascimento, &QLineEdit::editingFinished, this, &TfrmEditaDependenteSeguro::EdtDtNascimentoExit);
}

void TfrmEditaDependenteSeguro::AtualizaTitulo()
{
    LblTitulo->setText(Alterar ? QStringLiteral("Alterar dependente") : QStringLiteral("Cadastrar dependente"));
}

// The order of calls counts: SetFields looks the responsible person up in the list that
// MontaResponsavel fills, and it reads the m_antes that MontaDependentes loads. Including an
// existing dependant also goes through the Alterar branch, so the opener has to set both flags for
// that mode.
void TfrmEditaDependenteSeguro::FormShow()
{
    TfrmSimples::FormShow();
    AtualizaTitulo();
    RetornaDados();
    MontaResponsavel();
    MontaCobertura(0);
    habilitaPessoa(!ExistenteNoContrato);
    // Puts the percentage box in its locked 0,00 state, since no coverage has been chosen yet.
    cbbCoberturaChange();
    if (Alterar) {
        MontaDependentes();
        SetFields();
        // Works out the age from the birth date just loaded.
        EdtDtNascimentoExit();
        btnSalvar->setEnabled(true);
        btnIncuir->setEnabled(false);
        (ExistenteNoContrato ? static_cast<QWidget *>(cbbCobertura) : EdtNmPessoa)->setFocus();
    } else {
        // This also resets ExistenteNoContrato, so that flag has no effect when Alterar is false.
        btnIncuirClick();
    }
}

// Covers the personal and address controls, including the choice buttons, which would otherwise
// still let the keys behind the disabled fields be changed. The dates, the insured, the coverage
// and the percentage are left out, because they belong to the beneficiary record and stay editable
// for an existing dependant.
void TfrmEditaDependenteSeguro::habilitaPessoa(bool habilita)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdtNmPessoa, EdtDsApelido, EdtDtNascimento, EdtDtFalecimento,
                                                        EdtCdRG, EdtCdCPF, EdtCdTelefones, EdtDsEmail, EdtNnReside,
                                                        EdtDsComplementoReside, edtPontoReferencia, CmbFlMasculino,
                                                        BtnCidadeNascimento, BtnEstadoCivil, BtnProfissao, BtnReligiao,
                                                        BtnLogradouroReside})
        w->setEnabled(habilita);
}

// Fills the insured combo and the parallel list Segurados. Clearing the list invalidates pointers
// obtained earlier from SeguradoEscolhido.
void TfrmEditaDependenteSeguro::MontaResponsavel()
{
    Segurados.clear();
    cmbSegurado->clear();
    // The placeholder carries -1, which SeguradoEscolhido reads as no choice.
    cmbSegurado->addItem(QStringLiteral("-- ESCOLHA UM SEGURADO --"), -1);
    // The first half takes the insured persons with the contract's insurance services that are not
    // charged individually, leaving out a person who has a cntServicoCliente row for that same
    // service. The second half takes the individually charged ones from cntServicoCliente. The
    // result has one row per person and service, so a person with two services appears twice. The
    // union all matters for the count: two cntServicoCliente rows of one person and service give
    // qtPlano 2, where a plain union would give 1.
    auto q = db::NovaQuery(
        QStringLiteral("select X.idPessoa, X.nmPessoa || case when X.flUnico then ' (PLANO)' else ' (TAXA)' end as nmExibido,"
                       "       X.idServico, count(*) as qtPlano from ("
                       "  select G.idPessoa, P.nmPessoa, S.idServico, S.flUnico from vwPessoaAsseguradaG36 G"
                       "    join tbgPessoa P on P.idPessoa = G.idPessoa"
                       "    join cntServicoContrato SC on SC.idContrato = G.idContrato"
                       "    join cntServico S on S.idServico = SC.idServico and S.flSeguro and not S.flCobrancaIndividual"
                       "   where G.idContrato = :c and not exists (select 1 from cntServicoCliente I where I.idContrato = :c"
                       "     and I.idPessoa = G.idPessoa and I.idServico = S.idServico)"
                       "  union all"
                       "  select SC.idPessoa, P.nmPessoa, S.idServico, S.flUnico from cntServicoCliente SC"
                       "    join cntServico S on S.idServico = SC.idServico and S.flSeguro and S.flCobrancaIndividual"
                       "    join tbgPessoa P on P.idPessoa = SC.idPessoa where SC.idContrato = :c) X"
                       " group by X.idPessoa, X.nmPessoa, X.idServico, X.flUnico order by X.nmPessoa, X.idServico"),
        nullptr, {{QStringLiteral("c"), idContrato}});
    for (q->first(); !q->eof(); q->next()) {
        TSegurado s;
        s.idPessoa = q->fieldByName(QStringLiteral("idPessoa")).asInteger();
        s.nmPessoa = q->fieldByName(QStringLiteral("nmExibido")).asString().trimmed();
        s.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        s.qtPlano = q->fieldByName(QStringLiteral("qtPlano")).asInteger();
        // The size is read before the append below, so the item's data is the index this insured
        // is about to get: the first one gets 0 and sits at combo row 1, after the placeholder.
        cmbSegurado->addItem(s.nmPessoa, int(Segurados.size()));
        Segurados << s;
    }
    cmbSegurado->setCurrentIndex(0);
}

// Returns the entry of Segurados behind the current item, or null on the placeholder. The pointer
// goes into the list itself, so it must not be kept across a call of MontaResponsavel.
const TSegurado *TfrmEditaDependenteSeguro::SeguradoEscolhido() const
{
    const int i = cmbSegurado->currentData().toInt();
    return i >= 0 && i < Segurados.size() ? &Segurados[i] : nullptr;
}

// Offers the coverages of one service that are marked as per beneficiary; callers pass 0 when no
// insured is chosen. Refilling the combo changes the choice, so cbbCoberturaChange has to follow
// to bring the percentage box in line.
void TfrmEditaDependenteSeguro::MontaCobertura(int servico)
{
    ui::MontaCbbNaChave(cbbCobertura,
                        QStringLiteral("select C.idCobertura, C.nmCobertura from cntCobertura C"
                                       " join cntServicoCobertura SC on SC.idCobertura = C.idCobertura"
                                       " where SC.idServico = :s and C.flPorBeneficiario order by C.nmCobertura"),
                        QStringLiteral("idCobertura"), QStringLiteral("nmCobertura"),
                        QStringLiteral("-- SELECIONE UMA COBERTURA"), 0, {{QStringLiteral("s"), servico}});
}

// The coverages depend on the service of the insured, so a new choice drops the coverage and the
// percentage set before.
void TfrmEditaDependenteSeguro::cmbSeguradoChange()
{
    const TSegurado *s = SeguradoEscolhido();
    MontaCobertura(s ? s->idServico : 0);
    cbbCoberturaChange();
}

// Resets the percentage to suit the chosen coverage, overwriting whatever was typed. A caller that
// wants to show a stored percentage has to set it after this call.
void TfrmEditaDependenteSeguro::cbbCoberturaChange()
{
    const int cobertura = ui::CbbChaveEscolhida(cbbCobertura);
    if (cobertura <= 0) {
        EdtVlPorcentagem->setEnabled(false);
        EdtVlPorcentagem->setText(QStringLiteral("0,00"));
        return;
    }
    const int qtd = db::Volte(QStringLiteral("select qtdBeneficiario from cntCobertura where idCobertura = :id"),
                              QStringLiteral("qtdBeneficiario"), {{QStringLiteral("id"), cobertura}}, 0)
                        .toInt();
    // With a single beneficiary the share can only be the whole, so 100,00 is filled in and
    // locked. With another limit, say 3, the box opens at 0,00 for the user to divide; a missing
    // limit is read as 0 and also leaves it open.
    EdtVlPorcentagem->setEnabled(qtd != 1);
    EdtVlPorcentagem->setText(qtd == 1 ? QStringLiteral("100,00") : QStringLiteral("0,00"));
}

// Refreshes the age label from the birth date. A rejected date or one without digits leaves the
// label as it was.
void TfrmEditaDependenteSeguro::EdtDtNascimentoExit()
{
    if (!util::ValidaData(EdtDtNascimento->text(), false)) {
        Local->MSG_OK(QStringLiteral("A Data de Nascimento está errada!"), true);
        return;
    }
    // The age is counted up to the server's date, not the workstation's, and padded to two digits:
    // 7 shows as 07, while 102 stays 102.
    if (membros::TemDigito(EdtDtNascimento->text()))
        LblIdade->setText(QString::number(membros::IdadeEmAnos(formatos::lerData(EdtDtNascimento->text()),
                                                               Local->DataServidor()))
                              .rightJustified(2, QLatin1Char('0')));
}

// Loads the starting values into m_antes without touching the controls; SetFields shows them. For
// an existing dependant, the query supplies what a beneficiary row would hold: today for both
// dates, 0 for percentage, coverage and service, and the contract's own person as the responsible
// one. Both queries return the same column names, so the copy below serves either.
void TfrmEditaDependenteSeguro::MontaDependentes()
{
    // A dependant being added comes from its dependant row; a beneficiary being changed is the row of its
    // own key, the one the save writes.
    auto q = ExistenteNoContrato
                 ? db::NovaQuery(QStringLiteral("select P.nmPessoa, P.cdTelefones, P.dsEmail, PF.*, D.idLogradouroReside,"
                                                " D.nnEnderecoReside, D.dsComplementoReside, D.dsPontoRefReside,"
                                                " current_date as dtInclusao, current_date as dtAdesao, 0 as vlPorcentagem,"
                                                " 0 as idCobertura, C.idPessoa as idPessoaResponsavel, 0 as idServicoSeguro"
                                                " , E.nmLogradouro, E.nmBairro, E.nmCidade as nmCidadeReside, E.sgEstado"
                                                " from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa"
                                                " left join vwEndereco E on E.idLogradouro = D.idLogradouroReside"
                                                " join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                                " join cntContrato C on C.idContrato = D.idContrato"
                                                " where D.idContrato = :c and D.idPessoa = :p"),
                                 nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}})
                 : db::NovaQuery(QStringLiteral("select P.nmPessoa, P.cdTelefones, P.dsEmail, PF.*, D.idLogradouroReside,"
                                                " D.nnEnderecoReside, D.dsComplementoReside, D.dsPontoRefReside, D.dtInclusao,"
                                                " D.dtAdesao, D.vlPorcentagem, D.idCobertura, D.idPessoaResponsavel,"
                                                " D.idServicoSeguro"
                                                " , E.nmLogradouro, E.nmBairro, E.nmCidade as nmCidadeReside, E.sgEstado"
                                                " from cntDependenteCobertura D join tbgPessoa P on P.idPessoa = D.idPessoa"
                                                " left join vwEndereco E on E.idLogradouro = D.idLogradouroReside"
                                                " join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                                " where D.idDependenteCobertura = :id and D.idContrato = :c"),
                                 nullptr, {{QStringLiteral("id"), idDependente}, {QStringLiteral("c"), idContrato}});
    // Cleared before the test, so that a row not found leaves an empty map and not the values of
    // an earlier load. SetFields then shows blanks and zero keys.
    m_antes.clear();
    if (q->isEmpty())
        return;
    // Keys are stored in lower case and QVariantMap is case-sensitive, so readers must ask for
    // "nmpessoa", not "nmPessoa". A new column has to be added to both queries and to this list.
    for (const QString &c : {"nmPessoa", "cdTelefones", "dsEmail", "cdCPF", "cdRG", "dtNascimento", "dtFalecimento",
                             "flMasculino", "dsApelido", "idEstadoCivil", "idProfissao", "idCidadeNascimento", "idReligiao",
                             "idLogradouroReside", "nnEnderecoReside", "dsComplementoReside", "dsPontoRefReside",
                             "dtInclusao", "dtAdesao", "vlPorcentagem", "idCobertura", "idPessoaResponsavel",
                             "idServicoSeguro", "nmLogradouro", "nmBairro", "nmCidadeReside", "sgEstado"})
        m_antes.insert(c.toLower(), q->fieldByName(c).value());
}

// Copies m_antes to the controls and to the key members. idResponsavel and idCobertura keep the
// stored choice, which the history text and the capacity check later compare with the one on
// screen.
void TfrmEditaDependenteSeguro::SetFields()
{
    auto t = [this](const char *c) { return m_antes.value(QString::fromLatin1(c)).toString().trimmed(); };
    auto i = [this](const char *c) { return m_antes.value(QString::fromLatin1(c)).toInt(); };
    EdtNmPessoa->setText(t("nmpessoa"));
    EdtDsApelido->setText(t("dsapelido"));
    EdtCdRG->setText(t("cdrg"));
    EdtCdCPF->setText(formatos::CPF(t("cdcpf")));
    EdtDtNascimento->setText(membros::DataBR(m_antes.value(QStringLiteral("dtnascimento"))));
    EdtDtFalecimento->setText(membros::DataBR(m_antes.value(QStringLiteral("dtfalecimento"))));
    EdtDtInclusao->setText(membros::DataBR(m_antes.value(QStringLiteral("dtinclusao"))));
    EdtDtAdesao->setText(membros::DataBR(m_antes.value(QStringLiteral("dtadesao"))));
    EdtCdTelefones->setText(t("cdtelefones"));
    EdtDsEmail->setText(t("dsemail"));
    EdtNnReside->setText(t("nnenderecoreside"));
    EdtDsComplementoReside->setText(t("dscomplementoreside"));
    edtPontoReferencia->setText(t("dspontorefreside"));
    // A null flag reads as false and so selects index 1.
    CmbFlMasculino->setCurrentIndex(m_antes.value(QStringLiteral("flmasculino")).toBool() ? 0 : 1);
    idEstadoCivil = i("idestadocivil");
    idProfissao = i("idprofissao");
    idCidadeNascimento = i("idcidadenascimento");
    idReligiao = i("idreligiao");
    idLogradouroReside = i("idlogradouroreside");
    idResponsavel = i("idpessoaresponsavel");
    idCobertura = i("idcobertura");
    const int servico = i("idservicoseguro");
    // Finds the insured by person and service. A service below 1, as loaded for an existing
    // dependant, accepts the person's first entry: with services 3 and 8, the one for 3 is taken
    // because the list is ordered by service. Without a match the placeholder stays, and saving
    // will ask for an insured.
    for (int k = 0; k < Segurados.size(); ++k)
        if (Segurados[k].idPessoa == idResponsavel && (servico < 1 || Segurados[k].idServico == servico)) {
            // One more than the list index, because combo row 0 is the placeholder.
            cmbSegurado->setCurrentIndex(k + 1);
            break;
        }
    // Setting the index above does not fire the change slot, so the coverages of this insured are
    // loaded here, before the stored one can be selected.
    const TSegurado *s = SeguradoEscolhido();
    MontaCobertura(s ? s->idServico : 0);
    ui::PosicionaCbb(cbbCobertura, idCobertura);
    cbbCoberturaChange();
    // Has to come after cbbCoberturaChange, which would replace the stored percentage with 0,00 or
    // 100,00.
    EdtVlPorcentagem->setText(formatos::numeroCurto(m_antes.value(QStringLiteral("vlporcentagem")).toDouble(), 2));
    RetornaDados();
}

// Redraws the texts derived from the key members. Call it after changing one of those keys, or the
// screen keeps showing the former names and address.
void TfrmEditaDependenteSeguro::RetornaDados()
{
    MostraNomesDoCadastro();
    membros::MostraResidencia(idLogradouroReside,
                              {EdtLogradouroReside, EdtBairroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside});
}

// Switches the dialog to a new person, whatever mode it was opened in, and unlocks what a previous
// save locked. The inclusion and adhesion dates are not cleared, so beneficiaries entered in a row
// start with the dates of the one before.
void TfrmEditaDependenteSeguro::btnIncuirClick()
{
    Alterar = false;
    ExistenteNoContrato = false;
    AtualizaTitulo();
    habilitaPessoa(true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtDtInclusao, EdtDtAdesao, cmbSegurado, cbbCobertura})
        w->setEnabled(true);
    btnSalvar->setEnabled(true);
    btnIncuir->setEnabled(false);
    for (QLineEdit *e : {EdtNmPessoa, EdtDsApelido, EdtDtNascimento, EdtDtFalecimento, EdtCdRG, EdtCdCPF, EdtCdTelefones,
                         EdtDsEmail, EdtNnReside, EdtDsComplementoReside, edtPontoReferencia})
        e->clear();
    LblIdade->setText(QStringLiteral("00"));
    CmbFlMasculino->setCurrentIndex(0);
    // Zero means no choice; the call of RetornaDados that follows updates the texts to match.
    idEstadoCivil = idProfissao = idCidadeNascimento = idReligiao = idLogradouroReside = 0;
    RetornaDados();
    cmbSegurado->setCurrentIndex(0);
    MontaCobertura(0);
    cbbCoberturaChange();
    // A new person has no stored values to compare with.
    m_antes.clear();
    EdtNmPessoa->setFocus();
}

// Checks the fields one at a time and stops at the first failure, with a message and the focus on
// the field. grava relies on these checks, above all on an insured being chosen, since it uses
// that pointer without testing it.
void TfrmEditaDependenteSeguro::btnSalvarClick()
{
    // The focus moves only to an enabled field; for an existing dependant the person's fields are
    // disabled.
    auto falha = [](const QString &texto, bool erro, QWidget *campo) {
        Local->MSG_OK(texto, erro);
        if (campo && campo->isEnabled())
            campo->setFocus();
    };
    // An existing dependant skips the CPF, birth and death checks: those fields are locked, and
    // the procedure for this mode does not receive them.
    const bool dependente = ExistenteNoContrato;
    if (EdtNmPessoa->text().trimmed().isEmpty())
        return falha(QStringLiteral("O nome do Beneficiário é Obrigatório!"), true, EdtNmPessoa);
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    if (!dependente && (cpf.isEmpty() || !util::ValidaCPF(cpf)))
        return falha(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), false, EdtCdCPF);
    // The extra digit test makes the inclusion and adhesion dates mandatory; the birth and death
    // dates are checked without it.
    if (!membros::TemDigito(EdtDtInclusao->text()) || !util::ValidaData(EdtDtInclusao->text(), true))
        return falha(QStringLiteral("A Data de Inclusão está errada!"), true, EdtDtInclusao);
    if (!dependente && !util::ValidaData(EdtDtNascimento->text(), false))
        return falha(QStringLiteral("A Data de Nascimento está errada!"), true, EdtDtNascimento);
    if (!membros::TemDigito(EdtDtAdesao->text()) || !util::ValidaData(EdtDtAdesao->text(), true))
        return falha(QStringLiteral("A Data de Adesão está errada!"), true, EdtDtAdesao);
    if (!dependente && !util::ValidaData(EdtDtFalecimento->text(), false))
        return falha(QStringLiteral("A Data de Falecimento está errada!"), true, EdtDtFalecimento);
    const TSegurado *s = SeguradoEscolhido();
    if (!s)
        return falha(QStringLiteral("Informe Qual o Segurado!"), true, cmbSegurado);
    const int cobertura = ui::CbbChaveEscolhida(cbbCobertura);
    if (cobertura <= 0)
        return falha(QStringLiteral("Informe Qual Será A Cobertura do Beneficiário!"), true, cbbCobertura);
    // The database decides whether the coverage is full for this insured and service, taking
    // qtPlano into account. No answer counts as not full.
    const bool lotada = db::Volte(QStringLiteral("select fnCoberturaLotada(:c, :cob, :resp, :serv, :qt, null) as cheia"),
                                  QStringLiteral("cheia"),
                                  {{QStringLiteral("c"), idContrato},
                                   {QStringLiteral("cob"), cobertura},
                                   {QStringLiteral("resp"), s->idPessoa},
                                   {QStringLiteral("serv"), s->idServico},
                                   {QStringLiteral("qt"), s->qtPlano}},
                                  false)
                            .toBool();
    // A beneficiary may keep a coverage that is full, since it is already in it. With stored
    // coverage 5, saving 5 passes, while moving to a full 7 is refused. An existing dependant is
    // loaded with coverage 0, which no valid choice equals, so the limit applies to it as to a new
    // person.
    if (lotada && (!Alterar || cobertura != idCobertura))
        return falha(QStringLiteral("Limite de Beneficiário Atingida Para Cobertura Escolhida!\rEscolha outra Cobertura."), true,
                     cbbCobertura);
    const bool eraAlteracao = Alterar && !ExistenteNoContrato;
    if (!grava())
        return;
    // A change ends the dialog, whereas an inclusion leaves it open for another beneficiary.
    if (eraAlteracao) {
        Fecha(1);
        return;
    }
    // Locks the whole form after an inclusion, so the same beneficiary cannot be saved twice;
    // btnIncuirClick opens it again.
    habilitaPessoa(false);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtDtInclusao, EdtDtAdesao, cmbSegurado, cbbCobertura,
                                                        EdtVlPorcentagem, btnSalvar})
        w->setEnabled(false);
    btnIncuir->setEnabled(true);
}

// Writes the beneficiary and the contract's history event, and returns false after telling the
// user when the procedure refuses. Only that refusal is caught here; other errors pass on to the
// caller. Expects input already checked by btnSalvarClick.
bool TfrmEditaDependenteSeguro::grava()
{
    const TSegurado *s = SeguradoEscolhido();
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    const QString nome = EdtNmPessoa->text();
    // An empty box counts as 0. The number is sent as text with four decimals and a point,
    // whatever the screen format: 33.5 becomes 33.5000.
    const QVariant porcentagem = QString::number(util::ConverteStrToFloat(EdtVlPorcentagem->text().trimmed().isEmpty()
                                                                              ? QStringLiteral("0")
                                                                              : EdtVlPorcentagem->text()),
                                                 'f', 4);
    const QVariant inclusao = QDateTime(formatos::lerData(EdtDtInclusao->text()), QTime(0, 0));
    const QVariant adesao = QDateTime(formatos::lerData(EdtDtAdesao->text()), QTime(0, 0));
    const int cobertura = ui::CbbChaveEscolhida(cbbCobertura);
    // Personal data, sent only when the person is created or changed. It is kept apart from comum
    // because the procedure for an existing dependant takes none of it.
    const QList<db::ArgProc> pessoa = {
        {QStringLiteral("nmPessoa"), nome},
        {QStringLiteral("cdTelefones"), membros::TextoOuNulo(EdtCdTelefones->text())},
        {QStringLiteral("dsEmail"), membros::TextoOuNulo(EdtDsEmail->text())},
        {QStringLiteral("dtNascimento"), membros::DataOuNula(EdtDtNascimento->text())},
        {QStringLiteral("dtFalecimento"), membros::DataOuNula(EdtDtFalecimento->text())},
        {QStringLiteral("flMasculino"), CmbFlMasculino->currentIndex() == 0},
        {QStringLiteral("cdCPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf)},
        {QStringLiteral("cdRG"), membros::TextoOuNulo(EdtCdRG->text())},
        {QStringLiteral("idEstadoCivil"), membros::ChaveOuNula(idEstadoCivil)},
        {QStringLiteral("idProfissao"), membros::ChaveOuNula(idProfissao)},
        {QStringLiteral("idCidadeNascimento"), membros::ChaveOuNula(idCidadeNascimento)},
        {QStringLiteral("idReligiao"), membros::ChaveOuNula(idReligiao)},
        {QStringLiteral("dsApelido"), membros::TextoOuNulo(EdtDsApelido->text())}};
    // Arguments shared by the three procedures. The list is not const, because the branch that
    // runs appends its own to it.
    QList<db::ArgProc> comum = {
        {QStringLiteral("idContrato"), idContrato},
        {QStringLiteral("idLogradouroReside"), membros::ChaveOuNula(idLogradouroReside)},
        {QStringLiteral("nnEnderecoReside"), membros::TextoOuNulo(EdtNnReside->text())},
        {QStringLiteral("dsComplementoReside"), membros::TextoOuNulo(EdtDsComplementoReside->text())},
        {QStringLiteral("dsPontoRefReside"), membros::TextoOuNulo(edtPontoReferencia->text())},
        {QStringLiteral("vlPorcentagem"), porcentagem},
        {QStringLiteral("idCobertura"), cobertura},
        {QStringLiteral("dtAdesao"), adesao},
        {QStringLiteral("dtInclusao"), inclusao},
        {QStringLiteral("idPessoaResponsavel"), s->idPessoa},
        {QStringLiteral("idServicoSeguro"), s->idServico},
        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    const bool mudanca = Alterar && !ExistenteNoContrato;
    try {
        TAcao::Executa([&](TAcao &a) {
            if (ExistenteNoContrato) {
                // The person already exists, so its key goes in and the beneficiary key is an
                // output.
                comum << db::ArgProc{QStringLiteral("idPessoa"), idPessoa}
                      << db::ArgProc{QStringLiteral("idDependenteCobertura"), QVariant(), db::ParamDir::Out};
                a.proc(QStringLiteral("SPIcntDependenteCobertura2"), comum);
                membros::EventoAlteracao(idContrato, QStringLiteral("Inclusão do Dependente do Seguro: ") + nome.trimmed());
            } else if (mudanca) {
                // Here both keys go in, naming the person and the beneficiary row to update. The
                // user name is cut to 50 characters.
                comum << pessoa << db::ArgProc{QStringLiteral("idPessoa"), idPessoa}
                      << db::ArgProc{QStringLiteral("idDependenteCobertura"), idDependente}
                      << db::ArgProc{QStringLiteral("nmUsuarioConectado"), Local->Nome.left(50)};
                const QString historico = GeraHistoricoDeAlteracao();
                a.proc(QStringLiteral("SPNUcntDependenteCobertura2"), comum);
                membros::EventoAlteracao(idContrato, historico);
            } else {
                // The person is created by the procedure, so idPessoa is an output and is kept in
                // the member afterwards.
                comum << pessoa << db::ArgProc{QStringLiteral("idPessoa"), QVariant(), db::ParamDir::Out};
                const QVariantMap r = a.proc(QStringLiteral("SPNIcntDependenteCobertura2"), comum);
                idPessoa = r.value(QStringLiteral("idPessoa")).toInt();
                membros::EventoAlteracao(idContrato, QStringLiteral("Inclusão do Dependente do Seguro: ") + nome.trimmed());
            }
        });
    } catch (const db::ProcedimentoRecusado &) {
        Local->MSG_OK(mudanca ? QStringLiteral("Não foi possível alterar o dependente do seguro")
                              : QStringLiteral("Não foi possível inserir o dependente"),
                      true);
        return false;
    }
    return true;
}

// Describes the differences between m_antes, the values as loaded, and the controls. It makes
// sense only for a change, as btnIncuirClick empties m_antes.
QString TfrmEditaDependenteSeguro::GeraHistoricoDeAlteracao() const
{
    membros::DescricaoDeAlteracoes d(m_antes);
    d.texto("nmpessoa", EdtNmPessoa->text().trimmed(), QStringLiteral("Nome do Dependente"));
    d.data("dtnascimento", EdtDtNascimento, QStringLiteral("Dt. Nascimento"));
    d.data("dtfalecimento", EdtDtFalecimento, QStringLiteral("Dt. Falecimento"));
    d.data("dtinclusao", EdtDtInclusao, QStringLiteral("Dt. Inclusão"));
    d.data("dtadesao", EdtDtAdesao, QStringLiteral("Dt. Adesão"));
    d.texto("cdrg", EdtCdRG->text().trimmed(), QStringLiteral("RG"));
    // Compared as bare digits, the form in which grava sends the CPF; the formatted text on screen
    // would differ from it even when nothing was changed.
    d.texto("cdcpf", util::RetornaNumeros(EdtCdCPF->text()), QStringLiteral("CPF"));
    const QString digitada = EdtVlPorcentagem->text().trimmed();
    // The tolerance keeps rounding in the conversion from text from counting as a change. An empty
    // box is taken as 0, as in grava.
    d.se(qAbs(m_antes.value(QStringLiteral("vlporcentagem")).toDouble() -
              (digitada.isEmpty() ? 0.0 : util::ConverteStrToFloat(digitada))) > 1e-9,
         QStringLiteral("Porcentagem"));
    d.se(m_antes.value(QStringLiteral("idcobertura")).toInt() != ui::CbbChaveEscolhida(cbbCobertura),
         QStringLiteral("Cobertura"));
    // The key names the city under the alias given in MontaDependentes, in lower case as stored in
    // the map.
    d.residencia({EdtLogradouroReside, EdtBairroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside}, "nmcidadereside");
    const TSegurado *seg = SeguradoEscolhido();
    // idResponsavel still holds the person loaded by SetFields, since choosing another insured
    // does not update it.
    d.se(!seg || seg->idPessoa != idResponsavel, QStringLiteral("Responsável."));
    return d.resultado(QStringLiteral("Alterações nos dependentes do Seguro: "));
}
