/*
 * A masked date edit that tells an untouched field from a mistyped one by looking for digits.
 */
#include "core/ui/DataEdt.h"

TDataEdt::TDataEdt(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setMaximumWidth(100);
}

bool TDataEdt::Vazia() const
{
    // The mask's slashes stay in text() even with nothing typed, so isEmpty() would not detect a
    // blank date.
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QDate TDataEdt::Data() const
{
    return Vazia() ? QDate() : QDate::fromString(text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

void TDataEdt::setData(const QDate &data)
{
    if (data.isValid())
        setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}
