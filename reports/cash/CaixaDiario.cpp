/*
 * Produces the daily cash listing in two steps: one function builds the query of paid invoices,
 * the other writes such a result into a spreadsheet. The sheet has a title block, the detail from
 * row 6, a summary per service and a total. Summary and total are formulas over the rows above
 * them, so their ranges depend on how many rows were written. The column names selected by the
 * query are the ones the sheet reads back.
 */
#include "reports/cash/CaixaDiario.h"

#include "core/db/Query.h"
#include "core/office/Planilha.h"

#include <QStringList>

namespace caixa {

// The period is half-open: a payment dated :fim itself is left out. Branch filters of zero or less
// add no condition, but the visible branches limit the result in every case.
db::ConsultaMontada ConsultaDiario(const FiltroDiario &f)
{
    QString s = QStringLiteral(
        "select C.idContrato, trim(C.cdContrato::text) as cdContrato, trim(coalesce(F.dsServicos, ''))::text as dsServicos,"
        " trim(F.cdReferencia)::text as cdReferencia, F.vlPago::numeric as vlPago, F.dtPago"
        " from cntContrato C join vwFaturaComAcordo F on F.idContrato = C.idContrato"
        " where F.dtPago >= cast(:ini as date) and F.dtPago < cast(:fim as date)"
        " and F.idFilialBaixa = any (cast(:vis as integer[]))");
    if (f.idFilialAdm > 0)
        s += QStringLiteral(" and F.idFilialAdmBaixa = :fa");
    if (f.idFilial > 0)
        s += QStringLiteral(" and F.idFilialBaixa = :fil");
    // Choice 1 leaves out references starting with CRT, 2 keeps only those, and other values take
    // both. The coalesce matters for choice 1: a null reference compared with <> gives null, which
    // would drop the row.
    if (f.escolha == 1)
        s += QStringLiteral(" and coalesce(substring(F.cdReferencia from 1 for 3), '') <> 'CRT'");
    else if (f.escolha == 2)
        s += QStringLiteral(" and substring(F.cdReferencia from 1 for 3) = 'CRT'");
    s += QStringLiteral(" order by F.dtPago, C.cdContrato, F.idFatura");
    db::ConsultaMontada c(s);
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .valor(QStringLiteral("fa"), f.idFilialAdm)
        .valor(QStringLiteral("fil"), f.idFilial);
    return c;
}

// Rewinds and reads the query but does not open it. Rows are placed by running counters, so a line
// added to the layout shifts every formula range below it.
void MontaPlanilhaDiaria(office::Planilha &p, db::Query &detalhe, const QString &usuario, const QDate &emissao)
{
    const QString dinheiro = QStringLiteral("\"R$ \"#,##0.00");
    // Sets all five attributes at each call; leaving out the format resets it to empty rather than
    // keeping an earlier one.
    auto estilo = [&p](int l, int c, int tamanho, bool negrito, int alinhamento, const QString &formato = QString()) {
        p.alteraEstilo(l, c, [&](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.tamanhoFonte = tamanho;
            e.negrito = negrito;
            e.alinhamento = alinhamento;
            e.formato = formato;
        });
    };
    const int esq = office::EstiloCelula::Esquerda, dir = office::EstiloCelula::Direita;
    p.setTamanhoPapel(9);
    const double larguras[] = {9, 35, 15, 15, 15};
    for (int c = 1; c <= 5; ++c)
        p.setLarguraColuna(c, larguras[c - 1]);
    p.escreve(1, 1, QStringLiteral("Caixa Diário - Analítico"));
    estilo(1, 1, 14, true, esq);
    p.escreve(2, 1, QStringLiteral("Funerária Lumeira"));
    estilo(2, 1, 10, false, esq);
    p.escreve(1, 6, QStringLiteral("Usuário: ") + usuario);
    estilo(1, 6, 10, true, dir);
    p.escreve(2, 6, QStringLiteral("Emissão: ") + emissao.toString(QStringLiteral("dd/MM/yyyy")));
    estilo(2, 6, 10, true, dir);
    const QStringList titulos = {QStringLiteral("Inscrição"), QStringLiteral("Serviços"), QStringLiteral("Referência"),
                                 QStringLiteral("Valor"), QStringLiteral("Data Pgto")};
    // Column 6 has no heading but gets the style too, as the title block reaches that far.
    for (int c = 1; c <= 6; ++c) {
        if (c <= 5)
            p.escreve(5, c, titulos[c - 1]);
        estilo(5, c, 0, true, esq);
    }

    int linha = 6;
    QStringList servicos;
    for (detalhe.first(); !detalhe.eof(); detalhe.next(), ++linha) {
        const QString ds = detalhe.fieldByName(QStringLiteral("dsServicos")).asString().trimmed();
        // Keeps each service once, in its trimmed form. The same text goes into column B, which is
        // what the summary formulas match on.
        if (!servicos.contains(ds))
            servicos << ds;
        p.escreve(linha, 1, detalhe.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
        estilo(linha, 1, 0, false, esq);
        p.escreve(linha, 2, ds);
        estilo(linha, 2, 0, false, esq);
        p.escreve(linha, 3, detalhe.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
        estilo(linha, 3, 0, false, esq, QStringLiteral("mm/yyyy"));
        // Written as a number, with the currency only in the cell format, so the formulas can add
        // it.
        p.escreve(linha, 4, detalhe.fieldByName(QStringLiteral("vlPago")).asFloat());
        estilo(linha, 4, 0, false, esq, dinheiro);
        p.escreve(linha, 5, detalhe.fieldByName(QStringLiteral("dtPago")).asDateTime().date());
        estilo(linha, 5, 0, false, esq, QStringLiteral("dd/mm/yyyy"));
    }
    // With three detail rows (6 to 8) and two services, n is 9 and ultima 8: the summary headings
    // fall on row 11, the services on 12 and 13, m is 14 and the total sits on row 15.
    const int n = linha;             // first row after the detail
    const int ultima = n - 1;        // last detail row (5 when there is none)
    servicos.sort();
    p.escreve(n + 2, 2, QStringLiteral("SERVIÇOS"));
    estilo(n + 2, 2, 0, true, esq);
    p.escreve(n + 2, 4, QStringLiteral("VALOR"));
    estilo(n + 2, 4, 0, true, dir);
    p.escreve(n + 2, 5, QStringLiteral("QTD. FATURAS"));
    estilo(n + 2, 5, 0, true, dir);
    int r = n + 3;
    for (const QString &ds : servicos) {
        p.escreve(r, 2, ds);
        estilo(r, 2, 0, false, esq);
        // Both %1 take the last detail row and %2 the current summary row, giving
        // =SUMIF(B6:B8,B12,D6:D8) for the first service of that example.
        p.escreve(r, 4, QStringLiteral("=SUMIF(B6:B%1,B%2,D6:D%1)").arg(ultima).arg(r), true);
        estilo(r, 4, 0, false, dir, dinheiro);
        p.escreve(r, 5, QStringLiteral("=COUNTIF(B6:B%1,B%2)").arg(ultima).arg(r), true);
        estilo(r, 5, 0, false, dir);
        ++r;
    }
    const int m = r;                 // first row after the summary
    p.escreve(m + 1, 2, QStringLiteral("TOTAL:"));
    estilo(m + 1, 2, 0, true, esq);
    // Sums the summary rows only, D12:D13 in the example; starting higher would count the detail
    // amounts in the same column again. With no detail the range becomes D9:D8, an empty cell and
    // a text heading, which adds up to zero.
    p.escreve(m + 1, 4, QStringLiteral("=SUM(D%1:D%2)").arg(n + 3).arg(m - 1), true);
    estilo(m + 1, 4, 0, true, dir, dinheiro);
    p.escreve(m + 1, 5, QStringLiteral("=SUM(E%1:E%2)").arg(n + 3).arg(m - 1), true);
    estilo(m + 1, 5, 0, true, dir);
}

} // namespace caixa
