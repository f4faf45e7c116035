#pragma once
#include "core/frmCad_SP.h"

class TEscolhaCadastro;
class TIntegerEdt;

// The twin registries of score items and score activities: a name, a number of points and a score type
// picked in the type registry. Searches by name or type match the beginning of the name.
class TfrmCadDetalheScore : public TfrmCad_SP {
    Q_OBJECT
public:
    TfrmCadDetalheScore(const QString &tabela, const QString &chave, const QString &nome, const QString &rotuloNome,
                        const QString &numero, const QString &rotuloNumero, const QString &colunaNumero,
                        QWidget *parent = nullptr);
    TEscolhaCadastro *escTipoScore;
    QLineEdit *edtNome;
    TIntegerEdt *edtPonto;
    QCheckBox *chkDesativado;

public slots:
    void btnLocalizaClick() override;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
};

// "Cadastro Item Score".
class TfrmCadItemScore : public TfrmCadDetalheScore {
    Q_OBJECT
public:
    explicit TfrmCadItemScore(QWidget *parent = nullptr);
};

// "Cadastro Atividade - Score".
class TfrmCadAtividadeScore : public TfrmCadDetalheScore {
    Q_OBJECT
public:
    explicit TfrmCadAtividadeScore(QWidget *parent = nullptr);
};
