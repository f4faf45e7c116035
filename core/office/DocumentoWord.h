#pragma once
// A Word document (.docx) filled in place: its main body (word/document.xml) is edited as XML, the other
// parts of the package are written back unchanged. Placeholders are found in the text of a paragraph
// whatever runs split it; the replacement takes the formatting of the run where the placeholder starts.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace office {

class DocumentoWord {
public:
    DocumentoWord();
    ~DocumentoWord();
    DocumentoWord(const DocumentoWord &) = delete;
    DocumentoWord &operator=(const DocumentoWord &) = delete;
    DocumentoWord(DocumentoWord &&) noexcept;
    DocumentoWord &operator=(DocumentoWord &&) noexcept;

    // Reads the bytes of a .docx; false with the reason when they are not a Word document.
    bool carregar(const QByteArray &docx, QString *erro = nullptr);
    // The package with the edited body; empty when it could not be written.
    QByteArray salvar() const;

    // Replaces every occurrence of `procura` in the body, ignoring case and only as a whole word (a match
    // touching a letter, digit or underscore on a side where `procura` itself has one is skipped).
    // Returns the number of replacements.
    int substituirTexto(const QString &procura, const QString &novo);

    // A list block: the paragraphs between the paragraph holding `inicio` and the one holding `fim`
    // (both markers in one paragraph: that paragraph). For each of `linhas` rows, `preencheLinha(i)` runs
    // its replacements over the whole body; while a further row follows, a fresh copy of the block as it
    // was before any replacement is placed after the last copy. The markers are removed in every case.
    // With no row the block stays as written (or is removed when `removerSemLinhas`). Returns whether
    // both markers were found.
    bool repeteBloco(const QString &inicio, const QString &fim, int linhas,
                     const std::function<void(int)> &preencheLinha, bool removerSemLinhas = false);

    // Every picture whose alternative text is exactly `marcador` shows `imagem` instead (same place and
    // size; its alternative text emptied). `extensao` is the picture's file type ("png", "jpg" ...).
    // Returns the number of pictures replaced.
    int substituiImagem(const QString &marcador, const QByteArray &imagem, const QString &extensao);

    // Text of the body, one line per paragraph (for checks and diagnosis).
    QString texto() const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace office
