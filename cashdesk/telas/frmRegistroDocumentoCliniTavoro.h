#pragma once
#include "cashdesk/baixa/BaixaCliniTavoro.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TFloatEdt;

namespace cashdesk {

// "Registro de Documento": the documents of a clinic settlement; what they leave of the total is cash.
class TfrmRegistroDocumentoCliniTavoro : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmRegistroDocumentoCliniTavoro(QWidget *parent = nullptr);

    util::Dinheiro vlTotal, vlRestante;
    QComboBox *CmbFormaPagamento;
    TFloatEdt *EdtValor;
    QLineEdit *EdtObservacoes;
    QPushButton *btnAdicionar, *btnRemover, *btnOK, *btnCancelar;
    QTreeWidget *LSV;
    QLabel *LblValorTotal, *LblValorRestante;

    void btnAdicionarClick();
    void btnRemoverClick();
    QList<DocumentoCliniTavoro> Documentos() const;

    using Dialogo = std::function<bool(QWidget *pai, util::Dinheiro vlTotal, QList<DocumentoCliniTavoro> &docs)>;
    static Dialogo &Fabrica();

protected:
    void FormShow() override;

private:
    void MostraValores();
};

} // namespace cashdesk
