/*
 * Fetches stored files, recognises their type from their bytes and prepares images for viewing.
 * BuscaArquivo brings the bytes from a web address or from a bucket; Identifica then sets the type
 * and a cell-sized thumbnail, and Decodifica builds the full image when it is first asked for. The
 * remaining functions are the arithmetic of thumbnails, rotation and zoom, plus the cleaning of
 * names for temporary files. Identifica has to run before Decodifica, which relies on the type and
 * thumbnail it leaves.
 */
#include "core/ArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/net/HttpClient.h"
#include "core/util/Textos.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace nuvem {

QSize TamanhoDaMiniatura(QSize imagem)
{
    if (imagem.width() <= 0 || imagem.height() <= 0)
        return QSize(kLarguraCelula, kAlturaCelula);
    const double r = double(imagem.width()) / double(imagem.height());
    // The longer side takes the full cell measure and the other follows the ratio: a 2:1 image
    // gets the cell's width and half of that as height. The minimum of 1 keeps a very thin image
    // from rounding to nothing.
    if (r >= 1)
        return QSize(kLarguraCelula, qMax(1, int(std::lround(kLarguraCelula / r))));
    return QSize(qMax(1, int(std::lround(kAlturaCelula * r))), kAlturaCelula);
}

QImage Centraliza(const QImage &reduzida)
{
    QImage celula(kLarguraCelula, kAlturaCelula, QImage::Format_RGB32);
    // The white fill is the border around the image and also shows through its transparent parts;
    // a null image gives a blank cell.
    celula.fill(Qt::white);
    if (reduzida.isNull())
        return celula;
    QPainter p(&celula);
    p.drawImage(QPoint((kLarguraCelula - reduzida.width()) / 2, (kAlturaCelula - reduzida.height()) / 2), reduzida);
    return celula;
}

QImage Miniatura(const QImage &imagem)
{
    if (imagem.isNull())
        return Centraliza(QImage());
    // The target size already follows the image's ratio, so the scaling need not preserve it
    // again.
    return Centraliza(imagem.scaled(TamanhoDaMiniatura(imagem.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage Gira(const QImage &imagem, bool paraDireita)
{
    if (imagem.isNull())
        return imagem;
    // RGB32 stores one QRgb per pixel, which the pointer casts below depend on.
    const QImage origem = imagem.convertToFormat(QImage::Format_RGB32);
    const int W = origem.width(), H = origem.height();
    QImage destino(H, W, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        const QRgb *linha = reinterpret_cast<const QRgb *>(origem.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            if (paraDireita)
                reinterpret_cast<QRgb *>(destino.scanLine(x))[H - 1 - y] = linha[x];
            else
                reinterpret_cast<QRgb *>(destino.scanLine(W - 1 - x))[y] = linha[x];
        }
    }
    return destino;
}

double FatorDoZoom(TZoom z)
{
    switch (z) {
    case TZoom::zn25: return 0.25;
    case TZoom::zn50: return 0.5;
    case TZoom::zn75: return 0.75;
    case TZoom::zn100: return 1;
    case TZoom::zn150: return 1.5;
    case TZoom::zn200: return 2;
    case TZoom::zn300: return 3;
    // The two fitting modes have no fixed factor; TamanhoComZoom handles them before it asks for
    // one.
    default: return 0;
    }
}

bool ZoomPercentual(TZoom z)
{
    return z != TZoom::znLargura && z != TZoom::znInteira;
}

TZoom DiminuiZoom(TZoom z)
{
    if (!ZoomPercentual(z) || z == TZoom::zn25)
        return z;
    // Stepping by one needs the percentage levels to be consecutive and ascending in TZoom. The
    // ends, and the fitting modes, are returned unchanged above.
    return TZoom(int(z) - 1);
}

TZoom AumentaZoom(TZoom z)
{
    if (!ZoomPercentual(z) || z == TZoom::zn300)
        return z;
    return TZoom(int(z) + 1);
}

QSize TamanhoComZoom(TZoom z, QSize natural, QSize caixa)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return natural;
    if (z == TZoom::znLargura) {
        // Twenty pixels of the box are left free. An image of 1000 by 500 in a box 420 wide
        // becomes 400 by 200; a box of 20 or less still gives a width of 1.
        const int w = qMax(1, caixa.width() - 20);
        return QSize(w, int(std::lround(double(w) * natural.height() / natural.width())));
    }
    if (z == TZoom::znInteira) {
        const int h = qMax(1, caixa.height() - 20);
        return QSize(int(std::lround(double(h) * natural.width() / natural.height())), h);
    }
    const double f = FatorDoZoom(z);
    return QSize(int(std::lround(natural.width() * f)), int(std::lround(natural.height() * f)));
}

bool EhEndereco(const QString &texto)
{
    return texto.left(4) == QLatin1String("http");
}

QUrl EnderecoSeguro(const QString &texto)
{
    QUrl url(texto.trimmed(), QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("http")) {
        const QHostAddress host(url.host());
        // QHostAddress is null for a host given by name, so "localhost" is tested as text and
        // numeric loopback addresses by isLoopback. Other plain http addresses are moved to https.
        const bool local = url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
        if (!local)
            url.setScheme(QStringLiteral("https"));
    }
    return url;
}

QString TipoDoConteudo(const QByteArray &conteudo)
{
    QBuffer b;
    b.setData(conteudo);
    b.open(QIODevice::ReadOnly);
    return util::DetectarTipoDeArquivo_EmMemoria(&b);
}

bool EhImagem(const QString &tipo)
{
    return tipo == QLatin1String("JPG") || tipo == QLatin1String("PNG") || tipo == QLatin1String("GIF") ||
           tipo == QLatin1String("BMP");
}

QString NomeTemporario(const QString &chave)
{
    QString nome = chave;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int q = nome.indexOf(QLatin1Char('?'));
    // The query is cut before the last slash is looked for, since it may hold slashes itself. In a
    // bucket key a question mark is part of the name and stays.
    if (q >= 0 && EhEndereco(chave))
        nome.truncate(q);
    nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    nome = util::TrocaCaracterEspecial(nome, true);
    nome.remove(QLatin1Char('/'));
    nome.remove(QLatin1Char('\\'));
    // Repeated because one pass can leave a new pair: "a...b" becomes "a..b" and then "a.b".
    while (nome.contains(QLatin1String("..")))
        nome.replace(QLatin1String(".."), QLatin1String("."));
    if (nome.isEmpty() || nome == QLatin1String("."))
        nome = QStringLiteral("arquivo");
    return nome;
}

QByteArray BuscaArquivo(net::TArmazenamento &arm, const QString &bucket, const QString &regiao,
                        const QString &endpoint, const QString &pasta, const QString &nmArquivoNaNuvem,
                        QString &erro)
{
    // Callers have to judge by erro, not by the bytes: a file of zero length is a success with an
    // empty result.
    erro.clear();
    try {
        if (EhEndereco(nmArquivoNaNuvem)) {
            net::HttpRequest req;
            req.url = EnderecoSeguro(nmArquivoNaNuvem);
            req.setHeader("User-Agent", "Mozilla/5.0");
            // Two minutes, in milliseconds.
            req.timeoutMs = 120000;
            const net::HttpResponse r = net::HttpClient::send(req);
            if (!r.error.isEmpty())
                erro = r.error;
            else if (!r.ok())
                erro = QStringLiteral("HTTP %1").arg(r.status);
            else
                return r.body;
            return QByteArray();
        }
        QByteArray dados;
        // Folder and name are joined as they are, so pasta must bring its own final separator.
        if (!arm.AWS_S3_BaixarParaMemoria(bucket, pasta + nmArquivoNaNuvem, dados, regiao, endpoint))
            erro = QStringLiteral("o arquivo não foi encontrado no servidor.");
        return dados;
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        return QByteArray();
    }
}

void Identifica(TArquivoNaNuvem &a)
{
    a.TipoArquivo = a.ComConteudo ? TipoDoConteudo(a.Conteudo) : QStringLiteral("Desconhecido");
    // Earlier results are dropped first, so content that is not an image, or cannot be read,
    // leaves no picture of the previous content behind.
    a.Graphic = QImage();
    a.Miniatura = QImage();
    a.Tamanho = QSize();
    if (!EhImagem(a.TipoArquivo))
        return;
    // Read at the thumbnail's size: a scan is never held decoded in full for its thumbnail.
    QBuffer b(&a.Conteudo);
    b.open(QIODevice::ReadOnly);
    QImageReader leitor(&b);
    leitor.setAutoTransform(false);
    // The natural size is obtained without decoding the pixels; it gives the thumbnail's
    // proportions and is kept in Tamanho once the reading succeeds.
    const QSize natural = leitor.size();
    if (!natural.isValid() || natural.isEmpty())
        return;
    const QSize t = TamanhoDaMiniatura(natural);
    leitor.setScaledSize(t);
    QImage reduzida;
    if (!leitor.read(&reduzida))
        return;
    if (reduzida.size() != t)
        reduzida = reduzida.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    a.Tamanho = natural;
    a.Miniatura = Centraliza(reduzida);
}

bool Decodifica(TArquivoNaNuvem &a)
{
    // The decoded image is kept and returned on later calls, so after Conteudo changes Identifica
    // must run again to clear it.
    if (!a.Graphic.isNull())
        return true;
    // A null thumbnail means Identifica could not read the image, and no second attempt is made.
    if (!EhImagem(a.TipoArquivo) || a.Miniatura.isNull())
        return false;
    QBuffer b(&a.Conteudo);
    b.open(QIODevice::ReadOnly);
    QImageReader leitor(&b);
    leitor.setAutoTransform(false);
    QImage img;
    if (!leitor.read(&img))
        return false;
    a.Graphic = img;
    return true;
}

} // namespace nuvem
