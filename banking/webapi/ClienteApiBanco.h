#pragma once
#include "banking/webapi/BoletoPix.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class TIniFile;

namespace db {
class Connection;
}

namespace webapi {

// Addresses and identities of the banks' APIs, from the section [APIsBancarias] of "Config.ini":
//   UrlTokenItau, UrlPixItau (base ending in "/pix_recebimentos_conciliacoes/v2"), FluxoItau (x-itau-flowID),
//   ClienteItauPix (client id of the Itaú PIX client's credential row), UrlTokenBV, UrlBaseBV,
//   CertificadoCA (PEM of an authority to trust besides the system's), TempoLimite (seconds).
struct ConfigApis {
    QString urlTokenItau, urlPixItau, fluxoItau, clienteItauPix;
    QString urlTokenBV, urlBaseBV;
    QString certificadoCA;
    int tempoLimiteMs = 60000;
};
ConfigApis lerConfigApis(const TIniFile *ini);

// One API client's credential row: the secret and the private key stay in memory only.
struct Credencial {
    int idToken = 0;
    QString clientId, secret;
    QByteArray certificado, chave;   // PEM
};
// Reads the row; throws when it does not exist.
Credencial lerCredencial(int idToken, db::Connection *c = nullptr);
// The row of a client id; throws when there is none.
Credencial lerCredencialDoCliente(const QString &clientId, db::Connection *c = nullptr);

// A token of the credential that has more than 10 seconds left, or a new one from the bank (then stored).
// Empty when the bank refused; the reason in *erro. Transport failures and an answer without a numeric
// "expires_in" throw.
QString obtemTokenAPI(const Credencial &cred, const QString &urlToken, bool comCertificado, const ConfigApis &cfg,
                      QString *erro = nullptr, db::Connection *c = nullptr);

// Registers a boleto with PIX at the Itaú API (token, key and identity of `cred`); PostResult, PostError and
// the answer fields of `b` tell the outcome. Transport failures throw.
void registraBoletoItauAPI(BoletoPix &b, const QString &token, const Credencial &cred, const ConfigApis &cfg,
                           const QDate &emissao, bool comSacadorAvalista);
// Registers a BV title; the answer's "boletoPagamento", "pix" and "qrCode" are required (throws without them).
void registraBoletoBVAPI(BoletoPix &b, const QString &token, const ConfigApis &cfg, const QDateTime &emissao);
// Sends the write-off instruction of a BV title; true when the bank answered "codigo" 0, else the reason in *erro.
bool cancelaBoletoBVAPI(const QString &cdEmpresa, const QString &nossoNumero10, const QString &token,
                        const ConfigApis &cfg, QString *erro);

} // namespace webapi
