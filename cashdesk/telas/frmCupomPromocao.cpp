/*
 * Looks up plan contracts and shows the promotion coupons of the chosen one, without any editing.
 * MontaQry prepares the search in QRY, SetKey takes the contract number from the current row, and
 * SetFields shows the holder and reads the coupons with a second query. The grid row must be
 * synchronised with QRY before the key or the fields are read, since both come from QRY's current
 * record.
 */
#include "cashdesk/telas/frmCupomPromocao.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/DataGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmCupomPromocao::TfrmCupomPromocao(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCupomPromocao"));
    setWindowTitle(QStringLiteral("Cupons Promoção"));
    // The positions matter: MontaQry switches on the index, with 0 for contract, 1 for name and
    // the rest for CPF.
    cmbLocalizaPor->addItems({QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("CPF")});
    AdicionaColunaGrade(QStringLiteral("Titular"), QStringLiteral("Titular"), 300);
    AdicionaColunaGrade(QStringLiteral("CPF"), QStringLiteral("CPF"), 120);

    auto *form = FormularioDados();
    lblNmTitular = new QLabel(tbsDados);
    lblNmTitular->setObjectName(QStringLiteral("lblNmTitular"));
    lblCdCpf = new QLabel(tbsDados);
    lblCdCpf->setObjectName(QStringLiteral("lblCdCpf"));
    form->addRow(QStringLiteral("Titular"), lblNmTitular);
    form->addRow(QStringLiteral("CPF"), lblCdCpf);
    lvCupom = new QTreeWidget(tbsDados);
    lvCupom->setObjectName(QStringLiteral("lvCupom"));
    lvCupom->setRootIsDecorated(false);
    lvCupom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCupom->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Tipo"), QStringLiteral("Numero da sorte")});
    form->addRow(QStringLiteral("Cupons"), lvCupom);
}

void TfrmCupomPromocao::FormShow()
{
    TfrmCad_SP::FormShow();
    // Nothing here is included, altered or deleted.
    ToolBar1->setVisible(false);
}

// Only prepares QRY and does not open it; the flag passed in is ignored. A search text counts only
// in the operation TOperacao::l; otherwise, or with a blank text, the query has no filter beyond
// the natural person test.
void TfrmCupomPromocao::MontaQry(bool)
{
    // The CPF comes from tbgPessoaFisica and falls back to tbgPessoa when null. A null
    // flPessoaFisica counts as true, but the inner join still demands a row in tbgPessoaFisica.
    QString sql = QStringLiteral(
        "select CO.cdContrato, PE.nmPessoa as \"Titular\", coalesce(PF.cdCPF, PE.cdCPF) as \"CPF\""
        "  from cntContrato CO"
        "  join tbgPessoa PE on PE.idPessoa = CO.idPessoa"
        "  join tbgPessoaFisica PF on PF.idPessoa = PE.idPessoa"
        " where coalesce(PE.flPessoaFisica, true)");
    QVariantMap params;
    const QString texto = EdtTextoLocaliza->text().trimmed();
    if (GetOp() == TOperacao::l && !texto.isEmpty()) {
        switch (cmbLocalizaPor->currentIndex()) {
        case 0: {
            // A text that is no number finds nothing.
            bool ok = false;
            const int n = texto.toInt(&ok);
            sql += QStringLiteral(" and CO.cdContrato = :numero");
            params.insert(QStringLiteral("numero"), ok ? n : -1);
            break;
        }
        case 1:
            // Finds the text anywhere in the name, ignoring case: "silva" finds "Maria SILVA
            // Souza".
            sql += QStringLiteral(" and PE.nmPessoa ilike '%' || :texto || '%'");
            params.insert(QStringLiteral("texto"), db::EscapaLike(texto));
            break;
        default: {
            QString cpf = texto;
            // Punctuation is dropped before an exact comparison: "123.456.789-09" is searched as
            // "12345678909", so the stored number must be digits alone to match.
            cpf.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            sql += QStringLiteral(" and coalesce(PF.cdCPF, PE.cdCPF) = :texto");
            params.insert(QStringLiteral("texto"), cpf);
            break;
        }
        }
    }
    // Caps the result at 50 rows, after the filters. With no order by, which 50 appear is up to
    // the database.
    sql += QStringLiteral(" limit 50");
    // Parameters of the previous search go first, as the new text may not contain their names: a
    // search by name has :texto but no :numero.
    QRY.clearParams();
    QRY.setSQL(sql);
    QRY.bind(params);
}

// The key is the contract number, not the person, so a holder with two contracts has two separate
// entries. An empty result gives 0.
void TfrmCupomPromocao::SetKey()
{
    ChaveID = QRY.isEmpty() ? 0 : QRY.fieldByName(QStringLiteral("cdContrato")).asString().trimmed().toInt();
}

void TfrmCupomPromocao::dbgDblClick()
{
    if (QRY.isEmpty())
        return;
    // Brings QRY to the row clicked before SetKey reads it; in the other order the key could
    // belong to the previous row. The base handler runs last, with the key ready.
    dbg->syncCurrentRow();
    SetKey();
    TfrmCad_SP::dbgDblClick();
}

void TfrmCupomPromocao::tbsDadosShow()
{
    TfrmCad_SP::tbsDadosShow();
    // Has to follow the base call so that the page ends up enabled whatever state the base leaves
    // it in.
    tbsDados->setEnabled(true);
}

void TfrmCupomPromocao::SetFields()
{
    // Cleared before the empty test, so coupons of an earlier contract do not remain when nothing
    // is found.
    lvCupom->clear();
    if (QRY.isEmpty())
        return;
    lblNmTitular->setText(QRY.fieldByName(QStringLiteral("Titular")).asString().trimmed());
    lblCdCpf->setText(QRY.fieldByName(QStringLiteral("CPF")).asString().trimmed());
    // A query of its own keeps QRY on the contract being shown while the coupons are walked.
    db::Query q;
    q.setSQL(QStringLiteral(
        "select CP.idCupom, CP.cdBaixa as Referente, CP.nnCupom as Cupom, TC.dsTipo as Tipo"
        "  from promoCPCupom CP join promoCPTipoCupom TC on TC.idTipoCupom = CP.idTipoCupom"
        " where CP.cdContrato = :contrato order by CP.idCupom"));
    q.bind(QStringLiteral("contrato"), QRY.fieldByName(QStringLiteral("cdContrato")).asInteger());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QTreeWidgetItem(lvCupom);
        item->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idCupom")).asInteger());
        item->setText(0, q.fieldByName(QStringLiteral("Referente")).asString().trimmed());
        item->setText(1, q.fieldByName(QStringLiteral("Tipo")).asString().trimmed());
        item->setText(2, q.fieldByName(QStringLiteral("Cupom")).asString().trimmed());
    }
}
