#pragma once
// Back-office requests: the operation codes, the derived status of a request (computed by the server's
// fnStatusSolicitacaoCPD, the one rule both request lists use) and its legend.
#include <QString>

namespace solicitacao {

enum TOperacaoCPD {
    ocCarneBoleto = 1,
    ocCartao = 2,
    ocAlteracaoContratual = 3,
    ocSegundaViaContrato = 4,
    ocPreContrato = 5,
    ocResgate = 6,
    ocRenovacao = 7,
    ocPromocaoPEA = 8,
    ocAtualizacao = 9,
    ocAditivo = 10,
    ocRecuperacao = 11,
    ocAnexoArquivo = 12
};

// The operations a concluded sale may file.
bool OperacaoDeVenda(int idOperacao);
// Contract requests stored already attended (printed by the branch itself).
bool AtendidaNaCriacao(int idOperacao);

enum TStatusSolicitacaoCPD {
    ssNaoAtendida = 0,
    ssAtendida = 1,
    ssReanalise = 2,
    ssRejeitada = 3,
    ssImpressoPelaFilial = 4
};

// "Não Atendida", "Atendida", "Reanálise", "Rejeitada", "Impresso Pela Filial".
QString LegendaStatus(int status);
// The derived status of one request, as the server computes it; -1 when there is no such request.
int StatusSolicitacao(int idSolicitacao);

} // namespace solicitacao
