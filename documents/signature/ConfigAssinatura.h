#pragma once
// Settings of the electronic signature, section "AssinaturaEletronica" of "Config.ini":
//   UrlClickSign            HTTPS address of the ClickSign API
//   UrlForSign              HTTPS address of the ForSign API
//   UrlWhatsapp             address of the WhatsApp Web send page
//   UsuariosPlataforma      user ids (separated by commas) who may choose the service
//   CaixaPostal              the signature department's mailbox
//   CertificadoCA           PEM of an authority of the services' certificates outside the system's store
// The secrets are the server's (net::Segredo of the same section): TokenClickSign (the sends' ClickSign
// token), TokenDownloadClickSign (the downloads'; the send token when empty), ChaveForSign (the ForSign API
// key) and SenhaCaixaPostal (the mailbox's password).
// None has a default: a missing value stops what needs it with a message.
#include <QList>
#include <QSslCertificate>
#include <QString>

class TIniFile;

namespace assinatura {

struct ConfigAssinatura {
    QString urlClickSign, tokenClickSign, tokenDownloadClickSign;
    QString urlForSign, chaveForSign;
    QString urlWhatsapp;
    QList<int> usuariosPlataforma;
    QString caixaPostal, senhaCaixaPostal;
    QString certificadoCA;

    static ConfigAssinatura lerIni(const TIniFile *ini);
    // The message naming the first missing setting of ClickSign (the download token when `download`) or of
    // ForSign; empty when none is missing.
    QString FaltaClickSign(bool download = false) const;
    QString FaltaForSign() const;
    // The settings of the running program.
    static ConfigAssinatura doPrograma();
    // Extra authorities to trust (empty without CertificadoCA).
    QList<QSslCertificate> autoridades() const;
    bool escolhePlataforma(int idUsuario) const { return usuariosPlataforma.contains(idUsuario); }
    // The text with every key and token of these settings masked (for any message or log).
    QString semSegredos(QString texto) const;
};

} // namespace assinatura
