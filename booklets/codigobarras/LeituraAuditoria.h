#pragma once
#include <QString>

// What the fee audits read from a scanned code: the contract (or sale) code and the reference to look
// for in the list of settled invoices.
namespace codigobarras {

struct LeituraAuditoria {
    QString erroFormato;   // refused before anything else (length of the plan codes, digits): nothing searched
    QString aviso;         // told first, then the search runs with what was decoded (possibly nothing)
    QString cdContrato;    // leading zeros dropped
    QString cdReferencia;
    bool boletoBancario = false;   // 44 digits: the boleto tables give contract and reference
};

// Plan fees: 14 digits (code 3-8, month 9-10, year 11-14), 16 digits (code 3-10, month 11-12,
// year 13-16) or a 44-digit bank barcode.
LeituraAuditoria LeAuditoriaPlano(const QString &codigo);

// Cemetery fees, by the kind prefix (first two digits): 01 (16 digits), 10 (14 digits), 11 and 12
// (12 digits, reference = the instalment number in 10-12). Another prefix decodes nothing.
LeituraAuditoria LeAuditoriaCemiterio(const QString &codigo);

} // namespace codigobarras
