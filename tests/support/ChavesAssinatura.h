#pragma once
#include <QByteArray>
#include <QString>

namespace testsupport {

// An Ed25519 key pair made with libcrypto and written as PEM files: "<nome>.key" (private, PKCS#8) and
// "<nome>.pub" (public, SubjectPublicKeyInfo) in `pasta`. Empty paths when it could not be made.
struct ChavesAssinatura {
    QString privada;
    QString publica;
};
ChavesAssinatura geraChavesEd25519(const QString &pasta, const QString &nome);

} // namespace testsupport
