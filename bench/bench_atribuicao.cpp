// Assignment of users to a group: the program's one call (the difference of the checked list, with
// the permission check and an audit row per pair) beside one plain set-based INSERT of the same pairs,
// in the same run and the same table. Each side runs a few times on a group of its own, after a round
// that warms both up; the medians and their ratio are printed (the goal: within 2x).
//   bench_atribuicao [usuarios=2000] [rodadas=5]
#include "tests/support/BenchEnv.h"
#include "admin/grupos/SubDetalheAtribuicao.h"
#include "core/DM.h"
#include "core/Local.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using testsupport::mediana;

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int usuarios = env.arg(1, 2000);
    const int rodadas = std::max(1, env.arg(2, 5));

    env.owner.exec(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select g, 'Pessoa ' || g from generate_series(1, %1) g;"
        "insert into segUsuario (idPessoa, nmLogin) select g, 'U' || g from generate_series(1, %1) g;"
        "insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value"
        "  select g, 'GRUPO ' || g, 0 from generate_series(1, %2) g")
                               .arg(usuarios)
                               .arg(2 * (rodadas + 1)));
    // The administrator who assigns: his session holds the group screen's codes.
    testsupport::entraComo(env.owner, usuarios + 1, QStringLiteral("BENCH"), {105016000});

    SubDetalheAtribuicao a(SubDetalheAtribuicao::Usuarios);
    QElapsedTimer t;
    t.start();
    const auto itens = a.SubDetalhes(1, false);
    const double sLista = t.nsecsElapsed() / 1e9;
    std::printf("list: %lld users in %.3f s = %.0f rows/s\n", static_cast<long long>(itens.size()), sLista,
                itens.size() / sLista);

    QList<QPair<int, bool>> marcados;
    for (const auto &it : itens)
        if (it.chave <= usuarios)
            marcados << qMakePair(it.chave, true);
    const auto diferenca = SubDetalheAtribuicao::Calcula({}, marcados);

    // The first round warms both sides up (plans, caches) and is not counted.
    std::vector<double> programa, bruto;
    for (int r = 0; r <= rodadas; ++r) {
        t.restart();
        a.Grava(2 * r + 1, diferenca);
        const double msPrograma = t.nsecsElapsed() / 1e6;

        t.restart();
        env.owner.exec(QStringLiteral("insert into segUsuarioVevev (idPessoa, idVevev)"
                                      " select g, %1 from generate_series(1, %2) g")
                           .arg(2 * r + 2)
                           .arg(usuarios));
        if (r > 0) {
            programa.push_back(msPrograma);
            bruto.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    const double p = mediana(programa), b = mediana(bruto);
    const double razao = p / b;
    std::printf("assign %d pairs: program's call median %.1f ms | raw set INSERT median %.1f ms | ratio %.2f (%s 2x)\n",
                static_cast<int>(marcados.size()), p, b, razao, razao <= 2.0 ? "within" : "OVER");
    return razao <= 2.0 ? 0 : 2;
}
