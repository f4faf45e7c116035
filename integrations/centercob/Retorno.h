#pragma once
// The agency's return files: occurrence returns ("*.txt.ret", layout 1: the registration number at
// 774-783 and its code at 784-785 of each "D" line) and instalment returns ("*.txt", layout 2: code at
// 27-28, occurrence date 29-36, amount in tenths of a real at 55-64, payment date 127-134 and the
// contract at 370-394). A field that must be digits and is not fails the whole file.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace centercob {

class RetornoInvalido : public std::runtime_error {
public:
    explicit RetornoInvalido(const QString &motivo) : std::runtime_error(motivo.toStdString()), m_motivo(motivo) {}
    const QString &motivo() const { return m_motivo; }
private:
    QString m_motivo;
};

// The detail lines of one return file, one entry per "D" line in each list.
struct TRetornoLido {
    int layout = 0;
    QVector<int> linhas;             // line number in the file, from 1
    QStringList codigos;             // occurrence code, two digits
    QVector<qint64> cobrancas;       // layout 1: registration number
    QVector<QDate> datasOcorrencia;  // layout 2: null when blank
    QVector<util::Dinheiro> valores; // layout 2
    QVector<QDate> datasPagamento;   // layout 2
    QVector<qint64> contratos;       // layout 2
    int totalLinhas = 0;
};

// The layout of a file by its name's extension, compared exactly: ".ret" 1, ".txt" 2, anything else 0.
int LayoutDoArquivo(const QString &nome);

// The lines of a file's text (CR LF or LF). Throws RetornoInvalido naming the line and the problem (never the
// line's text). A digits-only field is read as a number: leading zeros are accepted, a value too large refused.
TRetornoLido LeRetorno(int layout, const QStringList &linhas);
// The same reading straight from the file's bytes, its lines kept as views of them (split as LinhasDoArquivo).
TRetornoLido LeRetorno(int layout, const QByteArray &conteudo);
QStringList LinhasDoArquivo(const QByteArray &conteudo);

// What the server answered for a processed file.
struct TResultadoRetorno {
    int idArquivoRetorno = 0;
    int qtDetalhes = 0, qtBaixadas = 0, qtJaPagas = 0, qtDesconhecidas = 0;
    QString relatorio;               // one line per line passed over
};

// Records the file and its lines (and settles the paid ones) in one call, inside the caller's transaction.
TResultadoRetorno GravaRetorno(const QString &nmArquivo, const TRetornoLido &r);

// Whether a return file of this name was already processed.
bool RetornoJaProcessado(const QString &nmArquivo);

} // namespace centercob
