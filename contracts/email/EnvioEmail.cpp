/*
 * Gathers what an e-mail to a customer needs: the mailbox, the web links, the HTML body and
 * finally the Envio handed to the SMTP client. ConfigEmail::lerIni supplies the general values,
 * and the two loaders put the company's columns from the database over them, falling back to the
 * settings where a column is blank. The link functions build on SiteDoGrupo, and their results go
 * into the bodies as anchors. MontaEnvio then joins mailbox and body without sending anything. The
 * one piece of shared state is the installed contract generator, which may be empty.
 */
#include "contracts/email/EnvioEmail.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ServicosPrograma.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"
#include "registries/empresas/CadastroEmpresa.h"

#include <QFileInfo>
#include <QDir>
#include <stdexcept>

namespace contratos {

namespace {

// The two-argument arg fills both places in one pass, so a percent sequence such as %20 or %2
// inside the address is not taken for a placeholder. The anchor brings its own line break.
QString ancora(const QString &endereco, const QString &texto)
{
    return QStringLiteral("<a href=\"%1\">%2</a> <br />").arg(endereco, texto);
}

GeradorContratoPDF &gerador()
{
    // A local static is built on first use, so the generator can be installed even during static
    // initialisation, whatever the order of the source files.
    static GeradorContratoPDF g;
    return g;
}

} // namespace

void DefineGeradorContratoPDF(GeradorContratoPDF g) { gerador() = std::move(g); }
// The reference is to the one stored function, so a later DefineGeradorContratoPDF changes what it
// sees. Calling an empty std::function throws, hence callers must test it first.
const GeradorContratoPDF &GeradorDoContratoPDF() { return gerador(); }

ConfigEmail ConfigEmail::lerIni(const TIniFile *ini)
{
    ConfigEmail c;
    // Without a settings file the secrets are not read either, so every field stays empty.
    if (!ini)
        return c;
    // Values are trimmed so that a key holding only blanks counts as empty in the later isEmpty
    // tests.
    auto le = [ini](const char *chave) {
        return ini->ReadString(QStringLiteral("E-mail"), QString::fromLatin1(chave)).trimmed();
    };
    c.host = le("Host");
    c.caixaPagamentos = le("CaixaPagamentos");
    c.caixaPosVenda = le("CaixaPosVenda");
    // The mailboxes' passwords are the server's secrets.
    c.senhaPagamentos = net::Segredo(QStringLiteral("E-mail"), QStringLiteral("SenhaPagamentos"));
    c.senhaPosVenda = net::Segredo(QStringLiteral("E-mail"), QStringLiteral("SenhaPosVenda"));
    c.site = le("Site");
    c.certificadoCA = le("CertificadoCA");
    c.pastaConfig = QFileInfo(ini->fileName()).dir().path();
    return c;
}

CaixaPostal CarregaCaixaPostal(const ConfigEmail &cfg, const QString &cdContrato, bool preContrato, QString *erro)
{
    // The code is compared as a number, so " 00123 " and "123" find the same contract.
    const QVariant cd = cdContrato.trimmed().toInt();
    // Branch of the contract (or of the active sale with that code) and its rule.
    const QString sqlFilial =
        preContrato ? QStringLiteral("select idFilial from (select idFilial, 1 as o from cntContrato where cdContrato = :cd"
                                     " union all (select idFilial, 2 from comVenda where cdContrato = :cd and not flExcluida"
                                     " order by idVenda limit 1)) x where idFilial is not null order by o limit 1")
                    : QStringLiteral("select idFilial from cntContrato where cdContrato = :cd and idFilial is not null limit 1");
    // The column o ranks a contract's branch before a sale's: if contract 500 has branch 3 and
    // sale 500 has branch 7, the result is 3. Among active sales with the same code, the lowest
    // idVenda is the one considered.
    const QVariant filial = db::Volte(sqlFilial, QStringLiteral("idFilial"), QVariantMap{{QStringLiteral("cd"), cd}});
    if (filial.isNull())
        throw std::runtime_error(QStringLiteral("Contrato %1 não encontrado.").arg(cdContrato.trimmed()).toStdString());
    // This lookup and the one above run before the try, so an exception from them reaches the
    // caller and not erro.
    const bool solvina =
        db::Volte(QStringLiteral("select exists (select 1 from tbgFilialRegra fr join tbgRegraNegocio r"
                                 " on r.idRegraNegocio = fr.idRegraNegocio where fr.idFilial = :f"
                                 " and r.nmRegraNegocio = 'UsarEmpresaSolvina') as flUsarEmpresaSolvina"),
                  QStringLiteral("flUsarEmpresaSolvina"), QVariantMap{{QStringLiteral("f"), filial}})
            .toBool();

    CaixaPostal cx;
    // The columns are first collected raw; the fallbacks are applied only once the whole row and
    // the passwords have been read.
    QString porta, host, email, emailPos;
    QVariant idEmpresa;
    try {
        db::Query q;
        // With the rule, the company is the fixed row 4 whatever the contract; otherwise it is
        // reached from the contract through its branch.
        if (solvina) {
            q.setSQL(QStringLiteral("select idEmpresa, nmFantasia, dsPorta, dsHost, dsEmail, dsEmailPosVenda"
                                    " from tbgEmpresa where idEmpresa = 4"));
        } else {
            q.setSQL(QStringLiteral("select E.idEmpresa, E.nmFantasia, E.dsPorta, E.dsHost, E.dsEmail, E.dsEmailPosVenda"
                                    " from cntContrato C join tbgFilial F on F.idFilial = C.idFilial"
                                    " join tbgEmpresa E on E.idEmpresa = F.idEmpresa where C.cdContrato = :cd limit 1"));
            q.bind(QStringLiteral("cd"), cd);
        }
        q.open();
        // No row is not an error: the texts stay blank and idEmpresa null, so the settings and
        // port 587 are used.
        if (!q.isEmpty()) {
            idEmpresa = q.fieldByName(QStringLiteral("idEmpresa")).value();
            cx.nmFantasia = q.fieldByName(QStringLiteral("nmFantasia")).asString().trimmed();
            porta = q.fieldByName(QStringLiteral("dsPorta")).asString().trimmed();
            host = q.fieldByName(QStringLiteral("dsHost")).asString().trimmed();
            email = q.fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
            emailPos = q.fieldByName(QStringLiteral("dsEmailPosVenda")).asString().trimmed();
        }
        QString senha, senhaPos;
        // The stored passwords belong to a company, so without one there is nothing to ask for.
        if (!idEmpresa.isNull()) {
            // Passwords are stored encrypted; the key is the program's setting.
            const QString chave = CadastroEmpresa::ChaveSegredos(ConfiguracaoDoPrograma());
            // A null result becomes an empty text, which selects the password of the settings
            // further down.
            auto leSenha = [&](const char *caixa) {
                return db::Volte(QStringLiteral("select fnSenhaEmpresa(:e, :cx, :ch) as s"), QStringLiteral("s"),
                                 QVariantMap{{QStringLiteral("e"), idEmpresa},
                                             {QStringLiteral("cx"), QString::fromLatin1(caixa)},
                                             {QStringLiteral("ch"), chave}})
                    .toString()
                    .trimmed();
            };
            senha = leSenha("PAGAMENTOS");
            senhaPos = leSenha("POSVENDA");
        }
        bool ok = false;
        const int p = porta.toInt(&ok);
        // A blank or non-numeric port becomes 587: "465" gives 465, while "" and "abc" give 587.
        cx.porta = porta.isEmpty() || !ok ? 587 : p;
        // Each value falls back on its own, so a row with a host but no address gives the
        // company's host together with the payments mailbox of the settings.
        cx.host = host.isEmpty() ? cfg.host : host;
        cx.email = email.isEmpty() ? cfg.caixaPagamentos : email;
        cx.senha = senha.isEmpty() ? cfg.senhaPagamentos : senha;
        cx.emailPosVenda = emailPos.isEmpty() ? cfg.caixaPosVenda : emailPos;
        cx.senhaPosVenda = senhaPos.isEmpty() ? cfg.senhaPosVenda : senhaPos;
    } catch (const std::exception &e) {
        // The fallbacks are part of the try, so a failure skips them too: the port keeps the
        // struct's 587, and only the certificate path below is still set.
        if (erro)
            *erro = QString::fromUtf8(e.what());
    }
    const QString &ca = cfg.certificadoCA;
    // A relative path is taken from the settings folder and not from the working directory:
    // "ca.pem" with the folder "C:/app" gives "C:/app/ca.pem". With no setting, caFile stays
    // empty.
    if (!ca.isEmpty())
        cx.caFile = QFileInfo(ca).isAbsolute() ? ca : QFileInfo(QDir(cfg.pastaConfig), ca).filePath();
    return cx;
}

// Differs from CarregaCaixaPostal in starting from a known branch, with the rule's name and the
// fallback mailbox given by the caller. Every query is inside the try, so their failures are
// reported through erro.
CaixaPostal CarregaCaixaPostalAssinatura(const ConfigEmail &cfg, int idFilial, const QString &regra,
                                         const QString &caixaPadrao, const QString &senhaPadrao, QString *erro)
{
    CaixaPostal cx;
    QString porta, host, email, senha;
    try {
        const bool solvina =
            db::Volte(QStringLiteral("select exists (select 1 from tbgFilialRegra fr join tbgRegraNegocio r"
                                     " on r.idRegraNegocio = fr.idRegraNegocio where fr.idFilial = :f"
                                     " and r.nmRegraNegocio = :regra) as flRegra"),
                      QStringLiteral("flRegra"), QVariantMap{{QStringLiteral("f"), idFilial}, {QStringLiteral("regra"), regra}})
                .toBool();
        db::Query q;
        if (solvina) {
            q.setSQL(QStringLiteral("select E.idEmpresa, E.nmFantasia, E.dsPorta, E.dsHost, E.dsEmailAssinatura"
                                    " from tbgEmpresa E where E.idEmpresa = 4"));
        } else {
            q.setSQL(QStringLiteral("select E.idEmpresa, E.nmFantasia, E.dsPorta, E.dsHost, E.dsEmailAssinatura"
                                    " from tbgFilial F join tbgEmpresa E on E.idEmpresa = F.idEmpresa where F.idFilial = :f"));
            q.bind(QStringLiteral("f"), idFilial);
        }
        q.open();
        if (!q.isEmpty()) {
            // The id is kept as text in the result and turned back into a number for the password
            // function.
            cx.idEmpresa = q.fieldByName(QStringLiteral("idEmpresa")).asString();
            cx.nmFantasia = q.fieldByName(QStringLiteral("nmFantasia")).asString().trimmed();
            porta = q.fieldByName(QStringLiteral("dsPorta")).asString().trimmed();
            host = q.fieldByName(QStringLiteral("dsHost")).asString().trimmed();
            email = q.fieldByName(QStringLiteral("dsEmailAssinatura")).asString().trimmed();
            // Passwords are stored encrypted; the key is the program's setting.
            senha = db::Volte(QStringLiteral("select fnSenhaEmpresa(:e, 'ASSINATURA', :ch) as s"), QStringLiteral("s"),
                              QVariantMap{{QStringLiteral("e"), cx.idEmpresa.toInt()},
                                          {QStringLiteral("ch"), CadastroEmpresa::ChaveSegredos(ConfiguracaoDoPrograma())}})
                        .toString()
                        .trimmed();
        }
    } catch (const std::exception &e) {
        if (erro)
            *erro = QString::fromUtf8(e.what());
    }
    // These fallbacks stand after the try, so they apply even when the queries failed: host,
    // address and password are then filled from cfg and the caller's defaults, and an unread port
    // becomes 587.
    bool ok = false;
    const int p = porta.toInt(&ok);
    cx.porta = porta.isEmpty() || !ok ? 587 : p;
    cx.host = host.isEmpty() ? cfg.host : host;
    cx.emailAssinatura = email.isEmpty() ? caixaPadrao : email;
    cx.senhaAssinatura = senha.isEmpty() ? senhaPadrao : senha;
    const QString &ca = cfg.certificadoCA;
    if (!ca.isEmpty())
        cx.caFile = QFileInfo(ca).isAbsolute() ? ca : QFileInfo(QDir(cfg.pastaConfig), ca).filePath();
    return cx;
}

QString SiteDoGrupo(const ConfigEmail &cfg)
{
    QString s = cfg.site;
    // The link paths begin with a slash, so all slashes at the end of the setting are removed; a
    // value ending in two loses both.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString LinkFaturas(const ConfigEmail &cfg, const QString &faturas)
{
    // The invoice list is appended exactly as given; its separator is the caller's business.
    return SiteDoGrupo(cfg) + QStringLiteral("/adm/Boletos.aspx?faturas=") + faturas;
}

QString LinkBoletosContrato(const ConfigEmail &cfg, const QString &cdContrato)
{
    return SiteDoGrupo(cfg) + QStringLiteral("/adm/boletosContrato.aspx?contrato=") + cdContrato;
}

QString LinkPagamento(const ConfigEmail &cfg, const QString &cdCPF, const QString &cdContrato, bool preContrato,
                      int idUsuario)
{
    // The parameter's name tells the page which kind of code follows. CPF 123, contract 45 and
    // user 7 give "?CPF=123&ContratoPre=45&Usuario=7" for a pre-contract, and "&Contrato=45"
    // otherwise.
    return SiteDoGrupo(cfg) + QStringLiteral("/Pagamentos/BuscaBoleto.aspx?CPF=") + cdCPF.trimmed() +
           (preContrato ? QStringLiteral("&ContratoPre=") : QStringLiteral("&Contrato=")) + cdContrato.trimmed() +
           QStringLiteral("&Usuario=") + QString::number(idUsuario);
}

// Items are later joined with CR LF, which HTML shows as mere white space, so visible breaks need
// their own <br />.
QStringList CorpoBoletos(const QString &link)
{
    return {QStringLiteral("Senhor(a) cliente, <br />"),
            QStringLiteral("Pensando em sua comodidade, estamos disponibilizando seu boleto para pagamento bancário no "
                           "link abaixo: <br />"),
            ancora(link, QStringLiteral("Clique Aqui Para Visualizar os Boletos")),
            QStringLiteral("<br />"),
            QStringLiteral("Você poderá ainda baixar nosso APP e realizar seus pagamentos através de débito automático em "
                           "Cartão de Crédito ou débito automático em Conta Corrente."),
            QStringLiteral("<br />"),
            QStringLiteral("Acesse do seu celular sua loja de aplicativos e baixe o App TAVORO.")};
}

// The anchor closes this body and needs no break added, since ancora already ends with one.
QStringList CorpoPagamentos(const QString &link)
{
    return {QStringLiteral("Senhor(a) Cliente, <br />"),
            QStringLiteral("Pensando em sua comodidade, estamos disponibilizando seu boleto para pagamento bancário no "
                           "link abaixo: <br />"),
            QStringLiteral("Você poderá ainda baixar nosso APP e realizar seus pagamentos através de débito automático em "
                           "Cartão de Crédito ou débito automático em Conta Corrente. <br />"),
            ancora(link, QStringLiteral("Clique aqui para acessar as opções de pagamentos"))};
}

// The sentences carry no markup because the copied plain text uses them as well; CorpoContrato
// adds the breaks for HTML.
QStringList FrasesContrato()
{
    return {QStringLiteral("INFORMAMOS QUE O SEU PLANO ESTÁ ATIVO, ASSIM COMO TODOS OS BENEFÍCIOS CONTRATUAIS DISPONÍVEIS, "
                           "DE ACORDO COM AS CLÁUSULAS CONTRATUAIS."),
            QStringLiteral("SEGUE, CONFORME COMBINADO, SEU CONTRATO E OS ANEXOS COM SEUS DADOS, INCLUSIVE SEUS DEPENDENTES "
                           "E O PERÍODO DE CARÊNCIA DO SEU PLANO, CONFORME INFORMAÇÕES CONFIRMADAS POR TELEFONE."),
            QStringLiteral("EM BREVE VOCÊ IRÁ RECEBER OUTRO E-MAIL COM OS BOLETOS DE SUAS PRÓXIMAS MENSALIDADES."),
            QStringLiteral("VOCÊ RECEBERÁ TODO ESSE MATERIAL IMPRESSO, SE ASSIM DESEJAR, E DEVERÁ ASSINAR UMA VIA DO "
                           "CONTRATO E ANEXOS, PRESENCIALMENTE, NA AGÊNCIA DA SUA CIDADE."),
            QStringLiteral("PARA A SUA SEGURANÇA INFORMAMOS AINDA QUE, O CONTRATO TAVORO É REGISTRADO EM CARTÓRIO.")};
}

QStringList CorpoContrato(const QString &linkContrato, const QString &linkAnexo)
{
    QStringList c;
    for (const QString &f : FrasesContrato())
        c << f + QStringLiteral(" <br />");
    c << QStringLiteral("<br />") << ancora(linkContrato, QStringLiteral("Clique aqui para visualizar o Contrato"));
    // The annex is optional: with an empty link both its spacing and its anchor are left out, so
    // no dead link appears.
    if (!linkAnexo.isEmpty())
        c << QStringLiteral("<br />") << ancora(linkAnexo, QStringLiteral("Clique aqui para visualizar o Anexo"));
    return c;
}

// An empty result means the address is accepted; any other text is the message to show. "a@b" is
// refused because it has no dot.
QString ValidaEndereco(const QString &email)
{
    if (email.isEmpty())
        return QStringLiteral("Informe o Email");
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
        return QStringLiteral("E-mail Inválido!");
    return QString();
}

Envio MontaEnvio(const CaixaPostal &cx, bool posVenda, const QString &nomeDe, const QString &assunto,
                 const QString &para, const QStringList &corpo)
{
    Envio e;
    e.smtp.host = cx.host;
    e.smtp.port = cx.porta;
    // User and password are chosen by the same flag and must stay a pair, or the login would mix
    // two mailboxes.
    e.smtp.user = posVenda ? cx.emailPosVenda : cx.email;
    e.smtp.password = posVenda ? cx.senhaPosVenda : cx.senha;
    e.smtp.tls = net::SmtpConfig::StartTls;
    e.smtp.caFile = cx.caFile;
    // The sender and the reply address are the mailbox that logs in, so the user must be set
    // before these lines.
    e.email.de = e.smtp.user;
    e.email.nomeDe = nomeDe;
    e.email.responderPara = e.email.de;
    // The whole text becomes a single recipient; it is not split at commas or semicolons.
    e.email.para = {para};
    e.email.assunto = assunto;
    e.email.corpo = corpo.join(QStringLiteral("\r\n"));
    e.email.html = true;
    return e;
}

} // namespace contratos
