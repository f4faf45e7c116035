/*
 * Builds the toolbar of a registration window and drives it by mode. Include, alter and delete go
 * through PedeModo, which tests the code in the button's Tag before calling Operacao; cancel and
 * save call Operacao directly. Operacao stores the mode and enables the buttons that EstadoDaBarra
 * gives for it. No record is read or written here: the click slots are virtual, and a descendant
 * can tell from NaoInclui, NaoAltera and NaoExclui that a request was refused.
 */
#include "core/frmCad.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Tag.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

EstadoBarra EstadoDaBarra(TOperacao op)
{
    // There is no default label, so a compiler can warn when a new mode is not handled. The modes
    // that break share the cancel/save state below.
    switch (op) {
    case TOperacao::b:
    case TOperacao::s:
        return {true, true, true, false, false};
    case TOperacao::d:
        return {false, false, false, false, false};
    case TOperacao::i:
    case TOperacao::u:
    case TOperacao::c:
    case TOperacao::l:
        break;
    }
    return {false, false, false, true, true};
}

// Walks all descendants, not only direct children. Spin boxes and date editors keep their values:
// their inner edit is skipped and no branch handles the control itself.
void LimpaControles(QWidget *raiz)
{
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The editors inside combo boxes and date/number spinners belong to those controls.
            if (!qobject_cast<QComboBox *>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                e->clear();
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->clear();
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->clear();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // An empty combo box has no item 0, so -1 (nothing selected) is used.
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // Direct children only, because the radios of a nested group box are handled when the
            // loop reaches that box. Checking the first one unchecks its auto-exclusive siblings.
            const auto radios = g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
            if (!radios.isEmpty())
                radios.first()->setChecked(true);
        } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
            k->setChecked(false);
        }
    }
}

// Tag 0 ends the test at once, so Local is consulted only for buttons that carry a code.
bool BotaoRecusado(const QWidget *botao)
{
    const int tag = Tag(botao);
    return tag != 0 && !(Local && Local->TemPermissao(tag));
}

static QToolButton *botao(QToolBar *bar, const QString &nome, const QString &texto, const QString &dica,
                          QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setIcon(bar->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(49, 38);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    bar->addWidget(b);
    return b;
}

TfrmCad::TfrmCad(QWidget *parent) : TfrmSimples(parent)
{
    resize(584, 365);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    tbtInclui = botao(ToolBar1, QStringLiteral("tbtInclui"), QStringLiteral("&Inclui"),
                      QStringLiteral("Inclui um Novo Cadastro"), QStyle::SP_FileIcon);
    tbtAltera = botao(ToolBar1, QStringLiteral("tbtAltera"), QStringLiteral("&Altera"),
                      QStringLiteral("Altera o Cadastro Selecionado"), QStyle::SP_FileDialogDetailedView);
    tbtCancela = botao(ToolBar1, QStringLiteral("tbtCancela"), QStringLiteral("&Cancela"),
                       QStringLiteral("Cancela a Alteração/Digitação Atual"), QStyle::SP_DialogCancelButton);
    tbtGrava = botao(ToolBar1, QStringLiteral("tbtGrava"), QStringLiteral("&Grava"),
                     QStringLiteral("Grava a Alteração/Digitação Atual"), QStyle::SP_DialogSaveButton);
    ToolBar1->addSeparator();
    tbtExclui = botao(ToolBar1, QStringLiteral("tbtExclui"), QStringLiteral("E&xclui"),
                      QStringLiteral("Exclui o Cadastro Selecionado"), QStyle::SP_TrashIcon);
    v->addWidget(ToolBar1);
    LayoutPrincipal = new QVBoxLayout;
    v->addLayout(LayoutPrincipal, 1);

    // The lambdas call virtual slots, so a descendant's override is what runs on a click.
    connect(tbtInclui, &QToolButton::clicked, this, [this] { tbtIncluiClick(); });
    connect(tbtAltera, &QToolButton::clicked, this, [this] { tbtAlteraClick(); });
    connect(tbtCancela, &QToolButton::clicked, this, [this] { tbtCancelaClick(); });
    connect(tbtGrava, &QToolButton::clicked, this, [this] { tbtGravaClick(); });
    connect(tbtExclui, &QToolButton::clicked, this, [this] { tbtExcluiClick(); });
}

// With cdTela 100 the buttons get 101, 102 and 105. With 0 they all get 0, which BotaoRecusado
// does not refuse. Cancel and save receive no code.
void TfrmCad::DefineOperacoes(int cdTela)
{
    SetTag(this, cdTela);
    SetTag(tbtInclui, cdTela ? cdTela + 1 : 0);
    SetTag(tbtAltera, cdTela ? cdTela + 2 : 0);
    SetTag(tbtExclui, cdTela ? cdTela + 5 : 0);
}

// Each run of this step puts the window back in browse mode, whatever mode it was left in.
void TfrmCad::FormShow()
{
    TfrmSimples::FormShow();
    Operacao(TOperacao::b);
}

bool TfrmCad::Operacao(TOperacao op)
{
    // Values 4 to 6 (s, c, l) are normally not stored: after u and then s, GetOp() still returns u
    // while the toolbar already shows the state of s.
    if (static_cast<int>(op) < 4 || GuardaTodosOsModos)
        Op = op;
    const EstadoBarra e = EstadoDaBarra(op);
    tbtInclui->setEnabled(e.inclui);
    tbtAltera->setEnabled(e.altera);
    tbtExclui->setEnabled(e.exclui);
    tbtCancela->setEnabled(e.cancela);
    tbtGrava->setEnabled(e.grava);
    return true;
}

// On a refusal only the message appears; the mode and the toolbar stay as they were.
bool TfrmCad::PedeModo(QToolButton *botao, const QString &acao, TOperacao op)
{
    const bool recusado = BotaoRecusado(botao);
    if (recusado)
        Local->MSG_OK(QStringLiteral("Sem permissão para %1 nesta janela!").arg(acao));
    else
        Operacao(op);
    return recusado;
}

// The flag is overwritten at each click, so an override that calls this slot should read it right
// afterwards.
void TfrmCad::tbtIncluiClick() { NaoInclui = PedeModo(tbtInclui, QStringLiteral("Incluir"), TOperacao::i); }

void TfrmCad::tbtAlteraClick() { NaoAltera = PedeModo(tbtAltera, QStringLiteral("Alterar"), TOperacao::u); }

void TfrmCad::tbtExcluiClick() { NaoExclui = PedeModo(tbtExclui, QStringLiteral("Excluir"), TOperacao::d); }

// Only the mode changes; the typed values stay in the controls unless a descendant restores or
// clears them.
void TfrmCad::tbtCancelaClick() { Operacao(TOperacao::b); }

// Saves nothing by itself: it only moves to s, which enables include, alter and delete again.
void TfrmCad::tbtGravaClick() { Operacao(TOperacao::s); }

void TfrmCad::Limpa() { LimpaControles(this); }

// DBGR is used without a check, so a grid must be given.
void TfrmCad::AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, Qt::Alignment Alinhamento,
                             DataGrid *DBGR)
{
    DBGR->addColumn(Campo, Titulo, Tamanho, Alinhamento);
}
