// The counter line's Itaú CNAB 400 files over N boletos: the remittance (every waiting entry taken in one
// call, the file written under a temporary name and put in place after the commit) beside a plain read of
// the same rows written to a file, and the return file of N paying details (parsed, recorded and settled in
// one call) beside the raw write of the same rows: an INSERT ... SELECT of the same details and an UPDATE of
// the same boletos with the same settlement columns (their keys checked as the program's are), in one
// transaction. Prints both times and their ratios (the return's also beside the details' insert alone).
//   bench_cnab [boletos=5000]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "booklets/arquivos/CamposDeArquivo.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "counterline/boletos/ArquivosOndrela.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 5000);
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
        "insert into cntParametro (nmParametro, vlTexto, vlReal) values"
        " ('TAVORONEGOCIO ITAU - Cedente', 'TAVORO NEGOCIOS LTDA', null),"
        " ('TAVORONEGOCIO ITAU - CNPJ do Cedente', '11.222.333/0001-81', null),"
        " ('TAVORONEGOCIO ITAU - Cód. Agência', '0057', null),"
        " ('TAVORONEGOCIO ITAU - Conta do Cedente', '12345-7', null),"
        " ('TAVORONEGOCIO ITAU - Carteira', '109', null),"
        " ('TAVORONEGOCIO ITAU - Num. Espécie Doc.', null, 5),"
        " ('TAVORONEGOCIO ITAU - Aceite', 'N', null);"));
    {
        db::Query q(&env.owner);
        q.setSQL(QStringLiteral(
            "insert into cardBoletoItau (dtEmissao, dtVencimento, nnDocumento, nnNossoNumero, dsNossoNumero, vlDocumento,"
            " idFilialEmite, cdCPFSacado, nmSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado,"
            " cdUFSacado, cdCEPSacado)"
            " select localtimestamp, localtimestamp + interval '1 day', to_char(current_date, 'YYYYMMDD') || '01', g::text,"
            "  '109/' || lpad(g::text, 8, '0') || '-0', 100 + g % 50, 1, '11222333000181', 'FILIAL ' || g, 'RUA DAS FLORES',"
            "  '100', 'CENTRO', 'FORTALEZA', 'CE', '60000000' from generate_series(1, :n) g;"));
        q.bind(QStringLiteral("n"), n);
        q.execSQL();
    }
    env.owner.exec(QStringLiteral("insert into cardBoletoArquivoRemessaItau (idBoleto, cdMovimento, dtMovimento)"
                                  " select idBoleto, '01', localtimestamp from cardBoletoItau; analyze;"));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("cobranca"), {106040090, 106040100});
    QTemporaryDir pasta;

    // The plain read of the same rows, each written as a line of its fields.
    QElapsedTimer t;
    t.start();
    {
        db::Query q(&env.dm.ADOConnection1);
        q.setSQL(QStringLiteral("select B.*, E.cdMovimento from cardBoletoArquivoRemessaItau E"
                                " join cardBoletoItau B on B.idBoleto = E.idBoleto order by B.nnNossoNumero"));
        q.open();
        booklets::GravadorDeArquivo g(pasta.path(), QStringLiteral("LEITURA.TXT"));
        const int colunas = q.fieldCount();
        for (q.first(); !q.eof(); q.next()) {
            QString l;
            for (int c = 0; c < colunas; ++c)
                l += q.field(c).asString() + QLatin1Char(';');
            g.linha(l);
        }
        g.conclui();
    }
    const qint64 leitura = t.elapsed();
    t.restart();
    const ondrela::ResultadoRemessa r = ondrela::GeraRemessaItau(pasta.path());
    const qint64 remessa = t.elapsed();

    // A return file paying every boleto.
    const QString arquivo = pasta.filePath(QStringLiteral("BENCH.RET"));
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        QString h(400, QLatin1Char(' '));
        h.replace(0, 1, QStringLiteral("0")).replace(94, 6, QStringLiteral("150325")).replace(108, 5, QStringLiteral("00001"));
        f.write((h + QStringLiteral("\r\n")).toLatin1());
        for (int i = 1; i <= n; ++i) {
            QString d(400, QLatin1Char(' '));
            d.replace(0, 1, QStringLiteral("1")).replace(23, 6, QStringLiteral("123457"));
            d.replace(85, 8, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
            d.replace(108, 8, QStringLiteral("06150325")).replace(175, 13, QStringLiteral("0000000000150"));
            d.replace(253, 13, QStringLiteral("%1").arg(10000 + i % 50 * 100 - 150, 13, 10, QLatin1Char('0')));
            d.replace(295, 6, QStringLiteral("170325"));
            f.write((d + QStringLiteral("\r\n")).toLatin1());
        }
    }
    // The raw write of the same rows (rolled back): the INSERT ... SELECT of the same details, then the UPDATE of
    // the same boletos with the same columns the settlement writes (the user's key among them). The table is
    // vacuumed after, so that the program finds its pages as the raw write did.
    t.restart();
    env.owner.exec(QStringLiteral("begin"));
    env.owner.exec(QStringLiteral(
        "with A as (insert into cardArquivoRetornoItau (nnArquivoRetorno, dtGeracao) values (1, localtimestamp) returning idArquivoRetorno)"
        " insert into cardBoletoArquivoRetornoItau (idBoleto, idArquivoRetorno, cdMovimento, dtPago, dtCredito, vlLiquido,"
        "  dtTarifa, vlTarifa, flBoletoPago, cdContaCreditada)"
        " select B.idBoleto, A.idArquivoRetorno, '06', '2025-03-15', '2025-03-17', B.vlDocumento, '2025-03-15', 1.50, true, '12345-7'"
        "   from cardBoletoItau B, A"));
    const qint64 insercao = t.elapsed();
    env.owner.exec(QStringLiteral(
        "update cardBoletoItau set dtPago = '2025-03-15', dtCredito = '2025-03-17', vlLiquido = vlDocumento,"
        " dtTarifa = '2025-03-15', vlTarifa = 1.50, dtProcessamento = localtimestamp, idUsuarioProcessa = 9001,"
        " flBaixadaManualmente = false"));
    env.owner.exec(QStringLiteral("rollback"));
    const qint64 escritaBruta = t.elapsed();
    env.owner.exec(QStringLiteral("vacuum cardBoletoItau, cardBoletoArquivoRetornoItau, cardArquivoRetornoItau"));
    t.restart();
    const ondrela::ResultadoRetorno ret = ondrela::ProcessaRetornoItau(arquivo);
    const qint64 retorno = t.elapsed();

    std::printf("bench_cnab: %d boletos\n", n);
    std::printf("  remessa Itaú: %lld ms (%d no arquivo); leitura simples gravada em arquivo: %lld ms; razão %.2f\n",
                static_cast<long long>(remessa), r.boletos, static_cast<long long>(leitura),
                remessa > 0 ? double(leitura) / double(remessa) : 0.0);
    std::printf("  retorno Itaú: %lld ms (%d processados, %d baixados); escrita bruta das mesmas linhas (INSERT ... SELECT"
                " dos detalhes + UPDATE dos boletos): %lld ms; razão %.2f (só o INSERT dos detalhes: %lld ms, razão %.2f)\n",
                static_cast<long long>(retorno), ret.processados, ret.baixados, static_cast<long long>(escritaBruta),
                retorno > 0 ? double(escritaBruta) / double(retorno) : 0.0, static_cast<long long>(insercao),
                retorno > 0 ? double(insercao) / double(retorno) : 0.0);
    std::printf("  pico de memória: %ld kB\n", testsupport::peakKb());
    return r.boletos == n && ret.baixados == n ? 0 : 1;
}
