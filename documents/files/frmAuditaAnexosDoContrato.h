#pragma once
#include "core/frmImpPAI.h"
#include "core/ui/WidgetsQt.h"
#include "documents/files/ModeloAuditoria.h"

#include <functional>

class QTreeView;
class TfrmVerArquivosNaNuvem;

// "Auditar Anexos do Contrato": the active contracts of the chosen places (the user's visible branches),
// number and attachment types with each file attached, marked not attached, attached, approved or
// rejected; "Auditar" records one attachment's audit, "Ver Arquivos Digitais" shows the contract's files.
// The list reads its rows from the server as it is scrolled (auditoria::ModeloAuditoria).
class TfrmAuditaAnexosDoContrato : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmAuditaAnexosDoContrato(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QLineEdit *edtContrato;
    QListWidget *clbTipoArquivo;
    QTreeView *lsvDocumentos;
    auditoria::ModeloAuditoria *Modelo;
    QPushButton *btnAuditar, *btnVerArquivos;

    using Coluna = auditoria::ModeloAuditoria::Coluna;
    static constexpr int colMarca = Coluna::colMarca, colContrato = Coluna::colContrato, colDtAuditado = Coluna::colDtAuditado;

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
    // The row chosen in the list; -1 when none is selected.
    int LinhaEscolhida() const;
    QWidget *m_filtros = nullptr, *m_dados = nullptr;
};
