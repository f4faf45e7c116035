/*
 * Fetches the day's CSV of a company from the group's web server, asking the server to generate it
 * when it does not exist yet. The settings give the server, the token and the company list;
 * GeraEBaixaArquivoDrogasil then drives the run through ServidorDrogasil, which does the HTTP
 * work. The small text functions derive the file name and the request body from the same "Name |
 * CNPJ" entry, so both depend on its bar separator.
 */
#include "partners/convenios/IntegracaoDrogasil.h"

#include "core/ServicosPrograma.h"
#include "core/net/HttpClient.h"
#include "core/ui/Avisos.h"
#include "core/util/FormatosBR.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QHostAddress>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <exception>

namespace conveniados {

// Takes the text before the first bar and drops its spaces: "Empresa Exemplo | 12.345.678/0001-90"
// gives "EmpresaExemplo".
QString RadicalArquivoDrogasil(const QString &entrada)
{
    QString s = entrada;
    s.remove(QLatin1Char(' '));
    return s.section(QLatin1Char('|'), 0, 0);
}

// Everything after the first bar is used, so an entry without a bar gives an empty text.
QString DigitosCNPJDrogasil(const QString &entrada)
{
    QString s = entrada.section(QLatin1Char('|'), 1);
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char(' ')})
        s.remove(c);
    return s;
}

QByteArray CorpoGeracaoDrogasil(const QString &entrada)
{
    return QByteArrayLiteral("CNPJ=") + DigitosCNPJDrogasil(entrada).toUtf8() + QByteArrayLiteral("&GerarCSV=true");
}

// This name serves both as the last part of the address and as the name on disk, so it must match
// what the server writes. For "Empresa Exemplo" on 5 March 2024 it is
// "EmpresaExemplo_05032024.csv".
QString ArquivoDoDiaDrogasil(const QString &entrada, const QDate &dia)
{
    return RadicalArquivoDrogasil(entrada) + QLatin1Char('_') + dia.toString(QStringLiteral("ddMMyyyy"))
        + QStringLiteral(".csv");
}

// `pasta` goes into the address as it is, so the caller must percent-encode it first.
QString ServidorDrogasil::PastaDaEmpresa(const QString &pasta) const
{
    return endereco + QStringLiteral("/ArquivosAnexados/IntegracaoDrogaSil/") + pasta + QLatin1Char('/');
}

// Any status other than 200 counts as absent, which sends the run on to generation.
bool ServidorDrogasil::ArquivoExiste(const QString &url) const
{
    return net::HttpClient::head(QUrl(url), 15000).status == 200;
}

bool ServidorDrogasil::GeraArquivo(const QString &entrada) const
{
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = QUrl(endereco + QStringLiteral("/webServiceServer/BackOffice.svc/ListarDependentesIntegracaoDrogaSil"));
    // Basic authentication joins user and password with a colon; the colon is needed even though
    // the password is empty.
    r.setHeader("Authorization", "Basic " + (token.toUtf8() + ':').toBase64());
    r.setHeader("Content-Type", "application/x-www-form-urlencoded");
    r.body = CorpoGeracaoDrogasil(entrada);
    // Generation gets two minutes, against 15 seconds for the existence test.
    r.timeoutMs = 120000;
    return net::HttpClient::send(r).status == 200;
}

// `conteudo` is set only on success and `erro` only on failure. Without a transport error the
// status becomes the reason, as in "HTTP 404".
bool ServidorDrogasil::Baixa(const QString &url, QByteArray &conteudo, QString &erro) const
{
    const net::HttpResponse resp = net::HttpClient::get(QUrl(url), 120000);
    if (!resp.ok()) {
        erro = resp.error.isEmpty() ? QStringLiteral("HTTP %1").arg(resp.status) : resp.error;
        return false;
    }
    conteudo = resp.body;
    return true;
}

namespace {

const QString kSecao = QStringLiteral("IntegracaoDrogaSil");

// A name that can stand as a file or folder name and as one segment of an address.
bool nomeSimples(const QString &s)
{
    // Separators and control characters would break the path or the address, and "." and ".."
    // would point to another folder.
    static const QRegularExpression proibidos(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    return !s.isEmpty() && s != QLatin1String(".") && s != QLatin1String("..") && !s.contains(proibidos);
}

// `e` is filled in even when the entry is refused, so the caller must drop it on false.
bool leEmpresa(const QString &texto, EmpresaDrogasil &e)
{
    const QStringList partes = texto.split(QLatin1Char('|'));
    if (partes.size() != 3)
        return false;
    // The raw text is matched too, because removing the non-digits alone would let letters mixed
    // into the CNPJ pass unnoticed.
    static const QRegularExpression cnpj(QStringLiteral("^[0-9./ -]+$"));
    e.nome = partes[0].simplified();
    e.cnpj = QString(partes[1]).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    e.pasta = partes[2].trimmed();
    // The name is tested without spaces because that is the form it takes in the file name.
    QString radical = e.nome;
    radical.remove(QLatin1Char(' '));
    return nomeSimples(radical) && cnpj.match(partes[1].trimmed()).hasMatch() && e.cnpj.size() == 14
        && nomeSimples(e.pasta);
}

QString falha(const QString &classe, const QString &mensagem)
{
    return QStringLiteral("Erro: ") + classe + QStringLiteral(" | Mensagem: ") + mensagem + QLatin1Char('.');
}

} // namespace

// RadicalArquivoDrogasil and DigitosCNPJDrogasil split this text again at the bar. A name read
// from the settings cannot contain one, since leEmpresa splits there first.
QString EmpresaDrogasil::Entrada() const
{
    return nome + QStringLiteral(" | ") + formatos::CNPJ(cnpj);
}

EmpresaDrogasil ConfigDrogasil::EmpresaExemplo()
{
    return {QStringLiteral("Empresa Exemplo"), QStringLiteral("12345678000190"), QStringLiteral("EmpresaExemplo")};
}

// Without a settings object the example company is listed but `servidor` stays empty, so a run
// ends at the message from Endereco.
ConfigDrogasil ConfigDrogasil::lerIni(const TIniFile *ini)
{
    ConfigDrogasil c;
    if (!ini) {
        c.empresas << EmpresaExemplo();
        return c;
    }
    c.servidor = ini->ReadString(kSecao, QStringLiteral("Servidor")).trimmed();
    c.token = net::Segredo(kSecao, QStringLiteral("Token"));   // the server's secret
    static const QRegularExpression chave(QStringLiteral("^Empresa([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    // The map sorts by number, so Empresa10 comes after Empresa2, which text order would reverse.
    // Keys with the same number, such as Empresa1 and Empresa01, share one place and the last one
    // read stays.
    QMap<int, QString> entradas;
    for (const QString &k : ini->ReadSection(kSecao)) {
        const QRegularExpressionMatch m = chave.match(k);
        if (m.hasMatch())
            entradas.insert(m.captured(1).toInt(), ini->ReadString(kSecao, k));
    }
    // The example appears only when no numbered key exists. If keys exist but none reads
    // correctly, the list is left empty.
    if (entradas.isEmpty())
        c.empresas << EmpresaExemplo();
    for (const QString &t : std::as_const(entradas)) {
        EmpresaDrogasil e;
        if (leEmpresa(t, e))
            c.empresas << e;
    }
    return c;
}

ConfigDrogasil ConfigDrogasil::doPrograma()
{
    return lerIni(ConfiguracaoDoPrograma());
}

QString ConfigDrogasil::Endereco(QString *erro) const
{
    QString s = servidor.trimmed();
    // The paths added later begin with a slash, so one left here would be doubled.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    if (s.isEmpty()) {
        if (erro)
            *erro = net::MensagemNaoConfigurado(QStringLiteral("O servidor web da integração DrogaSil"),
                                                QStringLiteral("Servidor"), kSecao);
        return QString();
    }
    if (!s.contains(QStringLiteral("://")))
        s = QStringLiteral("https://") + s;
    const QUrl u(s, QUrl::StrictMode);
    const bool local = u.host() == QLatin1String("localhost") || QHostAddress(u.host()).isLoopback();
    // A query or fragment would swallow the paths appended to the address, and user data would
    // compete with the token sent in the header. Plain http is limited to the local machine
    // because the token would otherwise cross the network unencrypted.
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment()
        || (u.scheme() != QLatin1String("https") && !(local && u.scheme() == QLatin1String("http")))) {
        if (erro)
            *erro = QStringLiteral("O endereço do servidor web da integração DrogaSil não é um endereço HTTPS válido: ") + s;
        return QString();
    }
    return s;
}

// An empty return stands for both a cancelled and a failed run; only failures leave an error in
// `avisos`. The folder is asked for once the file is known to exist or was generated, so a failed
// generation never bothers the user with that question.
QString GeraEBaixaArquivoDrogasil(const ConfigDrogasil &cfg, const EmpresaDrogasil &empresa, const QDate &dia,
                                  TAvisos &avisos, const std::function<QString()> &escolhePasta)
{
    QString erro;
    const ServidorDrogasil servidor{cfg.Endereco(&erro), cfg.token};
    if (servidor.endereco.isEmpty()) {
        avisos.Erro(erro);
        return QString();
    }
    const QString entrada = empresa.Entrada();
    const QString arquivo = ArquivoDoDiaDrogasil(entrada, dia);
    // Folder and file are encoded separately, so spaces and accents survive in the address while
    // the slashes between them stay separators. The name used on disk remains unencoded.
    const QString url = servidor.PastaDaEmpresa(QString::fromLatin1(QUrl::toPercentEncoding(empresa.pasta)))
        + QString::fromLatin1(QUrl::toPercentEncoding(arquivo));

    if (servidor.ArquivoExiste(url)) {
        if (!avisos.SimNao(QStringLiteral("Já foi Gerado um Arquivo Hoje, deseja Baixar Novamente?")))
            return QString();
    } else {
        // The token is required only for generating; a file already on the server is downloaded
        // without it.
        if (cfg.token.isEmpty()) {
            avisos.Erro(net::MensagemSegredoAusente(QStringLiteral("O serviço da integração DrogaSil"), kSecao,
                                                    QStringLiteral("Token")));
            return QString();
        }
        avisos.Carregando(QStringLiteral("Gerando Arquivo!\rAguarde..."));
        bool gerou = false;
        // An exception is turned into a plain failure so that the loading window below is closed
        // in that case too.
        try {
            gerou = servidor.GeraArquivo(entrada);
        } catch (const std::exception &) {
            gerou = false;
        }
        avisos.CarregandoFechar();
        if (!gerou) {
            avisos.Erro(QStringLiteral("Erro Ao gerar o Arquivo"));
            return QString();
        }
    }

    // A missing callback is treated like a cancelled choice.
    const QString pasta = escolhePasta ? escolhePasta().trimmed() : QString();
    if (pasta.isEmpty())
        return QString();
    QByteArray conteudo;
    if (!servidor.Baixa(url, conteudo, erro)) {
        avisos.Erro(falha(QStringLiteral("EDownload"), erro));
        return QString();
    }
    const QString destino = QDir(QDir::fromNativeSeparators(pasta)).filePath(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an earlier
    // download of the same day survives a failed write. Comparing the byte count catches a partial
    // write before commit is reached.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit()) {
        avisos.Erro(falha(QStringLiteral("EArquivo"), QStringLiteral("Não foi possível gravar ")
                                                          + QDir::toNativeSeparators(destino) + QStringLiteral(": ")
                                                          + f.errorString()));
        return QString();
    }
    avisos.Aviso(QStringLiteral("Download Concluído!"));
    return destino;
}

} // namespace conveniados
