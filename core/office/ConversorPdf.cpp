#include "core/office/ConversorPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace office {

bool converteParaPdf(const QStringList &arquivos, const QString &pastaSaida, QString *erro)
{
    auto falha = [&](const QString &m) { if (erro) *erro = m; return false; };
    if (arquivos.isEmpty())
        return true;
    // LibreOffice's user profile is kept between runs (creating one costs more than the conversion);
    // one run at a time uses it, a run that cannot wait for it takes a profile of its own.
    const QString pastaPerfil = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                    .filePath(QStringLiteral("quorvane-libreoffice"));
    QDir().mkpath(pastaPerfil);
    QLockFile trava(pastaPerfil + QStringLiteral(".lock"));
    trava.setStaleLockTime(0);
    QTemporaryDir perfilProprio;
    const bool compartilhado = trava.tryLock(300000);
    const QString perfil = compartilhado ? pastaPerfil : perfilProprio.path();
    QDir().mkpath(pastaSaida);
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), pastaSaida};
    args << arquivos;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"), args);
    if (!p.waitForStarted(30000))
        return falha(QStringLiteral("O LibreOffice (soffice) não está instalado."));
    p.waitForFinished(600000);
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    for (const QString &a : arquivos) {
        const QString pdf = QDir(pastaSaida).filePath(QFileInfo(a).completeBaseName() + QStringLiteral(".pdf"));
        if (!QFileInfo::exists(pdf))
            return falha(QStringLiteral("Não foi possível converter %1 em PDF. %2").arg(QFileInfo(a).fileName(), saida));
    }
    return true;
}

} // namespace office
