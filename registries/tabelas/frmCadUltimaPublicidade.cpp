#include "registries/tabelas/frmCadUltimaPublicidade.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadUltimaPublicidade);

TfrmCadUltimaPublicidade::TfrmCadUltimaPublicidade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadUltimaPublicidade"));
    setWindowTitle(QStringLiteral("Cadastro de Última Publicidade"));
    Configura(QStringLiteral("TbgUltimaPublicidade"), QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"), QStringLiteral("Descrição"), 100, QStringLiteral("SPItbgUltimaPublicidade"), QStringLiteral("SPUtbgUltimaPublicidade"),
              QStringLiteral("SPDtbgUltimaPublicidade"));
    DefineCodigos(102025000, 102030100, 102030102, 102030105);
    ColunasExtras << QStringLiteral("dsUltimaPublicidade as Descricao");
    Buscas.append({QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsUltimaPublicidade) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Descrição"));
    Colunas.append({QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0});
}
