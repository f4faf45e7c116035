// The report-loading routine of the context object.
#include "core/Geral.h"

#include <QCoreApplication>

#include "core/report/Report.h"

// Loads the file first and sets the variables only once that succeeds; on failure the report's own
// error text goes to MSG_OK and the variables stay unset. An empty application name gets a fixed
// title.
bool TGeral::CarregaRelatorio(const QString &Arquivo, report::Report &Report)
{
    if (!Report.load(Arquivo)) {
        MSG_OK(Report.errorString(), true);
        return false;
    }
    QString titulo = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (titulo.isEmpty())
        titulo = QStringLiteral("Quorvane");
    Report.setVariable(QStringLiteral("Aplicacao"), titulo + QStringLiteral(" - Versão ") + Versao);
    Report.setVariable(QStringLiteral("Copyright"), Copyright);
    Report.setVariable(QStringLiteral("Usuario"), Nome);
    return true;
}
