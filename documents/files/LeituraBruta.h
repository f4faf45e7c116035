#pragma once
// Reading the document lists' raw results (db::ResultadoBruto): each value turned straight from the text the
// server wrote into the line's own type, with no generic value per column and row, and the texts that repeat
// from row to row (branch, regional, type, users) converted once and shared.
#include "core/db/Connection.h"

#include <QDateTime>
#include <QHash>
#include <limits>

namespace documentos {

class LeituraBruta {
public:
    explicit LeituraBruta(const db::ResultadoBruto &res) : m_res(res)
    {
        for (int c = 0; c < res.colunas(); ++c)
            m_pos.insert(res.nome(c).toLower(), c);
    }

    // The column of that name (any case); -1 when the result has none.
    int coluna(const char *nome) const { return m_pos.value(QString::fromLatin1(nome).toLower(), -1); }

    // An integer column's value; 0 when null.
    qint64 inteiro(int r, int c) const
    {
        qint64 v = 0;
        bool negativo = false;
        for (const char *p = m_res.valor(r, c), *fim = p + m_res.tamanho(r, c); p < fim; ++p) {
            if (*p == '-')
                negativo = true;
            else if (*p >= '0' && *p <= '9')
                v = v * 10 + (*p - '0');
        }
        return negativo ? -v : v;
    }

    QString texto(int r, int c) const { return QString::fromUtf8(m_res.valor(r, c), m_res.tamanho(r, c)); }

    // "YYYY-MM-DD HH:MM:SS[.ffffff]" as the server writes a timestamp, to the millisecond; null: an invalid one.
    QDateTime dataHora(int r, int c) const
    {
        if (m_res.nulo(r, c) || m_res.tamanho(r, c) < 19)
            return QDateTime();
        const char *t = m_res.valor(r, c);
        return QDateTime(QDate(digitos(t, 0, 4), digitos(t, 5, 2), digitos(t, 8, 2)),
                         QTime(digitos(t, 11, 2), digitos(t, 14, 2), digitos(t, 17, 2), fracao(r, c, 3)));
    }

    // The same timestamp as microseconds since the start of the Julian calendar, exact to the microsecond as
    // the server compares them; a null comes after every time, as the server sorts it.
    qint64 microssegundos(int r, int c) const
    {
        if (m_res.nulo(r, c) || m_res.tamanho(r, c) < 19)
            return std::numeric_limits<qint64>::max();
        const char *t = m_res.valor(r, c);
        const qint64 dia = QDate(digitos(t, 0, 4), digitos(t, 5, 2), digitos(t, 8, 2)).toJulianDay();
        return (dia * 86400 + digitos(t, 11, 2) * 3600 + digitos(t, 14, 2) * 60 + digitos(t, 17, 2)) * qint64(1000000) +
               fracao(r, c, 6);
    }

    // A text that repeats from row to row, converted the first time it is seen (trimmed when `aparar`).
    QString compartilhado(int r, int c, bool aparar)
    {
        const QByteArray chave = QByteArray(1, char(c)) + QByteArray::fromRawData(m_res.valor(r, c), m_res.tamanho(r, c));
        auto it = m_repetidos.constFind(chave);
        if (it == m_repetidos.constEnd()) {
            const QString t = texto(r, c);
            it = m_repetidos.insert(chave, aparar ? t.trimmed() : t);
        }
        return *it;
    }

private:
    static int digitos(const char *t, int i, int k)
    {
        int v = 0;
        for (int x = i; x < i + k; ++x)
            v = v * 10 + (t[x] - '0');
        return v;
    }

    // The timestamp's fraction of a second in `casas` digits (milliseconds: 3, microseconds: 6).
    int fracao(int r, int c, int casas) const
    {
        const char *t = m_res.valor(r, c);
        const int n = m_res.tamanho(r, c);
        int v = 0, lidas = 0;
        if (n > 20 && t[19] == '.')
            for (int x = 20; x < n && lidas < casas && t[x] >= '0' && t[x] <= '9'; ++x, ++lidas)
                v = v * 10 + (t[x] - '0');
        for (; lidas < casas; ++lidas)
            v *= 10;
        return v;
    }

    const db::ResultadoBruto &m_res;
    QHash<QString, int> m_pos;
    QHash<QByteArray, QString> m_repetidos;
};

} // namespace documentos
