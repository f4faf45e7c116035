// Entry point of every test program: an offscreen application, a private settings folder and private
// per-user folders (config, data, cache), so programs running side by side never share a file and
// nothing lands in the real user's folders.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("QUORVANE_CONFIG_DIR"))
        qputenv("QUORVANE_CONFIG_DIR", config.path().toLocal8Bit());
    QTemporaryDir usuario;
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(v, (usuario.path() + QLatin1Char('/') + QString::fromLatin1(v)).toLocal8Bit());
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvane"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
