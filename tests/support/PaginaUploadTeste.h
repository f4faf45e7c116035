#pragma once
// The group's web upload page as a local peer: "POST /adm/Upload.aspx" with the service's key stores
// ("I") or deletes ("D") the posted file under its folder and name; the files are served back under
// "/ArquivosAnexados/". A test can make the next posts fail (falhas) or refuse a key.
#include "tests/support/HttpTestServer.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QUrl>

namespace testsupport {

class PaginaUploadTeste {
public:
    explicit PaginaUploadTeste(QByteArray chave = "chave-de-teste")
        : m_chave(std::move(chave)), m_srv([this](const HttpTestRequest &r) { return atende(r); })
    {
    }

    QString baseUrl() const { return m_srv.baseUrl(); }
    QList<HttpTestRequest> pedidos() const { return m_srv.requests(); }

    // Files kept, by "folder/name" (the folder without its leading "/").
    QMap<QString, QByteArray> arquivos() const
    {
        QMutexLocker l(&m_mutex);
        return m_arquivos;
    }
    bool tem(const QString &pasta, const QString &nome) const { return arquivos().contains(chave(pasta, nome)); }
    void guarda(const QString &pasta, const QString &nome, const QByteArray &bytes)
    {
        QMutexLocker l(&m_mutex);
        m_arquivos.insert(chave(pasta, nome), bytes);
    }
    // The next n posts answer 500.
    void falhas(int n)
    {
        QMutexLocker l(&m_mutex);
        m_falhas = n;
    }

    // A field of a multipart body.
    static QByteArray campo(const QByteArray &corpo, const QByteArray &nome)
    {
        const QByteArray marca = "name=\"" + nome + "\"";
        const int p = corpo.indexOf(marca);
        if (p < 0)
            return QByteArray();
        const int inicio = corpo.indexOf("\r\n\r\n", p) + 4;
        return corpo.mid(inicio, corpo.indexOf("\r\n--", inicio) - inicio);
    }

private:
    static QString chave(QString pasta, const QString &nome)
    {
        while (pasta.startsWith(QLatin1Char('/')))
            pasta.remove(0, 1);
        while (pasta.endsWith(QLatin1Char('/')))
            pasta.chop(1);
        return pasta + QLatin1Char('/') + nome;
    }
    HttpTestResponse atende(const HttpTestRequest &r)
    {
        HttpTestResponse resp;
        QMutexLocker l(&m_mutex);
        if (r.method == "GET") {
            const QString caminho = QUrl::fromPercentEncoding(r.path.left(r.path.indexOf('?') < 0 ? r.path.size() : r.path.indexOf('?')));
            const QString k = caminho.mid(1);
            if (!caminho.startsWith(QLatin1String("/ArquivosAnexados/")) || !m_arquivos.contains(k)) {
                resp.status = 404;
                return resp;
            }
            resp.contentType = "application/octet-stream";
            resp.body = m_arquivos.value(k);
            return resp;
        }
        if (r.path != "/adm/Upload.aspx" || r.headers.value("authorization") != "Bearer " + m_chave) {
            resp.status = 403;
            return resp;
        }
        if (m_falhas > 0) {
            --m_falhas;
            resp.status = 500;
            return resp;
        }
        const QString pasta = QString::fromUtf8(campo(r.body, "dsCaminho"));
        const QString nome = QString::fromUtf8(campo(r.body, "nmArquivo"));
        const QByteArray op = campo(r.body, "sgOperacao");
        if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || !QString(pasta).remove(QLatin1Char('/')).startsWith(QLatin1String("ArquivosAnexados"))) {
            resp.status = 400;
            return resp;
        }
        if (op == "I")
            m_arquivos.insert(chave(pasta, nome), campo(r.body, "File"));
        else if (op == "D")
            m_arquivos.remove(chave(pasta, nome));
        else
            resp.status = 400;
        return resp;
    }

    QByteArray m_chave;
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_arquivos;
    int m_falhas = 0;
    HttpTestServer m_srv;
};

} // namespace testsupport
