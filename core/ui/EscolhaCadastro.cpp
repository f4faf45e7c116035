/*
 * Pairs a read-only text with a key and announces key changes once, whether they come from
 * DefineEscolha or from the text being emptied directly.
 */
#include "core/ui/EscolhaCadastro.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TEscolhaCadastro::TEscolhaCadastro(const QString &nome, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnl") + nome);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Texto = new QLineEdit(this);
    Texto->setObjectName(QStringLiteral("edt") + nome);
    Texto->setReadOnly(true);
    Botao = new QToolButton(this);
    Botao->setObjectName(QStringLiteral("btn") + nome);
    Botao->setText(QStringLiteral("..."));
    l->addWidget(Texto, 1);
    l->addWidget(Botao);
    setFocusProxy(Botao);
    connect(Botao, &QToolButton::clicked, this, &TEscolhaCadastro::EscolhaPedida);
    connect(Texto, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty() && FChave != 0) {
            FChave = 0;
            emit Mudou();
        }
    });
}

void TEscolhaCadastro::DefineEscolha(int chave, const QString &texto)
{
    const int antes = FChave;
    // Zeroed before the text changes so the textChanged handler stays quiet. Going from key 7 to 0
    // thus emits Mudou once, below, and a positive key with an empty text is still kept.
    FChave = 0;
    Texto->setText(chave > 0 ? texto : QString());
    FChave = chave > 0 ? chave : 0;
    if (FChave != antes)
        emit Mudou();
}
