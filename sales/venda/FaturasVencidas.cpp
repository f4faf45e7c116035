/*
 * Rebuilds the lines and totals of a contract's overdue invoices from the services now on the
 * sale. The sale type decides whether anything happens and how many invoices are touched; the
 * services and the count of additional dependants are read once and applied to every invoice
 * chosen. Each invoice loses its old lines, gains one per service and is then rewritten with the
 * new total. The contract's status is changed last, within the same transaction, and the result
 * tells the caller what was done.
 */
#include "sales/venda/FaturasVencidas.h"

#include "billing/faturas/Faturas.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Dinheiro.h"
#include "sales/venda/Venda.h"

#include <stdexcept>

namespace venda {

ResultadoAtualizacao AtualizarFaturasVencidas(const TSessaoUsuario &sessao, int idVenda, db::Connection *c)
{
    ResultadoAtualizacao r;
    db::Connection &conn = c ? *c : *db::mainConnection();
    const int idTipo = db::Volte(QStringLiteral("select idTipoVenda from comVenda where idVenda = :v"),
                                 QStringLiteral("idTipoVenda"), {{QStringLiteral("v"), idVenda}}, 0, &conn)
                           .toInt();
    // A missing sale yields type 0 here, and all three conditions below must hold before anything
    // is written; a limit of zero or less also ends the call with an empty result.
    const TipoVenda tipo = LeTipoVenda(idTipo);
    if (!tipo.flExigeContrato || !tipo.flAtualizaFaturaVencidas || tipo.QtdFaturaAtualizar <= 0)
        return r;

    db::Transaction t(conn);
    // Oldest due date first, with the key breaking ties, so the limit takes the same invoices each
    // time. With a limit of 3 and five overdue, the three oldest are repriced and the two newest
    // stay as they are.
    auto faturas = db::NovaQuery(QStringLiteral(
        "select F.idFatura, F.idContrato, F.idTipoFatura, F.cdReferencia, cast(F.dtVencimento as date) as dtVencimento,"
        "       coalesce(CE.prDesconto, 0) as prDesconto, C.idStatus"
        "  from comVenda V"
        "  join cntContrato C on C.cdContrato = V.cdContrato"
        "  join cntFatura F on F.idContrato = C.idContrato"
        "  left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = V.idConvenioEmpresa"
        " where V.idVenda = :v and F.idTipoFatura = 2 and not F.flExcluida and F.dtPago is null"
        "   and F.dtVencimento < V.dtVenda"
        " order by F.dtVencimento, F.idFatura limit :n"), &conn,
        {{QStringLiteral("v"), idVenda}, {QStringLiteral("n"), tipo.QtdFaturaAtualizar}});
    // Read once and rewound with first() for every invoice.
    auto servicos = db::NovaQuery(QStringLiteral(
        "select S.idServico, coalesce(S.vlServico, 0) as vlServico, coalesce(S.vlDependenteAdicional, 0) as vlDependenteAdicional"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        " where SV.idVenda = :v order by SV.idServicoVenda"), &conn, {{QStringLiteral("v"), idVenda}});
    const int adicionais = db::Volte(QStringLiteral("select count(*) as n from comDependenteVenda"
                                                    " where idVenda = :v and flAdicional and not flExcluido"),
                                     QStringLiteral("n"), {{QStringLiteral("v"), idVenda}}, 0, &conn)
                               .toInt();
    billing::TFaturas engine(sessao, &conn);
    int idContratoReativar = 0;
    for (faturas->first(); !faturas->eof(); faturas->next()) {
        const int idFatura = faturas->fieldByName(QStringLiteral("idFatura")).asInteger();
        const int idTipoFatura = faturas->fieldByName(QStringLiteral("idTipoFatura")).asInteger();
        const QString pr = (idTipoFatura == 2 || idTipoFatura == 20)
            ? faturas->fieldByName(QStringLiteral("prDesconto")).asString() : QStringLiteral("0");
        // The old lines must go before the new ones are added, or the invoice would hold both
        // sets. Throwing here skips the commit below.
        if (!engine.ExcluiServicosDaFatura(idFatura))
            throw std::runtime_error("Erro: \r\rNão foi possível remover os serviços da fatura.");
        util::Dinheiro valor;
        for (servicos->first(); !servicos->eof(); servicos->next()) {
            const util::Dinheiro vl = util::Dinheiro::deVariant(servicos->fieldByName(QStringLiteral("vlServico")).value());
            const util::Dinheiro vlAd =
                util::Dinheiro::deVariant(servicos->fieldByName(QStringLiteral("vlDependenteAdicional")).value());
            engine.GeraServicosDeUmaFatura(servicos->fieldByName(QStringLiteral("idServico")).asInteger(), idFatura, vl);
            // The line above carries only the service's own value; the dependants' share enters
            // the total alone. With 2 additional dependants, a service of 50.00 plus 10.00 per
            // dependant and another of 30.00 plus nothing give 70.00 + 30.00 = 100.00.
            valor += vl + vlAd * adicionais;
        }
        const int idContrato = faturas->fieldByName(QStringLiteral("idContrato")).asInteger();
        const int status = faturas->fieldByName(QStringLiteral("idStatus")).asInteger();
        idContratoReativar = (status == 2 || status == 6) ? idContrato : 0;
        // The gross total and the discount percentage go in separately; nothing is subtracted in
        // this function.
        engine.AlteraFatura(idContrato, idTipoFatura, idFatura, faturas->fieldByName(QStringLiteral("cdReferencia")).asString(),
                            faturas->fieldByName(QStringLiteral("dtVencimento")).asDate(), valor, pr);
        ++r.faturasAtualizadas;
    }
    // Still 0 when no invoice was found or the contract is in another status, so a contract is
    // reactivated only after at least one of its invoices was repriced.
    if (idContratoReativar > 0) {
        db::StoredProc sp(QStringLiteral("SPUcntContrato_MudaStatus"), &conn);
        sp.executa({{QStringLiteral("idContrato"), idContratoReativar}, {QStringLiteral("idStatus"), 1},
                    {QStringLiteral("nmLoginConectado"), sessao.nmLogin},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        r.contratoReativado = true;
    }
    t.commit();
    return r;
}

} // namespace venda
