#pragma once
// E-mail addresses of the after-service attendance, each optionally tied to a regional.
#include "core/frmCad_SP.h"

class QComboBox;
class QLineEdit;

class TfrmCadContatosEmailAtendimentoPosServico : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadContatosEmailAtendimentoPosServico(QWidget *parent = nullptr);

    QLineEdit *edtEmail;
    QComboBox *CmbRegional;
};
