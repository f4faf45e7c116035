#include "registries/tabelas/frmCadEstadoCivil.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadEstadoCivil);

TfrmCadEstadoCivil::TfrmCadEstadoCivil(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadEstadoCivil"));
    setWindowTitle(QStringLiteral("Cadastro de Estados Civis"));
    Configura(QStringLiteral("TbgEstadoCivil"), QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"), 50, QStringLiteral("dbo.SPItbgEstadoCivil"), QStringLiteral("dbo.SPUtbgEstadoCivil"),
              QStringLiteral("dbo.SPDtbgEstadoCivil"));
    DefineCodigos(102025000, 102025001, 102025002, 102025005);
    Unico = &TTabelaAuxiliar::EstadoCivil();
    Buscas.append({QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsEstadoCivil) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Descrição"));
    Colunas.append({QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Cívil"), 500, 0});
}
