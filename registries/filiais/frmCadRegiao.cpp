#include "registries/filiais/frmCadRegiao.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadRegiao);

TfrmCadRegiao::TfrmCadRegiao(QWidget *parent) : TfrmCadLugarPai(parent)
{
    setObjectName(QStringLiteral("frmCadRegiao"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgRegiao"), QStringLiteral("idRegiao"), QStringLiteral("dbo.SPItbgRegiao"),
                   QStringLiteral("dbo.SPUtbgRegiao"), QStringLiteral("dbo.SPDtbgRegiao"));
    Homologavel = false;
    ColunasExtras << QStringLiteral("flSistema");
    LimiteDescrito = 25;
    DescreveNome(QStringLiteral("nmRegiao"), QStringLiteral("Nome da Região"));
    EdtNome->setMaxLength(100);
    AdicionaColunaGrade(QStringLiteral("nmRegiao"), QStringLiteral("Nome da Região"), 450);
    // The one search item has no condition: a search lists every region.
    cmbLocalizaPor->addItem(QStringLiteral("Nome da Região"));
}

void TfrmCadRegiao::SetInsert()
{
    TfrmCadLugarPai::SetInsert();
    SPI.addParam(QStringLiteral("flSistema"), db::ParamDir::In, false);
}

void TfrmCadRegiao::SetUpdate()
{
    TfrmCadLugarPai::SetUpdate();
    SPU.addParam(QStringLiteral("flSistema"), db::ParamDir::In, flSistema);
}

void TfrmCadRegiao::SetFields()
{
    TfrmCadLugarPai::SetFields();
    if (!QRY.isEmpty() && !QRY.eof())
        flSistema = QRY.fieldByName(QStringLiteral("flSistema")).asBoolean();
}

bool TfrmCadRegiao::LinhaFixa()
{
    if (!QRY.active() || QRY.isEmpty())
        return false;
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
