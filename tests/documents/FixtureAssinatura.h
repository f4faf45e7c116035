/*
 * Fills a test database, logs a user in and writes a small PDF for signature tests, then hands out
 * settings that point both signing services at one local HTTPS peer. SetUp prepares the rows, the
 * login and the PDF before each test. The peer starts only when config() is first called and the
 * pointer is null until then, so a test must call config() before it scripts answers or reads
 * requests through it. Results are read back from the database with valor().
 */
#pragma once
// Electronic signature: branches 1 (the user's) and 2 (outside), company 3 of branch 1 and company 4;
// contract 501 (code 7001, branch 1) of natural person 701, contract 503 (code 7003, branch 1) of legal
// person 703, contract 502 (code 7002, branch 2); sale 900 (code 7100, branch 1, no contract yet). Logged
// in as user 50 with the list's code, seeing branch 1. The HTTPS peer stands in for ClickSign and ForSign.
#include "tests/documents/PeerAssinatura.h"
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "documents/signature/ConfigAssinatura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

class FixtureAssinatura : public DbTest {
protected:
    static constexpr int kAssinatura = 104240011;
    static inline const QString kToken = QStringLiteral("0f8e1a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b");
    static inline const QString kTokenDownload = QStringLiteral("7a6b5c4d-3e2f-4a1b-9c8d-7e6f5a4b3c2d");
    static inline const QString kChaveForSign = QStringLiteral("chave-forsign-9f8e7d6c5b4a");

    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run against a database that was not prepared.
        if (HasFatalFailure())
            return;
        // Rows go in parents first: region and image, company, branch, person, then contract. The
        // doubled quote in D''ÁVILA stores one apostrophe, so person 701 carries an apostrophe, an
        // accent and double quotes in a single name. Explicit ids need "overriding system value",
        // and "on conflict do nothing" tolerates status and type rows that already exist.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL');
insert into tbgImagem (idImagem, dsImagem) overriding system value values (38, 'MARCA');
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia, dsEmailAssinatura) overriding system value values
    (3, 'EMPRESA TRES', 'PLANO TRES', 'assinatura@tres.exemplo'), (4, 'EMPRESA SOLVINA', 'SOLVINA', 'assinatura@solvina.exemplo');
insert into tbgFilial (idFilial, nmFilial, idRegional, idEmpresa, idImagemLogo) overriding system value values
    (1, 'MATRIZ', 1, 3, 38), (2, 'FILIAL DOIS', 2, 3, null);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, cdCNPJ, flPessoaFisica, dtNascimento, dsEmail, cdFoneSMS) values
    (701, 'MARIA D''ÁVILA "MARI"', '52998224725', null, true, '1970-01-31', 'maria@cliente.exemplo', '85991234567'),
    (702, 'JOSE FORA', '11144477735', null, true, '1980-02-02', 'jose@cliente.exemplo', '85998887777'),
    (703, 'EMPRESA CLIENTE LTDA', null, '11222333000181', false, null, 'contato@empresa.exemplo', '85997776666');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, nnAssinaturaEletronica)
    overriding system value values (501, 7001, 701, 1, 1, 1, '2024-03-05', 1), (502, 7002, 702, 2, 1, 1, '2024-03-06', 1),
    (503, 7003, 703, 1, 1, 1, '2024-03-07', 2);
insert into comVenda (idVenda, cdContrato, idFilial, nmCliente, cdCPF, dtNascimento, dsEmail, dsFoneSMS, flPessoaFisica,
                      flExcluida, dtVenda, dtRegistro, nnAssinaturaEletronica)
    overriding system value values
    (900, 7100, 1, 'CLIENTE DA VENDA', '38192037452', '1990-05-10', 'venda@cliente.exemplo', '85990001111', true, false,
     '2024-03-10', '2024-03-10', 3);
insert into cntParametro (nmParametro, vlTexto) values
    ('Assinatura Eletrônica - DS_Description_PDF', 'Contrato de serviços'),
    ('Assinatura Eletrônica - DS_OptionalMessage', 'Assine, por favor.');
)"));
        usuario = entraComo(50, QStringLiteral("assina"), {kAssinatura});
        // Branch 1 is the one visibility row added for user 50, which leaves contract 502, in
        // branch 2, as the case outside the user's view.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (50, 1)"));
        Local->idFilialUsuario = 1;
        pdf = pasta.filePath(QStringLiteral("AnexoPDF.pdf"));
        // The local QFile flushes and closes when SetUp returns, so the bytes are on disk before
        // the test body runs. Only the header line looks like a PDF; there are no pages to parse.
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 contrato de teste\n");
    }

    // The settings pointing at the peer (started on first use).
    assinatura::ConfigAssinatura config()
    {
        if (!peer) {
            peer = std::make_unique<assinaturateste::PeerAssinatura>();
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value; a failed start is reported and the settings are still built.
            EXPECT_TRUE(peer->iniciado()) << peer->log().toStdString();
        }
        assinatura::ConfigAssinatura c;
        // An empty path gives the bare origin, while ForSign gets the /forsign prefix below, so
        // the requests of the two services can be told apart on one port.
        c.urlClickSign = peer->url(QString());
        c.tokenClickSign = kToken;
        c.tokenDownloadClickSign = kTokenDownload;
        c.urlForSign = peer->url(QStringLiteral("/forsign"));
        c.chaveForSign = kChaveForSign;
        c.urlWhatsapp = QStringLiteral("https://web.whatsapp.exemplo");
        c.caixaPostal = QStringLiteral("assinatura@grupo.exemplo");
        c.senhaCaixaPostal = QStringLiteral("senha-caixa-assinatura");
        // The peer's certificate comes from the test authority, so a client that verifies TLS
        // needs this CA to accept the connection.
        c.certificadoCA = assinaturateste::certificados().caCert;
        return c;
    }

    QVariant valor(const QString &sqlTexto) { return ownerValue(sqlTexto); }

    int usuario = 0;
    QTemporaryDir pasta;
    QString pdf;
    // Belongs to the fixture object, which the test framework creates anew for each test, so
    // scripted answers and logged requests do not carry over.
    std::unique_ptr<assinaturateste::PeerAssinatura> peer;
};

} // namespace testsupport
