#pragma once
#include "billing/lancamento/frmLancaCarnesPAI.h"

// Prepares the launch lines of the plan booklets (branch, paid month, adhesion, home collection, payment
// type, due dates, file name and extension, services); it launches nothing: the public screen does.
class TfrmLancaCarnes : public TfrmLancaCarnesPAI {
    Q_OBJECT
public:
    explicit TfrmLancaCarnes(QWidget *parent = nullptr);

    QCheckBox *chbLancaCarneFuncionario;

    void Incluir();

protected:
    void FormShow() override;

private:
    void atualizaAniversario();
};
