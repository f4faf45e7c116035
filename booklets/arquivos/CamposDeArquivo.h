#pragma once
// The fields and the writing every print-shop file shares: fixed-width fields that refuse a value that does
// not fit (nothing is ever cut into the next field) and files written whole or not at all.
#include <QByteArray>
#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace util { class Dinheiro; }

namespace booklets {

// A file (or a line of a launch) refused, with the reason in Portuguese.
class ArquivoRecusado : public std::runtime_error {
public:
    explicit ArquivoRecusado(const QString &motivo) : std::runtime_error(motivo.toStdString()), m_motivo(motivo) {}
    explicit ArquivoRecusado(const std::string &motivo)
        : std::runtime_error(motivo), m_motivo(QString::fromStdString(motivo)) {}
    const QString &motivo() const { return m_motivo; }
private:
    QString m_motivo;
};
using ErroDeLayout = ArquivoRecusado;

// Whether `s` is not empty and holds the digits 0 to 9 only.
bool SoAlgarismos(const QString &s);
// Text field: ends trimmed of spaces and control characters, inner control characters as spaces,
// left-justified and filled with spaces (a longer value keeps its first characters).
QString CampoTexto(const QString &valor, int largura);
// The same field appended to a line being built.
void AcrescentaCampoTexto(QString &linha, const QString &valor, int largura);
// As typed: filled or cut, never trimmed (inner control characters as spaces).
QString CampoDigitado(const QString &valor, int largura);
// Number field: digits right-justified and zero-filled; a value with more digits than the width, or
// with anything but digits, is refused (`campo` names it in the reason).
QString CampoNumero(const QString &valor, int largura, const QString &campo);
QString CampoNumero(qint64 valor, int largura, const QString &campo);
// Amount in cents, zero-filled to the width; refused when negative or too large.
QString CampoValor(qint64 centavos, int largura, const QString &campo);
QString CampoValor(const util::Dinheiro &valor, int largura);
// "dd/mm/yyyy"; an invalid date is ten spaces.
QString CampoData(const QDate &d);
// N, the invoices per contract: characters 7-8 of a booklet file's name; refused when not a number from 1.
int FaturasPorContratoDoNome(const QString &nmArquivo);

// Writes the lines in Windows-1252, CR LF after each, no BOM, under a temporary name renamed into place
// only when complete. A name with a path in it is refused.
void GravaArquivoTexto(const QString &pasta, const QString &nome, const QStringList &linhas);

// The same writing a line at a time: each line is encoded as it comes and written in pieces, so a file of
// any length never waits whole in memory. Until conclui() the file is under its temporary name, and a
// writer destroyed before that (an error) leaves nothing behind.
class GravadorDeArquivo {
public:
    GravadorDeArquivo(const QString &pasta, const QString &nome);
    GravadorDeArquivo(const GravadorDeArquivo &) = delete;
    GravadorDeArquivo &operator=(const GravadorDeArquivo &) = delete;
    void linha(const QString &texto);
    void conclui();
private:
    void descarrega();
    QSaveFile m_f;
    QByteArray m_buf;
};

} // namespace booklets
