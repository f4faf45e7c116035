/*
 * Turns the queue's text values into typed ones, stamps the request through a server procedure and
 * then writes the records that depend on its operation, all in one transaction. Executa leads: it
 * parses, stamps, calls the commission routines, GravaVenda or CopiaAnexos as the request demands,
 * and commits. The helpers report bad input by throwing, and the single catch in Executa turns
 * that into a rolled-back result with a message. The same server time is handed to each step, so
 * the rows of one attendance carry one moment.
 */
#include "backoffice/atendimento/MarcaAtendida.h"

#include "backoffice/atendimento/ComissoesAtendimento.h"
#include "backoffice/atendimento/TelemedicinaAtendimento.h"
#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/MotivoDoErro.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"

#include <QDateTime>
#include <QTime>
#include <stdexcept>

namespace atendimento {

namespace {

// Compared with the parsed idOperacao in Executa to choose which extra records the request gets.
constexpr int kOperacaoAlteracaoContratual = 3;
constexpr int kOperacaoAditivo = 10;
constexpr int kOperacaoAnexoArquivo = 12;
// Type codes written to the contract's history row and event row; they are separate from the
// operation codes above.
constexpr int kHistoricoPreContratoAtendido = 4;
constexpr int kEventoAnexoContrato = 18;

// Ends the current step by exception; inside Executa this leaves the try block, undoes the open
// transaction and becomes the cause shown to the user. Being noreturn, it lets the helpers below
// carry on after it without a fallback value.
[[noreturn]] void Falha(const QString &texto)
{
    throw std::runtime_error(texto.toStdString());
}

// Surrounding blanks are accepted, but empty text, letters or a number beyond int are refused: "
// 15 " gives 15, while "" and "15a" throw. The message quotes the text as received and names the
// field by `campo`.
int Inteiro(const QString &texto, const QString &campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        Falha(QStringLiteral("'%1' não é um valor válido para %2.").arg(texto, campo));
    return v;
}

// " " (or nothing) means no value.
QVariant InteiroOuNulo(const QString &texto, const QString &campo)
{
    // Only blank text becomes null; other text that is not a number still throws, so a damaged id
    // is never stored as a missing one.
    if (texto.trimmed().isEmpty())
        return QVariant();
    return Inteiro(texto, campo);
}

// Reads day first, with two-digit parts and seconds required: "05/03/2024 14:30:00" is 5 March,
// while "5/3/2024 14:30" or a day that does not exist throws.
QDateTime DataHora(const QString &texto)
{
    const QDateTime d = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!d.isValid())
        Falha(QStringLiteral("'%1' não é uma data válida.").arg(texto));
    return d;
}

// The viewer's stopwatch as a time of day "hh:mm:ss"; empty gives Null.
QVariant Tempo(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QVariant();
    // QTime holds a time of day, so the longest accepted duration is "23:59:59"; "24:00:00" is
    // invalid and throws.
    const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        Falha(QStringLiteral("'%1' não é um horário válido.").arg(texto));
    return t.toString(QStringLiteral("hh:mm:ss"));
}

// Runs one server procedure on the caller's connection, and so within its open transaction, and
// returns the map from which callers read output parameters by name. Errors are not caught here,
// so they reach Executa and undo the earlier steps too.
QVariantMap Chama(db::Connection &c, const QString &proc, const QList<db::ArgProc> &args)
{
    db::StoredProc sp(proc, &c);
    return sp.executa(args);
}

} // namespace

TMarcaAtendida::TMarcaAtendida(db::Connection &conn, const TSessaoUsuario &sessao, TAvisos &avisos)
    : m_conn(conn), m_sessao(sessao), m_avisos(avisos)
{
    // Only a default: a caller may replace the function after construction, or empty it, in which
    // case Executa skips the registration. It captures nothing and works on the connection it is
    // handed.
    telemedicina = [](db::Connection &c, int idSolicitacao) {
        QStringList falhas;
        // Each failure becomes one line, the person's name, a colon and the error; an empty list
        // means there was nothing to report.
        for (const TFalhaTelemedicina &f : RegistraTelemedicinaAtendimento(c, idSolicitacao).falhas)
            falhas << QStringLiteral("%1: %2").arg(f.nmPessoa, f.dsErro);
        return falhas;
    };
}

int TMarcaAtendida::StatusPosVendaInicial(const QDate &dtVenda, const QDate &hoje)
{
    // The day is set to 7 before the month is added, so short months cannot shift the deadline. A
    // sale of 31/01/2024 gives 07/02/2024: attended that day it gets 9, on 08/02/2024 it gets 10.
    // A December sale rolls over to 7 January of the next year.
    const QDate prazo = QDate(dtVenda.year(), dtVenda.month(), 7).addMonths(1);
    return hoje > prazo ? kPosVendaAtrasada : kPosVendaNoPrazo;
}

TResultadoMarcacao TMarcaAtendida::Executa(const TSolicitacaoAtual &a)
{
    TResultadoMarcacao r;
    // Set within the transaction but acted on after it, so it has to live outside the try block,
    // as does the request id.
    bool registraTelemedicina = false;
    int idSolicitacao = 0;
    try {
        // These values are parsed before the transaction opens, so a bad one fails without
        // touching the database.
        idSolicitacao = Inteiro(a.idSolicitacao_Qry, QStringLiteral("a solicitação"));
        if (idSolicitacao <= 0)
            Falha(QStringLiteral("Nenhuma solicitação selecionada."));
        const int idOperacao = Inteiro(a.idOperacao_Qry, QStringLiteral("a operação"));
        const QVariant idContrato = InteiroOuNulo(a.idContrato_Qry, QStringLiteral("o contrato"));
        const QVariant tempo = Tempo(a.TempoAtendimento);
        const QDateTime dtSolicitacao = DataHora(a.dtSolicitacao_Qry);
        // Any value other than "S", an empty one included, counts as a sale request and leads to
        // GravaVenda.
        const bool solicitacaoDeVenda = a.flSolicitacao_Qry.trimmed() != QLatin1String("S");

        db::Transaction t(m_conn);
        // The server's clock is used rather than the workstation's, because this moment is stored
        // and also decides the after-sales status.
        const QDateTime agora = m_sessao.DataServidor(&m_conn);

        // The remaining texts are converted while the argument list is built, so a bad branch,
        // requester or quantity throws before the procedure runs. The return date and text are
        // sent as null.
        const QVariantMap s = Chama(m_conn, QStringLiteral("SPUcpdSolicitacao2"),
            {{QStringLiteral("idSolicitacao"), idSolicitacao},
             {QStringLiteral("idContrato"), idContrato},
             {QStringLiteral("idFilial"), Inteiro(a.idFilial_Qry, QStringLiteral("a filial"))},
             {QStringLiteral("idUsuarioSolicita"), InteiroOuNulo(a.idUsuarioSolicita_Qry, QStringLiteral("o solicitante"))},
             {QStringLiteral("idOperacao"), idOperacao},
             {QStringLiteral("qtOperacao"), Inteiro(a.qtOperacao_Qry, QStringLiteral("a quantidade"))},
             {QStringLiteral("dtSolicitacao"), dtSolicitacao},
             {QStringLiteral("dtAtendida"), agora},
             {QStringLiteral("idUsuarioAtende"), m_sessao.idUsuario},
             {QStringLiteral("dtRetorno"), QVariant()},
             {QStringLiteral("dsRetorno"), QVariant()},
             {QStringLiteral("tempoAtendimento"), tempo},
             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        r.retorno = s.value(QStringLiteral("Retorno")).toInt();
        // A value other than 1 does not throw here: commissions and attachments are skipped, yet
        // the commit still follows. Callers therefore need `retorno` as well as `gravada` to know
        // whether the request was stamped.
        const bool carimbada = r.retorno == 1;

        // The flags arrive in different text forms, "S" here, "1" for the migration and "True" in
        // any letter case for the plan change, so the comparisons are not interchangeable.
        if (carimbada && idOperacao == kOperacaoAditivo && a.flInclusao_Qry.trimmed() == QLatin1String("S")) {
            InsereComissoesAditivo(m_conn, m_sessao, idSolicitacao);
            registraTelemedicina = true;
        }
        // Tested without looking at the operation, unlike the add-on and upgrade cases, so the
        // flag alone selects the migration commissions.
        if (carimbada && a.flMigracao_Qry.trimmed() == QLatin1String("1"))
            InsereComissoesMigracao(m_conn, m_sessao, idSolicitacao);
        if (carimbada && idOperacao == kOperacaoAlteracaoContratual
            && a.flAlteraPlano_Qry.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            InserePrePremiacaoUpgrade(m_conn, m_sessao, idSolicitacao);

        // Must stay ahead of the commit, since a missing sale or date found in there has to undo
        // the stamp as well.
        if (solicitacaoDeVenda)
            GravaVenda(a, agora, r);

        if (carimbada && idOperacao == kOperacaoAnexoArquivo)
            r.qtAnexos = CopiaAnexos(idSolicitacao, idContrato, agora);

        if (antesDoCommit)
            antesDoCommit(m_conn);
        t.commit();
        // Set only after the commit has returned; an exception from the commit itself leads to the
        // catch below.
        r.gravada = true;
    } catch (const std::exception &e) {
        // The result is emptied first because it may already hold ids and counts of rows that were
        // rolled back.
        r = TResultadoMarcacao();
        r.erro = QStringLiteral("Erro ao finalizar atendimento!\n") + db::MotivoDoErro(e);
        m_avisos.Erro(r.erro);
        return r;
    }

    // The provider is called only once the attendance is kept; what it refuses stays pending.
    if (registraTelemedicina && telemedicina)
        r.telemedicina = telemedicina(m_conn, idSolicitacao);
    return r;
}

// Runs inside Executa's transaction and fills `r` with what it created or tied. The order matters:
// the sale is checked first, so nothing is written here for a sale that is missing or undated.
void TMarcaAtendida::GravaVenda(const TSolicitacaoAtual &a, const QDateTime &agora, TResultadoMarcacao &r)
{
    const int idVenda = Inteiro(a.idVenda_Qry, QStringLiteral("a venda"));
    db::Query v(&m_conn);
    v.setSQL(QStringLiteral("select V.dtVenda, (select count(*) from comPosVenda P where P.idVenda = V.idVenda) as Qtd"
                            "  from comVenda V where V.idVenda = :venda"));
    // The after-sales count comes with the sale's date in one row, so no row at all means that the
    // sale does not exist.
    v.bind(QStringLiteral("venda"), idVenda);
    v.open();
    if (v.isEmpty())
        Falha(QStringLiteral("Venda %1 não encontrada.").arg(idVenda));
    const QDate dtVenda = v.fieldByName(QStringLiteral("dtVenda")).asDate();
    // The date is required even when an after-sales record already exists and no status has to be
    // computed.
    if (!dtVenda.isValid())
        Falha(QStringLiteral("A venda %1 não tem data de adesão.").arg(idVenda));
    const bool temPosVenda = v.fieldByName(QStringLiteral("Qtd")).asInteger() > 0;

    // The contract number is mandatory here, so blank text throws, whereas a session without a
    // branch (id 0 or below) stores null.
    Chama(m_conn, QStringLiteral("SPIcntHistoricoContrato2"),
          {{QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::InOut},
           {QStringLiteral("idTipoHistorico"), kHistoricoPreContratoAtendido},
           {QStringLiteral("dsHistorico"), QStringLiteral("SOLICITAÇÃO DE PRÉ-CONTRATO ATENDIDA")},
           {QStringLiteral("dtHistorico"), agora},
           {QStringLiteral("idUsuario"), m_sessao.idUsuario},
           {QStringLiteral("cdContrato"), Inteiro(a.cdContrato_Qry, QStringLiteral("o contrato"))},
           {QStringLiteral("idFilial"), m_sessao.idFilialUsuario > 0 ? QVariant(m_sessao.idFilialUsuario) : QVariant()},
           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});

    // Keeps a sale from getting a second after-sales record when it is attended again;
    // `idPosVenda` and `idPosVendaStatus` then stay 0.
    if (!temPosVenda) {
        const int status = StatusPosVendaInicial(dtVenda, agora.date());
        const QVariantMap p = Chama(m_conn, QStringLiteral("SPIcomPosVenda2"),
                                    {{QStringLiteral("idVenda"), idVenda},
                                     {QStringLiteral("idUsuario"), m_sessao.idUsuario},
                                     {QStringLiteral("idPosVendaStatus"), status},
                                     {QStringLiteral("idPosVenda"), QVariant(), db::ParamDir::Out},
                                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        r.idPosVenda = p.value(QStringLiteral("idPosVenda")).toInt();
        r.idPosVendaStatus = status;
    }

    // At most one invoice is tied per attendance. When the function returns no row, the step is
    // skipped and `idFaturaVinculada` stays 0.
    db::Query f(&m_conn);
    f.setSQL(QStringLiteral("select idFatura, idContrato from fnFaturaEfetivacaoSemContrato(:venda) limit 1"));
    f.bind(QStringLiteral("venda"), idVenda);
    f.open();
    if (!f.isEmpty()) {
        const int idFatura = f.fieldByName(QStringLiteral("idFatura")).asInteger();
        // The contract id comes from the function's row, not from the queue's values, and the
        // login is cut to its first 20 characters.
        Chama(m_conn, QStringLiteral("SPUcntFatura_efetivacaoPreContrato_Contrato"),
              {{QStringLiteral("idFatura"), idFatura},
               {QStringLiteral("idContrato"), f.fieldByName(QStringLiteral("idContrato")).asInteger()},
               {QStringLiteral("nmLoginConectado"), m_sessao.nmLogin.left(20)},
               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        r.idFaturaVinculada = idFatura;
    }
}

// Copies the request's files to the contract, one attachment row and one event row per file, and
// returns how many were copied. It runs in Executa's transaction, so a failure on the third file
// also undoes the first two.
int TMarcaAtendida::CopiaAnexos(int idSolicitacao, const QVariant &idContrato, const QDateTime &agora)
{
    if (idContrato.isNull())
        Falha(QStringLiteral("A solicitação de anexo não tem contrato."));
    // Files already attached to the contract (an attendance undone and done again) are not copied twice.
    db::Query q(&m_conn);
    // A file counts as already attached when both its trimmed name and its type match. "is not
    // distinct from" treats two null types as equal, where "=" would give null and copy an untyped
    // file again.
    q.setSQL(QStringLiteral(
        "select A.*, T.nmTipoArquivo"
        "  from cpdAnexoArquivo A"
        "  left join cntTipoArquivo T on T.idTipoArquivo = A.idTipoArquivo"
        " where A.idSolicitacao = :solicitacao"
        "   and not exists (select 1 from cntArquivoAnexoContrato X"
        "                    where X.idContrato = :contrato and X.nmArquivo = trim(A.nmArquivo)"
        "                      and X.idTipoArquivo is not distinct from A.idTipoArquivo)"
        " order by A.idAnexoArquivo"));
    q.bind(QStringLiteral("solicitacao"), idSolicitacao);
    q.bind(QStringLiteral("contrato"), idContrato);
    // Comes before the open, so it has already run if the query then fails.
    SalvaDiagnosticoSQL(q, QStringLiteral("QV_SolicitacoesDasFiliais_InsereAnexoArquivo.SQL"));
    q.open();
    int n = 0;
    for (q.first(); !q.eof(); q.next()) {
        // Stored trimmed, which lets the query above recognise the file by its trimmed name on a
        // later run.
        const QString arquivo = q.fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
        // The audit date, auditor and approval are sent as null, so the copy carries no audit
        // result.
        Chama(m_conn, QStringLiteral("SPIcntArquivoAnexoContrato2"),
              {{QStringLiteral("idArquivoAnexoContrato"), QVariant(), db::ParamDir::Out},
               {QStringLiteral("nmArquivo"), arquivo},
               {QStringLiteral("idTipoArquivo"), q.fieldByName(QStringLiteral("idTipoArquivo")).value()},
               {QStringLiteral("dsTamanho"), q.fieldByName(QStringLiteral("dsTamanho")).asString().trimmed()},
               {QStringLiteral("idContrato"), idContrato},
               {QStringLiteral("dtAnexado"), agora},
               {QStringLiteral("idUsuarioAnexou"), m_sessao.idUsuario},
               {QStringLiteral("dtAuditado"), QVariant()},
               {QStringLiteral("idUsuarioAuditou"), QVariant()},
               {QStringLiteral("flAprovado"), QVariant()},
               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // Both texts go into one arg call, so a "%1" inside a type or file name is not taken for a
        // placeholder. Type "RG" and file "rg.pdf" give: Tipo de anexo: "RG". Arquivo: "rg.pdf".
        Chama(m_conn, QStringLiteral("SPIcntEventoContrato2"),
              {{QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out},
               {QStringLiteral("dtEvento"), agora},
               {QStringLiteral("dsSuma"), QStringLiteral("Tipo de anexo: \"%1\". Arquivo: \"%2\"")
                                               .arg(q.fieldByName(QStringLiteral("nmTipoArquivo")).asString(), arquivo)},
               {QStringLiteral("flAvisar"), false},
               {QStringLiteral("idTipoEvento"), kEventoAnexoContrato},
               {QStringLiteral("idContrato"), idContrato},
               {QStringLiteral("idPessoa"), m_sessao.idUsuario},
               {QStringLiteral("idMotivoCancelamento"), QVariant()},
               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        ++n;
    }
    // Zero is a normal result, as when the contract already has all the request's files.
    return n;
}

} // namespace atendimento
