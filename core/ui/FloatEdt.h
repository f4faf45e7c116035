#pragma once
#include "core/ui/EdtNumerico.h"

// Edit for decimal numbers with a decimal comma and at most two decimals: "3," shows "3,00",
// "3,456" becomes 3,46. Valor always holds the last valid number.
class TFloatEdt : public TEdtNumerico {
    Q_OBJECT
    Q_PROPERTY(double Valor READ Valor WRITE setValor)
public:
    explicit TFloatEdt(QWidget *parent = nullptr);
    double Valor() const { return FValor; }
    void setValor(double v);
protected:
    QString Normaliza(const QString &texto) override;
    QString TextoDoValor() const override;
    int CursorApos(const QString &novo, int cursor) const override;
private:
    double FValor = 0;
};

// "############0.00" / "############0.0" in the Brazilian form.
QString FormataDecimal(double v, int casas);
