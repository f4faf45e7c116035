/*
 * Moves protocol attachments between local files, object storage and the database, and changes
 * protocol statuses and marks through stored procedures. An attachment's stored name is made at
 * upload, and both its storage key and its display name derive from it. Uploading sends the object
 * before recording the row; deleting removes the row inside a transaction and commits only once
 * the object is gone. Approval and rejection share respondeProtocolo, which writes status and
 * history together.
 */
#include "admin/protocolos/Protocolos.h"
#include "core/util/Textos.h"
#include "core/DM.h"
#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/net/Armazenamento.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

bool TArmazenamentoS3::Envia(const QString &arquivoLocal, const QString &chave)
{
    // The client is created anew for each operation from what the services supply at that moment;
    // nothing is kept between calls. The same holds for Baixa and Exclui.
    net::TArmazenamento s3 = m_servicos.Armazenamento();
    return s3.AWS_S3_EnviarArquivo(s3.AWS_S3_Bucket(), arquivoLocal, chave);
}

bool TArmazenamentoS3::Baixa(const QString &chave, const QString &arquivoLocal)
{
    net::TArmazenamento s3 = m_servicos.Armazenamento();
    return s3.AWS_S3_BaixarArquivo(s3.AWS_S3_Bucket(), chave, arquivoLocal);
}

bool TArmazenamentoS3::Exclui(const QString &chave)
{
    net::TArmazenamento s3 = m_servicos.Armazenamento();
    return s3.AWS_S3_DeletarArquivo(s3.AWS_S3_Bucket(), chave);
}

// Holds the one replacement storage for the whole program, created empty on first use. Returning a
// reference lets DefineArmazenamentoProtocolos assign to it.
static std::unique_ptr<TArmazenamentoAnexos> &armazenamento()
{
    static std::unique_ptr<TArmazenamentoAnexos> a;
    return a;
}

namespace {
// The storage in place: the one a test put, otherwise the cloud storage of the services (made in nuvem).
TArmazenamentoAnexos &armazenamentoEmUso(TServicosPrograma &servicos, std::unique_ptr<TArmazenamentoS3> &nuvem)
{
    // A replacement wins and leaves nuvem empty. Otherwise the result refers to the object owned
    // by the caller's nuvem, so that pointer must live as long as the reference is used.
    if (armazenamento())
        return *armazenamento();
    nuvem = std::make_unique<TArmazenamentoS3>(servicos);
    return *nuvem;
}
} // namespace

// The assignment destroys the storage set before, so this must not be called while an operation is
// still using it.
void DefineArmazenamentoProtocolos(std::unique_ptr<TArmazenamentoAnexos> a) { armazenamento() = std::move(a); }

QString NomeArquivoProtocolo(const QDateTime &momento, const QString &caminho)
{
    // Six fields of two digits give 12 characters and the hyphen makes 13, a length
    // NomeArquivoSemAData relies on. Only the file name of the path is used, without its folders.
    return momento.toString(QStringLiteral("yyMMddHHmmss")) + QLatin1Char('-') +
           util::TrocaCaracterEspecial(QFileInfo(caminho).fileName(), true);
}

// Drops the 13 prefix characters: twelve digits followed by "-nota.pdf" become "nota.pdf". A name
// of 13 characters or fewer gives an empty string.
QString NomeArquivoSemAData(const QString &nmArquivo) { return nmArquivo.mid(13).trimmed(); }

QString ChaveAnexoProtocolo(const QString &nmArquivo) { return QStringLiteral("protocolo/") + nmArquivo; }

void AnexaArquivosProtocolo(const TSessaoUsuario &sessao, TServicosPrograma &servicos, int idProtocolo,
                            const QStringList &arquivos, const std::function<void(const QString &)> &aoEnviar)
{
    std::unique_ptr<TArmazenamentoS3> nuvem;
    TArmazenamentoAnexos &destino = armazenamentoEmUso(servicos, nuvem);
    // The procedure is set up once and reused for all files; only its values change in the loop.
    db::StoredProc spi(QStringLiteral("SPIproArquivoProtocolo"));
    spi.addParam(QStringLiteral("idArquivoProtocolo"), db::ParamDir::Out)
        .addParam(QStringLiteral("idProtocolo"))
        .addParam(QStringLiteral("nmArquivo"))
        .addParam(QStringLiteral("dsTamanho"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    for (const QString &caminho : arquivos) {
        const QString nmArquivo = NomeArquivoProtocolo(sessao.DataServidor(), caminho);
        // The upload comes first, so a refused file leaves no row pointing at a missing object.
        // The false result becomes an exception that ends the loop.
        if (!destino.Envia(caminho, ChaveAnexoProtocolo(nmArquivo)))
            throw std::runtime_error(("não foi possível anexar o arquivo " + caminho).toStdString());
        // Called after the upload but before the row is written, so the name it reports is not yet
        // proof of a recorded attachment. Calling an empty std::function would throw, hence the
        // test.
        if (aoEnviar)
            aoEnviar(NomeArquivoSemAData(nmArquivo));
        // Removes the previous file's values before the shared procedure is filled again.
        spi.clearValues();
        spi.setParam(QStringLiteral("idProtocolo"), idProtocolo);
        spi.setParam(QStringLiteral("nmArquivo"), nmArquivo);
        spi.setParam(QStringLiteral("dsTamanho"), util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(caminho)));
        // Set in each pass because the message names the current file.
        spi.setMensagemRecusa(QStringLiteral("não foi possível anexar o arquivo ") + caminho);
        spi.execProc();
    }
}

void ExcluiAnexoProtocolo(TServicosPrograma &servicos, const TAnexo &anexo)
{
    std::unique_ptr<TArmazenamentoS3> nuvem;
    TArmazenamentoAnexos &origem = armazenamentoEmUso(servicos, nuvem);
    // Both the procedure and the storage deletion must succeed to reach the commit; an exception
    // from either leaves the function before it.
    db::Transaction t(DM->ADOConnection1);
    db::StoredProc spd(QStringLiteral("SPDproArquivoProtocolo"));
    spd.addParam(QStringLiteral("idArquivoProtocolo")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    spd.setParam(QStringLiteral("idArquivoProtocolo"), anexo.idArquivoProtocolo);
    spd.setMensagemRecusa(QStringLiteral("o anexo não foi encontrado."));
    spd.execProc();
    // The row goes only when the object is gone; a refusal keeps both.
    if (!origem.Exclui(ChaveAnexoProtocolo(anexo.nmArquivo)))
        throw std::runtime_error(("não foi possível excluir o arquivo " + anexo.nmArquivoSemAData).toStdString());
    t.commit();
}

QString BaixaAnexoProtocolo(TServicosPrograma &servicos, const TAnexo &anexo, const QString &pasta)
{
    std::unique_ptr<TArmazenamentoS3> nuvem;
    // The local file keeps the time prefix, so attachments with equal original names but different
    // upload times do not overwrite each other. Taking only the file name puts it directly in
    // pasta.
    const QString destino = QDir(pasta).filePath(QFileInfo(anexo.nmArquivo).fileName());
    if (!armazenamentoEmUso(servicos, nuvem).Baixa(ChaveAnexoProtocolo(anexo.nmArquivo), destino))
        throw std::runtime_error(("não foi possível baixar o arquivo " + anexo.nmArquivoSemAData).toStdString());
    return destino;
}

namespace {
// Takes the production status before the request status, while the procedure declares them the
// other way round. Both are int, so the compiler will not notice swapped arguments.
void alteraStatus(int idProtocolo, int idStatusProducao, int idStatusSolicitacao)
{
    db::StoredProc sp(QStringLiteral("SPUproProtocolo_AlteraStatus"));
    sp.addParam(QStringLiteral("idProtocolo"))
        .addParam(QStringLiteral("idStatusSolicitacao"))
        .addParam(QStringLiteral("idStatusProducao"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setParam(QStringLiteral("idProtocolo"), idProtocolo);
    sp.setParam(QStringLiteral("idStatusSolicitacao"), idStatusSolicitacao);
    sp.setParam(QStringLiteral("idStatusProducao"), idStatusProducao);
    sp.execProc();
}

void insereHistorico(const TSessaoUsuario &sessao, int idProtocolo, const QString &dsHistorico)
{
    db::StoredProc sp(QStringLiteral("SPIproHistorico2"));
    sp.addParam(QStringLiteral("idHistorico"), db::ParamDir::Out)
        .addParam(QStringLiteral("dtHistorico"))
        .addParam(QStringLiteral("dsHistorico"))
        .addParam(QStringLiteral("idUsuario"))
        .addParam(QStringLiteral("idProtocolo"))
        .addParam(QStringLiteral("idEquipamento"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setParam(QStringLiteral("dtHistorico"), sessao.DataServidor());
    sp.setParam(QStringLiteral("dsHistorico"), dsHistorico);
    sp.setParam(QStringLiteral("idUsuario"), sessao.idUsuario);
    sp.setParam(QStringLiteral("idProtocolo"), idProtocolo);
    // These entries concern the protocol alone, so the equipment is sent as null;
    // MontaHistoricoProtocolo reads that as 0.
    sp.setParam(QStringLiteral("idEquipamento"), QVariant());
    sp.execProc();
}

void respondeProtocolo(const TSessaoUsuario &sessao, int idProtocolo, int producao, int solicitacao,
                       const QString &historico)
{
    // The transaction covers both calls, so a failure while writing the history never reaches the
    // commit of the status change.
    db::Transaction t(DM->ADOConnection1);
    alteraStatus(idProtocolo, producao, solicitacao);
    insereHistorico(sessao, idProtocolo, historico);
    t.commit();
}
} // namespace

void AprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo)
{
    // The production status is 5 and the request status 4, in the parameter order of
    // respondeProtocolo.
    respondeProtocolo(sessao, idProtocolo, 5, 4, QStringLiteral("Protocolo aprovado."));
}

void ReprovaProtocolo(const TSessaoUsuario &sessao, int idProtocolo, const QString &motivo)
{
    // The reason is appended as given, even when empty; its length is not limited here.
    respondeProtocolo(sessao, idProtocolo, 1, 1, QStringLiteral("Protocolo reprovado. MOTIVO: ") + motivo);
}

namespace {
// A one-column mark on a protocol, through its procedure.
void marcaNoProtocolo(const QString &proc, int idProtocolo, const QString &parametro, const QVariant &valor)
{
    // The caller names the second parameter and supplies its value, so the same code serves a
    // boolean flag and a user id.
    db::StoredProc sp(proc);
    sp.addParam(QStringLiteral("idProtocolo"), db::ParamDir::In, idProtocolo)
        .addParam(parametro, db::ParamDir::In, valor)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
}
} // namespace

void MarcaRejeicaoLida(int idProtocolo)
{
    // AbreProtocolosConcluidosOuRejeitados lists a rejection only while flRejeicaoLida is null or
    // false.
    marcaNoProtocolo(QStringLiteral("SPUproProtocolo_RejeicaoLida"), idProtocolo, QStringLiteral("flRejeicaoLida"), true);
}

void AbreProtocolosConcluidosOuRejeitados(db::Query &qry, int idUsuario)
{
    // The caller's query may have been used before, so it is closed and its parameters are dropped
    // before the new text. It is left open for the caller to read.
    qry.close();
    qry.clearParams();
    // Both halves select the same columns, so union merges a protocol that meets both conditions,
    // such as production status 6 with request status 3, into one row. Production status 11 counts
    // only while dtConclusaoVista is null; 6 has no such limit.
    qry.setSQL(QStringLiteral(
        "select * from ("
        " select P.idProtocolo, lpad(P.nnProtocolo::text, 6, '0') as nnProtocolo, P.dtProtocolo, P.dsTitulo,"
        "        P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusSolicitacao"
        "   from proProtocolo P join proStatusSolicitacao S on S.idStatusSolicitacao = P.idStatusSolicitacao"
        "  where P.idSolicitante = :idUsuario"
        "    and (P.idStatusProducao = 6 or (P.idStatusProducao = 11 and P.dtConclusaoVista is null))"
        " union"
        " select P.idProtocolo, lpad(P.nnProtocolo::text, 6, '0'), P.dtProtocolo, P.dsTitulo,"
        "        P.idStatusSolicitacao, P.idStatusProducao, S.nmStatusSolicitacao"
        "   from proProtocolo P join proStatusSolicitacao S on S.idStatusSolicitacao = P.idStatusSolicitacao"
        "  where P.idSolicitante = :idUsuario and P.idStatusSolicitacao = 3 and not coalesce(P.flRejeicaoLida, false)"
        ") T order by T.dtProtocolo desc, T.idProtocolo desc"));
    // One bind serves both uses of :idUsuario in the text.
    qry.bind(QStringLiteral("idUsuario"), idUsuario);
    qry.open();
}

void RegistraConclusaoVista(int idProtocolo, int idUsuario)
{
    marcaNoProtocolo(QStringLiteral("SPUproProtocolo_ConclusaoVista"), idProtocolo, QStringLiteral("idUsuario"), idUsuario);
}
