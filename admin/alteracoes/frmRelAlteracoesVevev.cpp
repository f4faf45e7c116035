#include "admin/alteracoes/frmRelAlteracoesVevev.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmRelAlteracoesVevev);

TfrmRelAlteracoesVevev::TfrmRelAlteracoesVevev(QWidget *parent)
    : TfrmRelAlteracoesPai({QStringLiteral("Alterações nos Grupos"), QStringLiteral("Somente alterações no Vevev:"),
                            QStringLiteral("-- ESCOLHA UM VEVEV --"), QStringLiteral("Deve se Escolher um Vevev!")},
                           parent),
      cmbVevev(cmbSelecao)
{
    setObjectName(QStringLiteral("frmRelAlteracoesVevev"));
    cmbVevev->setObjectName(QStringLiteral("cmbVevev"));
}

void TfrmRelAlteracoesVevev::MontaSelecao(db::Query &q, QString &CampoChave, QString &CampoTexto)
{
    q.setSQL(QStringLiteral("select idVevev, nmVevev from segVevev order by nmVevev"));
    CampoChave = QStringLiteral("idVevev");
    CampoTexto = QStringLiteral("nmVevev");
}

bool TfrmRelAlteracoesVevev::MontaRelatorio(report::Report &rpt, int id, const QString &TextoItem,
                                            const TPeriodoAlteracao &Periodo)
{
    MontaRelatorioAlteracoesVevev(qry, id, Periodo);
    return CarregaRelatorioAlteracoesVevev(*Local, rpt, qry, TextoItem, Periodo);
}
