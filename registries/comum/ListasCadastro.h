#pragma once
#include <QString>
#include <QVariantMap>

class QComboBox;

// Fills the choice lists of the registry windows.
class TListasCadastro {
public:
    // One item per row (trimmed text, key as item data) after an optional first item of key 0; selects the
    // item of key idSelecionar, or the first one when that key is below 1 (a key not listed selects nothing).
    static void Preenche(QComboBox *cbb, const QString &sql, const QString &campoChave, const QString &campoTexto,
                         const QString &textoPadrao, int idSelecionar, const QVariantMap &params = {});
    // The key of the chosen item; 0 for the first item or when nothing is chosen.
    static int Chave(const QComboBox *cbb);
};
