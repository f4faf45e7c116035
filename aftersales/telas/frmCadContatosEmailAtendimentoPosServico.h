#pragma once
// E-mail addresses of the after-service attendance, each optionally tied to a regional.
#include "core/CadastroDescrito.h"

class QComboBox;
class QLineEdit;

class TfrmCadContatosEmailAtendimentoPosServico : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadContatosEmailAtendimentoPosServico(QWidget *parent = nullptr);

    QLineEdit *edtEmail;
    QComboBox *CmbRegional;
};
