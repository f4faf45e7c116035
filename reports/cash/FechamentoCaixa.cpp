/*
 * Reads the users with their cash closing date and sends the ticks of the list back to the server.
 * The date is a per-user row of cntParametro, and its absence means open. Reading is a plain
 * query; saving hands the whole list to one stored procedure, which decides what each tick does to
 * the date.
 */
#include "reports/cash/FechamentoCaixa.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QStringList>

namespace caixa {

QList<UsuarioFechamento> UsuariosDoFechamento(int idUsuario, int idFilialAdm, int idFilial, bool somenteFechados)
{
    db::Query q;
    // The left join keeps users who have no closing row, with a null date. A user qualifies
    // through a branch in the visibility table or through the logged user's own branch, so the
    // latter shows even without a visibility row.
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa, PA.vlData as dtFechado"
        " from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa join tbgFilial F on F.idFilial = U.idFilial"
        " left join cntParametro PA on PA.idUsuario = U.idPessoa and PA.nmParametro = 'FECHAMENTO DE CAIXA'"
        " where (U.idFilial in (select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :u)"
        "        or U.idFilial = (select S.idFilial from segUsuario S where S.idPessoa = :u))"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa) and (:fil = 0 or U.idFilial = :fil)"
        " and (not :fechados or PA.vlData is not null)"
        " order by 2, 3, 1"));
    q.bind(QStringLiteral("u"), idUsuario);
    q.bind(QStringLiteral("fa"), idFilialAdm);
    q.bind(QStringLiteral("fil"), idFilial);
    q.bind(QStringLiteral("fechados"), somenteFechados);
    q.open();
    QList<UsuarioFechamento> r;
    for (q.first(); !q.eof(); q.next()) {
        UsuarioFechamento u;
        u.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        u.nmLogin = q.fieldByName(QStringLiteral("nmLogin")).asString();
        u.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString();
        // A null date must leave dtFechado invalid, because that is how callers recognise an open
        // user.
        if (!q.fieldByName(QStringLiteral("dtFechado")).isNull())
            u.dtFechado = q.fieldByName(QStringLiteral("dtFechado")).asDateTime();
        r << u;
    }
    return r;
}

void GravaFechamento(const QList<QPair<int, bool>> &marcas)
{
    // The two lists are parallel: position n of one belongs to position n of the other. The marks
    // (7, true) and (9, false) give the users 7 and 9 and the text "{t,f}".
    QList<int> usuarios;
    QStringList marcados;
    for (const auto &m : marcas) {
        usuarios << m.first;
        marcados << (m.second ? QStringLiteral("t") : QStringLiteral("f"));
    }
    TAcao::Proc(QStringLiteral("spGravaFechamentoDeCaixa"),
                {{QStringLiteral("idUsuarios"), db::ArrayDeChaves(usuarios)},
                 {QStringLiteral("marcados"), QStringLiteral("{") + marcados.join(QLatin1Char(',')) + QStringLiteral("}")}});
}

} // namespace caixa
