#pragma once
#include <QLineEdit>

// Edit for decimal numbers with a decimal comma and at most two decimals: "3," shows "3,00",
// "3,456" becomes 3,46. Valor always holds the last valid number.
class TFloatEdt : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Valor READ Valor WRITE setValor)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
public:
    explicit TFloatEdt(QWidget *parent = nullptr);
    double Valor() const { return FValor; }
    void setValor(double v);
signals:
    void OnChange();
protected:
    void focusOutEvent(QFocusEvent *e) override;
private:
    void Change();
    double FValor = 0;
    bool m_ajustando = false;
};

// "############0.00" / "############0.0" in the Brazilian form.
QString FormataDecimal(double v, int casas);
