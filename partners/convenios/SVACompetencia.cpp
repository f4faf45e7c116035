/*
 * Checks a month given as text, opens a query that counts contract services per SVA for that
 * month, and writes the open result to a worksheet. The three functions share no state: the caller
 * owns the query and the workbook and passes both in. The sheet builder reads columns dsSVA, vlSVA
 * and qtSVA by name, so the aliases in the SQL and the names read there must change together.
 */
#include "partners/convenios/SVACompetencia.h"

#include "core/db/Query.h"
#include "core/office/Planilha.h"

#include <QDate>
#include <QRegularExpression>

namespace conveniados {

// The pattern fixes the shape and QDate the range: "02/2024" passes, "13/2024" matches the pattern
// but gives no real date, and "2/2024" already fails the pattern.
bool CompetenciaValida(const QString &competencia)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = formato.match(competencia);
    return m.hasMatch() && QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1).isValid();
}

// Counts joined service rows, not distinct contracts: a contract with two services that carry the
// same SVA adds 2 to qtSVA. Grouping is by name and price, so one name sold at two prices gives
// two rows.
void AbreSVAPorCompetencia(db::Query &q, const QString &competencia)
{
    q.close();
    q.setSQL(QStringLiteral(
        "select V.dsSVA, V.vlVendaAtual as vlSVA, count(C.idContrato) as qtSVA"
        "  from cntContrato C"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  join cntServicoContrato SC on SC.idContrato = C.idContrato"
        "  join cntServico S on S.idServico = SC.idServico"
        "  join dwResultadoCompetenciaNovoStatus D on D.idContrato = C.idContrato"
        "  join fisSVAServico L on L.idServico = S.idServico"
        "  join fisSVA V on V.idSVA = L.idSVA"
        " where D.flAtivo and D.cdCompetencia = :competencia and S.flUnico and S.flQuorvane"
        " group by V.dsSVA, V.vlVendaAtual"
        " order by V.dsSVA, V.vlVendaAtual"));
    q.setModoRelatorio(true);
    q.bind(QStringLiteral("competencia"), competencia);
    q.open();
}

// Expects q to be open already. It rewinds with first(), so rows read earlier are written too.
void MontaPlanilhaSVAPorCompetencia(office::PastaDeTrabalho &pasta, const QString &competencia, db::Query &q)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("SVA por Competência"));
    p->setTamanhoPapel(9);
    auto negrito = [&](int linha, int coluna, int tamanho) {
        p->alteraEstilo(linha, coluna, [tamanho](office::EstiloCelula &e) {
            e.negrito = true;
            e.tamanhoFonte = tamanho;
            e.alinhamento = office::EstiloCelula::Esquerda;
        });
    };
    p->escreve(1, 1, QStringLiteral("SVA por Competência"));
    negrito(1, 1, 14);
    p->escreve(2, 1, QStringLiteral("Competência: ") + competencia);
    negrito(2, 1, 11);
    const QStringList titulos{QStringLiteral("Nome do SVA"), QStringLiteral("Vl. Unitario"), QStringLiteral("Quantidade")};
    for (int c = 0; c < titulos.size(); ++c) {
        p->escreve(4, c + 1, titulos.at(c));
        negrito(4, c + 1, 0);
    }
    // An empty result leaves just the title, the competence line and the headings.
    int linha = 5;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        p->escreve(linha, 1, q.value(QStringLiteral("dsSVA")).toString().trimmed());
        p->escreve(linha, 2, q.value(QStringLiteral("vlSVA")).toDouble());
        p->alteraEstilo(linha, 2, [](office::EstiloCelula &e) {
            e.formato = QStringLiteral("\"R$\" 0.00");
            e.alinhamento = office::EstiloCelula::Esquerda;
        });
        p->escreve(linha, 3, q.value(QStringLiteral("qtSVA")).toInt());
    }
    // Widths are fitted last, once all the cells have their content.
    p->autoAjustarColunas();
}

} // namespace conveniados
