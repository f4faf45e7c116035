// The cash data of the cash benches, made set-wise in a cloned database: cashiers, holders, plans and
// contracts at the 20 bench branches, invoices paid over March 2024, payment documents and desk-received
// boletos with their bank returns.
#pragma once
#include "tests/support/BenchEnv.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace benchcaixa {

inline double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// Cashiers 900001..900050 (logins caixa1..caixa50), 20000 holders with one contract each, five plans.
inline const char *const kCaixasEContratos =
    "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
    " select 900000 + g, 'CAIXA ' || g from generate_series(1, 50) g;"
    "insert into segUsuario (idPessoa, nmLogin, idFilial) select 900000 + g, 'caixa' || g, 1 + g % 20 from generate_series(1, 50) g;"
    "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
    " select 100000 + g, 'TITULAR ' || g from generate_series(1, 20000) g;"
    "insert into cntServico (idServico, dsServico, vlServico) overriding system value"
    " select g, 'PLANO ' || g, 50 + 10 * g from generate_series(1, 5) g;"
    "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value"
    " select g, 10000 + g, 100000 + g, 1 + g % 20 from generate_series(1, 20000) g;";

// The invoices, documents and boletos over the people above (kFiliaisDeBench and kCaixasEContratos
// first); cashier 900001 sees every branch. Prints the data line.
inline void MontaDadosCaixa(testsupport::BenchEnv &env, int faturas, int documentos, int corban)
{
    QElapsedTimer t;
    t.start();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    env.owner.exec(QString::fromLatin1(kCaixasEContratos));
    env.owner.exec(QStringLiteral(
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago,"
        "                       idPessoaBaixa, idFilialBaixa) overriding system value"
        " select g, 1 + g % 20000, case when g % 10 < 8 then 2 when g % 10 = 8 then 14 else 3 end, '03/2024',"
        "        timestamp '2024-03-10', 60 + g % 5 * 10, 60 + g % 5 * 10,"
        "        timestamp '2024-03-01' + (g % 31) * interval '1 day' + (g % 600) * interval '1 minute',"
        "        900001 + g % 50, 1 + g % 20"
        "   from generate_series(1, %1) g;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        " select idFatura, 1 + idFatura % 5, vlFatura, vlPago from cntFatura where idTipoFatura = 2;"
        // Payments with one document each; a fifth of them pay two invoices.
        "insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value"
        " select g, F.dtPago, F.vlPago, F.idPessoaBaixa from generate_series(1, %2) g join cntFatura F on F.idFatura = g;"
        "insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento)"
        " select g, 1 + g % 3, 30 from generate_series(1, %2) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select g, g from generate_series(1, %2) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select %2 + g, g from generate_series(1, %2 / 5) g;"
        // Boletos received at the desks, half of them paid by the bank, with their return rows.
        "insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, dtPago, vlLiquido) overriding system value"
        " select g, %1 - g, F.vlPago, F.dtVencimento, case when g % 2 = 0 then F.dtPago end, F.vlPago - 1.5"
        "   from generate_series(1, %3) g join cntFatura F on F.idFatura = %1 - g;"
        "insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao)"
        " select B.idFatura, B.idBoleto, 3, F.idPessoaBaixa, F.idFilialBaixa, F.dtPago - interval '1 hour'"
        "   from itauBoleto B join cntFatura F on F.idFatura = B.idFatura;"
        "insert into itauBoletoArquivoRetorno (idBoleto, flBoletoPago, vlTarifa) select idBoleto, true, 1.5 from itauBoleto where dtPago is not null;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 20) g;")
                       .arg(faturas)
                       .arg(documentos)
                       .arg(corban));
    testsupport::analisa(env.owner, {"cntFatura", "cntServicoFatura", "tbgPagamento", "tbgPagamentoDoc", "tbgFaturaPagamento",
                                     "itauBoleto", "cntBoletosRecebidos", "itauBoletoArquivoRetorno", "cntContrato", "tbgPessoa"});
    std::printf("data: %d invoices, %d documents, %d desk-received boletos in %.1f s\n", faturas, documentos, corban, segundos(t));
}

// The raw read of the period's invoices, every column, as the server sends them: seconds taken, rows read.
inline double LeituraBruta(const QDateTime &ini, const QDateTime &fim, int *linhas)
{
    db::Query bruto;
    bruto.setSQL(QStringLiteral("select * from cntFatura where dtPago >= cast(:i as timestamp) and dtPago < cast(:f as timestamp)"));
    bruto.bind(QStringLiteral("i"), ini.toString(Qt::ISODate));
    bruto.bind(QStringLiteral("f"), fim.toString(Qt::ISODate));
    QElapsedTimer t;
    t.start();
    bruto.open();
    *linhas = bruto.recordCount();
    return segundos(t);
}

} // namespace benchcaixa
