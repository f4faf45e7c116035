/*
 * Wraps a libcurl easy handle so that protocol code sets its own options on it and leaves buffers
 * and callbacks here. Callers configure first (headers, time limits, upload body, sink), then call
 * perform(), then read body, responseHeaders, errorText() or responseCode(). During perform()
 * libcurl calls back into the static functions, which find their object through the pointer
 * registered in the constructor or setter.
 */
#include "core/net/Curl.h"

#include <curl/curl.h>
#include <QFile>
#include <QUrl>
#include <cstring>
#include <mutex>

namespace net {

static void iniciaCurl()
{
    // curl_global_init must not race with itself, so the first handle built runs it and handles
    // built at the same moment on other threads wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHandle::CurlHandle()
{
    iniciaCurl();
    m_curl = curl_easy_init();
    // libcurl keeps the address of m_error and of this object, so the object must stay where it
    // was built.
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    // Keeps libcurl from using signals for its time limits, which would be unsound with several
    // threads.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlHandle::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CurlHandle::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    setTimeouts(10000, 60000);
}

CurlHandle::~CurlHandle()
{
    if (m_headers)
        curl_slist_free_all(m_headers);
    curl_easy_cleanup(m_curl);
}

void CurlHandle::addHeader(const QByteArray &line)
{
    m_headers = curl_slist_append(m_headers, line.constData());
}

void CurlHandle::setTimeouts(int connectTimeoutMs, int timeoutMs)
{
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
}

void CurlHandle::setCaFile(const QString &file)
{
    if (!file.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(file).constData());   // libcurl copies it
}

void CurlHandle::setProgress(std::function<bool(qint64, qint64)> progress)
{
    // An empty function turns the reporting off again.
    m_progress = std::move(progress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlHandle::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, m_progress ? 0L : 1L);
}

void CurlHandle::setSink(std::function<bool(const char *, size_t)> sink)
{
    m_sink = std::move(sink);
}

void CurlHandle::setUploadData(const QByteArray &data)
{
    // The copy stays in the object because onRead takes from it during perform(). Turning the
    // handle into an upload is left to the caller.
    m_upload = data;
    m_uploadPos = 0;
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlHandle::onRead);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
}

int CurlHandle::perform()
{
    if (m_headers)
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
    // Clears what an earlier run left, so results never mix when the handle is used again.
    m_error[0] = 0;
    body.clear();
    responseHeaders.clear();
    return curl_easy_perform(m_curl);
}

QString CurlHandle::errorText(int code) const
{
    const QString detalhe = QString::fromUtf8(m_error).trimmed();
    return detalhe.isEmpty() ? QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code))) : detalhe;
}

long CurlHandle::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

size_t CurlHandle::onWrite(char *p, size_t size, size_t n, void *self)
{
    auto *h = static_cast<CurlHandle *>(self);
    const size_t len = size * n;
    // Returning a count other than len makes libcurl stop with a write error; that is how a sink
    // aborts.
    if (h->m_sink)
        return h->m_sink(p, len) ? len : 0;
    h->body.append(p, static_cast<qsizetype>(len));
    return len;
}

size_t CurlHandle::onRead(char *p, size_t size, size_t n, void *self)
{
    auto *h = static_cast<CurlHandle *>(self);
    // Returning 0 ends the body. With 100 bytes left and room for 64, successive calls give 64, 36
    // and 0.
    const qint64 resta = h->m_upload.size() - h->m_uploadPos;
    const qint64 len = qMin<qint64>(resta, static_cast<qint64>(size * n));
    if (len > 0) {
        memcpy(p, h->m_upload.constData() + h->m_uploadPos, static_cast<size_t>(len));
        h->m_uploadPos += len;
    }
    return static_cast<size_t>(len);
}

size_t CurlHandle::onHeader(char *p, size_t size, size_t n, void *self)
{
    auto *h = static_cast<CurlHandle *>(self);
    const size_t len = size * n;
    const QByteArray linha = QByteArray(p, static_cast<qsizetype>(len)).trimmed();
    if (linha.startsWith("HTTP/"))
        h->responseHeaders.clear();   // a new answer (after 100-continue or a redirect)
    else if (!linha.isEmpty())
        h->responseHeaders << linha;
    return len;
}

int CurlHandle::onProgress(void *self, long long dlt, long long dln, long long ult, long long uln)
{
    auto *h = static_cast<CurlHandle *>(self);
    if (!h->m_progress)
        return 0;
    bool continua = true;
    // Upload figures win over download ones. An unknown total becomes -1: uln 500 with ult 0
    // reports (500, -1). A nonzero return makes libcurl abort.
    if (ult > 0 || uln > 0)
        continua = h->m_progress(uln, ult > 0 ? ult : -1);
    else if (dln > 0 || dlt > 0)
        continua = h->m_progress(dln, dlt > 0 ? dlt : -1);
    return continua ? 0 : 1;
}

QByteArray encodeSegment(const QString &s)
{
    // A slash is encoded too, so "a/b c" becomes "a%2Fb%20c" and stays one segment.
    return QUrl::toPercentEncoding(s, QByteArray("~"));
}

} // namespace net
