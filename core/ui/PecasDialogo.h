#pragma once
#include "core/ui/LinhaDeBotoes.h"

#include <QStringList>
#include <QWidget>

#include <utility>

class QTreeWidget;
class QTreeWidgetItem;

// Small pieces dialogs repeat.

// The closing row of a dialog ("OK" / "Cancelar", "&Registra" / "&Cancela", ...): a stretch, then the
// buttons at the right end. Unless `padraoNoEnter`, none of them is a default button, so Enter in a
// field presses none of them.
TLinhaDeBotoes *LinhaDeFecho(QWidget *dono, std::initializer_list<BotaoDaLinha> botoes, bool padraoNoEnter = false);

// The current row of a list the user must pick first; with none, `aviso` goes to an error box and the
// answer is nullptr.
QTreeWidgetItem *ItemAtualOuAviso(const QTreeWidget *lista, const QString &aviso);

// A new widget of class W, child of `pai`, carrying the object name the screen's tests find it by; the
// arguments before the parent in W's constructor (a caption, say) come after the name.
template <class W, class... Args>
W *Nomeado(QWidget *pai, const char *nome, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}
