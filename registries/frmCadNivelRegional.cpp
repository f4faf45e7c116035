/*
 * Maintains regional levels, each with a name and the number of exemptions allowed. QRY feeds the
 * grid and, through SetFields, the two inputs; the Set methods then pass the inputs to the insert,
 * update and delete procedures. ChaveID identifies the row throughout and is refreshed both when a
 * row is loaded and after an insert.
 */
#include "registries/frmCadNivelRegional.h"
#include "registries/Rotinas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/ListaCadastro.h"
#include "core/ui/Listas.h"
#include "core/Tag.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

QV_REGISTRA_TELA(TfrmCadNivelRegional);

TfrmCadNivelRegional::TfrmCadNivelRegional(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadNivelRegional"));
    setWindowTitle(QStringLiteral("Cadastro de Nível da Regional"));
    DefineTabela(QStringLiteral("audNivelRegional"), QStringLiteral("idNivelRegional"));
    SetTag(this, 102035000);
    cmbLocalizaPor->addItem(QStringLiteral("Nível"));
    auto *f = new QFormLayout(tbsDados);
    edtNmNivelRegional = new QLineEdit(tbsDados);
    edtNmNivelRegional->setMaxLength(50);
    edtQtDispensa = new QSpinBox(tbsDados);
    // The range also applies to loaded values: QSpinBox clamps them, so a stored 1500000 would
    // appear as 999999 and a negative number as 0, and saving would then write the clamped figure.
    edtQtDispensa->setRange(0, 999999);
    f->addRow(QStringLiteral("Nome do Nível da Regional"), edtNmNivelRegional);
    f->addRow(QStringLiteral("Qtd. Dispensas permitidas da Regional (Alçada)"), edtQtDispensa);
    SPI.setProcName(QStringLiteral("SPIaudNivelRegional"));
    // The key is declared InOut on insert. SetInsert gives it no value, and SetKey reads the id
    // from it once the procedure has run.
    SPI.addParam(QStringLiteral("idNivelRegional"), db::ParamDir::InOut).addParam(QStringLiteral("nmNivelRegional"))
        .addParam(QStringLiteral("qtDispensa")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("SPUaudNivelRegional"));
    SPU.addParam(QStringLiteral("idNivelRegional")).addParam(QStringLiteral("nmNivelRegional"))
        .addParam(QStringLiteral("qtDispensa")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDaudNivelRegional"));
    SPD.addParam(QStringLiteral("idNivelRegional")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadNivelRegional::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // Name and quantity are selected twice on purpose: SetFields reads them by column name, and
    // the grid by the quoted aliases. There is one searchable column, so the search combo's index
    // is not consulted. Rows are ordered by key and not by name, unlike the other lists built with
    // this helper here.
    ui::MontaListaCadastro(QRY, QStringLiteral("select idNivelRegional, nmNivelRegional, qtDispensa,"
                                               " nmNivelRegional as \"Nível da Regional\", qtDispensa as \"Qtd. Dispensa\""
                                               " from audNivelRegional where 1 = 1"),
                           QStringLiteral("idNivelRegional"), ChaveID,
                           op == TOperacao::i || op == TOperacao::u || PreencherCampos, QStringLiteral("nmNivelRegional"),
                           EdtTextoLocaliza->text(), op == TOperacao::l, QStringLiteral("idNivelRegional"), 100);
}

void TfrmCadNivelRegional::SetVisible()
{
    dbg->clearColumns();
    // These names refer to the quoted aliases in MontaQry and must match them exactly, accents and
    // the full stop included.
    ui::AdicionaColuna(QStringLiteral("Nível da Regional"), QStringLiteral("Nível da Regional"), 180, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Qtd. Dispensa"), QStringLiteral("Qtd. Dispensa"), 80, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadNivelRegional::SetInsert()
{
    SPI.setParam(QStringLiteral("nmNivelRegional"), edtNmNivelRegional->text());
    // Passes the spin box number itself and not its text, so no conversion is needed and the value
    // lies between 0 and 999999.
    SPI.setParam(QStringLiteral("qtDispensa"), edtQtDispensa->value());
}

void TfrmCadNivelRegional::SetUpdate()
{
    // The key comes from ChaveID, set by SetFields or SetKey, and not from an input on the screen.
    SPU.setParam(QStringLiteral("idNivelRegional"), ChaveID);
    SPU.setParam(QStringLiteral("nmNivelRegional"), edtNmNivelRegional->text());
    SPU.setParam(QStringLiteral("qtDispensa"), edtQtDispensa->value());
}

void TfrmCadNivelRegional::SetDelete() { SPD.setParam(QStringLiteral("idNivelRegional"), ChaveID); }
void TfrmCadNivelRegional::SetKey() { ChaveID = SPI.param(QStringLiteral("idNivelRegional")).toInt(); }

void TfrmCadNivelRegional::SetFields()
{
    // An empty result leaves ChaveID and both inputs as they were.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idNivelRegional")).asInteger();
    edtNmNivelRegional->setText(QRY.fieldByName(QStringLiteral("nmNivelRegional")).asString().trimmed());
    edtQtDispensa->setValue(QRY.fieldByName(QStringLiteral("qtDispensa")).asInteger());
}

void TfrmCadNivelRegional::Foco() { edtNmNivelRegional->setFocus(); }
