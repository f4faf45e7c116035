/*
 * Describes one table to the base class, with its key, its insert, update and delete procedures,
 * one field, one search and one grid column, and leaves the work of the registry to that class.
 */
#include "contracts/form/frmCadConcorrente.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadConcorrente);

TfrmCadConcorrente::TfrmCadConcorrente(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadConcorrente"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgConcorrente"), QStringLiteral("idConcorrente"), QStringLiteral("SPItbgConcorrente"),
                   QStringLiteral("SPUtbgConcorrente"), QStringLiteral("SPDtbgConcorrente"));
    LimiteDescrito = 50;
    edtNmConcorrente = CampoTexto(QStringLiteral("nmConcorrente"), QStringLiteral("Nome do Concorrente*"));
    // This is a reference, so the settings below change the stored description itself and not a
    // copy.
    CampoCadastro &nome = CampoDescrito(QStringLiteral("nmConcorrente"));
    nome.maiusculas = nome.apara = true;
    nome.obrigatorio = QStringLiteral("Informe o Nome do Concorrente.");
    AdicionaBuscaPorColuna(QStringLiteral("Concorrente"), QStringLiteral("nmConcorrente"));
    AdicionaColunaGrade(QStringLiteral("nmConcorrente"), QStringLiteral("Concorrente"), 400);
}
