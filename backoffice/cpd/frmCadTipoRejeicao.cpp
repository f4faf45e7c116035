/*
 * Describes the registry of rejection types to its base class: table and key, list query, one
 * required trimmed text of at most 50 characters, one search and one grid column.
 */
#include "backoffice/cpd/frmCadTipoRejeicao.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoRejeicao);

TfrmCadTipoRejeicao::TfrmCadTipoRejeicao(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The description is selected twice: under its own name and as "Rejeição", the name the grid
    // column below asks for.
    Descreve({"cpdTipoRejeicao", "idTipoRejeicao"}, "dsTipoRejeicao",
             "select idTipoRejeicao, dsTipoRejeicao, dsTipoRejeicao as \"Rejeição\""
             " from cpdTipoRejeicao where 1 = 1");
    edtTipo = CampoTexto(QStringLiteral("dsTipoRejeicao"), QStringLiteral("Tipo"));
    edtTipo->setObjectName(QStringLiteral("edtTipo"));
    edtTipo->setMaxLength(50);
    CampoDescrito(QStringLiteral("dsTipoRejeicao")).apara = true;
    CampoDescrito(QStringLiteral("dsTipoRejeicao")).obrigatorio = QStringLiteral("Informe o tipo da rejeição!");
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("dsTipoRejeicao"));
    AdicionaColunaGrade(QStringLiteral("Rejeição"), QStringLiteral("Rejeição"), 400);
}
