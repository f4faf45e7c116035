/*
 * Takes a system version from the source folder to the download server: updates the working copy,
 * commits and tags it, builds the installer, then signs and uploads it. Although names and
 * messages speak of SVN and Inno Setup, the programs run are git and cpack. The steps are separate
 * calls that share Config, Numero and Notas, log their progress and return whether they succeeded,
 * so the caller decides whether to go on. GeraInstalador has to come before EnviaParaFTP with the
 * same Numero, since the upload finds the package by the name built from it. Avisos must be set
 * before any step, while Log is optional.
 */
#include "admin/sistemas/PublicacaoDeVersao.h"

#include "admin/sistemas/EnvioArquivo.h"
#include "core/AssinaturaEd25519.h"
#include "core/util/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <exception>

namespace {

// An empty folder stays empty; turning it into "/" would point at the root and get past the later
// checks for a missing setting. A path that already ends in either kind of slash is only trimmed.
QString comBarraFinal(QString pasta)
{
    pasta = pasta.trimmed();
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta;
}

const QString kSeparador = QStringLiteral("                                                  ");

} // namespace

// ------------------------------------------------------------ settings

TConfiguracaoPublicacao TConfiguracaoPublicacao::Le(TIniFile &ini, const QString &secaoPrograma, const QString &nmSistema,
                                                    const QString &nmArquivoInstalador)
{
    // The SVN root and the tool folder are read from the program's section, the system folder and
    // project file from the section named after the system. The two folders get their final slash
    // here, and GeraInstalador relies on it when it appends the program name directly.
    TConfiguracaoPublicacao c;
    c.PastaRaizSVN = comBarraFinal(ini.ReadString(secaoPrograma, QStringLiteral("Pasta Raiz do SVN")));
    c.nmPastaSistema = ini.ReadString(nmSistema, QStringLiteral("Pasta do sistema no SVN"));
    c.PastaDoProgramaInnoSetup = comBarraFinal(ini.ReadString(secaoPrograma, QStringLiteral("Pasta do programa Inno Setup")));
    c.ArquivoDeProjetoInnoSetup = ini.ReadString(nmSistema, QStringLiteral("Arquivo de Projeto do Inno Setup"));
    c.nmArquivoInstalador = nmArquivoInstalador.trimmed();
    return c;
}

QString TConfiguracaoPublicacao::PastaDoSistema() const
{
    // The slash is ensured again for a root that was not set through Le; on one that already has
    // it nothing changes. "C:/fontes" with "vendas" gives "C:/fontes/vendas".
    return comBarraFinal(PastaRaizSVN) + nmPastaSistema;
}

// ------------------------------------------------------------ helpers

void TPublicacaoDeVersao::AdicionaLog(const QString &texto)
{
    if (Log)
        Log(texto);
}

void TPublicacaoDeVersao::Separador() { AdicionaLog(kSeparador); }

// Runs a program to its end and blocks the caller meanwhile, with no time limit. Arguments go as a
// list without a shell, so paths and notes with spaces need no quoting. If the program cannot be
// started, the result comes back with iniciou still unset.
TSaidaProcesso TPublicacaoDeVersao::Executa(const QString &programa, const QStringList &argumentos,
                                            const QString &pastaDeTrabalho)
{
    TSaidaProcesso r;
    QProcess p;
    // Error output is merged into the normal output, so the log also gets the messages that git
    // writes to stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!pastaDeTrabalho.isEmpty())
        p.setWorkingDirectory(pastaDeTrabalho);
    p.start(programa, argumentos);
    if (!p.waitForStarted(-1))
        return r;
    r.iniciou = true;
    // Closing the input gives the child an end of file, so a program that reads an answer from it
    // does not wait forever.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    r.saida = QString::fromLocal8Bit(p.readAll());
    // A crashed process has no meaningful exit code, so it is reported as -1.
    r.codigoSaida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Reads the file through the hash in pieces instead of loading it whole. An empty result means the
// file could not be opened or read; even an empty file has a digest of 64 hex digits.
QString TPublicacaoDeVersao::Sha256DoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

QString TPublicacaoDeVersao::NotasEmUmaLinha(const QString &notas)
{
    QString r = notas;
    // The pair has to go first: replaced singly, one CR LF would leave two separators. "a", CR LF,
    // "b" becomes "a | b".
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    r.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    r.replace(QLatin1Char('\r'), QStringLiteral(" | "));
    return r;
}

// The base name without extension, shared by GeraInstalador, which gives it to the package, and
// ArquivoDoInstalador, which searches for it.
QString TPublicacaoDeVersao::NomeDoInstalador() const
{
    return Config.nmArquivoInstalador + QLatin1Char('_') + Numero.textoSublinhado();
}

// The folder sits beside the project file: "C:/vendas/setup.iss" gives "C:/vendas/Output/". The
// steps that use it check first that the project file is configured.
QString TPublicacaoDeVersao::PastaDeSaida() const
{
    const QFileInfo fi(Config.ArquivoDeProjetoInnoSetup);
    return comBarraFinal(fi.absolutePath()) + QStringLiteral("Output/");
}

QString TPublicacaoDeVersao::ArquivoDoInstalador() const
{
    const QDir d(PastaDeSaida());
    const QString nome = NomeDoInstalador();
    // The dot after the name keeps "App_1_2" from matching "App_1_20.exe" while leaving the
    // extension open. With several matches the first in name order is taken, and a missing folder
    // simply yields no files.
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files, QDir::Name))
        if (fi.fileName().startsWith(nome + QLatin1Char('.')))
            return fi.absoluteFilePath();
    return {};
}

// ------------------------------------------------------------ steps

bool TPublicacaoDeVersao::validaRepositorio()
{
    if (Config.PastaRaizSVN.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário configurar o caminho da pasta raiz do SVN do seu computador."));
        return false;
    }
    if (Config.nmPastaSistema.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário configurar o nome da pasta do Sistema no SVN."));
        return false;
    }
    return true;
}

// Brings the working copy up to date, or leaves it as it is when no remote is configured, which
// counts as success. The closing log line appears after a failure too, so only the return value
// tells the outcome.
bool TPublicacaoDeVersao::AtualizaSVN()
{
    if (!validaRepositorio())
        return false;
    AdicionaLog(QStringLiteral("--- Atualizando..."));
    const QString pasta = Config.PastaDoSistema();
    bool ok = true;
    const TSaidaProcesso remotos = Executa(QStringLiteral("git"), {QStringLiteral("-C"), pasta, QStringLiteral("remote")}, {});
    // Listing the remotes also shows whether git runs and the folder is a repository; if not, the
    // pull is not attempted.
    if (!remotos.sucesso()) {
        AdicionaLog(remotos.saida.trimmed());
        ok = false;
    } else if (remotos.saida.trimmed().isEmpty()) {
        AdicionaLog(QStringLiteral("(repositório sem servidor remoto)"));
    } else {
        // With --ff-only the pull fails when the local and remote histories have diverged, instead
        // of creating a merge commit.
        const TSaidaProcesso r = Executa(QStringLiteral("git"),
                                         {QStringLiteral("-C"), pasta, QStringLiteral("pull"), QStringLiteral("--ff-only")}, {});
        AdicionaLog(r.saida.trimmed());
        ok = r.sucesso();
    }
    AdicionaLog(QStringLiteral("--- Atualização Finalizada!"));
    Separador();
    return ok;
}

// Stages, commits and tags in that order, each only if the one before succeeded, because the tag
// must point at the new commit. All of it stays in the local repository. A tag that already exists
// makes the step return false with the commit already made.
bool TPublicacaoDeVersao::ComitaSVN()
{
    if (!validaRepositorio())
        return false;
    AdicionaLog(QStringLiteral("--- Commitando alterações..."));
    const QString pasta = Config.PastaDoSistema();
    const QString mensagem = NotasEmUmaLinha(Notas);
    bool ok = false;
    // The -A option stages new, changed and deleted files alike.
    TSaidaProcesso r = Executa(QStringLiteral("git"), {QStringLiteral("-C"), pasta, QStringLiteral("add"), QStringLiteral("-A")}, {});
    if (r.sucesso()) {
        // The version's commit carries the notes even when no file changed; the tag marks it.
        r = Executa(QStringLiteral("git"), {QStringLiteral("-C"), pasta, QStringLiteral("commit"), QStringLiteral("--allow-empty"),
                                            QStringLiteral("-m"), mensagem}, {});
        AdicionaLog(r.saida.trimmed());
        if (r.sucesso()) {
            // The message given with -m keeps git from opening an editor for the annotated tag.
            // Git refuses a commit with an empty message, even with --allow-empty, so blank notes
            // end the step before this point.
            r = Executa(QStringLiteral("git"), {QStringLiteral("-C"), pasta, QStringLiteral("tag"), QStringLiteral("-a"),
                                                QStringLiteral("v") + Numero.texto(), QStringLiteral("-m"), mensagem}, {});
            if (!r.saida.trimmed().isEmpty())
                AdicionaLog(r.saida.trimmed());
            ok = r.sucesso();
        }
    } else {
        AdicionaLog(r.saida.trimmed());
    }
    AdicionaLog(QStringLiteral("--- Commit Finalizado!"));
    Separador();
    return ok;
}

bool TPublicacaoDeVersao::GeraInstalador()
{
    // The packaging tool is run from its configured folder only, never from whatever the PATH offers.
    if (Config.PastaDoProgramaInnoSetup.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário configurar a pasta do programa Inno Setup do seu computador."));
        return false;
    }
    if (Config.ArquivoDeProjetoInnoSetup.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário configurar o caminho do arquivo de projeto (*.iss) do Inno Setup deste sistema."));
        return false;
    }
    AdicionaLog(QStringLiteral("--- Gerando instalador..."));
    const QString programa = Config.PastaDoProgramaInnoSetup + QStringLiteral("cpack");
    const QFileInfo projeto(Config.ArquivoDeProjetoInnoSetup);
    // The package is named after the typed number, so the upload finds it under that name.
    const TSaidaProcesso r = Executa(programa,
                                     {QStringLiteral("--config"), projeto.absoluteFilePath(), QStringLiteral("-B"),
                                      PastaDeSaida(), QStringLiteral("-D"),
                                      QStringLiteral("CPACK_PACKAGE_FILE_NAME=") + NomeDoInstalador()},
                                     projeto.absolutePath());
    // A clean exit is not enough: the package must also be found under the expected name, since
    // the upload depends on it. The tool's output is logged only on failure.
    const bool ok = r.sucesso() && !ArquivoDoInstalador().isEmpty();
    if (!ok && !r.saida.trimmed().isEmpty())
        AdicionaLog(r.saida.trimmed());
    AdicionaLog(ok ? QStringLiteral("--- Instalador gerado!") : QStringLiteral("--- Erro na criação do instalador!"));
    Separador();
    return ok;
}

// Nothing is sent unless the package was found, read and signed. An idVersaoSistema of 0 or less
// uploads without recording the digest and signature in the version's record.
bool TPublicacaoDeVersao::EnviaParaFTP(TEnvioArquivo &envio, int idVersaoSistema)
{
    if (Config.ArquivoDeProjetoInnoSetup.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário configurar o arquivo de projeto do Inno Setup (*.iss) desde sistema."));
        return false;
    }
    if (ArquivoChavePrivada.trimmed().isEmpty()) {
        Avisos->Erro(QStringLiteral("É necessário informar o arquivo da chave privada que assina as versões."));
        return false;
    }
    AdicionaLog(QStringLiteral("--- Enviando Arquivo para o FTP..."));
    const QString falha = QStringLiteral("Falha ao enviar, provavelmente o arquivo já existe no servidor!");
    try {
        const QString arquivo = ArquivoDoInstalador();
        if (arquivo.isEmpty())
            throw std::runtime_error(("Arquivo não encontrado: " + PastaDeSaida() + NomeDoInstalador() + QStringLiteral(".*"))
                                         .toStdString());
        // Digest and signature come from the same bytes; the signature binds them to the number and arguments.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Arquivo não pôde ser lido: " + arquivo).toStdString());
        const QByteArray dados = f.readAll();
        f.close();
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
        QString erro;
        const QString assinatura = AssinaEd25519(MensagemDaVersao(Numero.texto(), sha, Parametros), ArquivoChavePrivada, &erro);
        // An empty signature means signing failed; returning here, before Envia, keeps an unsigned
        // installer off the server.
        if (assinatura.isEmpty()) {
            const QString texto = QStringLiteral("O instalador não foi assinado e não foi enviado.\r") + erro;
            AdicionaLog(texto);
            Separador();
            Avisos->Erro(texto);
            return false;
        }
        // Envia reports failure by throwing, so the digest and signature below are stored only
        // after the upload went through.
        envio.Envia(arquivo, QString::fromLatin1(PastaRemota) + QFileInfo(arquivo).fileName());
        Sha256 = sha;
        Assinatura = assinatura;
        if (idVersaoSistema > 0)
            TVersaoSistema::RegistraInstalador(idVersaoSistema, sha, assinatura);
        AdicionaLog(QStringLiteral("--- Arquivo enviado"));
        AdicionaLog(QStringLiteral("SHA-256: ") + sha);
        AdicionaLog(QStringLiteral("Assinatura: ") + assinatura);
        Separador();
        return true;
    } catch (const std::exception &e) {
        // Whatever is thrown above ends here, from a missing package to a transport error. The
        // user sees the general message, and the exact cause goes only to the log. The texts
        // thrown above were made with toStdString, which writes UTF-8, so they are read back as
        // UTF-8.
        AdicionaLog(falha + QLatin1Char('\r') + QString::fromUtf8(e.what()));
        Separador();
        Avisos->Erro(falha);
        return false;
    }
}
