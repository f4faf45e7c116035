#include "backoffice/solicitacao/ArquivosSolicitacao.h"

#include "core/net/Armazenamento.h"
#include "core/util/Textos.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace backoffice {

namespace {

[[noreturn]] void falha(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

// Sets the busy mark for one action and always clears it.
class Ocupado {
public:
    explicit Ocupado(bool &marca) : m_marca(marca)
    {
        if (m_marca)
            falha(TArquivosSolicitacao::MensagemEmProcesso());
        m_marca = true;
    }
    ~Ocupado() { m_marca = false; }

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
    Ocupado o(m_emProcesso);
    const QFileInfo fi(arquivoLocal);
    ArquivoEnviado a;
    a.nmOriginal = fi.fileName();
    bool enviado = false;
    try {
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
        falha(QStringLiteral("Não foi possível anexar o arquivo ") + QDir::toNativeSeparators(arquivoLocal));
    m_enviados.append(a.dsCaminho);
    return a;
}

bool TArquivosSolicitacao::apaga(const QString &dsCaminho)
{
    return m_arm.AWS_S3_DeletarArquivo(m_arm.AWS_S3_Bucket(), PastaSolicitacaoCPD + dsCaminho);
}

void TArquivosSolicitacao::Exclui(const QString &dsCaminho)
{
    Ocupado o(m_emProcesso);
    if (dsCaminho.trimmed().isEmpty())
        falha(QStringLiteral("Arquivo sem caminho no armazenamento."));
    if (!apaga(dsCaminho))
        falha(QStringLiteral("Não foi possível excluir o arquivo ") + dsCaminho);
    m_enviados.removeAll(dsCaminho);
}

void TArquivosSolicitacao::AdiaExclusao(const QString &dsCaminho)
{
    if (dsCaminho.trimmed().isEmpty() || m_adiados.contains(dsCaminho))
        return;
    m_adiados.append(dsCaminho);
}

QStringList TArquivosSolicitacao::ConcluiGravacao()
{
    m_enviados.clear();
    QStringList falhas;
    for (const QString &c : std::as_const(m_adiados)) {
        bool ok = false;
        try {
            ok = apaga(c);
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok)
            falhas.append(c);
    }
    m_adiados.clear();
    return falhas;
}

QStringList TArquivosSolicitacao::Descarta()
{
    QStringList falhas;
    for (const QString &c : std::as_const(m_enviados)) {
        bool ok = false;
        try {
            ok = apaga(c);
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok)
            falhas.append(c);
    }
    m_enviados.clear();
    m_adiados.clear();
    return falhas;
}

} // namespace backoffice
