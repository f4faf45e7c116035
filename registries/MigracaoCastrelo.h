#pragma once
#include "registries/NivelEndereco.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Query; }

// Linking of the places of one Castrelo town database to the group's address tree.  The town
// databases are schemas of the main database; the schema is always one of the fixed list below,
// chosen by its position, never a typed text.
class MigracaoCastrelo {
public:
    // Combo texts, in order ("Daduduro" first) and the schema of each.
    static QStringList Bancos();
    static QString Esquema(int indiceBanco);   // throws std::out_of_range outside the list

    explicit MigracaoCastrelo(int indiceBanco);
    const QString &BancoDeDados() const { return m_esquema; }

    // Source rows not yet mapped, of the chosen parent source key (ignored for states):
    // columns "chave" and "nome".
    void AbreFonte(db::Query &q, NivelEndereco nivel, int chavePai) const;
    // Mapped source parents offered as filters: states (for cities), cities as "UF - Cidade" (for
    // neighbourhoods and streets), neighbourhoods of a source city (for streets).
    void AbreEstadosMigrados(db::Query &q) const;
    void AbreCidadesMigradas(db::Query &q) const;
    void AbreBairrosMigrados(db::Query &q, int cdCidade) const;

    // Maps the ticked source rows to an existing group row (one procedure call).
    void MigrarExistente(NivelEndereco nivel, const QList<int> &chaves, int idDestino) const;
    // Creates one group row named `nome` under the group row to which the source parent is mapped and
    // maps every ticked row to it, in one transaction; returns the new id. States are never created.
    int ImportarNovo(NivelEndereco nivel, const QList<int> &chaves, const QString &nome, int chavePaiFonte,
                     const QString &login) const;

private:
    QString t(const char *tabela) const { return m_esquema + QLatin1Char('.') + QLatin1String(tabela); }
    QString m_esquema;
};
