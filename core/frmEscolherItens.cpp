/*
 * Fills a modal picker from a SELECT and hands the chosen rows back as pairs of text and integer
 * key. TGeral::EscolherItensDoListView drives it in a fixed order: mode flag and columns first,
 * then Carrega to build the rows, then the dialog itself, and Escolhidos once OK is confirmed.
 * ExibirCheckboxes is the state they share: it decides how rows are built, what counts as chosen
 * and whether a double click confirms.
 */
#include "core/frmEscolherItens.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEscolherItens::TfrmEscolherItens(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Escolher itens"));
    resize(646, 349);
    auto *v = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("color: blue;"));
    lblTitulo->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    v->addWidget(lblTitulo);
    lsvItens = ui::ListaSomenteLeitura(this, QStringLiteral("lsvItens"));
    DefineColunas({QStringLiteral("Nome"), QStringLiteral("Descrição")}, {250, 350});
    v->addWidget(lsvItens, 1);
    auto *h = new TLinhaDeBotoes(this, {});
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chbMarcarTodos->setObjectName(QStringLiteral("chbMarcarTodos"));
    h->addWidget(chbMarcarTodos);
    h->addStretch(1);
    h->Adiciona({QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }});
    v->addLayout(h);
    connect(chbMarcarTodos, &QCheckBox::clicked, this, [this] { chbMarcarTodosClick(); });
    lsvItens->installEventFilter(this);
    // In selection mode a double click acts as OK; with check boxes it confirms nothing, as the
    // choice may cover several rows.
    connect(lsvItens, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!ExibirCheckboxes)
            btnOKClick();
    });
}

// A column without a matching width gets 100: three columns with widths {250, 350} end up at 250,
// 350 and 100. Existing rows are dropped, so this has to run before Carrega.
void TfrmEscolherItens::DefineColunas(const QStringList &Colunas, const QList<int> &Larguras)
{
    lsvItens->clear();
    lsvItens->setColumnCount(Colunas.size());
    lsvItens->setHeaderLabels(Colunas);
    for (int i = 0; i < Colunas.size(); ++i)
        lsvItens->setColumnWidth(i, i < Larguras.size() ? Larguras[i] : 100);
}

void TfrmEscolherItens::Carrega(const QString &Select, const QVariantMap &Params)
{
    qryAux.close();
    qryAux.clearParams();
    qryAux.setSQL(Select);
    qryAux.bind(Params);
    qryAux.open();
    lsvItens->clear();
    chbMarcarTodos->setVisible(ExibirCheckboxes);
    for (qryAux.first(); !qryAux.eof(); qryAux.next()) {
        auto *it = new QTreeWidgetItem(lsvItens);
        it->setData(0, Qt::UserRole, qryAux.field(0).asInteger());
        // Field 0 is kept only as the row's key, so the later fields move one column left: field 1
        // lands in column 0, field 2 in column 1.
        for (int c = 1; c < qryAux.fieldCount(); ++c)
            it->setText(c - 1, qryAux.field(c).asString().trimmed());
        // An item shows a check box only once it has a check state, so leaving it unset keeps
        // selection mode free of boxes.
        if (ExibirCheckboxes)
            it->setCheckState(0, Qt::Unchecked);
    }
}

// Pairs come in list order, whatever order the user picked them in. An empty result means nothing
// is chosen, which btnOKClick tests for.
QList<QPair<QString, int>> TfrmEscolherItens::Escolhidos() const
{
    QList<QPair<QString, int>> r;
    for (int i = 0; i < lsvItens->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvItens->topLevelItem(i);
        const bool escolhido = ExibirCheckboxes ? it->checkState(0) == Qt::Checked : it->isSelected();
        if (escolhido)
            r.append({it->text(0), it->data(0, Qt::UserRole).toInt()});
    }
    return r;
}

void TfrmEscolherItens::chbMarcarTodosClick()
{
    const Qt::CheckState st = chbMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lsvItens->topLevelItemCount(); ++i)
        lsvItens->topLevelItem(i)->setCheckState(0, st);
}

void TfrmEscolherItens::lsvItensEnter()
{
    // An existing selection is kept when focus returns to the list; only without one does the
    // first row become current.
    if (lsvItens->selectedItems().isEmpty() && lsvItens->topLevelItemCount() > 0)
        lsvItens->setCurrentItem(lsvItens->topLevelItem(0));
    lsvItens->setFocus();
}

void TfrmEscolherItens::btnOKClick()
{
    if (Escolhidos().isEmpty()) {
        Local->MSG_OK(ExibirCheckboxes ? QStringLiteral("Para continuar é necessário marcar pelo menos um item da lista.")
                                       : QStringLiteral("Para continuar é necessário selecionar um item da lista."),
                      true);
        return;
    }
    done(mrOk);
}

bool TfrmEscolherItens::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lsvItens && event->type() == QEvent::FocusIn)
        lsvItensEnter();
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmEscolherItens::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        done(mrCancel);
    }
}

bool TGeral::EscolherItensDoListView(const QString &Caption, const QString &Mensagem, const QStringList &Colunas,
                                     const QList<int> &LarguraColunas, const QString &Select,
                                     QList<QPair<QString, int>> &IDsSelecionados, bool ExibirCheckboxes,
                                     const QVariantMap &Params)
{
    TfrmEscolherItens frm;
    frm.setWindowTitle(Caption);
    frm.lblTitulo->setText(Mensagem);
    frm.ExibirCheckboxes = ExibirCheckboxes;
    frm.DefineColunas(Colunas, LarguraColunas);
    frm.Carrega(Select, Params);
    if (frm.exec() != mrOk)
        return false;
    // Appends, so pairs already in the caller's list stay in front; on cancel the list is left
    // untouched.
    IDsSelecionados.append(frm.Escolhidos());
    return true;
}
