/*
 * Filter screen for the after-sales attendances, with a report preview and a spreadsheet as its
 * two outputs. Both buttons begin with the inherited LeFiltros, stop if it fails, and run the same
 * detail query, so they cover the same rows; the preview also opens a summary. The Carregando
 * notice is scoped to a block, so it is gone before the result is shown.
 */
#include "aftersales/telas/frmImpAtendimentoPosVenda.h"

#include "aftersales/relatorios/PlanilhaPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"

#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAtendimentoPosVenda);

TfrmImpAtendimentoPosVenda::TfrmImpAtendimentoPosVenda(QWidget *parent)
    : TfrmImpPosVendaFiltros(QStringLiteral("Atendimentos Pós Venda"), true, parent)
{
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });
    // Held as a replaceable function, so the finished workbook can be sent elsewhere than to
    // Local->AbreExcel.
    AbrePlanilha = [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); };
}

void TfrmImpAtendimentoPosVenda::FormShow()
{
    TfrmImpPosVendaFiltros::FormShow();
    // The month of the server date taken at login.
    const QDate hoje = DataGuardada();
    // Defaults to the whole month: for 15/02/2024 the range is 01/02/2024 to 29/02/2024, the last
    // day being found as the first of the next month minus one.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtDtVendaDe->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtDtVendaAte->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    MontaListas();
}

void TfrmImpAtendimentoPosVenda::btnVisualizarClick()
{
    aftersales::FiltroPosVenda f;
    if (!LeFiltros(f))
        return;
    // Declared outside the block because the report still reads both queries in Mostra, and before
    // the report so that they outlive it.
    db::Query detalhe, resumo;
    report::Report r;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreAtendimentos(detalhe, f);
        aftersales::AbreResumoAtendimentos(resumo, f);
        if (!CarregaModelo(r, QStringLiteral("AtendimentosPosVenda"), QStringLiteral("Relatorio"), detalhe))
            return;
        r.setDataset(QStringLiteral("Resumo"), &resumo);
        r.setVariable(QStringLiteral("periodo"),
                      QStringLiteral("De: ") + edtDtVendaDe->text() + QStringLiteral(" até ") + edtDtVendaAte->text());
        r.setVariable(QStringLiteral("nmRegional"), nmRegional);
        r.setVariable(QStringLiteral("nmFilialAdm"), nmFilialAd);
        r.setVariable(QStringLiteral("nmFilial"), nmFilial);
    }
    Mostra(r);
}

void TfrmImpAtendimentoPosVenda::btnExcelClick()
{
    aftersales::FiltroPosVenda f;
    if (!LeFiltros(f))
        return;
    // The workbook outlives the block, while the query may end with it once the rows have been
    // written in.
    office::PastaDeTrabalho pasta;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        db::Query detalhe;
        aftersales::AbreAtendimentos(detalhe, f);
        aftersales::CabecalhoPlanilhaPosVenda c;
        c.vendaDe = edtDtVendaDe->text();
        c.vendaAte = edtDtVendaAte->text();
        c.regional = nmRegional;
        c.filialAdm = nmFilialAd;
        c.filial = nmFilial;
        // Falls back to a dark blue when no system colour is set.
        c.corSistema = Local->CorSistema.isValid() ? Local->CorSistema : QColor(0, 51, 102);
        aftersales::MontaPlanilhaAtendimentos(detalhe, c, pasta);
    }
    AbrePlanilha(pasta);
}
