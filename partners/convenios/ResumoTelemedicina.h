#pragma once
// Telemedicine sales summaries over rows already read: dense rankings and payment-status counts per
// branch or regional.
#include <QList>
#include <QString>

namespace conveniados {

// A name with its count or value and its dense rank (equal values share a rank, the next follows).
struct ItemRanking {
    QString nome;
    double valor = 0;
    int rank = 0;
};
// Groups the names (one entry per row, with the row's value: 1 for counts) and ranks them by the
// total, largest first.
QList<ItemRanking> RankingDenso(const QList<QPair<QString, double>> &linhas);

// One status row: its group (branch or regional name) and the contract's commercial payment status.
struct LinhaStatus {
    QString grupo;
    int idStatus = 0;
};
struct ResumoAdimplencia {
    QString nome;
    int qtdTotal = 0;        // rows of the whole selection
    int qtdGrupo = 0;        // rows of the group (QtdFilial / QtdRegional; QtdAtivo in the synthetic form)
    int qtdNaoEfetivado = 0;
    int qtdEmDias = 0;
    int qtdInadimplente = 0;
    int qtdPerdido = 0;
    double percInadimplencia = 0; // delinquent of the group over the whole selection
    double percCarteira = 0;      // group over the whole selection
};
// Status group of a payment status code: 'N' not effected, 'D' up to date, 'I' delinquent, 'P' lost, 0 other.
char GrupoStatus(int idStatus);
// Per group, ordered by name; the base of both rates is the whole selection, so groups add up to it.
QList<ResumoAdimplencia> ResumoAdimplenciaPorGrupo(const QList<LinhaStatus> &linhas);
// The synthetic line: qtdGrupo counts the active codes (1 to 5) and percCarteira is over them.
ResumoAdimplencia ResumoAdimplenciaSintetico(const QList<LinhaStatus> &linhas);

} // namespace conveniados
