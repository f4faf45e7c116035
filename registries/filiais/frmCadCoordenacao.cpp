/*
 * Describes a whole registry screen in its constructor: the table and key, two text fields with
 * their rules, and the columns for searching and for the grid.
 */
#include "registries/filiais/frmCadCoordenacao.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadCoordenacao);

TfrmCadCoordenacao::TfrmCadCoordenacao(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgCoordenacao"), QStringLiteral("idCoordenacao"));
    LimiteDescrito = 30;
    edtNmCoordenacao = CampoTexto(QStringLiteral("nmCoordenacao"), QStringLiteral("Coordenação*"));
    CampoCadastro &coordenacao = CampoDescrito(QStringLiteral("nmCoordenacao"));
    coordenacao.maiusculas = coordenacao.apara = true;
    coordenacao.obrigatorio = QStringLiteral("O Nome da Coordenação é Obrigatório!");
    edtNmCoordenador = CampoTexto(QStringLiteral("nmCoordenador"), QStringLiteral("Coordenador"));
    // The coordinator is optional: unlike the coordination name above it has no required message.
    // Its flags ask for trimmed text and for null in place of an empty one.
    CampoDescrito(QStringLiteral("nmCoordenador")).apara = CampoDescrito(QStringLiteral("nmCoordenador")).nuloSeVazio = true;
    AdicionaBuscaPorColuna(QStringLiteral("Coordenação"), QStringLiteral("nmCoordenacao"));
    AdicionaBuscaPorColuna(QStringLiteral("Coordenador"), QStringLiteral("nmCoordenador"));
    AdicionaColunaGrade(QStringLiteral("nmCoordenacao"), QStringLiteral("Coordenação ADM"), 300);
    AdicionaColunaGrade(QStringLiteral("nmCoordenador"), QStringLiteral("Coordenador"), 200);
}
