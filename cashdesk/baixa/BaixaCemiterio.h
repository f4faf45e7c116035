#pragma once
#include <QString>

// The cemetery's debts at the desk: the queries of the plot-sale and maintenance pages and of their locate
// dialogs. Interest and fine are computed by the database and come rounded to the cent; the pages show
// them and the settlement charges exactly what is shown.
namespace cashdesk {

// The sale's buyer (`:venda`): flPessoaFisica (true also for a buyer not registered), idContrato,
// idPessoaCompra.
QString SqlCompradorVendaCemiterio();
// The sale with its contract, buyer, addresses, branch and the user's branch flag (`:venda`, `:usuario`).
QString SqlDadosVendaCemiterio();
// The sale's open instalments at `:agora` (`:venda`): value (less its discount when due from today on, or
// due yesterday on a day that was not a business day), vlDesconto, vlJuros, vlMulta, vlTotal, QtVencido.
QString SqlParcelasAbertasVendaCemiterio();
// The sale's paid instalments with the settling user (`:venda`); one without a user row is left out.
QString SqlParcelasPagasVendaCemiterio();

// The cemetery contract with its plan contract, holder, address, branch and the user's branch flag
// (`:contrato`, `:usuario`).
QString SqlDadosContratoCemiterio();
// The contract's open maintenance instalments at `:agora` (`:contrato`); an agreement's carry no interest nor
// fine. dtVencimentoStr is the due month "mm/yyyy".
QString SqlParcelasAbertasManutencao();
// The contract's paid maintenance instalments (`:contrato`), with empty user columns when none settled them.
QString SqlParcelasPagasManutencao();
// Whether the cemetery contract has an active debt agreement.
bool ContratoCemiterioTemAcordo(int idContrato);

// The plot-sale locate dialog's search by "Venda", "Contrato", "Concessionário" or "Contrato Antigo"
// (`:texto`); at most 100 sales, by sale code.
QString SqlLocalizaVendaJazigo(int opcao);
// The cemetery-contract locate dialog's search by "Contrato", "Contrato Antigo", "Contrato do Quorvane"
// or "Pessoa" (`:texto`), by holder name.
QString SqlLocalizaContratoCemiterio(int opcao);

} // namespace cashdesk
