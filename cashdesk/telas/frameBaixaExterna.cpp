/*
 * Gives the settlement frames their shared caption rows, money and CPF texts, and routes
 * authentication through one static function object that FabricaDeAutenticacaoExterna returns by
 * reference, so assigning to it changes what AutenticaFrameExterno calls from then on.
 */
#include "cashdesk/telas/frameBaixaExterna.h"

#include "core/Local.h"

#include <QFormLayout>
#include <QLabel>

namespace cashdesk {

AutenticacaoDeFrame &FabricaDeAutenticacaoExterna()
{
    static AutenticacaoDeFrame f = [](QWidget *dono, const DadosDaAutenticacao &dados) {
        AutenticaPagamento(dono, Local->Sessao(), dados);
    };
    return f;
}

void AutenticaFrameExterno(QWidget *dono, const DadosDaAutenticacao &dados)
{
    // An emptied function turns authentication off; calling it untested would throw
    // std::bad_function_call.
    if (auto &f = FabricaDeAutenticacaoExterna())
        f(dono, dados);
}

QString TextoMoeda(util::Dinheiro valor)
{
    return QStringLiteral("R$ ") + valor.formatado();
}

QString CpfComMascara(const QString &cpf)
{
    const QString c = cpf.trimmed();
    if (c.size() != 11)
        return c;
    // 12345678901 becomes 123.456.789-01.
    return QStringLiteral("%1.%2.%3-%4").arg(c.mid(0, 3), c.mid(3, 3), c.mid(6, 3), c.mid(9, 2));
}

QLabel *RotuloDeDados(QWidget *pai, QFormLayout *form, const QString &legenda, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    auto *c = new QLabel(legenda, pai);
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    form->addRow(c, l);
    return l;
}

} // namespace cashdesk
