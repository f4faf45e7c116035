#pragma once
#include "core/frmCad_SP.h"

// Registry of the variables that Word contract documents may carry.
class TfrmCadVariaveisDocumentoWord : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadVariaveisDocumentoWord(QWidget *parent = nullptr);
};

// Browser of the variables and list markers: a double click copies one to the clipboard.
class TfrmVariaveisDoWord : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVariaveisDoWord(QWidget *parent = nullptr);

    QTreeWidget *lsvVariaveis;
    QTreeWidget *lsvListas;

    void CarregaVariaveis();
    void lsvVariaveisDblClick(QTreeWidget *lista);

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void resizeEvent(QResizeEvent *e) override;
};
