#pragma once
// The follow-up of the requests that bring new business (sales, add-ons that include services, plan
// migrations): one status per request along its whole road, the booklet's printing and delivery, and the
// per-branch counts and values. Plain query builders over bound values; only branches the user sees.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace db { class Query; }

namespace cpdrel {

// Report statuses (the check list's keys) and the pending-printing overlay of the summaries.
enum StatusAcompanhamento {
    kDigitado = 1,
    kAtendido = 2,
    kRejeitado = 3,
    kAuditado = 4,
    kConcluidoSemAuditoria = 5,
    kPendenteImpressao = 99,
};

struct FiltroAcompanhamento {
    int idUsuario = 0;                 // the logged user: only the branches he sees
    bool porSolicitacao = false;       // the period applies to the request date, else to the adhesion
    QDate inicio, fim;                 // whole days
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    int idGecom = 0, idSucre = 0, idTecnicoVenda = 0;   // hierarchy positions (employee keys)
    QList<int> tipos;                  // request kinds; empty: all
    QList<int> status;                 // report statuses; empty: all
};

// The listing ("Analitico"): one row per request, ordered by branch, status and contract, then by request.
db::ConsultaMontada ConsultaAcompanhamento(const FiltroAcompanhamento &f);
// The listing's columns that give its order and tell its rows apart (for reading it a batch at a time).
const QStringList &ChavesAcompanhamento();
// The per-branch counts ("ResumoQtd", valor = false) or values ("ResumoValor", valor = true): one row per
// branch with the columns DIGITADO, ATENDIDO, REJEITADO, AUDITADO, "CONCLUÍDO SEM AUDITORIA" and
// "PENDENTE IMPRESSÃO" (null where a branch has none).
db::ConsultaMontada ConsultaResumoAcompanhamento(const FiltroAcompanhamento &f, bool valor);

// The summary columns in the order the report and the workbook show them.
QStringList ColunasResumoAcompanhamento();

// The request kinds of the screen's list, as "id" and "texto" (the places and the sales hierarchy:
// backoffice/relatorios/ListasRelatoriosCPD.h).
QString SqlTiposAcompanhamento();

} // namespace cpdrel
