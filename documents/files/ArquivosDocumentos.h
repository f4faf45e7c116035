#pragma once
// The documents' files, without windows: stored names, folders, the web server's addresses, the FTP
// progress texts, and the life of a registry document's file in cloud storage (uploaded at once, the
// replaced one removed only after the record's save, the unsaved ones removed on a cancel).
#include "core/net/Armazenamento.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

class TIniFile;

namespace documentos {

QString PastaDocumentos();          // "arquivos-documentos/" of the general bucket
QString PastaAnexosWeb();           // "/ArquivosAnexados/Anexos" of the web server
QString PastaProcedimentosWeb();    // "/ArquivosAnexados/ProcedimentosEmpresa" of the web server

// Stored name of a chosen file: the server time "yymmddhhnnsszzz", "-" and the file's name with accents
// and special characters replaced.
QString NomeArmazenado(const QDateTime &servidor, const QString &arquivoLocal);
// The same with the acervo's stamp "yyyymmddhhnnss".
QString NomeArmazenadoAcervo(const QDateTime &servidor, const QString &arquivoLocal);
// Name shown for a stored name: what follows the 15-digit stamp and its "-" (empty for a shorter text).
QString NomeExibido(const QString &armazenado);
// The acervo's: what follows the 14-digit stamp and its "-".
QString NomeExibidoAcervo(const QString &armazenado);
constexpr int kMaximoNomeAcervo = 150;

// Address of a file the web server keeps in one of its folders under "/ArquivosAnexados/" (its HTTPS base;
// plain HTTP only on this machine's loopback address). Empty when the server is not configured.
QUrl EnderecoNoServidorWeb(const TIniFile *ini, const QString &pasta, const QString &nome);

// FTP progress: the text of a transfer (p formatted "%f" and " %", "0.00 %" while the size is below 1)
// and its value in hundredths of a percent.
QString TextoProgresso(qint64 feito, qint64 total);
int ProgressoCentesimos(qint64 feito, qint64 total);
// The closing message of an FTP run of `total` files with `falhas` failures; ok tells whether the
// window ends with OK.
QString MensagemFinalFTP(int total, int falhas, bool &ok);

// A registry document's file in the general bucket. Carrega takes the row's stored name; Anexa uploads
// a new file (the list then shows it; the row keeps its old one until the save); after the save's commit
// Gravado removes the replaced and the superseded uploads; Cancelado removes this edit's uploads; Removido
// (after the row lost its file) removes them all. Each removal failure is returned as "ERRO: " + reason.
class TArquivoDocumento {
public:
    TArquivoDocumento(net::TArmazenamento armazenamento, QString bucket)
        : m_arm(std::move(armazenamento)), m_bucket(std::move(bucket)) {}

    void Carrega(const QString &dsCaminho);
    void Limpa();                                   // a new document: nothing in hand
    const QString &Atual() const { return m_atual; } // stored name the record will keep (empty: none)
    const QString &Anterior() const { return m_anterior; }
    bool TemNovos() const { return !m_novos.isEmpty(); }

    enum class Envio { Ok, Recusado };
    // Uploads the file; transport failures throw with the reason.
    Envio Anexa(const QString &arquivoLocal, const QDateTime &servidor);
    QStringList Gravado();
    QStringList Cancelado();
    QStringList Removido();
    // Downloads the file in hand; false when refused (transport failures throw).
    bool Baixa(const QString &destino);

private:
    QStringList remove(const QStringList &nomes);
    net::TArmazenamento m_arm;
    QString m_bucket;
    QString m_anterior;     // the row's stored name
    QString m_atual;        // the list's stored name
    QStringList m_novos;    // uploads of this edit
};

} // namespace documentos
