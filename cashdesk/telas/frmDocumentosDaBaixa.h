#pragma once
#include "cashdesk/baixa/DocumentosDaBaixa.h"
#include "core/frmSimples.h"
#include "core/util/Dinheiro.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class TFloatEdt;

namespace cashdesk {

// How the client paid: the documents (card, deposit, PIX, ...) that split the settlement's total; what
// they leave is paid in cash. It writes nothing: the settlement records the documents with its first
// invoice.
class TfrmDocumentosDaBaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmDocumentosDaBaixa(QWidget *parent = nullptr);
    ~TfrmDocumentosDaBaixa() override;

    util::Dinheiro vlTotal;   // total of the ticked invoices, set before showing

    // The documents added, in the list's order.
    QList<DocumentoDaBaixa> Documentos() const { return m_documentos; }
    util::Dinheiro vlRestanteAtual() const { return vlRestante; }

    QComboBox *CmbFormaPagamento, *CmbBancoDeposito;
    TFloatEdt *EdtValor;
    QLineEdit *EdtObservacoes, *edtDtDeposito, *edtNmDepositante, *edtAutenticacao, *edtCartao;
    QWidget *pnlDadosDepositante, *pnlCartao;
    QTreeWidget *LSV;
    QLabel *LblValorTotal, *LblValorRestante;
    QPushButton *btnAdicionar, *btnRemover, *btnCancelar, *btnOK;

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    void CmbFormaPagamentoChange();
    void btnAdicionarClick();
    void btnRemoverClick();
    void LSVEnter();
    void MostraValores();
    void Recusa(const QString &texto, QWidget *campo);

    util::Dinheiro vlRestante;
    QList<TipoPagamentoDaBaixa> m_tipos;
    QList<DocumentoDaBaixa> m_documentos;
    bool m_montado = false;
};

} // namespace cashdesk
