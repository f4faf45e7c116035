/*
 * Computes summaries in memory from rows the caller supplies: a ranking of summed values, and
 * payment-status counts with percentages, either per group or overall. Both status summaries
 * classify through GrupoStatus and Conta, so a change to that mapping affects the two alike.
 */
#include "partners/convenios/ResumoTelemedicina.h"

#include <QMap>
#include <QtGlobal>
#include <algorithm>

namespace conveniados {

QList<ItemRanking> RankingDenso(const QList<QPair<QString, double>> &linhas)
{
    QMap<QString, double> totais;
    for (const auto &l : linhas)
        totais[l.first] += l.second;
    QList<ItemRanking> itens;
    for (auto it = totais.cbegin(); it != totais.cend(); ++it)
        itens.append({it.key(), it.value(), 0});
    // Values compared in cents, so sums of money that are equal tie.
    const auto centavos = [](double v) { return qRound64(v * 100); };
    std::stable_sort(itens.begin(), itens.end(), [&](const ItemRanking &a, const ItemRanking &b) {
        return centavos(a.valor) > centavos(b.valor);
    });
    int rank = 0;
    for (int i = 0; i < itens.size(); ++i) {
        if (i == 0 || centavos(itens[i].valor) != centavos(itens[i - 1].valor))
            ++rank;
        itens[i].rank = rank;
    }
    return itens;
}

// A status outside the list returns the character 0, which Conta ignores; such a row still enters
// the totals.
char GrupoStatus(int idStatus)
{
    switch (idStatus) {
    case 21: return 'N';
    case 1: case 2: return 'D';
    case 3: case 4: case 5: return 'I';
    case 6: case 11: case 18: case 22: return 'P';
    default: return 0;
    }
}

namespace {

void Conta(ResumoAdimplencia &r, int idStatus)
{
    switch (GrupoStatus(idStatus)) {
    case 'N': ++r.qtdNaoEfetivado; break;
    case 'D': ++r.qtdEmDias; break;
    case 'I': ++r.qtdInadimplente; break;
    case 'P': ++r.qtdPerdido; break;
    default: break;
    }
}

// Multiplying by 100.0 forces floating-point division, so 1 of 8 gives 12.5; an empty base gives
// 0.
double Percentual(int parte, int base)
{
    return base == 0 ? 0.0 : parte * 100.0 / base;
}

} // namespace

// Both percentages use all rows as base, not the group's own: with 10 rows, a group of 4 with 1
// defaulter gets 40 and 10.
QList<ResumoAdimplencia> ResumoAdimplenciaPorGrupo(const QList<LinhaStatus> &linhas)
{
    QMap<QString, ResumoAdimplencia> grupos;
    for (const auto &l : linhas) {
        auto &r = grupos[l.grupo];
        r.nome = l.grupo;
        ++r.qtdGrupo;
        Conta(r, l.idStatus);
    }
    QList<ResumoAdimplencia> resultado;
    const int total = int(linhas.size());
    for (auto r : grupos) {
        r.qtdTotal = total;
        r.percInadimplencia = Percentual(r.qtdInadimplente, total);
        r.percCarteira = Percentual(r.qtdGrupo, total);
        resultado.append(r);
    }
    return resultado;
}

ResumoAdimplencia ResumoAdimplenciaSintetico(const QList<LinhaStatus> &linhas)
{
    ResumoAdimplencia r;
    r.qtdTotal = int(linhas.size());
    for (const auto &l : linhas) {
        // Here qtdGrupo counts statuses 1 to 5, the 'D' and 'I' classes together. Statuses 1, 3,
        // 21 and 6 give qtdGrupo 2, percCarteira 50 and percInadimplencia 25.
        if (l.idStatus >= 1 && l.idStatus <= 5)
            ++r.qtdGrupo;
        Conta(r, l.idStatus);
    }
    r.percInadimplencia = Percentual(r.qtdInadimplente, r.qtdTotal);
    r.percCarteira = Percentual(r.qtdGrupo, r.qtdTotal);
    return r;
}

} // namespace conveniados
