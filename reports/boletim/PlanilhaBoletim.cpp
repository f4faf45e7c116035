/*
 * Fills the six after-sales sheets of a workbook, one function per sheet, each reading its query
 * from the first row to the end. Each function makes a Folha on its sheet: the constructor writes
 * the title and filter lines, the function writes headings, data and totals through it, and the
 * destructor gives the finished sheet its font, alignment and widths. The row numbers are fixed,
 * with filters in row 3, headings from row 5 and data from row 6 or 7, and the totals' formulas
 * rely on them.
 */
#include "reports/boletim/PlanilhaBoletim.h"

#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/office/Colunas.h"
#include "reports/boletim/Boletim.h"

namespace boletim {

namespace {

using office::EstiloCelula;
using office::Planilha;

// Styling helper around one sheet. It keeps a pointer to the sheet and a reference to the caller's
// Cabecalho, so both must outlive it. Cells written after it is destroyed miss the sheet's font
// and alignment.
class Folha {
public:
    Folha(Planilha *p, const Cabecalho &cab, const QString &titulo) : m_p(p), m_cab(cab)
    {
        m_p->setTamanhoPapel(9);
        m_p->escreve(1, 1, titulo);
        estilo(1, 1, [](EstiloCelula &e) { e.tamanhoFonte = 12; e.negrito = true; });
        const QString textos[] = {cab.periodo, QStringLiteral("Regional:") + cab.regional,
                                  QStringLiteral("Filial Adm:") + cab.filialAdm, QStringLiteral("Filial:") + cab.filial};
        for (int c = 0; c < 4; ++c) {
            m_p->escreve(3, c + 1, textos[c]);
            estilo(3, c + 1, [](EstiloCelula &e) { e.tamanhoFonte = 8; e.negrito = true; e.italico = true; });
        }
    }
    // Runs when a section function returns. It has to come last because the widths must fit the
    // finished text; it sets only font name and alignment, leaving sizes and colours to the cell
    // writers.
    ~Folha()
    {
        // Tahoma and left alignment on every written cell; widths that fit.
        for (int l = 1; l <= m_p->linhas(); ++l)
            for (int c = 1; c <= m_p->colunas(); ++c)
                if (m_p->celula(l, c))
                    m_p->alteraEstilo(l, c, [](EstiloCelula &e) {
                        e.fonte = QStringLiteral("Tahoma");
                        e.alinhamento = EstiloCelula::Esquerda;
                    });
        m_p->autoAjustarColunas();
    }
    void cabecalho(int l, int c, const QString &texto, bool comoTexto = false)
    {
        m_p->escreve(l, c, texto);
        estilo(l, c, [&](EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = 10;
            e.fundo = m_cab.corSistema;
            e.corFonte = Qt::white;
            if (comoTexto)
                e.formato = QStringLiteral("@");
        });
    }
    void conteudo(int l, int c, const QVariant &v)
    {
        m_p->escreve(l, c, v);
        // Shading follows the sheet's row number, not the record's: data starting at row 6 begins
        // shaded, while the interval sheet, starting at row 7, begins white.
        const bool par = l % 2 == 0;
        estilo(l, c, [&](EstiloCelula &e) {
            e.tamanhoFonte = 9;
            e.fundo = par ? office::corDoWindows(14408151) : QColor(Qt::white);
        });
    }
    void rodape(int l, int c, const QVariant &v, bool formula = false)
    {
        m_p->escreve(l, c, v, formula);
        estilo(l, c, [&](EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = 10;
            e.fundo = m_cab.corSistema;
            e.corFonte = Qt::white;
        });
    }
    // A total over the data rows first..n-1 of a column; 0 when the section has no row.
    void soma(int n, int primeira, int c)
    {
        // Without data n equals primeira: for n = 6 the range would run from row 6 back to row 5
        // and take in the total's own cell, a circular reference, so a plain 0 is written.
        if (n <= primeira) {
            rodape(n, c, 0);
            return;
        }
        // For n = 9, primeira = 6 and c = 3 this gives =SUM(C6:C8).
        const QString l = LetraColunaExcel(c);
        rodape(n, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(l).arg(primeira).arg(n - 1), true);
    }
    Planilha *p() { return m_p; }

private:
    void estilo(int l, int c, const std::function<void(EstiloCelula &)> &f) { m_p->alteraEstilo(l, c, f); }
    Planilha *m_p;
    const Cabecalho &m_cab;
};

QString texto(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); }
// A null or non-numeric field gives 0, so the cell holds a number that SUM can add.
qlonglong inteiro(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).value().toLongLong(); }

void resumo(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA POR ") + cab.grupo.toUpper());
    const QStringList h{cab.grupo, QStringLiteral("qt. Solicitação"), QStringLiteral("qt. Atendida"), QStringLiteral("qt. Rejeicão"),
                        QStringLiteral("qt. Rejeicão Corrigida"), QStringLiteral("Rejeição x Atendida")};
    for (int c = 0; c < h.size(); ++c)
        f.cabecalho(5, c + 1, h[c]);
    // l is the next free row: after the loop it is the total row, right below the data, or row 6
    // itself when the query is empty.
    int l = 6;
    for (q.first(); !q.eof(); q.next(), ++l) {
        f.conteudo(l, 1, texto(q, "nmDados"));
        f.conteudo(l, 2, inteiro(q, "QtdSolicitada"));
        f.conteudo(l, 3, inteiro(q, "QtdAtendida"));
        f.conteudo(l, 4, inteiro(q, "QtdRejeitada"));
        f.conteudo(l, 5, inteiro(q, "QtdRejeitadaCorrigida"));
        f.conteudo(l, 6, texto(q, "RejeicaoXAtendida") + QStringLiteral("%"));
    }
    f.rodape(l, 1, QStringLiteral("TOTAIS"));
    for (int c = 2; c <= 5; ++c)
        f.soma(l, 6, c);
    // The rows' ratio on the totals: divided by 1 when nothing was attended.
    f.rodape(l, 6, QStringLiteral("=IF(C%1>0,(D%1+E%1)/C%1,D%1+E%1)*100").arg(l), true);
}

void tipoSolicitacao(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA POR TIPO SOLICITAÇÃO - CPD"));
    const QStringList h{cab.grupo, QStringLiteral("Operação"), QStringLiteral("qt. Solicitação"), QStringLiteral("qt. Atendida"),
                        QStringLiteral("qt. Rejeicão"), QStringLiteral("qt. Rejeicão Corrigida")};
    for (int c = 0; c < h.size(); ++c)
        f.cabecalho(5, c + 1, h[c]);
    int l = 6;
    for (q.first(); !q.eof(); q.next(), ++l) {
        f.conteudo(l, 1, texto(q, "nmDados"));
        f.conteudo(l, 2, texto(q, "nmOperacao"));
        f.conteudo(l, 3, inteiro(q, "QtdSolicitada"));
        f.conteudo(l, 4, inteiro(q, "QtdAtendida"));
        f.conteudo(l, 5, inteiro(q, "QtdRejeitada"));
        f.conteudo(l, 6, inteiro(q, "QtdRejeitadaCorrigida"));
    }
    f.rodape(l, 1, QStringLiteral("TOTAIS"));
    f.rodape(l, 2, QStringLiteral(" "));
    for (int c = 3; c <= 6; ++c)
        f.soma(l, 6, c);
}

void tipoRejeicao(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA POR TIPO REJEIÇÃO - CPD"));
    const QStringList h{cab.grupo, QStringLiteral("Tipo Rejeição"), QStringLiteral("qt. Solicitação"), QStringLiteral("Percentual")};
    for (int c = 0; c < h.size(); ++c)
        f.cabecalho(5, c + 1, h[c]);
    int l = 6;
    for (q.first(); !q.eof(); q.next(), ++l) {
        f.conteudo(l, 1, texto(q, "nmDados"));
        f.conteudo(l, 2, texto(q, "dsTipoRejeicao"));
        f.conteudo(l, 3, inteiro(q, "QTD_Dados"));
        f.conteudo(l, 4, texto(q, "PercentualDados"));
    }
    f.rodape(l, 1, QStringLiteral("TOTAIS"));
    f.rodape(l, 2, QStringLiteral(" "));
    f.soma(l, 6, 3);
    // The shares are written as text and are not summed; the blank only carries the total row's
    // colour on to the last column.
    f.rodape(l, 4, QStringLiteral(" "));
}

void intervalo(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA POR INTERVALO DE ENVIO DE SOLICITAÇÕES - CPD"));
    const QStringList rotulos{QStringLiteral("0 - 2"), QStringLiteral("3 - 5"), QStringLiteral("6 - 8"),
                              QStringLiteral("9 - 15"), QStringLiteral("16 - 30"), QStringLiteral("30 - Acima")};
    f.cabecalho(6, 1, cab.grupo);
    for (int i = 0; i < rotulos.size(); ++i) {
        // Each band takes two columns: band 0 in B and C, band 1 in D and E, band 5 in L and M.
        // The data and total loops use the same 2 + 2 * i.
        const int c = 2 + 2 * i;
        // Formatted as text so that a spreadsheet does not turn a label such as "3 - 5" into a
        // date when the cell is edited.
        f.cabecalho(5, c, rotulos[i], true);
        f.cabecalho(5, c + 1, QString(), true);
        f.p()->mescla(LetraColunaExcel(c) + QStringLiteral("5:") + LetraColunaExcel(c + 1) + QStringLiteral("5"));
        f.cabecalho(6, c, QStringLiteral("Total"));
        f.cabecalho(6, c + 1, QStringLiteral("Percentual"));
    }
    int l = 7;
    for (q.first(); !q.eof(); q.next(), ++l) {
        f.conteudo(l, 1, texto(q, "nmDados"));
        // Faixas() names the query's columns ("00 - 02_T" for the count, "00 - 02_P" for the
        // share), while rotulos holds the captions. Both have six bands in the same order, so a
        // band changed in one must be changed in the other.
        for (int i = 0; i < Faixas().size(); ++i) {
            f.conteudo(l, 2 + 2 * i, q.fieldByName(Faixas()[i] + QStringLiteral("_T")).value().toLongLong());
            // The band's share with two decimals (the query keeps them whole so a group's shares add to 100).
            f.conteudo(l, 3 + 2 * i, QString::number(q.fieldByName(Faixas()[i] + QStringLiteral("_P")).value().toDouble(), 'f', 2));
        }
    }
    f.rodape(l, 1, QStringLiteral("TOTAIS"));
    for (int i = 0; i < rotulos.size(); ++i) {
        f.soma(l, 7, 2 + 2 * i);
        f.rodape(l, 3 + 2 * i, QStringLiteral(" "));
    }
}

void auditoria(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA POR AUDITORIA MOTIVO"));
    f.cabecalho(5, 1, cab.grupo);
    f.cabecalho(5, 2, QStringLiteral("Status"));
    f.cabecalho(5, 3, QStringLiteral("qt. Solicitação"));
    int l = 6;
    for (q.first(); !q.eof(); q.next(), ++l) {
        f.conteudo(l, 1, texto(q, "nmDados"));
        f.conteudo(l, 2, texto(q, "Tipo"));
        f.conteudo(l, 3, inteiro(q, "QTD_Dados"));
    }
    f.rodape(l, 1, QStringLiteral("TOTAIS"));
    f.rodape(l, 2, QStringLiteral(" "));
    f.soma(l, 6, 3);
}

// Days down (rows 7 to 37), a pair of columns per group across, totals in row 38.
void mapa(Planilha *p, const Cabecalho &cab, db::Query &q)
{
    Folha f(p, cab, QStringLiteral("BOLETIM POS VENDA MAPA SOLICITAÇÃO"));
    f.cabecalho(5, 1, QStringLiteral("Dia"));
    f.cabecalho(6, 1, QString());
    f.p()->mescla(QStringLiteral("A5:A6"));
    for (int d = 1; d <= 31; ++d)
        f.cabecalho(6 + d, 1, QString::number(d));
    f.cabecalho(38, 1, QStringLiteral("Totais"));
    // The query must bring a group's rows together: a new pair of columns starts whenever the
    // group differs from the previous row's, so a group met again later would get a second pair.
    QString anterior;
    int c1 = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString grupo = texto(q, "nmDados");
        if (grupo == QLatin1String("VAZIO"))
            continue;
        if (c1 == 0 || grupo != anterior) {
            // The first group goes to B and C, the second to D and E. c1 = 0 means that no pair is
            // open yet, so even an empty group name opens the first one.
            c1 = c1 == 0 ? 2 : c1 + 2;
            const QString l1 = LetraColunaExcel(c1), l2 = LetraColunaExcel(c1 + 1);
            f.cabecalho(5, c1, grupo);
            f.cabecalho(5, c1 + 1, QString());
            f.p()->mescla(l1 + QStringLiteral("5:") + l2 + QStringLiteral("5"));
            f.cabecalho(6, c1, QStringLiteral("Qtd. Solicitação"));
            f.cabecalho(6, c1 + 1, QStringLiteral("Percentual"));
            // The range always covers the 31 day rows, so the total can be written before the
            // group's counts are known; days without a row stay empty and add nothing.
            f.rodape(38, c1, QStringLiteral("=SUM(") + l1 + QStringLiteral("7:") + l1 + QStringLiteral("37)"), true);
            f.rodape(38, c1 + 1, QStringLiteral(" "));
            anterior = grupo;
        }
        // Text that is no number gives 0. Day 0 would overwrite the headings in row 6 and day 32
        // the totals in row 38, so both are skipped, but only after the group has got its columns.
        const int dia = texto(q, "Dia").toInt();
        if (dia < 1 || dia > 31)
            continue;
        f.conteudo(6 + dia, c1, inteiro(q, "QTD_Dados"));
        f.conteudo(6 + dia, c1 + 1, texto(q, "PercentualDados"));
    }
}

} // namespace

QString LetraColunaExcel(int coluna)
{
    return office::LetrasDaColuna(coluna);
}

void PlanilhaPosVenda(office::PastaDeTrabalho &pasta, const Cabecalho &cab, db::Query &tipo, db::Query &tipoSolicitacao,
                      db::Query &tipoRejeicao, db::Query &intervaloEnvio, db::Query &auditoriaMotivo, db::Query &mapaSolicitacoes)
{
    // The tabs from left to right.
    Planilha *pMapa = pasta.adicionaPlanilha(QStringLiteral("Mapa"));
    Planilha *pAuditoria = pasta.adicionaPlanilha(QStringLiteral("AuditoriMotivo"));
    Planilha *pIntervalo = pasta.adicionaPlanilha(QStringLiteral("IntervaloEnvio"));
    Planilha *pRejeicao = pasta.adicionaPlanilha(QStringLiteral("TipoRejeicao"));
    Planilha *pSolicitacao = pasta.adicionaPlanilha(QStringLiteral("TipoSolicitacao"));
    Planilha *pResumo = pasta.adicionaPlanilha(QStringLiteral("Resumo"));
    // All tabs exist before any is filled, so the filling order does not change their order.
    resumo(pResumo, cab, tipo);
    // The parameter of the same name hides the function here, hence the boletim:: in front.
    boletim::tipoSolicitacao(pSolicitacao, cab, tipoSolicitacao);
    boletim::tipoRejeicao(pRejeicao, cab, tipoRejeicao);
    intervalo(pIntervalo, cab, intervaloEnvio);
    auditoria(pAuditoria, cab, auditoriaMotivo);
    mapa(pMapa, cab, mapaSolicitacoes);
}

} // namespace boletim
