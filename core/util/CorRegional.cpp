/*
 * Converts colours between a 32-bit value, a name, a stored text and a QColor. The kCores table
 * drives the work: ColorToString searches it by value and StringToColor by name, with the aliases
 * consulted on reading alone. CorParaTexto and TextoParaCor build on these two for the stored
 * form, while ParaQColor and DeQColor split and join the colour bytes for the screen. No state is
 * kept, so the calls need no order.
 */
#include "core/util/CorRegional.h"

#include <limits>

namespace {

struct CorNomeada {
    const char *nome;
    // Red sits in the lowest byte: clMaroon is 0x000080, red 0x80 with no green or blue.
    quint32 valor;
};

// Named colours: standard, extended, then system colours ($FF000000 + index), clNone and clDefault.
const CorNomeada kCores[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", 0xFF00000A}, {"clActiveCaption", 0xFF000002}, {"clAppWorkSpace", 0xFF00000C},
    {"clBackground", 0xFF000001}, {"clBtnFace", 0xFF00000F}, {"clBtnHighlight", 0xFF000014},
    {"clBtnShadow", 0xFF000010}, {"clBtnText", 0xFF000012}, {"clCaptionText", 0xFF000009},
    {"clDefault", 0x20000000}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clGrayText", 0xFF000011}, {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E}, {"clHotLight", 0xFF00001A}, {"clInactiveBorder", 0xFF00000B},
    {"clInactiveCaption", 0xFF000003}, {"clInactiveCaptionText", 0xFF000013}, {"clInfoBk", 0xFF000018},
    {"clInfoText", 0xFF000017}, {"clMenu", 0xFF000004}, {"clMenuBar", 0xFF00001E},
    {"clMenuHighlight", 0xFF00001D}, {"clMenuText", 0xFF000007}, {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0xFF000000}, {"cl3DDkShadow", 0xFF000015}, {"cl3DLight", 0xFF000016},
    {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006}, {"clWindowText", 0xFF000008},
};

// Aliases read by name but never written.
const CorNomeada kAliases[] = {{"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080}};

// The standard colours stored as "$" + six digits (the names are whole names, never parts of one).
const char *const kPadrao[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple",
                               "clTeal", "clGray", "clSilver", "clRed", "clLime", "clYellow",
                               "clBlue", "clFuchsia", "clAqua", "clLtGray", "clDkGray", "clWhite"};

// Typical values of the system colours, for showing them.
QColor corDeSistema(quint32 indice)
{
    // Only the low byte of the value arrives here: 0x05 is clWindow, 0x0F clBtnFace. Indices not
    // listed, such as 0x08 for clWindowText, come out black.
    switch (indice) {
    case 0x05: case 0x18: case 0x0E: return QColor(0xFF, 0xFF, 0xFF);
    case 0x0F: case 0x04: case 0x1E: case 0x16: return QColor(0xF0, 0xF0, 0xF0);
    case 0x10: case 0x11: return QColor(0xA0, 0xA0, 0xA0);
    case 0x0D: case 0x1D: case 0x1A: return QColor(0x00, 0x78, 0xD7);
    case 0x01: case 0x0C: return QColor(0xAB, 0xAB, 0xAB);
    case 0x02: case 0x1B: return QColor(0x99, 0xB4, 0xD1);
    case 0x03: case 0x1C: return QColor(0xBF, 0xCD, 0xDB);
    case 0x14: return QColor(0xFF, 0xFF, 0xFF);
    default: return QColor(0, 0, 0);
    }
}

} // namespace

QString CorRegional::ColorToString(TColor cor)
{
    for (const auto &c : kCores)
        if (static_cast<quint32>(cor) == c.valor)
            return QString::fromLatin1(c.nome);
    // A value without a name is padded to eight digits: 0x123456 gives "$00123456".
    return QStringLiteral("$%1").arg(static_cast<quint32>(cor), 8, 16, QLatin1Char('0')).toUpper();
}

// Tries the names, then the aliases, then a number. On failure cor keeps the value the caller gave
// it.
bool CorRegional::StringToColor(const QString &texto, TColor &cor)
{
    const QString t = texto.trimmed();
    for (const auto &c : kCores)
        if (t.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) {
            cor = static_cast<TColor>(c.valor);
            return true;
        }
    for (const auto &c : kAliases)
        if (t.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) {
            cor = static_cast<TColor>(c.valor);
            return true;
        }
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Signed and unsigned spellings of 32 bits both pass: -16777201 and 4278190095 are the same
    // value 0xFF00000F, clBtnFace.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > 0xFFFFFFFFLL)
        return false;
    cor = static_cast<TColor>(static_cast<quint32>(v));
    return true;
}

// Goes through the name: 0x000080 becomes clMaroon, is found in kPadrao and is written "$000080",
// while 0xC0DCC0 stays "clMoneyGreen".
QString CorRegional::CorParaTexto(TColor cor)
{
    const QString nome = ColorToString(cor);
    for (const char *p : kPadrao)
        if (nome == QLatin1String(p)) {
            TColor v = 0;
            StringToColor(nome, v);
            return QStringLiteral("$%1").arg(static_cast<quint32>(v), 6, 16, QLatin1Char('0')).toUpper();
        }
    return nome;
}

CorRegional::TColor CorRegional::TextoParaCor(const QString &texto)
{
    // Black is also value 0, so the result does not tell a stored black from unreadable text;
    // StringToColor does.
    TColor cor = 0;
    if (texto.trimmed().isEmpty() || !StringToColor(texto, cor))
        return 0;
    return cor;
}

QColor CorRegional::ParaQColor(TColor cor)
{
    // The high byte decides: $FF sends the low byte to corDeSistema; clNone and clDefault become
    // transparent, and the rest is split into bytes.
    const quint32 v = static_cast<quint32>(cor);
    if ((v & 0xFF000000u) == 0xFF000000u)
        return corDeSistema(v & 0xFFu);
    if (v == 0x1FFFFFFFu || v == 0x20000000u)
        return QColor(Qt::transparent);
    // clSkyBlue, 0xF0CAA6, gives red 0xA6, green 0xCA and blue 0xF0.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Alpha is dropped and system colours do not survive a round trip: clHighlight passed through
// ParaQColor returns as the plain value 0x00D77800, and clNone as black.
CorRegional::TColor CorRegional::DeQColor(const QColor &c)
{
    return static_cast<TColor>(static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8)
                               | (static_cast<quint32>(c.blue()) << 16));
}

QStringList CorRegional::NomesDasCores()
{
    QStringList out;
    for (const auto &c : kCores)
        out << QString::fromLatin1(c.nome);
    return out;
}
