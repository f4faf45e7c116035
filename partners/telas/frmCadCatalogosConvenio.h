#pragma once
// The partner network's catalogues: specialities, services and agreement types, each a plain registry
// over its table; the first two also serve as pickers.
#include "core/frmCad_SP.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class TfrmCadEspecialidade : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadEspecialidade(QWidget *parent = nullptr);
    QLineEdit *EdtNmEspecialidade;
};

class TfrmCadServico_Convenios : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadServico_Convenios(QWidget *parent = nullptr);
    QLineEdit *EdtNmServico;
    QPlainTextEdit *mmoDsServico;
};

class TfrmCadTipoConvenio : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadTipoConvenio(QWidget *parent = nullptr);
    QLineEdit *EdtNmTipoConvenio;
    QCheckBox *chkTemEspecialidade;
};
