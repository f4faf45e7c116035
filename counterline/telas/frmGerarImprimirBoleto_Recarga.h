#pragma once
// "Gerar e Imprimir Boleto": the open top-ups of chosen branches of an administrative branch billed by a new
// Itaú boleto, and the line's boletos of a period listed, released after their remittance and printed.
#include "core/frmSimples.h"
#include "counterline/boletos/BoletoOndrela.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TfrmGerarImprimirBoleto_Recarga : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarImprimirBoleto_Recarga(QWidget *parent = nullptr);

    QComboBox *cbbFilialAdm;
    QListWidget *clbFiliais;
    QCheckBox *chkTodas;
    QLineEdit *edtValorAcumulado, *edtQtdRecargas;
    QPushButton *btnGerarBoleto;
    QLineEdit *edtDe, *edtAte;
    QPushButton *btnListar, *btnVisualizar;
    QTreeWidget *lvBoletos;

    // The ticked branches, or every listed one when none is ticked (empty: the list is empty).
    QList<int> FiliaisSelecionadas();
    void MontaFiliaisAdm();
    void MontaFiliais();
    void CalculaTotais();
    void btnGerarBoletoClick();
    void btnListarClick();
    void btnVisualizarClick();
    void Lista(const QDate &de, const QDate &ate);

protected:
    void FormShow() override;

private:
    ondrela::RecargasAbertas m_totais;
};
