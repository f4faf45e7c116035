/*
 * Checks the Drogasil integration in two stages: first the text rules that turn one "name | CNPJ"
 * entry into a file name and a form body, then ServidorDrogasil against a local HTTP server that
 * plays the remote side. The calls of the second test have a fixed order, because it picks a
 * recorded request by position and changes the server's answer halfway.
 */
#include "tests/support/HttpTestServer.h"

#include "partners/convenios/IntegracaoDrogasil.h"

#include <gtest/gtest.h>

using namespace conveniados;
using namespace testsupport;

namespace {

const QString kEntrada = QStringLiteral("Empresa Exemplo | 12.345.678/0001-90");

TEST(IntegracaoDrogasil, NomesECorpoDaEntrada)
{
    EXPECT_EQ(RadicalArquivoDrogasil(kEntrada), QStringLiteral("EmpresaExemplo"));
    EXPECT_EQ(DigitosCNPJDrogasil(kEntrada), QStringLiteral("12345678000190"));
    EXPECT_EQ(CorpoGeracaoDrogasil(kEntrada), QByteArrayLiteral("CNPJ=12345678000190&GerarCSV=true"));
    EXPECT_EQ(ArquivoDoDiaDrogasil(kEntrada, QDate(2026, 3, 5)), QStringLiteral("EmpresaExemplo_05032026.csv"));
}

TEST(IntegracaoDrogasil, ServidorExisteGeraEBaixa)
{
    const QByteArray csv = "NOME;CPF\nANA;12345678901\n";
    // Captured by reference in the handler, so setting it to 500 further down changes what the
    // running server answers.
    int statusGeracao = 200;
    HttpTestServer srv([&](const HttpTestRequest &r) {
        HttpTestResponse resp;
        if (r.method == "HEAD")
            resp.status = r.path.endsWith("EmpresaExemplo_05032026.csv") ? 200 : 404;
        else if (r.method == "POST")
            resp.status = r.headers.value("authorization") == "Basic " + QByteArray("abc123:").toBase64() ? statusGeracao : 401;
        else
            resp.body = csv;
        return resp;
    });
    // The key travels as the Basic user name with an empty password: the handler expects the
    // Base64 of "abc123:" and gives 401 to "outro".
    ServidorDrogasil s{srv.baseUrl(), QStringLiteral("abc123")};
    const QString pasta = s.PastaDaEmpresa(QStringLiteral("exemplo"));
    EXPECT_EQ(pasta, srv.baseUrl() + QStringLiteral("/ArquivosAnexados/IntegracaoDrogaSil/exemplo/"));
    EXPECT_TRUE(s.ArquivoExiste(pasta + ArquivoDoDiaDrogasil(kEntrada, QDate(2026, 3, 5))));
    EXPECT_FALSE(s.ArquivoExiste(pasta + ArquivoDoDiaDrogasil(kEntrada, QDate(2026, 3, 4))));

    EXPECT_TRUE(s.GeraArquivo(kEntrada));
    // The two ArquivoExiste calls took positions 0 and 1, so the POST is at 2; another request
    // before it would shift the index.
    const HttpTestRequest post = srv.requests().at(2);
    EXPECT_EQ(post.path, QByteArrayLiteral("/webServiceServer/BackOffice.svc/ListarDependentesIntegracaoDrogaSil"));
    EXPECT_EQ(post.body, QByteArrayLiteral("CNPJ=12345678000190&GerarCSV=true"));
    EXPECT_FALSE((ServidorDrogasil{srv.baseUrl(), QStringLiteral("outro")}.GeraArquivo(kEntrada)));
    statusGeracao = 500;
    EXPECT_FALSE(s.GeraArquivo(kEntrada));
    // No answer at all is a failure as well, not an exception.
    EXPECT_FALSE((ServidorDrogasil{QStringLiteral("http://127.0.0.1:1"), QStringLiteral("abc123")}.GeraArquivo(kEntrada)));

    QByteArray baixado;
    QString erro;
    EXPECT_TRUE(s.Baixa(pasta + QStringLiteral("EmpresaExemplo_05032026.csv"), baixado, erro)) << erro.toStdString();
    EXPECT_EQ(baixado, csv);
}

} // namespace
