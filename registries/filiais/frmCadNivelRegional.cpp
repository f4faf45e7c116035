/*
 * Describes the regional level registry in its constructor: a table with its key, a name and a
 * whole number of waivers, which also form the grid, while the name alone is offered for
 * searching.
 */
#include "registries/filiais/frmCadNivelRegional.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadNivelRegional);

TfrmCadNivelRegional::TfrmCadNivelRegional(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("audNivelRegional"), QStringLiteral("idNivelRegional"));
    DirecaoChaveInclusao = db::ParamDir::InOut;
    // Rows are ordered by key, not by name, so levels keep the order of their ids.
    OrdemDescrita = QStringLiteral("idNivelRegional");
    edtNmNivelRegional = CampoTexto(QStringLiteral("nmNivelRegional"), QStringLiteral("Nome do Nível da Regional"));
    CampoDescrito(QStringLiteral("nmNivelRegional")).apara = true;
    edtQtDispensa = CampoInteiro(QStringLiteral("qtDispensa"), QStringLiteral("Qtd. Dispensas permitidas da Regional (Alçada)"));
    AdicionaBuscaPorColuna(QStringLiteral("Nível"), QStringLiteral("nmNivelRegional"));
    AdicionaColunaGrade(QStringLiteral("nmNivelRegional"), QStringLiteral("Nível da Regional"), 180);
    AdicionaColunaGrade(QStringLiteral("qtDispensa"), QStringLiteral("Qtd. Dispensa"), 80);
}
