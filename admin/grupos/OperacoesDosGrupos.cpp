/*
 * Lists, links and unlinks the operations of a group. One SELECT serves both the linked operations
 * and the candidates, differing in a single "not", so an operation of the chosen system is in
 * exactly one of the two lists. Changes go through GravaAtribuicao under the list name
 * "GrupoOperacoes".
 */
#include "admin/grupos/OperacoesDosGrupos.h"
#include "admin/grupos/ChamadaProc.h"
#include "core/DM.h"
#include "core/db/Query.h"

QString OperacoesDosGrupos::SqlOperacoes(bool ligadas)
{
    // %1 becomes empty or "not" before "exists".
    return QStringLiteral(
        " Select O.idOperacao, TRIM(O.nmOperacao) as nmOperacao, TRIM(O.dsOperacao) as dsOperacao From segOperacao O"
        " Where %1 exists (select 1 from segOperacaoVevev OV where OV.idOperacao = O.idOperacao and OV.idVevev = :g)"
        "   and (:s = 0 or O.idSistema = :s)"
        " Order by O.nmOperacao, O.idOperacao").arg(ligadas ? QString() : QStringLiteral("not"));
}

static QVector<ItemAcesso> operacoes(int idVevev, int idSistema, bool ligadas)
{
    db::Query q;
    q.setSQL(OperacoesDosGrupos::SqlOperacoes(ligadas));
    q.bind(QStringLiteral("g"), idVevev).bind(QStringLiteral("s"), idSistema);
    q.open();
    QVector<ItemAcesso> r;
    for (q.first(); !q.eof(); q.next())
        r.push_back({q.field(0).asInteger(), {q.field(1).asString(), q.field(2).asString()}});
    return r;
}

QVector<ItemAcesso> OperacoesDosGrupos::Operacoes(int idVevev, int idSistema)
{
    return operacoes(idVevev, idSistema, true);
}

QVector<ItemAcesso> OperacoesDosGrupos::Candidatas(int idVevev, int idSistema)
{
    return operacoes(idVevev, idSistema, false);
}

void OperacoesDosGrupos::Adiciona(int idVevev, const QList<int> &ids)
{
    GravaAtribuicao(QStringLiteral("GrupoOperacoes"), idVevev, ids);
}

void OperacoesDosGrupos::Remove(int idVevev, const QList<int> &ids)
{
    GravaAtribuicao(QStringLiteral("GrupoOperacoes"), idVevev, {}, ids);
}

bool OperacoesDosGrupos::CodigoDaBusca(const QString &texto, int &cdOperacao)
{
    bool ok = false;
    // " 105 " gives true and 105; "10a", an empty text or a number too large for an int gives
    // false and leaves 0.
    cdOperacao = texto.trimmed().toInt(&ok);
    return ok;
}
