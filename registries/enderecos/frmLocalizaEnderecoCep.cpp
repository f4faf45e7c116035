/*
 * Shows the streets of qryEnderecos in a list and leaves the chosen one as the query's current
 * record. Showing the form fills the list; filtering and clearing only change m_filtro and rebuild
 * it from the same open query, without running the SQL again. The street id kept in the list items
 * leads back to the record when the user confirms. Confirming closes with 1; going back or
 * pressing Esc closes with 2.
 */
#include "registries/enderecos/frmLocalizaEnderecoCep.h"
#include "core/Local.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

static const QString kPrompt = QStringLiteral("Informe o Logradouro OU Bairro a Ser pesquisado");

TfrmLocalizaEnderecoCep::TfrmLocalizaEnderecoCep(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLocalizaEnderecoCep"));
    setWindowTitle(QStringLiteral("Localiza Logradouro por Cep"));
    auto *v = new QVBoxLayout(this);
    auto *busca = new QHBoxLayout;
    btnLimpa = new QToolButton(this);
    btnLimpa->setText(QStringLiteral("X"));
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setObjectName(QStringLiteral("edtLocaliza"));
    edtLocaliza->setPlaceholderText(kPrompt);
    btnFiltra = new QToolButton(this);
    btnFiltra->setText(QStringLiteral("Filtrar"));
    busca->addWidget(btnLimpa);
    busca->addWidget(edtLocaliza, 1);
    busca->addWidget(btnFiltra);
    v->addLayout(busca);
    lsvEnderecos = ui::ListaSomenteLeitura(this, "lsvEnderecos", {QStringLiteral("Endereço"), QStringLiteral("Bairro"), QStringLiteral("Cidade/UF")});
    v->addWidget(lsvEnderecos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnVoltar);
    v->addLayout(botoes);
    resize(620, 380);
    connect(btnFiltra, &QToolButton::clicked, this, &TfrmLocalizaEnderecoCep::Filtra);
    connect(edtLocaliza, &QLineEdit::returnPressed, this, &TfrmLocalizaEnderecoCep::Filtra);
    connect(btnLimpa, &QToolButton::clicked, this, &TfrmLocalizaEnderecoCep::LimpaFiltro);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLocalizaEnderecoCep::btnOKClick);
    connect(lsvEnderecos, &QTreeWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

void TfrmLocalizaEnderecoCep::FormShow()
{
    TfrmSimples::FormShow();
    PreencheLista();
    lsvEnderecos->setFocus();
}

// Opens the query unless the caller already did, then walks it from the first record to the end.
// The query's cursor is therefore no longer on a useful record when this returns.
void TfrmLocalizaEnderecoCep::PreencheLista()
{
    if (!qryEnderecos.active())
        qryEnderecos.open();
    lsvEnderecos->clear();
    const QString f = m_filtro.toLower();
    for (qryEnderecos.first(); !qryEnderecos.eof(); qryEnderecos.next()) {
        const QString cidade = qryEnderecos.fieldByName(QStringLiteral("nmCidade")).asString();
        const QString bairro = qryEnderecos.fieldByName(QStringLiteral("nmBairro")).asString();
        // One match is enough: with the filter "centro", city "Santos" and neighbourhood "Centro"
        // pass, while "Santos" and "Gonzaga" are skipped. Both sides are lower-cased, so case does
        // not matter.
        if (!f.isEmpty() && !cidade.toLower().contains(f) && !bairro.toLower().contains(f))
            continue;
        auto *it = new QTreeWidgetItem(lsvEnderecos, QStringList{
            qryEnderecos.fieldByName(QStringLiteral("nmLogradouro")).asString().trimmed(), bairro.trimmed(),
            qryEnderecos.fieldByName(QStringLiteral("Cidade")).asString().trimmed()});
        // The id travels with the item because filtered rows do not share positions with the
        // query's records.
        it->setData(0, Qt::UserRole, qryEnderecos.fieldByName(QStringLiteral("idLogradouro")).asInteger());
    }
}

void TfrmLocalizaEnderecoCep::Filtra()
{
    const QString t = edtLocaliza->text().trimmed();
    // Blank text leaves the filter in force untouched; dropping it is the job of LimpaFiltro.
    if (t.isEmpty())
        return;
    m_filtro = t;
    PreencheLista();
}

void TfrmLocalizaEnderecoCep::LimpaFiltro()
{
    edtLocaliza->clear();
    m_filtro.clear();
    PreencheLista();
}

void TfrmLocalizaEnderecoCep::btnOKClick()
{
    QTreeWidgetItem *it = lsvEnderecos->currentItem();
    // In Qt an item can be current without being selected, for instance when the list has just
    // received focus, so both are checked.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Escolha Um Endereço"));
        return;
    }
    // Filling the list moved the cursor to the end; this puts it on the chosen street, which the
    // caller reads after the close.
    qryEnderecos.locate(QStringLiteral("idLogradouro"), it->data(0, Qt::UserRole));
    Fecha(1);
}

void TfrmLocalizaEnderecoCep::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Key is passed by reference, so zeroing it marks Esc as consumed.
        Key = 0;
        Fecha(2);
    }
}
