#pragma once
#include "banking/webapi/ClienteApiBanco.h"
#include "banking/webapi/RegistroItauOnline.h"

#include <QByteArray>
#include <QString>

// Online registration of a cemetery boleto with PIX at the Santander collection web service.
namespace webapi {

// The twenty fields the service takes, in its order.
struct TBoleto {
    QString CONVENIO_COD_BANCO, CONVENIO_COD_CONVENIO, PAGADOR_TP_DOC, PAGADOR_NUM_DOC, PAGADOR_NOME, PAGADOR_ENDER,
        PAGADOR_BAIRRO, PAGADOR_CIDADE, PAGADOR_UF, PAGADOR_CEP, TITULO_NOSSO_NUMERO, TITULO_SEU_NUMERO,
        TITULO_DT_VENCTO, TITULO_DT_EMISSAO, TITULO_ESPECIE, TITULO_VL_NOMINAL, TITULO_QT_DIAS_BAIXA,
        TITULO_TIPO_CHAVE_DICT, TITULO_COD_CHAVE_DICT, MENSAGEM;
};

// The service's fields of one boleto (the postal code as written on the boleto).
struct DadosPixSantander {
    QString convenio;
    bool pessoaFisica = true;
    QString cpfCnpj, nome, endereco, numero, bairro, cidade, uf, cep;
    QString nossoNumeroImpresso, nnDocumento;
    QDate vencimento, emissao;
    util::Dinheiro valor;
    int tipoChavePix = 0;
    QString chavePix, mensagemPix;
};
TBoleto boletoSantander(const DadosPixSantander &d);

// The fields, each cut to its length, cleaned and percent-encoded, joined by "," after the service's address.
QString enderecoRegistroSantander(const QString &urlServico, const TBoleto &b);

// Sends the registration (POST over HTTPS, no body) and reads "codQrcode", "codUrlQrcode", "linDig", "cdBarra".
// Throws on a transport failure, a refusal, an answer without those members or an empty QR code.
RespostaRegistro registraPixSantander(const QString &urlServico, const TBoleto &b, const ConfigApis &cfg);

} // namespace webapi
