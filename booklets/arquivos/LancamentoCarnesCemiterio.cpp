/*
 * Launches one line of cemetery booklets: finds the invoices that are unpaid and in no file yet,
 * numbers them into parts and files them. LancaLinhaCemiterio drives the work. It calls
 * SelecionaFaturasCemiterio, which refuses bad input before touching the database and then runs
 * one query, and passes the result to the billing functions that group and record the files. The
 * order of the query's rows matters, since the parts are numbered over the list as it was read.
 */
#include "booklets/arquivos/LancamentoCarnesCemiterio.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ServicosPrograma.h"

#include <stdexcept>

namespace booklets {

int ContratosPorParteCemiterio(int paginas)
{
    // The division comes first and drops the remainder: 4004 / 14 = 286, times 3 = 858, and 4010
    // pages also give 858. Under 14 pages the result would be 0, which RecusaDoLancamentoCemiterio
    // rules out beforehand.
    return paginas / 14 * 3;
}

QString RecusaDoLancamentoCemiterio(const QString &referenciaPaga, bool pagouAnuidadeAtual, int paginas)
{
    if (paginas < 14)
        return QStringLiteral("A quantidade de páginas da gráfica deve ser de pelo menos 14.");
    // "00/yyyy" names no month and could not be turned into a date by the selection. With the
    // annual option on, the typed reference is not read as a date, so it may pass.
    if (referenciaPaga.trimmed().startsWith(QStringLiteral("00")) && !pagouAnuidadeAtual)
        return QStringLiteral("A referência paga \"00/\" só vale com \"Contratos que pagaram anuidade atual\" marcado.");
    return QString();
}

QList<billing::FaturaSelecionada> SelecionaFaturasCemiterio(const LinhaLancamentoCemiterio &l,
                                                            const OpcoesLancaCarnesCemiterio &o, db::Connection *c)
{
    const QString recusa = RecusaDoLancamentoCemiterio(l.ReferenciaPaga, o.pagouAnuidadeAtual, o.qtdPaginasGrafica);
    if (!recusa.isEmpty())
        throw std::invalid_argument(recusa.toStdString());
    QDate refPaga;
    // The typed month is parsed only when the query will compare with it: "03/2024" becomes
    // 01/03/2024. In the other cases refPaga stays invalid and a filler date is bound below.
    if (!o.pagouAnuidadeAtual && (o.filtrarPorRefPaga)) {
        refPaga = QDate::fromString(QStringLiteral("01/") + l.ReferenciaPaga.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!refPaga.isValid())
            throw std::invalid_argument("A Referencia Paga digitada é inválida.");
    }
    if (!l.DataVencIni.isValid() || !l.DataVencFim.isValid())
        throw std::invalid_argument("Período de vencimento inválido.");

    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    // For a preventive plan, op1 and op2 add up: with both on, the contract needs a jazigo date
    // and an event. op3 is an alternative to them, for contracts with no jazigo date and no unpaid
    // sale invoice. With the three off, no contract passes through the preventive list. When both
    // plan lists are empty, the plan is not looked at.
    db::Query q(conn);
    // Quantidade counts the invoices of the same booklet that meet the period, unpaid, unfiled and
    // not deleted conditions. Those conditions are repeated from the outer query and must change
    // together with them, or the count would differ from the rows selected. Sorting by it first
    // brings booklets of equal size together. When boletos are generated, payers whose CPF or CNPJ
    // check answers '0' or 'N' are left out.
    q.setSQL(QStringLiteral(
        "select C.cdContrato, F.idFatura, F.dtVencimento,"
        " (select count(*) from cmtFaturaCarne FC2 join cntFatura F2 on F2.idFatura = FC2.idFatura"
        "   where FC2.idCarne = CA.idCarne and F2.dtVencimento >= :ini and F2.dtVencimento < :fim"
        "     and F2.dtPago is null and F2.idArquivo is null and not F2.flExcluida) as Quantidade"
        " from CmtContrato C"
        " join cmtCarne CA on CA.idContrato = C.idContrato"
        " join cmtFaturaCarne FC on FC.idCarne = CA.idCarne"
        " join cntFatura F on F.idFatura = FC.idFatura"
        " where C.idFilial = :idFilial"
        "   and F.dtVencimento >= :ini and F.dtVencimento < :fim"
        "   and F.dtPago is null and F.idArquivo is null and not F.flExcluida"
        // plans: plain ones, or preventive ones under the preventive options
        "   and ((cardinality(cast(:planos as integer[])) = 0 and cardinality(cast(:preventivos as integer[])) = 0)"
        "     or C.idPlanoManutencao = any(cast(:planos as integer[]))"
        "     or (C.idPlanoManutencao = any(cast(:preventivos as integer[])) and ("
        "          ((:op1 or :op2) and (not :op1 or C.dtDefinicaoJazigo is not null)"
        "            and (not :op2 or exists (select 1 from CmtEvento EV where EV.idContrato = C.idContrato)))"
        "          or (:op3 and C.dtDefinicaoJazigo is null and not exists ("
        "                select 1 from cmtVenda V join cmtFaturaVenda FV on FV.idVenda = V.idVenda"
        "                join cntFatura FVF on FVF.idFatura = FV.idFatura"
        "                where V.idContrato = C.idContrato and FVF.dtPago is null and not FVF.flExcluida)))))"
        "   and (:cobranca = 3 or C.flCobrarEmDomicilio = (:cobranca = 1))"
        "   and (:considerarBoleto or (case when :geraBoleto then C.flViaBoleto is true"
        "                                   else coalesce(C.flViaBoleto, false) = false end))"
        "   and (not :removerAniversario or not C.flLancamentoAniversario)"
        "   and (not :removerPagou or not exists (select 1 from cmtFaturaCarne P1 join cmtCarne PC1 on PC1.idCarne = P1.idCarne"
        "          join cntFatura PF1 on PF1.idFatura = P1.idFatura"
        "          where PC1.idContrato = C.idContrato and PF1.dtPago is not null and not PF1.flExcluida"
        "            and PF1.cdReferencia = :refAnual))"
        "   and (not (:filtrarRefPaga or :pagouAnuidade) or (exists (select 1 from cmtFaturaCarne P2"
        "          join cmtCarne PC2 on PC2.idCarne = P2.idCarne join cntFatura PF2 on PF2.idFatura = P2.idFatura"
        "          where PC2.idContrato = C.idContrato and PF2.dtPago is not null and not PF2.flExcluida"
        "            and (PF2.cdReferencia = :refAnual or (not :pagouAnuidade and PF2.dtVencimento >= :refPaga)))"
        "        and (not :pagouAnuidade or not exists (select 1 from cmtContratoPDFGerado G where G.idContrato = C.idContrato))))"
        "   and C.idStatusAdimplencia = any(cast(:status as integer[]))"
        "   and (not :geraBoleto or not exists (select 1 from tbgPessoa P where P.idPessoa = C.idPessoa and ("
        "          (P.flPessoaFisica and CPF_VALIDO(P.cdCPF) in ('0', 'N'))"
        "          or (not P.flPessoaFisica and CNPJ_VALIDO(P.cdCNPJ) in ('0', 'N')))))"
        " group by C.cdContrato, F.idFatura, CA.idCarne, F.dtVencimento"
        " order by Quantidade, C.cdContrato, F.dtVencimento, F.idFatura"));
    q.bind(QStringLiteral("idFilial"), l.idFilial);
    q.bind(QStringLiteral("ini"), l.DataVencIni);
    // The query uses "<" with the day after, so the whole last day counts: 31/03 is bound as
    // 01/04.
    q.bind(QStringLiteral("fim"), l.DataVencFim.addDays(1));
    q.bind(QStringLiteral("planos"), db::ArrayDeChaves(l.PlanosManutencao));
    q.bind(QStringLiteral("preventivos"), db::ArrayDeChaves(l.PlanosPreventivo));
    q.bind(QStringLiteral("op1"), o.preventivoComDefinicaoJazigo);
    q.bind(QStringLiteral("op2"), o.preventivoComEvento);
    q.bind(QStringLiteral("op3"), o.preventivoTarvelim);
    // 3 switches the condition off; 1 asks for a true flCobrarEmDomicilio, and 2 for a false one,
    // because (:cobranca = 1) is then false.
    q.bind(QStringLiteral("cobranca"), l.CobEmDomicilio);
    q.bind(QStringLiteral("considerarBoleto"), o.considerarComoBoleto);
    q.bind(QStringLiteral("geraBoleto"), l.GeraBoleto);
    q.bind(QStringLiteral("removerAniversario"), o.removerCarneDataAniversario);
    q.bind(QStringLiteral("removerPagou"), o.removerPagouAnuidadeAtual);
    // The annual reference of the year, as stored in cdReferencia: 2024 gives "00/2024".
    q.bind(QStringLiteral("refAnual"), QStringLiteral("00/%1").arg(o.anoServidor, 4, 10, QLatin1Char('0')));
    q.bind(QStringLiteral("filtrarRefPaga"), o.filtrarPorRefPaga);
    q.bind(QStringLiteral("pagouAnuidade"), o.pagouAnuidadeAtual);
    // 1900 only fills the parameter. refPaga is invalid just when the paid-month filter is off or
    // the annual option replaces it, and in both cases the flags keep the comparison from deciding
    // anything.
    q.bind(QStringLiteral("refPaga"), refPaga.isValid() ? QVariant(refPaga) : QVariant(QDate(1900, 1, 1)));
    q.bind(QStringLiteral("status"), db::ArrayDeChaves(l.StatusAdimplencia));
    // Comes after the last bind and before the early return, since saving this text is all that
    // apenasSalvarSQL asks for.
    SalvaDiagnosticoSQL(q, QStringLiteral("LançaCarnêsCemitérioDD.sql"));
    QList<billing::FaturaSelecionada> linhas;
    // The caller receives an empty list, the same as when no invoice matches, so
    // LancaLinhaCemiterio answers with kMsgNenhumaMensalidade.
    if (o.apenasSalvarSQL)
        return linhas;
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        billing::FaturaSelecionada f;
        f.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString();
        f.idFatura = q.fieldByName(QStringLiteral("idFatura")).asInteger();
        f.Quantidade = q.fieldByName(QStringLiteral("Quantidade")).asInteger();
        linhas.append(f);
    }
    billing::NumeraPartes(linhas, ContratosPorParteCemiterio(o.qtdPaginasGrafica));
    return linhas;
}

billing::ResultadoDaLinha LancaLinhaCemiterio(const LinhaLancamentoCemiterio &l, const OpcoesLancaCarnesCemiterio &o,
                                              db::Connection *c, const std::function<void(int, int)> &progresso)
{
    // A refusal leaves here as std::invalid_argument, before any file is created.
    const QList<billing::FaturaSelecionada> linhas = SelecionaFaturasCemiterio(l, o, c);
    if (linhas.isEmpty()) {
        billing::ResultadoDaLinha r;
        r.Mensagem = QString::fromUtf8(billing::kMsgNenhumaMensalidade);
        return r;
    }
    const QString prefixo = l.GeraBoleto ? QStringLiteral("BM") : QStringLiteral("CM");
    const auto arquivos = billing::AgrupaEmArquivos(linhas, prefixo, l.Nome_Temp, l.Extensao);
    // Progress is measured in invoices, not in files or contracts.
    const int total = linhas.size();
    return billing::GravaArquivos(arquivos, o.nnAnoCompetencia, o.nnRemessa, l.idFilial, c,
                                  [&](int feitas) {
                                      // The default callback is empty, and calling an empty
                                      // std::function would throw.
                                      if (progresso)
                                          progresso(feitas, total);
                                  });
}

} // namespace booklets
