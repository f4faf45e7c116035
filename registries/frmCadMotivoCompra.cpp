/*
 * Sets up the generic TfrmCadTabelaAuxiliar screen for purchase reasons; the constructor supplies
 * names and captions, and the base class does the work.
 */
#include "registries/frmCadMotivoCompra.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadMotivoCompra);

TfrmCadMotivoCompra::TfrmCadMotivoCompra(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadMotivoCompra"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgMotivoCompra"), QStringLiteral("idMotivoCompra"), QStringLiteral("dsMotivoCompra"), QStringLiteral("Descrição"), QStringLiteral("SPItbgMotivoCompra"), QStringLiteral("SPUtbgMotivoCompra"),
              QStringLiteral("SPDtbgMotivoCompra"));
    // The alias must stay equal to the field name given to AdicionaColunaGrade below, which shows
    // this extra column.
    ColunasExtras << QStringLiteral("dsMotivoCompra as Descricao");
    AdicionaBusca(QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsMotivoCompra) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0);
}
