#include "sales/venda/ListaVendas.h"

#include "sales/venda/Venda.h"

#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <functional>
#include <stdexcept>

namespace venda {

namespace {
bool TemCuringa(const QString &texto)
{
    return texto.contains(QLatin1Char('%')) || texto.contains(QLatin1Char('_')) || texto.contains(QLatin1Char('\\'));
}

// The sales of one source (coluna = valor: "idUsuarioCadastro" or "idFilial") whose name holds a fragment of one
// or two letters (no wildcard), the first `limite` in name order. The source's first names in order are read
// until the page is full, which is enough when the fragment is common; when the first of them do not fill it,
// the source's sales that hold the piece come from the pieces' index (fnPartesNomeVenda), so a source where the
// fragment is rare or absent is not read whole.
QString SondaFragmentoCurto(const QString &coluna, const QString &valor, const QString &contem, const QString &confere,
                            int limite)
{
    const QString pagina = QString::number(limite);
    // Names read in order before the pieces' index is asked.
    const QString lidas = QString::number(20 * limite);
    const auto emOrdem = [&](const QString &a) {
        return QStringLiteral("select %1.idVenda, %1.nmCliente from (select B.idVenda, B.nmCliente from comVenda B where B.")
                   .arg(a)
               + coluna + QStringLiteral(" = ") + valor + QStringLiteral(" order by B.nmCliente, B.idVenda limit ") + lidas
               + QStringLiteral(") %1 where (%1.nmCliente || '')").arg(a) + contem + confere.arg(a + QStringLiteral(".idVenda"));
    };
    const QString marca = (coluna == QLatin1String("idFilial") ? QStringLiteral("'f'") : QStringLiteral("'u'"))
                          + QStringLiteral(" || ") + valor + QStringLiteral(" || ':' || lower(:texto)");
    return QStringLiteral("(") + emOrdem(QStringLiteral("W")) + QStringLiteral(" order by W.nmCliente, W.idVenda limit ") + pagina
           + QStringLiteral(") union all (select B.idVenda, B.nmCliente from comVenda B"
                            " where public.fnPartesNomeVenda(B.nmCliente, B.idFilial, B.idUsuarioCadastro) @> array[")
           + marca + QStringLiteral("] and B.") + coluna + QStringLiteral(" = ") + valor + QStringLiteral(" and B.nmCliente") + contem
           + confere.arg(QStringLiteral("B.idVenda")) + QStringLiteral(" and (select count(*) from (") + emOrdem(QStringLiteral("X"))
           + QStringLiteral(" limit ") + pagina + QStringLiteral(") Y) < ") + pagina
           + QStringLiteral(" order by B.nmCliente, B.idVenda limit ") + pagina + QStringLiteral(")");
}
} // namespace

ConsultaLista MontaQryVendas(const TSessaoUsuario &sessao, const FiltroLista &f)
{
    ConsultaLista c;
    QString w = QStringLiteral(" where (V.idPessoa is not null or V.cdCPF is not null)"
                               "   and (V.idUsuarioCadastro = :usuario");
    c.params[QStringLiteral("usuario")] = sessao.idUsuario;
    if (sessao.TemPermissao(op::VisibilidadeFilial))
        w += QStringLiteral(" or exists (select 1 from segVisibilidadeFilial SV where SV.idUsuario = :usuario"
                            "                and SV.idFilial = V.idFilial)");
    w += QStringLiteral(")   and V.flExcluida = :excluidas");
    c.params[QStringLiteral("excluidas")] = f.somenteExcluidas;
    if (f.idVenda > 0) {
        w += QStringLiteral(" and V.idVenda = :idVenda");
        c.params[QStringLiteral("idVenda")] = f.idVenda;
    }
    const QString texto = f.texto.trimmed();
    const QString venda = w;   // the sale's own conditions, without the search's
    bool busca = f.localizarPor != lpNenhum && f.idVenda <= 0;
    if (busca) {
        switch (f.localizarPor) {
        case lpCodContrato: {
            bool ok = false;
            const int cd = texto.toInt(&ok);
            if (!ok)
                throw std::invalid_argument("O valor digitado não é válido!");
            w += QStringLiteral(" and V.cdContrato = :cd");
            c.params[QStringLiteral("cd")] = cd;
            break;
        }
        case lpNomeCliente:
            w += QStringLiteral(" and V.nmCliente ilike '%' || :texto || '%'");
            c.params[QStringLiteral("texto")] = texto;
            break;
        case lpCidade:
            w += QStringLiteral(" and V.nmCidade ilike '%' || :texto || '%'");
            c.params[QStringLiteral("texto")] = texto;
            break;
        case lpFilial:   // by pages, below
            c.params[QStringLiteral("texto")] = texto;
            break;
        case lpCodVendaApp:
            w += QStringLiteral(" and V.cdVendaApp = :texto");
            c.params[QStringLiteral("texto")] = texto;
            break;
        default:
            busca = false;
            break;
        }
    }
    // The grid's columns and the key; the rest of a row is read when it is first needed (CompletaLinhasVendas).
    const QString colunas = QStringLiteral("select V.idVenda, V.cdContrato, V.dtVenda, V.dtRegistro, V.nmCliente, V.dsEndereco,"
                                           "       V.nnNumero, V.nmBairro, V.nmCidade, V.nmFilial");
    const QString condicoes = QStringLiteral(" and ") + venda.mid(QStringLiteral(" where ").size());
    const bool porFilial = sessao.TemPermissao(op::VisibilidadeFilial);
    // `chaves` gives each sale found with the column the page is ordered by (`coluna`, then the key): the page's
    // keys are cut first, and only they are read from the view, each by its own probe.
    const auto porChaves = [&](const QString &chaves, const QString &coluna, const char *sentido) {
        const QString ordem = QStringLiteral("%1.") + coluna + QLatin1String(sentido) + QStringLiteral(", %1.idVenda")
                              + QLatin1String(sentido);
        return colunas + QStringLiteral("  from (select Q.idVenda from (") + chaves + QStringLiteral(") Q order by ")
               + ordem.arg(QStringLiteral("Q")) + QStringLiteral(" limit ") + QString::number(c.limite)
               + QStringLiteral(") K cross join lateral (select * from vwcomVenda V where V.idVenda = K.idVenda offset 0) V order by ")
               + ordem.arg(QStringLiteral("V")) + QStringLiteral(" limit ") + QString::number(c.limite);
    };
    if (busca && f.localizarPor == lpFilial) {
        // By pages, latest registered first: each matching branch the user sees gives its latest sales through
        // the index that starts with the branch; the user's own sales of the matching branches it does not see
        // come through the index that starts with the user.
        c.limite = PaginaBuscaVenda * qMax(1, f.paginas);
        const QString limite = QString::number(c.limite);
        const QString ordem = QStringLiteral(" order by V.dtRegistro desc, V.idVenda desc limit ") + limite;
        const QString filiais = QStringLiteral("select F.idFilial from tbgFilial F where F.nmFilial ilike '%' || :texto || '%'");
        const QString vista = QStringLiteral("exists (select 1 from segVisibilidadeFilial SV where SV.idUsuario = :usuario"
                                             " and SV.idFilial = F.idFilial)");
        QString chaves = QStringLiteral("(select V.idVenda, V.dtRegistro from comVenda V where V.idUsuarioCadastro = :usuario"
                                        " and V.idFilial = any(array(") + filiais
                         + (porFilial ? QStringLiteral(" and not ") + vista : QString()) + QStringLiteral("))") + condicoes
                         + ordem + QStringLiteral(")");
        if (porFilial)
            chaves += QStringLiteral(" union all (select V.idVenda, V.dtRegistro from (") + filiais + QStringLiteral(" and ") + vista
                      + QStringLiteral(") F cross join lateral (select V.idVenda, V.dtRegistro from comVenda V where V.idFilial = F.idFilial")
                      + condicoes + ordem + QStringLiteral(") V)");
        c.sql = porChaves(chaves, QStringLiteral("dtRegistro"), " desc");
        return c;
    }
    if (busca && (f.localizarPor == lpNomeCliente || f.localizarPor == lpCidade)) {
        // By pages in name order: each word of the names (or each city) that holds the fragment gives its
        // first sales in name order through its index, and the page is the first of those.
        c.limite = PaginaBuscaVenda * qMax(1, f.paginas);
        const QString limite = QString::number(c.limite);
        // A user restricted to a few sources (its own sales and up to FiliaisPorFonte visible branches) reads
        // each source through an index that starts with it, so the sales of the branches it does not see are
        // never read. A user who sees more branches reads the whole base's index with the sale's conditions as
        // a check: one probe per word instead of one per branch, and its pages fill as fast. The choice is the
        // database's, per search, through a one-time filter on the user's visible branches.
        constexpr int FiliaisPorFonte = 4;
        const QString poucasFiliais =
            QStringLiteral("(select count(*) from (select 1 from segVisibilidadeFilial SV where SV.idUsuario = :usuario limit %1) S) <= %2")
                .arg(FiliaisPorFonte + 1)
                .arg(FiliaisPorFonte);
        // `sonda(coluna, valor)`: one probe restricted to coluna = valor ("idUsuarioCadastro" or "idFilial").
        const auto porFonte = [&](const std::function<QString(const QString &, const QString &)> &sonda) {
            QString s = QStringLiteral("(") + sonda(QStringLiteral("idUsuarioCadastro"), QStringLiteral(":usuario"))
                        + QStringLiteral(")");
            if (porFilial)
                s += QStringLiteral(" union all (select F.idVenda, F.nmCliente from segVisibilidadeFilial SV cross join lateral (")
                     + sonda(QStringLiteral("idFilial"), QStringLiteral("SV.idFilial"))
                     + QStringLiteral(") F where SV.idUsuario = :usuario)");
            return s;
        };
        // The per-source keys, or (with more visible branches than that) the whole base's.
        const auto escolhe = [&](const QString &fontes, const QString &todas) {
            if (!porFilial)
                return fontes;
            return QStringLiteral("select P.idVenda, P.nmCliente from (") + fontes + QStringLiteral(") P where ") + poucasFiliais
                   + QStringLiteral(" union all select T.idVenda, T.nmCliente from (") + todas + QStringLiteral(") T where not ")
                   + poucasFiliais;
        };
        // The sale's conditions checked row by row as a probe's keys are read in order (offset 0 keeps them a
        // check, not a join that would read the whole probe and sort it).
        const QString confere = QStringLiteral(" and exists (select 1 from comVenda V where V.idVenda = %1") + condicoes
                                + QStringLiteral(" offset 0)");
        QString chaves;
        if (f.localizarPor == lpCidade) {
            // The city found holds the fragment: its sales are read through the city's indexes alone.
            chaves = escolhe(
                QStringLiteral("select distinct K.idVenda, K.nmCliente from public.fnCidadesVenda(:texto) C(nmCidade) cross join lateral (")
                    + porFonte([&](const QString &coluna, const QString &valor) {
                          return QStringLiteral("select V.idVenda, V.nmCliente from comVenda V where V.nmCidade = C.nmCidade and V.")
                                 + coluna + QStringLiteral(" = ") + valor + condicoes
                                 + QStringLiteral(" order by V.nmCliente, V.idVenda limit ") + limite;
                      })
                    + QStringLiteral(") K"),
                QStringLiteral("select K.idVenda, K.nmCliente from public.fnCidadesVenda(:texto) C(nmCidade)"
                               " cross join lateral (select V.idVenda, V.nmCliente from comVenda V where V.nmCidade = C.nmCidade%1"
                               "  order by V.nmCliente, V.idVenda limit %2) K")
                    .arg(condicoes, limite));
        } else if (const QString parte = ParteDaBusca(texto); !parte.isEmpty()) {
            // The name is compared on the word's key.
            c.params[QStringLiteral("parte")] = parte;
            chaves = escolhe(
                QStringLiteral("select distinct K.idVenda, K.nmCliente from public.fnPalavrasVenda(:parte) W(dsPalavra) cross join lateral (")
                    + porFonte([&](const QString &coluna, const QString &valor) {
                          return QStringLiteral("select N.idVenda, N.nmCliente from comVendaNomePalavra N where N.dsPalavra = W.dsPalavra and N.")
                                 + coluna + QStringLiteral(" = ") + valor
                                 + QStringLiteral(" and N.nmCliente ilike '%' || :texto || '%'") + confere.arg(QStringLiteral("N.idVenda"))
                                 + QStringLiteral(" order by N.nmCliente, N.idVenda limit ") + limite;
                      })
                    + QStringLiteral(") K"),
                QStringLiteral("select distinct K.idVenda, K.nmCliente from public.fnPalavrasVenda(:parte) W(dsPalavra)"
                               " cross join lateral (select N.idVenda, N.nmCliente from comVendaNomePalavra N where N.dsPalavra = W.dsPalavra"
                               "  and N.nmCliente ilike '%' || :texto || '%'") + confere.arg(QStringLiteral("N.idVenda"))
                    + QStringLiteral("  order by N.nmCliente, N.idVenda limit ") + limite + QStringLiteral(") K"));
        } else {
            // A fragment no word index helps with (under three letters, or a typed wildcard): each source's names
            // in order, through the index that starts with the source, until its page is full; a user who sees
            // more branches reads the whole base's names in order. The names are compared as written out
            // (`|| ''`), so the trigram index, of no use under three letters, is not read whole for them.
            const bool curto = texto.size() <= 2 && !TemCuringa(texto);
            chaves = escolhe(
                QStringLiteral("select distinct K.idVenda, K.nmCliente from (")
                    + porFonte([&](const QString &coluna, const QString &valor) {
                          const QString contem = QStringLiteral(" ilike '%' || :texto || '%'");
                          if (curto)
                              return SondaFragmentoCurto(coluna, valor, contem, confere, c.limite);
                          return QStringLiteral("select B.idVenda, B.nmCliente from comVenda B where B.") + coluna + QStringLiteral(" = ") + valor
                                 + QStringLiteral(" and (B.nmCliente || '')") + contem + confere.arg(QStringLiteral("B.idVenda"))
                                 + QStringLiteral(" order by B.nmCliente, B.idVenda limit ") + limite;
                      })
                    + QStringLiteral(") K"),
                QStringLiteral("select V.idVenda, V.nmCliente from comVenda V where (V.nmCliente || '') ilike '%' || :texto || '%'") + condicoes
                    + QStringLiteral(" order by V.nmCliente, V.idVenda limit ") + limite);
            // One or two letters no word holds: nothing to read.
            if (texto.size() <= 2 && !TemCuringa(texto))
                chaves = QStringLiteral("select G.idVenda, G.nmCliente from (") + chaves
                         + QStringLiteral(") G where exists (select 1 from comVendaPalavraParte P where P.dsParte = lower(:texto))");
        }
        c.sql = porChaves(chaves, QStringLiteral("nmCliente"), "");
        return c;
    }
    c.sql = colunas + QStringLiteral("  from vwcomVenda V") + w + QStringLiteral(" order by V.dtRegistro desc, V.idVenda desc");
    if (!busca)
        c.sql += QStringLiteral(" limit 25");
    return c;
}

QString ParteDaBusca(const QString &texto)
{
    // Typed wildcards match across words: no single word holds such a fragment.
    if (TemCuringa(texto))
        return QString();
    QString parte;
    for (const QString &p : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p.size() > parte.size())
            parte = p;
    // The trigram index needs three letters.
    return parte.size() >= 3 ? parte : QString();
}

QString SqlVendaCompleta()
{
    // A sale has at most one referral row, so the joins keep one row per sale.
    return QStringLiteral("select V.*, VI.idContratoIndicado, CA.cdContrato as ContratoIndicacao,"
                          "       PC.nmPessoa as TitularContratoIndicacao"
                          "  from vwcomVenda V"
                          "  left join comVendaIndicacao VI on VI.idVenda = V.idVenda"
                          "  left join cntContrato CA on CA.idContrato = VI.idContratoIndicado"
                          "  left join vwPessoa PC on PC.idPessoa = CA.idPessoa"
                          " where V.idVenda = :idVenda");
}

void CompletaLinhasVendas(db::Query &lista)
{
    lista.setCompletaLinha([&lista](int row, QStringList &nomes, QVariantList &valores) {
        const QVariant id = lista.cell(row, lista.fieldIndex(QStringLiteral("idVenda")));
        auto q = db::NovaQuery(SqlVendaCompleta(), lista.connection(), {{QStringLiteral("idVenda"), id}});
        if (q->isEmpty())
            throw db::DbError(QStringLiteral("A venda não foi encontrada. Localize-a novamente."));
        for (int c = 0; c < q->fieldCount(); ++c) {
            nomes << q->field(c).name();
            valores << q->field(c).value();
        }
    });
}

} // namespace venda
