/*
 * Builds and takes apart the stored names of documents, forms their web addresses, words the
 * transfer progress and follows one document's file through an edit. TArquivoDocumento tracks the
 * name in the row, the name in hand and the uploads made since Carrega. Anexa changes just the
 * last two; Gravado, Cancelado or Removido then settles which objects go, resets the names and
 * returns the removal errors as text.
 */
#include "documents/files/ArquivosDocumentos.h"
#include "core/util/FormatosBR.h"
#include "core/util/Textos.h"

#include <QFileInfo>
#include <QHostAddress>
#include <cmath>
#include <stdexcept>

namespace documentos {

QString PastaDocumentos() { return QStringLiteral("arquivos-documentos/"); }
QString PastaAnexosWeb() { return QStringLiteral("/ArquivosAnexados/Anexos"); }
QString PastaProcedimentosWeb() { return QStringLiteral("/ArquivosAnexados/ProcedimentosEmpresa"); }

QString NomeArmazenado(const QDateTime &servidor, const QString &arquivoLocal)
{
    return formatos::formataDataHora(servidor, QStringLiteral("yymmddhhnnsszzz")) + QLatin1Char('-') +
           util::TrocaCaracterEspecial(QFileInfo(arquivoLocal).fileName(), true);
}

QString NomeArmazenadoAcervo(const QDateTime &servidor, const QString &arquivoLocal)
{
    return formatos::formataDataHora(servidor, QStringLiteral("yyyymmddhhnnss")) + QLatin1Char('-') +
           util::TrocaCaracterEspecial(QFileInfo(arquivoLocal).fileName(), true);
}

// The 15 stamp digits and the dash make 16 characters, so 240305141500123-contrato.pdf shows as
// contrato.pdf. The offset must change together with the format in NomeArmazenado.
QString NomeExibido(const QString &armazenado)
{
    return armazenado.mid(16);
}

QString NomeExibidoAcervo(const QString &armazenado)
{
    return armazenado.mid(15);
}

QUrl EnderecoNoServidorWeb(const TIniFile *ini, const QString &pasta, const QString &nome)
{
    const QString base = net::TArmazenamento(ini).UrlServidorWeb(true);
    if (base.isEmpty())
        return QUrl();
    // Leading slashes go and one closing slash is ensured: /ArquivosAnexados/Anexos becomes
    // ArquivosAnexados/Anexos/. The base is joined as it stands, so the slash between the two has
    // to come from it.
    QString p = pasta;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    // The name travels percent-encoded: it cannot leave the folder.
    QUrl url = QUrl::fromEncoded(base.toUtf8() + p.toUtf8() + QUrl::toPercentEncoding(nome), QUrl::StrictMode);
    // Parsing the host as an address recognises numeric loopback forms; a host name gives a null
    // address and counts as local only when it is localhost.
    const QHostAddress host(url.host());
    const bool local = url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
    if (url.scheme() == QLatin1String("http") && !local)
        url.setScheme(QStringLiteral("https"));
    return url;
}

QString TextoProgresso(qint64 feito, qint64 total)
{
    if (total < 1)
        return QStringLiteral("0.00 %");
    // The %f format gives six decimals, so 1 of 3 reads 33.333333 %.
    const double p = double(feito) / double(total) * 100.0;
    return QString::asprintf("%f", p) + QStringLiteral(" %");
}

int ProgressoCentesimos(qint64 feito, qint64 total)
{
    if (total < 1)
        return 0;
    // 1 of 3 gives 3333. The bounds keep the value within 0 to 10000 even when more bytes are
    // reported than the expected total.
    return qBound(0, int(std::lround(double(feito) / double(total) * 100.0 * 100.0)), 10000);
}

QString MensagemFinalFTP(int total, int falhas, bool &ok)
{
    // One file sent is enough for ok: 2 failures in 5 give true with the partial message, 5 in 5
    // give false.
    ok = falhas < total;
    if (falhas == 0)
        return QStringLiteral("Operação Concluída!");
    if (falhas < total)
        return QStringLiteral("Operação Concluída!\r\n\r\nAlguns arquivos não foram enviados.");
    return QStringLiteral("Erro! Os arquivos não foram enviados");
}

// Earlier uploads are forgotten here, not deleted, so an edit in progress has to be settled with
// Gravado or Cancelado first.
void TArquivoDocumento::Carrega(const QString &dsCaminho)
{
    m_anterior = dsCaminho.trimmed();
    m_atual = m_anterior;
    m_novos.clear();
}

void TArquivoDocumento::Limpa()
{
    Carrega(QString());
}

TArquivoDocumento::Envio TArquivoDocumento::Anexa(const QString &arquivoLocal, const QDateTime &servidor)
{
    const QString nome = NomeArmazenado(servidor, arquivoLocal);
    if (!m_arm.AWS_S3_EnviarArquivo(m_bucket, arquivoLocal, PastaDocumentos() + nome))
        return Envio::Recusado;
    // Reached only after a successful upload; a refusal or an exception leaves the file in hand as
    // it was.
    m_novos << nome;
    m_atual = nome;
    return Envio::Ok;
}

QStringList TArquivoDocumento::remove(const QStringList &nomes)
{
    QStringList erros;
    for (const QString &n : nomes) {
        // An empty name would make the key the folder prefix itself.
        if (n.isEmpty())
            continue;
        try {
            if (!m_arm.AWS_S3_DeletarArquivo(m_bucket, PastaDocumentos() + n))
                erros << QStringLiteral("ERRO: o arquivo %1 não foi removido do servidor.").arg(n);
        } catch (const std::exception &e) {
            erros << QStringLiteral("ERRO: ") + QString::fromUtf8(e.what());
        }
    }
    return erros;
}

// With A in the row and B then C uploaded, C is kept while A and B are removed. The state is
// updated before the removals, so a second call has nothing left to delete.
QStringList TArquivoDocumento::Gravado()
{
    QStringList fora;
    if (!m_anterior.isEmpty() && m_anterior != m_atual)
        fora << m_anterior;
    for (const QString &n : std::as_const(m_novos))
        if (n != m_atual)
            fora << n;
    m_anterior = m_atual;
    m_novos.clear();
    return remove(fora);
}

// With A in the row and B then C uploaded, both uploads are removed and A is in hand again.
QStringList TArquivoDocumento::Cancelado()
{
    const QStringList fora = m_novos;
    m_novos.clear();
    m_atual = m_anterior;
    return remove(fora);
}

QStringList TArquivoDocumento::Removido()
{
    // The names are gathered before the fields are cleared, and the row's file is added only if it
    // is not already among the uploads, so no object is deleted twice.
    QStringList fora = m_novos;
    if (!m_anterior.isEmpty() && !fora.contains(m_anterior))
        fora << m_anterior;
    m_novos.clear();
    m_anterior.clear();
    m_atual.clear();
    return remove(fora);
}

bool TArquivoDocumento::Baixa(const QString &destino)
{
    // Fetches the file in hand, which after Anexa is the new upload even if the record has not
    // been saved.
    return m_arm.AWS_S3_BaixarArquivo(m_bucket, PastaDocumentos() + m_atual, destino);
}

} // namespace documentos
