/*
 * Signs bytes with an Ed25519 private key and checks such signatures against the public key, using
 * libcrypto and PEM key files. Both directions share one path: the key file is read under a size
 * limit, parsed, refused unless it is Ed25519, and then handed to a one-shot call.
 * MensagemDaVersao builds the exact bytes a release is signed over, so signer and checker must
 * both use it to agree. Failures come back as an empty string or false, with the reason in the
 * optional erro.
 */
#include "core/AssinaturaEd25519.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

constexpr qint64 kTamanhoMaximoChave = 64 * 1024;   // a PEM key is a few hundred bytes
constexpr int kTamanhoAssinatura = 64;

// Deleters for the unique_ptr aliases below, so an early return frees the OpenSSL object without a
// call of its own.
struct LiberaChave {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct LiberaContexto {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct LiberaBio {
    void operator()(BIO *b) const { BIO_free(b); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;
using Contexto = std::unique_ptr<EVP_MD_CTX, LiberaContexto>;
using Bio = std::unique_ptr<BIO, LiberaBio>;

// Callers may pass a null erro; the reason is then dropped and only the return value tells of the
// failure.
void defineErro(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

// Never lets libcrypto ask for a passphrase on the terminal.
int semSenha(char *, int, int, void *) { return -1; }

// One reader serves both keys: descricao is the noun put into the messages. On true, pem holds at
// most 65536 bytes that have not yet been parsed as a key.
bool leArquivoDaChave(const QString &arquivo, QByteArray &pem, const QString &descricao, QString *erro)
{
    if (arquivo.trimmed().isEmpty()) {
        defineErro(erro, QStringLiteral("O arquivo da %1 não foi informado.").arg(descricao));
        return false;
    }
    QFile f(arquivo);
    // isFile() turns down a folder, which gets the same message as a missing file.
    if (!QFileInfo(arquivo).isFile() || !f.open(QIODevice::ReadOnly)) {
        defineErro(erro, QStringLiteral("O arquivo da %1 não foi encontrado ou não pôde ser lido: %2").arg(descricao, arquivo));
        return false;
    }
    // Asks for one byte over the limit: a file of exactly 65536 bytes is accepted, while a longer
    // one gives 65537 and is refused without being read whole.
    pem = f.read(kTamanhoMaximoChave + 1);
    if (pem.size() > kTamanhoMaximoChave) {
        defineErro(erro, QStringLiteral("O arquivo %1 não contém uma %2 Ed25519 (PEM).").arg(arquivo, descricao));
        return false;
    }
    return true;
}

// Null when the text cannot be parsed, when the key needs a passphrase (semSenha answers -1) or
// when it is of another type, such as RSA.
Chave chaveDoPem(const QByteArray &pem, bool privada)
{
    // The BIO reads pem in place without copying it, so pem must outlive it. The cast to int loses
    // nothing because leArquivoDaChave caps the size.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return {};
    Chave k(privada ? PEM_read_bio_PrivateKey(bio.get(), nullptr, semSenha, nullptr)
                    : PEM_read_bio_PUBKEY(bio.get(), nullptr, semSenha, nullptr));
    // A failed parse leaves entries in this thread's OpenSSL error queue, where later code could
    // take them for its own.
    ERR_clear_error();
    if (k && EVP_PKEY_get_id(k.get()) != EVP_PKEY_ED25519)
        k.reset();
    return k;
}

} // namespace

QString AssinaEd25519(const QByteArray &dados, const QString &arquivoChavePrivada, QString *erro)
{
    const QString descricao = QStringLiteral("chave privada");
    QByteArray pem;
    if (!leArquivoDaChave(arquivoChavePrivada, pem, descricao, erro))
        return {};
    const Chave chave = chaveDoPem(pem, true);
    if (!chave) {
        // A passphrase-protected PEM carries the word ENCRYPTED in its header, which allows a more
        // useful message than "not a key".
        defineErro(erro, pem.contains("ENCRYPTED")
                             ? QStringLiteral("A chave privada %1 está protegida por senha; informe uma chave Ed25519 (PEM) "
                                              "sem senha, guardada em local protegido.").arg(arquivoChavePrivada)
                             : QStringLiteral("O arquivo %1 não contém uma chave privada Ed25519 (PEM).").arg(arquivoChavePrivada));
        return {};
    }
    Contexto ctx(EVP_MD_CTX_new());
    // Goes in as the buffer's capacity and comes out as the bytes written, hence the comparison
    // with 64 afterwards.
    size_t tamanho = kTamanhoAssinatura;
    QByteArray assinatura(kTamanhoAssinatura, '\0');
    // Ed25519 signs the whole message in one pass, with no separate digest.
    const bool ok = ctx && EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, chave.get()) == 1 &&
                    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                                   reinterpret_cast<const unsigned char *>(dados.constData()), size_t(dados.size())) == 1 &&
                    tamanho == size_t(kTamanhoAssinatura);
    ERR_clear_error();
    if (!ok) {
        defineErro(erro, QStringLiteral("Não foi possível assinar o arquivo com a chave privada %1.").arg(arquivoChavePrivada));
        return {};
    }
    return QString::fromLatin1(assinatura.toBase64());
}

QByteArray MensagemDaVersao(const QString &versao, const QString &sha256, const QString &parametros)
{
    // The number is written back from its parts, so "01.2.3.4" and "1.2.3.4" sign the same version.
    QStringList partes;
    for (const QString &p : versao.trimmed().split(QLatin1Char('.')))
        partes << QString::number(p.trimmed().toInt());
    // Four lines with no newline after the last: the fixed tag, the version, the digest in lower
    // case and the arguments. Any change to this layout, even to one byte, makes signatures
    // already issued fail.
    return QByteArrayLiteral("quorvane-versao\n") + partes.join(QLatin1Char('.')).toUtf8() + '\n' +
           sha256.trimmed().toLower().toUtf8() + '\n' + parametros.trimmed().toUtf8();
}

bool ConfereAssinaturaEd25519(const QByteArray &dados, const QString &assinaturaBase64, const QString &arquivoChavePublica,
                              QString *erro)
{
    const QString texto = assinaturaBase64.trimmed();
    if (texto.isEmpty()) {
        defineErro(erro, QStringLiteral("Não há assinatura registrada."));
        return false;
    }
    // Without the abort option Qt skips characters outside the base64 alphabet; here they make the
    // text invalid. A valid one is 88 characters long with its padding and decodes to 64 bytes.
    const auto decodificada = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificada || decodificada.decoded.size() != kTamanhoAssinatura) {
        defineErro(erro, QStringLiteral("A assinatura registrada não é uma assinatura Ed25519."));
        return false;
    }
    QByteArray pem;
    if (!leArquivoDaChave(arquivoChavePublica, pem, QStringLiteral("chave pública"), erro))
        return false;
    const Chave chave = chaveDoPem(pem, false);
    if (!chave) {
        defineErro(erro, QStringLiteral("O arquivo %1 não contém uma chave pública Ed25519 (PEM).").arg(arquivoChavePublica));
        return false;
    }
    Contexto ctx(EVP_MD_CTX_new());
    const QByteArray &assinatura = decodificada.decoded;
    // Only 1 means a match. Zero (a wrong signature) and negative values (an error) both count as
    // not verified.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, chave.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                     size_t(assinatura.size()), reinterpret_cast<const unsigned char *>(dados.constData()),
                                     size_t(dados.size())) == 1;
    ERR_clear_error();
    if (!ok)
        defineErro(erro, QStringLiteral("A assinatura não confere com o arquivo."));
    return ok;
}
