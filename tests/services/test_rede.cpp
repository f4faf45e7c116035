// HTTP client on the project's test server, and SMTP against a real local mail server.
#include <gtest/gtest.h>
#include "core/net/HttpClient.h"
#include "core/net/SmtpClient.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

TEST(ClienteHttp, MetodosCorposECabecalhos)
{
    HttpTestServer srv([](const HttpTestRequest &r) {
        HttpTestResponse resp;
        resp.contentType = "application/json";
        resp.body = "{\"metodo\":\"" + r.method + "\"}";
        return resp;
    });
    const QUrl base(srv.baseUrl() + QStringLiteral("/api"));

    net::HttpResponse r = net::HttpClient::postJson(base, QJsonDocument(QJsonObject{{QStringLiteral("nome"), QStringLiteral("João")}}));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.json().object().value(QStringLiteral("metodo")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(srv.requests().last().headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(srv.requests().last().body, QByteArray("{\"nome\":\"Jo\xc3\xa3o\"}"));

    r = net::HttpClient::postForm(base, {{QStringLiteral("a b"), QStringLiteral("x&y=z")}, {QStringLiteral("c"), QStringLiteral("ç")}});
    EXPECT_EQ(srv.requests().last().body, QByteArray("a%20b=x%26y%3Dz&c=%C3%A7"));
    EXPECT_EQ(srv.requests().last().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));

    r = net::HttpClient::put(base, "abc", "text/plain");
    EXPECT_EQ(srv.requests().last().method, QByteArray("PUT"));
    EXPECT_EQ(srv.requests().last().body, QByteArray("abc"));
    r = net::HttpClient::del(base);
    EXPECT_EQ(srv.requests().last().method, QByteArray("DELETE"));
    r = net::HttpClient::head(base);
    EXPECT_EQ(srv.requests().last().method, QByteArray("HEAD"));
    EXPECT_EQ(r.status, 200);

    net::HttpRequest req;
    req.url = base;
    req.setHeader("Authorization", "Bearer x");
    req.setHeader("authorization", "Bearer y");
    r = net::HttpClient::send(req);
    EXPECT_EQ(srv.requests().last().headers.value("authorization"), QByteArray("Bearer y"));
}

TEST(ClienteHttp, MultipartComArquivoECampos)
{
    HttpTestServer srv([](const HttpTestRequest &) { return HttpTestResponse{}; });
    QByteArray binario("\x00\x01\xff\r\n--x", 8);
    qint64 total = 0;
    net::HttpRequest req;
    req.method = QStringLiteral("POST");
    req.url = QUrl(srv.baseUrl() + QStringLiteral("/upload"));
    req.setMultipart({{"File", binario, QStringLiteral("relatório \"1\".pdf"), "application/pdf"},
                      {"dsCaminho", "pasta/sub", QString(), QByteArray()}});
    req.progress = [&](qint64 feito, qint64) { total = qMax(total, feito); };
    const net::HttpResponse r = net::HttpClient::send(req);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const HttpTestRequest got = srv.requests().last();
    const QByteArray tipo = got.headers.value("content-type");
    ASSERT_TRUE(tipo.startsWith("multipart/form-data; boundary="));
    const QByteArray fronteira = "--" + tipo.mid(tipo.indexOf('=') + 1);
    const QList<QByteArray> partes = got.body.split('\n');
    EXPECT_TRUE(got.body.startsWith(fronteira + "\r\n"));
    EXPECT_TRUE(got.body.contains("Content-Disposition: form-data; name=\"File\"; filename=\"relat\xc3\xb3rio %221%22.pdf\"\r\n"
                                  "Content-Type: application/pdf\r\n\r\n" + binario + "\r\n" + fronteira));
    EXPECT_TRUE(got.body.contains("name=\"dsCaminho\"\r\n\r\npasta/sub\r\n"));
    EXPECT_TRUE(got.body.endsWith(fronteira + "--\r\n"));
    EXPECT_GT(total, 0);
}

TEST(ClienteHttp, TempoEsgotadoEServidorForaDoAr)
{
    HttpTestServer srv([](const HttpTestRequest &) {
        HttpTestResponse r;
        r.delayMs = 3000;
        return r;
    });
    QElapsedTimer t;
    t.start();
    net::HttpRequest req;
    req.url = QUrl(srv.baseUrl());
    req.timeoutMs = 400;
    net::HttpResponse r = net::HttpClient::send(req);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Tempo esgotado"))) << r.error.toStdString();
    EXPECT_LT(t.elapsed(), 2500);

    r = net::HttpClient::get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(testsupport::freePort())), 5000);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
}

// Reads a stored message with Python's own mail parser: decoded subject, addresses, body and attachments.
static QStringList lerMensagem(const QString &arquivo)
{
    QProcess p;
    p.start(testsupport::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import email, email.policy, sys, hashlib\n"
                            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                            "print(m['Subject']); print(m['From']); print(m['To'])\n"
                            "print(m.get_body(('html', 'plain')).get_content().strip())\n"
                            "for a in m.iter_attachments(): print(a.get_filename(), a.get_content_type(), "
                            "hashlib.md5(a.get_content()).hexdigest())\n"),
             arquivo});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ClienteSmtp, MensagemHtmlComAnexoChegaAoServidor)
{
    QTemporaryDir dir;
    const QString caixa = dir.path() + QStringLiteral("/caixa");
    auto smtp = testsupport::startSmtp(caixa);
    ASSERT_TRUE(smtp && smtp->started()) << (smtp ? smtp->log().toStdString() : std::string("sem aiosmtpd"));

    net::Email e;
    e.de = QStringLiteral("pagamentos@grupo.exemplo");
    e.nomeDe = QStringLiteral("Setor de Pagamentos");
    e.para = {QStringLiteral("cliente@exemplo.com")};
    e.cco = {QStringLiteral("copia@exemplo.com")};
    e.assunto = QStringLiteral("Boleto de março – contrato 123");
    e.corpo = QStringLiteral("<html><body><p>Olá, segue o boleto.</p></body></html>");
    QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(5000, '\xAB');
    e.anexos << net::EmailAnexo{QStringLiteral("Boleto março.pdf"), pdf, "application/pdf"};

    net::SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = smtp->port();
    c.tls = net::SmtpConfig::Nenhum;
    const net::SmtpResult r = net::SmtpClient::enviar(c, e);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    ASSERT_EQ(msgs.size(), 1);
    const QStringList m = lerMensagem(caixa + QStringLiteral("/new/") + msgs.first());
    ASSERT_EQ(m.size(), 5) << m.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m[0], e.assunto);
    EXPECT_EQ(m[1], QStringLiteral("Setor de Pagamentos <pagamentos@grupo.exemplo>"));
    EXPECT_EQ(m[2], QStringLiteral("cliente@exemplo.com"));
    EXPECT_EQ(m[3], e.corpo);
    EXPECT_EQ(m[4], QStringLiteral("Boleto março.pdf application/pdf ") +
                        QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex()));
}

TEST(ClienteSmtp, StartTlsExigidoNaoCaiParaTextoPuro)
{
    QTemporaryDir dir;
    auto smtp = testsupport::startSmtp(dir.path() + QStringLiteral("/caixa"));
    ASSERT_TRUE(smtp && smtp->started());
    net::Email e;
    e.de = QStringLiteral("a@exemplo.com");
    e.para = {QStringLiteral("b@exemplo.com")};
    e.assunto = QStringLiteral("x");
    net::SmtpConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = smtp->port();   // this server offers no STARTTLS
    net::SmtpResult r = net::SmtpClient::enviar(c, e);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/caixa/new")).entryList(QDir::Files).isEmpty());

    c.port = testsupport::freePort();
    c.tls = net::SmtpConfig::Nenhum;
    QElapsedTimer t;
    t.start();
    r = net::SmtpClient::enviar(c, e);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_LT(t.elapsed(), 12000);
}


// A one-answer HTTPS server on the test's own thread (the synchronous client's wait serves it).
struct ServidorTls {
    QSslServer server;
    QString clienteVisto;
    ServidorTls(const testsupport::TestCertificates &c, bool exigeCliente)
    {
        QSslConfiguration cfg = QSslConfiguration::defaultConfiguration();
        QFile crt(c.serverCert), key(c.serverKey);
        crt.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        cfg.setLocalCertificate(QSslCertificate(crt.readAll()));
        cfg.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        cfg.setCaCertificates(QSslCertificate::fromPath(c.caCert));
        cfg.setPeerVerifyMode(exigeCliente ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
        server.setSslConfiguration(cfg);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [this] {
            while (auto *s = static_cast<QSslSocket *>(server.nextPendingConnection())) {
                QObject::connect(s, &QSslSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    clienteVisto = s->peerCertificate().subjectInfo(QSslCertificate::CommonName).value(0);
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())); }
};

TEST(ClienteHttp, CertificadosTlsSempreVerificadosECertificadoDeCliente)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir dir;
    testsupport::TestCertificates c;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path(), c, &erro)) << erro.toStdString();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(c.caCert);

    ServidorTls srv(c, false);
    net::HttpRequest req;
    req.url = srv.url();
    req.timeoutMs = 10000;
    net::HttpResponse r = net::HttpClient::send(req);
    EXPECT_FALSE(r.ok()) << "an unknown authority is refused";
    EXPECT_EQ(r.status, 0);
    req.caCertificates = ca;
    r = net::HttpClient::send(req);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.body, QByteArray("ok"));

    ServidorTls banco(c, true);
    req.url = banco.url();
    r = net::HttpClient::send(req);
    EXPECT_FALSE(r.ok()) << "the server asks for a client certificate";
    QFile crt(c.clientCert), key(c.clientKey);
    crt.open(QIODevice::ReadOnly);
    key.open(QIODevice::ReadOnly);
    req.clientCertificate = QSslCertificate(crt.readAll());
    req.clientKey = QSslKey(key.readAll(), QSsl::Ec);
    r = net::HttpClient::send(req);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(banco.clienteVisto, QStringLiteral("quorvane-cliente"));
}

TEST(ClienteSmtp, StartTlsComAutoridadePropria)
{
    QTemporaryDir dir;
    testsupport::TestCertificates c;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + QStringLiteral("/tls"), c, &erro)) << erro.toStdString();
    const QString caixa = dir.path() + QStringLiteral("/caixa");
    auto smtp = testsupport::startSmtp(caixa, c.serverCert, c.serverKey);
    ASSERT_TRUE(smtp && smtp->started()) << smtp->log().toStdString();
    net::Email e;
    e.de = QStringLiteral("a@exemplo.com");
    e.para = {QStringLiteral("b@exemplo.com")};
    e.assunto = QStringLiteral("Com TLS");
    e.corpo = QStringLiteral("<p>x</p>");
    net::SmtpConfig cfg;
    cfg.host = QStringLiteral("127.0.0.1");
    cfg.port = smtp->port();
    net::SmtpResult r = net::SmtpClient::enviar(cfg, e);
    EXPECT_FALSE(r.ok) << "the server's certificate comes from an authority nobody trusts";
    cfg.caFile = c.caCert;
    r = net::SmtpClient::enviar(cfg, e);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(lerMensagem(caixa + QStringLiteral("/new/") + msgs.first()).value(0), QStringLiteral("Com TLS"));
}
