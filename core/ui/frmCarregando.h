#pragma once
#include <QWidget>

class QLabel;
class QFrame;

// Full-screen waiting overlay shown while long work runs on the GUI thread: the window behind stays
// visible but dimmed, the message sits in an opaque panel in the middle.
class TfrmCarregando : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCarregando(QWidget *sobre = nullptr);

    QFrame *pnlBack;
    QFrame *pnlMsg;
    QLabel *lblMensagem;

    // Puts the text on the panel ("\r" is a line break) and paints it at once.
    void SetMensagem(const QString &PMsg);

    // The program's loading window: opened or retitled, and closed (closing twice is harmless).
    static void Abre(const QString &texto);
    static void Fecha();
    static TfrmCarregando *Atual();
};
