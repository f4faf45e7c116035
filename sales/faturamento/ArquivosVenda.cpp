/*
 * Lists, attaches, downloads and deletes the files of a sale, keeping the cloud object and its
 * database row in step. The row stores the name without the folder, so PastaAnexosVenda is put in
 * front again at each storage call. Attaching uploads first and inserts the row second; deleting
 * removes the object first and the row second. Both refuse once the sale's request has been
 * attended, while downloading depends on a permission instead. Refusals leave as exceptions
 * carrying the text for the user.
 */
#include "sales/faturamento/ArquivosVenda.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/Armazenamento.h"
#include "core/util/Textos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace venda {

namespace {

// A null connection means the main one, which must already exist because the pointer is
// dereferenced.
db::Connection &conexaoArq(db::Connection *c) { return c ? *c : *db::mainConnection(); }

[[noreturn]] void falhaAnexo(const QString &texto) { throw std::runtime_error(texto.toStdString()); }

// Comparing just four letters covers both http and https, in upper or lower case.
bool ehEnderecoWeb(const QString &nm) { return nm.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0; }

} // namespace

// A web address ending in docs/ficha.pdf?x=1 loses the part from the question mark and then gives
// ficha.pdf. Other names drop 16 characters: a stored name of 25 shows its last 9, and one of 16
// or fewer shows as empty.
QString NomeExibidoAnexo(const QString &nmArquivo)
{
    if (ehEnderecoWeb(nmArquivo)) {
        const QString semConsulta = nmArquivo.section(QLatin1Char('?'), 0, 0);
        // Takes the longest run of these characters at the end, so any other character cuts the
        // name: a%20b.pdf shows as 20b.pdf. An address ending in a slash has no match and gives an
        // empty name.
        static const QRegularExpression fim(QStringLiteral("[A-Za-z0-9._-]+$"));
        const auto m = fim.match(semConsulta);
        return m.hasMatch() ? m.captured(0) : QString();
    }
    return nmArquivo.mid(16);
}

// The left join keeps files whose type is missing. A row with a null flFicha equals neither value
// of the parameter and so appears in neither list.
QList<ArquivoVenda> ArquivosDaVenda(int idVenda, bool flFicha, db::Connection *c)
{
    QList<ArquivoVenda> out;
    auto q = db::NovaQuery(QStringLiteral(
        "select A.idArquivoVenda, A.nmArquivo, A.dsTamanho, T.nmTipoArquivo"
        "  from comArquivoVenda A left join comTipoArquivo T on T.idTipoArquivo = A.idTipoArquivo"
        " where A.idVenda = :v and A.flFicha = :f order by A.nmArquivo"),
                           &conexaoArq(c), {{QStringLiteral("v"), idVenda}, {QStringLiteral("f"), flFicha}});
    for (q->first(); !q->eof(); q->next()) {
        ArquivoVenda a;
        a.idArquivoVenda = q->fieldByName(QStringLiteral("idArquivoVenda")).asInteger();
        a.nmArquivo = q->fieldByName(QStringLiteral("nmArquivo")).asString();
        a.nmExibido = NomeExibidoAnexo(a.nmArquivo);
        a.dsTamanho = q->fieldByName(QStringLiteral("dsTamanho")).asString().trimmed();
        a.nmTipoArquivo = q->fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed();
        out.append(a);
    }
    return out;
}

QList<TipoArquivo> TiposDeArquivo()
{
    QList<TipoArquivo> out;
    auto q = db::NovaQuery(QStringLiteral("select idTipoArquivo, nmTipoArquivo from comTipoArquivo order by nmTipoArquivo"));
    for (q->first(); !q->eof(); q->next())
        out.append({q->fieldByName(QStringLiteral("idTipoArquivo")).asInteger(),
                    q->fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed()});
    return out;
}

// Keeps references to the session and the storage, so both must outlive this object.
TArquivosVenda::TArquivosVenda(const TSessaoUsuario &sessao, net::TArmazenamento &armazenamento, db::Connection *c)
    : m_sessao(sessao), m_arm(armazenamento), m_conn(&conexaoArq(c))
{
}

// The inner join makes a sale without a request count as zero, hence as not attended and still
// open to changes.
bool TArquivosVenda::atendida(int idVenda)
{
    return db::Volte(QStringLiteral("select count(*) as n from comVenda V join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao"
                                    " where V.idVenda = :v and S.dtAtendida is not null"),
                     QStringLiteral("n"), {{QStringLiteral("v"), idVenda}}, 0, m_conn)
               .toInt() > 0;
}

// The type and the state of the request are checked before anything is sent, so a refusal leaves
// no object in the storage. Returns the key of the new row.
int TArquivosVenda::Anexa(int idVenda, const QString &arquivoLocal, bool flFicha, int idTipoArquivo)
{
    if (idTipoArquivo <= 0)
        falhaAnexo(QStringLiteral("Informe o tipo do Arquivo!"));
    if (atendida(idVenda))
        falhaAnexo(QStringLiteral("Esta solicitação já foi Atendida pelo CPD!"));
    const QString bucket = m_arm.AWS_S3_Bucket();
    const QString nome = m_arm.AWS_S3_NomeNaNuvem(PastaAnexosVenda, arquivoLocal);
    bool enviado = false;
    try {
        // isFile is tested first, so a missing path or a folder is never sent. An exception and a
        // plain false end in the same message below.
        enviado = QFileInfo(arquivoLocal).isFile() && m_arm.AWS_S3_EnviarArquivo(bucket, arquivoLocal, PastaAnexosVenda + nome);
    } catch (const std::exception &) {
        enviado = false;
    }
    if (!enviado)
        falhaAnexo(QStringLiteral("Não foi possível anexar o arquivo ") + QDir::toNativeSeparators(arquivoLocal));
    try {
        db::StoredProc sp(QStringLiteral("SPIcomArquivoVenda3"), m_conn);
        // idArquivoVenda goes in as null and comes back with the new key. nmArquivo receives the
        // bare name, since Baixa and Exclui add the folder themselves.
        const QVariantMap r = sp.executa({{QStringLiteral("idArquivoVenda"), QVariant(), db::ParamDir::InOut},
                                          {QStringLiteral("idVenda"), idVenda},
                                          {QStringLiteral("nmArquivo"), nome},
                                          {QStringLiteral("dsTamanho"), util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(arquivoLocal))},
                                          {QStringLiteral("flFicha"), flFicha},
                                          {QStringLiteral("idUsuarioCorrecao"), m_sessao.idUsuario},
                                          {QStringLiteral("idTipoArquivo"), idTipoArquivo},
                                          {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        return r.value(QStringLiteral("idArquivoVenda")).toInt();
    } catch (const std::exception &e) {
        // No row: the object must not stay behind.
        try {
            // A failure of this clean-up is swallowed so that it does not hide the insert's own
            // error, which is the one rethrown.
            m_arm.AWS_S3_DeletarArquivo(bucket, PastaAnexosVenda + nome);
        } catch (const std::exception &) {
        }
        throw;
    }
}

// Either kind of slash is accepted at the end of the folder; otherwise one is added, so C:\docs
// gives C:\docs/ficha.pdf.
QString TArquivosVenda::Baixa(const ArquivoVenda &a, const QString &pasta)
{
    if (!m_sessao.TemPermissao(op::BaixarAnexo))
        falhaAnexo(QStringLiteral("Sem Permissão Para Baixar o Arquivo!"));
    QString destino = pasta;
    if (!destino.endsWith(QLatin1Char('/')) && !destino.endsWith(QLatin1Char('\\')))
        destino += QLatin1Char('/');
    destino += a.nmExibido;
    bool ok = false;
    // Older rows are fetched from their own address; the others are looked up in the bucket by
    // folder plus stored name.
    if (ehEnderecoWeb(a.nmArquivo))
        ok = m_arm.BaixarArquivo(a.nmArquivo, destino);
    else
        ok = m_arm.AWS_S3_BaixarArquivo(m_arm.AWS_S3_Bucket(), PastaAnexosVenda + a.nmArquivo, destino);
    if (!ok)
        falhaAnexo(QStringLiteral("Não foi possível baixar o arquivo ") + a.nmExibido);
    return destino;
}

void TArquivosVenda::Exclui(int idVenda, const ArquivoVenda &a)
{
    if (atendida(idVenda))
        falhaAnexo(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
    if (!a.nmArquivo.startsWith(QLatin1String("https"), Qt::CaseInsensitive)) {
        // If the object cannot be deleted the row stays, so the file is still listed and the
        // deletion can be tried again.
        if (!m_arm.AWS_S3_DeletarArquivo(m_arm.AWS_S3_Bucket(), PastaAnexosVenda + a.nmArquivo))
            falhaAnexo(QStringLiteral("Não foi possível excluir o arquivo ") + a.nmExibido);
    }
    db::StoredProc sp(QStringLiteral("SPDcomArquivoVenda"), m_conn);
    sp.executa({{QStringLiteral("idArquivoVenda"), a.idArquivoVenda},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace venda
