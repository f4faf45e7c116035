#pragma once
#include "core/CadastroDescrito.h"

class TIntegerEdt;

// "Cadastro de Operações": the catalogue of operation codes of every system.
class TfrmCadOperacao : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadOperacao(QWidget *parent = nullptr);

    QComboBox *cmbSistema;
    TIntegerEdt *EdtCdOperacao;
    QLineEdit *EdtNmOperacao;
    QLineEdit *EdtDsOperacao;
    QLineEdit *EdtDsURL;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    void FormClose(TCloseAction &Action) override;
};
