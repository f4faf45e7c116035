#pragma once
// The daily log of the sale window's conversations with the provider: "Log_dd_mm_yyyy.txt" in its
// folder, one entry per step (moment, description, error and additional texts, a line of hyphens).
// The caller never hands it a token, a Basic header or a secret; PIN values are masked.
#include <QDateTime>
#include <QString>
#include <functional>

namespace recargas {

class TLogRV {
public:
    // pasta empty: the user's data folder, "Tessar/DuvuzuDeduravo".
    explicit TLogRV(const QString &pasta = QString());
    // The workstation's clock by default.
    std::function<QDateTime()> Relogio;
    // Appends one entry; throws when the file cannot be written.
    void GravaLog(const QString &descricao, const QString &erro = QString(), const QString &adicionais = QString());
    QString Pasta() const { return m_pasta; }
    QString Arquivo(const QDate &dia) const;
    // The text of one entry.
    static QByteArray Entrada(const QDateTime &momento, const QString &descricao, const QString &erro,
                              const QString &adicionais);

private:
    QString m_pasta;
};

} // namespace recargas
