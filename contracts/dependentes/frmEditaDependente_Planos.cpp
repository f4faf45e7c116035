// The dependant editor's pages "Planos Individuais" and "Adesões".
#include "contracts/dependentes/frmEditaDependente.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/dependentes/Membros.h"
#include "contracts/vendas/ImportacaoVenda.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {



// Tests for digits before ValidaData, so a blank field, or one holding separators alone, counts as
// not typed. The page's add and calculate steps use this where a real date is mandatory.
bool dataDigitada(const QString &s)
{
    return !util::RetornaNumeros(s).isEmpty() && util::ValidaData(s, true);
}

// The contract's services the person has not taken (`condicao` on the contract's service SV and the
// person :p), by description, after the item that chooses none.
void montaServicosNaoTomados(QComboBox *cbb, const QString &condicao, const QString &nenhum, int idContrato, int idPessoa)
{
    // `condicao` is joined into the SQL text as it stands, so it has to be a fixed fragment
    // written in code. The values travel as the bound :c and :p, and the fragment must mention :p
    // because that parameter is passed in every call. Both callers filter on the contract service
    // key, which is also the key stored in the combo; a chosen key of zero or less is treated by
    // the click handlers as no choice.
    ui::MontaCbbNaChave(cbb,
                        QStringLiteral("select SV.idServicoContrato, S.dsServico from cntServicoContrato SV"
                                       " join cntServico S on S.idServico = SV.idServico"
                                       " where SV.idContrato = :c and ") +
                            condicao + QStringLiteral(" order by S.dsServico"),
                        QStringLiteral("idServicoContrato"), QStringLiteral("dsServico"), nenhum, 0,
                        {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}});
}

} // namespace

// Builds the widgets and their connections and loads no data: the combo, the list and the button
// permissions are set in tsPlanoShow, which therefore has to run after this method has created
// them.
QWidget *TfrmEditaDependente::criaPaginaPlanos()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Planos Individuais do Dependente"), w), 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Plano Individual"), w), 1, 0);
    cbbPlanoIndividual = new QComboBox(w);
    cbbPlanoIndividual->setObjectName(QStringLiteral("cbbPlanoIndividual"));
    g->addWidget(cbbPlanoIndividual, 1, 1);
    btnAddPlano = new QPushButton(QStringLiteral("Adicionar"), w);
    btnAddPlano->setObjectName(QStringLiteral("btnAddPlano"));
    btnRemoverPlano = new QPushButton(QStringLiteral("Remover"), w);
    btnRemoverPlano->setObjectName(QStringLiteral("btnRemoverPlano"));
    g->addWidget(btnAddPlano, 1, 2);
    g->addWidget(btnRemoverPlano, 1, 3);
    // The column order is relied on elsewhere: MontaPlanosIndividuais fills these columns by
    // index, and btnRemoverPlanoClick reads column 1 back to learn whether the plan is an
    // insurance. Moving a column means changing all three places.
    lsvPlanoIndividual = ui::ListaSomenteLeitura(w, "lsvPlanoIndividual",
                                             {QStringLiteral("Serviço"), QStringLiteral("Seguro"), QStringLiteral("TeleMedicina")});
    g->addWidget(lsvPlanoIndividual, 2, 0, 1, 4);
    connect(btnAddPlano, &QPushButton::clicked, this, &TfrmEditaDependente::btnAddPlanoClick);
    connect(btnRemoverPlano, &QPushButton::clicked, this, &TfrmEditaDependente::btnRemoverPlanoClick);
    return w;
}

// Creates the adhesion page without data, which tsAdesoesShow loads later. The waiting-period
// field stays editable: CalculaCarencia writes a suggested date into it, and btnAddAdesaoClick
// stores whatever text it holds at that moment.
QWidget *TfrmEditaDependente::criaPaginaAdesoes()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Adesões do Dependente"), w), 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Serviço"), w), 1, 0);
    cbbServicoAdesao = new QComboBox(w);
    cbbServicoAdesao->setObjectName(QStringLiteral("cbbServicoAdesao"));
    g->addWidget(cbbServicoAdesao, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Adesão"), w), 2, 0);
    edtAdesao = new QLineEdit(w);
    edtAdesao->setObjectName(QStringLiteral("edtAdesao"));
    g->addWidget(edtAdesao, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Carência"), w), 2, 2);
    edtCarencia = new QLineEdit(w);
    edtCarencia->setObjectName(QStringLiteral("edtCarencia"));
    g->addWidget(edtCarencia, 2, 3);
    for (QLineEdit *e : {edtAdesao, edtCarencia})
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    btnAddAdesao = new QPushButton(QStringLiteral("Adicionar"), w);
    btnAddAdesao->setObjectName(QStringLiteral("btnAddAdesao"));
    btnRemoverAdesao = new QPushButton(QStringLiteral("Remover"), w);
    btnRemoverAdesao->setObjectName(QStringLiteral("btnRemoverAdesao"));
    g->addWidget(btnAddAdesao, 3, 2);
    g->addWidget(btnRemoverAdesao, 3, 3);
    lvAdesoes = ui::ListaSomenteLeitura(w, "lvAdesoes", {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência")});
    g->addWidget(lvAdesoes, 4, 0, 1, 4);
    connect(btnAddAdesao, &QPushButton::clicked, this, &TfrmEditaDependente::btnAddAdesaoClick);
    connect(btnRemoverAdesao, &QPushButton::clicked, this, &TfrmEditaDependente::btnRemoverAdesaoClick);
    // editingFinished fires when the user presses Enter or leaves the field, not on each
    // keystroke, so the waiting period is worked out once the date is complete. Text set by code
    // does not trigger it.
    connect(edtAdesao, &QLineEdit::editingFinished, this, &TfrmEditaDependente::edtAdesaoExit);
    return w;
}

// Runs the queries again on each call, so the page reflects the current idContrato and idPessoa.
// Button permissions are also read again here, and the click handlers do not repeat that check.
void TfrmEditaDependente::tsPlanoShow()
{
    MontaPlanoIndividualDisponivel();
    MontaPlanosIndividuais();
    btnAddPlano->setEnabled(Local->TemPermissao(op::AdicionarPlanoIndividual, false));
    btnRemoverPlano->setEnabled(Local->TemPermissao(op::RemoverPlanoIndividual, false));
}

void TfrmEditaDependente::tsAdesoesShow()
{
    MontaAdesoesDisponivel();
    MontaAdesoes();
    // Forgets the waiting-period rule chosen for an earlier entry. Until CalculaCarencia finds a
    // rule, zero means none, and btnAddAdesaoClick then stores a null rule.
    idCarencia = 0;
    btnAddAdesao->setEnabled(Local->TemPermissao(op::AdicionarAdesao, false));
    btnRemoverAdesao->setEnabled(Local->TemPermissao(op::RemoverAdesao, false));
}

// Offers the contract's individually charged services for which the person has no
// cntServicoCliente row. The match is by contract service, so a plan leaves this combo once added
// and comes back once its row is gone; that is why the add and remove handlers call this method
// again.
void TfrmEditaDependente::MontaPlanoIndividualDisponivel()
{
    montaServicosNaoTomados(cbbPlanoIndividual,
                            QStringLiteral("S.flCobrancaIndividual and not exists (select 1 from cntServicoCliente SC"
                                           "  where SC.idServicoContrato = SV.idServicoContrato and SC.idPessoa = :p)"),
                            QStringLiteral("--ESCOLHA UM PLANO"), idContrato, idPessoa);
}

// Lists the services the person holds in this contract. Unlike the combo's query, this one does
// not filter on flCobrancaIndividual, so the list can show a service that the combo would not
// offer.
void TfrmEditaDependente::MontaPlanosIndividuais()
{
    lsvPlanoIndividual->clear();
    auto q = db::NovaQuery(QStringLiteral("select SC.idRegistro, S.dsServico, S.flSeguro, S.flAcessoTeleMedicina"
                                          " from cntServicoCliente SC join cntServico S on S.idServico = SC.idServico"
                                          " where SC.idContrato = :c and SC.idPessoa = :p order by S.dsServico"),
                           nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvPlanoIndividual);
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        // The exact text "SIM" is more than display: btnRemoverPlanoClick compares against it to
        // decide whether the insurance steps apply. Changing the wording here would silently turn
        // those steps off.
        it->setText(1, q->fieldByName(QStringLiteral("flSeguro")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        it->setText(2, q->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean() ? QStringLiteral("SIM")
                                                                                           : QStringLiteral("NÃO"));
        // Keeps the row's database key on the item, out of sight. The removal passes it to the
        // delete procedure, as the visible texts do not identify the record.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

// Works in a strict order: choice and dependant checks, the plan's flags, the personal data those
// flags demand, the database action, the reminder, the telemedicine registration, and last the
// reload of combo and list. Each failed check leaves before anything is written. Alterar must be
// true, otherwise the handler reports that the dependant is not identified.
void TfrmEditaDependente::btnAddPlanoClick()
{
    const int idServicoContrato = ui::CbbChaveEscolhida(cbbPlanoIndividual);
    if (idServicoContrato <= 0)
        return void(Local->MSG_OK(QStringLiteral("Selecione o Plano Individual que deseja Incluir")));
    if (!Alterar)
        return void(Local->MSG_OK(QStringLiteral("Não Identificado o Dependente")));
    // The combo holds just the contract service key and the description, so the service id and the
    // two flags that decide the later checks are fetched here. If the contract service no longer
    // exists, the handler stops without a message.
    auto plano = db::NovaQuery(QStringLiteral("select SV.idServico, S.dsServico, S.flSeguro, S.flAcessoTeleMedicina"
                                              " from cntServicoContrato SV join cntServico S on S.idServico = SV.idServico"
                                              " where SV.idServicoContrato = :id"),
                               nullptr, {{QStringLiteral("id"), idServicoContrato}});
    if (plano->isEmpty())
        return;
    const int idServico = plano->fieldByName(QStringLiteral("idServico")).asInteger();
    const QString dsServico = plano->fieldByName(QStringLiteral("dsServico")).asString().trimmed();
    const bool seguro = plano->fieldByName(QStringLiteral("flSeguro")).asBoolean();
    const bool telemedicina = plano->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean();
    // Shows the message first and then moves the cursor to the field at fault, skipping the focus
    // when that field is disabled. It returns void, which lets each check report and leave in one
    // `return falha(...)`.
    auto falha = [](const QString &texto, bool erro, QWidget *campo) {
        Local->MSG_OK(texto, erro);
        if (campo && campo->isEnabled())
            campo->setFocus();
    };
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    // Insurance and telemedicine both need a valid CPF and birth date; a plan with neither flag
    // skips these checks. Insurance alone adds the RG and the minimum age below: Idade() of 17 is
    // refused, 18 passes.
    if (seguro || telemedicina) {
        if (!util::ValidaCPF(cpf))
            return falha(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), true, EdtCdCPF);
        if (!dataDigitada(EdtDtNascimento->text()))
            return falha(QStringLiteral("ATENÇÃO! A data de Nascimento é inválida!"), true, EdtDtNascimento);
    }
    if (seguro) {
        if (EdtCdRG->text().trimmed().isEmpty())
            return falha(QStringLiteral("ATENÇÃO! O RG é obrigatório!"), false, EdtCdRG);
        if (Idade() < 18)
            return falha(QStringLiteral("ATENÇÃO! A Idade Não pode Ser Menor que 18 Anos!"), false, EdtDtNascimento);
    }
    // Reduced to digits once, and used again below as the phone number sent with the telemedicine
    // registration.
    const QString celular = util::RetornaNumeros(edtFoneSMS->text());
    if (telemedicina && !EdtDsEmail->text().trimmed().isEmpty() && !util::ValidaEmail(EdtDsEmail->text().trimmed()) &&
        !celular.isEmpty() && celular.size() <= 10)
        return falha(QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email!"), true, edtFoneSMS);
    const QString nome = EdtNmPessoa->text().trimmed();
    {
        TAcao::Executa([&](TAcao &a) {
            // The plan row goes in first, then its history entry, and for an insurance the person
            // is also flagged as insured with a history entry of its own. The two Out parameters
            // are declared for the procedure, but their values are not read here.
            a.proc(QStringLiteral("SPIcntServicoCliente2"),
                   {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idServico"), idServico},
                    {QStringLiteral("idPessoa"), idPessoa},
                    {QStringLiteral("idServicoContrato"), idServicoContrato},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(idContrato, QStringLiteral("INCLUSÃO DO SERVIÇO ") + dsServico +
                                                     QStringLiteral(" Para o Dependente ") + nome);
            if (seguro) {
                a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                       {{QStringLiteral("idPessoa"), idPessoa},
                        {QStringLiteral("flAssegurado"), true},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                membros::EventoAlteracao(idContrato, QStringLiteral("INCLUSÃO SEGURADO G36: ") + nome);
            }
        });
    }
    Local->MSG_OK(QStringLiteral("LEMBRETE!\rInclua as Carências desse Serviço pro Dependente"));
    if (telemedicina) {
        // The registration at the provider goes through the telemedicine client installed by its owner.
        const vendas::Parceiros &p = vendas::parceiros();
        // Both functions are optional hooks and are tested before being called; if either is not
        // installed, or the token comes back empty, the registration is skipped. This part runs
        // after the database action, so a provider error produces a message and the plan already
        // added stays.
        if (p.tokenTelemedicina && p.cadastraTelemedicina) {
            const QString token = p.tokenTelemedicina();
            if (!token.isEmpty()) {
                vendas::ClienteTelemedicina c;
                c.idServico = idServico;
                c.idPessoa = idPessoa;
                c.nmPessoa = nome;
                c.cdCPF = cpf;
                const QDate nasc = formatos::lerData(EdtDtNascimento->text());
                // The birth date was checked earlier for telemedicine plans, so the fixed date is
                // only a fallback for text that lerData cannot turn into a valid date.
                c.dtNascimento = nasc.isValid() ? nasc.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("01/01/1900");
                // Depends on the item order of cmbGenero: index 0 is sent as F and any other index
                // as M. Reordering that combo would change what the provider receives.
                c.dsSexo = cmbGenero->currentIndex() == 0 ? QStringLiteral("F") : QStringLiteral("M");
                c.cdFoneSMS = celular;
                c.dsEmail = EdtDsEmail->text().trimmed();
                // Failure is recognised solely by the returned text being exactly "Erro"; any
                // other result is taken as success and shows nothing.
                if (p.cadastraTelemedicina(token, c) == QLatin1String("Erro"))
                    Local->MSG_OK(QStringLiteral("Erro ao Cadastrar o Cliente: \r") + nome + QStringLiteral("\r") +
                                  QStringLiteral(" na Top MED"));
            }
        }
    }
    MontaPlanoIndividualDisponivel();
    MontaPlanosIndividuais();
}

// Deletes the selected plan by the key stored on its item. The item belongs to the list, and
// MontaPlanosIndividuais clears the list, so everything read from `it` has to be read before the
// reload at the end.
void TfrmEditaDependente::btnRemoverPlanoClick()
{
    QTreeWidgetItem *it = lsvPlanoIndividual->currentItem();
    if (!it)
        return void(Local->MSG_OK(QStringLiteral("Selecione o Plano Individual que deseja remover")));
    const bool seguro = it->text(1) == QLatin1String("SIM");
    // An insured person who still answers for beneficiaries cannot lose the insurance. The count
    // covers the whole contract and is not narrowed to the selected service: with two rows in
    // cntDependenteCobertura for this person, the removal stops here; with none, it goes on.
    if (seguro && db::Volte(QStringLiteral("select count(*) as n from cntDependenteCobertura"
                                           " where idContrato = :c and idPessoaResponsavel = :p"),
                            QStringLiteral("n"), {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}}, 0)
                          .toInt() > 0)
        return void(Local->MSG_OK(QStringLiteral("O Dependente Selecionado tem beneficiários definido como Segurado!\r"
                                                 "Remova Todos os beneficiarios ligado ao dependente antes de remover o "
                                                 "serviço do mesmo. ")));
    try {
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPDcntServicoCliente"), {{QStringLiteral("idRegistro"), it->data(0, Qt::UserRole)},
                                                            {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            if (seguro)
                a.proc(QStringLiteral("SPUtbgPessoaFisica_Assegurado"),
                       {{QStringLiteral("idPessoa"), idPessoa},
                        {QStringLiteral("flAssegurado"), false},
                        {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(idContrato, QStringLiteral("REMOÇÃO DO SERVIÇO ") + it->text(0) +
                                                     QStringLiteral(" Para o Dependente ") + EdtNmPessoa->text().trimmed());
        });
    } catch (const std::exception &) {
        // A failure is reported but does not leave the handler, so the combo and the list are
        // reloaded in both cases and show what the database really holds.
        Local->MSG_OK(QStringLiteral("Erro ao remover"), true);
    }
    MontaPlanoIndividualDisponivel();
    MontaPlanosIndividuais();
}

// Offers every service of the contract without a current adhesion for this person. Rows marked
// flExcluido do not count, so a service whose adhesion was marked as deleted can be chosen again.
// There is no filter on individual charging here, unlike the plan combo.
void TfrmEditaDependente::MontaAdesoesDisponivel()
{
    montaServicosNaoTomados(cbbServicoAdesao,
                            QStringLiteral("not exists (select 1 from cntAdesoesServicoCliente A"
                                           "  where A.idServicoContrato = SV.idServicoContrato and A.idPessoa = :p"
                                           "    and not A.flExcluido)"),
                            QStringLiteral("--ESCOLHA O SERVIÇO"), idContrato, idPessoa);
}

// Applies the same flExcluido rule as the combo's query; the two must agree, or a service could be
// missing from both places or appear in both. The service name is reached through the contract
// service, since that is the key the adhesion stores.
void TfrmEditaDependente::MontaAdesoes()
{
    lvAdesoes->clear();
    auto q = db::NovaQuery(QStringLiteral("select A.idRegistro, A.dtAdesao, A.dtCarencia, S.dsServico"
                                          " from cntAdesoesServicoCliente A"
                                          " join cntServicoContrato SV on SV.idServicoContrato = A.idServicoContrato"
                                          " join cntServico S on S.idServico = SV.idServico"
                                          " where A.idContrato = :c and A.idPessoa = :p and not A.flExcluido"
                                          " order by S.flUnico, A.idRegistro"),
                           nullptr, {{QStringLiteral("c"), idContrato}, {QStringLiteral("p"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lvAdesoes);
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, membros::DataBR(q->fieldByName(QStringLiteral("dtAdesao")).value()));
        it->setText(2, membros::DataBR(q->fieldByName(QStringLiteral("dtCarencia")).value()));
        // The record key for btnRemoverAdesaoClick. That handler also copies the three visible
        // texts into the history entry, so their column order matters there too.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

// A date that fails validation gives a message and leaves the waiting period untouched; a valid
// one goes straight on to the calculation.
void TfrmEditaDependente::edtAdesaoExit()
{
    if (!util::ValidaData(edtAdesao->text(), false))
        return void(Local->MSG_OK(QStringLiteral("A Data de Inclusão está errada!"), true));
    CalculaCarencia();
}

// Suggests the end of the waiting period from the adhesion date, the dependant's age and the
// chosen service. It leaves its outcome in two places, the text of edtCarencia and the member
// idCarencia, both used when the adhesion is saved. If the service or either date is missing, it
// returns silently and changes neither.
void TfrmEditaDependente::CalculaCarencia()
{
    const int idServicoContrato = ui::CbbChaveEscolhida(cbbServicoAdesao);
    if (!dataDigitada(edtAdesao->text()) || !dataDigitada(EdtDtNascimento->text()) || idServicoContrato <= 0)
        return;
    const QDate adesao = formatos::lerData(edtAdesao->text());
    // Looks for a rule of the service whose age band holds the dependant's age as of today, not as
    // of the adhesion date. Both ends of the band are included: a band from 0 to 17 still covers
    // age 17. One row is used, and sorting by idCarencia keeps the choice stable when bands
    // overlap.
    auto q = db::NovaQuery(QStringLiteral("select CA.idCarencia, CA.qtDiasCarencia, CA.qtDiasCarenciaAposAdesao"
                                          " from cntCarencia CA join cntServicoContrato SV on SV.idServico = CA.idServico"
                                          " where SV.idServicoContrato = :sc and CA.idTipoContrato = 5"
                                          "   and fnIdade(cast(:nasc as date), current_date) between CA.nrIdadeDe and CA.nrIdadeAte"
                                          " order by CA.idCarencia"),
                           nullptr,
                           {{QStringLiteral("sc"), idServicoContrato},
                            {QStringLiteral("nasc"), formatos::lerData(EdtDtNascimento->text()).toString(Qt::ISODate)}});
    QDate carencia;
    if (q->isEmpty()) {
        // Without a matching rule the period is 90 days and no rule is recorded. An adhesion on
        // 01/01/2024 then gives 31/03/2024.
        carencia = adesao.addDays(90);
        idCarencia = 0;
    } else {
        idCarencia = q->fieldByName(QStringLiteral("idCarencia")).asInteger();
        // Compares the typed date with the member dtAdesao, which is not the field edtAdesao. A
        // strictly later date uses the days meant for joining afterwards. With dtAdesao at
        // 10/01/2024, typing 10/01/2024 takes qtDiasCarencia and typing 11/01/2024 takes
        // qtDiasCarenciaAposAdesao. If dtAdesao is not valid, qtDiasCarencia applies.
        const bool depois = dtAdesao.isValid() && adesao > dtAdesao;
        carencia = adesao.addDays(q->fieldByName(depois ? QStringLiteral("qtDiasCarenciaAposAdesao")
                                                        : QStringLiteral("qtDiasCarencia"))
                                      .asInteger());
    }
    edtCarencia->setText(carencia.toString(QStringLiteral("dd/MM/yyyy")));
}

// Requires a service and both dates, then stores the adhesion. The waiting date comes from the
// field, so a date corrected by hand is the one saved, while idCarencia still names the rule found
// by the last calculation.
void TfrmEditaDependente::btnAddAdesaoClick()
{
    const int idServicoContrato = ui::CbbChaveEscolhida(cbbServicoAdesao);
    if (idServicoContrato <= 0)
        return void(Local->MSG_OK(QStringLiteral("Selecione o Plano que deseja Incluir a Adesão"), true));
    if (!dataDigitada(edtAdesao->text()))
        return void(Local->MSG_OK(QStringLiteral("Data de Adesão Invalida"), true));
    if (!dataDigitada(edtCarencia->text()))
        return void(Local->MSG_OK(QStringLiteral("Data de Carência Invalida"), true));
    try {
        TAcao::Executa([&](TAcao &a) {
            // Both dates are sent as date-times at midnight, so 05/03/2024 becomes 5 March 2024,
            // 00:00. When idCarencia is zero, a null that still carries the integer type is sent,
            // so the record holds no rule instead of a rule numbered zero.
            a.proc(QStringLiteral("SPIcntAdesoesServicoCliente"),
                   {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("idUsuarioRegistro"), Local->idUsuario},
                    {QStringLiteral("idPessoa"), idPessoa},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idServicoContrato"), idServicoContrato},
                    {QStringLiteral("dtAdesao"), QDateTime(formatos::lerData(edtAdesao->text()), QTime(0, 0))},
                    {QStringLiteral("dtCarencia"), QDateTime(formatos::lerData(edtCarencia->text()), QTime(0, 0))},
                    {QStringLiteral("idCarencia"), idCarencia > 0 ? QVariant(idCarencia) : QVariant(QMetaType(QMetaType::Int))},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // Takes the service name from the combo's current text, so it must be written before
            // MontaAdesoesDisponivel rebuilds the combo and the selection is lost.
            membros::EventoAlteracao(idContrato, QStringLiteral("INCLUSÃO DE ADESÃO CLIENTE: ") + EdtNmPessoa->text().trimmed() +
                                                     QStringLiteral(" Serviço: ") + cbbServicoAdesao->currentText() +
                                                     QStringLiteral(" Adesão/Carência: ") + edtAdesao->text().trimmed() +
                                                     QStringLiteral("/") + edtCarencia->text().trimmed());
        });
        Local->MSG_OK(QStringLiteral("Salvo com Sucesso!"));
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Incluir"), true);
    }
    // Reached after success and after a caught error alike: the list shows the adhesions as
    // stored, and the combo drops a service that has just received one.
    MontaAdesoes();
    MontaAdesoesDisponivel();
}

// Needs a selected row and asks for no confirmation before deleting. The stored key goes to the
// procedure, and the service and dates for the history entry come from the list's own texts, so
// the entry records what the user saw.
void TfrmEditaDependente::btnRemoverAdesaoClick()
{
    QTreeWidgetItem *it = lvAdesoes->currentItem();
    if (!it)
        return void(Local->MSG_OK(QStringLiteral("Selecione a Adesão que deseja remover")));
    try {
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPDcntAdesoesServicoCliente"),
                   {{QStringLiteral("idRegistro"), it->data(0, Qt::UserRole)},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            membros::EventoAlteracao(idContrato, QStringLiteral("REMOÇÃO DE ADESÃO CLIENTE: ") + EdtNmPessoa->text().trimmed() +
                                                     QStringLiteral(" Serviço: ") + it->text(0) +
                                                     QStringLiteral(" Adesão/Carência: ") + it->text(1) + QStringLiteral("/") +
                                                     it->text(2));
        });
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao remover"), true);
    }
    // The reload comes last because MontaAdesoes clears the list and destroys the item that `it`
    // points to. After a successful removal the combo can offer the service again.
    MontaAdesoesDisponivel();
    MontaAdesoes();
}
