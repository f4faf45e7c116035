/*
 * Edits or adds one dependant of a contract: a form is filled, the typed values are checked, and a
 * stored procedure is run along with an entry in the contract's history. Alterar chooses the path.
 * On a change, MontaDependentes loads the stored values into m_antes, SetFields spreads them over
 * the widgets, and GeraHistoricoDeAlteracao later compares the widgets with them. On an inclusion,
 * btnIncuirClick counts the dependants, proposes a sequence number and clears the form. Both paths
 * meet in btnSalvarClick, which validates and calls grava; the caller has to set Alterar,
 * idContrato, the limits and, for a change, idPessoa before FormShow.
 */
#include "contracts/dependentes/frmEditaDependente.h"
#include "contracts/contrato/OperacoesContrato.h"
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
#include "core/ui/TamanhoDaColuna.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "core/ui/PecasDialogo.h"
#include "registries/pessoas/frmUltimoDesejo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using membros::ChaveOuNula;
using membros::DataBR;
using membros::DataOuNula;
using membros::TemDigito;
using membros::TextoOuNulo;

namespace {

// Entry shown for key 0. It is the single item until FormShow refills the combo, and the same text
// heads the refilled list, so choosing it means no superior and argumentos turns the 0 into a
// null.
const QString kSemSuperior = QStringLiteral("-- SEM DEPENDENTE SUPERIOR --");






// An id of 0, which FormShow leaves when the contract has no unique service, matches nothing as
// long as 0 is not in the list.
bool servicoEm(int id, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), id) != lista.end();
}

// Whether the number is one of a configured set (plans and kinships of the dependants' rules).
bool noConjunto(const char *grupo, int valor)
{
    // Set membership lives in the database, so which plans and kinships a rule covers can change
    // without a rebuild. The query runs on each call, and a count of 0 gives false, which leaves
    // the rule off.
    return db::Volte(QStringLiteral("select count(*) as n from tbgConstanteId where nmGrupo = :g and nnValor = :v"),
                     QStringLiteral("n"), {{QStringLiteral("g"), QString::fromLatin1(grupo)}, {QStringLiteral("v"), valor}}, 0)
               .toInt() > 0;
}

} // namespace

TfrmEditaDependente::TfrmEditaDependente(QWidget *parent) : TfrmSimples(parent)
{
    auto *lay = IniciaDialogo(QStringLiteral("frmEditaDependente"), QStringLiteral("Editar Dependentes"));
    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    lay->addWidget(LblTitulo);
    pgcDependente = new QTabWidget(this);
    pgcDependente->setObjectName(QStringLiteral("pgcDependente"));
    tsDados = criaPaginaDados();
    tsPlano = criaPaginaPlanos();
    tsAdesoes = criaPaginaAdesoes();
    pgcDependente->addTab(tsDados, QStringLiteral("Dados"));
    pgcDependente->addTab(tsPlano, QStringLiteral("Planos Individuais"));
    pgcDependente->addTab(tsAdesoes, QStringLiteral("Adesões"));
    lay->addWidget(pgcDependente);
    // The two later pages load their contents when the user turns to them. The page is compared by
    // pointer rather than by index, so this handler would survive a change in tab order.
    connect(pgcDependente, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDependente->widget(i) == tsPlano)
            tsPlanoShow();
        else if (pgcDependente->widget(i) == tsAdesoes)
            tsAdesoesShow();
    });
    // Plans and adhesions belong to a saved dependant, so their tabs stay hidden until FormShow
    // opens an existing one or btnSalvarClick has included a new one.
    mostraPaginasDoDependente(false);
}

// Works in three stages whose order matters: the widgets are created, then placed in the grid,
// then connected. The registration fields must exist through CriaCamposDoCadastro before
// AdicionaCamposDoCadastro can lay them out.
QWidget *TfrmEditaDependente::criaPaginaDados()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    auto edit = [w](const char *nome) {
        return Nomeado<QLineEdit>(w, nome);
    };
    auto combo = [w](const char *nome) {
        return Nomeado<QComboBox>(w, nome);
    };
    EdtSqDependente = edit("EdtSqDependente");
    // Starting value only: SetFields replaces it with the stored number, and btnIncuirClick with
    // the next free one.
    EdtSqDependente->setText(QStringLiteral("1"));
    EdtNmPessoa = edit("EdtNmPessoa");
    edtDsNomeSocial = edit("edtDsNomeSocial");
    chbFlAdicional = new QCheckBox(QStringLiteral("ADICIONAL"), w);
    chbFlAdicional->setObjectName(QStringLiteral("chbFlAdicional"));
    chbFlAdicional->setStyleSheet(QStringLiteral("font-weight: bold; color: red"));
    CmbParentesco = combo("CmbParentesco");
    EdtDsApelido = edit("EdtDsApelido");
    cbbDependenteSuperior = combo("cbbDependenteSuperior");
    cbbDependenteSuperior->addItem(kSemSuperior, 0);
    EdtCdRG = edit("EdtCdRG");
    EdtCdCPF = edit("EdtCdCPF");
    EdtCdCPF->setPlaceholderText(QStringLiteral("999.999.999-99"));
    EdtDtNascimento = edit("EdtDtNascimento");
    EdtDtFalecimento = edit("EdtDtFalecimento");
    for (QLineEdit *e : {EdtDtNascimento, EdtDtFalecimento})
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    LblIdade = new QLabel(QStringLiteral("00"), w);
    LblIdade->setObjectName(QStringLiteral("LblIdade"));
    cmbGenero = combo("cmbGenero");
    chbFlSegurado = new QCheckBox(QStringLiteral("SEGURADO"), w);
    chbFlSegurado->setObjectName(QStringLiteral("chbFlSegurado"));
    EdtCdTelefones = edit("EdtCdTelefones");
    EdtDsEmail = edit("EdtDsEmail");
    edtFoneSMS = edit("edtFoneSMS");
    edtFoneSMS->setPlaceholderText(QStringLiteral("(99)99999-9999"));
    EdtLogradouroReside = edit("EdtLogradouroReside");
    EdtNnReside = edit("EdtNnReside");
    EdtCidadeReside = edit("EdtCidadeReside");
    EdtEstadoReside = edit("EdtEstadoReside");
    EdtCepReside = edit("EdtCepReside");
    EdtBairroReside = edit("EdtBairroReside");
    EdtDsComplementoReside = edit("EdtDsComplementoReside");
    edtPontoReferencia = edit("edtPontoReferencia");
    CriaCamposDoCadastro(w, [this] { RetornaDados(); });
    // These five come from the street record and are filled by MontaEndereco from
    // idLogradouroReside, so typing in them would not change what is saved. Number, complement and
    // reference point are stored with the dependant and stay editable.
    for (QLineEdit *e : {EdtLogradouroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside, EdtBairroReside})
        e->setReadOnly(true);
    // Texts stop at their columns' length in the field.
    const struct { QLineEdit *e; const char *tabela, *coluna; } limites[] = {
        {EdtNmPessoa, "tbgPessoa", "nmPessoa"}, {EdtCdTelefones, "tbgPessoa", "cdTelefones"},
        {EdtDsEmail, "tbgPessoa", "dsEmail"}, {edtDsNomeSocial, "tbgPessoaFisica", "dsNomeSocial"},
        {EdtDsApelido, "tbgPessoaFisica", "dsApelido"}, {EdtCdRG, "tbgPessoaFisica", "cdRG"},
        {EdtNnReside, "cntDependente", "nnEnderecoReside"}, {EdtDsComplementoReside, "cntDependente", "dsComplementoReside"},
        {edtPontoReferencia, "cntDependente", "dsPontoRefReside"}};
    // Table and column names travel with each field, so the limit follows the database definition
    // instead of a number repeated here.
    for (const auto &l : limites)
        ui::LimitaPelaColuna(l.e, QString::fromLatin1(l.tabela), QString::fromLatin1(l.coluna));
    // The button receives the address of idLogradouroReside, so the member itself holds the chosen
    // key and the callback only has to redraw the address from it.
    BtnLogradouroReside = membros::BotaoDeEscolha(w, "BtnLogradouroReside", {"TfrmCadLogradouro", &idLogradouroReside},
                                                  [this] { MontaEndereco(); });
    BtnParentesco = membros::BotaoDeEscolha(w, "BtnParentesco", {"TfrmCadParentesco", &m_parentescoEscolhido}, [this] {
        // The chosen kinship may be absent from the combo, since an inclusion lists no deactivated
        // ones; the index is then -1 and the current selection stays.
        const int i = ui::CbbIndiceDoObjeto(CmbParentesco, m_parentescoEscolhido);
        if (i >= 0) {
            CmbParentesco->setCurrentIndex(i);
            // Setting the index from code does not emit activated, so the checks that follow a
            // user's choice have to be called by hand.
            CmbParentescoClick();
        }
    });
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), w);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnIncuir = new QPushButton(QStringLiteral("Incluir"), w);
    btnIncuir->setObjectName(QStringLiteral("btnIncuir"));
    btnUltimosDesejos = new QPushButton(QStringLiteral("Últimos Desejos"), w);
    btnUltimosDesejos->setObjectName(QStringLiteral("btnUltimosDesejos"));

    // The grid helper keeps the current row in grade.linha. The address heading and the button bar
    // below use that same counter, so rows can be inserted between them without renumbering.
    membros::Grade grade{g, w};
    auto linha = [&grade](auto &&...a) { grade.adiciona(a...); };
    linha(QStringLiteral("Sequência"), EdtSqDependente, QString(), chbFlAdicional);
    linha(QStringLiteral("Nome*"), EdtNmPessoa, QStringLiteral("Nome Social"), edtDsNomeSocial);
    linha(QStringLiteral("Parentesco*"), membros::ComBotao(w, CmbParentesco, BtnParentesco), QStringLiteral("Apelido"), EdtDsApelido);
    linha(QStringLiteral("Dependente Superior"), cbbDependenteSuperior, QStringLiteral("Gênero"), cmbGenero);
    linha(QStringLiteral("RG"), EdtCdRG, QStringLiteral("CPF"), EdtCdCPF);
    linha(QStringLiteral("Nascimento"), EdtDtNascimento, QStringLiteral("Idade"), LblIdade);
    linha(QStringLiteral("Falecimento"), EdtDtFalecimento, QString(), chbFlSegurado);
    linha(QStringLiteral("Telefones"), EdtCdTelefones, QStringLiteral("E-mail"), EdtDsEmail);
    linha(QStringLiteral("Celular Contato"), edtFoneSMS);
    AdicionaCamposDoCadastro(grade);
    // The post-increment gives the heading a row of its own; without it the street row would land
    // on top of it.
    g->addWidget(new QLabel(QStringLiteral("Endereço:"), w), grade.linha++, 0);
    linha(QStringLiteral("Logradouro"), membros::ComBotao(w, EdtLogradouroReside, BtnLogradouroReside), QStringLiteral("Número"), EdtNnReside);
    linha(QStringLiteral("Cidade"), EdtCidadeReside, QStringLiteral("Estado"), EdtEstadoReside);
    linha(QStringLiteral("CEP"), EdtCepReside, QStringLiteral("Bairro"), EdtBairroReside);
    linha(QStringLiteral("Complemento"), EdtDsComplementoReside, QStringLiteral("Ponto Referência"), edtPontoReferencia);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnUltimosDesejos);
    botoes->addStretch();
    botoes->addWidget(btnIncuir);
    botoes->addWidget(btnSalvar);
    g->addLayout(botoes, grade.linha, 0, 1, 4);

    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEditaDependente::btnSalvarClick);
    connect(btnIncuir, &QPushButton::clicked, this, &TfrmEditaDependente::btnIncuirClick);
    connect(btnUltimosDesejos, &QPushButton::clicked, this, &TfrmEditaDependente::btnUltimosDesejosClick);
    connect(EdtDtNascimento, &QLineEdit::editingFinished, this, &TfrmEditaDependente::EdtDtNascimentoExit);
    connect(EdtDtFalecimento, &QLineEdit::editingFinished, this, &TfrmEditaDependente::EdtDtFalecimentoExit);
    connect(EdtCdCPF, &QLineEdit::editingFinished, this, &TfrmEditaDependente::EdtCdCPFExit);
    // activated fires for a choice made by the user and not for setCurrentIndex, so loading or
    // clearing the form does not run the kinship queries.
    connect(CmbParentesco, QOverload<int>::of(&QComboBox::activated), this, &TfrmEditaDependente::CmbParentescoClick);
    // toggled also fires when code changes the box, which keeps the title and its red colour in
    // step with SetFields and ContaDependentes.
    connect(chbFlAdicional, &QCheckBox::toggled, this, [this] { AtualizaTitulo(); });
    // clicked, unlike toggled, ignores setChecked. That matters because VerificaSegurado ticks the
    // box itself, and its suggestion must not be recorded as the user's decision.
    connect(chbFlSegurado, &QCheckBox::clicked, this, [this](bool marcado) { m_escolhaSegurado = marcado; });
    return w;
}

// Relies on the order of addTab in the constructor: 0 is the data page, 1 the plans and 2 the
// adhesions. A tab inserted before them would shift these indexes.
void TfrmEditaDependente::mostraPaginasDoDependente(bool mostra)
{
    pgcDependente->setTabVisible(1, mostra);
    pgcDependente->setTabVisible(2, mostra);
}

// The combos are filled before anything is loaded, because SetFields positions them by key and
// would find nothing in empty lists. After that the form goes down either the change path or the
// inclusion path.
void TfrmEditaDependente::FormShow()
{
    TfrmSimples::FormShow();
    ui::MontaCbbNaChave(cmbGenero, QStringLiteral("select idGenero, trim(dsGenero) as dsGenero from TbgGenero order by dsGenero"),
                        QStringLiteral("idGenero"), QStringLiteral("dsGenero"), QString(), 0);
    if (cmbGenero->count() > 0)
        cmbGenero->setCurrentIndex(0);
    // A change lists deactivated kinships too, so that a dependant registered under one of them
    // can still be shown with it; an inclusion offers the active ones.
    ui::MontaCbbNaChave(CmbParentesco,
                        Alterar ? QStringLiteral("select idParentesco, dsParentesco from TbgParentesco order by dsParentesco")
                                : QStringLiteral("select idParentesco, dsParentesco from TbgParentesco"
                                                 " where not flDesativado order by dsParentesco"),
                        QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"),
                        QStringLiteral("--ESCOLHA UM PARENTESCO"), 0);
    // With this permission, btnSalvarClick turns the limit on additional dependants over 75 from a
    // refusal into a warning.
    flQuebraRegraInclusao = Local->TemPermissao(op::QuebrarRegraInclusaoDependente, false);
    AtualizaTitulo();
    // First service of the contract marked as unique, by lowest idServicoContrato, or 0 when there
    // is none. The configured plan rules in VerificaSegurado and btnSalvarClick are looked up with
    // this id.
    idServicoUnico = db::Volte(QStringLiteral("select SC.idServico from cntServicoContrato SC"
                                              " join cntServico S on S.idServico = SC.idServico"
                                              " where SC.idContrato = :id and S.flUnico order by SC.idServicoContrato limit 1"),
                               QStringLiteral("idServico"), {{QStringLiteral("id"), idContrato}}, 0)
                         .toInt();
    cbbDependenteSuperior->setVisible(flPessoaJuridica);
    // A superior applies to company contracts alone, and the list holds the contract's dependants
    // whose kinship permits having others below them. For other contracts the hidden combo is
    // ignored by argumentos.
    if (flPessoaJuridica)
        ui::MontaCbbNaChave(cbbDependenteSuperior,
                            QStringLiteral("select D.idPessoa, P.nmPessoa from cntDependente D"
                                           " join tbgPessoa P on P.idPessoa = D.idPessoa"
                                           " join TbgParentesco PA on PA.idParentesco = D.idParentesco"
                                           " where D.idContrato = :id and PA.flPermiteDependenteSuperior order by P.nmPessoa"),
                            QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"), kSemSuperior, 0,
                            {{QStringLiteral("id"), idContrato}});
    // The order is load, show, count. SetFields needs m_antes, and ContaDependentes ends in
    // VerificaParentesco3Grau, which reads the kinship that SetFields has just selected.
    if (Alterar) {
        MontaDependentes(idContrato);
        SetFields();
        ContaDependentes();
        btnUltimosDesejos->setEnabled(true);
        mostraPaginasDoDependente(true);
        btnSalvar->setEnabled(true);
        btnIncuir->setEnabled(false);
        // Called directly because editingFinished does not fire for text set by code; it fills in
        // the age and decides whether the insured box is open.
        EdtDtNascimentoExit();
        EdtNmPessoa->setFocus();
    } else {
        btnIncuirClick();
    }
}

void TfrmEditaDependente::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
}

void TfrmEditaDependente::AtualizaTitulo()
{
    const bool adicional = chbFlAdicional->isChecked();
    LblTitulo->setText((Alterar ? QStringLiteral("Alterar dependente") : QStringLiteral("Cadastrar dependente")) +
                       (adicional ? QStringLiteral(" adicional") : QString()));
    LblTitulo->setStyleSheet(adicional ? QStringLiteral("color: red") : QString());
}

// Goes back to the database on each call and refreshes QtdAdic, so btnSalvarClick can test the
// limit against the count at saving time rather than the one from when the form opened.
int TfrmEditaDependente::ContaDependentesAdicionais()
{
    QtdAdic = membros::ContaDependentes(idContrato).QtdAdic;
    return QtdAdic;
}

// Returns the count of common dependants but also refreshes QtdDepFalecidoCiclo, which the
// third-degree rule and the inclusion limit both read.
int TfrmEditaDependente::ContaDependentesComuns()
{
    const membros::ContagemDependentes c = membros::ContaDependentes(idContrato);
    QtdDep = c.QtdDep;
    QtdDepFalecidoCiclo = c.QtdDepFalecidoCiclo;
    return QtdDep;
}

// Both counts must be refreshed before DepAdicional is derived from them. With LimiteDep at 8, for
// instance, 7 dependants leave it false and 8 make it true, so the next one would be additional.
void TfrmEditaDependente::ContaDependentes()
{
    ContaDependentesAdicionais();
    ContaDependentesComuns();
    DepAdicional = QtdDep >= LimiteDep;
    // On a change the stored additional mark is kept and only the right to alter it is worked out;
    // on an inclusion the box follows the count.
    if (Alterar)
        VerificaParentesco3Grau();
    else
        chbFlAdicional->setChecked(QtdDep >= LimiteDep);
}

// Decides who may touch the additional box. Permission sets the starting state, and the exceptions
// below can only open the box, never close it again.
void TfrmEditaDependente::VerificaParentesco3Grau()
{
    chbFlAdicional->setEnabled(Local->TemPermissao(op::IncluirDependentesIlimitados, false));
    // With no kinship chosen the query is skipped and Parentesco3Grau keeps its previous value.
    const int id = ui::CbbChaveEscolhida(CmbParentesco);
    if (id > 0)
        Parentesco3Grau = db::Volte(QStringLiteral("select flParentesco3Grau from TbgParentesco where idParentesco = :id"),
                                    QStringLiteral("flParentesco3Grau"), {{QStringLiteral("id"), id}}, false)
                              .toBool();
    // Dependants who died within the cycle are in QtdDep but are taken off here, so they free a
    // place. With 8 counted and 1 of them deceased, 7 remain, which is below a limit of 8.
    const int vivos = QtdDep - QtdDepFalecidoCiclo;
    if (Alterar) {
        // A deceased holder raises the limit by one for third-degree kin: with LimiteDep at 8, 8
        // living dependants still pass because 8 < 9. A dependant who died outside the cycle opens
        // the box whatever the kinship.
        if ((Parentesco3Grau && PodeDesmarcarAdicionalRegra3Grau) ||
            (Parentesco3Grau && TitularFalecido && vivos < LimiteDep + 1) || DependenteFalecidoForaCiclo)
            chbFlAdicional->setEnabled(true);
    } else {
        // The first branch leaves the mark to the user. Failing that, a contract that has reached
        // its limit gets the box ticked, so the new dependant is counted as additional.
        if ((Parentesco3Grau && vivos < LimiteDep) || (Parentesco3Grau && TitularFalecido && vivos < LimiteDep + 1) ||
            IncluirDepIlimitados)
            chbFlAdicional->setEnabled(true);
        else if (QtdDep >= LimiteDep)
            chbFlAdicional->setChecked(true);
    }
}

// Gives -1 when the birth date is blank or invalid, so a comparison such as Idade() > 75 is false
// without a separate test.
int TfrmEditaDependente::Idade() const
{
    if (!TemDigito(EdtDtNascimento->text()) || !util::ValidaData(EdtDtNascimento->text(), true))
        return -1;
    // Measured against the server's date, so a wrong clock on the workstation does not change the
    // age.
    return membros::IdadeEmAnos(formatos::lerData(EdtDtNascimento->text()), Local->DataServidor());
}

// Works out whether the insured option applies. The plan must be in the configured set, and the
// contract's adhesion must fall before the dependant reaches the age limit of a configured
// kinship.
void TfrmEditaDependente::VerificaSegurado()
{
    bool aplica = false;
    if (TemDigito(EdtDtNascimento->text()) && noConjunto("PlanoDependenteSegurado", idServicoUnico)) {
        const QDate nascimento = formatos::lerData(EdtDtNascimento->text());
        // Adhesion date of the contract's first entry for this service. Without a usable date the
        // validity test below fails and the option does not apply.
        const QDate adesao =
            db::Volte(QStringLiteral("select dtAdesao from cntServicoContrato where idContrato = :c and idServico = :s"
                                     " order by idServicoContrato limit 1"),
                      QStringLiteral("dtAdesao"), {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServicoUnico}})
                .toDate();
        const int parentesco = ui::CbbChaveEscolhida(CmbParentesco);
        // Limits are in months: 900 is 75 years and 252 is 21 years. The comparison is strict: for
        // a birth on 10/05/1950 the 75-year limit is 10/05/2025, so an adhesion on 09/05/2025
        // qualifies and one on 10/05/2025 does not.
        aplica = nascimento.isValid() && adesao.isValid() &&
                 ((noConjunto("ParentescoSeguradoAte75", parentesco) && adesao < nascimento.addMonths(900)) ||
                  (noConjunto("ParentescoSeguradoAte21", parentesco) && adesao < nascimento.addMonths(252)));
    }
    // The rule offers the box (checked at first); the user's choice, or the stored one, stands.
    chbFlSegurado->setEnabled(aplica);
    // m_escolhaSegurado is empty until the user clicks the box or SetFields loads a stored value.
    // While it is empty the box follows the rule; once set, it wins even if the rule no longer
    // applies and the box is disabled.
    chbFlSegurado->setChecked(m_escolhaSegurado.value_or(aplica));
}

// Runs on leaving the field and also from FormShow. A wrong date is reported but the user may move
// on, because btnSalvarClick checks the date again before saving.
void TfrmEditaDependente::EdtDtNascimentoExit()
{
    if (!util::ValidaData(EdtDtNascimento->text(), false)) {
        Local->MSG_OK(QStringLiteral("A Data de Nascimento está errada!"), true);
        return;
    }
    if (!TemDigito(EdtDtNascimento->text()))
        return;
    // Padded to two digits to match the label's initial \"00\": an age of 7 shows as 07.
    LblIdade->setText(QString::number(Idade()).rightJustified(2, QLatin1Char('0')));
    VerificaSegurado();
}

void TfrmEditaDependente::EdtDtFalecimentoExit()
{
    if (!util::ValidaData(EdtDtFalecimento->text(), false))
        Local->MSG_OK(QStringLiteral("A Data de Falecimento está errada!"), true);
}

// An empty CPF is accepted, since it is not required in general. Punctuation is dropped first, so
// the masked and plain forms are judged alike.
void TfrmEditaDependente::EdtCdCPFExit()
{
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    if (cpf.isEmpty())
        return;
    // Eleven zeros satisfy the check-digit arithmetic of a CPF, which is why that number is
    // refused explicitly.
    if (!util::ValidaCPF(cpf) || cpf == QLatin1String("00000000000")) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
        if (EdtCdCPF->isEnabled())
            EdtCdCPF->setFocus();
    }
}

// Refreshes what depends on the kinship: whether documents are demanded on saving, whether the
// insured option applies, and whether the additional box can be changed.
void TfrmEditaDependente::CmbParentescoClick()
{
    const int id = ui::CbbChaveEscolhida(CmbParentesco);
    if (id > 0)
        isDocumentacao = db::Volte(QStringLiteral("select flExigeDocumentos from TbgParentesco where idParentesco = :id"),
                                   QStringLiteral("flExigeDocumentos"), {{QStringLiteral("id"), id}}, false)
                             .toBool();
    VerificaSegurado();
    VerificaParentesco3Grau();
}

// The dialog lives on the stack and exec blocks until it closes. Both the person's key and the
// name must be set before exec, and btnIncuirClick disables the button because idPessoa is cleared
// at that point.
void TfrmEditaDependente::btnUltimosDesejosClick()
{
    TfrmUltimoDesejo f(this);
    f.idPessoa = idPessoa;
    f.lblNmPessoa->setText(EdtNmPessoa->text().trimmed());
    f.exec();
}

// The additional and insured boxes and the superior combo are left out because their state depends
// on rules and permissions; the callers set them one by one. The read-only address fields need no
// switching.
void TfrmEditaDependente::habilitaCampos(bool habilita)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             EdtSqDependente, EdtNmPessoa, edtDsNomeSocial, CmbParentesco, EdtDsApelido, EdtCdRG, EdtCdCPF,
             EdtDtNascimento, EdtDtFalecimento, cmbGenero, EdtCdTelefones, EdtDsEmail, edtFoneSMS, EdtNnReside,
             EdtDsComplementoReside, edtPontoReferencia, BtnParentesco, BtnLogradouroReside, BtnCidadeNascimento,
             BtnEstadoCivil, BtnProfissao, BtnReligiao})
        w->setEnabled(habilita);
}

// Leaves EdtSqDependente alone: btnIncuirClick has already written the next number there before
// calling this, and clearing it would make the save fail on a sequence of 0.
void TfrmEditaDependente::limpaCampos()
{
    for (QLineEdit *e : {EdtNmPessoa, edtDsNomeSocial, EdtDsApelido, EdtCdRG, EdtCdCPF, EdtDtNascimento, EdtDtFalecimento,
                         EdtCdTelefones, EdtDsEmail, edtFoneSMS, EdtLogradouroReside, EdtNnReside, EdtCidadeReside,
                         EdtEstadoReside, EdtCepReside, EdtBairroReside, EdtDsComplementoReside, edtPontoReferencia,
                         EdtCidadeNascimento, EdtSgEstadoNascimento, EdtEstadoCivil, EdtProfissao, EdtReligiao})
        e->clear();
    LblIdade->setText(QStringLiteral("00"));
    if (cmbGenero->count() > 0)
        cmbGenero->setCurrentIndex(0);
    // An empty combo has no index 0, so -1 is used to mean no selection.
    CmbParentesco->setCurrentIndex(CmbParentesco->count() > 0 ? 0 : -1);
    // Keys are held apart from the texts that show them, so clearing the edits is not enough: a
    // key left over would be saved with the next dependant.
    idEstadoCivil = idProfissao = idCidadeNascimento = idReligiao = idLogradouroReside = idPessoa = 0;
    m_antes.clear();
    // Without this the previous dependant's choice would override the insured rule for the new
    // one.
    m_escolhaSegurado.reset();
}

// Starts an inclusion, both when the form opens for a new dependant and when the user adds another
// after saving. The limits are checked before the fields are opened, so a refusal leaves them as
// they were.
void TfrmEditaDependente::btnIncuirClick()
{
    btnUltimosDesejos->setEnabled(false);
    ContaDependentes();
    Alterar = false;
    AtualizaTitulo();
    mostraPaginasDoDependente(false);
    IncluirDepIlimitados = Local->TemPermissao(op::IncluirDependentesIlimitados);
    // Refuses only when every way in is closed. With LimiteAdic at 2, a contract that has 2
    // additional dependants, a full common quota, no permission, nobody deceased in the cycle and
    // a living holder is refused; one deceased dependant in the cycle is enough to let it pass.
    if (!(QtdAdic < LimiteAdic || IncluirDepIlimitados || !DepAdicional || QtdDepFalecidoCiclo > 0 || TitularFalecido)) {
        Local->MSG_OK(QStringLiteral("Não é possivel incluir dependentes, pois a quantidade já atingiu o limite."));
        btnIncuir->setFocus();
        return;
    }
    // Continues from the highest number rather than from the count, so gaps are not reused: 1, 2
    // and 5 give 6. A contract with no dependants gives 0 + 1 = 1.
    const int maior = db::Volte(QStringLiteral("select coalesce(max(sqDependente), 0) as sq from cntDependente where idContrato = :id"),
                                QStringLiteral("sq"), {{QStringLiteral("id"), idContrato}}, 0)
                          .toInt();
    EdtSqDependente->setText(QString::number(maior + 1));
    habilitaCampos(true);
    // Once the common quota is used up and there is no permission for more, the box stays locked
    // with the tick that ContaDependentes gave it.
    chbFlAdicional->setEnabled(IncluirDepIlimitados || !DepAdicional);
    chbFlSegurado->setEnabled(true);
    cbbDependenteSuperior->setEnabled(flPessoaJuridica);
    if (!flPessoaJuridica)
        cbbDependenteSuperior->setCurrentIndex(0);
    btnSalvar->setEnabled(true);
    btnIncuir->setEnabled(false);
    limpaCampos();
    EdtNmPessoa->setFocus();
}

QString TfrmEditaDependente::nomeDoDependente() const
{
    return EdtNmPessoa->text().trimmed();
}

// Checks run from the cheapest to the ones needing the database, and the first refusal ends the
// save with the focus on the field concerned. Nothing is written before grava.
void TfrmEditaDependente::btnSalvarClick()
{
    // Returns void, so a refusal can be written as a single return statement. Called without
    // return it merely warns and the save carries on. A null field means there is no single place
    // to send the user.
    auto falha = [](const QString &texto, bool erro, QWidget *campo) {
        Local->MSG_OK(texto, erro);
        if (campo && campo->isEnabled())
            campo->setFocus();
    };
    const QString nascimento = EdtDtNascimento->text();
    const bool adicional = chbFlAdicional->isChecked();
    if (EdtSqDependente->text().trimmed().toInt() <= 0)
        return falha(QStringLiteral("O número da sequência deve ser maior que Zero!"), true, EdtSqDependente);
    if (EdtNmPessoa->text().trimmed().isEmpty())
        return falha(QStringLiteral("O Nome do Dependente é obrigatório!"), true, EdtNmPessoa);
    if (ui::CbbChaveEscolhida(CmbParentesco) <= 0)
        return falha(QStringLiteral("O Parentesco do Dependente é obrigatório!"), true, CmbParentesco);
    if (!util::ValidaData(nascimento, false))
        return falha(QStringLiteral("A Data de Nascimento está errada!"), true, EdtDtNascimento);
    if (!util::ValidaData(EdtDtFalecimento->text(), false))
        return falha(QStringLiteral("A Data de Falecimento está errada!"), true, EdtDtFalecimento);
    if (cmbGenero->currentIndex() < 0)
        falha(QStringLiteral("O Gênero é obrigatório!"), false, cmbGenero);
    // Counts the other common dependants without a recorded birth or death date. The person being
    // edited is excluded because the date now on the form may not be stored yet; on an inclusion
    // idPessoa is 0 and excludes nobody.
    int semNascimento = 0;
    if (adicional)
        semNascimento = db::Volte(QStringLiteral("select count(*) as n from cntDependente D"
                                                 " join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                                 " where D.idContrato = :id and not D.flAdicional and PF.dtFalecimento is null"
                                                 " and PF.dtNascimento is null and D.idPessoa <> :pessoa"),
                                  QStringLiteral("n"), {{QStringLiteral("id"), idContrato}, {QStringLiteral("pessoa"), idPessoa}}, 0)
                            .toInt();
    const bool planoComDatas = noConjunto("PlanoAdicionalIdade", idServicoUnico);
    // semNascimento can be above 0 only for an additional dependant, since the query is skipped
    // otherwise, so the box needs no second test here.
    if (semNascimento > 0 && planoComDatas)
        return falha(QStringLiteral("Você terá que informar as datas de nascimento de todos os dependentes para poder "
                                    "adicionar um dependente adicional"),
                     true, nullptr);
    if (adicional && semNascimento == 0 && planoComDatas && !(TemDigito(nascimento) && util::ValidaData(nascimento, true)))
        return falha(QStringLiteral("ATENÇÃO! A data de nascimento é obrigatória para o Dependente Adicional!"), false,
                     EdtDtNascimento);
    // Someone aged exactly 75 passes; the limit begins at 76. A blank birth date gives an age of
    // -1 and passes too, because requiring the date is the job of the check above.
    if (adicional && semNascimento == 0 && Idade() > 75 && qtdDependestesAcimaIdade >= 2 &&
        noConjunto("PlanoAdicionalIdadeContrato", idServicoUnico)) {
        falha(QStringLiteral("O Contrato Já Possui 2 ou Mais Dependentes acima de 75 Anos!\r"
                             "Não será Permitido Adicionar Dependente Adicional Acima de 75!"),
              true, EdtDtNascimento);
        // Users with the permission have seen the warning and may continue; the others stop here.
        if (!flQuebraRegraInclusao)
            return;
    }
    // For these two services, a kinship that demands documents makes birth date, RG and CPF
    // compulsory.
    if (servicoEm(idServicoUnico, {1469, 1475}) && isDocumentacao) {
        if (!(TemDigito(nascimento) && util::ValidaData(nascimento, true)))
            return falha(QStringLiteral("ATENÇÃO! A data de nascimento é obrigatória!"), false, EdtDtNascimento);
        if (EdtCdRG->text().trimmed().isEmpty())
            return falha(QStringLiteral("ATENÇÃO! O RG do Dependente é obrigatório!"), false, EdtCdRG);
        // Here an empty CPF is refused, whereas the general check further down lets it through.
        const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
        if (cpf.isEmpty() || !util::ValidaCPF(cpf))
            return falha(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), false, EdtCdCPF);
    }
    // A typed CPF is saved only when valid: the warning on leaving the field does not let a wrong one through.
    const QString cpfDigitado = util::RetornaNumeros(EdtCdCPF->text());
    if (!cpfDigitado.isEmpty() && (!util::ValidaCPF(cpfDigitado) || cpfDigitado == QLatin1String("00000000000")))
        return falha(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), false, EdtCdCPF);
    const QString celular = util::RetornaNumeros(edtFoneSMS->text());
    // A mobile number needs area code plus nine digits, 11 in total, as in (99)99999-9999. This
    // length test must come first, because the next one reads the third digit.
    if (!celular.isEmpty() && celular.size() <= 10)
        return falha(QStringLiteral("Informe o Telefone Celular completo!"), true, edtFoneSMS);
    // Index 2 is the first digit after the two-digit area code, which must be 9 for a mobile.
    if (!celular.isEmpty() && celular.at(2) != QLatin1Char('9'))
        return falha(QStringLiteral("Telefone Celular Incorreto!"), true, edtFoneSMS);
    // Counted again at this moment because others may have added dependants while the form was
    // open. A change is exempt, as that dependant may already be among those counted.
    if (!Alterar && adicional && ContaDependentesAdicionais() >= LimiteAdic)
        return falha(QStringLiteral("Não é possivel incluir dependentes Adicionais, pois a quantidade já atingiu o limite.\r\r"
                                    "Você pode desmarcar a opção 'Adicional' e cadastrá-lo como um dependente comum."),
                     false, chbFlAdicional);
    const bool eraAlteracao = Alterar;
    const bool ok = grava();
    // Comes before the result is tested, so the notice appears whether or not the save succeeded,
    // and before Fecha closes the form on a change.
    VerificaTitularEmOutroContrato();
    if (!ok)
        return;
    if (eraAlteracao) {
        Fecha(1);
        return;
    }
    // After an inclusion the form stays open with its data locked and the plan and adhesion tabs
    // revealed, so the user can complete the new dependant. Incluir then starts the next one.
    habilitaCampos(false);
    chbFlAdicional->setEnabled(false);
    chbFlSegurado->setEnabled(false);
    cbbDependenteSuperior->setEnabled(false);
    btnSalvar->setEnabled(false);
    btnIncuir->setEnabled(true);
    mostraPaginasDoDependente(true);
}

// Builds the parameters shared by the change and inclusion procedures, keyed by parameter name;
// grava adds those that differ. Blank texts, dates and zero keys go as null instead of as empty
// values.
QVariantMap TfrmEditaDependente::argumentos() const
{
    const int genero = ui::CbbChave(cmbGenero);
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    const QString celular = util::RetornaNumeros(edtFoneSMS->text());
    // For contracts that are not a company's, whatever the hidden combo holds is discarded and a
    // null is sent.
    const int superior = flPessoaJuridica ? ui::CbbChaveEscolhida(cbbDependenteSuperior) : 0;
    // The two grace dates are sent as nulls that still carry the QDateTime type, which an empty
    // QVariant would not.
    return {{QStringLiteral("nmPessoa"), EdtNmPessoa->text()},
            {QStringLiteral("cdTelefones"), TextoOuNulo(EdtCdTelefones->text())},
            {QStringLiteral("flPessoaFisica"), true},
            {QStringLiteral("dsEmail"), TextoOuNulo(EdtDsEmail->text())},
            {QStringLiteral("cdFoneSMS"), celular.isEmpty() ? QVariant() : QVariant(celular)},
            {QStringLiteral("dtNascimento"), DataOuNula(EdtDtNascimento->text())},
            {QStringLiteral("dtFalecimento"), DataOuNula(EdtDtFalecimento->text())},
            {QStringLiteral("cdCPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf)},
            {QStringLiteral("cdRG"), TextoOuNulo(EdtCdRG->text())},
            {QStringLiteral("idEstadoCivil"), ChaveOuNula(idEstadoCivil)},
            {QStringLiteral("idProfissao"), ChaveOuNula(idProfissao)},
            {QStringLiteral("idCidadeNascimento"), ChaveOuNula(idCidadeNascimento)},
            {QStringLiteral("idReligiao"), ChaveOuNula(idReligiao)},
            {QStringLiteral("dsApelido"), TextoOuNulo(EdtDsApelido->text())},
            {QStringLiteral("dsNomeSocial"), TextoOuNulo(edtDsNomeSocial->text())},
            {QStringLiteral("idGenero"), genero > 0 ? genero : 1},
            {QStringLiteral("idContrato"), idContrato},
            {QStringLiteral("dtCarencia"), QVariant(QMetaType(QMetaType::QDateTime))},
            {QStringLiteral("sqDependente"), EdtSqDependente->text().trimmed().toInt()},
            {QStringLiteral("idParentesco"), ui::CbbChaveEscolhida(CmbParentesco)},
            {QStringLiteral("flAdicional"), chbFlAdicional->isChecked()},
            {QStringLiteral("flSegurado"), chbFlSegurado->isChecked()},
            {QStringLiteral("idLogradouroReside"), ChaveOuNula(idLogradouroReside)},
            {QStringLiteral("nnEnderecoReside"), TextoOuNulo(EdtNnReside->text())},
            {QStringLiteral("dsComplementoReside"), TextoOuNulo(EdtDsComplementoReside->text())},
            {QStringLiteral("dtCarenciaTaxa"), QVariant(QMetaType(QMetaType::QDateTime))},
            {QStringLiteral("idDependenteSuperior"), ChaveOuNula(superior)},
            {QStringLiteral("flCarenciaSolvina"), false},
            {QStringLiteral("idCarencia"), ChaveOuNula(idCarencia)},
            {QStringLiteral("dsPontoRefReside"), TextoOuNulo(edtPontoReferencia->text())}};
}

// Runs the procedure and records the history entry inside one TAcao, then shows the reminders.
// Returns false on a refusal so that btnSalvarClick leaves the form open with the typed values.
bool TfrmEditaDependente::grava()
{
    QList<db::ArgProc> args;
    const QVariantMap valores = argumentos();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        args << db::ArgProc{it.key(), it.value()};
    args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    const bool sequenciaUm = EdtSqDependente->text().trimmed().toInt() == 1;
    const QString nome = nomeDoDependente();
    try {
        TAcao::Executa([&](TAcao &a) {
            if (Alterar) {
                args << db::ArgProc{QStringLiteral("idPessoa"), idPessoa};
                // The user's name is cut to 50 characters before it is passed on.
                args << db::ArgProc{QStringLiteral("nmUsuarioConectado"), Local->Nome.left(50)};
                // The inclusion date is the dependant's: a change leaves it as stored.
                args << db::ArgProc{QStringLiteral("dtInclusao"), QVariant(QMetaType(QMetaType::QDateTime))};
                // The history entry follows the procedure, so a refusal throws before anything is
                // recorded as changed. The entry is built from m_antes, which still holds the
                // values from before the edit.
                a.proc(QStringLiteral("SPNUcntDependente5"), args);
                // The workstation that made the change, its name closed in quotes, then what changed.
                membros::EventoAlteracao(idContrato, QStringLiteral("Computador '") + Local->GetNomeComputador() +
                                                         QStringLiteral("' - ") + GeraHistoricoDeAlteracao());
            } else {
                // On an inclusion idPessoa is an output: the procedure creates the person and
                // returns the key, while on a change the same parameter goes in.
                args << db::ArgProc{QStringLiteral("idPessoa"), QVariant(), db::ParamDir::Out};
                args << db::ArgProc{QStringLiteral("dtInclusao"), Local->DataServidor()};
                const QVariantMap r = a.proc(QStringLiteral("SPNIcntDependente6"), args);
                // Kept in the member because the plan and adhesion pages are opened right after
                // the save for this new person.
                idPessoa = r.value(QStringLiteral("idPessoa")).toInt();
                membros::EventoAlteracao(idContrato, QStringLiteral("Inclusão do Dependente: ") + nome);
            }
        });
    } catch (const db::ProcedimentoRecusado &) {
        // idPessoa may already have been assigned inside the action when the refusal came, so it
        // goes back to 0 and no key of an unsaved person remains. Other exceptions are not caught
        // here and reach the caller.
        if (!Alterar)
            idPessoa = 0;
        Local->MSG_OK(Alterar ? QStringLiteral("Não foi possível alterar o dependente")
                              : QStringLiteral("Não foi possível inserir o dependente"),
                      true);
        return false;
    }
    if (!Alterar)
        Local->MSG_OK(QStringLiteral("LEMBRETE:\rLembre de Incluir as Adesões na \"ABA Adesões\""));
    // The sequence number has a meaning beyond ordering: number 1 marks the likely substitute for
    // the holder, so the user is told on a change as well as on an inclusion.
    if (sequenciaUm)
        Local->MSG_OK(QStringLiteral("Esse dependente será considerado o possível substituto do titular em caso de falecimento."));
    // The callback is optional, hence the test before calling it. It lets the opener refresh its
    // list while this form is still open.
    if (!Alterar && AtualizaListaDeDependente)
        AtualizaListaDeDependente(idContrato);
    return true;
}

// Fills m_antes, the snapshot that SetFields displays and the history is compared with. It is read
// for a single person, idPessoa, within the contract.
void TfrmEditaDependente::MontaDependentes(int contrato)
{
    // The address tables are joined with left joins, so a dependant without a street still comes
    // back, with the address columns null.
    auto q = db::NovaQuery(
        QStringLiteral("select D.*, P.nmPessoa, P.cdTelefones, P.dsEmail, P.cdFoneSMS, PF.*, L.nmLogradouro,"
                       " B.nmBairro, C.nmCidade, E.sgEstado, L.cdCEP"
                       "  from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa"
                       "  join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                       "  left join tbgLogradouro L on L.idLogradouro = D.idLogradouroReside"
                       "  left join tbgBairro B on B.idBairro = L.idBairro"
                       "  left join tbgCidade C on C.idCidade = B.idCidade"
                       "  left join tbgEstado E on E.idEstado = C.idEstado"
                       " where D.idContrato = :c and D.idPessoa = :p order by D.sqDependente"),
        nullptr, {{QStringLiteral("c"), contrato}, {QStringLiteral("p"), idPessoa}});
    // Cleared before the empty test, so a dependant that is not found leaves no values from an
    // earlier load.
    m_antes.clear();
    if (q->isEmpty())
        return;
    // Keys are stored in lower case, and lookups elsewhere must use that form: \"flAdicional\" is
    // found as \"fladicional\". A column added here for SetFields or the history must also be in
    // the query.
    for (const QString &campo : {"idpessoa", "sqdependente", "idparentesco", "flAdicional", "flSegurado", "idLogradouroReside",
                                 "nnEnderecoReside", "dsComplementoReside", "dsPontoRefReside", "idDependenteSuperior",
                                 "idCarencia", "nmPessoa", "cdTelefones", "dsEmail", "cdFoneSMS", "cdCPF", "cdRG",
                                 "dtNascimento", "dtFalecimento", "idEstadoCivil", "idProfissao", "idCidadeNascimento",
                                 "idReligiao", "dsApelido", "dsNomeSocial", "idGenero", "flMasculino", "nmLogradouro",
                                 "nmBairro", "nmCidade", "sgEstado", "cdCEP"})
        m_antes.insert(campo.toLower(), q->fieldByName(campo).value());
}

// Needs the combos filled and m_antes loaded. Keys are set before MontaEndereco and RetornaDados
// run, since those turn keys into visible text.
void TfrmEditaDependente::SetFields()
{
    // Both helpers tolerate a null or absent value: the first gives an empty text and the second
    // 0, which is the value the form uses for no key.
    auto t = [this](const char *c) { return m_antes.value(QString::fromLatin1(c)).toString().trimmed(); };
    auto i = [this](const char *c) { return m_antes.value(QString::fromLatin1(c)).toInt(); };
    EdtSqDependente->setText(QString::number(i("sqdependente")));
    EdtNmPessoa->setText(t("nmpessoa"));
    edtDsNomeSocial->setText(t("dsnomesocial"));
    EdtDsApelido->setText(t("dsapelido"));
    EdtCdRG->setText(t("cdrg"));
    EdtCdCPF->setText(formatos::CPF(t("cdcpf")));
    EdtDtNascimento->setText(DataBR(m_antes.value(QStringLiteral("dtnascimento"))));
    EdtDtFalecimento->setText(DataBR(m_antes.value(QStringLiteral("dtfalecimento"))));
    EdtCdTelefones->setText(t("cdtelefones"));
    EdtDsEmail->setText(t("dsemail"));
    edtFoneSMS->setText(t("cdfonesms"));
    EdtNnReside->setText(t("nnenderecoreside"));
    EdtDsComplementoReside->setText(t("dscomplementoreside"));
    edtPontoReferencia->setText(t("dspontorefreside"));
    chbFlAdicional->setChecked(m_antes.value(QStringLiteral("fladicional")).toBool());
    chbFlSegurado->setChecked(m_antes.value(QStringLiteral("flsegurado")).toBool());
    // Records the stored mark as a choice already made, so the insured rule that runs next from
    // FormShow does not overwrite it.
    m_escolhaSegurado = chbFlSegurado->isChecked();
    idEstadoCivil = i("idestadocivil");
    idProfissao = i("idprofissao");
    idCidadeNascimento = i("idcidadenascimento");
    idReligiao = i("idreligiao");
    idLogradouroReside = i("idlogradouroreside");
    idCarencia = i("idcarencia");
    ui::PosicionaCbb(cbbDependenteSuperior, i("iddependentesuperior"));
    int parentesco = i("idparentesco");
    // A kinship missing from the list falls back to the \"D. Especial\" entry, or to 0 if that is
    // missing as well. When the fallback entry is used, saving stores it and the history reports a
    // change of kinship.
    if (ui::CbbIndiceDoObjeto(CmbParentesco, parentesco) < 0) {
        const int especial = CmbParentesco->findText(QStringLiteral("D. Especial"));
        parentesco = especial >= 0 ? CmbParentesco->itemData(especial).toInt() : 0;
    }
    ui::PosicionaCbb(CmbParentesco, parentesco);
    int genero = i("idgenero");
    // Records without a gender key take it from flMasculino: true gives 1, false or null gives 2.
    // If that key is not listed, the first entry chosen in FormShow stays.
    if (genero <= 0)
        genero = m_antes.value(QStringLiteral("flmasculino")).toBool() ? 1 : 2;
    const int ig = ui::CbbIndiceDoObjeto(cmbGenero, genero);
    if (ig >= 0)
        cmbGenero->setCurrentIndex(ig);
    // Uses the kinship actually placed in the combo, including the fallback, so the flag agrees
    // with what the user sees.
    Parentesco3Grau = db::Volte(QStringLiteral("select flParentesco3Grau from TbgParentesco where idParentesco = :id"),
                                QStringLiteral("flParentesco3Grau"), {{QStringLiteral("id"), parentesco}}, false)
                          .toBool();
    MontaEndereco();
    RetornaDados();
    AtualizaTitulo();
}

// Shared by the registration fields' callback and SetFields, so names are refreshed the same way
// after a choice and after a load.
void TfrmEditaDependente::RetornaDados()
{
    MostraNomesDoCadastro();
}

// The five fields are passed in the order street, district, city, state, postal code;
// GeraHistoricoDeAlteracao hands them over in the same order.
void TfrmEditaDependente::MontaEndereco()
{
    membros::MostraResidencia(idLogradouroReside,
                              {EdtLogradouroReside, EdtBairroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside});
}

// Lists the differences between m_antes and the widgets. It has to run while m_antes still holds
// the loaded values; after a reload there would be nothing to report.
QString TfrmEditaDependente::GeraHistoricoDeAlteracao() const
{
    membros::DescricaoDeAlteracoes d(m_antes);
    d.texto("nmpessoa", EdtNmPessoa->text().trimmed(), QStringLiteral("Nome do Dependente"));
    // The label names third-degree kinship separately, going by the flag for the kinship now
    // selected and not for the earlier one.
    d.se(m_antes.value(QStringLiteral("idparentesco")).toInt() != ui::CbbChaveEscolhida(CmbParentesco),
         Parentesco3Grau ? QStringLiteral("Parentesco3Grau") : QStringLiteral("Parentesco"));
    d.se(m_antes.value(QStringLiteral("fladicional")).toBool() != chbFlAdicional->isChecked(),
         chbFlAdicional->isChecked() ? QStringLiteral("Marcou Adicional") : QStringLiteral("Desmarcou Adicional"));
    d.se(m_antes.value(QStringLiteral("flsegurado")).toBool() != chbFlSegurado->isChecked(),
         chbFlSegurado->isChecked() ? QStringLiteral("Marcou Segurado") : QStringLiteral("Desmarcou Segurado"));
    d.data("dtnascimento", EdtDtNascimento, QStringLiteral("Dt. Nascimento"));
    // Old and new numbers both go into the text: changing 2 to 3 is written as \"Seq. de 2 para
    // 3\".
    const QString sqAntes = QString::number(m_antes.value(QStringLiteral("sqdependente")).toInt());
    d.se(sqAntes != EdtSqDependente->text().trimmed(),
         QStringLiteral("Seq. de ") + sqAntes + QStringLiteral(" para ") + EdtSqDependente->text().trimmed());
    d.data("dtfalecimento", EdtDtFalecimento, QStringLiteral("Dt. Falecimento"));
    d.texto("cdrg", EdtCdRG->text().trimmed(), QStringLiteral("RG"));
    // The field shows the CPF with punctuation, so just the digits are compared; otherwise
    // formatting alone would count as a change.
    d.texto("cdcpf", util::RetornaNumeros(EdtCdCPF->text()), QStringLiteral("CPF"));
    // Applies the same condition as argumentos, so the history describes what is really saved: on
    // a contract that is not a company's, a stored superior is reported because it is being
    // replaced by null.
    d.se(m_antes.value(QStringLiteral("iddependentesuperior")).toInt() !=
             (flPessoaJuridica ? ui::CbbChaveEscolhida(cbbDependenteSuperior) : 0),
         QStringLiteral("Dependente Superior"));
    d.residencia({EdtLogradouroReside, EdtBairroReside, EdtCidadeReside, EdtEstadoReside, EdtCepReside}, "nmcidade");
    return d.resultado(QStringLiteral("Alterações nos Dependentes: "));
}

// Tells the user when the dependant is also the holder of a contract. It is information only and
// blocks nothing. A match is either the same name and birth date, ignoring case and accents, or
// the same CPF.
void TfrmEditaDependente::VerificaTitularEmOutroContrato()
{
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    const QDate nascimento = formatos::lerData(EdtDtNascimento->text());
    // The test on :cpf keeps a dependant without a CPF from matching holders who have none either.
    // The status is left-joined, so a contract without one is still listed.
    auto q = db::NovaQuery(
        QStringLiteral("select C.cdContrato, SA.nmStatusAdimplencia from cntContrato C"
                       "  join vwPessoa P on P.idPessoa = C.idPessoa"
                       "  left join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
                       " where (upper(fnSemAcento(P.nmPessoa)) = upper(fnSemAcento(:nome))"
                       "        and coalesce(to_char(P.dtNascimento, 'YYYY-MM-DD'), '') = :nasc)"
                       "    or (:cpf <> '' and P.cdCPF = :cpf)"
                       " order by C.cdContrato"),
        nullptr,
        {{QStringLiteral("nome"), nomeDoDependente()},
         {QStringLiteral("nasc"), nascimento.isValid() ? nascimento.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
         {QStringLiteral("cpf"), cpf}});
    if (q->isEmpty())
        return;
    QString texto = QStringLiteral("DEPENDENTE SE ENCONTRA COMO TITULAR NO(s) CONTRATO(os) ABAIXO:\r");
    // One line per matching contract, gathered into a single message so the user is not
    // interrupted once for each.
    for (q->first(); !q->eof(); q->next())
        texto += QStringLiteral("Contrato: ") + q->fieldByName(QStringLiteral("cdContrato")).asString() +
                 QStringLiteral(" | Status Adimplência: ") +
                 q->fieldByName(QStringLiteral("nmStatusAdimplencia")).asString().trimmed() + QStringLiteral("\r");
    Local->MSG_OK(texto);
}
