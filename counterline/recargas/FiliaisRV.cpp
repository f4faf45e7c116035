/*
 * Lists the branches by their two top-up permissions and changes those permissions through server
 * procedures. The lists share one reader and differ only in their SQL. LiberaFilial and
 * RemoveFilial handle one branch and turn a refusal into false, while DefineLancamento handles
 * many in one transaction and lets a refusal out as an exception.
 */
#include "counterline/recargas/FiliaisRV.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

namespace recargas {

namespace {

// The SQL must return idFilial and nmFilial; its order is kept, and no rows give an empty list.
QList<FilialNome> listaDeFiliais(const QString &sql, db::Connection *c)
{
    QList<FilialNome> out;
    auto q = db::NovaQuery(sql, c);
    for (q->first(); !q->eof(); q->next())
        out << FilialNome(q->fieldByName(QStringLiteral("idFilial")).asInteger(),
                          q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed().toUpper());
    return out;
}

} // namespace

QList<FilialNome> FiliaisRecarga(bool permitidas, db::Connection *c)
{
    return listaDeFiliais(permitidas ? QStringLiteral("select idFilial, nmFilial from tbgFilial where flPermiteRecarga order by nmFilial")
                            : QStringLiteral("select idFilial, nmFilial from tbgFilial where not flPermiteRecarga order by nmFilial"),
                 c);
}

QList<FilialNome> FiliaisLancamento(bool definidas, db::Connection *c)
{
    // A deactivated branch that still holds the permission stays in the first list, so it can
    // still be picked to lose it.
    return listaDeFiliais(definidas ? QStringLiteral("select idFilial, nmFilial from tbgFilial where flPermiteLancamentoRecarga"
                                            " order by nmFilial")
                           : QStringLiteral("select idFilial, nmFilial from tbgFilial where not flPermiteLancamentoRecarga"
                                            "   and not flDesativado order by nmFilial"),
                 c);
}

bool LiberaFilial(int idFilial, int idOrigem, db::Connection *c)
{
    try {
        TAcao::Proc(QStringLiteral("SPUtbgFilial_CopiaDadosRV"),
                    {{QStringLiteral("idFilial"), idFilial}, {QStringLiteral("idFilialOrigem"), idOrigem}}, c);
        // Only a refusal by the procedure becomes false; another database error passes on to the
        // caller.
        return true;
    } catch (const db::ProcedimentoRecusado &) {
        return false;
    }
}

bool RemoveFilial(int idFilial, db::Connection *c)
{
    try {
        // Both credentials go as null in the same call that drops the permission, so the two
        // changes aren't split over separate calls.
        TAcao::Proc(QStringLiteral("SPUtbgFilial_DadosRV"),
                    {{QStringLiteral("idFilial"), idFilial}, {QStringLiteral("client_id"), QVariant()},
                     {QStringLiteral("client_secret"), QVariant()}, {QStringLiteral("flPermite"), false}},
                    c);
        return true;
    } catch (const db::ProcedimentoRecusado &) {
        return false;
    }
}

void DefineLancamento(const QList<int> &filiais, bool permite, db::Connection *c)
{
    // With nothing to change, no transaction is opened.
    if (filiais.isEmpty())
        return;
    TAcao::Executa([&](TAcao &a) {
        for (int f : filiais)
            a.proc(QStringLiteral("SPUtbgFilial_LancRecarga"),
                   {{QStringLiteral("idFilial"), f}, {QStringLiteral("flPermiteLancamentoRecarga"), permite}});
    }, c);
}

} // namespace recargas
