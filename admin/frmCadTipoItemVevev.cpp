/*
 * Assigns item types to groups by setting up the shared TfrmCad_SubDetalhe screen with the
 * TiposItem kind, its own captions and a query for the type filter.
 */
#include "admin/frmCadTipoItemVevev.h"
#include "admin/ListaMarcavel.h"
#include "core/MetadadosTelas.h"
#include "core/Tag.h"
#include "core/Telas.h"

#include <QLabel>

QV_REGISTRA_TELA(TfrmCadTipoItemVevev);

TfrmCadTipoItemVevev::TfrmCadTipoItemVevev(QWidget *parent) : TfrmCad_SubDetalhe(SubDetalheAtribuicao::TiposItem, parent)
{
    setObjectName(QStringLiteral("frmCadTipoItemVevev"));
    AplicaMetadados(this);
    lblDetalhe->setText(QStringLiteral("Tipo Item do Vevev Selecionado:"));
    CriaFiltroPorTipo(QStringLiteral("Filtro por Tipo Item:"), QStringLiteral("CmbTipoItem"),
                      QStringLiteral("ChbExibirGruposTipoItem"), QStringLiteral("&Exibir apenas grupos com o Tipo Item"),
                      QStringLiteral("-- TODOS OS TIPOS ITENS --"), QStringLiteral("Tipo Item"));
    // The inherited pointers are copied after CriaFiltroPorTipo, which receives the names of both
    // controls; both names then reach the same widget.
    CmbTipoItem = CmbTipo;
    ChbExibirGruposTipoItem = ChbExibirGruposTipo;
}

void TfrmCadTipoItemVevev::FormShow()
{
    // The base screen is shown first, then the filter list is read again.
    TfrmCad_SubDetalhe::FormShow();
    MontaTipoItens();
}

void TfrmCadTipoItemVevev::MontaTipoItens()
{
    MontaTipos(QStringLiteral("select idTipoItem, nmTipoItem from estTipoItem order by nmTipoItem"));
}
