/*
 * Prints or previews the boletos of one contract for a range of months. Both buttons end in
 * ImprimeBoletoUnificado, which checks the number, the period, the print history and earlier
 * print-shop printing, then builds the rows, lays out the report and hands it over to be recorded.
 * FormShow has to run first, because it reads the permission that the history check uses. The
 * printer and preview calls are held in Imprime and Visualiza, so they can be replaced without
 * touching the checks.
 */
#include "booklets/telas/frmImpBoleto.h"

#include "booklets/telas/CamposImpressao.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpBoleto);

TfrmImpBoleto::TfrmImpBoleto(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpBoleto"), QStringLiteral("Impressão de Boleto"), QSize(520, 140));
    AplicaMetadados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Contrato:"), this), 0, 0);
    EdtCdContrato = new QLineEdit(this);
    EdtCdContrato->setObjectName(QStringLiteral("EdtCdContrato"));
    g->addWidget(EdtCdContrato, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Do Mês:"), this), 0, 2);
    EdtVencimentoInicio = booklets::NovoCampoReferencia(this, QStringLiteral("EdtVencimentoInicio"));
    g->addWidget(EdtVencimentoInicio, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Até o Mês:"), this), 0, 4);
    EdtVencimentoFim = booklets::NovoCampoReferencia(this, QStringLiteral("EdtVencimentoFim"));
    g->addWidget(EdtVencimentoFim, 0, 5);
    v->addLayout(g);
    auto *c = new QHBoxLayout;
    chbBoletoGrande = new QCheckBox(QStringLiteral("Grande"), this);
    chbBoletoGrande->setToolTip(QStringLiteral("Formato do Boleto"));
    chbBoletoPago = new QCheckBox(QStringLiteral("Boleto Pago"), this);
    chbBoletoPago->setToolTip(QStringLiteral("Exibe apenas boletos pagos"));
    chbFaturaPaga = new QCheckBox(QStringLiteral("Fatura Paga"), this);
    chbFaturaPaga->setToolTip(QStringLiteral("Exibe apenas faturas pagas"));
    chbBoletoCancelado = new QCheckBox(QStringLiteral("Cancelados"), this);
    chbBoletoCancelado->setToolTip(QStringLiteral("Incluir Boletos Cancelados"));
    for (QCheckBox *x : {chbBoletoGrande, chbBoletoPago, chbFaturaPaga, chbBoletoCancelado})
        c->addWidget(x);
    c->addStretch();
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    c->addWidget(btnVisualizar);
    c->addWidget(btnImprimir);
    for (QPushButton *p : {btnVisualizar, btnImprimir})
        p->setAutoDefault(false);
    v->addLayout(c);
    // The boleto screen starts at January to December of the server's year.
    const int ano = Local ? Local->DataServidor().date().year() : QDate::currentDate().year();
    // With server year 2024 the fields open on 01/2024 and 12/2024; without Local the year comes
    // from this machine's clock.
    EdtVencimentoInicio->setText(QStringLiteral("01/%1").arg(ano));
    EdtVencimentoFim->setText(QStringLiteral("12/%1").arg(ano));

    Imprime = [](report::Report &rpt) { rpt.print(); };
    Visualiza = [this](report::Report &rpt) { rpt.preview(this); };
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnImprimirClick(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

void TfrmImpBoleto::FormShow()
{
    TfrmSimples::FormShow();
    flPermissaoImpressaoSemHistorico = Local->TemPermissao(booklets::kOpImpressaoSemHistorico);
    EdtCdContrato->setFocus();
}

void TfrmImpBoleto::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Enter acts as a click on Visualizar; Key set to 0 marks the key as used, and the return
        // keeps it from the base handler.
        Key = 0;
        btnVisualizar->click();
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

void TfrmImpBoleto::btnImprimirClick() { ImprimeBoletoUnificado(false); }

void TfrmImpBoleto::btnVisualizarClick()
{
    EdtCdContrato->setText(EdtCdContrato->text().trimmed());
    Local->MSG_Carregando(QStringLiteral("Gerando boleto...\nAguarde..."));
    // The wait message has to close on both paths. The exception is thrown on, so that
    // ExecutaAcao, which wraps the click, still receives it.
    try {
        ImprimeBoletoUnificado(true);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
}

// Returns true only after the boletos went through recording. A failed check, a refused question
// or an empty result returns false before anything is recorded.
bool TfrmImpBoleto::ImprimeBoletoUnificado(bool visualiza)
{
    const QString cd = EdtCdContrato->text().trimmed();
    if (!booklets::CodigoSoDigitos(EdtCdContrato->text())) {
        Local->MSG_OK(QStringLiteral("O número do contrato está errado!"), true);
        EdtCdContrato->setFocus();
        return false;
    }
    booklets::FiltroBoleto f;
    if (!booklets::LeReferencias(EdtVencimentoInicio, EdtVencimentoFim, f.periodo,
                                 QStringLiteral("ERRO: A primeira data de vencimento não deve ser maior que a segunda!")))
        return false;
    // Stored as soon as the period is valid, so these fields change even when a later check stops
    // the printing.
    dtIni = f.periodo.inicio;
    dtFim = f.periodo.fim;
    // Evaluated from left to right: with the permission, the history is not looked up at all.
    // flSolicitacaoUsuario lets a contract without history pass.
    if (!flPermissaoImpressaoSemHistorico && !booklets::PossuiHistoricoDeImpressao(cd) && !flSolicitacaoUsuario) {
        Local->MSG_OK(QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
        return false;
    }
    if (booklets::QtdBoletosNaGrafica(cd, f.periodo) > 0 &&
        Local->MSG_SIM_NAO(QStringLiteral("AVISO: Há boletos neste período que já foram impressos.\n\n"
                                          "Deseja imprimir mesmo assim?")) != mrYes)
        return false;
    f.cdContrato = cd;
    f.faturaPaga = chbFaturaPaga->isChecked();
    f.boletoPago = chbBoletoPago->isChecked();
    f.cancelados = chbBoletoCancelado->isChecked();
    auto q = booklets::MontaQryBoleto(f);
    Local->SalvaTextoSQL(q.get(), QStringLiteral("ImpBoleto_ImpBoletoRegistrado.sql"));
    if (q->isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não há boletos nas faturas do período especificado.\n\n"
                                     "Abra o Cadastro de Contrato, clique na aba 'Faturas' e utilize o botão 'Gerar Boletos'"));
        return false;
    }
    report::Report rpt;
    QString erro;
    // The layout comes before the recording, so a failure here leaves no boleto marked as printed;
    // the reason comes back in erro.
    if (!booklets::PreparaBoletos(rpt, *q, chbBoletoGrande->isChecked(), erro)) {
        Local->MSG_OK(erro, true);
        return false;
    }
    // A preview is recorded too. Printing happens in the callback handed to the recording; for a
    // preview that callback does nothing, and the window opens only after this call has returned,
    // so an exception while recording opens no preview.
    booklets::GravaBoletosImpressos(*Local, *q, cd, dsHitoricoImpressao, [&] {
        if (!visualiza)
            Imprime(rpt);
    });
    if (visualiza)
        Visualiza(rpt);
    return true;
}
