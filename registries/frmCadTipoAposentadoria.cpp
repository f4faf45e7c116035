/*
 * Sets up a lookup-table screen with a name and a yes/no flag, and changes how its list is
 * queried. The constructor configures the base class, while MontaQry makes the base build its
 * query as if operation b were current.
 */
#include "registries/frmCadTipoAposentadoria.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadTipoAposentadoria);

TfrmCadTipoAposentadoria::TfrmCadTipoAposentadoria(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadTipoAposentadoria"));
    AplicaMetadados(this);
    Configura(QStringLiteral("tbgTipoAposentadoria"), QStringLiteral("idTipoAposentadoria"),
              QStringLiteral("nmTipoAposentadoria"), QStringLiteral("Tipo de Aposentadoria"), QStringLiteral("SPItbgTipoAposentadoria"), QStringLiteral("SPUtbgTipoAposentadoria"),
              QStringLiteral("SPDtbgTipoAposentadoria"));
    LimiteDescrito = 0;
    FiltraSempre = true;
    AdicionaFlag(QStringLiteral("flGeraBeneficio"), QStringLiteral("Gera Benefício"));
    // These aliases feed the two grid columns below; a null flag falls to the else and reads Não.
    ColunasExtras << QStringLiteral("nmTipoAposentadoria as TipoDeAposentadoria")
                  << QStringLiteral("case when flGeraBeneficio then 'Sim' else 'Não' end as GeraBeneficio");
    AdicionaBusca(QStringLiteral("Nome"), QStringLiteral("fnSemAcento(nmTipoAposentadoria) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("TipoDeAposentadoria"), QStringLiteral("Tipo de Aposentadoria"), 300, 0);
    AdicionaColunaGrade(QStringLiteral("GeraBeneficio"), QStringLiteral("Gera Benfício"), 100, 0);
}

void TfrmCadTipoAposentadoria::MontaQry(bool)
{
    // No key filter: after a save or delete the whole (filtered) list comes back.
    const TOperacao op = GetOp();
    // The base method reads the operation, so it is switched only for this call and put back
    // afterwards; the caller's flow then continues with the operation it had.
    SetOp(TOperacao::b);
    TfrmCadTabelaAuxiliar::MontaQry(false);
    SetOp(op);
}
