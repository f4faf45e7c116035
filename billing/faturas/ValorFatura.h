#pragma once
#include "core/ServicosPrograma.h"
// What one month of a plan contract costs: the sum over its services of a price times a head count,
// plus the price of the additional dependants. The sum itself is a plain function over service rows;
// TValorFatura reads the rows and the head counts of a contract.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/util/Dinheiro.h"

namespace db { class Connection; class Query; class StoredProc; }

namespace billing {

using util::Dinheiro;

// Price generation of the catalogue.
enum TTipoValorServico { tvValorAntigo, tvValorAtual, tvValorNovo };

// The mode of the two switches the launches take: the old price wins when both are set.
TTipoValorServico TipoValorDe(bool LancarComValorAntigo, bool LancarComValorNovo);

// Item of the service list handed to the invoice writer.
struct TServico {
    int idServico = 0;
    QDate dtLimiteValorAntigo;
    QDate dtInicioValorNovo;
    bool flTaxaTemporaria = false;
    QString cdRefInicio;
    QString cdRefFim;
};

// One service row of a value computation, with its three price generations.
struct ServicoValor {
    int idServico = 0;
    bool flPorDependente = false;
    bool flCobrancaIndividual = false;
    bool flTaxaTemporaria = false;
    QString cdRefInicio, cdRefFim;
    Dinheiro vlServico[3];                 // by TTipoValorServico
    Dinheiro vlDependenteAdicional[3];

    // The row of the current record of a query with the catalogue's column names; the old and new
    // columns may be missing (zero then).
    static ServicoValor daQuery(const db::Query &q);
};

// A failed run's message in the settings file ("Quorvane", "Erro em dd/MM/yyyy hh:mm:ss"); nothing without one.
void RegistraErroNaConfiguracao(const QString &texto);
// Each list to the procedure's parameter of its name, as one array literal of quoted elements
// (db::ArrayDeTextos: "{"01/2024","63.37"}").
void ParametrosEmArray(db::StoredProc &sp, const QList<QPair<QString, QStringList>> &listas);

// Head counts of one month.
struct Contagens {
    int qtDependentes = 0;                       // living dependants (per-dependant services)
    int qtDepAdicionais = 0;                     // additional dependants charged this month
    std::function<int(int idServico)> qtPessoasDoServico;   // living persons of an individual-plan service
};

// A service's share of the month: its price of the mode times its head count, the additional
// dependants included on the service that carries their price.
struct ParcelaServico {
    int idServico = 0;
    Dinheiro vlUnitario;     // the price of the mode
    Dinheiro valor;
};

struct ValorDoMes {
    Dinheiro total;
    QVector<ParcelaServico> parcelas;     // one per service billed this month, in row order
};

// The month of Vencimento: temporary fees only inside their period (a bad period throws
// std::runtime_error); the additional-dependant price is charged once per contract, at the highest
// additional-dependant price among the services billed this month.
ValorDoMes CalculaValorDoMes(const QVector<ServicoValor> &servicos, const QDate &Vencimento, TTipoValorServico tipo,
                             const Contagens &c);

// The invoice's amounts from the month's gross value: the half price (when asked) and then the
// agreement discount (percentage, half away from zero); the service lines are the shares spread so
// that they add up to the amount due.
struct ValoresDaFatura {
    Dinheiro vlBruto;        // after the half price, before the discount
    Dinheiro vlDesconto;
    Dinheiro vlFatura;       // due: vlBruto - vlDesconto
    QVector<ParcelaServico> linhas;
};
ValoresDaFatura MontaValoresDaFatura(const ValorDoMes &mes, bool meiaMensalidade, const QString &prDesconto);

// prDesconto per cent of Valor ("10", "12,5"; empty is none), half away from zero; throws
// std::runtime_error for a percentage that is no number.
Dinheiro DescontoDe(const Dinheiro &Valor, const QString &prDesconto);

// Additional dependants of a contract as the monthly count sees them.
struct DependenteAdicional {
    QDate dtFalecimento;     // invalid while alive
};
// Those who count for the cycle of a due date: the living, and those who died inside the cycle while
// the cycle's end is not before the due date. Without a cycle nobody counts.
int ContaAdicionaisDoCiclo(const QVector<DependenteAdicional> &adicionais, const QDate &dtIniCiclo,
                           const QDate &dtFimCiclo, const QDate &Vencimento);

// The contract's data the value reads from the database, read once per contract.
class TValorFatura {
public:
    // Dependant rows of the contract: living ones unless ConsideraFalecidos, additional only when asked.
    static int ContaQtdDependentes(int id_Contrato, bool ConsideraFalecidos, bool SomenteAdicionais,
                                   db::Connection *c = nullptr);
    // Additional dependants who count for the cycle of the due date.
    static int ContaQtdDependentesCiclo(int id_Contrato, const QDate &dtVencimento, db::Connection *c = nullptr);
    // Persons linked to one service of the contract (living ones unless ConsideraFalecidos).
    static int ContaQtdClientePlanoIndividual(int id_Contrato, int idServico, bool ConsideraFalecidos,
                                              db::Connection *c = nullptr);

    // Loads the counts of a contract in three reads; contagens() then answers for any due date.
    explicit TValorFatura(int idContrato, db::Connection *c = nullptr);
    // The counts of many contracts in the same three reads, one entry per contract asked for.
    static QHash<int, TValorFatura> DosContratos(const QList<int> &idContratos, db::Connection *c = nullptr);
    // No dependants, persons nor cycle.
    TValorFatura() = default;
    Contagens contagens(const QDate &Vencimento) const;
    // The month for the service rows of a query positioned anywhere (read from its first row on).
    Dinheiro Valor_de_faturas_a_gerar(db::Query &QryValor, const QDate &VencimentoAGerar, bool LancarComValorAntigo,
                                      bool LancarComValorNovo) const;

    // The same sum with the counts given by the caller (the price table's simulation).
    static Dinheiro CalculaValorFaturaADM(db::Query &qryServicos, const QDate &VencimentoAGerar, int qtDependentes,
                                          int qtDepAdicionais, int qtPessoasNoContrato, TTipoValorServico TipoValor);

    // The contract's monthly value today, over all its services, at current or new prices (0 without
    // services); the forecast shown by the contract window and the base of the cancellation fine.
    static Dinheiro CalculaValorFaturas(int idContrato, bool LancarComValorNovo, db::Connection *c = nullptr);

private:
    int m_idContrato = 0;
    int m_qtDependentes = 0;
    QHash<int, int> m_pessoasPorServico;
    QVector<DependenteAdicional> m_adicionais;
    QDate m_iniCiclo, m_fimCiclo;
};

} // namespace billing
