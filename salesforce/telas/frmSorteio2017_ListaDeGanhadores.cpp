/*
 * Shows the winners of the draw in a list that can be narrowed by contract number or by holder.
 * Opening the window, pressing the button and pressing Enter in the text field all end in
 * btnFiltrarClick, which passes the combo index and the raw text to AbreGanhadores2017 and
 * rebuilds the list from the query.
 */
#include "salesforce/telas/frmSorteio2017_ListaDeGanhadores.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "salesforce/promocoes/Sorteios.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSorteio2017_ListaDeGanhadores);

TfrmSorteio2017_ListaDeGanhadores::TfrmSorteio2017_ListaDeGanhadores(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSorteio2017_ListaDeGanhadores"), QStringLiteral("Lista de ganhadores"),
                                   QSize(760, 480));
    AplicaMetadados(this);
    auto *titulo = new QLabel(QStringLiteral("Lista de ganhadores"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Filtrar lista"), this));
    cbbFiltro = new QComboBox(this);
    cbbFiltro->setObjectName(QStringLiteral("cbbFiltro"));
    // The position of each entry is its meaning: currentIndex() goes straight to the query
    // function, 0 for the contract number and 1 for the holder. Reordering the entries would swap
    // the filters.
    cbbFiltro->addItems({QStringLiteral("por Nº do Contrato"), QStringLiteral("por Titular")});
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    h->addWidget(cbbFiltro);
    h->addWidget(edtFiltro, 1);
    h->addWidget(btnFiltrar);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Contratos sorteados:"), this));
    lsvGanhadores = ui::NovaListaDeLinhas(this, {QStringLiteral("Contrato"), QStringLiteral("Titular"), QStringLiteral("Referência"),
                                                 QStringLiteral("Dt. Pago"), QStringLiteral("Prêmio")},
                                          {90, 260, 90, 90, 180});
    lsvGanhadores->setObjectName(QStringLiteral("lsvGanhadores"));
    v->addWidget(lsvGanhadores, 1);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnFiltrarClick(); }); });
    // Enter clicks the button instead of calling the method, so it takes the same ExecutaAcao path
    // as the mouse.
    connect(edtFiltro, &QLineEdit::returnPressed, btnFiltrar, &QPushButton::click);
}

void TfrmSorteio2017_ListaDeGanhadores::FormShow()
{
    TfrmSimples::FormShow();
    // Runs the filter with whatever the fields hold, which on the first showing is the contract
    // filter with an empty text.
    btnFiltrarClick();
}

void TfrmSorteio2017_ListaDeGanhadores::btnFiltrarClick()
{
    db::Query q;
    // A false result is reported as an invalid contract number. It returns before clear(), so the
    // previous rows stay visible while the user corrects the text.
    if (!promocoes::AbreGanhadores2017(q, cbbFiltro->currentIndex(), edtFiltro->text())) {
        Local->MSG_OK(QStringLiteral("Informe um número de contrato válido."), true);
        edtFiltro->setFocus();
        return;
    }
    lsvGanhadores->clear();
    // The list owns each item through the parent given to its constructor, and the next clear()
    // deletes them.
    for (q.first(); !q.eof(); q.next())
        new QTreeWidgetItem(lsvGanhadores, {QString::number(q.fieldByName(QStringLiteral("cdContrato")).asInteger()),
                                            q.fieldByName(QStringLiteral("nmPessoa")).asString(),
                                            q.fieldByName(QStringLiteral("cdReferencia")).asString(),
                                            q.fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                            q.fieldByName(QStringLiteral("nmPremio")).asString().trimmed()});
}
