#pragma once
#include "core/frmBase.h"

// "Filial deste Computador": the branch this workstation belongs to, asked once per computer.
class TfrmUnidadeNegocioAtivacao : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmUnidadeNegocioAtivacao(QWidget *parent = nullptr);
    QLabel *lblExplicacao;   // one line: what the dialog asks and why
    QComboBox *cmbFilial;
    void btnOKClick();

    // The branch recorded for this computer (settings file), 0 when none.
    static int FilialRegistrada();
    static void RegistraFilial(int idFilial);
};
