#pragma once
// Word documents to PDF through LibreOffice in headless mode.
#include <QString>
#include <QStringList>

namespace office {

// Converts each .docx of `arquivos` into a PDF of the same base name in `pastaSaida` (one LibreOffice run
// for all of them). False with the reason when LibreOffice is missing or a PDF was not produced.
bool converteParaPdf(const QStringList &arquivos, const QString &pastaSaida, QString *erro = nullptr);

} // namespace office
