#pragma once
// The physical archive's registries: archives ("Cadastro de Arquivos"), document series ("Cadastro de Série
// Documental") and boxes ("Cadastro de Caixas"). The codes shown on include are proposals; the insert
// procedures make the saved ones (which the list then shows). Archives and boxes are never altered.
#include "core/frmCad_SP.h"
#include "core/ui/WidgetsQt.h"

class TfrmCadArquivo : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadArquivo(QWidget *parent = nullptr);
    QLineEdit *edtCodigo;
    QComboBox *cbbFilial;

protected:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void FormShow() override;
    void SetDelete() override;
    void Foco() override;   // the branch chooser: the code is proposed from it

private:
    void propoeCodigo();
};

class TfrmCadSerieDocumental : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadSerieDocumental(QWidget *parent = nullptr);
    QLineEdit *edtNome;
    QPlainTextEdit *mmoDescricao;
};

class TfrmCadCaixa : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadCaixa(QWidget *parent = nullptr);
    QLineEdit *edtCodigo;
    QComboBox *cbbArquivo;
    QComboBox *cbbSerie;
    QPlainTextEdit *mmoDescricao;
    QToolButton *btnContratos;

protected:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void FormShow() override;
    void SetDelete() override;

private:
    void propoeCodigo();
};
