#pragma once
// The partner search: partners with an agreement in force today that have any of the chosen specialities,
// any of the chosen priced (active) services and a place in any of the chosen cities; an empty group
// applies no condition. The keys travel as bound arrays.
#include <QList>
#include <QPair>
#include <QString>

namespace convenios {

struct TFiltroBusca {
    QList<int> cidades, especialidades, servicos;
};

// (key, name) of the partners found, by name.
QList<QPair<int, QString>> BuscaConveniados(const TFiltroBusca &f);

} // namespace convenios
