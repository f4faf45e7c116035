/*
 * Declares the assignor registry to its base form instead of coding the database work here. The
 * constructor names the table and key, describes the text fields, and lists the search choices and
 * grid columns. There is no SQL of its own, so the column names given here are what ties the
 * window to tbgCedente.
 */
#include "registries/empresas/frmCadCedente.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadCedente);

TfrmCadCedente::TfrmCadCedente(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgCedente"), QStringLiteral("idCedente"));
    edtNmCedente = CampoTexto(QStringLiteral("nmCedente"), QStringLiteral("Nome (será impresso nos boletos)"));
    edtDsCedente = CampoTexto(QStringLiteral("dsCedente"), QStringLiteral("Descrição (para uso da empresa)"));
    edtCdAgencia = CampoTexto(QStringLiteral("cdAgencia"), QStringLiteral("Cód. Agência do Cedente"));
    edtDvAgencia = CampoTexto(QStringLiteral("dvAgencia"), QStringLiteral("DV Agência do Cedente"));
    edtCdCedente = CampoTexto(QStringLiteral("cdCedente"), QStringLiteral("Cod. Cedente"));
    edtCdCNPJ = CampoTexto(QStringLiteral("cdCNPJ"), QStringLiteral("CNPJ da Empresa do Cedente"));
    // The field must already be described by CampoTexto; the reference then adjusts that
    // description in place.
    CampoCadastro &cnpj = CampoDescrito(QStringLiteral("cdCNPJ"));
    // Each 9 demands a digit and "_" marks an unfilled position. The punctuation serves the
    // display, as soDigitos asks for digits alone.
    cnpj.mascara = QStringLiteral("99.999.999/9999-99;_");
    cnpj.soDigitos = true;
    AdicionaBuscaPorColuna(QStringLiteral("Nome do Cedente"), QStringLiteral("nmCedente"));
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("dsCedente"));
    AdicionaColunaGrade(QStringLiteral("nmCedente"), QStringLiteral("Nome do Cedente"), 180);
    AdicionaColunaGrade(QStringLiteral("dsCedente"), QStringLiteral("Descrição"), 200);
    AdicionaColunaGrade(QStringLiteral("cdCedente"), QStringLiteral("Cód. Cedente"), 80);
    AdicionaColunaGrade(QStringLiteral("cdAgencia"), QStringLiteral("Cód. Agência"), 80);
}
