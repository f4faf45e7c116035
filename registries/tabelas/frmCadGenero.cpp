/*
 * Sets up the gender window in its constructor. Configura runs before the search, which takes its
 * default column from it; the two messages given with flSistema answer an attempt to alter or
 * delete a fixed gender.
 */
#include "registries/tabelas/frmCadGenero.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadGenero);

TfrmCadGenero::TfrmCadGenero(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgGenero"), QStringLiteral("idGenero"), QStringLiteral("dsGenero"), QStringLiteral("Gênero"));
    CampoSistema(QStringLiteral("flSistema"),
                 QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema."),
                 QStringLiteral("Não é permitido Excluir este cadastro porque ele é fixo do sistema."));
    AdicionaBuscaSemAcento(QStringLiteral("Descrição do Gênero"));
    AdicionaColunaGrade(QStringLiteral("dsGenero"), QStringLiteral("Gênero"), 250, 0);
}
