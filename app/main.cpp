// The program's main routine.
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/Aplicacao.h"
#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/Telas.h"
#include "core/frmPrincipal.h"
#include "core/util/FusoHorario.h"

#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    util::FixaFusoHorarioDoSistema();
    TAplicacao app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvane"));

    TLocal local;
    Local = &local;
    TDM dm;
    // The global launch's debit and card-recurrence modes go through the contract billing.
    billing::InstalaCanaisDeCobranca(billing::canaisDeCobrancaDoPrograma());

    // The data module opens the settings' main connection before any window of the program.
    try {
        const QString secao = QStringLiteral("Conexao.Principal");
        if (!local.Ini->SectionExists(secao) || local.Ini->ReadString(secao, QStringLiteral("Servidor")).isEmpty())
            throw db::DbError(QStringLiteral("O arquivo de configuração %1 não tem a conexão \"Principal\" com um servidor.")
                                  .arg(local.Ini->fileName()));
        AbreConexaoDoPrograma(dm.ADOConnection1, ParametrosDaConexao(*local.Ini, QStringLiteral("Principal")), secao);
    } catch (const std::exception &e) {
        const QString msg = QStringLiteral("Conexão \"Principal\": %1").arg(QString::fromUtf8(e.what()));
        QTextStream(stderr) << msg << Qt::endl;
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            TAplicacao::MostraErro(msg);
        Local = nullptr;
        return 1;
    }

    int rc = 0;
    {
        // Creating the main window runs the login; a login that did not succeed ends the program.
        TfrmPrincipal principal;
        if (principal.Inicia(app.arguments()) && !principal.Encerrado()) {
            // The batch PDF window of the booklets starts with the program when the settings ask for it.
            if (local.Ini->ReadBool(QStringLiteral("Geração de PDF"), QStringLiteral("Iniciar automaticamente"), false) &&
                Telas::existe(QStringLiteral("TfrmImpCarneEmPDFParaGrafica"))) {
                if (QWidget *pdf = Telas::cria(QStringLiteral("TfrmImpCarneEmPDFParaGrafica"))) {
                    pdf->setAttribute(Qt::WA_DeleteOnClose);
                    pdf->show();
                }
            }
            principal.showMaximized();
            rc = app.exec();
        }
    }
    Local = nullptr;
    return rc;
}
