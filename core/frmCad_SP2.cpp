/*
 * Sets up the variant window by renaming and recaptioning the widgets that TfrmCad_SP has already
 * built, then switching off the base's own handling of the query, the procedures and the count.
 */
#include "core/frmCad_SP2.h"
#include "core/DataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The three references receive the base's existing widgets, not new ones, so DBG and dbg are the
// same grid and a change through either name shows in both.
void ConfiguraVariante(TfrmCad_SP *frm, DataGrid *&DBG, QLineEdit *&edtTextoLocaliza, QToolButton *&btnLocaliza)
{
    frm->tbtInclui->setText(QStringLiteral("&Incluir"));
    frm->tbtAltera->setText(QStringLiteral("&Alterar"));
    frm->tbtCancela->setText(QStringLiteral("&Cancelar"));
    frm->tbtGrava->setText(QStringLiteral("&Gravar"));
    frm->tbtExclui->setText(QStringLiteral("E&xcluir"));
    DBG = frm->dbg;
    DBG->setObjectName(QStringLiteral("DBG"));
    edtTextoLocaliza = frm->EdtTextoLocaliza;
    edtTextoLocaliza->setObjectName(QStringLiteral("edtTextoLocaliza"));
    btnLocaliza = frm->BtnLocaliza;
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    btnLocaliza->setText(QStringLiteral("Localizar"));
    frm->cmbLocalizaPor->setMaxVisibleItems(12);
    frm->lblQtdResultado->setVisible(false);
}

TfrmCad_SP2::TfrmCad_SP2(QWidget *parent) : TfrmCad_SP(parent)
{
    ConfiguraVariante(this, DBG, edtTextoLocaliza, btnLocaliza);
    GuardaTodosOsModos = true;
    BaseAbreQry = false;
    BaseExecutaProcs = false;
    MostraContagem = false;
}
