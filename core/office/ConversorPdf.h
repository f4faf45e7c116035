#pragma once
// Word documents to PDF through LibreOffice in headless mode.
#include <QString>
#include <QStringList>

#include <memory>

namespace office {

// A LibreOffice kept running in the background for a batch of documents or for the program's run: each
// document is handed to it through the request pipe LibreOffice opens for its profile, so only the first
// one pays LibreOffice's start. A process that dies or does not answer within the time limit is ended,
// started again and the document tried once more. The process is ended with the converter (and with the
// program, should it die first). Where the pipe cannot be used, every call runs a LibreOffice of its own.
// Used from the thread that created it.
class ConversorPdf
{
public:
    // `programa`: LibreOffice's launcher (empty: soffice from the PATH); `limiteMs`: the longest a
    // document may take once LibreOffice's pipe is open (opening it may take a minute, or the limit if longer).
    explicit ConversorPdf(const QString &programa = {}, int limiteMs = 180000);
    ~ConversorPdf();
    ConversorPdf(const ConversorPdf &) = delete;
    ConversorPdf &operator=(const ConversorPdf &) = delete;

    // Converts each .docx of `arquivos` into a PDF of the same base name in `pastaSaida`. False with the
    // reason when LibreOffice is missing or a PDF was not produced.
    bool converte(const QStringList &arquivos, const QString &pastaSaida, QString *erro = nullptr);
    // Starts LibreOffice ahead of the first document, without waiting for it.
    void prepara();
    // The running LibreOffice's process id (0 when none runs) and its profile folder.
    qint64 processo() const;
    QString perfil() const;
    // Ends the running LibreOffice; the next document starts another.
    void encerra();

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// The program's converter, kept from its first use until the application ends.
ConversorPdf &conversorDoPrograma();

// Converts through the program's converter (through one of its own when there is no application).
bool converteParaPdf(const QStringList &arquivos, const QString &pastaSaida, QString *erro = nullptr);

} // namespace office
