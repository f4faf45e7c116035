#pragma once
// What the scripted call asks of the after-sales work list ("Solicitação Pós Venda") when it closes:
// rebuild both lists and select again the sales last opened from them. The work list implements it;
// the call finds the open list among the main window's MDI children.
#include "core/JanelasMdi.h"

#include <QWidget>

namespace aftersales {

class ListaPosVendaJanela {
public:
    virtual ~ListaPosVendaJanela() = default;
    // Rebuilds the main list and the chat-platform list.
    virtual void AtualizaListas() = 0;
    // Selects the rows of the sales last opened from each list and scrolls them into view.
    virtual void SelecionaListView() = 0;
};

// The open work list, or nullptr when none is open.
inline ListaPosVendaJanela *ListaPosVendaAberta()
{
    for (QWidget *w : mdi::JanelasComTitulo({QStringLiteral("Solicitação Pós Venda")}))
        if (auto *lista = dynamic_cast<ListaPosVendaJanela *>(w))
            return lista;
    return nullptr;
}

} // namespace aftersales
