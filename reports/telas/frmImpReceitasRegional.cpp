/*
 * Builds the filter screen for receipts by regional or branch and runs the older report on it. The
 * parent class creates the check lists, period and grouping; a derived screen fills the lists on
 * show through MontaListas. Marking a regional reloads the administrative branches and the
 * branches, while marking an administrative branch reloads the branches alone. Those reloads read
 * idRegionais and idFiliaisAdm, so the two members must be current before a list is refilled. On
 * the button the dates are checked, LeChaves turns the marks into a receita::Filtro, and three
 * queries built from it feed one report.
 */
#include "reports/telas/frmImpReceitasRegional.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpReceitasRegional);

// The caller supplies the object name of the invoice-type mark box because the screens differ in
// it: "chkTodosTipo" in one, "chkTodosTipoFatura" in the other. The lists must be created before
// the connects at the end, which use their pointers.
TfrmImpReceitasRegionalPai::TfrmImpReceitasRegionalPai(const QString &titulo, const char *nomeMarcaTipo, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent)
{
    colunasListas = 4;
    clbTipoFatura = NovaCheckListComMarca("clbTipoFatura", QStringLiteral("Tipo de Fatura:"), nomeMarcaTipo,
                                          &chkTodosTipoFatura, QStringLiteral("Marcar / Desmarcar Todos"));
    clbRegional = NovaCheckListComMarca("clbRegional", QStringLiteral("Regional:"), "chkTodosRegionais",
                                        &chkTodosRegionais, QStringLiteral("Marcar / Desmarcar Todos"));
    clbFilialAdm = NovaCheckListComMarca("clbFilialAdm", QStringLiteral("Filial Administrativa:"), "chkTodosFiliaisAdm",
                                         &chkTodosFiliaisAdm, QStringLiteral("Marcar / Desmarcar Todos"));
    clbFilial = NovaCheckListComMarca("clbFilial", QStringLiteral("Filial:"), "chkTodosFiliais", &chkTodosFiliais,
                                      QStringLiteral("Marcar / Desmarcar Todos"));
    clbContas = NovaCheckListComMarca("clbContas", QStringLiteral("Contas Analíticas:"), "chkTodosContas",
                                      &chkTodosContas, QStringLiteral("Marcar / Desmarcar Todos"));
    clbContratoFilial = NovaCheckListComMarca("clbContratoFilial", QStringLiteral("Desconsiderar Contrato da Filial"),
                                              "chkContratoFilial", &chkContratoFilial,
                                              QStringLiteral("Marcar / Desmarcar Todos"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Faturas pagas de:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até:"));
    rgAgrupamento = new QGroupBox(QStringLiteral("Agrupar Por"), this);
    rgAgrupamento->setObjectName(QStringLiteral("rgAgrupamento"));
    auto *h = new QHBoxLayout(rgAgrupamento);
    rbFilial = new QRadioButton(QStringLiteral("Filial"), rgAgrupamento);
    rbFilialAdm = new QRadioButton(QStringLiteral("Filial Administrativa"), rgAgrupamento);
    h->addWidget(rbFilial);
    h->addWidget(rbFilialAdm);
    // Radio buttons under one parent exclude each other, so with this one checked from the start
    // there is a grouping whenever LeChaves or TextoAgrupamento asks.
    rbFilial->setChecked(true);
    filtros->addRow(QString(), rgAgrupamento);

    // A list and its mark box both lead to the same handler. itemChanged is emitted when an item's
    // check state changes, whether by the user or by code, but clicked on the box comes only from
    // the user.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { clbRegionalClickCheck(); }); });
    connect(chkTodosRegionais, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { clbRegionalClickCheck(); }); });
    connect(clbFilialAdm, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { clbFilialAdmClickCheck(); }); });
    connect(chkTodosFiliaisAdm, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { clbFilialAdmClickCheck(); }); });
}

// Proposes the whole month of the date DataGuardada returns. For 10/02/2024 the fields become
// 01/02/2024 and 29/02/2024, as daysInMonth takes leap years into account.
void TfrmImpReceitasRegionalPai::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    EdtDtIni->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtFim->setText(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
}

// clbTipoPagamento is touched only when comTiposPagamento is true, so a screen without payment
// types may pass nullptr together with false.
void TfrmImpReceitasRegionalPai::MontaListas(bool comTiposPagamento, QListWidget *clbTipoPagamento)
{
    PreencheClb(clbTipoFatura, QStringLiteral("select idTipoFatura, nmTipoFatura from cntTipoFatura"
                                              " where flExibirReceitaTessar order by nmTipoFatura"),
                QStringLiteral("idTipoFatura"), QStringLiteral("nmTipoFatura"));
    // The joins give one row per visible active branch, and the group by folds them: a regional
    // with three such branches is listed once, and one with none is left out.
    PreencheClb(clbRegional, QStringLiteral(
                    "select R.idRegional, R.nmRegional from tbgRegional R"
                    " join tbgFilial F on F.idRegional = R.idRegional"
                    " join segVisibilidadeFilial V on V.idFilial = F.idFilial"
                    " where not R.flDesativada and V.idUsuario = :u and R.flExibeReceitaRegional and not F.flDesativada"
                    " group by R.idRegional, R.nmRegional order by R.nmRegional"),
                QStringLiteral("idRegional"), QStringLiteral("nmRegional"), {{QStringLiteral("u"), Local->idUsuario}});
    // Both key lists are parameters of the two fills that follow, so they are emptied first.
    // Otherwise choices from an earlier showing would narrow lists whose regionals have just been
    // reloaded.
    idRegionais.clear();
    idFiliaisAdm.clear();
    MontaFiliaisAdm();
    MontaFiliais();
    // rtrim drops the blanks that pad the code, so a code "310  " with the name "Aulas" reads "310
    // - Aulas".
    PreencheClb(clbContas, QStringLiteral(
                    "select idCLASSIFICACAO as idClassificacao,"
                    " rtrim(cdCLASSIFICACAO) || ' - ' || nmCLASSIFICACAO as nmConta"
                    " from dbNERVAL.vkdCONTAANALITICA where flExibeReceitaTessar order by cdCLASSIFICACAO"),
                QStringLiteral("idClassificacao"), QStringLiteral("nmConta"));
    // Deactivated branches are kept in this list, and user visibility is not applied. Since false
    // sorts before true, the active ones come first, each group by name.
    PreencheClb(clbContratoFilial, QStringLiteral("select idFilial, nmFilial from tbgFilial where idRamoDeAtividade = 1"
                                                  " order by flDesativada, nmFilial"),
                QStringLiteral("idFilial"), QStringLiteral("nmFilial"));
    if (comTiposPagamento) {
        // The extra row with key 0 stands for receipts without an identified payment type. The
        // constant o is 0 for table rows and 1 for this one, which holds it at the end whatever
        // its text.
        PreencheClb(clbTipoPagamento, QStringLiteral(
                        "select idTipoPagamento, nmTipoPagamento from (select idTipoPagamento, nmTipoPagamento, 0 as o"
                        " from finTipoPagamento where flExibirReceitaRegional and flAtivo"
                        " union all select 0, '--Tipo não identificado', 1) T order by o, nmTipoPagamento"),
                    QStringLiteral("idTipoPagamento"), QStringLiteral("nmTipoPagamento"));
    }
}

// An empty idRegionais has cardinality 0 and switches the regional condition off; with {2, 5} only
// administrative branches whose own idRegional is 2 or 5 remain. The active and display flags of
// the regional are tested through the branch's regional instead, and the group by removes the
// repeats that several branches would cause.
void TfrmImpReceitasRegionalPai::MontaFiliaisAdm()
{
    PreencheClb(clbFilialAdm, QStringLiteral(
                    "select FA.idFilialAdministrativa, FA.nmFilialAdministrativa from tbgFilialAdministrativa FA"
                    " join tbgFilial F on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                    " join tbgRegional R on R.idRegional = F.idRegional"
                    " join segVisibilidadeFilial V on V.idFilial = F.idFilial"
                    " where R.flExibeReceitaRegional and not F.flDesativada and not FA.flDesativada"
                    " and not R.flDesativada and V.idUsuario = :u"
                    " and (cardinality(cast(:reg as integer[])) = 0 or FA.idRegional = any (cast(:reg as integer[])))"
                    " group by FA.idFilialAdministrativa, FA.nmFilialAdministrativa order by FA.nmFilialAdministrativa"),
                QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
                {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(idRegionais)}});
}

// The two key conditions are joined by "and", and each drops out when its list is empty. With
// regionals {2} and no administrative branch, all the user's active branches of regional 2 are
// listed, subject to the regional's own flags; adding administrative branch 7 leaves those that
// belong to both.
void TfrmImpReceitasRegionalPai::MontaFiliais()
{
    PreencheClb(clbFilial, QStringLiteral(
                    "select F.idFilial, F.nmFilial from tbgFilial F"
                    " join segVisibilidadeFilial V on V.idFilial = F.idFilial"
                    " join tbgRegional RE on RE.idRegional = F.idRegional"
                    " where V.idUsuario = :u and not F.flDesativada and RE.flExibeReceitaRegional and not RE.flDesativada"
                    " and (cardinality(cast(:reg as integer[])) = 0 or F.idRegional = any (cast(:reg as integer[])))"
                    " and (cardinality(cast(:fa as integer[])) = 0"
                    " or F.idFilialAdministrativa = any (cast(:fa as integer[]))) order by F.nmFilial"),
                QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves(idRegionais)},
                 {QStringLiteral("fa"), db::ArrayDeChaves(idFiliaisAdm)}});
}

// The marks are stored before the refills because both queries take idRegionais as a parameter;
// the other way round, the lists would follow the previous choice.
void TfrmImpReceitasRegionalPai::clbRegionalClickCheck()
{
    idRegionais = ui::MarcadosClb(clbRegional);
    MontaFiliaisAdm();
    MontaFiliais();
}

// Only the branches depend on this choice. Refilling clbFilialAdm here as well would rebuild the
// very list the user is marking.
void TfrmImpReceitasRegionalPai::clbFilialAdmClickCheck()
{
    idFiliaisAdm = ui::MarcadosClb(clbFilialAdm);
    MontaFiliais();
}

// Reads the marks straight from the lists rather than from the cascade's stored keys. The dates
// and the payment types are not set here, so the caller has to put them in the filter itself.
void TfrmImpReceitasRegionalPai::LeChaves(receita::Filtro &f) const
{
    f.regionais = ui::MarcadosClb(clbRegional);
    f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.filiais = ui::MarcadosClb(clbFilial);
    f.tiposFatura = ui::MarcadosClb(clbTipoFatura);
    f.contas = ui::MarcadosClb(clbContas);
    f.contratoFilial = ui::MarcadosClb(clbContratoFilial);
    f.porFilialAdm = rbFilialAdm->isChecked();
}

// Follows the same button as porFilialAdm in LeChaves, so the grouping named on the report is the
// one the query was given.
QString TfrmImpReceitasRegionalPai::TextoAgrupamento() const
{
    return rbFilialAdm->isChecked() ? rbFilialAdm->text() : rbFilial->text();
}

// ---------------------------------------------------------------- first version
TfrmImpReceitasRegional::TfrmImpReceitasRegional(QWidget *parent)
    : TfrmImpReceitasRegionalPai(QStringLiteral("Receita Regional / Filial Administrativa"), "chkTodosTipo", parent)
{
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
}

// The parent's FormShow runs first and sets the period; the lists are then filled without payment
// types, for which this screen has no list.
void TfrmImpReceitasRegional::FormShow()
{
    TfrmImpReceitasRegionalPai::FormShow();
    MontaListas(false, nullptr);
}

// The dates are tested with a short-circuit "or": when the initial date is refused, the final one
// is not looked at and no query runs.
void TfrmImpReceitasRegional::btnVisualizaClick()
{
    receita::Filtro f;
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    LeChaves(f);
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    // The report is given pointers to the last two queries, so all three are declared before it.
    // Locals are destroyed in reverse order, which means the queries outlive the report that reads
    // them.
    db::Query qryRelatorio, qryResumoTipoFatura, qryResumoTipoFaturaTipoPag;
    AbreConsulta(qryRelatorio, receita::ConsultaAntigaRegional(f), QStringLiteral("RUZ_ReceitasTessar_MontaRelatorio_ANTIGO.sql"));
    AbreConsulta(qryResumoTipoFatura, receita::ConsultaAntigaTipoFatura(f),
                 QStringLiteral("RUZ_ReceitasTessar_MontaResumoTipoFatura_ANTIGO.sql"));
    AbreConsulta(qryResumoTipoFaturaTipoPag, receita::ConsultaAntigaTipoPagamento(f),
                 QStringLiteral("RUZ_ReceitasTessar_MontaResumoTipoPagamento_ANTIGO.sql"));
    report::Report r;
    // The main query is attached under the name "Relatorio" as the model is loaded; the two
    // summaries are added only after that has succeeded.
    if (!CarregaModelo(r, QStringLiteral("ReceitaRegional"), QStringLiteral("Relatorio"), qryRelatorio))
        return;
    r.setDataset(QStringLiteral("ResumoTipoFatura"), &qryResumoTipoFatura);
    r.setDataset(QStringLiteral("ResumoTipoFaturaTipoPagamento"), &qryResumoTipoFaturaTipoPag);
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Mensalidades pagas entre %1 e %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Tipo"), TextoAgrupamento());
    Mostra(r);
}
