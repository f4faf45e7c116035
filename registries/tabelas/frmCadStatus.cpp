#include "registries/tabelas/frmCadStatus.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadStatus);

TfrmCadStatus::TfrmCadStatus(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadStatus"));
    setWindowTitle(QStringLiteral("Cadastro de Status"));
    Configura(QStringLiteral("cntStatus"), QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QStringLiteral("Status"), 50, QStringLiteral("dbo.SPIcntStatus"), QStringLiteral("dbo.SPUcntStatus"),
              QStringLiteral("dbo.SPDcntStatus"));
    DefineCodigos(102033000, 102033001, 102033002, 102033005);
    AdicionaFlag(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));
    ColunasExtras << QStringLiteral("nmStatus as Status") << QStringLiteral("case when flAtivo then 'Sim' else 'Não' end as Ativo");
    Buscas.append({QStringLiteral("Status"), QStringLiteral("fnSemAcento(nmStatus) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Status"));
    Colunas.append({QStringLiteral("Status"), QStringLiteral("Status"), 300, 0});
    Colunas.append({QStringLiteral("Ativo"), QStringLiteral("Ativo"), 80, 0});
}
