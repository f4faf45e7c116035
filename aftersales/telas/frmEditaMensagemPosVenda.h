#pragma once
// "Edita Texto": the message of one topic of an after-sales script, beside the data dictionary of the
// variables a message may hold (a click on a variable puts its name on the clipboard).
#include "core/frmSimples.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TfrmEditaMensagemPosVenda : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaMensagemPosVenda(QWidget *parent = nullptr);

    int idTopicoScript = 0;   // the topic whose message is edited, set before showing
    QLabel *pnlTopico;
    QPlainTextEdit *mmoMensagem;
    QTreeWidget *lsvDicionario;
    QPushButton *btnSalvar;

    void btnSalvarClick();
    void lsvDicionarioClick();

protected:
    void FormShow() override;
};
