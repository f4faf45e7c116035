#include "reports/telas/TelaDoCaixa.h"

#include "core/Geral.h"
#include "core/db/Query.h"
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

void MarcaLista(QListWidget *clb, bool marcado)
{
    const QSignalBlocker b(clb);
    for (int i = 0; i < clb->count(); ++i)
        clb->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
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
