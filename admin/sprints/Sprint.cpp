/*
 * Applies the rules for protocols placed in sprints and for their activities, and reads and writes
 * them in the database. Writes go through stored procedures, with an explicit transaction around
 * the batch calls and around a save that may touch several tables. The list methods assemble SQL
 * from shared join fragments and optional filters, bind the values by name and hand the caller an
 * open query that it owns. An id of 0 stands for "not set" in the filters, and dates up to
 * 1899-12-30 count as empty. The colour helpers work on ids alone and need rows already grouped by
 * responsible user.
 */
#include "admin/sprints/Sprint.h"
#include "admin/grupos/ChamadaProc.h"

#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/db/SqlText.h"

#include <QRegularExpression>

namespace {

// Empty dates are sent as a null that still carries the QDateTime type, so the zero date is not
// written as if it were a real one.
QVariant dataOuNulo(const QDateTime &d)
{
    return TSprint::DataVazia(d) ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(d);
}

// Ids below 1 mean "none" and are sent as a typed null: 7 stays 7, while 0 and -1 become NULL.
QVariant chaveOuNulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

void alteraStatusSprint(int idProtocolo, int idStatusSolicitacao, int idStatusProducao)
{
    db::executaProc(QStringLiteral("SPUproProtocolo_AlteraStatus"), {{QStringLiteral("idProtocolo"), idProtocolo},
                    {QStringLiteral("idStatusSolicitacao"), idStatusSolicitacao},
                    {QStringLiteral("idStatusProducao"), idStatusProducao}});
}

// The moment comes from the caller, which passes the server's date so that history lines do not
// depend on the workstation's clock. The two output parameters are declared for the procedure, but
// their values are not read here.
void insereHistoricoSprint(const TSessaoUsuario &sessao, int idProtocolo, const QDateTime &momento, const QString &texto)
{
    db::StoredProc sp(QStringLiteral("SPIproHistoricoStatus"));
    sp.addParam(QStringLiteral("idHistorico"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("dtHistorico"), db::ParamDir::In, momento);
    sp.addParam(QStringLiteral("dsHistorico"), db::ParamDir::In, texto);
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::In, sessao.idUsuario);
    sp.addParam(QStringLiteral("idProtocolo"), db::ParamDir::In, idProtocolo);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
}

// Reads the row the query currently stands on; moving the cursor is up to the caller. The query
// must return all these columns, which the SELECT * in Atividades does.
TproAtividade atividadeDaLinha(const db::Query &q)
{
    TproAtividade a;
    a.idAtividade = q.fieldByName(QStringLiteral("idAtividade")).asInteger();
    a.idProtocoloSprint = q.fieldByName(QStringLiteral("idProtocoloSprint")).asInteger();
    a.nrOrdem = q.fieldByName(QStringLiteral("nrOrdem")).asInteger();
    a.dsAtividade = q.fieldByName(QStringLiteral("dsAtividade")).asString();
    a.flConcluida = q.fieldByName(QStringLiteral("flConcluida")).asBoolean();
    a.nrPeso = q.fieldByName(QStringLiteral("nrPeso")).asInteger();
    a.dtPrevisao = q.fieldByName(QStringLiteral("dtPrevisao")).asDateTime();
    return a;
}

// The parameters shared by insert and update. The caller adds idAtividade first, as output for an
// insert and as input for an update. A description over 250 characters is cut without notice.
void parametrosAtividade(db::StoredProc &sp, const TproAtividade &a)
{
    sp.addParam(QStringLiteral("idProtocoloSprint"), db::ParamDir::In, a.idProtocoloSprint);
    sp.addParam(QStringLiteral("dsAtividade"), db::ParamDir::In, a.dsAtividade.left(250));
    sp.addParam(QStringLiteral("nrOrdem"), db::ParamDir::In, a.nrOrdem);
    sp.addParam(QStringLiteral("flConcluida"), db::ParamDir::In, a.flConcluida);
    sp.addParam(QStringLiteral("nrPeso"), db::ParamDir::In, a.nrPeso);
    sp.addParam(QStringLiteral("dtPrevisao"), db::ParamDir::In, dataOuNulo(a.dtPrevisao));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

} // namespace

// ------------------------------------------------------------ rules

int TSprint::CalculaProgresso(const QVector<TPesoAtividade> &atividades)
{
    // 64-bit sums keep the multiplication by 100 below from overflowing with large weights.
    qint64 total = 0, concluido = 0;
    for (const auto &a : atividades) {
        total += a.peso;
        if (a.concluida)
            concluido += a.peso;
    }
    // Covers an empty list and weights that sum to zero, which would otherwise divide by zero.
    if (total <= 0)
        return 0;
    // Integer division rounds down: three activities of weight 1 with two concluded give 200 / 3 =
    // 66. With positive weights, 100 therefore appears only when everything is concluded; 199 of
    // 200 still gives 99.
    return static_cast<int>(concluido * 100 / total);
}

// 1899-12-30 is day zero of OLE Automation dates and stands for "no date". The time of day is
// ignored, so 1899-12-30 10:00 is empty too and 1899-12-31 is the first day that counts.
bool TSprint::DataVazia(const QDateTime &d)
{
    return !d.isValid() || d.date() <= QDate(1899, 12, 30);
}

// ComparaColunaProtocolos parses dates in this same format, so the two have to change together.
QString TSprint::FormataData(const QDateTime &d)
{
    return DataVazia(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Compares the cell texts as shown on screen. Use just the sign of the result, since the default
// branch may return values other than -1, 0 and 1.
int TSprint::ComparaColunaProtocolos(int coluna, const QString &a, const QString &b)
{
    auto compara = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    switch (coluna) {
    case 0:   // number
    case 5:   // priority
    case 7: { // progress "66%"
        // Compared as numbers so that "9%" comes before "66%"; as text the order would be
        // reversed. A text that is not a number converts to 0 and sorts together with zero.
        QString x = a, y = b;
        x.remove(QLatin1Char('%'));
        y.remove(QLatin1Char('%'));
        return compara(x.trimmed().toLongLong(), y.trimmed().toLongLong());
    }
    case 8:   // forecast
    case 9: { // delivery
        // Parsed because dd/MM/yyyy does not sort as text: "02/01/2025" would come before
        // "10/12/2024". An empty or invalid date counts as day 0 and so precedes the real ones.
        const QDate x = QDate::fromString(a, QStringLiteral("dd/MM/yyyy"));
        const QDate y = QDate::fromString(b, QStringLiteral("dd/MM/yyyy"));
        return compara(x.isValid() ? x.toJulianDay() : 0, y.isValid() ? y.toJulianDay() : 0);
    }
    default:
        return a.compare(b, Qt::CaseInsensitive);
    }
}

// ------------------------------------------------------------ protocols in a sprint

int TSprint::ProximaPrioridade(int idSprint, int idUsuarioResponsavel)
{
    // Priorities are numbered per sprint and responsible user. COALESCE and qMax both bring "no
    // responsible" to 0, so unassigned protocols share a sequence of their own; a plain comparison
    // with NULL would match no row.
    const QVariant v = db::Volte(
        QStringLiteral(" SELECT MAX(nrPrioridade) nrPrioridade FROM proProtocoloSprint"
                       " WHERE idSprint = :idSprint AND COALESCE(idUsuarioResponsavel, 0) = :idResponsavel"),
        QStringLiteral("nrPrioridade"),
        QVariantMap{{QStringLiteral("idSprint"), idSprint}, {QStringLiteral("idResponsavel"), qMax(0, idUsuarioResponsavel)}},
        0);
    // With no rows MAX is null, which converts to 0, so the first priority is 1; if the highest is
    // 4, the result is 5.
    return v.toInt() + 1;
}

namespace {
// Reads a PostgreSQL array in text form: "{12,15}" gives 12 and 15. A null value or "{}" gives an
// empty list, because empty parts are skipped.
QList<int> inteirosDaLista(const QVariant &v)
{
    QList<int> r;
    QString t = v.toString();
    t.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    for (const QString &p : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r << p.trimmed().toInt();
    return r;
}
} // namespace

// Returns the number of protocols the procedure reports as added. The ids it reports as already in
// the sprint are appended to jaNoSprint, which may be null and is not cleared first.
int TSprint::AdicionaProtocolos(const TSessaoUsuario &sessao, int idSprint, const QList<TproProtocolo> &protocolos,
                                int idUsuarioResponsavel, int idDepartamento, QList<int> *jaNoSprint)
{
    QList<int> ids;
    for (const TproProtocolo &p : protocolos)
        ids << p.idProtocolo;
    // One call, in one transaction: statuses, history lines and rows in list order.
    db::Transaction t(*db::mainConnection());
    db::StoredProc sp(QStringLiteral("SPIproProtocoloSprint_Lote"));
    // An absent responsible or department goes to this procedure as 0, whereas
    // SalvaProtocoloNoSprint sends NULL for them.
    const QVariantMap saida = sp.executa({{QStringLiteral("idSprint"), idSprint},
                                          {QStringLiteral("idsProtocolo"), db::ArrayDeChaves(ids)},
                                          {QStringLiteral("idUsuarioResponsavel"), qMax(0, idUsuarioResponsavel)},
                                          {QStringLiteral("idDepartamento"), qMax(0, idDepartamento)},
                                          {QStringLiteral("idUsuarioInseriu"), sessao.idUsuario},
                                          {QStringLiteral("dtHistorico"), sessao.DataServidor()},
                                          {QStringLiteral("qtAdicionados"), QVariant(), db::ParamDir::Out},
                                          {QStringLiteral("idsJaNoSprint"), QVariant(), db::ParamDir::Out}});
    // If executa throws, this line is not reached and nothing is committed. The outputs are
    // already in saida, so they can be read after the commit.
    t.commit();
    if (jaNoSprint)
        *jaNoSprint << inteirosDaLista(saida.value(QStringLiteral("idsJaNoSprint")));
    return saida.value(QStringLiteral("qtAdicionados")).toInt();
}

// Returns nullopt when the row no longer exists, so the caller has to test the result. The status
// name comes through a LEFT JOIN, which keeps a protocol that has no production status.
std::optional<TproProtocoloSprint> TSprint::LeProtocoloNoSprint(int idProtocoloSprint)
{
    db::Query q;
    q.setSQL(QStringLiteral(" SELECT PS.*, P.idStatusProducao, SP.nmStatusProducao FROM proProtocoloSprint PS"
                            " JOIN proProtocolo P ON P.idProtocolo = PS.idProtocolo"
                            " LEFT JOIN proStatusProducao SP ON SP.idStatusProducao = P.idStatusProducao"
                            " WHERE PS.idProtocoloSprint = :id"));
    q.bind(QStringLiteral("id"), idProtocoloSprint);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    TproProtocoloSprint l;
    l.idProtocoloSprint = q.fieldByName(QStringLiteral("idProtocoloSprint")).asInteger();
    l.idProtocolo = q.fieldByName(QStringLiteral("idProtocolo")).asInteger();
    l.idSprint = q.fieldByName(QStringLiteral("idSprint")).asInteger();
    l.idUsuarioResponsavel = q.fieldByName(QStringLiteral("idUsuarioResponsavel")).asInteger();
    l.idDepartamento = q.fieldByName(QStringLiteral("idDepartamento")).asInteger();
    l.nrPrioridade = q.fieldByName(QStringLiteral("nrPrioridade")).asInteger();
    l.nrProgresso = q.fieldByName(QStringLiteral("nrProgresso")).asInteger();
    l.dtPrevisao = q.fieldByName(QStringLiteral("dtPrevisao")).asDateTime();
    l.dtEntrega = q.fieldByName(QStringLiteral("dtEntrega")).asDateTime();
    l.dsObservacoes = q.fieldByName(QStringLiteral("dsObservacoes")).asString();
    l.idUsuarioInseriu = q.fieldByName(QStringLiteral("idUsuarioInseriu")).asInteger();
    l.idStatusProducao = q.fieldByName(QStringLiteral("idStatusProducao")).asInteger();
    l.nmStatusProducao = q.fieldByName(QStringLiteral("nmStatusProducao")).asString();
    return l;
}

// Takes ids of protocol-in-sprint rows, as listed by ProtocolosParaImportar, and not protocol ids
// as AdicionaProtocolos does. Returns the number of copies reported and appends the ids already
// present to jaNoSprint, if given.
int TSprint::ImportaDoAnterior(const TSessaoUsuario &sessao, int idSprintAtual, const QList<int> &idsProtocoloSprint,
                               QList<int> *jaNoSprint)
{
    db::Transaction t(*db::mainConnection());
    db::StoredProc sp(QStringLiteral("SPIproProtocoloSprint_Importa"));
    const QVariantMap saida = sp.executa({{QStringLiteral("idSprintAtual"), idSprintAtual},
                                          {QStringLiteral("idsProtocoloSprint"), db::ArrayDeChaves(idsProtocoloSprint)},
                                          {QStringLiteral("idUsuario"), sessao.idUsuario},
                                          {QStringLiteral("dtHistorico"), sessao.DataServidor()},
                                          {QStringLiteral("qtCopiados"), QVariant(), db::ParamDir::Out},
                                          {QStringLiteral("idsJaNoSprint"), QVariant(), db::ParamDir::Out}});
    t.commit();
    if (jaNoSprint)
        *jaNoSprint << inteirosDaLista(saida.value(QStringLiteral("idsJaNoSprint")));
    return saida.value(QStringLiteral("qtCopiados")).toInt();
}

// Saves the row and, when the production status changed, also the protocol's statuses and a
// history line. All of it happens before a single commit, so that a status is not left changed
// without its history. The previous responsible and status must be the values from before the
// edit, because the changes are detected by comparing with them.
void TSprint::SalvaProtocoloNoSprint(const TSessaoUsuario &sessao, const TproProtocoloSprint &linha,
                                     int idResponsavelAnterior, const TStatusProducao &statusAnterior,
                                     const TStatusProducao &statusNovo)
{
    db::Connection &c = *db::mainConnection();
    db::Transaction t(c);
    // A copy, because the priority may be replaced below while the caller's row is const.
    TproProtocoloSprint l = linha;
    // A row that had no responsible goes to the end of the list of the one being saved: if that
    // user's highest priority is 4, it gets 5. A row that already had a responsible keeps the
    // priority received in linha, even when it moves to another user.
    if (idResponsavelAnterior < 1)
        l.nrPrioridade = ProximaPrioridade(l.idSprint, l.idUsuarioResponsavel);
    db::StoredProc sp(QStringLiteral("SPUproProtocoloSprint"));
    sp.addParam(QStringLiteral("idProtocoloSprint"), db::ParamDir::In, l.idProtocoloSprint);
    sp.addParam(QStringLiteral("idProtocolo"), db::ParamDir::In, l.idProtocolo);
    sp.addParam(QStringLiteral("idSprint"), db::ParamDir::In, l.idSprint);
    sp.addParam(QStringLiteral("idUsuarioResponsavel"), db::ParamDir::In, chaveOuNulo(l.idUsuarioResponsavel));
    sp.addParam(QStringLiteral("nrPrioridade"), db::ParamDir::In, l.nrPrioridade);
    sp.addParam(QStringLiteral("nrProgresso"), db::ParamDir::In, l.nrProgresso);
    sp.addParam(QStringLiteral("dtPrevisao"), db::ParamDir::In, dataOuNulo(l.dtPrevisao));
    sp.addParam(QStringLiteral("dtEntrega"), db::ParamDir::In, dataOuNulo(l.dtEntrega));
    // Observations beyond 1000 characters are cut without notice.
    sp.addParam(QStringLiteral("dsObservacoes"), db::ParamDir::In, l.dsObservacoes.left(1000));
    sp.addParam(QStringLiteral("idDepartamento"), db::ParamDir::In, chaveOuNulo(l.idDepartamento));
    sp.addParam(QStringLiteral("idUsuarioInseriu"), db::ParamDir::In, chaveOuNulo(l.idUsuarioInseriu));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setMensagemRecusa(QStringLiteral("O protocolo não está mais neste sprint."));
    sp.execProc();
    // The comparison is by id; the names serve just the history text. The request status is
    // written together with the new production status, so a difference in the request status alone
    // changes nothing here.
    if (statusNovo.idStatusProducao != statusAnterior.idStatusProducao) {
        alteraStatusSprint(l.idProtocolo, statusNovo.idStatusSolicitacao, statusNovo.idStatusProducao);
        insereHistoricoSprint(sessao, l.idProtocolo, sessao.DataServidor(),
                        QStringLiteral("Status da Produção alterado de ") + statusAnterior.nmStatusProducao +
                            QStringLiteral(" para ") + statusNovo.nmStatusProducao);
    }
    t.commit();
}

void TSprint::RemoveProtocolo(int idProtocoloSprint)
{
    // The procedure deletes the activities and the row in one statement block (one transaction).
    db::executaProc(QStringLiteral("SPDproProtocoloSprint"), {{QStringLiteral("idProtocoloSprint"), idProtocoloSprint}});
}

// Both row ids travel in one call, so the exchange is not split into two updates sent from here.
// Takes protocol-in-sprint row ids.
void TSprint::TrocaPrioridade(int idSelecionado, int idATrocar)
{
    db::executaProc(QStringLiteral("SPUproProtocoloSprint_Troca_nrPrioridade"),
                    {{QStringLiteral("idProtocoloSprint_Selecionado"), idSelecionado}, {QStringLiteral("idProtocoloSprint_Atrocar"), idATrocar}});
}

// ------------------------------------------------------------ activities

QList<TproAtividade> TSprint::Atividades(int idProtocoloSprint)
{
    db::Query q;
    // idAtividade breaks ties between equal nrOrdem values, so the list keeps the same order from
    // one read to the next.
    q.setSQL(QStringLiteral(" SELECT * FROM proAtividade WHERE idProtocoloSprint = :id ORDER BY nrOrdem, idAtividade"));
    q.bind(QStringLiteral("id"), idProtocoloSprint);
    q.open();
    QList<TproAtividade> r;
    for (q.first(); !q.eof(); q.next())
        r << atividadeDaLinha(q);
    return r;
}

// Highest order plus one, or 1 when there are no activities. Gaps left by removed activities are
// not reused: with orders 1 and 5 the next is 6.
int TSprint::ProximaOrdem(int idProtocoloSprint)
{
    return db::Volte(QStringLiteral(" SELECT MAX(nrOrdem) nrOrdem FROM proAtividade WHERE idProtocoloSprint = :id"),
                     QStringLiteral("nrOrdem"), QVariantMap{{QStringLiteral("id"), idProtocoloSprint}}, 0)
               .toInt() + 1;
}

// Returns the message of the first rule that fails, or an empty string when the data is
// acceptable. The date arrives as text because a mistyped one could not be told from an empty one
// after conversion.
QString TSprint::ValidaAtividade(const QString &dsAtividade, int nrPeso, const QString &dtPrevisaoTexto)
{
    if (dsAtividade.isEmpty())
        return QStringLiteral("A descrição da atividade é obrigatória");
    if (nrPeso < 1)
        return QStringLiteral("O peso deve ser no mínimo 1");
    // A text without digits counts as no date, so an untouched mask such as "  /  /    " is
    // accepted, while "31/02/2025" is refused. The expression is static to avoid compiling it at
    // each call.
    static const QRegularExpression digito(QStringLiteral("\\d"));
    if (dtPrevisaoTexto.contains(digito) &&
        !QDate::fromString(dtPrevisaoTexto.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
        return QStringLiteral("A data digitada é inválida");
    return {};
}

// Fills in the caller's object: nrOrdem when it was not given, and idAtividade with the key
// returned by the insert.
int TSprint::IncluiAtividade(TproAtividade &a)
{
    if (a.nrOrdem <= 0)
        a.nrOrdem = ProximaOrdem(a.idProtocoloSprint);
    // Tested after the order is settled, so it covers both a given and a calculated number. If the
    // highest order is 255, the next would be 256 and the exception comes before anything is
    // inserted.
    if (a.nrOrdem > 255)
        throw db::DbError(QStringLiteral("Este protocolo já tem o número máximo de atividades."));
    db::StoredProc sp(QStringLiteral("SPIproAtividade"));
    sp.addParam(QStringLiteral("idAtividade"), db::ParamDir::Out);
    parametrosAtividade(sp, a);
    sp.execProc();
    // The output parameter has its value only after execProc.
    a.idAtividade = sp.param(QStringLiteral("idAtividade")).toInt();
    return a.idAtividade;
}

// Sends all the fields, not just the changed ones, so start from a fully read activity. The limit
// on nrOrdem checked in IncluiAtividade is not checked here.
void TSprint::AlteraAtividade(const TproAtividade &a)
{
    db::StoredProc sp(QStringLiteral("SPUproAtividade"));
    sp.addParam(QStringLiteral("idAtividade"), db::ParamDir::In, a.idAtividade);
    parametrosAtividade(sp, a);
    sp.execProc();
}

void TSprint::RemoveAtividade(int idAtividade)
{
    db::executaProc(QStringLiteral("SPDproAtividade"), {{QStringLiteral("idAtividade"), idAtividade}});
}

void TSprint::TrocaOrdem(int idSelecionada, int idATrocar)
{
    db::executaProc(QStringLiteral("SPUproAtividade_Troca_nnOrdem"),
                    {{QStringLiteral("idAtividadeSelecionada"), idSelecionada}, {QStringLiteral("idAtividadeATrocar"), idATrocar}});
}

// Latest forecast among the activities, or an invalid QDateTime when none has one. The SQL leaves
// out the zero date at midnight; one with a time of day would pass, which is why AtualizaPrevisao
// tests again with DataVazia.
QDateTime TSprint::MaiorPrevisao(int idProtocoloSprint)
{
    const QVariant v = db::Volte(
        QStringLiteral(" SELECT MAX(dtPrevisao) dtPrevisao FROM proAtividade"
                       " WHERE idProtocoloSprint = :id AND dtPrevisao > TIMESTAMP '1899-12-30'"),
        QStringLiteral("dtPrevisao"), QVariantMap{{QStringLiteral("id"), idProtocoloSprint}});
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// Carries the latest activity forecast to the protocol's row in the sprint: with activities for
// 10/03 and 15/03 it writes 15/03. When no activity has a forecast, the stored date stays as it is
// and is not cleared.
void TSprint::AtualizaPrevisao(int idProtocoloSprint)
{
    const QDateTime d = MaiorPrevisao(idProtocoloSprint);
    if (DataVazia(d))
        return;
    db::executaProc(QStringLiteral("SPUproProtocoloSprint_dtPrevisao"),
                    {{QStringLiteral("idProtocoloSprint"), idProtocoloSprint}, {QStringLiteral("dtPrevisao"), d}});
}

// The value stored in the row, not one recalculated from the activities; 0 when the row does not
// exist.
int TSprint::ProgressoGravado(int idProtocoloSprint)
{
    return db::Volte(QStringLiteral(" SELECT nrProgresso FROM proProtocoloSprint WHERE idProtocoloSprint = :id"),
                     QStringLiteral("nrProgresso"), QVariantMap{{QStringLiteral("id"), idProtocoloSprint}}, 0)
        .toInt();
}

// ------------------------------------------------------------ lists

namespace {
// The protocol P's solicitor PSol, branch F, company E and statuses SS (request) and SP (production).
const QString kDadosDoProtocolo = QStringLiteral(
    " LEFT JOIN tbgPessoa PSol ON PSol.idPessoa = P.idSolicitante"
    " LEFT JOIN tbgFilial F ON F.idFilial = P.idFilial"
    " LEFT JOIN tbgEmpresa E ON E.idEmpresa = F.idEmpresa"
    " LEFT JOIN proStatusSolicitacao SS ON SS.idStatusSolicitacao = P.idStatusSolicitacao"
    " LEFT JOIN proStatusProducao SP ON SP.idStatusProducao = P.idStatusProducao");
// The responsible user U of the protocol-in-sprint row PS and the user's person PU.
const QString kResponsavel = QStringLiteral(" LEFT JOIN segUsuario U ON U.idPessoa = PS.idUsuarioResponsavel"
                                            " LEFT JOIN tbgPessoa PU ON PU.idPessoa = U.idPessoa");

// Opens a list query; a named one first leaves its text in the program's SQL dump folder when one is set.
std::unique_ptr<db::Query> abre(const QString &sql, const QVariantMap &params, const QString &arquivoSQL = {},
                                TServicosPrograma *servicos = nullptr)
{
    auto q = std::make_unique<db::Query>();
    q->setSQL(sql);
    q->bind(params);
    // Done after the values are bound and before the query is opened, so the text is already saved
    // if opening it fails. Both a file name and servicos are needed.
    if (!arquivoSQL.isEmpty() && servicos)
        servicos->SalvaTextoSQL(q.get(), arquivoSQL);
    q->open();
    return q;
}

// The filters of the sprint lists on the protocol-in-sprint row PS; 0 means not set.
void filtraDepartamentoEResponsavel(QString &sql, QVariantMap &p, int idDepartamento, int idUsuarioResponsavel)
{
    // The conditions start with AND, so the SQL received must already have its WHERE and must not
    // yet have an ORDER BY. Each value is bound together with its condition, which keeps the text
    // and the parameters in step.
    if (idDepartamento > 0) {
        sql += QStringLiteral(" AND PS.idDepartamento = :idDepartamento");
        p.insert(QStringLiteral("idDepartamento"), idDepartamento);
    }
    if (idUsuarioResponsavel > 0) {
        sql += QStringLiteral(" AND PS.idUsuarioResponsavel = :idResponsavel");
        p.insert(QStringLiteral("idResponsavel"), idUsuarioResponsavel);
    }
}
} // namespace

std::unique_ptr<db::Query> TSprint::ProtocolosDoSprint(int idSprint, int idDepartamento, int idUsuarioResponsavel,
                                                       TServicosPrograma *servicos)
{
    // Apart from the protocol itself, the related tables are joined with LEFT JOIN, so a protocol
    // without responsible, branch or subject still appears. The CASE avoids a user label made of
    // NULL parts.
    QString sql = QStringLiteral(
        " SELECT PS.*, P.nnProtocolo, P.dsTitulo, P.idStatusProducao, SP.nmStatusProducao, SS.nmStatusSolicitacao,"
        "        U.nmLogin, PSol.nmPessoa nmSolicitante, PU.nmPessoa nmResponsavel, F.nmFilial, E.nmFantasia nmEmpresa,"
        "        AD.dsAssunto, CASE WHEN UI.idPessoa IS NULL THEN '' ELSE UI.nmLogin || ' - ' || PIn.nmPessoa END nmUsuarioInseriu"
        " FROM proProtocoloSprint PS"
        " JOIN proProtocolo P ON P.idProtocolo = PS.idProtocolo") +
        kDadosDoProtocolo + kResponsavel + QStringLiteral(
        " LEFT JOIN proAssuntoDestino AD ON AD.idAssunto = P.idAssunto"
        " LEFT JOIN segUsuario UI ON UI.idPessoa = PS.idUsuarioInseriu"
        " LEFT JOIN tbgPessoa PIn ON PIn.idPessoa = UI.idPessoa"
        " WHERE PS.idSprint = :idSprint");
    QVariantMap p{{QStringLiteral("idSprint"), idSprint}};
    filtraDepartamentoEResponsavel(sql, p, idDepartamento, idUsuarioResponsavel);
    // Unassigned protocols come first. The user id follows the name so that two people with the
    // same name do not mix, since IndicesDeCor starts a new colour whenever the responsible
    // differs from the previous row.
    sql += QStringLiteral(" ORDER BY PU.nmPessoa NULLS FIRST, PS.idUsuarioResponsavel NULLS FIRST, PS.nrPrioridade");
    return abre(sql, p, QStringLiteral("CadSprint_MontaProtocolos.sql"), servicos);
}

std::unique_ptr<db::Query> TSprint::Responsaveis(int idDepartamento)
{
    // Lists active users who either have no career record at all or have one still open. The NULL
    // test on C and the NOT EXISTS select the first group, and dtFim IS NULL the second. DISTINCT
    // removes the repetition of a user with several open records.
    QString sql = QStringLiteral(
        " SELECT DISTINCT U.idPessoa idUsuario, P.nmPessoa nmUsuario"
        " FROM segUsuario U JOIN tbgPessoa P ON P.idPessoa = U.idPessoa"
        " LEFT JOIN dbFolha.vwCarreira C ON C.idFuncionario = U.idFuncionarioDorvik"
        " WHERE U.dtInativo IS NULL"
        "   AND (C.idCarreira IS NULL AND NOT EXISTS (SELECT 1 FROM dbFolha.vwCarreira C2 WHERE C2.idFuncionario = U.idFuncionarioDorvik)"
        "        OR C.idCarreira IS NOT NULL AND C.dtFim IS NULL)");
    QVariantMap p;
    // Users without a career record have a NULL department here, so they appear only when no
    // department is asked for.
    if (idDepartamento > 0) {
        sql += QStringLiteral(" AND C.idUnidadeFilial = :idDepartamento");
        p.insert(QStringLiteral("idDepartamento"), idDepartamento);
    }
    sql += QStringLiteral(" ORDER BY P.nmPessoa");
    return abre(sql, p);
}

// Uses the open career record, the one with the lowest idCarreira if there are several. Returns 0
// when there is none, which the list methods read as no department filter.
int TSprint::DepartamentoDoUsuario(int idUsuario)
{
    return db::Volte(QStringLiteral(" SELECT C.idUnidadeFilial FROM dbFolha.vwCarreira C"
                                    " JOIN segUsuario U ON U.idFuncionarioDorvik = C.idFuncionario"
                                    " WHERE C.dtFim IS NULL AND U.idPessoa = :id ORDER BY C.idCarreira LIMIT 1"),
                     QStringLiteral("idUnidadeFilial"), QVariantMap{{QStringLiteral("id"), idUsuario}}, 0)
        .toInt();
}

std::unique_ptr<db::Query> TSprint::ProtocolosParaIncluir(const TFiltroInclusao &f, TServicosPrograma *servicos)
{
    // Q counts the sprints of the protocol that have not ended. A row of an ended sprint finds no
    // S, and COUNT(S.idSprint) skips its NULL: one ended and one current sprint give 1. The
    // aggregate returns a row even for a protocol in no sprint, so the CROSS JOIN loses none.
    // WHERE 1 = 1 lets the filters below start with AND.
    QString sql = QStringLiteral(
        " SELECT P.idProtocolo, P.nnProtocolo, P.dtProtocolo, P.dsTitulo, P.dsSolicitacao, PSol.nmPessoa nmSolicitante,"
        "        F.nmFilial, E.nmFantasia, P.idStatusSolicitacao, SS.nmStatusSolicitacao, P.idStatusProducao,"
        "        SP.nmStatusProducao, Q.qtSprint"
        " FROM proProtocolo P"
        " CROSS JOIN LATERAL (SELECT COUNT(S.idSprint)::integer qtSprint FROM proProtocoloSprint PS"
        "                     LEFT JOIN proSprint S ON S.idSprint = PS.idSprint AND S.dtFim >= CURRENT_DATE"
        "                     WHERE PS.idProtocolo = P.idProtocolo) Q") +
        kDadosDoProtocolo + QStringLiteral(" WHERE 1 = 1");
    QVariantMap p;
    // Adds a condition and its value together, or neither. The value is evaluated even when usar
    // is false; for an invalid date this just produces another invalid date, which is discarded.
    auto filtro = [&](bool usar, const QString &cond, const QString &nome, const QVariant &v) {
        if (!usar)
            return;
        sql += QStringLiteral(" AND ") + cond;
        p.insert(nome, v);
    };
    filtro(f.dtInicio.isValid(), QStringLiteral("P.dtProtocolo >= :dtInicio"), QStringLiteral("dtInicio"), QDateTime(f.dtInicio, QTime(0, 0)));
    // The end is exclusive at the start of the following day, so the whole last day is included:
    // 31/03 becomes "before 01/04 00:00".
    filtro(f.dtFim.isValid(), QStringLiteral("P.dtProtocolo < :dtFim"), QStringLiteral("dtFim"), QDateTime(f.dtFim.addDays(1), QTime(0, 0)));
    // Skipped when a subject is chosen, because the condition on the subject below is then used
    // instead.
    filtro(f.idDestino > 0 && f.idAssunto <= 0,
           QStringLiteral("P.idAssunto IN (SELECT idAssunto FROM proAssuntoDestino WHERE idDestino = :idDestino)"),
           QStringLiteral("idDestino"), f.idDestino);
    filtro(f.idAssunto > 0, QStringLiteral("P.idAssunto = :idAssunto"), QStringLiteral("idAssunto"), f.idAssunto);
    filtro(f.idFilial > 0, QStringLiteral("P.idFilial = :idFilial"), QStringLiteral("idFilial"), f.idFilial);
    filtro(f.idStatusSolicitacao > 0, QStringLiteral("P.idStatusSolicitacao = :idSS"), QStringLiteral("idSS"), f.idStatusSolicitacao);
    filtro(f.idStatusProducao > 0, QStringLiteral("P.idStatusProducao = :idSP"), QStringLiteral("idSP"), f.idStatusProducao);
    filtro(f.idSolicitante > 0, QStringLiteral("P.idSolicitante = :idSolicitante"), QStringLiteral("idSolicitante"), f.idSolicitante);
    filtro(!f.dsTitulo.trimmed().isEmpty(), QStringLiteral("P.dsTitulo ILIKE :titulo"), QStringLiteral("titulo"),
           db::LikeContem(f.dsTitulo.trimmed()));
    filtro(f.nnProtocolo > 0, QStringLiteral("P.nnProtocolo = :nn"), QStringLiteral("nn"), f.nnProtocolo);
    // Keeps protocols that were in no sprint or just in sprints already ended.
    if (f.somenteForaDeSprint)
        sql += QStringLiteral(" AND Q.qtSprint = 0");
    sql += QStringLiteral(" ORDER BY P.dtProtocolo DESC");
    return abre(sql, p, QStringLiteral("IncluirProtocoloNoSprint_MontaProtocolos.sql"), servicos);
}

// Active sprints of the unit except the current one, newest first. The label has the form
// "03/03/2025 - 14/03/2025 - description". COALESCE is needed because joining a NULL description
// with || would make the whole label NULL.
std::unique_ptr<db::Query> TSprint::OutrosSprintsDoDepartamento(int idUnidadeFilial, int idSprintAtual)
{
    return abre(QStringLiteral(" SELECT idSprint, TO_CHAR(dtInicio, 'DD/MM/YYYY') || ' - ' || TO_CHAR(dtFim, 'DD/MM/YYYY')"
                               "        || ' - ' || COALESCE(dsSprint, '') dsSprint"
                               " FROM proSprint WHERE idUnidadeFilial = :idUnidadeFilial AND idSprint <> :idSprint AND flAtivo"
                               " ORDER BY dtInicio DESC"),
                {{QStringLiteral("idUnidadeFilial"), idUnidadeFilial}, {QStringLiteral("idSprint"), idSprintAtual}});
}

// idSprint is the sprint to copy from. PS.* includes idProtocoloSprint, the key ImportaDoAnterior
// expects. Protocols whose request status is other than 1 or 2 are left out.
std::unique_ptr<db::Query> TSprint::ProtocolosParaImportar(int idSprint)
{
    return abre(QStringLiteral(
        " SELECT PS.*, P.nnProtocolo, P.dtProtocolo, P.dsTitulo, PSol.nmPessoa nmSolicitante, PR.nmPessoa nmResponsavel,"
        "        F.nmFilial, P.idStatusSolicitacao, SS.nmStatusSolicitacao, P.idStatusProducao, SP.nmStatusProducao"
        " FROM proProtocolo P JOIN proProtocoloSprint PS ON PS.idProtocolo = P.idProtocolo") +
        kDadosDoProtocolo + QStringLiteral(
        " LEFT JOIN tbgPessoa PR ON PR.idPessoa = PS.idUsuarioResponsavel"
        " WHERE P.idStatusSolicitacao IN (1, 2) AND PS.idSprint = :idSprint"
        " ORDER BY PR.nmPessoa NULLS FIRST, PS.nrPrioridade"),
        {{QStringLiteral("idSprint"), idSprint}});
}

std::unique_ptr<db::Query> TSprint::ProtocolosDaAbaAtividades(int idSprint, int idDepartamento, int idUsuarioResponsavel,
                                                              TServicosPrograma *servicos)
{
    // Builds one line of text per protocol. RPAD pads or cuts the subject to 30 characters so that
    // the titles line up in a fixed-width font, and the COALESCE calls keep a missing subject or
    // title from turning the line into NULL.
    QString sql = QStringLiteral(
        " SELECT PS.idProtocoloSprint, P.nnProtocolo::text || '  -  ' || RPAD(UPPER(COALESCE(AD.dsAssunto, '')), 30)"
        "        || '  |   ' || COALESCE(P.dsTitulo, '') dsProtocolo"
        " FROM proProtocoloSprint PS JOIN proProtocolo P ON P.idProtocolo = PS.idProtocolo"
        " LEFT JOIN proAssuntoDestino AD ON AD.idAssunto = P.idAssunto"
        " LEFT JOIN tbgPessoa PU ON PU.idPessoa = PS.idUsuarioResponsavel"
        " WHERE PS.idSprint = :idSprint");
    QVariantMap p{{QStringLiteral("idSprint"), idSprint}};
    filtraDepartamentoEResponsavel(sql, p, idDepartamento, idUsuarioResponsavel);
    sql += QStringLiteral(" ORDER BY PU.nmPessoa NULLS FIRST, PS.nrPrioridade");
    return abre(sql, p, QStringLiteral("CadSprint_MontaProtocolosDaAbaAtividades.sql"), servicos);
}

std::unique_ptr<db::Query> TSprint::AtividadesDoSprint(int idSprint, int idUsuarioResponsavel, int idProtocoloSprint,
                                                       TServicosPrograma *servicos)
{
    // The plain JOIN with proAtividade leaves out protocols that have no activities. kResponsavel
    // supplies the alias PU used both in the columns and in the ORDER BY.
    QString sql = QStringLiteral(
        " SELECT A.*, P.nnProtocolo, P.dsTitulo, PSol.nmPessoa nmSolicitante, AD.dsAssunto, PU.nmPessoa nmResponsavel,"
        "        PS.idUsuarioResponsavel, P.idStatusProducao, PS.nrPrioridade"
        " FROM proProtocoloSprint PS JOIN proProtocolo P ON P.idProtocolo = PS.idProtocolo"
        " JOIN proAtividade A ON A.idProtocoloSprint = PS.idProtocoloSprint"
        " LEFT JOIN tbgPessoa PSol ON PSol.idPessoa = P.idSolicitante"
        " LEFT JOIN proAssuntoDestino AD ON AD.idAssunto = P.idAssunto") +
        kResponsavel + QStringLiteral(" WHERE PS.idSprint = :idSprint");
    QVariantMap p{{QStringLiteral("idSprint"), idSprint}};
    // The 0 means no department filter; this list is narrowed by responsible and, below, by a
    // single protocol.
    filtraDepartamentoEResponsavel(sql, p, 0, idUsuarioResponsavel);
    if (idProtocoloSprint > 0) {
        sql += QStringLiteral(" AND PS.idProtocoloSprint = :idPS");
        p.insert(QStringLiteral("idPS"), idProtocoloSprint);
    }
    sql += QStringLiteral(" ORDER BY PU.nmPessoa NULLS FIRST, PS.idUsuarioResponsavel NULLS FIRST, PS.nrPrioridade, A.nrOrdem");
    return abre(sql, p, QStringLiteral("CadSprint_MontaAtividades.sql"), servicos);
}

// ------------------------------------------------------------ colours

QVector<int> TSprint::IndicesDeCor(const QVector<int> &responsaveis)
{
    QVector<int> r;
    // Starting from 0, leading rows without a responsible are not a change and keep index -1. The
    // ids 0, 0, 5, 5, 9 give -1, -1, 0, 0, 1. The list must be ordered by responsible, or the same
    // user would receive different colours.
    int contador = -1, lembrado = 0;
    for (int resp : responsaveis) {
        if (resp != lembrado) {
            lembrado = resp;
            // After index 7 it returns to 0, so the ninth group repeats the first colour. The 7 is
            // the last position in ListaDeCores and has to follow its size.
            contador = contador >= 7 ? 0 : contador + 1;
        }
        r << contador;
    }
    return r;
}

// Eight colours, indexed by the result of IndicesDeCor. With a shorter list the surplus indices
// would become white in CorDoGrupo.
const QVector<QColor> &TSprint::ListaDeCores()
{
    static const QVector<QColor> cores{QColor(223, 244, 255), QColor(255, 232, 232), QColor(221, 255, 238),
                                       QColor(255, 255, 217), QColor(248, 240, 255), QColor(255, 235, 217),
                                       QColor(226, 226, 199), QColor(255, 255, 255)};
    return cores;
}

// A missing responsible is decided first and gives green whatever the index. For the others, an
// index outside the list, such as -1, gives white and does not read past the vector.
QColor TSprint::CorDoGrupo(int idUsuarioResponsavel, int indiceCor)
{
    if (idUsuarioResponsavel < 1)
        return QColor(0, 255, 0);
    return indiceCor >= 0 && indiceCor < ListaDeCores().size() ? ListaDeCores()[indiceCor] : QColor(Qt::white);
}

// Moves each channel halfway to white, and the added 50 rounds to the nearest integer: 0 becomes
// 12800 / 100 = 128, 254 becomes 255, and 255 stays as it is. The alpha of c is not carried over.
QColor TSprint::Clareia(const QColor &c)
{
    auto canal = [](int v) { return v + ((255 - v) * 50 + 50) / 100; };
    return QColor(canal(c.red()), canal(c.green()), canal(c.blue()));
}

// Other ids give an invalid QColor, meaning no colour of its own, so the caller should test
// isValid() before painting with it.
QColor TSprint::CorDoStatus(int idStatusProducao)
{
    switch (idStatusProducao) {
    case 4: return QColor(0, 0, 255);
    case 5: case 6: case 12: return QColor(0, 128, 0);
    case 7: return QColor(255, 0, 0);
    case 13: return QColor(128, 0, 128);
    default: return QColor();
    }
}
