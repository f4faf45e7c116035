/*
 * Routes user messages through one current sink: an installed one when present, otherwise the
 * built-in message boxes. A box runs modally and its button is translated into an mr code, so
 * callers do not depend on the toolkit. Loading notices go to the TfrmCarregando window instead.
 */
#include "core/ui/MessageSink.h"
#include "core/ui/frmCarregando.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Message boxes of the desktop toolkit, captioned with the application's title.
class BoxSink : public MessageSink {
public:
    int show(Kind kind, const QString &caption, const QString &text) override
    {
        QString t = text;
        // Pairs are replaced first; otherwise "\r\n" would turn into two line breaks.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption);
        box.setText(t);
        switch (kind) {
        case Kind::Info:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return mrOk;
        case Kind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return mrOk;
        case Kind::OkCancel: {
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            // Closing the box or pressing Escape therefore counts as Cancel.
            box.setEscapeButton(QMessageBox::Cancel);
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
            return box.exec() == QMessageBox::Ok ? mrOk : mrCancel;
        }
        case Kind::YesNo: {
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
            box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
            // Any outcome other than Yes is reported as mrNo.
            return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
        }
        }
        // A kind outside the four cases shows no box and returns mrOk.
        return mrOk;
    }
    void loading(const QString &text) override { TfrmCarregando::Abre(text); }
    void loadingClosed() override { TfrmCarregando::Fecha(); }
};

// No widget is created until show runs, so this global can exist before the application object.
BoxSink g_boxes;
MessageSink *g_sink = nullptr;

} // namespace

MessageSink *MessageSink::current() { return g_sink ? g_sink : &g_boxes; }
// The pointer is kept without ownership: the sink must outlive its use here, and installing
// nullptr brings the boxes back.
void MessageSink::install(MessageSink *sink) { g_sink = sink; }
