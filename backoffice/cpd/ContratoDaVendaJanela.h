#pragma once
// The contract window prepared from a pre-contract sale under review: a new contract in include mode for
// a new sale (operation 5), the sale's existing contract in alter mode for a redemption, renewal,
// promotion, update or recovery (6 to 9 and 11). The sale's holder is found, created or completed on the
// server and becomes the window's holder.
class TfrmCadastroDeContrato;
class TfrmVisualizaPreContrato;

namespace cpd {

// The last open contract window (the main one or the auxiliary), or a new one, at left 0 and `top`.
TfrmCadastroDeContrato *JanelaDeContratoAbaixo(int top);

// Opens (or reuses the last open) contract window at left 0 and `top`, hands it to the review for its
// close and prepares it from the review's sale. Answers the window.
TfrmCadastroDeContrato *AbreContratoDaVenda(int top, TfrmVisualizaPreContrato &visor, int idOperacao, int idContratoVenda);

} // namespace cpd
