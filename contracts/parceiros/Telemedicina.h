#pragma once
// The telemedicine provider: an access token by password grant, then the beneficiary record
// (registration or cancellation), with the local record of every active registration.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

class TIniFile;
namespace db { class Connection; }

namespace parceiros {

// "[Telemedicina]" of "Config.ini": Url (the provider's host, https), Usuario, TempoLimite (seconds); the
// Senha is the server's secret of the same section and key.
struct ConfigTelemedicina {
    QString url, usuario, senha;
    int tempoLimiteMs = 60000;
    static ConfigTelemedicina lerIni(const TIniFile *ini);
    // The message naming the first missing setting (Url, Usuario, the server's Senha); empty when none.
    QString FaltaConfiguracao() const;
};

// What is sent of one person.
struct BeneficiarioTelemedicina {
    QString nome;
    QString cpf;               // sent as digits only
    QDate dtNascimento;        // sent mm/dd/yyyy; "01/01/1900" when missing
    QString sexo;              // "M" or "F"
    QString email, fone;
    int status = 1;            // 1 register, 2 cancel
    int idServico = 0, idPessoa = 0;
    int idRegistro = 0;        // the local registration being cancelled
};

// Birth date as the provider receives it.
QString DataNascimentoTelemedicina(const QDate &d);
// Whether the person can be reached: a valid e-mail or a mobile number of 11 digits.
bool TemContatoTelemedicina(const QString &email, const QString &fone);

class TTelemedicina {
public:
    using Aviso = std::function<void(const QString &texto, bool erro)>;
    // Messages go to `aviso` (the program's message boxes when empty).
    explicit TTelemedicina(ConfigTelemedicina cfg, Aviso aviso = {}, db::Connection *c = nullptr);

    // The access token; empty (after the message) on any failure.
    QString Token();
    // Sends one beneficiary record; on 200 writes (status 1) or closes (status 2) the local record of
    // the contract. Returns "" on success and "Erro" otherwise; every failure is recorded to be sent again.
    QString Cadastra(int idContrato, const BeneficiarioTelemedicina &b, const QString &token);

    // The JSON body of a beneficiary record: the members in the provider's order, every character
    // outside printable ASCII escaped as \uXXXX.
    static QByteArray CorpoBeneficiario(const BeneficiarioTelemedicina &b);

    // Registers the people of the contract who joined the service (rows of cntServicoCliente),
    // one message per person; a token is asked once and asked again after a failure.
    void RegistraClientesDoServico(int idContrato, int idServico, int idPessoa);
    // The same within a longer action: `token` is asked only while empty and stays for the next calls.
    // False (after the error message) when the person has no row of the service.
    bool RegistraClientesDoServico(int idContrato, int idServico, int idPessoa, QString &token);
    // Cancels every active registration of the contract (idServico and idPessoa 0), or those of one
    // person and service.
    void CancelaClientes(int idContrato, int idServico = 0, int idPessoa = 0);
    // Shows a message where this client shows its own (for callers that report their own steps).
    void Avisa(const QString &texto, bool erro = false) { avisa(texto, erro); }

private:
    void avisa(const QString &texto, bool erro = false);
    void registraPendencia(int idContrato, const BeneficiarioTelemedicina &b, const QString &erro);
    ConfigTelemedicina m_cfg;
    Aviso m_aviso;
    db::Connection *m_conn;
};

} // namespace parceiros
