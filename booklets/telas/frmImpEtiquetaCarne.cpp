/*
 * Builds a list of contracts and shows their booklet address labels. A typed code goes through
 * BuscaContratoEtiqueta, and the contract it finds becomes a tree row that shows code, holder and
 * branch and carries the contract id as hidden data. The tree is the only store of the selection:
 * previewing reads the ids back from its rows, fetches the label rows with LinhasEtiquetas and
 * binds them to the EtiquetaCarne template. At least one row is needed before a preview.
 */
#include "booklets/telas/frmImpEtiquetaCarne.h"

#include "booklets/lotepdf/LotePDF.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmImpEtiquetaCarne);

using namespace booklets::lotepdf;

TfrmImpEtiquetaCarne::TfrmImpEtiquetaCarne(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmImpEtiquetaCarne"));
    setWindowTitle(QStringLiteral("Impressão de Etiqueta de Carnê"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(this);
    EdtCdContrato = new QLineEdit(this);
    btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    btnRemover = new QPushButton(QStringLiteral("&Remover"), this);
    btnLimparLista = new QPushButton(QStringLiteral("&Limpar Lista"), this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    lvListaContratos = new QTreeWidget(this);
    lvListaContratos->setRootIsDecorated(false);
    lvListaContratos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvListaContratos->setHeaderLabels({QStringLiteral("Contrato"), QStringLiteral("Titular"), QStringLiteral("Filial")});
    lvListaContratos->setColumnWidth(0, 60);
    lvListaContratos->setColumnWidth(1, 200);
    lvListaContratos->setColumnWidth(2, 150);
    g->addWidget(new QLabel(QStringLiteral("Contrato:"), this), 0, 0);
    g->addWidget(EdtCdContrato, 0, 1);
    g->addWidget(btnAdicionar, 0, 2);
    g->addWidget(lvListaContratos, 1, 0, 1, 3);
    g->addWidget(btnRemover, 2, 0);
    g->addWidget(btnLimparLista, 2, 1);
    g->addWidget(btnVisualizar, 2, 2);
    // Both widgets send their keys through eventFilter below: Enter in the edit adds a contract,
    // Delete in the list removes the selected one.
    EdtCdContrato->installEventFilter(this);
    lvListaContratos->installEventFilter(this);
    Visualiza = [this](report::Report &r) { r.preview(this); };
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarContratoClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverContratoClick(); });
    connect(btnLimparLista, &QPushButton::clicked, this, [this] { btnLimparListaClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

bool TfrmImpEtiquetaCarne::eventFilter(QObject *o, QEvent *e)
{
    // Returning true consumes the key, so neither the widget nor its parents act on it a second
    // time. Other keys go on to the base class filter.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (o == EdtCdContrato && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            ExecutaAcao([this] { btnAdicionarContratoClick(); });
            return true;
        }
        if (o == lvListaContratos && k == Qt::Key_Delete) {
            btnRemoverContratoClick();
            return true;
        }
    }
    return TfrmSimples::eventFilter(o, e);
}

void TfrmImpEtiquetaCarne::btnAdicionarContratoClick()
{
    QString erro;
    // An empty result means no contract to add, and the reason comes back in erro. The list stays
    // as it was and the focus returns to the edit for another try.
    const auto c = BuscaContratoEtiqueta(EdtCdContrato->text(), erro);
    if (!c) {
        Local->MSG_OK(erro);
        EdtCdContrato->setFocus();
        return;
    }
    auto *item = new QTreeWidgetItem(lvListaContratos, {c->cdContrato, c->nmTitular, c->nmFilial});
    // The id travels in the UserRole data of column 0, which is not displayed. btnVisualizarClick
    // depends on this exact column and role.
    item->setData(0, Qt::UserRole, c->idContrato);
}

void TfrmImpEtiquetaCarne::btnRemoverContratoClick()
{
    QTreeWidgetItem *item = lvListaContratos->currentItem();
    // A tree can have a current item that is not selected, so both are checked; otherwise a row
    // the user does not see highlighted could be removed.
    if (!item || !item->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o contrato que será removido!"));
        lvListaContratos->setFocus();
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete item;
}

void TfrmImpEtiquetaCarne::btnLimparListaClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja limpar a lista de contratos?")) == mrYes)
        lvListaContratos->clear();
}

void TfrmImpEtiquetaCarne::btnVisualizarClick()
{
    if (lvListaContratos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Adicione os contratos para poder visualizar!"));
        return;
    }
    QList<int> ids;
    // Ids are collected from top to bottom, in the order the contracts were added. A contract
    // added twice contributes its id twice.
    for (int i = 0; i < lvListaContratos->topLevelItemCount(); ++i)
        ids << lvListaContratos->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    // Declared before the report so that it is destroyed after it: the report receives only a raw
    // pointer to this query.
    auto q = LinhasEtiquetas(ids);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("EtiquetaCarne"), r))
        return;
    r.setDataset(QStringLiteral("frxDBDataset1"), q.get());
    r.setVariable(QStringLiteral("Aplicacao"), QCoreApplication::applicationName() + QStringLiteral(" - Versão ") + Local->Versao);
    Visualiza(r);
}
