#pragma once

namespace assinatura {

// Installs the opener of the send dialogs (backoffice::AbreAssinaturaEletronica); done at start-up.
void InstalaAbertura();

} // namespace assinatura
