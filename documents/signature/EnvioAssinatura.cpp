/*
 * Sends a contract's PDF to ClickSign or ForSign and records the signature in the database. The
 * upload comes first: it inserts the row with InsereAssinatura and keeps its id, which the later
 * steps need to save keys and links with AtualizaChaves. ClickSign takes three steps,
 * EnviaDocumento, CriaAssinante and AdicionaAssinante, while ForSign takes two,
 * EnviaDocumentoForSign and AdicionaAssinanteForSign. The steps share one EnvioAssinatura, which
 * carries keys, links and progress between them. ClickSign lets failures out as exceptions;
 * ForSign turns failures of its requests into text in Erro.
 */
#include "documents/signature/EnvioAssinatura.h"
#include "documents/signature/JsonOrdenado.h"
#include "core/db/Consulta.h"
#include "core/db/StoredProc.h"
#include "core/net/HttpClient.h"
#include "core/util/Textos.h"
#include "core/util/Validadores.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace assinatura {

namespace {

// Both deadlines are a date followed by this suffix, that is, midnight at the start of that day at
// UTC-3.
const QString kSufixoPrazo = QStringLiteral("T00:00:00-03:00");

// Null for an empty value (the procedures keep the column as it is).
QVariant ouNulo(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QString corpoCurto(const QByteArray &corpo)
{
    // Limits how much of a service's reply can enter an error message. The cut is made in bytes,
    // before decoding.
    return QString::fromUtf8(corpo.left(2000)).trimmed();
}

// The member at a dotted path of an object ("document.key"); empty when missing.
QJsonValue caminho(const QJsonObject &raiz, const QString &c)
{
    QJsonValue v = raiz;
    for (const QString &parte : c.split(QLatin1Char('.'))) {
        // A step into something that is not an object ends the walk, so a reply of another shape
        // gives an undefined value and not an error. Callers then see an empty text and decide
        // what that means.
        if (!v.isObject())
            return QJsonValue();
        v = v.toObject().value(parte);
    }
    return v;
}

QString textoDe(const QJsonValue &v)
{
    // Ids may arrive as JSON strings or numbers. A number is written without decimals or exponent,
    // so 12345678 gives "12345678" and not "1.23457e+07". Other kinds, including null and
    // booleans, give an empty text.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    return QString();
}

} // namespace

// ---------------------------------------------------------------- fields

void EnvioAssinatura::ZeraChaves()
{
    // Forgets the results of an earlier send so that a new one cannot reuse its keys or its row
    // id. The upload fields are cleared only when two services are offered.
    chaveDocumento1.clear();
    chaveDocumento2.clear();
    chaveAssinanteCliente.clear();
    chaveAssinanteVendedor.clear();
    chaveAssinanteGerente.clear();
    linkAssinaturaCliente.clear();
    linkAssinaturaVendedor.clear();
    linkAssinaturaGerente.clear();
    idContratoAssinatura = 0;
    if (doisServicos) {
        token.clear();
        ID_Arquivo.clear();
        FileName.clear();
        APIKey.clear();
    }
}

QString EnvioAssinatura::EmailAssinante() const
{
    // The registered address wins over the typed one, and each counts only if it is valid. An
    // empty result means neither is usable; ForSign::CorpoOperacao then falls back to the
    // signature mailbox.
    if (util::ValidaEmail(dsEmailCliente))
        return dsEmailCliente;
    const QString d = edtEmail.trimmed();
    return util::ValidaEmail(d) ? d : QString();
}

// ---------------------------------------------------------------- the row

QVariant IdVendaParametro(const QString &idVenda)
{
    // Text that is not a number and zero both become null, so no sale is recorded: " 12 " gives
    // 12, while "", "0" and "abc" give null.
    bool ok = false;
    const int v = idVenda.trimmed().toInt(&ok);
    return !ok || v == 0 ? QVariant() : QVariant(v);
}

QVariant IdContratoDoCodigo(const QString &cdContrato)
{
    // The code is compared as a number, so "00123" finds contract 123. The pattern admits at most
    // nine digits, which always fit an integer; anything else becomes null, matches no row and
    // raises no cast error. If several contracts share the code, the highest idContrato is taken.
    return db::Volte(QStringLiteral("select C.idContrato from cntContrato C"
                                    " where C.cdContrato = (select case when x ~ '^[0-9]{1,9}$' then x::integer end"
                                    "                         from (select trim(cast(:cd as text)) as x) s)"
                                    " order by C.idContrato desc limit 1"),
                     QStringLiteral("idContrato"), QVariantMap{{QStringLiteral("cd"), cdContrato}});
}

QDateTime AgoraNoServidor()
{
    // Deadlines are counted from the database server's clock, so a wrong date on the workstation
    // does not shift them.
    return db::Volte(QStringLiteral("select localtimestamp as agora"), QStringLiteral("agora")).toDateTime();
}

// Inserts the row of a send that the service has already accepted and returns its new id. Links
// and signer keys go in as null because they are not known yet; AtualizaChaves fills them in
// later.
int InsereAssinatura(const EnvioAssinatura &e, const LinhaAssinatura &l)
{
    QList<db::ArgProc> args{
        {QStringLiteral("idContratoAssinatura"), QVariant(), db::ParamDir::InOut},
        {QStringLiteral("idContrato"), IdContratoDoCodigo(e.cdContrato)},
        {QStringLiteral("keyDocumento1"), l.keyDocumento1},
        {QStringLiteral("keyDocumento2"), l.keyDocumento2},
        {QStringLiteral("dsLinkContratoAssinado"), QVariant()},
        {QStringLiteral("dsPATH"), l.dsPATH},
        {QStringLiteral("dsFILENAME"), l.dsFILENAME},
        {QStringLiteral("dsLinkCliente"), QVariant()},
        {QStringLiteral("dsLinkVendedor"), QVariant()},
        {QStringLiteral("dsLinkGerente"), QVariant()},
        {QStringLiteral("dsLinkContrato"), QVariant()},
        {QStringLiteral("keyCliente"), QVariant()},
        {QStringLiteral("keyVendedor"), QVariant()},
        {QStringLiteral("keyGerente"), QVariant()},
        {QStringLiteral("dtAguardaAssinatura"), QVariant()},
        {QStringLiteral("dtCadastro"), QVariant()},
        {QStringLiteral("idUsuario"), QVariant()},
        {QStringLiteral("flPreContrato"), e.flPreContrato},
        {QStringLiteral("cdContrato"), e.cdContrato.trimmed()},
        {QStringLiteral("idVenda"), IdVendaParametro(e.idVenda)},
    };
    // Only SPIcntContratoAssinatura2 takes the platform and the token, so this condition and the
    // one that chooses the procedure must stay the same.
    if (e.doisServicos) {
        args << db::ArgProc{QStringLiteral("idPlataforma"), l.idPlataforma}
             << db::ArgProc{QStringLiteral("token"), l.token};
    }
    args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut};
    const QVariantMap r = db::executaProc(
        e.doisServicos ? QStringLiteral("SPIcntContratoAssinatura2") : QStringLiteral("SPIcntContratoAssinatura"), args);
    // The id comes back through the InOut argument of the same name; if the procedure returns
    // none, the result is 0.
    return r.value(QStringLiteral("idContratoAssinatura")).toInt();
}

// Updates the row with whatever the current step learned. Null members leave their columns
// unchanged, so a caller fills in only the new values and does not have to read the row first.
void AtualizaChaves(int idContratoAssinatura, const ChavesAssinatura &c)
{
    db::executaProc(QStringLiteral("SPUcntContratoAssinatura_Keys"),
                    {{QStringLiteral("idContratoAssinatura"), idContratoAssinatura},
                     {QStringLiteral("keyDocumento1"), c.keyDocumento1},
                     {QStringLiteral("keyDocumento2"), c.keyDocumento2},
                     {QStringLiteral("dsLinkContratoAssinado"), c.dsLinkContratoAssinado},
                     {QStringLiteral("dsLinkCliente"), c.dsLinkCliente},
                     {QStringLiteral("dsLinkVendedor"), c.dsLinkVendedor},
                     {QStringLiteral("dsLinkGerente"), c.dsLinkGerente},
                     {QStringLiteral("dsLinkContrato"), c.dsLinkContrato},
                     {QStringLiteral("keyCliente"), c.keyCliente},
                     {QStringLiteral("keyVendedor"), c.keyVendedor},
                     {QStringLiteral("keyGerente"), c.keyGerente},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

// ---------------------------------------------------------------- ClickSign

QString ClickSign::DadosPdf(const QString &arquivo)
{
    // Encodes the file as a data URI. Errors of the encoder are turned into ErroAssinatura, the
    // type this class uses for its own failures, and the line breaks are removed because the URI
    // has to be one unbroken string.
    QByteArray b64;
    try {
        b64 = util::EncodeB64(arquivo);
    } catch (const std::exception &ex) {
        throw ErroAssinatura(QString::fromUtf8(ex.what()));
    }
    b64.replace("\r\n", "");
    return QStringLiteral("data:application/pdf;base64,") + QString::fromLatin1(b64);
}

QString ClickSign::Prazo(const QDateTime &servidor)
{
    // One calendar month ahead, with the day clipped to the length of the month: a send on
    // 2024-01-31 gives "2024-02-29T00:00:00-03:00".
    return servidor.date().addMonths(1).toString(QStringLiteral("yyyy-MM-dd")) + kSufixoPrazo;
}

QByteArray ClickSign::CorpoDocumento(const QString &caminho, const QString &nmCONTRATO, const QString &dados,
                                     const QString &prazo)
{
    // The path is the folder and the name joined without a separator, so the folder passed in has
    // to end with its own slash. The parameter caminho hides the helper of that name inside this
    // method.
    JsonOrdenado j(QByteArrayLiteral(",\r"));
    j.abreObjeto()
        .abreObjeto(QStringLiteral("document"))
        .texto(QStringLiteral("path"), caminho + nmCONTRATO)
        .texto(QStringLiteral("content_base64"), dados)
        .texto(QStringLiteral("deadline_at"), prazo)
        .logico(QStringLiteral("auto_close"), true)
        .texto(QStringLiteral("locale"), QStringLiteral("pt-BR"))
        .logico(QStringLiteral("sequence_enabled"), false)
        .fechaObjeto()
        .fechaObjeto();
    return j.resultado();
}

QByteArray ClickSign::CorpoAssinante(const QString &TipoAssinante, int nnTipoAutenticacao) const
{
    // The authentication type is a 1-based index into this table: 1 is email, 2 is sms and 3 is
    // whatsapp. The range is tested first because another value would read outside the array.
    static const char *const canais[] = {"email", "sms", "whatsapp"};
    if (nnTipoAutenticacao < 1 || nnTipoAutenticacao > 3)
        throw ErroAssinatura(QStringLiteral("Tipo de autenticação inválido."));
    const QString canal = QString::fromLatin1(canais[nnTipoAutenticacao - 1]);
    QString email, fone, nome, documento, nascimento;
    if (TipoAssinante == QLatin1String("Cliente")) {
        // The registered address is used if valid; otherwise the typed one goes in trimmed but
        // untested. The other channels test it again below before they send it.
        email = util::ValidaEmail(e.dsEmailCliente) ? e.dsEmailCliente : e.edtEmail.trimmed();
        fone = e.edtCelular;
        nome = e.nmCliente;
        documento = e.cdCPFCliente;
        nascimento = e.dtNascimentoCliente.trimmed();
    }
    // The document and birth date are left out only when two services are offered and the holder
    // is not an individual. In all other cases a valid birth date is required.
    const bool comDocumento = !e.doisServicos || e.PessoaFisica;
    QString aniversario;
    if (comDocumento) {
        // Checked before anything is posted, so a bad date stops the send without creating a
        // signer. "05/03/1980" is sent as "1980-03-05".
        const QDate d = QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw ErroAssinatura(QStringLiteral("Data de nascimento do titular inválida: \"%1\".").arg(nascimento));
        aniversario = d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    JsonOrdenado j(QByteArrayLiteral(",\r"));
    j.abreObjeto().abreObjeto(QStringLiteral("signer"));
    if (canal == QLatin1String("email")) {
        j.texto(QStringLiteral("email"), email).abreLista(QStringLiteral("auths")).texto(QString(), canal).fechaLista();
    } else {
        j.texto(QStringLiteral("phone_number"), fone)
            .abreLista(QStringLiteral("auths"))
            .texto(QString(), canal)
            .fechaLista();
        // For sms and whatsapp the phone identifies the signer and the address is optional.
        // Without a valid one the delivery is set to "none" in place of an address.
        if (util::ValidaEmail(email))
            j.texto(QStringLiteral("email"), email);
        else
            j.texto(QStringLiteral("delivery"), QStringLiteral("none"));
    }
    j.texto(QStringLiteral("name"), nome);
    if (comDocumento)
        j.texto(QStringLiteral("documentation"), documento)
            .texto(QStringLiteral("birthday"), aniversario)
            .logico(QStringLiteral("has_documentation"), true);
    else
        j.logico(QStringLiteral("has_documentation"), false);
    j.fechaObjeto().fechaObjeto();
    return j.resultado();
}

// Ties a signer to a document, so both keys must already have been returned by ClickSign, from
// EnviaDocumento and CriaAssinante.
QByteArray ClickSign::CorpoLista(const QString &chaveDocumento, const QString &chaveAssinante, const QString &sign_as)
{
    JsonOrdenado j(QByteArrayLiteral(",\r"));
    j.abreObjeto()
        .abreObjeto(QStringLiteral("list"))
        .texto(QStringLiteral("document_key"), chaveDocumento)
        .texto(QStringLiteral("signer_key"), chaveAssinante)
        .texto(QStringLiteral("sign_as"), sign_as)
        .fechaObjeto()
        .fechaObjeto();
    return j.resultado();
}

// Posts a JSON body and returns the reply's object. Each outcome other than a 2xx status with a
// JSON object throws, so callers need to check only the member they want.
QJsonObject ClickSign::posta(const QString &caminhoApi, const QByteArray &corpo)
{
    // Tested before the address is built, so a missing setting is named to the user instead of
    // appearing as a connection failure.
    if (const QString falta = m_cfg.FaltaClickSign(); !falta.isEmpty())
        throw ErroAssinatura(falta);
    QString base = m_cfg.urlClickSign;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + caminhoApi);
    QUrlQuery q;
    // The token travels in the query string, so an error text that quotes the address would
    // contain it. That is why the errors below go through semSegredos.
    q.addQueryItem(QStringLiteral("access_token"), m_cfg.tokenClickSign);
    url.setQuery(q);
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = url;
    r.setHeader("Content-Type", "application/json; charset=utf-8");
    r.setHeader("Content-Encoding", "utf-8");
    r.body = corpo;
    r.caCertificates = m_cfg.autoridades();
    r.tls12OrLater = true;
    const net::HttpResponse resp = net::HttpClient::send(r);
    // Status 0 means no HTTP reply arrived; the reason is then in error and not in the body.
    if (resp.status == 0)
        throw ErroAssinatura(m_cfg.semSegredos(QStringLiteral("Falha na comunicação com a ClickSign: ") + resp.error));
    if (resp.status < 200 || resp.status >= 300)
        throw ErroAssinatura(m_cfg.semSegredos(QStringLiteral("A ClickSign recusou a requisição (HTTP %1): %2")
                                                    .arg(resp.status)
                                                    .arg(corpoCurto(resp.body))));
    // Text that is not JSON gives a null document, so an empty body or an HTML page ends here too.
    const QJsonDocument d = QJsonDocument::fromJson(resp.body);
    if (!d.isObject())
        throw ErroAssinatura(QStringLiteral("Resposta da ClickSign inválida."));
    return d.object();
}

// Uploads the PDF, already encoded by DadosPdf, and inserts the row. The row is written only once
// ClickSign has returned a key, so a refused upload leaves no row behind.
void ClickSign::EnviaDocumento(const QString &caminhoDocumento, const QString &, const QString &arquivoBase64,
                               const QString &nmCONTRATO)
{
    const QString prazo = Prazo(AgoraNoServidor());
    const QJsonObject resp = posta(QStringLiteral("/api/v1/documents"),
                                   CorpoDocumento(caminhoDocumento, nmCONTRATO, arquivoBase64, prazo));
    e.chaveDocumento1 = textoDe(caminho(resp, QStringLiteral("document.key")));
    if (e.chaveDocumento1.isEmpty())
        throw ErroAssinatura(QStringLiteral("A ClickSign não devolveu a chave do documento."));
    LinhaAssinatura l;
    l.keyDocumento1 = e.chaveDocumento1;
    l.keyDocumento2 = e.chaveDocumento2;
    l.dsPATH = caminhoDocumento;
    l.dsFILENAME = nmCONTRATO;
    l.idPlataforma = plClickSign;
    // The signer steps update the row by this id, so it must be stored before they run.
    e.idContratoAssinatura = InsereAssinatura(e, l);
    // Progress counter: the three ClickSign steps add 40, 400 and 4000, which makes 4440 for one
    // signer. The two ForSign steps add 40 and 4400 and reach the same total.
    e.idAuxControle += 40;
}

// Common part of CriaAssinante and AdicionaAssinante: posts the body, takes one member from the
// reply and stores it for the signer's type. Each CamposAssinante pairs a field of the send with
// the matching field of the row, so both receive the same value.
QString ClickSign::GuardaDoAssinante(const QString &TipoAssinante, const QString &caminhoApi, const QByteArray &corpo,
                                     const QString &campo, const QString &erro, const CamposAssinante &cliente,
                                     const CamposAssinante &gerente, const CamposAssinante &vendedor, int passo)
{
    const QJsonObject resp = posta(caminhoApi, corpo);
    const QString valor = textoDe(caminho(resp, campo));
    if (valor.isEmpty())
        throw ErroAssinatura(erro);
    const CamposAssinante *alvo = TipoAssinante == QLatin1String("Cliente")    ? &cliente
                                  : TipoAssinante == QLatin1String("Gerente")  ? &gerente
                                  : TipoAssinante == QLatin1String("Vendedor") ? &vendedor
                                                                               : nullptr;
    ChavesAssinatura c;
    // For a type other than the three known ones the value is stored in neither place. The update
    // then carries only nulls, and the value is still returned.
    if (alvo) {
        e.*(alvo->envio) = valor;
        c.*(alvo->linha) = valor;
    }
    AtualizaChaves(e.idContratoAssinatura, c);
    e.idAuxControle += passo;
    return valor;
}

QString ClickSign::CriaAssinante(const QString &TipoAssinante, int nnTipoAutenticacao)
{
    // The body is built as an argument, before the post, so an invalid authentication type or
    // birth date throws without any request being made. The returned key is what AdicionaAssinante
    // expects as chaveAssinante.
    return GuardaDoAssinante(TipoAssinante, QStringLiteral("/api/v1/signers"), CorpoAssinante(TipoAssinante, nnTipoAutenticacao),
                             QStringLiteral("signer.key"), QStringLiteral("A ClickSign não devolveu a chave do assinante."),
                             {&EnvioAssinatura::chaveAssinanteCliente, &ChavesAssinatura::keyCliente},
                             {&EnvioAssinatura::chaveAssinanteGerente, &ChavesAssinatura::keyGerente},
                             {&EnvioAssinatura::chaveAssinanteVendedor, &ChavesAssinatura::keyVendedor}, 400);
}

QString ClickSign::AdicionaAssinante(const QString &TipoAssinante, const QString &sign_as, const QString &chaveDocumento1,
                                     const QString &, const QString &chaveAssinante)
{
    // Last ClickSign step: the list entry returns the signing link, which is saved in the send and
    // in the row. The second document key is not used.
    return GuardaDoAssinante(TipoAssinante, QStringLiteral("/api/v1/lists"), CorpoLista(chaveDocumento1, chaveAssinante, sign_as),
                             QStringLiteral("list.url"), QStringLiteral("A ClickSign não devolveu o link da assinatura."),
                             {&EnvioAssinatura::dsLinkAssinaturaCliente, &ChavesAssinatura::dsLinkCliente},
                             {&EnvioAssinatura::dslinkAssinaturaGerente, &ChavesAssinatura::dsLinkGerente},
                             {&EnvioAssinatura::dsLinkAssinaturaVendedor, &ChavesAssinatura::dsLinkVendedor}, 4000);
}

// ---------------------------------------------------------------- ForSign

int ForSign::Branding(int idImagemLogo)
{
    // Translates the branch's logo into the brandingID of the operation: 38 gives 12759. A logo
    // without a case, including the 0 used when the branch has none, gets the default.
    switch (idImagemLogo) {
    case 17: return 12757;
    case 38: return 12759;
    case 39: return 12758;
    default: return 12728;
    }
}

QString ForSign::Prazo(const QDateTime &servidor)
{
    // 720 hours are exactly 30 days, not a calendar month as in ClickSign: a send on 2024-01-31
    // gives 2024-03-01. The time of day is dropped and replaced by midnight.
    return servidor.addSecs(720 * 3600).toString(QStringLiteral("yyyy-MM-dd")) + kSufixoPrazo;
}

// Sends one request and returns the reply whatever its HTTP status; it throws only when no reply
// arrived. The callers judge the status and mask the error text.
net::HttpResponse ForSign::posta(const QString &rota, const std::function<void(net::HttpRequest &)> &monta) const
{
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    QString base = m_cfg.urlForSign;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    r.url = QUrl(base + rota);
    // The caller adds its body and own headers here: multipart for the upload, JSON for the
    // operation. The key is set afterwards, so it applies to both.
    monta(r);
    r.setHeader("X-Api-Key", e.APIKey.toUtf8());
    r.caCertificates = m_cfg.autoridades();
    r.tls12OrLater = true;
    const net::HttpResponse resp = net::HttpClient::send(r);
    if (resp.status == 0)
        throw ErroAssinatura(resp.error);
    return resp;
}

// Uploads the PDF and inserts the row; true means both worked. A missing setting is thrown to the
// caller, while failures inside the try end as false, usually with the reason in Erro.
bool ForSign::EnviaDocumentoForSign(const QString &caminhoDocumento, const QString &, const QString &nmContrato)
{
    // posta reads the key from the send and not from the settings, so it has to be copied before
    // the first request.
    e.APIKey = m_cfg.chaveForSign;
    if (const QString falta = m_cfg.FaltaForSign(); !falta.isEmpty())
        throw ErroAssinatura(falta);
    bool ok = false;
    try {
        QFile f(caminhoDocumento);
        if (!f.open(QIODevice::ReadOnly))
            throw ErroAssinatura(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminhoDocumento));
        const net::HttpResponse resp = posta(QStringLiteral("/api/v2/document/upload"), [&](net::HttpRequest &r) {
            r.setMultipart({net::HttpPart{"file", f.readAll(), QFileInfo(caminhoDocumento).fileName(), "application/pdf"}});
        });
        if (resp.status >= 400) {
            e.Erro = m_cfg.semSegredos(QStringLiteral("Erro: ") + corpoCurto(resp.body));
        } else if (resp.status == 200 || resp.status == 201) {
            const QJsonObject o = QJsonDocument::fromJson(resp.body).object();
            e.ID_Arquivo = textoDe(caminho(o, QStringLiteral("data.id")));
            e.FileName = textoDe(caminho(o, QStringLiteral("data.fileName")));
            e.token = textoDe(caminho(o, QStringLiteral("data.token")));
            // The file id is what the operation refers to, so a success status without it still
            // counts as a failure and inserts no row.
            if (e.ID_Arquivo.isEmpty()) {
                e.Erro = QStringLiteral("Erro: a ForSign não devolveu o arquivo enviado.");
            } else {
                LinhaAssinatura l;
                // keyDocumento1 holds the uploaded file's id only until the operation exists;
                // AdicionaAssinanteForSign then moves it to keyDocumento2.
                l.keyDocumento1 = e.ID_Arquivo;
                l.keyDocumento2 = e.chaveDocumento2;
                l.dsPATH = nmContrato;
                l.dsFILENAME = e.FileName;
                l.idPlataforma = plForSign;
                l.token = e.token;
                e.idContratoAssinatura = InsereAssinatura(e, l);
                ok = true;
            }
        }
    } catch (const std::exception &ex) {
        e.Erro = m_cfg.semSegredos(QStringLiteral("Erro: ") + QString::fromUtf8(ex.what()));
        ok = false;
    }
    // An empty ID_Arquivo is the signal that stops AdicionaAssinanteForSign. It is cleared even
    // when the upload worked but the insert failed, since there would be no row to update.
    if (!ok)
        e.ID_Arquivo.clear();
    // Counted on failure as well, unlike ClickSign, where an exception skips the addition.
    e.idAuxControle += 40;
    return ok;
}

// Builds the operation for one signer and one file. ID_Arquivo appears three times, in files,
// signatures and formFields, and has to be the same id in each. stringDataLimite must be set
// before the call.
QByteArray ForSign::CorpoOperacao(const QString &nmContrato, const QString &descricao, const QString &mensagem,
                                  int branding) const
{
    QString email = e.EmailAssinante();
    // The member always gets an address field filled from somewhere: without a valid one for the
    // holder, the signature mailbox stands in.
    if (email.isEmpty())
        email = m_cfg.caixaPostal;
    JsonOrdenado j;
    j.abreObjeto()
        .texto(QStringLiteral("name"), nmContrato)
        .abreLista(QStringLiteral("files"))
        .abreObjeto()
        .texto(QStringLiteral("id"), e.ID_Arquivo)
        .texto(QStringLiteral("description"), descricao)
        .fechaObjeto()
        .fechaLista()
        .abreLista(QStringLiteral("members"))
        .abreObjeto()
        .texto(QStringLiteral("name"), e.nmCliente)
        .texto(QStringLiteral("email"), email)
        .texto(QStringLiteral("phone"), QStringLiteral("55") + (e.edtCelular.isEmpty() ? e.cdTelefonesCliente : e.edtCelular))
        .texto(QStringLiteral("role"), QStringLiteral("Contratante"))
        .numero(QStringLiteral("orderPosition"), 1)
        .texto(QStringLiteral("notificationChannel"), QStringLiteral("Email"))
        .texto(QStringLiteral("authenticationChannel"), QString())
        .logico(QStringLiteral("doubleAuthentication"), false)
        .logico(QStringLiteral("observer"), false)
        .texto(QStringLiteral("signatureType"), QStringLiteral("Click"))
        .abreLista(QStringLiteral("signatures"))
        .abreObjeto()
        .texto(QStringLiteral("documentId"), e.ID_Arquivo)
        .logico(QStringLiteral("printSignature"), false)
        .abreLista(QStringLiteral("positions"))
        .abreObjeto()
        .numero(QStringLiteral("page"), 1)
        .texto(QStringLiteral("coordenateX"), QStringLiteral("20%"))
        .texto(QStringLiteral("coordenateY"), QStringLiteral("20%"))
        .fechaObjeto()
        .fechaLista()
        .fechaObjeto()
        .fechaLista()
        .texto(QStringLiteral("formTitle"), QStringLiteral("Preenchimento de formulários para assinatura"))
        .texto(QStringLiteral("formDescription"),
               QStringLiteral("Por favor, preencha os campos abaixo. Essas informações serão inseridas nos documentos "
                              "que você irá assinar a seguir."))
        .abreLista(QStringLiteral("formFields"))
        .abreObjeto()
        .texto(QStringLiteral("type"), QStringLiteral("Others"))
        .abreLista(QStringLiteral("options"))
        .fechaLista()
        .texto(QStringLiteral("name"), QStringLiteral("CPF"))
        .texto(QStringLiteral("description"), QStringLiteral("Informe o CPF (use apenas números, no formato XXXXXXXXXXX)"))
        .texto(QStringLiteral("fieldType"), QStringLiteral("Number"))
        .numero(QStringLiteral("max"), 11)
        .logico(QStringLiteral("required"), true)
        .texto(QStringLiteral("documentId"), e.ID_Arquivo)
        .abreLista(QStringLiteral("positions"))
        .abreObjeto()
        .numero(QStringLiteral("page"), 1)
        .texto(QStringLiteral("coordenateX"), QStringLiteral("05%"))
        .texto(QStringLiteral("coordenateY"), QStringLiteral("99%"))
        .texto(QStringLiteral("width"), QStringLiteral("0%"))
        .texto(QStringLiteral("height"), QStringLiteral("0%"))
        .fechaObjeto()
        .fechaLista()
        .fechaObjeto()
        .fechaLista()
        .abreLista(QStringLiteral("rubrics"))
        .fechaLista()
        .fechaObjeto()
        .fechaLista()
        .logico(QStringLiteral("memberMovementWarning"), false)
        .texto(QStringLiteral("optionalMessage"), mensagem)
        .texto(QStringLiteral("language"), QStringLiteral("pt-br"))
        .abreObjeto(QStringLiteral("manualFinish"))
        .logico(QStringLiteral("hasManualFinish"), false)
        .texto(QStringLiteral("date"), e.stringDataLimite)
        .fechaObjeto()
        .numero(QStringLiteral("brandingID"), branding)
        .logico(QStringLiteral("displayCover"), true)
        .abreLista(QStringLiteral("groups"))
        .fechaLista()
        .logico(QStringLiteral("order"), false)
        .fechaObjeto();
    return j.resultado();
}

// Creates the operation for the uploaded file and returns the signing link, or an empty text with
// the reason in Erro. Unlike ClickSign, a single request registers the signer and yields the link.
QString ForSign::AdicionaAssinanteForSign(const QString &TipoAssinante, const QString &, const QString &nmContrato,
                                          const QString &, const QString &, const QString &)
{
    QString link;
    // Erro is filled only if it is empty, so the message of a failed upload is kept. The counter
    // still advances, as it does after a post.
    if (e.ID_Arquivo.isEmpty()) {
        // Nothing was uploaded: no operation is posted.
        if (e.Erro.isEmpty())
            e.Erro = QStringLiteral("Erro: o arquivo não foi enviado.");
        e.idAuxControle += 4400;
        return link;
    }
    // Reads a text from cntParametro; if the name is repeated, the lowest idParametro wins. These
    // reads happen before the try, so a missing parameter reaches the caller as an exception and
    // not through Erro.
    auto parametro = [](const char *nome) {
        const QVariant v = db::Volte(QStringLiteral("select vlTexto from cntParametro where nmParametro = :n"
                                                    " order by idParametro limit 1"),
                                     QStringLiteral("vlTexto"), QVariantMap{{QStringLiteral("n"), QString::fromUtf8(nome)}});
        if (v.isNull())
            throw ErroAssinatura(QStringLiteral("Parâmetro \"%1\" não cadastrado.").arg(QString::fromUtf8(nome)));
        return v.toString();
    };
    const QString descricao = parametro("Assinatura Eletrônica - DS_Description_PDF");
    const QString mensagem = parametro("Assinatura Eletrônica - DS_OptionalMessage");
    // Must come before CorpoOperacao, which writes this value into the body.
    e.stringDataLimite = Prazo(AgoraNoServidor());
    // A branch that is not found, has no logo or has an id that is not a number gives 0, and
    // Branding then returns its default.
    const int logo = db::Volte(QStringLiteral("select coalesce(F.idImagemLogo, 0) as logo from tbgFilial F"
                                              " where F.idFilial = :f"),
                               QStringLiteral("logo"), QVariantMap{{QStringLiteral("f"), e.idFilialContrato.toInt()}}, 0)
                         .toInt();
    const QByteArray corpo = CorpoOperacao(nmContrato, descricao, mensagem, Branding(logo));
    try {
        const net::HttpResponse resp = posta(QStringLiteral("/api/v1/operation"), [&](net::HttpRequest &r) {
            r.body = corpo;
            r.setHeader("Content-Type", "application/json");
            r.setHeader("Accept", "application/json");
        });
        if (resp.status >= 300) {
            e.Erro = m_cfg.semSegredos(QStringLiteral("Erro: ") + corpoCurto(resp.body));
        } else {
            const QJsonObject o = QJsonDocument::fromJson(resp.body).object();
            const QJsonObject dados = caminho(o, QStringLiteral("data.data")).toObject();
            // Reading past the end of a QJsonArray gives an undefined value, so a reply without
            // members leads to an empty link and not to a crash.
            link = textoDe(dados.value(QStringLiteral("members")).toArray().at(0).toObject()
                               .value(QStringLiteral("shortenedSignatureUrl")));
            e.ID_ArquivoFinal = textoDe(dados.value(QStringLiteral("id")));
            if (TipoAssinante == QLatin1String("Cliente"))
                e.dsLinkAssinaturaCliente = link;
            else if (TipoAssinante == QLatin1String("Gerente"))
                e.dslinkAssinaturaGerente = link;
            else if (TipoAssinante == QLatin1String("Vendedor"))
                e.dsLinkAssinaturaVendedor = link;
            ChavesAssinatura c;
            // The operation's id takes over keyDocumento1 and the file's id moves to
            // keyDocumento2. Empty values go as null, so an incomplete reply does not erase what
            // the upload stored.
            c.keyDocumento1 = ouNulo(e.ID_ArquivoFinal);
            c.keyDocumento2 = ouNulo(e.ID_Arquivo);
            c.dsLinkCliente = ouNulo(link);
            AtualizaChaves(e.idContratoAssinatura, c);
            // Tested after the update, so the operation's id is saved even when the link is
            // missing from the reply.
            if (link.isEmpty())
                e.Erro = QStringLiteral("Erro: a ForSign não devolveu o link da assinatura.");
        }
    } catch (const std::exception &ex) {
        e.Erro = m_cfg.semSegredos(QStringLiteral("Erro: ") + QString::fromUtf8(ex.what()));
        // A failed post or update returns no link, so the caller can rely on an empty result
        // together with Erro.
        link.clear();
    }
    e.idAuxControle += 4400;
    return link;
}

} // namespace assinatura
