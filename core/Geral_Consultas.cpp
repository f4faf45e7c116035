/*
 * Answers small questions about branches, contracts, invoices and coupons with one query apiece,
 * bound parameters and a single column read through Volte, then turns the result into a plain
 * value or a yes/no. The rest reaches outside the process: a stored procedure records a
 * connection, the system's ping tests a host, and an HTTP service supplies postal-code data as
 * XML. TLocal's constructor sets the application's identity before Inicializa runs, and the
 * postal-code lookup later uses nmSistema as its settings section.
 */
#include "core/Geral.h"
#include "core/Local.h"
#include "core/db/StoredProc.h"
#include "core/db/DbError.h"
#include "core/net/HttpClient.h"

#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <stdexcept>

// A column name cannot be a bound parameter, so coluna goes into the SQL text as it stands and
// must be a name fixed in code, as in the three callers below. A branch whose company is
// deactivated matches no row.
QString TGeral::empresaDaFilial(const QString &coluna, int idFilial)
{
    const QVariant v = Volte(QStringLiteral(" SELECT E.%1 AS valor FROM tbgFilial F"
                                            " JOIN tbgEmpresa E ON F.idEmpresa = E.idEmpresa"
                                            " WHERE E.flDesativado = false AND F.idFilial = :idFilial").arg(coluna),
                             QStringLiteral("valor"), QVariantMap{{QStringLiteral("idFilial"), idFilial}});
    return v.isNull() ? QString() : v.toString();
}

// An empty result becomes 0 here, because toInt on an empty string gives 0.
int TGeral::LogomarcaDaEmpresa(int idFilial) { return empresaDaFilial(QStringLiteral("idLogomarca"), idFilial).toInt(); }
QString TGeral::PlanoDaEmpresa(int idFilial) { return empresaDaFilial(QStringLiteral("nmPlano"), idFilial); }
QString TGeral::NomeFantasiaDaEmpresa(int idFilial) { return empresaDaFilial(QStringLiteral("nmFantasia"), idFilial); }

int TGeral::CodigoContrato(int idFatura)
{
    // A pre-contract sale's number wins over the invoice's own contract; a missing invoice gives 0.
    const QVariant v = Volte(QStringLiteral(
        " SELECT COALESCE(CV.cdContrato, CO.cdContrato) cdContrato FROM cntFatura CF"
        " LEFT JOIN comFaturaVenda FV ON FV.idFatura = CF.idFatura"
        " LEFT JOIN vwComVendaAtivas CV ON CV.idVenda = FV.idVenda"
        " LEFT JOIN cntContrato CO ON CO.idContrato = CF.idContrato"
        " WHERE CF.idFatura = :idFatura"),
        QStringLiteral("cdContrato"), QVariantMap{{QStringLiteral("idFatura"), idFatura}});
    return v.isNull() ? 0 : v.toInt();
}

// True when no unpaid, non-deleted invoice of the contract is past due. An unknown cdContrato
// makes the subquery NULL, which matches no invoice, so the count is 0 and the answer is also
// true.
bool TGeral::ClienteAdimplente(int cdContrato)
{
    const QVariant v = Volte(QStringLiteral(
        " SELECT COUNT(idContrato) qtVencidas FROM cntFatura WHERE dtVencimento < localtimestamp"
        " AND dtPago IS NULL AND flExcluida = false AND idContrato = ("
        " SELECT idContrato FROM cntContrato WHERE cdContrato = :cdContrato LIMIT 1)"),
        QStringLiteral("qtVencidas"), QVariantMap{{QStringLiteral("cdContrato"), cdContrato}}, 0);
    return v.toInt() == 0;
}

bool TGeral::BonusAnualGerado(int cdContrato, const QString &dsAno)
{
    // The year is found only through the text in cdBaixa, so this wording, accent included, must
    // equal what is stored with the coupon.
    const QVariant v = Volte(QStringLiteral(
        " SELECT idCupom FROM promoCPCupom WHERE idTipoCupom = 4 AND cdContrato = :cdContrato"
        " AND cdBaixa = :cdBaixa LIMIT 1"),
        QStringLiteral("idCupom"),
        QVariantMap{{QStringLiteral("cdContrato"), cdContrato},
                    {QStringLiteral("cdBaixa"), QStringLiteral("Bônus ano ") + dsAno}});
    return !v.isNull();
}

void TGeral::RegistraConexao(db::Connection *Conexao)
{
    // The user and login are sent as they stand in this object, so both must be set before the
    // call.
    db::StoredProc sp(QStringLiteral("SPIsegConexao;1"), Conexao);
    sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::In, idUsuario);
    sp.addParam(QStringLiteral("@nmLogin"), db::ParamDir::In, nmLogin);
    sp.addParam(QStringLiteral("@nmSistema"), db::ParamDir::In, nmSistema);
    sp.addParam(QStringLiteral("@nnVersao"), db::ParamDir::In, Versao);
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
    sp.execProc();
}

bool TGeral::VerificaConexaoLocal(const QString &Servidor, int TimeOut)
{
    // One echo request through the system's ping; the host is passed as an argument, never through a shell.
    static const QRegularExpression hostRe(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    // The pattern also refuses an empty name, before any process starts.
    if (!hostRe.match(Servidor).hasMatch())
        return false;
    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (ping.isEmpty())
        return false;
    QProcess p;
#ifdef Q_OS_WIN
    p.start(ping, {QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("-w"), QString::number(TimeOut), Servidor});
#else
    // This branch passes whole seconds, rounded up and at least 1: 1500 gives 2, and 0 gives 1.
    const int secs = qMax(1, (TimeOut + 999) / 1000);
    p.start(ping, {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QString::number(secs), Servidor});
#endif
    // The extra two seconds let ping reach its own timeout and exit by itself. A ping that fails
    // to start also ends here, and the wait after kill lets the process finish before p is
    // destroyed.
    if (!p.waitForFinished(TimeOut + 2000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// ------------------------------------------------------------ TLocal

TLocal::TLocal() : TGeral(Adiado{})
{
    Sistema = QStringLiteral("Quorvane");
    nmSistema = QStringLiteral("Quorvane");
    dsSistema = QStringLiteral("Gestão de Clientes");
    // The hexadecimal form is in blue, green, red order: C0 is 192, 61 is 97 and 00 is 0.
    CorSistema = QColor(0, 97, 192);   // $00C06100
    CorFontesLogin = QColor(Qt::black);
    Copyright = QStringLiteral("Copyright © 2008-%1 Quorvane Sistemas").arg(QDate::currentDate().toString(QStringLiteral("yyyy")));
    NomeDaPastaTemporaria = QStringLiteral("Quorvane");
    // Comes last so that the names and colours above are already in place when it runs.
    Inicializa();
}

std::unique_ptr<QDomDocument> TLocal::GetCEPXML(const QString &CEP)
{
    QString codigo = CEP;
    codigo.remove(QLatin1Char('-'));
    // The settings file wins, then the environment variable, then the public service.
    QString base = Ini ? Ini->ReadString(nmSistema, QStringLiteral("EnderecoServicoCEP")) : QString();
    if (base.isEmpty())
        base = qEnvironmentVariable("QUORVANE_SERVICO_CEP", QStringLiteral("https://viacep.com.br/"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The code stays a single path segment thanks to the encoding; 12345-678 is requested as
    // ws/12345678/xml/.
    const QUrl url(base + QStringLiteral("ws/") + QString::fromLatin1(QUrl::toPercentEncoding(codigo)) +
                   QStringLiteral("/xml/"));
    const net::HttpResponse r = net::HttpClient::get(url, 15000);
    if (!r.error.isEmpty())
        throw std::runtime_error(QStringLiteral("Serviço de CEP indisponível: %1").arg(r.error).toStdString());
    auto doc = std::make_unique<QDomDocument>();
    // Only well-formed XML is checked, so a reply that reports an unknown code is returned like
    // any other and the caller must inspect its elements.
    if (!doc->setContent(r.body))
        throw std::runtime_error(QStringLiteral("O serviço de CEP não respondeu um XML válido.").toStdString());
    return doc;
}
