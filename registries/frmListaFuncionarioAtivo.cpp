/*
 * Searches for employees by a chosen criterion and lets the user pick one from a grid. The button
 * and Enter in the text field lead through a blank check to LocalizaFuncionarios, which opens qry
 * and fills the grid. Double-click or Enter on the grid places qry on the chosen row and closes
 * with 1. The search also depends on flPreContrato and idTipoVenda, which must be set before it
 * runs.
 */
#include "registries/frmListaFuncionarioAtivo.h"
#include "registries/SelecaoFiliais.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmListaFuncionarioAtivo);

TfrmListaFuncionarioAtivo::TfrmListaFuncionarioAtivo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmListaFuncionarioAtivo"));
    setWindowTitle(QStringLiteral("Lista de Funcionários Ativos"));
    resize(640, 420);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    cbbLocalizaPor = new QComboBox(this);
    // The position of each entry is what AbreFuncionarios receives: 0 for name, 1 for CPF, 2 for
    // branch and 3 for code. Reordering them changes the meaning of the search.
    cbbLocalizaPor->addItems({QStringLiteral("Nome do Funcionario"), QStringLiteral("CPF"), QStringLiteral("Filial"),
                              QStringLiteral("Cód. Funcionário")});
    edtLocaliza = new QLineEdit(this);
    btnLocaliza = new QPushButton(QStringLiteral("Localiza"), this);
    h->addWidget(new QLabel(QStringLiteral("Localizar por:"), this));
    h->addWidget(cbbLocalizaPor);
    h->addWidget(new QLabel(QStringLiteral("Informação a ser pesquisada:"), this));
    h->addWidget(edtLocaliza, 1);
    h->addWidget(btnLocaliza);
    v->addLayout(h);
    dbg = new DataGrid(this);
    // The grid works on the form's own qry, so reopening qry changes its data and a refresh must
    // follow.
    dbg->setDataSet(&qry);
    v->addWidget(dbg, 1);
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { btnLocalizaClick(); });
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { btnLocalizaClick(); });
    connect(dbg, &QAbstractItemView::doubleClicked, this, [this] { dbgDblClick(); });
}

void TfrmListaFuncionarioAtivo::FormShow()
{
    TfrmSimples::FormShow();
    // Set again at each showing; code that wants the focus to stay off the grid after a search
    // must clear it after this point.
    FocalizaLista = true;
    edtLocaliza->setFocus();
}

void TfrmListaFuncionarioAtivo::btnLocalizaClick()
{
    // Trimming serves only this test; the search gets the text as typed, spaces included.
    if (edtLocaliza->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite a informação a ser pesquisada."), true);
        edtLocaliza->setFocus();
        return;
    }
    LocalizaFuncionarios();
}

void TfrmListaFuncionarioAtivo::LocalizaFuncionarios()
{
    SelecaoFiliais::AbreFuncionarios(qry, cbbLocalizaPor->currentIndex(), edtLocaliza->text(), flPreContrato, idTipoVenda);
    // Columns are removed before either outcome, so repeated searches do not pile up the four
    // added below.
    dbg->clearColumns();
    if (qry.isEmpty()) {
        dbg->refresh();
        Local->MSG_OK(QStringLiteral("Nenhum Funcionário foi localizado!"));
        edtLocaliza->clear();
        edtLocaliza->setFocus();
        return;
    }
    ui::AdicionaColuna(QStringLiteral("nmFuncionario"), QStringLiteral("Funcionário"), 175, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("CPF"), QStringLiteral("CPF"), 82, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Cargo"), QStringLiteral("Cargo"), 140, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 120, dbg, TSemFormato);
    dbg->refresh();
    if (FocalizaLista)
        dbg->setFocus();
}

void TfrmListaFuncionarioAtivo::dbgDblClick()
{
    if (!qry.active() || qry.isEmpty())
        return;
    // Align qry with the grid's current row before closing, because the chosen employee is read
    // from that row.
    dbg->syncCurrentRow();
    Fecha(1);
}

void TfrmListaFuncionarioAtivo::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && dbg->hasFocus()) {
        // A zeroed key marks the press as handled, and the return keeps the base class from acting
        // on it as well.
        Key = 0;
        dbgDblClick();
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}
