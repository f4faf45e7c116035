#pragma once
#include "core/ui/EdtNumerico.h"

// Edit for whole numbers; Valor always holds the last valid number.
class TIntegerEdt : public TEdtNumerico {
    Q_OBJECT
    Q_PROPERTY(int Valor READ Valor WRITE setValor)
public:
    explicit TIntegerEdt(QWidget *parent = nullptr);
    int Valor() const { return FValor; }
    void setValor(int v);
protected:
    QString Normaliza(const QString &texto) override;
    QString TextoDoValor() const override { return QString::number(FValor); }
private:
    int FValor = 0;
};
