#include "registries/frmCadTipoAposentadoria.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadTipoAposentadoria);

TfrmCadTipoAposentadoria::TfrmCadTipoAposentadoria(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadTipoAposentadoria"));
    setWindowTitle(QStringLiteral("Tipo de Aposentadoria"));
    Configura(QStringLiteral("tbgTipoAposentadoria"), QStringLiteral("idTipoAposentadoria"),
              QStringLiteral("nmTipoAposentadoria"), QStringLiteral("Tipo de Aposentadoria"), 100,
              QStringLiteral("SPItbgTipoAposentadoria"), QStringLiteral("SPUtbgTipoAposentadoria"),
              QStringLiteral("SPDtbgTipoAposentadoria"));
    DefineCodigos(102030120, 102030121, 102030122, 102030125);
    Limite = 0;
    FiltraSempre = true;
    AdicionaFlag(QStringLiteral("flGeraBeneficio"), QStringLiteral("Gera Benefício"));
    ColunasExtras << QStringLiteral("nmTipoAposentadoria as TipoDeAposentadoria")
                  << QStringLiteral("case when flGeraBeneficio then 'Sim' else 'Não' end as GeraBeneficio");
    Buscas.append({QStringLiteral("Nome"), QStringLiteral("fnSemAcento(nmTipoAposentadoria) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Nome"));
    Colunas.append({QStringLiteral("TipoDeAposentadoria"), QStringLiteral("Tipo de Aposentadoria"), 300, 0});
    Colunas.append({QStringLiteral("GeraBeneficio"), QStringLiteral("Gera Benfício"), 100, 0});
}
