#pragma once
#include "core/frmImpPAI.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TfrmVerArquivosNaNuvem;

// "Auditar Anexos do Contrato": the active contracts of the chosen places (the user's visible branches),
// number and attachment types with each file attached, marked not attached, attached, approved or
// rejected; "Auditar" records one attachment's audit, "Ver Arquivos Digitais" shows the contract's files.
class TfrmAuditaAnexosDoContrato : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmAuditaAnexosDoContrato(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QLineEdit *edtContrato;
    QListWidget *clbTipoArquivo;
    QTreeWidget *lsvDocumentos;
    QPushButton *btnAuditar, *btnVerArquivos;

    enum { colMarca, colContrato, colAssociado, colTipo, colDtAnexado, colUsuarioAnexou, colDtAuditado,
           colUsuarioAuditou, colFilial, colFilialAdm, colRegional };

    void MontaRegionais();
    void MontaFiliaisAdm();
    void MontaFiliais();
    void MontaQry();
    void btnVisualizarClick() override;
    void btnAuditarClick();
    void btnVerArquivosClick();

    // How the viewer is shown (inside the main window by default; tests replace it).
    std::function<void(TfrmVerArquivosNaNuvem *)> MostraVisualizador;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_filtros = nullptr, *m_dados = nullptr;
};
