#pragma once
// The audit of settled fees: the settled invoices of one cashier in a period (plans or cemetery), the
// audit mark written on the server, occurrences, the per-group summary and the lookup of a scan.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "core/util/Dinheiro.h"

namespace auditoria {

namespace op {
constexpr int AuditoriaPlanos = 104270000;
constexpr int AuditoriaCemiterio = 106400010;
} // namespace op

struct FiltroAuditoria {
    QDate dtIni, dtFim;
    int idFilial = 0;                 // branch of settlement, 0 for all
    int idUsuario = 0;                // the cashier (person id)
    bool ExibeAuditados = false;
    // plans
    bool SomenteMensalidades = false;
    bool SomenteCartoes = false;
    // cemetery
    int idFilialAdministrativa = 0;
    int idTipoPesquisa = 0;           // 0 all, 1 maintenance, 2 sales
    QString codigo;                   // only this contract or sale code
};

struct LinhaAuditoria {
    int idFatura = 0;
    QString cdContrato;               // the contract's (or the sale's) code
    QString cdReferencia;
    QString nmPessoa;                 // the client (cemetery)
    util::Dinheiro vlFatura;
    QDate dtVencimento;
    QDateTime dtPago;
    bool temVlPago = false;
    util::Dinheiro vlPago;
    QDateTime dtAuditada;             // invalid while not audited
    QString nmUsuarioAudita;
    QString grupo;                    // service text (plans) or maintenance plan (cemetery)
    bool auditada() const { return !nmUsuarioAudita.isEmpty() || dtAuditada.isValid(); }
};

QList<LinhaAuditoria> FaturasPlano(const FiltroAuditoria &f);
QList<LinhaAuditoria> FaturasCemiterio(const FiltroAuditoria &f);
// A contract's settled invoices under the plan filter, of one kind: 0 plan fees and adhesions (no add-on
// sale), 1 plan migrations, 2 add-on sales.
QList<LinhaAuditoria> FaturasDoContrato(const FiltroAuditoria &f, int idContrato, int tipo);

// The audit mark on the server (the time is the server's, the auditor the session's); a refusal (already
// audited, not audited) throws db::ProcedimentoRecusado with the server's reason.
QDateTime AuditaFatura(int idFatura);
void DesfazAuditoria(int idFatura);
// True when the occurrence was written, false when the invoice already had one.
bool IncluiOcorrencia(int idFatura);
void RemoveOcorrencia(int idFatura);

// Contract code and reference of the invoice of a 44-digit bank barcode; false when no boleto has it.
bool FaturaDoBoleto(const QString &cdCodBarras, QString &cdContrato, QString &cdReferencia);

// The rows of a contract and reference, found by a hash of both.
class IndiceAuditoria {
public:
    void monta(const QList<LinhaAuditoria> &linhas);
    QList<int> linhas(const QString &cdContrato, const QString &cdReferencia) const;
private:
    QHash<QString, QList<int>> m_indice;
};

// One group of the summary, and the whole summary in the order the groups first appear plus the total.
struct LinhaResumo {
    QString grupo;
    int qtAuditadas = 0;
    util::Dinheiro vlAuditadas;
    int qtNaoAuditadas = 0;
    util::Dinheiro vlNaoAuditadas;
};
struct Resumo {
    QList<LinhaResumo> grupos;
    LinhaResumo total;
    void monta(const QList<LinhaAuditoria> &linhas);
    // A row that changed state: moves its amount between the pairs of its group and of the total;
    // returns the group's index.
    int muda(const LinhaAuditoria &linha, bool auditadaAgora);
    int indice(const QString &grupo) const;
};

// "%8.2f": two decimals, comma, padded to eight characters.
QString Valor8(util::Dinheiro v);

} // namespace auditoria
