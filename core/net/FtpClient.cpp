/*
 * Carries out FTP uploads, downloads, listings, deletions and renames, with a new connection
 * handle for every operation. The public methods build an address with url() and pass executa() a
 * function that sets what their operation needs; deletions and renames get there through
 * executaComandos(). executa() prepares the handle, runs it and has resultado() turn the libcurl
 * code into an FtpResult with the phase that failed. Nothing but the configuration and the
 * progress function is kept between calls.
 */
#include "core/net/FtpClient.h"
#include "core/net/Curl.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <functional>
#include <curl/curl.h>

namespace net {

FtpClient::FtpClient(FtpConfig config) : m_cfg(std::move(config)) {}

QByteArray FtpClient::url(const QString &folder, const QString &name) const
{
    QByteArray u = "ftp://" + m_cfg.host.toUtf8() + ':' + QByteArray::number(m_cfg.port) + '/';
    QString f = folder;
    if (f.startsWith(QLatin1Char('/'))) {
        u += "%2F";              // from the server's root
        f.remove(0, 1);
    }
    for (const QString &seg : f.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        u += encodeSegment(seg) + '/';
    if (!name.isEmpty())
        u += encodeSegment(name);
    return u;
}

// Sets the options common to all operations. The list returned in quote belongs to the caller:
// libcurl does not copy it, so it may be freed only after the transfer has run.
static void prepara(CurlHandle &h, const FtpConfig &c, const QByteArray &url, curl_slist *&quote)
{
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    const QByteArray user = c.user.toUtf8(), pass = c.password.toUtf8();
    curl_easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h.get(), CURLOPT_PASSWORD, pass.constData());
    // CURLUSESSL_ALL fails the transfer when TLS cannot be had, while CURLUSESSL_TRY goes on
    // without it. If both flags are set, tls wins.
    if (c.tls || c.tlsIfOffered)
        curl_easy_setopt(h.get(), CURLOPT_USE_SSL, static_cast<long>(c.tls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    h.setCaFile(c.caFile);
    if (c.createFolders)
        curl_easy_setopt(h.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR));
    h.setTimeouts(c.connectTimeoutMs, c.timeoutMs);
    // Giving FTPPORT a value switches libcurl to active mode; "-" lets it pick the machine's own
    // address.
    if (!c.passive)
        curl_easy_setopt(h.get(), CURLOPT_FTPPORT, "-");
    // The leading asterisk is for libcurl, not the server: it makes a refusal of this command
    // harmless to the rest of the session.
    quote = curl_slist_append(nullptr, "*OPTS UTF8 ON");
    curl_easy_setopt(h.get(), CURLOPT_QUOTE, quote);
}

// A transfer that failed on this side (a local file, a bad name) before or after talking to the server.
static FtpResult falhaDeTransferencia(const QString &erro)
{
    FtpResult r;
    r.falhou = FtpResult::Transferencia;
    r.error = erro;
    return r;
}

// Maps a libcurl code to a failed phase and a message. Codes without a case of their own fall to
// the phase the caller passes in.
static FtpResult resultado(CurlHandle &h, int rc, FtpResult::Fase faseDaTransferencia)
{
    FtpResult r;
    r.ok = rc == CURLE_OK;
    if (r.ok)
        return r;
    r.error = h.errorText(rc);
    // The TLS refusal replaces libcurl's text; the certificate message keeps it after a carriage
    // return, since it tells why the check failed.
    if (rc == CURLE_USE_SSL_FAILED)
        r.error = QStringLiteral("O servidor FTP não aceita conexão segura (TLS); a conexão foi recusada.");
    else if (rc == CURLE_PEER_FAILED_VERIFICATION)
        r.error = QStringLiteral("O certificado do servidor FTP não foi reconhecido; a conexão foi recusada.\r") + r.error;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: case CURLE_COULDNT_CONNECT: case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_SERVER_REPLY: case CURLE_USE_SSL_FAILED: case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: case CURLE_FTP_ACCEPT_TIMEOUT: case CURLE_URL_MALFORMAT:
        r.falhou = FtpResult::Conexao;
        break;
    case CURLE_OPERATION_TIMEDOUT: {
        // A time-out before the server spoke is a connection failure.
        long conectou = 0;
        // For FTP this is the last reply code received from the server, so it stays 0 until the
        // server has answered something.
        curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &conectou);
        r.falhou = conectou == 0 ? FtpResult::Conexao : faseDaTransferencia;
        break;
    }
    // libcurl gives this code when the server refuses to enter the folder.
    case CURLE_REMOTE_ACCESS_DENIED:
        r.falhou = FtpResult::Pasta;
        break;
    default:
        r.falhou = faseDaTransferencia;
    }
    return r;
}

// One exchange with the server at `endereco`: `ajusta` sets on the prepared handle what the operation
// needs; the answer's body goes to `corpo` when asked for.
static FtpResult executa(const FtpConfig &c, const QByteArray &endereco, const std::function<void(CurlHandle &)> &ajusta,
                         QByteArray *corpo = nullptr)
{
    // Without a server nothing is tried (an empty host would otherwise reach curl as a malformed address).
    if (c.host.trimmed().isEmpty()) {
        FtpResult semServidor;
        semServidor.falhou = FtpResult::Conexao;
        semServidor.error = QStringLiteral("O servidor FTP não está configurado.");
        return semServidor;
    }
    CurlHandle h;
    curl_slist *quote = nullptr;
    prepara(h, c, endereco, quote);
    // Runs after prepara(), so an operation can override a common option.
    ajusta(h);
    const int rc = h.perform();
    FtpResult r = resultado(h, rc, FtpResult::Transferencia);
    // The list must outlive perform(), hence the release here and not earlier.
    curl_slist_free_all(quote);
    // Filled on failure too, possibly with part of an answer, so callers look at ok first.
    if (corpo)
        *corpo = h.body;
    return r;
}

// Commands sent after reaching the folder (delete, rename), each naming one file: a name is one argument
// of one command line, so an empty name or one with a line break is refused before connecting.
static FtpResult executaComandos(const FtpConfig &c, const QByteArray &endereco,
                                 const QList<QPair<QByteArray, QString>> &comandos)
{
    // Every name is checked before the libcurl list is allocated, so the early return has nothing
    // to free.
    QList<QByteArray> linhas;
    for (const auto &[comando, nome] : comandos) {
        if (nome.isEmpty() || nome.contains(QLatin1Char('\r')) || nome.contains(QLatin1Char('\n')))
            return falhaDeTransferencia(QStringLiteral("Nome de arquivo inválido para o FTP."));
        linhas << comando + ' ' + nome.toUtf8();
    }
    curl_slist *post = nullptr;
    for (const QByteArray &l : std::as_const(linhas))
        post = curl_slist_append(post, l.constData());
    const FtpResult r = executa(c, endereco, [post](CurlHandle &h) {
        // NOBODY skips the folder listing that the address would otherwise fetch. The commands in
        // POSTQUOTE then run in list order, and a refused one fails the operation.
        curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
        curl_easy_setopt(h.get(), CURLOPT_POSTQUOTE, post);
    });
    curl_slist_free_all(post);
    return r;
}

FtpResult FtpClient::upload(const QString &localFile, const QString &folder, const QString &remoteName)
{
    // Opened before connecting, so an unreadable local file never reaches the server.
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly))
        return falhaDeTransferencia(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(localFile, f.errorString()));
    return executa(m_cfg, url(folder, remoteName), [&](CurlHandle &h) {
        curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
        // The whole file is held in memory during the transfer, and its size is announced from
        // that copy.
        h.setUploadData(f.readAll());
        if (progress)
            h.setProgress(progress);
    });
}

FtpResult FtpClient::remove(const QString &folder, const QString &remoteName)
{
    return executaComandos(m_cfg, url(folder, QString()), {{"DELE", remoteName}});
}

FtpResult FtpClient::list(const QString &folder, QStringList &names)
{
    names.clear();
    QByteArray corpo;
    // DIRLISTONLY asks for bare names instead of a detailed listing. "a.txt\r\nb.txt\r\n" splits
    // at the line feeds, trimming drops the carriage returns and the empty last piece is skipped.
    // On failure names stays empty.
    FtpResult r = executa(
        m_cfg, url(folder, QString()), [](CurlHandle &h) { curl_easy_setopt(h.get(), CURLOPT_DIRLISTONLY, 1L); }, &corpo);
    if (r.ok)
        for (const QByteArray &l : corpo.split('\n'))
            if (!l.trimmed().isEmpty())
                names << QString::fromUtf8(l.trimmed());
    return r;
}

FtpResult FtpClient::list(const QString &folder, QStringList &names, const QString &mask)
{
    QStringList todos;
    FtpResult r = list(folder, todos);
    names.clear();
    if (!r.ok)
        return r;
    // The added anchors make the mask cover the whole name: "*.txt" takes "a.txt" but not
    // "a.txt.bak". Matching is case-sensitive, so "A.TXT" is left out.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion)
                                    .prepend(QLatin1Char('^')).append(QLatin1Char('$')));
    for (const QString &n : std::as_const(todos)) {
        // Some servers answer with the path in front; "notas/a.txt" is compared and returned as
        // "a.txt".
        const QString base = n.section(QLatin1Char('/'), -1);
        if (re.match(base).hasMatch())
            names << base;
    }
    return r;
}

FtpResult FtpClient::download(const QString &folder, const QString &remoteName, const QString &localFile)
{
    // An existing localFile keeps its content until commit(), so a broken transfer does not damage
    // it.
    QSaveFile f(localFile);
    if (!f.open(QIODevice::WriteOnly))
        return falhaDeTransferencia(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(localFile, f.errorString()));
    // Remembers that a failure came from the local disk: libcurl then reports just its own write
    // error, and the message below names the local file instead.
    bool escreveu = true;
    FtpResult r = executa(m_cfg, url(folder, remoteName), [&](CurlHandle &h) {
        h.setSink([&f, &escreveu](const char *p, size_t n) {
            escreveu = f.write(p, qint64(n)) == qint64(n);
            return escreveu;
        });
        if (progress)
            h.setProgress(progress);
    });
    // A complete transfer still counts as failed if the file cannot be put in place.
    if (r.ok && !f.commit())
        r = falhaDeTransferencia(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(localFile, f.errorString()));
    else if (!r.ok) {
        f.cancelWriting();
        if (!escreveu)
            r.error = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(localFile, f.errorString());
    }
    return r;
}

FtpResult FtpClient::rename(const QString &folder, const QString &from, const QString &to)
{
    // The order matters: RNFR names the existing file and RNTO, which must follow it directly,
    // gives the new name.
    return executaComandos(m_cfg, url(folder, QString()), {{"RNFR", from}, {"RNTO", to}});
}

} // namespace net
