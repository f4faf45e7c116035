#pragma once
// The global launch's engine: writes the monthly invoices of one contract at a time for a run over
// many contracts, with the switches the launch screen sets, and asks the boleto dispatcher for the
// boletos of the new or rewritten invoices. What it reads of the contracts comes in a few statements
// per block of contracts (Prepara); each contract's months and lines go to the database in one call.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

#include "banking/regras/PagadorBoleto.h"
#include "billing/faturas/ValorFatura.h"

namespace db { class Connection; class Query; class StoredProc; }

namespace billing {

// Service group of the employees' plan: its contracts get boletos only when asked.
constexpr int kVevevFuncionario = 6;

class TLancamentoGlobal {
public:
    explicit TLancamentoGlobal(db::Connection *c = nullptr);
    ~TLancamentoGlobal();

    bool LancaBoleto = false;
    bool NovasEmpresas_AjustaValor = false;    // every month's value is the import table's vlPago
    bool Padrao_AjustaValor = false;           // adds the contract's vlAjustePadrao
    bool Padrao_SoBoletoNaoAjustaValor = false; // unpaid invoices keep value and lines; only boletos
    bool flVevevFuncionario = false;           // the contract's last service row is of group 6
    bool LancaBoletoFuncionario = false;
    bool LancarComValorNovo = false;
    bool LancamentoPublico = false;
    int idBancoPadraoBoleto = 0;               // 0 or less: each contract's own bank
    QString LoginLancamento;                   // the run's name, recorded with every invoice
    bool HackAdesao = false;                   // adhesion taken as 01/01/2020
    bool PermiteLancarAntesDaAdesao = false;   // the user's right that lifts the adhesion limit

    // Reads what GeraFaturas needs of these contracts (services, invoices, head counts, boletos) in a
    // few statements. GeraFaturas reads a contract not prepared on its own.
    void Prepara(const QList<int> &idContratos);

    // One month to write: a new invoice (idFatura 0) or an existing unpaid one, rewritten or only
    // given a boleto.
    struct MesDoLancamento {
        int idFatura = 0;
        QString cdReferencia;
        QDate dtVencimento;
        Dinheiro vlFatura;
        bool altera = true;
        bool boleto = false;
        QVector<QPair<int, Dinheiro>> linhas;     // service and value
    };
    // What the launch writes for one contract, with the payer its boletos need.
    struct LancamentoContrato {
        int idContrato = 0;
        int idTipoFatura = 0;
        QVector<MesDoLancamento> meses;
        int idBanco = 0;
        banking::PagadorBoleto pagador;
    };

    // Writes the contract's monthly invoices from DataIni's month to DataFim's month and, when the
    // boleto condition holds, their boletos. False when the contract query has no row. Errors (a
    // refusal of the procedure included) are raised; the caller owns the transaction.
    bool GeraFaturas(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim, bool AposUltimaPaga,
                     bool NaoRelancarBoletos, bool LancarBoletosContratosQueNaoGeram);
    // The two halves of GeraFaturas: the months of a contract, computed from what Prepara read (false
    // when the contract query has no row), and the writing of the months of one or more contracts in one
    // call followed by their boletos. A failed write raises and leaves it to the caller's transaction.
    bool MontaLancamento(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                         bool AposUltimaPaga, bool NaoRelancarBoletos, bool LancarBoletosContratosQueNaoGeram,
                         LancamentoContrato &Lancamento);
    void GravaLancamentos(const QVector<LancamentoContrato> &Lancamentos);

    // Totals of the engine's life.
    int faturasInseridas() const { return m_inseridas; }
    int faturasAlteradas() const { return m_alteradas; }
    int boletosPedidos() const { return m_boletos; }

    struct Fatura {
        int idFatura = 0;
        QString cdReferencia;
        bool paga = false;
        int qtBoletosVivos = 0;
    };
    struct Contrato {
        QDateTime dtAdesao;
        int ddVencimento = 0;
        banking::PagadorBoleto pagador;       // the holder at the billing address, the contract's branch
        int idBancoContratoFilial = 0;
        Dinheiro vlAjustePadrao;
        Dinheiro vlFatura_NovaEmpresa;
        int idVevevUltimo = 0;
        QVector<ServicoValor> servicos;
        QVector<Fatura> faturas;              // plan invoices, in key order
        int qtDependentes = 0;
        QVector<DependenteAdicional> adicionais;
        QDate dtIniCiclo, dtFimCiclo;
        QHash<int, int> pessoasPorServico;
        QString ultimaReferenciaPaga;
        int qtVendasAdesao = 0;
    };

private:
    // Runs one of Prepara's statements over the block's contracts (`params` holds :ids and any other
    // value it takes), saving its text under `diagnostico` when named, and hands each row to `linha`
    // with its contract's entry. A row of a contract without an entry is skipped, or starts the entry.
    enum class SemEntrada { Pula, Cria };
    template <typename Linha>
    void LeDosContratos(db::Query &q, const QString &sql, const QVariantMap &params, const QString &diagnostico,
                        SemEntrada semEntrada, Linha &&linha);

    db::Connection *m_conn;
    std::unique_ptr<db::StoredProc> m_spGrava;
    QHash<int, Contrato> m_contratos;
    // Switches the prepared rows depend on.
    bool m_prepHack = false, m_prepNovas = false;
    int m_prepBanco = 0;
    int m_inseridas = 0, m_alteradas = 0, m_boletos = 0;
};

} // namespace billing
