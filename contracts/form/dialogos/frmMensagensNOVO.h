#pragma once
#include "core/frmSimples.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <functional>

// A label whose height follows its wrapped text whenever its width changes.
class TLabelMensagem : public QLabel {
public:
    using QLabel::QLabel;
protected:
    void resizeEvent(QResizeEvent *e) override;
};

// One message card: the event's values, its date and user, its text and the link that switches it off.
class TfrmMensagensNOVO_Item : public QFrame {
    Q_OBJECT
public:
    explicit TfrmMensagensNOVO_Item(QWidget *parent = nullptr);

    int idEventoContrato = 0;
    QDateTime dtEvento;
    QString dsSuma;
    bool flAvisar = true;
    int idTipoEvento = 0;
    int idContrato = 0;
    int idPessoa = 0;
    int idMotivoCancelamento = 0;
    std::function<void()> onMontaMensagens;

    QLabel *lblData, *lblUsuario;
    TLabelMensagem *lblMensagem;
    QPushButton *lblDesativar;

    // Writes the event with the warning mark off.
    void Desativa();

public slots:
    void lblDesativarClick();
};

// "Incluir mensagem": the text of a new message.
class TfrmMensagensNOVO_Incluir : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMensagensNOVO_Incluir(QWidget *parent = nullptr);
    QPlainTextEdit *mmoMensagem;
    QPushButton *btnOK, *btnCancelar;
public slots:
    void btnOKClick();
};

// "Mensagens": the contract's events that carry the warning mark, as cards; adds messages and switches
// warnings off.
class TfrmMensagensNOVO : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMensagensNOVO(QWidget *parent = nullptr);
    ~TfrmMensagensNOVO() override;

    int idContrato = 0;
    int idtipoEvento = 0;
    // False when the 'Mensagem' event type is missing: the window closes as soon as it is shown.
    bool Valida = false;
    QList<TfrmMensagensNOVO_Item *> Lista;

    QLabel *lblTitulo;
    QPushButton *btnNovaMensagem, *btnDesativarTodas;
    QScrollArea *sbMensagens;

    // (Re)loads the cards of idContrato; returns how many there are.
    int MontaMensagens();
    // The dialog of a new message (tests answer it); the text typed, empty when cancelled.
    std::function<QString()> PedeMensagem;

public slots:
    void btnNovaMensagemClick();
    void btnDesativarTodasClick();

protected:
    void FormShow() override;

private:
    void liberaCartoes();
    QWidget *m_conteudo;
    QVBoxLayout *m_cartoes;
};

namespace contrato {
// Shows the contract's messages when it has any (the contract window, on opening a contract).
void MostraMensagensDoContrato(int idContrato, QWidget *origem);
}
