#pragma once
// The counter line's CNAB 400 files: the Bradesco and Itaú remittances (the waiting registration entries
// taken in one transaction; the file, written under a temporary name, takes its place only after the
// commit) and returns (each file in its own transaction, renamed after the commit). Lines of 400
// characters, Windows-1252, CR LF; texts cut, numbers zero-filled, a number too long for its field stops
// the file naming it.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <functional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <QVector>

namespace ondrela {

// One registration entry with its boleto, as the remittance details read it.
struct BoletoRemessa {
    int idBoleto = 0;
    QString cdMovimento, nnNossoNumero, dsNossoNumero, nnDocumento, cdEspecieDoc, cdCPFSacado, nmSacado,
        nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado;
    QDate dtVencimento, dtEmissao;
    util::Dinheiro vlDocumento;
    bool flSacadoPessoaFisica = false;
};

// The beneficiary data of a remittance (parameters of the line, trimmed; absent ones empty).
struct CedenteRemessa {
    QString nome, codEmpresa, agencia, agenciaDV, conta, contaDV, carteira, cnpj, especie, aceite;
};
CedenteRemessa LeCedenteBradesco();
CedenteRemessa LeCedenteItau();

QString HeaderRemessaBradesco(const CedenteRemessa &c, const QDate &dia, int nnArquivo);
QString DetalheRemessaBradesco(const CedenteRemessa &c, const BoletoRemessa &b, int registro);
QString HeaderRemessaItau(const CedenteRemessa &c, const QDate &dia);
QString DetalheRemessaItau(const CedenteRemessa &c, const BoletoRemessa &b, int registro);
QString TrailerRemessa(int registro);

// The waiting entries of a bank (Itaú when `itau`), by nosso número.
int ContaRemessasPendentes(bool itau);
// The title of the remittance screens for `n` waiting entries.
QString TituloPendentes(int n, bool maiusculas);

struct ResultadoRemessa {
    QString arquivo;   // full path written
    int boletos = 0;
};
// Bradesco: the file at the path the user chose. Itaú: "CNddmmNN.REM" in `pasta`. Throws (ArquivoRecusado,
// a refusal, a database error) with nothing marked and no file.
// `avanco` is told after each boleto written (done, total), for the screen's progress.
using AvancoRemessa = std::function<void(int feitos, int total)>;
ResultadoRemessa GeraRemessaBradesco(const QString &caminho, const AvancoRemessa &avanco = {});
ResultadoRemessa GeraRemessaItau(const QString &pasta, const AvancoRemessa &avanco = {});

// ---- returns

// "ddmmyy" as a date (two-digit year in the current century, or the next when that would put it more than
// 50 years before the current year); invalid when it is no date.
QDate DataRetorno(const QString &ddmmaa, int anoAtual);

struct DetalheRetorno {
    QString nn, mov, conta;
    QDateTime dtOcorrencia, dtCredito;   // null: none
    util::Dinheiro tarifa, valor;        // valor: Bradesco's amount paid, Itaú's principal
};
struct RetornoLido {
    QDateTime dtGeracao;
    int nnArquivo = 0;
    QVector<DetalheRetorno> detalhes;
};
// The fields of a return file's lines; a line too short or a numeric field that is no number, or a paying
// detail without its occurrence date, fails the whole file (ArquivoRecusado).
RetornoLido LeRetornoBradesco(const QStringList &linhas, const QDateTime &agora);
RetornoLido LeRetornoItau(const QStringList &linhas, const QDateTime &agora);
// The details as the return procedures take them: one array literal per field, by the parameter's name.
QList<QPair<QString, QString>> ArraysDoRetorno(const RetornoLido &r, bool itau);

// The files to process: "*.RET" of the folder itself, not ending in "X".
QStringList ArquivosDeRetorno(const QString &pasta);
// The name a processed file takes: ".RET" becomes ".RETX", with "(2)", "(3)" ... when taken.
QString NomeProcessado(const QString &caminho);

struct ResultadoRetorno {
    int processados = 0;
    int baixados = 0;
};
// Processes one file in its own transaction and renames it after the commit (a failed rename is ignored).
ResultadoRetorno ProcessaRetornoBradesco(const QString &caminho);
ResultadoRetorno ProcessaRetornoItau(const QString &caminho);

} // namespace ondrela
