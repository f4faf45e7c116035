/*
 * Runs the retroactive coupon batch from one button and shows its progress in the form. The batch
 * object lives only during the click and reports back through a Status callback, which updates the
 * label and the bar while Executa is still working. A failed run puts the label back to its
 * initial text and shows the error, and a finished one shows the totals.
 */
#include "salesforce/telas/frmGeraCuponsRetroativo.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "salesforce/promocoes/CuponsRetroativos.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGeraCuponsRetroativo);

TfrmGeraCuponsRetroativo::TfrmGeraCuponsRetroativo(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmGeraCuponsRetroativo"), QStringLiteral("Gera Cupons Retroativo"),
                                   QSize(420, 140));
    AplicaMetadados(this);
    lblStatus = new QLabel(QStringLiteral("Status"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnGerarCupons = new QPushButton(QStringLiteral("Gerar Cupons"), this);
    btnGerarCupons->setObjectName(QStringLiteral("btnGerarCupons"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setRange(0, 100);
    pbProgresso->setValue(0);
    v->addWidget(lblStatus);
    v->addWidget(btnGerarCupons);
    v->addWidget(pbProgresso);
    connect(btnGerarCupons, &QPushButton::clicked, this, &TfrmGeraCuponsRetroativo::btnGerarCuponsClick);
}

void TfrmGeraCuponsRetroativo::btnGerarCuponsClick()
{
    pbProgresso->setValue(0);
    promocoes::TCuponsRetroativos lote;
    lote.Status = [this](const QString &t) {
        lblStatus->setText(t);
        // The bar takes its value from the status text itself: a text holding "40%" moves it to
        // 40, while one without digits before a percent sign changes only the label.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)%")).match(t);
        if (m.hasMatch())
            pbProgresso->setValue(m.captured(1).toInt());
        repaint();
        // Executa holds the event loop, so pending paints are handled here. User input is left
        // out, which keeps a second click from starting another batch inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString erro;
    if (!lote.Executa(erro)) {
        lblStatus->setText(QStringLiteral("Status"));
        Local->MSG_OK(erro, true);
        return;
    }
    pbProgresso->setValue(100);
    lblStatus->setText(QStringLiteral("%1 fatura(s), %2 cupom(ns) gerado(s).").arg(lote.Candidatos()).arg(lote.Cupons()));
    Local->MSG_OK(lote.Candidatos() == 0 ? QStringLiteral("Nenhuma fatura para gerar cupons.")
                                         : QStringLiteral("Operação Concluída!"));
}
