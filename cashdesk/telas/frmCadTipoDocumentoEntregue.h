#pragma once
#include "core/CadastroDescrito.h"

class QCheckBox;
class QLineEdit;

// Registry of the kinds of document handed over at the cash desk; only active kinds are offered.
class TfrmCadTipoDocumentoEntregue : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoDocumentoEntregue(QWidget *parent = nullptr);
    QLineEdit *EdtNmTipoDocumento;
    QCheckBox *chkAtivo;
};
