#pragma once
#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/PgFixture.h"

namespace testsupport {

// What every benchmark starts from: an offscreen application with a private settings folder, a fresh
// database cloned from the migrated template, and the context object and data module connected to it as
// the workstation role; setup rows go through the owner's connection.
class BenchEnv {
    struct Ambiente {
        explicit Ambiente(const QString &pastaConfig)
        {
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

} // namespace testsupport
