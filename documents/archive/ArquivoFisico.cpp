/*
 * Numbers archives and boxes, moves contracts between boxes, and keeps the rows of scanned files
 * in step with the objects in the bucket. Writes go through stored procedures, alone with
 * TAcao::Proc or grouped in one TAcao::Executa, while reads are plain selects. The column
 * nmArquivo holds the whole object key, Pasta(id) plus a name, and the methods that deal in names
 * inside the folder take that prefix off or put it back. No transaction covers both database and
 * bucket, so the order of steps in TArquivamento is what keeps a row from naming an object that
 * was not sent.
 */
#include "documents/archive/ArquivoFisico.h"
#include "core/net/Segredos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QFileInfo>
#include <QSet>
#include <stdexcept>

namespace arquivo {

namespace {

// The database clock is used so that the stamps in object keys do not depend on each workstation's
// clock; the 0 asks for whole seconds.
QDateTime HoraDoServidor()
{
    return db::Volte(QStringLiteral("select localtimestamp(0) as agora"), QStringLiteral("agora")).toDateTime();
}
} // namespace

// The order of the tests matters. Either the flag or a saved key is enough to count as archived,
// and the auditor is tested before flAprovado, because a fresh document has flAprovado false
// without having been rejected: key 12, no auditor and false gives 2, not 4.
int EstadoDoDocumento(const TDocumentoArquivo &d)
{
    if (!d.flArquivado && d.idDocumentoArquivo <= 0)
        return 1;
    if (d.idUsuarioAuditou <= 0)
        return 2;
    return d.flAprovado ? 3 : 4;
}

// State 4 has no case of its own: it and any number outside 1..3 fall to the default and read as
// rejected. TextoDoEstado does the same, so a new state needs a case in both.
QString LegendaDoEstado(int estado)
{
    switch (estado) {
    case 1: return QStringLiteral("Pendente (não arquivado)");
    case 2: return QStringLiteral("Arquivado (mas não auditado)");
    case 3: return QStringLiteral("Auditado e Aprovado");
    default: return QStringLiteral("Auditado e Reprovado");
    }
}

QString TextoDoEstado(int estado)
{
    switch (estado) {
    case 1: return QStringLiteral("Não arquivado");
    case 2: return QStringLiteral("Arquivado");
    case 3: return QStringLiteral("Aprovado");
    default: return QStringLiteral("Reprovado");
    }
}

QString TresDigitos(int numero)
{
    const QString t = QString::number(numero);
    return t.size() < 3 ? t.rightJustified(3, QLatin1Char('0')) : t;
}

QString ProximoCdArquivo(int idFilial)
{
    return db::Volte(QStringLiteral("select fnProximoCdArquivo(:f) as cd"), QStringLiteral("cd"),
                     {{QStringLiteral("f"), idFilial}}).toString();
}

QString ProximoCdCaixa(int idArquivo)
{
    return db::Volte(QStringLiteral("select fnProximoCdCaixa(:a) as cd"), QStringLiteral("cd"),
                     {{QStringLiteral("a"), idArquivo}}).toString();
}

// The code is proposed by one call and saved by another, so a different insert may come in
// between. That is why the result carries cdArquivoGravado, which the procedure returns, and not
// the proposal sent to it.
TRegistroNovo IncluiArquivo(int idFilial)
{
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIarqArquivo"),
                                      {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("cdArquivoGravado"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("cdArquivo"), ProximoCdArquivo(idFilial)},
                                       {QStringLiteral("idFilial"), idFilial}});
    return {r.value(QStringLiteral("idArquivo")).toInt(), r.value(QStringLiteral("cdArquivoGravado")).toString()};
}

// Works as IncluiArquivo does, except that the proposed code is asked for by archive and not by
// branch, so the archive must already exist.
TRegistroNovo IncluiCaixa(int idArquivo, int idSerieDocumental, const QString &dsCaixa)
{
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIarqCaixa"),
                                      {{QStringLiteral("idCaixa"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("cdCaixaGravado"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("cdCaixa"), ProximoCdCaixa(idArquivo)},
                                       {QStringLiteral("idArquivo"), idArquivo},
                                       {QStringLiteral("idSerieDocumental"), idSerieDocumental},
                                       {QStringLiteral("dsCaixa"), dsCaixa}});
    return {r.value(QStringLiteral("idCaixa")).toInt(), r.value(QStringLiteral("cdCaixaGravado")).toString()};
}

void MudaCaixa(const QList<int> &contratos, int idCaixa)
{
    TAcao::Executa([&](TAcao &a) {
        // idCaixa decides two parameters together: 7 sends box 7 with flEntrada true, while 0 or
        // less sends a null box with flEntrada false. The nulls carry a type, so the parameter is
        // still declared as an integer or a text. An empty list calls no procedure.
        for (int idContrato : contratos)
            a.proc(QStringLiteral("SPUcntContrato_MudaCaixa2"),
                   {{QStringLiteral("idHistorico"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idCaixa"), idCaixa > 0 ? QVariant(idCaixa) : QVariant(QMetaType(QMetaType::Int))},
                    {QStringLiteral("idUsuario"), QVariant(QMetaType(QMetaType::Int))},
                    {QStringLiteral("flEntrada"), idCaixa > 0},
                    {QStringLiteral("nmLoginConectado"), QVariant(QMetaType(QMetaType::QString))}});
    });
}

// m_local is read from m_arm and not from the parameter, which has already been moved from. This
// relies on m_arm being declared before m_local in the class, since members are initialised in
// declaration order.
TArquivamento::TArquivamento(net::TArmazenamento armazenamento)
    : m_arm(std::move(armazenamento)), m_local(m_arm.AWS_S3_Digitalizacoes())
{
}

void TArquivamento::GaranteBucket()
{
    // An empty bucket name is refused here, before any request goes out, with a message naming the
    // setting to fill in.
    if (m_local.Bucket.isEmpty())
        throw net::NaoConfigurado(net::MensagemNaoConfigurado(QStringLiteral("O bucket das digitalizações do arquivo"),
                                                              QStringLiteral("BucketDigitalizacoes"), QStringLiteral("Armazenamento")));
    if (!m_arm.AWS_S3_ListarBuckets({}, {}, m_local.Regiao, m_local.Endpoint).contains(m_local.Bucket))
        m_arm.AWS_S3_CriaBucket(m_local.Bucket, {}, {}, m_local.Regiao, m_local.Endpoint);
}

int TArquivamento::ArquivaDocumento(int idContrato, int idSolicitacaoCPD, int idCaixa, const QStringList &arquivos)
{
    if (arquivos.isEmpty())
        throw std::runtime_error("É necessário anexar o(s) arquivo(s) digital(is) do documento");
    // The bucket is checked before the id is drawn, so a missing configuration does not use up a
    // document number.
    GaranteBucket();
    // The id has to exist before the first upload because every key of the document starts with
    // it. It is drawn outside the transaction below, and limpa takes back objects only, so a later
    // failure can leave a gap in the numbering.
    const QVariantMap reserva = TAcao::Proc(QStringLiteral("SPIarqDocumentoArquivo_Reserva"),
                                            {{QStringLiteral("idDocumentoArquivo"), QVariant(), db::ParamDir::Out}});
    const int id = reserva.value(QStringLiteral("idDocumentoArquivo")).toInt();

    // Holds only the keys the server accepted. The same list serves the cleanup and the rows, so
    // both speak of exactly the files that were sent.
    QStringList enviados;
    // Errors are swallowed here so that one failed deletion does not stop the others, and so that
    // the caller gets the error that caused the cleanup and not one from the cleanup itself.
    auto limpa = [&] {
        for (const QString &chave : enviados) {
            try {
                m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, chave, {}, {}, m_local.Regiao, m_local.Endpoint);
            } catch (...) {
            }
        }
    };
    try {
        for (const QString &arquivo : arquivos) {
            // For id 12 and a local file rg.pdf the key is "12/", a 15-character date and time,
            // then " - rg.pdf". The local folder is dropped, and the clock is read again for each
            // file.
            const QString chave = Pasta(id) + HoraDoServidor().toString(QStringLiteral("yyyyMMdd-hhmmss"))
                                  + QStringLiteral(" - ") + QFileInfo(arquivo).fileName();
            // A refusal comes back as false; turning it into an exception sends it down the same
            // cleanup path as a network or database error.
            if (!m_arm.AWS_S3_EnviarArquivo(m_local.Bucket, arquivo, chave, {}, {}, m_local.Regiao, m_local.Endpoint))
                throw std::runtime_error(
                    QStringLiteral("O servidor de arquivos recusou o arquivo %1.").arg(QFileInfo(arquivo).fileName()).toStdString());
            enviados << chave;
        }
        const QVariant nulo(QMetaType(QMetaType::Int));
        // Opened only after the last upload, so the transaction does not stay open during the
        // transfers. The document row goes in before the file rows that refer to it. Its audit
        // fields are empty, which makes EstadoDoDocumento give 2.
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPIarqDocumentoArquivo"),
                   {{QStringLiteral("idDocumentoArquivo"), id},
                    {QStringLiteral("dtArquivado"), QVariant(QMetaType(QMetaType::QDateTime))},
                    {QStringLiteral("idUsuarioArquivou"), nulo},
                    {QStringLiteral("idTipoDocumento"), 1},
                    {QStringLiteral("idCaixa"), idCaixa},
                    {QStringLiteral("idContrato"), idContrato > 0 ? QVariant(idContrato) : nulo},
                    {QStringLiteral("idSolicitacaoCPD"), idSolicitacaoCPD > 0 ? QVariant(idSolicitacaoCPD) : nulo},
                    {QStringLiteral("dtAuditado"), QVariant(QMetaType(QMetaType::QDateTime))},
                    {QStringLiteral("idUsuarioAuditou"), nulo},
                    {QStringLiteral("flAprovado"), false}});
            for (const QString &chave : enviados)
                a.proc(QStringLiteral("SPIarqArquivoDigital"),
                       {{QStringLiteral("idArquivoDigital"), QVariant(), db::ParamDir::Out},
                        {QStringLiteral("nmArquivo"), chave},
                        {QStringLiteral("idDocumentoArquivo"), id}});
        });
    } catch (...) {
        limpa();
        throw;
    }
    return id;
}

QStringList TArquivamento::ArquivosGravados(int idDocumentoArquivo)
{
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select nmArquivo from arqArquivoDigital where idDocumentoArquivo = :d order by idArquivoDigital"));
    q.bind(QStringLiteral("d"), idDocumentoArquivo);
    q.open();
    QStringList nomes;
    const QString pasta = Pasta(idDocumentoArquivo);
    for (q.first(); !q.eof(); q.next()) {
        QString nome = q.field(0).asString().trimmed();
        // For document 12, "12/a.pdf" becomes "a.pdf"; a stored name without the prefix is
        // returned as it is.
        if (nome.startsWith(pasta))
            nome = nome.mid(pasta.size());
        nomes << nome;
    }
    return nomes;
}

QString TArquivamento::DesfazArquivamento(int idDocumentoArquivo)
{
    QStringList chaves;
    TAcao::Executa([&](TAcao &a) {
        // The query runs on the transaction's own connection, and before the delete, because these
        // rows are the source of the object keys needed afterwards.
        db::Query q(&a.conexao());
        q.setSQL(QStringLiteral("select nmArquivo from arqArquivoDigital where idDocumentoArquivo = :d order by idArquivoDigital"));
        q.bind(QStringLiteral("d"), idDocumentoArquivo);
        q.open();
        for (q.first(); !q.eof(); q.next())
            chaves << q.field(0).asString().trimmed();
        a.proc(QStringLiteral("SPDarqDocumentoArquivo"), {{QStringLiteral("idDocumentoArquivo"), idDocumentoArquivo}});
    });
    // The rows are already gone at this point, so a failure here cannot undo anything: it is
    // collected, the remaining keys are still tried, and the caller gets text instead of an
    // exception.
    QStringList falhas;
    for (const QString &chave : chaves) {
        try {
            if (!m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, chave, {}, {}, m_local.Regiao, m_local.Endpoint))
                falhas << QStringLiteral("o servidor de arquivos recusou a exclusão de %1").arg(chave);
        } catch (const std::exception &e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    return falhas.isEmpty() ? QString() : QStringLiteral("ERRO: ") + falhas.join(QStringLiteral("; "));
}

QStringList TArquivamento::ArquivosNaNuvem(int idDocumentoArquivo)
{
    const QString pasta = Pasta(idDocumentoArquivo);
    QStringList chaves;
    // The keys are returned whole, with the folder, unlike the names from ArquivosGravados.
    for (const QString &c : m_arm.AWS_S3_ListarArquivosDoBucket(m_local.Bucket, pasta, {}, {}, m_local.Regiao, m_local.Endpoint))
        if (c.startsWith(pasta))   // "12/" never takes "120/"
            chaves << c;
    return chaves;
}

// Compares two sets of names and touches only rows, not the bucket. With rows a and b and the
// names b, c, c, it deletes the row of a and inserts c once. An empty list of names deletes every
// copy row of the document.
bool TArquivamento::SincronizaArquivosDigitais(int idDocumentoArquivo, const QStringList &nomesNaPasta)
{
    const QString pasta = Pasta(idDocumentoArquivo);
    struct Linha {
        int id;
        QString nome;
    };
    QList<Linha> linhas;
    {
        db::Query q(db::mainConnection());
        q.setSQL(QStringLiteral("select idArquivoDigital, nmArquivo from arqArquivoDigital where idDocumentoArquivo = :d"));
        q.bind(QStringLiteral("d"), idDocumentoArquivo);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString nome = q.field(1).asString().trimmed();
            nome.replace(pasta, QString());
            linhas.append({q.field(0).asInteger(), nome});
        }
    }
    const QSet<QString> naPasta(nomesNaPasta.begin(), nomesNaPasta.end());
    QSet<QString> gravados;
    QList<int> apagar;
    for (const Linha &l : linhas) {
        gravados.insert(l.nome);
        if (!naPasta.contains(l.nome))
            apagar << l.id;
    }
    QStringList incluir;
    for (const QString &n : nomesNaPasta)
        if (!gravados.contains(n) && !incluir.contains(n))
            incluir << n;
    // Leaving here means that an unchanged folder opens no transaction, and the caller learns that
    // nothing was written.
    if (apagar.isEmpty() && incluir.isEmpty())
        return false;
    // Deletions go by row id and insertions by full key, so the folder prefix is put back on the
    // name.
    TAcao::Executa([&](TAcao &a) {
        for (int id : apagar)
            a.proc(QStringLiteral("SPDarqArquivoDigital"), {{QStringLiteral("idArquivoDigital"), id}});
        for (const QString &n : incluir)
            a.proc(QStringLiteral("SPIarqArquivoDigital"),
                   {{QStringLiteral("idArquivoDigital"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("nmArquivo"), pasta + n},
                    {QStringLiteral("idDocumentoArquivo"), idDocumentoArquivo}});
    });
    return true;
}

} // namespace arquivo
