#pragma once
#include <QString>

// Rules of the address registries: the CEP text and the duplicate checks of cities, neighbourhoods and streets.
// Parents are matched by the names the form shows; only the place's own name ignores case and accents.
class TEnderecos {
public:
    static const QString MascaraCEPVazia;   // "     -   "
    static const QString MsgCEPIncorreto;

    // "99999-999", or the empty mask; never "00000-000".
    static bool CEPValido(const QString &cdCEP);

    // Whether a save must look for duplicates and similar names: always when including, and when altering
    // only after the name changed beyond letter case.
    static bool NomeMudou(bool incluindo, const QString &nmDigitado, const QString &nmCarregado);

    // Duplicate messages (empty when the name is free).
    static QString CidadeDuplicada(bool incluindo, const QString &nmCidade, const QString &nmEstado, const QString &sgEstado);
    static QString BairroDuplicado(bool incluindo, const QString &nmBairro, const QString &nmCidade, const QString &nmEstado,
                                   const QString &sgEstado);
    static QString LogradouroDuplicado(bool incluindo, const QString &nmLogradouro, const QString &nmBairro,
                                       const QString &nmCidade, const QString &nmEstado, const QString &sgEstado);

    // Contract-entry mode: name, neighbourhood or district, and city are required (empty when fine).
    static QString ValidaCadastroContrato(const QString &nmLogradouro, const QString &nmBairro, const QString &nmDistrito,
                                          const QString &nmCidade);
};
