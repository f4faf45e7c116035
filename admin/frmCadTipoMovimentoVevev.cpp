/*
 * Assigns movement types to groups by setting up the shared TfrmCad_SubDetalhe screen with the
 * TiposMovimento kind, its own captions and a query for the type filter.
 */
#include "admin/frmCadTipoMovimentoVevev.h"
#include "admin/ListaMarcavel.h"
#include "core/MetadadosTelas.h"
#include "core/Tag.h"
#include "core/Telas.h"

#include <QLabel>

QV_REGISTRA_TELA(TfrmCadTipoMovimentoVevev);

TfrmCadTipoMovimentoVevev::TfrmCadTipoMovimentoVevev(QWidget *parent)
    : TfrmCad_SubDetalhe(SubDetalheAtribuicao::TiposMovimento, parent)
{
    setObjectName(QStringLiteral("frmCadTipoMovimentoVevev"));
    AplicaMetadados(this);
    lblDetalhe->setText(QStringLiteral("Tipo Movimento do Vevev Selecionado:"));
    CriaFiltroPorTipo(QStringLiteral("Filtro por Tipo Movimento:"), QStringLiteral("CmbTipoMovimento"),
                      QStringLiteral("ChbExibirGruposTipoMovimento"),
                      QStringLiteral("&Exibir apenas grupos com o Tipo Movimento"),
                      QStringLiteral("-- TODOS OS TIPOS MOVIMENTOS --"), QStringLiteral("Tipo Movimento"));
    // These are second names for the inherited filter controls, taken after CriaFiltroPorTipo has
    // received their object names; they own nothing of their own.
    CmbTipoMovimento = CmbTipo;
    ChbExibirGruposTipoMovimento = ChbExibirGruposTipo;
}

void TfrmCadTipoMovimentoVevev::FormShow()
{
    // The filter list is read again on each show, after the base screen has done its part.
    TfrmCad_SubDetalhe::FormShow();
    MontaTipoMovimentos();
}

void TfrmCadTipoMovimentoVevev::MontaTipoMovimentos()
{
    MontaTipos(QStringLiteral("select idTipoMovimento, nmMovimento from estTipoMovimento order by nmMovimento"));
}
