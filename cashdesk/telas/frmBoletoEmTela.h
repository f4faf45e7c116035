#pragma once
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// An invoice's boleto shown at the desk: the cashier either takes the boleto itself on the card machine
// (OK) or takes the booklet page and settles the invoice (Cancel). Enter or Space only remind the cashier
// to choose. It frees itself when closed.
class TfrmBoletoEmTela : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBoletoEmTela(QWidget *parent = nullptr);
    QLabel *lblBanco, *lblReferencia, *lblValorFatura, *lblValorBoleto, *lblValorBoletoTitulo, *lblVencimento,
        *lblLinhaDigitavel, *imgCodBarras;
    QString cdCodBarras;
    QPushButton *btnReceberCarne, *btnReceberBoleto, *btnAlerta;

    // The Interleaved 2 of 5 picture of a digit string: "0000", the pairs (a last odd digit is left out),
    // "100"; "0" one pixel, "1" three, bars in odd positions, white elsewhere.
    static QImage DesenhaCodBarras(const QString &digitos, int altura);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_mostrado = false;
};
