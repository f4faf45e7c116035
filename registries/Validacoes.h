#pragma once
#include <QDate>
#include <QString>

// Validators of typed registry data (bare digits for CPF, CNPJ and mobile numbers).
class TValidacoes {
public:
    static QString RetornaNumeros(const QString &Texto);
    // Exactly 11 digits, not all equal, with both check digits right.
    static bool ValidaCPF(const QString &cpf);
    // Exactly 14 digits, not all equal, with both check digits right.
    static bool ValidaCNPJ(const QString &cnpj);
    static bool ValidaEmail(const QString &email);
    // "dd/mm/yyyy"; when the date is optional a text without any digit (an empty mask) also passes.
    static bool ValidaData(const QString &Data, bool DataObrigatoria);
    // The date of a "dd/mm/yyyy" text, or a null date when the text has no digit or is not a date.
    static QDate Data(const QString &Texto);
};
