/*
 * Describes the card type registry to its base class instead of coding a form: the constructor
 * names the table, key and stored procedures, then adds the input fields, search columns and grid
 * columns. The names tie it all together, since the fields and grid columns refer to columns or
 * aliases of the select given first. A renamed alias must be changed in the grid definition too.
 */
#include "contracts/cartoes/frmCadTipoCartao.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoCartao);

// The select ends in `where 1 = 1` so that a further condition can simply be added with `and`. The
// price is formatted with comma thousands and a decimal point, then translate swaps the two signs:
// 1234.5 becomes 1,234.50 and then 1.234,50. The quoted aliases keep their capitals.
TfrmCadTipoCartao::TfrmCadTipoCartao(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // Only types whose company and service still exist are listed.
    Descreve({"cntTipoCartao", "idTipoCartao", "dbo.SPIcntTipoCartao", "dbo.SPUcntTipoCartao", "dbo.SPDcntTipoCartao"},
             "T.nmTipoCartao",
             "select T.idTipoCartao, T.nmTipoCartao, T.flIndividual, T.flSolicitaVencimento, T.idEmpresa, T.idServico,"
             " T.dsSlogan, T.dsMsg1, T.dsMsg2, T.dsMsg3, T.dsMsg4, T.dsMsg5,"
             " trim(S.dsServico) || ' - ' || translate(to_char(S.vlServico, 'FM999,999,990.00'), ',.', '.,') as \"Servico\","
             " case when T.flIndividual then 'Sim' else 'Não' end as \"Individual\", E.nmRazaoSocial as \"Empresa\""
             " from cntTipoCartao T join tbgEmpresa E on E.idEmpresa = T.idEmpresa"
             " join cntServico S on S.idServico = T.idServico where 1 = 1");
    CampoTexto(QStringLiteral("nmTipoCartao"), QStringLiteral("Tipo de Cartão:"));
    CampoDescrito(QStringLiteral("nmTipoCartao")).obrigatorio = QStringLiteral("Informe o tipo de cartão.");
    CampoDescrito(QStringLiteral("nmTipoCartao")).apara = true;
    CampoMarca(QStringLiteral("flIndividual"), QStringLiteral("Individual"));
    CampoMarca(QStringLiteral("flSolicitaVencimento"), QStringLiteral("Solicita Vencimento"));
    // Only active companies can be chosen here, while the select above has no such test, so a type
    // of a deactivated company still appears in the grid.
    CampoLista(QStringLiteral("idEmpresa"), QStringLiteral("Empresa:"),
               QStringLiteral("select idEmpresa as chave, trim(nmRazaoSocial) as texto from tbgEmpresa"
                              " where not flDesativado order by nmRazaoSocial"));
    CampoDescrito(QStringLiteral("idEmpresa")).obrigatorio = QStringLiteral("Escolha a empresa.");
    // The list is narrower than the join of the main select, which takes a service whatever its
    // flags. Services with the same description are told apart by price, in the text and in the
    // order.
    CampoLista(QStringLiteral("idServico"), QStringLiteral("Serviço a ser lançado na fatura correspondente ao cartão:"),
               QStringLiteral("select idServico as chave, trim(dsServico) || ' - ' || 'R$ ' || translate(to_char(vlServico, 'FM999,999,990.00'), ',.', '.,')"
                              " as texto from cntServico where flAtivo and not flQuorvane and not flFunerario"
                              " order by dsServico, vlServico"));
    CampoDescrito(QStringLiteral("idServico")).obrigatorio = QStringLiteral("Escolha o serviço do cartão.");
    FormularioDados()->addRow(QString(), new QLabel(QStringLiteral("Somente serviços ativos e sem as opções administrativo "
                                                                   "e funerário marcadas aparecem nesta lista."),
                                                    tbsDados));
    CampoTexto(QStringLiteral("dsSlogan"), QStringLiteral("Slogan:"));
    // Gives dsMsg1 to dsMsg5, the column names of the select; only the first row carries a
    // caption, which then stands for the whole block.
    for (int i = 1; i <= 5; ++i)
        CampoTexto(QStringLiteral("dsMsg%1").arg(i), i == 1 ? QStringLiteral("Mensagens diversas:") : QString());
    FormularioDados()->addRow(QString(), new QLabel(QStringLiteral("A mensagem 4 é impressa em negrito; a mensagem 5 "
                                                                   "costuma levar o e-mail da empresa."),
                                                    tbsDados));
    // The search columns carry the alias T because they name table columns inside the select,
    // whereas the grid columns below use result names.
    AdicionaBuscaPorColuna(QStringLiteral("Tipo de Cartão"), QStringLiteral("T.nmTipoCartao"));
    AdicionaBuscaPorColuna(QStringLiteral("Slogan"), QStringLiteral("T.dsSlogan"));
    AdicionaColunaGrade(QStringLiteral("nmTipoCartao"), QStringLiteral("Tipo de Cartao"), 200);
    AdicionaColunaGrade(QStringLiteral("Servico"), QStringLiteral("Servico"), 200);
    AdicionaColunaGrade(QStringLiteral("Individual"), QStringLiteral("Individual"), 70);
    AdicionaColunaGrade(QStringLiteral("Empresa"), QStringLiteral("Empresa"), 300);
}
