#pragma once
// Booklet printing of plan contracts: the booklet dataset (one page per open monthly invoice of a range,
// with the own barcode), the prior-print checks and the recording of what was printed. The pages are laid
// out first; the booklet rows, the event and the history are written in one transaction that is
// committed only when the print job was accepted or the preview's pages exist.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/db/Query.h"
#include "core/report/RowSource.h"

class TSessaoUsuario;

namespace booklets {

inline constexpr int kOpImprimeCarne = 105030000;          // booklet of one contract
inline constexpr int kOpImprimeIntervaloImpresso = 105030001;  // print months already in another booklet
inline constexpr int kOpImpressaoMultipla = 105280000;     // booklets of several contracts
inline constexpr int kOpImprimeBoleto = 105910000;         // unified boletos
inline constexpr int kOpImpressaoSemHistorico = 109000265; // print contracts without print history
inline constexpr int kOpBoletosPJ = 109000198;             // legal-person boletos by e-mail

inline const char *const kSemFaturasNoPeriodo = "Não há faturas em aberto no período informado.";

// A range of reference months "mm/yyyy": invoices due on or after the first day of the first month and
// before the first day of the month after the last.
struct PeriodoReferencias {
    QDate inicio;   // first day of the first month
    QDate fim;      // first day of the last month
    QDate limite() const { return fim.addMonths(1); }
    QString refInicial() const { return inicio.toString(QStringLiteral("MM/yyyy")); }
    QString refFinal() const { return fim.toString(QStringLiteral("MM/yyyy")); }
};
// "mm/yyyy" to its first day; invalid when the text is no month.
QDate PrimeiroDiaDaReferencia(const QString &ref);

// The contract code typed: digits only (an empty text passes, as the screens always let it).
bool CodigoSoDigitos(const QString &cdContrato);

// The booklet rows of the report: the query's rows with the columns composed in the program (the own
// barcode and the nosso número of the booklet module, the copyright line).
class LinhasDoCarne : public report::RowSource {
public:
    LinhasDoCarne(std::unique_ptr<db::Query> q, const QString &copyright);
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    db::Query &query() { return *m_q; }
    int rowCount() const { return m_q->recordCount(); }
    QVariant valor(int row, const QString &campo) const;
private:
    std::unique_ptr<db::Query> m_q;
    QString m_copyright;
    int m_row = 0;
    std::vector<QStringList> m_extra;   // cdBarras, cdNossoNumero per row
};

// What the booklet dataset is asked for.
struct PedidoCarne {
    QStringList contratos;            // one contract (the single screen) or several, as typed
    PeriodoReferencias periodo;
    bool mensagensPadrao = true;      // the six messages of each contract's company
    QStringList mensagens;            // otherwise these six texts on every page
    bool multiplo = false;            // the multi-contract shape: months interleaved, page counts
};

// The booklet dataset ("frxDBDataset1"): one row per open monthly invoice of the range, ordered by
// contract and due date (multiple: by month, then contract); qtdFaturas counts each contract's pages.
std::unique_ptr<LinhasDoCarne> MontaQryCarne(const PedidoCarne &pedido, const QString &copyright);

// The six standard messages of the company of the contract's branch (empty texts when none).
QStringList MensagensPadrao(const QString &cdContrato);

// ---- prior-print checks: counts the screens turn into their questions
// Open plan invoices of the range whose month already belongs to a booklet recorded for the contract.
int QtdFaturasJaImpressas(const QString &cdContrato, const PeriodoReferencias &p);
// Plan invoices of the range (paid ones too) already placed in a print-shop booklet file.
int QtdFaturasNaGrafica(const QString &cdContrato, const PeriodoReferencias &p);
// The same for invoices that have a boleto.
int QtdBoletosNaGrafica(const QString &cdContrato, const PeriodoReferencias &p);
// A booklet or boleto was printed after the back office attended the contract's latest sale request,
// or the contract did not come from a sale sent to the back office.
bool PossuiHistoricoDeImpressao(const QString &cdContrato);

// ---- recording
struct GravacaoCarne {
    QString cdContrato;
    PeriodoReferencias periodo;
    bool eventoEHistorico = true;     // the single screen writes the event and the history
    QString dsHistorico;              // empty: "IMPRESSÃO DE CARNÊ"
    bool semRemessa = false;          // only invoices not yet in a remittance file (multi-contract screens)
    // Result: the booklet recorded, with its months.
    int idCarne = 0;
    int idContrato = 0;
    QStringList referencias;
};

// Records the booklets of every contract and then runs `saida` (the print) in one transaction on the
// main connection; a contract without open invoices records nothing. Any failure, of a recording or of
// `saida`, takes everything back and propagates. Returns whether anything was recorded.
bool GravaCarnes(const TSessaoUsuario &sessao, std::vector<GravacaoCarne> &carnes, const std::function<void()> &saida);

// A request's booklet or boleto was printed: the contract is marked so that the request lists do not
// print it again.
void MarcaCarneImpressoDaSolicitacao(int idContrato);

} // namespace booklets
