#pragma once
// Object storage over the S3 protocol (AWS Signature Version 4), on libcurl.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace net {

struct S3Config {
    QString endpoint;        // "s3.us-east-2.amazonaws.com" (HTTPS) or a full "http(s)://host:port"
    QString region = QStringLiteral("us-east-2");
    QString accessKey;
    QString secretKey;
    bool pathStyle = false;  // endpoint/bucket/key instead of bucket.endpoint/key
    int connectTimeoutMs = 10000;
    int timeoutMs = 120000;
};

struct S3Result {
    int status = 0;          // HTTP status; 0 when the service could not be reached
    QString transportError;  // set when no answer came (service down, TLS refused, time-out)
    QString code;            // the service's error code ("NoSuchKey"...), when it refused
    QString message;         // the service's error message
    QByteArray body;
    bool ok() const { return transportError.isEmpty() && status >= 200 && status < 300; }
    QString describe() const;
};

struct S3Bucket { QString name; QDateTime created; };

// Signature Version 4 of one request (exposed for tests and presigned links).
struct SigV4 {
    QString accessKey, secretKey, region, service = QStringLiteral("s3");
    // Adds x-amz-date, x-amz-content-sha256 and Authorization to headers (which must hold "host").
    void sign(const QByteArray &method, const QByteArray &canonicalPath, const QList<QPair<QString, QString>> &query,
              QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &payloadHash,
              const QDateTime &quando) const;
    // The query string of a presigned link (with X-Amz-Signature).
    QByteArray presignQuery(const QByteArray &method, const QByteArray &host, const QByteArray &canonicalPath,
                            int expiresSeconds, const QDateTime &quando) const;
    static QByteArray canonicalQuery(const QList<QPair<QString, QString>> &query);
};

class S3Client {
public:
    explicit S3Client(S3Config config);

    S3Result putObject(const QString &bucket, const QString &key, const QByteArray &data,
                       const QByteArray &contentType = "application/octet-stream");
    // Writes the object into the file only when the whole download succeeded; nothing is left otherwise.
    S3Result getObjectToFile(const QString &bucket, const QString &key, const QString &path);
    S3Result getObject(const QString &bucket, const QString &key);
    S3Result headObject(const QString &bucket, const QString &key);
    S3Result deleteObject(const QString &bucket, const QString &key);
    S3Result createBucket(const QString &bucket);
    S3Result listBuckets(QList<S3Bucket> &buckets);
    // Every key under prefix, reading every page of the listing.
    S3Result listObjects(const QString &bucket, const QString &prefix, QStringList &keys, int pageSize = 1000);
    // A link that lets anyone GET the object for expiresSeconds.
    QString presignedUrl(const QString &bucket, const QString &key, int expiresSeconds,
                         const QDateTime &quando = QDateTime()) const;

    std::function<bool(qint64, qint64)> progress;

private:
    struct Target { QByteArray url; QByteArray host; QByteArray path; };
    Target target(const QString &bucket, const QString &key) const;
    S3Result request(const QByteArray &method, const QString &bucket, const QString &key,
                     const QList<QPair<QString, QString>> &query, const QByteArray &body,
                     const QByteArray &contentType, bool headOnly = false,
                     std::function<bool(const char *, size_t)> sink = {});
    S3Config m_cfg;
};

} // namespace net
