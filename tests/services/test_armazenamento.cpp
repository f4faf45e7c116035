// Cloud object storage, FTP and the group's web server, against real local peers.
#include "tests/support/HttpTestServer.h"
#include "tests/support/ArmazenamentoLocal.h"
#include "core/net/Armazenamento.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"
#include "core/net/FtpClient.h"
#include "core/net/HttpClient.h"
#include "core/net/S3Client.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"
#include "tests/support/SegredosDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

static QString grava(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return caminho;
}

static QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AssinaturaS3, ExemplosPublicadosDaAssinaturaV4)
{
    const QDateTime quando(QDate(2013, 5, 24), QTime(0, 0), Qt::UTC);
    net::SigV4 sig{QStringLiteral("AKIAIOSFODNN7EXAMPLE"), QStringLiteral("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"),
                   QStringLiteral("us-east-1")};
    QList<QPair<QByteArray, QByteArray>> headers = {{"host", "examplebucket.s3.amazonaws.com"}, {"range", "bytes=0-9"}};
    sig.sign("GET", "/test.txt", {}, headers,
             "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", quando);
    EXPECT_EQ(headers.last().second,
              QByteArray("AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
                         "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, "
                         "Signature=f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"));

    net::S3Config c;
    c.endpoint = QStringLiteral("s3.amazonaws.com");
    c.region = QStringLiteral("us-east-1");
    c.accessKey = sig.accessKey;
    c.secretKey = sig.secretKey;
    EXPECT_EQ(net::S3Client(c).presignedUrl(QStringLiteral("examplebucket"), QStringLiteral("test.txt"), 86400, quando),
              QStringLiteral("https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256"
                             "&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request"
                             "&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host"
                             "&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404"));
}

class Armazenamento : public testsupport::ArmazenamentoLocal {};

TEST_F(Armazenamento, EnviaBaixaListaEExcluiObjetos)
{
    QByteArray bytes("conteúdo do anexo\n");
    bytes += QByteArray(70000, '\x01');
    const QString origem = grava(tmp.path() + QStringLiteral("/Relatório 1.pdf"), bytes);
    const QString bucket = local->Armazenamento().AWS_S3_Bucket();
    ASSERT_EQ(bucket, QStringLiteral("documentos"));
    EXPECT_FALSE(local->Armazenamento().AWS_S3_ListarBuckets().join(QLatin1Char(',')).contains(bucket));

    const QString chave = QStringLiteral("contrato-anexos/") + local->Armazenamento().AWS_S3_NomeNaNuvem(QStringLiteral("contrato-anexos/"), origem);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^contrato-anexos/\\d{15}-Relatorio_1\\.pdf$")).match(chave).hasMatch())
        << chave.toStdString();
    ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(bucket, origem, chave));   // creates the missing bucket first
    EXPECT_EQ(bytesNoPeer(bucket, chave, bytes), bytes);
    const QStringList buckets = local->Armazenamento().AWS_S3_ListarBuckets();
    ASSERT_EQ(buckets.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^documentos=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(buckets.first()).hasMatch()) << buckets.first().toStdString();

    // Upload again under the same key replaces the object.
    grava(origem, "versão 2");
    ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(bucket, origem, chave));
    EXPECT_EQ(bytesNoPeer(bucket, chave, "versão 2"), QByteArray("versão 2"));

    const QString destino = tmp.path() + QStringLiteral("/baixado.pdf");
    ASSERT_TRUE(local->Armazenamento().AWS_S3_BaixarArquivo(bucket, chave, destino));
    EXPECT_EQ(le(destino), QByteArray("versão 2"));

    // A failed download leaves no empty file behind, and an older file untouched.
    const QString faltando = tmp.path() + QStringLiteral("/faltando.pdf");
    EXPECT_FALSE(local->Armazenamento().AWS_S3_BaixarArquivo(bucket, QStringLiteral("contrato-anexos/nao-existe.pdf"), faltando));
    EXPECT_FALSE(QFile::exists(faltando));
    EXPECT_FALSE(local->Armazenamento().AWS_S3_BaixarArquivo(bucket, QStringLiteral("contrato-anexos/nao-existe.pdf"), destino));
    EXPECT_EQ(le(destino), QByteArray("versão 2"));

    EXPECT_EQ(local->Armazenamento().AWS_S3_ListarArquivosDoBucket(bucket, QStringLiteral("contrato-anexos/")), QStringList{chave});
    ASSERT_TRUE(local->Armazenamento().AWS_S3_DeletarArquivo(bucket, chave));
    EXPECT_FALSE(QFile::exists(noPeer(bucket, chave)));
    EXPECT_TRUE(local->Armazenamento().AWS_S3_ListarArquivosDoBucket(bucket, QStringLiteral("contrato-anexos/")).isEmpty());
}

TEST_F(Armazenamento, ListagemLeTodasAsPaginas)
{
    const QString bucket = QStringLiteral("paginas");
    ASSERT_TRUE(local->Armazenamento().AWS_S3_CriaBucket(bucket));
    net::S3Config c;
    c.endpoint = QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port());
    c.accessKey = c.secretKey = QStringLiteral("S3RVER");
    c.pathStyle = true;
    net::S3Client s3(c);
    QStringList esperadas;
    for (int i = 0; i < 23; ++i) {
        const QString k = QStringLiteral("protocolo/arq %1.txt").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(s3.putObject(bucket, k, QByteArray::number(i)).ok());
        esperadas << k;
    }
    ASSERT_TRUE(s3.putObject(bucket, QStringLiteral("outra/x.txt"), "x").ok());
    QStringList chaves;
    ASSERT_TRUE(s3.listObjects(bucket, QStringLiteral("protocolo/"), chaves, 5).ok());
    EXPECT_EQ(chaves, esperadas);
    EXPECT_EQ(local->Armazenamento().AWS_S3_ListarArquivosDoBucket(bucket, QStringLiteral("protocolo/")), esperadas);

    // A presigned link fetches the object without credentials.
    const net::HttpResponse r = net::HttpClient::get(QUrl(s3.presignedUrl(bucket, esperadas[7], 60)));
    ASSERT_TRUE(r.ok()) << r.status << " " << r.body.toStdString();
    EXPECT_EQ(r.body, QByteArray("7"));
}

TEST_F(Armazenamento, NomesNoMesmoInstanteNaoSeSobrepoem)
{
    const QString bucket = QStringLiteral("nomes");
    ASSERT_TRUE(local->Armazenamento().AWS_S3_CriaBucket(bucket));
    const QString pasta = QStringLiteral("solicitacao-cpd/");
    const QString arquivo = grava(tmp.path() + QStringLiteral("/Ação & Cia.txt"), "x");
    // Inside one transaction the server's time stands still: the same instant for every name.
    db::Transaction t(dm->ADOConnection1);
    const QString n1 = local->Armazenamento().AWS_S3_NomeNaNuvem(pasta, arquivo, bucket);
    const QString n2 = local->Armazenamento().AWS_S3_NomeNaNuvem(pasta, arquivo, bucket);
    ASSERT_EQ(n1.left(16), n2.left(16));
    EXPECT_EQ(n1.mid(16), QStringLiteral("Acao___Cia.txt"));
    EXPECT_EQ(n2.mid(16), QStringLiteral("Acao___Cia_2.txt"));
    // A name another workstation already stored is skipped too.
    ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(bucket, arquivo, pasta + n1.left(16) + QStringLiteral("Acao___Cia_3.txt")));
    EXPECT_EQ(local->Armazenamento().AWS_S3_NomeNaNuvem(pasta, arquivo, bucket).mid(16), QStringLiteral("Acao___Cia_4.txt"));
}

TEST_F(Armazenamento, RecusaDoServicoEServicoForaDoAr)
{
    const QString arquivo = grava(tmp.path() + QStringLiteral("/a.txt"), "x");
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("CHAVEDESCONHECIDA"));
    EXPECT_FALSE(local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("documentos"), arquivo, QStringLiteral("a.txt")));
    EXPECT_FALSE(local->Armazenamento().AWS_S3_DeletarArquivo(QStringLiteral("documentos"), QStringLiteral("a.txt")));

    configura(QStringLiteral("http://127.0.0.1:%1").arg(testsupport::freePort()), QStringLiteral("S3RVER"));
    QElapsedTimer t;
    t.start();
    try {
        local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("documentos"), arquivo, QStringLiteral("a.txt"));
        ADD_FAILURE() << "a storage that is down must raise";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Falha de comunicação com o armazenamento")))
            << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("S3RVER"))) << "no key in messages";
    }
    const QString destino = tmp.path() + QStringLiteral("/b.txt");
    EXPECT_THROW(local->Armazenamento().AWS_S3_BaixarArquivo(QStringLiteral("documentos"), QStringLiteral("a.txt"), destino),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_LT(t.elapsed(), 10000);
}

class Ftp : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        raiz = tmp.path() + QStringLiteral("/ftp");
        QDir().mkpath(raiz + QStringLiteral("/docs"));
        peer = testsupport::startFtp(raiz, QStringLiteral("quorvane"), QStringLiteral("s3nh@"));
        ASSERT_TRUE(peer->started()) << peer->log().toStdString();
        servidor = QStringLiteral("127.0.0.1:%1").arg(peer->port());
    }
    QTemporaryDir tmp;
    QString raiz, servidor;
    std::unique_ptr<testsupport::PeerProcess> peer;
};

TEST_F(Ftp, EnviaListaEExcluiArquivos)
{
    const QByteArray bytes = QByteArray("arquivo de remessa\r\n").repeated(3000);
    const QString origem = grava(tmp.path() + QStringLiteral("/local.txt"), bytes);
    QString erro = QStringLiteral("antigo");
    ASSERT_TRUE(local->Armazenamento().AnexarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("s3nh@"),
                                             QStringLiteral("docs"), origem, QStringLiteral("remessa ção.txt"), erro))
        << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_EQ(le(raiz + QStringLiteral("/docs/remessa ção.txt")), bytes);

    net::FtpClient cliente({QStringLiteral("127.0.0.1"), peer->port(), QStringLiteral("quorvane"), QStringLiteral("s3nh@")});
    QStringList nomes;
    ASSERT_TRUE(cliente.list(QStringLiteral("/docs"), nomes).ok);
    EXPECT_EQ(nomes, QStringList{QStringLiteral("remessa ção.txt")});

    ASSERT_TRUE(local->Armazenamento().DeletarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("s3nh@"),
                                              QStringLiteral("docs"), QStringLiteral("remessa ção.txt"), erro))
        << erro.toStdString();
    EXPECT_FALSE(QFile::exists(raiz + QStringLiteral("/docs/remessa ção.txt")));
    EXPECT_FALSE(local->Armazenamento().DeletarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("s3nh@"),
                                               QStringLiteral("/docs"), QStringLiteral("remessa ção.txt"), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao excluir: "))) << erro.toStdString();
}

// A file name is one argument of one command: a line break in it never sends a second command.
TEST_F(Ftp, NomeComQuebraDeLinhaNaoViraComando)
{
    grava(raiz + QStringLiteral("/docs/a.txt"), "a");
    grava(raiz + QStringLiteral("/docs/b.txt"), "b");
    net::FtpClient cliente({QStringLiteral("127.0.0.1"), peer->port(), QStringLiteral("quorvane"), QStringLiteral("s3nh@")});
    const net::FtpResult casos[] = {
        cliente.remove(QStringLiteral("/docs"), QStringLiteral("a.txt\r\nDELE b.txt")),
        cliente.remove(QStringLiteral("/docs"), QString()),
        cliente.rename(QStringLiteral("/docs"), QStringLiteral("a.txt"), QStringLiteral("c.txt\nDELE b.txt")),
    };
    for (const net::FtpResult &r : casos) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Nome de arquivo inválido para o FTP."));
    }
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/docs/a.txt")));
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/docs/b.txt")));
    ASSERT_TRUE(cliente.rename(QStringLiteral("/docs"), QStringLiteral("a.txt"), QStringLiteral("c.txt")).ok);
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("/docs/c.txt")));
}

TEST_F(Ftp, FalhasDeConexaoEPasta)
{
    const QString origem = grava(tmp.path() + QStringLiteral("/local.txt"), "x");
    QString erro;
    EXPECT_FALSE(local->Armazenamento().AnexarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("errada"),
                                              QStringLiteral("docs"), origem, QStringLiteral("a.txt"), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao conectar: "))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("errada"))) << "no password in messages";

    EXPECT_THROW(local->Armazenamento().AnexarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("s3nh@"),
                                              QStringLiteral("nao/existe"), origem, QStringLiteral("a.txt"), erro),
                 std::runtime_error);

    peer->stop();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(local->Armazenamento().AnexarUmArquivoViaFTP(servidor, QStringLiteral("quorvane"), QStringLiteral("s3nh@"),
                                              QStringLiteral("docs"), origem, QStringLiteral("a.txt"), erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao conectar: "))) << erro.toStdString();
    EXPECT_LT(t.elapsed(), 12000);
}

class ServidorWeb : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        srv = std::make_unique<HttpTestServer>([this](const HttpTestRequest &r) {
            HttpTestResponse resp;
            resp.status = status;
            resp.body = r.path.contains("RetornaURLAmazonS3") ? QByteArray("\"https://link.exemplo/obj?assinatura=1\"")
                                                              : QByteArray("arquivo remoto");
            return resp;
        });
        local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), srv->baseUrl());
        local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlUploads"), srv->baseUrl() + QLatin1Char('/'));
    }
    void TearDown() override
    {
        local->Ini->EraseSection(QStringLiteral("ServidorWeb"));
        DbTest::TearDown();
    }
    int status = 200;
    std::unique_ptr<HttpTestServer> srv;
    testsupport::MessageRecorder msgs;
    QTemporaryDir tmp;
};

TEST_F(ServidorWeb, LinkTemporarioDoArmazenamento)
{
    QString url = QStringLiteral("antigo");
    ASSERT_TRUE(local->Armazenamento().AWS_S3_ObterUrlDoArquivo(QStringLiteral("documentos"),
                                                QStringLiteral("contrato-anexo-pdf/Contrato Tavoro.pdf"), 6000, url));
    EXPECT_EQ(url, QStringLiteral("https://link.exemplo/obj?assinatura=1"));
    EXPECT_EQ(srv->requests().last().path,
              QByteArray("/WebServiceServer/BackOffice.svc/RetornaURLAmazonS3/Contrato%20Tavoro.pdf,documentos,"
                         "contrato-anexo-pdf,us-east-2,6000"));
    ASSERT_TRUE(local->Armazenamento().AWS_S3_ObterUrlDoArquivo(QStringLiteral("documentos"), QStringLiteral("solto.pdf"), 10, url,
                                                QStringLiteral("sa-east-1")));
    EXPECT_EQ(srv->requests().last().path,
              QByteArray("/WebServiceServer/BackOffice.svc/RetornaURLAmazonS3/solto.pdf,documentos,,sa-east-1,10"));
    EXPECT_TRUE(msgs.messages.isEmpty());

    status = 500;
    EXPECT_FALSE(local->Armazenamento().AWS_S3_ObterUrlDoArquivo(QStringLiteral("documentos"), QStringLiteral("a/b.pdf"), 10, url));
    EXPECT_TRUE(url.isEmpty());
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERO: "))) << msgs.last().toStdString();

    local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"),
                            QStringLiteral("http://127.0.0.1:%1").arg(testsupport::freePort()));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(local->Armazenamento().AWS_S3_ObterUrlDoArquivo(QStringLiteral("documentos"), QStringLiteral("a/b.pdf"), 10, url));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERO: ")));
    EXPECT_LT(t.elapsed(), 10000);
}

TEST_F(ServidorWeb, EnvioExclusaoEDownloadDeArquivos)
{
    const QString a1 = grava(tmp.path() + QStringLiteral("/Relatório nº 1.pdf"), "PDF1");
    EXPECT_FALSE(local->Armazenamento().AnexarArquivo({}, QStringLiteral("protocolo"), QString()));
    ASSERT_TRUE(local->Armazenamento().AnexarArquivo({a1}, QStringLiteral("protocolo/2024"), QString()));
    HttpTestRequest r = srv->requests().last();
    EXPECT_EQ(r.path, QByteArray("/adm/Upload.aspx"));
    EXPECT_TRUE(r.body.contains("name=\"File\"; filename=\"Relat\xc3\xb3rio n\xc2\xba 1.pdf\"\r\nContent-Type: "
                                "application/octet-stream\r\n\r\nPDF1\r\n"));
    EXPECT_TRUE(r.body.contains("name=\"nmArquivo\"\r\n\r\nRelatorio_no_1.pdf\r\n"));
    EXPECT_TRUE(r.body.contains("name=\"dsCaminho\"\r\n\r\nprotocolo/2024\r\n"));
    EXPECT_TRUE(r.body.contains("name=\"sgOperacao\"\r\n\r\nI\r\n"));
    ASSERT_TRUE(local->Armazenamento().AnexarArquivo({a1}, QStringLiteral("p"), QStringLiteral("fixo.pdf")));
    EXPECT_TRUE(srv->requests().last().body.contains("name=\"nmArquivo\"\r\n\r\nfixo.pdf\r\n"));

    ASSERT_TRUE(local->Armazenamento().ApagaArquivo(QStringLiteral("protocolo/2024"), QStringLiteral("Relatorio_no_1.pdf")));
    r = srv->requests().last();
    EXPECT_EQ(r.path, QByteArray("/protocolo/Arquivos/Upload.aspx"));
    EXPECT_TRUE(r.body.contains("name=\"sgOperacao\"\r\n\r\nD\r\n"));
    EXPECT_TRUE(r.body.contains("name=\"nmArquivo\"\r\n\r\nRelatorio_no_1.pdf\r\n"));

    const QString destino = tmp.path() + QStringLiteral("/baixado.txt");
    ASSERT_TRUE(local->Armazenamento().BaixarArquivo(srv->baseUrl() + QStringLiteral("/ArquivosAnexados/MensagensUsuario/meu anexo.txt"),
                                     destino));
    EXPECT_EQ(srv->requests().last().path, QByteArray("/ArquivosAnexados/MensagensUsuario/meu%20anexo.txt"));
    EXPECT_EQ(le(destino), QByteArray("arquivo remoto"));

    status = 413;
    try {
        local->Armazenamento().AnexarArquivo({a1}, QStringLiteral("p"), QString());
        ADD_FAILURE() << "a refused upload must raise";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos, máximo de 5Mb!"));
    }
    EXPECT_FALSE(local->Armazenamento().ApagaArquivo(QStringLiteral("p"), QStringLiteral("x")));
    const QString outro = tmp.path() + QStringLiteral("/outro.txt");
    EXPECT_FALSE(local->Armazenamento().BaixarArquivo(srv->baseUrl() + QStringLiteral("/x"), outro));
    EXPECT_FALSE(QFile::exists(outro));
}

// Without a bucket or without the keys kept on the server, no storage operation makes a request: each
// stops with the message that names what is missing (the endpoint here is a server that records requests).
TEST(ArmazenamentoSemConfiguracao, NenhumPedidoSaiEAMensagemNomeiaOQueFalta)
{
    for (const char *v : {"QUORVANE_S3_CHAVE_DE_ACESSO", "QUORVANE_S3_CHAVE_SECRETA", "QUORVANE_S3_BUCKET", "QUORVANE_S3_ENDPOINT"})
        qunsetenv(v);
    HttpTestServer registro([](const HttpTestRequest &) { return HttpTestResponse{}; });
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), registro.baseUrl());
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    const QString arquivo = dir.filePath(QStringLiteral("a.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    net::TArmazenamento arm(&ini);
    const QString semBucket = QStringLiteral("O armazenamento na nuvem não está configurado: preencha Bucket em [Armazenamento] no Config.ini.");
    const QString semChave = QStringLiteral("O armazenamento na nuvem não está configurado: grave o parâmetro "
                                            "\"ARMAZENAMENTO - CHAVE DE ACESSO\" no cadastro de parâmetros.");
    const QString semSecreta = QStringLiteral("O armazenamento na nuvem não está configurado: grave o parâmetro "
                                              "\"ARMAZENAMENTO - CHAVE SECRETA\" no cadastro de parâmetros.");
    const QString destino = dir.filePath(QStringLiteral("b.txt"));
    QByteArray dados;
    const std::function<void(const QString &)> operacoes[] = {
        [&](const QString &b) { arm.AWS_S3_EnviarArquivo(b, arquivo, QStringLiteral("a.txt")); },
        [&](const QString &b) { arm.AWS_S3_BaixarArquivo(b, QStringLiteral("a.txt"), destino); },
        [&](const QString &b) { arm.AWS_S3_BaixarParaMemoria(b, QStringLiteral("a.txt"), dados); },
        [&](const QString &b) { arm.AWS_S3_DeletarArquivo(b, QStringLiteral("a.txt")); },
        [&](const QString &b) { arm.AWS_S3_ListarArquivosDoBucket(b, QStringLiteral("pasta/")); },
    };
    auto mensagem = [](const std::function<void()> &faz) {
        try {
            faz();
        } catch (const net::NaoConfigurado &e) {
            return QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            return QStringLiteral("outra falha: ") + QString::fromUtf8(e.what());
        }
        return QStringLiteral("sem falha");
    };
    for (std::size_t i = 0; i < std::size(operacoes); ++i) {
        SCOPED_TRACE(i);
        testsupport::LimpaSegredosDeTeste();
        EXPECT_EQ(mensagem([&] { operacoes[i](arm.AWS_S3_Bucket()); }), semBucket);
        EXPECT_EQ(mensagem([&] { operacoes[i](QStringLiteral("documentos")); }), semChave);
        testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
        EXPECT_EQ(mensagem([&] { operacoes[i](QStringLiteral("documentos")); }), semSecreta);
    }
    testsupport::LimpaSegredosDeTeste();
    EXPECT_EQ(mensagem([&] { arm.AWS_S3_ListarBuckets(); }), semChave);
    EXPECT_TRUE(registro.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(destino));

    // The FTP client refuses an empty server before trying anything.
    net::FtpClient ftp(net::FtpConfig{});
    QStringList nomes;
    const net::FtpResult r = ftp.list(QStringLiteral("/"), nomes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falhou, net::FtpResult::Conexao);
    EXPECT_EQ(r.error, QStringLiteral("O servidor FTP não está configurado."));
}
