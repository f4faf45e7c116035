#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Query;
}

// Row versions (PostgreSQL's xmin) of a registry screen's main table. They are read in the same
// snapshot as the list, the record loaded for alteration keeps its own, and the save checks it on the
// server (row locked until the save's transaction ends) before it writes.
class TVersaoRegistro {
public:
    // The table and its key column, as the list query names it; empty: no version is kept.
    void Define(const QString &tabela, const QString &chave);
    bool Definida() const { return !m_tabela.isEmpty(); }
    const QString &Tabela() const { return m_tabela; }
    const QString &Chave() const { return m_chave; }

    // Runs abre (which opens the list) and reads the versions of its rows in one snapshot.
    void LeLista(db::Query &lista, const std::function<void()> &abre);
    // The record loaded for alteration: its version is the one read with the list.
    void Guarda(int chave);
    // After a save: the next alteration loads the record again.
    void Esquece();
    // Inside the save's transaction: true when the row is as it was loaded (and now locked);
    // false when it changed, vanished or was never read, or when the server refused the check (the
    // table not kept by this screen, no permission): then `motivo` gets the server's reason.
    bool Confere(db::Connection &c, int chave, QString *motivo = nullptr) const;

    static QString Mensagem() { return QStringLiteral("O registro foi alterado por outro usuário. Carregue-o novamente."); }

private:
    void leVersoes(db::Query &lista);
    QString m_tabela, m_chave;
    QHash<QString, qint64> m_versoes;
    std::optional<int> m_chaveGuardada;
    std::optional<qint64> m_versaoGuardada;
};
