#pragma once
// The top-up provider's form-post service: the multipart posts of each transaction and the readers of
// its line-per-element answers. The address is the parameter "URL SISTEMA RECARGA"; it must be https,
// or http to the host that the settings file's "RedeTrel"/"HostHttp" names (a local test service);
// "RedeTrel"/"CertificadoCA" and "TempoLimite" apply as to the SOAP service.
#include "core/util/Dinheiro.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace redetrel {
struct ConfigRT;
}

namespace formpost {

// The value of an element on one line: the text between the first opening tag and the first closing
// tag after it; empty when either is missing.
QString ExtractText(const QString &linha, const QString &abre, const QString &fecha);
QString Elemento(const QString &linha, const QString &nome);   // ExtractText with "<nome>" and "</nome>"

// An answer split into lines, with its anchor: the first line holding <codigoTransacao> (-1 when none).
struct Resposta {
    QStringList linhas;
    int q = -1;
    explicit Resposta(const QByteArray &corpo);
    bool temTransacao() const { return q >= 0; }
    QString em(int distancia, const QString &nome) const;   // the element on line q + distancia
    bool recusada() const { return temTransacao() && em(0, QStringLiteral("codigoTransacao")) == QLatin1String("0"); }
};

// The text appended to a refusal for the operator's reason (N0 .. N5; " - Outros Erros." otherwise).
QString TextoErroOperadora(const QString &erroOperadora);

// A sale's answer (transactions 3 and 5). An answer without <codigoTransacao> is a failure.
struct Venda {
    bool aceita = false;
    QString erro;                         // the refusal's text when not accepted
    QString codOnline, pin, lote, serie, mensagem, nsu;
};
Venda LeVenda(const QByteArray &corpo);

// A confirmation or undo (transaction 7): done only with a <codigoTransacao> other than "0".
struct Confirmacao {
    bool feita = false;
    QString erro;
};
Confirmacao LeConfirmacao(const QByteArray &corpo);

// A status query (transaction 6): the status text of the purchase.
struct Status {
    bool ok = false;
    QString erro, texto;
};
Status LeStatus(const QByteArray &corpo);
QString TextoStatus(int status);          // 0 .. 3; empty for another

// The pending purchase codes of the day (transaction 8); none for an answer of seven lines or fewer.
QSet<QString> LePendentes(const QByteArray &corpo);

// The sales of the day (transaction 15), in the answer's order.
struct VendaDia {
    QString codigo, operadora, nsu, ddd, fone;
    util::Dinheiro valor;
};
QList<VendaDia> LeVendasDoDia(const QByteArray &corpo);

// The common fields and the client. Every post: codigo_transacao, loja_primaria, nome_primario,
// senha_primaria, versao, then the transaction's own fields.
struct Credenciais {
    QString loja, login, senha;
};
class TClienteFormPost {
public:
    TClienteFormPost(const QString &url, const redetrel::ConfigRT &cfg);
    // The answer's body; std::runtime_error on a failure of the post (the password never in its text).
    QByteArray Posta(int transacao, const Credenciais &c, const QString &versao,
                     const QList<QPair<QString, QString>> &extras);

private:
    QString m_url, m_hostHttp, m_ca;
    int m_tempoLimiteMs;
};

} // namespace formpost
