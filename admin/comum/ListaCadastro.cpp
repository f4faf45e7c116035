/*
 * Appends the key or search condition, the order and the row limit to a registration screen's list
 * query, whose SQL must already contain a WHERE clause.
 */
#include "admin/comum/ListaCadastro.h"
#include "core/frmCad_SP.h"
#include "core/db/SqlText.h"

#include <QLineEdit>

void CompletaListaCadastro(TfrmCad_SP &frm, bool PreencherCampos, const QString &colunaChave,
                           const QString &colunaBusca, const QString &ordem, int limite)
{
    const TOperacao op = frm.GetOp();
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        // Column names and order go into the SQL as text, so they must be fixed names from the
        // code; the key and the typed text are bound.
        frm.QRY.addSQL(QStringLiteral("   and %1 = :chaveID").arg(colunaChave));
        frm.QRY.bind(QStringLiteral("chaveID"), frm.ChaveID);
    }
    if (op == TOperacao::l && !colunaBusca.isEmpty()) {
        frm.QRY.addSQL(QStringLiteral("   and %1 ilike :textoBusca").arg(colunaBusca));
        frm.QRY.bind(QStringLiteral("textoBusca"), db::LikeContem(frm.EdtTextoLocaliza->text()));
    }
    frm.QRY.addSQL(QStringLiteral(" Order by ") + ordem);
    if (op != TOperacao::l)
        frm.QRY.addSQL(QStringLiteral(" limit %1").arg(limite));
}
