/*
 * Encodes text as Windows-1252 and writes raw bytes to a printer port. AcrescentaWindows1252 does
 * the encoding for both TextoWindows1252 and LinhasWindows1252. EscreveNaPorta takes bytes that
 * are already encoded, resolves the port name through DispositivoDaPorta and sends them unchanged.
 */
#include "core/report/PortaBruta.h"

#include "core/report/Expr.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace report {

QString DispositivoDaPorta(const QString &porta)
{
    const QString nome = porta.trimmed();
    static const QRegularExpression reNomeDePorta(QStringLiteral("^(LPT|COM|USB)([1-9])$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const auto m = reNomeDePorta.match(nome);
    // Anything other than one of the three prefixes with a single digit from 1 to 9 is taken as a
    // path and returned trimmed, such as /dev/usb/lp3.
    if (!m.hasMatch())
        return nome;
    const QString tipo = m.captured(1).toUpper();
#ifdef Q_OS_WIN
    if (tipo != QLatin1String("USB"))
        return QStringLiteral("\\\\.\\") + tipo + m.captured(2);
    return nome;
#else
    // Port names count from 1 and the devices from 0: LPT1 becomes /dev/lp0 and com3 becomes
    // /dev/ttyS2.
    const int n = m.captured(2).toInt() - 1;
    if (tipo == QLatin1String("LPT"))
        return QStringLiteral("/dev/lp%1").arg(n);
    if (tipo == QLatin1String("COM"))
        return QStringLiteral("/dev/ttyS%1").arg(n);
    return QStringLiteral("/dev/usb/lp%1").arg(n);
#endif
}

namespace {

char alemDoLatin1(char16_t u)
{
    static const QHash<char16_t, char> tabela = {
        {u'€', '\x80'}, {u'‚', '\x82'}, {u'ƒ', '\x83'}, {u'„', '\x84'}, {u'…', '\x85'}, {u'†', '\x86'}, {u'‡', '\x87'},
        {u'ˆ', '\x88'}, {u'‰', '\x89'}, {u'Š', '\x8A'}, {u'‹', '\x8B'}, {u'Œ', '\x8C'}, {u'Ž', '\x8E'}, {u'‘', '\x91'},
        {u'’', '\x92'}, {u'“', '\x93'}, {u'”', '\x94'}, {u'•', '\x95'}, {u'–', '\x96'}, {u'—', '\x97'}, {u'˜', '\x98'},
        {u'™', '\x99'}, {u'š', '\x9A'}, {u'›', '\x9B'}, {u'œ', '\x9C'}, {u'ž', '\x9E'}, {u'Ÿ', '\x9F'}};
    return tabela.value(u, '?');
}

} // namespace

// Each UTF-16 unit becomes exactly one byte, which lets the buffer grow once up front. ASCII and
// U+00A0 to U+00FF keep their value, € becomes 0x80 through the table, and a unit found in
// neither, such as each half of a surrogate pair, becomes a question mark.
void AcrescentaWindows1252(QByteArray &out, QStringView texto)
{
    const qsizetype inicio = out.size();
    out.resize(inicio + texto.size());
    // Taken after resize, which may move the buffer.
    char *d = out.data() + inicio;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        *d++ = (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) ? char(u) : alemDoLatin1(u);
    }
}

QByteArray TextoWindows1252(const QString &texto)
{
    QByteArray out;
    AcrescentaWindows1252(out, texto);
    return out;
}

QByteArray LinhasWindows1252(const QStringList &linhas)
{
    QByteArray out;
    for (const QString &l : linhas) {
        AcrescentaWindows1252(out, l);
        out += "\r\n";
    }
    return out;
}

void EscreveNaPorta(const QString &porta, const QByteArray &bytes)
{
    const QString nome = porta.trimmed();
    if (nome.isEmpty())
        throw ReportError(QStringLiteral("Porta de impressão não informada."));
    const QString caminho = DispositivoDaPorta(nome);
    const QFileInfo info(caminho);
    // A port is a device that is there, or a file made beforehand to stand for one; a name that
    // points at nothing is refused rather than left behind as a new file.
    if (!info.exists())
        throw ReportError(QStringLiteral("A porta de impressão %1 não existe neste computador.").arg(nome));
    if (info.isDir())
        throw ReportError(QStringLiteral("A porta de impressão %1 é uma pasta.").arg(nome));
    if (info.isFile() && !info.isWritable())
        throw ReportError(QStringLiteral("A porta de impressão %1 não pode ser escrita.").arg(nome));
    QFile f(caminho);
    // ExistingOnly keeps open from creating the file if it vanished after the check above;
    // WriteOnly empties a regular file first.
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir a porta de impressão %1: %2").arg(nome, f.errorString()));
    // QFile buffers writes, so the flush brings a device error out here, where it can still be
    // thrown; close() returns nothing.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw ReportError(QStringLiteral("Falha ao enviar à porta de impressão %1: %2").arg(nome, f.errorString()));
    f.close();
}

} // namespace report
