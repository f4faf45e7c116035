/*
 * Sets up the registration screen of cntTipoFatura wholly in the constructor: it describes the
 * table, its key, the list query, two text fields, a search and the grid columns, and leaves
 * loading and saving to the base class.
 */
#include "booklets/telas/frmCadTipoFatura.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoFatura);

TfrmCadTipoFatura::TfrmCadTipoFatura(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // Each text is selected twice: under its own name for the edit box and under a caption for the
    // grid, whose AdicionaColunaGrade names must match those quoted aliases exactly.
    Descreve({"cntTipoFatura", "idTipoFatura"}, "dsTipoFatura",
             "select idTipoFatura, nmTipoFatura, dsTipoFatura, nmTipoFatura as \"Tipo de Fatura\","
             " dsTipoFatura as \"Descrição\" from cntTipoFatura where 1 = 1");
    EdtNmTipoFatura = CampoTexto(QStringLiteral("nmTipoFatura"), QStringLiteral("Tipo de Fatura"));
    EdtNmTipoFatura->setObjectName(QStringLiteral("EdtNmTipoFatura"));
    EdtNmTipoFatura->setMaxLength(50);
    CampoDescrito(QStringLiteral("nmTipoFatura")).apara = true;
    CampoDescrito(QStringLiteral("nmTipoFatura")).obrigatorio = QStringLiteral("Informe o tipo de fatura!");
    EdtDsTipoFatura = CampoTexto(QStringLiteral("dsTipoFatura"), QStringLiteral("Descrição"));
    EdtDsTipoFatura->setObjectName(QStringLiteral("EdtDsTipoFatura"));
    EdtDsTipoFatura->setMaxLength(200);
    CampoDescrito(QStringLiteral("dsTipoFatura")).apara = true;
    // The search by "Tipo" looks at the description.
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("dsTipoFatura"));
    AdicionaColunaGrade(QStringLiteral("Tipo de Fatura"), QStringLiteral("Tipo de Fatura"), 200);
    AdicionaColunaGrade(QStringLiteral("Descrição"), QStringLiteral("Descrição"), 420);
}
