#pragma once
// The attendant's partner lookup: one card per partner, agreement in force today, speciality and address,
// restricted to the chosen specialities and cities (bound as arrays; an empty group restricts nothing).
#include <QList>
#include <QString>

namespace convenios {

struct TCartaoConveniado {
    int idConveniado = 0;
    QString nmConveniado, nmEspecialidade, nmLogradouro, nnEndereco, nmBairro, nmCidade, sgEstado, dsComplemento,
        dsTelefone1, dsTelefone2, nmContato1, nmContato2;
};

QList<TCartaoConveniado> CartoesConveniados(const QList<int> &especialidades, const QList<int> &cidades);

// The card's lines: "Especialidade: ...", "Endereço: street, number - neighbourhood - city - state" and
// "Telefone: " with phone 1, phone 2 and the first contact, each only when not blank, joined by " / ".
QString LinhaEspecialidade(const TCartaoConveniado &c);
QString LinhaEndereco(const TCartaoConveniado &c);
QString LinhaTelefone(const TCartaoConveniado &c);

} // namespace convenios
