/*
 * Sets up a lookup-table screen whose name field is a description column, leaving loading and
 * saving to the base class.
 */
#include "registries/frmCadUltimaPublicidade.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>

QV_REGISTRA_TELA(TfrmCadUltimaPublicidade);

TfrmCadUltimaPublicidade::TfrmCadUltimaPublicidade(QWidget *parent) : TfrmCadTabelaAuxiliar(parent)
{
    setObjectName(QStringLiteral("frmCadUltimaPublicidade"));
    AplicaMetadados(this);
    Configura(QStringLiteral("TbgUltimaPublicidade"), QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"), QStringLiteral("Descrição"), QStringLiteral("SPItbgUltimaPublicidade"), QStringLiteral("SPUtbgUltimaPublicidade"),
              QStringLiteral("SPDtbgUltimaPublicidade"));
    // The alias has no accent because it serves as the field name for the grid column below; the
    // accented text is only its heading.
    ColunasExtras << QStringLiteral("dsUltimaPublicidade as Descricao");
    AdicionaBusca(QStringLiteral("Descrição"), QStringLiteral("fnSemAcento(dsUltimaPublicidade) like fnSemAcento(:texto)"));
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 400, 0);
}
