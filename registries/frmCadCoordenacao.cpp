/*
 * Maintains the rows of tbgCoordenacao: a mandatory name and an optional coordinator, both plain
 * text. The constructor builds the edits and declares the parameters of the insert, update and
 * delete procedures, so the overrides have only values to move. Data comes in through QRY, is
 * copied to the edits by SetFields, and goes back out through the procedure objects. ChaveID links
 * the two directions, so it must hold the key of the row on screen before an update or delete is
 * prepared.
 */
#include "registries/frmCadCoordenacao.h"
#include "registries/Rotinas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/ListaCadastro.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadCoordenacao);

TfrmCadCoordenacao::TfrmCadCoordenacao(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadCoordenacao"));
    setWindowTitle(QStringLiteral("Cadastro de Coordenação"));
    DefineTabela(QStringLiteral("tbgCoordenacao"), QStringLiteral("idCoordenacao"));
    cmbLocalizaPor->addItems({QStringLiteral("Coordenação"), QStringLiteral("Coordenador")});
    auto *f = new QFormLayout(tbsDados);
    edtNmCoordenacao = new QLineEdit(tbsDados);
    edtNmCoordenacao->setMaxLength(80);
    // textEdited is emitted for typing but not for setText, so the handler can rewrite the text
    // without triggering itself. setText puts the cursor at the end, hence the saved position:
    // typing x between A and B gives AXB with the cursor still after the X.
    connect(edtNmCoordenacao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int c = edtNmCoordenacao->cursorPosition();
        edtNmCoordenacao->setText(t.toUpper());
        edtNmCoordenacao->setCursorPosition(c);
    });
    edtNmCoordenador = new QLineEdit(tbsDados);
    edtNmCoordenador->setMaxLength(80);
    f->addRow(QStringLiteral("Coordenação*"), edtNmCoordenacao);
    f->addRow(QStringLiteral("Coordenador"), edtNmCoordenador);
    // Insert and update share one parameter list and differ in the direction of the key: SPI hands
    // back the new id, while SPU takes the id of the row to change.
    for (auto *sp : {&SPI, &SPU})
        sp->addParam(QStringLiteral("idCoordenacao"), sp == &SPI ? db::ParamDir::Out : db::ParamDir::In)
            .addParam(QStringLiteral("nmCoordenacao")).addParam(QStringLiteral("nmCoordenador"))
            .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPI.setProcName(QStringLiteral("SPItbgCoordenacao"));
    SPU.setProcName(QStringLiteral("SPUtbgCoordenacao"));
    SPD.setProcName(QStringLiteral("SPDtbgCoordenacao"));
    SPD.addParam(QStringLiteral("idCoordenacao")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadCoordenacao::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // ChaveID goes with a flag that is true while inserting, updating or filling the fields; the
    // typed text goes with a flag that is true for operation l. Index 1 of the search combo
    // selects the coordinator column, and any other index, including -1 for no selection, selects
    // the name.
    ui::MontaListaCadastro(QRY, QStringLiteral("select * from tbgCoordenacao where 1 = 1"), QStringLiteral("idCoordenacao"),
                           ChaveID, op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                           cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral("nmCoordenador") : QStringLiteral("nmCoordenacao"),
                           EdtTextoLocaliza->text(), op == TOperacao::l, QStringLiteral("nmCoordenacao"), 30);
}

void TfrmCadCoordenacao::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmCoordenacao"), QStringLiteral("Coordenação ADM"), 300, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmCoordenador"), QStringLiteral("Coordenador"), 200, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadCoordenacao::parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("nmCoordenacao"), edtNmCoordenacao->text());
    sp.setParam(QStringLiteral("nmCoordenador"), TGeral::RetornaNulo(edtNmCoordenador->text()));
}

void TfrmCadCoordenacao::SetInsert() { parametros(SPI); }

void TfrmCadCoordenacao::SetUpdate()
{
    SPU.setParam(QStringLiteral("idCoordenacao"), ChaveID);
    parametros(SPU);
}

void TfrmCadCoordenacao::SetDelete() { SPD.setParam(QStringLiteral("idCoordenacao"), ChaveID); }
// Reads an output parameter of SPI, so it has a meaningful value only after the insert procedure
// has run.
void TfrmCadCoordenacao::SetKey() { ChaveID = SPI.param(QStringLiteral("idCoordenacao")).toInt(); }

void TfrmCadCoordenacao::SetFields()
{
    // With no row, the edits and ChaveID keep their earlier values.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idCoordenacao")).asInteger();
    edtNmCoordenacao->setText(QRY.fieldByName(QStringLiteral("nmCoordenacao")).asString().trimmed());
    edtNmCoordenador->setText(QRY.fieldByName(QStringLiteral("nmCoordenador")).asString().trimmed());
}

void TfrmCadCoordenacao::Foco()
{
    edtNmCoordenacao->setFocus();
    edtNmCoordenacao->selectAll();
}

// Checks the name before the base class saves. Trimming applies to the test alone: three blanks
// are refused, while a name with a leading blank passes and is sent as typed by parametros.
void TfrmCadCoordenacao::tbtGravaClick()
{
    if (edtNmCoordenacao->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("O Nome da Coordenação é Obrigatório!"), true);
        edtNmCoordenacao->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}
