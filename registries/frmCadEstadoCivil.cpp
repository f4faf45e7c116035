/*
 * Sets up the generic TfrmCadTabelaAuxiliar screen for marital status by naming its table,
 * columns, procedures, search and grid column; the behaviour itself comes from the base class.
 */
#include "registries/frmCadEstadoCivil.h"
#include "registries/TabelaAuxiliar.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadEstadoCivil);

TfrmCadEstadoCivil::TfrmCadEstadoCivil(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadEstadoCivil"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgEstadoCivil"), QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"), QStringLiteral("dbo.SPItbgEstadoCivil"), QStringLiteral("dbo.SPUtbgEstadoCivil"),
              QStringLiteral("dbo.SPDtbgEstadoCivil"));
    // Stores the address of an object owned elsewhere, so that object must stay alive while this
    // screen uses it.
    Unico = &TTabelaAuxiliar::EstadoCivil();
    AdicionaBusca(QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsEstadoCivil) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"), 500, 0);
}
