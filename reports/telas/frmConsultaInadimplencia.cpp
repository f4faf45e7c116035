/*
 * Picks one contract and paints its overdue verdict on read-only labels. Showing the window resets
 * the labels and goes straight to the picker, the same path the button takes later. A chosen id
 * leads to a single read of the contract's situation, and that one result feeds every label and
 * both colours, so text and colour cannot disagree.
 */
#include "reports/telas/frmConsultaInadimplencia.h"

#include "core/Telas.h"
#include "core/ui/LinhaDoForm.h"
#include "reports/relatorios/RelatoriosGerenciais.h"
#include "reports/telas/EscolhaDeContrato.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmConsultaInadimplencia);

namespace {

// Changes only the text colour: the label's palette is copied, edited and set back, so its other
// colours stay as they were.
void Pinta(QLabel *l, const QColor &cor)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
}

} // namespace

TfrmConsultaInadimplencia::TfrmConsultaInadimplencia(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Consulta de Inadimplência"), parent)
{
    const auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = NaLinhaDoForm<QLabel>(filtros, texto, this, nome);
        l->setMinimumWidth(300);
        return l;
    };
    lblCdContrato = rotulo("lblCdContrato", QStringLiteral("Contrato"));
    lblNmPessoa = rotulo("lblNmPessoa", QStringLiteral("Titular"));
    lblNmStatus = rotulo("lblNmStatus", QStringLiteral("Status do Contrato"));
    lblStatusInadimplencia = rotulo("lblStatusInadimplencia", QStringLiteral("Status da Inadimplência"));
    lblQtVencidas = rotulo("lblQtVencidas", QStringLiteral("Qtd. Vencidas"));
    QFont negrito = lblStatusInadimplencia->font();
    negrito.setBold(true);
    lblStatusInadimplencia->setFont(negrito);
    btnConsultar = NovoBotao("btnConsultar", QStringLiteral("Consultar"), [this] { btnConsultarClick(); });
}

void TfrmConsultaInadimplencia::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // The labels outlive a showing, so they are emptied and painted black before the picker opens;
    // otherwise the last contract would still be read behind it.
    for (QLabel *l : {lblCdContrato, lblNmPessoa, lblNmStatus, lblStatusInadimplencia, lblQtVencidas})
        l->clear();
    Pinta(lblStatusInadimplencia, Qt::black);
    Pinta(lblQtVencidas, Qt::black);
    ExecutaAcao([this] { btnConsultarClick(); });
}

void TfrmConsultaInadimplencia::btnConsultarClick()
{
    const int id = gerenciais::EscolheContrato(this);
    // Without a positive id nothing is read, and the contract already on screen stays.
    if (id > 0)
        MontaContrato(id);
}

void TfrmConsultaInadimplencia::MontaContrato(int idContrato)
{
    const gerenciais::SituacaoInadimplencia s = gerenciais::LeInadimplencia(idContrato);
    lblCdContrato->setText(s.cdContrato);
    lblNmPessoa->setText(s.nmPessoa);
    lblNmStatus->setText(s.nmStatus);
    // The count is written only when the contract was found, so a blank tells "no contract" from a
    // real 0.
    lblQtVencidas->setText(s.achou ? QString::number(s.qtVencidas) : QString());
    const QColor cor = s.inadimplente() ? QColor(Qt::red) : QColor(Qt::blue);
    lblStatusInadimplencia->setText(s.inadimplente() ? QStringLiteral("Inadimplente") : QStringLiteral("Em dia"));
    Pinta(lblStatusInadimplencia, cor);
    Pinta(lblQtVencidas, cor);
}
