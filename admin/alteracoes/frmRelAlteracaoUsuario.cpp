#include "admin/alteracoes/frmRelAlteracaoUsuario.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmRelAlteracaoUsuario);

TfrmRelAlteracaoUsuario::TfrmRelAlteracaoUsuario(QWidget *parent)
    : TfrmRelAlteracoesPai({QStringLiteral("Alterações nos Usuários"), QStringLiteral("Somente alterações no Usuário:"),
                            QStringLiteral("-- ESCOLHA UM USUÁRIO --"), QStringLiteral("Deve se Escolher um Usuário!")},
                           parent),
      cmbUsuario(cmbSelecao)
{
    setObjectName(QStringLiteral("frmRelAlteracaoUsuario"));
    cmbUsuario->setObjectName(QStringLiteral("cmbUsuario"));
}

void TfrmRelAlteracaoUsuario::MontaSelecao(db::Query &q, QString &CampoChave, QString &CampoTexto)
{
    // Active users only, as login - name.
    q.setSQL(QStringLiteral("select U.idPessoa, concat(rtrim(U.nmLogin), ' - ', rtrim(P.nmPessoa)) as dsUsuario"
                            "  from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                            " where U.dtInativo is null"
                            " order by U.nmLogin"));
    CampoChave = QStringLiteral("idPessoa");
    CampoTexto = QStringLiteral("dsUsuario");
}

bool TfrmRelAlteracaoUsuario::MontaRelatorio(report::Report &rpt, int id, const QString &TextoItem,
                                             const TPeriodoAlteracao &Periodo)
{
    MontaRelatorioAlteracaoUsuario(qry, id, Periodo);
    return CarregaRelatorioAlteracaoUsuario(*Local, rpt, qry, TextoItem, Periodo);
}
