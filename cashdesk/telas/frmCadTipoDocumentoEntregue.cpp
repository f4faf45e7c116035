/*
 * Sets up a described registry screen over the table cntTipoDocumentoEntregue: the constructor
 * declares the key, query, two fields, search and grid columns, and the inherited code works from
 * that description.
 */
#include "cashdesk/telas/frmCadTipoDocumentoEntregue.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoDocumentoEntregue);

TfrmCadTipoDocumentoEntregue::TfrmCadTipoDocumentoEntregue(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // nmDocumento is selected twice: raw for the edit field, and as "Tipo" for the grid column of
    // that name. The closing "where 1 = 1" lets further conditions be added with a plain "and".
    Descreve({"cntTipoDocumentoEntregue", "idTipo"}, "nmDocumento",
             "select idTipo, nmDocumento, flAtivo, nmDocumento as \"Tipo\","
             " case when flAtivo then 'Sim' else 'Não' end as \"Ativo\""
             " from cntTipoDocumentoEntregue where 1 = 1");
    EdtNmTipoDocumento = CampoTexto(QStringLiteral("nmDocumento"), QStringLiteral("Nome"));
    EdtNmTipoDocumento->setObjectName(QStringLiteral("EdtNmTipoDocumento"));
    EdtNmTipoDocumento->setMaxLength(100);
    CampoDescrito(QStringLiteral("nmDocumento")).apara = true;
    chkAtivo = CampoMarca(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("nmDocumento"));
    AdicionaColunaGrade(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 400);
    AdicionaColunaGrade(QStringLiteral("Ativo"), QStringLiteral("Ativo"), 80);
}
