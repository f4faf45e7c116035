/*
 * Finds newer versions of the running program in the database, downloads the installer into
 * memory, checks it and starts it. VerificaAtualizacao is the login path: ProcuraNovaVersao reads
 * one row, DecideAtualizacao chooses between nothing, a question and a mandatory update, and
 * instala does the rest. InstalaVersao is the menu path and hands instala a version picked from
 * UltimasVersoes. The digest is compared before the file is written, then again from the disk
 * together with the signature before it is started. Callers read instaladorIniciado to learn
 * whether the installer is running.
 */
#include "core/Atualizacao.h"
#include "core/AssinaturaEd25519.h"
#include "core/ui/Desenho.h"
#include "core/Geral.h"
#include "core/Sessao.h"
#include "core/db/Query.h"
#include "core/net/HttpClient.h"
#include "core/util/IniFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {
const char *const kValor = "(V.nnVersao1 * 1000000 + V.nnVersao2 * 10000 + V.nnVersao3 * 100 + V.nnVersao4)";

// Reads a row of either query below; the columns that only some results have are tested first and
// otherwise keep the struct's defaults.
VersaoSistema daLinha(const db::Query &q)
{
    VersaoSistema v;
    v.nnVersao = q.fieldByName(QStringLiteral("nnVersao")).asString();
    v.flVersaoMinima = q.fieldByName(QStringLiteral("flVersaoMinima")).asBoolean();
    v.dsArquivoOrigem1 = q.fieldByName(QStringLiteral("dsArquivoOrigem1")).asString().trimmed();
    v.dsArquivoOrigem2 = q.fieldByName(QStringLiteral("dsArquivoOrigem2")).asString().trimmed();
    v.dsArquivoDestino = q.fieldByName(QStringLiteral("dsArquivoDestino")).asString().trimmed();
    v.dsParametros = q.fieldByName(QStringLiteral("dsParametros")).asString().trimmed();
    v.dsSHA256Instalador = q.fieldByName(QStringLiteral("dsSHA256Instalador")).asString().trimmed();
    // Without this column the signature stays empty, and AssinaturaConfere then refuses the
    // installer.
    if (q.hasField(QStringLiteral("dsAssinaturaInstalador")))
        v.dsAssinaturaInstalador = q.fieldByName(QStringLiteral("dsAssinaturaInstalador")).asString().trimmed();
    // Only ProcuraNovaVersao computes this column, as the text 'TRUE' or 'FALSE'; rows from
    // UltimasVersoes keep the default true.
    if (q.hasField(QStringLiteral("PossuiUltimaObrigatoria")))
        v.PossuiUltimaObrigatoria = q.fieldByName(QStringLiteral("PossuiUltimaObrigatoria")).asString() == QLatin1String("TRUE");
    return v;
}

} // namespace

// Each part shifts the value two decimal places: 1, 2, 13, 4 goes through 1, 102, 10213 and
// 1021304. The -1 of an invalid version lies below every valid value.
qint64 ValorDaVersao(const QStringList &partes)
{
    if (partes.size() != 4)
        return -1;
    qint64 valor = 0;
    for (const QString &p : partes) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 99)
            return -1;
        valor = valor * 100 + n;
    }
    return valor;
}

DecisaoAtualizacao DecideAtualizacao(const std::optional<VersaoSistema> &v)
{
    if (!v)
        return DecisaoAtualizacao::Nenhuma;
    if (v->flVersaoMinima || !v->PossuiUltimaObrigatoria)
        return DecisaoAtualizacao::Obrigatoria;
    return DecisaoAtualizacao::Perguntar;
}

Atualizador::Atualizador(TGeral &ctx) : m_ctx(ctx)
{
    // The program's own folder in the user's local data (not the data folder every program shares).
    pastaDownload = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Used when the platform reports no local data folder, so that the installer's path does not
    // start at the root.
    if (pastaDownload.isEmpty())
        pastaDownload = QCoreApplication::applicationDirPath();
    // Kept in a member so that a caller can replace how the installer is started.
    executa = [this](const QString &programa, const QStringList &args) {
        return ExecutaPrograma(programa, args);
    };
    const QString secao = QStringLiteral("Atualização");
    // Without an Ini both settings stay empty: https is then accepted from any host, and the key
    // file takes its default name.
    if (m_ctx.Ini) {
        hostAtualizacao = m_ctx.Ini->ReadString(secao, QStringLiteral("Host")).trimmed();
        arquivoChavePublica = m_ctx.Ini->ReadString(secao, QStringLiteral("ChavePublica")).trimmed();
    }
    // A relative path is taken from the executable's folder, never from the working folder.
    const QDir pastaPrograma(QCoreApplication::applicationDirPath());
    // absoluteFilePath returns an already absolute setting unchanged and puts the program's folder
    // before the others.
    arquivoChavePublica = pastaPrograma.absoluteFilePath(
        arquivoChavePublica.isEmpty() ? QString::fromLatin1(ArquivoChavePublicaPadrao) : arquivoChavePublica);
}

qint64 Atualizador::versaoAtual() const
{
    return ValorDaVersao({m_ctx.nnVersao1, m_ctx.nnVersao2, m_ctx.nnVersao3, m_ctx.nnVersao4});
}

// The listener is optional. The methods below send an empty text when they end without having
// started an installer.
void Atualizador::avisa(const QString &texto)
{
    if (mensagem)
        mensagem(texto);
}

std::optional<VersaoSistema> Atualizador::ProcuraNovaVersao()
{
    const qint64 atual = versaoAtual();
    if (atual < 0)
        return std::nullopt;   // a running version that cannot be compared looks for nothing
    const QString valor = QString::fromLatin1(kValor);
    db::Query q;
    // The kValor expression goes in at each %1. With no minimum version registered, max() is null,
    // the comparison is not true and the case yields 'TRUE', so the update stays optional unless
    // its own row is a minimum.
    q.setSQL(QStringLiteral(
        " select V.idSistema, S.nmSistema, concat_ws('.', V.nnVersao1, V.nnVersao2, V.nnVersao3, V.nnVersao4) as nnVersao, V.*,"
        "   case when (select max(%1) from fnVersoesDoSistema(:sistema) V where V.flVersaoMinima)"
        "             > :atual then 'FALSE' else 'TRUE' end as PossuiUltimaObrigatoria"
        " from fnVersoesDoSistema(:sistema) V join (select cast(:sistema as varchar) as nmSistema) S on true"
        " where V.flAtiva and %1 > :atual"
        " order by V.nnVersao1 desc, V.nnVersao2 desc, V.nnVersao3 desc, V.nnVersao4 desc limit 1").arg(valor));
    q.bind(QStringLiteral("atual"), atual);
    q.bind(QStringLiteral("sistema"), m_ctx.nmSistema);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Only a version above the running one is ever offered (and so ever mandatory).
    VersaoSistema v = daLinha(q);
    if (ValorDaVersao(v.nnVersao.split(QLatin1Char('.'))) <= atual)
        return std::nullopt;
    return v;
}

// Takes no account of the running version, so the list may hold that very version or older ones;
// it has fewer than two entries when fewer are active.
QList<VersaoSistema> Atualizador::UltimasVersoes()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        " select V.idSistema, S.nmSistema, concat_ws('.', V.nnVersao1, V.nnVersao2, V.nnVersao3, V.nnVersao4) as nnVersao, V.*"
        " from fnVersoesDoSistema(:sistema) V join (select cast(:sistema as varchar) as nmSistema) S on true"
        " where V.flAtiva"
        " order by V.nnVersao1 desc, V.nnVersao2 desc, V.nnVersao3 desc, V.nnVersao4 desc limit 2"));
    q.bind(QStringLiteral("sistema"), m_ctx.nmSistema);
    q.open();
    QList<VersaoSistema> out;
    for (q.first(); !q.eof(); q.next())
        out << daLinha(q);
    return out;
}

bool Atualizador::EnderecoPermitido(const QUrl &url, const QString &host)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https")) {
        // Both forms of the setting are reduced to a host name by QUrl, so a port or path written
        // in it is ignored.
        QString permitido = host.trimmed();
        if (permitido.isEmpty())
            return true;
        // The setting may be a bare host name or an address.
        if (permitido.contains(QLatin1String("://")))
            permitido = QUrl(permitido).host();
        else
            permitido = QUrl(QStringLiteral("https://") + permitido).host();
        // A filled-in setting from which no host can be read refuses every https address instead
        // of lifting the restriction.
        return !permitido.isEmpty() && url.host().compare(permitido, Qt::CaseInsensitive) == 0;
    }
    if (url.scheme() != QLatin1String("http"))
        return false;
    // QHostAddress parses literal addresses only and resolves no names, so apart from "localhost"
    // a name that points to this machine is refused over http.
    const QHostAddress h(url.host());
    return url.host() == QLatin1String("localhost") || (!h.isNull() && h.isLoopback());
}

QString Atualizador::ArquivoInstalador(const QString &destino) const
{
    // Backslashes become slashes first, so Windows paths are judged alike on every platform.
    // cleanPath folds inner ".." parts, which leaves those of a climbing path at its beginning,
    // where the test below looks for them.
    QString rel = QDir::cleanPath(QString(destino).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // Such a path keeps only its last part: "..\temp\setup.exe" becomes "setup.exe", while
    // "pasta\setup.exe" keeps its subfolder.
    if (rel.isEmpty() || rel == QLatin1String(".") || QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1String("..")) ||
        rel.contains(QLatin1Char(':')))
        rel = QFileInfo(rel).fileName();
    QString base = pastaDownload;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + rel;
}

// Fills dados only on success, so a failed first source leaves nothing behind for the second. An
// empty address counts as a failure, which lets a version have just one source.
bool Atualizador::BaixaInstalador(const QString &endereco, QByteArray &dados, bool comProgresso)
{
    const QUrl url(endereco);
    if (endereco.isEmpty() || !EnderecoPermitido(url, hostAtualizacao))
        return false;
    net::HttpRequest r;
    r.url = url;
    // Ten minutes, in milliseconds.
    r.timeoutMs = 10 * 60 * 1000;
    if (comProgresso && progresso)
        r.progress = progresso;
    const net::HttpResponse resp = net::HttpClient::send(r);
    // A redirect to a source the program would not accept counts as a failed download.
    if (!resp.ok() || !EnderecoPermitido(resp.url, hostAtualizacao))
        return false;
    dados = resp.body;
    return true;
}

// Runs the steps in a fixed order: download, digest, write, signature, start. Each failure ends
// the method at once, so the file is started only after both checks have passed.
Atualizador::Resultado Atualizador::instala(const VersaoSistema &v, bool obrigatoria, bool comProgresso)
{
    const QString arquivo = ArquivoInstalador(v.dsArquivoDestino);
    // Holds the mandatory notice for esperaObrigatoriaMs (two seconds by default) before the next
    // message replaces it; the menu path does not wait.
    if (obrigatoria && comProgresso) {
        avisa(QStringLiteral("Atualização obrigatória encontrada!"));
        AguardaMostrando(esperaObrigatoriaMs);
    }
    avisa(QStringLiteral("Baixando o arquivo de instalação..."));
    QByteArray dados;
    // The second source is tried only when the first one fails.
    if (!BaixaInstalador(v.dsArquivoOrigem1, dados, comProgresso) &&
        !BaixaInstalador(v.dsArquivoOrigem2, dados, comProgresso)) {
        m_ctx.MSG_OK(QStringLiteral("Não foi possível baixar o arquivo de instalação.\rBaixe da internet e faça a "
                                    "instalação manualmente.\r\rEndereço: ") + m_ctx.PaginaDeSuporte, true);
        avisa(QString());
        return Resultado::FalhaDownload;
    }
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
    // A version registered without a digest is refused just like one whose digest differs.
    if (v.dsSHA256Instalador.isEmpty() || sha.compare(v.dsSHA256Instalador, Qt::CaseInsensitive) != 0) {
        m_ctx.MSG_OK(QStringLiteral("O arquivo de instalação da versão ") + v.nnVersao +
                         QStringLiteral(" não confere com o código de verificação (SHA-256) registrado para a versão.\r"
                                        "A instalação não foi executada.\r\rEndereço: ") + m_ctx.PaginaDeSuporte, true);
        avisa(QString());
        return Resultado::Recusado;
    }
    // The destination may name a subfolder that does not exist yet. A failure here surfaces when
    // the file cannot be opened.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size()) {
        avisa(QString());
        return Resultado::SemArquivo;
    }
    // Closing flushes the buffered bytes; AssinaturaConfere reads the file back through a handle
    // of its own and needs them on the disk.
    f.close();
    // The release's signature covers the version, the digest of the file that is about to run (read again
    // from the disk) and its arguments; a file that fails is removed before anything can start it.
    QString motivo;
    if (!AssinaturaConfere(arquivo, v, motivo)) {
        QFile::remove(arquivo);
        m_ctx.MSG_OK(QStringLiteral("A atualização não tem uma assinatura válida e não será instalada.\r") + motivo +
                         QStringLiteral("\r\rVersão: ") + v.nnVersao + QStringLiteral("\rEndereço: ") + m_ctx.PaginaDeSuporte,
                     true);
        avisa(QString());
        return Resultado::Recusado;
    }
    // Unix-like systems refuse to start a file without the execute bit, which a newly written file
    // lacks.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // The installer restarts the program with the login and branch only: the password is typed again.
    QStringList args = QProcess::splitCommand(v.dsParametros);
    args << ArgumentosDoReinicio(m_ctx.nmLogin, m_ctx.idFilialUsuario);
    if (executa && executa(arquivo, args)) {
        instaladorIniciado = true;
        return Resultado::Executado;
    }
    avisa(QString());
    return Resultado::SemArquivo;
}

// The signed message is rebuilt from the digest computed here and from the version and arguments
// in the row, so a change to any of the three makes the signature fail.
bool Atualizador::AssinaturaConfere(const QString &arquivo, const VersaoSistema &v, QString &motivo) const
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("O arquivo de instalação não pôde ser lido.");
        return false;
    }
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    f.close();
    // Tested separately so that a file altered after the download gets its own reason rather than
    // that of a wrong signature.
    if (sha.compare(v.dsSHA256Instalador, Qt::CaseInsensitive) != 0) {
        motivo = QStringLiteral("O arquivo gravado não é o que foi baixado.");
        return false;
    }
    return ConfereAssinaturaEd25519(MensagemDaVersao(v.nnVersao, sha, v.dsParametros), v.dsAssinaturaInstalador,
                                    arquivoChavePublica, &motivo);
}

bool Atualizador::VerificaAtualizacao(bool &obrigatoria)
{
    obrigatoria = false;
    // Reset on entry because false is returned both for a started installer and for a refused one;
    // this flag is what tells them apart.
    instaladorIniciado = false;
    avisa(QStringLiteral("Procurando atualizações..."));
    const std::optional<VersaoSistema> v = ProcuraNovaVersao();
    // Nenhuma comes back exactly when v is empty, so past the next test v can be dereferenced.
    const DecisaoAtualizacao d = DecideAtualizacao(v);
    if (d == DecisaoAtualizacao::Nenhuma) {
        avisa(QString());
        return true;
    }
    if (d == DecisaoAtualizacao::Perguntar &&
        m_ctx.MSG_SIM_NAO(QStringLiteral("Existe uma nova versão deste programa: ") + v->nnVersao +
                          QStringLiteral("\r\rDESEJA ATUALIZAR?")) != 6) {
        avisa(QString());
        return false;
    }
    // Set only once the installation goes ahead; it stays false when nothing was found or the
    // question was declined.
    obrigatoria = d == DecisaoAtualizacao::Obrigatoria;
    switch (instala(*v, obrigatoria, true)) {
    case Resultado::SemArquivo:
        return true;
    default:
        return false;
    }
}

void Atualizador::InstalaVersao(bool ultima)
{
    instaladorIniciado = false;
    const QList<VersaoSistema> versoes = UltimasVersoes();
    const int i = ultima ? 0 : 1;
    // With fewer versions than needed, v is an empty record; its empty sources make both downloads
    // fail, and instala ends with the message about installing by hand.
    const VersaoSistema v = i < versoes.size() ? versoes[i] : VersaoSistema();
    if (m_ctx.MSG_SIM_NAO(QStringLiteral("A versão que será instalada é: ") + v.nnVersao +
                          QStringLiteral("\r\rDESEJA INSTALAR?")) != 6)
        return;
    // Neither mandatory nor with progress, so there is no waiting. The result is dropped: instala
    // shows its own messages for a failed download or a refused file, and instaladorIniciado
    // records a start.
    instala(v, false, false);
}
