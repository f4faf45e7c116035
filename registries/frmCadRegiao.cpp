/*
 * Maintains the regions table through a query and three stored procedures, and blocks changes to
 * rows flagged as fixed. The constructor declares the procedures' parameters, the Set methods fill
 * them, and SetKey reads back the key produced by an insert. SetFields copies the current row into
 * ChaveID, EdtNome and flSistema, which later updates and deletes rely on.
 */
#include "registries/frmCadRegiao.h"
#include "core/MetadadosTelas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Tag.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadRegiao);

TfrmCadRegiao::TfrmCadRegiao(QWidget *parent) : TfrmCadLugarPai(parent)
{
    setObjectName(QStringLiteral("frmCadRegiao"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgRegiao"), QStringLiteral("idRegiao"));
    cmbLocalizaPor->addItem(QStringLiteral("Nome da Região"));
    EdtNome->setMaxLength(100);
    Formulario->addRow(QStringLiteral("Nome da Região"), EdtNome);
    SPI.setProcName(QStringLiteral("dbo.SPItbgRegiao"));
    SPI.addParam(QStringLiteral("idRegiao"), db::ParamDir::Out).addParam(QStringLiteral("nmRegiao"))
        .addParam(QStringLiteral("flSistema")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUtbgRegiao"));
    SPU.addParam(QStringLiteral("idRegiao")).addParam(QStringLiteral("nmRegiao")).addParam(QStringLiteral("flSistema"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("dbo.SPDtbgRegiao"));
    SPD.addParam(QStringLiteral("idRegiao")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadRegiao::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral("select idRegiao, nmRegiao, flSistema from tbgRegiao where 1 = 1"));
    // Operations i and u, or a request to fill the fields, narrow the result to ChaveID; after an
    // insert that must be the key SetKey took from the procedure.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and idRegiao = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    // A search lists every region.
    QRY.addSQL(QStringLiteral(" order by nmRegiao"));
    // Operations other than l get at most 25 rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 25"));
}

void TfrmCadRegiao::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmRegiao"), QStringLiteral("Nome da Região"), 450, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadRegiao::SetInsert()
{
    SPI.setParam(QStringLiteral("nmRegiao"), EdtNome->text());
    // New regions are sent as not fixed, so LinhaFixa lets them be edited later.
    SPI.setParam(QStringLiteral("flSistema"), false);
}

void TfrmCadRegiao::SetUpdate()
{
    SPU.setParam(QStringLiteral("idRegiao"), ChaveID);
    SPU.setParam(QStringLiteral("nmRegiao"), EdtNome->text());
    // Sends back the flag loaded by SetFields, so a rename leaves it as it was.
    SPU.setParam(QStringLiteral("flSistema"), flSistema);
}

void TfrmCadRegiao::SetDelete() { SPD.setParam(QStringLiteral("idRegiao"), ChaveID); }

void TfrmCadRegiao::SetKey() { ChaveID = SPI.param(QStringLiteral("idRegiao")).toInt(); }

void TfrmCadRegiao::SetFields()
{
    // With no current row, the key and fields keep their former values.
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idRegiao")).asInteger();
    EdtNome->setText(QRY.fieldByName(QStringLiteral("nmRegiao")).asString().trimmed());
    flSistema = QRY.fieldByName(QStringLiteral("flSistema")).asBoolean();
}

// Returns true, after telling the user, when the current row is fixed. No open query or no row
// gives false, which leaves that case to the base handlers.
bool TfrmCadRegiao::LinhaFixa()
{
    if (!QRY.active() || QRY.isEmpty())
        return false;
    // Bring the dataset to the grid's current row before reading flSistema; otherwise the test
    // could use another row's flag.
    dbg->syncCurrentRow();
    if (QRY.eof() || !QRY.fieldByName(QStringLiteral("flSistema")).asBoolean())
        return false;
    Local->MSG_OK(QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema"), true);
    return true;
}

void TfrmCadRegiao::tbtAlteraClick()
{
    if (!LinhaFixa())
        TfrmCadLugarPai::tbtAlteraClick();
}

void TfrmCadRegiao::tbtExcluiClick()
{
    if (!LinhaFixa())
        TfrmCadLugarPai::tbtExcluiClick();
}
