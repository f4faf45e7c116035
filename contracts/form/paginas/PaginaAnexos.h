#pragma once
#include "contracts/form/paginas/PaginaContrato.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

// Attachments page ("Anexos dos Contratos"): files attached to the contract with a file type, kept in
// cloud storage under "contrato-anexos/"; include, delete, view and download.
class TPaginaAnexos : public TPaginaContrato {
public:
    explicit TPaginaAnexos(QWidget *parent = nullptr);
    void Mostra(int idContrato) override;

    void MontaTiposArquivo();
    void MontaAnexosContrato();
    void btnIncluirArquivoClick();
    void btnExcluirArquivoClick();
    void VisualizarAnexoClick();
    void BaixarAnexoClick();

    int ChaveID = 0;
    QComboBox *cbbTipoArquivo;
    QPushButton *btnIncluirArquivo, *btnExcluirArquivo;
    QTreeWidget *lsvAnexosContrato;
    QMenu *PopAnexos;
    QAction *Visualizar, *Baixar;

    // The file to attach and the download folder (dialogs by default; tests answer them).
    std::function<QString()> EscolheArquivo;
    std::function<bool(QString &)> EscolhePasta;

    // Columns of the list; the last (hidden) holds the stored name.
    enum { colArquivo, colTipo, colTamanho, colData, colUsuario, colNomeArmazenado };

private:
    void ocupado(QPushButton *botao, bool sim);
};
