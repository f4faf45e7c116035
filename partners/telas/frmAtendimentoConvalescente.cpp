/*
 * The lookup of convalescent materials, built on TfrmAtendimentoPAI. MontaFiltros fills a tree
 * whose nodes carry a key and a field name; AdicionaFiltro turns a node into a chosen filter, and
 * MontaLista sorts the chosen filters by field name, queries the materials and shows one card for
 * each. The field names are the contract between these steps: one changed in the tree must be
 * changed in MontaLista as well.
 */
#include "partners/telas/frmAtendimentoConvalescente.h"
#include "partners/convenios/MaterialConvalescente.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/PecasDialogo.h"
#include "partners/telas/CartaoAtendimento.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtendimentoConvalescente);

// The filters' fields: "IL.idLocal", "T.idTipoLocal", "E.idItem" or "Dias".
TfrmAtendimentoConvalescente::TfrmAtendimentoConvalescente(QWidget *parent)
    : TfrmAtendimentoPAI({"frmAtendimentoConvalescente", QStringLiteral("Atendimento - Convalescente"),
                          QStringLiteral("Atendimento-Convalescente"), QStringLiteral("Lista de Materiais:"), 65},
                         parent)
{
    AplicaMetadadosDaConsulta();
    chbDevolucaoAtrasada = Nomeado<QCheckBox>(lsvLista->parentWidget(), "chbDevolucaoAtrasada",
                                              QStringLiteral("Não considerar as locações com devolução atrasada (Qtd. Dias negativo)"));
    LayoutDireita->addWidget(chbDevolucaoAtrasada);

    // Kept in a member so that the question can be replaced without touching AdicionaFiltro.
    // Cancelling gives an empty string, the same as confirming an empty box.
    PerguntaDias = [this] {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Quantidade de Dias"), QStringLiteral("Informe a quantidade de dias: "),
                                                QLineEdit::Normal, QString(), &ok);
        return ok ? t : QString();
    };
    // Without filters the list is empty whatever the box says, so there is nothing to reload.
    connect(chbDevolucaoAtrasada, &QCheckBox::clicked, this, [this] {
        if (lsvFiltros->count() > 0)
            MontaLista();
    });
}

// Rebuilds the tree from scratch: three branches from queries and one of fixed day limits.
void TfrmAtendimentoConvalescente::MontaFiltros()
{
    trvFiltros->clear();
    // Only places that hold some item are offered. The branch name is selected a third time only
    // for sorting, because with "distinct" the order may use only selected columns.
    FilhosDaConsulta(RaizDeFiltro(QStringLiteral("Local")), QStringLiteral("IL.idLocal"),
                     QStringLiteral("select distinct L.idLocal, trim(F.nmFilial) || ' - ' || trim(L.nmLocal), F.nmFilial from estItemLocal IL"
                                    "  join estLocal L on L.idLocal = IL.idLocal left join tbgFilial F on F.idFilial = L.idFilial order by 3, 2"),
                     false);
    FilhosDaConsulta(RaizDeFiltro(QStringLiteral("Tipos de Local")), QStringLiteral("T.idTipoLocal"),
                     QStringLiteral("select idTipoLocal, nmTipoLocal from estTipoLocal order by nmTipoLocal"), false);
    FilhosDaConsulta(RaizDeFiltro(QStringLiteral("Material Convalescente")), QStringLiteral("E.idItem"),
                     QStringLiteral("select idItem, nmItem from estItem where not flDesativado and idTipoItem = 4 order by nmItem"), false);
    QTreeWidgetItem *dias = RaizDeFiltro(QStringLiteral("Dias para devolução"));
    // The keys are kept as text: "30" gives the caption "Até 30 dias" and the key "30", which
    // MontaLista converts to a number.
    for (const char *d : {"2", "5", "30", "60", "90"}) {
        auto *n = new QTreeWidgetItem(dias, {QStringLiteral("Até %1 dias").arg(QLatin1String(d))});
        n->setData(0, Qt::UserRole, QString::fromLatin1(d));
        n->setData(0, kCampo, QStringLiteral("Dias"));
    }
    auto *p = new QTreeWidgetItem(dias, {QStringLiteral("Personalizado")});
    // This key is a marker, not a number; AdicionaFiltro recognizes it and asks for the days
    // instead of adding the node as it is.
    p->setData(0, Qt::UserRole, QStringLiteral("Personalizado"));
    p->setData(0, kCampo, QStringLiteral("Dias"));
}

// The roots are only headings and have no parent, so they are ignored. Ordinary nodes go to the
// base class; only the custom number of days is handled here.
void TfrmAtendimentoConvalescente::AdicionaFiltro(QTreeWidgetItem *no)
{
    if (!no || !no->parent())
        return;
    if (no->data(0, Qt::UserRole).toString() != QLatin1String("Personalizado")) {
        TfrmAtendimentoPAI::AdicionaFiltro(no);
        return;
    }
    const QString digitado = PerguntaDias().trimmed();
    bool ok = false;
    const int n = digitado.toInt(&ok);
    // An empty answer, as after cancelling, adds nothing and shows no message; text that is not a
    // whole number, such as "abc", does show one.
    if (digitado.isEmpty() || !ok) {
        if (!digitado.isEmpty())
            Local->MSG_OK(QStringLiteral("Não foi possível adicionar o filtro."), true);
        MontaLista();
        return;
    }
    // Writing the number back normalizes what was typed: "007" becomes "7" in both caption and
    // key, giving "Dias para devolução: 7 dias."
    const QString valor = QString::number(n);
    AdicionaItemDeFiltro(no->parent()->text(0) + QStringLiteral(": ") + valor + QStringLiteral(" dias."), valor, no->data(0, kCampo));
}

// Collects the keys of the chosen filters into one list per field, so several places or items can
// be asked for at once, and rebuilds the cards.
void TfrmAtendimentoConvalescente::MontaLista()
{
    convenios::TFiltroMaterial f;
    f.semAtrasadas = chbDevolucaoAtrasada->isChecked();
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        const QListWidgetItem *it = lsvFiltros->item(i);
        const QString campo = it->data(kCampo).toString();
        // Going through text reads numeric keys and the day limits stored as strings in the same
        // way.
        const int v = it->data(Qt::UserRole).toString().toInt();
        if (campo == QLatin1String("IL.idLocal"))
            f.locais << v;
        else if (campo == QLatin1String("T.idTipoLocal"))
            f.tiposLocal << v;
        else if (campo == QLatin1String("E.idItem"))
            f.itens << v;
        else
            f.dias << v;
    }
    // Cleared before the test for filters, so that removing the last filter also empties the list.
    lsvLista->clear();
    if (lsvFiltros->count() == 0)
        return;
    for (const convenios::TCartaoMaterial &c : convenios::CartoesMaterial(f)) {
        auto *it = telas::NovoCartao(lsvLista, c.nmItem.trimmed(), {convenios::LinhaQuantidade(c), convenios::LinhaValor(c)});
        // The key stays on the card, since its texts alone do not identify the record behind it.
        it->setData(Qt::UserRole, c.idItemLocal);
    }
}
