#pragma once
// Posting a cash period to the accounting system Nerval, without a window: the proposed postings built
// from the unified cash report's general summary by payment type and its received boletos, the numerary
// transfer codes, the line check and the posting of every line in one server call.
#include "core/db/ConsultaMontada.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace caixa { class TSecoesCaixa; }

namespace lancamento {

// One proposed posting (a line of the posting list).
struct TLancamentoNerval {
    int idTipoFatura = 0;
    QString nmTipoFatura;
    int idTipoPagamento = 0;
    QString nmTipoPagamento;
    int idEvento = 0;
    QString dsEvento;
    int idContaDebita = 0;
    QString dsContaDebita;
    int idContaCredita = 0;
    QString dsContaCredita;
    util::Dinheiro vlLancamento;
    QString dsHistorico;
    int idContaBancaria = 0;           // -1: the user must choose one
    QString dsContaBancaria;
    int idCartao = 0;                  // -1: the user must choose one
    QString dsCartao;
    int idBoleto = 0;                  // -1: the user must choose one
    QString dsBoleto;
    int idFilialDestino = 0;           // -1..-4: an automatic choice not yet resolved
    QString nmFilialDestino;
    int idCentroCusto = 0;
    QString nmCentroCusto;
    QString CodTransferenciaNumerario;
    QString TransferenciaNumerario;
    bool flUsaFilialDaConta = false;
    bool flUsaFilialDoCartao = false;
    bool flUsaFilialDoBoleto = false;
    bool flGeraCodNumerario = false;
};

// Events never posted from the cash desk.
inline const QList<int> kEventosForaDoCaixa = {592, 1186, 1177, 1303, 1261};

// The numerary code: origin abbreviation, number (at least three digits), destination abbreviation.
QString FormataNumerario(qint64 numero);
QString MontaCodNumerario(const QString &origem, const QString &numero, const QString &destino);

// Why a line cannot be posted (the first failing test, "ERRO: ..."); empty when complete.
QString MotivoLinha(const TLancamentoNerval &l);
// The first incomplete line (its message in *mensagem), or -1 when every line is complete.
int ValidaLancamentos(const QList<TLancamentoNerval> &linhas, QString *mensagem = nullptr);

// The posting date typed as "dd/mm/yyyy": empty when usable (the date in *data), else the message.
QString LeDataLancamento(const QString &texto, QDate *data);

// Whether the accounting system released the branch for postings made from the cash desk.
bool FilialLiberada(int idFilial, db::Connection *conexao = nullptr);
// Why the session user's branch cannot post the cash day `data` (branch not released, day already posted,
// competence, closing, future date), as the posting itself would refuse it; empty when it can.
QString MotivoRecusaLancamento(const QDate &data, db::Connection *conexao = nullptr);

// The statement of proposed postings over the sections' current filters: the general summary by payment
// type and the received boletos of the period's whole days, joined to the parameters and accounts.
db::ConsultaMontada TextoLancarNoNerval(const caixa::TSecoesCaixa &secoes);

// What a posting answered: the lines posted (all or none), and where it stopped.
struct ResultadoLancamento {
    bool ok = false;
    QString mensagem;
    int nrLinha = -1;                  // 0-based line where it stopped; -1 before any line
};

class TLancamentoCaixaNerval {
public:
    explicit TLancamentoCaixaNerval(db::Connection *conexao = nullptr) : m_conexao(conexao) {}

    QList<TLancamentoNerval> Linhas;
    util::Dinheiro TotalEspecie;       // "Espécie" and "Corban"
    util::Dinheiro TotalOutros;

    // The proposed postings of the sections' filters, numerary codes drawn (one number per line).
    void Visualiza(const caixa::TSecoesCaixa &secoes);
    // Fills the numerary codes of the given lines in one call: a line keeps its number, a line without
    // one draws the next; a user branch unknown to the accounting system clears them.
    void GeraCodTransferenciaNumerario(const QList<int> &indices);
    // Posts every line on the typed date: the date's own checks here, then the server's (already posted,
    // lines, competence, closing, future) and the writes, all or nothing.
    ResultadoLancamento Lanca(const QString &textoData);

private:
    db::Connection *m_conexao;
};

} // namespace lancamento
