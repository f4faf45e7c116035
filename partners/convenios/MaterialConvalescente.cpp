/*
 * Finds material that is in stock or out on loan and turns each result into two lines of display
 * text. CartoesMaterial assembles the SQL from the filter, adding the loan half when days were
 * chosen, and copies the rows into TCartaoMaterial values. LinhaQuantidade and LinhaValor then
 * format such a value without touching the database. The Tipo text set in the SQL is what
 * LinhaValor tests, so the two must change together.
 */
#include "partners/convenios/MaterialConvalescente.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QLocale>
#include <algorithm>

namespace convenios {

QList<TCartaoMaterial> CartoesMaterial(const TFiltroMaterial &f)
{
    // An empty array switches its condition off. The same text is appended to both halves of the
    // union, so both must keep the aliases L and E.
    const QString filtros = QStringLiteral(
        "   and (cardinality(:locais::integer[]) = 0 or L.idLocal = any(:locais::integer[]))"
        "   and (cardinality(:tipos::integer[]) = 0 or L.idTipoLocal = any(:tipos::integer[]))"
        "   and (cardinality(:itens::integer[]) = 0 or E.idItem = any(:itens::integer[]))");
    // This half names the columns for the whole union, and its typed null keeps Dias an integer
    // beside the day counts of the loans.
    QString sql = QStringLiteral(
        "select E.idItem, trim(E.nmItem) as nmItem, trim(F.nmFilial) || ' - ' || trim(L.nmLocal) as nmLocal,"
        "       IL.qtEstoque as Quantidade, IL.idItemLocal, coalesce(IL.vlLocacao, 0) as vlLocacao, 'Em Estoque' as Tipo,"
        "       null::integer as Dias"
        "  from estItemLocal IL join estItem E on E.idItem = IL.idItem join estLocal L on L.idLocal = IL.idLocal"
        "  left join tbgFilial F on F.idFilial = L.idFilial"
        " where E.idTipoItem = 4 and not E.flDesativado and not IL.flDesativado and IL.qtEstoque > 0") + filtros;
    // Dias is the due date minus today, negative when late. With :dias = 7, a unit due in 5 days
    // is kept and one due in 9 is not; one 3 days late (-3) also passes, unless semAtrasadas asks
    // for a due date of today or later.
    if (!f.dias.isEmpty())
        sql += QStringLiteral(
            " union "
            "select E.idItem, trim(E.nmItem), trim(F.nmFilial) || ' - ' || trim(L.nmLocal), M.qtMovimento, IL.idItemLocal,"
            "       coalesce(IL.vlLocacao, 0), 'A Retornar', (R.dtValidade::date - current_date)"
            "  from cnvLocacao R join estMovimento M on M.idMovimento = R.idMovimento"
            "  join estItemLocal IL on IL.idItem = M.idItem and IL.idLocal = M.idLocal"
            "  join estItem E on E.idItem = IL.idItem join estLocal L on L.idLocal = IL.idLocal"
            "  left join tbgFilial F on F.idFilial = L.idFilial"
            " where E.idTipoItem = 4 and not E.flDesativado and not IL.flDesativado and R.dtDevolucao is null"
            "   and R.dtValidade::date - current_date <= :dias"
            "   and (not :semAtrasadas or R.dtValidade::date >= current_date)") + filtros;
    // Within the same item and place, 'A Retornar' sorts before 'Em Estoque', and loans follow by
    // days left.
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(") X order by nmItem, nmLocal, Tipo, Dias");
    db::Query q;
    q.setSQL(sql);
    q.bind(QStringLiteral("locais"), db::ArrayDeChaves(f.locais));
    q.bind(QStringLiteral("tipos"), db::ArrayDeChaves(f.tiposLocal));
    q.bind(QStringLiteral("itens"), db::ArrayDeChaves(f.itens));
    // These two names exist in the SQL just when the loan half was added, so the condition must
    // match the one above. It also ensures that min_element has an element to return: 30, 7 and 15
    // give 7.
    if (!f.dias.isEmpty()) {
        q.bind(QStringLiteral("dias"), *std::min_element(f.dias.begin(), f.dias.end()));
        q.bind(QStringLiteral("semAtrasadas"), f.semAtrasadas);
    }
    q.open();
    QList<TCartaoMaterial> r;
    for (q.first(); !q.eof(); q.next()) {
        TCartaoMaterial c;
        c.idItemLocal = q.fieldByName(QStringLiteral("idItemLocal")).asInteger();
        c.nmItem = q.fieldByName(QStringLiteral("nmItem")).asString();
        c.nmLocal = q.fieldByName(QStringLiteral("nmLocal")).asString();
        c.Tipo = q.fieldByName(QStringLiteral("Tipo")).asString();
        c.Quantidade = q.fieldByName(QStringLiteral("Quantidade")).asFloat();
        c.vlLocacao = q.fieldByName(QStringLiteral("vlLocacao")).asFloat();
        // Stock rows leave Dias as a null QVariant, which keeps them distinct from a loan due
        // today, whose value is 0.
        if (!q.fieldByName(QStringLiteral("Dias")).isNull())
            c.Dias = q.fieldByName(QStringLiteral("Dias")).asInteger();
        r.append(c);
    }
    return r;
}

// Up to 15 significant digits without trailing zeros, in Brazilian notation: 2.0 shows as "2" and
// 2.5 as "2,5".
QString LinhaQuantidade(const TCartaoMaterial &c)
{
    return QStringLiteral("Quantidade: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.Quantidade, 'g', 15)
           + QStringLiteral("      Local: ") + c.nmLocal;
}

// The amount has two decimals in Brazilian notation, so 1234.5 reads "1.234,50". Dias is read just
// for 'A Retornar' (5 gives "A Retornar em 5 dias."); another Tipo is shown as it is.
QString LinhaValor(const TCartaoMaterial &c)
{
    const QString valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.vlLocacao, 'f', 2);
    return QStringLiteral("Valor para locação: R$ ") + valor + QStringLiteral("        ")
           + (c.Tipo == QLatin1String("A Retornar") ? QStringLiteral("A Retornar em ") + c.Dias.toString() + QStringLiteral(" dias.")
                                                    : c.Tipo);
}

} // namespace convenios
