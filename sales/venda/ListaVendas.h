#pragma once
// The pre-contract list: the sales the user may see, the latest 25 when browsing, the matches of a search
// (the name and city fragments by pages in name order, the branch name by pages, latest registered first).
#include <QString>
#include <QVariantMap>

#include "core/SessaoUsuario.h"

namespace db { class Query; }

namespace venda {

// "Localizar por" entries, in the list's order.
enum LocalizarPor { lpNenhum = -1, lpCodContrato = 0, lpNomeCliente = 1, lpCidade = 2, lpFilial = 3, lpCodVendaApp = 4 };

struct FiltroLista {
    bool somenteExcluidas = false;
    int idVenda = 0;                 // > 0: only that sale
    int localizarPor = lpNenhum;     // a search (no row limit, but the name, city and branch name: by pages)
    QString texto;
    int paginas = 1;                 // pages of a paged search read so far
};

// Rows a page of the name, city and branch name searches adds.
inline constexpr int PaginaBuscaVenda = 100;

struct ConsultaLista {
    QString sql;
    QVariantMap params;
    int limite = 0;                  // a paged search: the rows its pages read at most (more may follow when full)
};

// The query of the list for the session's user; throws std::invalid_argument with "O valor digitado não é
// válido!" when a number is searched with a text that is none.
// It reads the grid's columns and the key only.
ConsultaLista MontaQryVendas(const TSessaoUsuario &sessao, const FiltroLista &f);

// The part of a name fragment the word index looks up: its longest word of three letters or more, empty when
// there is none or the fragment holds a wildcard ('%', '_', '\\'), which the names are then read for in order.
QString ParteDaBusca(const QString &texto);

// One sale whole: the view's columns with the referral contract and its holder (parameter :idVenda).
QString SqlVendaCompleta();
// Makes `lista` (a query of MontaQryVendas) read a row whole when a field it lacks is first asked for.
void CompletaLinhasVendas(db::Query &lista);

} // namespace venda
