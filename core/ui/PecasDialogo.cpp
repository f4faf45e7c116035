/*
 * Builds the closing button row of a dialog and fetches the current row of a list, reporting when
 * there is none.
 */
#include "core/ui/PecasDialogo.h"
#include "core/ui/Avisos.h"

#include <QPushButton>
#include <QTreeWidget>

TLinhaDeBotoes *LinhaDeFecho(QWidget *dono, std::initializer_list<BotaoDaLinha> botoes, bool padraoNoEnter)
{
    auto *linha = new TLinhaDeBotoes(dono, botoes);
    linha->insertStretch(0);
    // In a QDialog push buttons start as auto-default, so Enter would press one of them.
    for (int i = 0; !padraoNoEnter && i < linha->Quantidade(); ++i)
        (*linha)[i]->setAutoDefault(false);
    return linha;
}

QTreeWidgetItem *ItemAtualOuAviso(const QTreeWidget *lista, const QString &aviso)
{
    QTreeWidgetItem *it = lista->currentItem();
    if (!it)
        TAvisos::Programa().Erro(aviso);
    return it;
}
