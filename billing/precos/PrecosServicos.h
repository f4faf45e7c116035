#pragma once
// The catalogue's price generations: the workbook of service prices (export and import), the yearly
// shift of the generations and the old-price limit date.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/util/Dinheiro.h"

namespace db { class Connection; class Query; }
namespace office { class PastaDeTrabalho; struct PlanilhaLida; }

namespace billing {

// Operation codes of the price screens and actions.
constexpr int kOpAtualizarServicos = 104275000;
constexpr int kOpAtualizarCreditos = 104283000;
constexpr int kOpImportaExportaServicos = 106060231;
constexpr int kOpExportarPrecos = 109000268;
constexpr int kOpImportarPrecos = 109000269;
constexpr int kOpTabelaDePrecos = 192700001;

// The twelve columns of the price workbook, in order; the last nine are the prices.
const QStringList &ColunasPlanilhaDePrecos();

// The nine prices of one service, in the workbook's order.
struct PrecosDoServico {
    int idServico = 0;
    util::Dinheiro valores[9];
};

// Reads and checks the whole sheet before anything is written: the header (the first column whose name
// differs gives "Formato de planilha inválido! Coluna 'nome' ausente."), then every row from the second:
// a whole-number service key and nine prices that are numbers of at most two decimals, none empty and
// none negative. Rows left wholly empty are skipped. False with the message of the first fault.
bool LePlanilhaDePrecos(const office::PlanilhaLida &planilha, QVector<PrecosDoServico> &saida, QString &erro);

// Writes the prices through the price procedure, all in one transaction: a refusal takes every row back.
void GravaPrecos(const QVector<PrecosDoServico> &precos, db::Connection *c = nullptr);

// The nine columns of the SVA export: key, description, contracts, then the three costs and the three
// sale prices.
const QStringList &ColunasPlanilhaSVA();

// A sheet of the query's rows under the given column names: a key, a description, a count, then amounts
// (numbers with two decimals). The query must have those columns.
void PreenchePlanilhaDeValores(db::Query &qry, office::PastaDeTrabalho &pasta, const QString &nomePlanilha,
                               const QStringList &colunas);
// The price workbook's sheet: the twelve columns of ColunasPlanilhaDePrecos.
void PreenchePlanilhaDePrecos(db::Query &qry, office::PastaDeTrabalho &pasta);

// Shifts the prices of the services (old <- current <- new) in one transaction. A price whose new
// generation equals the current one is left as it is, so shifting twice never loses the old prices.
void AtualizaValores(const QList<int> &idServicos, db::Connection *c = nullptr);
// Shifts the credits of the service and service-order rows (old <- current <- new) in one transaction.
void AtualizaCreditos(const QList<int> &idServicosTipoOS, db::Connection *c = nullptr);
// Sets the old-price limit date of the services in one transaction.
void AtualizaLimiteValorAntigo(const QList<int> &idServicos, const QDate &limite, db::Connection *c = nullptr);

} // namespace billing
