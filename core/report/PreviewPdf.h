#pragma once
#include <QString>

class QWidget;

namespace report {

// Shows a finished PDF file in a modal window (documents whose pages come from other PDFs).
int visualizaPdf(const QString &arquivo, const QString &titulo, QWidget *parent = nullptr);

} // namespace report
