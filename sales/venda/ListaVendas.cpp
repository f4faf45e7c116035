#include "sales/venda/ListaVendas.h"

#include "sales/venda/Venda.h"

#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <stdexcept>

namespace venda {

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
        case lpFilial:
            w += QStringLiteral(" and V.nmFilial ilike '%' || :texto || '%'");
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
    c.sql = QStringLiteral("select V.idVenda, V.cdContrato, V.dtVenda, V.dtRegistro, V.nmCliente, V.dsEndereco, V.nnNumero,"
                           "       V.nmBairro, V.nmCidade, V.nmFilial"
                           "  from vwcomVenda V")
            + w + QStringLiteral(" order by V.dtRegistro desc, V.idVenda desc");
    if (!busca)
        c.sql += QStringLiteral(" limit 25");
    return c;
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
