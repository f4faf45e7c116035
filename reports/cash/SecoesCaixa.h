#pragma once
// The thirteen sections of the unified cash report over one filter state: each builds its statement
// (every filter a bound value), saves it with its values for diagnosis and opens it. A run reads every
// section in one snapshot (repeatable read); a section the run does not build is emptied.
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "reports/cash/FiltrosCaixa.h"

#include <QList>
#include <QPair>

#include <memory>

namespace db { class Connection; }
namespace report { class QueryBatches; class RowSource; }

namespace caixa {

class TSecoesCaixa {
public:
    explicit TSecoesCaixa(db::Connection *conexao = nullptr);
    ~TSecoesCaixa();

    FiltrosCaixa Filtros;
    // For the classic analytic report, which reuses two sections: its documents leave out the invoices of a
    // debt negotiation, and its bank summary counts an invoice once (its paid boleto, else its paid debit).
    bool documentosSemNegociacao = false;
    bool bancoUmaVezPorFatura = false;
    // The report's long sections (the analytic detail, the per-user documents and the received boletos'
    // two lists) read by the report a batch at a time from a cursor opened in the run's snapshot, instead of held whole in their queries:
    // a month of receipts prints in the memory of a day. Their queries then stay closed.
    bool secoesEmLotes = false;

    db::Query qryAnalitico, qryResumoUsuario_TipoFatura, qryResumoUsuario_ValorPago, qryResumoUsuario_Documentos,
        qryResumoGeral_TipoFatura, qryResumoGeral_ValorPago, qryResumoGeral_ValorPago_Tipo, qryResumoGeral_Documentos,
        qryResumoGeral_Servicos, qryResumoBanco, qryBoletosRecebidosAnalitico, qryBoletosRecebidosProcessados,
        qryBoletosRecebidosResumo;

    void MontaAnalitico();
    void MontaResumoUsuario_TipoFatura();
    void MontaResumoUsuario_ValorPago();
    void MontaDocumentos();
    void MontaResumoGeral_TipoFatura();
    void MontaResumoGeral_ValorPago();
    void MontaResumoGeral_ValorPago_Tipo(bool ExecutaASelect);
    void MontaDocumentosGeral();
    void MontaResumoGeral_Servicos();
    void MontaResumoBanco();
    // The three received-boleto sections, in this order (the later ones use the first one's text).
    void MontaBoletosRecebidosAnalitico();
    void MontaBoletosRecebidosProcessados();
    void MontaBoletosRecebidosResumo();

    // The statements themselves, for the sections and for the posting that wraps them: the general
    // summary by payment type ends with its sort line alone; the received boletos' base text ends with
    // a condition, so lines beginning with "and" may follow (the receipt table is R).
    db::ConsultaMontada TextoResumoGeral_ValorPago_Tipo() const;
    db::ConsultaMontada TextoBoletosRecebidos() const;

    // Whether the plan-fee summaries run (no type chosen, or the plan fee among the chosen).
    bool ComResumoMensalidades() const { return Filtros.temTipo(kTipoMensalidade); }

    // The report run: every section of the mode in one snapshot, in the report's order; the others emptied.
    void Executa();
    // Report dataset alias and query of every section built by the last run (a section left in batches
    // comes with its closed query: read it through Lotes).
    QList<QPair<QString, db::Query *>> Datasets();
    // The batches of a section the last run left to the report (secoesEmLotes), by dataset alias; null
    // when the section was held in its query or not built.
    report::RowSource *Lotes(const QString &alias) const;

    // The branches the logged user sees: the visibility list and the user's own branch.
    static QList<int> FiliaisVisiveis(int idUsuario, db::Connection *conexao = nullptr);

private:
    void Abre(db::Query &q, const db::ConsultaMontada &c, const QString &arquivo, const QString &resto = QString());
    // The run's tables, written once in the run's transaction and read by the sections instead of the
    // invoices and the banks' boletos: the period's settled invoices of the visible branches (not the waived
    // ones unless asked), with their services' caption, their settling branch's administrative branch and
    // regional, whether a debt negotiation lists them, whether the desk received their boleto and whether it
    // is still unpaid, and their paid desk-received boleto; and the period's received boletos of the visible
    // branches with their boleto's values.
    void MontaTabelasDoPeriodo();
    // The invoices a section reads (the run's table during a run, else the invoice view), the exclusions of
    // the negotiated invoices and the unpaid desk-received boletos on them (`naBase`: `a` reads the run's
    // table), and the invoices of the desk's payments (the run's table too unless the contract is needed).
    QString Faturas() const;
    QString SemNegociacao(const QString &a) const { return SemNegociacao(a, m_faturasDoPeriodo); }
    QString SemNegociacao(const QString &a, bool naBase) const;
    QString SemPendente(const QString &a, bool naBase) const;
    QString SemPendente(const QString &a) const { return SemPendente(a, m_faturasDoPeriodo); }
    // Whether the desk received the invoice `a`'s boleto, and the join of its paid desk-received boleto BP
    // (idFatura, vlPagoBoleto; null without one).
    QString RecebidoNoBalcao(const QString &a) const;
    QString BoletoPago(const QString &a) const;
    // The join of the invoice `a`'s document CT (TipoDocumento, Documento: vwCodTipoFatura's columns).
    QString DocumentoDaFatura(const QString &a) const;
    bool DocumentosNaBase() const;
    // The invoices of the summary by payment type's first block, as "from ... where ..." (C), and its
    // conditions alone.
    QString FaturasPorCanal() const;
    QString CondicoesPorCanal() const;
    // The invoices whose payments' documents the run's shares split: the first block's and the documents'.
    QString FaturasDasCotas() const;
    // The run's documents' shares as the CTEs DocCota and CotaFatura of CtesDasCotas.
    QString CotasDoPeriodo() const;
    QString FaturasDosDocumentos(bool exclusoes) const;
    // The plan-fee invoices (F) that meet the standard filters but the types' and `condicoes`, summed by
    // `chaves` (columns of F) and contract: "(select <chaves>, idContrato, n, s ...)", n invoices worth s.
    QString SomaPorContrato(const QString &chaves, const QString &condicoes) const;
    // The received boletos' statement over the receipts and the banks' boletos (R, B), its columns followed
    // by `maisColunas`.
    QString BoletosDasTabelas(const QString &maisColunas) const;
    db::ConsultaMontada Nova(const QString &texto) const;
    void Esvazia();
    // Opens the section's statement as batches (its rows in the order of `chaves`) or in its query.
    void AbreSecao(db::Query &q, std::unique_ptr<report::QueryBatches> &lotes, const db::ConsultaMontada &c,
                   const QString &ordem, const QStringList &chaves, const QString &arquivo);

    db::Connection *m_conexao;
    QString m_baseBoletos;   // the received boletos' base text of the run
    bool m_faturasDoPeriodo = false;   // the run's tables are there for the sections
    bool m_cotasDoPeriodo = false;     // and the documents' shares
    // The run's own transaction holds the report's settings (set local, once): its statements do not set and
    // reset them each.
    bool m_ajustesDaExecucao = false;
    void AjustaExecucao();
    std::unique_ptr<report::QueryBatches> m_lotesAnalitico, m_lotesDocumentos, m_lotesBoletosAnalitico,
        m_lotesBoletosProcessados;
};

// Leaves a statement and its values in the SQL dump folder (nothing without a program).
void SalvaConsulta(const db::ConsultaMontada &c, const QString &arquivo, const QString &resto = QString());

} // namespace caixa
