#pragma once
#include <QString>

class TfrmCad_SP;

// Completes the list query (QRY) of a registration screen after its SELECT: only the record ChaveID
// while including or altering or when PreencherCampos; in a search, colunaBusca "ilike" the typed text
// (no condition when colunaBusca is empty); then the order, and the row limit outside a search.
void CompletaListaCadastro(TfrmCad_SP &frm, bool PreencherCampos, const QString &colunaChave,
                           const QString &colunaBusca, const QString &ordem, int limite);
