#pragma once
#include <QByteArray>
#include <QString>

// Ed25519 signatures of installer files (OpenSSL's libcrypto). Keys are PEM files: the private one stays
// with whoever releases versions and never goes to the database; the public one is installed beside the
// program. A signature travels as the base64 text of its 64 bytes.

// What a release signs: the version number ("1.2.13.4"), the installer's SHA-256 (hex) and the installer's
// arguments, so none of them can be changed or paired with another release's without the key.
QByteArray MensagemDaVersao(const QString &versao, const QString &sha256, const QString &parametros);

// Signs `dados` with the private key in `arquivoChavePrivada` (PEM, not protected by a passphrase).
// Returns the base64 signature; empty, with the reason in `erro`, when the key cannot be used.
QString AssinaEd25519(const QByteArray &dados, const QString &arquivoChavePrivada, QString *erro = nullptr);

// Whether `assinaturaBase64` is a signature of exactly `dados` made by the key whose public half is in
// `arquivoChavePublica` (PEM). When it is not, `erro` tells why.
bool ConfereAssinaturaEd25519(const QByteArray &dados, const QString &assinaturaBase64, const QString &arquivoChavePublica,
                              QString *erro = nullptr);
