#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>
#include <unistd.h>

#include "tests/support/PgFixture.h"
#include "core/db/Query.h"
#include "core/util/FusoHorario.h"

namespace testsupport {

// What every benchmark starts from: an offscreen application with a private settings folder, a fresh
// database cloned from the migrated template, and the context object and data module connected to it as
// the workstation role; setup rows go through the owner's connection.
class BenchEnv {
    struct Ambiente {
        explicit Ambiente(const QString &pastaConfig)
        {
            util::FixaFusoHorarioDoSistema();   // as the program starts
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv("QUORVANE_CONFIG_DIR", pastaConfig.toLocal8Bit());
        }
    };
    QTemporaryDir m_config;
    Ambiente m_ambiente;

public:
    BenchEnv(int &argc, char **argv) : m_ambiente(m_config.path()), app(argc, argv), m_argc(argc), m_argv(argv)
    {
        Local = &local;
        dm.ADOConnection1.setParams(database.params());
        dm.ADOConnection1.open();
        owner.setParams(database.ownerParams());
        owner.open();
    }
    ~BenchEnv() { Local = nullptr; }

    // The i-th command-line argument as a number, or the default.
    int arg(int i, int def) const { return i < m_argc ? atoi(m_argv[i]) : def; }

    QApplication app;
    TempDatabase database;
    TLocal local;
    TDM dm;
    db::Connection owner{QStringLiteral("qv_bench_owner")};

private:
    int m_argc;
    char **m_argv;
};

// The median of a run's figures (the upper of the two middle ones when they are even; 0 when there are none).
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One state, city, district and street (key 1 each): where a bench's payers live.
inline const char *const kEnderecoDeBench =
    "insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE');"
    "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Russas', 1);"
    "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1);"
    "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value"
    "  values (1, 'Rua Principal', '62900-000', 1);";

// 20 branches (keys 1 to 20) in 4 regionals under one administrative branch, with the contract status,
// payment standing and contract type of key 1: where a bench's contracts and requests live.
inline const char *const kFiliaisDeBench =
    "insert into tbgRegional (idRegional, nmRegional) overriding system value select g, 'REGIONAL ' || g from generate_series(1, 4) g;"
    "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (1, 'ADM');"
    "insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa) overriding system value"
    "  select g, 'FILIAL ' || g, 1 + g % 4, 1 from generate_series(1, 20) g;"
    "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
    "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;"
    "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;";

// QV_BENCH_ESPERA=1: the data loaded, prints the database's name and waits (until killed), for trying
// statements on it by hand; without it, returns at once.
inline void esperaSePedido(db::Connection *c)
{
    if (qEnvironmentVariableIsEmpty("QV_BENCH_ESPERA"))
        return;
    db::Query d(c);
    d.setSQL(QStringLiteral("select current_database() as n"));
    d.open();
    std::printf("database %s\n", qPrintable(d.value(QStringLiteral("n")).toString()));
    std::fflush(stdout);
    for (;;)
        sleep(60);
}

// Fresh planner statistics for the tables a bench loaded.
inline void analisa(db::Connection &c, std::initializer_list<const char *> tabelas)
{
    for (const char *tabela : tabelas)
        c.exec(QStringLiteral("vacuum analyze ") + QString::fromLatin1(tabela));
}

// Latency of a kind of search: median and 95th percentile in milliseconds, and rows read per search.
struct Medida {
    double mediana = 0;
    double p95 = 0;
    double linhas = 0;
};

// Diagnostics: the plan of a statement as it ran (EXPLAIN with `opcoes`, e.g. "analyze, buffers"), printed
// line by line; as a report's statement when relatorio.
inline void imprimePlano(db::Connection *c, const QString &opcoes, const QString &sql, const QVariantMap &valores,
                         bool relatorio = false)
{
    db::Query e(c);
    e.setSQL(QStringLiteral("explain (%1) ").arg(opcoes) + sql);
    e.bind(valores);
    e.setModoRelatorio(relatorio);
    e.open();
    for (e.first(); !e.eof(); e.next())
        std::printf("%s\n", qPrintable(e.field(0).asString()));
}

// `rondas` rounds of `vezes` timed calls of `busca` (given the call's number, it answers the rows it
// read); each figure is the median of the rounds' own, the rows those of the first round.
inline Medida mede(int vezes, const std::function<int(int)> &busca, int rondas = 1)
{
    std::vector<Medida> medidas;
    for (int r = 0; r < rondas; ++r) {
        std::vector<double> ms;
        long linhas = 0;
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            linhas += busca(i);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        medidas.push_back({ms[ms.size() / 2], ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))],
                           static_cast<double>(linhas) / vezes});
    }
    auto mediana = [&](double Medida::*campo) {
        std::vector<double> v;
        for (const Medida &m : medidas)
            v.push_back(m.*campo);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {mediana(&Medida::mediana), mediana(&Medida::p95), medidas.front().linhas};
}

} // namespace testsupport
