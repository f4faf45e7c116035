#pragma once
// The value-added-service partner: a token by client credentials, subscriptions created and cancelled
// for the holder of a contract, recorded in fisSVAAssinatura.
#include <QByteArray>
#include <QString>
#include <functional>

class TIniFile;
namespace db { class Connection; }

namespace parceiros {

// "[ParceiroSVA]" of "Config.ini": Url (https), ClientId, TempoLimite (seconds; always bounded); the
// ClientSecret is the server's secret of the same section and key.
struct ConfigSVA {
    QString url, clientId, clientSecret;
    int tempoLimiteMs = 30000;
    static ConfigSVA lerIni(const TIniFile *ini);
    // The message naming the first missing setting (Url, ClientId, the server's ClientSecret); empty when none.
    QString FaltaConfiguracao() const;
};

struct AssinanteSVA {
    QString cpf, cnpj, fone, email;
};

class TParceiroSVA {
public:
    using Aviso = std::function<void(const QString &texto)>;
    explicit TParceiroSVA(ConfigSVA cfg, Aviso aviso = {}, db::Connection *c = nullptr);

    // The access token (answer 201); empty on anything else.
    QString Token();
    // Creates the subscription of the contract (`subscription_id` = the contract id); answer 202 writes
    // it locally. Returns the error text, empty on success. When the local write fails after the partner
    // accepted, the subscription is recorded as pending so it can still be cancelled.
    QString CadastraAssinatura(int idContrato, const AssinanteSVA &a, int idPessoa, int idServico, int idSVA,
                               const QString &campaign, const QString &token);
    // Cancels a subscription; answer 202 with "success" true closes the local record.
    QString CancelaAssinatura(const QString &subscriptionId, const QString &campaign, int idRegistro,
                              const QString &token);
    static QString GeraIdCorrelacao();
    // The create body: "user" holds cpf, cnpj, msisdn ("55" + phone) and email, each only when not empty.
    static QByteArray CorpoAssinatura(int idContrato, const QString &campaign, const AssinanteSVA &a);

    // Creates the missing subscriptions of a service of the contract (all services when idServico is 0).
    // Returns false when it stopped on a holder without document or contact.
    bool AtivaSVADoServico(int idServico, int idContrato, bool mensagemFinal = true);
    // Cancels the active subscriptions of a service (all when idServico is 0).
    void CancelaSVADoServico(int idServico, int idContrato, bool mensagemFinal = true);
    // "Ativar" and "Cancelar" of the box "Status do SVA".
    void AtivaContrato(int idContrato);
    void CancelaContrato(int idContrato);

    // Error text of the last create or cancel call of an operation (empty when it succeeded or none ran).
    const QString &ultimoErro() const { return m_ultimoErro; }
    int chamadas() const { return m_chamadas; }

private:
    void avisa(const QString &texto);
    // Turns the contract's SVA off (the cancelled-SVA row written) or on again (removed), with its event;
    // false, said to the user, when it already was so.
    bool trocaEstadoDoContrato(int idContrato, bool desligar);
    ConfigSVA m_cfg;
    Aviso m_aviso;
    db::Connection *m_conn;
    QString m_ultimoErro;
    int m_chamadas = 0;
};

} // namespace parceiros
