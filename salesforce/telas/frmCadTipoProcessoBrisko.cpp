/*
 * Sets up a single-table record screen for process types, each with a description and a reward
 * value. Everything happens in the constructor, which describes the table, edits, search and grid;
 * the rest of the behaviour is inherited from TfrmCad_SP.
 */
#include "salesforce/telas/frmCadTipoProcessoBrisko.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/FloatEdt.h"

#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoProcessoBrisko);

TfrmCadTipoProcessoBrisko::TfrmCadTipoProcessoBrisko(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadTipoProcessoBrisko"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgTipoProcessoBrisko"), QStringLiteral("idTipoProcesso"));
    OrdemDescrita = QStringLiteral("dsTipoProcesso");
    edtTipoProcesso = CampoTexto(QStringLiteral("dsTipoProcesso"), QStringLiteral("Tipo de Processo"));
    edtTipoProcesso->setObjectName(QStringLiteral("edtTipoProcesso"));
    // The field is looked up by its column name, so this must come after the CampoTexto call that
    // describes it. The text is the message for an empty description.
    CampoDescrito(QStringLiteral("dsTipoProcesso")).obrigatorio = QStringLiteral("Informe o Tipo de Processo!");
    edtPremiacao = CampoDinheiro(QStringLiteral("vlPremiacaoPrincipal"), QStringLiteral("Premiação (%)"));
    edtPremiacao->setObjectName(QStringLiteral("edtPremiacao"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo de Processo"), QStringLiteral("dsTipoProcesso"));
    AdicionaColunaGrade(QStringLiteral("dsTipoProcesso"), QStringLiteral("Tipo de Processo"), 350);
    AdicionaColunaGrade(QStringLiteral("vlPremiacaoPrincipal"), QStringLiteral("Valor da Premiação"), 100);
}
