/*
 * Maintains genders on top of the generic table screen and protects the rows marked flSistema from
 * being changed or deleted. The flag is read along with each row, tested before the base class
 * handles a click, and written back on update.
 */
#include "registries/frmCadGenero.h"
#include "core/MetadadosTelas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadGenero);

TfrmCadGenero::TfrmCadGenero(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadGenero"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgGenero"), QStringLiteral("idGenero"), QStringLiteral("dsGenero"),
              QStringLiteral("Gênero"), QStringLiteral("SPItbgGenero"), QStringLiteral("SPUtbgGenero"),
              QStringLiteral("SPDtbgGenero"));
    // SetFields and LinhaFixa read this column from QRY, so it has to be part of the select.
    ColunasExtras << QStringLiteral("flSistema");
    AdicionaBusca(QStringLiteral("Descrição do Gênero"), QStringLiteral("fnSemAcento(dsGenero) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("dsGenero"), QStringLiteral("Gênero"), 250, 0);
}

void TfrmCadGenero::SetInsert()
{
    TfrmCadTabelaAuxiliar::SetInsert();
    // Rows created on this screen are stored as not fixed, so they can be edited and deleted
    // later.
    SPI.addParam(QStringLiteral("flSistema"), db::ParamDir::In, false);
}

void TfrmCadGenero::SetUpdate()
{
    TfrmCadTabelaAuxiliar::SetUpdate();
    // Returns the flag loaded by SetFields, so an update does not alter it.
    SPU.addParam(QStringLiteral("flSistema"), db::ParamDir::In, flSistema);
}

void TfrmCadGenero::SetFields()
{
    TfrmCadTabelaAuxiliar::SetFields();
    if (!QRY.isEmpty() && !QRY.eof())
        flSistema = QRY.fieldByName(QStringLiteral("flSistema")).asBoolean();
}

// Tells whether the selected row is fixed. The grid's row is synchronised before the flag is read,
// so that the answer concerns the row the user sees selected; with no open query or no rows the
// answer is false and the base class decides.
bool TfrmCadGenero::LinhaFixa()
{
    if (!QRY.active() || QRY.isEmpty())
        return false;
    dbg->syncCurrentRow();
    return !QRY.eof() && QRY.fieldByName(QStringLiteral("flSistema")).asBoolean();
}

void TfrmCadGenero::tbtAlteraClick()
{
    if (LinhaFixa()) {
        Local->MSG_OK(QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema."), true);
        return;
    }
    TfrmCadTabelaAuxiliar::tbtAlteraClick();
}

void TfrmCadGenero::tbtExcluiClick()
{
    if (LinhaFixa()) {
        Local->MSG_OK(QStringLiteral("Não é permitido Excluir este cadastro porque ele é fixo do sistema."), true);
        return;
    }
    TfrmCadTabelaAuxiliar::tbtExcluiClick();
}
