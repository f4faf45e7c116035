// The lists of a contract prepared from a sale: the sale's branch, purchase reason and last publicity.
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/ui/Listas.h"

#include <QComboBox>

void TfrmCadastroDeContrato::RetornaFilial() { ui::PosicionaCbb(Campos->CmbFilial, idFilial); }
void TfrmCadastroDeContrato::RetornaMotivoCompra() { ui::PosicionaCbb(Campos->CmbMotivoCompra, idMotivoCompra); }
void TfrmCadastroDeContrato::RetornaUltimaPublicidade()
{
    ui::PosicionaCbb(Campos->CmbUltimaPublicidade, idUltimaPublicidade);
}
