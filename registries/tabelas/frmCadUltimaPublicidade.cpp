/*
 * Sets up the last-advertising window in its constructor. The query gives dsUltimaPublicidade a
 * second name, Descricao, and the grid column reads that one, so the two texts must stay equal.
 */
#include "registries/tabelas/frmCadUltimaPublicidade.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadUltimaPublicidade);

TfrmCadUltimaPublicidade::TfrmCadUltimaPublicidade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgUltimaPublicidade"), QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"), QStringLiteral("Descrição"));
    ColunasExtras << QStringLiteral("dsUltimaPublicidade as Descricao");
    AdicionaBuscaSemAcento(QStringLiteral("Descrição"));
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0);
}
