/*
 * Creates and cancels a contract holder's subscriptions at the value-added-service partner over
 * HTTP and mirrors the outcome in the local database. Both directions run alike: a query picks the
 * rows to handle, a token is fetched when the first row needs it, and the partner is called row by
 * row before the local stored procedure runs. Error texts from those calls land in m_ultimoErro,
 * which the closing success messages check. Switching a whole contract on or off changes its row
 * in cntContratoSVACancelado first and then runs the same operation with service 0.
 */
#include "contracts/parceiros/ParceiroSVA.h"

#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/parceiros/ParceirosHttp.h"
#include "core/ui/Avisos.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/HttpClient.h"
#include "core/net/Segredos.h"

#include <QJsonObject>
#include <QUuid>
#include <exception>

namespace parceiros {

namespace {

const char *const kSecaoSVA = "ParceiroSVA";

// "true"/"false" in any case, or a number (0 false); anything else does not convert.
bool textoParaBooleano(const QJsonValue &v, bool &ok)
{
    ok = true;
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    // A missing member, an object or an array gives an empty text here, which fails the number
    // test below, so ok ends false instead of the value reading as a plain false.
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool num = false;
    const double d = s.toDouble(&num);
    ok = num;
    return num && d != 0;
}

net::HttpRequest pedidoSVA(const ConfigSVA &cfg, const QString &metodo, const QString &caminho)
{
    net::HttpRequest r;
    r.method = metodo;
    r.url = EnderecoParceiro(cfg.url, caminho);
    r.timeoutMs = cfg.tempoLimiteMs;
    r.connectTimeoutMs = cfg.tempoLimiteMs;
    return r;
}

// Whether the user switched the contract's value-added services off.
bool svaDesligado(int idContrato, db::Connection *c)
{
    // Selecting the constant 1 makes a found row yield a valid value; without a row the invalid
    // default comes back, so isValid() answers whether the row exists.
    return db::Volte(QStringLiteral("select 1 as n from cntContratoSVACancelado where idContrato = :c"), QStringLiteral("n"),
                     {{QStringLiteral("c"), idContrato}}, QVariant(), c)
        .isValid();
}

// Calls faz(token) for every row of q with the partner's token, asked on the first row (while none comes,
// a row is passed over); false as soon as faz answers false.
template <class PedeToken, class Faz>
bool paraCadaLinhaComToken(db::Query &q, PedeToken pedeToken, Faz faz)
{
    QString token;
    for (q.first(); !q.eof(); q.next()) {
        // Kept across the rows, so three rows cost one token request when the first succeeds; an
        // empty token is asked for again on the next row.
        if (token.isEmpty())
            token = pedeToken();
        if (token.isEmpty())
            continue;
        if (!faz(token))
            return false;
    }
    return true;
}

} // namespace

ConfigSVA ConfigSVA::lerIni(const TIniFile *ini)
{
    // 30 is the default and 120 the ceiling for TempoLimite, both in seconds.
    return LeConfigDoParceiro(ini, {kSecaoSVA, "ClientId", "ClientSecret", 30, 120}, &ConfigSVA::clientId,
                              &ConfigSVA::clientSecret);
}

QString ConfigSVA::FaltaConfiguracao() const
{
    return net::PrimeiraFalta(QStringLiteral("O parceiro de SVA"), QString::fromLatin1(kSecaoSVA),
                              {{url, "Url"}, {clientId, "ClientId"}, {clientSecret, "ClientSecret", true}});
}

TParceiroSVA::TParceiroSVA(ConfigSVA cfg, Aviso aviso, db::Connection *c)
    : m_cfg(std::move(cfg)), m_aviso(std::move(aviso)), m_conn(c)
{
}

void TParceiroSVA::avisa(const QString &texto)
{
    if (m_aviso)
        m_aviso(texto);
    else
        TAvisos::Programa().Aviso(texto);
}

QString TParceiroSVA::GeraIdCorrelacao()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString TParceiroSVA::Token()
{
    try {
        // Without the settings nothing leaves the machine.
        if (const QString falta = m_cfg.FaltaConfiguracao(); !falta.isEmpty())
            throw net::NaoConfigurado(falta);
        // A base address that EnderecoParceiro refuses throws here and ends in the catch below,
        // like missing settings, so callers see an empty token instead of an exception.
        net::HttpRequest r = pedidoSVA(m_cfg, QStringLiteral("POST"), QStringLiteral("/auth/v1/token"));
        r.setHeader("Content-Type", "application/json");
        r.body = "{\"clientId\":" + TextoJsonAscii(m_cfg.clientId) + ",\"clientSecret\":" + TextoJsonAscii(m_cfg.clientSecret)
                 + ",\"grantType\":\"client_credentials\"}";
        const net::HttpResponse resp = net::HttpClient::send(r);
        if (resp.status == 0) {
            avisa(QStringLiteral("Erro Geral: SVA Token"));
            return {};
        }
        // Other answers than 201 give an empty token without a message, while a status of 0, no
        // HTTP answer at all, was told to the user above.
        if (resp.status != 201)
            return {};
        return resp.json().object().value(QStringLiteral("accessToken")).toString();
    } catch (const std::exception &e) {
        avisa(net::TextoDaFalha(e, QStringLiteral("Erro Geral: SVA Token")));
        return {};
    }
}

// With contract 42, campaign ABC, CPF 123, phone 11988887777 and no CNPJ or email, the result is
// {"subscription_id":"42","campaign":"ABC","user":{"cpf":"123","msisdn":"5511988887777"}}; the
// contract id travels as text, and with no data at all user is an empty object.
QByteArray TParceiroSVA::CorpoAssinatura(int idContrato, const QString &campaign, const AssinanteSVA &a)
{
    QByteArray user;
    auto membro = [&user](const char *nome, const QString &valor) {
        if (valor.isEmpty())
            return;
        if (!user.isEmpty())
            user += ',';
        user += TextoJsonAscii(QString::fromLatin1(nome)) + ':' + TextoJsonAscii(valor);
    };
    membro("cpf", a.cpf.trimmed());
    membro("cnpj", a.cnpj.trimmed());
    // Tested before the prefix is added: an empty phone would otherwise become "55", pass the
    // emptiness test in membro and be sent.
    if (!a.fone.trimmed().isEmpty())
        membro("msisdn", QStringLiteral("55") + a.fone.trimmed());
    membro("email", a.email.trimmed());
    return "{\"subscription_id\":" + TextoJsonAscii(QString::number(idContrato)) + ",\"campaign\":" + TextoJsonAscii(campaign)
           + ",\"user\":{" + user + "}}";
}

QString TParceiroSVA::CadastraAssinatura(int idContrato, const AssinanteSVA &a, int idPessoa, int idServico, int idSVA,
                                         const QString &campaign, const QString &token)
{
    ++m_chamadas;
    bool aceita = false;
    try {
        net::HttpRequest r = pedidoSVA(m_cfg, QStringLiteral("POST"), QStringLiteral("/partner/TAVORO/v2/subscription"));
        r.setHeader("Authorization", "Bearer " + token.toUtf8());
        r.setHeader("X-FS-Correlation-ID", GeraIdCorrelacao().toLatin1());
        r.setHeader("Content-Type", "application/json");
        r.body = CorpoAssinatura(idContrato, campaign, a);
        const net::HttpResponse resp = net::HttpClient::send(r);
        if (resp.status == 0)
            return QStringLiteral("Erro Geral - Cadastro de Assinatura");
        if (resp.status != 202)
            return QStringLiteral("Erro API - Cadastro");
        // Set before the local write, so the catch can tell whether the partner had already
        // answered 202 when the exception came; only then is a pending record written.
        aceita = true;
        db::executaProc(QStringLiteral("SPIfisSVAAssinatura"),
                        {{QStringLiteral("idServico"), idServico},
                         {QStringLiteral("subscription_id"), QString::number(idContrato)},
                         {QStringLiteral("idSVA"), idSVA},
                         {QStringLiteral("idPessoa"), idPessoa},
                         {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        m_conn);
        return {};
    } catch (const std::exception &e) {
        if (aceita) {
            // The partner holds the subscription: keep a trace of it so it can be cancelled later.
            try {
                db::executaProc(QStringLiteral("SPIcntIntegracaoPendente"),
                                {{QStringLiteral("dsIntegracao"), QStringLiteral("SVA")},
                                 {QStringLiteral("dsOperacao"), QStringLiteral("REGISTRO LOCAL")},
                                 {QStringLiteral("idContrato"), idContrato},
                                 {QStringLiteral("idPessoa"), idPessoa},
                                 {QStringLiteral("idServico"), idServico},
                                 {QStringLiteral("idSVA"), idSVA},
                                 {QStringLiteral("nrRegistro"), QVariant()},
                                 {QStringLiteral("dsErro"), QString::fromUtf8(e.what())},
                                 {QStringLiteral("idPendencia"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                m_conn);
            } catch (const std::exception &) {
            }
        }
        // Returned for an accepted subscription too when its local write failed, even if the
        // pending record could not be written: the inner catch swallows that second failure, and
        // the caller still gets an error text.
        return QStringLiteral("Erro Geral - Cadastro de Assinatura");
    }
}

QString TParceiroSVA::CancelaAssinatura(const QString &subscriptionId, const QString &campaign, int idRegistro,
                                        const QString &token)
{
    ++m_chamadas;
    try {
        // Both values are percent-encoded so that each stays one path segment: a campaign A/B
        // becomes A%2FB instead of adding a level to the path.
        net::HttpRequest r = pedidoSVA(m_cfg, QStringLiteral("DELETE"),
                                    QStringLiteral("/partner/TAVORO/v2/subscription/")
                                        + QString::fromLatin1(QUrl::toPercentEncoding(subscriptionId)) + QLatin1Char('/')
                                        + QString::fromLatin1(QUrl::toPercentEncoding(campaign)));
        r.setHeader("Authorization", "Bearer " + token.toUtf8());
        const net::HttpResponse resp = net::HttpClient::send(r);
        if (resp.status == 0)
            return QStringLiteral("Erro Geral - Cancelamento de Assinatura");
        if (resp.status != 202)
            return QStringLiteral("Erro API - Cancelar");
        // A 202 alone does not close the local record. A success that is true, "TRUE", 1 or "1"
        // does; false leaves it open, so a later cancel selects it again; a missing or unreadable
        // value is reported as an error.
        bool ok = false;
        const bool sucesso = textoParaBooleano(resp.json().object().value(QStringLiteral("success")), ok);
        if (!ok)
            return QStringLiteral("Erro Geral - Cancelamento de Assinatura");
        if (sucesso)
            db::executaProc(QStringLiteral("SPUfisSVAAssinatura_Cancelamento"),
                            {{QStringLiteral("idRegistro"), idRegistro},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                            m_conn);
        return {};
    } catch (const std::exception &) {
        return QStringLiteral("Erro Geral - Cancelamento de Assinatura");
    }
}

bool TParceiroSVA::AtivaSVADoServico(int idServico, int idContrato, bool mensagemFinal)
{
    // Cleared at the start, because callers read it afterwards and an error from an earlier
    // operation would suppress their success message.
    m_ultimoErro.clear();
    // The first not exists passes over services that already have an open subscription, so the
    // operation can be repeated without creating those again; one with dtCancelamento filled does
    // not block a new one. The second excludes a contract that was switched off as a whole.
    auto q = db::NovaQuery(QStringLiteral(
        "select SC.idServico, C.idPessoa, V.campaign, V.idSVA, P.cdCPF, P.cdCNPJ, P.dsEmail, P.cdFoneSMS"
        "  from cntServicoContrato SC join fisSVAServico VS on VS.idServico = SC.idServico"
        "  join fisSVA V on V.idSVA = VS.idSVA join cntContrato C on C.idContrato = SC.idContrato"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        " where SC.idContrato = :c and (:s = 0 or SC.idServico = :s)"
        "   and not exists (select 1 from fisSVAAssinatura A where A.subscription_id = SC.idContrato"
        "                      and A.idServico = SC.idServico and A.dtCancelamento is null)"
        "   and not exists (select 1 from cntContratoSVACancelado X where X.idContrato = SC.idContrato)"
        " order by SC.idServicoContrato"),
        m_conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}});
    const bool feito = paraCadaLinhaComToken(*q, [this] { return Token(); }, [&](const QString &token) {
        // The rows share the contract's holder, so a missing document or contact would fail for
        // the others as well: the loop stops at the first row checked, before a subscription is
        // sent.
        if (q->fieldByName(QStringLiteral("cdCPF")).isNull() && q->fieldByName(QStringLiteral("cdCNPJ")).isNull()) {
            avisa(QStringLiteral("Titular Não Possui nem CPF e nem CNPJ"));
            return false;
        }
        if (q->fieldByName(QStringLiteral("cdFoneSMS")).isNull() && q->fieldByName(QStringLiteral("dsEmail")).isNull()) {
            avisa(QStringLiteral("Titular Não Possui nem Celular nem Email."));
            return false;
        }
        AssinanteSVA a;
        a.cpf = q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
        a.cnpj = q->fieldByName(QStringLiteral("cdCNPJ")).asString().trimmed();
        a.fone = q->fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
        a.email = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
        m_ultimoErro = CadastraAssinatura(idContrato, a, q->fieldByName(QStringLiteral("idPessoa")).asInteger(),
                                          q->fieldByName(QStringLiteral("idServico")).asInteger(),
                                          q->fieldByName(QStringLiteral("idSVA")).asInteger(),
                                          q->fieldByName(QStringLiteral("campaign")).asString().trimmed(), token);
        return true;
    });
    if (!feito)
        return false;
    if (mensagemFinal && m_ultimoErro.isEmpty() && !q->isEmpty())
        avisa(QStringLiteral("Ativação SVA/Serviço Feita com Sucesso!"));
    return true;
}

void TParceiroSVA::CancelaSVADoServico(int idServico, int idContrato, bool mensagemFinal)
{
    m_ultimoErro.clear();
    // Open subscriptions are read directly, and neither the contract's services nor
    // cntContratoSVACancelado is consulted, so this still works after the service was removed or
    // the contract switched off.
    auto q = db::NovaQuery(QStringLiteral(
        "select A.idAssinatura as idRegistro, A.subscription_id, V.campaign from fisSVAAssinatura A join fisSVA V on V.idSVA = A.idSVA"
        " where A.subscription_id = :c and (:s = 0 or A.idServico = :s) and A.dtCancelamento is null"
        " order by A.idAssinatura"),
        m_conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}});
    paraCadaLinhaComToken(*q, [this] { return Token(); }, [&](const QString &token) {
        m_ultimoErro = CancelaAssinatura(q->fieldByName(QStringLiteral("subscription_id")).asString().trimmed(),
                                         q->fieldByName(QStringLiteral("campaign")).asString().trimmed(),
                                         q->fieldByName(QStringLiteral("idRegistro")).asInteger(), token);
        return true;
    });
    if (mensagemFinal && m_ultimoErro.isEmpty() && !q->isEmpty())
        avisa(QStringLiteral("Cancelamento SVA/Serviço Feito com Sucesso!"));
}

bool TParceiroSVA::trocaEstadoDoContrato(int idContrato, bool desligar)
{
    // Example: with the row present svaDesligado is true, so a request to switch off (desligar
    // true) stops here, while one to switch on goes ahead and deletes the row.
    if (svaDesligado(idContrato, m_conn) == desligar) {
        avisa(desligar ? QStringLiteral("Contrato já se encontra cancelado na SVA")
                       : QStringLiteral("Contrato já se encontra ativo no SVA"));
        return false;
    }
    db::executaProc(desligar ? QStringLiteral("SPIcntContratoSVACancelado") : QStringLiteral("SPDcntContratoSVACancelado"),
                    {{QStringLiteral("idContrato"), idContrato}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    m_conn);
    contrato::InsereEventoContrato(desligar ? QStringLiteral("Desativação do SVA") : QStringLiteral("Ativação SVA"), false,
                                   QDateTime(), 10, idContrato, 0);
    return true;
}

void TParceiroSVA::AtivaContrato(int idContrato)
{
    // The order matters: the switched-off row must be gone before AtivaSVADoServico runs, since
    // its query excludes such contracts. m_ultimoErro is read last because that call clears and
    // fills it. Passing false for the closing message keeps the user from seeing two.
    if (trocaEstadoDoContrato(idContrato, false) && AtivaSVADoServico(0, idContrato, false) && m_ultimoErro.isEmpty())
        avisa(QStringLiteral("Ativação Feita com Sucesso!"));
}

void TParceiroSVA::CancelaContrato(int idContrato)
{
    if (!trocaEstadoDoContrato(idContrato, true))
        return;
    // The contract is off before the partner is called, and a failed cancellation does not switch
    // it on again; CancelaSVADoServico can be run again for the subscriptions still open.
    CancelaSVADoServico(0, idContrato, false);
    if (m_ultimoErro.isEmpty())
        avisa(QStringLiteral("Cancelamento Feito com Sucesso!"));
}

} // namespace parceiros
