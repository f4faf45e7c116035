/*
 * Sets up the religion window in its constructor, adding a memo for the ceremonial. The first
 * search names no column and so uses nmReligiao as recorded by Configura, which must run before
 * it; the second names dsCerimonial.
 */
#include "registries/tabelas/frmCadReligiao.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadReligiao);

TfrmCadReligiao::TfrmCadReligiao(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgReligiao"), QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), QStringLiteral("Religião"));
    Unico = &TTabelaAuxiliar::Religiao();
    AdicionaMemo(QStringLiteral("dsCerimonial"), QStringLiteral("Descrição do Cerimonial"));
    AdicionaBuscaSemAcento(QStringLiteral("Nome"));
    AdicionaBuscaSemAcento(QStringLiteral("Cerimonial"), QStringLiteral("dsCerimonial"));
    AdicionaColunaGrade(QStringLiteral("nmReligiao"), QStringLiteral("Religião"), 500, 0);
}
