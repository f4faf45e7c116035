#pragma once
#include <QString>

// The levels of the address tree that the hygiene tools work on.
enum class NivelEndereco { Logradouro, Bairro, Cidade, Estado };

// Level name as the database procedures know it ("LOGRADOURO", "BAIRRO", "CIDADE", "ESTADO").
inline QString NomeDoNivel(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro: return QStringLiteral("LOGRADOURO");
    case NivelEndereco::Bairro: return QStringLiteral("BAIRRO");
    case NivelEndereco::Cidade: return QStringLiteral("CIDADE");
    case NivelEndereco::Estado: return QStringLiteral("ESTADO");
    }
    return QString();
}
