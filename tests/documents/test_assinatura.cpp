// Electronic signature without a window: the ClickSign bodies byte for byte, the send row and its
// procedures' checks, both exchanges against the local HTTPS peer, the e-mail through a local SMTP peer,
// the delivery texts, the follow-up list and the download of the signed document.
#include "tests/documents/FixtureAssinatura.h"
#include "tests/support/Peers.h"

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "documents/signature/EntregaAssinatura.h"
#include "documents/signature/EnvioAssinatura.h"
#include "documents/signature/ListaAssinaturas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>
#include "core/db/Consulta.h"

using namespace assinatura;
using assinaturateste::resposta;

namespace {

// Turns path and reply pairs into the script that `peer->roteiro` takes. Each path maps to an
// array because several replies can wait on one path: they are served in order, as the download
// test relies on with three different answers for the same document. A single reply also serves a
// repeated call, which the second press in `ClickSignTresPassosELinha` needs.
QJsonObject rota(std::initializer_list<std::pair<QString, QJsonArray>> r)
{
    QJsonObject o;
    // Inserting a path twice keeps the last array, so replies for the same path must sit together
    // in one array.
    for (const auto &p : r)
        o.insert(p.first, p.second);
    return o;
}

// Text that does not parse gives an empty object without any error, so a typo in a scripted reply
// shows up later as a missing key or link.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

// Adds to the shared fixture a filled-in send form and one ClickSign run, so each test states just
// what differs from the normal case. The database helpers, the peer, the PDF and the logged-in
// user come from the base class.
class Assinatura : public testsupport::FixtureAssinatura {
protected:
    // The code passed in also goes into both file names, so `7100` gives
    // `7100-529.982.247-25-CONTRATO.pdf`. The holder's data stays the same for any code; tests
    // that need another holder change the returned form.
    EnvioAssinatura envioContrato(const QString &cd = QStringLiteral("7001"))
    {
        EnvioAssinatura e;
        e.cdContrato = cd;
        // "0" means no sale: `IdVendaParametro` turns it into Null on the way to the database.
        e.idVenda = QStringLiteral("0");
        e.idFilialContrato = QStringLiteral("1");
        // The accent, apostrophe and double quotes are deliberate: the accent has to come out as
        // UTF-8, the quotes escaped in the JSON, and the apostrophe has to survive both the JSON
        // and the insert.
        e.nmCliente = QStringLiteral("MARIA D'ÁVILA \"MARI\"");
        e.cdCPFCliente = QStringLiteral("529.982.247-25");
        e.dtNascimentoCliente = QStringLiteral("31/01/1970");
        e.dsEmailCliente = QStringLiteral("maria@cliente.exemplo");
        e.cdTelefonesCliente = QStringLiteral("85991234567");
        // The edit fields start equal to the client's stored data but are separate: the ForSign
        // test changes `edtCelular` alone and expects the new number in the request.
        e.edtEmail = e.dsEmailCliente;
        e.edtCelular = e.cdTelefonesCliente;
        e.nmCONTRATO = cd + QStringLiteral("-529.982.247-25-CONTRATO.pdf");
        e.nmANEXO = cd + QStringLiteral("-529.982.247-25-ANEXO.pdf");
        e.nmArquivoNoDisco = pdf;
        return e;
    }
    // One 201 reply for each of the three steps. The keys and the link are made up here, and the
    // tests look for these same values in the form, in the row and in the body of the next
    // request.
    QJsonObject clickSignOk()
    {
        return rota({{QStringLiteral("/api/v1/documents"), {resposta(201, obj(R"({"document":{"key":"doc-123"}})"))}},
                     {QStringLiteral("/api/v1/signers"), {resposta(201, obj(R"({"signer":{"key":"sig-456"}})"))}},
                     {QStringLiteral("/api/v1/lists"),
                      {resposta(201, obj(R"({"list":{"url":"https://app.clicksign.exemplo/sign/abc"}})"))}}});
    }
    // The three ClickSign steps as the dialog runs them.
    void enviaClickSign(const ConfigAssinatura &c, EnvioAssinatura &e, int canal = 1)
    {
        // The object works on the caller's form itself, not on a copy: the keys it receives are
        // read back from `e` a few lines below, and changes made to `e` after this line still
        // count.
        ClickSign cs(c, e);
        // The counter starts at 4 and grows as steps succeed: 444 when document and signer are
        // done, 4444 when the link is in too. A send repeated on the same form has to start from 4
        // again.
        e.idAuxControle = 4;
        // A form can arrive here with the keys of an earlier send, as in the repeated press, so
        // they are reset before the new document is created.
        e.ZeraChaves();
        // The order of the steps is fixed by the data: this call fills `e.chaveDocumento1`, the
        // next one returns the signer's key, and the list call needs both to tie signer to
        // document.
        cs.EnviaDocumento(QStringLiteral("/CONTRATOS/"), e.nmANEXO, ClickSign::DadosPdf(e.nmArquivoNoDisco), e.nmCONTRATO);
        e.chaveAssinanteCliente = cs.CriaAssinante(QStringLiteral("Cliente"), canal);
        e.linkAssinaturaCliente = cs.AdicionaAssinante(QStringLiteral("Cliente"), QStringLiteral("sign"), e.chaveDocumento1,
                                                       e.chaveDocumento2, e.chaveAssinanteCliente);
    }
};

// ---------------------------------------------------------------- ClickSign bodies

TEST_F(Assinatura, CorposClickSignByteAByte)
{
    // Compared as bytes, not as parsed JSON, so field order and the carriage return after each
    // comma are part of the expectation. A carriage return counts as white space in JSON, so the
    // body still parses. The deadline goes in ready-made, which keeps this check independent of
    // the clock.
    EXPECT_EQ(ClickSign::CorpoDocumento(QStringLiteral("/CONTRATOS/"), QStringLiteral("7001-CONTRATO.pdf"),
                                        QStringLiteral("data:application/pdf;base64,QUJD"), QStringLiteral("2024-02-29T00:00:00-03:00")),
              QByteArray("{\"document\":{\"path\":\"/CONTRATOS/7001-CONTRATO.pdf\",\r\"content_base64\":\"data:application/pdf;"
                         "base64,QUJD\",\r\"deadline_at\":\"2024-02-29T00:00:00-03:00\",\r\"auto_close\":true,\r\"locale\":"
                         "\"pt-BR\",\r\"sequence_enabled\":false}}"));
    // The deadline: the server's date plus one calendar month.
    EXPECT_EQ(ClickSign::Prazo(QDateTime(QDate(2024, 1, 31), QTime(23, 59))), QStringLiteral("2024-02-29T00:00:00-03:00"));
    // The same separators as in the document body; the two keys and the role go in exactly as
    // given.
    EXPECT_EQ(ClickSign::CorpoLista(QStringLiteral("d1"), QStringLiteral("s1"), QStringLiteral("sign")),
              QByteArray("{\"list\":{\"document_key\":\"d1\",\r\"signer_key\":\"s1\",\r\"sign_as\":\"sign\"}}"));

    // The two hex escapes are the UTF-8 bytes of Á. They work inside the literal because the next
    // letter, V, is not a hex digit; a letter from A to F there would be taken as part of the
    // escape.
    const QByteArray nome = "\"name\":\"MARIA D'\xc3\x81VILA \\\"MARI\\\"\"";
    // The form's 31/01/1970 has to leave as 1970-01-31, while the CPF keeps its dots and dash. The
    // two closing braces end the signer object and the body.
    const QByteArray doc = ",\r\"documentation\":\"529.982.247-25\",\r\"birthday\":\"1970-01-31\",\r\"has_documentation\":true}}";
    // Each expected body is `inicio`, then the shared name, then `fim`. Channel 1 asks for e-mail,
    // 2 for SMS and 3 for WhatsApp, the last two putting the phone first. An address without @ is
    // replaced by `"delivery":"none"`. A holder who is not a natural person goes without CPF and
    // birth date when `doisServicos` is on, and with them when it is off.
    const struct {
        int canal;
        const char *email;
        bool pessoaFisica, doisServicos;
        QByteArray inicio, fim;
    } casos[] = {
        {1, "maria@cliente.exemplo", true, true, "{\"signer\":{\"email\":\"maria@cliente.exemplo\",\r\"auths\":[\"email\"],\r", doc},
        {2, "maria@cliente.exemplo", true, true,
         "{\"signer\":{\"phone_number\":\"85991234567\",\r\"auths\":[\"sms\"],\r\"email\":\"maria@cliente.exemplo\",\r", doc},
        {3, "maria@cliente.exemplo", true, true,
         "{\"signer\":{\"phone_number\":\"85991234567\",\r\"auths\":[\"whatsapp\"],\r\"email\":\"maria@cliente.exemplo\",\r", doc},
        {2, "sem-arroba", true, true, "{\"signer\":{\"phone_number\":\"85991234567\",\r\"auths\":[\"sms\"],\r\"delivery\":\"none\",\r", doc},
        {1, "maria@cliente.exemplo", false, true, "{\"signer\":{\"email\":\"maria@cliente.exemplo\",\r\"auths\":[\"email\"],\r",
         ",\r\"has_documentation\":false}}"},
        // The single-service dialog always sends the document.
        {1, "maria@cliente.exemplo", false, false, "{\"signer\":{\"email\":\"maria@cliente.exemplo\",\r\"auths\":[\"email\"],\r", doc},
    };
    // A default configuration is enough, since building a body needs no address or token and sends
    // nothing.
    ConfigAssinatura c;
    for (const auto &caso : casos) {
        // The trace shows just the channel, and channel 1 appears in three rows and channel 2 in
        // two; the printed bodies tell which row failed.
        SCOPED_TRACE(caso.canal);
        // A new form for each row, so the e-mail and flags of one case do not carry over to the
        // next.
        EnvioAssinatura e = envioContrato();
        e.dsEmailCliente = e.edtEmail = QString::fromLatin1(caso.email);
        e.PessoaFisica = caso.pessoaFisica;
        e.doisServicos = caso.doisServicos;
        const QByteArray corpo = ClickSign(c, e).CorpoAssinante(QStringLiteral("Cliente"), caso.canal);
        EXPECT_EQ(corpo, caso.inicio + nome + caso.fim);
        QJsonParseError erro;
        // A second check, independent of the expected text: a mistake made both in the code and in
        // the literal above would still have to parse as JSON to pass.
        QJsonDocument::fromJson(corpo, &erro);
        EXPECT_EQ(erro.error, QJsonParseError::NoError) << corpo.toStdString();
    }
    // A holder whose birth date is empty, when it is sent, stops the send.
    EnvioAssinatura e = envioContrato();
    // The form is otherwise the one that passed in the table, with its flags at their defaults, so
    // the empty date alone causes the exception.
    e.dtNascimentoCliente.clear();
    EXPECT_THROW(ClickSign(c, e).CorpoAssinante(QStringLiteral("Cliente"), 1), ErroAssinatura);
}

// ---------------------------------------------------------------- the row

TEST_F(Assinatura, LinhaDoEnvioEChecagensDoServidor)
{
    // An invalid QVariant stands for a Null parameter. Zero, empty, blank and non-numeric text all
    // mean no sale, and 1234 has to come back as a number, not as text.
    const struct { const char *texto; QVariant esperado; } vendas[] = {
        {"0", QVariant()}, {"", QVariant()}, {" ", QVariant()}, {"abc", QVariant()}, {"1234", 1234}};
    for (const auto &v : vendas)
        EXPECT_EQ(IdVendaParametro(QString::fromLatin1(v.texto)), v.esperado) << v.texto;

    // A contract: its id, server dates, author and "ABERTO"; a key left as Null stays.
    EnvioAssinatura e = envioContrato();
    // The braces hold, in order, the first document key, the second, the path, the file name, the
    // token and the platform.
    const int id = InsereAssinatura(e, {QStringLiteral("doc-1"), QString(), QStringLiteral("/CONTRATOS/"), e.nmCONTRATO, QString(), 1});
    // An assert, because the queries and updates below are built with this id.
    ASSERT_GT(id, 0);
    // `concat_ws` skips Nulls instead of leaving a gap. Ten values are selected and nine come out:
    // between the user 50 and the platform 1 there is no `idVenda`, which shows that the form's
    // "0" was stored as Null. The last two are comparisons made by the server, so the test needs
    // no clock of its own.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', idContrato, cdContrato, flPreContrato, keyDocumento1, dsStatus, idUsuario,"
                                   " idVenda, idPlataforma, dtCadastro::date = current_date,"
                                   " dtAguardaAssinatura = dtCadastro + interval '1 month')"
                                   " from cntContratoAssinatura where idContratoAssinatura = %1").arg(id)).toString(),
              QStringLiteral("501|7001|f|doc-1|ABERTO|50|1|t|t"));
    // The members go by position: the eighth is the client's key and the fourth the client's link.
    // A Null member means "leave this column as it is", so the empty places have to be written out
    // to reach the eighth.
    AtualizaChaves(id, ChavesAssinatura{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                        QStringLiteral("sig-1")});
    // Members left off the end are Null too. After this call `doc-1` from the insert and `sig-1`
    // from the previous update must both still be there, next to the new link.
    AtualizaChaves(id, ChavesAssinatura{QVariant(), QVariant(), QVariant(), QStringLiteral("https://link")});
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyDocumento1, keyCliente, dsLinkCliente) from cntContratoAssinatura"
                                   " where idContratoAssinatura = %1").arg(id)).toString(),
              QStringLiteral("doc-1|sig-1|https://link"));

    // A pre-contract whose sale has no contract yet: idContrato Null, the sale id kept.
    EnvioAssinatura v = envioContrato(QStringLiteral("7100"));
    // With this flag the code is looked up as a pre-contract, and sale 900, which belongs to 7100,
    // goes along with it.
    v.flPreContrato = true;
    v.idVenda = QStringLiteral("900");
    const int idv = InsereAssinatura(v, {QStringLiteral("doc-2"), QString(), QString(), QString(), QStringLiteral("tok"), 2});
    // The `coalesce` makes the missing contract visible; without it `concat_ws` would drop the
    // Null and the string would simply start with 900.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', coalesce(idContrato::text, 'nulo'), idVenda, flPreContrato, token)"
                                   " from cntContratoAssinatura where idContratoAssinatura = %1").arg(idv)).toString(),
              QStringLiteral("nulo|900|t|tok"));

    // Refusals: a branch outside the user's, an unknown code, a sale that is not the code's, and the keys of
    // someone else's send.
    const struct { const char *cd; bool pre; const char *venda; } recusas[] = {
        {"7002", false, "0"}, {"9999", false, "0"}, {"7001); delete from cntContrato; --", false, "0"}, {"7100", true, "901"}};
    // Each case is refused by the procedure itself, so the same exception type is expected for all
    // four. The third code carries SQL text and has to be treated as one more unknown code; the
    // last pairs 7100 with sale 901 instead of its own 900.
    for (const auto &r : recusas) {
        EnvioAssinatura x = envioContrato(QString::fromLatin1(r.cd));
        x.flPreContrato = r.pre;
        x.idVenda = QString::fromLatin1(r.venda);
        EXPECT_THROW(InsereAssinatura(x, {QStringLiteral("doc-x"), QString(), QString(), QString(), QString(), 1}),
                     db::ProcedimentoRecusado) << r.cd;
    }
    // The contracts are still three, so the `delete` inside the refused code was not executed.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntContrato")).toInt(), 3);
    // Without an author the row no longer belongs to the logged-in user. A Null author counts as
    // someone else's and does not open the row to everybody.
    sql(QStringLiteral("update cntContratoAssinatura set idUsuario = null where idContratoAssinatura = %1").arg(id));
    EXPECT_THROW(AtualizaChaves(id, ChavesAssinatura{QStringLiteral("outro")}), db::ProcedimentoRecusado);
    // A user without the codes writes nothing.
    entraComo(51, QStringLiteral("semcodigo"), {});
    // User 51 is given branch 1 so that the branch check passes. The form is the one accepted for
    // user 50, which leaves the missing codes as the reason for the refusal.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (51, 1)"));
    EXPECT_THROW(InsereAssinatura(e, {QStringLiteral("doc-3"), QString(), QString(), QString(), QString(), 1}),
                 db::ProcedimentoRecusado);
    // The two rows are the contract and the pre-contract accepted above; none of the refused calls
    // left anything behind.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntContratoAssinatura")).toInt(), 2);
}

// ---------------------------------------------------------------- ClickSign exchange

TEST_F(Assinatura, ClickSignTresPassosELinha)
{
    const ConfigAssinatura c = config();
    // The script has to be in place before the send, since the peer answers from it.
    peer->roteiro(clickSignOk());
    EnvioAssinatura e = envioContrato();
    enviaClickSign(c, e, 2);
    // 4 at the start, 444 after document and signer, 4444 after the list: the value shows how far
    // a send got.
    EXPECT_EQ(e.idAuxControle, 4444);
    EXPECT_TRUE(e.Completo());
    EXPECT_EQ(e.linkAssinaturaCliente, QStringLiteral("https://app.clicksign.exemplo/sign/abc"));
    // One row gathers what the three replies brought. There is no `where` because this is the only
    // send so far in the test; the check has to stay before the repeated press.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyDocumento1, keyCliente, dsLinkCliente, dsPATH, dsFILENAME, idPlataforma)"
                                   " from cntContratoAssinatura")).toString(),
              QStringLiteral("doc-123|sig-456|https://app.clicksign.exemplo/sign/abc|/CONTRATOS/|7001-529.982.247-25-CONTRATO.pdf|1"));

    const QList<QJsonObject> p = peer->pedidos();
    // Stops here if a request is missing, because the lines below index the list.
    ASSERT_EQ(p.size(), 3);
    // ClickSign receives its token in the address, on each of the three calls, while ForSign gets
    // its key in a header.
    const QString consulta = QStringLiteral("?access_token=") + kToken;
    EXPECT_EQ(p[0].value("path").toString(), QStringLiteral("/api/v1/documents") + consulta);
    EXPECT_EQ(p[1].value("path").toString(), QStringLiteral("/api/v1/signers") + consulta);
    EXPECT_EQ(p[2].value("path").toString(), QStringLiteral("/api/v1/lists") + consulta);
    EXPECT_EQ(p[0].value("headers").toObject().value("content-type").toString(), QStringLiteral("application/json; charset=utf-8"));
    // Parsed instead of compared whole, because the deadline depends on the day the test runs.
    const QJsonObject doc = QJsonDocument::fromJson(p[0].value("body").toString().toUtf8()).object().value("document").toObject();
    // The Base64 is of the file's own bytes, so this shows that the PDF on disk was sent whole,
    // with the data prefix in front.
    EXPECT_EQ(doc.value("content_base64").toString(),
              QStringLiteral("data:application/pdf;base64,") + QString::fromLatin1(QByteArray("%PDF-1.4 contrato de teste\n").toBase64()));
    // The date moves with the server's clock, so just the fixed part is checked: midnight at the
    // -03:00 offset.
    EXPECT_TRUE(doc.value("deadline_at").toString().endsWith(QStringLiteral("T00:00:00-03:00")));
    // Both keys come from the earlier replies, which proves the chaining of the three steps.
    EXPECT_EQ(p[2].value("body").toString(),
              QStringLiteral("{\"list\":{\"document_key\":\"doc-123\",\r\"signer_key\":\"sig-456\",\r\"sign_as\":\"sign\"}}"));

    // Pressing again: a second document, signer and row; both lines stay.
    enviaClickSign(c, e);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntContratoAssinatura")).toInt(), 2);
}

// The manager's key and the seller's link land in their own fields and columns, not in the client's.
TEST_F(Assinatura, ClickSignAssinantesDaEquipeEmSeusCampos)
{
    const ConfigAssinatura c = config();
    peer->roteiro(clickSignOk());
    EnvioAssinatura e = envioContrato();
    // A complete client send comes first, because the other signers are attached to its document
    // and their values go into its row.
    enviaClickSign(c, e);
    e.PessoaFisica = false;
    // A new object over the same form: the document keys are kept in `e`, so they outlive the
    // object that obtained them.
    ClickSign cs(c, e);
    // The peer gives every signer the same key, so the value cannot tell the fields apart. What
    // proves the destination is the pair of checks below: the manager's key is filled and the
    // seller's is empty.
    EXPECT_EQ(cs.CriaAssinante(QStringLiteral("Gerente"), 1), QStringLiteral("sig-456"));
    // The link goes the other way round: the seller gets one and the manager does not, so a swap
    // between the two roles would be noticed.
    EXPECT_EQ(cs.AdicionaAssinante(QStringLiteral("Vendedor"), QStringLiteral("sign"), e.chaveDocumento1, e.chaveDocumento2,
                                   QStringLiteral("sig-456")),
              QStringLiteral("https://app.clicksign.exemplo/sign/abc"));
    EXPECT_EQ(e.chaveAssinanteGerente, QStringLiteral("sig-456"));
    EXPECT_TRUE(e.chaveAssinanteVendedor.isEmpty());
    EXPECT_EQ(e.dsLinkAssinaturaVendedor, QStringLiteral("https://app.clicksign.exemplo/sign/abc"));
    EXPECT_TRUE(e.dslinkAssinaturaGerente.isEmpty());
    // The client's send leaves 4444; one more signer and one more link add 4400, giving 8844.
    EXPECT_EQ(e.idAuxControle, 8844);
    // The dashes mark the columns that must still be Null. The client's columns are left out here,
    // since the earlier test covers them.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyGerente, coalesce(keyVendedor, '-'), coalesce(dsLinkGerente, '-'),"
                                   " dsLinkVendedor) from cntContratoAssinatura")).toString(),
              QStringLiteral("sig-456|-|-|https://app.clicksign.exemplo/sign/abc"));
}

TEST_F(Assinatura, ClickSignRecusaNoPasso3GuardaChaves)
{
    const ConfigAssinatura c = config();
    QJsonObject r = clickSignOk();
    // Replaces the list reply of the good script and keeps the other two, so the send fails
    // exactly at the third step. The error text repeats the token on purpose, to see whether it
    // comes through to the user.
    r.insert(QStringLiteral("/api/v1/lists"),
             QJsonArray{resposta(422, QStringLiteral("{\"errors\":[\"token %1 inválido\"]}").arg(kToken))});
    peer->roteiro(r);
    EnvioAssinatura e = envioContrato();
    // Caught by hand instead of with `EXPECT_THROW`, because the text of the message has to be
    // examined too. The `ADD_FAILURE` covers the case where nothing is thrown.
    try {
        enviaClickSign(c, e);
        ADD_FAILURE() << "the refusal passed";
    } catch (const ErroAssinatura &x) {
        EXPECT_TRUE(x.mensagem.contains(QStringLiteral("422"))) << x.mensagem.toStdString();
        EXPECT_FALSE(x.mensagem.contains(kToken)) << "the token reached the message";
    }
    EXPECT_FALSE(e.Completo());
    // Two steps done and the third not: the counter stays at 444.
    EXPECT_EQ(e.idAuxControle, 444);
    // The row is written before the link exists, so a refusal at the last step still leaves the
    // document and signer keys recorded.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyDocumento1, keyCliente, coalesce(dsLinkCliente, 'sem link'))"
                                   " from cntContratoAssinatura")).toString(),
              QStringLiteral("doc-123|sig-456|sem link"));
}

// ---------------------------------------------------------------- ForSign exchange

TEST_F(Assinatura, ForSignBrandingEPrazo)
{
    // 17, 38 and 39 have values of their own; 0 and 5 stand for numbers without one and fall to
    // 12728. The first pair names its type so that the others can be written as plain braces.
    for (const auto &b : {std::pair{17, 12757}, {38, 12759}, {39, 12758}, {0, 12728}, {5, 12728}})
        EXPECT_EQ(ForSign::Branding(b.first), b.second) << b.first;
    // 720 hours: the thirtieth day after the send, whatever the hour.
    EXPECT_EQ(ForSign::Prazo(QDateTime(QDate(2024, 2, 10), QTime(23, 30))), QStringLiteral("2024-03-11T00:00:00-03:00"));
}

TEST_F(Assinatura, ForSignUpload201OperacaoELinha)
{
    const ConfigAssinatura c = config();
    // The upload answers 201 and the operation 200, and both count as success. The link sits two
    // `data` levels down, inside the first member.
    peer->roteiro(rota(
        {{QStringLiteral("/forsign/api/v2/document/upload"),
          {resposta(201, obj(R"({"data":{"id":"arq-77","fileName":"arquivo-77.pdf","token":"tok-upload-77"}})"))}},
         {QStringLiteral("/forsign/api/v1/operation"),
          {resposta(200, obj(R"({"data":{"data":{"id":"op-88","members":[{"shortenedSignatureUrl":"https://fs.exemplo/s/88"}]}}})"))}}}));
    EnvioAssinatura e = envioContrato();
    e.dsEmailCliente = e.edtEmail = QStringLiteral("sem-email");   // the department's mailbox signs for the holder
    e.edtCelular = QStringLiteral("85998887777");                  // the dialog's mobile digits
    e.idAuxControle = 4;
    e.ZeraChaves();
    ForSign fs(c, e);
    // The upload has to come first: the id it returns goes into the operation's `files`.
    EXPECT_TRUE(fs.EnviaDocumentoForSign(e.nmArquivoNoDisco, e.nmANEXO, e.nmCONTRATO));
    e.linkAssinaturaCliente = fs.AdicionaAssinanteForSign(QStringLiteral("Cliente"), QStringLiteral("sign"), e.nmCONTRATO,
                                                          QString(), QString(), QString());
    EXPECT_EQ(e.linkAssinaturaCliente, QStringLiteral("https://fs.exemplo/s/88"));
    EXPECT_EQ(e.idAuxControle, 4444);
    EXPECT_TRUE(e.Erro.isEmpty()) << e.Erro.toStdString();
    // The columns do not mean the same as for ClickSign: here `keyDocumento1` is the operation,
    // `keyDocumento2` the uploaded file, `dsPATH` the contract's file name and `dsFILENAME` the
    // name the service gave it. Anyone reading the row has to look at `idPlataforma` first.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyDocumento1, keyDocumento2, dsPATH, dsFILENAME, idPlataforma, token,"
                                   " dsLinkCliente) from cntContratoAssinatura")).toString(),
              QStringLiteral("op-88|arq-77|7001-529.982.247-25-CONTRATO.pdf|arquivo-77.pdf|2|tok-upload-77|https://fs.exemplo/s/88"));

    const QList<QJsonObject> p = peer->pedidos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].value("headers").toObject().value("x-api-key").toString(), kChaveForSign);
    // Just the start is compared, because a multipart type is followed by its boundary.
    EXPECT_TRUE(p[0].value("headers").toObject().value("content-type").toString().startsWith("multipart/form-data"));
    EXPECT_TRUE(p[0].value("body").toString().contains(QStringLiteral("name=\"file\"")));
    EXPECT_EQ(p[1].value("headers").toObject().value("x-api-key").toString(), kChaveForSign);
    const QJsonObject op = QJsonDocument::fromJson(p[1].value("body").toString().toUtf8()).object();
    // Counting the top-level keys catches a field added or lost in the middle of the body, which
    // the two text checks below do not reach.
    EXPECT_EQ(op.keys().size(), 11);
    // Checked on the raw text because a parsed `QJsonObject` sorts its keys and the order sent
    // would be lost. The middle holds the deadline, so the comparison covers the two ends.
    EXPECT_TRUE(p[1].value("body").toString().startsWith(QStringLiteral("{\"name\":\"7001-529.982.247-25-CONTRATO.pdf\",\"files\":[{\"id\":\"arq-77\",")));
    EXPECT_TRUE(p[1].value("body").toString().endsWith(QStringLiteral("\"brandingID\":12759,\"displayCover\":true,\"groups\":[],\"order\":false}")));
    const QJsonObject membro = op.value("members").toArray().at(0).toObject();
    // The form's address has no @, so the configured mailbox takes its place.
    EXPECT_EQ(membro.value("email").toString(), c.caixaPostal);
    // 55 is put before the digits typed in the dialog, 85998887777; the client's stored number,
    // 85991234567, is not the one used.
    EXPECT_EQ(membro.value("phone").toString(), QStringLiteral("5585998887777"));
    EXPECT_EQ(op.value("optionalMessage").toString(), QStringLiteral("Assine, por favor."));
    EXPECT_EQ(op.value("files").toArray().at(0).toObject().value("description").toString(), QStringLiteral("Contrato de serviços"));
    // Compared with the limit kept in the form, so the test does not compute the date again and
    // does not depend on the day.
    EXPECT_EQ(op.value("manualFinish").toObject().value("date").toString(), e.stringDataLimite);
}

TEST_F(Assinatura, ForSignUploadFalhoNaoPostaOperacao)
{
    const ConfigAssinatura c = config();
    // The operation has a good reply ready, so if it were posted by mistake it would go through
    // and show up in the request count below.
    peer->roteiro(rota({{QStringLiteral("/forsign/api/v2/document/upload"), {resposta(400, QStringLiteral("arquivo recusado"))}},
                        {QStringLiteral("/forsign/api/v1/operation"), {resposta(200, obj(R"({"data":{}})"))}}}));
    EnvioAssinatura e = envioContrato();
    e.idAuxControle = 4;
    ForSign fs(c, e);
    // Unlike ClickSign, which throws `ErroAssinatura`, this exchange reports a failed upload by
    // returning false and leaving the text in `e.Erro`, so callers have to look at both.
    EXPECT_FALSE(fs.EnviaDocumentoForSign(e.nmArquivoNoDisco, e.nmANEXO, e.nmCONTRATO));
    EXPECT_EQ(e.Erro, QStringLiteral("Erro: arquivo recusado"));
    // Called on purpose after the failure: it has to return an empty link without posting
    // anything.
    EXPECT_TRUE(fs.AdicionaAssinanteForSign(QStringLiteral("Cliente"), QStringLiteral("sign"), e.nmCONTRATO, QString(), QString(),
                                            QString()).isEmpty());
    EXPECT_FALSE(e.Completo());
    EXPECT_EQ(peer->pedidos().size(), 1) << "the operation was posted after a failed upload";
    // The row is written after a successful upload, so a refused file leaves no trace in the
    // table.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntContratoAssinatura")).toInt(), 0);
}

// ---------------------------------------------------------------- deliveries

TEST_F(Assinatura, TextosDeEntrega)
{
    // The link carries `?`, `=` and `&`, the characters that would break a query if they were not
    // encoded.
    const QString link = QStringLiteral("https://s.exemplo/a?b=1&c=2");
    // Plain text for pasting: the link stays as it is and the lines end in CRLF.
    EXPECT_EQ(TextoAreaDeTransferencia(link),
              QStringLiteral("Senhor(a) Cliente,\r\npara efetuar a assinatura dos documentos\r\nacesse: https://s.exemplo/a?b=1&c=2\r\n\r\n"));
    // The phone gets 55 in front, so 85991234567 becomes 5585991234567, and the text is
    // percent-encoded, parentheses included.
    const QString url = EnderecoWhatsapp(QStringLiteral("https://web.whatsapp.exemplo/"), QStringLiteral("85991234567"), link);
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://web.whatsapp.exemplo/send?phone=5585991234567&text=Senhor%28a%29%20Cliente%2C%20%0D")))
        << url.toStdString();
    const QUrlQuery q(QUrl(url).query());
    // Decoding the query has to give back the original text, which checks the whole encoding and
    // not just the beginning compared above.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), TextoWhatsapp(link));
    // The two items are `phone` and `text`. With a bare `&` the link's `c=2` would become a third
    // one.
    EXPECT_EQ(q.queryItems().size(), 2) << "the link's own & reached the query";
}

TEST_F(Assinatura, EmailPelaCaixaDeAssinatura)
{
    QTemporaryDir tmp;
    testsupport::TestCertificates cert;
    // The certificates come before the server because it starts with them, and the client later
    // has to accept the same CA.
    ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), cert));
    const QString caixa = tmp.path() + QStringLiteral("/caixa");
    auto smtp = testsupport::startSmtpComLogin(caixa, cert.serverCert, cert.serverKey, QStringLiteral("assinatura@tres.exemplo"),
                                               QStringLiteral("senha-caixa-assinatura"));
    ASSERT_TRUE(smtp && smtp->started());
    // The port is known once the server is running, so the company's row is pointed at it here,
    // before the mailbox is loaded.
    sql(QStringLiteral("update tbgEmpresa set dsHost = '127.0.0.1', dsPorta = '%1' where idEmpresa = 3").arg(smtp->port()));
    contratos::ConfigEmail ce;
    ce.certificadoCA = cert.caCert;
    QString erro;
    contratos::CaixaPostal cx = contratos::CarregaCaixaPostalAssinatura(ce, 1, QStringLiteral("UsarEmpresaSolvina"),
                                                                       QStringLiteral("assinatura@grupo.exemplo"),
                                                                       QStringLiteral("senha-caixa-assinatura"), &erro);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(cx.emailAssinatura, QStringLiteral("assinatura@tres.exemplo"));
    EXPECT_EQ(cx.nmFantasia, QStringLiteral("PLANO TRES"));
    const contratos::Envio env = MontaEmailAssinatura(cx, QStringLiteral("Cliente"), QStringLiteral("maria@cliente.exemplo"),
                                                      QStringLiteral("https://s.exemplo/x"));
    const net::SmtpResult r = net::SmtpClient::enviar(env.smtp, env.email);
    // An assert, because the script below opens the first file in the mailbox and needs one to be
    // there.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QProcess p;
    // The delivered message is read back by Python's mail parser, which undoes header and body
    // encoding independently of the code under test. It takes the first file in `new`, so this has
    // to run while there is a single message.
    p.start(testsupport::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import email, email.policy, sys, os\n"
                            "d = sys.argv[1] + '/new'\n"
                            "m = email.message_from_binary_file(open(d + '/' + os.listdir(d)[0], 'rb'), policy=email.policy.default)\n"
                            "print(m['Subject']); print(m['From']); print(m['To'])\n"
                            "print(m.get_body(('html',)).get_content())\n"),
             caixa});
    p.waitForFinished(20000);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(saida.startsWith(QStringLiteral("Assinatura Contrato PLANO TRES\nAssinatura Contrato PLANO TRES <assinatura@tres.exemplo>\n"
                                                "maria@cliente.exemplo\n"))) << saida.toStdString();
    // The two alternatives differ just in their line ends, CRLF or LF; the text and the link have
    // to be the same.
    EXPECT_TRUE(saida.contains(QStringLiteral("Senhor(a) Cliente, <br />\r\nPensando em sua comodidade estamos disponibilizando o link "
                                              "abaixo para efetuar a assinatura dos documentos. <br />\r\n<a href=\"https://s.exemplo/x\">"
                                              "Clique aqui para assinar os documentos</a> <br />")) ||
                saida.contains(QStringLiteral("Senhor(a) Cliente, <br />\nPensando em sua comodidade estamos disponibilizando o link "
                                              "abaixo para efetuar a assinatura dos documentos. <br />\n<a href=\"https://s.exemplo/x\">"
                                              "Clique aqui para assinar os documentos</a> <br />")))
        << saida.toStdString();

    // A wrong password: refused at the login, reported as a connection failure.
    contratos::CaixaPostal errada = cx;
    // Changed on a copy, so the password is the one difference from the send that worked.
    errada.senhaAssinatura = QStringLiteral("outra");
    const contratos::Envio e2 = MontaEmailAssinatura(errada, QStringLiteral("Cliente"), QStringLiteral("maria@cliente.exemplo"),
                                                     QStringLiteral("https://s.exemplo/x"));
    const net::SmtpResult r2 = net::SmtpClient::enviar(e2.smtp, e2.email);
    EXPECT_FALSE(r2.ok);
    EXPECT_TRUE(r2.conexao);

    // The rule sends from company 4; a company without port goes through 587; settings fill the blanks.
    sql(QStringLiteral("insert into tbgRegraNegocio (idRegraNegocio, nmRegraNegocio) overriding system value values (70, 'UsarEmpresaSolvina');"
                       "insert into tbgFilialRegra (idFilial, idRegraNegocio) values (1, 70);"
                       "update tbgEmpresa set dsEmailAssinatura = null where idEmpresa = 4"));
    // Gives the loader a host to fall back on; the host expected below is this one.
    ce.host = QStringLiteral("smtp.grupo.exemplo");
    // Same branch and same rule name as the first call. What moves the result from company 3 to
    // company 4 is the rule now linked to branch 1 in the database.
    cx = contratos::CarregaCaixaPostalAssinatura(ce, 1, QStringLiteral("UsarEmpresaSolvina"), QStringLiteral("assinatura@grupo.exemplo"),
                                                 QStringLiteral("senha-padrao"), &erro);
    EXPECT_EQ(cx.idEmpresa, QStringLiteral("4"));
    EXPECT_EQ(cx.nmFantasia, QStringLiteral("SOLVINA"));
    EXPECT_EQ(cx.porta, 587);
    EXPECT_EQ(cx.host, QStringLiteral("smtp.grupo.exemplo"));
    EXPECT_EQ(cx.emailAssinatura, QStringLiteral("assinatura@grupo.exemplo"));
    EXPECT_EQ(cx.senhaAssinatura, QStringLiteral("senha-padrao"));
}

// ---------------------------------------------------------------- follow-up list

TEST_F(Assinatura, ListaDeAcompanhamento)
{
    // The rows sit on the edges the filters have to get right. k1 was registered on the first day
    // of March and changed status at 23:00 on the last. k2 was registered one minute before March
    // and changed status at the first instant of April. k3 belongs to 7002, which the user may not
    // see. Sale 901 hangs on an attended request, while 900 and 902 hang on an open one.
    sql(QStringLiteral(R"(
insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idFilial) overriding system value values
    (31, '2024-03-10', '2024-03-11', 1), (32, '2024-03-12', null, 1);
insert into comVenda (idVenda, cdContrato, idFilial, nmCliente, flExcluida, dtVenda, nnAssinaturaEletronica, idSolicitacao)
    overriding system value values (901, 7101, 1, 'VENDA ATENDIDA', false, '2024-03-10', 1, 31),
                                   (902, 7102, 1, 'VENDA ABERTA', false, '2024-03-12', 1, 32);
update comVenda set idSolicitacao = 32 where idVenda = 900;
insert into cntContratoAssinatura (idContrato, cdContrato, flPreContrato, keyDocumento1, dsStatus, dtStatus, dtCadastro,
                                   dtAguardaAssinatura, idPlataforma) values
    (501, '7001', false, 'k1', 'ABERTO', '2024-03-31 23:00', '2024-03-01 08:00', '2024-04-01 08:00', 1),
    (501, '7001', false, 'k2', 'ASSINADO', '2024-04-01 00:00', '2024-02-29 23:59', '2024-03-29', 2),
    (502, '7002', false, 'k3', 'ABERTO', '2024-03-15', '2024-03-15', '2024-04-15', 1);
)"));
    db::Query q;
    FiltroAssinaturas f;
    f.idUsuario = usuario;
    f.idFilialUsuario = 1;
    // Reads the filter by reference, so each change to `f` below takes effect at the next call.
    // The result is one string such as `7001:ABERTO`, which checks codes, statuses, number of
    // lines and their order at once; an empty list gives an empty string.
    auto codigos = [&] {
        QStringList r;
        for (const LinhaAcompanhamento &l : MontaAcompanhamento(f, q))
            r << l.cdContrato + QLatin1Char(':') + l.dsStatus;
        return r.join(QLatin1Char(' '));
    };
    // Not sent: only 7003 (7002 is outside the user's branches).
    EXPECT_EQ(codigos(), QStringLiteral("7003:NÃO ENVIADO"));
    f.status = sfTodosEnviados;
    EXPECT_EQ(codigos(), QStringLiteral("7001:ASSINADO 7001:ABERTO")) << "two sends, two lines";
    // 01/03 to 31/03/2024 on the registration date: from 2024-03-01 inclusive to 2024-04-01 exclusive.
    f.filtroData = dfCadastrado;
    f.dtIni = QDate(2024, 3, 1);
    f.dtFim = QDate(2024, 3, 31);
    // k2 was registered on 29/02 at 23:59, one minute before the start, and drops out.
    EXPECT_EQ(codigos(), QStringLiteral("7001:ABERTO"));
    f.filtroData = dfStatus;
    // The same answer for another reason: k1's status is from 23:00 on 31/03, which a limit at
    // midnight of that day would lose, and k2's is from 01/04 at 00:00, which the exclusive end
    // leaves out.
    EXPECT_EQ(codigos(), QStringLiteral("7001:ABERTO"));
    QVariantMap params;
    SqlAcompanhamento(f, params);
    EXPECT_EQ(params.value(QStringLiteral("dtIni")).toDate(), QDate(2024, 3, 1));
    // The user's last day is 31/03, and the parameter carries the next day to serve as the
    // exclusive end.
    EXPECT_EQ(params.value(QStringLiteral("dtFim")).toDate(), QDate(2024, 4, 1));
    // The dates stay in the filter but no longer count: k2, outside the period, comes back.
    f.filtroData = dfQualquer;
    f.idPlataforma = 2;
    EXPECT_EQ(codigos(), QStringLiteral("7001:ASSINADO"));
    // Platform 0 means no restriction by platform.
    f.idPlataforma = 0;
    f.status = sfContrato;
    EXPECT_EQ(codigos(), QString()) << "the contract edit at 0 lists nothing";
    // Searching by contract also finds one that was not sent, so this status does not depend on
    // there being a send.
    f.cdContrato = 7003;
    EXPECT_EQ(codigos(), QStringLiteral("7003:NÃO ENVIADO"));
    // Pre-contracts not sent: those whose request was attended are left out.
    f = FiltroAssinaturas{};
    // The filter was rebuilt, so the user and branch have to be set again, or the list would run
    // without them.
    f.idUsuario = usuario;
    f.idFilialUsuario = 1;
    f.preContrato = true;
    // 7101 is missing because its request 31 has an attendance date; 7100 and 7102 share request
    // 32, which has none.
    EXPECT_EQ(codigos(), QStringLiteral("7100:NÃO ENVIADO 7102:NÃO ENVIADO"));
    const QList<LinhaAcompanhamento> linhas = MontaAcompanhamento(f, q);
    EXPECT_EQ(linhas.first().idVenda, 900);
    EXPECT_EQ(linhas.first().nnAssinatura, 3);
    EXPECT_FALSE(linhas.first().enviada());

    // Choices: the user's regional and branch only.
    EXPECT_EQ(RegionaisVisiveis(usuario, 1), (QList<QPair<int, QString>>{{1, QStringLiteral("REGIONAL NORTE")}}));
    EXPECT_EQ(FiliaisVisiveis(usuario, 1, 0), (QList<QPair<int, QString>>{{1, QStringLiteral("MATRIZ")}}));
    // With no visibility rows left, the branch passed as the second argument is the one offered,
    // hence branch 2 below.
    sql(QStringLiteral("delete from segVisibilidadeFilial where idUsuario = 50"));
    EXPECT_EQ(FiliaisVisiveis(usuario, 2, 0), (QList<QPair<int, QString>>{{2, QStringLiteral("FILIAL DOIS")}}))
        << "without a visibility list, the own branch";
}

// ---------------------------------------------------------------- holder

TEST_F(Assinatura, TitularDoEnvio)
{
    Titular t = CarregaTitular(QStringLiteral("7001"), false, QStringLiteral("0"));
    EXPECT_TRUE(t.achado);
    EXPECT_EQ(t.cdCPF, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(t.dtNascimento, QStringLiteral("31/01/1970"));
    EXPECT_EQ(t.cdFoneSMS, QStringLiteral("85991234567"));
    // A company: the same `cdCPF` field carries the CNPJ, and `PessoaFisica` tells the two apart.
    t = CarregaTitular(QStringLiteral("7003"), false, QStringLiteral("0"));
    EXPECT_FALSE(t.PessoaFisica);
    EXPECT_EQ(t.cdCPF, QStringLiteral("11.222.333/0001-81"));
    t = CarregaTitular(QStringLiteral("7100"), true, QStringLiteral("900"));
    // For a pre-contract the holder is read from the sale.
    EXPECT_EQ(t.nmCliente, QStringLiteral("CLIENTE DA VENDA"));
    // The condition added to the code must not match anything: the holder is reported as not
    // found.
    EXPECT_FALSE(CarregaTitular(QStringLiteral("7001 or 1=1"), false, QStringLiteral("0")).achado);
    EXPECT_FALSE(CarregaTitularPessoaFisica(QStringLiteral("7003"), false, QStringLiteral("0")).achado) << "natural persons only";
    // 1900-01-01 is treated as a date not filled in and comes back empty. That matters for the
    // send, since `CorpoAssinante` throws on an empty birth date instead of sending a false one.
    sql(QStringLiteral("update comVenda set dtNascimento = '1900-01-01' where idVenda = 900"));
    t = CarregaTitularPessoaFisica(QStringLiteral("7100"), true, QStringLiteral("900"));
    EXPECT_EQ(t.cdCPF, QStringLiteral("381.920.374-52"));
    EXPECT_TRUE(t.dtNascimento.isEmpty());
    EXPECT_EQ(FilialDoContrato(QStringLiteral("7100"), true), 1);
    // The branch is given even for 7002, which this user may not send; the refusal belongs to
    // `InsereAssinatura`.
    EXPECT_EQ(FilialDoContrato(QStringLiteral("7002"), false), 2);
}

// ---------------------------------------------------------------- download

TEST_F(Assinatura, DownloadDoDocumentoAssinado)
{
    const ConfigAssinatura c = config();
    QTemporaryDir destino;
    // The chosen folder is a subfolder so that a file written one level above it can be looked for
    // inside the temporary directory.
    QDir(destino.path()).mkdir(QStringLiteral("escolhida"));
    const QString pastaEscolhida = destino.filePath(QStringLiteral("escolhida"));
    // Built from the peer's own address, so the link in the first reply leads back to the scripted
    // server.
    const QString arquivo = peer->url(QStringLiteral("/arquivos/assinado.pdf"));
    // The document path answers three times, in this order: signed, not signed yet, and a page
    // that is not JSON. The zip path answers with success and then with a refusal. The calls below
    // have to follow the same order.
    peer->roteiro(rota(
        {{QStringLiteral("/api/v1/documents/doc-123"),
          {resposta(200, QJsonObject{{"document", QJsonObject{{"filename", "../../x.pdf"},
                                                                {"downloads", QJsonObject{{"signed_file_url", arquivo}}}}}}),
           resposta(200, obj(R"({"document":{"filename":"y.pdf","downloads":{}}})")), resposta(200, QStringLiteral("<html>"))}},
         {QStringLiteral("/arquivos/assinado.pdf"), {resposta(200, QStringLiteral("%PDF assinado"))}},
         {QStringLiteral("/forsign/api/v1/operation/op-88/zip"),
          {resposta(200, obj(R"({"success":true,"statusCode":200,"data":{"name":"contrato","base64File":"UEsDBA=="}})")),
           resposta(200, obj(R"({"success":false,"statusCode":404})"))}}}));

    ResultadoDownload r = BaixaDocumentoAssinado(c, 1, QStringLiteral("7001"), QStringLiteral("doc-123"), pastaEscolhida);
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    // From `../../x.pdf` just the last part is kept, and the file goes into the chosen folder.
    EXPECT_EQ(r.arquivo, QDir(pastaEscolhida).filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(assinaturateste::lerArquivo(r.arquivo), QByteArray("%PDF assinado"));
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("x.pdf"))));
    // The download uses a token of its own, `kTokenDownload`, and not the one used for sending.
    EXPECT_EQ(peer->pedidos().first().value("path").toString(),
              QStringLiteral("/api/v1/documents/doc-123?access_token=") + kTokenDownload);
    // Not signed yet: nothing saved, nothing said. Not JSON: the message.
    r = BaixaDocumentoAssinado(c, 1, QStringLiteral("7001"), QStringLiteral("doc-123"), pastaEscolhida);
    // Both fields empty is the state for "not signed yet", so callers cannot take an empty error
    // as proof that a file was saved.
    EXPECT_TRUE(r.arquivo.isEmpty() && r.erro.isEmpty());
    r = BaixaDocumentoAssinado(c, 1, QStringLiteral("7001"), QStringLiteral("doc-123"), pastaEscolhida);
    EXPECT_EQ(r.erro, QStringLiteral("Erro ao processar o JSON."));

    r = BaixaDocumentoAssinado(c, 2, QStringLiteral("7001"), QStringLiteral("op-88"), pastaEscolhida);
    // The name is made of the contract, the operation and the name in the reply: 7001, op-88 and
    // contrato, joined by underscores.
    EXPECT_EQ(r.arquivo, QDir(pastaEscolhida).filePath(QStringLiteral("7001_op-88_contrato.zip")));
    EXPECT_EQ(assinaturateste::lerArquivo(r.arquivo), QByteArray("PK\x03\x04"));
    EXPECT_EQ(peer->pedidos().last().value("headers").toObject().value("x-api-key").toString(), kChaveForSign);
    r = BaixaDocumentoAssinado(c, 2, QStringLiteral("7001"), QStringLiteral("op-88"), pastaEscolhida);
    // The peer answers HTTP 200 here; the refusal and its 404 come from `success` and `statusCode`
    // inside the body, so the HTTP status alone does not decide.
    EXPECT_EQ(r.erro, QStringLiteral("Erro na resposta: 404"));

    // Both kinds of slash cut the path, characters such as `|` and `?` are dropped, and a leading
    // dot is removed so the file is not hidden. A name with nothing left, such as `..`, becomes
    // `documento`.
    for (const auto &n : {std::pair{"../../x.pdf", "x.pdf"}, {"..\\..\\win.pdf", "win.pdf"}, {"/etc/passwd", "passwd"},
                          {"..", "documento"}, {"a|b?.pdf", "ab.pdf"}, {".oculto", "oculto"}})
        EXPECT_EQ(NomeArquivoSeguro(QString::fromLatin1(n.first)), QString::fromLatin1(n.second)) << n.first;
}

// No key or token reaches the server's log: the values travel bound and the server logs none.
TEST_F(Assinatura, SemChavesNoLogDoServidor)
{
    const ConfigAssinatura c = config();
    // The upload alone is scripted, because the row with its token is written at that step. It
    // answers 200 here, where the other test had 201.
    peer->roteiro(rota({{QStringLiteral("/forsign/api/v2/document/upload"),
                         {resposta(200, obj(R"({"data":{"id":"arq-1","fileName":"f.pdf","token":"tok-secreto-do-upload"}})"))}}}));
    EnvioAssinatura e = envioContrato();
    ForSign(c, e).EnviaDocumentoForSign(e.nmArquivoNoDisco, e.nmANEXO, e.nmCONTRATO);
    // Shows first that the token did reach the database; without this, its absence from the log
    // would prove nothing. `valor` can read the column, while the same select through `db::Volte`
    // is refused below, so the two do not run with the same rights.
    EXPECT_EQ(valor(QStringLiteral("select token from cntContratoAssinatura")).toString(), QStringLiteral("tok-secreto-do-upload"));
    // The token column is no user's to read.
    EXPECT_THROW(db::Volte(QStringLiteral("select token from cntContratoAssinatura"), QStringLiteral("token")), db::DbError);
    // The environment variable has to point to the log of the server used by this run, or the
    // search below says nothing about it.
    const QString log = QString::fromUtf8(assinaturateste::lerArquivo(qEnvironmentVariable("QV_TEST_PGLOG")));
    for (const QString &s : {QStringLiteral("tok-secreto-do-upload"), kChaveForSign, kToken})
        EXPECT_FALSE(log.contains(s)) << s.toStdString();
}
