/*
 * Uploads and deletes the form's attachments in cloud storage, keeping stored paths in two lists:
 * m_enviados for uploads not saved yet and m_adiados for deletions put off until the save. Envia
 * and Exclui act at once under the shared busy mark and throw on failure, while AdiaExclusao just
 * records a path. The form's life ends in ConcluiGravacao or Descarta: both empty the two lists,
 * but the first deletes the deferred files and the second the unsaved uploads.
 */
#include "backoffice/solicitacao/ArquivosSolicitacao.h"

#include "core/net/Armazenamento.h"
#include "core/util/Textos.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace backoffice {

namespace {

[[noreturn]] void recusaArquivo(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

// Sets the busy mark for one action and always clears it.
class MarcaArquivoEmProcesso {
public:
    explicit MarcaArquivoEmProcesso(bool &marca) : m_marca(marca)
    {
        // A throw here keeps the destructor from running, so a refused second action leaves the
        // first one's mark set.
        if (m_marca)
            recusaArquivo(TArquivosSolicitacao::MensagemEmProcesso());
        m_marca = true;
    }
    ~MarcaArquivoEmProcesso() { m_marca = false; }

private:
    bool &m_marca;
};

} // namespace

TArquivosSolicitacao::TArquivosSolicitacao(net::TArmazenamento &armazenamento, const TSessaoUsuario *sessao)
    : m_arm(armazenamento), m_sessao(sessao)
{
}

QString TArquivosSolicitacao::MensagemEmProcesso()
{
    return QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde.");
}

ArquivoEnviado TArquivosSolicitacao::Envia(const QString &arquivoLocal)
{
    MarcaArquivoEmProcesso o(m_emProcesso);
    const QFileInfo fi(arquivoLocal);
    ArquivoEnviado a;
    a.nmOriginal = fi.fileName();
    bool enviado = false;
    try {
        // A path that is not a regular file leaves enviado false and ends in the same refusal as a
        // failed upload.
        if (fi.isFile()) {
            a.dsCaminho = m_arm.AWS_S3_NomeNaNuvem(PastaSolicitacaoCPD, arquivoLocal);
            a.nmArquivo = util::TrocaCaracterEspecial(fi.fileName(), true);
            a.dsTamanho = util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(arquivoLocal));
            enviado = m_arm.AWS_S3_EnviarArquivo(m_arm.AWS_S3_Bucket(), arquivoLocal, PastaSolicitacaoCPD + a.dsCaminho);
        }
    } catch (const std::exception &) {
        enviado = false;
    }
    if (!enviado)
        recusaArquivo(QStringLiteral("Não foi possível anexar o arquivo ") + QDir::toNativeSeparators(arquivoLocal));
    // Recorded after the upload succeeded, so Descarta does not try to delete objects that were
    // never stored.
    m_enviados.append(a.dsCaminho);
    return a;
}

bool TArquivosSolicitacao::apaga(const QString &dsCaminho)
{
    return m_arm.AWS_S3_DeletarArquivo(m_arm.AWS_S3_Bucket(), PastaSolicitacaoCPD + dsCaminho);
}

void TArquivosSolicitacao::Exclui(const QString &dsCaminho)
{
    MarcaArquivoEmProcesso o(m_emProcesso);
    if (dsCaminho.trimmed().isEmpty())
        recusaArquivo(QStringLiteral("Arquivo sem caminho no armazenamento."));
    if (!apaga(dsCaminho))
        recusaArquivo(QStringLiteral("Não foi possível excluir o arquivo ") + dsCaminho);
    // Reached after a successful deletion; on a refusal the path stays listed and Descarta tries
    // it again.
    m_enviados.removeAll(dsCaminho);
}

void TArquivosSolicitacao::AdiaExclusao(const QString &dsCaminho)
{
    if (dsCaminho.trimmed().isEmpty() || m_adiados.contains(dsCaminho))
        return;
    m_adiados.append(dsCaminho);
}

QStringList TArquivosSolicitacao::apagaTodos(const QStringList &caminhos)
{
    QStringList falhas;
    for (const QString &c : caminhos) {
        bool ok = false;
        // Caught per path, so one failing deletion does not stop the rest.
        try {
            ok = apaga(c);
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok)
            falhas.append(c);
    }
    return falhas;
}

QStringList TArquivosSolicitacao::ConcluiGravacao()
{
    // Forgotten first: the saved request now refers to these files, and a later Descarta must not
    // delete them.
    m_enviados.clear();
    const QStringList falhas = apagaTodos(m_adiados);
    m_adiados.clear();
    return falhas;
}

QStringList TArquivosSolicitacao::Descarta()
{
    const QStringList falhas = apagaTodos(m_enviados);
    m_enviados.clear();
    m_adiados.clear();
    return falhas;
}

} // namespace backoffice
