/*
 * Builds the report of after-sales ratings for a period, the places chosen and one employee or all
 * of them. The base screen supplies the dates and the place lists, and this one adds the employee
 * list and the button. A click validates the dates, fills one filter and opens two queries with
 * it, so the detail and the summary cover the same selection.
 */
#include "aftersales/telas/frmImpNotasAtendimento.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpNotasAtendimento);

TfrmImpNotasAtendimento::TfrmImpNotasAtendimento(QWidget *parent)
    : TfrmImpPosVendaPeriodoPai(QStringLiteral("Notas Atendimento - Pós Venda"), false, parent)
{
    cbbFuncionario = NovaLista("cbbFuncionario", QStringLiteral("Funcionário"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // Comes last because the size hint has to count the list and the button just added; a widget
    // added after it would not enlarge the window.
    setFixedSize(sizeHint());
}

void TfrmImpNotasAtendimento::FormShow()
{
    TfrmImpPosVendaPeriodoPai::FormShow();
    Preenche(cbbFuncionario,
             QStringLiteral("select idFuncionario, trim(nmFuncionario) as nmFuncionario from dbFolha.folFuncionario"
                            " order by nmFuncionario"),
             QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"), QStringLiteral("-- TODOS OS FUNCIONÁRIOS --"));
}

void TfrmImpNotasAtendimento::btnVisualizarClick()
{
    aftersales::FiltroNotas f;
    if (!DataDoPeriodo(edtInicio, QStringLiteral("Data Incial inválida, verifique"), f.inicio)
        || !DataDoPeriodo(edtFim, QStringLiteral("Data Final inválida, verifique"), f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idFuncionario = ui::CbbChaveEscolhida(cbbFuncionario);
    // Declared before the report so that both queries outlive it: the report is given the address
    // of resumo and is still in use in Mostra.
    db::Query detalhe, resumo;
    report::Report r;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreNotas(detalhe, f);
        aftersales::AbreResumoNotas(resumo, f);
        if (!CarregaModelo(r, QStringLiteral("AtendimentosPosVendaNotas"), QStringLiteral("Analitico"), detalhe))
            return;
        r.setDataset(QStringLiteral("Resumo"), &resumo);
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("De: ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text());
        // The headings take the text shown in each list, so with no specific choice the report
        // prints the "-- TODAS ... --" entry itself.
        r.setVariable(QStringLiteral("Regional"), cbbRegional->currentText());
        r.setVariable(QStringLiteral("FilialAdm"), cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("Filial"), cbbFilial->currentText());
        r.setVariable(QStringLiteral("Funcionario"), cbbFuncionario->currentText());
    }
    Mostra(r);
}
