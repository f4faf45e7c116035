#pragma once
// Small shared layer over libcurl for the FTP, SMTP and object-storage clients.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

typedef void CURL;
struct curl_slist;

namespace net {

// One libcurl easy handle with its header list and error buffer; certificates are always verified.
class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;

    CURL *get() const { return m_curl; }
    void addHeader(const QByteArray &line);
    void setTimeouts(int connectTimeoutMs, int timeoutMs);
    // PEM file of the authorities to trust instead of the system's; empty keeps the system store.
    void setCaFile(const QString &file);
    // Progress of a transfer (bytes done, bytes total or -1); returning false aborts it.
    void setProgress(std::function<bool(qint64, qint64)> progress);
    // Collects the answer body (or writes it through the given sink when set).
    void setSink(std::function<bool(const char *, size_t)> sink);
    // Sends this body (PUT, POST, upload).
    void setUploadData(const QByteArray &data);
    // Runs the transfer; returns the libcurl code (0 = done).
    int perform();
    QString errorText(int code) const;
    long responseCode() const;

    QByteArray body;                 // the answer when no sink is set
    QList<QByteArray> responseHeaders;

private:
    static size_t onWrite(char *p, size_t size, size_t n, void *self);
    static size_t onRead(char *p, size_t size, size_t n, void *self);
    static size_t onHeader(char *p, size_t size, size_t n, void *self);
    static int onProgress(void *self, long long dlt, long long dln, long long ult, long long uln);

    CURL *m_curl = nullptr;
    curl_slist *m_headers = nullptr;
    char m_error[256] = {0};
    QByteArray m_upload;
    qint64 m_uploadPos = 0;
    std::function<bool(qint64, qint64)> m_progress;
    std::function<bool(const char *, size_t)> m_sink;
};

// Percent-encodes a text for a URL path segment (everything but A-Z a-z 0-9 - . _ ~).
QByteArray encodeSegment(const QString &s);

} // namespace net
