/*
 * Shows a list from which one row is chosen, with a text box above it that either narrows the rows
 * or jumps to an exact match, depending on flFilterQry. List rows and qryDados are tied together
 * by the integer key kept in each item's UserRole. Confirming uses that key to move the query to
 * the chosen record before the dialog ends, so the query has to stay open while the list is in
 * use.
 */
#include "core/frmMontaListBox.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMontaListBox::TfrmMontaListBox(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Listagem"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto *v = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(QFont(QStringLiteral("Tahoma"), 12));
    lblTitulo->setStyleSheet(QStringLiteral("color: blue;"));
    Label1 = new QLabel(QStringLiteral("Digite o texto para filtrar o item desejado"), this);
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setObjectName(QStringLiteral("edtLocaliza"));
    lsbLista = new QListWidget(this);
    lsbLista->setObjectName(QStringLiteral("lsbLista"));
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnCOnfirma"), QStringLiteral("OK"), 0, &btnCOnfirma,
                                         [this] { btnCOnfirmaClick(); }},
                                        {QStringLiteral("btnCancel"), QStringLiteral("Cancelar"), 0, &btnCancel,
                                         [this] { done(mrCancel); }}});
    h->insertStretch(0, 1);
    v->addWidget(lblTitulo);
    v->addWidget(Label1);
    v->addWidget(edtLocaliza);
    v->addWidget(lsbLista, 1);
    v->addLayout(h);

    // Typed text is upper case.
    connect(edtLocaliza, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText does not emit textEdited, so this handler does not call itself. It does move the
        // cursor to the end, which is why the position is saved and put back; otherwise typing in
        // the middle of a word would jump.
        if (t != t.toUpper()) {
            const int c = edtLocaliza->cursorPosition();
            edtLocaliza->setText(t.toUpper());
            edtLocaliza->setCursorPosition(c);
        }
    });
    connect(edtLocaliza, &QLineEdit::textChanged, this, [this] { edtLocalizaChange(); });
    // Enter in the text box confirms the list's current item, not the typed text.
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { btnCOnfirmaClick(); });
    // Enter and a double click on an item both activate it.
    connect(lsbLista, &QListWidget::itemActivated, this, [this] { btnCOnfirmaClick(); });
}

void TfrmMontaListBox::FormShow()
{
    TfrmSimples::FormShow();
    edtLocaliza->setFocus();
}

void TfrmMontaListBox::FormClose(TCloseAction &Action) { Action = caFree; }

void TfrmMontaListBox::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        done(mrCancel);
    }
}

void TfrmMontaListBox::edtLocalizaChange()
{
    const QString texto = edtLocaliza->text();
    if (flFilterQry) {
        // The rows whose text column contains what was typed; every row when the box is empty.
        lsbLista->clear();
        // The list has already been cleared, so a closed query leaves it empty.
        if (!qryDados.active())
            return;
        for (qryDados.first(); !qryDados.eof(); qryDados.next()) {
            const QString s = qryDados.fieldByName(CampoString).asString().trimmed();
            if (!texto.isEmpty() && !s.contains(texto, Qt::CaseInsensitive))
                continue;
            auto *it = new QListWidgetItem(s, lsbLista);
            // btnCOnfirmaClick looks this key up in CampoChave, so each row must carry it.
            it->setData(Qt::UserRole, qryDados.fieldByName(CampoChave).asInteger());
        }
        // The loop ran to the end of the query; going back to the first row leaves it on a real
        // record.
        qryDados.first();
        return;
    }
    // Without filtering, the rows stay as they are and only a whole-text match is selected;
    // partial text changes nothing.
    const auto achados = lsbLista->findItems(texto, Qt::MatchExactly);
    if (!achados.isEmpty()) {
        lsbLista->setCurrentItem(achados.first());
        lsbLista->setFocus();
    }
}

void TfrmMontaListBox::btnCOnfirmaClick()
{
    QListWidgetItem *it = lsbLista->currentItem();
    // A current item may exist without being selected, so both are tested.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Não Foi selecionado Nenhum Item!"), true);
        lsbLista->setFocus();
        return;
    }
    // The query must be moved before done, because the caller reads the choice from its current
    // row.
    qryDados.locate(CampoChave, it->data(Qt::UserRole));
    done(mrOk);
}
