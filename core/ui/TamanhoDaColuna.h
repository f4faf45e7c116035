#pragma once
#include <QString>

class QLineEdit;

namespace ui {

// The longest text a character column takes (0 when the column has no limit or is unknown); read once
// per table from the catalogue.
int TamanhoDaColuna(const QString &tabela, const QString &coluna);

// The edit takes no more characters than its column holds, so a long text stops in the field instead
// of failing at the server.
void LimitaPelaColuna(QLineEdit *edit, const QString &tabela, const QString &coluna);

} // namespace ui
