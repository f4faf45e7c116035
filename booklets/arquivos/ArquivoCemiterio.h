#pragma once
// The print shop's file of a cemetery booklet file: fixed-width records "00", "01", "02", "03" and
// "99", one line each, Windows-1252 with CR LF after every line. The records are built by plain
// functions; the writer reads the booklet file's unpaid invoices in one query and writes the file under
// a temporary name, renamed into place only when complete.
#include "booklets/arquivos/CamposDeArquivo.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace db { class Connection; class Query; }

namespace booklets {

struct CabecalhoCemiterio {
    QString nmArquivo, nmFilial, cdTelefones;
    QString dsObservacoes;       // as typed on the screen
    QString nmTipoProtocolo;
};

// One unpaid invoice of the booklet file with what its booklet prints.
struct FaturaCemiterio {
    QString cdContrato, cdReferencia, cdTipoFatura;
    QDate dtVencimento;
    util::Dinheiro vlFatura;
    QString nmPessoa, nmLogradouro, nnEndereco, nmBairro, dsComplementoEndereco, nmCidade, sgEstado, cdCEP;
    QString cdJazigo, nmPlanoManutencao;
};

inline constexpr int kMensagensCemiterio = 4;

// The records, each exactly its width.
QString Registro00Cemiterio(const CabecalhoCemiterio &c);                              // 226
QString Registro01Cemiterio(int contador, const FaturaCemiterio &f);                   // 43
QString Registro02Cemiterio(const QString &mensagem);                                  // 47
QString Registro03Cemiterio(const FaturaCemiterio &f, const QString &primeiroMes,
                            const QString &ultimoMes);                                 // 283
QString Registro99(int quantidade);                                                    // 8

// The whole file's lines in order. Throws ArquivoRecusado.
QStringList LinhasArquivoCemiterio(const CabecalhoCemiterio &c, const QStringList &mensagens,
                                   const QVector<FaturaCemiterio> &faturas,
                                   const std::function<void(int)> &aoAvancar = {});

// The street whose contracts print the address typed on the contract (cntParametro
// "CARNÊ CEMITÉRIO - Logradouro do endereço digitado", vlInteger; 73624 when the row is missing).
int LogradouroDoEnderecoDigitado(db::Connection *c = nullptr);
// The four booklet messages; a missing one is a single space.
QStringList MensagensCemiterio(db::Connection *c = nullptr);
// The booklet file's unpaid invoices, one per invoice whatever the contract's plots (the plot of
// lowest id), ordered by contract code and due date; fills the header's file and branch fields.
QVector<FaturaCemiterio> FaturasDoArquivoCemiterio(int idArquivo, CabecalhoCemiterio &cabecalho,
                                                   int idLogradouroDigitado, db::Connection *c = nullptr);

// Writes the booklet file into the folder as its nmArquivo. False when it has no unpaid invoice
// (nothing written); throws ArquivoRecusado (or a database error) with no file left behind.
bool EscreveArquivoCemiterio(int idArquivo, const QString &pasta, const QString &dsObservacoes,
                             const QString &nmTipoProtocolo, const std::function<void(int, int)> &progresso = {},
                             db::Connection *c = nullptr);

// The booklet files the print-file screens list, by the filters ticked (a filter left out is null or
// empty), ordered by name; columns idArquivo and nmArquivo among all of cntArquivoCarne's.
struct FiltroArquivosCarne {
    QVariant nnAnoCompetencia, nnRemessa;
    QDate dtGeracao;
    QString nmArquivo;
};
std::unique_ptr<db::Query> LocalizaArquivosCemiterio(const FiltroArquivosCarne &f, db::Connection *c = nullptr);
// The protocol types by name ("id", "texto").
std::unique_ptr<db::Query> TiposDeProtocoloCemiterio(db::Connection *c = nullptr);

} // namespace booklets
