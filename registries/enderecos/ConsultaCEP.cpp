/*
 * Looks up postal codes and street addresses over HTTP and turns the XML answers into TEndereco
 * values. Both lookups build a path, let carrega download and parse it, and return a Resultado
 * that tells a failed request from an unknown address. BuscaEnderecos sits on top, running
 * BuscaCEP for each searched word and merging the finds in one shared map.
 */
#include "registries/enderecos/ConsultaCEP.h"
#include "core/util/IniFile.h"
#include "core/net/HttpClient.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QUrl>

const QString TConsultaCEP::MsgNaoEncontrado = QStringLiteral("CEP não Encontrado");

QString TConsultaCEP::URLBase(const TIniFile *config, const QString &secaoPrograma)
{
    QString base = config ? config->ReadString(secaoPrograma, QStringLiteral("EnderecoServicoCEP")) : QString();
    // The setting wins, then the environment variable, and the built-in address serves when that
    // variable is not set.
    if (base.isEmpty())
        base = qEnvironmentVariable("QUORVANE_SERVICO_CEP", QStringLiteral("https://viacep.com.br/"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// Encodes one path segment at a time, so a slash inside a name cannot split the path; "São Paulo"
// becomes "S%C3%A3o%20Paulo".
static QString pedaco(const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// Loads an XML answer; on failure fills the message.
static bool carrega(const QString &urlBase, const QString &caminho, QDomDocument &doc, QString &erro)
{
    // Strict mode rejects a malformed address instead of letting Qt try to repair it.
    const QUrl url = QUrl(urlBase + caminho, QUrl::StrictMode);
    if (!url.isValid()) {
        erro = QStringLiteral("Endereço inválido do serviço de CEP.");
        return false;
    }
    const net::HttpResponse r = net::HttpClient::get(url, 15000);
    // The client's own error text is preferred; without one the status is shown, such as "HTTP
    // 404".
    if (!r.error.isEmpty() || !r.ok()) {
        erro = QStringLiteral("Não foi possível consultar o serviço de CEP: %1")
                   .arg(r.error.isEmpty() ? QStringLiteral("HTTP %1").arg(r.status) : r.error);
        return false;
    }
    if (!doc.setContent(r.body)) {
        erro = QStringLiteral("O serviço de CEP não respondeu um XML válido.");
        return false;
    }
    return true;
}

static QString filho(const QDomElement &e, const char *nome)
{
    // A missing child yields a null element with empty text, so an absent tag reads as an empty
    // string.
    return e.firstChildElement(QString::fromLatin1(nome)).text();
}

static bool cepNumerico(const QString &cep)
{
    // At least one digit is needed, so an empty CEP fails, while "01001-000" passes once its
    // hyphen is removed.
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(QString(cep).remove(QLatin1Char('-'))).hasMatch();
}

TConsultaCEP::Resultado TConsultaCEP::BuscaCEP(const QString &urlBase, const QString &Logradouro, const QString &Cidade,
                                               const QString &UF, QMap<QString, TEndereco> &IT)
{
    // The street word is followed by three blanks before its slash, as the service expects.
    const QString caminho = QStringLiteral("ws/") + pedaco(UF) + QLatin1Char('/') + pedaco(Cidade) + QLatin1Char('/') +
                            pedaco(Logradouro) + QStringLiteral("%20%20%20/xml/");
    QDomDocument doc;
    QString erro;
    if (!carrega(urlBase, caminho, doc, erro))
        return {Status::Falha, erro};
    const QDomElement lista = doc.documentElement().firstChildElement();
    // The first child holds either the address list or a flag reading "true"; the flag, or no
    // child at all, means nothing was found.
    if (lista.isNull() || lista.text().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return {Status::NaoEncontrado, MsgNaoEncontrado};
    for (QDomElement e = lista.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        TEndereco end;
        end.CEP = filho(e, "cep");
        // One bad CEP ends the search as a failure, but addresses already put into IT stay there.
        if (!cepNumerico(end.CEP))
            return {Status::Falha, QStringLiteral("O serviço de CEP respondeu um CEP inválido: %1").arg(end.CEP)};
        end.Logradouro = filho(e, "logradouro");
        end.Bairro = filho(e, "bairro");
        end.Cidade = filho(e, "localidade");
        end.UF = filho(e, "uf");
        end.Complemento = filho(e, "complemento");
        const QString chave = (end.Logradouro + end.Bairro + end.Cidade).toLower();
        // IT is shared by the searches for several words, so a street found by two of them is kept
        // once.
        if (!IT.contains(chave))
            IT.insert(chave, end);
    }
    return {};
}

TConsultaCEP::Resultado TConsultaCEP::GetCEPXML(const QString &urlBase, const QString &CEP, TEndereco &Endereco)
{
    const QString digitos = QString(CEP).remove(QLatin1Char('-')).trimmed();
    // Anything but eight digits is answered as not found without a request; "01001-000" is sent as
    // "01001000".
    if (digitos.size() != 8 || !cepNumerico(digitos))
        return {Status::NaoEncontrado, MsgNaoEncontrado};
    QDomDocument doc;
    QString erro;
    if (!carrega(urlBase, QStringLiteral("ws/") + digitos + QStringLiteral("/xml/"), doc, erro))
        return {Status::Falha, erro};
    const QDomElement raiz = doc.documentElement();
    // Endereco is filled only past this point, so the caller's value is unchanged unless the
    // result is Ok.
    if (raiz.firstChildElement(QStringLiteral("erro")).text().trimmed() == QLatin1String("true"))
        return {Status::NaoEncontrado, MsgNaoEncontrado};
    Endereco.UF = filho(raiz, "uf");
    Endereco.Cidade = filho(raiz, "localidade");
    Endereco.Bairro = filho(raiz, "bairro");
    Endereco.Logradouro = filho(raiz, "logradouro");
    Endereco.Complemento = filho(raiz, "complemento");
    // Keeps the caller's own text, hyphen included if it had one, rather than the CEP in the
    // answer.
    Endereco.CEP = CEP;
    return {};
}

QVector<TEndereco> TConsultaCEP::BuscaEnderecos(const QString &urlBase, const QString &nmLogradouro,
                                                const QString &nmCidade, const QString &sgEstado, QStringList &Erros)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    QStringList palavras = nmLogradouro.trimmed().split(brancos, Qt::SkipEmptyParts);
    // "Rua das Flores" searches "das" and then "Flores"; a name of one word leaves nothing to
    // search and gives an empty result.
    if (!palavras.isEmpty())
        palavras.removeFirst();
    QMap<QString, TEndereco> IT;
    for (const QString &p : palavras) {
        const Resultado r = BuscaCEP(urlBase, p, nmCidade.trimmed(), sgEstado.trimmed(), IT);
        // A failed word does not stop the others, and a message repeated by several words is
        // listed once.
        if (!r.ok() && !Erros.contains(r.mensagem))
            Erros << r.mensagem;
    }
    // QMap iterates in key order, which is what sorts the result.
    return QVector<TEndereco>(IT.cbegin(), IT.cend());
}
