/*
 * Sets up the retirement-type window in its constructor. The grid reads the two aliases added to
 * the query, TipoDeAposentadoria and GeraBeneficio, the latter already the text 'Sim' or 'Não',
 * with a null flag as 'Não'. The search goes on nmTipoAposentadoria, recorded by Configura, which
 * therefore runs before it.
 */
#include "registries/tabelas/frmCadTipoAposentadoria.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadTipoAposentadoria);

TfrmCadTipoAposentadoria::TfrmCadTipoAposentadoria(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("tbgTipoAposentadoria"), QStringLiteral("idTipoAposentadoria"), QStringLiteral("nmTipoAposentadoria"), QStringLiteral("Tipo de Aposentadoria"));
    LimiteDescrito = 0;
    FiltraSempre = true;
    AdicionaFlag(QStringLiteral("flGeraBeneficio"), QStringLiteral("Gera Benefício"));
    ColunasExtras << QStringLiteral("nmTipoAposentadoria as TipoDeAposentadoria")
                  << QStringLiteral("case when flGeraBeneficio then 'Sim' else 'Não' end as GeraBeneficio");
    AdicionaBuscaSemAcento(QStringLiteral("Nome"));
    AdicionaColunaGrade(QStringLiteral("TipoDeAposentadoria"), QStringLiteral("Tipo de Aposentadoria"), 300, 0);
    AdicionaColunaGrade(QStringLiteral("GeraBeneficio"), QStringLiteral("Gera Benfício"), 100, 0);
}
