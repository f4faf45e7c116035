#include "cashdesk/telas/frameBaixaOS.h"

#include "core/db/Query.h"

#include <QLabel>

namespace cashdesk {

// ---------------------------------------------------------------- service orders

TframeBaixaOS::TframeBaixaOS(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaOS"), QStringLiteral("Parcelas de OS"), parent)
{
    lblCdOS = Cabecalho(QStringLiteral("OS:"), "lblCdOS", 0, 0);
    lblDtOS = Cabecalho(QStringLiteral("Dt. OS"), "lblDtOS", 0, 1);
    lblNmPessoa = Cabecalho(QStringLiteral("Solicitante:"), "lblNmPessoa", 1, 0);
}

void TframeBaixaOS::MontaDadosPrincipais(int ID)
{
    // The user's branch is an outer join: a user without one sees no boleto on screen.
    AbrePrincipal(QStringLiteral(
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
                  ID, QStringLiteral("OSDados.sql"));
    if (qryPrincipal->isEmpty())
        return;
    lblCdOS->setText(TextoCampo("cdOS"));
    lblDtOS->setText(Data(Campo("dtOS")));
    lblNmPessoa->setText(TextoCampo("nmPessoa"));
    PreenchePessoa(Campo("flPessoaFisica").toBool(), "nnEnderecoSolicitante", "dsComplementoEndereco");
    DefineBoletoEmTela();
}

QString TframeBaixaOS::SqlFaturasAbertas() const
{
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

QString TframeBaixaOS::SqlFaturasPagas() const
{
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

QString TframeBaixaOS::DocumentoDoRecibo() const
{
    return QStringLiteral("da OS: ") + TextoCampo("cdOS");
}

void TframeBaixaOS::Avisos()
{
    const int idContrato = Campo("idContrato").toInt();
    if (idContrato <= 0)
        return;
    VerificaAtrasosContrato(idContrato, false, false, TextoCampo("cdContrato"),
                            TextoCampo("nmTitularContrato"));
    VerificaAposentados(idContrato);
}

// ---------------------------------------------------------------- component sales

TframeBaixaVendaComponentes::TframeBaixaVendaComponentes(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaVendaComponentes"),
                        QStringLiteral("Parcelas de Venda de Componentes do Funerário"), parent)
{
    lblCdVenda = Cabecalho(QStringLiteral("Cód. Venda:"), "lblCdVenda", 0, 0);
    lblCdOS = Cabecalho(QStringLiteral("OS:"), "lblCdOS", 0, 1);
    lblDtVenda = Cabecalho(QStringLiteral("Dt. Venda"), "lblDtVenda", 0, 2);
    lblNmPessoa = Cabecalho(QStringLiteral("Cliente:"), "lblNmPessoa", 1, 0);
    lblPontoReferencia = Detalhe(QStringLiteral("Ponto Referência:"), "lblPontoReferencia");
}

void TframeBaixaVendaComponentes::MontaDadosPrincipais(int ID)
{
    AbrePrincipal(QStringLiteral(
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
                  ID, QStringLiteral("VendaComponenteDados.sql"));
    if (qryPrincipal->isEmpty())
        return;
    lblCdVenda->setText(TextoCampo("cdVenda"));
    lblCdOS->clear();
    lblDtVenda->setText(Data(Campo("dtVenda")));
    lblNmPessoa->setText(TextoCampo("nmPessoa"));
    PreenchePessoa(Campo("flPessoaFisica").toBool(), "nnEnderecoReside", "dsComplementoReside");
    lblPontoReferencia->setText(TextoCampo("dsPontoRefReside"));
    DefineBoletoEmTela();
}

QString TframeBaixaVendaComponentes::SqlFaturasAbertas() const
{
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

QString TframeBaixaVendaComponentes::DocumentoDoRecibo() const
{
    return QStringLiteral("da Venda: ") + TextoCampo("cdVenda");
}

} // namespace cashdesk
