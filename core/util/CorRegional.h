#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

// Colour of a regional as the management reports read it (cdCor). A colour is a 32-bit value with the
// blue byte first ($00BBGGRR); values with the high byte $FF are system colours.  The stored text is
// the colour's name, except the sixteen standard colours, which are written "$" + six hexadecimal
// digits (blue, green, red); other colours without a name are "$" + eight hexadecimal digits.
class CorRegional {
public:
    using TColor = qint32;

    // Name of a colour ("clMoneyGreen", "clBtnFace") or "$" + eight hexadecimal digits.
    static QString ColorToString(TColor cor);
    // A name (letter case ignored), "$hex", "0xhex" or a decimal number; false when unreadable.
    static bool StringToColor(const QString &texto, TColor &cor);

    // Text stored for a colour.
    static QString CorParaTexto(TColor cor);
    // Colour of a stored text: Null, empty or unreadable text reads as black.
    static TColor TextoParaCor(const QString &texto);

    // Conversions to and from the screen's colours (system colours take a typical value).
    static QColor ParaQColor(TColor cor);
    static TColor DeQColor(const QColor &c);

    // The named colours, in the order the colour box offers them.
    static QStringList NomesDasCores();
};
