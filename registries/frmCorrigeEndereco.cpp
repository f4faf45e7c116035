/*
 * Lets the user gather entries of one address level, type the correct data and send both to
 * CorrigeEnderecos. The level given to the constructor decides which parent combos and extra
 * fields are created, and later code tests those pointers to see what the form has. FormShow fills
 * the combos and then the available list; a change of parent refills what lies below it and
 * empties the selection. The button builds a TCorrecao, has it validated, applies it and reloads
 * the list.
 */
#include "registries/frmCorrigeEndereco.h"
#include "registries/CorrigeEnderecos.h"
#include "registries/Rotinas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The pointers refer to string literals, so a returned copy stays valid after textos ends.
struct Textos {
    const char *disponiveis, *selecionados, *nome;
};

Textos textos(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro:
        return {"Selecione os logradouros para correção:", "Logradouros selecionados para correção:",
                "Digite o nome correto do Logradouro:"};
    case NivelEndereco::Bairro:
        return {"Selecione os bairros para correção:", "Bairros selecionados para correção:", "Digite o nome correto do Bairro:"};
    case NivelEndereco::Cidade:
        return {"Selecione as cidades para correção:", "Cidades selecionadas para correção:", "Digite o nome correto da Cidade:"};
    // Estado leaves the switch for the final return, which also gives the function a result for a
    // value outside the enum.
    case NivelEndereco::Estado:
        break;
    }
    return {"Selecione os estados para correção:", "Estados selecionados para correção:", "Digite o nome correto do Estado:"};
}

void transfere(QListWidget *de, QListWidget *para)
{
    QListWidgetItem *it = de->currentItem();
    if (!it)
        return;
    // takeItem releases the item from one list and addItem gives it to the other, so the same
    // object moves with its id in UserRole. Nothing is deleted or copied.
    para->addItem(de->takeItem(de->row(it)));
    para->sortItems();
}

} // namespace

TfrmCorrigeEndereco::TfrmCorrigeEndereco(NivelEndereco nivel, QWidget *parent) : TfrmSimples(parent), Nivel(nivel)
{
    resize(720, 480);
    const Textos t = textos(nivel);
    auto *g = new QGridLayout(this);
    auto *f = new QFormLayout;
    // Cities are filtered by state, neighbourhoods by city and streets by city and then
    // neighbourhood; states have no parent combo.
    if (nivel != NivelEndereco::Estado) {
        cmbPai1 = new QComboBox(this);
        f->addRow(nivel == NivelEndereco::Cidade ? QStringLiteral("Estado") : QStringLiteral("Cidade"), cmbPai1);
    }
    if (nivel == NivelEndereco::Logradouro) {
        cmbPai2 = new QComboBox(this);
        f->addRow(QStringLiteral("Bairro"), cmbPai2);
    }
    g->addLayout(f, 0, 0, 1, 3);
    g->addWidget(new QLabel(QString::fromUtf8(t.disponiveis), this), 1, 0);
    g->addWidget(new QLabel(QString::fromUtf8(t.selecionados), this), 1, 2);
    LsbDisponiveis = new QListWidget(this);
    LsbSelecionados = new QListWidget(this);
    LsbDisponiveis->setSortingEnabled(true);
    LsbSelecionados->setSortingEnabled(true);
    g->addWidget(LsbDisponiveis, 2, 0);
    g->addWidget(LsbSelecionados, 2, 2);
    auto *meio = new QVBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar >>"), this);
    btnRemover = new QPushButton(QStringLiteral("<< Remover"), this);
    meio->addStretch(1);
    meio->addWidget(btnAdicionar);
    meio->addWidget(btnRemover);
    meio->addStretch(1);
    g->addLayout(meio, 2, 1);
    auto *fn = new QFormLayout;
    edtNovoNome = new QLineEdit(this);
    fn->addRow(QString::fromUtf8(t.nome), edtNovoNome);
    if (nivel == NivelEndereco::Logradouro) {
        edtCEP = new QLineEdit(this);
        // With this mask, text() keeps the hyphen even when no digit was typed, so an untouched
        // field yields "-" and not an empty string.
        edtCEP->setInputMask(QStringLiteral("99999-999;_"));
        fn->addRow(QStringLiteral("CEP correto do Logradouro:"), edtCEP);
    }
    if (nivel == NivelEndereco::Estado) {
        edtSgEstado = new QLineEdit(this);
        edtSgEstado->setMaxLength(2);
        fn->addRow(QStringLiteral("Sigla:"), edtSgEstado);
    }
    g->addLayout(fn, 3, 0, 1, 3);
    btnCorrigir = new QPushButton(QStringLiteral("&Corrigir"), this);
    g->addWidget(btnCorrigir, 4, 2, Qt::AlignRight);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adiciona(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { Remove(); });
    connect(LsbDisponiveis, &QListWidget::itemDoubleClicked, this, [this] { Adiciona(); });
    connect(LsbSelecionados, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
    connect(LsbDisponiveis, &QListWidget::itemActivated, this, [this] { Adiciona(); });
    connect(LsbSelecionados, &QListWidget::itemActivated, this, [this] { Remove(); });
    connect(btnCorrigir, &QPushButton::clicked, this, [this] { btnCorrigirClick(); });
    if (cmbPai1)
        connect(cmbPai1, &QComboBox::currentIndexChanged, this, [this] {
            // Neighbourhoods come first, because the street list is filtered by that combo.
            // MontaBairros blocks its signals, so the list is built once, by the call below.
            if (cmbPai2)
                MontaBairros();
            MontaDisponiveis();
            LsbSelecionados->clear();
        });
    if (cmbPai2)
        connect(cmbPai2, &QComboBox::currentIndexChanged, this, [this] {
            MontaDisponiveis();
            LsbSelecionados->clear();
        });
}

void TfrmCorrigeEndereco::FormShow()
{
    TfrmSimples::FormShow();
    // The combos must be filled before the list, whose query binds the chosen parent key.
    // Everything is rebuilt at each showing, so no earlier selection remains.
    MontaPais();
    MontaDisponiveis();
    LsbSelecionados->clear();
    if (cmbPai1)
        cmbPai1->setFocus();
    else
        LsbDisponiveis->setFocus();
}

void TfrmCorrigeEndereco::MontaPais()
{
    if (!cmbPai1)
        return;
    // Filling the combo would otherwise fire currentIndexChanged and rebuild the lists midway; the
    // caller rebuilds them afterwards.
    const QSignalBlocker b(cmbPai1);
    db::Query q;
    if (Nivel == NivelEndereco::Cidade) {
        q.setSQL(QStringLiteral("select idEstado as id, nmEstado || ' - ' || trim(sgEstado) as nm from tbgEstado order by nmEstado"));
        ui::MontaCbbNaChave(cmbPai1, q, QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- SELECIONE UM ESTADO --"), 0);
    } else {
        q.setSQL(QStringLiteral("select C.idCidade as id, C.nmCidade || ' - ' || trim(E.sgEstado) as nm from tbgCidade C"
                                " join tbgEstado E on E.idEstado = C.idEstado order by C.nmCidade"));
        ui::MontaCbbNaChave(cmbPai1, q, QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- SELECIONE UMA CIDADE --"), 0);
    }
    // Called by hand because the blocked signal will not do it; it returns at once on forms
    // without a neighbourhood combo.
    MontaBairros();
}

void TfrmCorrigeEndereco::MontaBairros()
{
    if (!cmbPai2)
        return;
    const QSignalBlocker b(cmbPai2);
    db::Query q;
    // The aliases id and nm are the names that MontaCbbNaChave is told to read, so they must stay
    // in step with the call below.
    q.setSQL(QStringLiteral("select idBairro as id, trim(nmBairro) as nm from tbgBairro where idCidade = :pai order by nmBairro"));
    q.bind(QStringLiteral("pai"), ui::CbbChaveEscolhida(cmbPai1));
    ui::MontaCbbNaChave(cmbPai2, q, QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("-- SELECIONE UM BAIRRO --"), 0);
}

void TfrmCorrigeEndereco::MontaDisponiveis()
{
    LsbDisponiveis->clear();
    db::Query q;
    switch (Nivel) {
    case NivelEndereco::Estado:
        q.setSQL(QStringLiteral("select idEstado as id, nmEstado || ' - ' || trim(sgEstado) as nm from tbgEstado order by nmEstado"));
        break;
    case NivelEndereco::Cidade:
        q.setSQL(QStringLiteral("select idCidade as id, nmCidade as nm from tbgCidade where idEstado = :pai order by nmCidade"));
        break;
    case NivelEndereco::Bairro:
        q.setSQL(QStringLiteral("select idBairro as id, nmBairro as nm from tbgBairro where idCidade = :pai order by nmBairro"));
        break;
    case NivelEndereco::Logradouro:
        q.setSQL(QStringLiteral("select idLogradouro as id, trim(nmLogradouro) as nm from tbgLogradouro where idBairro = :pai"
                                " order by nmLogradouro"));
        break;
    }
    // The state query has no :pai parameter. The others use the innermost combo present: on the
    // street form, neighbourhood 7 lists the streets with idBairro = 7, while on the neighbourhood
    // form the city key is bound.
    if (Nivel != NivelEndereco::Estado)
        q.bind(QStringLiteral("pai"), ui::CbbChaveEscolhida(cmbPai2 ? cmbPai2 : cmbPai1));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Giving the list as parent inserts the item and makes the list its owner.
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nm")).asString(), LsbDisponiveis);
        // The id travels with the item when it changes lists, and btnCorrigirClick reads it back
        // from here; the text is only for display.
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("id")).asInteger());
    }
}

void TfrmCorrigeEndereco::Adiciona() { transfere(LsbDisponiveis, LsbSelecionados); }
void TfrmCorrigeEndereco::Remove() { transfere(LsbSelecionados, LsbDisponiveis); }

void TfrmCorrigeEndereco::btnCorrigirClick()
{
    TCorrecao c;
    c.nivel = Nivel;
    // For streets, the city goes in idCidade and the neighbourhood in idPai. For a city idPai is
    // the state, and for a neighbourhood it is the city; states set neither.
    if (Nivel == NivelEndereco::Logradouro) {
        c.idCidade = ui::CbbChaveEscolhida(cmbPai1);
        c.idPai = ui::CbbChaveEscolhida(cmbPai2);
    } else if (cmbPai1) {
        c.idPai = ui::CbbChaveEscolhida(cmbPai1);
    }
    for (int i = 0; i < LsbSelecionados->count(); ++i)
        c.ids << LsbSelecionados->item(i)->data(Qt::UserRole).toInt();
    c.nome = edtNovoNome->text();
    if (edtCEP)
        c.cep = edtCEP->text();
    if (edtSgEstado)
        c.sigla = edtSgEstado->text();
    const QString erro = CorrigeEnderecos::Valida(c);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        // The focus is chosen from the wording of the message, so the texts returned by Valida and
        // these prefixes must change together. On the street form, idCidade 0 sends the focus to
        // the city combo, while idCidade 5 sends it to the neighbourhood combo. City and
        // neighbourhood forms have only cmbPai1 to go to.
        if (erro.startsWith(QLatin1String("Selecione um")) || erro.startsWith(QLatin1String("Selecione uma")))
            (c.idCidade <= 0 && cmbPai1 ? cmbPai1 : (cmbPai2 ? cmbPai2 : cmbPai1))->setFocus();
        else if (erro.startsWith(QLatin1String("Você deve")))
            LsbDisponiveis->setFocus();
        else if (edtSgEstado && erro.contains(QLatin1String("sigla")))
            edtSgEstado->setFocus();
        else
            edtNovoNome->setFocus();
        return;
    }
    // A refusal by the procedure shows its message and returns before the cleanup below, so the
    // selection and typed data remain for another try. Other exception types pass through to the
    // caller.
    try {
        CorrigeEnderecos::Corrige(c, Local->nmLogin);
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.message(), true);
        return;
    }
    // Read the list again to show the result of the correction, and empty the selection so that
    // the same ids are not sent twice.
    MontaDisponiveis();
    LsbSelecionados->clear();
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
    LsbDisponiveis->setFocus();
    edtNovoNome->clear();
    if (edtCEP)
        edtCEP->clear();
}
