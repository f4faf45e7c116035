/*
 * Registration screen for the operations in segOperacao, built on the steps of TfrmCad_SP. The
 * constructor declares the insert, update and delete procedures once, and the Set methods only
 * fill in their values before a run. MontaQry writes the query that feeds both the grid and the
 * edit fields, and SetFields copies the current row to the screen and keeps its key in ChaveID and
 * its system in idSistema. Closing the window runs the base step first and then
 * ReaplicaPermissoesDoUsuario.
 */
#include "admin/frmCadOperacao.h"
#include "admin/ListaMarcavel.h"
#include "admin/OperacoesDosGrupos.h"
#include "core/ui/ListaCadastro.h"
#include "core/DataGrid.h"
#include "core/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadOperacao);

TfrmCadOperacao::TfrmCadOperacao(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadOperacao"));
    setWindowTitle(QStringLiteral("Cadastro de Operações"));
    DefineTabela(QStringLiteral("segOperacao"), QStringLiteral("idOperacao"));
    DefineOperacoes(105012000);
    // The order of these items is tied to the colunas array in MontaQry, which is indexed by the
    // selected position; change both together.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Descrição"), QStringLiteral("Código"),
                              QStringLiteral("Sistema"), QStringLiteral("URL")});

    auto *f = new QFormLayout(tbsDados);
    cmbSistema = new QComboBox(tbsDados);
    cmbSistema->setObjectName(QStringLiteral("cmbSistema"));
    EdtCdOperacao = new TIntegerEdt(tbsDados);
    EdtCdOperacao->setObjectName(QStringLiteral("EdtCdOperacao"));
    EdtNmOperacao = new QLineEdit(tbsDados);
    EdtNmOperacao->setObjectName(QStringLiteral("EdtNmOperacao"));
    EdtNmOperacao->setMaxLength(250);
    EdtDsOperacao = new QLineEdit(tbsDados);
    EdtDsOperacao->setObjectName(QStringLiteral("EdtDsOperacao"));
    EdtDsOperacao->setMaxLength(250);
    EdtDsURL = new QLineEdit(tbsDados);
    EdtDsURL->setObjectName(QStringLiteral("EdtDsURL"));
    EdtDsURL->setMaxLength(150);
    f->addRow(QStringLiteral("Sistema"), cmbSistema);
    f->addRow(QStringLiteral("Código"), EdtCdOperacao);
    f->addRow(QStringLiteral("Nome"), EdtNmOperacao);
    f->addRow(QStringLiteral("Descrição"), EdtDsOperacao);
    f->addRow(QStringLiteral("URL"), EdtDsURL);

    // The fields common to insert and update. Their names must match those used in preenche, which
    // sets the values for both procedures.
    const QStringList campos{QStringLiteral("nmOperacao"), QStringLiteral("dsOperacao"), QStringLiteral("cdOperacao"),
                             QStringLiteral("dsURL"), QStringLiteral("idSistema")};
    SPI.setProcName(QStringLiteral("SPIsegOperacao2"));
    // Output on insert, where the procedure returns the new key for SetKey; on update the same
    // name is an input that selects the record.
    SPI.addParam(QStringLiteral("idOperacao"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("SPUsegOperacao2"));
    SPU.addParam(QStringLiteral("idOperacao"));
    for (const QString &c : campos) {
        SPI.addParam(c);
        SPU.addParam(c);
    }
    SPI.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDsegOperacao"));
    SPD.addParam(QStringLiteral("idOperacao")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadOperacao::FormClose(TCloseAction &Action)
{
    TfrmCad_SP::FormClose(Action);
    ReaplicaPermissoesDoUsuario();
}

void TfrmCadOperacao::MontaQry(bool PreencherCampos)
{
    QRY.clearParams();
    // Each value is selected under its column name for SetFields and under an alias for the grid.
    // The left join keeps operations that have no system, and "1 = 1" lets every later condition
    // start with "and".
    QRY.setSQL(QStringLiteral(
        " Select O.idOperacao, O.cdOperacao, O.nmOperacao, O.dsOperacao, O.dsURL, O.idSistema, S.nmSistema,"
        "        O.nmOperacao as Nome, O.cdOperacao as Codigo, S.nmSistema as Sistema,"
        "        O.dsOperacao as Descricao, O.dsURL as URL"
        " From segOperacao O left join segSistema S on S.idSistema = O.idSistema"
        " Where 1 = 1"));
    // One search column per item of cmbLocalizaPor. Código, at position 2, is blank because the
    // code is matched by equality below and not as text.
    static const char *const colunas[] = {"O.nmOperacao", "O.dsOperacao", "", "S.nmSistema", "O.dsURL"};
    // Keeps the index inside the array: with nothing selected, -1 becomes 0 and the search goes by
    // name.
    const int i = qBound(0, cmbLocalizaPor->currentIndex(), 4);
    if (GetOp() == TOperacao::l && i == 2) {
        int cd = 0;
        // Converts the typed text into cd, which is bound as an integer to compare with
        // cdOperacao.
        if (OperacoesDosGrupos::CodigoDaBusca(EdtTextoLocaliza->text(), cd)) {
            QRY.addSQL(QStringLiteral("   and O.cdOperacao = :cd"));
            QRY.bind(QStringLiteral("cd"), cd);
        } else {
            Local->MSG_OK(QStringLiteral("O valor digitado não é válido!"), true);
        }
    }
    ui::CompletaListaCadastro(*this, PreencherCampos, QStringLiteral("O.idOperacao"), QLatin1String(colunas[i]),
                              QStringLiteral("O.nmOperacao"), 100);
}

void TfrmCadOperacao::RetornaDados()
{
    // The list is rebuilt on each call, so systems registered meanwhile appear and items do not
    // pile up. idSistema must already hold the record's system.
    cmbSistema->clear();
    cmbSistema->addItem(QStringLiteral("-- Selecione o sistema --"), 0);
    auto q = Local->NovaQuery(QStringLiteral("select idSistema, nmSistema from segSistema order by nmSistema"));
    for (q->first(); !q->eof(); q->next())
        cmbSistema->addItem(q->field(1).asString().trimmed(), q->field(0).asInteger());
    // findData gives -1 when the system is no longer in the table, and the next line then falls
    // back to the prompt at index 0. An idSistema of zero goes to the prompt directly.
    const int i = idSistema > 0 ? cmbSistema->findData(idSistema) : 0;
    cmbSistema->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadOperacao::SetVisible()
{
    // Existing columns are removed first, since this method adds the whole set each time. The
    // first argument of each call is an alias from the SELECT in MontaQry, so renaming one means
    // renaming both.
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("Nome"), QStringLiteral("Nome"), 400, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 70, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Sistema"), QStringLiteral("Sistema"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("URL"), QStringLiteral("URL"), 150, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadOperacao::tbtGravaClick()
{
    // Index 0 is the prompt, whose stored value is 0; stopping here keeps that 0 from being sent
    // as idSistema.
    if (cmbSistema->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um sistema"), true);
        cmbSistema->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

// Shared by insert and update so that both send the same fields. The system sent is the id stored
// in the selected item, not its text.
static void preenche(db::StoredProc &sp, const TfrmCadOperacao *f)
{
    sp.setParam(QStringLiteral("nmOperacao"), f->EdtNmOperacao->text());
    sp.setParam(QStringLiteral("dsOperacao"), f->EdtDsOperacao->text());
    sp.setParam(QStringLiteral("cdOperacao"), f->EdtCdOperacao->Valor());
    sp.setParam(QStringLiteral("dsURL"), f->EdtDsURL->text());
    sp.setParam(QStringLiteral("idSistema"), f->cmbSistema->currentData().toInt());
}

void TfrmCadOperacao::SetInsert() { preenche(SPI, this); }

void TfrmCadOperacao::SetUpdate()
{
    // preenche does not set the key, so it is set here; without it the update would not know which
    // record to change.
    SPU.setParam(QStringLiteral("idOperacao"), ChaveID);
    preenche(SPU, this);
}

void TfrmCadOperacao::SetDelete() { SPD.setParam(QStringLiteral("idOperacao"), ChaveID); }
// The new key exists only after SPI has run, so this must be called after the insert and before
// anything that uses ChaveID.
void TfrmCadOperacao::SetKey() { ChaveID = SPI.param(QStringLiteral("idOperacao")).toInt(); }

void TfrmCadOperacao::SetFields()
{
    // With no row there is nothing to copy, and the fields, ChaveID and idSistema keep their
    // earlier values.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idOperacao")).asInteger();
    EdtNmOperacao->setText(QRY.fieldByName(QStringLiteral("nmOperacao")).asString().trimmed());
    EdtDsOperacao->setText(QRY.fieldByName(QStringLiteral("dsOperacao")).asString().trimmed());
    EdtDsURL->setText(QRY.fieldByName(QStringLiteral("dsURL")).asString().trimmed());
    EdtCdOperacao->setValor(QRY.fieldByName(QStringLiteral("cdOperacao")).asInteger());
    // Set before RetornaDados, which uses it to select the system in the rebuilt list.
    idSistema = QRY.fieldByName(QStringLiteral("idSistema")).asInteger();
    RetornaDados();
}

void TfrmCadOperacao::Foco() { cmbSistema->setFocus(); }
