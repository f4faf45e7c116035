/*
 * Builds the SQL for rejected back-office requests and lays the results out as a workbook of three
 * sheets. FamiliasSolicitacao writes one select per request family and joins them;
 * rejeicoesDoPeriodoCPD wraps that text in a common table expression, adds joins and filters, and
 * leaves the columns, grouping and order to the three Abre functions. MontaPlanilhaRejeicoesCPD
 * walks the opened queries and writes through FolhaRejeicoesCPD, which keeps no row position, so
 * its callers pass the row numbers. The detail and the summary must arrive ordered by their group
 * column, because a title is written whenever that value changes.
 */
#include "backoffice/relatorios/RelatorioRejeicoesCPD.h"

#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"

#include <QColor>

namespace backoffice {

namespace {

using ConsultaRejeicoesCPD = db::ConsultaMontada;

// The first commercial manager, sales supervisor and sales technician of a hierarchy source. `fonte` is a
// FROM item giving idFuncionario, idTipoCargo and idCargo; `recorded` hierarchies also need the employee's
// payroll row, so a position whose employee has none counts as missing.
QString posicoesHierarquiaCPD(const QString &fonte, bool comFolha)
{
    // The payroll join sits inside the lateral, ahead of its limit 1, so an employee without a
    // payroll row is passed over and the next one is tried: if 12 and 15 both hold the position
    // and only 15 has a payroll row, 15 is taken.
    const QString folha = comFolha ? QStringLiteral(" join dbFolha.folFuncionario FF on FF.idFuncionario = H.idFuncionario")
                                   : QString();
    // The left join on true keeps the request when nobody holds the position, with a null id, and
    // limit 1 keeps several holders from multiplying the request's row. Being lateral, the source
    // may refer to tables joined before it, so this text must follow the joins of V, SC or VA that
    // the source names.
    const auto uma = [&](const QString &alias, const QString &condicao) {
        return QStringLiteral(" left join lateral (select H.idFuncionario from %1 H%2 where %3"
                              " order by H.idFuncionario limit 1) %4 on true")
            .arg(fonte, folha, condicao, alias);
    };
    // The aliases GR, SU and TV are the ones the shared column list in FamiliasSolicitacao reads.
    // The three conditions are tested independently, so one employee can fill more than one
    // position.
    return uma(QStringLiteral("GR"), QStringLiteral("H.idTipoCargo = 5")) +
           uma(QStringLiteral("SU"), QStringLiteral("H.idTipoCargo in (3, 4)")) +
           uma(QStringLiteral("TV"), QStringLiteral("H.idCargo = 266"));
}

} // namespace

// The three selects must keep the same columns in the same places. A union takes its column names
// from the first select, which is why only the sale family names nnFamilia and the others give a
// bare 2 or 3; a new column has to be added to all three at the same position.
QString FamiliasSolicitacao(const AncoraFamilias &a)
{
    const QString comuns = QStringLiteral(", GR.idFuncionario as idGecom, SU.idFuncionario as idSucre, TV.idFuncionario as idTecnico");
    // Used by the contract and add-on families only; the sale family passes the seller's name on
    // as it is, null included.
    const QString outras = QStringLiteral("coalesce(FU.nmFuncionario, 'OUTRAS SOLICITAÇÕES')");
    // An empty condition gives no where clause at all, so the add-on family, which always needs
    // its own test on kind 10, has to choose between starting a where and extending this one.
    const QString onde = a.condicao.isEmpty() ? QString() : QStringLiteral(" where ") + a.condicao;
    // With the left join a contract request whose seller is not in the payroll view stays, with a
    // null name that becomes 'OUTRAS SOLICITAÇÕES'; with the plain join the request drops out.
    const QString vendedorContrato = a.vendedorOpcionalNoContrato ? QStringLiteral(" left join") : QStringLiteral(" join");

    // Sales: the request's sale, not deleted, its seller and the hierarchy recorded for it.
    const QString venda =
        QStringLiteral("select %1S.idSolicitacao, S.idOperacao, 1 as nnFamilia, V.cdContrato::integer as cdContrato,"
                       " %2 as idFilial, V.idFuncionario, FU.nmFuncionario::varchar(150) as nmFuncionario%3"
                       " from %4"
                       " join cpdOperacao O on O.idOperacao = S.idOperacao and not O.flSolicitacao"
                       " join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida"
                       " join dbFolha.vwUltimaCarreiraFuncionario FU on FU.idFuncionario = V.idFuncionario")
            .arg(a.colunas, a.filialDaSolicitacao ? QStringLiteral("S.idFilial") : QStringLiteral("V.idFilial"), comuns,
                 a.origem) +
        posicoesHierarquiaCPD(QStringLiteral("(select HV.idFuncionario, HV.idTipoCargo, HV.idCargo from vwHistoricoHierarquiaVenda HV"
                                " where HV.idVenda = V.idVenda)"),
                 true) +
        onde;

    // Contract requests other than add-ons: the contract's main-plan row gives the seller, whose current
    // hierarchy is used.
    const QString contrato =
        QStringLiteral("select %1S.idSolicitacao, S.idOperacao, 2, C.cdContrato::integer,"
                       " %2, SC.idFuncionario, %3%4"
                       " from %5"
                       " join cpdOperacao O on O.idOperacao = S.idOperacao and O.flSolicitacao and S.idOperacao <> 10"
                       " join cntContrato C on C.idContrato = S.idContrato"
                       " join lateral (select X.idFuncionario from cntServicoContrato X"
                       "                join cntServico SV on SV.idServico = X.idServico and SV.flUnico"
                       "               where X.idContrato = C.idContrato order by X.idServicoContrato limit 1) SC on true"
                       "%6 dbFolha.vwUltimaCarreiraFuncionario FU on FU.idFuncionario = SC.idFuncionario")
            .arg(a.colunas, a.filialDaSolicitacao ? QStringLiteral("S.idFilial") : QStringLiteral("C.idFilial"), outras,
                 comuns, a.origem, vendedorContrato) +
        posicoesHierarquiaCPD(QStringLiteral("fnHierarquiaFuncionario(SC.idFuncionario)"), false) + onde;

    // Add-ons: the first service the request adds gives the seller and the hierarchy recorded for it.
    const QString aditivo =
        QStringLiteral("select %1S.idSolicitacao, S.idOperacao, 3, C.cdContrato::integer,"
                       " %2, VA.idFuncionario, %3%4"
                       " from %5"
                       " join cntContrato C on C.idContrato = S.idContrato"
                       " join lateral (select X.idCpdAditivo, X.idFuncionario from vwVendaAditivo X"
                       "               where X.idSolicitacao = S.idSolicitacao order by X.idCpdAditivo limit 1) VA on true"
                       " join dbFolha.vwUltimaCarreiraFuncionario FU on FU.idFuncionario = VA.idFuncionario")
            .arg(a.colunas, a.filialDaSolicitacao ? QStringLiteral("S.idFilial") : QStringLiteral("C.idFilial"), outras,
                 comuns, a.origem) +
        posicoesHierarquiaCPD(QStringLiteral("(select HA.idFuncionario, HA.idTipoCargo, HA.idCargo from vwHistoricoHierarquiaAditivo HA"
                                " where HA.idCPDAditivo = VA.idCpdAditivo)"),
                 true) +
        (onde.isEmpty() ? QStringLiteral(" where S.idOperacao = 10") : onde + QStringLiteral(" and S.idOperacao = 10"));

    // "union all" removes no duplicates, so a request must not match two families: the contract
    // select shuts out kind 10 and the add-on select takes nothing else, while flSolicitacao parts
    // sales from contract requests.
    return venda + QStringLiteral(" union all ") + contrato + QStringLiteral(" union all ") + aditivo;
}

QString SqlTiposRejeicao()
{
    return QStringLiteral("select idTipoRejeicao as id, dsTipoRejeicao as nome from cpdTipoRejeicao order by dsTipoRejeicao");
}

QString SqlTiposSolicitacao()
{
    return QStringLiteral("select idOperacao as id, nmOperacao as nome from cpdOperacao order by nmOperacao");
}

namespace {

// The rejections of the period with their family's data, the request kind, the type and the branch, every
// filter applied once over them.
ConsultaRejeicoesCPD rejeicoesDoPeriodoCPD(const FiltroRejeicoesCPD &f, const QString &colunas, bool somenteVendas)
{
    // Both flags of the anchor stay false here, so the branch is that of the sale or the contract,
    // and a contract request needs its seller in the payroll view to be reported.
    AncoraFamilias a;
    // The list is put directly before S.idSolicitacao in each select, so it must end with a comma.
    // The outer query then reads these columns through X.
    a.colunas = QStringLiteral("R.idRejeicao, R.dtRejeitada, R.dtRetificada, R.dsRejeicao, R.idTipoRejeicao, ");
    a.origem = QStringLiteral("cpdRejeicao R join cpdSolicitacao S on S.idSolicitacao = R.idSolicitacao");
    // This condition is copied into each of the three selects, so :ini and :fim occur three times
    // in the final text. The window is half open: a rejection exactly at :fim is left out.
    a.condicao = QStringLiteral("R.dtRejeitada >= :ini and R.dtRejeitada < :fim");
    // The two flags switch a test off without changing the SQL: with :vendas false the first
    // bracket is true for every row, with :vendas true only nnFamilia 1 passes. The join on
    // segVisibilidadeFilial is an inner one, so rejections of branches the user has no row for
    // disappear, whatever the other filters say.
    return ConsultaRejeicoesCPD(QStringLiteral("with familias as (") + FamiliasSolicitacao(a) + QStringLiteral(")"
                    " select ") + colunas + QStringLiteral(
                    " from familias X"
                    " join cpdOperacao O on O.idOperacao = X.idOperacao"
                    " join cpdTipoRejeicao T on T.idTipoRejeicao = X.idTipoRejeicao"
                    " join tbgFilial F on F.idFilial = X.idFilial"
                    " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
                    " where (:vendas = false or X.nnFamilia = 1)"
                    " and (:pendentes = false or X.dtRetificada is null)"))
        .periodo(f.inicio, f.fim)
        .valor(QStringLiteral("usuario"), f.idUsuario)
        .valor(QStringLiteral("vendas"), somenteVendas)
        .valor(QStringLiteral("pendentes"), f.somentePendentes)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .lista(QStringLiteral("X.idTipoRejeicao"), QStringLiteral("tipos"), f.tiposRejeicao)
        .lista(QStringLiteral("X.idOperacao"), QStringLiteral("ops"), f.operacoes)
        .chave(QStringLiteral("X.idGecom"), QStringLiteral("gecom"), f.idGecom)
        .chave(QStringLiteral("X.idSucre"), QStringLiteral("sucre"), f.idSucre)
        .chave(QStringLiteral("X.idTecnico"), QStringLiteral("tecnico"), f.idTecnico);
}

} // namespace

// Branch comes first in the order because the workbook starts a new group at each change of
// branch. The rejection id comes last, so that rejections with the same time keep a fixed order.
void AbreDetalheRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f)
{
    // dtRejeitada goes out as a time value, which the workbook formats itself, while dtRetificada
    // is already text and stays null for a rejection not corrected yet.
    rejeicoesDoPeriodoCPD(f, QStringLiteral("X.dtRejeitada, X.cdContrato, trim(X.nmFuncionario) as nmFuncionario, trim(O.nmOperacao) as nmOperacao,"
                                " trim(T.dsTipoRejeicao) as dsTipoRejeicao, X.dsRejeicao, trim(F.nmFilial) as nmFilial,"
                                " to_char(X.dtRetificada, 'DD/MM/YYYY') as dtRetificada"),
              false)
        .abre(q, QStringLiteral(" order by trim(F.nmFilial), X.dtRejeitada, X.idRejeicao"));
}

void AbreResumoRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f)
{
    // count(X.dtRetificada) skips nulls, so it counts the corrected rejections: of 5 rejections
    // with 2 corrected, Quantidade is 5, QtdAtendida 2 and QtdPendente 3. Ordering by the type
    // first keeps each type's branches together for the grouped sheet.
    rejeicoesDoPeriodoCPD(f, QStringLiteral("trim(T.dsTipoRejeicao) as dsTipoRejeicao, trim(F.nmFilial) as nmFilial, count(*) as Quantidade,"
                                " count(X.dtRetificada) as QtdAtendida, count(*) - count(X.dtRetificada) as QtdPendente"),
              false)
        .abre(q, QStringLiteral(" group by trim(T.dsTipoRejeicao), trim(F.nmFilial) order by 1, 2"));
}

// Passing true limits the rows to the sale family, so contract and add-on rejections do not count
// for a seller here, although the summary does count them.
void AbreRankingRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f)
{
    // One row per seller (two sellers of the same name stay apart).
    rejeicoesDoPeriodoCPD(f, QStringLiteral("trim(X.nmFuncionario) as nmFuncionario, count(*) as Qtd, count(X.dtRetificada) as qtdAtendida,"
                                " count(*) - count(X.dtRetificada) as qtdPendente"),
              true)
        .abre(q, QStringLiteral(" group by X.idFuncionario, trim(X.nmFuncionario) order by Qtd desc, nmFuncionario"));
}

// ---------------------------------------------------------------- workbook

namespace {

constexpr quint32 kCinzaCabecalhoRejeicoes = 13553358;

// Writes one sheet in a fixed look. Construct it first, then write the rows, and call termina
// last, since it only restyles cells that already exist.
class FolhaRejeicoesCPD {
public:
    // The title takes row 1 and the filter lines run from row 2, so four lines end on row 5. The
    // ranking header is written on row 7 and the first group title on row 8, so a filter list
    // longer than five lines would run into the ranking header.
    FolhaRejeicoesCPD(office::Planilha *p, const QString &titulo, const QStringList &filtro) : s(p)
    {
        s->setTamanhoPapel(9);
        office::AddCabecalhoExcel(1, 1, titulo, s, QColor(), QColor(), false, 14, true, false);
        for (int i = 0; i < filtro.size(); ++i)
            s->escreve(2 + i, 1, filtro.at(i));
    }
    void grupo(int linha, const QString &texto) { office::AddCabecalhoExcel(linha, 1, texto, s, QColor(), QColor(), false, 14, true, false); }
    void cabecalho(int linha, const QStringList &titulos)
    {
        // List positions count from 0 and sheet columns from 1, hence c + 1, here and in the row
        // and total writers.
        for (int c = 0; c < titulos.size(); ++c)
            office::AddCabecalhoExcel(linha, c + 1, titulos.at(c), s, QColor(), office::corDoWindows(kCinzaCabecalhoRejeicoes), false, 12,
                                      true, false);
    }
    void linha(int linha, const QVariantList &valores)
    {
        // Values are written with the type they have in the list, so counts passed as integers are
        // not turned into text here.
        for (int c = 0; c < valores.size(); ++c)
            s->escreve(linha, c + 1, valores.at(c));
    }
    void total(int linha, const QVariantList &valores)
    {
        for (int c = 0; c < valores.size(); ++c)
            office::AddCabecalhoExcel(linha, c + 1, valores.at(c), s, QColor(), QColor(), false, 14, true, false);
    }
    // Tahoma, left aligned, on every written cell; then the widths.
    void termina()
    {
        // Cells never written are skipped. Numbers are left aligned too, as the loop makes no
        // difference between headers, text and counts.
        for (int l = 1; l <= s->linhas(); ++l)
            for (int c = 1; c <= s->colunas(); ++c)
                if (s->celula(l, c))
                    s->alteraEstilo(l, c, [](office::EstiloCelula &e) {
                        e.fonte = QStringLiteral("Tahoma");
                        e.alinhamento = office::EstiloCelula::Esquerda;
                    });
        s->autoAjustarColunas();
    }
    // Borrowed: the class never deletes the sheet, which must outlive it.
    office::Planilha *s;
};

QString textoRejeicaoCPD(db::Query &q, const char *campo) { return q.fieldByName(QLatin1String(campo)).asString().trimmed(); }
// A null or non-numeric value converts to 0, so it adds nothing to the totals.
qint64 numeroRejeicaoCPD(db::Query &q, const char *campo) { return q.fieldByName(QLatin1String(campo)).value().toLongLong(); }

// Rows grouped by one column: a bold title two rows below the last, the header under it, then the rows.
// Returns the last row written.
template <class Linha>
int agrupadoRejeicoesCPD(FolhaRejeicoesCPD &folha, db::Query &q, const char *campoGrupo, const QStringList &cabecalho, Linha linhaDe)
{
    // Starting at 6 puts the first title on row 8, its header on 9 and its rows from 10. If that
    // group has three rows they end on 12, and the next title falls on 14 with one blank row
    // between. An empty query writes nothing and returns 6.
    int linha = 6;
    // Without this flag a first group with a blank name would equal the initial empty text and its
    // rows would get neither title nor header.
    bool primeiro = true;
    QString grupo;
    for (q.first(); !q.eof(); q.next()) {
        const QString g = textoRejeicaoCPD(q, campoGrupo);
        // Only neighbouring rows are compared, so a group whose rows are not adjacent would be
        // given a second title.
        if (primeiro || g != grupo) {
            primeiro = false;
            grupo = g;
            // The step of two also applies to the first group; it is what leaves the blank row
            // above each title.
            linha += 2;
            folha.grupo(linha, g);
            folha.cabecalho(++linha, cabecalho);
        }
        // linhaDe is called once per row, which lets the caller add up totals inside it.
        folha.linha(++linha, linhaDe(q));
    }
    return linha;
}

} // namespace

void MontaPlanilhaRejeicoesCPD(db::Query &detalhe, db::Query &resumo, db::Query &ranking, const QStringList &linhasFiltro,
                               office::PastaDeTrabalho &pasta)
{
    // The sheets in the order the user finds them: the detail, the ranking, the summary.
    FolhaRejeicoesCPD rej(pasta.adicionaPlanilha(QStringLiteral("Rejeições CPD")), QStringLiteral("Rejeições CPD"), linhasFiltro);
    FolhaRejeicoesCPD rank(pasta.adicionaPlanilha(QStringLiteral("Ranking")), QStringLiteral("Ranking"), linhasFiltro);
    FolhaRejeicoesCPD res(pasta.adicionaPlanilha(QStringLiteral("Resumo Sintético")), QStringLiteral("Resumo Sintético"), linhasFiltro);

    // The branch is already the group title, so the rows leave it out. The values below must
    // follow the order of these headings, as the two lists are matched by position alone.
    agrupadoRejeicoesCPD(rej, detalhe, "nmFilial",
             {QStringLiteral("Data Rejeição"), QStringLiteral("Data Correção"), QStringLiteral("Contrato"),
              QStringLiteral("Funcionário"), QStringLiteral("Tipo Solicitação"), QStringLiteral("Tipo Rejeição"),
              QStringLiteral("Observação")},
             [](db::Query &q) {
                 const QDateTime quando = q.fieldByName(QStringLiteral("dtRejeitada")).value().toDateTime();
                 return QVariantList{quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), textoRejeicaoCPD(q, "dtRetificada"),
                                     textoRejeicaoCPD(q, "cdContrato"), textoRejeicaoCPD(q, "nmFuncionario"), textoRejeicaoCPD(q, "nmOperacao"),
                                     textoRejeicaoCPD(q, "dsTipoRejeicao"), textoRejeicaoCPD(q, "dsRejeicao")};
             });
    rej.termina();

    // The row function below captures these by reference and adds to them while the rows are
    // written, so they hold the totals only after agrupadoRejeicoesCPD has returned.
    qint64 qtd = 0, atendida = 0, pendente = 0;
    int linha = agrupadoRejeicoesCPD(res, resumo, "dsTipoRejeicao",
                         {QStringLiteral("Filial"), QStringLiteral("Quantidade"), QStringLiteral("Qtd. Corrigida"),
                          QStringLiteral("Qtd. Pendente")},
                         [&](db::Query &q) {
                             qtd += numeroRejeicaoCPD(q, "Quantidade");
                             atendida += numeroRejeicaoCPD(q, "QtdAtendida");
                             pendente += numeroRejeicaoCPD(q, "QtdPendente");
                             return QVariantList{textoRejeicaoCPD(q, "nmFilial"), numeroRejeicaoCPD(q, "Quantidade"), numeroRejeicaoCPD(q, "QtdAtendida"),
                                                 numeroRejeicaoCPD(q, "QtdPendente")};
                         });
    // One blank row separates the total from the last row: data ending on row 12 puts it on 14.
    // With an empty summary the returned 6 puts a total of zeros on row 8.
    res.total(linha + 2, {QStringLiteral("Total"), qtd, atendida, pendente});
    res.termina();

    // The same counters serve the ranking, so they are cleared once the summary's total has been
    // written. The ranking's total can be lower than the summary's, since AbreRankingRejeicoes
    // counts sale requests only.
    qtd = atendida = pendente = 0;
    rank.cabecalho(7, {QStringLiteral("Funcionário"), QStringLiteral("Quantidade"), QStringLiteral("Qtd. Atendida"),
                       QStringLiteral("Qtd. Pendente")});
    // The header is on row 7 and the row number is raised before each write, so the first seller
    // lands on row 8. An empty ranking puts the total on row 9.
    linha = 7;
    for (ranking.first(); !ranking.eof(); ranking.next()) {
        qtd += numeroRejeicaoCPD(ranking, "Qtd");
        atendida += numeroRejeicaoCPD(ranking, "qtdAtendida");
        pendente += numeroRejeicaoCPD(ranking, "qtdPendente");
        rank.linha(++linha, {textoRejeicaoCPD(ranking, "nmFuncionario"), numeroRejeicaoCPD(ranking, "Qtd"), numeroRejeicaoCPD(ranking, "qtdAtendida"),
                             numeroRejeicaoCPD(ranking, "qtdPendente")});
    }
    rank.total(linha + 2, {QStringLiteral("Total"), qtd, atendida, pendente});
    rank.termina();
}

} // namespace backoffice
