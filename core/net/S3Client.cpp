/*
 * Turns object-storage operations into signed HTTP requests sent through libcurl, and reads the
 * XML answers back into results. The public operations go through request(), which asks target()
 * for the address, has SigV4 sign the headers, performs the transfer and hands a refused answer to
 * leErro(). presignedUrl() shares target() and the signing code but contacts nobody. The signature
 * covers the exact encoded path, query and Host value, so the bytes that are signed must be the
 * bytes that are sent. Each call builds its own curl handle, so between calls the client holds
 * just its configuration and the progress callback.
 */
#include "core/net/S3Client.h"
#include "core/net/Curl.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <curl/curl.h>
#include <algorithm>

namespace net {

static QByteArray sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Qt takes the message before the key, the reverse of this helper's order. The result is the raw
// digest, not hex, because signingKey() feeds it back in as the next key.
static QByteArray hmac(const QByteArray &key, const QByteArray &msg)
{
    return QMessageAuthenticationCode::hash(msg, key, QCryptographicHash::Sha256);
}

// Leaves letters, digits, '-', '.', '_' and '~' as they are and escapes the rest, which is the
// encoding Signature Version 4 expects. A space becomes %20 rather than '+', and '/' becomes %2F.
static QByteArray encodeQueryPart(const QString &s)
{
    return QUrl::toPercentEncoding(s);
}

// Builds the one query text used both for signing and in the URL. For example, prefix="a b" and
// max-keys="1000" give "max-keys=1000&prefix=a%20b". An empty value keeps its '=', and an empty
// list gives an empty string.
QByteArray SigV4::canonicalQuery(const QList<QPair<QString, QString>> &query)
{
    QList<QPair<QByteArray, QByteArray>> enc;
    for (const auto &q : query)
        enc << qMakePair(encodeQueryPart(q.first), encodeQueryPart(q.second));
    // The service rebuilds the query in this order before checking the signature. Sorting comes
    // after encoding because the order is defined on the encoded names, with the value breaking
    // ties.
    std::sort(enc.begin(), enc.end());
    QByteArray out;
    for (const auto &q : enc) {
        if (!out.isEmpty())
            out += '&';
        out += q.first + '=' + q.second;
    }
    return out;
}

// Chains four HMACs, each digest being the key of the next, so the result is bound to one day,
// region and service. The date, region and service must equal those in the credential scope, or
// the signatures will not match.
static QByteArray signingKey(const QString &secret, const QByteArray &date, const QString &region,
                             const QString &service)
{
    QByteArray k = hmac("AWS4" + secret.toUtf8(), date);
    k = hmac(k, region.toUtf8());
    k = hmac(k, service.toUtf8());
    return hmac(k, "aws4_request");
}

// Signs whatever the list holds on entry plus the two x-amz headers added here. A header appended
// after this call is sent unsigned, and changing a signed one afterwards invalidates the
// signature. The list should not already carry headers from an earlier signing, since this method
// appends and does not replace.
void SigV4::sign(const QByteArray &method, const QByteArray &canonicalPath,
                 const QList<QPair<QString, QString>> &query, QList<QPair<QByteArray, QByteArray>> &headers,
                 const QByteArray &payloadHash, const QDateTime &quando) const
{
    // Both the timestamp and the scope's date come from this one UTC value, so they cannot fall on
    // different days around midnight.
    const QDateTime utc = quando.toUTC();
    const QByteArray amzDate = utc.toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
    // The first eight characters of the timestamp are its yyyyMMdd part.
    const QByteArray date = amzDate.left(8);
    headers << qMakePair(QByteArray("x-amz-date"), amzDate) << qMakePair(QByteArray("x-amz-content-sha256"), payloadHash);

    // Names are lowercased and values trimmed on a copy, which leaves the caller's list as it will
    // be sent. Sorting the copy puts canonHeaders and signedHeaders in the same order, as the
    // service requires.
    QList<QPair<QByteArray, QByteArray>> canon;
    for (const auto &h : headers)
        canon << qMakePair(h.first.toLower().trimmed(), h.second.trimmed());
    std::sort(canon.begin(), canon.end());
    QByteArray canonHeaders, signedHeaders;
    for (const auto &h : canon) {
        canonHeaders += h.first + ':' + h.second + '\n';
        if (!signedHeaders.isEmpty())
            signedHeaders += ';';
        signedHeaders += h.first;
    }
    // The header block already ends in a newline, so the '\n' added after it produces the blank
    // line the canonical format demands before the list of signed names.
    const QByteArray canonical = method + '\n' + canonicalPath + '\n' + canonicalQuery(query) + '\n' + canonHeaders +
                                 '\n' + signedHeaders + '\n' + payloadHash;
    const QByteArray scope = date + '/' + region.toUtf8() + '/' + service.toUtf8() + "/aws4_request";
    const QByteArray toSign = "AWS4-HMAC-SHA256\n" + amzDate + '\n' + scope + '\n' + sha256Hex(canonical);
    const QByteArray signature = hmac(signingKey(secretKey, date, region, service), toSign).toHex();
    // Appended last, because the signature cannot cover the header that carries it.
    headers << qMakePair(QByteArray("Authorization"),
                         "AWS4-HMAC-SHA256 Credential=" + accessKey.toUtf8() + '/' + scope +
                             ", SignedHeaders=" + signedHeaders + ", Signature=" + signature);
}

// Signs through the query instead of headers, so that a plain link works without extra headers.
// Only the host is signed, and the payload is declared unsigned because whoever opens the link
// sends no hash. The host must therefore be exactly what the opener's client will send as Host.
QByteArray SigV4::presignQuery(const QByteArray &method, const QByteArray &host, const QByteArray &canonicalPath,
                               int expiresSeconds, const QDateTime &quando) const
{
    const QDateTime utc = quando.toUTC();
    const QByteArray amzDate = utc.toString(QStringLiteral("yyyyMMddTHHmmssZ")).toLatin1();
    const QByteArray date = amzDate.left(8);
    const QByteArray scope = date + '/' + region.toUtf8() + '/' + service.toUtf8() + "/aws4_request";
    QList<QPair<QString, QString>> query = {
        {QStringLiteral("X-Amz-Algorithm"), QStringLiteral("AWS4-HMAC-SHA256")},
        {QStringLiteral("X-Amz-Credential"), accessKey + QLatin1Char('/') + QString::fromLatin1(scope)},
        {QStringLiteral("X-Amz-Date"), QString::fromLatin1(amzDate)},
        {QStringLiteral("X-Amz-Expires"), QString::number(expiresSeconds)},
        {QStringLiteral("X-Amz-SignedHeaders"), QStringLiteral("host")},
    };
    // Encoding happens here, so the '/' separators inside the credential become %2F both in the
    // signed text and in the link.
    const QByteArray cq = canonicalQuery(query);
    const QByteArray canonical =
        method + '\n' + canonicalPath + '\n' + cq + '\n' + "host:" + host + "\n\nhost\nUNSIGNED-PAYLOAD";
    const QByteArray toSign = "AWS4-HMAC-SHA256\n" + amzDate + '\n' + scope + '\n' + sha256Hex(canonical);
    const QByteArray signature = hmac(signingKey(secretKey, date, region, service), toSign).toHex();
    // The signature is added after the signed query text, since it is computed from that text and
    // cannot be part of it.
    return cq + "&X-Amz-Signature=" + signature;
}

// Goes from the most specific cause to the least: transport failure, then the service's code with
// its message if there is one, then the bare status. A refused HEAD has no body to take a code
// from, so a missing object reads "HTTP 404".
QString S3Result::describe() const
{
    if (!transportError.isEmpty())
        return transportError;
    if (!code.isEmpty())
        return message.isEmpty() ? code : code + QStringLiteral(": ") + message;
    return QStringLiteral("HTTP %1").arg(status);
}

S3Client::S3Client(S3Config config) : m_cfg(std::move(config))
{
    // The region enters the signing scope, the default host name and the createBucket() body, so
    // it must not stay empty.
    if (m_cfg.region.isEmpty())
        m_cfg.region = QStringLiteral("us-east-2");
}

S3Client::Target S3Client::target(const QString &bucket, const QString &key) const
{
    QString scheme = QStringLiteral("https");
    QString host = m_cfg.endpoint;
    int port = -1;
    if (m_cfg.endpoint.contains(QStringLiteral("://"))) {
        const QUrl u(m_cfg.endpoint);
        scheme = u.scheme();
        host = u.host();
        port = u.port();
    }
    if (host.isEmpty())
        host = QStringLiteral("s3.%1.amazonaws.com").arg(m_cfg.region);
    if (!bucket.isEmpty() && !m_cfg.pathStyle)
        host = bucket + QLatin1Char('.') + host;
    QByteArray hostHeader = host.toUtf8();
    // HTTP clients leave a scheme's default port out of Host, so it is dropped here too. Otherwise
    // a presigned link for https with port 443 would be signed with a host different from the one
    // received. A port of -1 means the endpoint named none.
    const bool portaPadrao = port < 0 || (scheme == QLatin1String("https") && port == 443) ||
                             (scheme == QLatin1String("http") && port == 80);
    if (!portaPadrao)
        hostHeader += ':' + QByteArray::number(port);
    QByteArray path = "/";
    if (!bucket.isEmpty() && m_cfg.pathStyle)
        path += QUrl::toPercentEncoding(bucket) + (key.isEmpty() ? "" : "/");
    // Slashes in the key stay literal, so "a/b" keeps its separators. An empty key adds nothing,
    // leaving "/" or, in path style, "/bucket".
    path += QUrl::toPercentEncoding(key, "/");
    Target t;
    t.host = hostHeader;
    t.path = path;
    t.url = scheme.toLatin1() + "://" + hostHeader + path;
    return t;
}

// Fills the code and message from an XML error body. An empty or non-XML body puts the reader in
// its error state, which also ends the loop, and whatever was not found stays empty so that
// describe() falls back to the status.
static void leErro(S3Result &r)
{
    QXmlStreamReader x(r.body);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("Code"))
                r.code = x.readElementText();
            else if (x.name() == QLatin1String("Message"))
                r.message = x.readElementText();
        }
    }
}

// Common path of the operations that contact the service. A transport failure comes back as status
// 0 with transportError set; a refusal keeps its HTTP status and gets its code and message from
// the body. When a sink is given, a successful answer's bytes go there and r.body stays empty.
S3Result S3Client::request(const QByteArray &method, const QString &bucket, const QString &key,
                           const QList<QPair<QString, QString>> &query, const QByteArray &body,
                           const QByteArray &contentType, bool headOnly, std::function<bool(const char *, size_t)> sink)
{
    const Target t = target(bucket, key);
    QList<QPair<QByteArray, QByteArray>> headers = {{"host", t.host}};
    if (!contentType.isEmpty())
        headers << qMakePair(QByteArray("content-type"), contentType);
    SigV4 sig{m_cfg.accessKey, m_cfg.secretKey, m_cfg.region};
    sig.sign(method, t.path, query, headers, sha256Hex(body), QDateTime::currentDateTimeUtc());

    CurlHandle h;
    QByteArray url = t.url;
    // The same function that sign() used for the canonical request, so the query on the wire is
    // identical to the signed one.
    const QByteArray cq = SigV4::canonicalQuery(query);
    if (!cq.isEmpty())
        url += '?' + cq;
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    h.setTimeouts(m_cfg.connectTimeoutMs, m_cfg.timeoutMs);
    for (const auto &hd : headers)
        h.addHeader(hd.first + ": " + hd.second);
    // An empty value tells libcurl not to send its own "Expect: 100-continue", which would make an
    // upload wait for an interim answer. It is added after signing and so is not among the signed
    // headers.
    h.addHeader("Expect:");
    if (headOnly) {
        // With NOBODY libcurl issues a HEAD and does not wait for the body that Content-Length
        // announces.
        curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
    } else if (method == "PUT") {
        curl_easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
        h.setUploadData(body);
    } else if (method != "GET") {
        curl_easy_setopt(h.get(), CURLOPT_CUSTOMREQUEST, method.constData());
    }
    if (progress)
        h.setProgress(progress);
    S3Result r;
    bool ok2xx = false;
    if (sink) {
        // Bytes go to the sink only for a successful answer; an error answer is kept for its message.
        h.setSink([&](const char *p, size_t n) {
            if (!ok2xx) {
                // The status line arrives before any body byte, so the code is known at the first
                // chunk. Once it proves to be 2xx, ok2xx skips the check for the later chunks.
                const long code = h.responseCode();
                ok2xx = code >= 200 && code < 300;
                if (!ok2xx) {
                    r.body.append(p, static_cast<qsizetype>(n));
                    return true;
                }
            }
            return sink(p, n);
        });
    }
    const int rc = h.perform();
    r.status = static_cast<int>(h.responseCode());
    // With a sink, r.body may already hold an error answer collected above, which must not be
    // overwritten.
    if (!sink)
        r.body = h.body;
    if (rc != CURLE_OK) {
        r.transportError = QStringLiteral("Falha de comunicação com o armazenamento: %1").arg(h.errorText(rc));
        // A transfer can break after a 200 was received; clearing the status keeps 0 as the mark
        // of a transport failure.
        r.status = 0;
        return r;
    }
    if (!r.ok())
        leErro(r);
    return r;
}

S3Result S3Client::putObject(const QString &bucket, const QString &key, const QByteArray &data,
                             const QByteArray &contentType)
{
    return request("PUT", bucket, key, {}, data, contentType);
}

S3Result S3Client::getObject(const QString &bucket, const QString &key)
{
    return request("GET", bucket, key, {}, QByteArray(), QByteArray());
}

// Streams the object into a QSaveFile, which writes to a temporary file and replaces the
// destination on commit(). An existing file at path thus survives a failed download. An empty
// object never reaches the sink and still yields an empty file.
S3Result S3Client::getObjectToFile(const QString &bucket, const QString &key, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        S3Result r;
        r.transportError = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, out.errorString());
        return r;
    }
    // A short write makes the sink answer false instead of letting the data go on with a gap.
    S3Result r = request("GET", bucket, key, {}, QByteArray(), QByteArray(), false,
                         [&](const char *p, size_t n) { return out.write(p, static_cast<qint64>(n)) == qint64(n); });
    if (!r.ok()) {
        out.cancelWriting();
        return r;
    }
    if (!out.commit()) {
        // The service did answer 2xx, but the file was not stored, so the status is cleared along
        // with setting the error.
        r.status = 0;
        r.transportError = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, out.errorString());
    }
    return r;
}

// The answer carries no body, so callers judge existence by the status alone.
S3Result S3Client::headObject(const QString &bucket, const QString &key)
{
    return request("HEAD", bucket, key, {}, QByteArray(), QByteArray(), true);
}

S3Result S3Client::deleteObject(const QString &bucket, const QString &key)
{
    return request("DELETE", bucket, key, {}, QByteArray(), QByteArray());
}

S3Result S3Client::createBucket(const QString &bucket)
{
    QByteArray body;
    // us-east-1 is the service's default location and is requested by sending no constraint; other
    // regions must be named in the body.
    if (m_cfg.region != QLatin1String("us-east-1"))
        body = "<CreateBucketConfiguration xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><LocationConstraint>" +
               m_cfg.region.toUtf8() + "</LocationConstraint></CreateBucketConfiguration>";
    // Private is the service's default access for a new bucket.
    return request("PUT", bucket, QString(), {}, body, body.isEmpty() ? QByteArray() : QByteArray("application/xml"));
}

S3Result S3Client::listBuckets(QList<S3Bucket> &buckets)
{
    // Cleared before the request, so a failure leaves an empty list and not the previous contents.
    buckets.clear();
    S3Result r = request("GET", QString(), QString(), {}, QByteArray(), QByteArray());
    if (!r.ok())
        return r;
    QXmlStreamReader x(r.body);
    S3Bucket atual;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("Bucket"))
                atual = S3Bucket();
            else if (x.name() == QLatin1String("Name"))
                atual.name = x.readElementText();
            else if (x.name() == QLatin1String("CreationDate"))
                atual.created = QDateTime::fromString(x.readElementText(), Qt::ISODateWithMs);
        } else if (tok == QXmlStreamReader::EndElement && x.name() == QLatin1String("Bucket")) {
            // The entry is stored at the closing tag, when its name and date have both been read,
            // whatever their order.
            buckets << atual;
        }
    }
    return r;
}

// Follows the marker-based listing page by page. With pageSize 2 and keys a, b, c, the first page
// gives a and b and is truncated, the second starts after marker "b", gives c and ends the loop.
// If a later page fails, that failure is returned and keys still holds the earlier pages, so check
// ok() before using the list.
S3Result S3Client::listObjects(const QString &bucket, const QString &prefix, QStringList &keys, int pageSize)
{
    keys.clear();
    QString marker;
    for (;;) {
        QList<QPair<QString, QString>> query = {{QStringLiteral("prefix"), prefix},
                                                {QStringLiteral("max-keys"), QString::number(pageSize)}};
        if (!marker.isEmpty())
            query << qMakePair(QStringLiteral("marker"), marker);
        S3Result r = request("GET", bucket, QString(), query, QByteArray(), QByteArray());
        if (!r.ok())
            return r;
        QXmlStreamReader x(r.body);
        bool truncado = false;
        QString proximo;
        const int antes = keys.size();
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("Key"))
                keys << x.readElementText();
            else if (x.name() == QLatin1String("IsTruncated"))
                truncado = x.readElementText() == QLatin1String("true");
            else if (x.name() == QLatin1String("NextMarker"))
                proximo = x.readElementText();
        }
        // A page that claims to be truncated but brought no keys would leave the marker unable to
        // advance, so it ends the loop too.
        if (!truncado || keys.size() == antes)
            return r;
        // S3 sends NextMarker only when a delimiter was requested, which is not done here, so the
        // last key normally serves as the marker.
        marker = proximo.isEmpty() ? keys.last() : proximo;
    }
}

// Pure computation: the link is produced even if the object does not exist. An invalid quando,
// which is the default, means the validity starts now; a fixed one makes the link reproducible.
QString S3Client::presignedUrl(const QString &bucket, const QString &key, int expiresSeconds,
                               const QDateTime &quando) const
{
    const Target t = target(bucket, key);
    SigV4 sig{m_cfg.accessKey, m_cfg.secretKey, m_cfg.region};
    const QByteArray q = sig.presignQuery("GET", t.host, t.path, expiresSeconds,
                                          quando.isValid() ? quando : QDateTime::currentDateTimeUtc());
    return QString::fromLatin1(t.url + '?' + q);
}

} // namespace net
