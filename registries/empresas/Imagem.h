#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures kept in the database (tbgImagem.imagem2): the kind is told by the first bytes, never by the
// file name, and only JPEG, GIF, PNG and bitmap pictures are shown.
class Imagem {
public:
    enum class Tipo { Nenhum, JPEG, GIF, PNG, BMP };

    // Kind of the bytes; Nenhum for fewer than 5 bytes or an unknown signature.
    static Tipo TipoDosBytes(const QByteArray &bytes);
    // Qt's format name of a kind ("JPEG", "GIF", "PNG", "BMP"), empty for Nenhum.
    static const char *Formato(Tipo t);
    // The decoded picture; a null image when the kind is unknown or the bytes do not decode.
    static QImage Decodifica(const QByteArray &bytes);

    // File name without its folders.
    static QString NomeSemPasta(const QString &caminho);
    // Save-dialog filter for a stored file name: "Arquivo PNG (*.png)"; empty without extension.
    static QString FiltroExportacao(const QString &nmArquivo);
    // Open-dialog filter of the picture import.
    static QString FiltroImportacao();
};
