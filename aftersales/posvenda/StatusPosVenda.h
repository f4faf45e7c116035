#pragma once

// The after-sales statuses and contract-age buckets whose identifiers the program gives a fixed
// meaning; the names of the rows are registry data.
namespace aftersales {

enum StatusPosVenda : int {
    psAuditado = 1,               // the audit is concluded; the only status that stamps dtFinalizado
    psPendente = 2,
    psNaoAtende = 3,              // 3 to 5: unsuccessful contact
    psTelefoneInvalido = 4,
    psCaixaPostal = 5,
    psRejeitadoTelemarketing = 6,
    psConcluidoSemAuditoria = 7,
    psConcluidoSemAuditoriaImpressao = 8,
    psAguardandoAuditoria = 9,    // created by the back office's attendance
    psAguardandoAuditoriaTardio = 10,
};

enum TempoContrato : int {
    tcAuditoria = 1,
    tc45Dias = 2,
    tc75Dias = 3,
    tc120Dias = 4,
};

// Statuses 3, 4 and 5: the client could not be reached.
bool ContatoSemSucesso(int idPosVendaStatus);
// Statuses 1, 7 and 8: the sale needs no further audit call.
bool AuditoriaConcluida(int idPosVendaStatus);

} // namespace aftersales
