// Assignment of users to a group: only the difference is written, in one transaction, each pair
// with its audit row. Prints pairs per second.
//   bench_atribuicao [usuarios=2000]
#include "tests/support/BenchEnv.h"
#include "admin/SubDetalheAtribuicao.h"
#include "core/DM.h"
#include "core/Local.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int usuarios = argc > 1 ? atoi(argv[1]) : 2000;

    TLocal &local = env.local;
    local.nmLogin = QStringLiteral("BENCH");
    env.owner.exec(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select g, 'Pessoa ' || g from generate_series(1, %1) g;"
        "insert into segUsuario (idPessoa, nmLogin) select g, 'U' || g from generate_series(1, %1) g;"
        "insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values (1, 'GRUPO', 0)")
                               .arg(usuarios));

    SubDetalheAtribuicao a(SubDetalheAtribuicao::Usuarios);
    QElapsedTimer t;
    t.start();
    const auto itens = a.SubDetalhes(1, false);
    const double sLista = t.nsecsElapsed() / 1e9;
    QList<QPair<int, bool>> marcados;
    for (const auto &it : itens)
        marcados << qMakePair(it.chave, true);
    t.restart();
    a.Grava(1, SubDetalheAtribuicao::Calcula({}, marcados));
    const double sGrava = t.nsecsElapsed() / 1e9;
    std::printf("list: %lld users in %.3f s = %.0f rows/s\n", static_cast<long long>(itens.size()), sLista,
                itens.size() / sLista);
    std::printf("assign: %lld pairs in %.3f s = %.0f pairs/s\n", static_cast<long long>(marcados.size()), sGrava,
                marcados.size() / sGrava);
    return 0;
}
