/*
 * Sorts request operations by fixed code lists and turns a status code into its Portuguese label,
 * while the status itself is read from a database function.
 */
#include "sales/solicitacao/SolicitacaoCPD.h"

#include "core/db/Consulta.h"

namespace solicitacao {

bool OperacaoDeVenda(int idOperacao)
{
    switch (idOperacao) {
    case ocPreContrato: case ocResgate: case ocRenovacao: case ocPromocaoPEA: case ocAtualizacao: case ocRecuperacao:
        return true;
    default:
        return false;
    }
}

bool AtendidaNaCriacao(int idOperacao) { return idOperacao == ocCarneBoleto || idOperacao == ocSegundaViaContrato; }

QString LegendaStatus(int status)
{
    switch (status) {
    case ssNaoAtendida: return QStringLiteral("Não Atendida");
    case ssAtendida: return QStringLiteral("Atendida");
    case ssReanalise: return QStringLiteral("Reanálise");
    case ssRejeitada: return QStringLiteral("Rejeitada");
    case ssImpressoPelaFilial: return QStringLiteral("Impresso Pela Filial");
    // An unknown code, including the -1 from StatusSolicitacao, gives an empty legend.
    default: return QString();
    }
}

int StatusSolicitacao(int idSolicitacao)
{
    // The -1 default lies outside the codes 0 to 4, so it cannot be mistaken for ssNaoAtendida.
    return db::Volte(QStringLiteral("select fnStatusSolicitacaoCPD(cast(:s as integer)) as st"), QStringLiteral("st"),
                     {{QStringLiteral("s"), idSolicitacao}}, -1)
        .toInt();
}

} // namespace solicitacao
