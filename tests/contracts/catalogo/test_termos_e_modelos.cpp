/*
 * Drives the service screen, the upload client and the file storage with real files, and checks
 * what reaches the database, a local web server and a local S3 peer. The screen tests replace the
 * file dialogs with lambdas, open one seeded service by name, click the buttons and read the
 * result back with ownerValue or from disk. Addresses and keys pass through the shared local->Ini
 * and the test secrets, so a test must set them before the action that uses them, and TearDown
 * erases them for the next test. The size test at the end needs neither database nor screen.
 */
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "contracts/catalogo/UploadWeb.h"
#include "contracts/catalogo/frmCadServico.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/net/Armazenamento.h"
#include "core/util/IniFile.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::DbTest;

namespace {

// Hands the path back so that a file can be created and named in one expression. WriteOnly
// truncates an existing file, and the QFile closes itself on leaving, so the bytes are on disk
// before the caller uses the path.
QString grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return caminho;
}

// Opens without the Text flag, so line ends are not translated and a comparison with the original
// is byte for byte.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The value of a plain field of a multipart body.
QByteArray campo(const QByteArray &corpo, const QByteArray &nome)
{
    // The closing quote is part of the mark, so a field whose name merely begins with the wanted
    // one does not match.
    const QByteArray marca = "name=\"" + nome + "\"";
    const int p = corpo.indexOf(marca);
    if (p < 0)
        return QByteArray();
    // A blank line ends the part's headers, and the 4 skips its two line breaks. The value then
    // runs up to the line break before the next boundary: in name="sgOperacao"\r\n\r\nI\r\n-- the
    // mark is 17 bytes long, the value starts at 21, the next break is at 22, and the result is
    // the single byte I.
    const int inicio = corpo.indexOf("\r\n\r\n", p) + 4;
    return corpo.mid(inicio, corpo.indexOf("\r\n--", inicio) - inicio);
}

} // namespace

// Fixture for everything that moves a file: a seeded catalogue, a signed-in user with the
// catalogue's codes, a temporary folder and a message recorder. Settings written by a test live in
// the shared local object, not in the fixture, hence the clean-up in TearDown.
class TermosEModelos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The tests look their service up by name among these seeded rows, so the seed has to run
        // before a screen opens.
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(50, QStringLiteral("CATALOGO"), {102032000, 102032001, 102032002, 105020005});
    }
    void TearDown() override
    {
        // Secrets and both settings sections go before the base class tears down, while local->Ini
        // is still there to be edited.
        testsupport::LimpaSegredosDeTeste();
        local->Ini->EraseSection(QStringLiteral("ServidorWeb"));
        local->Ini->EraseSection(QStringLiteral("Armazenamento"));
        DbTest::TearDown();
    }
    // Searches by name and moves to the data page, where the file buttons are used. The name must
    // match exactly one service. A failed ASSERT leaves only this helper, not the calling test.
    void abre(TfrmCadServico &f, const QString &nome)
    {
        f.show();
        f.EdtTextoLocaliza->setText(nome);
        f.BtnLocaliza->click();
        ASSERT_EQ(f.QRY.recordCount(), 1);
        f.PGC->setCurrentIndex(1);
    }
    // Writes the address to the settings and the key to the test secrets. It may be called again
    // in mid-test: an upload client that already exists must pick up the new values on its next
    // call.
    void servidorWeb(const QString &base, const QString &chave = QStringLiteral("chave-de-teste"))
    {
        local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), base);
        testsupport::DefineSegredoDeTeste(QStringLiteral("ServidorWeb"), QStringLiteral("ChaveUpload"), chave);
    }
    QTemporaryDir tmp;
    testsupport::MessageRecorder msgs;
};

// A template imported and saved is stored with its digest; exported, the same bytes come back; what was
// just imported is what "Exportar" writes; "Limpar" and a save store Null.
TEST_F(TermosEModelos, ModeloWordIdaEVolta)
{
    // The explicit length covers exactly the 24 characters of the literal: 4 of signature and 20
    // of text, the final blank included.
    QByteArray docx("PK\x03\x04 modelo do contrato ", 24);
    // A lone A7 byte is not valid UTF-8, so a detour through text anywhere between import, table
    // and export would change the content and fail the comparisons.
    docx += QByteArray(5000, '\xA7');
    const QString origem = grava(tmp.path() + QStringLiteral("/Contrato Ouro.docx"), docx);
    const QString destino = tmp.path() + QStringLiteral("/exportado.docx");
    TfrmCadServico f;
    f.EscolheArquivos = [&](const QString &, const QString &) { return QStringList{origem}; };
    // Besides giving the target path, this checks the name the screen suggests, which has to be
    // the imported file's name without its folder.
    f.EscolheDestino = [&](const QString &, const QString &, const QString &nome) {
        EXPECT_EQ(nome, QStringLiteral("Contrato Ouro.docx"));
        return destino;
    };
    abre(f, QStringLiteral("PLANO FAMILIAR OURO"));
    f.tbtAltera->click();
    f.btnExportar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não há arquivo para ser exportado."));
    f.btnImportar->click();
    EXPECT_EQ(f.edtNmArquivoWord->text(), QStringLiteral("Contrato Ouro.docx"));
    f.btnExportar->click();   // before saving: the bytes just imported
    EXPECT_EQ(le(destino), docx);
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select dsBinarioWord from cntServico where dsServico = 'PLANO FAMILIAR OURO'")).toByteArray(), docx);
    // The expected digest comes from the catalogue's own function, so this proves that the stored
    // digest belongs to the stored bytes, not which algorithm is right.
    EXPECT_EQ(ownerValue(QStringLiteral("select dsMD5BinarioWord from cntServico where dsServico = 'PLANO FAMILIAR OURO'")).toString(),
              catalogo::Md5DoModelo(docx));
    EXPECT_EQ(f.QRY.recordCount(), 1);   // the saved record stays listed

    // Without this removal the file left by the first export would satisfy the last comparison
    // even if the second screen wrote nothing.
    QFile::remove(destino);
    // A fresh screen has imported nothing, so what it exports can come only from the saved record.
    TfrmCadServico outra;
    outra.EscolheDestino = f.EscolheDestino;
    abre(outra, QStringLiteral("PLANO FAMILIAR OURO"));
    outra.tbtAltera->click();
    outra.btnExportar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo exportado!"));
    EXPECT_EQ(le(destino), docx);
    // Clearing is not the same for the three columns: content and digest become Null, the file
    // name an empty string.
    outra.btnLimpar->click();
    outra.tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntServico where dsServico = 'PLANO FAMILIAR OURO'"
                                        " and dsBinarioWord is null and dsMD5BinarioWord is null and nmArquivoWord = ''")).toInt(), 1);
}

// The upload client posts the file and its name, folder and operation with the key; deleting posts the
// same folder; a refusal and plain HTTP to another host are errors.
TEST_F(TermosEModelos, ServicoDeUploadNoPeerLocal)
{
    // Answers 403 unless the bearer key matches exactly, so the first two calls succeed only if
    // the client sends the configured key.
    testsupport::HttpTestServer srv([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (r.headers.value("authorization") != "Bearer chave-de-teste")
            resp.status = 403;
        return resp;
    });
    servidorWeb(srv.baseUrl());
    const QString arquivo = grava(tmp.path() + QStringLiteral("/termo.pdf"), QByteArray("%PDF-1.4 termo"));
    TUploadWeb web(local->Ini.get());
    // The stored name is passed apart from the local path, so a file called termo.pdf on disk is
    // posted under its prefixed name.
    web.Envia(arquivo, catalogo::PastaTermosCancelamento(), QStringLiteral("261214080000000-termo.pdf"));
    web.Apaga(catalogo::PastaTermosCancelamento(), QStringLiteral("261214080000000-termo.pdf"));
    const auto pedidos = srv.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].path, QByteArray("/adm/Upload.aspx"));
    EXPECT_TRUE(pedidos[0].body.contains("%PDF-1.4 termo"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(campo(pedidos[i].body, "dsCaminho"), QByteArray("/ArquivosAnexados/TermoCancelamento"));
        EXPECT_EQ(campo(pedidos[i].body, "nmArquivo"), QByteArray("261214080000000-termo.pdf"));
        EXPECT_EQ(campo(pedidos[i].body, "sgOperacao"), QByteArray(i == 0 ? "I" : "D"));
    }

    // The same client object now sends another key, and the server's 403 must surface as an
    // exception, not as a silent return.
    servidorWeb(srv.baseUrl(), QStringLiteral("outra"));
    EXPECT_THROW(web.Apaga(catalogo::PastaTermosCancelamento(), QStringLiteral("x")), std::runtime_error);
    // The key is back to its default here, so only the address differs from the calls that worked.
    // Plain HTTP is accepted for the local server above but not for this host.
    servidorWeb(QStringLiteral("http://servidor.exemplo.com.br"));
    EXPECT_THROW(web.Apaga(catalogo::PastaTermosCancelamento(), QStringLiteral("x")), std::runtime_error);
}

// The term page stores the first chosen file under a server-time name without accents, lists it, and
// deletes it from the web server and the table; a failed post leaves nothing.
TEST_F(TermosEModelos, PaginaDoTermoDeCancelamento)
{
    // Captured by reference by the server's handler, so the test can turn success into failure
    // later without starting another server.
    int status = 200;
    testsupport::HttpTestServer srv([&status](const testsupport::HttpTestRequest &) {
        testsupport::HttpTestResponse r;
        r.status = status;
        return r;
    });
    servidorWeb(srv.baseUrl());
    // Fixes the server clock that the stored name is built from. Only the ending of that name is
    // checked below, so the format of the prefix is not pinned by this test.
    local->dtServidor = QDateTime(QDate(2026, 12, 14), QTime(8, 30, 15, 123));
    // One byte more than 1024 is the smallest size listed in KB, which gives the "1 KB" expected
    // below.
    QByteArray bytes(1025, 'x');
    const QString primeiro = grava(tmp.path() + QStringLiteral("/Termo Ação.pdf"), bytes);
    const QString segundo = grava(tmp.path() + QStringLiteral("/outro.pdf"), "y");
    TfrmCadServico f;
    // Three paths are offered, yet one list row and one request are expected, so the rest of the
    // choice must be ignored.
    f.EscolheArquivos = [&](const QString &, const QString &) { return QStringList{primeiro, segundo, segundo}; };
    abre(f, QStringLiteral("PLANO FAMILIAR OURO"));
    f.pgcDados->setCurrentWidget(f.tbsTermo);
    f.btnAnexarTermo->click();
    ASSERT_EQ(f.lsvTermos->topLevelItemCount(), 1) << msgs.last().toStdString();
    EXPECT_EQ(f.lsvTermos->topLevelItem(0)->text(0), QStringLiteral("Termo Ação.pdf"));
    EXPECT_EQ(f.lsvTermos->topLevelItem(0)->text(1), QStringLiteral("1 KB"));
    const QString guardado = ownerValue(QStringLiteral("select dsCaminho from cntServicoTermoCancelamento")).toString();
    EXPECT_TRUE(guardado.endsWith(QStringLiteral("-Termo Acao.pdf"))) << guardado.toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select nmTermoCancelamento from cntServicoTermoCancelamento")).toString(),
              QStringLiteral("Termo Acao.pdf"));
    ASSERT_EQ(srv.requests().size(), 1);

    // Selecting the page that is already current would signal no change, so the test leaves it and
    // returns to have the list filled from the table.
    f.pgcDados->setCurrentWidget(f.tbsPrincipal);
    f.pgcDados->setCurrentWidget(f.tbsTermo);   // refilled: the name the table holds
    EXPECT_EQ(f.lsvTermos->topLevelItem(0)->text(0), QStringLiteral("Termo Acao.pdf"));
    f.btnExcluirTermo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Anexo que deseja excluir!"));
    f.lsvTermos->setCurrentItem(f.lsvTermos->topLevelItem(0));
    f.btnExcluirTermo->click();
    EXPECT_EQ(f.lsvTermos->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntServicoTermoCancelamento")).toInt(), 0);
    ASSERT_EQ(srv.requests().size(), 2);
    // The deletion has to name the file as the web server knows it, prefix included, not the clean
    // name shown in the list.
    EXPECT_EQ(campo(srv.requests()[1].body, "nmArquivo"), guardado.toUtf8());

    // From here the server answers 500. The list and the table must stay empty, and
    // ArquivoEmProcesso must fall back to false although the attachment failed.
    status = 500;
    f.btnAnexarTermo->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_EQ(f.lsvTermos->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntServicoTermoCancelamento")).toInt(), 0);
    EXPECT_FALSE(f.ArquivoEmProcesso);
}

// The price-table PDF goes to the cloud storage under "adm-servicos/" with a server-time name; its clean
// name, stored name and size reach the record when it is saved. A storage that cannot be reached gives
// the size message and leaves the screen usable.
TEST_F(TermosEModelos, AnexoPdfNoArmazenamento)
{
    // Declared before the peer, so it is destroyed after it and the folder is not removed while
    // the peer still uses it.
    QTemporaryDir dados;
    const auto s3 = testsupport::startS3(dados.path() + QStringLiteral("/s3"));
    ASSERT_TRUE(s3 && s3->started()) << "S3 peer missing: run scripts/install-deps --test. " << (s3 ? s3->log().toStdString() : "");
    TIniFile &ini = *local->Ini;
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(s3->port()));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    // The bucket must exist before the screen uploads into it.
    ASSERT_TRUE(local->Armazenamento().AWS_S3_CriaBucket(QStringLiteral("documentos")));
    const QByteArray pdf = "%PDF-1.4 tabela de preços";
    const QString arquivo = grava(tmp.path() + QStringLiteral("/Tabela Preço.pdf"), pdf);

    TfrmCadServico f;
    f.EscolheArquivos = [&](const QString &, const QString &) { return QStringList{arquivo}; };
    abre(f, QStringLiteral("PLANO FAMILIAR OURO"));
    f.tbtAltera->click();
    // Ticking this flag comes first because the attach button has to be enabled: click() on a
    // disabled Qt button does nothing.
    f.Marca("flExibirNaTabelaDePreco")->click();
    ASSERT_TRUE(f.btnAnexo->isEnabled());
    f.btnAnexo->click();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // Here the blank becomes an underscore and the accent is dropped, whereas the term page keeps
    // the blank and drops only the accents.
    EXPECT_EQ(f.edtNmAnexo->text(), QStringLiteral("Tabela_Preco.pdf"));
    EXPECT_TRUE(f.nmAnexoCompleto.endsWith(QStringLiteral("-Tabela_Preco.pdf"))) << f.nmAnexoCompleto.toStdString();
    const QString baixado = tmp.path() + QStringLiteral("/baixado.pdf");
    // The download happens before the record is saved, which shows that attaching uploads at once
    // and saving only stores the names.
    ASSERT_TRUE(local->Armazenamento().AWS_S3_BaixarArquivo(QStringLiteral("documentos"),
                                                            QStringLiteral("adm-servicos/") + f.nmAnexoCompleto, baixado));
    EXPECT_EQ(le(baixado), pdf);
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select nmAnexoCompleto from cntServico where dsServico = 'PLANO FAMILIAR OURO'")).toString(),
              f.nmAnexoCompleto);

    f.tbtAltera->click();
    // Points the open screen at a free port, so the next attachment cannot connect. The new
    // endpoint must be honoured without reopening the screen.
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(testsupport::freePort()));
    f.btnAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
    EXPECT_FALSE(f.ArquivoEmProcesso);
}

// File sizes as the catalogue lists them, 64-bit included.
TEST(TamanhoDeArquivo, Faixas)
{
    // 1024 still counts as bytes, and 1025 is shown as 1 KB without decimals. The last size is
    // 5368709120 + 536870912 = 5905580032 bytes, which is 5.5 times 1073741824; it does not fit in
    // 32 bits, hence qint64 and the LL suffixes.
    struct Caso { qint64 bytes; const char *texto; };
    for (const Caso &c : {Caso{1024, "1024 bytes"}, Caso{1025, "1 KB"}, Caso{5LL * 1073741824LL + 536870912LL, "5,5 GB"}})
        EXPECT_EQ(catalogo::TamanhoDoArquivoTexto(c.bytes), QString::fromUtf8(c.texto)) << c.bytes;
}
