#include "registries/tabelas/frmCadReligiao.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadReligiao);

TfrmCadReligiao::TfrmCadReligiao(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadReligiao"));
    setWindowTitle(QStringLiteral("Cadastro de Religiões"));
    Configura(QStringLiteral("TbgReligiao"), QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), QStringLiteral("Religião"), 100, QStringLiteral("dbo.SPItbgReligiao"), QStringLiteral("dbo.SPUtbgReligiao"),
              QStringLiteral("dbo.SPDtbgReligiao"));
    DefineCodigos(102027000, 102027000, 102027000, 102027000);
    Unico = &TTabelaAuxiliar::Religiao();
    AdicionaMemo(QStringLiteral("dsCerimonial"), QStringLiteral("Descrição do Cerimonial"));
    Buscas.append({QStringLiteral("Nome"), QStringLiteral("fnSemAcento(nmReligiao) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Nome"));
    Buscas.append({QStringLiteral("Cerimonial"), QStringLiteral("fnSemAcento(dsCerimonial) like fnSemAcento(:texto)")});
    cmbLocalizaPor->addItem(QStringLiteral("Cerimonial"));
    Colunas.append({QStringLiteral("nmReligiao"), QStringLiteral("Religião"), 500, 0});
}
