#pragma once
// "Cadastro de Mensagens para os usuários": notices for the other users, with a type that colours them,
// a circulation period and an active flag; addressed to users, groups or branches, with attached files
// kept on the group's web server, and the list of who read them. Only the author alters a notice.
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TDataEdt;

class TfrmCadMensagem : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadMensagem(QWidget *parent = nullptr);

    QCheckBox *chkSomenteAtivas;
    TDataEdt *edtDtInicio, *edtDtFim;
    QLineEdit *edtTitulo, *edtDtCadastro;
    QPlainTextEdit *redMensagem;
    QComboBox *cbbTipo;
    QCheckBox *chkAtiva;
    QLabel *lblAutor;

    QWidget *tbsArquivos, *tbsDestinatarios, *tbsQuemLeu;
    QTreeWidget *lsvArquivos, *lsvDestinatarios, *lsvQuemLeu;
    QPushButton *btnIncluirArquivo, *btnExcluirArquivo, *btnIncluirDestinatario, *btnExcluirDestinatario;
    QCheckBox *chbMarcaTodosDestinatarios;

    // The files to attach (the first one is sent); empty when cancelled. Replaceable.
    std::function<QStringList(const QString &titulo, const QString &filtro)> EscolheArquivos;

    void MontaDestinatarios();
    void MontaArquivos();
    void MontaQuemLeu();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void btnIncluirDestinatarioClick();
    void btnExcluirDestinatarioClick();
    void btnIncluirArquivoClick();
    void btnExcluirArquivoClick();

protected:
    void SetInsert() override;
    void SetFields() override;
    QString FiltroFixo(QVariantMap &params) override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;

private:
    // The current notice is the logged user's; otherwise the refusal is shown and false.
    bool DoAutor();
    void AplicaMascaraBusca();
};
