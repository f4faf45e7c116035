/*
 * Appends the closing clauses to a list query in the order SQL demands: conditions, then order,
 * then limit. The three entry points meet in the first function; one prepares a fresh SELECT
 * before it, the other takes the arguments from a screen. Opening the query is left to the caller.
 */
#include "core/ui/ListaCadastro.h"
#include "core/frmCad_SP.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QLineEdit>

namespace ui {

void CompletaListaCadastro(db::Query &q, const QString &colunaChave, int chave, bool soChave,
                           const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem,
                           int limite)
{
    if (soChave) {
        // The clause starts with "and", so the text before it must already hold a condition. The
        // column name goes into the text, the key as a bound value.
        q.addSQL(QStringLiteral(" and %1 = :chave").arg(colunaChave));
        q.bind(QStringLiteral("chave"), chave);
    }
    if (buscando && !colunaBusca.isEmpty()) {
        q.addSQL(QStringLiteral(" and %1 ilike :texto").arg(colunaBusca));
        q.bind(QStringLiteral("texto"), db::LikeContem(texto.trimmed()));
    }
    q.addSQL(QStringLiteral(" order by ") + ordem);
    // A search is not limited, so it reaches every matching row.
    if (!buscando && limite > 0)
        q.addSQL(QStringLiteral(" limit %1").arg(limite));
}

void MontaListaCadastro(db::Query &q, const QString &select, const QString &colunaChave, int chave, bool soChave,
                        const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem,
                        int limite)
{
    q.close();
    q.clearParams();
    q.setSQL(select);
    CompletaListaCadastro(q, colunaChave, chave, soChave, colunaBusca, texto, buscando, ordem, limite);
}

void CompletaListaCadastro(TfrmCad_SP &frm, bool PreencherCampos, const QString &colunaChave,
                           const QString &colunaBusca, const QString &ordem, int limite)
{
    const TOperacao op = frm.GetOp();
    // With PreencherCampos set during a search, the key and the text conditions both apply.
    CompletaListaCadastro(frm.QRY, colunaChave, frm.ChaveID, op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                          colunaBusca, frm.EdtTextoLocaliza->text(), op == TOperacao::l, ordem, limite);
}

} // namespace ui
