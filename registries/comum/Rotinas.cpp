#include "registries/comum/Rotinas.h"
#include "core/db/SqlText.h"

#include <QStringList>

namespace registros {

QString idsParaTexto(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return s.join(QStringLiteral(", "));
}

QString idsParaArray(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

QList<int> textoParaIds(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            out << id;
    }
    return out;
}

} // namespace registros

#include "core/Local.h"
#include "core/db/Query.h"
#include <QComboBox>

namespace registros {

void montaCombo(QComboBox *cbb, db::Query &q, const QString &campoChave, const QString &campoTexto,
                const QString &textoPadrao, int chave)
{
    Local->MontaCbb(textoPadrao, campoChave, campoTexto, cbb, &q, true);
    posicionaCombo(cbb, chave);
}

void posicionaCombo(QComboBox *cbb, int chave)
{
    const bool temPrompt = cbb->count() > 0 && cbb->itemData(0).toInt() == 0;
    int idx = chave > 0 ? cbb->findData(chave) : -1;
    if (idx < 0)
        idx = temPrompt ? 0 : -1;
    cbb->setCurrentIndex(idx);
}

int chaveCombo(const QComboBox *cbb)
{
    return cbb->currentIndex() < 0 ? 0 : cbb->currentData().toInt();
}

} // namespace registros

#include "core/Telas.h"
#include "core/frmCad_SP.h"

namespace registros {

int abrePicker(const QString &classe, QWidget *origem, bool consulta)
{
    QWidget *w = Telas::cria(classe);
    if (!w) {
        Local->MSG_OK(QStringLiteral("A tela %1 não está disponível nesta versão.").arg(classe), true);
        return 0;
    }
    const QPoint p = origem ? origem->mapToGlobal(QPoint(25, 25)) : QPoint(25, 25);
    Local->Coringa.clear();
    if (Local->MostraFormSP(w, true, consulta, p.x(), p.y()) != 1)
        return 0;
    return Local->Coringa.toInt();
}

} // namespace registros

namespace registros {

void montaLista(db::Query &q, const QString &select, const QString &colunaChave, int chave, bool soChave,
                const QString &colunaBusca, const QString &texto, bool buscando, const QString &ordem, int limite)
{
    q.close();
    q.clearParams();
    q.setSQL(select);
    if (soChave) {
        q.addSQL(QStringLiteral(" and %1 = :chave").arg(colunaChave));
        q.bind(QStringLiteral("chave"), chave);
    }
    if (buscando && !colunaBusca.isEmpty()) {
        q.addSQL(QStringLiteral(" and %1 ilike '%' || :texto || '%'").arg(colunaBusca));
        q.bind(QStringLiteral("texto"), db::EscapaLike(texto.trimmed()));
    }
    q.addSQL(QStringLiteral(" order by ") + ordem);
    if (!buscando && limite > 0)
        q.addSQL(QStringLiteral(" limit %1").arg(limite));
}

} // namespace registros

#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace registros {

void encheLista(QListWidget *l, db::Query &q, const QString &campoChave, const QString &campoTexto, bool marcado)
{
    const QSignalBlocker b(l);
    l->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(campoTexto).asString().trimmed(), l);
        it->setData(Qt::UserRole, q.fieldByName(campoChave).asInteger());
        it->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> marcadosLista(const QListWidget *l)
{
    QList<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
}

QList<QTreeWidgetItem *> marcadosArvore(const QTreeWidget *l)
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << l->topLevelItem(i);
    return out;
}

} // namespace registros
