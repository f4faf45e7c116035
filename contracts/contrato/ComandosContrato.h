#pragma once

class TSessaoUsuario;

// The contract window's single writes, each in its own transaction; errors and refusals propagate.
namespace contrato {

// Deletes the contract (server procedure).
void ExcluiContrato(int idContrato);
// Removes one of the holder's enriched contacts (`contato`) or addresses.
void RemoveEnriquecimento(bool contato, int idRegistro);
// Writes the contract's payment kind and home collection.
void AtualizaFormaPagamento(const TSessaoUsuario &sessao, int idContrato, bool boleto, bool debito, bool recorrencia,
                            bool cobraEmCasa);

} // namespace contrato
