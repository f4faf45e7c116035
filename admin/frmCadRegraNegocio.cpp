/*
 * Maintains the business rules of tbgRegraNegocio, a name and a description each, on top of the
 * TfrmCad_SP screen. MontaQry builds the one SELECT behind both the grid and the data tab, and
 * SetFields copies the fetched row into the edits. On saving, SetInsert, SetUpdate and SetDelete
 * fill the parameters the constructor declared on SPI, SPU and SPD. ChaveID ties these steps
 * together: it selects the row to read, update or delete.
 */
#include "admin/frmCadRegraNegocio.h"
#include "core/MetadadosTelas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadRegraNegocio);

TfrmCadRegraNegocio::TfrmCadRegraNegocio(QWidget *parent) : TfrmCad_SP(parent)
{
    // The parameter names declared here are repeated in SetInsert, SetUpdate, SetDelete and
    // SetKey, so a renamed one must change in both places. The key is an output of SPI but an
    // input of SPU and SPD.
    setObjectName(QStringLiteral("frmCadRegraNegocio"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgRegraNegocio"), QStringLiteral("idRegraNegocio"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome da Regra de Negócio"), QStringLiteral("Descrição")});

    auto *f = new QFormLayout(tbsDados);
    EdtNmRegraNegocio = new QLineEdit(tbsDados);
    EdtNmRegraNegocio->setObjectName(QStringLiteral("EdtNmRegraNegocio"));
    EdtNmRegraNegocio->setMaxLength(250);
    edtDsRegraNegocio = new QLineEdit(tbsDados);
    edtDsRegraNegocio->setObjectName(QStringLiteral("edtDsRegraNegocio"));
    edtDsRegraNegocio->setMaxLength(1000);
    f->addRow(QStringLiteral("Nome da Regra"), EdtNmRegraNegocio);
    f->addRow(QStringLiteral("Descrição"), edtDsRegraNegocio);

    SPI.setProcName(QStringLiteral("dbo.SPItbgRegraNegocio"));
    SPI.addParam(QStringLiteral("idRegraNegocio"), db::ParamDir::Out)
        .addParam(QStringLiteral("nmRegraNegocio"))
        .addParam(QStringLiteral("dsRegraNegocio"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUtbgRegraNegocio"));
    SPU.addParam(QStringLiteral("idRegraNegocio"))
        .addParam(QStringLiteral("nmRegraNegocio"))
        .addParam(QStringLiteral("dsRegraNegocio"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("dbo.SPDtbgRegraNegocio"));
    SPD.addParam(QStringLiteral("idRegraNegocio")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadRegraNegocio::MontaQry(bool PreencherCampos)
{
    // QRY is reused between calls, so the old parameters go first and each value is bound in the
    // same branch that adds its marker. In update mode with ChaveID 7 the text ends in "and
    // R.idRegraNegocio = :idRegraNegocio", the order and the limit, with 7 bound.
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(" Select R.idRegraNegocio, R.nmRegraNegocio, R.dsRegraNegocio"
                              " From tbgRegraNegocio R"
                              " Where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral("   and R.idRegraNegocio = :idRegraNegocio"));
        QRY.bind(QStringLiteral("idRegraNegocio"), ChaveID);
    }
    if (op == TOperacao::l) {
        // Index 1 is "Descrição" in the order the constructor fills the combo; any other index
        // searches the name. ilike ignores case.
        QRY.addSQL(cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral("   and R.dsRegraNegocio ilike :texto")
                                                       : QStringLiteral("   and R.nmRegraNegocio ilike :texto"));
        QRY.bind(QStringLiteral("texto"), db::LikeContem(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" Order by R.nmRegraNegocio"));
    // A search returns every match; the other modes stop at the first 100 names.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

void TfrmCadRegraNegocio::RetornaDados() {}

void TfrmCadRegraNegocio::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmRegraNegocio"), QStringLiteral("Nome da Regra de Negócio"), 300, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("dsRegraNegocio"), QStringLiteral("Descrição"), 500, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadRegraNegocio::SetInsert()
{
    SPI.setParam(QStringLiteral("nmRegraNegocio"), EdtNmRegraNegocio->text());
    SPI.setParam(QStringLiteral("dsRegraNegocio"), edtDsRegraNegocio->text());
}

void TfrmCadRegraNegocio::SetUpdate()
{
    SPU.setParam(QStringLiteral("idRegraNegocio"), ChaveID);
    SPU.setParam(QStringLiteral("nmRegraNegocio"), EdtNmRegraNegocio->text());
    SPU.setParam(QStringLiteral("dsRegraNegocio"), edtDsRegraNegocio->text());
}

void TfrmCadRegraNegocio::SetDelete() { SPD.setParam(QStringLiteral("idRegraNegocio"), ChaveID); }

// The new key is an output parameter, so this is valid only after SPI has run.
void TfrmCadRegraNegocio::SetKey() { ChaveID = SPI.param(QStringLiteral("idRegraNegocio")).toInt(); }

void TfrmCadRegraNegocio::SetFields()
{
    // With no row the edits and ChaveID keep their former values.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idRegraNegocio")).asInteger();
    EdtNmRegraNegocio->setText(QRY.fieldByName(QStringLiteral("nmRegraNegocio")).asString().trimmed());
    edtDsRegraNegocio->setText(QRY.fieldByName(QStringLiteral("dsRegraNegocio")).asString().trimmed());
    RetornaDados();
}

void TfrmCadRegraNegocio::Foco() { EdtNmRegraNegocio->setFocus(); }
