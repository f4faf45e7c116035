#include "core/frmCad_SPMestreDetalhe.h"

#include <QTabWidget>
#include <QVBoxLayout>

TfrmCad_SPMestreDetalhe::TfrmCad_SPMestreDetalhe(QWidget *parent) : TfrmCad_SP(parent)
{
    setWindowTitle(QStringLiteral("Cadastro"));
    resize(752, 480);
    auto *v = new QVBoxLayout(tbsDados);
    v->setContentsMargins(0, 0, 0, 0);
    pgcDados = new QTabWidget(tbsDados);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    pgcDados->setTabPosition(QTabWidget::South);
    tbsPrincipal = new QWidget;
    tbsPrincipal->setObjectName(QStringLiteral("tbsPrincipal"));
    pgcDados->addTab(tbsPrincipal, QString());
    v->addWidget(pgcDados);
}

void TfrmCad_SPMestreDetalhe::AbasFixasEditaveis(bool editaveis)
{
    for (int i = 0; i < pgcDados->count(); ++i) {
        if (i < QtdAbasFixas)
            pgcDados->widget(i)->setEnabled(editaveis);
        else
            pgcDados->setTabVisible(i, !editaveis);
    }
}

void TfrmCad_SPMestreDetalhe::DadosEditaveis(bool editaveis)
{
    // The data page stays enabled: its fixed pages are what switches.
    tbsDados->setEnabled(true);
    AbasFixasEditaveis(editaveis);
}

void TfrmCad_SPMestreDetalhe::PaginaInicialDosDados()
{
    // Altering keeps a fixed page the user was on; everything else starts on the first page.
    if (GetOp() == TOperacao::u && pgcDados->currentIndex() >= 0 && pgcDados->currentIndex() < QtdAbasFixas)
        return;
    pgcDados->setCurrentIndex(0);
}

bool TfrmCad_SPMestreDetalhe::DadosRecebemFoco() const
{
    return pgcDados->currentIndex() == 0 && pgcDados->widget(0)->isEnabled();
}

void TfrmCad_SPMestreDetalhe::tbtCancelaClick()
{
    TfrmCad::tbtCancelaClick();
    // The user stays on the data page, with the record and its details.
    if (PGC->currentIndex() != 1)
        PGC->setCurrentIndex(1);
    pgcDados->setCurrentIndex(0);
    AbasFixasEditaveis(false);
}

void TfrmCad_SPMestreDetalhe::AposExecutarGravacao()
{
    // The saved master is shown read-only with its (possibly empty) detail pages.
    {
        const QSignalBlocker b(PGC);
        PGC->setCurrentIndex(1);
    }
    pgcDados->setCurrentIndex(0);
    AbasFixasEditaveis(false);
}
