/*
 * Builds the SQL text for the cemetery sale and maintenance pages and their locate dialogs; apart
 * from the check for an active agreement, which runs its own count, the functions return a string
 * and leave binding and opening to the caller. The fragments in baixaCemiterio are pasted into
 * several queries, so those queries must keep the aliases the fragments name: F, M and PJ for the
 * charges, PE for the person. A page takes its header, open and paid queries by the same key,
 * :venda for a sale or :contrato for maintenance. Changing a fragment changes each page that
 * includes it.
 */
#include "cashdesk/baixa/BaixaCemiterio.h"

#include "core/db/Query.h"

namespace cashdesk {

namespace baixaCemiterio {

// Interest and fine of an overdue instalment: J percent of the value per whole month overdue, the fine P
// percent of value plus interest; both rounded to the cent. `cond` says when they apply.
QString Encargos(const QString &cond)
{
    // Simple interest, not compounded: a value of 200.00, three months overdue at prJuros 1, gives
    // 200 * 3 / 100 = 6.00. The coalesce turns a missing parameter row into zero interest instead
    // of a null total.
    const QString juros = QStringLiteral("(F.vlFatura * (M.QtVencido * coalesce(PJ.prJuros, 0)) / 100)");
    // The fine is taken on the value plus the unrounded interest: with 200.00, interest 6.00 and
    // prMulta 2 it is 206 * 0.02 = 4.12, so vlTotal is 210.12. vlTotal adds the two rounded
    // amounts, not one rounded sum, so it matches the columns shown beside it to the cent. All
    // three columns must test the same condition for that to hold.
    return QStringLiteral(
               "case when %1 then round(%2, 2) else 0 end as vlJuros,"
               " case when %1 then round((F.vlFatura + %2) * (coalesce(PJ.prMulta, 0) / 100), 2) else 0 end as vlMulta,"
               " case when %1 then F.vlFatura + round(%2, 2) + round((F.vlFatura + %2) * (coalesce(PJ.prMulta, 0) / 100), 2)"
               " else F.vlFatura end as vlTotal")
        .arg(cond, juros);
}

// The user's branch flag of the boleto on screen.
const QString kBoletoEmTelaUsuario = QStringLiteral(
    "(select FU.flBoletoEmTela from segUsuario U join tbgFilial FU on FU.idFilial = U.idFilial"
    " where U.idPessoa = :usuario) as flBoletoEmTelaUsuario");

// The person block both pages show.
const QString kPessoa = QStringLiteral(
    "PE.nmPessoa, PE.dtNascimento, PE.cdRG, PE.nmRazaoSocial,"
    " case when coalesce(PE.flPessoaFisica, true) then formatarCPF(PE.cdCPF) else formatarCNPJ(PE.cdCNPJ) end as cdCPF,"
    " coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS");

} // namespace baixaCemiterio

// The left join keeps the sale's row when the buyer has no person record, and the coalesce then
// treats that buyer as a natural person.
QString SqlCompradorVendaCemiterio()
{
    return QStringLiteral(
        "select coalesce(P.flPessoaFisica, true) as flPessoaFisica, V.idContrato, V.idPessoaCompra"
        "  from cmtVenda V left join tbgPessoa P on P.idPessoa = V.idPessoaCompra"
        " where V.idVenda = :venda");
}

QString SqlDadosVendaCemiterio()
{
    // Everything but the sale is left joined, so a sale without contract, registered buyer or
    // address still returns its row with nulls. Similar names have different sources: nnEnderecoR
    // and dsComplementoR come from the sale, nnEndereco and dsComplementoEndereco from the
    // contract, while nmBairro is the sale's own text and BairroR comes from its street record. In
    // cdTelefones a null person phone makes the whole "phone - " piece null, so the separator goes
    // with it and only the contract's phones remain.
    return QStringLiteral(
               "select V.idVenda, V.cdVenda, V.dtVenda, V.nmComprador, V.dsDocumentos, V.dsEndereco, V.nmBairro, V.nmCidade,"
               "       V.idFilial, V.idContrato, V.idPessoaCompra, V.dsComplemento as dsComplementoR,"
               "       V.nnEndereco as nnEnderecoR,"
               "       CO.cdContrato, CO.dtAquisicaoJazigo, CO.idContratoPlano, CO.nnEndereco, CO.dsComplementoEndereco,"
               "       trim(coalesce(PE.cdTelefones || ' - ', ' ') || coalesce(CO.cdTelefones, '')) as cdTelefones,"
               "       coalesce(PE.flPessoaFisica, true) as flPessoaFisica, %1,"
               "       LR.nmLogradouro, LR.nmBairro as BairroR, LR.nmCidade as CidadeR, LR.nmEstado as EstadoR,"
               "       FI.nmFilial, FI.flBoletoEmTela, LF.nmEstado as EstadoF, ST.nmStatus, ST.flAtivo, %2"
               "  from cmtVenda V"
               "  left join CmtContrato CO on CO.idContrato = V.idContrato"
               "  left join cmtStatus ST on ST.idStatus = CO.idStatus"
               "  left join vwPessoa PE on PE.idPessoa = V.idPessoaCompra"
               "  left join vwEndereco LR on LR.idLogradouro = V.idLogradouro"
               "  left join tbgFilial FI on FI.idFilial = V.idFilial"
               "  left join vwEndereco LF on LF.idLogradouro = FI.idLogradouro"
               " where V.idVenda = :venda")
        .arg(baixaCemiterio::kPessoa, baixaCemiterio::kBoletoEmTelaUsuario);
}

// The discount test compares calendar dates, so the hour in :agora doesn't matter. An instalment
// due on Sunday the 10th keeps its discount through the 10th and, the 10th being no business day,
// also on Monday the 11th; on the 12th it is gone.
QString SqlParcelasAbertasVendaCemiterio()
{
    // The discount holds from the due date on, and the day after a due date that was no business day.
    const QString comDesconto = QStringLiteral(
        "(cast(F.dtVencimento as date) >= cast(:agora as date)"
        " or (fnRetornaDiaUtil(F.dtVencimento) = 0 and cast(:agora as date) - cast(F.dtVencimento as date) = 1))");
    // The lateral join works out the overdue months once per instalment, and the charges read them
    // as M.QtVencido. The PJ join isn't tied to the instalment, so the parameter table must hold
    // at most one row with flManutencao false; a second would list each instalment twice.
    // Instalments with a row in cntBoletosRecebidos are left out although dtPago is still null.
    // idFatura at the end of the order keeps instalments with equal due dates in a stable
    // sequence.
    return QStringLiteral(
               "select F.idFatura, F.cdReferencia, F.dtVencimento, F.dtVencimento as dtVencimentoOriginal, F.idAcordo,"
               "       F.flPlano, F.dsArqRemessa, F.idTipoFatura, V.idVenda, V.cdVenda, V.idContrato, M.QtVencido,"
               "       case when %1 then F.vlFatura - coalesce(F.vlDesconto, 0) else F.vlFatura end as vlFatura,"
               "       case when %1 then coalesce(F.vlDesconto, 0) else 0 end as vlDesconto,"
               "       coalesce(F.vlDescontoAutomatico, 0) as vlDescontoAutomatico,"
               "       %2"
               "  from cntFatura F"
               "  join cmtFaturaVenda FV on FV.idFatura = F.idFatura"
               "  join cmtVenda V on V.idVenda = FV.idVenda"
               "  left join cmtParametroJurosMulta PJ on PJ.flManutencao = false"
               "  cross join lateral (select fnRetornaMesesVencidos(F.dtVencimento, cast(:agora as timestamp)) as QtVencido) M"
               " where V.idVenda = :venda and F.dtPago is null and F.flExcluida = false"
               "   and not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = F.idFatura)"
               " order by F.dtVencimento, F.idFatura")
        .arg(comDesconto, baixaCemiterio::Encargos(QStringLiteral("M.QtVencido > 0 and F.dtPago is null")));
}

QString SqlParcelasPagasVendaCemiterio()
{
    // The person's name comes from a subselect, so a user without a person record gives an empty
    // name and the instalment stays listed. Latest due dates come first, the reverse of the open
    // list.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce((select P.nmPessoa from vwPessoa P where P.idPessoa = U.idPessoa), '') as nmPessoa"
        "  from cntFatura F"
        "  join cmtFaturaVenda FV on FV.idFatura = F.idFatura"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        " where FV.idVenda = :venda and F.dtPago is not null"
        " order by F.dtVencimento desc, F.idFatura desc");
}

QString SqlDadosContratoCemiterio()
{
    // The person block describes the contract's holder here, whereas the sale query fills the same
    // columns from the buyer. nmBairro and nmCidade come from the street record in this query, not
    // from typed text. cdContratoPlano is null when the contract has no plan contract.
    return QStringLiteral(
               "select CO.idFilial, CO.idContrato, CO.cdContrato, CO.dtAquisicaoJazigo, CO.cdTelefones, CO.nnEndereco,"
               "       CO.dsComplementoEndereco, CO.idContratoPlano, CP.cdContrato as cdContratoPlano,"
               "       coalesce(PE.flPessoaFisica, true) as flPessoaFisica, %1,"
               "       ER.nmLogradouro, ER.nmBairro, ER.nmCidade, ER.nmEstado as EstadoR,"
               "       FI.nmFilial, FI.flBoletoEmTela, EF.nmEstado as EstadoF, ST.nmStatus, ST.flAtivo, %2"
               "  from CmtContrato CO"
               "  left join cntContrato CP on CP.idContrato = CO.idContratoPlano"
               "  left join vwPessoa PE on PE.idPessoa = CO.idPessoa"
               "  left join vwEndereco ER on ER.idLogradouro = CO.idLogradouro"
               "  left join tbgFilial FI on FI.idFilial = CO.idFilial"
               "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
               "  left join cmtStatus ST on ST.idStatus = CO.idStatus"
               " where CO.idContrato = :contrato")
        .arg(baixaCemiterio::kPessoa, baixaCemiterio::kBoletoEmTelaUsuario);
}

QString SqlParcelasAbertasManutencao()
{
    // Instalments reach the contract through their carnê, and the charges use the parameter row
    // with flManutencao true, which must also be unique. The idAcordo test belongs to the charge
    // condition and not to the where clause, so an agreement's instalment is still listed: 100.00
    // three months overdue shows zero interest, zero fine and a total of 100.00.
    return QStringLiteral(
               "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtVencimentoOriginal, F.idAcordo,"
               "       F.flPlano, F.idTipoFatura, C.cdContrato, C.idContrato,"
               "       to_char(F.dtVencimento, 'MM/YYYY') as dtVencimentoStr, M.QtVencido, %1"
               "  from vwFaturaComAcordoCemiterio F"
               "  join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
               "  join cmtCarne CA on CA.idCarne = FC.idCarne"
               "  join CmtContrato C on C.idContrato = CA.idContrato"
               "  left join cmtParametroJurosMulta PJ on PJ.flManutencao = true"
               "  cross join lateral (select fnRetornaMesesVencidos(F.dtVencimento, cast(:agora as timestamp)) as QtVencido) M"
               " where C.idContrato = :contrato and F.flPlano = false and F.dtPago is null and F.flExcluida = false"
               "   and not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = F.idFatura)"
               " order by F.dtVencimento, F.cdReferencia, F.idFatura")
        .arg(baixaCemiterio::Encargos(QStringLiteral("F.idAcordo is null and M.QtVencido > 0 and F.dtPago is null")));
}

QString SqlParcelasPagasManutencao()
{
    // C stands for the carnê here but for the contract in the open query, so a condition can't be
    // copied between the two unchanged. The user is left joined, unlike in the sale's paid list.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce((select P.nmPessoa from vwPessoa P where P.idPessoa = U.idPessoa), '') as nmPessoa"
        "  from vwFaturaComAcordoCemiterio F"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
        "  join cmtCarne C on C.idCarne = FC.idCarne"
        " where C.idContrato = :contrato and F.dtPago is not null"
        " order by F.dtVencimento desc, F.idFatura desc");
}

bool ContratoCemiterioTemAcordo(int idContrato)
{
    // A count without grouping returns one row even when nothing matches, so the field can be read
    // without testing for an empty result.
    db::Query q;
    q.setSQL(QStringLiteral("select count(idAcordo) as Qtd from cmtAcordo where idStatusAcordo = 1 and idContrato = :contrato"));
    q.bind(QStringLiteral("contrato"), idContrato);
    q.open();
    return q.fieldByName(QStringLiteral("Qtd")).asInteger() > 0;
}

QString SqlLocalizaVendaJazigo(int opcao)
{
    // The position in this array is the option number, so reordering it changes what each choice
    // searches. The first three match anywhere in the field, so "12" finds codes 120 and 312; the
    // last needs the exact old contract code.
    static const char *const kCondicoesVenda[] = {
        "cast(V.cdVenda as varchar) like '%' || :texto || '%'",
        "cast(C.cdContrato as varchar) like '%' || :texto || '%'",
        "P.nmPessoa ilike '%' || :texto || '%'",
        "C.cdContratoAntigo = :texto",
    };
    // Only one of the fixed conditions is pasted into the text; what the user types stays in
    // :texto. qBound keeps the index inside the array, so -1 searches as 0 and 9 as 3.
    return QStringLiteral(
               "select V.idVenda, V.cdVenda as \"Cd. Venda\", C.cdContrato as \"Cd. Contrato\","
               "       C.dtAquisicaoJazigo as \"Dt. Aquisição\", coalesce(P.nmPessoa, V.nmComprador) as \"Concessionário\","
               "       C.idContrato, coalesce(P.nmPessoa, V.nmComprador) as nmConcessionario"
               "  from cmtVenda V"
               "  left join CmtContrato C on C.idContrato = V.idContrato"
               "  left join vwPessoa P on P.idPessoa = V.idPessoaCompra"
               " where %1"
               " order by V.cdVenda, V.idVenda limit 100")
        .arg(QString::fromLatin1(kCondicoesVenda[qBound(0, opcao, 3)]));
}

QString SqlLocalizaContratoCemiterio(int opcao)
{
    // The parameter depends on the option: 0 and 2 use :numero, 1 and 3 use :texto, and the caller
    // has to bind the matching one. The name search matches from the start only, so "Mar" finds
    // "Maria" but not "Ana Maria".
    static const char *const kCondicoesContrato[] = {
        "C.cdContrato = :numero",
        "C.cdContratoAntigo = :texto",
        "C.idContratoPlano in (select CP.idContrato from cntContrato CP where CP.cdContrato = :numero)",
        "PC.nmPessoa ilike :texto || '%'",
    };
    // The inner join on the holder leaves out contracts without a person record, while a missing
    // address only gives empty columns. There is no row limit here, unlike in the sale search.
    return QStringLiteral(
               "select C.idContrato, PC.idPessoa, C.cdContrato as \"Contrato\", PC.nmPessoa as \"Titular\","
               "       PC.nmPessoa as \"Nome\", 'Titular' as \"Tipo\","
               "       case when PC.flPessoaFisica then 'Pes. Física' else 'Pes. Jurídica' end as \"Tipo de Pessoa\","
               "       LR.nmLogradouro as \"Endereço\", C.nnEndereco as \"N°\", C.dsComplementoEndereco as \"Complemento\","
               "       LR.nmBairro as \"Bairro\", LR.nmCidade as \"Cidade\", LR.sgEstado as \"Estado\""
               "  from CmtContrato C"
               "  join vwPessoa PC on PC.idPessoa = C.idPessoa"
               "  left join vwEndereco LR on LR.idLogradouro = C.idLogradouro"
               " where %1"
               " order by \"Nome\", C.cdContrato")
        .arg(QString::fromLatin1(kCondicoesContrato[qBound(0, opcao, 3)]));
}

} // namespace cashdesk
