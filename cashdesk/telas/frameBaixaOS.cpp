/*
 * Supplies the SQL and heading labels with which the shared instalment frame shows two kinds of
 * funeral debt, a service order and a component sale. The constructors hand the base a key field,
 * texts and a file name, then have the heading built. MontaDadosPrincipais reads the debtor, and
 * settles whether boletos go on screen when that read succeeds. The SqlFaturas methods just return
 * text, filtered by an :id that is the idOS for one class and the idVenda for the other. The
 * column names form the contract with the shared code, which finds fields by name, so renaming an
 * alias here can break the lists.
 */
#include "cashdesk/telas/frameBaixaOS.h"

#include "core/db/Query.h"

#include <QLabel>

namespace cashdesk {

// ---------------------------------------------------------------- service orders

TframeBaixaOS::TframeBaixaOS(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaOS"), QStringLiteral("Parcelas de OS"),
                        {"cdOS", QStringLiteral("da OS: "), QStringLiteral("Não existem Faturas Abertas nesta OS!"),
                         QStringLiteral("BaixaOS_MontaFaturasAbertas.sql")},
                        parent)
{
    // The addresses of the label members are passed so that the base can fill them in; nothing
    // else in this constructor assigns lblCdOS or lblDtOS.
    CabecalhoDoDocumento({{&lblCdOS, QStringLiteral("OS:"), "lblCdOS", "cdOS"},
                          {&lblDtOS, QStringLiteral("Dt. OS"), "lblDtOS", "dtOS", true}},
                         QStringLiteral("Solicitante:"));
}

// The requester is an inner join, so an order whose person is not in vwPessoa gives no row.
// Contract, addresses and branch are left joins and may come back null. The alias
// dsComplementoEndereco is repeated as an argument after the SQL, so the two must change together.
// Branch and user both have a flBoletoEmTela, hence the separate alias for the user's.
void TframeBaixaOS::MontaDadosPrincipais(int ID)
{
    // The user's branch is an outer join: a user without one sees no boleto on screen.
    if (MostraPrincipal(QStringLiteral(
                      "select O.idOS, O.cdOS, O.dtOS, O.idFilialCadastro, O.nnEnderecoSolicitante,"
                      "       O.dsComplementoEndSolicitante as dsComplementoEndereco, O.idContrato,"
                      "       PE.flPessoaFisica, PE.nmPessoa, PE.cdTelefones, PE.dtNascimento, PE.cdRG, PE.cdCPF,"
                      "       PE.nmRazaoSocial, PE.cdCNPJ,"
                      "       ER.nmLogradouro, ER.nmBairro, ER.nmCidade, ER.nmEstado as EstadoR,"
                      "       FI.nmFilial, FI.flBoletoEmTela, EF.nmEstado as EstadoF,"
                      "       coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS,"
                      "       FU.flBoletoEmTela as flBoletoEmTelaUsuario, C.cdContrato, PC.nmPessoa as nmTitularContrato"
                      "  from funOS O"
                      "  join vwPessoa PE on PE.idPessoa = O.idSolicitante"
                      "  left join cntContrato C on C.idContrato = O.idContrato"
                      "  left join tbgPessoa PC on PC.idPessoa = C.idPessoa"
                      "  left join vwEndereco ER on ER.idLogradouro = O.idLogradouroSolicitante"
                      "  left join tbgFilial FI on FI.idFilial = O.idFilialCadastro"
                      "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
                      "  left join (segUsuario U join tbgFilial FU on FU.idFilial = U.idFilial) on U.idPessoa = :idUsuario"
                      " where O.idOS = :id"),
                        ID, "nnEnderecoSolicitante", "dsComplementoEndereco", QStringLiteral("OSDados.sql")))
        DefineBoletoEmTela();
}

// An invoice is open when it has no payment date, is not excluded and has no row in
// cntBoletosRecebidos. One recorded there leaves the list even while its dtPago is still null.
QString TframeBaixaOS::SqlFaturasAbertas() const
{
    // nnOrdem sorts before the dates: an instalment of form 15 due on 20/05 comes ahead of another
    // form's due on 10/05. A null payment form falls into the else branch and sorts with the
    // others. The closing idFatura keeps the order stable for equal dates.
    return QStringLiteral(
        "select FA.idFatura, FA.cdReferencia, FA.vlFatura, FA.dtVencimento, FA.dtVencimentoOriginal, FA.idAcordo,"
        "       FA.flPlano, FA.dsArqRemessa, FA.idTipoFatura, FA.idBoleto, O.idOS, O.cdOS, O.idContrato,"
        "       case when FO.idFormaPagamento = 15 then 0 else 1 end as nnOrdem"
        "  from funOS O"
        "  join funFaturaOS FO on FO.idOS = O.idOS"
        "  join vwFaturaComAcordoOS FA on FA.idFatura = FO.idFatura"
        " where O.idOS = :id"
        "   and FA.dtPago is null"
        "   and not FA.flExcluida"
        "   and not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = FA.idFatura)"
        " order by nnOrdem, FA.dtVencimento, FA.dtVencimentoOriginal, FA.idFatura");
}

// The settling user is a left join here, so an instalment paid without one still appears, with no
// login and an empty name.
QString TframeBaixaOS::SqlFaturasPagas() const
{
    // The latest due date comes first, the reverse of the open list.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, F.idAcordo, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from vwFaturaComAcordoOS F"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa PU on PU.idPessoa = U.idPessoa"
        "  join funFaturaOS FO on FO.idFatura = F.idFatura"
        " where FO.idOS = :id and F.dtPago is not null"
        " order by F.dtVencimento desc");
}

// The name passed is that of the contract's holder, who may be someone other than the requester in
// the heading.
void TframeBaixaOS::Avisos()
{
    // The text must match the alias given to PC.nmPessoa in MontaDadosPrincipais.
    AvisosDoContrato("nmTitularContrato", false);
}

// ---------------------------------------------------------------- component sales

TframeBaixaVendaComponentes::TframeBaixaVendaComponentes(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaVendaComponentes"),
                        QStringLiteral("Parcelas de Venda de Componentes do Funerário"),
                        {"cdVenda", QStringLiteral("da Venda: "), QStringLiteral("Não existem Faturas Abertas nesta Venda!"),
                         QStringLiteral("VendaComponentes_MontaFaturasAbertas.sql")},
                        parent)
{
    // A component sale names no service order: its line stays empty.
    CabecalhoDoDocumento({{&lblCdVenda, QStringLiteral("Cód. Venda:"), "lblCdVenda", "cdVenda"},
                          {&lblCdOS, QStringLiteral("OS:"), "lblCdOS", nullptr},
                          {&lblDtVenda, QStringLiteral("Dt. Venda"), "lblDtVenda", "dtVenda", true}},
                         QStringLiteral("Cliente:"));
    // Of the two main queries in this file, just the sale's selects a reference point
    // (dsPontoRefReside), so this detail line is added here and not for service orders.
    lblPontoReferencia = Detalhe(QStringLiteral("Ponto Referência:"), "lblPontoReferencia");
}

// Works as for the service order, but the address is the one stored on the sale and the branch is
// the selling one. No contract is joined, and the class keeps the inherited Avisos.
void TframeBaixaVendaComponentes::MontaDadosPrincipais(int ID)
{
    if (MostraPrincipal(QStringLiteral(
                      "select V.idVenda, V.cdVenda, V.dtVenda, V.idFilialVende, V.nnEnderecoReside, V.dsComplementoReside,"
                      "       V.dsPontoRefReside, PE.flPessoaFisica, PE.nmPessoa, PE.cdTelefones, PE.dtNascimento, PE.cdRG,"
                      "       PE.cdCPF, PE.nmRazaoSocial, PE.cdCNPJ,"
                      "       ER.nmLogradouro, ER.nmBairro, ER.nmCidade, ER.nmEstado as EstadoR,"
                      "       FI.nmFilial, EF.nmEstado as EstadoF, coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS,"
                      "       FI.flBoletoEmTela, FU.flBoletoEmTela as flBoletoEmTelaUsuario"
                      "  from funVenda V"
                      "  join vwPessoa PE on PE.idPessoa = V.idPessoa"
                      "  left join vwEndereco ER on ER.idLogradouro = V.idLogradouroReside"
                      "  left join tbgFilial FI on FI.idFilial = V.idFilialVende"
                      "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
                      "  left join (segUsuario U join tbgFilial FU on FU.idFilial = U.idFilial) on U.idPessoa = :idUsuario"
                      " where V.idVenda = :id"),
                        ID, "nnEnderecoReside", "dsComplementoReside", QStringLiteral("VendaComponenteDados.sql")))
        DefineBoletoEmTela();
}

// The same three conditions as for service orders decide what is open, but the rows come straight
// from cntFatura and have no ordering by payment form.
QString TframeBaixaVendaComponentes::SqlFaturasAbertas() const
{
    // The due date is returned a second time as dtVencimentoOriginal, so both open lists offer
    // that name; here the two dates are equal by construction. idContrato is the invoice's own,
    // not the sale's.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtVencimento as dtVencimentoOriginal, F.idAcordo,"
        "       F.flPlano, F.dsArqRemessa, F.idTipoFatura, V.idVenda, V.cdVenda, F.idContrato"
        "  from cntFatura F"
        "  join funFaturaVenda FV on FV.idFatura = F.idFatura"
        "  join funVenda V on V.idVenda = FV.idVenda"
        " where V.idVenda = :id"
        "   and F.dtPago is null"
        "   and not F.flExcluida"
        "   and not exists (select 1 from cntBoletosRecebidos BR where BR.idFatura = F.idFatura)"
        " order by F.dtVencimento, F.idFatura");
}

QString TframeBaixaVendaComponentes::SqlFaturasPagas() const
{
    // The settling user is an inner join: a paid instalment without one is not listed.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from cntFatura F"
        "  join funFaturaVenda FV on FV.idFatura = F.idFatura"
        "  join funVenda V on V.idVenda = FV.idVenda"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa PU on PU.idPessoa = U.idPessoa"
        " where V.idVenda = :id and F.dtPago is not null"
        " order by F.dtVencimento desc");
}

} // namespace cashdesk
