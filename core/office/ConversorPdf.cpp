#include "core/office/ConversorPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace office {

bool converteParaPdf(const QStringList &arquivos, const QString &pastaSaida, QString *erro)
{
    auto falha = [&](const QString &m) { if (erro) *erro = m; return false; };
    if (arquivos.isEmpty())
        return true;
    QTemporaryDir perfil;
    if (!perfil.isValid())
        return falha(QStringLiteral("Não foi possível criar a pasta temporária do conversor."));
    QDir().mkpath(pastaSaida);
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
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
