/*
 * Declares the registry form for tbgRegraNegocio. The constructor does the work: it names the
 * table, its key and three stored procedures, then the two text fields, the searches and the grid
 * columns. The class adds no methods of its own, so loading and saving run through what it
 * inherits from TfrmCad_SP.
 */
#include "admin/parametros/frmCadRegraNegocio.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadRegraNegocio);

TfrmCadRegraNegocio::TfrmCadRegraNegocio(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadRegraNegocio"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgRegraNegocio"), QStringLiteral("idRegraNegocio"),
                   QStringLiteral("dbo.SPItbgRegraNegocio"), QStringLiteral("dbo.SPUtbgRegraNegocio"),
                   QStringLiteral("dbo.SPDtbgRegraNegocio"));
    EdtNmRegraNegocio = CampoTexto(QStringLiteral("nmRegraNegocio"), QStringLiteral("Nome da Regra"));
    EdtNmRegraNegocio->setObjectName(QStringLiteral("EdtNmRegraNegocio"));
    EdtNmRegraNegocio->setMaxLength(250);
    // The flag is set on the description found by field name, so this text must match the one
    // given to CampoTexto.
    CampoDescrito(QStringLiteral("nmRegraNegocio")).apara = true;
    edtDsRegraNegocio = CampoTexto(QStringLiteral("dsRegraNegocio"), QStringLiteral("Descrição"));
    edtDsRegraNegocio->setObjectName(QStringLiteral("edtDsRegraNegocio"));
    edtDsRegraNegocio->setMaxLength(1000);
    CampoDescrito(QStringLiteral("dsRegraNegocio")).apara = true;
    // The condition holds no wildcard; a partial match depends on the value bound to :texto.
    AdicionaBusca(QStringLiteral("Nome da Regra de Negócio"), QStringLiteral("nmRegraNegocio ilike :texto"));
    AdicionaBusca(QStringLiteral("Descrição"), QStringLiteral("dsRegraNegocio ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("nmRegraNegocio"), QStringLiteral("Nome da Regra de Negócio"), 300);
    AdicionaColunaGrade(QStringLiteral("dsRegraNegocio"), QStringLiteral("Descrição"), 500);
}
