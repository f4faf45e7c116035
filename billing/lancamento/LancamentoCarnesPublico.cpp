/*
 * Turns one launch line into booklet files: a single query picks the open plan invoices, which are
 * then numbered into parts, grouped into files and stored. LancaLinhaPublico drives that path and
 * hands each step's result to the next; SelecionaFaturasPublico can also be called alone, since it
 * writes no invoice or file record. The query's row order matters, because numbering and grouping
 * both work on the list as it was read. Nothing is kept between calls, and errors from the
 * selection or the storing pass through to the caller uncaught.
 */
#include "billing/lancamento/LancamentoCarnesPublico.h"

#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <stdexcept>

namespace billing {

// The result goes into AgrupaEmArquivos as the prefix of the line's files. It does not reject an
// unknown kind.
QString PrefixoDoPagamento(int tipo)
{
    switch (tipo) {
    case kPagDebito: return QStringLiteral("DE");
    case kPagRecorrencia: return QStringLiteral("RE");
    case kPagQuitacao: return QStringLiteral("QA");
    // Covers kPagBoleto and also any number outside the enum, so a bad kind is filed as a boleto.
    default: return QStringLiteral("BO");
    }
}

// The comparison is exact, with accents and capitals and no trimming: "Débito" gives 1, while
// "debito" or an empty text falls through to boleto, 0.
int TipoDoPagamento(const QString &texto)
{
    if (texto == QStringLiteral("Débito"))
        return kPagDebito;
    if (texto == QStringLiteral("Recorrência"))
        return kPagRecorrencia;
    if (texto == QStringLiteral("Quitação"))
        return kPagQuitacao;
    return kPagBoleto;
}

// Builds the selection with named parameters, runs it and returns the invoices in print order with
// their parts numbered. Throws std::invalid_argument for a bad date and db::DbError when there is
// no connection.
QList<FaturaSelecionada> SelecionaFaturasPublico(const LinhaLancamentoPublico &l, const OpcoesLancamentoPublico &o,
                                                 db::Connection *c)
{
    // The four dates are checked before the connection is touched, because each one bounds a
    // condition of the query and has no fallback value.
    if (!l.DataVencIni.isValid() || !l.DataVencFim.isValid() || !l.ReferenciaPaga.isValid() || !l.Adesao.isValid())
        throw std::invalid_argument("Datas da linha inválidas.");
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));

    // The due-date window: the line's range, or twelve months from the adhesion month in anniversary mode.
    const QString janela = QStringLiteral(
        "(case when :aniversario then X.dtVencimento >= make_date(cast(:anoJanela as integer), cast(extract(month from A.dtNovaAdesao) as integer), 1)"
        "   and X.dtVencimento < make_date(cast(:anoJanela as integer), cast(extract(month from A.dtNovaAdesao) as integer), 1) + interval '12 months'"
        " else X.dtVencimento >= :ini and X.dtVencimento < :fim end)"
        " and X.dtPago is null and X.idArquivo is null and X.flPlano and not X.flExcluida");
    // The window is written once under the alias X and copied for F, the rows returned, and F2,
    // the count per contract. Both must keep the same conditions, or Quantidade would no longer
    // match the invoices listed.
    QString janelaF = janela;
    janelaF.replace(QStringLiteral("X."), QStringLiteral("F."));
    QString janelaQ = janela;
    janelaQ.replace(QStringLiteral("X."), QStringLiteral("F2."));

    db::Query q(conn);
    // The inner select finds the rows and the outer one sorts them: contracts with the same number
    // of invoices come together, then each contract's invoices by due date. A contract qualifies
    // with a paid plan invoice due from refPaga on, or, if the option allows, by having joined in
    // that very month. The coalesce around the CPF and CNPJ test keeps contracts for which the
    // test yields null. The group by folds the repeated rows that the join to services creates.
    q.setSQL(QStringLiteral(
        "select Z.* from (select C.cdContrato, F.idFatura, S.idVevevServico, F.dtVencimento,"
        "   (select count(*) from cntFatura F2 where F2.idContrato = C.idContrato and ") + janelaQ + QStringLiteral(") as Quantidade,"
        "   min(F.dtVencimento) over (partition by C.cdContrato) as dtOrdenacao"
        " from cntFatura F"
        " join cntContrato C on C.idContrato = F.idContrato"
        " join vwContratoNovaAdesao A on A.idContrato = C.idContrato"
        " join cntServicoContrato SC on SC.idContrato = C.idContrato"
        " join cntServico S on S.idServico = SC.idServico"
        " left join tbgPessoa P on P.idPessoa = C.idPessoa"
        " where (exists (select 1 from cntFatura PG where PG.idContrato = C.idContrato and PG.flPlano and not PG.flExcluida"
        "                 and PG.dtPago is not null and PG.dtVencimento >= :refPaga)"
        "        or (:adesaoComoPagamento and to_char(A.dtNovaAdesao, 'MM/YYYY') = :refPagaTexto))"
        "   and ") + janelaF + QStringLiteral(
        "   and C.idFilial = :idFilial"
        "   and C.idStatusAdimplenciaComercial in (1, 2, 4, 3, 5, 21)"
        "   and A.dtNovaAdesao < :adesao"
        "   and (cast(:cobranca as integer) = 2 or C.flCobraEmCasa = (cast(:cobranca as integer) = 0))"
        "   and (case cast(:tipo as integer) when 0 then C.flGeraBoleto is true when 1 then C.flGeraDebito is true"
        "          when 2 then C.flGeraRecorrencia is true"
        "          else not coalesce(C.flGeraBoleto, false) and not coalesce(C.flGeraDebito, false)"
        "               and not coalesce(C.flGeraRecorrencia, false) end)"
        "   and (case when cast(:tipo as integer) = 3 then C.flQuitacaoAnual is true else not coalesce(C.flQuitacaoAnual, false) end)"
        "   and S.flUnico"
        "   and (:funcionario or S.idVevevServico is distinct from 6)"
        "   and (:porEmail or not coalesce(C.flBoletoPorEmail, false))"
        "   and (cardinality(cast(:servicos as integer[])) = 0 or exists (select 1 from cntServicoContrato S1"
        "          where S1.idContrato = C.idContrato and S1.idServico = any(cast(:servicos as integer[]))))"
        "   and (cardinality(cast(:naoLancar as integer[])) = 0 or not exists (select 1 from cntServicoContrato S2"
        "          where S2.idContrato = C.idContrato and S2.idServico = any(cast(:naoLancar as integer[]))))"
        "   and not coalesce((P.flPessoaFisica and CPF_VALIDO(P.cdCPF) in ('0', 'N'))"
        "                    or (not P.flPessoaFisica and CNPJ_VALIDO(P.cdCNPJ) in ('0', 'N')), false)"
        "   and (case when :aniversario then exists (select 1 from cntServicoContrato S3 join cntServico SS3 on SS3.idServico = S3.idServico"
        "                 where S3.idContrato = C.idContrato and SS3.flUnico and SS3.flLancamentoAniversario)"
        "               and A.dtNovaAdesao < :adesaoAniversario"
        "               and extract(month from A.dtNovaAdesao) = cast(:mesAniversario as integer)"
        "          else not exists (select 1 from cntServicoContrato S3 join cntServico SS3 on SS3.idServico = S3.idServico"
        "                 where S3.idContrato = C.idContrato and SS3.flUnico and SS3.flLancamentoAniversario) end)"
        " group by C.idContrato, C.cdContrato, F.idFatura, F.dtVencimento, S.idVevevServico, A.dtNovaAdesao) Z"
        " order by Z.Quantidade, case when :ordemVencimento then Z.dtOrdenacao end, Z.cdContrato, Z.dtVencimento, Z.idFatura"));
    // When false, the case yields null for every row, so contracts of equal Quantidade are ordered
    // by cdContrato alone.
    q.bind(QStringLiteral("ordemVencimento"), o.ordemPorVencimento);
    q.bind(QStringLiteral("aniversario"), o.reajusteAniversario);
    // In December the window moves to the next year: on 10/12/2024 it is 2025, so a contract that
    // joined in some March gets due dates from 01/03/2025 up to, but not including, 01/03/2026.
    q.bind(QStringLiteral("anoJanela"), o.hoje.year() + (o.hoje.month() == 12 ? 1 : 0));
    q.bind(QStringLiteral("ini"), l.DataVencIni);
    // The query compares with "less than", so one day is added to keep the last day in: 31/12
    // becomes "before 01/01". The adhesion limits below get the same extra day.
    q.bind(QStringLiteral("fim"), l.DataVencFim.addDays(1));
    q.bind(QStringLiteral("refPaga"), l.ReferenciaPaga);
    q.bind(QStringLiteral("adesaoComoPagamento"), o.adesaoComoPagamento);
    q.bind(QStringLiteral("refPagaTexto"), l.RefPagaTexto.trimmed());
    q.bind(QStringLiteral("idFilial"), l.idFilial);
    q.bind(QStringLiteral("adesao"), l.Adesao.addDays(1));
    // 0 requires flCobraEmCasa true, 1 requires it false and 2 skips the test; a null flag passes
    // only with 2.
    q.bind(QStringLiteral("cobranca"), l.CobEmDomicilio);
    // Kinds 0 to 2 each test their own flag, while any other requires all three to be unset.
    // Contracts with flQuitacaoAnual come out only for kind 3, and kind 3 takes no others.
    q.bind(QStringLiteral("tipo"), l.TipoPagamento);
    q.bind(QStringLiteral("funcionario"), o.incluirFuncionario);
    q.bind(QStringLiteral("porEmail"), o.incluirEnviarPorEmail);
    // An empty array has cardinality 0 and switches its filter off, so an empty service list means
    // no restriction rather than no contract.
    q.bind(QStringLiteral("servicos"), db::ArrayDeChaves(l.Servicos));
    q.bind(QStringLiteral("naoLancar"), db::ArrayDeChaves(l.ServicosNaoLancar));
    // Without a valid date the limit falls to 1 January 1900, so anniversary mode finds only
    // adhesions up to that day; the other mode does not use it.
    q.bind(QStringLiteral("adesaoAniversario"),
           (o.adesaoAniversario.isValid() ? o.adesaoAniversario : QDate(1900, 1, 1)).addDays(1));
    q.bind(QStringLiteral("mesAniversario"), o.mesAniversario);
    // Comes after every bind and before the early return, so the text is saved whether or not the
    // query runs.
    SalvaDiagnosticoSQL(q, QStringLiteral("LançaCarnês_Publico.SQL"));
    QList<FaturaSelecionada> linhas;
    // The empty list makes LancaLinhaPublico answer with its "no invoice" message and file
    // nothing.
    if (o.apenasSalvarSQL)
        return linhas;
    q.open();
    const int paginas = PaginasDaGraficaPublico(o.qtdPaginasGrafica);
    for (q.first(); !q.eof(); q.next()) {
        FaturaSelecionada f;
        f.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        f.Quantidade = q.fieldByName(QStringLiteral("Quantidade")).asInteger();
        linhas.append(f);
    }
    // Integer division drops any remainder: 3996 pages would give 999.
    NumeraPartes(linhas, paginas / 4);
    return linhas;
}

// Selects, groups and stores the line's invoices; progresso may be empty, and c is passed on as
// received, null included.
ResultadoDaLinha LancaLinhaPublico(const LinhaLancamentoPublico &l, const OpcoesLancamentoPublico &o,
                                   db::Connection *c, const std::function<void(int, int)> &progresso)
{
    const QList<FaturaSelecionada> linhas = SelecionaFaturasPublico(l, o, c);
    // Returns before any file is formed, with only the message filled in.
    if (linhas.isEmpty()) {
        ResultadoDaLinha r;
        r.Mensagem = QString::fromUtf8(kMsgNenhumaMensalidade);
        return r;
    }
    const auto arquivos = AgrupaEmArquivos(linhas, PrefixoDoPagamento(l.TipoPagamento), l.AbreviacaoFilial, l.Extensao);
    const int total = linhas.size();
    // GravaArquivos reports just the number done, so the lambda adds the total of selected
    // invoices. The test is needed because calling an empty std::function throws.
    return GravaArquivos(arquivos, o.nnAnoCompetencia, o.nnRemessa, l.idFilial, c, [&](int feitas) {
        if (progresso)
            progresso(feitas, total);
    });
}

} // namespace billing
