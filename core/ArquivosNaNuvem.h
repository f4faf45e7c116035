#pragma once
// The cloud file viewer's items and rules, free of any window: thumbnails, rotation, zoom steps, the
// names of fetched files and the fetching itself.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

namespace net { class TArmazenamento; }

// Zoom choices, in the order of the zoom menu.
enum class TZoom { znLargura, znInteira, zn25, zn50, zn75, zn100, zn150, zn200, zn300 };

// One file of the viewer's list.
class TArquivoNaNuvem {
public:
    QByteArray Conteudo;        // the whole file as fetched
    bool ComConteudo = false;   // false for a file included in this opening (nothing held in memory)
    QImage Graphic;             // the decoded picture while it is shown (picture types only)
    QImage Miniatura;           // the thumbnail cell (picture types that could be decoded)
    QSize Tamanho;              // the picture's natural size
    QString TipoArquivo;        // "JPG", "PNG", "GIF", "BMP", "PDF", "ZIP", "MP3", "EXE", "GZ", "Desconhecido"
    QString nmArquivo;          // displayed name
    QString nmArquivoNaNuvem;   // key under the folder, or an address beginning with "http"
    QString nmArquivoLocal;     // kept empty by the viewer
};

namespace nuvem {

// Thumbnail cell of the list and the size of the picture drawn in it (wide: 180 across; tall: 120 high).
constexpr int kLarguraCelula = 180;
constexpr int kAlturaCelula = 120;
QSize TamanhoDaMiniatura(QSize imagem);
// The picture stretched to TamanhoDaMiniatura and centred in the cell; what lies outside is cut off.
QImage Miniatura(const QImage &imagem);

// A copy turned a quarter: to the right (x, y) goes to (H - 1 - y, x); to the left to (y, W - 1 - x).
QImage Gira(const QImage &imagem, bool paraDireita);

// 0.25 .. 3 for the percentages; 0 for the width and whole-picture choices.
double FatorDoZoom(TZoom z);
TZoom DiminuiZoom(TZoom z);   // unchanged at 25 % and for the width and whole-picture choices
TZoom AumentaZoom(TZoom z);   // unchanged at 300 % and for the width and whole-picture choices
bool ZoomPercentual(TZoom z);
// Picture size at a zoom: a percentage of the natural size, or fitted to the box's width or height
// (less 20 pixels).
QSize TamanhoComZoom(TZoom z, QSize natural, QSize caixa);

// An entry is fetched from the web when its first four characters are exactly "http".
bool EhEndereco(const QString &texto);
// The address as fetched: plain "http" is fetched over HTTPS, except on this machine's loopback address.
QUrl EnderecoSeguro(const QString &texto);
// Type name from the first bytes.
QString TipoDoConteudo(const QByteArray &conteudo);
bool EhImagem(const QString &tipo);
// Name of the temporary copy of a file: the last part of its key without any folder, with accents and
// special characters replaced and no "..", never empty.
QString NomeTemporario(const QString &chave);

// Fetches one entry into memory: an address over the web, or the key Pasta + nmArquivoNaNuvem of the
// bucket. The bytes fetched (none on a failure, with the reason in erro).
QByteArray BuscaArquivo(net::TArmazenamento &arm, const QString &bucket, const QString &regiao,
                        const QString &endpoint, const QString &pasta, const QString &nmArquivoNaNuvem,
                        QString &erro);
// Fills the type and, for a picture, its size and thumbnail, read at the thumbnail's size (both left
// empty when the bytes cannot be decoded).
void Identifica(TArquivoNaNuvem &a);
// Decodes the whole picture into Graphic (kept only while it is shown); false when it cannot be decoded.
bool Decodifica(TArquivoNaNuvem &a);
// A picture already reduced to its thumbnail size, centred in the cell.
QImage Centraliza(const QImage &reduzida);

} // namespace nuvem
