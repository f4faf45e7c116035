/*
 * Sets up a lookup-table screen with a name and a check box, leaving loading and saving to the
 * base class.
 */
#include "registries/frmCadStatus.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadStatus);

TfrmCadStatus::TfrmCadStatus(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadStatus"));
    AplicaMetadados(this);
    Configura(QStringLiteral("cntStatus"), QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QStringLiteral("Status"), QStringLiteral("dbo.SPIcntStatus"), QStringLiteral("dbo.SPUcntStatus"),
              QStringLiteral("dbo.SPDcntStatus"));
    AdicionaFlag(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));
    // The flag becomes text in SQL: true gives Sim, while false and also null fall to the else and
    // give Não. Both aliases are the field names used by the grid columns below.
    ColunasExtras << QStringLiteral("nmStatus as Status") << QStringLiteral("case when flAtivo then 'Sim' else 'Não' end as Ativo");
    AdicionaBusca(QStringLiteral("Status"), QStringLiteral("fnSemAcento(nmStatus) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("Status"), QStringLiteral("Status"), 300, 0);
    AdicionaColunaGrade(QStringLiteral("Ativo"), QStringLiteral("Ativo"), 80, 0);
}
