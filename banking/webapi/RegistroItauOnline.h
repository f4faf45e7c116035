#pragma once
#include "banking/webapi/ClienteApiBanco.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// The online step of the Itaú boleto routine: after the boleto and its "PX" queue row are committed, the
// boleto is registered with its PIX QR code at the Itaú API; the routine then records the answer or turns
// the row back into an unsent "01".
namespace webapi {

// What the Itaú boleto routine hands to the online step.
struct DadosBoletoItau {
    int idBoleto = 0;
    int idFatura = 0;
    QString agencia;          // 4 digits, no check digit
    QString conta;            // "12345-6"
    QString carteira;         // 3 digits
    QString chavePix;
    int nnEspecieDoc = 0;
    qint64 nossoNumero = 0;   // the sequence number
    util::Dinheiro valor;
    QDate vencimento;
    bool pessoaFisica = true;
    QString cpfCnpj, nome, numero;
    QString endereco, bairro, cidade, uf, cep;
    QString instrucao1;
};

// The bank's answer: when registrado, its QR code, QR location, formatted line and barcode replace the
// computed ones; otherwise erro says why (refusal, time-out, missing credential).
struct RespostaRegistro {
    bool registrado = false;
    QString codQrcode, codUrlQrCode, linhaDigitavel, codigoBarras;
    QString erro;
};

// The answer a registration left in the boleto's record: registrado and erro from the post, and its codes.
RespostaRegistro RespostaDoBanco(const BoletoPix &b);

// The record the Itaú API takes for a boleto of the Itaú routine.
BoletoPix boletoPixItau(const DadosBoletoItau &d);
// Obtains the PIX client's token (client id from the settings) and registers the boleto; never throws.
RespostaRegistro registraBoletoItauOnline(const DadosBoletoItau &d, const ConfigApis &cfg, const QDate &emissao,
                                          db::Connection *c = nullptr);

// The queue row of a boleto after the online step: "PX" with file 1 when the bank registered it; otherwise
// an unsent "01" (no file) so that the next remittance file carries it.
struct MovimentoFila {
    QString cdMovimento;
    QVariant idArquivoRemessa;
};
MovimentoFila movimentoAposRegistro(bool registrado);

// The online step of a boleto already committed with its "PX" row, outside any transaction: registra()
// calls the bank; when it registered, grava() records the answer on the boleto. When the bank did not
// register it, or anything here throws, desfaz() takes the row back (to the remittance queue, or removes
// the boleto where the routine keeps nothing of a failed registration); the answer tells the reason.
RespostaRegistro concluiRegistroOnline(const std::function<RespostaRegistro()> &registra,
                                       const std::function<void(const RespostaRegistro &)> &grava,
                                       const std::function<void()> &desfaz);

} // namespace webapi
