/*
 * Computes password digests and supplies the ten-bullet mask.
 */
#include "core/Senha.h"
#include <QCryptographicHash>

QString SenhaGravadaNaCaixa()
{
    return QString(10, QChar(0x2022));
}

QString GeraMD5(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // One byte per UTF-16 unit: "é" gives one '?', an emoji stored as a surrogate pair two.
    for (const QChar c : texto)
        bytes.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}
