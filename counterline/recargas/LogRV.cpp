/*
 * Appends entries to one text file per day. GravaLog takes the moment from the replaceable clock,
 * has Arquivo name the file and Entrada build the bytes, then writes them. A folder that cannot be
 * created, or a file that cannot be opened or written, surfaces as std::runtime_error, so callers
 * must expect it.
 */
#include "counterline/recargas/LogRV.h"

#include "counterline/recargas/ClienteRV.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>

namespace recargas {

TLogRV::TLogRV(const QString &pasta) : m_pasta(pasta)
{
    if (m_pasta.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath();
        m_pasta = QDir(base).filePath(QStringLiteral("Tessar/DuvuzuDeduravo"));
    }
    Relogio = [] { return QDateTime::currentDateTime(); };
}

QString TLogRV::Arquivo(const QDate &dia) const
{
    return QDir(m_pasta).filePath(QStringLiteral("Log_") + dia.toString(QStringLiteral("dd_MM_yyyy")) +
                                  QStringLiteral(".txt"));
}

QByteArray TLogRV::Entrada(const QDateTime &momento, const QString &descricao, const QString &erro,
                           const QString &adicionais)
{
    // The date is zero-padded but the time is not: 7 March 2024 at 09:05:03 gives "07/03/2024
    // 9:5:3".
    const QString quando = momento.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                           QStringLiteral("%1:%2:%3").arg(momento.time().hour()).arg(momento.time().minute())
                               .arg(momento.time().second());
    QString s = QStringLiteral("Data......: ") + quando + QLatin1Char('\r');
    s += QStringLiteral("Descrição.: ") + descricao + QLatin1Char('\r');
    // A text of nothing but spaces drops its line; fields end in a lone carriage return, and only
    // the hyphen line closes with CR LF.
    if (!erro.trimmed().isEmpty())
        s += QStringLiteral("Erro......: ") + MascaraPin(erro) + QLatin1Char('\r');
    if (!adicionais.trimmed().isEmpty())
        s += QStringLiteral("Adicionais: ") + MascaraPin(adicionais) + QLatin1Char('\r');
    s += QString(176, QLatin1Char('-')) + QStringLiteral("\r\n");
    return s.toUtf8();
}

void TLogRV::GravaLog(const QString &descricao, const QString &erro, const QString &adicionais)
{
    // One reading serves both the file name and the entry, so an entry made at midnight cannot
    // land in another day's file.
    const QDateTime agora = Relogio();
    if (!QDir().mkpath(m_pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta do log: %1").arg(m_pasta).toStdString());
    QFile f(Arquivo(agora.date()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o log: %1").arg(f.errorString()).toStdString());
    const QByteArray e = Entrada(agora, descricao, erro, adicionais);
    // QFile buffers its writes, so the flush brings a full disk to light here, while it can still
    // be thrown.
    if (f.write(e) != e.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o log: %1").arg(f.errorString()).toStdString());
    f.close();
}

} // namespace recargas
