#pragma once
#include "cashdesk/baixa/BaixaLoteamento.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TFloatEdt;

namespace cashdesk {

// "Registro de Documento da Baixa": the documents that pay a land-lot settlement, up to its total.
class TfrmBaixaDocumentoLoteamento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmBaixaDocumentoLoteamento(QWidget *parent = nullptr);

    util::Dinheiro vlTotal, vlLancado, vlRestate;
    QComboBox *cbbFormaPagamento;
    TFloatEdt *EdtValor;
    QLineEdit *EdtObservacoes;
    QPushButton *btnAdicionar, *btnGravar, *btnCancelar;
    QTreeWidget *lvDocumentos;
    QLabel *lblTotal, *lblRegistrado;

    void btnAdicionarClick();
    void btnGravarClick();
    // The documents listed.
    QList<DocumentoLoteamento> Documentos() const;

    // Shows the dialog for a total: true with the documents when it closes with OK.
    using Dialogo = std::function<bool(QWidget *pai, util::Dinheiro vlTotal, QList<DocumentoLoteamento> &docs)>;
    static Dialogo &Fabrica();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MostraTotais();
};

} // namespace cashdesk
