#pragma once
// The pre-contract list: the sales the user may see, the latest 25 when browsing, every match of a search.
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
    int localizarPor = lpNenhum;     // a search (no row limit)
    QString texto;
};

struct ConsultaLista {
    QString sql;
    QVariantMap params;
};

// The query of the list for the session's user; throws std::invalid_argument with "O valor digitado não é
// válido!" when a number is searched with a text that is none.
// It reads the grid's columns and the key only.
ConsultaLista MontaQryVendas(const TSessaoUsuario &sessao, const FiltroLista &f);

// One sale whole: the view's columns with the referral contract and its holder (parameter :idVenda).
QString SqlVendaCompleta();
// Makes `lista` (a query of MontaQryVendas) read a row whole when a field it lacks is first asked for.
void CompletaLinhasVendas(db::Query &lista);

} // namespace venda
