// The report-loading routine of the context object, and the report engine's view of the program.
#include "core/Geral.h"
#include "core/ui/Avisos.h"

#include <QCoreApplication>
#include <QList>

#include "core/report/Host.h"
#include "core/report/Report.h"

namespace {

// The contexts alive, the newest last: its "Config.ini" names the matrix printer's port.
QList<const TGeral *> g_contextos;

// The matrix printer's port comes from "Config.ini"; the preview's messages go through the
// program's message boxes.
class HostDoContexto : public report::Host {
public:
    QString printerPort() const override
    {
        const TGeral *contexto = g_contextos.isEmpty() ? nullptr : g_contextos.last();
        if (!contexto || !contexto->Ini)
            return QString();
        return contexto->Ini->ReadString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"));
    }
    void message(const QString &text, bool error) const override
    {
        if (g_contextos.isEmpty())
            return;
        if (error)
            TAvisos::Programa().Erro(text);
        else
            TAvisos::Programa().Aviso(text);
    }
};

const HostDoContexto g_hostDoContexto;

} // namespace

void InstalaHostDosRelatorios(const TGeral &contexto)
{
    g_contextos.removeAll(&contexto);
    g_contextos.append(&contexto);
    report::setHost(&g_hostDoContexto);
}

void RetiraHostDosRelatorios(const TGeral &contexto) { g_contextos.removeAll(&contexto); }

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
