/*
 * Two filter dialogs that gather a period, branch filters and a user, then open the matching audit
 * window modally. FormShow fills the dates and the lists from the widest choice to the narrowest,
 * because each narrower list is queried with the keys chosen above it. The shared helpers in the
 * unnamed namespace build the lists, parse the dates and check the filter, so both dialogs refuse
 * the same input. A key of 0 means "no filter" from the lists through the SQL to the audit window.
 * On Visualiza the choices are copied into the window's Filtro before it runs.
 */
#include "booklets/telas/frmAuditoriaDeMensalidades_Preparar.h"

#include "booklets/telas/frmAuditoriaDeMensalidades.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmAuditoriaDeMensalidades_Preparar);
QV_REGISTRA_TELA(TfrmAuditoriaDeMensalidades_Preparar_Cemiterio);

namespace {

// The mask lets only digits into the day, month and year places, but it doesn't check the
// calendar: 31/02/2024 can be typed in full, so dataDe has to be asked whether the date exists.
QLineEdit *campoData(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(QStringLiteral("99/99/9999"));
    return e;
}

// Gives an invalid QDate for blank, partly typed or impossible dates, so callers test isValid()
// before they use the value.
QDate dataDe(const QLineEdit *e) { return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// Each query passed in must name its columns id and nm, since those names are fixed here. The text
// in padrao stands for "nothing chosen", which callers read back as a key of 0.
void montaCbbAuditoria(QComboBox *cbb, const QString &padrao, const QString &sql, const QVariantMap &params = {})
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    ui::MontaCbb(padrao, QStringLiteral("id"), QStringLiteral("nm"), cbb, &q, true);
}

// Users (upper-case login - name), of a branch or administrative branch when chosen, active ones only
// when asked.
void montaUsuarios(QComboBox *cbb, int idFilial, int idFilialAdm, bool ativos)
{
    // A key of 0 switches its condition off. With f = 0 and a = 3 the list holds users whose
    // branch belongs to administrative branch 3; with f = 7 and a = 0 it holds only users of
    // branch 7. The left join keeps users without a branch while both keys are 0, and drops them
    // once either is set, because a comparison with null is not true.
    montaCbbAuditoria(cbb, QStringLiteral("-- SELECIONE UM USUÁRIO --"),
          QStringLiteral("select U.idPessoa as id, upper(trim(U.nmLogin)) || ' - ' || trim(P.nmPessoa) as nm"
                         "  from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                         "  left join tbgFilial F on F.idFilial = U.idFilial"
                         " where (cast(:f as integer) = 0 or U.idFilial = :f)"
                         "   and (cast(:a as integer) = 0 or F.idFilialAdministrativa = :a)"
                         "   and (not cast(:ativos as boolean) or U.dtInativo is null)"
                         " order by U.nmLogin, P.nmPessoa"),
          {{QStringLiteral("f"), idFilial}, {QStringLiteral("a"), idFilialAdm}, {QStringLiteral("ativos"), ativos}});
}

// Tests the fields from top to bottom and stops at the first bad one, so there is one message and
// the focus lands on the field to correct. The user is compulsory here, unlike the branches, where
// 0 is accepted.
bool confereFiltro(QLineEdit *ini, QLineEdit *fim, QComboBox *usuarios)
{
    if (!dataDe(ini).isValid()) {
        Local->MSG_OK(QStringLiteral("A data inicial digitada é inválida!"), true);
        ini->setFocus();
        return false;
    }
    if (!dataDe(fim).isValid()) {
        Local->MSG_OK(QStringLiteral("A data final digitada é inválida!"), true);
        fim->setFocus();
        return false;
    }
    if (ui::CbbChaveEscolhida(usuarios) <= 0) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar um usuário!"), true);
        usuarios->setFocus();
        return false;
    }
    return true;
}

} // namespace

TfrmAuditoriaDeMensalidades_Preparar::TfrmAuditoriaDeMensalidades_Preparar(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAuditoriaDeMensalidades_Preparar"));
    setWindowTitle(QStringLiteral("Preparar Auditoria de Mensalidades"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *f = new QFormLayout(this);
    EdtDtIni = campoData(this);
    EdtDtFim = campoData(this);
    CmbFiliais = new QComboBox(this);
    CmbFiliaisUsuario = new QComboBox(this);
    ChbExibirSomenteAtivos = new QCheckBox(QStringLiteral("Exibir somente os ativos"), this);
    ChbExibirSomenteAtivos->setChecked(true);
    CmbUsuarios = new QComboBox(this);
    rbTodas = new QRadioButton(QStringLiteral("Mensalidades e Cartões"), this);
    rbMensalidades = new QRadioButton(QStringLiteral("Somente Mensalidades"), this);
    rbCartoes = new QRadioButton(QStringLiteral("Somente Cartões"), this);
    // The three radio buttons share this dialog as parent, so Qt keeps them mutually exclusive.
    // This one is the starting choice and has no flag of its own in the filter.
    rbTodas->setChecked(true);
    btnVisualiza = new QPushButton(QStringLiteral("&Visualiza"), this);
    f->addRow(QStringLiteral("Data inicial:"), EdtDtIni);
    f->addRow(QStringLiteral("Data final:"), EdtDtFim);
    f->addRow(QStringLiteral("Filial da baixa:"), CmbFiliais);
    f->addRow(QStringLiteral("Filial do usuário:"), CmbFiliaisUsuario);
    f->addRow(ChbExibirSomenteAtivos);
    f->addRow(QStringLiteral("Usuário:"), CmbUsuarios);
    f->addRow(rbTodas);
    f->addRow(rbMensalidades);
    f->addRow(rbCartoes);
    f->addRow(btnVisualiza);
    connect(btnVisualiza, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidades_Preparar::btnVisualizaClick);
    // activated fires only when the person picks an entry, so filling the branch list from code
    // doesn't requery the users. FormShow therefore calls MontaUsuarios itself.
    connect(CmbFiliaisUsuario, &QComboBox::activated, this, [this] { MontaUsuarios(); });
    connect(ChbExibirSomenteAtivos, &QCheckBox::clicked, this, [this] { MontaUsuarios(); });
}

void TfrmAuditoriaDeMensalidades_Preparar::FormShow()
{
    // Today is taken from the server, so a wrong clock on the workstation doesn't shift the
    // default period.
    const QString hoje = Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDtIni->setText(hoje);
    EdtDtFim->setText(hoje);
    MontaFiliais();
    // Must follow MontaFiliais, because the user query reads the key chosen in CmbFiliaisUsuario.
    MontaUsuarios();
    EdtDtIni->setFocus();
}

// One query feeds both lists, but they serve different ends: CmbFiliais goes into the audit
// filter, while CmbFiliaisUsuario only narrows the list of users.
void TfrmAuditoriaDeMensalidades_Preparar::MontaFiliais()
{
    const QString sql = QStringLiteral("select idFilial as id, nmFilial as nm from tbgFilial order by nmFilial");
    montaCbbAuditoria(CmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"), sql);
    montaCbbAuditoria(CmbFiliaisUsuario, QStringLiteral("-- TODAS AS FILIAIS --"), sql);
}

void TfrmAuditoriaDeMensalidades_Preparar::MontaUsuarios()
{
    // This dialog has no administrative branch, so the 0 turns that condition off in the shared
    // query.
    montaUsuarios(CmbUsuarios, ui::CbbChaveEscolhida(CmbFiliaisUsuario), 0, ChbExibirSomenteAtivos->isChecked());
}

void TfrmAuditoriaDeMensalidades_Preparar::btnVisualizaClick()
{
    if (!confereFiltro(EdtDtIni, EdtDtFim, CmbUsuarios))
        return;
    auto *f = new TfrmAuditoriaDeMensalidades(this);
    // The window is deleted by hand after exec() returns. If closing it deleted it too, the delete
    // below would free it a second time.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Filtro.dtIni = dataDe(EdtDtIni);
    f->Filtro.dtFim = dataDe(EdtDtFim);
    f->Filtro.idFilial = ui::CbbChaveEscolhida(CmbFiliais);
    // The name is only the text shown for the filter. With key 0 the list's placeholder would be
    // copied, so a sentence saying that no filter applies takes its place.
    f->nmFilial = f->Filtro.idFilial == 0 ? QStringLiteral("Sem filtro pela filial da baixa.") : CmbFiliais->currentText();
    f->Filtro.idUsuario = ui::CbbChaveEscolhida(CmbUsuarios);
    f->nmUsuario = CmbUsuarios->currentText();
    // With "Mensalidades e Cartões" checked both flags are false, which stands for no restriction.
    // They can't both be true, because the buttons exclude each other.
    f->Filtro.SomenteMensalidades = rbMensalidades->isChecked();
    f->Filtro.SomenteCartoes = rbCartoes->isChecked();
    f->exec();
    delete f;
}

// ---------------------------------------------------------------- cemetery

TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::TfrmAuditoriaDeMensalidades_Preparar_Cemiterio(QWidget *parent)
    : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAuditoriaDeMensalidades_Preparar_Cemiterio"));
    setWindowTitle(QStringLiteral("Auditoria de Mensalidades Cemitério"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *f = new QFormLayout(this);
    EdtDtIni = campoData(this);
    EdtDtFim = campoData(this);
    cmbFiliaisAdministrativas = new QComboBox(this);
    cmbFiliais = new QComboBox(this);
    cmbFiliaisAdmUsuario = new QComboBox(this);
    cmbFiliaisUsuario = new QComboBox(this);
    ChbExibirSomenteAtivos = new QCheckBox(QStringLiteral("Exibir somente os ativos"), this);
    ChbExibirSomenteAtivos->setChecked(true);
    CmbUsuarios = new QComboBox(this);
    cmbTipoPesquisa = new QComboBox(this);
    // The order of these items is part of the filter: btnVisualizaClick passes the index itself,
    // so Todas is 0, Manutenção 1 and Vendas 2. Inserting or sorting entries would change what the
    // audit receives.
    cmbTipoPesquisa->addItems({QStringLiteral("Todas"), QStringLiteral("Manutenção"), QStringLiteral("Vendas")});
    btnVisualiza = new QPushButton(QStringLiteral("&Visualiza"), this);
    f->addRow(QStringLiteral("Data inicial:"), EdtDtIni);
    f->addRow(QStringLiteral("Data final:"), EdtDtFim);
    f->addRow(QStringLiteral("Filial Adm. da baixa:"), cmbFiliaisAdministrativas);
    f->addRow(QStringLiteral("Filial da baixa:"), cmbFiliais);
    f->addRow(QStringLiteral("Filial Adm. do usuário:"), cmbFiliaisAdmUsuario);
    f->addRow(QStringLiteral("Filial do usuário:"), cmbFiliaisUsuario);
    f->addRow(ChbExibirSomenteAtivos);
    f->addRow(QStringLiteral("Usuário:"), CmbUsuarios);
    f->addRow(QStringLiteral("Tipo:"), cmbTipoPesquisa);
    f->addRow(btnVisualiza);
    connect(btnVisualiza, &QPushButton::clicked, this, &TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::btnVisualizaClick);
    // This choice narrows only the settlement branches. The lists about the user hang on their own
    // administrative branch, so they need no refresh here.
    connect(cmbFiliaisAdministrativas, &QComboBox::activated, this, [this] { MontaFiliais(); });
    // The branch list is rebuilt before the users, because MontaUsuarios reads the key of the
    // branch list as it then stands.
    connect(cmbFiliaisAdmUsuario, &QComboBox::activated, this, [this] {
        MontaFiliaisUsuario();
        MontaUsuarios();
    });
    connect(cmbFiliaisUsuario, &QComboBox::activated, this, [this] { MontaUsuarios(); });
    connect(ChbExibirSomenteAtivos, &QCheckBox::clicked, this, [this] { MontaUsuarios(); });
}

// The order of the calls matters: administrative branches come first, then the two branch lists
// that depend on them, and the users last, since that query reads both user-side keys.
void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::FormShow()
{
    const QString hoje = Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDtIni->setText(hoje);
    EdtDtFim->setText(hoje);
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaFiliaisUsuario();
    MontaUsuarios();
}

void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::MontaFiliaisAdministrativas()
{
    // A null flDesativada counts as active through the coalesce; only rows with the flag set to
    // true are left out.
    const QString sql = QStringLiteral("select idFilialAdministrativa as id, nmFilialAdministrativa as nm"
                                       " from tbgFilialAdministrativa where not coalesce(flDesativada, false)"
                                       " order by nmFilialAdministrativa");
    montaCbbAuditoria(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADM. --"), sql);
    montaCbbAuditoria(cmbFiliaisAdmUsuario, QStringLiteral("-- TODAS AS FILIAIS ADM. --"), sql);
}

// Requeried whenever the settlement administrative branch changes. With :a = 0 every branch is
// listed; with :a = 4 only those whose idFilialAdministrativa is 4.
void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::MontaFiliais()
{
    montaCbbAuditoria(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"),
          QStringLiteral("select idFilial as id, nmFilial as nm from tbgFilial"
                         " where cast(:a as integer) = 0 or idFilialAdministrativa = :a order by nmFilial"),
          {{QStringLiteral("a"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)}});
}

// The user-side twin of MontaFiliais: the same query, bound to the key of cmbFiliaisAdmUsuario.
// Its result narrows only the users offered and isn't copied into the audit filter.
void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::MontaFiliaisUsuario()
{
    montaCbbAuditoria(cmbFiliaisUsuario, QStringLiteral("-- TODAS AS FILIAIS --"),
          QStringLiteral("select idFilial as id, nmFilial as nm from tbgFilial"
                         " where cast(:a as integer) = 0 or idFilialAdministrativa = :a order by nmFilial"),
          {{QStringLiteral("a"), ui::CbbChaveEscolhida(cmbFiliaisAdmUsuario)}});
}

// Both keys are passed and the conditions add up, so a chosen branch narrows further within the
// chosen administrative branch.
void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::MontaUsuarios()
{
    montaUsuarios(CmbUsuarios, ui::CbbChaveEscolhida(cmbFiliaisUsuario), ui::CbbChaveEscolhida(cmbFiliaisAdmUsuario),
                  ChbExibirSomenteAtivos->isChecked());
}

void TfrmAuditoriaDeMensalidades_Preparar_Cemiterio::btnVisualizaClick()
{
    if (!confereFiltro(EdtDtIni, EdtDtFim, CmbUsuarios))
        return;
    auto *f = new TfrmAuditoriaDeMensalidadesCemiterio(this);
    // As in the other dialog, the explicit delete after exec() needs close-time deletion switched
    // off.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Filtro.dtIni = dataDe(EdtDtIni);
    f->Filtro.dtFim = dataDe(EdtDtFim);
    // The administrative branch travels in the filter beside the branch. With a branch key of 0
    // the caption says there is no branch filter, even when an administrative branch was picked.
    f->Filtro.idFilialAdministrativa = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f->Filtro.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    f->nmFilial = f->Filtro.idFilial == 0 ? QStringLiteral("Sem filtro pela Filial da baixa.") : cmbFiliais->currentText();
    f->Filtro.idUsuario = ui::CbbChaveEscolhida(CmbUsuarios);
    f->nmUsuario = CmbUsuarios->currentText();
    // Passes the position in the list, not a database key; see the fixed item order in the
    // constructor.
    f->Filtro.idTipoPesquisa = cmbTipoPesquisa->currentIndex();
    f->exec();
    delete f;
}
