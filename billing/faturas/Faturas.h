#pragma once
// Writing a contract's monthly plan invoices and their service lines, and the single-row operations
// (insert, rewrite, delete an invoice; insert and delete its lines) other screens use. Every write goes
// through the invoice procedures; the author is the session's user.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "billing/faturas/ValorFatura.h"

class TSessaoUsuario;
namespace db { class Connection; class StoredProc; }

namespace billing {

// Invoice types this engine writes.
enum TipoFatura { tfMensalidade = 2, tfCartao = 3, tfAdesao = 14, tfMensalidadeConvenio = 20, tfMulta = 24 };

// Right that lets a user launch before the contract's adhesion.
constexpr int kOpLancarAntesDaAdesao = 109000244;

// What one GeraFaturas run did.
struct ResultadoGeracao {
    bool ok = false;
    QString erro;              // empty on success
    int inseridas = 0;
    int alteradas = 0;
    QDate primeiroVencimento;
};

class TFaturas {
public:
    // On the main connection when c is null; the session gives the user's rights.
    explicit TFaturas(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    ~TFaturas();

    // Writes the contract's monthly invoices from DataIni's month to DataFim's month (see the class
    // comment) in one transaction (a savepoint inside the caller's). Any error, a refusal of a procedure
    // included, takes the whole run back, is recorded in the settings file and gives ok = false.
    ResultadoGeracao GeraFaturas(int idContrato, int idTipoFatura, const QDate &DataIni, const QDate &DataFim,
                                 bool AposUltimaPaga, const QList<TServico> &ServicosAGerar,
                                 bool LancarComValorAntigo, bool LancarComValorNovo, bool AlterarFaturasExistentes);

    // The same for many contracts, one result per contract in the list's order, with the same invoices,
    // lines and keys as one call per contract: a block of contracts is read and its new months written
    // together in one transaction (a savepoint inside the caller's); when the block fails, each of its
    // contracts is run alone, so only the contract at fault is left out and recorded.
    QVector<ResultadoGeracao> GeraFaturas(const QList<int> &idContratos, int idTipoFatura, const QDate &DataIni,
                                          const QDate &DataFim, bool AposUltimaPaga, const QList<TServico> &ServicosAGerar,
                                          bool LancarComValorAntigo, bool LancarComValorNovo,
                                          bool AlterarFaturasExistentes);
    int tamanhoBloco = 250;    // contracts read and written together

    // First due date of a launch (reads the contract's sales and last paid reference only when needed).
    QDate Data_inicial_para_lancamento(int id_Contrato, const QDateTime &dt_Inicial, const QDateTime &dt_Adesao,
                                       const QDate &MenorDataPossivel, int ddVencimento, bool AposUltimaPaga);
    // "mm/yyyy" of the contract's last paid invoice, empty when none.
    QString Ultima_Referencia_Paga(int id_Contrato);

    // One invoice: the discount is vl_Fatura x prDesconto / 100 rounded half away from zero and the
    // amount due what is left. Returns the new key; a refusal throws.
    int InsereFatura(int id_Contrato, int id_TipoFatura, const QString &cd_Referencia, const QDate &dt_Vencimento,
                     const Dinheiro &vl_Fatura, const QString &prDesconto);
    void AlteraFatura(int id_Contrato, int id_TipoFatura, int id_Fatura, const QString &cd_Referencia,
                      const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto);
    // One line; vlPago Null while unpaid. A refusal throws.
    void GeraServicosDeUmaFatura(int idServico, int idFatura, const Dinheiro &vlServico, const QVariant &vlPago = {});
    // Every line of the invoice, in one call; false when it failed (the error is not raised).
    bool ExcluiServicosDaFatura(int idFatura);
    // Logical delete of one invoice; a refusal throws.
    void ExcluiCntFatura(int idFatura);
    // Every unpaid invoice of the contract; false when any failed (the error is not raised).
    bool ExcluiFaturas(int idContrato);

    // Where a failed run is recorded (default: the settings file of the program's context).
    void setRegistroDeErro(std::function<void(const QString &)> f) { m_registraErro = std::move(f); }

private:
    // Active sales of the kinds that bill the adhesion month.
    int vendasQueFaturamNaAdesao(int idContrato);
    // Insert (id_Fatura 0) or rewrite of one plan invoice; returns its key.
    int gravaFatura(int id_Fatura, int id_Contrato, int id_TipoFatura, const QString &cd_Referencia,
                    const QDate &dt_Vencimento, const Dinheiro &vl_Fatura, const QString &prDesconto);
    void gravaLinhas(int idFatura, const QVector<ParcelaServico> &linhas);
    // New monthly invoices of one or more contracts with their lines, all in one call.
    struct NovoMes {
        int idContrato = 0;
        QString ref;
        QDate venc;
        ValoresDaFatura v;
    };
    void insereMeses(int idTipoFatura, const QVector<NovoMes> &meses);
    // What a set run asks, and one contract's outcome (registra: a failure to record).
    struct Pedido;
    struct Saida {
        ResultadoGeracao r;
        bool registra = false;
    };
    // Reads, computes and writes a block of distinct contracts in one transaction; a failed read or
    // write raises and leaves nothing of the block.
    QVector<Saida> geraBloco(const QList<int> &idContratos, const Pedido &p);
    void registra(const QString &erro);
    db::StoredProc &proc(std::unique_ptr<db::StoredProc> &sp, const char *nome, const QStringList &params);

    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
    std::function<void(const QString &)> m_registraErro;
    std::unique_ptr<db::StoredProc> m_spI, m_spU, m_spD, m_spIServ, m_spIServLote, m_spDServ, m_spIMeses;
};

} // namespace billing
