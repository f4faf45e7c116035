/*
 * Maintains departments, each with a name and an optional responsible user picked from a combo.
 * RetornaDados loads the users into the combo, and SetFields later selects the one stored in the
 * current row, so the list has to be there first. Reading goes through a joined query with display
 * aliases, whereas writing goes through stored procedures that take the plain column names.
 * ChaveID carries the key from the loaded or newly inserted row to the update and delete calls.
 */
#include "registries/frmCadDepartamento.h"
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

QV_REGISTRA_TELA(TfrmCadDepartamento);

TfrmCadDepartamento::TfrmCadDepartamento(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadDepartamento"));
    setWindowTitle(QStringLiteral("Departamentos"));
    DefineTabela(QStringLiteral("tbgDepartamento"), QStringLiteral("idDepartamento"));
    // Each tag number is kept in a member and also attached to its button; changing it here keeps
    // the two in step.
    TagInclui = 102032101;
    TagAltera = 102032102;
    TagExclui = 102032105;
    SetTag(tbtInclui, TagInclui);
    SetTag(tbtAltera, TagAltera);
    SetTag(tbtExclui, TagExclui);
    cmbLocalizaPor->addItems({QStringLiteral("Departamento"), QStringLiteral("Responsável")});
    auto *f = new QFormLayout(tbsDados);
    edtNome = new QLineEdit(tbsDados);
    edtNome->setMaxLength(250);
    // The cursor is saved and put back because setText moves it to the end, which would make
    // editing in the middle of a name impossible. No recursion follows, since setText does not
    // emit textEdited.
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int c = edtNome->cursorPosition();
        edtNome->setText(t.toUpper());
        edtNome->setCursorPosition(c);
    });
    cmbResponsavel = new QComboBox(tbsDados);
    f->addRow(QStringLiteral("Nome*"), edtNome);
    f->addRow(QStringLiteral("Responsável"), cmbResponsavel);
    // The key is an output for SPI, read later by SetKey, and an input for SPU; the remaining
    // parameters are the same for both.
    for (auto *sp : {&SPI, &SPU})
        sp->addParam(QStringLiteral("idDepartamento"), sp == &SPI ? db::ParamDir::Out : db::ParamDir::In)
            .addParam(QStringLiteral("nmDepartamento")).addParam(QStringLiteral("idResponsavel"))
            .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPI.setProcName(QStringLiteral("SPItbgDepartamento"));
    SPU.setProcName(QStringLiteral("SPUtbgDepartamento"));
    SPD.setProcName(QStringLiteral("SPDtbgDepartamento"));
    SPD.addParam(QStringLiteral("idDepartamento")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadDepartamento::RetornaDados()
{
    db::Query q;
    // The inner join drops users that have no person row, while the left join keeps users without
    // a branch. For those, coalesce supplies an empty string, because concatenating a null would
    // turn the whole label into null; the label then reads like "LOGIN - NAME , " with nothing
    // after the comma.
    q.setSQL(QStringLiteral("select U.idPessoa as idUsuario, trim(U.nmLogin) || ' - ' || trim(P.nmPessoa) || ' , '"
                            " || trim(coalesce(F.nmFilial, '')) as ds from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                            " left join tbgFilial F on F.idFilial = U.idFilial where U.flAtivo order by U.nmLogin"));
    ui::MontaCbbNaChave(cmbResponsavel, q, QStringLiteral("idUsuario"), QStringLiteral("ds"),
                        QStringLiteral("- SEM USUÁRIO RESPONSÁVEL -"), 0);
}

void TfrmCadDepartamento::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // The left join keeps departments that have no responsible person, and coalesce gives them a
    // fixed label. The aliases are what the grid and SetFields read, but searching and sorting use
    // D. and P. columns, because a where clause cannot refer to a select alias. The result carries
    // idResponsavel as well, so that the combo can be positioned by key and not by name.
    ui::MontaListaCadastro(QRY, QStringLiteral("select D.idDepartamento, D.idResponsavel, D.nmDepartamento as \"Departamento\","
                                               " coalesce(P.nmPessoa, 'SEM RESPPONSÁVEL') as \"Responsável\""
                                               " from tbgDepartamento D left join tbgPessoa P on P.idPessoa = D.idResponsavel"
                                               " where 1 = 1"),
                           QStringLiteral("D.idDepartamento"), ChaveID, op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                           cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral("P.nmPessoa") : QStringLiteral("D.nmDepartamento"),
                           EdtTextoLocaliza->text(), op == TOperacao::l, QStringLiteral("D.nmDepartamento"), 50);
}

void TfrmCadDepartamento::SetVisible()
{
    dbg->clearColumns();
    // Field names must match the quoted aliases in MontaQry, accents included; renaming one there
    // means renaming it here.
    ui::AdicionaColuna(QStringLiteral("Departamento"), QStringLiteral("Departamento"), 300, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("Responsável"), QStringLiteral("Responsável"), 200, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadDepartamento::SetInsert()
{
    SPI.setParam(QStringLiteral("nmDepartamento"), edtNome->text().trimmed());
    // The chosen key passes through RetornaNulo and not straight into the parameter, since a
    // department may have no responsible user, as the left join in MontaQry allows for.
    SPI.setParam(QStringLiteral("idResponsavel"), TGeral::RetornaNulo(ui::CbbChaveEscolhida(cmbResponsavel)));
}

void TfrmCadDepartamento::SetUpdate()
{
    SPU.setParam(QStringLiteral("idDepartamento"), ChaveID);
    SPU.setParam(QStringLiteral("nmDepartamento"), edtNome->text());
    SPU.setParam(QStringLiteral("idResponsavel"), TGeral::RetornaNulo(ui::CbbChaveEscolhida(cmbResponsavel)));
}

void TfrmCadDepartamento::SetDelete() { SPD.setParam(QStringLiteral("idDepartamento"), ChaveID); }
// Valid after SPI has run: takes the generated id so that the screen can go on working with the
// new row.
void TfrmCadDepartamento::SetKey() { ChaveID = SPI.param(QStringLiteral("idDepartamento")).toInt(); }

void TfrmCadDepartamento::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idDepartamento")).asInteger();
    // The name is read by its alias because the query does not return a column called
    // nmDepartamento.
    edtNome->setText(QRY.fieldByName(QStringLiteral("Departamento")).asString().trimmed());
    ui::PosicionaCbb(cmbResponsavel, QRY.fieldByName(QStringLiteral("idResponsavel")).asInteger());
}

void TfrmCadDepartamento::Foco() { edtNome->setFocus(); }
