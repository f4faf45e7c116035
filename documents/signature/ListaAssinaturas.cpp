/*
 * Lists contracts or pre-contracts with their signature status, fills the regional and branch
 * choices, reads the holder of a contract, and downloads signed documents to a folder. The list
 * and the choices share one visibility subquery, so all of them need the user and the user's
 * branch bound. Holder and branch lookups share one SQL expression that turns the typed code into
 * a number. The download asks the platform's service for JSON, then either follows the link in it
 * or decodes the file it carries.
 */
#include "documents/signature/ListaAssinaturas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace assinatura {

namespace {

// The branches a user sees: the visibility list, else the own branch.
const char *const kVisiveis =
    "(select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario"
    " union select FU.idFilial from tbgFilial FU where FU.idFilial = :filialUsuario"
    "   and not exists (select 1 from segVisibilidadeFilial V2 where V2.idUsuario = :usuario))";

// The API paths appended later start with a slash, so one left on the configured address would be
// doubled.
QString semBarra(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Reads by position: the query must select the id first and the name second.
QList<QPair<int, QString>> pares(db::Query &q)
{
    QList<QPair<int, QString>> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return r;
}

} // namespace

// Both selects use the aliases C, A, FI and RE and return the same column names, so the filters
// below and MontaAcompanhamento work on either. S exists only in the pre-contract select, so a
// condition on it needs the preContrato test. Each placeholder written goes into params in the
// same step, which keeps the text and the bindings in line.
QString SqlAcompanhamento(const FiltroAssinaturas &f, QVariantMap &params)
{
    QStringList s;
    // An item with no signature row has nulls in A, hence the default status. Null dates become
    // one space, which MontaAcompanhamento trims to an empty string.
    const QString datas = QStringLiteral(
        " coalesce(A.dsStatus, 'NÃO ENVIADO') as dsStatus,"
        " coalesce(to_char(A.dtStatus, 'DD/MM/YYYY'), ' ') as dtStatus,"
        " coalesce(to_char(A.dtCadastro, 'DD/MM/YYYY'), ' ') as dtCadastro,"
        " coalesce(to_char(A.dtAguardaAssinatura, 'DD/MM/YYYY'), ' ') as dtAguardaAssinatura,"
        " coalesce(C.nnAssinaturaEletronica, 0) as nnAssinaturaEletronica, A.idPlataforma, A.keyDocumento1");
    if (!f.preContrato) {
        // The flPreContrato test belongs in the join: moved to the where clause, it would be null
        // for contracts without a signature row and drop them. The "where 1 = 1" lets every later
        // condition start with "and".
        s << QStringLiteral("select C.idContrato, 0 as idVenda, C.cdContrato, to_char(C.dtAdesao, 'DD/MM/YYYY') as dtAdesao,"
                            " P.nmPessoa as nmCliente, P.cdFoneSMS, P.dsEmail, FI.idFilial, FI.nmFilial,") + datas
          << QStringLiteral("  from cntContrato C")
          << QStringLiteral("  left join cntContratoAssinatura A on A.idContrato = C.idContrato and not A.flPreContrato")
          << QStringLiteral("  left join tbgPessoa P on P.idPessoa = C.idPessoa")
          << QStringLiteral("  join tbgFilial FI on FI.idFilial = C.idFilial")
          << QStringLiteral("  left join tbgRegional RE on RE.idRegional = FI.idRegional")
          << QStringLiteral(" where 1 = 1");
    } else {
        // Pre-contracts find their signature row by contract code, cast to text to match
        // A.cdContrato, and not by idContrato as contracts do.
        s << QStringLiteral("select 0 as idContrato, C.idVenda, C.cdContrato, to_char(C.dtVenda, 'DD/MM/YYYY') as dtAdesao,"
                            " C.nmCliente, C.dsFoneSMS as cdFoneSMS, C.dsEmail, FI.idFilial, FI.nmFilial,") + datas
          << QStringLiteral("  from comVenda C")
          << QStringLiteral("  left join cntContratoAssinatura A on A.cdContrato = C.cdContrato::text and A.flPreContrato")
          << QStringLiteral("  join tbgFilial FI on FI.idFilial = C.idFilial")
          << QStringLiteral("  left join tbgRegional RE on RE.idRegional = FI.idRegional")
          << QStringLiteral("  left join cpdSolicitacao S on S.idSolicitacao = C.idSolicitacao")
          << QStringLiteral(" where not coalesce(C.flExcluida, false)");
    }
    s << QStringLiteral("   and FI.idFilial in ") + QString::fromLatin1(kVisiveis);
    params.insert(QStringLiteral("usuario"), f.idUsuario);
    params.insert(QStringLiteral("filialUsuario"), f.idFilialUsuario);
    if (f.flagAssinatura)
        s << QStringLiteral("   and C.nnAssinaturaEletronica > 0");
    // Zero or less in this and the next two filters means no restriction.
    if (f.idRegional > 0) {
        s << QStringLiteral("   and RE.idRegional = :regional");
        params.insert(QStringLiteral("regional"), f.idRegional);
    }
    if (f.idFilial > 0) {
        s << QStringLiteral("   and FI.idFilial = :filial");
        params.insert(QStringLiteral("filial"), f.idFilial);
    }
    // Testing a column of A also drops the items without a signature row, since their idPlataforma
    // is null.
    if (f.idPlataforma > 0) {
        s << QStringLiteral("   and A.idPlataforma = :plataforma");
        params.insert(QStringLiteral("plataforma"), f.idPlataforma);
    }
    switch (f.status) {
    case sfNaoEnviado:
        s << QStringLiteral("   and A.idContratoAssinatura is null");
        // S is left-joined, so a sale with no request passes this test as well as one whose
        // request is still unattended.
        if (f.preContrato)
            s << QStringLiteral("   and S.dtAtendida is null");
        break;
    case sfAberto: s << QStringLiteral("   and A.dsStatus = 'ABERTO'"); break;
    case sfAssinado: s << QStringLiteral("   and A.dsStatus = 'ASSINADO'"); break;
    case sfCancelado: s << QStringLiteral("   and A.dsStatus = 'CANCELADO'"); break;
    case sfContrato:
        s << QStringLiteral("   and C.cdContrato = :cdContrato");
        params.insert(QStringLiteral("cdContrato"), f.cdContrato);
        // An attended request hides the pre-contract unless its signature row already carries an
        // idContrato.
        if (f.preContrato)
            s << QStringLiteral("   and (A.idContrato is not null or S.dtAtendida is null)");
        break;
    case sfTodosEnviados:
        // For contracts the join compares A.idContrato, so it is non-null whenever a row matched.
        // Pre-contracts join by code, which says nothing about idContrato, so the row's own key is
        // tested.
        s << (f.preContrato ? QStringLiteral("   and A.idContratoAssinatura is not null")
                            : QStringLiteral("   and A.idContrato is not null"));
        break;
    default: break;
    }
    if (f.filtroData != dfQualquer) {
        const QString coluna = f.filtroData == dfAguardando ? QStringLiteral("A.dtAguardaAssinatura")
                               : f.filtroData == dfCadastrado ? QStringLiteral("A.dtCadastro")
                                                              : QStringLiteral("A.dtStatus");
        // The end is exclusive and one day later so that times during the last day count: 10/03 to
        // 12/03 becomes >= 10/03 and < 13/03. Rows whose chosen date is null fall out.
        s << QStringLiteral("   and %1 >= :dtIni and %1 < :dtFim").arg(coluna);
        params.insert(QStringLiteral("dtIni"), f.dtIni);
        params.insert(QStringLiteral("dtFim"), f.dtFim.addDays(1));
    }
    s << QStringLiteral(" order by A.dtAguardaAssinatura, C.cdContrato");
    return s.join(QLatin1Char('\n'));
}

// Runs on the caller's query: whatever it held is closed, and it is left open on the new result.
// The names read below must match the column aliases in SqlAcompanhamento.
QList<LinhaAcompanhamento> MontaAcompanhamento(const FiltroAssinaturas &f, db::Query &q)
{
    QVariantMap params;
    q.close();
    q.setSQL(SqlAcompanhamento(f, params));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<LinhaAcompanhamento> r;
    auto t = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    auto i = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asInteger(); };
    for (q.first(); !q.eof(); q.next()) {
        LinhaAcompanhamento l;
        l.idContrato = i("idContrato");
        l.idVenda = i("idVenda");
        l.idFilial = i("idFilial");
        l.idPlataforma = i("idPlataforma");
        l.nnAssinatura = i("nnAssinaturaEletronica");
        l.cdContrato = t("cdContrato");
        l.dtAdesao = t("dtAdesao");
        l.nmCliente = t("nmCliente");
        l.cdFoneSMS = t("cdFoneSMS");
        l.dsEmail = t("dsEmail");
        l.dsStatus = t("dsStatus");
        l.dtStatus = t("dtStatus");
        l.dtCadastro = t("dtCadastro");
        l.dtAguardaAssinatura = t("dtAguardaAssinatura");
        l.nmFilial = t("nmFilial");
        l.keyDocumento1 = t("keyDocumento1");
        r << l;
    }
    return r;
}

// A regional is offered when at least one of its branches is visible to the user; a null
// flDesativada counts as active.
QList<QPair<int, QString>> RegionaisVisiveis(int idUsuario, int idFilialUsuario)
{
    db::Query q;
    q.setSQL(QStringLiteral("select R.idRegional, R.nmRegional from tbgRegional R"
                            " where not coalesce(R.flDesativada, false)"
                            "   and R.idRegional in (select FI.idRegional from tbgFilial FI where FI.idFilial in %1)"
                            " order by R.nmRegional")
                 .arg(QString::fromLatin1(kVisiveis)));
    q.bind(QStringLiteral("usuario"), idUsuario);
    q.bind(QStringLiteral("filialUsuario"), idFilialUsuario);
    q.open();
    return pares(q);
}

// With idRegional 0 the branches of all regionals are returned. The inner join leaves out a branch
// that has no regional.
QList<QPair<int, QString>> FiliaisVisiveis(int idUsuario, int idFilialUsuario, int idRegional)
{
    db::Query q;
    q.setSQL(QStringLiteral("select FI.idFilial, FI.nmFilial from tbgFilial FI"
                            "  join tbgRegional RE on RE.idRegional = FI.idRegional"
                            " where not coalesce(FI.flDesativada, false)"
                            "   and (:regional = 0 or RE.idRegional = :regional)"
                            "   and FI.idFilial in %1"
                            " order by FI.nmFilial")
                 .arg(QString::fromLatin1(kVisiveis)));
    q.bind(QStringLiteral("usuario"), idUsuario);
    q.bind(QStringLiteral("filialUsuario"), idFilialUsuario);
    q.bind(QStringLiteral("regional"), idRegional);
    q.open();
    return pares(q);
}

namespace {

// Converts the code inside the SQL so that bad input matches nothing instead of raising a cast
// error: " 123 " gives 123, while "12A" gives null, and a comparison with null finds no row. Nine
// digits at most keep the value within a PostgreSQL integer, whose limit is 2147483647.
const char *const kCodigo = "(select case when x ~ '^[0-9]{1,9}$' then x::integer end from (select trim(cast(:cd as text)) as x) s)";

// The query must be open and use the aliases read here. With no row, the Titular goes back as
// constructed, so callers should look at achado before using the fields.
Titular leTitular(db::Query &q)
{
    Titular t;
    if (q.isEmpty())
        return t;
    q.first();
    t.achado = true;
    t.nmCliente = q.fieldByName(QStringLiteral("nmTitular")).asString().trimmed();
    t.dsEmail = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
    // Keeps the digits alone: "(00) 1234-5678" becomes "0012345678".
    t.cdFoneSMS = q.fieldByName(QStringLiteral("cdFoneSMS")).asString().remove(QRegularExpression(QStringLiteral("\\D")));
    t.cdCPF = q.fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    const QDate d = q.fieldByName(QStringLiteral("dtNascimento")).asDateTime().date();
    t.dtNascimento = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    t.PessoaFisica = q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    return t;
}

// The holder read by `sqlContrato` from the contract or, for a pre-contract, by `sqlVenda` from its sale
// (both with the code's placeholder %1).
Titular LeTitularDoContratoOuVenda(const QString &cdContrato, bool preContrato, const QString &idVenda,
                                   const QString &sqlContrato, const QString &sqlVenda)
{
    db::Query q;
    q.setSQL((preContrato ? sqlVenda : sqlContrato).arg(QString::fromLatin1(kCodigo)));
    // Only the sale query contains :venda. An idVenda that is empty or not a number binds as 0.
    if (preContrato)
        q.bind(QStringLiteral("venda"), idVenda.trimmed().toInt());
    q.bind(QStringLiteral("cd"), cdContrato);
    q.open();
    return leTitular(q);
}

} // namespace

// A code may belong to several contracts, so the one with the highest idContrato is taken; a
// pre-contract needs code and sale id to match. The document comes already formatted from the
// database, as CPF or CNPJ by flPessoaFisica, with null counting as a natural person. In comVenda
// both kinds are read from cdCPF.
Titular CarregaTitular(const QString &cdContrato, bool preContrato, const QString &idVenda)
{
    return LeTitularDoContratoOuVenda(
        cdContrato, preContrato, idVenda,
        QStringLiteral("select P.nmPessoa as nmTitular, P.dsEmail, coalesce(P.cdFoneSMS, P.cdTelefones) as cdFoneSMS,"
                       " case when coalesce(P.flPessoaFisica, true) then formatarCPF(P.cdCPF) else formatarCNPJ(P.cdCNPJ) end as cdCPF,"
                       " P.dtNascimento, coalesce(P.flPessoaFisica, true) as flPessoaFisica"
                       "  from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
                       " where C.cdContrato = %1 order by C.idContrato desc limit 1"),
        QStringLiteral("select C.nmCliente as nmTitular, C.dsEmail, coalesce(C.dsFoneSMS, C.cdTelefones) as cdFoneSMS,"
                       " case when coalesce(C.flPessoaFisica, true) then formatarCPF(C.cdCPF) else formatarCNPJ(C.cdCPF) end as cdCPF,"
                       " C.dtNascimento, coalesce(C.flPessoaFisica, true) as flPessoaFisica"
                       "  from comVenda C where C.cdContrato = %1 and C.idVenda = :venda"));
}

// Pads with zeros on the left up to 11 digits, restoring leading zeros lost in storage:
// "1234567890" gives "012.345.678-90". Longer input is cut to its first 11 digits, and input
// without digits gives an empty string instead of a row of zeros.
QString FormataCPF(const QString &cpf)
{
    QString d = cpf;
    d.remove(QRegularExpression(QStringLiteral("\\D")));
    if (d.isEmpty())
        return QString();
    d = d.rightJustified(11, QLatin1Char('0'), true);
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
}

// Differs from CarregaTitular in that a contract held by a legal person is not found, and the CPF
// arrives raw and is formatted here. PessoaFisica is set to true even when nothing was found, so
// achado is the field that tells.
Titular CarregaTitularPessoaFisica(const QString &cdContrato, bool preContrato, const QString &idVenda)
{
    Titular t = LeTitularDoContratoOuVenda(
        cdContrato, preContrato, idVenda,
        QStringLiteral("select P.nmPessoa as nmTitular, P.dsEmail, coalesce(P.cdFoneSMS, P.cdTelefones) as cdFoneSMS,"
                       " P.cdCPF, P.dtNascimento, true as flPessoaFisica"
                       "  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
                       " where C.cdContrato = %1 and coalesce(P.flPessoaFisica, true)"
                       " order by C.idContrato desc limit 1"),
        QStringLiteral("select C.nmCliente as nmTitular, C.dsEmail, coalesce(C.dsFoneSMS, C.cdTelefones) as cdFoneSMS,"
                       " C.cdCPF, C.dtNascimento, true as flPessoaFisica"
                       "  from comVenda C where C.cdContrato = %1 and C.idVenda = :venda"));
    t.cdCPF = FormataCPF(t.cdCPF);
    // Both dates are taken as "no birth date", so they are cleared rather than passed on.
    if (t.dtNascimento == QLatin1String("01/01/1900") || t.dtNascimento == QLatin1String("30/12/1899"))
        t.dtNascimento.clear();
    t.PessoaFisica = true;
    return t;
}

int FilialDoContrato(const QString &cdContrato, bool preContrato)
{
    // PostgreSQL sorts nulls first in a descending order; "nulls last" keeps a sale without
    // dtRegistro from winning over a dated one. Equal dates are settled by the higher idVenda.
    const QString sql = preContrato
                            ? QStringLiteral("select idFilial from comVenda where cdContrato = %1 order by dtRegistro desc nulls last,"
                                             " idVenda desc limit 1")
                            : QStringLiteral("select idFilial from cntContrato where cdContrato = %1 order by idContrato desc limit 1");
    return db::Volte(sql.arg(QString::fromLatin1(kCodigo)), QStringLiteral("idFilial"),
                     QVariantMap{{QStringLiteral("cd"), cdContrato}}, 0)
        .toInt();
}

// ---------------------------------------------------------------- download

QString NomeArquivoSeguro(const QString &nome)
{
    QString n = nome;
    // Backslashes are unified first because the next step splits on "/" alone and keeps the last
    // part: "..\..\a<b>.pdf" ends as "ab.pdf".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    static const QRegularExpression proibidos(QStringLiteral("[\\x00-\\x1f<>:\"|?*\\x7f]"));
    n.remove(proibidos);
    n = n.trimmed();
    // Leading dots go, so a name such as ".." ends empty and falls back to "documento". Removing
    // them can expose a space, hence the second trim.
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    n = n.trimmed();
    return n.isEmpty() ? QStringLiteral("documento") : n;
}

namespace {

// An existing file with the same name is overwritten. A write that takes fewer bytes than given
// counts as a failure; erro is touched only then.
bool gravaArquivo(const QString &caminho, const QByteArray &dados, QString &erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size()) {
        erro = QStringLiteral("Erro: não foi possível gravar o arquivo \"%1\": %2").arg(caminho, f.errorString());
        return false;
    }
    return true;
}

} // namespace

// The outcome is read from the result: arquivo holds the path when the file was written, erro the
// text for the user when a step failed. Platform 1 is ClickSign and any other value takes the
// ForSign route.
ResultadoDownload BaixaDocumentoAssinado(const ConfigAssinatura &cfg, int idPlataforma, const QString &cdContrato,
                                         const QString &keyDocumento1, const QString &pasta)
{
    ResultadoDownload r;
    const QDir dir(pasta);
    net::HttpRequest req;
    req.caCertificates = cfg.autoridades();
    req.tls12OrLater = true;
    // Encoding keeps a "/" or "?" inside the key from changing the path of the request.
    const QString chave = QString::fromLatin1(QUrl::toPercentEncoding(keyDocumento1));
    if (idPlataforma == 1) {
        if (const QString falta = cfg.FaltaClickSign(true); !falta.isEmpty()) {
            r.erro = falta;
            return r;
        }
        // ClickSign takes its token in the URL and ForSign its key in a header; transport error
        // texts go through semSegredos before they reach the user.
        QUrl url(semBarra(cfg.urlClickSign) + QStringLiteral("/api/v1/documents/") + chave);
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("access_token"), cfg.tokenDownloadClickSign);
        url.setQuery(q);
        req.url = url;
    } else {
        if (const QString falta = cfg.FaltaForSign(); !falta.isEmpty()) {
            r.erro = falta;
            return r;
        }
        req.url = QUrl(semBarra(cfg.urlForSign) + QStringLiteral("/api/v1/operation/") + chave + QStringLiteral("/zip"));
        req.setHeader("X-Api-Key", cfg.chaveForSign.toUtf8());
    }
    const net::HttpResponse resp = net::HttpClient::send(req);
    // Status 0 means no HTTP answer came. Any other status goes on to the JSON checks.
    if (resp.status == 0) {
        r.erro = cfg.semSegredos(QStringLiteral("Erro: ") + resp.error);
        return r;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(resp.body, &pe);
    // The isObject test is separate because a top-level array parses without error.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        r.erro = QStringLiteral("Erro ao processar o JSON.");
        return r;
    }
    const QJsonObject o = doc.object();
    if (idPlataforma == 1) {
        const QJsonObject d = o.value(QStringLiteral("document")).toObject();
        const QString endereco = d.value(QStringLiteral("downloads")).toObject().value(QStringLiteral("signed_file_url")).toString();
        // Without a signed_file_url, arquivo and erro both stay empty, a third outcome that
        // callers have to handle.
        if (endereco.isEmpty())
            return r;
        const QUrl u(endereco);
        // The address comes from the answer, so its scheme is checked before anything is requested
        // from it.
        if (u.scheme() != QLatin1String("https")) {
            r.erro = QStringLiteral("Erro: endereço do documento assinado inválido.");
            return r;
        }
        // A fresh request carries over the certificates and the TLS minimum but not the
        // access_token, which is part of the first URL only.
        net::HttpRequest g;
        g.url = u;
        g.caCertificates = req.caCertificates;
        g.tls12OrLater = true;
        const net::HttpResponse arq = net::HttpClient::send(g);
        if (!arq.ok()) {
            r.erro = cfg.semSegredos(arq.status == 0 ? QStringLiteral("Erro: ") + arq.error
                                                     : QStringLiteral("Erro: HTTP %1").arg(arq.status));
            return r;
        }
        const QString caminho = dir.filePath(NomeArquivoSeguro(d.value(QStringLiteral("filename")).toString()));
        if (gravaArquivo(caminho, arq.body, r.erro))
            r.arquivo = caminho;
        return r;
    }
    // ForSign reports its result inside the body, and both fields must agree. A missing statusCode
    // reads as 0 and gives "Erro na resposta: 0".
    const int status = o.value(QStringLiteral("statusCode")).toInt();
    if (!o.value(QStringLiteral("success")).toBool() || status != 200) {
        r.erro = QStringLiteral("Erro na resposta: ") + QString::number(status);
        return r;
    }
    const QJsonObject d = o.value(QStringLiteral("data")).toObject();
    // Contract 123, key K1 and name "abc" give "123_K1_abc.zip"; the joined name is then cleaned
    // as a whole.
    const QString nome = NomeArquivoSeguro(cdContrato + QLatin1Char('_') + keyDocumento1 + QLatin1Char('_') +
                                           d.value(QStringLiteral("name")).toString() + QStringLiteral(".zip"));
    // The ZIP travels in the same JSON as Base64, so no second request is made here.
    const QByteArray dados = QByteArray::fromBase64(d.value(QStringLiteral("base64File")).toString().toLatin1());
    const QString caminho = dir.filePath(nome);
    if (gravaArquivo(caminho, dados, r.erro))
        r.arquivo = caminho;
    return r;
}

} // namespace assinatura
