/*
 * Registers a boleto with PIX at the Santander service by packing its fields into the request
 * address and reading the codes from the JSON answer. boletoSantander turns the boleto's data into
 * the service's text fields, enderecoRegistroSantander cleans, encodes and joins them, and
 * registraPixSantander posts the result. Failures are reported by throwing, so a returned answer
 * always has registrado set and a QR code; concluiRegistroOnline can take such a throw from its
 * registra callback.
 */
#include "banking/webapi/SantanderCemiterio.h"

#include "banking/webapi/TextosApi.h"
#include "core/net/HttpClient.h"
#include "core/util/Textos.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace webapi {

TBoleto boletoSantander(const DadosPixSantander &d)
{
    TBoleto b;
    b.CONVENIO_COD_BANCO = QStringLiteral("0033");
    b.CONVENIO_COD_CONVENIO = d.convenio.trimmed();
    b.PAGADOR_TP_DOC = d.pessoaFisica ? QStringLiteral("01") : QStringLiteral("02");
    b.PAGADOR_NUM_DOC = d.cpfCnpj;
    b.PAGADOR_NOME = d.nome;
    // Street and number share one field, with commas turned to blanks: "Rua A, B" and "10" give
    // "Rua A  B 10".
    b.PAGADOR_ENDER = QString(d.endereco.trimmed() + QLatin1Char(' ') + d.numero.trimmed()).replace(QLatin1Char(','), QLatin1Char(' '));
    b.PAGADOR_BAIRRO = d.bairro.trimmed();
    b.PAGADOR_CIDADE = d.cidade.trimmed();
    b.PAGADOR_UF = d.uf.trimmed();
    b.PAGADOR_CEP = d.cep;
    b.TITULO_NOSSO_NUMERO = d.nossoNumeroImpresso;
    b.TITULO_SEU_NUMERO = d.nnDocumento;
    // Day, month and year without separators: 5 March 2024 gives "05032024".
    b.TITULO_DT_VENCTO = d.vencimento.toString(QStringLiteral("ddMMyyyy"));
    b.TITULO_DT_EMISSAO = d.emissao.toString(QStringLiteral("ddMMyyyy"));
    b.TITULO_ESPECIE = QStringLiteral("04");
    // The amount goes as cents without a separator, so 150.00 gives "15000"; it is not padded with
    // zeros.
    b.TITULO_VL_NOMINAL = QString::fromLatin1(valorJson(d.valor)).remove(QLatin1Char('.'));   // "0,00" less its comma
    b.TITULO_QT_DIAS_BAIXA = QStringLiteral("00");
    b.TITULO_TIPO_CHAVE_DICT = QString::number(d.tipoChavePix);
    b.TITULO_COD_CHAVE_DICT = d.chavePix.trimmed();
    b.MENSAGEM = d.mensagemPix.trimmed();
    return b;
}

namespace {

// One field as the service reads it: accents dropped, quotes and line breaks removed, punctuation and
// blanks as "%20"; anything else outside the plain letters and digits is percent-encoded, so no field can
// change the address.
QByteArray campoSantander(const QString &valor, int tamanho)
{
    // The cut comes before cleaning and encoding, so tamanho counts characters of the raw value.
    // The encoded field can be longer, as one blank takes the three characters "%20".
    QString t = util::TrocaCaracterEspecial(cortaString(valor, tamanho), false);
    t.remove(QStringLiteral("\r\n"));
    for (const QChar c : QStringLiteral("'\u201D\"¡"))
        t.remove(c);
    // Commas must not survive inside a field, because enderecoRegistroSantander separates the
    // fields with them.
    for (const QChar c : QStringLiteral("/:?&=+,-´"))
        t.replace(c, QLatin1Char(' '));
    t.replace(QStringLiteral("ª"), QStringLiteral("a"));
    t.replace(QStringLiteral("º"), QStringLiteral("o"));
    t.replace(QStringLiteral("°"), QStringLiteral("o"));
    QByteArray out;
    for (const char ch : t.toUtf8()) {
        // Through unsigned char a byte above 127 keeps its value of 128 to 255; where char is
        // signed it would be negative and spoil the hexadecimal digits below.
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u == ' ')
            out += "%20";
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '_' ||
                 u == '~')
            out += ch;
        else
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

} // namespace

QString enderecoRegistroSantander(const QString &urlServico, const TBoleto &b)
{
    // The fields are known by position alone, so their order here is part of the format. An empty
    // field still keeps its comma, or every later one would shift.
    const QList<QPair<QString, int>> campos = {
        {b.CONVENIO_COD_BANCO, 4},      {b.CONVENIO_COD_CONVENIO, 9}, {b.PAGADOR_TP_DOC, 2},
        {b.PAGADOR_NUM_DOC, 15},        {b.PAGADOR_NOME, 40},         {b.PAGADOR_ENDER, 40},
        {b.PAGADOR_BAIRRO, 30},         {b.PAGADOR_CIDADE, 20},       {b.PAGADOR_UF, 2},
        {b.PAGADOR_CEP, 8},             {b.TITULO_NOSSO_NUMERO, 13},  {b.TITULO_SEU_NUMERO, 15},
        {b.TITULO_DT_VENCTO, 8},        {b.TITULO_DT_EMISSAO, 8},     {b.TITULO_ESPECIE, 3},
        {b.TITULO_VL_NOMINAL, 15},      {b.TITULO_QT_DIAS_BAIXA, 2},  {b.TITULO_TIPO_CHAVE_DICT, 1},
        {b.TITULO_COD_CHAVE_DICT, 77},  {b.MENSAGEM, 100}};
    QByteArray texto;
    for (int i = 0; i < campos.size(); ++i)
        texto += (i ? "," : "") + campoSantander(campos[i].first, campos[i].second);
    return urlServico.trimmed() + QString::fromLatin1(texto);
}

RespostaRegistro registraPixSantander(const QString &urlServico, const TBoleto &b, const ConfigApis &cfg)
{
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    // Strict parsing makes a malformed address invalid instead of having Qt repair it, and the
    // check below stops it, like any scheme other than https, before the payer's data is sent.
    r.url = QUrl(enderecoRegistroSantander(urlServico, b), QUrl::StrictMode);
    if (!r.url.isValid() || r.url.scheme() != QLatin1String("https"))
        throw std::runtime_error("O endereço do serviço de cobrança precisa ser HTTPS.");
    r.timeoutMs = cfg.tempoLimiteMs;
    r.tls12OrLater = true;
    if (!cfg.certificadoCA.isEmpty())
        r.caCertificates = QSslCertificate::fromPath(cfg.certificadoCA);
    r.setHeader("Content-Type", "application/json; charset=utf-8");
    r.setHeader("Content-Encoding", "utf-8");
    const net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 is taken as no HTTP answer at all; any status but 200, even another 2xx, is a
    // refusal whose body goes into the message.
    if (resp.status == 0)
        throw std::runtime_error(resp.error.isEmpty() ? "Sem resposta do serviço de cobrança." : resp.error.toStdString());
    if (resp.status != 200)
        throw std::runtime_error(QStringLiteral("Erro: %1 - %2").arg(resp.status).arg(QString::fromLatin1(resp.body)).toStdString());
    // The body is read as Latin-1 and encoded again because fromJson takes UTF-8; a raw byte E7
    // for "ç" would not be valid there.
    const QJsonDocument d = QJsonDocument::fromJson(QString::fromLatin1(resp.body).toUtf8());
    if (!d.isObject())
        throw std::runtime_error("A resposta do serviço de cobrança não é um objeto JSON.");
    const QJsonObject o = d.object();
    RespostaRegistro out;
    // This tests presence only: a null member passes and toString() makes it empty. Of the four,
    // only codQrcode is also refused when empty.
    for (const char *m : {"codQrcode", "codUrlQrcode", "linDig", "cdBarra"})
        if (!o.contains(QLatin1String(m)))
            throw std::runtime_error(QStringLiteral("A resposta do serviço de cobrança não tem \"%1\".")
                                         .arg(QLatin1String(m)).toStdString());
    out.codQrcode = o.value(QStringLiteral("codQrcode")).toString();
    out.codUrlQrCode = o.value(QStringLiteral("codUrlQrcode")).toString();
    out.linhaDigitavel = o.value(QStringLiteral("linDig")).toString();
    out.codigoBarras = o.value(QStringLiteral("cdBarra")).toString();
    if (out.codQrcode.isEmpty())
        throw std::runtime_error("Boleto/PIX não foi gerado! codQrcode vazio!");
    out.registrado = true;
    return out;
}

} // namespace webapi
