#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "tests/support/PgFixture.h"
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

// One state, city, district and street (key 1 each): where a bench's payers live.
inline const char *const kEnderecoDeBench =
    "insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE');"
    "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Russas', 1);"
    "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1);"
    "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value"
    "  values (1, 'Rua Principal', '62900-000', 1);";

// Latency of a kind of search: median and 95th percentile in milliseconds, and rows read per search.
struct Medida {
    double mediana = 0;
    double p95 = 0;
    double linhas = 0;
};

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
