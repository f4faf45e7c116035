#pragma once
// What the two partner clients share: the address of a call and the escaping of JSON texts.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace parceiros {

// The base address joined with a fixed path. Only https is accepted, except on this machine's loopback
// (the tests' peers); anything else throws with a message for the user.
QUrl EnderecoParceiro(const QString &base, const QString &caminho);
// A JSON string literal (quotes included) with every character below 32 or above 127 written as \uXXXX.
QByteArray TextoJsonAscii(const QString &s);

} // namespace parceiros
