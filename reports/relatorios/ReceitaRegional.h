#pragma once
// Revenue by regional without a window: the period labels of a run, the checks before a run (message and
// field), the percentage change, the receipts' query as long rows (group, label, total) with every key and
// date bound, and their pivot into one column per period label plus Total.
#include "core/db/ConsultaMontada.h"
#include "core/report/RowSource.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace office { class PastaDeTrabalho; }

namespace receita {

enum class Fluxo { Diario = 1, Mensal = 2, Anual = 3 };

// "dd/MM/yyyy", "MM/yyyy" or "yyyy" of the date.
QString Rotulo(const QDate &d, Fluxo fluxo);

// The period labels: the chosen period and the same period 12 months before, step by step; with the
// monthly flow and retroactive months, the chosen month and the `qtRetroativo` months before it, in date
// order.
struct Colunas {
    QStringList principal, comparativo;
};
Colunas MontaColunas(const QDate &inicio, const QDate &fim, Fluxo fluxo, bool retroativo = false, int qtRetroativo = 0);

enum class Campo { DataInicial, DataFinal, Comparativo, QtdRetroativo };
struct Falha {
    QString mensagem;
    Campo campo;
};
struct Opcoes {
    QDate inicio, fim;          // invalid when the typed text is no date
    Fluxo fluxo = Fluxo::Diario;
    bool comparativo = false;
    bool retroativo = false;
    int qtRetroativo = 0;
};
// The comparative must cover one day, month or year of the flow.
std::optional<Falha> ValidaComparativo(const Opcoes &o);
// Every check before a run, in order; the first failure.
std::optional<Falha> ValidarCampo(const Opcoes &o);
// The preview runs only without comparative and without retroactive months.
inline bool VisualizarDisponivel(const Opcoes &o) { return !o.comparativo && !o.retroativo; }

// Percentage change from `anterior` to `atual`, four decimal places: 0 when both are zero, 100 from zero,
// -100 to zero.
double CalcularDiferencaPercentual(double atual, double anterior);

// ---- the receipts
enum class Tipo { Regional = 1, TipoFatura = 2, TipoFaturaTipoPagamento = 3 };
struct Filtro {
    Fluxo fluxo = Fluxo::Diario;
    bool porFilialAdm = false;          // "Agrupar Por": Filial Administrativa
    QDate inicio, fim;
    int qtRetroativo = 0;               // months before, each read on the same days
    QList<int> regionais, filiaisAdm, filiais, tiposFatura, tiposPagamento, contas, contratoFilial;
};
// Long rows of the kind: its group columns, Fluxo (the period label) and Total, ordered by the group.
db::ConsultaMontada ConsultaBase(Tipo tipo, const Filtro &f);
// The three kinds in one pass over the period: nnTipo (the kind), every kind's group columns (those of the
// other kinds null), Fluxo and Total.
db::ConsultaMontada ConsultaReceitas(const Filtro &f);
// The group columns of the kind, in order.
QStringList ColunasDoGrupo(Tipo tipo);

struct LinhaLonga {
    QVariantList grupo;
    QString rotulo;
    double total = 0;
};
QVector<LinhaLonga> LeLinhas(db::Query &q, Tipo tipo);
// The rows of ConsultaReceitas split by kind (index 0 regional, 1 invoice type, 2 invoice and payment type).
std::array<QVector<LinhaLonga>, 3> LeLinhasPorTipo(db::Query &q);

// Rows in memory: the group columns, one column per label (null where the group has nothing), then
// `Total` (the row's sum) when asked, then prComparativo when `comparar` (the first label against the
// second).
class TabelaPivot : public report::RowSource {
public:
    TabelaPivot(const QStringList &colunasGrupo, const QStringList &rotulos, const QVector<LinhaLonga> &linhas,
                bool comTotal, bool comparar = false);
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    QStringList fieldNames() override { return m_colunas; }
    int linhas() const { return m_dados.size(); }
    const QStringList &colunas() const { return m_colunas; }
    QVariant valor(int row, const QString &coluna) const;
private:
    QStringList m_colunas;
    QVector<QVariantList> m_dados;
    int m_row = 0;
};

} // namespace receita

namespace receita {

// ---- the first screen: one total per group, the accounts' postings added
// "Relatorio": idRegional, nmRegional, cdCor, nmFilialAdministrativa, Total (receipts plus postings).
db::ConsultaMontada ConsultaAntigaRegional(const Filtro &f);
// "ResumoTipoFatura": nmTipoFatura, Total; each chosen account one more line beside the invoice types.
db::ConsultaMontada ConsultaAntigaTipoFatura(const Filtro &f);
// "ResumoTipoFaturaTipoPagamento": idTipoFatura, nmTipoFatura, idTipoPagamento, nmTipoPagamento, soma, pgmt,
// Total (the documents' shares already left the cash lines: soma is Total, pgmt 0).
db::ConsultaMontada ConsultaAntigaTipoPagamento(const Filtro &f);

// ---- the 2021 promotion's coupons
struct FiltroCupom {
    QDate inicio, fim;
    QList<int> regionais, tiposFatura, tiposPagamento;
    int idFilialAdm = 0, idFilial = 0;
};
// "frxDBDataset1": cdContrato, nmPessoa, nmFilial, cdReferencia, nmTipoPagamento.
db::ConsultaMontada ConsultaCupom(const FiltroCupom &f);
// The list's order: branch, holder, contract, reference and, last, the payment type; two rows alike in all of
// them are alike in every column.
QStringList ChavesCupom();
// The coupon list a batch of `lote` rows at a time, in that order: a month of coupons never held whole.
std::unique_ptr<report::QueryBatches> LotesCupom(const FiltroCupom &f, int lote = 2000);

} // namespace receita

namespace receita {

// ---- the workbook
struct CabecalhoPlanilha {
    QString nmTipoFaturas, nmRegionais, nmFiliaisAdm, nmFiliais;   // joined names or the "all" texts
    QString fluxo, dataInicial, dataFinal;                           // as shown on the screen
    bool porFilialAdm = false;
    Opcoes opcoes;
};
// Sheets "Regional Filial", "Tipo Fatura" and "Forma Pagamento" of the three pivots (built without Total,
// with prComparativo when comparing): the header in rows 1 to 8, headings in row 11, one row per record
// from row 12, and the totals row with the sums (and the totals' percentage when comparing).
void MontaExcel(office::PastaDeTrabalho &pasta, const CabecalhoPlanilha &c, const TabelaPivot &relatorio,
                const TabelaPivot &tipoFatura, const TabelaPivot &tipoPagamento);

} // namespace receita
