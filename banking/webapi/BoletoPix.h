#pragma once
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace webapi {

// One boleto on its way through a bank's registration API, and what the bank answered.
struct BoletoPix {
    bool flSimulacao = false;            // ask the bank for a simulation only
    QString CpfCnpjEmissor;              // CNPJ of the account holder (BV)
    QString CdEmpresa;                   // the bank's agreement number of the account (BV), digits
    QString IdBeneficiario;              // beneficiary code at the bank (Itaú)
    QString IdBoleto, IdFatura;
    QString CdCarteira, CdEspecie;
    QString CdChavePIX;
    QString SeuNumero, NossoNumero;
    util::Dinheiro ValorNominal;
    QDate DataVencimento;
    QString TipoPessoa;                  // "F" natural person, else legal person
    QString CpfCnpj, Nome;
    QString Endereco, Numero, Bairro, Cidade, UF, CEP;
    QString Linha1, Linha2;
    QString NomeSacadorAvalista;         // the guarantor named on a BV title (empty: none)
    // Answer
    QString CodQrcode, CodUrlQrCode;
    QString LinhaDigitavelNumerica, LinhaDigitavelFormatada, CodigoBarras;
    bool PostResult = false;
    QString PostError;
};

// The second message line of every online registration.
extern const char *const kLinha2Padrao;

} // namespace webapi
