// Boletos created per second, per bank: invoices in batches through the dispatcher's set-wise
// generation (one read, one numbering call and one write per batch), each boleto with its "01" row.
//   bench_boletos [faturas=10000] [lote=1000]
#include "tests/support/BenchEnv.h"
#include "banking/Boletos.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 10000);
    const int lote = qMax(1, env.arg(2, 1000));
    env.owner.exec(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Russas', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value"
        "  values (1, 'Rua Principal', '62900-000', 1);"
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz');"
        "insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value"
        "  values (9110, 'PIX SAFRA', true), (9054, 'ITAU ONLINE', false);"
        "insert into cntParametro (nmParametro, vlTexto)"
        " select 'BOLETO ADM ' || b || ' - ' || i, v"
        "   from unnest(array['BRADESCO', 'ITAU', 'BB', 'SANTANDER', 'GRAFENO', 'SAFRA', 'SOFISA', 'C6']) b,"
        "        (values ('Cód. Agência', '1234-5'), ('Conta do Cedente', '1234567'), ('Carteira', '09'),"
        "                ('Convênio', '7654321'), ('Cedente', 'Plano Demonstração'), ('Instrucoes1', 'Não receber'),"
        "                ('Host PIX', 'pix.bancosafra.x')) p(i, v);"
        "update cntParametro set vlTexto = '1234' where nmParametro = 'BOLETO ADM ITAU - Cód. Agência';"
        "update cntParametro set vlTexto = '12345-6' where nmParametro = 'BOLETO ADM ITAU - Conta do Cedente';"
        "update cntParametro set vlTexto = '109' where nmParametro = 'BOLETO ADM ITAU - Carteira';"
        "update cntParametro set vlTexto = '12345' where nmParametro = 'BOLETO ADM SAFRA - Cód. Agência';"));
    testsupport::entraComo(env.owner, 7, QStringLiteral("COBRANCA"), {192800001});

    const int bancos[] = {banking::BancoBradesco, banking::BancoItau, banking::BancoBB, banking::BancoSantander,
                          banking::BancoGrafeno, banking::BancoSafra, banking::BancoSofisa, banking::BancoC6};
    std::printf("%d faturas por banco, lotes de %d\n", n, lote);
    for (int banco : bancos) {
        db::Query q(&env.owner);
        q.setSQL(QStringLiteral("insert into cntFatura (vlFatura, dtVencimento)"
                                " select 50 + g % 100 + 0.35, current_date + 10 + g % 60 from generate_series(1, :n) g"
                                " returning idFatura"));
        q.bind(QStringLiteral("n"), n);
        q.open();
        QList<banking::PedidoBoleto> pedidos;
        for (q.first(); !q.eof(); q.next()) {
            banking::PedidoBoleto p;
            p.idFatura = q.field(0).asInteger();
            p.idLogradouro = 1;
            p.nmSacado = QStringLiteral("Pagador de Demonstração");
            p.cdCPFCNPJ = QStringLiteral("52998224725");
            p.nnEndereco = QStringLiteral("100");
            p.idFilial = 1;
            pedidos.append(p);
        }
        QElapsedTimer t;
        t.start();
        int ok = 0;
        for (int i = 0; i < pedidos.size(); i += lote)
            for (const banking::ResultadoBoleto &r : banking::GeraBoletosEmLote(banco, pedidos.mid(i, lote)))
                ok += r.ok ? 1 : 0;
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("banco %2d: %d boletos em %.2f s = %.0f boletos/s\n", banco, ok, s, ok / s);
        if (ok != n)
            return 1;
    }
    return 0;
}
