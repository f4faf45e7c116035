#pragma once
#include "booklets/impressao/ImpressaoBoleto.h"
#include "core/frmSimples.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace report { class Report; }

// "Impressão de Boleto": the unified boletos of one plan contract for a range of months, whatever bank
// issued each; printing (or previewing) marks them printed and writes the contract's history.
class TfrmImpBoleto : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpBoleto(QWidget *parent = nullptr);

    QLineEdit *EdtCdContrato, *EdtVencimentoInicio, *EdtVencimentoFim;
    QCheckBox *chbBoletoGrande, *chbBoletoPago, *chbFaturaPaga, *chbBoletoCancelado;
    QPushButton *btnVisualizar, *btnImprimir;

    bool flPermissaoImpressaoSemHistorico = false;
    QDate dtIni, dtFim;
    QString dsHitoricoImpressao;       // empty: "IMPRESSÃO DE BOLETO"
    bool flSolicitacaoUsuario = false;

    std::function<void(report::Report &)> Imprime, Visualiza;

    void btnImprimirClick();
    void btnVisualizarClick();
    // False when nothing was printed.
    bool ImprimeBoletoUnificado(bool Visualiza);

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
