#pragma once
// Settings of the electronic signature, section "AssinaturaEletronica" of "Config.ini":
//   UrlClickSign            HTTPS address of the ClickSign API
//   TokenClickSign          ClickSign access token of the sends
//   TokenDownloadClickSign  ClickSign access token of the downloads (the send token when empty)
//   UrlForSign              HTTPS address of the ForSign API
//   ChaveForSign            ForSign API key
//   UrlWhatsapp             address of the WhatsApp Web send page
//   UsuariosPlataforma      user ids (separated by commas) who may choose the service
//   CaixaPostal / SenhaCaixaPostal  the signature department's mailbox and its password
//   CertificadoCA           PEM of an authority of the services' certificates outside the system's store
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
    // The settings of the running program.
    static ConfigAssinatura doPrograma();
    // Extra authorities to trust (empty without CertificadoCA).
    QList<QSslCertificate> autoridades() const;
    bool escolhePlataforma(int idUsuario) const { return usuariosPlataforma.contains(idUsuario); }
    // The text with every key and token of these settings masked (for any message or log).
    QString semSegredos(QString texto) const;
};

} // namespace assinatura
