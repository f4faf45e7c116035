/*
 * Describes the table cntTipoArquivo to TfrmCad_SP, with a required name and an audit mark, and
 * leaves loading and saving to the base.
 */
#include "documents/files/frmCadTipoArquivo.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoArquivo);

TfrmCadTipoArquivo::TfrmCadTipoArquivo(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadTipoArquivo"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntTipoArquivo"), QStringLiteral("idTipoArquivo"));
    edtTipo = CampoTexto(QStringLiteral("nmTipoArquivo"), QStringLiteral("Tipo de Arquivo"));
    edtTipo->setObjectName(QStringLiteral("edtTipo"));
    edtTipo->setMaxLength(50);
    CampoDescrito(QStringLiteral("nmTipoArquivo")).obrigatorio = QStringLiteral("Informe o Tipo de Arquivo!");
    chkAuditar = CampoMarca(QStringLiteral("flAuditar"), QStringLiteral("Auditar este tipo de arquivo"));
    chkAuditar->setObjectName(QStringLiteral("chkAuditar"));
    auto *nota = new QLabel(QStringLiteral("Este tipo é usado na aba \"Anexos\" do cadastro de contrato."), tbsDados);
    FormularioDados()->addRow(nota);
    // Gives the list a readable text in place of the boolean; a null flag falls in the else and
    // shows 'Não'. The grid column flAuditar_txt below reads this alias, so both names must match.
    ColunasExtras << QStringLiteral("case when flAuditar then 'Sim' else 'Não' end as flAuditar_txt");
    OrdemDescrita = QStringLiteral("nmTipoArquivo");
    LimiteDescrito = 100;
    AdicionaBuscaPorColuna(QStringLiteral("Tipo de Arquivo"), QStringLiteral("nmTipoArquivo"));
    AdicionaColunaGrade(QStringLiteral("nmTipoArquivo"), QStringLiteral("Tipo de Arquivo"), 400);
    AdicionaColunaGrade(QStringLiteral("flAuditar_txt"), QStringLiteral("Auditar"), 100);
}
