/*
 * Passes each notice or question to whichever MessageSink is current at the moment of the call,
 * under one common caption, so swapping the sink redirects callers that already hold a TAvisos&.
 * The class keeps no state of its own, and one shared instance serves every caller of Programa().
 */
#include "core/ui/Avisos.h"
#include "core/ui/MessageSink.h"

#include <QCoreApplication>

namespace {

class AvisosDoPrograma : public TAvisos {
public:
    void Aviso(const QString &texto) override
    {
        MessageSink::current()->show(MessageSink::Kind::Info, Titulo(), texto);
    }
    void Erro(const QString &texto) override
    {
        MessageSink::current()->show(MessageSink::Kind::Error, Titulo(), texto);
    }
    bool SimNao(const QString &texto) override
    {
        // Any answer but mrYes counts as no.
        return MessageSink::current()->show(MessageSink::Kind::YesNo, Titulo(), texto) == mrYes;
    }
    bool OkCancelar(const QString &texto) override
    {
        return MessageSink::current()->show(MessageSink::Kind::OkCancel, Titulo(), texto) == mrOk;
    }
    void Carregando(const QString &texto) override { MessageSink::current()->loading(texto); }
    void CarregandoFechar() override { MessageSink::current()->loadingClosed(); }
};

} // namespace

TAvisos &TAvisos::Programa()
{
    static AvisosDoPrograma avisos;
    return avisos;
}

QString TAvisos::Titulo()
{
    // Before the application object exists the name is taken as empty, which selects the fallback
    // caption.
    const QString t = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return t.isEmpty() ? QStringLiteral("Quorvane") : t;
}
