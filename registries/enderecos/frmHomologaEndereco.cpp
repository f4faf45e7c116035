/*
 * Screen that works through the address entries awaiting homologation, with one tab per level. The
 * tabs are built from a table of definitions and share the same handlers, which receive the Aba
 * they act on. MontaLista fills a list, Editar copies the current row into the fields,
 * EscolheSubstituto may put an existing place in its stead, and Salvar hands the result to
 * HomologaEndereco. Encerra ends an edit, and the enabled state of the save button tells the
 * handlers whether one is open.
 */
#include "registries/enderecos/frmHomologaEndereco.h"
#include "core/Seletor.h"
#include "registries/enderecos/HomologaEndereco.h"
#include "registries/comum/Rotinas.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmHomologaEndereco);

namespace {

// Describes one tab. colunas and larguras go together by list column, rotulos and editaveis by
// field; a tab has at most five fields, the limit of the loops over campos.
struct Definicao {
    const char *titulo;
    QStringList colunas;
    QList<int> larguras;
    QStringList rotulos;        // fields under the list
    QList<bool> editaveis;
    const char *registro;       // registry opened as replacement picker
};

// Estado leaves the switch and takes the final return, which also serves as the default for an
// unlisted value.
Definicao definicao(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro:
        // Fields and columns differ in order at this level: the CEP is the last column but the
        // second field. Editar holds the matching map, so a change here must be made there too.
        return {"Logradouros", {"Logradouro", "Bairro", "Cidade", "UF", "CEP"}, {200, 200, 130, 40, 70},
                {"Logradouro", "CEP", "Bairro", "Cidade", "UF"}, {true, true, false, false, false}, "TfrmCadLogradouro"};
    case NivelEndereco::Bairro:
        return {"Bairros", {"Bairro", "Cidade", "UF"}, {200, 150, 40}, {"Bairro", "Cidade", "UF"}, {true, false, false},
                "TfrmCadBairro"};
    case NivelEndereco::Cidade:
        return {"Cidades", {"Cidade", "UF"}, {150, 40}, {"Cidade", "UF"}, {true, false}, "TfrmCadCidade"};
    case NivelEndereco::Estado:
        break;
    }
    return {"Estados", {"Estado", "UF"}, {150, 40}, {"Estado", "UF"}, {true, true}, "TfrmCadEstado"};
}

} // namespace

QSize TfrmHomologaEndereco::sizeHint() const { return QSize(760, 520).expandedTo(TfrmSimples::sizeHint()); }

TfrmHomologaEndereco::TfrmHomologaEndereco(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmHomologaEndereco"));
    setWindowTitle(QStringLiteral("Homologação de Endereço"));
    resize(760, 520);
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    pgcAbas = new QTabWidget(this);
    v->addWidget(pgcAbas);
    // The position in this array is both the tab index and the index in Abas; AbaAtual relies on
    // the two being equal.
    const NivelEndereco niveis[] = {NivelEndereco::Logradouro, NivelEndereco::Bairro, NivelEndereco::Cidade,
                                    NivelEndereco::Estado};
    for (int i = 0; i < 4; ++i) {
        Aba &a = Abas[i];
        a.nivel = niveis[i];
        const Definicao d = definicao(a.nivel);
        a.pagina = new QWidget;
        pgcAbas->addTab(a.pagina, QString::fromLatin1(d.titulo));
        auto *l = new QVBoxLayout(a.pagina);
        a.lista = new QTreeWidget(a.pagina);
        a.lista->setHeaderLabels(d.colunas);
        a.lista->setRootIsDecorated(false);
        for (int c = 0; c < d.larguras.size(); ++c)
            a.lista->setColumnWidth(c, d.larguras[c]);
        l->addWidget(a.lista, 1);
        auto *f = new QFormLayout;
        for (int c = 0; c < d.rotulos.size(); ++c) {
            a.campos[c] = new QLineEdit(a.pagina);
            a.campos[c]->setReadOnly(true);
            a.editavel[c] = d.editaveis[c];
            if (c == 0) {
                a.btnSubstituto = new QToolButton(a.pagina);
                a.btnSubstituto->setText(QStringLiteral("..."));
                a.btnSubstituto->setEnabled(false);
                auto *h = new QHBoxLayout;
                h->addWidget(a.campos[0], 1);
                h->addWidget(a.btnSubstituto);
                f->addRow(d.rotulos[c], h);
            } else {
                f->addRow(d.rotulos[c], a.campos[c]);
            }
        }
        // Field 1 is the CEP on the street tab and the state's abbreviation on the state tab,
        // hence the different limits; Salvar reads it by the same rule.
        if (a.nivel == NivelEndereco::Logradouro)
            a.campos[1]->setInputMask(QStringLiteral("99999-999;_"));
        if (a.nivel == NivelEndereco::Estado)
            a.campos[1]->setMaxLength(2);
        l->addLayout(f);
        auto *h = new QHBoxLayout;
        a.btnEditar = new QPushButton(QStringLiteral("Editar"), a.pagina);
        a.btnSalvar = new QPushButton(QStringLiteral("Salvar"), a.pagina);
        a.btnCancelar = new QPushButton(QStringLiteral("Cancelar"), a.pagina);
        a.btnSalvar->setEnabled(false);
        a.btnCancelar->setEnabled(false);
        h->addStretch(1);
        h->addWidget(a.btnEditar);
        h->addWidget(a.btnSalvar);
        h->addWidget(a.btnCancelar);
        l->addLayout(h);
        // The handlers capture the index and look the tab up in Abas when they run, so they hold
        // no reference to a local of this loop.
        connect(a.btnEditar, &QPushButton::clicked, this, [this, i] { Editar(Abas[i]); });
        connect(a.lista, &QTreeWidget::itemDoubleClicked, this, [this, i] { Editar(Abas[i]); });
        connect(a.btnSubstituto, &QToolButton::clicked, this, [this, i] { EscolheSubstituto(Abas[i]); });
        connect(a.btnSalvar, &QPushButton::clicked, this, [this, i] { Salvar(Abas[i]); });
        connect(a.btnCancelar, &QPushButton::clicked, this, [this, i] { Encerra(Abas[i]); });
    }
    // Connected after the tabs exist, because adding the first tab already emits currentChanged
    // and would query the database during construction. Entering a tab drops an edit left open
    // there and reloads its list.
    connect(pgcAbas, &QTabWidget::currentChanged, this, [this] {
        Aba &a = AbaAtual();
        Encerra(a);
        MontaLista(a);
    });
}

// The bound keeps the index inside Abas even when the tab widget reports -1 for no current tab.
TfrmHomologaEndereco::Aba &TfrmHomologaEndereco::AbaAtual() { return Abas[qBound(0, pgcAbas->currentIndex(), 3)]; }

void TfrmHomologaEndereco::FormShow()
{
    TfrmSimples::FormShow();
    pgcAbas->setCurrentIndex(0);
    // Needed because setCurrentIndex emits nothing when tab 0 is already current, and the list
    // would stay empty.
    MontaLista(Abas[0]);
}

// Each row keeps its own key in the user data of column 0 and its parent's key in that of column
// 1, where Editar picks them up.
void TfrmHomologaEndereco::MontaLista(Aba &a)
{
    a.lista->clear();
    db::Query q;
    q.setSQL(HomologaEndereco::SqlPendentes(a.nivel));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto s = [&q](const char *c) { return q.fieldByName(QLatin1String(c)).asString(); };
        auto i = [&q](const char *c) { return q.fieldByName(QLatin1String(c)).asInteger(); };
        QTreeWidgetItem *it = nullptr;
        switch (a.nivel) {
        case NivelEndereco::Logradouro:
            it = new QTreeWidgetItem(a.lista, {s("nmLogradouro"), s("nmBairro"), s("nmCidade"), s("sgEstado"), s("cdCEP")});
            it->setData(0, Qt::UserRole, i("idLogradouro"));
            it->setData(1, Qt::UserRole, i("idBairro"));
            break;
        case NivelEndereco::Bairro:
            it = new QTreeWidgetItem(a.lista, {s("nmBairro"), s("nmCidade"), s("sgEstado")});
            it->setData(0, Qt::UserRole, i("idBairro"));
            it->setData(1, Qt::UserRole, i("idCidade"));
            break;
        case NivelEndereco::Cidade:
            it = new QTreeWidgetItem(a.lista, {s("nmCidade"), s("sgEstado")});
            it->setData(0, Qt::UserRole, i("idCidade"));
            it->setData(1, Qt::UserRole, i("idEstado"));
            break;
        // A state has no parent, so column 1 gets no user data and Editar reads 0 from it.
        case NivelEndereco::Estado:
            it = new QTreeWidgetItem(a.lista, {s("nmEstado"), s("sgEstado")});
            it->setData(0, Qt::UserRole, i("idEstado"));
            break;
        }
    }
}

// Opens an edit on the current row: remembers its keys, forgets an earlier replacement, and
// unlocks the fields marked as editable. Without a current row nothing changes.
void TfrmHomologaEndereco::Editar(Aba &a)
{
    QTreeWidgetItem *it = a.lista->currentItem();
    if (!it)
        return;
    a.idLista = it->data(0, Qt::UserRole).toInt();
    a.idPaiLista = it->data(1, Qt::UserRole).toInt();
    a.idNovo = a.idPaiNovo = 0;
    const int n = a.lista->columnCount();
    // Stops at the first field the level does not have, for example after three on the
    // neighbourhood tab.
    for (int c = 0; c < 5 && a.campos[c]; ++c) {
        QString t;
        if (a.nivel == NivelEndereco::Logradouro) {
            // Column shown by each street field. For a row Rua A, Centro, Santos, SP, 11000-000,
            // field 1 takes column 4 (the CEP) and field 2 takes column 1 (Centro).
            const int origem[] = {0, 4, 1, 2, 3};
            t = it->text(origem[c]);
        } else if (c < n) {
            t = it->text(c);
        }
        a.campos[c]->setText(t.trimmed());
        a.campos[c]->setReadOnly(!a.editavel[c]);
        a.campos[c]->setBackgroundRole(a.editavel[c] ? QPalette::Base : QPalette::Button);
    }
    a.btnSubstituto->setEnabled(true);
    a.btnSalvar->setEnabled(true);
    a.btnCancelar->setEnabled(true);
}

void TfrmHomologaEndereco::EscolheSubstituto(Aba &a)
{
    // The save button is enabled only while an edit is open, so it serves as the state flag here
    // and in Salvar.
    if (!a.btnSalvar->isEnabled())
        return;
    const int id = AbreSeletor(QString::fromLatin1(definicao(a.nivel).registro), this, false);
    if (id > 0)
        MostraSubstituto(a, id);
}

// Shows an existing place in the fields and notes its key as the replacement. The queries name
// their columns c0, c1 and so on in field order, so one loop fills the fields at each level; a
// column added to a tab needs its alias here.
void TfrmHomologaEndereco::MostraSubstituto(Aba &a, int id)
{
    db::Query q;
    switch (a.nivel) {
    case NivelEndereco::Logradouro:
        q.setSQL(QStringLiteral("select nmLogradouro as c0, cdCEP as c1, nmBairro as c2, nmCidade as c3, sgEstado as c4,"
                                " idBairro as pai from vwEndereco where idLogradouro = :id"));
        break;
    case NivelEndereco::Bairro:
        q.setSQL(QStringLiteral("select B.nmBairro as c0, C.nmCidade as c1, E.sgEstado as c2, B.idCidade as pai from tbgBairro B"
                                " join tbgCidade C on C.idCidade = B.idCidade join tbgEstado E on E.idEstado = C.idEstado"
                                " where B.idBairro = :id"));
        break;
    case NivelEndereco::Cidade:
        q.setSQL(QStringLiteral("select C.nmCidade as c0, E.sgEstado as c1, C.idEstado as pai from tbgCidade C"
                                " join tbgEstado E on E.idEstado = C.idEstado where C.idCidade = :id"));
        break;
    case NivelEndereco::Estado:
        q.setSQL(QStringLiteral("select nmEstado as c0, sgEstado as c1, 0 as pai from tbgEstado where idEstado = :id"));
        break;
    }
    q.bind(QStringLiteral("id"), id);
    q.open();
    // A place that is not found leaves the fields and any earlier replacement untouched.
    if (q.isEmpty())
        return;
    a.idNovo = id;
    a.idPaiNovo = q.fieldByName(QStringLiteral("pai")).asInteger();
    for (int c = 0; c < 5 && a.campos[c]; ++c)
        a.campos[c]->setText(q.fieldByName(QStringLiteral("c%1").arg(c)).asString().trimmed());
}

void TfrmHomologaEndereco::Salvar(Aba &a)
{
    if (!a.btnSalvar->isEnabled() || a.idLista <= 0)
        return;
    THomologacao h;
    h.nivel = a.nivel;
    h.idLista = a.idLista;
    h.idPaiLista = a.idPaiLista;
    // Stays 0 when no replacement was picked since Editar, which tells that case apart from a
    // chosen place.
    h.idNovo = a.idNovo;
    h.nome = a.campos[0]->text();
    if (a.nivel == NivelEndereco::Logradouro)
        h.cep = a.campos[1]->text();
    if (a.nivel == NivelEndereco::Estado)
        h.sigla = a.campos[1]->text();
    // Success and failure both end in a message, after which the list is reloaded and the edit
    // closed; following an error the user has to select the row and edit it again.
    try {
        Local->MSG_OK(HomologaEndereco::Homologa(h, Local->nmLogin));
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
    }
    MontaLista(a);
    Encerra(a);
}

// Empties and locks the fields and forgets the replacement. idLista keeps its value, but Salvar
// cannot use it while the save button is disabled.
void TfrmHomologaEndereco::Encerra(Aba &a)
{
    // The loop covers the whole array, so the positions without a field on this level must be
    // skipped.
    for (auto *c : a.campos)
        if (c) {
            c->clear();
            c->setReadOnly(true);
            c->setBackgroundRole(QPalette::Button);
        }
    a.idNovo = a.idPaiNovo = 0;
    a.btnSubstituto->setEnabled(false);
    a.btnSalvar->setEnabled(false);
    a.btnCancelar->setEnabled(false);
}
