#pragma once
#include <QString>

class TfrmCad_SP;
namespace db { class Query; }

namespace ui {

// The one way to finish the list query of a registration screen, after a SELECT whose text ends in a
// where clause: restricted to the key when `soChave`; while searching, to the rows whose `colunaBusca`
// contains the typed text (trimmed; no condition when `colunaBusca` is empty); then the order, and the
// row limit outside a search (0 = no limit). The query is not opened.
void CompletaListaCadastro(db::Query &q, const QString &colunaChave, int chave, bool soChave,
                           const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem,
                           int limite);
// The same with a new SELECT: the query is closed and its old values dropped first.
void MontaListaCadastro(db::Query &q, const QString &select, const QString &colunaChave, int chave, bool soChave,
                        const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem,
                        int limite);
// The same for a screen's QRY: only its record (ChaveID) while including or altering or when
// PreencherCampos; the search text of its search field while listing.
void CompletaListaCadastro(TfrmCad_SP &frm, bool PreencherCampos, const QString &colunaChave,
                           const QString &colunaBusca, const QString &ordem, int limite);

} // namespace ui
