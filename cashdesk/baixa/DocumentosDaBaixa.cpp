/*
 * Reads the choices offered when a payment is recorded: forms of payment and banks, each from its
 * own table. Both functions run a fixed query, copy its rows into a list in the query's order and
 * share no state, so they can be called in any order. Without matching rows the list is empty.
 */
#include "cashdesk/baixa/DocumentosDaBaixa.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace cashdesk {

QList<TipoPagamentoDaBaixa> TiposPagamentoDaBaixa()
{
    // The coalesce turns a null idFormaPagamentoAntiga into 0, so null and 0 are both left out and
    // each listed type carries a positive old form.
    auto q = db::NovaQuery(QStringLiteral(
        "select idTipoPagamento, trim(nmTipoPagamento) as nmTipoPagamento, idFormaPagamentoAntiga,"
        " flExigeDadosDeposito, flExigeDadosCartao"
        " from finTipoPagamento"
        " where flExibeNaTelaDeBaixa and coalesce(idFormaPagamentoAntiga, 0) > 0"
        " order by nmTipoPagamento"));
    QList<TipoPagamentoDaBaixa> tipos;
    for (q->first(); !q->eof(); q->next()) {
        TipoPagamentoDaBaixa t;
        t.nmTipoPagamento = q->fieldByName(QStringLiteral("nmTipoPagamento")).asString();
        t.tipo.idTipoPagamento = q->fieldByName(QStringLiteral("idTipoPagamento")).asInteger();
        t.tipo.idFormaPagamentoAntiga = q->fieldByName(QStringLiteral("idFormaPagamentoAntiga")).asInteger();
        t.tipo.flExigeDadosDeposito = q->fieldByName(QStringLiteral("flExigeDadosDeposito")).asBoolean();
        t.tipo.flExigeDadosCartao = q->fieldByName(QStringLiteral("flExigeDadosCartao")).asBoolean();
        tipos.append(t);
    }
    return tipos;
}

QList<BancoDeDeposito> BancosDeDeposito()
{
    auto q = db::NovaQuery(QStringLiteral("select idBanco, trim(nmBanco) as nmBanco from tbgBanco"
                                          " where flExibeNaTelaDeBaixa order by nmBanco"));
    QList<BancoDeDeposito> bancos;
    // The braces fill BancoDeDeposito by position, so these values must follow the struct's field
    // order.
    for (q->first(); !q->eof(); q->next())
        bancos.append({q->fieldByName(QStringLiteral("idBanco")).asInteger(),
                       q->fieldByName(QStringLiteral("nmBanco")).asString()});
    return bancos;
}

} // namespace cashdesk
