#pragma once
#include <QString>

class QLineEdit;
class QWidget;

#include <QHash>

namespace ui {

// The longest text of each character column of a table (lower-case names), read once per table from
// the catalogue; a failed read throws.
QHash<QString, int> TamanhosDasColunas(const QString &tabela);

// The longest text a character column takes (0 when the column has no limit or is unknown); read once
// per table from the catalogue.
int TamanhoDaColuna(const QString &tabela, const QString &coluna);

// The edit takes no more characters than its column holds, so a long text stops in the field instead
// of failing at the server.
void LimitaPelaColuna(QLineEdit *edit, const QString &tabela, const QString &coluna);

// Every edit under `raiz` says so beside itself when a typed or pasted text reaches its length limit,
// instead of stopping without a word. Edits with an input mask are left alone: they stop where the mask
// ends. Safe to call again on the same window.
void AvisaNoLimite(QWidget *raiz);
// The words of that notice.
QString TextoDoLimite(int limite);

} // namespace ui
