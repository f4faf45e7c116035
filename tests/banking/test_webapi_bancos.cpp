// The banks' web-API clients against an HTTPS peer of our own that checks the client certificate.
#include "banking/Boletos.h"
#include "banking/webapi/ClienteApiBanco.h"
#include "banking/webapi/CorposRequisicao.h"
#include "banking/webapi/RegistroItauOnline.h"
#include "banking/webapi/SantanderCemiterio.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/net/HttpClient.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "tests/banking/PeerBanco.h"
#include "banking/regras/RegrasBoleto.h"
#include "banking/webapi/CalculoBoleto.h"
#include "banking/webapi/FinBoleto.h"
#include "banking/webapi/JsonOrdenado.h"
#include "banking/webapi/TextosApi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace webapi;

using namespace bancoteste;

namespace {

// Runs the bank API clients against PeerBanco, a local server that plays scripted answers and
// records requests, so a test can check both what the client returned and what it sent. roteiro()
// sets the answers per path before a call and pedidos() is read after it. ApisBancos stores
// credential row 1 and calls the client functions directly; BoletosDeConta adds accounts,
// addresses and an invoice and goes through boleto generation and cancellation down to the stored
// rows. The token kept in tbgTokenAPI is shared state: it decides whether a token request comes
// before the bank call.
class ApisBancos : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so missing test certificates
        // are reported here and not as odd TLS errors later.
        ASSERT_FALSE(certificados().caCert.isEmpty());
        // The id 990 is looked for later as the user of the queued movement.
        entraComo(990, QStringLiteral("cobranca"), {192900001});
        // The certificate and key are stored as text in the row itself. No token is given, so the
        // first call that needs one must ask the bank unless tokenValidoPor() runs before it.
        dono(QStringLiteral("insert into tbgTokenAPI (idToken, client_id, secret_id, dsCertFile, dsKeyFile)"
                                              " overriding system value values (1, 'itau-pix', 's3gredo', :c, :k)"),
                               {{QStringLiteral("c"), QString::fromUtf8(lerArquivo(certificados().clientCert))},
                                {QStringLiteral("k"), QString::fromUtf8(lerArquivo(certificados().clientKey))}});
    }

    // A statement run as the owner with bound values.
    void dono(const QString &texto, const QVariantMap &valores = {})
    {
        // Uses the owner's connection, not the logged-in user's. Values are bound, so the
        // multi-line certificate texts need no quoting.
        db::Query q(&ownerConnection());
        q.setSQL(texto);
        q.bind(valores);
        q.execSQL();
    }

    // Points the client at the peer of the current test, whose address is known once the peer is
    // running.
    ConfigApis config(const PeerBanco &p) const
    {
        ConfigApis c;
        c.urlTokenItau = p.url(QStringLiteral("/api/oauth/token"));
        c.urlPixItau = p.url(QStringLiteral("/pix_recebimentos_conciliacoes/v2"));
        c.fluxoItau = QStringLiteral("1A2B3C4D-0000-1111-2222-333344445555");
        // Must equal the client_id of credential row 1, because the online Itaú registration finds
        // its credential by this text.
        c.clienteItauPix = QStringLiteral("itau-pix");
        c.urlTokenBV = p.url(QStringLiteral("/auth/oauth/v2/token"));
        // Ends in a slash, and the client adds paths that start with one; this is why the scripted
        // BV paths contain "cobranca//boletos".
        c.urlBaseBV = p.url(QStringLiteral("/v1/atacado/cobranca/"));
        // The peer's server certificate is issued by the test authority and is refused without it.
        c.certificadoCA = certificados().caCert;
        c.tempoLimiteMs = 5000;
        return c;
    }

    // Sets the stored token to expire the given number of seconds from now. clock_timestamp() is
    // the real time of the update, not the start of its transaction, so the remaining life is not
    // shortened beforehand.
    void tokenValidoPor(int segundos, const QString &token = QStringLiteral("guardado"))
    {
        dono(QStringLiteral("update tbgTokenAPI set token = :t,"
                                              " dtToken = clock_timestamp()::timestamp + make_interval(secs => :s)"
                                              " where idToken = 1"),
                               {{QStringLiteral("t"), token}, {QStringLiteral("s"), segundos}});
    }

    // A complete boleto that the client accepts; tests change a single field of it to provoke a
    // refusal.
    static DadosBoletoItau boletoItau()
    {
        DadosBoletoItau d;
        d.idBoleto = 77;
        d.idFatura = 123;
        d.agencia = QStringLiteral("1234");
        d.conta = QStringLiteral("12345-1");
        d.carteira = QStringLiteral("109");
        d.chavePix = QStringLiteral("chave@pix");
        d.nnEspecieDoc = 1;
        d.nossoNumero = 123;
        // Amounts are built from cents: 15000 is 150.00.
        d.valor = util::Dinheiro::centavos(15000);
        // Counted from today, since a due date in the past is refused before sending.
        d.vencimento = QDate::currentDate().addDays(10);
        d.pessoaFisica = true;
        d.cpfCnpj = QStringLiteral("52998224725");
        d.nome = QStringLiteral("Maria da Silva");
        d.numero = QStringLiteral("10");
        d.endereco = QStringLiteral("Rua Um");
        d.bairro = QStringLiteral("Centro");
        d.cidade = QStringLiteral("Crato");
        d.uf = QStringLiteral("CE");
        d.cep = QStringLiteral("63100000");
        d.instrucao1 = QStringLiteral("Não receber após o vencimento");
        return d;
    }
};

} // namespace

TEST_F(ApisBancos, TokenReusadoComMaisDeDezSegundosERenovadoAbaixo)
{
    // With true the peer demands a client certificate in the TLS handshake; with false it does
    // not, but still reports one that is presented.
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    banco.roteiro({{QStringLiteral("/api/oauth/token"), QJsonArray{tokenNovo(QStringLiteral("novo"))}}});
    const ConfigApis cfg = config(banco);
    // Read before a token is stored. That "guardado" comes back below shows that obtemTokenAPI
    // looks at the row when it is called and does not rely on this copy.
    const Credencial cred = lerCredencial(1);
    EXPECT_EQ(cred.clientId, QStringLiteral("itau-pix"));

    // Two seconds above the limit, so the token still has more than 10 s left when the client
    // compares it.
    tokenValidoPor(12);
    EXPECT_EQ(obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg), QStringLiteral("guardado"));
    EXPECT_TRUE(banco.pedidos().isEmpty()) << "a token with more than 10 s left is reused";

    // Exactly 10 s when written and slightly less when compared, so the token is renewed although
    // it has not yet expired.
    tokenValidoPor(10);
    EXPECT_EQ(obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg), QStringLiteral("novo"));
    const auto pedidos = banco.pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    // The comparison covers the order of the form fields as well as their values.
    EXPECT_EQ(pedidos[0][QStringLiteral("body")].toString(),
              QStringLiteral("client_id=itau-pix&client_secret=s3gredo&grant_type=client_credentials"));
    // The name the peer read from the client's certificate, proving that the one in the row was
    // presented.
    EXPECT_EQ(pedidos[0][QStringLiteral("cliente")].toString(), QStringLiteral("quorvane-cliente"));
    EXPECT_TRUE(pedidos[0][QStringLiteral("headers")].toObject()[QStringLiteral("content-type")].toString()
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    // Stored for the next workstation with its expiry; reused from then on.
    EXPECT_EQ(ownerValue(QStringLiteral("select token from tbgTokenAPI where idToken = 1")).toString(), QStringLiteral("novo"));
    // The expiry is compared with the server's local time, the clock tokenValidoPor() uses. More
    // than 3500 s ahead is far above the 10 s limit, so the next call reuses the token.
    EXPECT_GT(ownerValue(QStringLiteral("select extract(epoch from dtToken - localtimestamp) from tbgTokenAPI")).toDouble(), 3500);
    EXPECT_EQ(obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg), QStringLiteral("novo"));
    // Still one request: the last call was served from the row.
    EXPECT_EQ(banco.pedidos().size(), 1);
}

TEST_F(ApisBancos, TokenRecusadoOuSemValidadeESemCredencial)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    const ConfigApis cfg = config(banco);
    const Credencial cred = lerCredencial(1);
    // The answers of a path are played in order: the 401 goes to the first call, the reply without
    // expires_in to the second.
    banco.roteiro({{QStringLiteral("/api/oauth/token"),
                    QJsonArray{resposta(401, QStringLiteral("{\"error\":\"invalid_client\"}")),
                               resposta(200, QJsonObject{{QStringLiteral("access_token"), QStringLiteral("x")}})}}});
    QString erro;
    // A refusal by the bank comes back as an empty token with the status in erro, not as an
    // exception.
    EXPECT_EQ(obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg, &erro), QString());
    EXPECT_EQ(erro, QStringLiteral("Erro: 401"));
    // A successful answer without a lifetime is thrown instead, as no expiry could be stored with
    // the token.
    EXPECT_THROW(obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg), std::runtime_error) << "no numeric expires_in";
    // Neither failure may leave a token behind that a later call would reuse.
    EXPECT_TRUE(ownerValue(QStringLiteral("select token from tbgTokenAPI where idToken = 1")).isNull());

    // No credential row: refused before any request.
    const int antes = banco.pedidos().size();
    try {
        lerCredencial(2);
        ADD_FAILURE() << "a missing credential row must be refused";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não cadastrada"))) << e.what();
    }
    // An unchanged count shows that the refusal came from the lookup and not from the bank.
    EXPECT_EQ(banco.pedidos().size(), antes);
}

TEST_F(ApisBancos, PeerRecusaClienteSemCertificadoEServidorDesconhecidoERecusado)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    banco.roteiro({{QStringLiteral("/api/oauth/token"), QJsonArray{tokenNovo(QStringLiteral("novo"))}}});
    // Trusts the test authority but carries no client certificate, so a failure cannot come from
    // an unknown server.
    net::HttpRequest semCertificado;
    semCertificado.method = QStringLiteral("POST");
    semCertificado.url = QUrl(banco.url(QStringLiteral("/api/oauth/token")));
    semCertificado.caCertificates = QSslCertificate::fromPath(certificados().caCert);
    semCertificado.timeoutMs = 5000;
    // The low-level client reports a failed handshake as status 0 and does not throw;
    // obtemTokenAPI below turns its failures into exceptions.
    const net::HttpResponse r = net::HttpClient::send(semCertificado);
    EXPECT_EQ(r.status, 0) << "the TLS handshake fails without a client certificate";
    // The connection ends before HTTP starts, so the peer has nothing to record.
    EXPECT_TRUE(banco.pedidos().isEmpty());

    // A credential without certificate never reaches the bank.
    dono(QStringLiteral("update tbgTokenAPI set dsCertFile = null"));
    ConfigApis cfg = config(banco);
    // The credential is read again here because the row has just changed. No token is stored in
    // this test, so a reusable one cannot hide the problem.
    EXPECT_THROW(obtemTokenAPI(lerCredencial(1), cfg.urlTokenItau, true, cfg), std::runtime_error);

    // The bank's certificate is verified: without the test authority the client gives up.
    dono(QStringLiteral("update tbgTokenAPI set dsCertFile = :c"),
                           {{QStringLiteral("c"), QString::fromUtf8(lerArquivo(certificados().clientCert))}});
    // The client certificate is back in the row, which leaves the missing authority as the reason
    // for the next failure.
    cfg.certificadoCA.clear();
    EXPECT_THROW(obtemTokenAPI(lerCredencial(1), cfg.urlTokenItau, true, cfg), std::runtime_error);
    EXPECT_TRUE(banco.pedidos().isEmpty());
}

TEST_F(ApisBancos, RegistroItauComPix)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // The 47 digits of a payment line without separators; the last ten, 0000015000, are the 150.00
    // of boletoItau().
    const QString linha = QStringLiteral("34191090080001232123841234510000113810000015000");
    const QJsonObject item{{QStringLiteral("texto_seu_numero"), QStringLiteral("0000000123")},
                           {QStringLiteral("numero_nosso_numero"), QStringLiteral("00000123")},
                           {QStringLiteral("numero_linha_digitavel"), linha},
                           {QStringLiteral("codigo_barras"), QStringLiteral("34191138100000150001090000012321234123451000")}};
    // The line and barcode sit in the first item of a list inside dado_boleto, while the QR code
    // is beside it in dados_qrcode: emv becomes codQrcode and location becomes codUrlQrCode.
    const QJsonObject ok{{QStringLiteral("data"),
                          QJsonObject{{QStringLiteral("dado_boleto"),
                                       QJsonObject{{QStringLiteral("dados_individuais_boleto"), QJsonArray{item}}}},
                                      {QStringLiteral("dados_qrcode"),
                                       QJsonObject{{QStringLiteral("emv"), QStringLiteral("00020101021226...6304ABCD")},
                                                   {QStringLiteral("location"), QStringLiteral("pix.exemplo/qr/1")}}}}}};
    // No token is stored, so the registration makes two requests and both paths need an answer.
    banco.roteiro({{QStringLiteral("/api/oauth/token"), QJsonArray{tokenNovo(QStringLiteral("tok-pix"))}},
                   {QStringLiteral("/pix_recebimentos_conciliacoes/v2/boletos_pix"), QJsonArray{resposta(200, ok)}}});
    const DadosBoletoItau d = boletoItau();
    // Kept in a variable so that the request and the expected body below use the same day, even if
    // midnight passes between them.
    const QDate emissao = QDate::currentDate();
    const RespostaRegistro r = registraBoletoItauOnline(d, config(banco), emissao);
    ASSERT_TRUE(r.registrado) << r.erro.toStdString();
    EXPECT_EQ(r.codQrcode, QStringLiteral("00020101021226...6304ABCD"));
    EXPECT_EQ(r.codUrlQrCode, QStringLiteral("pix.exemplo/qr/1"));
    // The bare digits come back grouped 5.5, 5.6, 5.6, 1 and 14, while the barcode is returned as
    // received.
    EXPECT_EQ(r.linhaDigitavel, QStringLiteral("34191.09008 00012.321238 41234.510000 1 13810000015000"));
    EXPECT_EQ(r.codigoBarras, QStringLiteral("34191138100000150001090000012321234123451000"));

    const auto pedidos = banco.pedidos();
    // Index 0 is the token request and index 1 the registration; the header checks below depend on
    // this order.
    ASSERT_EQ(pedidos.size(), 2);
    const QJsonObject h = pedidos[1][QStringLiteral("headers")].toObject();
    EXPECT_EQ(pedidos[1][QStringLiteral("cliente")].toString(), QStringLiteral("quorvane-cliente"));
    EXPECT_EQ(h[QStringLiteral("authorization")].toString(), QStringLiteral("Bearer tok-pix"));
    EXPECT_EQ(h[QStringLiteral("x-itau-apikey")].toString(), QStringLiteral("itau-pix"));
    EXPECT_EQ(h[QStringLiteral("x-itau-flowid")].toString(), QStringLiteral("1A2B3C4D-0000-1111-2222-333344445555"));
    const QString correlacao = h[QStringLiteral("x-itau-correlationid")].toString();
    // The value differs per request, so its form is checked instead: 36 characters is a UUID with
    // hyphens and without braces, here in upper case.
    EXPECT_EQ(correlacao.size(), 36);
    EXPECT_EQ(correlacao, correlacao.toUpper());
    // Compares the sent bytes with the body builder's own output for the same data. This proves
    // that nothing is altered on the way, not that the builder's fields are right.
    EXPECT_EQ(pedidos[1][QStringLiteral("body")].toString().toUtf8(), corpoBoletoItau(boletoPixItau(d), emissao, false));
}

TEST_F(ApisBancos, RegistroItauRecusadoOuSemRespostaCaiParaRemessa)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // A stored token with an hour left keeps the token path out of this test, so the scripts need
    // just the registration path.
    tokenValidoPor(3600, QStringLiteral("tok"));
    // The first case is an answer that refuses, the second one that comes too late: it is held
    // back for 3 s while the loop allows 1 s.
    const struct {
        const char *caso;
        QJsonObject resposta;
        const char *erro;
    } casos[] = {
        {"refused", resposta(422, QStringLiteral("{\"mensagem\":\"CPF invalido\"}")),
         "Erro: 422 - {\"mensagem\":\"CPF invalido\"}"},
        {"time-out", resposta(200, QStringLiteral("{}"), 3), "Tempo esgotado"},
    };
    for (const auto &c : casos) {
        // A new script per case, so each registration gets its own answer from the start of the
        // list.
        banco.roteiro({{QStringLiteral("/pix_recebimentos_conciliacoes/v2/boletos_pix"), QJsonArray{c.resposta}}});
        ConfigApis cfg = config(banco);
        cfg.tempoLimiteMs = 1000;
        const RespostaRegistro r = registraBoletoItauOnline(boletoItau(), cfg, QDate::currentDate());
        // Neither case throws: the caller receives registrado false with the reason, and can go on
        // with the remittance file.
        EXPECT_FALSE(r.registrado) << c.caso;
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << c.caso << ": " << r.erro.toStdString();
        // An unregistered boleto takes movement 01, the code the queue shows below for boletos
        // awaiting a remittance file.
        EXPECT_EQ(movimentoAposRegistro(r.registrado).cdMovimento, QStringLiteral("01"));
    }
    // Inputs the bank would refuse are not sent; neither is anything without the client's credential row.
    DadosBoletoItau vencido = boletoItau();
    // One day late and otherwise complete; it gets the same message as a missing field.
    vencido.vencimento = QDate::currentDate().addDays(-1);
    const int antes = banco.pedidos().size();
    EXPECT_EQ(registraBoletoItauOnline(vencido, config(banco), QDate::currentDate()).erro,
              QStringLiteral("Erro: Informe todos os campos obrigatórios!"));
    ConfigApis outro = config(banco);
    // No row has this client id. The valid token of row 1 does not help, because the credential is
    // looked up first.
    outro.clienteItauPix = QStringLiteral("sem-linha");
    EXPECT_TRUE(registraBoletoItauOnline(boletoItau(), outro, QDate::currentDate()).erro.contains(QStringLiteral("não cadastrada")));
    // Covers both refusals above: neither reached the peer.
    EXPECT_EQ(banco.pedidos().size(), antes);
}

TEST_F(ApisBancos, BVRegistroECancelamento)
{
    // BV's registration and cancellation are called without a client certificate, so this peer
    // does not ask for one.
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    const ConfigApis cfg = config(banco);
    // The line is built as 10 digits plus 37 zeros to reach 47. The amount is the JSON number
    // 150.1, which must come back as 15010 cents.
    const QJsonObject ok{{QStringLiteral("boletoPagamento"),
                          QJsonObject{{QStringLiteral("numeroCodigoBarras"), QStringLiteral("41391000000000000000000000000000000000000000")},
                                      {QStringLiteral("numeroLinhaDigitavel"), QStringLiteral("3419109008") + QString(37, QLatin1Char('0'))},
                                      {QStringLiteral("dataVencimentoTitulo"), QStringLiteral("2027-01-10T00:00:00")},
                                      {QStringLiteral("valorTitulo"), 150.1},
                                      {QStringLiteral("seuNumero"), QStringLiteral("4711")},
                                      {QStringLiteral("nossoNumero"), QStringLiteral("0000000042")},
                                      {QStringLiteral("pix"), QJsonObject{{QStringLiteral("qrCode"),
                                                                           QJsonObject{{QStringLiteral("text"), QStringLiteral("qr-bv")},
                                                                                       {QStringLiteral("base64text"), QStringLiteral("aW1n")}}}}}}}};
    // The second registration answer lacks the PIX object. The cancellation answers are, in order,
    // code 0, code 12 and a body without "retorno": accepted, refused and unreadable.
    banco.roteiro({{QStringLiteral("/v1/atacado/cobranca//boletos/incluir"),
                    QJsonArray{resposta(200, ok), resposta(200, QJsonObject{{QStringLiteral("boletoPagamento"), QJsonObject()}})}},
                   {QStringLiteral("/v1/atacado/cobranca//boletos/atualizar"),
                    QJsonArray{resposta(200, QJsonObject{{QStringLiteral("retorno"), QJsonObject{{QStringLiteral("codigo"), 0},
                                                                                                 {QStringLiteral("mensagem"), QStringLiteral("ok")}}}}),
                               resposta(200, QJsonObject{{QStringLiteral("retorno"), QJsonObject{{QStringLiteral("codigo"), 12},
                                                                                                 {QStringLiteral("mensagem"), QStringLiteral("Titulo ja baixado")}}}}),
                               resposta(200, QJsonObject{{QStringLiteral("outro"), 1}})}}});
    // This object is both input and output: it goes in with our data, and the registration writes
    // the bank's answer over it.
    BoletoPix b;
    b.CdEmpresa = QStringLiteral("987654");
    b.NossoNumero = QStringLiteral("0000000042");
    b.SeuNumero = b.IdFatura = QStringLiteral("4711");
    b.ValorNominal = util::Dinheiro::centavos(15010);
    b.DataVencimento = QDate::currentDate().addDays(20);
    b.CdEspecie = QStringLiteral("02");
    b.TipoPessoa = QStringLiteral("F");
    // The token is passed in by the caller, so the peer sees a single request here.
    registraBoletoBVAPI(b, QStringLiteral("tok-bv"), cfg, QDateTime::currentDateTime());
    // Success and reason are left in the object itself, in PostResult and PostError, not returned.
    ASSERT_TRUE(b.PostResult) << b.PostError.toStdString();
    EXPECT_EQ(b.CodQrcode, QStringLiteral("qr-bv"));
    EXPECT_EQ(b.CodUrlQrCode, QStringLiteral("aW1n"));
    EXPECT_EQ(b.LinhaDigitavelFormatada, QStringLiteral("34191.09008 00000.000000 00000.000000 0 00000000000000"));
    // It was sent with a date 20 days ahead; the bank's date replaces it, and the time part of the
    // answer is dropped.
    EXPECT_EQ(b.DataVencimento, QDate(2027, 1, 10));
    EXPECT_EQ(b.ValorNominal, util::Dinheiro::centavos(15010));
    const auto pedidos = banco.pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0][QStringLiteral("cliente")].toString(), QString()) << "BV's calls go without client certificate";
    EXPECT_EQ(pedidos[0][QStringLiteral("headers")].toObject()[QStringLiteral("authorization")].toString(),
              QStringLiteral("Bearer tok-bv"));
    // An answer without the PIX object is an error, not a registration.
    EXPECT_THROW(registraBoletoBVAPI(b, QStringLiteral("tok-bv"), cfg, QDateTime::currentDateTime()), std::runtime_error);

    QString erro;
    // Accepted because the answer carries codigo 0.
    EXPECT_TRUE(cancelaBoletoBVAPI(QStringLiteral("987654"), QStringLiteral("0000000042"), QStringLiteral("tok-bv"), cfg, &erro));
    EXPECT_EQ(banco.pedidos().last()[QStringLiteral("body")].toString().toUtf8(),
              corpoCancelamentoBV(QStringLiteral("987654"), QStringLiteral("0000000042")));
    // HTTP 200 with codigo 12 is still a refusal; the bank's text is returned with "Erro: " in
    // front.
    EXPECT_FALSE(cancelaBoletoBVAPI(QStringLiteral("987654"), QStringLiteral("0000000042"), QStringLiteral("tok-bv"), cfg, &erro));
    EXPECT_EQ(erro, QStringLiteral("Erro: Titulo ja baixado"));
    // An answer that tells neither success nor refusal is thrown, even though erro was supplied.
    EXPECT_THROW(cancelaBoletoBVAPI(QStringLiteral("987654"), QStringLiteral("0000000042"), QStringLiteral("tok-bv"), cfg, &erro),
                 std::runtime_error);
    // An empty token gives a reason through erro and not an exception.
    EXPECT_FALSE(cancelaBoletoBVAPI(QStringLiteral("987654"), QStringLiteral("0000000042"), QString(), cfg, &erro));
    EXPECT_EQ(erro, QStringLiteral("Erro: Token OAuth não gerado ou venceu!"));
}

TEST_F(ApisBancos, SantanderCemiterioRegistroEQrVazio)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    const ConfigApis cfg = config(banco);
    DadosPixSantander d;
    d.convenio = QStringLiteral("1234567");
    d.cpfCnpj = QStringLiteral("52998224725");
    d.nome = QStringLiteral("Ana");
    d.endereco = QStringLiteral("Rua A");
    d.numero = QStringLiteral("1");
    d.nossoNumeroImpresso = QStringLiteral("00012345");
    d.vencimento = d.emissao = QDate(2027, 1, 10);
    d.valor = util::Dinheiro::centavos(100);
    // This service answers with a flat object, under names of its own such as linDig for the
    // payment line.
    const QJsonObject ok{{QStringLiteral("codQrcode"), QStringLiteral("qr")}, {QStringLiteral("codUrlQrcode"), QStringLiteral("url")},
                         {QStringLiteral("linDig"), QStringLiteral("linha")}, {QStringLiteral("cdBarra"), QStringLiteral("barra")}};
    // Identical to the good answer except for the empty QR code, so nothing else can cause the
    // failure.
    QJsonObject vazio = ok;
    vazio[QStringLiteral("codQrcode")] = QString();
    // The boleto's data is part of the request path, so the script uses "*" in place of an exact
    // path.
    banco.roteiro({{QStringLiteral("*"), QJsonArray{resposta(200, ok), resposta(200, vazio)}}});
    const RespostaRegistro r = registraPixSantander(banco.url(QStringLiteral("/registro/")), boletoSantander(d), cfg);
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.linhaDigitavel, QStringLiteral("linha"));
    const auto pedidos = banco.pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0][QStringLiteral("method")].toString(), QStringLiteral("POST"));
    // The fields follow the address as a comma-separated list: the agreement number from
    // d.convenio is second, the CPF fourth and the name fifth.
    EXPECT_TRUE(pedidos[0][QStringLiteral("path")].toString().startsWith(QStringLiteral("/registro/0033,1234567,01,52998224725,Ana,")));
    try {
        registraPixSantander(banco.url(QStringLiteral("/registro/")), boletoSantander(d), cfg);
        ADD_FAILURE() << "an empty QR code is a failure";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Boleto/PIX não foi gerado! codQrcode vazio!");
    }
    // This address is not the peer's and uses plain http; the call must end in an exception, not
    // in a result with registrado false.
    EXPECT_THROW(registraPixSantander(QStringLiteral("http://127.0.0.1:1/"), boletoSantander(d), cfg), std::runtime_error);
}

namespace {

// Accounts of every kind, an invoice and two billing addresses (one without postal code).
class BoletosDeConta : public ApisBancos {
protected:
    void SetUp() override
    {
        // Must come first: accounts 3, 5 and 6 below point at the credential row created there.
        ApisBancos::SetUp();
        // Rows go in from state down to street, so each can refer to the one above. Accounts 3 and
        // 4 are both Itaú, with and without credentials; 5 is BMP with a credential row that must
        // be ignored; 6 is BV; 7 is QI without one. Street 1000 has a postal code with a hyphen
        // and street 1001 has none.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'SÃO PAULO', 'SP');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (10, 'SÃO PAULO', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (100, 'BELA VISTA', 10);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values"
            " (1000, 'AV PAULISTA', '01310-100', 100), (1001, 'RUA SEM CEP', null, 100);"
            "insert into tbgFilial (idFilial, nmFilial) values (40, 'FILIAL');"
            "insert into tbgBanco (idBanco, nmBanco, cdBanco) overriding system value values"
            " (3, 'ITAU', '341-7'), (26, 'BMP', '274'), (27, 'BV', '413'), (28, 'QI', '329');"
            "insert into finContaBancaria (idContaBancaria, idBanco, idToken, nmCedente, cdCNPJ, cdEmpresa, cdAgencia,"
            " cdConta, cdEspecieDoc, nnEspecieDoc, cdAceite, cdCarteira, cdChavePIX, dsInstrucao1) overriding system value values"
            " (3, 3, 1, 'GRUPO', '11222333000181', null, '1234', '12345-1', 'DM', 1, 'N', '109', 'chave@pix', 'Não receber após o vencimento'),"
            " (4, 3, null, 'GRUPO', '11222333000181', null, '1234', '12345-1', 'DM', 1, 'N', '109', 'chave@pix', null),"
            " (5, 26, 1, 'GRUPO', '11222333000181', null, '1234-5', '12345-6', 'DM', 2, 'N', '09', null, null),"
            " (6, 27, 1, 'GRUPO', '11222333000181', '987654', '0001', '1234567-8', 'DM', 2, 'N', '1', 'pix@bv', 'Instrução BV'),"
            " (7, 28, null, 'GRUPO', '11222333000181', null, '1234-5', '12345-6', 'DM', 2, 'N', '09', null, null);");
        // Inserted apart from the rest because the due date is bound and counted from today,
        // keeping the invoice payable whenever the tests run.
        db::Query q(&ownerConnection());
        q.setSQL(QStringLiteral("insert into cntFatura (idFatura, cdReferencia, dtVencimento, vlFatura) overriding system value"
                                " values (4711, '01/2027', :v, 150.00)"));
        q.bind(QStringLiteral("v"), QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
        q.execSQL();
    }

    // A valid request for the given account. The apostrophe in the name is deliberate test data:
    // it must survive in the database and is absent from what BV receives.
    PedidoFinBoleto pedido(int conta, int endereco = 1000) const
    {
        PedidoFinBoleto p;
        p.idContaBancaria = conta;
        p.idFatura = 4711;
        p.idLogradouro = endereco;
        p.flPessoaFisica = true;
        p.nmSacado = QStringLiteral("Maria D'Ávila");
        p.cdCPFCNPJ = QStringLiteral("52998224725");
        p.nnEndereco = QStringLiteral("1000");
        p.idFilial = 40;
        return p;
    }

    // Reads from the boleto with the highest id, so it must be called before another one is
    // generated. The text is placed in the select as it is, which lets callers pass an expression
    // such as vlDocumento::text.
    QVariant campo(const QString &coluna) const
    {
        return const_cast<BoletosDeConta *>(this)->ownerValue(
            QStringLiteral("select %1 from finBoleto order by idBoleto desc limit 1").arg(coluna));
    }
    // Shows the movement queue as text: "01:-" is a movement not yet tied to a remittance file and
    // "PX:1" one tied to file 1. Entries are separated by spaces.
    QString fila() const
    {
        return const_cast<BoletosDeConta *>(this)
            ->ownerValue(QStringLiteral("select string_agg(cdMovimento || ':' || coalesce(idArquivoRemessa::text, '-'), ' ')"
                                        "  from finBoletoArquivoRemessa"))
            .toString();
    }
};

} // namespace

TEST_F(BoletosDeConta, BmpEQiCalculadosEFilaDeRemessa)
{
    ConfigApis semBanco;   // no bank is called for these accounts, whatever their credential row
    QString msg;
    ASSERT_TRUE(GeraFinBoleto(pedido(5), msg, semBanco)) << msg.toStdString();
    EXPECT_EQ(msg, QString());
    // The digit after the hyphen agrees with a modulo 11 sum over carteira 09 and the number, with
    // weights 2 to 7 from the right: 9 x 7 + 1 x 2 = 65, remainder 10, and 11 - 10 = 1.
    EXPECT_EQ(campo(QStringLiteral("dsNossoNumero")).toString(), QStringLiteral("00000000001-1"));
    EXPECT_EQ(campo(QStringLiteral("nnNossoNumero")).toString(), QStringLiteral("1"));
    // BMP prints the agency without its check digit and pads the account to seven digits; the QI
    // boleto below prints both as they are stored.
    EXPECT_EQ(campo(QStringLiteral("dsAgenciaCodCedente")).toString(), QStringLiteral("1234/012345-6"));
    const QString barra = campo(QStringLiteral("cdCodBarras")).toString();
    EXPECT_EQ(barra.size(), 44);
    EXPECT_EQ(barra.left(3), QStringLiteral("274"));
    // The last 25 of the 44 positions are the bank's free field, made from agency, carteira,
    // number and account.
    EXPECT_EQ(barra.mid(19), campoLivreBmp(QStringLiteral("1234-5"), QStringLiteral("09"), 1, QStringLiteral("12345-6")));
    // The payment line is derived from the stored barcode, so the two must describe the same
    // boleto.
    EXPECT_EQ(campo(QStringLiteral("dsLinhaDigitavel")).toString(), formatarLinhaDigitavel(linhaDigitavel(barra)));
    EXPECT_EQ(campo(QStringLiteral("vlDocumento::text")).toString(), QStringLiteral("150.00"));
    EXPECT_EQ(campo(QStringLiteral("nmSacado")).toString(), QStringLiteral("Maria D'Ávila"));
    // Stored without the hyphen that the street's row has.
    EXPECT_EQ(campo(QStringLiteral("cdCEPSacado")).toString(), QStringLiteral("01310100"));
    EXPECT_EQ(campo(QStringLiteral("cdUFSacado")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(campo(QStringLiteral("idFilialEmite")).toInt(), 40);
    // No bank was called, so the boleto waits for the next remittance file.
    EXPECT_EQ(fila(), QStringLiteral("01:-"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioMovimento from finBoletoArquivoRemessa")).toInt(), 990);

    ASSERT_TRUE(GeraFinBoleto(pedido(7), msg, semBanco)) << msg.toStdString();
    EXPECT_EQ(campo(QStringLiteral("dsNossoNumero")).toString(), QStringLiteral("00000000001-1")) << "a sequence per account";
    EXPECT_EQ(campo(QStringLiteral("dsAgenciaCodCedente")).toString(), QStringLiteral("1234-5/12345-6"));
    EXPECT_EQ(campo(QStringLiteral("cdCEPSacado")).toString(), QStringLiteral("01310100"));
    EXPECT_EQ(campo(QStringLiteral("cdUFSacado")).toString(), QStringLiteral("SP"));
    ASSERT_TRUE(GeraFinBoleto(pedido(5), msg, semBanco));
    // The second number of account 5. The same sum gives 63 + 4 = 67, remainder 1, for which the
    // digit would be 10; it is written as P.
    EXPECT_EQ(campo(QStringLiteral("dsNossoNumero")).toString(), QStringLiteral("00000000002-P"));
    EXPECT_EQ(fila(), QStringLiteral("01:- 01:- 01:-"));
}

TEST_F(BoletosDeConta, RecusasAntesDeGravar)
{
    QString msg;
    // The fixture has no account 1. This refusal comes with an empty message, so callers must go
    // by the return value.
    EXPECT_FALSE(GeraFinBoleto(pedido(1), msg, ConfigApis()));
    EXPECT_EQ(msg, QString());
    PedidoFinBoleto p = pedido(5);
    // Eleven equal digits satisfy the CPF check-digit arithmetic (54 and 65 both leave 10, giving
    // digit 1 twice), so they have to be refused by a rule of their own.
    p.cdCPFCNPJ = QStringLiteral("11111111111");
    EXPECT_FALSE(GeraFinBoleto(p, msg, ConfigApis()));
    EXPECT_EQ(msg, QStringLiteral("O CPF do pagador é inválido ou ausente."));
    // The flag selects which document is checked and which text is given; here the number is also
    // empty, which gets the same message as an invalid one.
    p.flPessoaFisica = false;
    p.cdCPFCNPJ.clear();
    EXPECT_FALSE(GeraFinBoleto(p, msg, ConfigApis()));
    EXPECT_EQ(msg, QStringLiteral("O CNPJ do pagador é inválido ou ausente."));
    // A billing street without postal code is refused by every account, with no code of another city.
    for (int conta : {5, 6, 7}) {
        // Cleared so that a message left by the previous account cannot satisfy the comparison.
        msg.clear();
        EXPECT_FALSE(GeraFinBoleto(pedido(conta, 1001), msg, ConfigApis())) << conta;
        EXPECT_EQ(msg, QStringLiteral("O endereço de cobrança do pagador não tem CEP; informe o CEP antes de gerar o boleto."))
            << conta;
    }
    p = pedido(5);
    // An invoice that does not exist; some reason must be given, but its wording is left open.
    p.idFatura = 999;
    EXPECT_FALSE(GeraFinBoleto(p, msg, ConfigApis()));
    EXPECT_FALSE(msg.isEmpty());
    // Without the right nothing is written either.
    entraComo(991, QStringLiteral("semdireito"));
    EXPECT_FALSE(GeraFinBoleto(pedido(5), msg, ConfigApis()));
    EXPECT_TRUE(msg.contains(QStringLiteral("Sem permissão para gerar boletos."))) << msg.toStdString();
    // Checked once at the end, so it covers the refusals above together.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from finBoleto")).toInt(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from finBoletoArquivoRemessa")).toInt(), 0);
}

TEST_F(BoletosDeConta, ItauRegistradoOnlineFicaPX)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // The bank's own line and barcode. They are fixed texts, so finding them in the row later
    // shows that the answer was stored in place of the values calculated here.
    const QJsonObject item{{QStringLiteral("numero_linha_digitavel"), QStringLiteral("34191090080000001234512345100001913810000015000")},
                           {QStringLiteral("codigo_barras"), QStringLiteral("34191913810000150001090000000112341234510000")}};
    const QJsonObject ok{{QStringLiteral("data"),
                          QJsonObject{{QStringLiteral("dado_boleto"),
                                       QJsonObject{{QStringLiteral("dados_individuais_boleto"), QJsonArray{item}}}},
                                      {QStringLiteral("dados_qrcode"), QJsonObject{{QStringLiteral("emv"), QStringLiteral("emv-itau")},
                                                                                   {QStringLiteral("location"), QStringLiteral("loc")}}}}}};
    banco.roteiro({{QStringLiteral("/api/oauth/token"), QJsonArray{tokenNovo(QStringLiteral("tok"))}},
                   {QStringLiteral("/pix_recebimentos_conciliacoes/v2/boletos_pix"), QJsonArray{resposta(200, ok)}}});
    QString msg;
    ASSERT_TRUE(GeraFinBoleto(pedido(3), msg, config(banco))) << msg.toStdString();
    EXPECT_EQ(msg, QString());
    // Already registered online: movement PX has a file id, unlike the "01:-" of a boleto that
    // still has to be sent.
    EXPECT_EQ(fila(), QStringLiteral("PX:1"));
    EXPECT_EQ(campo(QStringLiteral("codQrCode")).toString(), QStringLiteral("emv-itau"));
    EXPECT_EQ(campo(QStringLiteral("cdCodBarras")).toString(), QStringLiteral("34191913810000150001090000000112341234510000"));
    EXPECT_EQ(campo(QStringLiteral("dsLinhaDigitavel")).toString(),
              QStringLiteral("34191.09008 00000.012345 12345.100001 9 13810000015000"));
    // Printed as carteira, eight-digit number and check digit. The digit is computed from the
    // account without its own digit, 12345 and not 12345-1.
    EXPECT_EQ(campo(QStringLiteral("dsNossoNumero")).toString(),
              QStringLiteral("109/00000001-") + QString::number(dacItau(QStringLiteral("1234"), QStringLiteral("12345"), QStringLiteral("109"), QStringLiteral("00000001"))));
    const auto pedidos = banco.pedidos();
    ASSERT_EQ(pedidos.size(), 2);
    // Parsed so single fields can be checked by path; [0] in a path selects the first item of a
    // list.
    const QJsonObject corpo = QJsonDocument::fromJson(pedidos[1][QStringLiteral("body")].toString().toUtf8()).object();
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("dado_boleto.dados_individuais_boleto[0].numero_nosso_numero")),
              QStringLiteral("00000001"));
    // The invoice number padded to ten digits, which lets the bank's record be traced back to
    // invoice 4711.
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("dado_boleto.dados_individuais_boleto[0].texto_seu_numero")),
              QStringLiteral("0000004711"));
    // Agency 1234 followed by account 12345-1 without its hyphen, padded to eight digits: 1234 +
    // 00123451.
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("beneficiario.id_beneficiario")), QStringLiteral("123400123451"));
}

TEST_F(BoletosDeConta, ItauSemRegistroVoltaParaRemessa)
{
    PeerBanco banco(true);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // One token answer is enough for both calls, because the first stores the token. The
    // registration path first refuses, then answers after 3 s.
    banco.roteiro({{QStringLiteral("/api/oauth/token"), QJsonArray{tokenNovo(QStringLiteral("tok"))}},
                   {QStringLiteral("/pix_recebimentos_conciliacoes/v2/boletos_pix"),
                    QJsonArray{resposta(400, QStringLiteral("{}")), resposta(200, QStringLiteral("{}"), 3)}}});
    QString msg;
    // Refused: the boleto keeps its own line and goes in the next remittance file.
    ASSERT_TRUE(GeraFinBoleto(pedido(3), msg, config(banco))) << msg.toStdString();
    EXPECT_EQ(fila(), QStringLiteral("01:-"));
    EXPECT_TRUE(campo(QStringLiteral("codQrCode")).isNull());
    EXPECT_EQ(campo(QStringLiteral("cdCodBarras")).toString().size(), 44);

    // No answer in time: the same, with the reason told.
    ConfigApis curto = config(banco);
    // Shorter than the 3 s delay of the second answer.
    curto.tempoLimiteMs = 1000;
    ASSERT_TRUE(GeraFinBoleto(pedido(3), msg, curto));
    // A true result can therefore still carry a message, which callers have to show.
    EXPECT_TRUE(msg.contains(QStringLiteral("Tempo esgotado"))) << msg.toStdString();
    EXPECT_EQ(fila(), QStringLiteral("01:- 01:-"));

    // An Itaú account without a credential row is one without credentials: no call at all. Its account text
    // says digit 6 where agency and account give 1: the line carries the barcode's digit, as the barcode does.
    dono(QStringLiteral("update finContaBancaria set cdConta = '12345-6' where idContaBancaria = 4"));
    const int antes = banco.pedidos().size();
    ASSERT_TRUE(GeraFinBoleto(pedido(4), msg, config(banco)));
    // The variable still held the time-out text before this call, so the message is reset at the
    // start of a new request.
    EXPECT_EQ(msg, QString());
    EXPECT_EQ(fila(), QStringLiteral("01:- 01:- 01:-"));
    EXPECT_EQ(banco.pedidos().size(), antes);
    const QString barra = campo(QStringLiteral("cdCodBarras")).toString();
    // Position 40, counted from 0, is the digit after agency and account in Itaú's layout: 19 to
    // 21 hold the carteira, 22 to 29 the number, 30 its digit, 31 to 34 the agency and 35 to 39
    // the account.
    EXPECT_EQ(barra.mid(40, 1), QStringLiteral("1"));
    // Built by the banking module's own function from the stored barcode, so a line carrying digit
    // 6 would not match.
    EXPECT_EQ(campo(QStringLiteral("dsLinhaDigitavel")).toString(), banking::MontaLinhaDigitavel(barra));
}

TEST_F(BoletosDeConta, BVRegistradoComNossoNumeroDeDezDigitos)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // After setval with 41 the sequence gives 42 next. Its name ends in the account's id, as the
    // numbers run per account.
    sql("select setval('seq_nnnossonumero_idcontabancaria6', 41)");
    // Differs from the other BV answer in form: the date has no time, the amount is a whole number
    // and the QR code has no image text. These must be accepted too.
    const QJsonObject ok{{QStringLiteral("boletoPagamento"),
                          QJsonObject{{QStringLiteral("numeroCodigoBarras"), QStringLiteral("41391000000000000000000000000000000000000000")},
                                      {QStringLiteral("numeroLinhaDigitavel"), QStringLiteral("3419109008") + QString(37, QLatin1Char('0'))},
                                      {QStringLiteral("dataVencimentoTitulo"), QStringLiteral("2027-01-10")},
                                      {QStringLiteral("valorTitulo"), 150},
                                      {QStringLiteral("pix"), QJsonObject{{QStringLiteral("qrCode"),
                                                                           QJsonObject{{QStringLiteral("text"), QStringLiteral("qr-bv")}}}}}}}};
    banco.roteiro({{QStringLiteral("/auth/oauth/v2/token"), QJsonArray{tokenNovo(QStringLiteral("tok-bv"))}},
                   {QStringLiteral("/v1/atacado/cobranca//boletos/incluir"), QJsonArray{resposta(200, ok)}}});
    QString msg;
    ASSERT_TRUE(GeraFinBoleto(pedido(6), msg, config(banco))) << msg.toStdString();
    EXPECT_EQ(fila(), QStringLiteral("PX:1"));
    // BV's number is printed as ten digits with no check digit.
    EXPECT_EQ(campo(QStringLiteral("dsNossoNumero")).toString(), QStringLiteral("0000000042"));
    EXPECT_EQ(campo(QStringLiteral("dsAgenciaCodCedente")).toString(), QStringLiteral("0001/1234567-8"));
    EXPECT_EQ(campo(QStringLiteral("codQrCode")).toString(), QStringLiteral("qr-bv"));
    EXPECT_EQ(campo(QStringLiteral("cdCodBarras")).toString(), QStringLiteral("41391000000000000000000000000000000000000000"));
    const auto pedidos = banco.pedidos();
    // The token request and then the registration. Here the token is fetched by the generation
    // itself, unlike in BVRegistroECancelamento, where the test passes one in.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0][QStringLiteral("cliente")].toString(), QStringLiteral("quorvane-cliente")) << "token with the row's certificate";
    const QJsonObject corpo = QJsonDocument::fromJson(pedidos[1][QStringLiteral("body")].toString().toUtf8()).object();
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("identificadorNossoNumero")), QStringLiteral("0000000042"));
    // The postal code goes out without its hyphen, as it is stored.
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("pagador.cep")), QStringLiteral("01310100"));
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("pagador.estado")), QStringLiteral("SP")) << "BV keeps the address's state";
    // The apostrophe is removed for the bank; the row of the BMP boleto above shows that the
    // database keeps it.
    EXPECT_EQ(textoPorCaminho(corpo, QStringLiteral("pagador.nome")), QStringLiteral("Maria DÁvila"));
}

TEST_F(BoletosDeConta, BVBaixaConfereResposta)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // A token is already stored, so the requests counted below are cancellations.
    tokenValidoPor(3600, QStringLiteral("tok-bv"));
    QString msg;
    ASSERT_TRUE(GeraFinBoleto(pedido(7), msg, ConfigApis()));   // a QI boleto: no credential row
    // Its account has no credential row; it serves as the boleto that cannot be cancelled at the
    // bank.
    const int semCredencial = campo(QStringLiteral("idBoleto")).toInt();
    // Without a credential the BV account generates its boleto with no bank call, leaving the
    // peer's record empty for the cancellation. The sequence is moved so that the number is 42.
    sql("update finContaBancaria set idToken = null where idContaBancaria = 6;"
        "select setval('seq_nnnossonumero_idcontabancaria6', 41)");
    ASSERT_TRUE(GeraFinBoleto(pedido(6), msg, ConfigApis()));   // queued "01": the account has no credentials now
    const int bv = campo(QStringLiteral("idBoleto")).toInt();
    // The credential is given back because the cancellation needs it.
    sql("update finContaBancaria set idToken = 1 where idContaBancaria = 6");

    auto retorno = [](int codigo, const QString &texto) {
        return resposta(200, QJsonObject{{QStringLiteral("retorno"), QJsonObject{{QStringLiteral("codigo"), codigo},
                                                                                 {QStringLiteral("mensagem"), texto}}}});
    };
    // One answer per cancellation of the same boleto, in order: accepted, refused by code, refused
    // by HTTP status.
    banco.roteiro({{QStringLiteral("/v1/atacado/cobranca//boletos/atualizar"),
                    QJsonArray{retorno(0, QStringLiteral("ok")), retorno(12, QStringLiteral("Titulo ja baixado")),
                               resposta(503, QStringLiteral("fora"))}}});
    const ConfigApis cfg = config(banco);
    // Takes the boleto's id and finds the company code and number in the database; the expected
    // body below uses account 6's 987654 and number 42.
    EXPECT_TRUE(CancelaBoletoBVAPI(bv, msg, cfg)) << msg.toStdString();
    EXPECT_EQ(msg, QString());
    ASSERT_EQ(banco.pedidos().size(), 1);
    EXPECT_EQ(banco.pedidos()[0][QStringLiteral("body")].toString().toUtf8(),
              corpoCancelamentoBV(QStringLiteral("987654"), QStringLiteral("0000000042")));
    EXPECT_FALSE(CancelaBoletoBVAPI(bv, msg, cfg));
    EXPECT_EQ(msg, QStringLiteral("Erro: Titulo ja baixado"));
    EXPECT_FALSE(CancelaBoletoBVAPI(bv, msg, cfg));
    // For an HTTP failure the reason is the status followed by the answer's body.
    EXPECT_EQ(msg, QStringLiteral("Erro: 503 - fora"));
    EXPECT_FALSE(CancelaBoletoBVAPI(semCredencial, msg, cfg));
    EXPECT_FALSE(msg.isEmpty());
    // Three calls for the BV boleto and none for the one without credentials.
    EXPECT_EQ(banco.pedidos().size(), 3);
}

// A BV boleto cancelled inside a larger transaction (as a contract cancellation does): the bank hears
// nothing while it is open; after the commit the write-off goes out, a bank that fails leaves it pending
// (the cancellation stands), and the retry sends it when the bank is back. A rolled-back cancellation
// calls nobody and leaves nothing.
TEST_F(BoletosDeConta, BVBaixaSoDepoisDaConfirmacaoEPendenteAteOBancoAceitar)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    // Collects the messages shown to the user, so the test can check that success is silent and
    // failure is not.
    testsupport::MessageRecorder msgs;
    // A user with one right more than in the other tests, under which the cancellations below run.
    entraComo(992, QStringLiteral("baixas"), {192900001, 192800002});
    tokenValidoPor(3600, QStringLiteral("tok-bv"));
    const ConfigApis cfg = config(banco);
    // CancelaBoletoUnificado takes no ConfigApis, so the peer's addresses and authority have to be
    // placed in the settings for it to find them.
    const QString secao = QStringLiteral("APIsBancarias");
    Local->Ini->WriteString(secao, QStringLiteral("UrlTokenBV"), cfg.urlTokenBV);
    Local->Ini->WriteString(secao, QStringLiteral("UrlBaseBV"), cfg.urlBaseBV);
    Local->Ini->WriteString(secao, QStringLiteral("CertificadoCA"), cfg.certificadoCA);
    Local->Ini->WriteInteger(secao, QStringLiteral("TempoLimite"), 5);
    // The default handler must be the one installed; with another in place the write-offs would
    // not reach the peer and the counts below would mean nothing.
    ASSERT_EQ(banking::registroOnlineInstalado(), banking::registroOnlinePadrao());

    int fatura = 4711;
    // Creates a BV boleto waiting in the queue without a bank call and returns its id. The first
    // uses the fixture's invoice 4711; later ones copy it under the next id, so no two boletos
    // share an invoice.
    auto novoBoleto = [&] {
        QString msg;
        if (fatura > 4711)
            sql(QStringLiteral("insert into cntFatura (idFatura, cdReferencia, dtVencimento, vlFatura) overriding system value"
                               " select %1, cdReferencia, dtVencimento, vlFatura from cntFatura where idFatura = 4711").arg(fatura));
        PedidoFinBoleto p = pedido(6);
        p.idFatura = fatura++;
        // Credentials are taken away while the boleto is generated and restored right after,
        // because the write-off needs them.
        sql("update finContaBancaria set idToken = null where idContaBancaria = 6");
        EXPECT_TRUE(GeraFinBoleto(p, msg, ConfigApis())) << msg.toStdString();
        sql("update finContaBancaria set idToken = 1 where idContaBancaria = 6");
        const int id = campo(QStringLiteral("idBoleto")).toInt();
        sql(QStringLiteral("update finBoleto set flImpresso = true where idBoleto = %1").arg(id));   // at the payer's
        return id;
    };
    // Counts the write-offs that reached the peer by the end of their path, so the scripted host
    // and base path do not matter.
    auto baixas = [&] {
        int n = 0;
        for (const QJsonObject &p : banco.pedidos())
            n += p[QStringLiteral("path")].toString().endsWith(QStringLiteral("/boletos/atualizar"));
        return n;
    };
    // Describes a pending write-off as attempts, last error and whether it is settled: "1::true"
    // is one attempt, no error, settled. A boleto without a row gives an empty string.
    auto pendente = [&](int id) {
        return ownerValue(QStringLiteral("select nnTentativas || ':' || coalesce(dsErro, '') || ':'"
                                         " || (dtResolvido is not null) from finBoletoBaixaPendente where idBoleto = %1")
                              .arg(id)).toString();
    };
    auto retorno = [](int codigo) {
        return resposta(200, QJsonObject{{QStringLiteral("retorno"), QJsonObject{{QStringLiteral("codigo"), codigo},
                                                                                 {QStringLiteral("mensagem"), QStringLiteral("ok")}}}});
    };
    // One answer per expected send: the first boleto's, the second's after its commit, the
    // second's when cancelled again, and the second's from the retry.
    banco.roteiro({{QStringLiteral("/v1/atacado/cobranca//boletos/atualizar"),
                    QJsonArray{retorno(0), resposta(503, QStringLiteral("fora")), resposta(503, QStringLiteral("fora")),
                               retorno(0)}}});
    // The transactions are opened on the main connection, the one the cancellation works on.
    // ownerValue() looks from outside, so uncommitted rows are invisible to it.
    db::Connection &c = *db::mainConnection();

    // Bank up: nothing sent before the commit, sent and settled right after it.
    const int b1 = novoBoleto();
    c.begin();
    // True here means that the cancellation was recorded; the bank has not been asked yet.
    ASSERT_TRUE(banking::CancelaBoletoUnificado(banking::BancoFinBV, b1));
    EXPECT_EQ(baixas(), 0) << "the bank is not called inside the open transaction";
    EXPECT_EQ(pendente(b1), QString()) << "not committed yet";
    // The commit itself sets off the sending; no further call is made before the count below.
    c.commit();
    EXPECT_EQ(baixas(), 1);
    EXPECT_EQ(pendente(b1), QStringLiteral("1::true"));
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();

    // Bank failing: the cancellation commits, the write-off stays pending and the user is told.
    const int b2 = novoBoleto();
    c.begin();
    ASSERT_TRUE(banking::CancelaBoletoUnificado(banking::BancoFinBV, b2));
    // The bank's failure comes after the commit and cannot undo it, so it may not surface here as
    // an exception.
    c.commit();
    EXPECT_EQ(baixas(), 2);
    EXPECT_EQ(pendente(b2), QStringLiteral("1:Erro: 503 - fora:false"));
    // The cancellation is queued as movement 02 next to the original 01 and already has a file id,
    // so it does not wait for a remittance file. Ordered by id because the two entries differ.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(cdMovimento || ':' || coalesce(idArquivoRemessa::text, '-'), ' '"
                                        " order by idBoletoArquivoRemessa) from finBoletoArquivoRemessa where idBoleto = %1")
                             .arg(b2)).toString(),
              QStringLiteral("01:- 02:1"));
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: Erro: 503 - fora\r\r") + banking::MensagemBaixaPendente());
    {
        // A plain Query runs as the logged-in user and not as the owner, so this also checks the
        // user's right to read the table.
        db::Query q;   // the users read the pending write-offs
        q.setSQL(QStringLiteral("select dsErro from finBoletoBaixaPendente where idBoleto = :b and dtResolvido is null"));
        q.bind(QStringLiteral("b"), b2);
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("dsErro")).asString(), QStringLiteral("Erro: 503 - fora"));
    }

    // The retry refuses to run inside a transaction; cancelling again retries (still down); then the bank is back.
    c.begin();
    // Inside a transaction a later rollback could undo the record of a write-off the bank had
    // already accepted.
    EXPECT_THROW(banking::ReenviaBaixasPendentes(), std::logic_error);
    c.rollback();
    // No transaction is open, so the send happens within the call. It still returns true while the
    // bank is down, and the attempt counter goes to 2.
    EXPECT_TRUE(banking::CancelaBoletoUnificado(banking::BancoFinBV, b2));
    EXPECT_EQ(pendente(b2), QStringLiteral("2:Erro: 503 - fora:false"));
    const banking::ResultadoBaixas r = banking::ReenviaBaixasPendentes();
    EXPECT_EQ(r.baixadas, 1);
    EXPECT_EQ(r.pendentes, 0);
    // Settling keeps the last error text, so it is the third part and not an empty error that
    // tells whether a write-off is done.
    EXPECT_EQ(pendente(b2), QStringLiteral("3:Erro: 503 - fora:true"));
    // One send for the first boleto and three for the second.
    EXPECT_EQ(baixas(), 4);
    // This test leaves the number sequence alone, so the expected number is read from the row and
    // padded to the ten digits BV receives.
    EXPECT_EQ(banco.pedidos().last()[QStringLiteral("body")].toString().toUtf8(),
              corpoCancelamentoBV(QStringLiteral("987654"), ownerValue(QStringLiteral(
                  "select lpad(nnNossoNumero, 10, '0') from finBoleto where idBoleto = %1").arg(b2)).toString()));
    EXPECT_EQ(banking::ReenviaBaixasPendentes().baixadas, 0) << "nothing left to send";
    // Cancelling a settled boleto again is accepted and changes nothing at the bank.
    EXPECT_TRUE(banking::CancelaBoletoUnificado(banking::BancoFinBV, b2));
    EXPECT_EQ(baixas(), 4) << "a settled write-off is not sent again";

    // A cancellation rolled back with its transaction: no bank call, nothing queued, nothing pending.
    const int b3 = novoBoleto();
    c.begin();
    ASSERT_TRUE(banking::CancelaBoletoUnificado(banking::BancoFinBV, b3));
    // The sending hangs on the commit, so a rollback drops it together with the rows written in
    // the transaction.
    c.rollback();
    EXPECT_EQ(baixas(), 4);
    EXPECT_EQ(pendente(b3), QString());
    // Looks for movement 02 alone, because the boleto's original 01 was committed earlier and
    // stays.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from finBoletoArquivoRemessa where idBoleto = %1 and cdMovimento = '02'")
                             .arg(b3)).toInt(), 0);
}
