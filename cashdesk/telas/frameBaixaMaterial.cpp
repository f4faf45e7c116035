/*
 * Supplies the settlement frames for material rentals and material sales, both built on
 * TframeBaixaDebito. Each hands its captions and key field to the base constructor, then provides
 * the header rows, the query for the main record and the SQL of the open and paid instalments. The
 * frame's key is the rental or the sale, not the contract, and the queries take it as the
 * parameter :id. The two classes share no state and differ in their tables, in how much they
 * demand of the contract and in the late-rental notice.
 */
#include "cashdesk/telas/frameBaixaMaterial.h"

#include "cashdesk/baixa/BaixaDeDebitos.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QLabel>

namespace cashdesk {

// ---------------------------------------------------------------- rentals

TframeBaixaLocacaoMaterial::TframeBaixaLocacaoMaterial(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaLocacaoMaterial"), QStringLiteral("Parcelas de Locação de Material"),
                        {"cdLocacao", QStringLiteral("da Locação: "), QStringLiteral("Não existem Faturas Abertas nesta Locação!")},
                        parent)
{
    // Each entry ties a label member, passed by address so that it can be filled in, to its
    // caption, its object name and a column. Those column names must stay among the ones
    // MontaDadosPrincipais selects. The date entry carries an extra true.
    CabecalhoDoDocumento({{&lblCdLocacao, QStringLiteral("Cód. Locação:"), "lblCdLocacao", "cdLocacao"},
                          {&lblCdContrato, QStringLiteral("Contrato:"), "lblCdContrato", "cdContrato"},
                          {&lblDtLocacao, QStringLiteral("Dt. Locação"), "lblDtLocacao", "dtLocacao", true}},
                         QStringLiteral("Titular:"));
    lblPontoReferencia = Detalhe(QStringLiteral("Ponto Referência:"), "lblPontoReferencia");
}

void TframeBaixaLocacaoMaterial::MontaDadosPrincipais(int ID)
{
    // Contract and person are inner joins, so a rental without either yields no record. Address,
    // branch and status are left joins, and their absence only leaves nulls. The two names after
    // the ID are the columns with the house number and the complement, which differ from those of
    // a sale. The telephones are set only when MostraPrincipal returns true.
    if (MostraPrincipal(QStringLiteral(
                      "select L.idLocacao, L.cdLocacao, L.dtLocacao, CO.idContrato, CO.cdContrato, CO.dtAdesao,"
                      "       CO.dsComplementoReside, CO.dsPontoRefReside, CO.nnEnderecoReside, CO.dtAssinaturaContrato,"
                      "       PE.flPessoaFisica, PE.nmPessoa, PE.cdTelefones, PE.dtNascimento, PE.cdRG, PE.cdCPF,"
                      "       PE.nmRazaoSocial, PE.cdCNPJ,"
                      "       ER.nmLogradouro, ER.nmBairro, ER.nmCidade, ER.nmEstado as EstadoR,"
                      "       FI.nmFilial, EF.nmEstado as EstadoF, ST.nmStatus, ST.flAtivo,"
                      "       coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS"
                      "  from cnvLocacao L"
                      "  join cntContrato CO on CO.idContrato = L.idContrato"
                      "  join vwPessoa PE on PE.idPessoa = CO.idPessoa"
                      "  left join vwEndereco ER on ER.idLogradouro = CO.idLogradouroReside"
                      "  left join tbgFilial FI on FI.idFilial = CO.idFilial"
                      "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
                      "  left join cntStatus ST on ST.idStatus = CO.idStatus"
                      " where L.idLocacao = :id"),
                        ID, "nnEnderecoReside", "dsComplementoReside"))
        lblCdTelefones->setText(TextoCampo("cdTelefones"));
}

QString TframeBaixaLocacaoMaterial::SqlFaturasAbertas() const
{
    // Unpaid and not excluded instalments, reached through the link table cnvFaturaLocacao. A null
    // flExcluida would also drop the row, as "not null" is not true in SQL. The idFatura in the
    // ordering keeps instalments with the same due date in a stable sequence. dtVencimento is
    // returned twice, the second time as dtVencimentoOriginal.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtVencimento as dtVencimentoOriginal, F.idAcordo,"
        "       F.flPlano, F.dsArqRemessa, F.idTipoFatura, L.idLocacao, L.cdLocacao, L.idContrato"
        "  from cntFatura F"
        "  join cnvFaturaLocacao FL on FL.idFatura = F.idFatura"
        "  join cnvLocacao L on L.idLocacao = FL.idLocacao"
        " where L.idLocacao = :id and F.dtPago is null and not F.flExcluida"
        " order by F.dtVencimento, F.idFatura");
}

QString TframeBaixaLocacaoMaterial::SqlFaturasPagas() const
{
    // The latest due date comes first, the reverse of the open list. The person is a left join
    // with coalesce, so a user without a person record shows an empty name instead of null.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from cntFatura F"
        "  join cnvFaturaLocacao FL on FL.idFatura = F.idFatura"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa PU on PU.idPessoa = U.idPessoa"
        " where FL.idLocacao = :id and F.dtPago is not null"
        " order by F.dtVencimento desc");
}

void TframeBaixaLocacaoMaterial::Avisos()
{
    AvisosDoContrato("nmPessoa", true);
    // The check wants a rental, and IDPrincipal is one here because this frame is keyed by
    // idLocacao.
    AtrasoConvalescente(IDPrincipal);
}

void TframeBaixaLocacaoMaterial::AtrasoConvalescente(int Locacao)
{
    // An empty optional means there is nothing to report, and no message appears.
    if (const std::optional<LocacaoAtrasada> l = VerificaLocacaoAtrasada(Locacao))
        Local->MSG_OK(TextoLocacaoAtrasada(*l));
}

// ---------------------------------------------------------------- material sales

TframeBaixaVendaMaterial::TframeBaixaVendaMaterial(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaVendaMaterial"), QStringLiteral("Parcelas de Venda de Material"),
                        {"cdVenda", QStringLiteral("da Venda: "), QStringLiteral("Não existem Faturas Abertas nesta Venda!")},
                        parent)
{
    // Same scheme as the rental header: the columns named here have to be returned by the sale's
    // main query.
    CabecalhoDoDocumento({{&lblCdVenda, QStringLiteral("Cód. Venda:"), "lblCdVenda", "cdVenda"},
                          {&lblCdContrato, QStringLiteral("Contrato:"), "lblCdContrato", "cdContrato"},
                          {&lblDtVenda, QStringLiteral("Dt. Venda:"), "lblDtVenda", "dtVenda", true}},
                         QStringLiteral("Titular:"));
}

// A sale may have no contract, so contract and status are left joins, while the buyer is required.
// Address and branch hang on the sale itself, not on the contract. For the fallbacks, a CPF of
// blanks is trimmed to '', nullif turns that into null and coalesce then takes cpfSolicitante;
// telephones and RG work the same way.
void TframeBaixaVendaMaterial::MontaDadosPrincipais(int ID)
{
    // What the buyer has not registered comes from what was typed at the sale.
    if (MostraPrincipal(QStringLiteral(
                      "select V.idVenda, V.cdVenda, V.dtVenda, CO.idContrato, CO.cdContrato, CO.dtAdesao, V.dsComplemento,"
                      "       V.nnEndereco, CO.dtAssinaturaContrato, PE.flPessoaFisica, PE.nmPessoa,"
                      "       coalesce(nullif(trim(PE.cdTelefones), ''), V.cdTelefoneSolicitante) as cdTelefones,"
                      "       PE.dtNascimento, coalesce(nullif(trim(PE.cdRG), ''), V.rgSolicitante) as cdRG,"
                      "       coalesce(nullif(trim(PE.cdCPF), ''), V.cpfSolicitante) as cdCPF, PE.nmRazaoSocial, PE.cdCNPJ,"
                      "       ER.nmLogradouro, ER.nmBairro, ER.nmCidade, ER.nmEstado as EstadoR,"
                      "       FI.nmFilial, EF.nmEstado as EstadoF, ST.nmStatus, ST.flAtivo,"
                      "       coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS"
                      "  from cnvVenda V"
                      "  left join cntContrato CO on CO.idContrato = V.idContrato"
                      "  left join cntStatus ST on ST.idStatus = CO.idStatus"
                      "  join vwPessoa PE on PE.idPessoa = V.idPessoaCompra"
                      "  left join vwEndereco ER on ER.idLogradouro = V.idLogradouro"
                      "  left join tbgFilial FI on FI.idFilial = V.idFilial"
                      "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
                      " where V.idVenda = :id"),
                        ID, "nnEndereco", "dsComplemento"))
        lblCdTelefones->setText(TextoCampo("cdTelefones"));
}

QString TframeBaixaVendaMaterial::SqlFaturasAbertas() const
{
    // The rental query's counterpart through cnvFaturaVenda, with the same filter and ordering.
    // idContrato comes from the sale and is null when the sale has no contract.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtVencimento as dtVencimentoOriginal, F.idAcordo,"
        "       F.flPlano, F.dsArqRemessa, F.idTipoFatura, V.idVenda, V.cdVenda, V.idContrato"
        "  from cntFatura F"
        "  join cnvFaturaVenda FV on FV.idFatura = F.idFatura"
        "  join cnvVenda V on V.idVenda = FV.idVenda"
        " where V.idVenda = :id and F.dtPago is null and not F.flExcluida"
        " order by F.dtVencimento, F.idFatura");
}

QString TframeBaixaVendaMaterial::SqlFaturasPagas() const
{
    // The user is a left join, so a paid instalment with no matching user stays in the list, with
    // a null nmLogin and an empty nmPessoa.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from cntFatura F"
        "  join cnvFaturaVenda FV on FV.idFatura = F.idFatura"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa PU on PU.idPessoa = U.idPessoa"
        " where FV.idVenda = :id and F.dtPago is not null"
        " order by F.dtVencimento desc");
}

void TframeBaixaVendaMaterial::Avisos()
{
    // Only the contract's notices apply; a sale has no return to be late.
    AvisosDoContrato("nmPessoa", true);
}

} // namespace cashdesk
