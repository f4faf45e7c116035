/*
 * Shows the history rows of one contract number in a grid. The constructor only builds the label
 * and the grid; the query runs each time the form is shown, so a second showing reads the rows
 * afresh. The grid reads from a query the form itself owns, which therefore stays open while the
 * form is on screen.
 */
#include "sales/telas/frmHistoricoPrecontrato.h"

#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "sales/venda/Venda.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmHistoricoPrecontrato::TfrmHistoricoPrecontrato(const QString &numero, QWidget *parent)
    : TfrmSimples(parent), cdContrato(numero.trimmed())
{
    setObjectName(QStringLiteral("frmHistoricoPrecontrato"));
    setWindowTitle(QStringLiteral("Histórico Pré-Contrato"));
    FechaComEsc = true;
    auto *l = new QVBoxLayout(this);
    lblContrato = new QLabel(this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    dbgHistorico = new DataGrid(this);
    dbgHistorico->setObjectName(QStringLiteral("dbgHistorico"));
    l->addWidget(lblContrato);
    l->addWidget(dbgHistorico);
    resize(820, 420);
}

void TfrmHistoricoPrecontrato::FormShow()
{
    TfrmSimples::FormShow();
    lblContrato->setText(QStringLiteral("Histórico do Contrato: ") + cdContrato);
    qryHistorico.close();
    qryHistorico.clearParams();
    qryHistorico.setSQL(venda::SqlHistoricoDoContrato());
    // A number that does not convert, such as "12A" or an empty text, is bound as -1 instead of
    // the 0 toInt returns on failure.
    bool ok = false;
    const int cd = cdContrato.toInt(&ok);
    qryHistorico.bind(QStringLiteral("cd"), ok ? cd : -1);
    qryHistorico.open();
    dbgHistorico->setDataSet(&qryHistorico);
    // The columns are added by hand on every showing, so the earlier ones go first or they would
    // appear twice.
    dbgHistorico->clearColumns();
    ui::AdicionaColuna(QStringLiteral("dtHistorico"), QStringLiteral("Data"), 80, dbgHistorico, 0);
    ui::AdicionaColuna(QStringLiteral("dsHistorico"), QStringLiteral("Histórico"), 300, dbgHistorico, 0);
    ui::AdicionaColuna(QStringLiteral("nmTipoHistoricoContrato"), QStringLiteral("Tipo Histórico"), 150, dbgHistorico, 0);
    ui::AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 120, dbgHistorico, 0);
    ui::AdicionaColuna(QStringLiteral("nmFilialAdministrativa"), QStringLiteral("Filial Administrativa"), 120, dbgHistorico, 0);
    ui::AdicionaColuna(QStringLiteral("nmLogin"), QStringLiteral("Nome do Usuário"), 120, dbgHistorico, 0);
}
