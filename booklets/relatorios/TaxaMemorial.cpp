/*
 * Finds the paid lines of three fixed services within a period and lays them out as a formatted
 * sheet with a total. The query comes back already open and ordered, and the sheet builder walks
 * it from the first row, so the caller can pass one straight to the other. Header texts come from
 * the caller; the builder does not know which filters were applied.
 */
#include "booklets/relatorios/TaxaMemorial.h"

#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/util/Dinheiro.h"

namespace memorial {

std::unique_ptr<db::Query> ConsultaTaxaMemorial(const FiltroTaxaMemorial &f)
{
    auto q = std::make_unique<db::Query>();
    // The end date is turned into an exclusive limit one day later, so with dtFim 31 January a
    // payment at 15:00 that day still counts. Each branch filter is switched off by 0 and tests
    // the branch that settled the invoice, not the contract's own. The inner joins drop an invoice
    // lacking a settling branch or user. The service ids repeat ServicosTaxaJazigo from the
    // header, so both must change together.
    q->setSQL(QStringLiteral(
        "select CO.cdContrato, SE.dsServico, FA.cdReferencia, FA.dtVencimento, to_char(FA.dtPago, 'DD/MM/YYYY') as dsPago,"
        "       FA.dtPago, SF.vlPago, U.nmUsuario, FI.nmFilial"
        "  from cntServicoFatura SF"
        "  join cntFatura FA on FA.idFatura = SF.idFatura"
        "  join tbgFilial FI on FI.idFilial = FA.idFilialBaixa"
        "  join vwUsuario U on U.idUsuario = FA.idPessoaBaixa"
        "  join cntContrato CO on CO.idContrato = FA.idContrato"
        "  join cntServico SE on SE.idServico = SF.idServico"
        " where FA.vlPago > 0 and SF.idServico in (1410, 1411, 1412)"
        "   and FA.dtPago >= :ini and FA.dtPago < cast(:fim as date) + 1"
        "   and (cast(:empresa as integer) = 0 or FI.idEmpresa = :empresa)"
        "   and (cast(:adm as integer) = 0 or FI.idFilialAdministrativa = :adm)"
        "   and (cast(:filial as integer) = 0 or FI.idFilial = :filial)"
        " order by FI.nmFilial, FA.dtPago"));
    q->bind(QStringLiteral("ini"), f.dtInicio);
    q->bind(QStringLiteral("fim"), f.dtFim);
    q->bind(QStringLiteral("empresa"), f.idEmpresa);
    q->bind(QStringLiteral("adm"), f.idFilialAdministrativa);
    q->bind(QStringLiteral("filial"), f.idFilial);
    q->open();
    return q;
}

void MontaPlanilhaTaxaMemorial(db::Query &q, const QStringList &cabecalho, office::PastaDeTrabalho &pasta)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Taxa Memorial Solvina"));
    p->setTamanhoPapel(9);
    office::EstiloCelula base;
    base.fonte = QStringLiteral("Tahoma");
    base.alinhamento = office::EstiloCelula::Esquerda;
    // Styles are built by copying, so each one keeps what its source had at that moment; a change
    // to base must come before the copies.
    office::EstiloCelula destaque = base;
    destaque.negrito = true;
    destaque.tamanhoFonte = 12;
    const int estiloBase = p->estiloIndice(base);
    const int estiloDestaque = p->estiloIndice(destaque);
    office::EstiloCelula titulo = destaque;
    titulo.fundo = office::corDoWindows(13553358);
    const int estiloTitulo = p->estiloIndice(titulo);
    office::EstiloCelula data = base;
    data.formato = office::formatoXlsx(QStringLiteral("dd/mm/yyyy"));
    const int estiloData = p->estiloIndice(data);
    office::EstiloCelula moeda = base;
    moeda.formato = office::formatoXlsx(QStringLiteral("R$ ###.##0,00"));
    const int estiloMoeda = p->estiloIndice(moeda);
    office::EstiloCelula total = moeda;
    total.negrito = true;
    total.tamanhoFonte = 12;
    const int estiloTotal = p->estiloIndice(total);

    auto escreve = [p](int l, int c, const QVariant &v, int estilo, bool formula = false) {
        p->escreve(l, c, v, formula);
        p->celulaRef(l, c).estilo = estilo;
    };
    // Rows 1 to 5 each span columns A to C. A list shorter than five leaves the remaining lines
    // empty, because value() tolerates an index out of range.
    for (int i = 0; i < 5; ++i) {
        escreve(i + 1, 1, cabecalho.value(i), estiloDestaque);
        p->mescla(QStringLiteral("A%1:C%1").arg(i + 1));
    }
    const QStringList colunas{QStringLiteral("CONTRATO"), QStringLiteral("SERVIÇO"), QStringLiteral("REFERÊNCIA"),
                              QStringLiteral("VENCIMENTO"), QStringLiteral("PAGAMENTO"), QStringLiteral("VALOR"),
                              QStringLiteral("USUÁRIO"), QStringLiteral("FILIAL")};
    for (int c = 0; c < colunas.size(); ++c)
        escreve(7, c + 1, colunas[c], estiloTitulo);
    // Holds the last row written; it starts on the title row and is raised before each record, so
    // the first record lands on row 8.
    int linha = 7;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        auto texto = [&](const char *campo) { return q.fieldByName(QLatin1String(campo)).asString().trimmed(); };
        escreve(linha, 1, texto("cdContrato"), estiloBase);
        escreve(linha, 2, texto("dsServico"), estiloBase);
        escreve(linha, 3, texto("cdReferencia"), estiloBase);
        escreve(linha, 4, q.fieldByName(QStringLiteral("dtVencimento")).asDate(), estiloData);
        escreve(linha, 5, q.fieldByName(QStringLiteral("dtPago")).asDate(), estiloData);
        // Written as a number rather than text, so that the currency format applies and the SUM
        // formula can add it.
        escreve(linha, 6, util::Dinheiro::deVariant(q.value(QStringLiteral("vlPago"))).paraSql().toDouble(), estiloMoeda);
        escreve(linha, 7, texto("nmUsuario"), estiloBase);
        escreve(linha, 8, texto("nmFilial"), estiloBase);
    }
    // With three records linha ends at 10, so row 11 receives =SUM(F8:F10).
    escreve(linha + 1, 6, QStringLiteral("=SUM(F8:F%1)").arg(linha), estiloTotal, true);
    // Comes last so that the widths take in every cell written above.
    p->autoAjustarColunas();
}

} // namespace memorial
