#pragma once
#include "core/db/StoredProc.h"

// Saves the pairs of one assignment list of an owner in one call: `inclui` added (those already
// stored are kept), `exclui` removed. `lista` names the list as SPAtribuicao_Lote does ("GrupoUsuarios",
// "UsuarioFiliais" ...). A refusal throws db::ProcedimentoRecusado and writes nothing.
void GravaAtribuicao(const QString &lista, int idDono, const QList<int> &inclui, const QList<int> &exclui = {});
