#pragma once
// The sale's invoices before it becomes a contract: the adhesion and effectuation written together, the
// list the services page shows, the sale's boleto (generate, cancel, print) and the payment methods.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "core/SessaoUsuario.h"
#include "core/util/Dinheiro.h"

class TAvisos;
namespace db { class Connection; class Query; }
namespace report { class Report; }

namespace venda {

// Why the adhesion cannot be generated (empty when it can), the step that refused it, and whether the
// payment method must be asked first.
struct VerificacaoAdesao {
    QString erro;
    int etapa = 0;                 // 1 attended, 2 invoice exists, 3 no service, 4 plan/dependants, 5 role, 6 members
    bool perguntaForma = false;
    bool ok() const { return erro.isEmpty(); }
};
VerificacaoAdesao VerificaAdesao(int idVenda, db::Connection *c = nullptr);

struct FormaPagamentoAdesao {
    int idFormaPagamento = 0;
    QString nmFormaPagamento;
};
// The methods offered for a pre-contract (flPreContrato, not deactivated), by name.
QList<FormaPagamentoAdesao> FormasPagamentoPreContrato();

// One linked invoice of the sale, as the services page lists it.
struct FaturaDaVenda {
    int idFatura = 0;
    int idTipoFatura = 0;
    QString cdReferencia;
    util::Dinheiro vlFatura;
    QDate dtVencimento;
    bool pago = false;
    util::Dinheiro vlPago;
    QDateTime dtPago;
    QString nmUsuarioBaixa, nmFilialBaixa, nmFormaPagamento, BancoBoleto, nnNossoNumero;
};
QList<FaturaDaVenda> FaturasDaVenda(int idVenda, db::Connection *c = nullptr);

struct ResultadoAdesao {
    int idFaturaAdesao = 0;
    util::Dinheiro vlAdesao;
    int idFaturaEfetivacao = 0;    // 0 when the database wrote none
    bool boletoContratoCancelado = false;
};

// What the sale's holder is for a boleto: the payer keeps the branch's street.
struct TitularBoleto {
    QString nmCliente;
    QString cdCPFCNPJ;             // digits
    bool flPessoaFisica = true;
};

class TFaturamentoVenda {
public:
    explicit TFaturamentoVenda(const TSessaoUsuario &sessao, db::Connection *c = nullptr);

    // Adhesion, repricing of the contract's overdue invoices, the cancellation of the boleto of the
    // contract's open invoice of the month after the sale, and the effectuation: one transaction. A refusal
    // throws db::ProcedimentoRecusado (its text is the reason) and leaves nothing.
    ResultadoAdesao GeraAdesao(int idVenda, int idFormaPagamento);

    // The sale's boleto: the server picks the invoice and checks the rules under the sale's lock, the
    // dispatcher makes it in the same transaction. False with the text to show in `erro`.
    bool GeraBoleto(int idVenda, const TitularBoleto &titular, QString &erro);
    // The document check of the holder (natural: CPF, legal: CNPJ); empty when valid.
    static QString ErroDocumento(const TitularBoleto &titular);
    // Cancels the sale's current boleto (the oldest due date). False with the reason in `erro`.
    bool CancelaBoleto(int idVenda, QString &erro);
    // Whether the sale has a current boleto.
    bool TemBoleto(int idVenda);

    // The printable rows of the sale's current boleto (the holder's name and document type).
    std::unique_ptr<db::Query> MontaQryBoletoRegistrado(int idVenda);
    // Lays the boleto out on `r` (template BoletoUnificado), marks it printed and writes history 9 of the
    // sale's number, all in one transaction, only when a boleto exists; then runs `saida` inside it.
    // False with the reason in `erro` ("Boleto inexistente ou cancelado!" when none).
    bool ImprimeBoleto(int idVenda, report::Report &r, QString &erro, const std::function<void()> &saida = {});

private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

} // namespace venda
