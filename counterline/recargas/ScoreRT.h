#pragma once
// The RedeTrel network's SOAP service `wsScore`: the request envelopes the sale and query windows send, the
// reader of its replies (UTF-8 XML, each member read by name inside its record), the conversions of its
// values and the client, over HTTPS with the settings file's section "RedeTrel":
//   Url           address of the service (https)
//   Namespace     the service's namespace (ends with "/")
//   HostHttp      a host that may be reached over plain http (a local test service); none by default
//   CertificadoCA PEM of the authority of the service's certificate when not in the system's store
//   TempoLimite   seconds per call (default 60)
#include "core/util/Dinheiro.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

class TIniFile;

namespace redetrel {

struct ConfigRT {
    QString url, ns, hostHttp, certificadoCA;
    int tempoLimiteMs = 60000;
    static ConfigRT lerIni(const TIniFile *ini);
};

// An optional text member: written only when assigned; an assigned empty text is an empty element.
struct Opcional {
    bool atribuido = false;
    QString valor;
    Opcional() = default;
    Opcional(const QString &v) : atribuido(true), valor(v) {}
    Opcional(const char *v) : atribuido(true), valor(QString::fromUtf8(v)) {}
};

// The authorization of a sale, as read from its reply and sent back in the confirmation.
struct AutorizacaoVO {
    int codigoRetorno = 0;
    Opcional descricaoRetorno, statusRecarga;
    qint64 nsuHost = 0;
    Opcional numeroTelefone;
    int codigoRegional = 0;
    qint64 valorFace = 0;
    QDateTime dataAutorizacao;
    Opcional mensagemOperadora;
    bool boletoDisponivel = false;
};

// The SOAP action of an operation: the namespace followed by the request element.
QString AcaoSoap(const QString &ns, const QString &operacao);

// Request envelopes (SOAP 1.1, document/literal, UTF-8), members in the contract's order.
QByteArray EnvelopeLogon(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                         const Opcional &codigoTerminal, const Opcional &codigoEstabelecimento,
                         const Opcional &macAdress);
QByteArray EnvelopeAutorizar(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                             const Opcional &codigoRegional, const Opcional &numeroTelefone, const Opcional &valor,
                             const Opcional &codigoEstabelecimento, const Opcional &token);
// `confirmarTransacaoTerminal`; its codigoTerminal only when assigned.
QByteArray EnvelopeConfirmarTerminal(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                     const AutorizacaoVO &autorizacao, const Opcional &codigoEstabelecimento,
                                     const Opcional &token, const Opcional &codigoTerminal = Opcional());
QByteArray EnvelopeCancelar(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                            const Opcional &token, const Opcional &data, qint64 nsuHost);
QByteArray EnvelopeConsultarRecarga(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                    const Opcional &numeroTelefone, const Opcional &token, const Opcional &produto);
QByteArray EnvelopeConsultarRecargas(const QString &ns, const Opcional &codigoOrigem, const Opcional &senha,
                                     const Opcional &dataInicial, const Opcional &dataFinal, const Opcional &status,
                                     const Opcional &token, const Opcional &produto);

// A reply that is not the service's XML, or a SOAP fault (its text is the fault's).
class FalhaScore : public std::runtime_error {
public:
    explicit FalhaScore(const QString &texto);
};

// One member read from a record: present or not, and its text whole.
struct Valor {
    bool presente = false;
    QString texto;
};

struct RespostaLogon {
    Valor token, mensagem;
};
struct RespostaTransacao {              // AutorizacaoVO, ConfirmacaoVO, CancelamentoVO
    Valor codigoRetorno, descricaoRetorno, statusRecarga, nsuHost, numeroTelefone, codigoRegional, valorFace,
        dataAutorizacao, mensagemOperadora;
};
struct Recarga {
    Valor status, nsuHost, numeroTelefone, codigoRegional, valorFace, dataAutorizacao, mensagem;
};
struct RespostaConsulta {
    Valor codigoRetorno, descricaoRetorno;
    QList<Recarga> recargas;
};

// Readers of the result record of `operacao`'s reply; FalhaScore for a fault or a reply that is not XML.
RespostaLogon LeLogon(const QByteArray &resposta);
RespostaTransacao LeTransacao(const QByteArray &resposta, const QString &operacao);
RespostaConsulta LeConsulta(const QByteArray &resposta, const QString &operacao);

// Numbers of a reply; std::runtime_error ("Valor inválido na resposta da RedeTrel: ...") when not one.
qint64 Inteiro64(const Valor &v, const char *nome);
int Inteiro32(const Valor &v, const char *nome);

// Conversions: whole centavos to money (1500 → 15,00); money to centavos text (15,00 → "1500");
// "2019-05-10T14:33:12.5-03:00" → 10/05/2019 14:33:12 (fraction and zone ignored; invalid when not that form);
// 11 digits to "(88) 999999999"; area code and "99999-9999" to "88999999999"; the booked "(88)99999-9999".
util::Dinheiro ValorFace(qint64 centavos);
QString Centavos(const util::Dinheiro &valor);
QDateTime DataAutorizacao(const QString &texto);
QString FoneExibicao(const QString &numero);
QString NumeroTelefone(const QString &ddd, const QString &numero);
QString FoneLancamento(const QString &ddd, const QString &numero);
// The listing of a day: "yyyy-MM-dd" of the day and of the next; a cancellation's "yyyy-MM-dd hh".
QPair<QString, QString> PeriodoDoDia(const QDate &dia);
QString DataCancelamento(const QDateTime &momento);

// The window's checks of a sale before it is sent; the first refusal's message, or empty.
// The number comes as the mask gives it ("     -    " when empty).
QString ChecaVenda(bool dddEscolhido, const QString &numero, bool valorEscolhido);

// The client: one POST per call with its SOAP action; the reply's body, or FalhaScore / std::runtime_error.
class TClienteScore {
public:
    explicit TClienteScore(const ConfigRT &cfg) : m_cfg(cfg) {}
    QByteArray Chama(const QString &operacao, const QByteArray &envelope);
    const ConfigRT &config() const { return m_cfg; }

private:
    ConfigRT m_cfg;
};

// Whether an address may be called: https, or http to the one host the settings name.
bool EnderecoPermitido(const QString &url, const QString &hostHttp);

} // namespace redetrel
