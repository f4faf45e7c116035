#include "reports/telas/TelaDoCaixa.h"

#include "core/Geral.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace caixa {

QDate DiaDoServidor(const TGeral &contexto)
{
    return contexto.dtServidor.isValid() ? contexto.dtServidor.date() : contexto.DataServidor().date();
}

LimitesDoPeriodo IniciaPeriodo(const TSessaoUsuario &sessao, const QDate &hoje, QLineEdit *ini, QLineEdit *fim, bool &ligado)
{
    const LimitesDoPeriodo l = LimitesDoPeriodo::DaSessao(sessao);
    if (l.limitado()) {
        fim->setEnabled(false);
        if (!ligado)
            QObject::connect(ini, &QLineEdit::textChanged, fim, [ini, fim, l] {
                const QString texto = FimDoUsuarioLimitado(ini->text(), l);
                if (!texto.isEmpty())
                    fim->setText(texto);
            });
        ligado = true;
    }
    ini->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    if (!l.limitado())
        fim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    ini->setFocus();
    return l;
}

QList<int> FiliaisDaVisibilidade(int idUsuario, int idFilialUsuario)
{
    db::Query q;
    q.setSQL(QStringLiteral("select distinct V.idFilial from segVisibilidadeFilial V"
                            " join tbgFilial FI on FI.idFilial = V.idFilial where V.idUsuario = :u"));
    q.bind(QStringLiteral("u"), idUsuario);
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    if (r.isEmpty())
        r << idFilialUsuario;
    return r;
}

void PreencheLista(QListWidget *clb, const QString &sql, const QVariantMap &params)
{
    const QSignalBlocker b(clb);
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clb, &q, true, true);
}

void PreencheCombo(QComboBox *cbb, const QString &todos, const QString &sql, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    ui::MontaCbb(todos, QStringLiteral("id"), QStringLiteral("nm"), cbb, &q, true);
}

namespace {

const QString kSqlFiliaisDoCaixa = QStringLiteral(
    "select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
    " where (:fa = 0 or F.idFilialAdministrativa = :fa) and (:reg = 0 or F.idRegional = :reg)"
    " and F.idFilial = any (cast(:vis as integer[])) order by 2");

QVariantMap LugaresDoCaixa(const QList<int> &vis, int fa, int reg)
{
    return {{QStringLiteral("vis"), db::ArrayDeChaves(vis)}, {QStringLiteral("fa"), fa}, {QStringLiteral("reg"), reg}};
}

} // namespace

void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const QList<int> &vis, int reg)
{
    PreencheCombo(cbb, todos,
                  QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm"
                                 " from tbgFilialAdministrativa F where not F.flDesativada"
                                 " and (:reg = 0 or F.idRegional = :reg)"
                                 " and F.idFilialAdministrativa in (select FI.idFilialAdministrativa from tbgFilial FI"
                                 "   where FI.idFilial = any (cast(:vis as integer[]))) order by 2"),
                  LugaresDoCaixa(vis, 0, reg));
}

void PreencheRegionais(QComboBox *cbb, const QList<int> &vis)
{
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS REGIONAIS --"),
                  QStringLiteral("select R.idRegional as id, trim(R.nmRegional) as nm from tbgRegional R where not R.flDesativada"
                                 " and R.idRegional in (select FI.idRegional from tbgFilial FI"
                                 "   where FI.idFilial = any (cast(:vis as integer[]))) order by 2"),
                  LugaresDoCaixa(vis, 0, 0));
}

void PreencheFiliais(QComboBox *cbb, const QList<int> &vis, int fa)
{
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS FILIAIS --"), kSqlFiliaisDoCaixa, LugaresDoCaixa(vis, fa, 0));
}

void PreencheFiliais(QListWidget *clb, const QList<int> &vis, int fa, int reg)
{
    PreencheLista(clb, kSqlFiliaisDoCaixa, LugaresDoCaixa(vis, fa, reg));
}

void PreencheCidades(QComboBox *cbb)
{
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS CIDADES --"),
                  QStringLiteral("select C.idCidade as id, trim(C.nmCidade) || ' - ' || E.sgEstado as nm"
                                 " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado order by C.nmCidade, E.sgEstado"));
}

QList<ItemMarcado> ItensDaLista(const QListWidget *clb)
{
    QList<ItemMarcado> r;
    for (int i = 0; i < clb->count(); ++i) {
        const QListWidgetItem *it = clb->item(i);
        r.append({it->data(Qt::UserRole).toInt(), it->text(), it->checkState() == Qt::Checked});
    }
    return r;
}

} // namespace caixa
