#include "core/ui/TamanhoDaColuna.h"
#include "core/db/Query.h"

#include <QHash>
#include <QLineEdit>

#include <exception>

namespace ui {

int TamanhoDaColuna(const QString &tabela, const QString &coluna)
{
    static QHash<QString, QHash<QString, int>> tamanhosPorTabela;
    const QString chave = tabela.toLower();
    auto it = tamanhosPorTabela.find(chave);
    if (it == tamanhosPorTabela.end()) {
        QHash<QString, int> t;
        db::Query q;
        q.setSQL(QStringLiteral("select lower(column_name::text) as coluna, character_maximum_length as tamanho"
                                "  from information_schema.columns where table_name = :tabela"
                                "   and table_schema = any(current_schemas(false)) and character_maximum_length is not null"));
        q.bind(QStringLiteral("tabela"), chave);
        try {
            q.open();
        } catch (const std::exception &) {
            return 0;   // no database at hand: no limit known
        }
        for (q.first(); !q.eof(); q.next())
            t.insert(q.fieldByName(QStringLiteral("coluna")).asString(), q.fieldByName(QStringLiteral("tamanho")).asInteger());
        it = tamanhosPorTabela.insert(chave, t);
    }
    return it->value(coluna.toLower(), 0);
}

void LimitaPelaColuna(QLineEdit *edit, const QString &tabela, const QString &coluna)
{
    const int n = TamanhoDaColuna(tabela, coluna);
    if (edit && n > 0)
        edit->setMaxLength(n);
}

} // namespace ui
