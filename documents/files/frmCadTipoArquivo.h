#pragma once
#include "core/frmCad_SP.h"

class QCheckBox;

// "Cadastro de Tipo de Arquivo": the types of the files attached to contracts, each with the flag that
// says whether its attachments are audited.
class TfrmCadTipoArquivo : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoArquivo(QWidget *parent = nullptr);
    QLineEdit *edtTipo;
    QCheckBox *chkAuditar;
};
