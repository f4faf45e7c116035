/*
 * Keeps the registry of assignors, the names and bank codes printed or used for payment slips,
 * through three stored procedures. The constructor builds the fields and declares the parameters;
 * MontaQry reads the rows, SetFields copies one into the fields, and parametros copies the fields
 * back for an insert or an update. Parameters are found by name, so a new column has to be added
 * to the declaration, the select, SetFields and parametros alike.
 */
#include "registries/frmCadCedente.h"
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

QV_REGISTRA_TELA(TfrmCadCedente);

TfrmCadCedente::TfrmCadCedente(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadCedente"));
    setWindowTitle(QStringLiteral("Cadastro de Cedentes"));
    DefineTabela(QStringLiteral("tbgCedente"), QStringLiteral("idCedente"));
    TagInclui = 106060001;
    TagAltera = 106060002;
    TagExclui = 106060005;
    // Each operation's tag is kept in the form and also put on its button, so the two must carry
    // the same number.
    SetTag(tbtInclui, TagInclui);
    SetTag(tbtAltera, TagAltera);
    SetTag(tbtExclui, TagExclui);
    // MontaQry goes by position here: index 1 searches the description, any other the name.
    cmbLocalizaPor->addItems({QStringLiteral("Nome do Cedente"), QStringLiteral("Descrição")});
    auto *f = new QFormLayout(tbsDados);
    edtNmCedente = new QLineEdit(tbsDados);
    edtDsCedente = new QLineEdit(tbsDados);
    edtCdAgencia = new QLineEdit(tbsDados);
    edtDvAgencia = new QLineEdit(tbsDados);
    edtDvAgencia->setMaxLength(2);
    edtCdCedente = new QLineEdit(tbsDados);
    edtCdCNPJ = new QLineEdit(tbsDados);
    // The mask makes text() return the dots, slash and hyphen along with the digits, which is why
    // parametros passes it through RetornaNumeros.
    edtCdCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    f->addRow(QStringLiteral("Nome (será impresso nos boletos)"), edtNmCedente);
    f->addRow(QStringLiteral("Descrição (para uso da empresa)"), edtDsCedente);
    f->addRow(QStringLiteral("Cód. Agência do Cedente"), edtCdAgencia);
    f->addRow(QStringLiteral("DV Agência do Cedente"), edtDvAgencia);
    f->addRow(QStringLiteral("Cod. Cedente"), edtCdCedente);
    f->addRow(QStringLiteral("CNPJ da Empresa do Cedente"), edtCdCNPJ);
    // Insert and update take the same values and differ in the key: it comes out of the insert,
    // where SetKey reads it, and goes into the update.
    for (auto *sp : {&SPI, &SPU}) {
        sp->addParam(QStringLiteral("idCedente"), sp == &SPI ? db::ParamDir::Out : db::ParamDir::In);
        for (const char *p : {"nmCedente", "dsCedente", "cdAgencia", "dvAgencia", "cdCedente", "cdCNPJ"})
            sp->addParam(QLatin1String(p));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPI.setProcName(QStringLiteral("SPItbgCedente"));
    SPU.setProcName(QStringLiteral("SPUtbgCedente"));
    SPD.setProcName(QStringLiteral("SPDtbgCedente"));
    SPD.addParam(QStringLiteral("idCedente")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadCedente::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // The columns are selected twice: under their own names for SetFields, and under display names
    // for the grid. The row is narrowed to ChaveID when inserting, updating or filling the fields,
    // and the typed text is used when searching.
    ui::MontaListaCadastro(QRY, QStringLiteral("select idCedente, nmCedente, dsCedente, cdAgencia, dvAgencia, cdCedente, cdCNPJ,"
                                               " nmCedente as \"Nome do Cedente\", dsCedente as \"Descrição\","
                                               " cdCedente as \"Cód. Cedente\", cdAgencia as \"Cód. Agência\""
                                               " from tbgCedente where 1 = 1"),
                           QStringLiteral("idCedente"), ChaveID, op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                           cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral("dsCedente") : QStringLiteral("nmCedente"),
                           EdtTextoLocaliza->text(), op == TOperacao::l, QStringLiteral("nmCedente"), 100);
}

void TfrmCadCedente::SetVisible()
{
    dbg->clearColumns();
    // The first argument must match a quoted display name of the select in MontaQry, accents
    // included.
    ui::AdicionaColuna(QStringLiteral("Nome do Cedente"), QStringLiteral("Nome do Cedente"), 180, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Descrição"), QStringLiteral("Descrição"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Cód. Cedente"), QStringLiteral("Cód. Cedente"), 80, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Cód. Agência"), QStringLiteral("Cód. Agência"), 80, dbg, TSemFormato);
    dbg->refresh();
}

// Fills what insert and update share. The key is left out because it is an output of the insert;
// SetUpdate sets it before calling this.
void TfrmCadCedente::parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("nmCedente"), edtNmCedente->text());
    sp.setParam(QStringLiteral("dsCedente"), edtDsCedente->text());
    sp.setParam(QStringLiteral("cdAgencia"), edtCdAgencia->text());
    sp.setParam(QStringLiteral("dvAgencia"), edtDvAgencia->text());
    sp.setParam(QStringLiteral("cdCedente"), edtCdCedente->text());
    sp.setParam(QStringLiteral("cdCNPJ"), TGeral::RetornaNumeros(edtCdCNPJ->text()));
}

void TfrmCadCedente::SetInsert() { parametros(SPI); }

void TfrmCadCedente::SetUpdate()
{
    SPU.setParam(QStringLiteral("idCedente"), ChaveID);
    parametros(SPU);
}

void TfrmCadCedente::SetDelete() { SPD.setParam(QStringLiteral("idCedente"), ChaveID); }
// Reads the key the insert procedure returned, so it is meaningful once SPI has run.
void TfrmCadCedente::SetKey() { ChaveID = SPI.param(QStringLiteral("idCedente")).toInt(); }

void TfrmCadCedente::SetFields()
{
    // With no row the fields and ChaveID keep what they had.
    if (QRY.isEmpty())
        return;
    auto s = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asString(); };
    ChaveID = QRY.fieldByName(QStringLiteral("idCedente")).asInteger();
    edtNmCedente->setText(s("nmCedente"));
    edtDsCedente->setText(s("dsCedente"));
    edtCdAgencia->setText(s("cdAgencia"));
    edtDvAgencia->setText(s("dvAgencia"));
    edtCdCedente->setText(s("cdCedente"));
    // The mask puts the punctuation back: the digits 12345678000195 are shown as
    // 12.345.678/0001-95.
    edtCdCNPJ->setText(s("cdCNPJ"));
}

void TfrmCadCedente::Foco() { edtNmCedente->setFocus(); }
