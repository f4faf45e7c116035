#include "registries/tabelas/frmCadMotivoCompra.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadMotivoCompra);

TfrmCadMotivoCompra::TfrmCadMotivoCompra(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadMotivoCompra"));
    setWindowTitle(QStringLiteral("Cadastro de Motivos de Compra"));
    Configura(QStringLiteral("TbgMotivoCompra"), QStringLiteral("idMotivoCompra"), QStringLiteral("dsMotivoCompra"), QStringLiteral("Descrição"), 100, QStringLiteral("SPItbgMotivoCompra"), QStringLiteral("SPUtbgMotivoCompra"),
              QStringLiteral("SPDtbgMotivoCompra"));
    DefineCodigos(102025000, 102029001, 102029002, 102029005);
    ColunasExtras << QStringLiteral("dsMotivoCompra as Descricao");
    Buscas.append({QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsMotivoCompra) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Descrição"));
    Colunas.append({QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0});
}
