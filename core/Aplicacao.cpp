#include "core/Aplicacao.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"

#include <exception>

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvane"));
    setApplicationDisplayName(QStringLiteral("Quorvane"));
    setOrganizationName(QStringLiteral("Tessar"));
}

void TAplicacao::MostraErro(const QString &texto)
{
    MessageSink::current()->show(MessageSink::Kind::Error, QStringLiteral("Quorvane"),
                                 QStringLiteral("ACONTECEU UM ERRO: \r") + texto);
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        MostraErro(QString::fromUtf8(e.what()));
    } catch (...) {
        MostraErro(QStringLiteral("Erro desconhecido."));
    }
    return false;
}
