#pragma once
// PDF batches of the print-shop files: the four batch queries (plan and cemetery, booklet and boleto),
// read a batch of rows at a time, the sizing of a batch in contracts and pages, the order check of the
// rows, the marks of the contracts whose PDF was made, and the lists and counts of the batch screen.
//
// Layout of a batch: its contracts are numbered and cut into groups of K (contracts per page); the rows
// come by group, due year, due month (cemetery: then the reference's month) and contract number as text,
// so that the template places K stubs a page and each stack of the cut sheets is one booklet.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

#include "core/report/RowSource.h"

namespace db { class Query; }
namespace report { class Report; }

namespace booklets::lotepdf {

inline constexpr int kOpGerarPDFGrafica = 106036000;   // the batch screen (both menu entries)
inline constexpr int kOpSalvaSqlDisco = 106036001;     // "SQL SaveToFile" on the batch screen
inline constexpr int kOpEtiquetaCarne = 109000155;     // booklet address labels

inline constexpr int kMaxPaginas = 4004;
inline constexpr int kPaginasCemiterio = 14;           // pages per group of a cemetery file whose name gives none
inline constexpr int kQualidadeImagens = 95;           // JPEG quality of the pictures of an exported batch

inline const char *const kMsgQuantidadeZero = "Quantidade deve ser acima de ZERO!";
inline const char *const kMsgSelecioneArquivo = "Selecione um arquivo!";
inline const char *const kMsgMaximoPaginas = "Quantidade de páginas não pode ser maior do que 4004.";
inline const char *const kMsgMarcar = "Marcar estes contratos informando que o PDF já foi gerado?";
inline const char *const kMsgConcluida = "Operação concluída.";

enum class Variante { CarnePlano, BoletoPlano, CarneCemiterio, BoletoCemiterio };

Variante VarianteDe(bool cemiterio, bool boleto);
inline bool EhCemiterio(Variante v) { return v == Variante::CarneCemiterio || v == Variante::BoletoCemiterio; }
inline bool EhBoleto(Variante v) { return v == Variante::BoletoPlano || v == Variante::BoletoCemiterio; }
// "CA", "BO", "CM", "BM": the kind at positions 1-2 of a print-shop file's name.
QString PrefixoArquivo(Variante v);
// The mark table of plans or cemetery.
QString TabelaPDF(bool cemiterio);
// The template of the variant ("CarnêGrande" for plan booklets of 3 contracts a page).
QString ModeloDoLote(Variante v, int K);
// The name under which the batch query's SQL is dumped.
QString NomeDumpSQL(Variante v);
// Contracts a page: plan booklets take it from the layout, the others have it fixed.
int ContratosPorPagina(Variante v, int kDoLayout);

// Pages per group M of a plan file: the number at positions 7-8 of its name; nullopt when those two
// characters are not a number.
std::optional<int> MesesDoArquivo(const QString &nmArquivo);
// The most instalments a contract of a plan file brings to the batch of the variant: the pages a group of
// the batch fills; 0 when the file brings none.
int ParcelasPorContrato(Variante v, int idArquivo);

// ---- sizing of a batch
struct Quantidades {
    int contratos = 0;
    int paginas = 0;
    bool focoContratos = false;   // the contracts were cut to those without PDF
};
// After a contracts entry: at most the contracts without PDF, a multiple of K unless they are all the file's
// contracts left (the last group then fills its pages in part), M pages per group of K.
Quantidades CalculaPaginas(int contratos, int semPDF, int K, int M);
// After a pages entry: a multiple of M, at most what the contracts without PDF fill.
Quantidades CalculaContratos(int paginas, int semPDF, int K, int M, bool cemiterio);
// The checks before a preview, an export or an order check: the message that stops it, empty when none.
QString ChecaLote(int paginas, int contratos, bool arquivoSelecionado);

// ---- the batch query
struct PedidoLote {
    Variante variante = Variante::CarnePlano;
    int idArquivo = 0;
    int qtdContratos = 0;
    int K = 4;                       // plan booklets only; the others use their own
    bool ordemPorVencimento = false; // plan variants only
    QString copyright;               // the application's title, " - Versão: ", the version
};
struct SqlLote {
    QString sql;           // its last line is the ORDER BY
    QVariantMap params;
    QStringList chaves;    // the row order, unique per row
};
SqlLote MontaSqlLote(const PedidoLote &p);

// The first contract of the batch whose number is longer than its barcode's padding (8 digits; 6 for
// the cemetery), as the message that stops the batch; empty when every number fits.
QString ChecaNumerosDoLote(const PedidoLote &p);

// The rows of a batch as the templates read them, fetched a batch of rows at a time. It keeps the
// contracts of the rows actually read, which are the ones a marking records.
class LinhasDoLote : public report::RowSource {
public:
    explicit LinhasDoLote(const PedidoLote &p, int tamanhoDaLeitura = 500);
    ~LinhasDoLote() override;
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override;
    QVariant value(int col) const override;
    QList<int> contratosLidos() const { return m_ordem; }
    int linhasLidas() const { return m_linhas; }
    const QString &sql() const { return m_sql; }
private:
    std::unique_ptr<report::QueryBatches> m_rows;
    QString m_sql;
    int m_colContrato = -1;
    QSet<int> m_vistos;
    QList<int> m_ordem;
    int m_linhas = 0;
};

// Loads a batch template with its page sized to hold K stubs of its data band, one under the other.
bool CarregaModeloDoLote(report::Report &r, const QString &nome, int K, QString &erro);

// ---- order check
struct LinhaLote {
    int idContrato = 0;
    QString cdContrato;
    QString cdReferencia;
};
// Every row of the batch, in order (contract and reference only).
std::vector<LinhaLote> LeLinhasDoLote(const PedidoLote &p);
// True when `atual` ("mm/yyyy") is the month after `anterior`; false when either is no month.
bool MesSeguinte(const QString &anterior, const QString &atual);

struct Verificacao {
    QString errosOrdem;      // the lines of the order errors
    int registros = 0;       // R
    int esperados = 0;       // E
    QString mensagemOrdem;   // empty when no order error
    QString mensagemContagem;// empty when the rows fill the pages
    bool possuiErros() const { return !mensagemOrdem.isEmpty() || !mensagemContagem.isEmpty(); }
};
// Each stub position must carry the same contract with consecutive months for M rows, and the batch must
// bring M rows per plan contract; a cemetery batch one row fewer per contract than its pages a group
// (on full pages: pages × K - contracts).
Verificacao VerificaOrdem(const std::vector<LinhaLote> &linhas, int K, int M, int paginas, int contratos,
                          bool cemiterio);
// The batch's contract ids in row order, ", " between them.
QString ListaDeContratos(const std::vector<LinhaLote> &linhas);

// ---- marks (each one procedure, author and rights checked on the server)
struct Marcacao {
    int marcados = 0;       // new marks
    int qtdContratos = 0;   // the file's marked contracts now
};
Marcacao MarcaComoImpresso(bool cemiterio, int idArquivo, const QList<int> &contratos);
// Deletes every mark of the file and resets its count; no file (0) deletes nothing.
int DesmarcaArquivo(bool cemiterio, int idArquivo);
// Takes the invoices of the never-printed contracts out of the file; answers how many.
int RemoveDoArquivo(bool cemiterio, int idArquivo);

// ---- lists and counts of the screen
struct FiltroArquivos {
    Variante variante = Variante::CarnePlano;
    int ano = 2024;
    int remessa = 0;           // 0: "TODAS"
    QDate geracaoMinima;
    int idFilial = 0;          // 0: "-- TODAS --"
    int cobranca = 0;          // 0 both, 1 with home collection ("%.C%"), 2 without ("%.S%")
};
std::unique_ptr<db::Query> ListaFiliais(const FiltroArquivos &f);
std::unique_ptr<db::Query> ListaArquivos(const FiltroArquivos &f);
struct Contagem {
    int semPDF = 0;
    int comPDF = 0;
};
// Contracts of a file (idArquivo > 0) or of every file of the filter (0) with and without a mark;
// contaSem / contaCom false leave that count 0 without asking the server.
Contagem ContaContratos(const FiltroArquivos &f, int idArquivo, bool contaSem = true, bool contaCom = true);
// The file's (or every file's) contracts without PDF, leaving out `excluir`.
std::unique_ptr<db::Query> ContratosSemPDF(const FiltroArquivos &f, int idArquivo, const QList<int> &excluir);

// ---- address labels
inline const char *const kMsgContratoInvalido = "Digite somente números no número do contrato!";
struct ContratoEtiqueta {
    int idContrato = 0;
    QString cdContrato, nmTitular, nmFilial;
};
// The contract of the typed number (bound); an empty row (id 0) when none matches; nullopt with `erro`
// when the text is no number.
std::optional<ContratoEtiqueta> BuscaContratoEtiqueta(const QString &cdContrato, QString &erro);
// One row per distinct contract, by contract number.
std::unique_ptr<db::Query> LinhasEtiquetas(const QList<int> &ids);

} // namespace booklets::lotepdf
