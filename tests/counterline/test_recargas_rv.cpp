// Top-up sales over the provider's REST interface: the client's rules, the wire against a local HTTPS
// peer, the sale and its booking, the status check, the lists, the catalogue, the procedures' checks and
// the receipts' e-mail.
#include "PeerRV.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "counterline/recargas/CatalogoRV.h"
#include "counterline/recargas/ClienteRV.h"
#include "counterline/recargas/EmailRecarga.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/recargas/LogRV.h"
#include "counterline/recargas/VendaRV.h"
#include "tests/support/PgFixture.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace recargas;
using recargasteste::PeerRV;
using recargasteste::um;

// ---------------------------------------------------------------- rules without a peer

TEST(RegrasRV, Base64TraducaoEStatus)
{
    // The four inputs cover each padding case: six bytes need no "=", two bytes need one ("a:"
    // gives "YTo="), four bytes need two, and an empty input gives an empty text.
    const struct {
        const char *in, *out;
    } b64[] = {{"ab:c", "YWI6Yw=="}, {"abc:de", "YWJjOmRl"}, {"a:", "YTo="}, {"", ""}};
    for (const auto &c : b64)
        EXPECT_EQ(EncodeBase64(QByteArray(c.in)), QLatin1String(c.out)) << c.in;

    // TraduzErro trims its input but compares case-sensitively: "  timeout " is translated,
    // "TIMEOUT" is not. A code without a translation gives an empty text and no exception, so
    // callers can append the result directly to a notice.
    EXPECT_EQ(TraduzErro(QStringLiteral("  timeout ")), QStringLiteral("Timeout"));
    EXPECT_EQ(TraduzErro(QStringLiteral("other_errors")), QStringLiteral("Outros erros"));
    EXPECT_EQ(TraduzErro(QStringLiteral("invalid_amount")), QStringLiteral("Valor Inválido"));
    EXPECT_EQ(TraduzErro(QStringLiteral("TIMEOUT")), QString());
    EXPECT_EQ(TraduzErro(QStringLiteral("desconhecido")), QString());
    EXPECT_EQ(TextoStatus(QStringLiteral("captured")), QStringLiteral("Confirmada"));
    EXPECT_EQ(TextoStatus(QStringLiteral("xyz")), QString());
}

// The provider's body is compared as exact bytes, so member order, spacing and the quoting of
// "metadata" (the string "{}", not an object) all count. Reordering the members in CorpoVenda
// breaks these checks even though the JSON would mean the same.
TEST(RegrasRV, CorpoDaVendaChaveEFone)
{
    QString ddd, num;
    // The mask is taken apart by position and kind: the two digits between the parentheses become
    // ddd, and the rest loses its dash, so "99999-0000" becomes "999990000".
    SeparaFone(QStringLiteral("(85)99999-0000"), ddd, num);
    EXPECT_EQ(ddd, QStringLiteral("85"));
    EXPECT_EQ(num, QStringLiteral("999990000"));
    // The product code is trimmed on its way into the body: " 12 " is sent as "12". A cellphone
    // sale carries the phone but no signer_code.
    EXPECT_EQ(CorpoVenda(trCelular, QStringLiteral(" 12 "), QStringLiteral("(85)99999-0000"), QString(), QStringLiteral("K")),
              QByteArray(R"({"product_id":"12","area_code":"85","cell_phone_number":"999990000","affiliation_key":"K","metadata":"{}"})"));
    // A TV sale has no phone members at all. The customer code goes in signer_code, with its
    // trailing space removed.
    EXPECT_EQ(CorpoVenda(trTV, QStringLiteral("7"), QStringLiteral("ABC123 "), QStringLiteral("ABC123 "), QStringLiteral("K")),
              QByteArray(R"({"product_id":"7","signer_code":"ABC123","affiliation_key":"K","metadata":"{}"})"));
    // The raffle is the one kind here that sends both groups: the phone split in two, and the CPF
    // as signer_code.
    EXPECT_EQ(CorpoVenda(trSorteio, QStringLiteral("9"), QStringLiteral("(11)91234-5678"), QStringLiteral("52998224725"), QStringLiteral("K")),
              QByteArray(R"({"product_id":"9","area_code":"11","cell_phone_number":"912345678","signer_code":"52998224725","affiliation_key":"K","metadata":"{}"})"));
    // The key is a GUID in capitals with its braces kept, 38 characters in all. Two consecutive
    // calls must differ, otherwise two separate sales would travel under the same idempotency key.
    const QString k1 = NovaChaveIdempotencia(), k2 = NovaChaveIdempotencia();
    const QRegularExpression forma(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"));
    EXPECT_TRUE(forma.match(k1).hasMatch()) << k1.toStdString();
    EXPECT_NE(k1, k2);

    // A member exists only as a key; values lose their quotes; non-ASCII becomes "?".
    const QJsonObject o = ObjetoDaResposta(QStringLiteral(R"({"status":"invalid_amount","face_amount":1250,"message":"Válida"})").toUtf8());
    // Absence is tested with TemMembro, because Membro throws for a missing key instead of
    // returning an empty text. The number 1250 comes back as the text "1250", so callers do their
    // own conversion.
    EXPECT_FALSE(TemMembro(o, QStringLiteral("id")));
    EXPECT_EQ(Membro(o, QStringLiteral("face_amount")), QStringLiteral("1250"));
    EXPECT_EQ(Membro(o, QStringLiteral("message")), QStringLiteral("V?lida"));
    EXPECT_THROW(Membro(o, QStringLiteral("nsu")), std::runtime_error);
    // A body that is not JSON, such as an HTML error page, raises its own exception type, so a
    // caller can tell it from an object that merely lacks a member.
    EXPECT_THROW(ObjetoDaResposta("<html>"), RespostaNaoJson);
}

TEST(RegrasRV, HorarioValidacaoEMinimo)
{
    // The window is closed at both ends: 06:00:00 and 18:00:00 are allowed, one second before or
    // after is not. The server function fnHorarioRecargaPermitido is checked for the same evening
    // limit further down.
    const QDate d(2026, 12, 16);
    EXPECT_TRUE(HorarioPermitido(QDateTime(d, QTime(18, 0, 0))));
    EXPECT_FALSE(HorarioPermitido(QDateTime(d, QTime(18, 0, 1))));
    EXPECT_TRUE(HorarioPermitido(QDateTime(d, QTime(6, 0, 0))));
    EXPECT_FALSE(HorarioPermitido(QDateTime(d, QTime(5, 59, 59))));

    Operadora cel;
    cel.flRecarga = true;
    int foco = -1;
    // ValidaVenda returns the message to show, or an empty text when the sale may go on. With area
    // code 85 removed, the number starts with 8, which a cellphone top-up refuses. The optional
    // last argument receives the field to focus: 1 for the phone, 2 for the CPF.
    EXPECT_EQ(ValidaVenda(cel, true, QStringLiteral("(85)89999-0000"), false, QString(), &foco),
              QStringLiteral("O número deve Se Iniciar com o Prefixo 9!"));
    EXPECT_EQ(foco, 1);
    // The second argument tells whether a value was chosen. The phone is valid here, so the
    // missing value is the message that surfaces.
    EXPECT_EQ(ValidaVenda(cel, false, QStringLiteral("(85)99999-0000"), false, QString()), QStringLiteral("Informe o Valor da Recarga!"));
    EXPECT_EQ(ValidaVenda(cel, true, QStringLiteral("(85)99999-0000"), false, QString()), QString());
    Operadora sorteio;
    sorteio.flSorteio = true;
    // Eleven digits are not enough for a CPF: a run of zeros has the right length and is still
    // refused. The phone is valid, so the focus moves to field 2.
    EXPECT_EQ(ValidaVenda(sorteio, true, QStringLiteral("(85)99999-0000"), false, QStringLiteral("00000000000"), &foco),
              QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"));
    EXPECT_EQ(foco, 2);

    // The notice starts at the minimum itself, not above it: 149 against 150 gives an empty text,
    // 150 against 150 gives the notice.
    EXPECT_EQ(AvisoMinimo(Dinheiro::reais(149), Dinheiro::reais(150)), QString());
    EXPECT_TRUE(AvisoMinimo(Dinheiro::reais(150), Dinheiro::reais(150)).contains(QStringLiteral("Valor Mínimo Atingido R$ 150,00 em Lançamentos.")));
}

TEST(RegrasRV, EntradaDoLogByteABytesSemPin)
{
    QTemporaryDir dir;
    TLogRV log(dir.path());
    // The clock is replaced so that both the file name and the time stamp are predictable. The
    // date is zero-padded in both places, but the time is not: 09:07:03 is written as "9:7:3".
    log.Relogio = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); };
    log.GravaLog(QStringLiteral("Descrição A"));
    log.GravaLog(QStringLiteral("B"), QStringLiteral("falhou"), QStringLiteral(R"({"pin":"1234-5678","lot":"L1"})"));
    QFile f(dir.filePath(QStringLiteral("Log_05_03_2026.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines inside an entry end in a lone CR, and only the 176-dash rule ends in CR LF. Reading
    // and comparing raw bytes keeps that difference visible, and also fixes the encoding as UTF-8.
    const QByteArray traco = QByteArray(176, '-') + "\r\n";
    // The error and extra lines appear only when those arguments are given, so the first entry has
    // two lines and the second four. The pin's value is replaced by "****" while its neighbour
    // "lot" stays readable.
    EXPECT_EQ(f.readAll(), QByteArray("Data......: 05/03/2026 9:7:3\rDescri\xc3\xa7\xc3\xa3o.: Descri\xc3\xa7\xc3\xa3o A\r") + traco +
                               "Data......: 05/03/2026 9:7:3\rDescri\xc3\xa7\xc3\xa3o.: B\rErro......: falhou\r"
                               "Adicionais: {\"pin\":\"****\",\"lot\":\"L1\"}\r" + traco);
}

// ---------------------------------------------------------------- with the provider peer and a database

class RecargasRV : public testsupport::DbTest {
protected:
    // Builds the world each test starts from: two branches, of which only branch 1 may sell, one
    // operator per kind, an attendant bound to branch 1, and a client configuration aimed at the
    // local peer.
    void SetUp() override
    {
        // The base class must run first, since the sql calls below need its database. The fatal
        // assertion after it stops the test early with the peer's log if the peer did not start.
        DbTest::SetUp();
        ASSERT_TRUE(peer.iniciado()) << peer.log().toStdString();
        // The branch ids are forced over the identity column because the tests refer to 1 and 2
        // literally.
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA')");
        sql("update tbgFilial set flPermiteRecarga = true, client_id = 'cli-matriz' where idFilial = 1;"
            " insert into tbgFilialSegredo (idFilial, client_secret) values (1, 'segredo-matriz')");
        // SEMTIPO is inserted with no kind set to true. The cancelling test needs an operator
        // whose kind cannot be worked out.
        sql("insert into cardOperadora (nmOperadora, flRecarga) values ('OI', true), ('TIM', true), ('SEMTIPO', false)");
        sql("insert into cardOperadora (nmOperadora, flPIN) values ('GOOGLE', true)");
        sql("insert into cardOperadora (nmOperadora, flSorteio) values ('SORTE', true)");
        // The products are joined to the operators by name, because the operators' ids are
        // generated by the database. OI gets both an online product and a PIN product, so the
        // kinds can be told apart within one operator.
        sql("insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto, flPIN)"
            " select idOperadora, v.cd, v.cd, v.vl, v.pin from cardOperadora o join (values ('OI', 'OI20', 20.00, false),"
            " ('OI', 'OIPIN', 10.00, true), ('GOOGLE', 'GP30', 30.00, true), ('SORTE', 'SR10', 10.00, true)) v(op, cd, vl, pin)"
            " on v.op = o.nmOperadora");
        sql("insert into cntParametro (nmParametro, vlReal) values ('ONDRELA - Valor Minimo para gerar boleto', 50)");
        usuario = entraComo(501, QStringLiteral("ATENDENTE"), {114000035});
        // The user's branch is set after the session is opened. The server procedures check the
        // launch's branch against it, so without this line bookings for branch 1 could not be
        // expected to pass.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
        cfg.urlAutorizacao = peer.base();
        cfg.urlApi = peer.base() + QStringLiteral("/v1");
        // The peer's certificate comes from a test authority, so the client must be told to accept
        // that authority. The token test clears this field to show the connection being refused.
        cfg.certificadoCA = peer.ca();
        cfg.tempoLimiteMs = 15000;
    }
    // Builds a complete request by looking the operator and product up through the same lists the
    // program uses, so their ids and kind flags come from the database. A name that matches
    // nothing leaves the default structure in place and raises no error here.
    PedidoVenda pedido(const QString &operadora, const QString &produto)
    {
        PedidoVenda p;
        for (const Operadora &o : Operadoras())
            if (o.nmOperadora == operadora)
                p.operadora = o;
        for (const Produto &pr : Produtos(p.operadora.idOperadora))
            if (pr.cdProduto == produto)
                p.produto = pr;
        p.nmOperadora = operadora;
        p.numero = QStringLiteral("(85)99999-0000");
        p.cpfSorteio = QStringLiteral("52998224725");
        p.chaveFiliacao = QStringLiteral("AFIL-1");
        p.login = QStringLiteral("cli-matriz");
        p.senha = QStringLiteral("segredo-matriz");
        p.idUsuario = usuario;
        p.idFilial = 1;
        return p;
    }
    static QJsonObject token() { return QJsonObject{{QStringLiteral("/oauth2/token"), um(200, QJsonObject{{QStringLiteral("access_token"), QStringLiteral("TOKEN-XYZ")}})}}; }
    // The client asks for a token before its other calls, so each script starts from the token
    // route and adds the test's own. Because insert replaces an existing key, a test may also pass
    // its own answer for the token path.
    QJsonObject roteiroCom(std::initializer_list<QPair<QString, QJsonArray>> rotas)
    {
        QJsonObject r = token();
        for (const auto &p : rotas)
            r.insert(p.first, p.second);
        return r;
    }
    // A null or missing value converts to 0, so a result of 0 does not by itself prove that a row
    // exists.
    int n(const QString &s) { return ownerValue(s).toInt(); }
    // Joins all the files in the log directory, so the tests need not know the dated file name.
    // With no file it returns an empty text, which is why checks that something is absent go
    // together with a check that some expected text is present.
    QString logTexto()
    {
        QString t;
        for (const QString &f : QDir(logDir.path()).entryList(QDir::Files)) {
            QFile a(logDir.filePath(f));
            a.open(QIODevice::ReadOnly);
            t += QString::fromUtf8(a.readAll());
        }
        return t;
    }

    PeerRV peer;
    ConfigRV cfg;
    // A new fixture object is built for each test, so the log directory starts empty and is
    // removed afterwards. Text logged by one test cannot satisfy another.
    QTemporaryDir logDir;
    int usuario = 0;
};

TEST_F(RecargasRV, TokenPedeCredencialBasicComCorpoVazio)
{
    peer.roteiro(token());
    TClienteRV cliente(cfg);
    // The pair "ab" and "c" is joined as "ab:c", the first input of the Base64 table, so the
    // expected header is the known "YWI6Yw==".
    EXPECT_EQ(cliente.Autentica(QStringLiteral("ab"), QStringLiteral("c")), QStringLiteral("TOKEN-XYZ"));
    const auto pedidos = peer.pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    const QJsonObject p = pedidos.first();
    EXPECT_EQ(p.value("method").toString(), QStringLiteral("POST"));
    // The grant type travels in the query string and the body stays empty, yet the content type is
    // still that of a form. All three are part of the request the provider receives.
    EXPECT_EQ(p.value("path").toString(), QStringLiteral("/oauth2/token?grant_type=client_credentials"));
    EXPECT_EQ(p.value("body").toString(), QString());
    EXPECT_EQ(p.value("headers").toObject().value("authorization").toString(), QStringLiteral("Basic YWI6Yw=="));
    EXPECT_EQ(p.value("headers").toObject().value("content-type").toString(), QStringLiteral("application/x-www-form-urlencoded"));

    // Certificates are checked: without the test authority the provider is refused.
    ConfigRV semCA = cfg;
    semCA.certificadoCA.clear();
    TClienteRV outro(semCA);
    EXPECT_THROW(outro.Autentica(QStringLiteral("ab"), QStringLiteral("c")), FalhaRV);
}

// The Basic credentials travel in Windows-1252: "ç" is the byte E7 and "€" the byte 80, not their UTF-8 pairs.
TEST_F(RecargasRV, CredencialBasicEmWindows1252)
{
    // The literal "\x80" "9" is split on purpose: a hex escape takes all the hex digits that
    // follow, so "\x809" would be read as one oversized escape. The "9" after the euro sign shows
    // that only one byte was produced for it.
    const struct { const char *login; const char *senha; QByteArray bytes; } casos[] = {
        {"cliente\u00e7", "s", QByteArrayLiteral("cliente\xe7:s")},
        {"id", "\u20ac9", QByteArrayLiteral("id:\x80" "9")},
    };
    for (const auto &c : casos) {
        peer.roteiro(token());
        TClienteRV cliente(cfg);
        cliente.Autentica(QString::fromUtf8(c.login), QString::fromUtf8(c.senha));
        const QString enviado = peer.pedidos().last().value("headers").toObject().value("authorization").toString();
        EXPECT_EQ(enviado, QStringLiteral("Basic ") + QString::fromLatin1(c.bytes.toBase64())) << c.login << c.senha;
    }
}

TEST_F(RecargasRV, VendaAutorizadaCapturadaLancaEConfirma)
{
    // The capture path contains the id returned by the sale, so the second route is reached only
    // if the client carries "tx-1" from one answer to the next request.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions"),
                              um(200, QJsonObject{{"id", "tx-1"}, {"status", "authorized"}, {"authorization_code", "AUT1"},
                                                  {"nsu", "N1"}, {"message", "Obrigado"}})},
                             {QStringLiteral("/v1/cellphone-topups/transactions/tx-1/capture"),
                              um(200, QJsonObject{{"id", "tx-1"}, {"status", "captured"}, {"authorization_code", "AUT1"}})}}));
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    TAvisosGuardados avisos;
    TVendaRV venda(cliente, log, avisos);
    // The minimum equals the price of OI20. The open total starts at zero, so it can reach 20 only
    // if AtualizaTotais runs after the sale has been booked.
    venda.vlMinimo = Dinheiro::reais(20);
    venda.AtualizaTotais = [&] { return MontaTotais(usuario, 1).totRecarga; };
    ASSERT_TRUE(venda.RealizaRecarga(pedido(QStringLiteral("OI"), QStringLiteral("OI20")))) << avisos.textos.join('|').toStdString();
    EXPECT_EQ(avisos.textos.value(0), QStringLiteral("Recarga realizada com sucesso!"));
    // The branch's open total reached the minimum exactly: the notice follows.
    EXPECT_TRUE(avisos.textos.value(1).contains(QStringLiteral("Valor Mínimo Atingido R$ 20,00"))) << avisos.textos.join('|').toStdString();
    // Shows where each answer member is stored: authorization_code, id and nsu in that order, then
    // the phone with its mask. In SQL a null operand makes the whole concatenation null, so this
    // also proves that none of the columns is null.
    EXPECT_EQ(ownerValue("select cdCompraRVHub || '|' || cdRV || '|' || cdNsuLote || '|' || nnFonePIN || '|' || flAguardaConfirmacao"
                         " || '|' || idUsuarioLancamento from cardLancamento").toString(),
              QStringLiteral("AUT1|tx-1|N1|(85)99999-0000|false|%1").arg(usuario));

    const auto pedidos = peer.pedidos();
    ASSERT_EQ(pedidos.size(), 3);   // token, sale, capture
    const QJsonObject venda1 = pedidos.at(1);
    EXPECT_EQ(venda1.value("body").toString(),
              QStringLiteral(R"({"product_id":"OI20","area_code":"85","cell_phone_number":"999990000","affiliation_key":"AFIL-1","metadata":"{}"})"));
    const QJsonObject h = venda1.value("headers").toObject();
    EXPECT_EQ(h.value("authorization").toString(), QStringLiteral("Bearer TOKEN-XYZ"));
    EXPECT_EQ(h.value("content-type").toString(), QStringLiteral("application/json"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(h.value("x-idempotency-key").toString()).hasMatch());
    EXPECT_EQ(pedidos.at(2).value("path").toString(), QStringLiteral("/v1/cellphone-topups/transactions/tx-1/capture"));
    // The capture is a POST-style step without content: what is being confirmed is named by the
    // path alone.
    EXPECT_EQ(pedidos.at(2).value("body").toString(), QString());

    // The log must record the booking but hold neither the token, nor the branch's secret, nor the
    // Basic header. Log lines added to the client or the sale have to respect this.
    const QString l = logTexto();
    EXPECT_TRUE(l.contains(QStringLiteral("Descrição.: Inseriu a recarga no banco de dados\r")));
    EXPECT_FALSE(l.contains(QStringLiteral("TOKEN-XYZ")));
    EXPECT_FALSE(l.contains(QStringLiteral("segredo-matriz")));
    EXPECT_FALSE(l.contains(QStringLiteral("Basic")));
}

TEST_F(RecargasRV, RejeicaoESemIdNaoLancam)
{
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    // Three ways for an HTTP 200 to be no sale: denied with a known reason, denied with an unknown
    // one (the notice then ends after the colon), and an answer without an id, which gives a
    // single generic notice and no advice to visit the status screen.
    const struct {
        QJsonObject resposta;
        QStringList avisos;
    } casos[] = {
        {QJsonObject{{"id", "tx-2"}, {"status", "denied"}, {"status_reason", "other_errors"}},
         {QStringLiteral("Recarga Rejeitada: Outros erros"),
          QStringLiteral("Recarga não realizada, vá na tela de status e confirme ou desfaça a recarga: 0")}},
        {QJsonObject{{"id", "tx-3"}, {"status", "denied"}, {"status_reason", "novo_codigo"}},
         {QStringLiteral("Recarga Rejeitada: "),
          QStringLiteral("Recarga não realizada, vá na tela de status e confirme ou desfaça a recarga: 0")}},
        {QJsonObject{{"status", "invalid_amount"}}, {QStringLiteral("Erro ao Realizar Recarga!")}},
    };
    for (const auto &c : casos) {
        // A new script also clears the peer's recorded requests, so the capture check below looks
        // at this case only.
        peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions"), um(200, c.resposta)}}));
        TAvisosGuardados avisos;
        TVendaRV venda(cliente, log, avisos);
        EXPECT_FALSE(venda.RealizaRecarga(pedido(QStringLiteral("OI"), QStringLiteral("OI20"))));
        // Whole lists are compared, so an extra notice or a changed order fails too.
        EXPECT_EQ(avisos.textos, c.avisos);
        // The table is not emptied between cases, so zero here means that neither this answer nor
        // an earlier one was booked.
        EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
        for (const QJsonObject &p : peer.pedidos())
            EXPECT_FALSE(p.value("path").toString().endsWith(QLatin1String("/capture")));
    }

    // A failed sale POST ends the sale after its log line.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions"), um(500, QStringLiteral("falhou"))}}));
    TAvisosGuardados avisos;
    TVendaRV venda(cliente, log, avisos);
    EXPECT_FALSE(venda.RealizaRecarga(pedido(QStringLiteral("OI"), QStringLiteral("OI20"))));
    // Only the start of the notice is fixed, since the remainder depends on the failure's own
    // text. A single notice shows that the sale stopped there and did not go on to the rejection
    // messages.
    ASSERT_EQ(avisos.textos.size(), 1);
    EXPECT_TRUE(avisos.textos.first().startsWith(QStringLiteral("Erro ao realizar a solicitação de recarga: ")));
    EXPECT_TRUE(logTexto().contains(QStringLiteral("Descrição.: Erro ao realizar a solicitação de recarga.\r")));
}

TEST_F(RecargasRV, CapturaFalhaMarcaEStatusDesfaz)
{
    // The sale answer has an id but no status, and the sale still goes on to the capture: only an
    // explicit denial or a missing id stops it. The capture then fails with 422 and a reason.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions"),
                              um(200, QJsonObject{{"id", "tx-4"}, {"authorization_code", "AUT4"}, {"nsu", "N4"}})},
                             {QStringLiteral("/v1/cellphone-topups/transactions/tx-4/capture"),
                              um(422, QJsonObject{{"status_reason", "timeout"}})}}));
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    TAvisosGuardados avisos;
    TVendaRV venda(cliente, log, avisos);
    QString caixa;
    // CaixaEnvio receives the provider's untranslated text, hence the lower-case "timeout", while
    // the notice shows the translated "Timeout".
    venda.CaixaEnvio = [&](const QString &t) { caixa = t; };
    EXPECT_FALSE(venda.RealizaRecarga(pedido(QStringLiteral("OI"), QStringLiteral("OI20"))));
    EXPECT_EQ(avisos.textos, (QStringList{QStringLiteral("Erro ao confirmar recarga: Timeout"),
                                          QStringLiteral("Recarga não realizada, vá na tela de status e confirme ou desfaça a recarga: 0")}));
    EXPECT_TRUE(caixa.contains(QStringLiteral("timeout")));
    // Booked, awaiting confirmation: in no total.
    EXPECT_TRUE(ownerValue("select flAguardaConfirmacao from cardLancamento").toBool());
    EXPECT_TRUE(MontaTotais(usuario, 1).totRecarga.zero());
    EXPECT_TRUE(MontaTotais(usuario, 1).oi.zero());

    const int id = n("select idLancamento from cardLancamento");
    // One route serves both requests of the status check, because the GET that reads the state and
    // the DELETE that undoes the sale use the same path.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions/tx-4"), um(200, QJsonObject{{"id", "tx-4"}, {"status", "authorized"}})}}));
    TAvisosGuardados avisos2;
    TStatusRV status(cliente, log, avisos2);
    QString mostrado;
    // Returning true stands for the user accepting the undo offered for an authorized sale. The
    // screen receives the stored authorization code, AUT4, although this status answer does not
    // contain it.
    status.MostraStatus = [&](const QString &cod, const QString &, const QString &st) {
        mostrado = cod + QLatin1Char('|') + st;
        return true;
    };
    EXPECT_EQ(status.ConsultaStatus(id, QStringLiteral("cli-matriz"), QStringLiteral("segredo-matriz"), usuario), QStringLiteral("Autorizada"));
    EXPECT_EQ(mostrado, QStringLiteral("AUT4|Autorizada"));
    EXPECT_TRUE(avisos2.textos.isEmpty()) << avisos2.textos.join('|').toStdString();
    const auto pedidos = peer.pedidos();
    // The last request being a DELETE shows the order: the state is read first, and the undo is
    // sent only after the user's answer. The local row then leaves cardLancamento, and a record
    // with the user who removed it stays in cardLancamentoExcluido.
    EXPECT_EQ(pedidos.last().value("method").toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(pedidos.last().value("path").toString(), QStringLiteral("/v1/cellphone-topups/transactions/tx-4"));
    EXPECT_EQ(n("select count(*) from cardLancamento"), 0);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cardLancamentoExcluido where idUsuarioExclusao = %1").arg(usuario)), 1);
}

TEST_F(RecargasRV, StatusConfirmadaLimpaAMarca)
{
    // The waiting launch is inserted directly, as a failed capture would have left it: provider id
    // and code present, confirmation flag set.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN,"
                       " cdRV, cdCompraRVHub, flAguardaConfirmacao) values (localtimestamp, 20, %1, 1, 'OI', false, 'tx-5', 'AUT5', true)").arg(usuario));
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions/tx-5"), um(200, QJsonObject{{"status", "captured"}})}}));
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    TAvisosGuardados avisos;
    TStatusRV status(cliente, log, avisos);
    // It starts as true so that the check below also fails if the callback never runs. The
    // callback returns true here as well, and the sale must nevertheless survive, since the state
    // is "Confirmada".
    bool ofereceu = true;
    status.MostraStatus = [&](const QString &, const QString &, const QString &st) { ofereceu = st.contains(QLatin1String("Autorizada")); return true; };
    EXPECT_EQ(status.ConsultaStatus(n("select idLancamento from cardLancamento"), QStringLiteral("cli-matriz"), QStringLiteral("s"), usuario),
              QStringLiteral("Confirmada"));
    EXPECT_FALSE(ofereceu);
    EXPECT_FALSE(ownerValue("select flAguardaConfirmacao from cardLancamento").toBool());
    EXPECT_EQ(n("select count(*) from cardLancamento"), 1);   // a confirmed sale is never undone
    // Clearing the flag is what brings the launch into the totals: the same 20 was left out while
    // it awaited confirmation.
    EXPECT_EQ(MontaTotais(usuario, 1).oi, Dinheiro::reais(20));
}

TEST_F(RecargasRV, PinMostraRecibo)
{
    // A PIN sale has its own route and answers with "lot" and "pin" in place of nsu and phone. The
    // capture answer brings only the authorization code, and that is enough for the sale to count
    // as confirmed.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/pin-topups/transactions"),
                              um(200, QJsonObject{{"id", "tx-6"}, {"authorization_code", "AUT6"}, {"lot", "L6"}, {"pin", "9999-8888"}})},
                             {QStringLiteral("/v1/pin-topups/transactions/tx-6/capture"), um(200, QJsonObject{{"authorization_code", "AUT6"}})}}));
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    TAvisosGuardados avisos;
    TVendaRV venda(cliente, log, avisos);
    DadosRecibo visto;
    int impresso = 0;
    venda.MostraPIN = [&](const DadosRecibo &r) { visto = r; return true; };
    // The printing callback receives the id of the launch, not the receipt data, so it must be
    // called after the booking has produced that id.
    venda.ImprimeComprovante = [&](int id) { impresso = id; };
    ASSERT_TRUE(venda.RealizaRecarga(pedido(QStringLiteral("GOOGLE"), QStringLiteral("GP30")))) << avisos.textos.join('|').toStdString();
    EXPECT_EQ(visto.pinOuNsu, QStringLiteral("9999-8888"));
    EXPECT_EQ(visto.lote, QStringLiteral("L6"));
    EXPECT_EQ(visto.valor, QStringLiteral("R$ 30,00"));
    EXPECT_EQ(impresso, venda.idLancamento());
    // The receipt shows the full PIN, while the log keeps the member name with a masked value.
    // Checking both proves that the answer was logged and that the mask was applied.
    EXPECT_FALSE(logTexto().contains(QStringLiteral("9999-8888")));
    EXPECT_TRUE(logTexto().contains(QStringLiteral("\"pin\":\"****\"")));
}

TEST_F(RecargasRV, SorteioSemCodigoNaCapturaFicaComZero)
{
    // The capture succeeds over HTTP but brings no authorization_code. The sale then returns
    // false, the code is stored as "0" and the launch stays awaiting confirmation, though the nsu,
    // number and draw date from that answer are still saved.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/raffles/transactions"), um(200, QJsonObject{{"id", "tx-7"}})},
                             {QStringLiteral("/v1/raffles/transactions/tx-7/capture"),
                              um(200, QJsonObject{{"id", "tx-7"}, {"nsu", "NS7"}, {"lucky_number", 42}, {"raffle_date", "2026-12-20T10:00:00"}})}}));
    TClienteRV cliente(cfg);
    TLogRV log(logDir.path());
    TAvisosGuardados avisos;
    TVendaRV venda(cliente, log, avisos);
    EXPECT_FALSE(venda.RealizaRecarga(pedido(QStringLiteral("SORTE"), QStringLiteral("SR10"))));
    EXPECT_EQ(ownerValue("select cdCompraRVHub || '|' || cdNsuLote || '|' || lucky_number || '|' || raffle_date::date || '|' || flAguardaConfirmacao"
                         " from cardLancamento").toString(),
              QStringLiteral("0|NS7|42|2026-12-20|true"));
    // Index 0 is the token request, so index 1 is the sale. The signer_code comes from the
    // request's cpfSorteio field.
    const QString body = peer.pedidos().at(1).value("body").toString();
    EXPECT_EQ(body, QStringLiteral(R"({"product_id":"SR10","area_code":"85","cell_phone_number":"999990000","signer_code":"52998224725","affiliation_key":"AFIL-1","metadata":"{}"})"));
}

TEST_F(RecargasRV, TotaisPorOperadora)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (999, 'OUTRO ATENDENTE');"
        " insert into segUsuario (idPessoa, nmLogin, idFilial) values (999, 'outro', 1)");
    // Each row tests one rule. For this user: OI 20 online, OI 10 PIN, GOOGLE 30 PIN, TIM 7 with a
    // null flPIN (a manual launch), and OI 99 already tied to a boleto. Another user adds 5 in
    // branch 1 and 8 in branch 2.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN, idBoleto)"
                       " values (localtimestamp, 20, %1, 1, 'OI', false, null), (localtimestamp, 10, %1, 1, 'OI', true, null),"
                       " (localtimestamp, 30, %1, 1, 'GOOGLE', true, null), (localtimestamp, 7, %1, 1, 'TIM', null, null),"
                       " (localtimestamp, 99, %1, 1, 'OI', false, 5), (localtimestamp, 5, 999, 1, 'OI', false, null),"
                       " (localtimestamp, 8, 999, 2, 'OI', false, null)").arg(usuario));
    const TotaisRV t = MontaTotais(usuario, 1);
    EXPECT_EQ(t.oi, Dinheiro::reais(20));          // the OI PIN counts only in the branch total
    EXPECT_EQ(t.tim, Dinheiro());                   // the manual launch is in no row
    EXPECT_EQ(t.outros, Dinheiro::reais(30));
    // The user's total is the sum of the rows shown, 20 + 30. The branch total adds 20 + 10 + 30 +
    // 7 + 5 = 72, leaving out the 99 with a boleto and the 8 of branch 2.
    EXPECT_EQ(t.total, Dinheiro::reais(50));
    EXPECT_EQ(t.totRecarga, Dinheiro::reais(72));   // every open launch of the branch, any user and kind

    // The launches of the day for the status check and the receipt: manual launches left out.
    sql(QStringLiteral("update cardLancamento set nnFonePIN = '(85)99999-0000', dtLancamento = current_date + time '10:00'"
                       " where nmOperadora = 'OI' and idBoleto is null and not flPIN and idUsuarioLancamento = %1;"
                       " update cardLancamento set dtLancamento = current_date - 1 where nmOperadora = 'GOOGLE'").arg(usuario));
    const auto dia = LancamentosDoDia(usuario, QDate::currentDate());
    QStringList vistos;
    for (const LancamentoDia &l : dia)
        vistos << l.nmOperadora + QLatin1Char(':') + l.tipo + QLatin1Char(':') + l.fone;
    // The list gives the phone as digits only, although the row stores it with its mask.
    EXPECT_TRUE(vistos.contains(QStringLiteral("OI:ONLINE:85999990000"))) << vistos.join(',').toStdString();
    EXPECT_FALSE(vistos.join(',').contains(QStringLiteral("TIM"))) << "a manual launch is not listed";
    EXPECT_FALSE(vistos.join(',').contains(QStringLiteral("GOOGLE"))) << "another day's launch is not listed";
}

TEST_F(RecargasRV, PendentesEVendasDoDia)
{
    // Both rows belong to the same user but to different branches: the PIN sale to branch 1, the
    // OI sale to branch 2. The second query below relies on that difference.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN,"
                       " nnFonePIN, cdRV, cdCompraRVHub, cdNsuLote) values"
                       " (localtimestamp, 30, %1, 1, 'GOOGLE', true, '1111-2222', 'tx-p', 'AUTP', 'LP'),"
                       " (localtimestamp, 20, %1, 2, 'OI', false, '(85)99999-0000', 'tx-o', 'AUTO', 'NO')").arg(usuario));
    // Amounts arrive in cents, so 1250 means 12.50. The product code comes as "oi20" while the
    // table holds "OI20", and the operator must still be found.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/cellphone-topups/transactions"),
                              um(200, QJsonArray{QJsonObject{{"id", "tx-c"}, {"authorization_code", "AUTC"}, {"product_id", "oi20"},
                                                             {"face_amount", 1250}, {"nsu", "NC"}, {"cell_phone_number", "999990000"},
                                                             {"status", "authorized"}, {"area_code", "85"}},
                                                 QJsonObject{{"id", "tx-o"}, {"authorization_code", "AUTO"}, {"face_amount", 2000},
                                                             {"nsu", "NO"}, {"area_code", "85"}, {"cell_phone_number", "999990000"}}})},
                             {QStringLiteral("/v1/pin-topups/transactions"),
                              um(200, QJsonArray{QJsonObject{{"id", "tx-p"}, {"authorization_code", "AUTP"}, {"face_amount", 1250},
                                                             {"lot", "LP"}, {"pin", "1111-2222"}, {"status", "authorized"},
                                                             {"area_code", "85"}, {"cell_phone_number", "999990000"}}})},
                             {QStringLiteral("/v1/tv-topups/transactions"), um(200, QJsonArray{})}}));
    TClienteRV cliente(cfg);
    const auto pend = ConsultaPendentes(cliente, QStringLiteral("cli-matriz"), QStringLiteral("s"), usuario);
    // The cellphone sale the user did not book, and the PIN sale the user booked today.
    ASSERT_EQ(pend.size(), 2);
    EXPECT_EQ(pend[0].cdCompra, QStringLiteral("AUTC"));
    EXPECT_EQ(pend[0].operadora, QStringLiteral("OI"));
    EXPECT_EQ(pend[0].valor, QStringLiteral("R$ 12,50"));
    EXPECT_EQ(pend[1].idTransacao, QStringLiteral("tx-p"));
    // A pending line whose transaction is already booked carries the launch's id, which ties the
    // provider's entry to the local row that a cancellation has to remove.
    EXPECT_EQ(pend[1].idLancamento, n("select idLancamento from cardLancamento where cdRV = 'tx-p'"));

    const auto q = peer.pedidos();
    EXPECT_EQ(q.at(1).value("path").toString(), QStringLiteral("/v1/cellphone-topups/transactions?statuses=authorized"));

    // The time is passed in, so the query window is exact: from midnight of that day up to the
    // given second.
    const QDateTime agora(QDate(2026, 12, 16), QTime(15, 4, 5));
    const VendasDoDia v = ConsultaVendas(cliente, QStringLiteral("cli-matriz"), QStringLiteral("s"), 1, agora);
    // No new script was loaded, so the peer's list still holds the requests of ConsultaPendentes
    // and this query's first list request stands at index 5.
    EXPECT_EQ(peer.pedidos().at(5).value("path").toString(),
              QStringLiteral("/v1/cellphone-topups/transactions?statuses=authorized,captured&start_date=16-12-2026-00:00:00&end_date=16-12-2026-15:04:05"));
    ASSERT_EQ(v.linhas.size(), 2);   // AUTC is unknown to the program
    // The sale of branch 2 is listed with its branch name but stays out of the figures: the count
    // is 1 and the total 12.50, without its 20.00. The total uses the provider's amount, not the
    // 30 stored in the launch. This list also writes the value as "12,5", unlike the pending
    // list's "R$ 12,50".
    EXPECT_TRUE(v.linhas[0].outraFilial);
    EXPECT_EQ(v.linhas[0].unidade, QStringLiteral("OUTRA"));
    EXPECT_EQ(v.linhas[1].valor, QStringLiteral("12,5"));
    EXPECT_EQ(v.linhas[1].pin, QStringLiteral("1111-2222"));
    EXPECT_EQ(v.qtdRecarga, 1);
    EXPECT_EQ(v.totalRecarga, Dinheiro::centavos(1250));

    // Cancelling: a kind that cannot be told sends nothing; an accepted DELETE removes the launch.
    TAvisosGuardados avisos;
    LinhaPendente semTipo = pend[0];
    semTipo.operadora = QStringLiteral("SEMTIPO");
    // The "*" route answers any path, so an unexpected request would succeed and be recorded. The
    // empty list below therefore proves that nothing was sent, not even a token request.
    peer.roteiro(roteiroCom({{QStringLiteral("*"), um(200, QJsonObject{})}}));
    EXPECT_FALSE(CancelaPendente(cliente, semTipo, QStringLiteral("cli-matriz"), QStringLiteral("s"), usuario, avisos));
    EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("Tipo De recarga Não Identificada!")});
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_TRUE(CancelaPendente(cliente, pend[1], QStringLiteral("cli-matriz"), QStringLiteral("s"), usuario, avisos));
    EXPECT_EQ(peer.pedidos().last().value("path").toString(), QStringLiteral("/v1/pin-topups/transactions/tx-p"));
    EXPECT_EQ(n("select count(*) from cardLancamento where cdRV = 'tx-p'"), 0);
}

TEST_F(RecargasRV, CatalogoTudoOuNada)
{
    entraComo(502, QStringLiteral("CATALOGO"), {109000005});
    // CLARO appears once per kind, so it is asked for twice. The order matters: the operator is
    // stored with the kind of its first entry, cellphone, and not as a PIN operator.
    const QJsonArray provedores{QJsonObject{{"provider", "CLARO"}, {"kind", "cellphone"}},
                                QJsonObject{{"provider", "CLARO"}, {"kind", "pin"}},
                                QJsonObject{{"provider", "SORTE X"}, {"kind", "raffles"}}};
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/portfolio/providers"), um(200, provedores)},
                             {QStringLiteral("/v1/portfolio"),
                              QJsonArray{recargasteste::resposta(200, QJsonArray{QJsonObject{{"product_id", "C15"}, {"name", "Claro 15"}, {"amount", 1500}, {"kind", "cellphone"}, {"area_codes", QJsonArray{11, 12}}}}),
                                         recargasteste::resposta(200, QJsonArray{QJsonObject{{"product_id", "C15"}, {"name", "Claro 15"}, {"amount", 1500}, {"kind", "pin"}},
                                                                              QJsonObject{{"product_id", "CP20"}, {"name", "Claro PIN"}, {"amount", "x"}, {"kind", "pin"}}}),
                                         recargasteste::resposta(200, QJsonArray{QJsonObject{{"product_id", "S5"}, {"name", "Sorte"}, {"amount", 500}, {"kind", "raffles"}}})}}}));
    TClienteRV cliente(cfg);
    // Fetching and writing are separate steps: BuscaPortfolio completes all the requests before
    // GravaCatalogo touches a table. That order is what keeps the old catalogue intact when the
    // provider fails midway.
    const auto portfolio = BuscaPortfolio(cliente, QStringLiteral("c"), QStringLiteral("s"));
    EXPECT_EQ(peer.pedidos().at(2).value("path").toString(), QStringLiteral("/v1/portfolio?kinds=cellphone&area_code=&provider=CLARO"));
    // The provider's name is percent-encoded in the query, so the space in "SORTE X" becomes %20.
    EXPECT_EQ(peer.pedidos().at(4).value("path").toString(), QStringLiteral("/v1/portfolio?kinds=raffles&area_code=&provider=SORTE%20X"));
    GravaCatalogo(portfolio);
    // The operators inserted by SetUp are gone: the write replaces the whole catalogue and does
    // not merge into it.
    EXPECT_EQ(ownerValue("select string_agg(nmOperadora || ':' || flRecarga || flPIN || flSorteio, ',' order by nmOperadora) from cardOperadora").toString(),
              QStringLiteral("CLARO:truefalsefalse,SORTE X:falsefalsetrue"));
    // C15 comes twice, as cellphone and as PIN, and is stored once with the first kind. Cents
    // become reais (1500 gives 15.00), and the non-numeric amount "x" becomes 0.00 without failing
    // the import.
    EXPECT_EQ(ownerValue("select string_agg(cdProduto || ':' || vlProduto || ':' || flPIN, ',' order by cdProduto) from cardProdutos").toString(),
              QStringLiteral("C15:15.00:false,CP20:0.00:true,S5:5.00:true"));
    EXPECT_TRUE(AtualizadoHoje());
    const auto ddd = ListaDDDValor(portfolio);
    EXPECT_EQ(ddd.first().ddd, QStringLiteral("[11,12]"));
    EXPECT_EQ(ddd.first().dsProvedorTipo, QStringLiteral("CELULAR"));

    // A failing GET stops before anything is cleared.
    peer.roteiro(roteiroCom({{QStringLiteral("/v1/portfolio/providers"), um(200, provedores)},
                             {QStringLiteral("/v1/portfolio"), um(503, QStringLiteral("fora"))}}));
    EXPECT_THROW(BuscaPortfolio(cliente, QStringLiteral("c"), QStringLiteral("s")), FalhaRV);
    // The three products of the previous import are still there after the failed fetch.
    EXPECT_EQ(n("select count(*) from cardProdutos"), 3);
}

TEST_F(RecargasRV, ProcedimentosConferemNoServidor)
{
    // Books one launch for the given branch inside an action. The id leaves the lambda through the
    // captured variable, and a refusal by the server comes out of the call as an exception.
    auto grava = [&](int filial) {
        NovoLancamento nl;
        nl.vlLancamento = Dinheiro::reais(10);
        nl.idUsuario = 1;   // the author is the session's, whatever is sent
        nl.idFilial = filial;
        nl.nmOperadora = QStringLiteral("OI");
        nl.cdRV = QStringLiteral("tx-%1").arg(filial);
        nl.cdCompraRVHub = QStringLiteral("A");
        int id = 0;
        TAcao::Executa([&](TAcao &a) { id = GravaLancamento(a, nl); });
        return id;
    };
    EXPECT_GT(grava(1), 0);
    EXPECT_EQ(n("select idUsuarioLancamento from cardLancamento"), usuario);
    // The session's user belongs to branch 1, so the server refuses a launch for branch 2 whatever
    // the client sends.
    EXPECT_THROW(grava(2), db::ProcedimentoRecusado);

    // The opening hours of a user denied 109000001.
    EXPECT_TRUE(ownerValue("select fnHorarioRecargaPermitido('2026-12-16 18:00:00.400')").toBool());
    EXPECT_FALSE(ownerValue("select fnHorarioRecargaPermitido('2026-12-16 18:00:01')").toBool());

    // The secrets: the group reads no secret column; the credential function checks the caller.
    EXPECT_THROW(db::Volte(QStringLiteral("select client_secret from tbgFilialSegredo where idFilial = 1"), QStringLiteral("client_secret")),
                 std::exception);
    EXPECT_EQ(LeCredencial(1).clientSecret, QStringLiteral("segredo-matriz"));
    // LeCredencial answers a refusal with an empty secret, not with an exception, so its callers
    // must test for the empty text.
    EXPECT_EQ(LeCredencial(2).clientSecret, QString());   // another branch: refused
    // This user is placed in branch 1 but has no permission code. Belonging to the branch is not
    // enough to read its credential.
    entraComo(503, QStringLiteral("SEMCODIGO"), {});
    sql("update segUsuario set idFilial = 1 where idPessoa = 503");
    EXPECT_EQ(LeCredencial(1).clientSecret, QString());

    // Branch settings: the copy happens on the server; removal leaves nulls.
    entraComo(504, QStringLiteral("ADMRV"), {109000006, 109000023});
    // Only the two branch ids are sent, so the secret is copied without passing through the
    // client.
    db::executaProc(QStringLiteral("SPUtbgFilial_CopiaDadosRV"), {{QStringLiteral("idFilial"), 2}, {QStringLiteral("idFilialOrigem"), 1}});
    EXPECT_EQ(ownerValue("select client_id || '|' || client_secret || '|' || flPermiteRecarga from tbgFilial join tbgFilialSegredo using (idFilial)"
                         " where idFilial = 2").toString(),
              QStringLiteral("cli-matriz|segredo-matriz|true"));
    // An empty QVariant is bound as a database null, which is how the settings are removed.
    db::executaProc(QStringLiteral("SPUtbgFilial_DadosRV"), {{QStringLiteral("idFilial"), 2}, {QStringLiteral("client_id"), QVariant()},
                                                             {QStringLiteral("client_secret"), QVariant()}, {QStringLiteral("flPermite"), false}});
    // The join finds a row only if branch 2 still has its entry in tbgFilialSegredo, so a true
    // result shows that the values were set to null and the row itself was kept.
    EXPECT_TRUE(ownerValue("select client_id is null and client_secret is null and not flPermiteRecarga from tbgFilial"
                         " join tbgFilialSegredo using (idFilial) where idFilial = 2").toBool());
}

TEST_F(RecargasRV, EmailDoPin)
{
    QTemporaryDir tmp;
    testsupport::TestCertificates cert;
    ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), cert));
    const QString caixa = tmp.path() + QStringLiteral("/caixa");
    auto smtp = testsupport::startSmtpComLogin(caixa, cert.serverCert, cert.serverKey, QStringLiteral("pagamentos@grupo.exemplo"),
                                               QStringLiteral("segredo"));
    ASSERT_TRUE(smtp && smtp->started());
    contratos::ConfigEmail cfgEmail;
    cfgEmail.host = QStringLiteral("127.0.0.1");
    cfgEmail.caixaPagamentos = QStringLiteral("pagamentos@grupo.exemplo");
    cfgEmail.senhaPagamentos = QStringLiteral("segredo");
    cfgEmail.certificadoCA = cert.caCert;
    // Building the message needs no connection, so the host has no port yet. The operator's name
    // is put in capitals for the subject: "oi" gives "Compra OI".
    const contratos::Envio e = MontaEmailRecarga(cfgEmail, false, QStringLiteral("x@y.com"), QStringLiteral("oi"),
                                                 QStringLiteral("R$ 10,00"), QStringLiteral("1234"));
    EXPECT_EQ(e.email.assunto, QStringLiteral("Compra OI"));

    bool erro = false;
    // The domain has no dot, so the address is refused before any sending. The check below accepts
    // either a mailbox folder that was never created or one that is empty.
    EXPECT_EQ(EnviaEmailRecarga(cfgEmail, false, QStringLiteral("cliente@semponto"), QStringLiteral("OI"), QStringLiteral("R$ 10,00"),
                                QStringLiteral("1234"), QString(), &erro),
              QStringLiteral("E-mail Inválido!"));
    EXPECT_FALSE(QDir(caixa + QStringLiteral("/new")).exists() && !QDir(caixa + QStringLiteral("/new")).isEmpty());

    // The SMTP peer's port is known only at run time, so it is appended to the host here.
    cfgEmail.host = QStringLiteral("127.0.0.1:%1").arg(smtp->port());
    const QString r = EnviaEmailRecarga(cfgEmail, false, QStringLiteral("cliente@exemplo.com"), QStringLiteral("oi"),
                                        QStringLiteral("R$ 10,00"), QStringLiteral("1234-5678"), QString(), &erro);
    EXPECT_EQ(r, QStringLiteral("Email Enviada com Sucesso!"));
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    ASSERT_EQ(msgs.size(), 1);
    QProcess p;
    // The message is parsed by Python's email package, so the checks see the decoded subject,
    // sender and HTML part and do not depend on how the message was encoded for transport.
    p.start(testsupport::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import email, email.policy, sys\n"
                            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                            "print(m['Subject']); print(m['From'])\n"
                            "print(m.get_body(('html',)).get_content().rstrip('\\n'))\n"),
             caixa + QStringLiteral("/new/") + msgs.first()});
    p.waitForFinished(20000);
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // The size is asserted before indexing, because reading past the end of the list is not
    // allowed. If Python fails or runs out of time, the test stops here and shows what was
    // printed.
    ASSERT_GE(linhas.size(), 8) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Compra OI"));
    EXPECT_EQ(linhas[1], QStringLiteral("TAVORO NEGÓCIOS <pagamentos@grupo.exemplo>"));
    EXPECT_EQ(linhas[4], QStringLiteral("Operadora: OI <br />"));
    EXPECT_EQ(linhas[6], QStringLiteral("Código PIN:  <div style=\"backGround-Color: yellow; font-weight: bolder;\">1234-5678</div> "));
}
