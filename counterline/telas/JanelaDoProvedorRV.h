#pragma once
// The one-action windows over the top-up provider: a line of text and the action's button at the foot,
// with the catalogue branch's credentials read when shown.
#include "core/frmSimples.h"
#include "core/ui/LinhaDeBotoes.h"

class QPushButton;

class TJanelaDoProvedorRV : public TfrmSimples {
    Q_OBJECT
public:
    QString LojaR, LoginR, SenhaR;

protected:
    // `botao` names the action's button (kept in btnAcao) and runs it, inside the window's error handling,
    // when clicked.
    TJanelaDoProvedorRV(QWidget *parent, const QString &nome, const QString &titulo, int tag, const QString &texto,
                        BotaoDaLinha botao);
    void FormShow() override;

    QPushButton *btnAcao = nullptr;
};
