#pragma once
#include "core/frmSimples.h"

#include <functional>

class QPushButton;
class QTreeWidget;
class TUploadWeb;

// "Lista de Documentos": general documents published on the group's web server; everyone downloads and
// views them, users with the codes add ("Incluir") and remove ("Remover") them.
class TfrmListaDocumentos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmListaDocumentos(QWidget *parent = nullptr);

    QTreeWidget *lsvDocumentos;   // caption nmDocumento, sub-item dsCaminho, data idDocumento
    QPushButton *btnIncluir, *btnRemover, *btnVisualizar, *btnDownload;

    void MontaDocumentos();
    void btnIncluirClick();
    void btnRemoverClick();
    void btnDownloadClick();
    void btnVisualizarClick();

    // Dialogs and the viewer (tests answer them).
    std::function<QString()> EscolheArquivo;
    std::function<QString()> EscolhePasta;
    std::function<void(const QString &endereco, const QString &nome)> Visualiza;

protected:
    void FormShow() override;

private:
    // Runs a change of the list against the web server under the wait cursor; its error is shown, its
    // success told and the list read again.
    void AlteraLista(const std::function<void(TUploadWeb &web)> &altera, const QString &sucesso);
};
