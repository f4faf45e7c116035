// The program's main routine.
#include "core/Aplicacao.h"
#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/DbError.h"

#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    TAplicacao app(argc, argv);

    TLocal local;
    Local = &local;
    TDM dm;

    // The data module opens the settings' main connection before any window of the program.
    try {
        const QString secao = QStringLiteral("Conexao.Principal");
        if (!local.Ini->SectionExists(secao) || local.Ini->ReadString(secao, QStringLiteral("Servidor")).isEmpty())
            throw db::DbError(QStringLiteral("O arquivo de configuração %1 não tem a conexão \"Principal\" com um servidor.")
                                  .arg(local.Ini->fileName()));
        dm.ADOConnection1.setParams(ParametrosDaConexao(*local.Ini, QStringLiteral("Principal")));
        dm.ADOConnection1.open();
    } catch (const std::exception &e) {
        const QString msg = QStringLiteral("Conexão \"Principal\": %1").arg(QString::fromUtf8(e.what()));
        QTextStream(stderr) << msg << Qt::endl;
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            TAplicacao::MostraErro(msg);
        Local = nullptr;
        return 1;
    }

    QTextStream(stdout) << "Banco de dados pronto: " << dm.ADOConnection1.params().describe() << Qt::endl;
    Local = nullptr;
    return 0;
}
