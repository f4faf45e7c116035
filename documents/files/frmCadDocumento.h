#pragma once
#include "core/frmCad_SP.h"
#include "documents/files/ArquivosDocumentos.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Documentos": the registry of documents (forms, models), each with a name and at most one file kept in
// the general bucket under "arquivos-documentos/". A new file is uploaded by "Anexar" and replaces the
// document's file when the record is saved (the old object goes after the commit; a cancel removes the
// new upload); "Excluir" takes the file away from a saved document at once, the row first.
class TfrmCadDocumento : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadDocumento(QWidget *parent = nullptr);
    ~TfrmCadDocumento() override;

    QLineEdit *edtNome;
    QTreeWidget *lsvAnexos;     // one row at most: shown name, stored name
    QPushButton *btnAnexar, *btnBaixar, *btnExcluir;

    // The file in hand (its stored name is the row's nmArquivoAnterior until the save).
    documentos::TArquivoDocumento &Arquivo() { return *m_arquivo; }

    // Dialogs (tests answer them): the file to attach, the folder to download into.
    std::function<QString()> EscolheArquivo;
    std::function<QString()> EscolhePasta;

    void btnAnexarClick();
    void btnBaixarClick();
    void btnExcluirClick();

    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;

public slots:
    void tbtIncluiClick() override;
    void tbtCancelaClick() override;

protected:
    void DadosEditaveis(bool editaveis) override;
    QString FiltroFixo(QVariantMap &) override;
    void FormClose(TCloseAction &Action) override;

private:
    void mostraArquivo();
    void avisa(const QStringList &erros);
    std::unique_ptr<documentos::TArquivoDocumento> m_arquivo;
};
