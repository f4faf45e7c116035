/*
 * Describes the region registry on top of the form shared by the place registries, with approval
 * switched off and a single name field.
 */
#include "registries/filiais/frmCadRegiao.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadRegiao);

TfrmCadRegiao::TfrmCadRegiao(QWidget *parent) : TfrmCadLugarPai(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgRegiao"), QStringLiteral("idRegiao"));
    Homologavel = false;
    LimiteDescrito = 25;
    DescreveNome(QStringLiteral("nmRegiao"), QStringLiteral("Nome da Região"));
    EdtNome->setMaxLength(100);
    // The same message is given twice to CampoSistema, which ties it to the flSistema column.
    const QString fixo = QStringLiteral("Não é permitido alterar este cadastro porque ele é fixo do sistema");
    CampoSistema(QStringLiteral("flSistema"), fixo, fixo);
    AdicionaColunaGrade(QStringLiteral("nmRegiao"), QStringLiteral("Nome da Região"), 450);
    // The one search item has no condition: a search lists every region.
    cmbLocalizaPor->addItem(QStringLiteral("Nome da Região"));
}
