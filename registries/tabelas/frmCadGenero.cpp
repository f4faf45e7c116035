#include "registries/tabelas/frmCadGenero.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadGenero);

TfrmCadGenero::TfrmCadGenero(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadGenero"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgGenero"), QStringLiteral("idGenero"), QStringLiteral("dsGenero"),
              QStringLiteral("Gênero"), QStringLiteral("SPItbgGenero"), QStringLiteral("SPUtbgGenero"),
              QStringLiteral("SPDtbgGenero"));
    CampoSistema(QStringLiteral("flSistema"),
                 QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema."),
                 QStringLiteral("Não é permitido Excluir este cadastro porque ele é fixo do sistema."));
    AdicionaBusca(QStringLiteral("Descrição do Gênero"), QStringLiteral("fnSemAcento(dsGenero) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("dsGenero"), QStringLiteral("Gênero"), 250, 0);
}
