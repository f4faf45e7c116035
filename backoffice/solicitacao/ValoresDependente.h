#pragma once
#include <QDate>
#include <QString>

namespace backoffice {

// The values of one dependant or beneficiary, as the contract holds them or as they were typed.
struct ValoresDependente {
    QString nome;
    QDate nascimento, falecimento, adesao;   // invalid: none
    QString rg;
    QString cpf;                             // digits only
    int idParentesco = 0;
    QString dsParentesco;
    bool adicional = false;
    QString telefones;                       // trimmed
    QString sms;                             // digits only; empty when none
    int idDependenteSuperior = 0;            // 0: none
    QString nmDependenteSuperior;
    // beneficiaries of a coverage
    int idCobertura = 0;
    QString nmCobertura;
    QString porcentagem;                     // exact decimal with a point ("12.5"); empty when none
    bool somenteCobertura = false;
    int idResponsavel = 0;                   // -1: the new insured person typed on the insured-person tab
    QString nmResponsavel;

    bool operator==(const ValoresDependente &) const = default;
};

} // namespace backoffice
