#pragma once

// Reads of a contract that the window's views and the card menu share: the service order of a deceased
// dependant and the branch's commercial-card permission.
namespace contrato {

// The newest funeral service order of a deceased dependant (not a member's order); 0 when none.
int OSDoDependente(int idPessoa);

// Whether the branch may still issue commercial cards: it has a permission row whose limit day (today
// when empty) has not passed. A permission past its day is deleted on the way.
bool FilialPermiteCartaoComercial(int idFilial);

} // namespace contrato
