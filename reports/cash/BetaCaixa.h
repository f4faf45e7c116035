#pragma once
// The BETA run of the unified cash report: the period's receipts that the filters select gathered once
// into the temporary table CaixaAnalitico (one row per receipt) and their payment documents into
// CaixaAnalitico_Documentos, then thirteen short sections over them. Everything runs in one transaction
// on one connection: the tables are dropped at its end (on commit drop), so every section sees one
// snapshot and a second run never sees the first's rows.
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "reports/cash/FiltrosCaixa.h"

#include <QList>
#include <QPair>

namespace db { class Connection; }

namespace caixa {

class TBetaCaixa {
public:
    explicit TBetaCaixa(db::Connection *conexao = nullptr);

    FiltrosCaixa Filtros;

    db::Query qryAnaliticoBETA, qryCORBAN, qryCORBANProcessados, qryResUsu_TipoFatura, qryResUsu_ValorPago,
        qryResUsu_Documentos, qryResGeral_ValorPago, qryResGeral_Servicos, qryResGeral_TipoFatura, qryResGeral_Documentos,
        qryResGeral_TipoDePagamento, qryResGeral_CORBAN, qryResGeral_Banco;

    // The two tables; each one statement (the table dropped first when the transaction holds it).
    void Beta_MontaTabelaTemporaria();
    void Beta_MontaTabelaTemporaria_Documentos();

    void Beta_MontaAnalitico();
    void Beta_MontaCORBAN_Analitico();
    void Beta_MontaCORBAN_Processados();
    void Beta_MontaResumoUsuario_TipoFatura();
    void Beta_MontaResumoUsuario_ValorPagoPorServico();
    void Beta_MontaResumoUsuario_Documentos();
    void Beta_MontaResumoGeral_ValorPago();
    void Beta_MontaResumoGeral_Servicos();
    void Beta_MontaResumoGeral_TipoFatura();
    void Beta_MontaResumoGeral_Documentos();
    void Beta_MontaResumoGeral_TipoDePagamento();
    void Beta_MontaResumoGeral_CORBAN();
    void Beta_MontaResumoGeral_Banco();

    // The received boletos of the table with their debtor (section 2 without its ordering); its text ends
    // with a condition, so lines beginning with "and" may follow (the table is A).
    db::ConsultaMontada TextoCORBAN() const;

    // The whole run: both tables and sections 1 to 12, the 13th with the bank summary, in one transaction
    // of its own (an open one is the caller's, and the tables then live until it ends).
    void Executa();
    // Alias and query of every section opened by the last run, in the report's order.
    QList<QPair<QString, db::Query *>> Datasets();

private:
    void Abre(db::Query &q, const db::ConsultaMontada &c, const QString &secao);
    void Esvazia();
    db::Connection &Conexao() const;

    db::Connection *m_conexao;
};

} // namespace caixa
