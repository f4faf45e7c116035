/*
 * Runs the synthetic attendance report on the shared filter screen: opening it presets the sale
 * dates and fills the check lists, and the button turns them into a query and a preview. LeFiltros
 * has to succeed first, because it fills both the filter that AbreSintetico receives and the three
 * place titles printed in the heading.
 */
#include "aftersales/telas/frmImpAtendimentoPosVendaSintetico.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAtendimentoPosVendaSintetico);

// With false, checks in the supervisor, employee and technician lists do not refill the branch
// lists.
TfrmImpAtendimentoPosVendaSintetico::TfrmImpAtendimentoPosVendaSintetico(QWidget *parent)
    : TfrmImpPosVendaFiltros(QStringLiteral("Atendimentos Pós Venda Sintético"), false, parent)
{
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpAtendimentoPosVendaSintetico::FormShow()
{
    TfrmImpPosVendaFiltros::FormShow();
    // Both sale dates start on the server date taken at login.
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    edtDtVendaDe->setText(hoje);
    edtDtVendaAte->setText(hoje);
    MontaListas();
}

void TfrmImpAtendimentoPosVendaSintetico::btnVisualizarClick()
{
    aftersales::FiltroPosVenda f;
    if (!LeFiltros(f))
        return;
    db::Query q;
    report::Report r;
    {
        // The wait notice lives only in this block, so it is destroyed before Mostra opens the
        // preview, and on the early return as well.
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreSintetico(q, f);
        if (!CarregaModelo(r, QStringLiteral("AtendimentosPosVendaSintetico"), QStringLiteral("Relatorio"), q))
            return;
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Venda De: ") + edtDtVendaDe->text() + QStringLiteral(" Até ") + edtDtVendaAte->text());
        r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + nmRegional);
        r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + nmFilialAd);
        r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + nmFilial);
    }
    Mostra(r);
}
