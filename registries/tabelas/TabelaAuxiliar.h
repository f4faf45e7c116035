#pragma once
#include <QString>

// A lookup table with a name that must be unique without regard to letter case or accents.
struct TTabelaAuxiliar {
    QString Tabela;
    QString Chave;
    QString Nome;
    bool ExcluiProprio = false;   // the row being altered does not count against itself
    bool AparaNome = false;       // the name is trimmed before saving and comparing
    QString MsgVazio;
    QString MsgInclui;
    QString MsgAltera;

    static const TTabelaAuxiliar &EstadoCivil();
    static const TTabelaAuxiliar &Profissao();
    static const TTabelaAuxiliar &Religiao();
    static const TTabelaAuxiliar &Parentesco();

    // Duplicate-name check of include (incluindo) or alter mode: the message to show, empty when the name may
    // be saved. nmCarregado is the name the row had when loaded; idChave the row altered.
    QString ExisteIgual(bool incluindo, const QString &nmDigitado, const QString &nmCarregado, int idChave) const;
    // The full save check: duplicate first, then the empty name.
    QString ValidaGravacao(bool incluindo, const QString &nmDigitado, const QString &nmCarregado, int idChave) const;
};
