#pragma once
// Mail through an SMTP server (STARTTLS or implicit TLS, certificates verified) on libcurl.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace net {

struct SmtpConfig {
    enum Tls { Nenhum, StartTls, Implicito };
    QString host;
    int port = 587;
    QString user;
    QString password;
    Tls tls = StartTls;          // STARTTLS is required, not merely tried
    QString caFile;              // PEM of the authorities to trust instead of the system's (a private mail server)
    int connectTimeoutMs = 10000;
    int timeoutMs = 120000;
};

struct EmailAnexo {
    QString nome;                // file name shown to the reader
    QByteArray conteudo;
    QByteArray tipo = "application/octet-stream";
    static EmailAnexo doArquivo(const QString &caminho, bool *ok = nullptr);
};

struct Email {
    QString de;                  // sender address
    QString nomeDe;              // sender name (optional)
    QStringList para, cc, cco;
    QString responderPara;
    QString assunto;
    QString corpo;
    bool html = true;
    QList<EmailAnexo> anexos;
};

struct SmtpResult {
    bool ok = false;
    QString error;
    bool conexao = false;        // the failure came before the message: connection, TLS or login
};

class SmtpClient {
public:
    static SmtpResult enviar(const SmtpConfig &config, const Email &email);
    // The message as it goes on the wire (MIME, UTF-8, Base64 parts).
    static QByteArray montaMensagem(const Email &email, const QDateTime &quando = QDateTime::currentDateTime());
};

class CurlHandle;

// Several messages over one connection: one TLS session and one login for all of them. The connection
// opens with the first message and closes with the object (or after a connection failure, to be opened
// again by the next message).
class SessaoSmtp {
public:
    explicit SessaoSmtp(const SmtpConfig &config);
    ~SessaoSmtp();
    SessaoSmtp(const SessaoSmtp &) = delete;
    SessaoSmtp &operator=(const SessaoSmtp &) = delete;
    SmtpResult enviar(const Email &email);

private:
    SmtpConfig m_config;
    std::unique_ptr<CurlHandle> m_h;
};

} // namespace net
