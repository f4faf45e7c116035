/*
 * Sets up the line-of-business window in its constructor. The query gives nmRamoDeAtividade a
 * second name, RamoDeAtividade, which the grid column reads, while the search goes on the original
 * column recorded by Configura.
 */
#include "registries/tabelas/frmCadRamoDeAtividade.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadRamoDeAtividade);

TfrmCadRamoDeAtividade::TfrmCadRamoDeAtividade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("tbgRamoDeAtividade"), QStringLiteral("idRamoDeAtividade"), QStringLiteral("nmRamoDeAtividade"), QStringLiteral("Ramo de Atividade"));
    ColunasExtras << QStringLiteral("nmRamoDeAtividade as RamoDeAtividade");
    AdicionaBuscaSemAcento(QStringLiteral("Ramo de Atividade"));
    AdicionaColunaGrade(QStringLiteral("RamoDeAtividade"), QStringLiteral("Ramo de Atividade"), 400, 0);
}
