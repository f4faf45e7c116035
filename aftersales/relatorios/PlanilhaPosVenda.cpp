/*
 * Lays out an after-sales audit query as a worksheet with one block per branch.
 * MontaPlanilhaAtendimentos walks the cursor once: the outer loop opens a block and the inner loop
 * consumes records while the branch name stays the same, adding up the totals that close it. A
 * single row counter runs through both loops, so each step must leave it on the next free row.
 * MaiusculasAZ prepares the answers shown in the question columns.
 */
#include "aftersales/relatorios/PlanilhaPosVenda.h"

#include "core/db/Query.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

namespace aftersales {

// Only the 26 unaccented letters are shifted ('b' is 98 - 97 + 65 = 66, 'B'); accented ones stay
// as they are, so "Não" becomes "NãO".
QString MaiusculasAZ(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

// The query must already be open and ordered by nmLocal, because a block ends when the name
// changes; unordered records would split one branch into several blocks. An empty result leaves
// just the five title rows.
void MontaPlanilhaAtendimentos(db::Query &q, const CabecalhoPlanilhaPosVenda &c, office::PastaDeTrabalho &pasta)
{
    office::Planilha *s = pasta.adicionaPlanilha(QStringLiteral("Analitico"));
    s->setTamanhoPapel(9);      // A4
    const QColor branco(Qt::white), preto(Qt::black), vermelho(255, 0, 0);
    // Every cell in Tahoma, aligned left.
    auto tahoma = [s](int linha, int coluna) {
        s->alteraEstilo(linha, coluna, [](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Tahoma");
            e.alinhamento = office::EstiloCelula::Esquerda;
        });
    };
    auto titulo = [&](int linha, const QString &texto, bool grande) {
        s->escreve(linha, 1, texto);
        tahoma(linha, 1);
        if (grande)
            s->alteraEstilo(linha, 1, [](office::EstiloCelula &e) {
                e.negrito = true;
                e.tamanhoFonte = 14;
            });
    };
    titulo(1, QStringLiteral("Pós Venda - Analítico"), true);
    titulo(2, QStringLiteral("Vendas: De ") + c.vendaDe + QStringLiteral(" até ") + c.vendaAte, false);
    titulo(3, QStringLiteral("Regional: ") + c.regional, false);
    titulo(4, QStringLiteral("Filial Administrativa: ") + c.filialAdm, false);
    titulo(5, QStringLiteral("Filial ") + c.filial, false);

    auto t = [&](const QString &campo) { return q.fieldByName(campo).asString().trimmed(); };
    // Row 6 stays blank under the titles. With three records, the first branch uses row 7 for its
    // name, 8 for headings, 9 to 11 for records and 12 for totals, and the next branch starts at
    // 14.
    int linha = 7;
    q.first();
    while (!q.eof()) {
        // Copied before the cursor moves, since the inner loop compares each later record with it.
        const QString local = t(QStringLiteral("nmLocal"));
        // The branch's title row and the headings.
        for (int col = 1; col <= 10; ++col) {
            office::AddCabecalhoExcel(linha, col, col == 1 ? QVariant(local) : QVariant(QString()), s, branco,
                                      c.corSistema, false, 12, true, false);
            tahoma(linha, col);
        }
        ++linha;
        QStringList cab{QStringLiteral("Contrato"), QStringLiteral("Finalizado"), QStringLiteral("Atendente"),
                        QStringLiteral("Obs. Operador")};
        // Question headings come from the branch's first record, so they must be read before the
        // inner loop advances. With the four fixed columns they make up the ten used throughout.
        for (int n = 1; n <= 6; ++n)
            cab << t(QStringLiteral("dsPergunta%1").arg(n));
        for (int col = 1; col <= cab.size(); ++col) {
            office::AddCabecalhoExcel(linha, col, cab.at(col - 1), s, preto, branco, false, 10, true, false);
            tahoma(linha, col);
        }
        ++linha;
        int registros = 0, sim = 0, nao = 0;
        // End of data is tested before the field is read. The cursor and the row advance together,
        // leaving linha on the totals row.
        for (; !q.eof() && t(QStringLiteral("nmLocal")) == local; q.next(), ++linha) {
            ++registros;
            // The totals add the query's own qtSim and qtNao columns; they are not counted from
            // the answers printed below.
            sim += q.fieldByName(QStringLiteral("qtSim")).asInteger();
            nao += q.fieldByName(QStringLiteral("qtNao")).asInteger();
            const QStringList dados{t(QStringLiteral("cdContrato")), t(QStringLiteral("dtFinalizado")),
                                    t(QStringLiteral("nmUsuario")), t(QStringLiteral("dsObsAuditoria"))};
            for (int col = 1; col <= dados.size(); ++col) {
                office::AddConteudoExcel(linha, col, dados.at(col - 1), false, s, true, false);
                tahoma(linha, col);
            }
            for (int n = 1; n <= 6; ++n) {
                const QString resp = q.fieldByName(QStringLiteral("dsResposta%1").arg(n)).asString();
                const QString obs = q.fieldByName(QStringLiteral("obs%1").arg(n)).asString();
                // Answer and remark share a cell: "Sim" with "ok" gives "SIM", a line break and
                // "ok". A remark without an answer still starts on the second line, and the cell
                // is blank only when both are empty.
                const QString texto = resp.isEmpty() && obs.isEmpty()
                                          ? QString()
                                          : MaiusculasAZ(resp) + QStringLiteral("\r\n") + obs;
                office::AddConteudoExcel(linha, 4 + n, texto, false, s, true, false);
                tahoma(linha, 4 + n);
                // Compares the answer as read, before capitals are applied. Anything other than
                // exactly "Sim" is red, including a remark with no answer.
                const bool ehSim = resp == QStringLiteral("Sim");
                s->alteraEstilo(linha, 4 + n, [&](office::EstiloCelula &e) { e.corFonte = ehSim ? preto : vermelho; });
            }
        }
        const QStringList totais{QStringLiteral("TOTAIS"), QStringLiteral("Registros: %1").arg(registros),
                                 QStringLiteral("Sim: %1").arg(sim), QStringLiteral("Não: %1").arg(nao)};
        // All ten columns are written so the coloured band spans the table, though only the first
        // four carry text.
        for (int col = 1; col <= 10; ++col) {
            office::AddRodapeExcel(linha, col, col <= totais.size() ? totais.at(col - 1) : QString(), false, false, s,
                                   branco, c.corSistema);
            tahoma(linha, col);
        }
        linha += 2;     // one empty row before the next branch
    }
    // Runs once at the end, when the contents of every branch are in place to be measured.
    s->autoAjustarColunas();
}

} // namespace aftersales
