/*
 * Sets up a lookup-table screen by passing table, key, name column and procedure names to the
 * inherited Configura; saving and field loading stay with the base class.
 */
#include "registries/frmCadRamoDeAtividade.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadRamoDeAtividade);

TfrmCadRamoDeAtividade::TfrmCadRamoDeAtividade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadRamoDeAtividade"));
    AplicaMetadados(this);
    Configura(QStringLiteral("tbgRamoDeAtividade"), QStringLiteral("idRamoDeAtividade"), QStringLiteral("nmRamoDeAtividade"), QStringLiteral("Ramo de Atividade"), QStringLiteral("dbo.SPITbgRamoDeAtividade"), QStringLiteral("dbo.SPUTbgRamoDeAtividade"),
              QStringLiteral("dbo.SPDTbgRamoDeAtividade"));
    // The grid column below is bound to this alias, so a renamed alias must be changed there too.
    ColunasExtras << QStringLiteral("nmRamoDeAtividade as RamoDeAtividade");
    AdicionaBusca(QStringLiteral("Ramo de Atividade"), QStringLiteral("fnSemAcento(nmRamoDeAtividade) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("RamoDeAtividade"), QStringLiteral("Ramo de Atividade"), 400, 0);
}
