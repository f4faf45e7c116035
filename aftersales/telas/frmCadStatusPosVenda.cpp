/*
 * Sets up a maintenance screen purely by description: the constructor tells the inherited form
 * which table, key and stored procedures to use, which inputs edit which columns, and how the
 * search and grid look. No loading or saving is coded here; the base form works from those
 * descriptions. Column names tie the parts together, so a flag's name must agree between its check
 * box, its extra select column and its grid column.
 */
#include "aftersales/telas/frmCadStatusPosVenda.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadStatusPosVenda);

namespace {
// Builds a select expression that shows a flag as text under the alias column plus "_txt". Both %1
// marks take the same name, so flPermiteAuditaApp gives "case when flPermiteAuditaApp then 'Sim'
// else 'Não' end as flPermiteAuditaApp_txt". A null flag falls to the else branch and reads "Não".
QString simNaoStatus(const char *coluna)
{
    return QStringLiteral("case when %1 then 'Sim' else 'Não' end as %1_txt").arg(QLatin1String(coluna));
}
} // namespace

TfrmCadStatusPosVenda::TfrmCadStatusPosVenda(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadStatusPosVenda"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("comPosVendaStatus"), QStringLiteral("idPosVendaStatus"),
                   QStringLiteral("SPIcomPosVendaStatus2"), QStringLiteral("SPUcomPosVendaStatusTabela2"),
                   QStringLiteral("SPDcomPosVendaStatus"));
    EdtNmStatus = CampoTexto(QStringLiteral("nmStatus"), QStringLiteral("Status"));
    EdtNmStatus->setObjectName(QStringLiteral("EdtNmStatus"));
    EdtNmStatus->setMaxLength(50);
    // The field is found again by its column name, so this string must match the one given to
    // CampoTexto above.
    CampoDescrito(QStringLiteral("nmStatus")).obrigatorio = QStringLiteral("Informe o Nome do Status");
    chkPresencial = CampoMarca(QStringLiteral("flPresencialConfirmar"), QStringLiteral("Presencial Confirmar"));
    chkPresencial->setObjectName(QStringLiteral("chkPresencial"));
    chkAuditagemApp = CampoMarca(QStringLiteral("flPermiteAuditaApp"), QStringLiteral("Permite Auditagem pelo Aplicativo"));
    chkAuditagemApp->setObjectName(QStringLiteral("chkAuditagemApp"));
    chkAuditado = CampoMarca(QStringLiteral("flContabilizaComoAuditado"),
                             QStringLiteral("Contabiliza como Auditado --> Premiação no Comercial, somente nesse Status "
                                            "entram direto na premiação"));
    chkAuditado->setObjectName(QStringLiteral("chkAuditado"));
    chkNaoAuditagem = CampoMarca(QStringLiteral("flNaoPermiteAuditagemSolicitacaoUsuario"),
                                 QStringLiteral("Não Permite Auditagem (Solicitação do Usuário) --> Não permite a auditagem, "
                                                "vai pra tela de impressão do contrato/carnê"));
    chkNaoAuditagem->setObjectName(QStringLiteral("chkNaoAuditagem"));
    // These add the "_txt" aliases that the grid columns below refer to; dropping one here leaves
    // its grid column without a source.
    ColunasExtras << simNaoStatus("flPresencialConfirmar") << simNaoStatus("flPermiteAuditaApp") << simNaoStatus("flContabilizaComoAuditado")
                  << simNaoStatus("flNaoPermiteAuditagemSolicitacaoUsuario");
    OrdemDescrita = QStringLiteral("nmStatus");
    LimiteDescrito = 30;
    AdicionaBuscaPorColuna(QStringLiteral("Status"), QStringLiteral("nmStatus"));
    AdicionaColunaGrade(QStringLiteral("nmStatus"), QStringLiteral("Status"), 170);
    AdicionaColunaGrade(QStringLiteral("flPresencialConfirmar_txt"), QStringLiteral("Confirmação Presencial"), 110);
    AdicionaColunaGrade(QStringLiteral("flPermiteAuditaApp_txt"), QStringLiteral("Auditagem Por App"), 105);
    AdicionaColunaGrade(QStringLiteral("flContabilizaComoAuditado_txt"), QStringLiteral("Contabiliza Auditado"), 100);
    AdicionaColunaGrade(QStringLiteral("flNaoPermiteAuditagemSolicitacaoUsuario_txt"),
                        QStringLiteral("Bloqueia Auditagem(solicitação usuário)"), 200);
}
