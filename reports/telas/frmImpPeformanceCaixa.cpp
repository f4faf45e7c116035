/*
 * Asks for branches, groups, users and a period, then previews the cashier performance report. The
 * lists depend on each other downwards: company, regional and administrative branch narrow the
 * branches, and all four, with the ticked groups, narrow the users. Each handler therefore reloads
 * what lies below the changed field and ends with MontaUsuarios. The Periodo member owns the rules
 * of the date fields and also tells whether the logged user is limited to their own data.
 * btnVisualisarClick turns the final ticks into a caixa::FiltroPerformance.
 */
#include "reports/telas/frmImpPeformanceCaixa.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/PerformanceCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpPeformanceCaixa);

namespace {

// Returns the keys stored in the ticked items, in list order. The flag decides what "none ticked"
// means: for items 4, 9 and 12 with only 9 ticked the result is {9}, and with no ticks it is {4,
// 9, 12} when the flag is true or empty when false. A list without items gives an empty result
// either way.
QList<int> MarcadosPF(const QListWidget *clb, bool todosQuandoNenhum)
{
    QList<int> r, todos;
    for (int i = 0; i < clb->count(); ++i) {
        todos << clb->item(i)->data(Qt::UserRole).toInt();
        if (clb->item(i)->checkState() == Qt::Checked)
            r << todos.last();
    }
    return (r.isEmpty() && todosQuandoNenhum) ? todos : r;
}

} // namespace

TfrmImpPeformanceCaixa::TfrmImpPeformanceCaixa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpPeformanceCaixa"), QStringLiteral("Configurar Performance do Caixa"),
                                      QSize(620, 620));
    auto *grade = new QGridLayout;
    // The labels and combos are created without a parent; Qt hands them to the dialog once the
    // grid is added to the root layout.
    auto combo = [&](const char *nome, const QString &rotulo, int linha) {
        QComboBox *c = caixa::NovoCombo(nome);
        grade->addWidget(new QLabel(rotulo), linha, 0);
        grade->addWidget(c, linha, 1);
        return c;
    };
    CmbEmpresas = combo("CmbEmpresas", QStringLiteral("Empresa:"), 0);
    CmbRegionais = combo("CmbRegionais", QStringLiteral("Regional:"), 1);
    cmbFiliaisAdministrativas = combo("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"), 2);
    cmbFiliais = combo("cmbFiliais", QStringLiteral("Filial:"), 3);
    raiz->addLayout(grade);
    auto *listas = new QHBoxLayout;
    auto *grupos = new QVBoxLayout;
    grupos->addWidget(new QLabel(QStringLiteral("Grupos:")));
    ClbGrupos = new QListWidget;
    ClbGrupos->setObjectName(QStringLiteral("ClbGrupos"));
    grupos->addWidget(ClbGrupos, 1);
    ChbSelecionaTodosGrupos = new QCheckBox(QStringLiteral("Selecionar todos / nenhum"));
    ChbSelecionaTodosGrupos->setObjectName(QStringLiteral("ChbSelecionaTodosGrupos"));
    grupos->addWidget(ChbSelecionaTodosGrupos);
    auto *usuarios = new QVBoxLayout;
    usuarios->addWidget(new QLabel(QStringLiteral("Usuários:")));
    ClbUsuarios = new QListWidget;
    ClbUsuarios->setObjectName(QStringLiteral("ClbUsuarios"));
    usuarios->addWidget(ClbUsuarios, 1);
    ChbSeleciona = new QCheckBox(QStringLiteral("Selecionar todos / nenhum"));
    ChbSeleciona->setObjectName(QStringLiteral("ChbSeleciona"));
    usuarios->addWidget(ChbSeleciona);
    listas->addLayout(grupos);
    listas->addLayout(usuarios);
    raiz->addLayout(listas, 1);
    // LinhaDoPeriodo creates the two date fields inside Periodo, so the form's own pointers can
    // only be taken after this call. They refer to the same widgets, not to copies.
    QHBoxLayout *datas = caixa::LinhaDoPeriodo(Periodo);
    EdtDtIni = Periodo.ini;
    EdtDtFim = Periodo.fim;
    datas->addStretch(1);
    btnVisualisar = new QPushButton(QStringLiteral("Visualizar"));
    btnVisualisar->setObjectName(QStringLiteral("btnVisualisar"));
    datas->addWidget(btnVisualisar);
    raiz->addLayout(datas);

    // The regional and administrative queries do not depend on the company; refilling them starts
    // those levels over with the full lists. They come first because MontaFiliais reads their
    // keys, and MontaUsuarios reads the branch as well.
    connect(CmbEmpresas, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaRegionais();
            MontaFiliaisAdministrativas();
            MontaFiliais();
            MontaUsuarios();
        });
    });
    // The users are reloaded after the branches, since their query also filters by the branch key,
    // which the refill may have changed.
    for (QComboBox *c : {CmbRegionais, cmbFiliaisAdministrativas})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] {
            ExecutaAcao([this] {
                MontaFiliais();
                MontaUsuarios();
            });
        });
    connect(cmbFiliais, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ClbGrupos, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(ChbSelecionaTodosGrupos, &QCheckBox::clicked, this, [this](bool marcado) {
        // Without the block each group ticked would emit itemChanged and run the user query again,
        // five times for five groups. The explicit call below runs it once with the final ticks.
        const QSignalBlocker b(ClbGrupos);
        ui::MarcaClb(ClbGrupos, marcado);
        ExecutaAcao([this] { MontaUsuarios(); });
    });
    // No block or refill is needed here: nothing listens to the ticks of the users, which are read
    // only when the report is requested.
    connect(ChbSeleciona, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(ClbUsuarios, marcado); });
    connect(btnVisualisar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualisarClick(); }); });
}

void TfrmImpPeformanceCaixa::FormShow()
{
    TfrmSimples::FormShow();
    // The period is started before its limits are consulted, here and again in MontaUsuarios.
    Periodo.Inicia(caixa::DiaDoServidor(*Local));
    // Disabling the combos is only the visible side of the limit; what restricts the list to the
    // user's own entry is the :limitado condition in MontaUsuarios.
    if (Periodo.limites.usuarioLimitado)
        for (QComboBox *c : {CmbEmpresas, CmbRegionais, cmbFiliais})
            c->setEnabled(false);
    // Every list is filled after those whose keys or ticks its query reads, so MontaUsuarios has
    // to stay last.
    MontaEmpresas();
    MontaRegionais();
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaGrupos();
    MontaUsuarios();
}

void TfrmImpPeformanceCaixa::MontaEmpresas()
{
    ui::MontaCbbNaChave(CmbEmpresas,
                        QStringLiteral("select idEmpresa, trim(nmRazaoSocial) as nm from tbgEmpresa where not flDesativado order by 2"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nm"), QStringLiteral("Todas as empresas"), 0);
}

void TfrmImpPeformanceCaixa::MontaRegionais()
{
    ui::MontaCbbNaChave(CmbRegionais,
                        QStringLiteral("select idRegional, trim(nmRegional) as nm from tbgRegional where not flDesativada order by 2"),
                        QStringLiteral("idRegional"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
}

void TfrmImpPeformanceCaixa::MontaFiliaisAdministrativas()
{
    ui::MontaCbbNaChave(cmbFiliaisAdministrativas,
                        QStringLiteral("select idFilialAdministrativa, trim(nmFilialAdministrativa) as nm from tbgFilialAdministrativa"
                                       " where not flDesativada order by 2"),
                        QStringLiteral("idFilialAdministrativa"), QStringLiteral("nm"),
                        QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
}

void TfrmImpPeformanceCaixa::MontaFiliais()
{
    // A zero key lifts its condition, but the visible branches always apply: company 2 with the
    // rest on "all" lists the visible branches of company 2. An empty :vis array matches nothing,
    // so a user with no visible branch gets only the "all" entry.
    ui::MontaCbbNaChave(cmbFiliais,
                        QStringLiteral("select F.idFilial, trim(F.nmFilial) as nm from tbgFilial F"
                                       " where (:emp = 0 or F.idEmpresa = :emp) and (:reg = 0 or F.idRegional = :reg)"
                                       " and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                                       " and F.idFilial = any (cast(:vis as integer[])) order by 2"),
                        QStringLiteral("idFilial"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS --"), 0,
                        {{QStringLiteral("emp"), ui::CbbChaveEscolhida(CmbEmpresas)},
                         {QStringLiteral("reg"), ui::CbbChaveEscolhida(CmbRegionais)},
                         {QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)},
                         {QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario))}});
}

void TfrmImpPeformanceCaixa::MontaGrupos()
{
    // Adding the group items would otherwise fire itemChanged and run MontaUsuarios on a
    // half-filled list. FormShow calls it once after this method.
    const QSignalBlocker b(ClbGrupos);
    db::Query q;
    q.setSQL(QStringLiteral("select idVevev as id, trim(nmVevev) as nm from segVevev order by 2"));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), ClbGrupos, &q, true, true);
}

void TfrmImpPeformanceCaixa::MontaUsuarios()
{
    db::Query q;
    // A user is listed when their branch is visible to the logged user and fits the chosen levels;
    // with :limitado true only the logged user's own entry can pass. Belonging to one ticked group
    // is enough. nmLogin is selected, though not displayed, because PostgreSQL requires the sort
    // expressions of a select distinct to be in its list.
    q.setSQL(QStringLiteral(
        "select distinct U.idPessoa as id, trim(P.nmPessoa) as nm, U.nmLogin from segUsuario U"
        " join tbgPessoa P on P.idPessoa = U.idPessoa join tbgFilial F on F.idFilial = U.idFilial"
        " join tbgRegional R on R.idRegional = F.idRegional"
        " where U.idFilial in (select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :u)"
        " and (not :limitado or U.idPessoa = :u)"
        " and (:emp = 0 or F.idEmpresa = :emp) and (:reg = 0 or F.idRegional = :reg)"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa) and (:fil = 0 or U.idFilial = :fil)"
        " and (cardinality(cast(:grupos as integer[])) = 0 or U.idPessoa in"
        "      (select G.idPessoa from segUsuarioVevev G where G.idVevev = any (cast(:grupos as integer[]))))"
        " order by U.nmLogin, 2"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("limitado"), Periodo.limites.usuarioLimitado);
    q.bind(QStringLiteral("emp"), ui::CbbChaveEscolhida(CmbEmpresas));
    q.bind(QStringLiteral("reg"), ui::CbbChaveEscolhida(CmbRegionais));
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas));
    q.bind(QStringLiteral("fil"), ui::CbbChaveEscolhida(cmbFiliais));
    // Passing false matters: with no group ticked the array stays empty and the query skips the
    // group condition. Sending every group instead would leave out the users that belong to none.
    q.bind(QStringLiteral("grupos"), db::ArrayDeChaves(MarcadosPF(ClbGrupos, false)));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), ClbUsuarios, &q, true, true);
}

void TfrmImpPeformanceCaixa::btnVisualisarClick()
{
    // Confere decides whether the typed period is acceptable, so it has to run before the fields
    // are converted to dates below.
    if (!Periodo.Confere())
        return;
    // Both live outside the block because the preview needs them after the notice is gone. The
    // query is declared first so that it outlives the report pointing to it.
    db::Query qry;
    report::Report r;
    {
        caixa::Carregando espera(QStringLiteral("Gerando visualização...\nAguarde..."));
        caixa::FiltroPerformance f;
        // Company and regional are not copied into the filter; they act through the lists of
        // branches and users that they narrow.
        f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
        f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
        // No tick at all counts as every listed user, so the message below appears only when the
        // list itself is empty, for instance when no user belongs to the ticked groups.
        f.usuarios = MarcadosPF(ClbUsuarios, true);
        if (f.usuarios.isEmpty()) {
            Local->MSG_OK(QStringLiteral("Selecione pelo menos um Usuário."));
            return;
        }
        // Only the day is kept; any time of day in the field is dropped by date().
        f.inicio = caixa::LeDataHora(EdtDtIni->text(), false).date();
        f.fim = caixa::LeDataHora(EdtDtFim->text(), false).date();
        f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        caixa::ConsultaPerformance(f).abre(qry);
        if (!Local->CarregaRelatorio(QStringLiteral("PerformanceDoCaixa"), r))
            return;
        r.setDataset(QStringLiteral("frxDBDataset1"), &qry);
        // The heading is built from the converted dates, not from the typed text, so it shows the
        // days the query used: "Do dia 01/03/2024 até 31/03/2024".
        r.setVariable(QStringLiteral("Intervalo"), QStringLiteral("Do dia ") + f.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                                                       + QStringLiteral(" até ") + f.fim.toString(QStringLiteral("dd/MM/yyyy")));
        r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cmbFiliais->currentText());
    }
    // Called after the block so that the waiting notice has already been destroyed when the
    // preview opens.
    caixa::Mostra(r, Visualizador(), this);
}
