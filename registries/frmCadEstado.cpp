/*
 * Maintains states, each with an abbreviation, a name and a region taken from a combo. The region
 * lives in two places: idRegiao, which is set by loading, clearing or the region screen, and the
 * combo selection, which is what gets saved. MostraPai copies the first into the second, so
 * idRegiao must be assigned before it is called. Queries are assembled here by hand from optional
 * filters, and saving goes through the stored procedures declared in the constructor.
 */
#include "registries/frmCadEstado.h"
#include "registries/frmCadRegiao.h"
#include "core/MetadadosTelas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadEstado);

TfrmCadEstado::TfrmCadEstado(QWidget *parent) : TfrmCadLugarPai(parent)
{
    setObjectName(QStringLiteral("frmCadEstado"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgEstado"), QStringLiteral("idEstado"));
    TravaPaiAoAlterar = false;
    cmbLocalizaPor->addItems({QStringLiteral("Nome do Estado"), QStringLiteral("Sigla"), QStringLiteral("Região")});
    edtSigla = new QLineEdit(tbsDados);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    edtSigla->setMaxLength(2);
    EdtNome->setMaxLength(40);
    cmbRegiao = new QComboBox(tbsDados);
    cmbRegiao->setObjectName(QStringLiteral("cmbRegiao"));
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnRegiao"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(cmbRegiao, 1);
    linha->addWidget(btnPai);
    Formulario->addRow(QStringLiteral("Sigla"), edtSigla);
    Formulario->addRow(QStringLiteral("Nome"), EdtNome);
    Formulario->addRow(QStringLiteral("Região"), linha);
    // Opens the region screen next to this one and treats a result of 1 as a choice made, whose id
    // is then read from Local->Coringa. That value sits on the shared Local object, so it is taken
    // at once. With any other result, idRegiao and the combo stay as they were. MostraPai reads
    // the table again, so a region just created there also shows up in the list.
    connect(btnPai, &QPushButton::clicked, this, [this] {
        QPointer<TfrmCadRegiao> frm = new TfrmCadRegiao;
        frm->Secundaria = true;
        if (Local->MostraFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
            idRegiao = Local->Coringa.toInt();
            MostraPai();
        }
    });

    SPI.setProcName(QStringLiteral("dbo.SPItbgEstado2"));
    SPI.addParam(QStringLiteral("idEstado"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUtbgEstado2"));
    SPU.addParam(QStringLiteral("idEstado"));
    // Adds the common parameters after the key that each procedure has already declared, and ends
    // with Retorno. The names are run-time strings in this loop, which is why fromLatin1 is used:
    // QStringLiteral accepts literals only.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *c : {"nmEstado", "sgEstado", "flHomologado", "idRegiao"})
            sp->addParam(QString::fromLatin1(c));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPD.setProcName(QStringLiteral("dbo.SPDtbgEstado"));
    SPD.addParam(QStringLiteral("idEstado")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadEstado::DadosEditaveis(bool editaveis)
{
    TfrmCadLugarPai::DadosEditaveis(editaveis);
    // Fills the combo the first time the fields become editable with an empty list. Without the
    // count test, each call would rebuild the list and replace a region picked by hand with the
    // one in idRegiao.
    if (editaveis && cmbRegiao->count() == 0)
        MostraPai();
}

void TfrmCadEstado::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    // The "where 1 = 1" lets each optional filter below start with "and", whichever of them are
    // added.
    QRY.setSQL(QStringLiteral("select E.idEstado, E.sgEstado, E.nmEstado, E.flHomologado, E.idRegiao, R.nmRegiao"
                              " from tbgEstado E left join tbgRegiao R on R.idRegiao = E.idRegiao where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and E.idEstado = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        const int item = cmbLocalizaPor->currentIndex();
        // The abbreviation is compared for equality, so "SP" finds that state alone, while names
        // and regions match anywhere in the text: "orte" becomes the pattern %orte%. The order of
        // the tests follows the combo items added in the constructor, with the state name as the
        // fallback.
        QRY.addSQL(item == 1 ? QStringLiteral(" and E.sgEstado = :texto")
                   : item == 2 ? QStringLiteral(" and fnSemAcento(R.nmRegiao) like '%' || fnSemAcento(:texto) || '%'")
                               : QStringLiteral(" and fnSemAcento(E.nmEstado) like '%' || fnSemAcento(:texto) || '%'"));
        // Escaping is meant for LIKE patterns. In the equality test an added escape character
        // would count as part of the value, so the raw text is bound there.
        QRY.bind(QStringLiteral("texto"), item == 1 ? EdtTextoLocaliza->text() : db::EscapaLike(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by E.nmEstado"));
    // Outside a search the list stops at the first 100 states by name; a search returns all its
    // matches.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

void TfrmCadEstado::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("sgEstado"), QStringLiteral("Sigla"), 50, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmEstado"), QStringLiteral("Nome do Estado"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmRegiao"), QStringLiteral("Região"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, dbg, TBooleanColumn);
    dbg->refresh();
}

void TfrmCadEstado::SetInsert()
{
    SPI.setParam(QStringLiteral("nmEstado"), EdtNome->text());
    SPI.setParam(QStringLiteral("sgEstado"), edtSigla->text());
    SPI.setParam(QStringLiteral("flHomologado"), Homologa);
    // Takes the key from the combo and not from idRegiao, because picking an entry by hand does
    // not update idRegiao.
    SPI.setParam(QStringLiteral("idRegiao"), ui::CbbChaveEscolhida(cmbRegiao));
}

void TfrmCadEstado::SetUpdate()
{
    SPU.setParam(QStringLiteral("idEstado"), ChaveID);
    SPU.setParam(QStringLiteral("nmEstado"), EdtNome->text());
    SPU.setParam(QStringLiteral("sgEstado"), edtSigla->text());
    // Sends back the flag read by SetFields, so editing a state leaves its approval as it was; an
    // insert uses Homologa instead.
    SPU.setParam(QStringLiteral("flHomologado"), flHomologadoCarregado);
    SPU.setParam(QStringLiteral("idRegiao"), ui::CbbChaveEscolhida(cmbRegiao));
}

void TfrmCadEstado::SetDelete() { SPD.setParam(QStringLiteral("idEstado"), ChaveID); }

void TfrmCadEstado::SetKey() { ChaveID = SPI.param(QStringLiteral("idEstado")).toInt(); }

void TfrmCadEstado::SetFields()
{
    // Leaves fields and ChaveID untouched when there is no current row to read.
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idEstado")).asInteger();
    EdtNome->setText(QRY.fieldByName(QStringLiteral("nmEstado")).asString().trimmed());
    edtSigla->setText(QRY.fieldByName(QStringLiteral("sgEstado")).asString().trimmed());
    flHomologadoCarregado = QRY.fieldByName(QStringLiteral("flHomologado")).asBoolean();
    idRegiao = QRY.fieldByName(QStringLiteral("idRegiao")).asInteger();
    MostraPai();
}

void TfrmCadEstado::LimpaPai()
{
    idRegiao = 0;
    MostraPai();
}

// Rebuilds the region list and selects idRegiao. A hand-made choice in the combo is lost, as it is
// not kept in idRegiao. If the list ends up with nothing selected, for example because the region
// no longer exists, the first entry is taken so that the combo does not stay blank.
void TfrmCadEstado::MostraPai()
{
    ui::MontaCbbNaChave(cmbRegiao, QStringLiteral("select idRegiao, nmRegiao from tbgRegiao order by nmRegiao"),
                        QStringLiteral("idRegiao"), QStringLiteral("nmRegiao"),
                        QStringLiteral("-- Selecione uma Região --"), idRegiao);
    if (cmbRegiao->currentIndex() < 0)
        cmbRegiao->setCurrentIndex(0);
}

void TfrmCadEstado::Foco()
{
    edtSigla->setFocus();
    edtSigla->selectAll();
}
