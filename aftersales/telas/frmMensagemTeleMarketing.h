#pragma once
// "Mensagem": the operator's greeting with the day's goal, shown when the work list opens. It cannot be
// closed until its "OK" appears, at the clock's second tick.
#include "core/frmSimples.h"

#include <QDateTime>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TfrmMensagemTeleMarketing : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMensagemTeleMarketing(QWidget *parent = nullptr);
    ~TfrmMensagemTeleMarketing() override;

    // The server's current date and time (replaceable).
    std::function<QDateTime()> Agora;

    int contador = 0;
    QLabel *imgFigura;
    QPlainTextEdit *mmoMensagem;
    QPushButton *btnOK;
    QTimer *Timer1;

    void done(int r) override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    void Timer1Timer();
};
