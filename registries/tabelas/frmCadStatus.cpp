/*
 * Sets up the contract-status window in its constructor. The grid shows the two extra query
 * columns: Ativo is already the text 'Sim' or 'Não', so it is not declared a boolean column, and a
 * null flag reads 'Não'.
 */
#include "registries/tabelas/frmCadStatus.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadStatus);

TfrmCadStatus::TfrmCadStatus(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("cntStatus"), QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QStringLiteral("Status"));
    AdicionaFlag(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));
    ColunasExtras << QStringLiteral("nmStatus as Status") << QStringLiteral("case when flAtivo then 'Sim' else 'Não' end as Ativo");
    AdicionaBuscaSemAcento(QStringLiteral("Status"));
    AdicionaColunaGrade(QStringLiteral("Status"), QStringLiteral("Status"), 300, 0);
    AdicionaColunaGrade(QStringLiteral("Ativo"), QStringLiteral("Ativo"), 80, 0);
}
