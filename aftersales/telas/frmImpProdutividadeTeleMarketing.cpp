/*
 * Produces the telemarketing productivity report for a sale period, the chosen places and one
 * attendant or all. It extends the period screen with the attendant list and the button, then
 * passes everything through one filter to AbreProdutividade and on to the report template. The
 * dates are checked before any query is opened, and the preview appears only if the template
 * loads.
 */
#include "aftersales/telas/frmImpProdutividadeTeleMarketing.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpProdutividadeTeleMarketing);

// The true makes the administrative branch list include deactivated ones.
TfrmImpProdutividadeTeleMarketing::TfrmImpProdutividadeTeleMarketing(QWidget *parent)
    : TfrmImpPosVendaPeriodoPai(QStringLiteral("Impressão de Produtividade - TeleMarketing"), true, parent)
{
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Atendente"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // Has to follow the creation of the last widget, since it freezes the window at the size
    // needed so far.
    setFixedSize(sizeHint());
}

void TfrmImpProdutividadeTeleMarketing::FormShow()
{
    TfrmImpPosVendaPeriodoPai::FormShow();
    // The query has no condition on inactivity, so the list holds every user the view returns.
    Preenche(cbbUsuario,
             QStringLiteral("select U.idUsuario as idPessoa, U.nmLogin || ' - ' || trim(U.nmUsuario) as Usuario"
                            "  from vwUsuario U order by U.nmLogin"),
             QStringLiteral("idPessoa"), QStringLiteral("Usuario"), QStringLiteral("-- TODOS OS USUÁRIOS --"));
}

void TfrmImpProdutividadeTeleMarketing::btnVisualizarClick()
{
    aftersales::FiltroProdutividade f;
    const QString invalida = QStringLiteral("Data inválida, verifique");
    // Both fields share one message; the focus shows which of them is wrong.
    if (!DataDoPeriodo(edtInicio, invalida, f.inicio) || !DataDoPeriodo(edtFim, invalida, f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idAtendente = ui::CbbChaveEscolhida(cbbUsuario);
    db::Query q;
    report::Report r;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreProdutividade(q, f);
        if (!CarregaModelo(r, QStringLiteral("ProdutividadeTeleMarketing"), QStringLiteral("Analitico"), q))
            return;
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Venda De: ") + edtInicio->text() + QStringLiteral(" Até ") + edtFim->text());
        // Each heading joins a fixed label to the text shown in the list, so without a specific
        // choice it reads "Regional: -- TODAS AS REGIONAIS --".
        r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
        r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
        r.setVariable(QStringLiteral("Funcionario"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
    }
    Mostra(r);
}
