#pragma once
// A statement read a batch at a time from a held server-side cursor, each batch as the server sent it
// (db::ResultadoBruto), so a reader of many rows holds one batch and never the whole result. The cursor is
// declared WITH HOLD with the statement's values bound, planned as a report's statement: it outlives the
// transactions of the connection (a write committed between two batches leaves it open), and its rows are
// computed when it is declared. It is closed with the object; one lost with the transaction that declared it,
// or with the connection, is declared again and moved back to where the reading was.
#include "core/db/Connection.h"

#include <QString>
#include <QVariantMap>

#include <functional>

namespace db {

class CursorMantido {
public:
    // `prefixo` starts the cursor's name (a number of the process follows it).
    CursorMantido(QString sql, QVariantMap valores, const QString &prefixo, Connection *conexao = nullptr);
    ~CursorMantido();
    CursorMantido(const CursorMantido &) = delete;
    CursorMantido &operator=(const CursorMantido &) = delete;

    // The next rows, `n` at most: fewer at the end and none past it (the columns are named all the same).
    ResultadoBruto proximas(int n);
    // The reading starts again from the first row (the rows are not computed again).
    void voltaAoInicio() { vaiPara(0); }
    // The reading goes on from row `posicao` (0 the first; the rows are not computed again). The server's
    // cursor is moved there by the next reading, from where it is then: a move near its place is short.
    void vaiPara(qint64 posicao);
    // The rows from row `posicao` on, `n` at most.
    ResultadoBruto le(qint64 posicao, int n)
    {
        vaiPara(posicao);
        return proximas(n);
    }
    // How many rows the statement gives (the reading stays where it was).
    qint64 total();
    // Every row was read.
    bool fim() const { return m_fim; }

private:
    void declara();
    void fecha() noexcept;
    // Runs `acao` on the connection with the cursor open, declaring it first when it is not; a cursor gone
    // with its transaction (or its connection) is declared again and `acao` run again, once.
    void comCursor(const std::function<void(Connection *)> &acao);
    Connection *conexao() const;

    QString m_sql;
    QVariantMap m_valores;
    Connection *m_conexao;
    QString m_nome;
    bool m_aberto = false;
    int m_geracao = -1;      // the connection's generation the cursor was declared in
    qint64 m_posicao = 0;    // the next row to read (0 the first)
    qint64 m_noServidor = 0; // where the server's cursor is (-1: past the end, or not known)
    bool m_fim = false;
};

} // namespace db
