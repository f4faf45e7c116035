#include "registries/tabelas/frmCadRamoDeAtividade.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadRamoDeAtividade);

TfrmCadRamoDeAtividade::TfrmCadRamoDeAtividade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadRamoDeAtividade"));
    setWindowTitle(QStringLiteral("Cadastro de Ramos de Atividade"));
    Configura(QStringLiteral("tbgRamoDeAtividade"), QStringLiteral("idRamoDeAtividade"), QStringLiteral("nmRamoDeAtividade"), QStringLiteral("Ramo de Atividade"), 100, QStringLiteral("dbo.SPITbgRamoDeAtividade"), QStringLiteral("dbo.SPUTbgRamoDeAtividade"),
              QStringLiteral("dbo.SPDTbgRamoDeAtividade"));
    DefineCodigos(102033000, 102030111, 102030112, 102030115);
    ColunasExtras << QStringLiteral("nmRamoDeAtividade as RamoDeAtividade");
    Buscas.append({QStringLiteral("Ramo de Atividade"), QStringLiteral("fnSemAcento(nmRamoDeAtividade) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Ramo de Atividade"));
    Colunas.append({QStringLiteral("RamoDeAtividade"), QStringLiteral("Ramo de Atividade"), 400, 0});
}
