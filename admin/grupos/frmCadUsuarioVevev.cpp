/*
 * Sets up the shared group assignment form for users: the constructor picks the assignment kind,
 * headings and save tag, while loading and saving stay in the base class.
 */
#include "admin/grupos/frmCadUsuarioVevev.h"
#include "core/Operacoes.h"
#include "admin/grupos/ListaMarcavel.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QLabel>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadUsuarioVevev);

TfrmCadUsuarioVevev::TfrmCadUsuarioVevev(QWidget *parent) : TfrmCad_SubDetalhe(SubDetalheAtribuicao::Usuarios, parent)
{
    setObjectName(QStringLiteral("frmCadUsuarioVevev"));
    AplicaMetadados(this);
    lblDetalhe->setText(QStringLiteral("Usuários do Vevev Selecionado:"));
    lsvDetalhe->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Nome")});
    lsvDetalhe->setColumnWidth(0, 400);
    SetTag(BtnGravar, op::IncluirGrupoUsuario);
}

// Group membership may have changed here, so the user's permissions are applied again once the
// base close has run.
void TfrmCadUsuarioVevev::FormClose(TCloseAction &Action)
{
    TfrmCad_SubDetalhe::FormClose(Action);
    ReaplicaPermissoesDoUsuario(*Local);
}
