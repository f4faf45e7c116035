/*
 * Turns the invoices of a print-shop file into batches of contracts laid out K to a page, one
 * month per page. The sizing functions round a request to whole page groups, MontaSqlLote builds
 * the ordered query, LinhasDoLote feeds it to the report, and CarregaModeloDoLote adapts the
 * template to K. LeLinhasDoLote runs the same query again for VerificaOrdem. Candidates exclude
 * contracts that have a generated-PDF row for the file, so a batch must be re-read before its
 * contracts get one, or the same request selects others. Lists, counts and label lookups complete
 * the module.
 */
#include "booklets/lotepdf/LotePDF.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/report/Report.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

namespace booklets::lotepdf {

// Reduces the two flags to the one value that the switches and queries below branch on.
Variante VarianteDe(bool cemiterio, bool boleto)
{
    if (cemiterio)
        return boleto ? Variante::BoletoCemiterio : Variante::CarneCemiterio;
    return boleto ? Variante::BoletoPlano : Variante::CarnePlano;
}

// The two letters open the file name and become a "like" prefix in CondicoesArquivo. The code
// reads the name by position: characters 1-2 are this prefix, 3-6 the branch abbreviation and 7-8
// the number of months.
QString PrefixoArquivo(Variante v)
{
    switch (v) {
    case Variante::CarnePlano: return QStringLiteral("CA");
    case Variante::BoletoPlano: return QStringLiteral("BO");
    case Variante::CarneCemiterio: return QStringLiteral("CM");
    case Variante::BoletoCemiterio: return QStringLiteral("BM");
    }
    return QString();
}

// The name is spliced into the SQL text, since a table cannot be a bound parameter. Both tables
// are queried through the same columns, idContrato and idArquivo.
QString TabelaPDF(bool cemiterio)
{
    return cemiterio ? QStringLiteral("cmtContratoPDFGerado") : QStringLiteral("cntContratoPDFGerado");
}

// K matters for the plan booklet alone, where 3 selects the large layout. The unaccented word
// "Cemiterio" in the last two names is tested by CarregaModeloDoLote, so renaming those templates
// changes how their pages break.
QString ModeloDoLote(Variante v, int K)
{
    switch (v) {
    case Variante::CarnePlano: return K == 3 ? QStringLiteral("CarnêGrande") : QStringLiteral("Carnê");
    case Variante::BoletoPlano: return QStringLiteral("BoletoUnificado");
    case Variante::CarneCemiterio: return QStringLiteral("CarnêCemiterio");
    case Variante::BoletoCemiterio: return QStringLiteral("BoletoUnificadoCemiterio");
    }
    return QString();
}

QString NomeDumpSQL(Variante v)
{
    switch (v) {
    case Variante::CarnePlano: return QStringLiteral("PDF_CarnêsPDF.SQL");
    case Variante::BoletoPlano: return QStringLiteral("PDF_BoletosEmCarnês.SQL");
    case Variante::CarneCemiterio: return QStringLiteral("PDF_CarnêsCemitérioPDF.SQL");
    case Variante::BoletoCemiterio: return QStringLiteral("PDF_BoletosEmCarnêsCemitérioPDF.SQL");
    }
    return QString();
}

// Gives the K used in the whole batch. The layout's own value counts only for the plan booklet,
// and there anything other than 3 becomes 4; the other variants have a fixed number.
int ContratosPorPagina(Variante v, int kDoLayout)
{
    switch (v) {
    case Variante::CarnePlano: return kDoLayout == 3 ? 3 : 4;
    case Variante::BoletoPlano: return 3;
    case Variante::CarneCemiterio: return 4;
    case Variante::BoletoCemiterio: return 3;
    }
    return 4;
}

// Reads the seventh and eighth characters, so a name beginning "CAABCD12" gives 12. A name that is
// too short, or has no digits there, gives nullopt instead of zero months.
std::optional<int> MesesDoArquivo(const QString &nmArquivo)
{
    const QString m = nmArquivo.mid(6, 2);
    if (m.size() != 2 || !m.at(0).isDigit() || !m.at(1).isDigit())
        return std::nullopt;
    return m.toInt();
}

// Returns the largest number of invoices that a single contract has in the file: contracts with
// 10, 12 and 12 invoices give 12. Cemetery variants and a missing file give 0 without a query.
int ParcelasPorContrato(Variante v, int idArquivo)
{
    if (EhCemiterio(v) || idArquivo <= 0)
        return 0;
    // The invoices each contract brings to the batch, under the batch query's own conditions.
    QString sql = EhBoleto(v) ? QStringLiteral("with ultimo as (select * from fnBoletosAtuaisDasFaturas(array(select F.idFatura"
                                               " from cntFatura F where F.idArquivo = :idArquivo)))\n")
                              : QString();
    // max() over no groups is null, so the coalesce makes a file without matching invoices answer
    // 0.
    sql += QStringLiteral("select coalesce(max(X.n), 0) as qt from (select FA.idContrato, count(*) as n from cntFatura FA"
                          " where FA.idArquivo = :idArquivo");
    // Boleto batches drop invoices that are excluded, outside the plan or without a current
    // boleto. Counting those here would announce more pages per contract than the batch has rows.
    if (EhBoleto(v))
        sql += QStringLiteral(" and FA.flPlano and not FA.flExcluida and exists (select 1 from ultimo B where B.idFatura = FA.idFatura)");
    sql += QStringLiteral(" group by FA.idContrato) X");
    auto q = db::NovaQuery(sql, nullptr, {{QStringLiteral("idArquivo"), idArquivo}});
    return q->fieldByName(QStringLiteral("qt")).asInteger();
}

// ---------------------------------------------------------------- sizing

namespace {
// Rounds up: 10 contracts at 4 per page need 3 groups. A K of zero or less gives 0 instead of a
// division by zero.
int GruposDe(int contratos, int K) { return K > 0 ? (contratos + K - 1) / K : 0; }
// Full pages of K; fewer than K only when they are all the file's contracts left, on a last group of
// their own.
int ContratosDoLote(int contratos, int semPDF, int K)
{
    // With K = 4, asking for 3 contracts gives 3 when exactly 3 remain and 0 when 20 remain, so a
    // partial page appears only as the end of the file.
    if (K <= 0 || contratos < K)
        return contratos == semPDF ? contratos : 0;
    // Cuts the remainder off: 10 contracts at 4 per page become 8. This applies even when those 10
    // are all that is left; the other 2 then form a later batch of their own.
    return contratos - contratos % K;
}
} // namespace

// Goes from a number of contracts to pages. Asking for 10 with 50 left, K = 4 and M = 12 gives 8
// contracts in 2 groups, hence 24 pages. The contract count returned may thus be smaller than the
// one typed.
Quantidades CalculaPaginas(int contratos, int semPDF, int K, int M)
{
    Quantidades q;
    q.contratos = std::max(0, contratos);
    // A request above what is left is lowered to it, and focoContratos tells the caller that this
    // happened.
    if (q.contratos > semPDF) {
        q.contratos = std::max(0, semPDF);
        q.focoContratos = true;
    }
    q.contratos = ContratosDoLote(q.contratos, std::max(0, semPDF), K);
    q.paginas = GruposDe(q.contratos, K) * M;
    return q;
}

// Goes from pages to contracts, the reverse of CalculaPaginas. With 30 pages, K = 4 and M = 12,
// two whole sets of 12 pages fit, giving 8 contracts, and the page count is then recomputed as 24.
Quantidades CalculaContratos(int paginas, int semPDF, int K, int M, bool)
{
    Quantidades q;
    const int inteiras = M > 0 ? std::max(0, paginas) / M : 0;
    // The limit by contracts left may give fewer than K. With 3 left and K = 4, one set of pages
    // yields min(4, 3) = 3, which ContratosDoLote accepts because it is all that remains.
    q.contratos = ContratosDoLote(std::min(inteiras * std::max(0, K), std::max(0, semPDF)), std::max(0, semPDF), K);
    q.paginas = GruposDe(q.contratos, K) * M;
    return q;
}

// An empty text means the batch may go on. The tests run in order and the first failure is the one
// reported, so a zero quantity hides a missing file. Exactly kMaxPaginas pages is still accepted.
QString ChecaLote(int paginas, int contratos, bool arquivoSelecionado)
{
    if (paginas <= 0 || contratos <= 0)
        return QString::fromUtf8(kMsgQuantidadeZero);
    if (!arquivoSelecionado)
        return QString::fromUtf8(kMsgSelecioneArquivo);
    if (paginas > kMaxPaginas)
        return QString::fromUtf8(kMsgMaximoPaginas);
    return QString();
}

// ---------------------------------------------------------------- batch queries

namespace {

// The batch: the first n candidates in numbering order, numbered from 1 ("lote").
QString CteCandidatos(Variante v, bool ordemPorVencimento)
{
    const bool cmt = EhCemiterio(v);
    const QString ultimoBoleto = QStringLiteral("     and exists (select 1 from ultimo B where B.idFatura = FA.idFatura)\n");
    // The current boletos of the file's invoices, read once per query.
    QString s = EhBoleto(v) ? QStringLiteral("with ultimo as (\n"
                                             "  select * from fnBoletosAtuaisDasFaturas(array(select F.idFatura from cntFatura F"
                                             " where F.idArquivo = :idArquivo))\n"
                                             "), cand as (\n")
                            : QStringLiteral("with cand as (\n");
    // A cemetery contract reaches its invoices through the booklet tables, a plan contract
    // directly by idContrato. Both branches drop contracts that have a generated-PDF row for this
    // same file; a row for another file does not matter.
    if (cmt) {
        s += QStringLiteral(
            "  select CC.idContrato, CC.cdContrato, min(FA.dtVencimento) as dtPrimeiro\n"
            "    from CmtContrato CC\n"
            "    join cmtCarne CA on CA.idContrato = CC.idContrato\n"
            "    join cmtFaturaCarne FC on FC.idCarne = CA.idCarne\n"
            "    join cntFatura FA on FA.idFatura = FC.idFatura\n"
            "   where FA.idArquivo = :idArquivo\n"
            "     and not exists (select 1 from cmtContratoPDFGerado G where G.idContrato = CC.idContrato and G.idArquivo = :idArquivo)\n");
    } else {
        s += QStringLiteral(
            "  select CO.idContrato, CO.cdContrato, min(FA.dtVencimento) as dtPrimeiro\n"
            "    from cntContrato CO\n"
            "    join cntFatura FA on FA.idContrato = CO.idContrato\n"
            "   where FA.idArquivo = :idArquivo\n"
            "     and not exists (select 1 from cntContratoPDFGerado G where G.idContrato = CO.idContrato and G.idArquivo = :idArquivo)\n");
    }
    // These conditions must stay in step with those in the boleto selects. A contract admitted
    // here without a printable invoice would take a number in the batch and leave a gap on the
    // pages.
    if (EhBoleto(v))
        s += ultimoBoleto + (cmt ? QStringLiteral("     and not FA.flExcluida\n")
                                 : QStringLiteral("     and FA.flPlano and not FA.flExcluida\n"));
    // One row per contract whatever its number of invoices, which also lets min(FA.dtVencimento)
    // give the earliest due date in the file.
    s += cmt ? QStringLiteral("   group by CC.idContrato, CC.cdContrato\n")
             : QStringLiteral("   group by CO.idContrato, CO.cdContrato\n");
    // idContrato closes the ordering so that equal codes get a stable number and repeated runs
    // number the contracts alike. Ordering by due date is available to plan contracts alone.
    const QString ordem = !cmt && ordemPorVencimento ? QStringLiteral("C.dtPrimeiro, C.cdContrato, C.idContrato")
                                                     : QStringLiteral("C.cdContrato, C.idContrato");
    // The numbering, the sort and the limit use the same expression, put in both %1 marks, so
    // nnOrdem runs from 1 to the number of contracts taken without gaps. The page groups are
    // computed from it.
    s += QStringLiteral("), lote as (\n"
                        "  select C.idContrato, C.cdContrato, row_number() over (order by %1) as nnOrdem\n"
                        "    from cand C\n"
                        "   order by %1\n"
                        "   limit :qtdContratos\n"
                        ")\n").arg(ordem);
    // The services of each plan contract of the batch, read once in one set (not per invoice); a statement
    // that does not join them does not read them.
    if (!cmt)
        s += QStringLiteral(", SV as (\n"
                            "  select SC.idContrato, string_agg(trim(S.dsServico), ', ' order by S.dsServico) as dsServicos\n"
                            "    from lote LS\n"
                            "    join cntServicoContrato SC on SC.idContrato = LS.idContrato\n"
                            "    join cntServico S on S.idServico = SC.idServico\n"
                            "   group by SC.idContrato\n"
                            ")\n");
    // The text ends after its last "with" member, without a main select; the caller must append
    // one.
    return s;
}

// The integer division (nnOrdem - 1) / :k puts orders 1 to 4 in group 0 and 5 to 8 in group 1 when
// K is 4. Contract 12345 in 03/2025 gets the barcode 0100012345032025 and the number
// 000123450320259. lpad also cuts longer texts, so a code of nine digits would lose one;
// ChecaNumerosDoLote looks for such codes. The MS subquery turns the six message parameters into
// one row per company, keeping the join from multiplying invoices.
const char *const kCarnePlano = R"(select (L.nnOrdem - 1) / :k as idVevevContrato,
       CO.idContrato, CO.cdContrato, CO.dtAdesao, CO.idFilial, CO.dsPontoRefReside,
       P.nmPessoa as nmAssociado,
       F.nmFilial || ' - ' || coalesce(VF.sgEstado, '') as nmFilial,
       F.cdTelefonesFilialPlantao, F.cdTelefones,
       coalesce(F.flImprimeCarneGrande, false) as flImprimeCarneGrande,
       E.nmRazaoSocial, E.nmPlano, E.idImagemLogomarca, I.imagem2 as Logomarca,
       coalesce(F.cdCNPJ, '') as cdCNPJ,
       coalesce(V.nmLogradouro, '') || ' ' || rtrim(coalesce(CO.nnEnderecoReside, '')) as Endereco,
       coalesce(V.nmBairro, '') || ' - ' || coalesce(CO.dsComplementoReside, '') as Bairro,
       coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as Cidade,
       V.sgEstado,
       coalesce(SV.dsServicos, '') as dsServicos,
       FA.idFatura, FA.cdReferencia, FA.dtVencimento, FA.vlFatura,
       (select count(*) from cntDependente D where D.idContrato = CO.idContrato and D.flAdicional)::integer as qtAdicionais,
       lpad(CO.cdContrato::text, 8, '0') || left(FA.cdReferencia, 2) || right(FA.cdReferencia, 4) || '9' as cdNossoNumero,
       '01' || lpad(CO.cdContrato::text, 8, '0') || left(FA.cdReferencia, 2) || right(FA.cdReferencia, 4) as cdBarras,
       cast(:copyright as varchar) as Copyright,
       MS.MSG1, MS.MSG2, MS.MSG3, MS.MSG4, MS.MSG5, MS.MSG6,
       extract(year from FA.dtVencimento)::integer as nnAno, extract(month from FA.dtVencimento)::integer as nnMes,
       CO.cdContrato::text collate "C" as cdContratoTexto
  from lote L
  join cntContrato CO on CO.idContrato = L.idContrato
  join cntFatura FA on FA.idContrato = CO.idContrato and FA.idArquivo = :idArquivo
  left join tbgPessoa P on P.idPessoa = CO.idPessoa
  left join vwEndereco V on V.idLogradouro = CO.idLogradouroReside
  left join tbgFilial F on F.idFilial = CO.idFilial
  left join tbgEmpresa E on E.idEmpresa = F.idEmpresa
  left join vwEndereco VF on VF.idLogradouro = F.idLogradouro
  left join tbgImagem I on I.idImagem = E.idImagemLogomarca
  left join SV on SV.idContrato = CO.idContrato
  left join (select PM.vlInteger as idEmpresa,
                    max(case when PM.nmParametro = :msg1 then PM.vlTexto end) as MSG1,
                    max(case when PM.nmParametro = :msg2 then PM.vlTexto end) as MSG2,
                    max(case when PM.nmParametro = :msg3 then PM.vlTexto end) as MSG3,
                    max(case when PM.nmParametro = :msg4 then PM.vlTexto end) as MSG4,
                    max(case when PM.nmParametro = :msg5 then PM.vlTexto end) as MSG5,
                    max(case when PM.nmParametro = :msg6 then PM.vlTexto end) as MSG6
               from cntParametro PM where PM.nmParametro like :msgs
              group by PM.vlInteger) MS on MS.idEmpresa = F.idEmpresa
)";

// The inner join with "ultimo" keeps only invoices that have a current boleto, and repeats the
// filter of the candidates. Year and month for the page order come from the original due date when
// there is one, so an invoice whose date was changed stays on the page of its first month, while
// the printed due date is the boleto's.
const char *const kBoletoPlano = R"(select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras,
       B.dsLinhaDigitavel, B.dtVencimento, B.nnNossoNumero as dsNossoNumero, current_date as dtProcessamento,
       (L.nnOrdem - 1) / :k as idVevevContrato, CO.idContrato, CO.cdContrato,
       rtrim(coalesce(P.nmPessoa, '')) || ' - ' || coalesce(case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end, '') as nmSacadoComCPF,
       case when coalesce(P.flPessoaFisica, true) then 'CPF' else 'CNPJ' end as TipoDoc,
       FA.cdReferencia, coalesce(SV.dsServicos, '') as dsServicos,
       F.nmFilial, F.cdTelefonesFilialPlantao,
       coalesce(V.nmLogradouro, '') || ', ' || coalesce(CO.nnEnderecoReside, '') || ' - ' || coalesce(CO.dsComplementoReside, '') as dsEndereco1,
       coalesce(V.nmBairro, '') || ' - ' || coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as dsEndereco2,
       V.sgEstado, CO.dsComplementoCobra, CO.dsPontoRefCobra,
       '01' || lpad(CO.cdContrato::text, 8, '0') || left(FA.cdReferencia, 2) || right(FA.cdReferencia, 4) as cdBarrasCarne,
       cast(:copyright as varchar) as Copyright,
       extract(year from coalesce(FA.dtVencimentoOriginal, FA.dtVencimento))::integer as nnAno,
       extract(month from coalesce(FA.dtVencimentoOriginal, FA.dtVencimento))::integer as nnMes,
       CO.cdContrato::text collate "C" as cdContratoTexto
  from lote L
  join cntContrato CO on CO.idContrato = L.idContrato
  join vwFaturaComAcordo FA on FA.idContrato = CO.idContrato and FA.idArquivo = :idArquivo
  join ultimo B on B.idFatura = FA.idFatura
  left join tbgPessoa P on P.idPessoa = CO.idPessoa
  left join tbgFilial F on F.idFilial = CO.idFilial
  left join vwEndereco V on V.idLogradouro = CO.idLogradouroReside
  left join SV on SV.idContrato = CO.idContrato
 where FA.flPlano and not FA.flExcluida
)";

// The three cemetery messages, read once.
const char *const kParametrosCemiterio = R"(
  cross join (select max(case when PM.nmParametro = :cm1 then PM.vlTexto end) as P1,
                     max(case when PM.nmParametro = :cm3 then PM.vlTexto end) as P3,
                     max(case when PM.nmParametro = :cm4 then PM.vlTexto end) as P4
                from cntParametro PM where PM.nmParametro in (:cm1, :cm3, :cm4)) PR
)";

// Shared by both cemetery selects and put in place of their %COLUNAS% line. It ends in a comma
// because more columns follow there. The title depends on the branch id, with the else branch
// covering all ids other than 128 and 149. The plot subquery is limited to the lowest idJazigo,
// since a second row would make the statement fail.
const char *const kColunasCemiterio = R"(
       case CC.idFilial when 128 then 'Cemitério Parque Tilvessa' when 149 then 'Memorial Solvina'
                        else 'Cemitério Parque Lumeira' end as Titulo,
       (select 'Cd.' || trim(coalesce(J.cdJazigo, '')) || ' S: ' || trim(coalesce(J.cdSetor, '')) || ' Q: ' || trim(coalesce(J.cdQuadra, ''))
          from cmtJazigo J where J.idContrato = CC.idContrato order by J.idJazigo limit 1) as cdJazigo,
)";

// The barcode has a fixed 10 and six contract digits, against 01 and eight digits for the plan:
// contract 123 in 03/2025 gives 10000123032025. The person's name falls back to the one on the
// contract. MSG2, MSG5 and MSG6 are blank so that the field names match those of the plan booklet,
// and branch 149 has no MSG1.
const char *const kCarneCemiterio = R"(select (L.nnOrdem - 1) / :k as idVevevContrato,
       CC.idContrato, CC.cdContrato, CC.dtInicioManutencao, CC.idFilial,
       coalesce(P.nmPessoa, CC.nmPessoa) as nmAssociado,
       F.nmFilial || ' - ' || coalesce(VF.sgEstado, '') as nmFilial,
       F.cdTelefonesFilialPlantao, F.cdTelefones,
       E.nmRazaoSocial, E.nmPlano, E.idImagemLogomarca, I.imagem2 as Logomarca,
       coalesce(F.cdCNPJ, '') as cdCNPJ,
       coalesce(V.nmLogradouro, '') || ' ' || rtrim(coalesce(CC.nnEndereco, '')) as Endereco,
       coalesce(V.nmBairro, '') || ' - ' || coalesce(CC.dsComplementoEndereco, '') as Bairro,
       coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as Cidade,
       V.sgEstado,
       PMN.nmPlanoManutencao as dsServicos,
       FA.idFatura, FA.cdReferencia, FA.dtVencimento, FA.vlFatura,
       0 as qtAdicionais,
       lpad(CC.cdContrato::text, 8, '0') || left(FA.cdReferencia, 2) || right(FA.cdReferencia, 4) || '9' as cdNossoNumero,
       '10' || lpad(CC.cdContrato::text, 6, '0') || left(FA.cdReferencia, 2) || right(FA.cdReferencia, 4) as cdBarras,
       cast(:copyright as varchar) as Copyright,
%COLUNAS%
       case when CC.idFilial = 149 then '' else PR.P1 end as MSG1, '' as MSG2, PR.P3 as MSG3, PR.P4 as MSG4,
       '' as MSG5, '' as MSG6,
       extract(year from FA.dtVencimento)::integer as nnAno, extract(month from FA.dtVencimento)::integer as nnMes,
       left(FA.cdReferencia, 2) collate "C" as nnMesReferencia,
       CC.cdContrato::text collate "C" as cdContratoTexto
  from lote L
  join CmtContrato CC on CC.idContrato = L.idContrato
  join cmtCarne CA on CA.idContrato = CC.idContrato
  join cmtFaturaCarne FC on FC.idCarne = CA.idCarne
  join cntFatura FA on FA.idFatura = FC.idFatura and FA.idArquivo = :idArquivo
  left join tbgPessoa P on P.idPessoa = CC.idPessoa
  left join vwEndereco V on V.idLogradouro = CC.idLogradouro
  left join tbgFilial F on F.idFilial = CC.idFilial
  left join tbgEmpresa E on E.idEmpresa = F.idEmpresa
  left join vwEndereco VF on VF.idLogradouro = F.idLogradouro
  left join tbgImagem I on I.idImagem = E.idImagemLogomarca
  left join cmtPlanoManutencao PMN on PMN.idPlanoManutencao = CC.idPlanoManutencao
%PARAMETROS%)";

// FX ties the booklet's invoice to the file, and the view FA supplies its values by idFatura. The
// select has no %PARAMETROS% mark, so the message parameters are not needed here. Name, document
// and person type come from the person record first and from the contract when that is missing.
const char *const kBoletoCemiterio = R"(select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras,
       B.dsLinhaDigitavel, B.dtVencimento, B.nnNossoNumero as dsNossoNumero, current_date as dtProcessamento,
       (L.nnOrdem - 1) / :k as idVevevContrato, CC.idContrato,
       rtrim(coalesce(P.nmPessoa, CC.nmPessoa, '')) as nmAssociado,
       rtrim(coalesce(P.nmPessoa, CC.nmPessoa, '')) || ' - ' || coalesce(case when coalesce(P.flPessoaFisica, CC.flPessoaFisica) then coalesce(P.cdCPF, CC.cdCPF) else P.cdCNPJ end, '') as nmSacadoComCPF,
       case when coalesce(P.flPessoaFisica, CC.flPessoaFisica, true) then 'CPF' else 'CNPJ' end as TipoDoc,
       FA.cdReferencia, CC.cdContrato, PMN.nmPlanoManutencao as dsServicos,
       F.nmFilial, F.cdTelefonesFilialPlantao,
       coalesce(V.nmLogradouro, '') || ', ' || coalesce(CC.nnEndereco, '') || ' - ' || coalesce(CC.dsComplementoEndereco, '') as dsEndereco1,
       coalesce(V.nmBairro, '') || ' - ' || coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as dsEndereco2,
       V.sgEstado,
%COLUNAS%
       cast(:copyright as varchar) as Copyright,
       extract(year from FA.dtVencimentoOriginal)::integer as nnAno,
       extract(month from FA.dtVencimentoOriginal)::integer as nnMes,
       left(FA.cdReferencia, 2) collate "C" as nnMesReferencia,
       CC.cdContrato::text collate "C" as cdContratoTexto
  from lote L
  join CmtContrato CC on CC.idContrato = L.idContrato
  join cmtCarne CA on CA.idContrato = CC.idContrato
  join cmtFaturaCarne FC on FC.idCarne = CA.idCarne
  join cntFatura FX on FX.idFatura = FC.idFatura and FX.idArquivo = :idArquivo
  join vwFaturaComAcordoCemiterio FA on FA.idFatura = FX.idFatura
  join ultimo B on B.idFatura = FA.idFatura
  left join tbgPessoa P on P.idPessoa = CC.idPessoa
  left join tbgFilial F on F.idFilial = CC.idFilial
  left join vwEndereco V on V.idLogradouro = CC.idLogradouro
  left join cmtPlanoManutencao PMN on PMN.idPlanoManutencao = CC.idPlanoManutencao
 where not FA.flExcluida
)";

QVariantMap ParametrosBase(const PedidoLote &p, int K)
{
    return {{QStringLiteral("idArquivo"), p.idArquivo},
            {QStringLiteral("qtdContratos"), std::max(0, p.qtdContratos)},
            {QStringLiteral("k"), K},
            {QStringLiteral("copyright"), p.copyright}};
}

} // namespace

// Joins the candidate part, the select of the variant and the ordering into one statement, with
// its parameters and sort keys. LinhasDoLote and LeLinhasDoLote both come through here, so the
// printed rows and the checked rows follow the same definition.
SqlLote MontaSqlLote(const PedidoLote &p)
{
    SqlLote s;
    const int K = ContratosPorPagina(p.variante, p.K);
    s.params = ParametrosBase(p, K);
    QString corpo;
    switch (p.variante) {
    case Variante::CarnePlano:
        corpo = QString::fromUtf8(kCarnePlano);
        // The loop binds the exact names :msg1 to :msg6, one per output column.
        for (int i = 1; i <= 6; ++i)
            s.params.insert(QStringLiteral("msg%1").arg(i), QStringLiteral("CARNÊ - Mensagem %1").arg(i));
        // The pattern with % narrows the parameter rows read by the subquery; the exact names then
        // pick the text for each column.
        s.params.insert(QStringLiteral("msgs"), QStringLiteral("CARNÊ - Mensagem %"));
        break;
    case Variante::BoletoPlano:
        corpo = QString::fromUtf8(kBoletoPlano);
        break;
    case Variante::CarneCemiterio:
    case Variante::BoletoCemiterio:
        corpo = QString::fromUtf8(p.variante == Variante::CarneCemiterio ? kCarneCemiterio : kBoletoCemiterio);
        // mid(1) drops the newline that opens the raw string. The mark is replaced together with
        // its own newline, as the inserted text brings one at its end.
        corpo.replace(QStringLiteral("%COLUNAS%\n"), QString::fromUtf8(kColunasCemiterio).mid(1));
        corpo.replace(QStringLiteral("%PARAMETROS%"), QString::fromUtf8(kParametrosCemiterio).mid(1));
        // The boleto select has no message subquery, so binding these names there would leave
        // parameters without a placeholder.
        if (p.variante == Variante::CarneCemiterio) {
            s.params.insert(QStringLiteral("cm1"), QStringLiteral("CARNE.CEMIT.MANUT.MSG.01"));
            s.params.insert(QStringLiteral("cm3"), QStringLiteral("CARNE.CEMIT.MANUT.MSG.03"));
            s.params.insert(QStringLiteral("cm4"), QStringLiteral("CARNE.CEMIT.MANUT.MSG.04"));
        }
        break;
    }
    // The keys serve as the order by clause and are also given to QueryBatches, so they must be
    // columns of the result. Group, year and month come before the contract: with K = 3 and two
    // months, contracts A, B and C come out as A1 B1 C1 A2 B2 C2. The contract is compared as text
    // in byte order, where "10" precedes "9". idFatura settles ties within a contract and month.
    s.chaves = EhCemiterio(p.variante)
                   ? QStringList{QStringLiteral("idVevevContrato"), QStringLiteral("nnAno"), QStringLiteral("nnMes"),
                                 QStringLiteral("nnMesReferencia"), QStringLiteral("cdContratoTexto"), QStringLiteral("idFatura")}
                   : QStringList{QStringLiteral("idVevevContrato"), QStringLiteral("nnAno"), QStringLiteral("nnMes"),
                                 QStringLiteral("cdContratoTexto"), QStringLiteral("idFatura")};
    s.sql = CteCandidatos(p.variante, p.ordemPorVencimento && !EhCemiterio(p.variante)) + corpo +
            QStringLiteral(" order by ") + s.chaves.join(QStringLiteral(", "));
    return s;
}

// Finds the first contract of the batch whose code is too long for the fixed-width barcode and
// returns a message; an empty text means all codes fit. A plan code such as 123456789 has nine
// digits against a width of eight and would be cut by lpad.
QString ChecaNumerosDoLote(const PedidoLote &p)
{
    const bool cmt = EhCemiterio(p.variante);
    const int largura = cmt ? 6 : 8;
    // Starts from the same candidates, order and limit as the batch itself, so a long code that is
    // in the file but outside this batch does not block it.
    const QString sql = CteCandidatos(p.variante, p.ordemPorVencimento && !cmt) +
                        QStringLiteral("select min(L.cdContrato) as cdContrato from lote L where length(L.cdContrato::text) > :largura");
    QVariantMap params = ParametrosBase(p, 1);
    params.remove(QStringLiteral("k"));
    params.remove(QStringLiteral("copyright"));
    params.insert(QStringLiteral("largura"), largura);
    const QVariant cd = db::Volte(sql, QStringLiteral("cdContrato"), params);
    // min() over no rows is null, which here means that no code was too long.
    if (cd.isNull())
        return QString();
    return QStringLiteral("O contrato %1 tem mais de %2 dígitos e não cabe no código de barras do carnê. "
                          "O lote não foi gerado.")
        .arg(cd.toString())
        .arg(largura);
}

// ---------------------------------------------------------------- batch rows

LinhasDoLote::LinhasDoLote(const PedidoLote &p, int tamanhoDaLeitura)
{
    // Only the first rows' worth of a batch is asked for at a time, tamanhoDaLeitura setting the
    // size of each read. The SQL text is kept in m_sql beside the reader.
    SqlLote s = MontaSqlLote(p);
    m_sql = s.sql;
    m_rows = std::make_unique<report::QueryBatches>(s.sql, s.params, s.chaves, tamanhoDaLeitura);
}

LinhasDoLote::~LinhasDoLote() = default;

int LinhasDoLote::fieldIndex(const QString &name) { return m_rows->fieldIndex(name); }

// Passes the move on to the reader and notes what the report has really visited: distinct
// contracts in order of first appearance, and the number of rows. A failed seek leaves these notes
// unchanged.
bool LinhasDoLote::seek(int row)
{
    if (!m_rows->seek(row))
        return false;
    // The column is looked up after the first successful seek and then remembered, as it is needed
    // on each row.
    if (m_colContrato < 0)
        m_colContrato = m_rows->fieldIndex(QStringLiteral("idContrato"));
    const int id = m_rows->value(m_colContrato).toInt();
    // A contract comes back once per month and the report may revisit rows, so the set keeps
    // m_ordem free of repeats while the list keeps the order.
    if (!m_vistos.contains(id)) {
        m_vistos.insert(id);
        m_ordem << id;
    }
    // Taking the maximum keeps the count from falling when the report moves back to an earlier
    // row.
    m_linhas = std::max(m_linhas, row + 1);
    return true;
}

int LinhasDoLote::current() const { return m_rows->current(); }

QVariant LinhasDoLote::value(int col) const { return m_rows->value(col); }

// Edits the template's XML before loading it: the page is made tall enough for K copies of the
// data band, and that band is wrapped in a group that starts a new page for each group and month.
// On failure it returns false with the reason in erro.
bool CarregaModeloDoLote(report::Report &r, const QString &nome, int K, QString &erro)
{
    const QString caminho = report::Report::templatePath(nome);
    QFile f(caminho);
    if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Modelo de relatório não encontrado: %1").arg(nome);
        return false;
    }
    QString xml = QString::fromUtf8(f.readAll());
    // Takes the height of the first data element that has an h attribute, so the band repeated per
    // contract must be the first one in the template.
    static const QRegularExpression reBanda(QStringLiteral("<data\\b[^>]*\\sh=\"([0-9.]+)\""));
    static const QRegularExpression reRaiz(QStringLiteral("<report\\b[^>]*>"));
    static const QRegularExpression reMargem(QStringLiteral("\\smargins=\"([0-9.]+)\""));
    static const QRegularExpression reAltura(QStringLiteral("\\sheight=\"[0-9.]+\""));
    const auto banda = reBanda.match(xml);
    const auto raiz = reRaiz.match(xml);
    if (!banda.hasMatch() || !raiz.hasMatch()) {
        erro = QStringLiteral("Modelo de relatório inválido: %1").arg(nome);
        return false;
    }
    QString tag = raiz.captured(0);
    const auto margem = reMargem.match(tag);
    // A template without a margins attribute is measured with a margin of 10.
    const double m = margem.hasMatch() ? margem.captured(1).toDouble() : 10.0;
    // Two margins, K bands and one unit to spare: margin 10, K = 3 and a band of 90 give 20 + 270
    // + 1 = 291. Without enough height the K stubs of a month would not fit on one page.
    const double altura = 2 * m + std::max(1, K) * banda.captured(1).toDouble() + 1;
    // An existing height is replaced; otherwise the attribute is inserted just before the closing
    // bracket of the tag.
    if (reAltura.match(tag).hasMatch())
        tag.replace(reAltura, QStringLiteral(" height=\"%1\"").arg(altura));
    else
        tag.insert(tag.size() - 1, QStringLiteral(" height=\"%1\"").arg(altura));
    // Uses positions matched in the unchanged text, so it has to come before any other edit of
    // xml. The data element is searched afterwards, since this replacement may shift it.
    xml.replace(raiz.capturedStart(0), raiz.capturedLength(0), tag);
    // A page per month of each group of contracts: a last group of fewer than K leaves its other stubs empty.
    static const QRegularExpression reDados(QStringLiteral("<data\\b[^>]*\\sdataset=\"([^\"]+)\"[^>]*>"));
    const auto dados = reDados.match(xml);
    // Looks for the closing tag after the opening one. A template without a dataset band or
    // without its end is refused, because the group could not be closed around it.
    const int fim = dados.hasMatch() ? int(xml.indexOf(QStringLiteral("</data>"), dados.capturedEnd(0))) : -1;
    if (fim < 0) {
        erro = QStringLiteral("Modelo de relatório inválido: %1").arg(nome);
        return false;
    }
    const QString ds = dados.captured(1);
    // Packs group, year and month into one number: group 2 in 03/2025 gives 2000000 + 202500 + 3 =
    // 2202503. Year and month stay below 1000000, so they never run into the group. The quotes are
    // written as entities because the expression goes inside an XML attribute.
    QString pagina = QStringLiteral("%1.&quot;idVevevContrato&quot; * 1000000 + %1.&quot;nnAno&quot; * 100 + %1.&quot;nnMes&quot;").arg(ds);
    // The cemetery expression also uses nnMesReferencia, which is among the cemetery sort keys as
    // well. The choice rests on the template's name, as the variant is not passed in.
    if (nome.contains(QStringLiteral("Cemiterio")))
        pagina = QStringLiteral("%1.&quot;nnMesReferencia&quot; + (%2)").arg(ds, pagina);
    // The end is inserted first, because inserting the opening tag earlier in the text would shift
    // its position. The 7 is the length of "</data>".
    xml.insert(fim + 7, QStringLiteral("</group>"));
    xml.insert(dados.capturedStart(0), QStringLiteral("<group expr=\"%1\" newpage=\"1\">").arg(pagina));
    if (!r.loadFromData(xml.toUtf8(), nome, QFileInfo(caminho).absolutePath())) {
        erro = r.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- order check

std::vector<LinhaLote> LeLinhasDoLote(const PedidoLote &p)
{
    // Runs the batch query anew instead of reusing the report's rows, and keeps just the three
    // fields that the order check needs.
    SqlLote s = MontaSqlLote(p);
    report::QueryBatches rows(s.sql, s.params, s.chaves, 2000);
    const int cId = rows.fieldIndex(QStringLiteral("idContrato"));
    const int cCd = rows.fieldIndex(QStringLiteral("cdContrato"));
    const int cRef = rows.fieldIndex(QStringLiteral("cdReferencia"));
    std::vector<LinhaLote> out;
    // The number of rows is not known beforehand; the loop ends when seek fails. Codes and months
    // are trimmed so that padding does not count as a difference in the check.
    for (int i = 0; rows.seek(i); ++i)
        out.push_back({rows.value(cId).toInt(), rows.value(cCd).toString().trimmed(), rows.value(cRef).toString().trimmed()});
    return out;
}

// Tells whether the second month directly follows the first. "12/2024" and "01/2025" give true
// through addMonths; the same month twice, a skipped month or a text that is no month gives false.
bool MesSeguinte(const QString &anterior, const QString &atual)
{
    const QDate a = QDate::fromString(QStringLiteral("01/") + anterior.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate b = QDate::fromString(QStringLiteral("01/") + atual.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return a.isValid() && b.isValid() && a.addMonths(1) == b;
}

// Checks that stacked and cut pages give each contract its months in sequence. The rows are dealt
// in turn to K positions, and each position must hold the same contract for M rows, each one month
// after the last. It also compares the number of rows with the number expected from the batch
// size.
Verificacao VerificaOrdem(const std::vector<LinhaLote> &linhas, int K, int M, int paginas, int contratos, bool cemiterio)
{
    Verificacao v;
    // Keeps the remainder operations and the divisions by K below valid when K is zero or
    // negative.
    K = std::max(1, K);
    struct Posicao {
        int contador = 0;
        QString contrato, referencia;
    };
    std::vector<Posicao> pos(static_cast<size_t>(K));
    // The last group may hold fewer than K contracts: its pages carry only those stubs.
    const int resto = M > 0 ? std::max(0, contratos) % K : 0;
    // Index of the first row of the partial group. With 10 contracts, K = 4 and M = 12, the
    // remainder is 2 and the partial group begins at row 2 * 4 * 12 = 96. The value -1 matches no
    // row, so without a remainder the positions stay at K.
    const qsizetype inicioParcial = resto > 0 ? qsizetype(contratos / K) * K * M : -1;
    int s = 0;
    int posicoes = K;
    for (qsizetype i = 0; i < qsizetype(linhas.size()); ++i) {
        const LinhaLote &l = linhas[size_t(i)];
        // From here rows are dealt to the remaining positions only. Continuing with K would
        // compare rows of different contracts and report errors in a correct order.
        if (i == inicioParcial) {
            std::fill(pos.begin(), pos.end(), Posicao{});
            s = 0;
            posicoes = resto;
        }
        Posicao &p = pos[size_t(s)];
        // The first row of a run sets what the following rows are compared with, so a change of
        // contract there is no error.
        if (p.contador == 0) {
            p.contrato = l.cdContrato;
            p.referencia = l.cdReferencia;
        }
        ++p.contador;
        if (p.contador > 1 && (l.cdContrato != p.contrato || !MesSeguinte(p.referencia, l.cdReferencia)))
            v.errosOrdem += QStringLiteral(" cdContrato: %1/%2 cdReferencia: %3/%4\n")
                                .arg(p.contrato, l.cdContrato, p.referencia, l.cdReferencia);
        // The comparison moves on to the current row even after an error, so later rows are judged
        // against their direct predecessor and not against the first mistake.
        p.contrato = l.cdContrato;
        p.referencia = l.cdReferencia;
        // After M rows the contract at this position is complete, and the next row may bring
        // another one.
        if (p.contador == M)
            p.contador = 0;
        s = (s + 1) % posicoes;
    }
    // The message shows at most 500 characters of the list; errosOrdem keeps it whole.
    if (!v.errosOrdem.isEmpty())
        v.mensagemOrdem = QStringLiteral("Erros no ordenamento detectados (Salvo no clipboard)... \n\n") +
                          v.errosOrdem.left(500) + QStringLiteral(" ...");
    v.registros = int(linhas.size());
    // A plan contract fills its M pages with M rows; a cemetery contract leaves one of the pages of its group
    // without a row (pages × K - contracts on full pages). A last group of fewer than K contracts leaves its
    // stubs empty.
    const int paginasDoGrupo = contratos > 0 ? paginas / ((contratos + K - 1) / K) : 0;
    // With 8 contracts and K = 4 there are two groups. A plan batch with M = 12 expects 8 * 12 =
    // 96 rows; a cemetery batch of 26 pages has 13 per group and expects 8 * 12 = 96 as well. The
    // max keeps the factor from going negative when there are no pages.
    v.esperados = cemiterio ? contratos * std::max(0, paginasDoGrupo - 1) : contratos * M;
    // The rows are shown as pages by dividing by K in floating point, so 94 rows at 4 per page
    // appear as 23.5 and the fraction reveals missing rows. A negative difference means rows are
    // lacking.
    if (v.registros != v.esperados)
        v.mensagemContagem = QStringLiteral("Erros detectados... \n\nQuantidade de páginas está diferente do esperado! ") +
                             QString::number(double(v.registros) / K) + QLatin1Char('/') + QString::number(paginas) +
                             (cemiterio ? QStringLiteral("\n\n") : QStringLiteral("\n\n\n\n")) +
                             QStringLiteral("Registros: %1\nDiferença: %2\nRegistros nas páginas: %3")
                                 .arg(v.registros)
                                 .arg(v.registros - v.esperados)
                                 .arg(v.esperados);
    return v;
}

// Adds one id per row, not per contract, so a contract with 12 invoices in the batch appears 12
// times, in the order of the rows.
QString ListaDeContratos(const std::vector<LinhaLote> &linhas)
{
    QStringList l;
    for (const LinhaLote &x : linhas)
        l << QString::number(x.idContrato);
    return l.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- marks

namespace {
// Gives a PostgreSQL array literal, such as {7,15}, to be cast to integer[] in the statements; no
// ids give {}.
QString ListaIntPg(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}
} // namespace

// Sends the whole list in one procedure call and returns its two counts, so the caller can compare
// how many were marked with how many contracts were sent. An output that does not come back reads
// as 0.
Marcacao MarcaComoImpresso(bool cemiterio, int idArquivo, const QList<int> &contratos)
{
    const QVariantMap out = db::executaProc(QStringLiteral("SPIContratoPDFGerado"),
                                            {{QStringLiteral("flCemiterio"), cemiterio},
                                             {QStringLiteral("idArquivo"), idArquivo},
                                             {QStringLiteral("idContratos"), ListaIntPg(contratos)},
                                             {QStringLiteral("qtdMarcados"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("qtdContratos"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return {out.value(QStringLiteral("qtdMarcados")).toInt(), out.value(QStringLiteral("qtdContratos")).toInt()};
}

// Works on the whole file, with no list of contracts, and returns the removed count that the
// procedure reports.
int DesmarcaArquivo(bool cemiterio, int idArquivo)
{
    const QVariantMap out = db::executaProc(QStringLiteral("SPDContratoPDFGerado"),
                                            {{QStringLiteral("flCemiterio"), cemiterio},
                                             {QStringLiteral("idArquivo"), idArquivo},
                                             {QStringLiteral("qtdRemovidos"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return out.value(QStringLiteral("qtdRemovidos")).toInt();
}

// Takes the file as a whole too, but the returned count is of invoices, not of contracts or marks.
int RemoveDoArquivo(bool cemiterio, int idArquivo)
{
    const QVariantMap out = db::executaProc(QStringLiteral("SPUcntFatura_RemoveDoArquivo"),
                                            {{QStringLiteral("flCemiterio"), cemiterio},
                                             {QStringLiteral("idArquivo"), idArquivo},
                                             {QStringLiteral("qtdFaturas"), QVariant(), db::ParamDir::Out},
                                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return out.value(QStringLiteral("qtdFaturas")).toInt();
}

// ---------------------------------------------------------------- lists and counts

namespace {

// Conditions on a print-shop file A of the filter (kind, year, date, collection, remittance).
QString CondicoesArquivo(const FiltroArquivos &f, QVariantMap &params)
{
    // The text begins with " and" and refers to the alias A, so it must be appended to a where
    // clause over cntArquivoCarne. Values go into params and not into the text, which keeps the %
    // of the like patterns out of the later arg() calls.
    QString s = QStringLiteral(" and A.nmArquivo like :prefixo and A.nnAnoCompetencia = :ano");
    params.insert(QStringLiteral("prefixo"), PrefixoArquivo(f.variante) + QLatin1Char('%'));
    params.insert(QStringLiteral("ano"), f.ano);
    if (f.geracaoMinima.isValid()) {
        s += QStringLiteral(" and A.dtGeracao >= :geracao");
        params.insert(QStringLiteral("geracao"), f.geracaoMinima);
    }
    // The value 1 looks for ".C" inside the file name and 2 for ".S"; any other value adds no
    // condition.
    if (f.cobranca == 1 || f.cobranca == 2) {
        s += QStringLiteral(" and A.nmArquivo like :cobranca");
        params.insert(QStringLiteral("cobranca"), f.cobranca == 1 ? QStringLiteral("%.C%") : QStringLiteral("%.S%"));
    }
    if (f.remessa > 0) {
        s += QStringLiteral(" and A.nnRemessa = :remessa");
        params.insert(QStringLiteral("remessa"), f.remessa);
    }
    return s;
}

// Contracts of invoices of the filter's files: X(idContrato, idArquivo, idFilial).
QString ContratosDosArquivos(const FiltroArquivos &f, QVariantMap &params)
{
    // Produces one row per contract and file through "distinct", however many invoices link them.
    // The text ends inside its where clause, so callers can append further conditions on A and on
    // CC or CO before wrapping it as a subquery. Invoice type 10 goes with the cemetery and 2 with
    // the plan.
    const QString cond = CondicoesArquivo(f, params);
    if (EhCemiterio(f.variante))
        return QStringLiteral("select distinct CC.idContrato, A.idArquivo, CC.idFilial from cntFatura FA"
                              " join cntArquivoCarne A on A.idArquivo = FA.idArquivo"
                              " join cmtFaturaCarne FC on FC.idFatura = FA.idFatura"
                              " join cmtCarne CA on CA.idCarne = FC.idCarne"
                              " join CmtContrato CC on CC.idContrato = CA.idContrato"
                              " where FA.idTipoFatura = 10") + cond;
    return QStringLiteral("select distinct CO.idContrato, A.idArquivo, CO.idFilial from cntFatura FA"
                          " join cntArquivoCarne A on A.idArquivo = FA.idArquivo"
                          " join cntContrato CO on CO.idContrato = FA.idContrato"
                          " where FA.idTipoFatura = 2") + cond;
}

} // namespace

std::unique_ptr<db::Query> ListaFiliais(const FiltroArquivos &f)
{
    QVariantMap params{{QStringLiteral("ramo"), EhCemiterio(f.variante) ? 2 : 1}};
    const QString cond = CondicoesArquivo(f, params);
    // Branch and file are linked by characters 3 to 6 of the file name. Using exists lists a
    // branch once even when many files match, and a branch without a file under the filter is left
    // out.
    const QString sql = QStringLiteral(
        "select F.idFilial, trim(F.nmFilial) || ' - ' || coalesce(V.sgEstado, '') as dsFilial, F.dsAbreviacao,"
        " coalesce(F.flImprimeCarneGrande, false) as flImprimeCarneGrande"
        " from tbgFilial F left join vwEndereco V on V.idLogradouro = F.idLogradouro"
        " where not coalesce(F.flDesativada, false) and F.idRamoDeAtividade = :ramo"
        " and exists (select 1 from cntArquivoCarne A where substr(A.nmArquivo, 3, 4) = F.dsAbreviacao%1)"
        " order by F.nmFilial, V.sgEstado").arg(cond);
    return db::NovaQuery(sql, nullptr, params);
}

std::unique_ptr<db::Query> ListaArquivos(const FiltroArquivos &f)
{
    QVariantMap params{{QStringLiteral("tipo"), EhCemiterio(f.variante) ? 10 : 2}};
    QString cond = CondicoesArquivo(f, params);
    // An idFilial of zero or less means all branches.
    if (f.idFilial > 0) {
        cond += QStringLiteral(" and F.idFilial = :filial");
        params.insert(QStringLiteral("filial"), f.idFilial);
    }
    // A file is listed only if it still has invoices of the type that goes with the variant, so an
    // emptied file disappears from the list. The branch comes from the abbreviation in the name,
    // not from the invoices.
    const QString sql = QStringLiteral(
        "select A.idArquivo, A.nmArquivo, F.nmFilial, coalesce(F.flImprimeCarneGrande, false) as flImprimeCarneGrande"
        " from cntArquivoCarne A join tbgFilial F on F.dsAbreviacao = substr(A.nmArquivo, 3, 4)"
        " where exists (select 1 from cntFatura FA where FA.idArquivo = A.idArquivo and FA.idTipoFatura = :tipo)%1"
        " order by A.nmArquivo").arg(cond);
    return db::NovaQuery(sql, nullptr, params);
}

// Counts distinct contracts with and without a generated-PDF row, under the filter.
Contagem ContaContratos(const FiltroArquivos &f, int idArquivo, bool contaSem, bool contaCom)
{
    Contagem c;
    // A file id of 0 means all files of the filter for plan variants, but for cemetery variants it
    // gives zero counts, as does a negative id.
    if (idArquivo < 0 || (EhCemiterio(f.variante) && idArquivo == 0))
        return c;
    QVariantMap params;
    QString x = ContratosDosArquivos(f, params);
    if (idArquivo > 0) {
        x += QStringLiteral(" and A.idArquivo = :idArquivo");
        params.insert(QStringLiteral("idArquivo"), idArquivo);
    }
    if (f.idFilial > 0) {
        // The branch condition goes inside the subquery, where the contract table is called CC or
        // CO according to the variant.
        x += QStringLiteral(" and %1.idFilial = :filial").arg(EhCemiterio(f.variante) ? QStringLiteral("CC") : QStringLiteral("CO"));
        params.insert(QStringLiteral("filial"), f.idFilial);
    }
    const QString tabela = TabelaPDF(EhCemiterio(f.variante));
    // The left join pairs contract and file, so over several files a contract with a PDF in one
    // and none in another is counted on both sides. The two counts can then add up to more than
    // the number of contracts.
    const QString sql = QStringLiteral(
        "select count(distinct case when G.idContrato is null then X.idContrato end) as QtdNaoImpresso,"
        " count(distinct case when G.idContrato is not null then X.idContrato end) as QtdImpresso"
        " from (%1) X left join %2 G on G.idContrato = X.idContrato and G.idArquivo = X.idArquivo").arg(x, tabela);
    // When neither count is wanted, the query is not run and both stay at their defaults.
    if (!contaSem && !contaCom)
        return c;
    auto q = db::NovaQuery(sql, nullptr, params);
    if (contaSem)
        c.semPDF = q->fieldByName(QStringLiteral("QtdNaoImpresso")).asInteger();
    if (contaCom)
        c.comPDF = q->fieldByName(QStringLiteral("QtdImpresso")).asInteger();
    return c;
}

// Lists the contracts that ContaContratos counts as lacking a PDF, one row per contract and file.
// Here a file id of zero or less takes all files of the filter, for both kinds.
std::unique_ptr<db::Query> ContratosSemPDF(const FiltroArquivos &f, int idArquivo, const QList<int> &excluir)
{
    QVariantMap params;
    QString x = ContratosDosArquivos(f, params);
    if (idArquivo > 0) {
        x += QStringLiteral(" and A.idArquivo = :idArquivo");
        params.insert(QStringLiteral("idArquivo"), idArquivo);
    }
    const bool cmt = EhCemiterio(f.variante);
    // The three values go through a single arg() call, so marks inside an inserted text would not
    // be replaced again. The code is returned twice, as an integer and as stored.
    QString sql = QStringLiteral(
        "select distinct C.cdContrato::integer as cdContrato, coalesce(P.nmPessoa, '') as nmPessoa, F.nmFilial,"
        " A.nmArquivo, C.idFilial, A.idArquivo, C.cdContrato as cdContratoOriginal"
        " from (%1) X join %2 C on C.idContrato = X.idContrato"
        " join cntArquivoCarne A on A.idArquivo = X.idArquivo"
        " left join tbgFilial F on F.idFilial = C.idFilial left join tbgPessoa P on P.idPessoa = C.idPessoa"
        " where not exists (select 1 from %3 G where G.idContrato = X.idContrato and G.idArquivo = X.idArquivo)")
                      .arg(x, cmt ? QStringLiteral("CmtContrato") : QStringLiteral("cntContrato"), TabelaPDF(cmt));
    if (f.idFilial > 0) {
        sql += QStringLiteral(" and C.idFilial = :filial");
        params.insert(QStringLiteral("filial"), f.idFilial);
    }
    if (!excluir.isEmpty()) {
        // Contracts named in excluir are left out in whichever file they appear; an empty list
        // adds no condition.
        sql += QStringLiteral(" and not (X.idContrato = any(cast(:excluir as integer[])))");
        params.insert(QStringLiteral("excluir"), ListaIntPg(excluir));
    }
    // cdContrato resolves to the integer output column, so the codes sort by number, 9 before 10.
    // With "distinct", PostgreSQL requires the sort expressions to be in the select list, which
    // nmFilial and nmArquivo also are.
    sql += QStringLiteral(" order by F.nmFilial, A.nmArquivo, cdContrato");
    return db::NovaQuery(sql, nullptr, params);
}

// ---------------------------------------------------------------- labels

std::optional<ContratoEtiqueta> BuscaContratoEtiqueta(const QString &cdContrato, QString &erro)
{
    // There are three outcomes: nullopt with a message in erro for a text that is no code, an
    // object with its default values when no contract has the code, and a filled object otherwise.
    // Callers must tell the second from the third.
    erro.clear();
    const QString t = cdContrato.trimmed();
    bool ok = !t.isEmpty();
    for (const QChar ch : t)
        ok = ok && ch.isDigit() && ch.unicode() < 128;
    const qlonglong n = ok ? t.toLongLong(&ok) : -1;
    // A text too long for 64 bits clears ok in the conversion, and one above the 32-bit integer
    // range is caught by the comparison; both give the same message.
    if (!ok || n > 2147483647LL) {
        erro = QString::fromUtf8(kMsgContratoInvalido);
        return std::nullopt;
    }
    // If several contracts share the code, the lowest idContrato is taken, so the same text leads
    // to the same contract each time.
    auto q = db::NovaQuery(QStringLiteral("select CO.idContrato, CO.cdContrato, P.nmPessoa, F.nmFilial from cntContrato CO"
                                          " left join tbgPessoa P on P.idPessoa = CO.idPessoa"
                                          " left join tbgFilial F on F.idFilial = CO.idFilial"
                                          " where CO.cdContrato = :cd order by CO.idContrato limit 1"),
                           nullptr, {{QStringLiteral("cd"), n}});
    ContratoEtiqueta c;
    if (!q->isEmpty()) {
        c.idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        c.cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        c.nmTitular = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        c.nmFilial = q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
    }
    return c;
}

// The rows come ordered by contract code and not in the order of ids. An id repeated in the list
// still gives one row, an unknown id gives none, and an empty list gives an empty result.
std::unique_ptr<db::Query> LinhasEtiquetas(const QList<int> &ids)
{
    return db::NovaQuery(
        QStringLiteral("select CO.cdContrato, P.nmPessoa as nmAssociado,"
                       " coalesce(V.nmLogradouro, '') || ' ' || rtrim(coalesce(CO.nnEnderecoReside, '')) as Endereco,"
                       " coalesce(V.nmBairro, '') || ' - ' || coalesce(CO.dsComplementoReside, '') as Bairro,"
                       " coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as Cidade"
                       " from cntContrato CO left join tbgPessoa P on P.idPessoa = CO.idPessoa"
                       " left join vwEndereco V on V.idLogradouro = CO.idLogradouroReside"
                       " where CO.idContrato = any(cast(:ids as integer[]))"
                       " order by CO.cdContrato"),
        nullptr, {{QStringLiteral("ids"), ListaIntPg(ids)}});
}

} // namespace booklets::lotepdf
