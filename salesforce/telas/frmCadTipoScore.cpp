/*
 * Sets up the record screen for score types, a name and a disabled flag, entirely in the
 * constructor; the rest of the behaviour is inherited from TfrmCad_SPDescrito.
 */
#include "salesforce/telas/frmCadTipoScore.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadTipoScore);

TfrmCadTipoScore::TfrmCadTipoScore(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The raw columns serve the edits and the quoted aliases serve the grid, so each alias must
    // match the name given to AdicionaColunaGrade below.
    Descreve({"scoTipoScore", "idTipoScore"}, "nmTipoScore",
             "select idTipoScore, nmTipoScore, flDesativado, trim(nmTipoScore) as \"Tipo de Score\","
             "       case when flDesativado then 'Sim' else 'Não' end as \"Desativado\""
             "  from scoTipoScore where 1 = 1");
    // On insertion the key parameter is both sent and read back.
    DirecaoChaveInclusao = db::ParamDir::InOut;
    edtNome = CampoTexto(QStringLiteral("nmTipoScore"), QStringLiteral("Nome"));
    edtNome->setObjectName(QStringLiteral("edtNome"));
    CampoDescrito(QStringLiteral("nmTipoScore")).obrigatorio = QStringLiteral("Informe o nome do Tipo de Score!");
    chkDesativado = CampoMarca(QStringLiteral("flDesativado"), QStringLiteral("Desativado"));
    chkDesativado->setObjectName(QStringLiteral("chkDesativado"));
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("nmTipoScore"));
    AdicionaColunaGrade(QStringLiteral("Tipo de Score"), QStringLiteral("Tipo de Score"), 300);
    AdicionaColunaGrade(QStringLiteral("Desativado"), QStringLiteral("Desativado"), 80);
}
