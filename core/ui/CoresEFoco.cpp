/*
 * Gives lists a visible starting row when focus arrives, through an event filter, and paints edits
 * to match their enabled state through the palette.
 */
#include "core/ui/CoresEFoco.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTreeWidget>

namespace ui {

namespace {

class FocoDaLista : public QObject {
public:
    explicit FocoDaLista(QTreeWidget *lista) : QObject(lista), m_lista(lista) {}

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == m_lista && e->type() == QEvent::FocusIn) {
            const QList<QTreeWidgetItem *> sel = m_lista->selectedItems();
            if (!sel.isEmpty()) {
                // NoUpdate moves only the current row and leaves the selection, including a
                // multiple one, as it was.
                m_lista->setCurrentItem(sel.first(), 0, QItemSelectionModel::NoUpdate);
            } else if (m_lista->topLevelItemCount() > 0) {
                QTreeWidgetItem *primeira = m_lista->topLevelItem(0);
                m_lista->setCurrentItem(primeira);
                // Whether setCurrentItem also selects depends on the selection mode, so the row is
                // selected explicitly.
                primeira->setSelected(true);
            }
        }
        return false;
    }

private:
    QTreeWidget *m_lista;
};

} // namespace

void SelecionaAoFocar(QTreeWidget *lista)
{
    // The filter is a child of the list and is destroyed with it.
    lista->installEventFilter(new FocoDaLista(lista));
}

QColor CorDeCampoInativo() { return QColor(0xD4, 0xD0, 0xC8); }

// Read from the application palette, since the widget's own may still hold the inactive color.
QColor CorDeCampoAtivo() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

void HabilitaComCor(QWidget *w, bool habilitado)
{
    w->setEnabled(habilitado);
    QPalette p = w->palette();
    p.setColor(QPalette::All, QPalette::Base, habilitado ? CorDeCampoAtivo() : CorDeCampoInativo());
    w->setPalette(p);
}

} // namespace ui
