#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

class QIODevice;
class QPainter;

// Texts, file types, encodings, files and colours; free of any context.
namespace util {

QString RemoveAcento(const QString &pText);
QString TrocaCaracterEspecial(const QString &Texto, bool SubstituirCaracteresEspeciais);
QString AjustaStringParaURL(const QString &FileName);
QString ObterNomeArquivoDaUrl(const QString &Url, bool Decodificar);
QString DetectarTipoDeArquivo(const QString &nmArquivo);
QString DetectarTipoDeArquivo_EmMemoria(QIODevice *Stream);
QByteArray EncodeB64(const QString &DiretorioArquivo);     // throws when the file cannot be read
void DecodeB64(const QString &TextoBase64, const QString &nmArquivo);
QString FormatarTamanhoDeArquivo(qint64 bytes);
// Writes the text's UTF-8 bytes (no byte-order mark) over the file, whole or not at all; a blank text
// writes nothing. False when the file could not be written.
bool SalvaComoUTF8(const QString &dsPathArquivo, const QString &TEXTO);
qint64 TamanhoDoArquivo(const QString &fileName);
bool CompactarArquivoZIP(const QString &nmArquivo, const QString &nmPastaArquivo);
QColor IncColor(const QColor &MyColor, double Factor);
void DesenhaGradiente(QPainter *Canvas, int Width, int Height, const QColor &CorInicial, const QColor &CorFinal,
                      bool Horizontal);
QString EncryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey);
QString DecryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey);

} // namespace util
