// The report-loading routine of the context object, and the report engine's view of the program.
#include "core/Geral.h"
#include "core/ui/Avisos.h"

#include <QCoreApplication>

#include "core/report/Host.h"
#include "core/report/Report.h"

namespace {

// The matrix printer's port comes from the running program's "Config.ini"; the preview's messages go
// through the program's message boxes (none without a program).
class HostDoContexto : public report::Host {
public:
    QString printerPort() const override
    {
        TIniFile *ini = ConfiguracaoDoPrograma();
        return ini ? ini->ReadString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao")) : QString();
    }
    void message(const QString &text, bool error) const override
    {
        if (!TServicosPrograma::DoPrograma())
            return;
        if (error)
            TAvisos::Programa().Erro(text);
        else
            TAvisos::Programa().Aviso(text);
    }
};

const HostDoContexto g_hostDoContexto;

} // namespace

void InstalaHostDosRelatorios() { report::setHost(&g_hostDoContexto); }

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
