#pragma once
#include "core/frmSimples.h"

#include <QVariant>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Autorização Especial da Dispensa": the role named by the motive's special variables authorizes or
// denies the request, with an observation.
class TfrmAutorizacaoEspecialDispensa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAutorizacaoEspecialDispensa(QWidget *parent = nullptr);

    int idDispensa = 0;
    QVariant Autorizado;   // what the request holds; true or false once decided here

    QLabel *lblUsuario;
    QPlainTextEdit *mmoObservacao;
    QPushButton *btnAutorizar, *btnNegar;

    // Caption, whether the user holds the role's code, and the stored authorization.
    void Prepara(const QString &titulo, bool podeAutorizar, const QString &nmUsuario, const QString &observacao);
    void Decide(bool autorizado);
};
