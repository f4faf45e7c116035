/*
 * Sets up the program-wide identity, icon and Qt translation when the application object is
 * constructed, and from then on stands between Qt and the event handlers, sending exceptions that
 * escape them to MostraErro.
 */
#include "core/Aplicacao.h"
#include "core/Geral.h"
#include "core/ui/MessageSink.h"

#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTranslator>
#include <exception>

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvane"));
    setApplicationDisplayName(QStringLiteral("Quorvane"));
    setOrganizationName(QStringLiteral("Tessar"));
    PreparaJanelas();
}

QIcon TAplicacao::IconeDoPrograma()
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // One sixteenth of the side is the drawing unit, which keeps the proportions at every
        // size: at 64 pixels it is 4, giving a margin of 2, a corner radius of 12 and a letter 46
        // pixels high.
        const qreal m = lado / 16.0;
        QPainterPath fundo;
        fundo.addRoundedRect(QRectF(m / 2, m / 2, lado - m, lado - m), 3 * m, 3 * m);
        g.fillPath(fundo, QColor(9, 102, 169));
        QFont f(QStringLiteral("Sans Serif"));
        f.setBold(true);
        f.setPixelSize(qRound(lado * 0.72));
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("Q"));
        // Painting has to be finished before the pixmap is handed to the icon.
        g.end();
        icone.addPixmap(p);
    }
    return icone;
}

QTranslator *TAplicacao::CarregaTraducoesQt()
{
    // Owned by qApp, so the application object must already exist; a translator that fails to load
    // is deleted at once rather than kept until exit.
    auto *t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

void TAplicacao::PreparaJanelas()
{
    QApplication::setWindowIcon(IconeDoPrograma());
    CarregaTraducoesQt();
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
    // After an exception the event is reported as not handled and the event loop goes on.
    return false;
}
