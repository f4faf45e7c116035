/*
 * Looks up how long a text a column takes and carries that limit to line edits. The catalogue is
 * read once per table into a cache that lasts as long as the program; LimitaPelaColuna sets the
 * limit on an edit, and AvisaNoLimite makes edits show a tooltip when their limit refuses input.
 */
#include "core/ui/TamanhoDaColuna.h"
#include "core/db/Query.h"

#include <QHash>
#include <QLineEdit>
#include <QToolTip>

#include <exception>

namespace ui {

QHash<QString, int> TamanhosDasColunas(const QString &tabela)
{
    static QHash<QString, QHash<QString, int>> cache;
    const QString chave = tabela.toLower();
    const auto it = cache.constFind(chave);
    if (it != cache.cend())
        return *it;
    QHash<QString, int> t;
    db::Query q;
    q.setSQL(QStringLiteral("select lower(column_name::text) as coluna, character_maximum_length as tamanho"
                            "  from information_schema.columns where table_name = :tabela"
                            "   and table_schema = any(current_schemas(false)) and character_maximum_length is not null"));
    q.bind(QStringLiteral("tabela"), chave);
    q.open();
    for (q.first(); !q.eof(); q.next())
        t.insert(q.fieldByName(QStringLiteral("coluna")).asString(), q.fieldByName(QStringLiteral("tamanho")).asInteger());
    // Stored only after the whole read: a query that throws leaves nothing cached, so the next
    // call tries again.
    cache.insert(chave, t);
    return t;
}

int TamanhoDaColuna(const QString &tabela, const QString &coluna)
{
    try {
        return TamanhosDasColunas(tabela).value(coluna.toLower(), 0);
    } catch (const std::exception &) {
        return 0;   // no database at hand: no limit known
    }
}

void LimitaPelaColuna(QLineEdit *edit, const QString &tabela, const QString &coluna)
{
    // Zero means no known limit and must not reach setMaxLength, which would then refuse all
    // typing.
    const int n = TamanhoDaColuna(tabela, coluna);
    if (edit && n > 0)
        edit->setMaxLength(n);
}

QString TextoDoLimite(int limite)
{
    return QStringLiteral("Este campo aceita no máximo %1 caracteres.").arg(limite);
}

void AvisaNoLimite(QWidget *raiz)
{
    for (QLineEdit *e : raiz->findChildren<QLineEdit *>()) {
        // The property marks edits already connected, so a second call adds no second notice.
        if (e->property("qvAvisaNoLimite").toBool())
            continue;
        e->setProperty("qvAvisaNoLimite", true);
        // inputRejected also fires when a validator refuses a character, hence the length test
        // before the notice.
        QObject::connect(e, &QLineEdit::inputRejected, e, [e] {
            if (!e->inputMask().isEmpty() || e->text().size() < e->maxLength())
                return;
            QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())), TextoDoLimite(e->maxLength()), e);
        });
    }
}

} // namespace ui
