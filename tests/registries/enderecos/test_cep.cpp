/*
 * Runs the postal-code client against a local HTTP server that plays the service, covering
 * single-CEP lookups, street searches and failures. A test starts its server, stores that server's
 * address in the settings and passes the address read back from there to the client, so the
 * settings path is exercised too. The client's requests then reach a canned responder that picks
 * its XML by path. Assertions cover the parsed addresses, the status or messages, and in the
 * search test also the requests the server recorded.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/HttpTestServer.h"
#include "registries/enderecos/ConsultaCEP.h"
#include "core/Local.h"

#include <QTcpServer>

using testsupport::DbTest;
using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

namespace {

// The postal-code service as it answers: address searches and single-CEP lookups.
HttpTestResponse servicoCEP(const HttpTestRequest &r)
{
    HttpTestResponse resp;
    resp.contentType = "application/xml; charset=utf-8";
    // Decoding first lets the branches below compare readable text: "Goi%C3%A2nia" becomes
    // "Goiânia" and "%20" a space. The three spaces after a search word are part of the path, so a
    // request without them falls through to the not-found answer.
    const QString path = QUrl::fromPercentEncoding(r.path);
    // The path holds digits only, so the lookup typed as "74010-010" matches just when the client
    // drops the hyphen.
    if (path == QStringLiteral("/ws/74010010/xml/")) {
        resp.body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlcep><cep>74010-010</cep>"
                                   "<logradouro>Avenida Goiás</logradouro><complemento>até 500</complemento>"
                                   "<bairro>Setor Central</bairro><localidade>Goiânia</localidade><uf>GO</uf></xmlcep>").toUtf8();
    } else if (path == QStringLiteral("/ws/GO/Aparecida de Goiânia/Brasil   /xml/")) {
        // The first two rows differ in CEP and complement but share street, neighbourhood and
        // town, which makes them duplicates for the search. The third comes back again under
        // "Sul".
        resp.body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlcep><enderecos>"
                                   "<endereco><cep>74900-100</cep><logradouro>Avenida Brasil</logradouro><bairro>Vila Brasília</bairro>"
                                   "<localidade>Aparecida de Goiânia</localidade><uf>GO</uf><complemento></complemento></endereco>"
                                   "<endereco><cep>74900-200</cep><logradouro>Avenida Brasil</logradouro><bairro>Vila Brasília</bairro>"
                                   "<localidade>Aparecida de Goiânia</localidade><uf>GO</uf><complemento>lado par</complemento></endereco>"
                                   "<endereco><cep>74900-300</cep><logradouro>Avenida Brasil Sul</logradouro><bairro>Centro</bairro>"
                                   "<localidade>Aparecida de Goiânia</localidade><uf>GO</uf><complemento></complemento></endereco>"
                                   "</enderecos></xmlcep>").toUtf8();
    } else if (path == QStringLiteral("/ws/GO/Aparecida de Goiânia/Sul   /xml/")) {
        // Repeats "Avenida Brasil Sul" from the other word's answer, so duplicates must also be
        // removed across requests. These rows have no complemento element at all, unlike the empty
        // ones above.
        resp.body = QStringLiteral("<?xml version=\"1.0\"?><xmlcep><enderecos>"
                                   "<endereco><cep>74900-300</cep><logradouro>Avenida Brasil Sul</logradouro><bairro>Centro</bairro>"
                                   "<localidade>Aparecida de Goiânia</localidade><uf>GO</uf></endereco>"
                                   "<endereco><cep>74900-400</cep><logradouro>Alameda Sul</logradouro><bairro>Centro</bairro>"
                                   "<localidade>Aparecida de Goiânia</localidade><uf>GO</uf></endereco>"
                                   "</enderecos></xmlcep>").toUtf8();
    } else if (path.contains(QStringLiteral("/Torta   /"))) {
        // A well-formed answer whose CEP is not a number, to reach the client's own check of the
        // value.
        resp.body = "<?xml version=\"1.0\"?><xmlcep><enderecos><endereco><cep>ABC</cep><logradouro>Rua Torta</logradouro>"
                    "<bairro>X</bairro><localidade>Y</localidade><uf>GO</uf></endereco></enderecos></xmlcep>";
    } else {
        // Unknown paths get the service's not-found answer, an erro element rather than an HTTP
        // error.
        resp.body = "<?xml version=\"1.0\"?><xmlcep><erro>true</erro></xmlcep>";
    }
    return resp;
}

} // namespace

class ConsultaCEP : public DbTest {
protected:
    // Must run before base(), which reads the address back from the same Ini; a later call
    // replaces the earlier address.
    void usa(const QString &base) { Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("EnderecoServicoCEP"), base); }
    static QString base() { return TConsultaCEP::URLBase(Local->Ini.get(), Local->nmSistema); }
};

TEST_F(ConsultaCEP, LookupFoundAndNotFound)
{
    HttpTestServer server(servicoCEP);
    usa(server.baseUrl());
    TEndereco e;
    ASSERT_TRUE(TConsultaCEP::GetCEPXML(base(), QStringLiteral("74010-010"), e).ok());
    EXPECT_EQ(e.Logradouro, QStringLiteral("Avenida Goiás"));
    EXPECT_EQ(e.Cidade, QStringLiteral("Goiânia"));
    EXPECT_EQ(e.UF, QStringLiteral("GO"));
    EXPECT_EQ(e.Complemento, QStringLiteral("até 500"));
    EXPECT_EQ(e.CEP, QStringLiteral("74010-010")) << "the CEP as typed";

    // Reaches the responder's last branch, since no canned path matches 99999999.
    const auto nao = TConsultaCEP::GetCEPXML(base(), QStringLiteral("99999-999"), e);
    EXPECT_EQ(nao.status, TConsultaCEP::Status::NaoEncontrado);
    EXPECT_EQ(nao.mensagem, QStringLiteral("CEP não Encontrado"));
    EXPECT_EQ(TConsultaCEP::GetCEPXML(base(), QStringLiteral("7401_-___"), e).status, TConsultaCEP::Status::NaoEncontrado)
        << "an incomplete CEP is not sent";
}

TEST_F(ConsultaCEP, AddressSearchOncePerWordAfterTheFirstSortedAndDeduplicated)
{
    HttpTestServer server(servicoCEP);
    usa(server.baseUrl());
    QStringList erros;
    const auto lista = TConsultaCEP::BuscaEnderecos(base(), QStringLiteral("Avenida Brasil Sul"), QStringLiteral("Aparecida de Goiânia"),
                                                    QStringLiteral("GO"), erros);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();
    // Five rows arrive, three for "Brasil" and two for "Sul"; dropping the second "Avenida Brasil"
    // and the repeated "Avenida Brasil Sul" leaves three. The assertion stops the test here
    // because the at() calls below need those entries.
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.at(0).Logradouro, QStringLiteral("Alameda Sul"));
    // Sorted by the key street + neighbourhood + town written together.
    EXPECT_EQ(lista.at(1).Logradouro, QStringLiteral("Avenida Brasil Sul"));
    // After the common "Avenida Brasil", the key of the longer name goes on with a space and this
    // one with the "V" of "Vila Brasília"; the space sorts first, so the shorter name comes last.
    EXPECT_EQ(lista.at(2).Logradouro, QStringLiteral("Avenida Brasil"));
    EXPECT_EQ(lista.at(2).CEP, QStringLiteral("74900-100")) << "the first CEP of a street wins";
    const auto pedidos = server.requests();
    ASSERT_EQ(pedidos.size(), 2);
    // Compares the raw path, fixing the UTF-8 percent encoding and the three padding spaces that
    // the responder's decoding would hide.
    EXPECT_EQ(pedidos.at(0).path, QByteArray("/ws/GO/Aparecida%20de%20Goi%C3%A2nia/Brasil%20%20%20/xml/"));

    erros.clear();
    EXPECT_TRUE(TConsultaCEP::BuscaEnderecos(base(), QStringLiteral("Avenida"), "Goiânia", "GO", erros).isEmpty());
    // Still the two requests of the first search.
    EXPECT_EQ(server.requests().size(), 2) << "a one-word street searches nothing";
}

TEST_F(ConsultaCEP, NotFoundWordAndBadCepGiveMessages)
{
    HttpTestServer server(servicoCEP);
    usa(server.baseUrl());
    QStringList erros;
    // "Inexistente" gets the not-found answer and "Torta" the bad CEP. Both messages are expected
    // in word order, so a failed word must not end the search.
    const auto lista = TConsultaCEP::BuscaEnderecos(base(), QStringLiteral("Rua Inexistente Torta"), "Goiânia", "GO", erros);
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(erros, (QStringList{QStringLiteral("CEP não Encontrado"),
                                  QStringLiteral("O serviço de CEP respondeu um CEP inválido: ABC")}));
}

TEST_F(ConsultaCEP, ServiceDown)
{
    QTcpServer reservado;
    ASSERT_TRUE(reservado.listen(QHostAddress::LocalHost));
    // Read while the socket still listens, because a closed QTcpServer no longer reports its port.
    const quint16 porta = reservado.serverPort();
    reservado.close();   // nobody listens there any more
    usa(QStringLiteral("http://127.0.0.1:%1").arg(porta));
    TEndereco e;
    const auto r = TConsultaCEP::GetCEPXML(base(), QStringLiteral("74010-010"), e);
    // An unreachable service must stay distinct from NaoEncontrado, which would tell the user the
    // CEP does not exist.
    EXPECT_EQ(r.status, TConsultaCEP::Status::Falha);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Não foi possível consultar o serviço de CEP"))) << r.mensagem.toStdString();

    // Here the connection succeeds and the HTTP status carries the failure.
    HttpTestServer quebrado([](const HttpTestRequest &) {
        HttpTestResponse resp;
        resp.status = 500;
        resp.body = "erro interno";
        return resp;
    });
    usa(quebrado.baseUrl());
    QStringList erros;
    // One word after "Rua" means one request, hence exactly one message.
    TConsultaCEP::BuscaEnderecos(base(), QStringLiteral("Rua Brasil"), "Goiânia", "GO", erros);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(QStringLiteral("HTTP 500")));
}
