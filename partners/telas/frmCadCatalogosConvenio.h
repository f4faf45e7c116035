#pragma once
// The partner network's catalogues: specialities, services and agreement types, each a plain registry
// over its table; the first two also serve as pickers.
#include "core/frmCad_SP.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// What the three catalogues share: the insert takes and gives back the key, and the name, trimmed and up to
// 100 characters, orders the search.
class TfrmCadCatalogoConvenio : public TfrmCad_SP {
protected:
    using TfrmCad_SP::TfrmCad_SP;
    // Describes the table and its name field; called first in the screen's constructor.
    QLineEdit *DescreveCatalogo(const QString &tabela, const QString &chave, const QString &select,
                                const QString &colunaNome, const QString &objetoNome);
};

class TfrmCadEspecialidade : public TfrmCadCatalogoConvenio {
    Q_OBJECT
public:
    explicit TfrmCadEspecialidade(QWidget *parent = nullptr);
    QLineEdit *EdtNmEspecialidade;
};

class TfrmCadServico_Convenios : public TfrmCadCatalogoConvenio {
    Q_OBJECT
public:
    explicit TfrmCadServico_Convenios(QWidget *parent = nullptr);
    QLineEdit *EdtNmServico;
    QPlainTextEdit *mmoDsServico;
};

class TfrmCadTipoConvenio : public TfrmCadCatalogoConvenio {
    Q_OBJECT
public:
    explicit TfrmCadTipoConvenio(QWidget *parent = nullptr);
    QLineEdit *EdtNmTipoConvenio;
    QCheckBox *chkTemEspecialidade;
};
