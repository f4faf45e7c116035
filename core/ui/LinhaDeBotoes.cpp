/*
 * Creates push buttons from their descriptions, adding each to the layout and to a list in the
 * same order, so an index matches the position of creation. Buttons are children of Dono, not of
 * the layout.
 */
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Tag.h"

#include <QPushButton>

TLinhaDeBotoes::TLinhaDeBotoes(QWidget *dono, std::initializer_list<BotaoDaLinha> botoes,
                               QBoxLayout::Direction direcao)
    : QBoxLayout(direcao), Dono(dono)
{
    for (const BotaoDaLinha &b : botoes)
        Adiciona(b);
}

QPushButton *TLinhaDeBotoes::Adiciona(const BotaoDaLinha &botao)
{
    auto *b = new QPushButton(botao.texto, Dono);
    b->setObjectName(botao.nome);
    if (botao.codigo != 0)
        SetTag(b, botao.codigo);
    if (botao.membro)
        *botao.membro = b;
    // Dono is the connection's context, so the click handler is disconnected when Dono is
    // destroyed.
    if (botao.clique)
        QObject::connect(b, &QPushButton::clicked, Dono, botao.clique);
    addWidget(b);
    Botoes.append(b);
    return b;
}

QPushButton *TLinhaDeBotoes::Botao(const QString &nome) const
{
    for (QPushButton *b : Botoes)
        if (b->objectName() == nome)
            return b;
    return nullptr;
}
