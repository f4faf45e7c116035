/*
 * Declares the form with the two branch lists; each has its own load method, and both button slots
 * end by calling the two, so the lists stay in step.
 */
#pragma once
#include "core/frmSimples.h"

// Branches released to give commercial cards, with an optional last day.
class TfrmLiberarCartaoComercial : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLiberarCartaoComercial(QWidget *parent = nullptr);
    QListWidget *lstSemPermissao, *lstComPermissao;
    QLineEdit *edtDtLimite;
    QPushButton *btnAdicionar, *btnRemover;
    void montaComPermissao();
    void montaSemPermissao();
public slots:
    void btnAdicionarClick();
    void btnRemoverClick();
protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
