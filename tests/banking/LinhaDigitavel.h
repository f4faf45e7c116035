#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// Module 10 written again here, so the line's digits are checked by a second hand.
inline int mod10Conferencia(const QString &d)
{
    int t = 0, w = 2;
    for (int i = d.size() - 1; i >= 0; --i) {
        const int p = d[i].digitValue() * w;
        t += p / 10 + p % 10;
        w = 3 - w;
    }
    return (10 - t % 10) % 10;
}

// The barcode a digitable line stands for, after checking the line's form and its three module-10
// digits; empty when the line is malformed.
inline QString barrasDaLinha(const QString &linha)
{
    if (linha.size() != 54)
        return {};
    const QStringList g = linha.split(QLatin1Char(' '));
    if (g.size() != 5 || g[0].size() != 11 || g[1].size() != 12 || g[2].size() != 12 || g[3].size() != 1
        || g[4].size() != 14)
        return {};
    for (int i = 0; i < 3; ++i) {
        if (g[i][5] != QLatin1Char('.'))
            return {};
        const QString s = QString(g[i]).remove(QLatin1Char('.'));
        if (mod10Conferencia(s.left(s.size() - 1)) != s.right(1).toInt())
            return {};
    }
    const QString g1 = QString(g[0]).remove(QLatin1Char('.'));
    const QString g2 = QString(g[1]).remove(QLatin1Char('.'));
    const QString g3 = QString(g[2]).remove(QLatin1Char('.'));
    return g1.left(4) + g[3] + g[4] + g1.mid(4, 5) + g2.left(10) + g3.left(10);
}

} // namespace testsupport
