/*
 * Registers and cancels a contract's beneficiaries at the telemedicine partner and records the
 * outcome locally. Rows from a query become BeneficiarioTelemedicina values, a token is fetched
 * when a row first needs one, and Cadastra sends each record. The same partner call serves both
 * directions: status 2 means cancellation and decides the body, the stored procedure and the kind
 * of pending record. Records that could not be sent or were not accepted are handed to
 * registraPendencia, and Cadastra reports failure by a non-empty text.
 */
#include "contracts/parceiros/Telemedicina.h"

#include "contracts/parceiros/ParceirosHttp.h"
#include "core/ui/Avisos.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/HttpClient.h"
#include "core/net/Segredos.h"
#include "core/util/Validadores.h"

#include <QJsonObject>
#include <exception>
#include <stdexcept>

namespace parceiros {

namespace {

const char *const kSecaoTelemedicina = "Telemedicina";
// Callers test this only for being non-empty; the details go to the user's message or the pending
// record.
const char *const kFalhaCadastro = "Erro";

} // namespace

ConfigTelemedicina ConfigTelemedicina::lerIni(const TIniFile *ini)
{
    return LeConfigDoParceiro(ini, {kSecaoTelemedicina, "Usuario", "Senha", 60, 600}, &ConfigTelemedicina::usuario,
                              &ConfigTelemedicina::senha);
}

QString ConfigTelemedicina::FaltaConfiguracao() const
{
    return net::PrimeiraFalta(QStringLiteral("O serviço de telemedicina"), QString::fromLatin1(kSecaoTelemedicina),
                              {{url, "Url"}, {usuario, "Usuario"}, {senha, "Senha", true}});
}

QString DataNascimentoTelemedicina(const QDate &d)
{
    // Month comes first: 5 March 1980 is sent as 03/05/1980. A null birth date arrives as an
    // invalid QDate and goes out as 01/01/1900.
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("01/01/1900");
}

bool TemContatoTelemedicina(const QString &email, const QString &fone)
{
    const QString e = email.trimmed();
    // Either contact is enough. The phone must give exactly 11 digits, so (11) 98888-7777 passes,
    // while a ten-digit number or one with 55 put in front of those 11 does not.
    return (!e.isEmpty() && util::ValidaEmail(e)) || util::RetornaNumeros(fone).size() == 11;
}

TTelemedicina::TTelemedicina(ConfigTelemedicina cfg, Aviso aviso, db::Connection *c)
    : m_cfg(std::move(cfg)), m_aviso(std::move(aviso)), m_conn(c)
{
}

void TTelemedicina::avisa(const QString &texto, bool erro)
{
    if (m_aviso)
        m_aviso(texto, erro);
    else if (erro)
        TAvisos::Programa().Erro(texto);
    else
        TAvisos::Programa().Aviso(texto);
}

// Failures end in an empty text, not in an exception, so the loops can record the row as pending
// and go on.
QString TTelemedicina::Token()
{
    try {
        // Without the settings nothing leaves the machine.
        if (const QString falta = m_cfg.FaltaConfiguracao(); !falta.isEmpty())
            throw net::NaoConfigurado(falta);
        net::HttpRequest r;
        r.method = QStringLiteral("POST");
        r.url = EnderecoParceiro(m_cfg.url, QStringLiteral("/lhapi/V1/api/token"));
        r.timeoutMs = m_cfg.tempoLimiteMs;
        r.connectTimeoutMs = m_cfg.tempoLimiteMs;
        r.setForm({{QStringLiteral("grant_type"), QStringLiteral("password")},
                   {QStringLiteral("username"), m_cfg.usuario},
                   {QStringLiteral("password"), m_cfg.senha}});
        r.setHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        r.setHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
        const net::HttpResponse resp = net::HttpClient::send(r);
        // A status of 0 with an error text means the request got no answer; with no error text it
        // falls to the next test and is shown as HTTP 0.
        if (!resp.error.isEmpty() && resp.status == 0) {
            avisa(QStringLiteral("Erro Geral Top MEd:") + resp.error);
            return {};
        }
        if (resp.status < 200 || resp.status >= 300) {
            avisa(QStringLiteral("Erro HTTP Top Med: ") + QStringLiteral("HTTP %1 %2").arg(resp.status).arg(QString::fromUtf8(resp.body.left(200))));
            return {};
        }
        const QJsonDocument doc = resp.json();
        // An answer that is not a JSON object gives an empty token without a message, as does one
        // without access_token.
        if (!doc.isObject())
            return {};
        return doc.object().value(QStringLiteral("access_token")).toString();
    } catch (const std::exception &e) {
        avisa(net::TextoDaFalha(e, QStringLiteral("Erro Geral Top MEd:") + QString::fromUtf8(e.what())));
        return {};
    }
}

QByteArray TTelemedicina::CorpoBeneficiario(const BeneficiarioTelemedicina &b)
{
    const QString cpf = util::RetornaNumeros(b.cpf);
    // Values are sent as JSON strings, numbers included, so status 2 goes out as "2". A missing
    // phone or email stays as an empty string rather than being left out, and the digits of the
    // CPF fill three members.
    const QList<QPair<const char *, QString>> membros = {
        {"IdentificacaoPessoa", cpf},
        {"CodigoCarteira", cpf},
        {"Nome", b.nome.trimmed()},
        {"CPFCNPJ", cpf},
        {"DataNascimento", DataNascimentoTelemedicina(b.dtNascimento)},
        {"Sexo", b.sexo == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("F")},
        {"TipoPessoa", QStringLiteral("1")},
        {"StatusBeneficiario", QString::number(b.status)},
        {"CodigoEmpresa", QStringLiteral("769")},
        {"CodigoSubempresa", QStringLiteral("1")},
        {"Produtos", QStringLiteral("92")},
        {"SituacaoProduto", QStringLiteral("1")},
        {"TelefoneCelular", util::RetornaNumeros(b.fone)},
        {"Email", b.email.trimmed()},
    };
    QByteArray r = "{";
    for (const auto &m : membros) {
        if (r.size() > 1)
            r += ',';
        r += TextoJsonAscii(QString::fromLatin1(m.first)) + ':' + TextoJsonAscii(m.second);
    }
    return r + '}';
}

void TTelemedicina::registraPendencia(int idContrato, const BeneficiarioTelemedicina &b, const QString &erro)
{
    try {
        // A best-effort record: b.status and b.idRegistro must be set before the call, since they
        // tell a cancellation from a registration and name the record concerned.
        db::executaProc(QStringLiteral("SPIcntIntegracaoPendente"),
                        {{QStringLiteral("dsIntegracao"), QStringLiteral("TELEMEDICINA")},
                         {QStringLiteral("dsOperacao"), b.status == 2 ? QStringLiteral("CANCELAMENTO") : QStringLiteral("CADASTRO")},
                         {QStringLiteral("idContrato"), idContrato},
                         {QStringLiteral("idPessoa"), b.idPessoa},
                         {QStringLiteral("idServico"), b.idServico},
                         {QStringLiteral("idSVA"), QVariant()},
                         {QStringLiteral("nrRegistro"), b.idRegistro},
                         {QStringLiteral("dsErro"), erro},
                         {QStringLiteral("idPendencia"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        m_conn);
    } catch (const std::exception &) {
        // The failure itself was already reported to the user.
    }
}

QString TTelemedicina::Cadastra(int idContrato, const BeneficiarioTelemedicina &b, const QString &token)
{
    QString erro;
    try {
        net::HttpRequest r;
        r.method = QStringLiteral("POST");
        r.url = EnderecoParceiro(m_cfg.url, QStringLiteral("/lhapi/v2/api/CadastroPessoa"));
        r.timeoutMs = m_cfg.tempoLimiteMs;
        r.connectTimeoutMs = m_cfg.tempoLimiteMs;
        r.setHeader("Authorization", "Bearer " + token.toUtf8());
        r.setHeader("Content-Type", "application/json");
        r.body = CorpoBeneficiario(b);
        const net::HttpResponse resp = net::HttpClient::send(r);
        // Thrown so that a request without an answer takes the same path as a failed local
        // procedure: message, pending record, failure text.
        if (resp.status == 0)
            throw std::runtime_error(resp.error.toStdString());
        // No message here: the callers show one with the client's name when the returned text is
        // not empty. The pending record keeps the status, for example HTTP 500.
        if (resp.status != 200) {
            registraPendencia(idContrato, b, QStringLiteral("HTTP %1").arg(resp.status));
            return QString::fromLatin1(kFalhaCadastro);
        }
        // Local records change after the partner's 200, so a refused call leaves them as they
        // were. A cancellation names its row by b.idRegistro; a registration passes contract,
        // person and service instead.
        if (b.status == 2) {
            db::executaProc(QStringLiteral("SPUtbgAssinaturaTopMed_Cancelamento2"),
                            {{QStringLiteral("idRegistro"), b.idRegistro},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                            m_conn);
        } else {
            db::executaProc(QStringLiteral("SPItbgAssinaturaTopMed"),
                            {{QStringLiteral("idContrato"), idContrato},
                             {QStringLiteral("idPessoa"), b.idPessoa},
                             {QStringLiteral("idServico"), b.idServico},
                             {QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                            m_conn);
        }
        return {};
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    // Also reached when the partner accepted and the local procedure failed; the pending record is
    // then the trace of that difference.
    avisa(QStringLiteral("ERRO AO CADASTRAR CLIENTE NA BASE TOPMED\r") + erro, true);
    registraPendencia(idContrato, b, erro);
    return QString::fromLatin1(kFalhaCadastro);
}

namespace {

BeneficiarioTelemedicina beneficiarioDaLinha(db::Query &q)
{
    // Both queries must supply these columns. status and idRegistro are left to the caller; a null
    // flMasculino reads as false and gives F.
    BeneficiarioTelemedicina b;
    b.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
    b.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
    b.nome = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    b.cpf = q.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    b.dtNascimento = q.fieldByName(QStringLiteral("dtNascimento")).value().toDate();
    b.sexo = q.fieldByName(QStringLiteral("flMasculino")).value().toBool() ? QStringLiteral("M") : QStringLiteral("F");
    b.fone = q.fieldByName(QStringLiteral("cdFoneSMS")).asString().trimmed();
    b.email = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
    return b;
}

const char *const kSemServico = "Cliente Sem Serviço com Acesso ao TeleMedicina";
const char *const kSucesso = "Cliente Cadastro com Sucesso";

QString falhaDoCliente(const QString &nome)
{
    return QStringLiteral("Erro ao Cadastrar o Cliente: \r") + nome + QStringLiteral("\r") + QStringLiteral(" na Top MED");
}

} // namespace

void TTelemedicina::RegistraClientesDoServico(int idContrato, int idServico, int idPessoa)
{
    QString token;
    RegistraClientesDoServico(idContrato, idServico, idPessoa, token);
}

// The token is passed by reference so a caller going through several people can reuse it: an empty
// one is filled on the first row that needs it. The result is false only when the query finds no
// row; failures at the partner still give true.
bool TTelemedicina::RegistraClientesDoServico(int idContrato, int idServico, int idPessoa, QString &token)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select SC.idServico, SC.idPessoa, P.nmPessoa, P.cdCPF, P.dtNascimento, P.flMasculino, P.cdFoneSMS, P.dsEmail"
        "  from cntServicoCliente SC join cntServico S on S.idServico = SC.idServico"
        "  join vwPessoa P on P.idPessoa = SC.idPessoa"
        " where SC.idContrato = :c and SC.idServico = :s and SC.idPessoa = :p and S.flAcessoTeleMedicina"
        " order by SC.idRegistro"),
        m_conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}, {QStringLiteral("p"), idPessoa}});
    if (q->isEmpty()) {
        avisa(QString::fromUtf8(kSemServico), true);
        return false;
    }
    for (q->first(); !q->eof(); q->next()) {
        const BeneficiarioTelemedicina b = beneficiarioDaLinha(*q);
        if (token.isEmpty())
            token = Token();
        // The row is kept as pending and the next one asks for a token again, so a passing failure
        // does not cost the remaining clients.
        if (token.isEmpty()) {
            registraPendencia(idContrato, b, QStringLiteral("Sem token de acesso"));
            continue;
        }
        const QString erro = Cadastra(idContrato, b, token);
        avisa(erro.isEmpty() ? QString::fromUtf8(kSucesso) : falhaDoCliente(b.nome));
    }
    return true;
}

void TTelemedicina::CancelaClientes(int idContrato, int idServico, int idPessoa)
{
    // Reads the open records themselves, not the contract's services, so a client can be cancelled
    // after the service is gone from the contract. Zero widens the choice: service 0 and person 0
    // take the contract's open records.
    auto q = db::NovaQuery(QStringLiteral(
        "select A.idRegistro, A.idServico, A.idPessoa, P.nmPessoa, P.cdCPF, P.dtNascimento, P.flMasculino, P.cdFoneSMS, P.dsEmail"
        "  from tbgAssinaturaTopMed A join vwPessoa P on P.idPessoa = A.idPessoa"
        " where A.idContrato = :c and A.dtCancelamento is null"
        "   and (:s = 0 or A.idServico = :s) and (:p = 0 or A.idPessoa = :p)"
        " order by A.idRegistro"),
        m_conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("s"), idServico}, {QStringLiteral("p"), idPessoa}});
    if (q->isEmpty()) {
        avisa(QString::fromUtf8(kSemServico), true);
        return;
    }
    // A row without a token is skipped (kept pending); the closing message follows the last record sent.
    QString token, erro;
    bool enviou = false;
    for (q->first(); !q->eof(); q->next()) {
        BeneficiarioTelemedicina b = beneficiarioDaLinha(*q);
        // Set before the token test, because registraPendencia reads both fields when there is no
        // token, and Cadastra later uses them for the body and the row to close.
        b.status = 2;
        b.idRegistro = q->fieldByName(QStringLiteral("idRegistro")).asInteger();
        if (token.isEmpty())
            token = Token();
        if (token.isEmpty()) {
            registraPendencia(idContrato, b, QStringLiteral("Sem token de acesso"));
            continue;
        }
        enviou = true;
        erro = Cadastra(idContrato, b, token);
        if (!erro.isEmpty())
            avisa(falhaDoCliente(b.nome));
    }
    // With no record sent nothing was cancelled: the token's failure was already shown.
    if (enviou && erro.isEmpty())
        avisa(QString::fromUtf8(kSucesso));
}

} // namespace parceiros
