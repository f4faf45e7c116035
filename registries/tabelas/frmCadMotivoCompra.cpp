/*
 * Sets up the reasons-of-purchase window in its constructor. The query gives dsMotivoCompra a
 * second name, Descricao, and the grid column reads that one, so the two texts must stay equal.
 */
#include "registries/tabelas/frmCadMotivoCompra.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadMotivoCompra);

TfrmCadMotivoCompra::TfrmCadMotivoCompra(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgMotivoCompra"), QStringLiteral("idMotivoCompra"), QStringLiteral("dsMotivoCompra"), QStringLiteral("Descrição"));
    ColunasExtras << QStringLiteral("dsMotivoCompra as Descricao");
    AdicionaBuscaSemAcento(QStringLiteral("Descrição"));
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0);
}
