/*
 * Keeps the radio buttons in a QButtonGroup, where a button's id is its position, and in a list of
 * the same order: reading uses the id, writing uses the list.
 */
#include "core/ui/RadioGrupo.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

TRadioGrupo::TRadioGrupo(const QString &titulo, const QStringList &itens, QWidget *parent)
    : QGroupBox(titulo, parent), m_grupo(new QButtonGroup(this))
{
    auto *l = new QHBoxLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens[i], this);
        m_grupo->addButton(b, i);
        m_botoes << b;
        l->addWidget(b);
    }
    l->addStretch();
    connect(m_grupo, &QButtonGroup::idClicked, this, &TRadioGrupo::clicado);
}

void TRadioGrupo::setColunas(int colunas)
{
    colunas = std::max(colunas, 1);
    // A widget takes no second layout while it has one; deleting the old one leaves the buttons
    // alive.
    delete layout();
    auto *g = new QGridLayout(this);
    for (int i = 0; i < m_botoes.size(); ++i)
        g->addWidget(m_botoes[i], i / colunas, i % colunas);
    g->setColumnStretch(colunas, 1);
}

int TRadioGrupo::itemIndex() const
{
    return m_grupo->checkedId();
}

void TRadioGrupo::setItemIndex(int i)
{
    if (i >= 0 && i < m_botoes.size()) {
        m_botoes[i]->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // they are cleared.
    m_grupo->setExclusive(false);
    for (auto *b : m_botoes)
        b->setChecked(false);
    m_grupo->setExclusive(true);
}
