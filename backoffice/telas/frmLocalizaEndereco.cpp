/*
 * Narrows a street search through three dependent combos and lists the streets of the chosen
 * district. Each combo handler reloads the levels below it from top to bottom, because each loader
 * takes its filter key from the combo directly above. FormShow fills only the states; the lower
 * levels are filled as the user makes choices. Accepting, by button or double click, stores the
 * selected row's key in idLogradouro and then closes the dialog.
 */
#include "backoffice/telas/frmLocalizaEndereco.h"

#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The connection is kept as a plain pointer and not owned, so it must outlive the dialog. A null
// conn falls back to DM->ADOConnection1.
TfrmLocalizaEndereco::TfrmLocalizaEndereco(QWidget *parent, db::Connection *conn)
    : TfrmSimples(parent), m_conn(conn ? conn : &DM->ADOConnection1)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmLocalizaEndereco"), QStringLiteral("Localiza Endereço"), QSize(520, 420));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *f = new QFormLayout(filtros);
    cbbEstado = Nomeado<QComboBox>(this, "cbbEstado");
    cbbCidade = Nomeado<QComboBox>(this, "cbbCidade");
    cbbBairo = Nomeado<QComboBox>(this, "cbbBairo");
    f->addRow(QStringLiteral("Estado"), cbbEstado);
    f->addRow(QStringLiteral("Cidade"), cbbCidade);
    f->addRow(QStringLiteral("Bairro"), cbbBairo);
    v->addWidget(filtros);
    lvEnderecos = ui::ListaSomenteLeitura(this, "lvEnderecos", {QStringLiteral("Logradouro"), QStringLiteral("Cep")});
    lvEnderecos->setSortingEnabled(false);
    v->addWidget(lvEnderecos, 1);
    auto *b = LinhaDeFecho(this, {{QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar")}});
    btnSelecionar = (*b)[0];
    v->addLayout(b);
    // activated is emitted only for a user's choice, so refilling a combo from a loader does not
    // set off its handler again.
    connect(cbbEstado, &QComboBox::activated, this, [this] { cbbEstadoChange(); });
    connect(cbbCidade, &QComboBox::activated, this, [this] { cbbCidadeChange(); });
    connect(cbbBairo, &QComboBox::activated, this, [this] { cbbBairoChange(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { btnSelecionarClick(); });
    connect(lvEnderecos, &QTreeWidget::itemDoubleClicked, this, [this] { btnSelecionarClick(); });
}

void TfrmLocalizaEndereco::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        db::Query q(m_conn);
        q.setSQL(QStringLiteral("select idEstado, sgEstado from tbgEstado order by sgEstado"));
        ui::MontaCbb(QStringLiteral("-UF"), QStringLiteral("idEstado"), QStringLiteral("sgEstado"), cbbEstado, &q, true);
    });
}

void TfrmLocalizaEndereco::cbbEstadoChange()
{
    // The order matters: montaBairros reads the city combo that montaCidades has just refilled,
    // and montaLogradouros reads the district combo after that.
    ExecutaAcao([this] {
        montaCidades();
        montaBairros();
        montaLogradouros();
    });
}

void TfrmLocalizaEndereco::cbbCidadeChange()
{
    ExecutaAcao([this] {
        montaBairros();
        montaLogradouros();
    });
}

void TfrmLocalizaEndereco::cbbBairoChange()
{
    ExecutaAcao([this] { montaLogradouros(); });
}

void TfrmLocalizaEndereco::montaCidades()
{
    // An empty combo or a negative key becomes 0, for example key -1 gives qMax(0, -1) = 0, so the
    // query always gets a bound value. The two loaders below follow the same rule.
    const int estado = cbbEstado->count() > 0 ? qMax(0, ui::CbbChave(cbbEstado)) : 0;
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select idCidade, nmCidade from tbgCidade where idEstado = :e order by nmCidade"));
    q.bind(QStringLiteral("e"), estado);
    ui::MontaCbb(QString(), QStringLiteral("idCidade"), QStringLiteral("nmCidade"), cbbCidade, &q, true);
}

void TfrmLocalizaEndereco::montaBairros()
{
    const int cidade = cbbCidade->count() > 0 ? qMax(0, ui::CbbChave(cbbCidade)) : 0;
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = :c order by nmBairro"));
    q.bind(QStringLiteral("c"), cidade);
    ui::MontaCbb(QString(), QStringLiteral("idBairro"), QStringLiteral("nmBairro"), cbbBairo, &q, true);
}

void TfrmLocalizaEndereco::montaLogradouros()
{
    const int bairro = cbbBairo->count() > 0 ? qMax(0, ui::CbbChave(cbbBairo)) : 0;
    db::Query q(m_conn);
    q.setSQL(QStringLiteral("select idLogradouro, nmLogradouro, cdCEP from tbgLogradouro where idBairro = :b order by nmLogradouro"));
    q.bind(QStringLiteral("b"), bairro);
    q.open();
    // Repainting is suspended while the rows are replaced and must be turned on again at the end,
    // or the list would stay frozen.
    lvEnderecos->setUpdatesEnabled(false);
    lvEnderecos->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lvEnderecos);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogradouro")).asString().trimmed());
        // The street key travels in column 0's user data, where btnSelecionarClick reads it back;
        // the postal code is only displayed.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idLogradouro")).asInteger());
        it->setText(1, q.fieldByName(QStringLiteral("cdCEP")).asString().trimmed());
    }
    q.close();
    lvEnderecos->setUpdatesEnabled(true);
}

QString TfrmLocalizaEndereco::NomeLogradouro() const
{
    const QTreeWidgetItem *it = lvEnderecos->currentItem();
    return it ? it->text(0) : QString();
}

void TfrmLocalizaEndereco::btnSelecionarClick()
{
    QTreeWidgetItem *it = lvEnderecos->currentItem();
    // In Qt an item can be current without being selected, so both are tested before the row
    // counts as chosen.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione um Endereço"));
        return;
    }
    // Stored before closing, since the caller reads idLogradouro once the dialog has returned.
    idLogradouro = it->data(0, Qt::UserRole).toInt();
    Fecha(1);
}
