/*
 * Fills the three sheets of the follow-up workbook from one row source and two open queries. Cells
 * go through a small writer that first puts the value and then layers style on it, so the order of
 * calls on one cell matters. The listing is written row by row until its source runs out; then one
 * routine writes both summaries, for counts and for money, with the totals left to spreadsheet
 * formulas. The layout is shared and fixed: title on row 1, filters from row 3, headers on row 10,
 * data from row 11.
 */
#include "backoffice/relatorios/PlanilhaAcompanhamento.h"

#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/RowSource.h"

namespace cpdrel {

namespace {

// Colours are Windows values with red in the lowest byte: 255 is pure red, while 8388608
// (0x800000) is blue at half strength. They pass through office::corDoWindows before reaching a
// style.
constexpr quint32 kCorTitulo = 8388608;      // dark blue
constexpr quint32 kFundoCabecalho = 8454016; // light green
constexpr quint32 kFundoFaixa = 14408151;    // light grey
constexpr quint32 kVermelho = 255;
// Written with the Brazilian separators, point for thousands and comma for decimals;
// office::formatoXlsx converts it at each use.
const char *const kFormatoMoeda = "R$ ###.##0,00";

// The cell writers; each adds to the cell's style as the spreadsheet would.
class Escritor {
public:
    // The writer only borrows the sheet, which must outlive it.
    explicit Escritor(office::Planilha *s) : m_s(s) {}

    // The other cell writers call this first and then change size, weight, fill or format. Left
    // alignment is set for numbers too, since nothing later overrides it.
    void base(int linha, int coluna, const QVariant &valor, bool formula = false)
    {
        m_s->escreve(linha, coluna, valor, formula);
        m_s->alteraEstilo(linha, coluna, [](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = office::EstiloCelula::Esquerda;
        });
    }
    void dado(int linha, int coluna, const QVariant &valor, bool moeda, const QString &formato = QString())
    {
        base(linha, coluna, valor);
        m_s->alteraEstilo(linha, coluna, [&](office::EstiloCelula &e) {
            e.tamanhoFonte = 9;
            // Banding follows the sheet's row number, not the record: the first data row, 11, is
            // grey and row 12 keeps its fill.
            if (linha % 2 == 1)
                e.fundo = office::corDoWindows(kFundoFaixa);
            // Currency takes precedence, so a `formato` passed along with `moeda` is ignored.
            if (moeda)
                e.formato = office::formatoXlsx(QLatin1String(kFormatoMoeda));
            else if (!formato.isEmpty())
                e.formato = formato;
        });
    }
    void formula(int linha, int coluna, const QString &texto, bool moeda)
    {
        // The true flag makes the sheet store the text as a formula rather than as a literal
        // string.
        base(linha, coluna, texto, true);
        m_s->alteraEstilo(linha, coluna, [&](office::EstiloCelula &e) {
            e.tamanhoFonte = 9;
            e.negrito = true;
            if (moeda)
                e.formato = office::formatoXlsx(QLatin1String(kFormatoMoeda));
        });
    }
    void cabecalho(int linha, int coluna, const QString &valor)
    {
        base(linha, coluna, valor);
        m_s->alteraEstilo(linha, coluna, [](office::EstiloCelula &e) {
            e.tamanhoFonte = 10;
            e.negrito = true;
            e.fundo = office::corDoWindows(kFundoCabecalho);
        });
    }
    void faixa(int linha)
    {
        // Even rows are left untouched; odd ones are filled across the eight columns of the
        // summary.
        if (linha % 2 == 0)
            return;
        for (int c = 1; c <= 8; ++c)
            m_s->alteraEstilo(linha, c, [](office::EstiloCelula &e) { e.fundo = office::corDoWindows(kFundoFaixa); });
    }
    void moldura(const QString &titulo, const QStringList &filtros)
    {
        m_s->setTamanhoPapel(9);
        base(1, 1, titulo);
        m_s->alteraEstilo(1, 1, [](office::EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = 14;
            e.corFonte = office::corDoWindows(kCorTitulo);
        });
        // At most four filter lines are written, on rows 3 to 6, which keeps them clear of the
        // header on row 10; further entries are ignored and a shorter list leaves rows blank.
        for (int i = 0; i < filtros.size() && i < 4; ++i) {
            base(3 + i, 1, filtros.at(i));
            m_s->alteraEstilo(3 + i, 1, [](office::EstiloCelula &e) {
                e.negrito = true;
                e.tamanhoFonte = 8;
            });
        }
    }
    office::Planilha *planilha() const { return m_s; }

private:
    office::Planilha *m_s;
};

QString Texto(const QVariant &v)
{
    // Null becomes an empty string, and trimming lets padded database text be compared with
    // literals, as the branch and printing tests do.
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString Texto(const db::Query &q, const QString &campo)
{
    return Texto(q.value(campo));
}

void Resumo(Escritor &w, db::Query &q, bool moeda)
{
    const QStringList cab{QStringLiteral("FILIAL"), QStringLiteral("DIGITADO"), QStringLiteral("ATENDIDA"),
                          QStringLiteral("REJEITADO"), QStringLiteral("AUDITADO"), QStringLiteral("CONCLUÍDO SEM AUDITORIA"),
                          QStringLiteral("PENDENTE IMPRESSÃO"), QStringLiteral("TOTAL FILIAL")};
    for (int c = 0; c < cab.size(); ++c)
        w.cabecalho(10, c + 1, cab.at(c));
    // These names must stay in the same order as headers B to G above, because values are placed
    // by position alone.
    const QStringList colunas = ColunasResumoAcompanhamento();
    int linha = 11;
    QString ultima;
    bool primeira = true;
    // Restarting at the first row makes the result independent of where the query's cursor stood.
    // With no rows, only the header and the grand total are written.
    for (q.first(); !q.eof(); q.next(), ++linha) {
        const QString filial = Texto(q, QStringLiteral("nmFilial"));
        if (primeira || filial != ultima) {
            primeira = false;
            ultima = filial;
            w.faixa(linha);
        }
        w.dado(linha, 1, filial, false);
        for (int c = 0; c < colunas.size(); ++c) {
            // A branch without requests in a status comes as null and is shown as zero, a double
            // for money or a 64-bit integer for counts.
            const QVariant v = q.value(colunas.at(c));
            const QVariant numero = moeda ? QVariant(v.isNull() ? 0.0 : v.toDouble())
                                          : QVariant(v.isNull() ? qlonglong(0) : v.toLongLong());
            w.dado(linha, c + 2, numero, moeda);
        }
        // The sum stops at F on purpose of the layout: column G, the pending printing, overlaps
        // the statuses and would count the same requests twice.
        w.formula(linha, 8, QStringLiteral("=SUM(B%1:F%1)").arg(linha), moeda);
    }
    // One empty row, then the grand total over every row from 11 (the empty one included).
    const int total = linha + 1;
    // With three branches on rows 11 to 13, linha ends at 14 and the total goes on row 15, summing
    // rows 11 to 14. The header style is laid first so that the formulas written next keep its
    // green fill while changing the font size to 9.
    w.cabecalho(total, 1, QStringLiteral("TOTAL GERAL"));
    for (int c = 2; c <= 8; ++c)
        w.cabecalho(total, c, QString());
    for (int c = 2; c <= 8; ++c) {
        // Turns the column number into its letter, 2 into B and 8 into H; this works only up to
        // column 26.
        const QString col(QLatin1Char(char('A' + c - 1)));
        w.formula(total, c, QStringLiteral("=SUM(") + col + QStringLiteral("11:") + col + QString::number(total - 1) + QLatin1Char(')'),
                  moeda);
    }
    w.planilha()->autoAjustarColunas();
}

} // namespace

void MontaPlanilhaAcompanhamento(report::RowSource &analitico, db::Query &resumoQtd, db::Query &resumoValor,
                                 const QStringList &filtros, office::PastaDeTrabalho &pasta)
{
    // Each summary sheet was added before the active one: the last added comes first.
    Escritor valor(pasta.adicionaPlanilha(QStringLiteral("ResumoValor")));
    Escritor qtd(pasta.adicionaPlanilha(QStringLiteral("ResumoQtd")));
    Escritor w(pasta.adicionaPlanilha(QStringLiteral("Analitico")));

    // `filtros` goes unchanged to all three sheets, so their heads differ only in the title.
    w.moldura(QStringLiteral("Acompanhamento Solicitações"), filtros);
    const QStringList cab{QStringLiteral("REGIONAL"), QStringLiteral("FILIAL"), QStringLiteral("DT. ADESÃO"),
                          QStringLiteral("DT. SOLICITAÇÃO"), QStringLiteral("DT. ATENDIMENTO"), QStringLiteral("CONTRATO"),
                          QStringLiteral("TIPO DE SOLICITAÇÃO"), QStringLiteral("USUÁRIO"), QStringLiteral("STATUS"),
                          QStringLiteral("VALOR"), QStringLiteral("IMPRESSÃO"), QStringLiteral("DT. IMPRESSO"),
                          QStringLiteral("DT. ENTREGUE"), QStringLiteral("DOCUMENTO"), QStringLiteral("USUÁRIO ENTREGA"),
                          QStringLiteral("CARGO QUE VENDEU")};
    // Each field stands at the position of its header in `cab`; adding or moving a column means
    // changing both lists, and also the fixed column numbers 3, 4, 5, 6, 10, 11, 12 and 13 used
    // below.
    const QStringList campos{QStringLiteral("nmRegional"), QStringLiteral("nmFilial"), QStringLiteral("dtAdesao"),
                             QStringLiteral("dtSolicitacao"), QStringLiteral("dtAtendida"), QStringLiteral("cdContrato"),
                             QStringLiteral("nmOperacao"), QStringLiteral("nmPessoa"), QStringLiteral("nmStatus"),
                             QStringLiteral("vlServico"), QStringLiteral("nmImpresso"), QStringLiteral("dtImpresso"),
                             QStringLiteral("dtEntregue"), QStringLiteral("nmDocumento"), QStringLiteral("nmUsuarioEntrega"),
                             QStringLiteral("Cargo")};
    for (int c = 0; c < cab.size(); ++c)
        w.cabecalho(10, c + 1, cab.at(c));
    // Dates stay texts (C, D, E, L, M).
    const QList<int> textos{3, 4, 5, 12, 13};
    // Field positions are looked up once here, not by name again for each cell of a listing that
    // may be long.
    QVector<int> indices;
    for (const QString &campo : campos)
        indices << analitico.fieldIndex(campo);
    const int impresso = analitico.fieldIndex(QStringLiteral("nmImpresso"));
    int linha = 11;
    // The rows are asked for in rising order and a failed seek ends the listing, so no row count
    // is needed.
    for (int n = 0; analitico.seek(n); ++n, ++linha) {
        for (int c = 0; c < campos.size(); ++c) {
            const int coluna = c + 1;
            // An absent value in column 10 stays blank, unlike the summaries' zero. A contract in
            // column 6 is written as a number, but a null one falls to the last branch and becomes
            // empty text. The "@" format marks the date columns as text so the spreadsheet keeps
            // them as written.
            const QVariant v = analitico.value(indices.at(c));
            if (coluna == 10)
                w.dado(linha, coluna, v.isNull() ? QVariant() : QVariant(v.toDouble()), true);
            else if (coluna == 6 && !v.isNull())
                w.dado(linha, coluna, v.toLongLong(), false);
            else
                w.dado(linha, coluna, Texto(v), false, textos.contains(coluna) ? QStringLiteral("@") : QString());
        }
        const bool pendente = Texto(analitico.value(impresso)) == QStringLiteral("PENDENTE IMPRESSÃO");
        // This runs after the row's cells are written, and adds only the font colour: red for
        // pending printing, black otherwise.
        w.planilha()->alteraEstilo(linha, 11, [pendente](office::EstiloCelula &e) {
            e.corFonte = office::corDoWindows(pendente ? kVermelho : 0);
        });
    }
    // Widths are fitted last, once the sheet holds all its contents.
    w.planilha()->autoAjustarColunas();

    qtd.moldura(QStringLiteral("Acompanhamento Solicitações - Resumo Por Filial - Qtd. Contrato"), filtros);
    Resumo(qtd, resumoQtd, false);
    valor.moldura(QStringLiteral("Acompanhamento Solicitações - Resumo Por Filial - Total Valor Serviço"), filtros);
    Resumo(valor, resumoValor, true);
}

} // namespace cpdrel
