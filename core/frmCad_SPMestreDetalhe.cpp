#include "core/frmCad_SPMestreDetalhe.h"

#include <QKeySequence>
#include <QShortcut>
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
    // Ctrl+PgDown / Ctrl+Tab go to the next page shown, Ctrl+PgUp / Ctrl+Shift+Tab to the previous one.
    const struct { QKeySequence tecla; int passo; } teclas[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1}, {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}};
    for (const auto &t : teclas) {
        auto *atalho = new QShortcut(t.tecla, tbsDados);
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        const int passo = t.passo;
        connect(atalho, &QShortcut::activated, this, [this, passo] { MudaPaginaDosDados(passo); });
    }
}

void TfrmCad_SPMestreDetalhe::MudaPaginaDosDados(int passo)
{
    const int n = pgcDados->count();
    for (int i = 1; i < n; ++i) {
        const int p = ((pgcDados->currentIndex() + passo * i) % n + n) % n;
        if (pgcDados->isTabVisible(p) && pgcDados->isTabEnabled(p)) {
            pgcDados->setCurrentIndex(p);
            return;
        }
    }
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
