/*
 * Builds a list of branches with sticker quantities and turns it into a printable report. Showing
 * the form opens the branch query, which stays open because adding a row looks up the chosen
 * branch in it. The tree is the only store of the list: its texts are read back when the report is
 * prepared. The report then goes to a replaceable viewer or, when none is set, to the normal
 * preview.
 */
#include "cashdesk/telas/frmImpAdesivosPlantao.h"

#include "cashdesk/baixa/AdesivosPlantao.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpAdesivosPlantao);

namespace adesivosPlantao {
// These positions must follow the order of the header labels set in the constructor. The check box
// and the branch id sit in column 0, written there as a plain number, so moving colFilial means
// changing those places too.
enum Coluna { colFilial = 0, colPlantao, colQuantidade, colTelefone, colGratuito };
}

// Returns a reference to one function shared by the whole program, so assigning to the result
// installs a viewer for the forms opened later as well. While it is empty, btnVisualizarClick uses
// the preview.
std::function<void(report::Report &)> &TfrmImpAdesivosPlantao::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpAdesivosPlantao::TfrmImpAdesivosPlantao(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpAdesivosPlantao"), QStringLiteral("Imprimir Adesivos do Plantão"),
                            QSize(820, 520));
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Selecione uma filial"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 0, 1);
    cmbFilial = Nomeado<QComboBox>(this, "cmbFilial");
    edtQuantidade = Nomeado<TIntegerEdt>(this, "edtQuantidade");
    edtQuantidade->setValor(0);
    btnAdicionar = Nomeado<QPushButton>(this, "btnAdicionar", QStringLiteral("Adicionar"));
    btnRemover = Nomeado<QPushButton>(this, "btnRemover", QStringLiteral("Remover"));
    btnVisualizar = Nomeado<QPushButton>(this, "btnVisualizar", QStringLiteral("Visualizar"));
    for (QPushButton *b : {btnAdicionar, btnRemover, btnVisualizar})
        b->setAutoDefault(false);
    g->addWidget(cmbFilial, 1, 0);
    g->addWidget(edtQuantidade, 1, 1);
    g->addWidget(btnAdicionar, 1, 2);
    g->setColumnStretch(0, 1);
    v->addLayout(g);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Lista de adesivos"), this));
    linha->addStretch();
    chbMarcarTodos = Nomeado<QCheckBox>(this, "chbMarcarTodos", QStringLiteral("Marcar Todos"));
    linha->addWidget(chbMarcarTodos);
    v->addLayout(linha);
    lsvFiliais = Nomeado<QTreeWidget>(this, "lsvFiliais");
    lsvFiliais->setRootIsDecorated(false);
    lsvFiliais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvFiliais->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Filial do Plantão"), QStringLiteral("Quantidade"),
                                 QStringLiteral("Telefone"), QStringLiteral("0800")});
    lsvFiliais->headerItem()->setTextAlignment(adesivosPlantao::colQuantidade, Qt::AlignRight | Qt::AlignVCenter);
    lsvFiliais->setColumnWidth(0, 200);
    lsvFiliais->setColumnWidth(1, 200);
    v->addWidget(lsvFiliais, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnRemover);
    botoes->addWidget(btnVisualizar);
    v->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
    // Changes the rows already listed; rows added later copy this box's state in
    // btnAdicionarClick. Ticking a single row by hand does not change the box.
    connect(chbMarcarTodos, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i)
            lsvFiliais->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
}

TfrmImpAdesivosPlantao::~TfrmImpAdesivosPlantao() = default;

void TfrmImpAdesivosPlantao::FormShow()
{
    TfrmSimples::FormShow();
    // Replaces the query of an earlier showing. It is a member, not a local, because
    // btnAdicionarClick still needs its rows after this method ends.
    m_filiais = std::make_unique<db::Query>();
    m_filiais->setSQL(cashdesk::SqlFiliaisPlantao());
    m_filiais->open();
    cmbFilial->clear();
    // The prompt takes index 0, so real branches start at 1, and btnAdicionarClick treats an index
    // of 0 or less as no choice.
    cmbFilial->addItem(QStringLiteral("-- SELECIONE UMA FILIAL --"), 0);
    for (m_filiais->first(); !m_filiais->eof(); m_filiais->next())
        cmbFilial->addItem(m_filiais->fieldByName(QStringLiteral("nmFilial")).asString().trimmed(),
                           m_filiais->fieldByName(QStringLiteral("idFilial")).asInteger());
    cmbFilial->setCurrentIndex(0);
}

void TfrmImpAdesivosPlantao::FormClose(TCloseAction &Action)
{
    Action = caFree;
}

// Adds a row for the chosen branch once the branch and a quantity above zero are given. Nothing
// looks for a branch already listed: adding the same one with 10 and then with 5 gives two rows,
// and both go to the report.
void TfrmImpAdesivosPlantao::btnAdicionarClick()
{
    if (cmbFilial->currentIndex() <= 0 || !m_filiais) {
        Local->MSG_OK(QStringLiteral("Selecione uma filial"), true);
        cmbFilial->setFocus();
        return;
    }
    if (edtQuantidade->Valor() <= 0) {
        Local->MSG_OK(QStringLiteral("Digite a quantidade de etiquetas"), true);
        edtQuantidade->setFocus();
        return;
    }
    // Moves the query to the chosen branch. The field reads below all take the current record, so
    // they must come after this; if the branch is not found, no row is added.
    if (!m_filiais->locate(QStringLiteral("idFilial"), cmbFilial->currentData().toInt()))
        return;
    auto texto = [this](const char *campo) { return m_filiais->fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
    // Giving the tree as parent inserts the item at once, at the end of the list.
    auto *item = new QTreeWidgetItem(lsvFiliais);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, chbMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, m_filiais->fieldByName(QStringLiteral("idFilial")).asInteger());
    item->setText(adesivosPlantao::colFilial, texto("nmFilial"));
    item->setText(adesivosPlantao::colPlantao, texto("nmFilialPlantao"));
    // btnVisualizarClick turns this text back into a number with toInt. QString::number writes no
    // thousands separator, so 1500 is stored as "1500" and reads back as 1500; a formatted "1.500"
    // would read back as 0.
    item->setText(adesivosPlantao::colQuantidade, QString::number(edtQuantidade->Valor()));
    item->setTextAlignment(adesivosPlantao::colQuantidade, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(adesivosPlantao::colTelefone, texto("cdTelefonesFilialPlantao"));
    item->setText(adesivosPlantao::colGratuito, cashdesk::FormataTelefoneGratuito(texto("cdTelefoneGratuito")));
}

void TfrmImpAdesivosPlantao::btnRemoverClick()
{
    // The ticked rows are gathered before anything is deleted, since deleting shifts the indexes.
    // With rows 0 and 1 ticked, deleting row 0 at once would move the other to 0, and the loop
    // would go on to 1 and miss it. It also lets the question come before any change.
    QList<QTreeWidgetItem *> marcados;
    for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i)
        if (lsvFiliais->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << lsvFiliais->topLevelItem(i);
    if (marcados.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um ou mais itens na lista para remover"), true);
        lsvFiliais->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover os itens selecionados?")) != mrYes)
        return;
    // Deleting a tree item also takes it out of the tree, so no separate removal is needed.
    qDeleteAll(marcados);
}

void TfrmImpAdesivosPlantao::btnVisualizarClick()
{
    if (lsvFiliais->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("A lista está vazia. Não há o que imprimir."));
        return;
    }
    // Every item prints, ticked or not: ticks only choose what to remove.
    QList<cashdesk::ItemDeAdesivos> itens;
    for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvFiliais->topLevelItem(i);
        // The values are matched by position: branch, quantity, telephone, free number. The
        // on-call branch's name is shown in the list but not passed on.
        itens << cashdesk::ItemDeAdesivos{it->text(adesivosPlantao::colFilial), it->text(adesivosPlantao::colQuantidade).toInt(),
                                          it->text(adesivosPlantao::colTelefone), it->text(adesivosPlantao::colGratuito)};
    }
    // The report is given the address of linhas, so linhas must outlive it. Being declared before
    // r, it is destroyed after r.
    cashdesk::LinhasDeAdesivos linhas(cashdesk::AdesivosDaLista(itens));
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("AdesivosPlantao"), r))
        return;
    r.setDataset(QStringLiteral("Lista"), &linhas);
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
