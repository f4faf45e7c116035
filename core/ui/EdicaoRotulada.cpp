/*
 * Assembles a label and an edit in one layout and ties their focus together, leaving both
 * reachable through public pointers.
 */
#include "core/ui/EdicaoRotulada.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

TEdicaoRotulada::TEdicaoRotulada(const QString &nome, const QString &rotulo, QWidget *parent, int tamanhoMaximo,
                                 const QString &mascara, Qt::Orientation disposicao)
    : QWidget(parent)
{
    // The container takes a prefixed name so that a search for the plain name finds the edit.
    setObjectName(QStringLiteral("pnl") + nome);
    auto *l = new QBoxLayout(disposicao == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    l->setContentsMargins(0, 0, 0, 0);
    Rotulo = new QLabel(rotulo, this);
    Edit = new QLineEdit(this);
    Edit->setObjectName(nome);
    if (tamanhoMaximo > 0)
        Edit->setMaxLength(tamanhoMaximo);
    // A mask brings its own length, which replaces the maximum set above.
    if (!mascara.isEmpty())
        Edit->setInputMask(mascara);
    Rotulo->setBuddy(Edit);
    // Focus given to the container goes to the edit.
    setFocusProxy(Edit);
    l->addWidget(Rotulo);
    l->addWidget(Edit, 1);
}

QString TEdicaoRotulada::text() const { return Edit->text(); }

void TEdicaoRotulada::setText(const QString &texto) { Edit->setText(texto); }
