#pragma once
// The top-up provider's REST interface: token, sale, capture, status, undo, transaction lists and the
// portfolio, over HTTPS with the addresses of the settings file's section "RecargasRV":
//   UrlAutorizacao  HTTPS address of the authorization server (the token)
//   UrlApi          HTTPS address of the API server
//   CertificadoCA   PEM of the authority of the provider's certificate when not in the system's store
//   TempoLimite     seconds per call (default 60)
//   PastaLog        folder of the daily log (default: the user's data folder, Tessar/DuvuzuDeduravo)
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

class TIniFile;

namespace recargas {

// Product kinds (tpRecarga) and their resource paths.
enum TipoRecarga { trCelular = 0, trPIN = 1, trTV = 2, trSorteio = 3, trDesconhecido = 4 };
TipoRecarga TipoDasFlags(bool flRecarga, bool flPIN, bool flTV, bool flSorteio);
QString CaminhoTipo(int tipo);             // "/cellphone-topups" ... ; empty for the unknown kind
QString KindDoTipo(int tipo);              // "cellphone", "pin", "tv", "raffles"

struct ConfigRV {
    QString urlAutorizacao, urlApi, certificadoCA, pastaLog;
    int tempoLimiteMs = 60000;
    static ConfigRV lerIni(const TIniFile *ini);   // all empty without a file
};

// Standard Base64 (RFC 4648, "=" filler, no line breaks).
QString EncodeBase64(const QByteArray &bytes);
// The attendant's message for a rejection code (blanks trimmed, exact match); empty for an unknown code.
QString TraduzErro(const QString &statusReason);
// The text of a transaction status ("Autorizada", "Confirmada", ...); empty for any other.
QString TextoStatus(const QString &status);
// A new idempotency key: a GUID in braces, upper-case hexadecimal (38 characters).
QString NovaChaveIdempotencia();
// The area code and the nine digits of a number typed "(99)99999-9999".
void SeparaFone(const QString &texto, QString &ddd, QString &numero);
// The sale body of a kind, members in the provider's order, every value a string.
QByteArray CorpoVenda(int tipo, const QString &produto, const QString &fone, const QString &signer,
                      const QString &chaveFiliacao);
// Non-ASCII characters become "?" (the answers read as 7-bit text).
QByteArray ParaAscii(const QByteArray &utf8);
// A JSON text with the value of every "pin" member replaced by "****" (what the log may keep).
QString MascaraPin(const QString &json);

// An answer that is not JSON: its text is "Erro: " and the answer.
class RespostaNaoJson : public std::runtime_error {
public:
    explicit RespostaNaoJson(const QString &texto);
    QString resposta;
};
// A failed call (HTTP status other than success, broken connection, TLS failure).
class FalhaRV : public std::runtime_error {
public:
    FalhaRV(const QString &texto, const QByteArray &corpo);
    QByteArray corpo;                      // the answer text, when one came
};

// Members of an answer: present only as a key; the value is its JSON text without double quotes.
bool TemMembro(const QJsonObject &o, const QString &nome);
QString Membro(const QJsonObject &o, const QString &nome);          // throws when absent
QString MembroOuVazio(const QJsonObject &o, const QString &nome);

// Parses an object answer (after ParaAscii); throws RespostaNaoJson.
QJsonObject ObjetoDaResposta(const QByteArray &corpo);
// Parses a list answer as received; throws RespostaNaoJson.
QJsonArray ListaDaResposta(const QByteArray &corpo);

class TClienteRV {
public:
    explicit TClienteRV(const ConfigRV &cfg) : m_cfg(cfg) {}
    // A fresh token for the branch's client id and secret; throws on any failure (RespostaNaoJson for
    // an answer that is not JSON).
    QString Autentica(const QString &login, const QString &senha);
    // Calls on the API server (path relative to it, with its query); the answer's body, or FalhaRV.
    QByteArray Post(const QString &token, const QString &caminho, const QByteArray &corpo,
                    const QList<QPair<QByteArray, QByteArray>> &cabecalhos = {});
    QByteArray Get(const QString &token, const QString &caminho);
    QByteArray Delete(const QString &token, const QString &caminho);
    const ConfigRV &config() const { return m_cfg; }

private:
    QByteArray envia(const QString &metodo, const QString &url, const QByteArray &corpo,
                     const QList<QPair<QByteArray, QByteArray>> &cabecalhos);
    ConfigRV m_cfg;
};

// The query of the day's transactions of a kind (authorized and captured, from the day's start to now).
QString CaminhoVendasDoDia(int tipo, const class QDateTime &agora);
// The query of a provider's products of a kind (percent-encoded).
QString CaminhoProdutos(const QString &kind, const QString &provider);

} // namespace recargas
