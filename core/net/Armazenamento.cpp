// Cloud object storage, FTP and web-server file helpers.
//
// Settings ("Config.ini"; an environment variable stands in for an empty key):
//   [Armazenamento] Endpoint, Regiao, Bucket, EnderecoPorCaminho
// The keys (ChaveDeAcesso, ChaveSecreta) are the server's secrets; without them, or without a bucket, no
// request is made: net::NaoConfigurado names the missing one.
//   [ServidorWeb]   Host, UrlServicos (HTTPS base of the link service), UrlUploads (HTTP base of the upload pages)
#include "core/net/Armazenamento.h"
#include "core/util/IniFile.h"
#include "core/util/Textos.h"
#include "core/util/FormatosBR.h"
#include "core/net/FtpClient.h"
#include "core/net/HttpClient.h"
#include "core/net/S3Client.h"
#include "core/net/Segredos.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <stdexcept>

namespace {

const char *const kSecaoS3 = "Armazenamento";
const QString kServicoS3 = QStringLiteral("O armazenamento na nuvem");
const char *const kSecaoWeb = "ServidorWeb";

// Looks in the ini file first, then in the environment variable, then falls back to padrao. The
// first two are trimmed, so a key holding only blanks counts as empty and the search goes on. A
// null ini or a null variavel just skips that source.
QString configuracao(const TIniFile *ini, const char *secao, const char *chave, const char *variavel,
                     const QString &padrao = QString())
{
    QString v = ini ? ini->ReadString(QString::fromLatin1(secao), QString::fromLatin1(chave)).trimmed() : QString();
    if (v.isEmpty() && variavel)
        v = qEnvironmentVariable(variavel).trimmed();
    return v.isEmpty() ? padrao : v;
}

// A storage key: the server's secret, else the environment variable.
QString chaveS3(const char *chave, const char *variavel)
{
    QString v = net::Segredo(QString::fromLatin1(kSecaoS3), QString::fromLatin1(chave));
    if (v.isEmpty())
        v = qEnvironmentVariable(variavel).trimmed();
    if (v.isEmpty())
        throw net::NaoConfigurado(net::MensagemSegredoAusente(kServicoS3, QString::fromLatin1(kSecaoS3), QString::fromLatin1(chave)));
    return v;
}

// Runs before configS3 in the methods that need a bucket, so a missing bucket is reported before
// the access keys are even looked up.
void exigeBucket(const QString &bucket)
{
    net::ExigeConfiguracao(bucket, kServicoS3, QStringLiteral("Bucket"), QString::fromLatin1(kSecaoS3));
}

// Called when transportError is filled, that is, when the exchange itself failed. Callers thus get
// an exception for a broken connection, while a request the storage answered with a refusal is
// left to the method's return value.
[[noreturn]] void falhaDeTransporte(const net::S3Result &r)
{
    throw std::runtime_error(r.describe().toStdString());
}

} // namespace

namespace net {

// Non-empty arguments win over the settings, one by one, so a caller may override just the region
// and still use the stored keys. Throws net::NaoConfigurado when a key is neither passed nor
// stored.
static S3Config configS3(const TIniFile *ini, const QString &AccountName, const QString &AccountKey,
                              const QString &Region, const QString &StorageEndpoint)
{
    net::S3Config c;
    // The region must be settled before the endpoint, whose default host is built from it: with
    // region "sa-east-1" and no endpoint given or configured, the host becomes
    // "s3.sa-east-1.amazonaws.com". A configured Endpoint is used as it stands, even when the
    // caller passes another region.
    c.region = !Region.isEmpty() ? Region
                                 : configuracao(ini, kSecaoS3, "Regiao", "QUORVANE_S3_REGIAO", QStringLiteral("us-east-2"));
    c.endpoint = !StorageEndpoint.isEmpty()
                     ? StorageEndpoint
                     : configuracao(ini, kSecaoS3, "Endpoint", "QUORVANE_S3_ENDPOINT",
                                    QStringLiteral("s3.%1.amazonaws.com").arg(c.region));
    // chaveS3 throws when it finds nothing, so it is called only for a key the caller left empty;
    // passing both keys works on a machine with no stored secrets.
    c.accessKey = !AccountName.isEmpty() ? AccountName : chaveS3("ChaveDeAcesso", "QUORVANE_S3_CHAVE_DE_ACESSO");
    c.secretKey = !AccountKey.isEmpty() ? AccountKey : chaveS3("ChaveSecreta", "QUORVANE_S3_CHAVE_SECRETA");
    const QString caminho = configuracao(ini, kSecaoS3, "EnderecoPorCaminho", "QUORVANE_S3_ENDERECO_POR_CAMINHO");
    // Only "1" or "true", in upper or lower case, turns path-style addressing on; an absent
    // setting or other text leaves it off.
    c.pathStyle = caminho == QLatin1String("1") || caminho.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return c;
}

// Has no default: the result is empty when nothing is configured, and the methods that call
// exigeBucket then refuse it.
QString TArmazenamento::AWS_S3_Bucket()
{
    return configuracao(m_ini, kSecaoS3, "Bucket", "QUORVANE_S3_BUCKET");
}

// Reads the place of a bucket kept apart from the general one. The bucket has no default and may
// come back empty. The region falls back to a fixed value, not to the general "Regiao", so
// changing the general region does not move these buckets.
static TArmazenamento::TLocalNaNuvem localProprio(const TIniFile *ini, const char *bucket, const char *varBucket,
                                                  const char *regiao, const char *varRegiao, const char *endpoint,
                                                  const char *varEndpoint)
{
    TArmazenamento::TLocalNaNuvem l;
    l.Bucket = configuracao(ini, kSecaoS3, bucket, varBucket);
    l.Regiao = configuracao(ini, kSecaoS3, regiao, varRegiao, QStringLiteral("us-east-1"));
    // The inner call supplies the default of the outer one, giving the order: own endpoint,
    // general endpoint, fixed host. With "EndpointAcervo" empty and "Endpoint" set to "hostB", the
    // result is "hostB".
    l.Endpoint = configuracao(ini, kSecaoS3, endpoint, varEndpoint,
                              configuracao(ini, kSecaoS3, "Endpoint", "QUORVANE_S3_ENDPOINT",
                                           QStringLiteral("s3.amazonaws.com")));
    return l;
}

TArmazenamento::TLocalNaNuvem TArmazenamento::AWS_S3_Acervo()
{
    // Six plain strings in the order key, variable for bucket, region and endpoint; two swapped
    // ones would still compile and silently read another setting.
    return localProprio(m_ini, "BucketAcervo", "QUORVANE_S3_BUCKET_ACERVO", "RegiaoAcervo", "QUORVANE_S3_REGIAO_ACERVO",
                        "EndpointAcervo", "QUORVANE_S3_ENDPOINT_ACERVO");
}

TArmazenamento::TLocalNaNuvem TArmazenamento::AWS_S3_Digitalizacoes()
{
    return localProprio(m_ini, "BucketDigitalizacoes", "QUORVANE_S3_BUCKET_DIGITALIZACOES", "RegiaoDigitalizacoes",
                        "QUORVANE_S3_REGIAO_DIGITALIZACOES", "EndpointDigitalizacoes",
                        "QUORVANE_S3_ENDPOINT_DIGITALIZACOES");
}

bool TArmazenamento::AWS_S3_BaixarParaMemoria(const QString &BucketName, const QString &nmArquivoNaNuvem,
                                              QByteArray &dados, const QString &Region, const QString &StorageEndpoint)
{
    // Cleared before anything can fail, so after false or an exception the caller never finds the
    // bytes of an earlier download.
    dados.clear();
    exigeBucket(BucketName);
    net::S3Client s3(configS3(m_ini, {}, {}, Region, StorageEndpoint));
    const net::S3Result r = s3.getObject(BucketName, nmArquivoNaNuvem);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    // The body is handed over only on success; the text of an error answer must not pass for the
    // file's content.
    if (!r.ok())
        return false;
    dados = r.body;
    return true;
}

bool TArmazenamento::AWS_S3_EnviarArquivo(const QString &BucketName, const QString &nmArquivoLocal,
                                  const QString &nmArquivoNaNuvem, const QString &AccountName,
                                  const QString &AccountKey, const QString &Region, const QString &StorageEndpoint)
{
    exigeBucket(BucketName);
    QFile f(nmArquivoLocal);
    // An unreadable local file returns false before any key is looked up or any request made. The
    // whole content is then held in memory for the upload.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    f.close();
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    // Uploading creates the bucket when needed: the buckets of the account are listed, and a name
    // not among them is created before the object is sent.
    QList<net::S3Bucket> buckets;
    const net::S3Result lista = s3.listBuckets(buckets);
    if (!lista.transportError.isEmpty())
        falhaDeTransporte(lista);
    if (lista.ok()) {
        bool existe = false;
        for (const auto &b : buckets)
            existe = existe || b.name == BucketName;
        if (!existe) {
            // Only a transport failure stops the upload here. When the storage refuses the
            // creation, the putObject below is still tried and its answer decides the result.
            const net::S3Result criado = s3.createBucket(BucketName);
            if (!criado.transportError.isEmpty())
                falhaDeTransporte(criado);
        }
    }
    // A key that may not list the account's buckets still uploads into an existing bucket.
    const net::S3Result r = s3.putObject(BucketName, nmArquivoNaNuvem, dados);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    return r.ok();
}

bool TArmazenamento::AWS_S3_DeletarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem,
                                   const QString &AccountName, const QString &AccountKey, const QString &Region,
                                   const QString &StorageEndpoint)
{
    exigeBucket(BucketName);
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    // Amazon S3 also accepts the deletion of a key that does not exist, so true means the request
    // was accepted, not that an object was there before.
    const net::S3Result r = s3.deleteObject(BucketName, nmArquivoNaNuvem);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    return r.ok();
}

bool TArmazenamento::AWS_S3_BaixarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem,
                                  const QString &nmArquivoLocal, const QString &AccountName,
                                  const QString &AccountKey, const QString &Region, const QString &StorageEndpoint)
{
    exigeBucket(BucketName);
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    // The local file is written only once the whole object arrived; a failure leaves no empty file behind.
    const net::S3Result r = s3.getObjectToFile(BucketName, nmArquivoNaNuvem, nmArquivoLocal);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    return r.ok();
}

bool TArmazenamento::AWS_S3_CriaBucket(const QString &BucketName, const QString &AccountName, const QString &AccountKey,
                               const QString &Region, const QString &StorageEndpoint)
{
    exigeBucket(BucketName);
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    const net::S3Result r = s3.createBucket(BucketName);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    return r.ok();
}

QStringList TArmazenamento::AWS_S3_ListarBuckets(const QString &AccountName, const QString &AccountKey, const QString &Region,
                                         const QString &StorageEndpoint)
{
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    QList<net::S3Bucket> buckets;
    const net::S3Result r = s3.listBuckets(buckets);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    QStringList out;
    // Entries have the form name=date, with the creation time turned into this machine's local
    // time: a bucket "fotos" created at 15:30 UTC shows 12:30:00 on a machine three hours behind.
    // S3 bucket names cannot contain "=", so the first one separates the two parts.
    for (const auto &b : buckets)
        out << b.name + QLatin1Char('=') + formatos::formataDataHora(b.created.toLocalTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    return out;
}

QStringList TArmazenamento::AWS_S3_ListarArquivosDoBucket(const QString &BucketName, const QString &pasta,
                                                  const QString &AccountName, const QString &AccountKey,
                                                  const QString &Region, const QString &StorageEndpoint)
{
    exigeBucket(BucketName);
    net::S3Client s3(configS3(m_ini, AccountName, AccountKey, Region, StorageEndpoint));
    QStringList chaves;
    const net::S3Result r = s3.listObjects(BucketName, pasta, chaves);
    if (!r.transportError.isEmpty())
        falhaDeTransporte(r);
    // A refused listing gives an empty list, the same result as a prefix with no keys; only a
    // transport failure throws.
    return r.ok() ? chaves : QStringList();
}

// Makes a name that is unique among those handed out by this program and, when BucketName is
// given, also free in that bucket. The name is a time stamp to the millisecond, "-" and the
// cleaned file name. Pasta takes part in the check but is not in the result, so the caller must
// put the same Pasta in front when storing.
QString TArmazenamento::AWS_S3_NomeNaNuvem(const QString &Pasta, const QString &nmArquivoLocal, const QString &BucketName)
{
    // Both are static, hence shared by every TArmazenamento object and thread of the program; the
    // set keeps its keys until the program ends.
    static QMutex mutex;
    static QSet<QString> entregues;   // keys handed out by this program

    const QDateTime agora = m_relogio ? m_relogio() : QDateTime::currentDateTime();
    const QString carimbo = formatos::formataDataHora(agora, QStringLiteral("yymmddhhnnsszzz"));
    const QString limpo = util::TrocaCaracterEspecial(QFileInfo(nmArquivoLocal).fileName(), true);
    // Split at the last dot so that the counter lands before the extension: "a.b.pdf" gives base
    // "a.b" and ext ".pdf", and a second try reads "a.b_2.pdf". A name without extension gets no
    // dot.
    const QFileInfo fi(limpo);
    const QString base = fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();

    // Built once, outside the loop and before the lock, so a missing key throws while no other
    // thread is waiting. With no bucket the pointer stays null and only the names in entregues are
    // compared.
    std::unique_ptr<net::S3Client> s3;
    if (!BucketName.isEmpty())
        s3 = std::make_unique<net::S3Client>(configS3(m_ini, {}, {}, {}, {}));
    // Held from the test to the insertion, including the requests to the storage. Released in
    // between, two threads could both find the same name free and both take it. If a request
    // throws, the locker unlocks on the way out.
    QMutexLocker l(&mutex);
    // The first try has no counter. Two calls for "foto.jpg" in the same millisecond and folder,
    // if the cleaning leaves that name as it is, return stamp-foto.jpg and then stamp-foto_2.jpg.
    for (int n = 1;; ++n) {
        const QString nome = carimbo + QLatin1Char('-') + (n == 1 ? limpo : base + QLatin1Char('_') + QString::number(n) + ext);
        if (entregues.contains(Pasta + nome))
            continue;
        if (s3) {
            const net::S3Result r = s3->headObject(BucketName, Pasta + nome);
            // A failed connection must throw: it says nothing about whether the name is free, and
            // taking it as free could overwrite an object.
            if (!r.transportError.isEmpty())
                falhaDeTransporte(r);
            if (r.ok())
                continue;     // another workstation stored this name already
        }
        // Stored with Pasta, so equal names in different folders do not collide. The bucket is not
        // part of the entry, so the same folder and name asked for another bucket also gets a
        // counter.
        entregues.insert(Pasta + nome);
        return nome;
    }
}

// Gives the base address of the web server, HTTPS for Seguro and HTTP otherwise when it is built
// from "Host". A full address in the settings wins over "Host" and keeps its own scheme. Returns
// empty when neither is set, which the callers must test before appending a path.
QString TArmazenamento::UrlServidorWeb(bool Seguro)
{
    QString url = configuracao(m_ini, kSecaoWeb, Seguro ? "UrlServicos" : "UrlUploads",
                               Seguro ? "QUORVANE_URL_SERVICOS" : "QUORVANE_URL_UPLOADS");
    if (url.isEmpty()) {
        const QString host = configuracao(m_ini, kSecaoWeb, "Host", "QUORVANE_SERVIDOR_WEB");
        if (host.isEmpty())
            return QString();
        url = (Seguro ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
    }
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

// Asks the web server's link service for the address instead of talking to the storage, so no
// storage keys are needed here. Unlike the transfer methods, it turns failures raised inside the
// try into a call to m_avisaErro and a false result.
bool TArmazenamento::AWS_S3_ObterUrlDoArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem, int Duracao,
                                      QString &url, const QString &Regiao)
{
    url.clear();
    const QString regiao = Regiao.isEmpty() ? QStringLiteral("us-east-2") : Regiao;
    // The service takes folder and name apart, cut at the last slash: "a/b/c.pdf" gives "a/b" and
    // "c.pdf", while "c.pdf" and "/c.pdf" both give an empty folder and "c.pdf".
    const int barra = nmArquivoNaNuvem.lastIndexOf(QLatin1Char('/'));
    const QString pasta = barra > 0 ? nmArquivoNaNuvem.left(barra) : QString();
    const QString nome = barra >= 0 ? nmArquivoNaNuvem.mid(barra + 1) : nmArquivoNaNuvem;
    try {
        const QString base = UrlServidorWeb(true);
        if (base.isEmpty())
            throw net::NaoConfigurado(net::MensagemNaoConfigurado(QStringLiteral("O servidor web do grupo"), QStringLiteral("Host"),
                                                                  QString::fromLatin1(kSecaoWeb)));
        // Each part travels percent-encoded (a blank becomes %20), so a name cannot change the path.
        const QByteArray endereco = base.toUtf8() + "WebServiceServer/BackOffice.svc/RetornaURLAmazonS3/" +
                                    QUrl::toPercentEncoding(nome) + ',' + QUrl::toPercentEncoding(BucketName) + ',' +
                                    QUrl::toPercentEncoding(pasta) + ',' + QUrl::toPercentEncoding(regiao) + ',' +
                                    QByteArray::number(Duracao);
        net::HttpRequest req;
        // The address is already encoded, and fromEncoded keeps it so. The commas between the five
        // values are the separators; one inside a name travels as %2C and a slash inside the
        // folder as %2F, so neither splits a value.
        req.url = QUrl::fromEncoded(endereco, QUrl::StrictMode);
        req.connectTimeoutMs = 5000;
        // The total allows for the slowest permitted connection: 5000 ms to connect plus 15000 ms
        // for the rest, 20000 ms in all.
        req.timeoutMs = 5000 + 15000;
        req.tls12OrLater = true;
        const net::HttpResponse resp = net::HttpClient::send(req);
        if (!resp.error.isEmpty())
            throw std::runtime_error(resp.error.toStdString());
        if (!resp.ok())
            throw std::runtime_error(QStringLiteral("HTTP %1").arg(resp.status).toStdString());
        // The answer is one JSON string.
        QJsonParseError pe;
        // The brackets turn the bare string into an array, a top level QJsonDocument can hold: "x"
        // becomes ["x"]. An empty body becomes [], which parses without error but has no string at
        // position 0, so the isString test is what rejects it.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + resp.body.trimmed() + "]", &pe);
        if (pe.error != QJsonParseError::NoError || !doc.array().at(0).isString())
            throw std::runtime_error("Resposta inválida do serviço de links.");
        url = doc.array().at(0).toString();
        return true;
    } catch (const std::exception &e) {
        // The callback may be unset, in which case the failure shows only in the result. url is
        // still empty here, since it is filled just before the successful return.
        if (m_avisaErro)
            m_avisaErro(QStringLiteral("ERO: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// "host" or "host:port" of the FTP settings.
static FtpConfig configFtp(const QString &Servidor, const QString &Username, const QString &Password)
{
    net::FtpConfig c;
    c.host = Servidor.trimmed();
    const int dois = c.host.lastIndexOf(QLatin1Char(':'));
    // A port is split off only at a single colon that is not the first character. Addresses with
    // several colons or a bracket, as in IPv6, stay whole.
    if (dois > 0 && !c.host.contains(QLatin1Char(']')) && c.host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int porta = c.host.mid(dois + 1).toInt(&ok);
        // "srv:2121" gives host "srv" and port 2121; in "srv:abc" the tail is no number, so host
        // and default port are left untouched.
        if (ok) {
            c.port = porta;
            c.host.truncate(dois);
        }
    }
    c.user = Username;
    c.password = Password;
    return c;
}

// Translates an FTP result for both operations: success empties Erro, a failed connection and a
// failed transfer or deletion return false with a text in Erro, and a folder that cannot be
// reached throws. prefixo names the operation and is used only for the last kind of returned
// error.
static bool resultadoFtp(const net::FtpResult &r, const QString &prefixo, const QString &pasta, QString &Erro)
{
    if (r.ok) {
        Erro.clear();
        return true;
    }
    if (r.falhou == net::FtpResult::Conexao) {
        Erro = QStringLiteral("Erro ao conectar: ") + r.error;
        return false;
    }
    // Erro is not written on this path; callers clear it beforehand, so no old message survives
    // the exception.
    if (r.falhou == net::FtpResult::Pasta)
        throw std::runtime_error(
            QStringLiteral("Não foi possível acessar a pasta \"%1\" do FTP: %2").arg(pasta, r.error).toStdString());
    Erro = prefixo + r.error;
    return false;
}

bool TArmazenamento::AnexarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                                   const QString &Pasta, const QString &nmArquivoOrigem,
                                   const QString &nmArquivoDestino, QString &Erro)
{
    Erro.clear();
    // The folder is made absolute: "docs" becomes "/docs", while "/docs" stays as it is. The same
    // text appears in the message when the folder cannot be reached.
    const QString pasta = Pasta.startsWith(QLatin1Char('/')) ? Pasta : QLatin1Char('/') + Pasta;
    net::FtpClient ftp(configFtp(Servidor, Username, Password));
    return resultadoFtp(ftp.upload(nmArquivoOrigem, pasta, nmArquivoDestino), QStringLiteral("Erro ao enviar: "),
                        pasta, Erro);
}

bool TArmazenamento::DeletarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                                    const QString &Pasta, const QString &nmArquivo, QString &Erro)
{
    Erro.clear();
    net::FtpClient ftp(configFtp(Servidor, Username, Password));
    return resultadoFtp(ftp.remove(Pasta, nmArquivo), QStringLiteral("Erro ao excluir: "), Pasta, Erro);
}

// Sends the files one request at a time and stops at the first failure with an exception. The
// files before it have already been sent and are not taken back, so a repeated call sends them
// again.
bool TArmazenamento::AnexarArquivo(const QStringList &Arquivo, const QString &Destino, const QString &NomeArquivo)
{
    const QString base = UrlServidorWeb(false);
    if (base.isEmpty())
        throw net::NaoConfigurado(net::MensagemNaoConfigurado(QStringLiteral("O servidor web do grupo"), QStringLiteral("Host"),
                                                                  QString::fromLatin1(kSecaoWeb)));
    // Stays false only for an empty list, since a failure inside the loop throws instead of
    // returning.
    bool enviou = false;
    for (const QString &arquivo : Arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, f.errorString()).toStdString());
        // A given NomeArquivo is used for each file of the list, so several files would travel
        // under one name; leave it empty to have each name derived from its own file.
        const QString nome = !NomeArquivo.isEmpty() ? NomeArquivo
                                                    : util::TrocaCaracterEspecial(QFileInfo(arquivo).fileName(), true);
        // The File part keeps the local file name, while the name chosen above goes apart in
        // nmArquivo and the folder in dsCaminho. sgOperacao tells the operations apart: "I" here,
        // "D" in ApagaArquivo.
        const QList<net::HttpPart> partes = {
            {"File", f.readAll(), QFileInfo(arquivo).fileName(), "application/octet-stream"},
            {"nmArquivo", nome.toUtf8(), QString(), QByteArray()},
            {"dsCaminho", Destino.toUtf8(), QString(), QByteArray()},
            {"sgOperacao", "I", QString(), QByteArray()},
        };
        const net::HttpResponse r = net::HttpClient::postMultipart(QUrl(base + QStringLiteral("adm/Upload.aspx")), partes,
                                                                   120000);
        if (!r.error.isEmpty())
            throw std::runtime_error(r.error.toStdString());
        if (!r.ok())
            throw std::runtime_error("Falha ao anexar arquivos! Verifique o tamanho dos mesmos, máximo de 5Mb!");
        enviou = true;
    }
    return enviou;
}

bool TArmazenamento::ApagaArquivo(const QString &DiretorioDestino, const QString &NomeArquivo)
{
    const QString base = UrlServidorWeb(false);
    // A missing web server address gives false here, where AnexarArquivo throws, so callers see it
    // as one more failed deletion.
    if (base.isEmpty())
        return false;
    const QList<net::HttpPart> partes = {
        {"nmArquivo", NomeArquivo.toUtf8(), QString(), QByteArray()},
        {"dsCaminho", DiretorioDestino.toUtf8(), QString(), QByteArray()},
        {"sgOperacao", "D", QString(), QByteArray()},
    };
    const net::HttpResponse r =
        net::HttpClient::postMultipart(QUrl(base + QStringLiteral("protocolo/Arquivos/Upload.aspx")), partes);
    return r.ok();
}

bool TArmazenamento::BaixarArquivo(const QString &URLOrigem, const QString &ArquivoDestino)
{
    const QUrl url = QUrl(URLOrigem.trimmed(), QUrl::TolerantMode);
    // An address without a scheme, such as "srv/a.pdf", can parse as a valid relative URL, so the
    // scheme is tested too and no request is made for it.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const net::HttpResponse r = net::HttpClient::get(url, 120000);
    if (!r.ok())
        return false;
    // QSaveFile writes to a temporary file and puts it in place only at commit. Returning early on
    // a failed open or a short write discards it, so a file already at ArquivoDestino keeps its
    // old content until the new one is complete.
    QSaveFile f(ArquivoDestino);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size())
        return false;
    return f.commit();
}

} // namespace net
