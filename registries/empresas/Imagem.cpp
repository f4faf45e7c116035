/*
 * Recognises pictures by their leading bytes, decodes them, and builds the file dialog filters for
 * importing and exporting them. Decodifica relies on TipoDosBytes and Formato, so a picture kind
 * must be known to both before it can be shown.
 */
#include "registries/empresas/Imagem.h"

#include <QFileInfo>

Imagem::Tipo Imagem::TipoDosBytes(const QByteArray &b)
{
    // Also guarantees that the indexes 0 to 3 read below exist.
    if (b.size() < 5)
        return Tipo::Nenhum;
    // char may be signed, and then 0xFF would read as -1 and never match.
    const auto u = [&](int i) { return static_cast<unsigned char>(b[i]); };
    if (u(0) == 0xFF && u(1) == 0xD8 && u(2) == 0xFF)
        return Tipo::JPEG;
    if (b.startsWith("GIF"))
        return Tipo::GIF;
    if (u(0) == 0x89 && u(1) == 0x50 && u(2) == 0x4E && u(3) == 0x47)
        return Tipo::PNG;
    // Two letters are a weak signature: other data starting with "BM" passes here and gives a null
    // image when decoding fails.
    if (b.startsWith("BM"))
        return Tipo::BMP;
    return Tipo::Nenhum;
}

const char *Imagem::Formato(Tipo t)
{
    switch (t) {
    case Tipo::JPEG: return "JPEG";
    case Tipo::GIF: return "GIF";
    case Tipo::PNG: return "PNG";
    case Tipo::BMP: return "BMP";
    case Tipo::Nenhum: break;
    }
    return "";
}

QImage Imagem::Decodifica(const QByteArray &bytes)
{
    const Tipo t = TipoDosBytes(bytes);
    if (t == Tipo::Nenhum)
        return QImage();
    QImage img;
    img.loadFromData(bytes, Formato(t));
    return img;
}

QString Imagem::NomeSemPasta(const QString &caminho)
{
    QString s = caminho;
    // Off Windows, QFileInfo does not split at backslashes; "C:\fotos\a.png" must still give
    // "a.png".
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(s).fileName();
}

QString Imagem::FiltroExportacao(const QString &nmArquivo)
{
    // suffix takes what follows the last dot, so "logo.final.png" gives "png".
    const QString ext = QFileInfo(NomeSemPasta(nmArquivo)).suffix();
    if (ext.isEmpty())
        return QString();
    return QStringLiteral("Arquivo %1 (*.%2)").arg(ext.toUpper(), ext);
}

QString Imagem::FiltroImportacao()
{
    return QStringLiteral("Arquivos de Imagem (Bmp, Jpg, Jpeg, Png, Gif) (*.bmp *.jpg *.jpeg *.png *.gif);;"
                          "Arquivo Bitmap (*.bmp) (*.bmp);;Arquivo JPG (*.jpg) (*.jpg);;"
                          "Arquivo JPEG (*.jpeg) (*.jpeg);;Arquivo PNG (*.png) (*.png);;"
                          "Arquivo GIF (*.gif) (*.gif)");
}
