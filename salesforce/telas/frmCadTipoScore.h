#pragma once
#include "core/CadastroDescrito.h"

// "Cadastro de Tipo de Score": the score types; also the picker of a type for items and activities.
class TfrmCadTipoScore : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoScore(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QCheckBox *chkDesativado;
};
