#pragma once
// "Motivo": asks for a text between a minimum and a maximum number of characters, with a live
// counter of the characters typed (blanks around the text do not count).
#include "core/frmSimples.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmMensagemJustificativa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMensagemJustificativa(QWidget *parent = nullptr);
    ~TfrmMensagemJustificativa() override;

    // Set by the caller before showing: maximum characters (0 = no limit), minimum (0 = none).
    int QtdMaxCampo = 0;
    int QtdMinimoLimiteCaractere = 0;

    QLabel *lblTitulo;        // "JUSTIFIQUE A DESAUTORIZAÇÃO" unless the caller changes it
    QPlainTextEdit *mmoJustificativa;
    QLabel *lblInformacao;    // "Caracteres: Mínimo: n | Máximo: m | Digitado: k"
    QPushButton *btnConfirmar, *btnCancelar;

    QString textMin;
    QString TextMax;

    // The text typed (as typed; callers trim it when they store it).
    QString Texto() const;

protected:
    void FormShow() override;

private:
    void AtualizaInformacao();
    void LimitaTexto();
    void btnConfirmarClick();
};
