/*
 * Generates a key pair in memory, serialises each half to PEM and writes both to disk. A failure
 * at any step reaches the caller as empty paths, not as an error.
 */
#include "tests/support/ChavesAssinatura.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testsupport {

namespace {

QByteArray pemDe(EVP_PKEY *chave, bool privada)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // The null cipher and password leave the private key unencrypted, so it can be loaded without
    // a passphrase.
    const int ok = privada ? PEM_write_bio_PrivateKey(bio, chave, nullptr, nullptr, 0, nullptr, nullptr)
                           : PEM_write_bio_PUBKEY(bio, chave);
    QByteArray pem;
    if (ok == 1) {
        char *dados = nullptr;
        // The pointer refers to the BIO's own memory, so the bytes are copied before BIO_free.
        const long n = BIO_get_mem_data(bio, &dados);
        pem = QByteArray(dados, int(n));
    }
    BIO_free(bio);
    return pem;
}

bool grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    // Empty data stops here before the file is opened, so a failed serialisation creates or
    // truncates nothing.
    return !dados.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size();
}

} // namespace

ChavesAssinatura geraChavesEd25519(const QString &pasta, const QString &nome)
{
    ChavesAssinatura r;
    EVP_PKEY *chave = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!chave)
        return r;
    QDir().mkpath(pasta);
    const QString base = QDir(pasta).absoluteFilePath(nome);
    // Paths are filled in only when both files were written whole.
    if (grava(base + QStringLiteral(".key"), pemDe(chave, true)) && grava(base + QStringLiteral(".pub"), pemDe(chave, false))) {
        r.privada = base + QStringLiteral(".key");
        r.publica = base + QStringLiteral(".pub");
    }
    EVP_PKEY_free(chave);
    return r;
}

} // namespace testsupport
