#pragma once
// The attendant's convalescent-material lookup: items of type 4 in stock at the chosen places, kinds of
// place and items, and, when a number of days is chosen, the rented units due back within the smallest of
// them (the late ones too, unless `semAtrasadas`). Keys travel as bound arrays.
#include <QList>
#include <QString>
#include <QVariant>

namespace convenios {

struct TCartaoMaterial {
    int idItemLocal = 0;
    QString nmItem, nmLocal, Tipo;
    double Quantidade = 0, vlLocacao = 0;
    QVariant Dias;   // null for stock
};

struct TFiltroMaterial {
    QList<int> locais, tiposLocal, itens, dias;
    bool semAtrasadas = false;
};

QList<TCartaoMaterial> CartoesMaterial(const TFiltroMaterial &f);

// "Quantidade: q      Local: place" and "Valor para locação: R$ v        A Retornar em d dias." / "Em Estoque".
QString LinhaQuantidade(const TCartaoMaterial &c);
QString LinhaValor(const TCartaoMaterial &c);

} // namespace convenios
