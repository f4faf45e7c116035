/*
 * Sets up the marital-status window in its constructor. Configura comes first, because a search
 * that names no column falls back on the name column it records; Unico turns on the duplicate-name
 * check made before a save.
 */
#include "registries/tabelas/frmCadEstadoCivil.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadEstadoCivil);

TfrmCadEstadoCivil::TfrmCadEstadoCivil(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgEstadoCivil"), QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"));
    Unico = &TTabelaAuxiliar::EstadoCivil();
    AdicionaBuscaSemAcento(QStringLiteral("Descrição"));
    AdicionaColunaGrade(QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"), 500, 0);
}
