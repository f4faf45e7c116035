// Text cleaning, file types, encodings and file utilities.
#include "core/util/Textos.h"
#include <QSaveFile>
#include "core/util/FormatosBR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPainter>
#include <QUrl>
#include <cmath>
#include <stdexcept>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace util {

// Compatibility decomposition splits "ç" into "c" and a mark, which is skipped, and also unfolds
// symbols: "º" becomes "o", and "½" becomes "1?2" because its fraction slash is not ASCII. The
// loop sees UTF-16 units, so a character outside the basic plane gives two "?".
QString RemoveAcento(const QString &pText)
{
    // Best fit to US-ASCII: accented letters lose their marks; anything else outside ASCII becomes "?".
    const QString decomposta = pText.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposta.size());
    for (QChar c : decomposta) {
        if (c.unicode() < 128)
            out += c;
        else if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
                 c.category() == QChar::Mark_Enclosing)
            continue;
        else
            out += QLatin1Char('?');
    }
    return out;
}

QString TrocaCaracterEspecial(const QString &Texto, bool SubstituirCaracteresEspeciais)
{
    static const char *const pares[][2] = {
        {"á", "a"}, {"à", "a"}, {"ã", "a"}, {"â", "a"}, {"ä", "a"}, {"Á", "A"}, {"À", "A"}, {"Ã", "A"},
        {"Â", "A"}, {"Ä", "A"}, {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"Ê", "E"}, {"É", "E"}, {"È", "E"},
        {"í", "i"}, {"ì", "i"}, {"Í", "I"}, {"Ì", "I"}, {"ó", "o"}, {"ò", "o"}, {"ö", "o"}, {"õ", "o"},
        {"ô", "o"}, {"Ó", "O"}, {"Ò", "O"}, {"Ö", "O"}, {"Õ", "O"}, {"Ô", "O"}, {"ú", "u"}, {"ù", "u"},
        {"ü", "u"}, {"Ú", "U"}, {"Ù", "U"}, {"Ü", "U"}, {"ç", "c"}, {"Ç", "C"}, {"ñ", "n"}, {"Ñ", "N"},
        {"ª", "a"}, {"º", "o"}, {"ï", "i"}};
    // The list ends with a space, so spaces become "_" too.
    static const QString especiais = QString::fromUtf8(
        "<>!@#$%¨&*()+={}[]?;:,|*\"~^´`¨æÆø£Øƒªº¿®½¼ßµþýÝ ");
    QString s = Texto;
    // The pairs run before the special characters, so "ª" and "º" are already "a" and "o" when the
    // list is checked, and do not become "_".
    for (const auto &p : pares)
        s.replace(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    if (SubstituirCaracteresEspeciais) {
        for (QChar &c : s)
            if (especiais.contains(c))
                c = QLatin1Char('_');
    }
    return s;
}

QString AjustaStringParaURL(const QString &FileName)
{
    // Each UTF-16 unit is replaced in place, so the length stays the same: "nota fiscal.pdf" gives
    // "nota_fiscal.pdf". Slashes are replaced too, which makes a path a single name.
    QString s = FileName;
    for (QChar &c : s) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                        u == '.' || u == '_';
        if (!ok)
            c = QLatin1Char('_');
    }
    return s;
}

QString ObterNomeArquivoDaUrl(const QString &Url, bool Decodificar)
{
    // Decoding comes before the cuts, so an encoded "%2F" or "%3F" then separates like a plain
    // one: "a%2Fb.pdf" gives "b.pdf".
    QString s = Decodificar ? QUrl::fromPercentEncoding(Url.toUtf8()) : Url;
    // The query goes first, so that a slash inside it is not taken for the last one of the path. A
    // path ending in a slash gives an empty name.
    const int q = s.indexOf(QLatin1Char('?'));
    if (q >= 0)
        s.truncate(q);
    const int barra = s.lastIndexOf(QLatin1Char('/'));
    return barra >= 0 ? s.mid(barra + 1) : s;
}

namespace {
// The leading bytes of a file type and the name each caller reports for it. The hex text must be
// upper case with single spaces, as tipoPelosBytes builds it; a null emMemoria leaves the type out
// for streams.
struct Assinatura { const char *hex; const char *porCaminho; const char *emMemoria; };
const Assinatura kAssinaturas[] = {
    {"FF D8 FF", "JPEG", "JPG"},
    {"89 50 4E 47 0D 0A 1A 0A", "PNG", "PNG"},
    {"42 4D", "BMP", "BMP"},
    {"47 49 46 38", "GIF", "GIF"},
    {"25 50 44 46", "PDF", "PDF"},
    {"50 4B 03 04", "ZIP (ou DOCX/XLSX/ODT)", "ZIP"},
    {"49 44 33", "MP3", "MP3"},
    {"4D 5A", "EXE/DLL", "EXE"},
    {"52 61 72 21 1A 07 00", "RAR", nullptr},
    {"1F 8B", "GZ", "GZ"},
};

QString tipoPelosBytes(const QByteArray &bytes, bool emMemoria)
{
    // Comparing as text makes each signature a plain prefix test; data shorter than a signature
    // cannot match it.
    const QString hex = QString::fromLatin1(bytes.toHex(' ').toUpper()).trimmed();
    for (const auto &a : kAssinaturas) {
        const char *nome = emMemoria ? a.emMemoria : a.porCaminho;
        if (nome && hex.startsWith(QLatin1String(a.hex)))
            return QString::fromLatin1(nome);
    }
    return QStringLiteral("Desconhecido");
}
} // namespace

QString DetectarTipoDeArquivo(const QString &nmArquivo)
{
    QFile f(nmArquivo);
    // A missing file is merely unknown, while one that exists but cannot be opened throws.
    if (!f.exists())
        return QStringLiteral("Desconhecido");
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                     .arg(nmArquivo, f.errorString()).toStdString());
    // Sixteen bytes are more than the longest signature in the table, which has eight.
    QByteArray buf = f.read(16);
    buf.append(QByteArray(16 - buf.size(), '\0'));   // a short file reads as zeros after its end
    return tipoPelosBytes(buf, false);
}

QString DetectarTipoDeArquivo_EmMemoria(QIODevice *Stream)
{
    if (!Stream)
        return QStringLiteral("Desconhecido");
    // The type is read from the start of the stream, and the caller's position is then put back so
    // its own reading can go on.
    const qint64 pos = Stream->pos();
    Stream->seek(0);
    const QByteArray buf = Stream->read(16);
    Stream->seek(pos);
    return tipoPelosBytes(buf, true);
}

QByteArray EncodeB64(const QString &DiretorioArquivo)
{
    QFile f(DiretorioArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                     .arg(DiretorioArquivo, f.errorString()).toStdString());
    const QByteArray b64 = f.readAll().toBase64();
    QByteArray out;
    // Room for the text plus two characters per full line; 100 characters become a line of 76, CR
    // LF and a line of 24. The breaks go between lines, with none at the end.
    out.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out += "\r\n";
        out += b64.mid(i, 76);
    }
    return out;
}

void DecodeB64(const QString &TextoBase64, const QString &nmArquivo)
{
    QByteArray limpo = TextoBase64.toLatin1();
    limpo.replace("\r", "").replace("\n", "").replace(" ", "");
    QFile f(nmArquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(nmArquivo, f.errorString()).toStdString());
    const QByteArray bytes = QByteArray::fromBase64(limpo);
    if (f.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                     .arg(nmArquivo, f.errorString()).toStdString());
}

QString FormatarTamanhoDeArquivo(qint64 bytes)
{
    const double b = static_cast<double>(bytes);
    // The limits are exclusive: 1024 is still "1024 bytes", while 1536 gives "1,5 KB".
    if (bytes > 1073741824LL)
        return formatos::numeroCurto(b / 1073741824.0, 2) + QStringLiteral(" GB");
    if (bytes > 1048576LL)
        return formatos::numeroCurto(b / 1048576.0, 2) + QStringLiteral(" MB");
    if (bytes > 1024LL)
        return formatos::numeroCurto(b / 1024.0, 2) + QStringLiteral(" KB");
    return formatos::numeroCurto(b, 2) + QStringLiteral(" bytes");
}

// An empty file gives 0, so -1 is left to mean a missing path or one that is not a file.
qint64 TamanhoDoArquivo(const QString &fileName)
{
    const QFileInfo fi(fileName);
    return fi.exists() && fi.isFile() ? fi.size() : -1;
}

// Takes a bare file name inside the folder: a name with a separator or a null character throws,
// whereas empty arguments, a missing file or a failed archive return false.
bool CompactarArquivoZIP(const QString &nmArquivo, const QString &nmPastaArquivo)
{
    if (nmArquivo.isEmpty() || nmPastaArquivo.isEmpty())
        return false;
    if (nmArquivo.contains(QLatin1Char('/')) || nmArquivo.contains(QLatin1Char('\\')) ||
        nmArquivo.contains(QChar(0)))
        throw std::runtime_error(QStringLiteral("Nome de arquivo inválido: \"%1\"").arg(nmArquivo).toStdString());
    const QString caminho = QDir(nmPastaArquivo).filePath(nmArquivo);
    const QFileInfo fi(caminho);
    if (!fi.isFile())
        return false;
    const QString zip = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".zip");
    if (QFile::exists(zip) && !QFile::remove(zip))
        return false;

    QFile origem(caminho);
    if (!origem.open(QIODevice::ReadOnly))
        return false;
    QuaZip arquivo(zip);
    if (!arquivo.open(QuaZip::mdCreate))
        return false;
    // Stays false if the entry cannot be opened. The block below ends the entry's life before the
    // archive is closed.
    bool ok = false;
    {
        QuaZipFile dentro(&arquivo);
        // The entry is stored under the file's name alone, without its folder.
        QuaZipNewInfo info(fi.fileName(), caminho);
        if (dentro.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
            ok = true;
            while (ok && !origem.atEnd()) {
                // Blocks of 1 MiB keep a large file from being loaded whole; a short write ends
                // the loop.
                const QByteArray bloco = origem.read(1 << 20);
                ok = dentro.write(bloco) == bloco.size();
            }
            dentro.close();
            // Closing the entry still writes data, so its error code is checked after close; the
            // archive itself gets the same check below.
            ok = ok && dentro.getZipError() == ZIP_OK;
        }
    }
    arquivo.close();
    ok = ok && arquivo.getZipError() == ZIP_OK;
    if (!ok) {
        QFile::remove(zip);   // a half-written archive is worse than none
        return false;
    }
    return QFile::exists(zip);
}

// Factor is relative to each channel: 0.2 takes 100 to 120, -0.5 takes it to 50, and 0.5 takes 200
// to 300, held at 255. A channel at 0 stays 0, and the result is opaque.
QColor IncColor(const QColor &MyColor, double Factor)
{
    auto ajusta = [Factor](int c) { return qBound(0, static_cast<int>(std::lround(c + c * Factor)), 255); };
    return QColor(ajusta(MyColor.red()), ajusta(MyColor.green()), ajusta(MyColor.blue()));
}

// Paints 256 colour steps as strips. With Horizontal the strips lie across the width, and the
// colour changes from top to bottom.
void DesenhaGradiente(QPainter *Canvas, int Width, int Height, const QColor &CorInicial,
                      const QColor &CorFinal, bool Horizontal)
{
    if (!Canvas)
        return;
    const int ini[3] = {CorInicial.red(), CorInicial.green(), CorInicial.blue()};
    const int fim[3] = {CorFinal.red(), CorFinal.green(), CorFinal.blue()};
    int dif[3], dir[3];
    for (int k = 0; k < 3; ++k) {
        dif[k] = std::abs(fim[k] - ini[k]);
        dir[k] = ini[k] < fim[k] ? 1 : -1;
    }
    // Paired with restore at the end, so the caller's pen and composition mode come back.
    Canvas->save();
    Canvas->setPen(Qt::NoPen);
    Canvas->setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 256; ++i) {
        // Going from 200 to 100, step 51 gives 200 - 100 * 51 / 255 = 180. Step 255 lands exactly
        // on the final colour.
        const QColor cor(ini[0] + dir[0] * (dif[0] * i / 255), ini[1] + dir[1] * (dif[1] * i / 255),
                         ini[2] + dir[2] * (dif[2] * i / 255));
        QRect r;
        if (Horizontal) {
            // Each strip ends where the next begins, so rounding leaves no gaps. With a height of
            // 100, step 0 runs from 0 to 0 and is skipped, and step 2 covers row 0.
            const int y0 = Height * i / 256, y1 = Height * (i + 1) / 256;
            r = QRect(0, y0, Width, y1 - y0);
        } else {
            const int x0 = Width * i / 256, x1 = Width * (i + 1) / 256;
            r = QRect(x0, 0, x1 - x0, Height);
        }
        if (r.width() > 0 && r.height() > 0)
            Canvas->fillRect(r, cor);
    }
    Canvas->restore();
}

// XORs each character's low byte with bits 8 to 15 of a running key. Only the first 255 characters
// are used, and anything above the low byte is dropped.
static QString cifra(const QString &entrada, int StartKey, int MultKey, int AddKey, bool cifrando)
{
    QString out;
    // Unsigned, so the multiplication below wraps at 32 bits; both directions need the same wrap
    // to get the same keys.
    quint32 chave = static_cast<quint32>(StartKey);
    for (QChar c : entrada.left(255)) {
        const quint8 byte = static_cast<quint8>(c.unicode() & 0xFF);
        const quint8 saida = static_cast<quint8>(byte ^ (chave >> 8));
        out += QChar(saida);
        // The key always advances with the ciphered byte, which is the output when ciphering and
        // the input when deciphering. With a key of 256, 65 becomes 64; on the way back 64 becomes
        // 65, and both sides feed 64 into the next key.
        const quint8 cifrado = cifrando ? saida : byte;
        chave = (cifrado + chave) * static_cast<quint32>(MultKey) + static_cast<quint32>(AddKey);
    }
    return out;
}

QString EncryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey)
{
    return cifra(InString, StartKey, MultKey, AddKey, true);
}

QString DecryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey)
{
    return cifra(InString, StartKey, MultKey, AddKey, false);
}

} // namespace util

bool util::SalvaComoUTF8(const QString &dsPathArquivo, const QString &TEXTO)
{
    // Blank text counts as success without writing, so a file already there keeps its content.
    if (TEXTO.trimmed().isEmpty())
        return true;
    QSaveFile f(dsPathArquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = TEXTO.toUtf8();
    // Returning before commit discards the temporary file and leaves the earlier one as it was.
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}
