// Global launch of cemetery instalments: the booklets of many contracts (twelve months and the single
// instalment each) with a Bradesco boleto for every instalment, launched a block of contracts per call,
// beside a raw multi-row insert of the same booklets, invoices, links, boleto and queue rows with their keys
// in the same database (the floor the server sets), timed in two parts (booklets with their invoices and links,
// then the boleto and queue rows); the ratio is the raw insert's time over the launch's.
//   bench_lancamento_cemiterio [contracts=5000] [block=200]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "booklets/arquivos/LancamentoCemiterio.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 5000);
    const int bloco = env.arg(2, 200);

    env.owner.exec(QString::fromUtf8(testsupport::kEnderecoDeBench) + QStringLiteral(
        "insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'Empresa');"
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
        "  values (2, 'CEMITÉRIO');"
        "insert into cntStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value"
        "  values (1, 'ADIMPLENTE') on conflict do nothing;"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade, idLogradouro)"
        "  overriding system value values (1, 'Cemitério', 1, 2, 1);"
        "insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, vlParcelaNova, vlParcelaUnicaNova)"
        "  overriding system value values (1, 'Manutenção', 25.00, 250.00);"
        "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value"
        "  select 1000 + g, 'Titular ' || g, '52998224725', true from generate_series(1, %1) g;"
        "insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco,"
        "  idPlanoManutencao, idStatusAdimplencia, flViaBoleto) overriding system value"
        "  select g, g, 1, 1000 + g, 1, '10', 1, 1, true from generate_series(1, %1) g;"
        "insert into cntParametro (nmParametro, vlTexto)"
        " select 'BOLETO ADM BRADESCO - ' || i, v"
        "   from (values ('Cód. Agência', '1234-5'), ('Conta do Cedente', '12345-6'), ('Carteira', '09'),"
        "                ('Cedente', 'Cemitério Demonstração'), ('Instrucoes1', 'Não receber')) p(i, v);"
        "analyze")
                       .arg(n));
    testsupport::entraComo(env.owner, 9, QStringLiteral("CEMITERIO"), {106030000, 192800001});
    // The user launches for its own branch: the boleto rows are written only in the user's branches.
    env.owner.exec(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 9"));

    booklets::OpcoesLancamentoCemiterio o;
    o.Filiais = {1};
    o.Status = {1};
    o.idBanco = 2;
    o.Competencia = 2027;
    o.RefIni = QStringLiteral("01/2027");
    o.RefFim = QStringLiteral("12/2027");
    o.FiltrarPorAquisicao = false;
    o.LoginSeguranca = QStringLiteral("LGP_BENCH");

    QElapsedTimer t;
    t.start();
    const QVector<booklets::ContratoCemiterio> sel =
        booklets::SelecionaContratosCemiterio(booklets::MontaSelecaoCemiterio(o, 2026));
    booklets::TLancamentoCemiterio run;
    run.tamanhoBloco = bloco;
    const booklets::ResumoCemiterio r = run.Executa(o, sel, QDateTime::currentDateTime());
    const double lancamento = t.nsecsElapsed() / 1e6;

    // The same rows written raw: booklets, their invoices and links, and a copy of the boleto rows and their
    // queue rows, each table with the keys and checks of the one it copies.
    env.owner.exec(QStringLiteral(
        "create table braBoletoCopia (like braBoleto including all);"
        "alter table braBoletoCopia add foreign key (idFatura) references cntFatura,"
        "  add foreign key (idFilialEmite) references tbgFilial,"
        "  add foreign key (idUsuarioProcessa) references segUsuario;"
        "create table braBoletoFilaCopia (like braBoletoArquivoRemessa including all);"
        "alter table braBoletoFilaCopia add foreign key (idBoleto) references braBoletoCopia,"
        "  add foreign key (idUsuarioMovimento) references segUsuario"));
    t.restart();
    env.owner.exec(QStringLiteral(
        "with c as (insert into cmtCarne (idContrato, nmLoginConectado) select idContrato, 'BRUTO' from CmtContrato"
        "           returning idCarne),"
        "     f as (insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, nmLoginLancamento)"
        "           select m.ref, m.venc, m.valor, false, 10, 'B' || c.idCarne"
        "             from c cross join lateral (select to_char(d, 'MM/YYYY') as ref, cast(d as date) + 9 as venc,"
        "                                               25.00 as valor"
        "                                          from generate_series(date '2027-01-01', date '2027-12-01',"
        "                                                               interval '1 month') d"
        "                                        union all select '00/2027', date '2027-01-10', 250.00) m"
        "           returning idFatura, nmLoginLancamento)"
        " insert into cmtFaturaCarne (idCarne, idFatura) select substr(nmLoginLancamento, 2)::integer, idFatura from f"));
    const double brutoCarnes = t.nsecsElapsed() / 1e6;
    env.owner.exec(QStringLiteral(
        "insert into braBoletoCopia select * from braBoleto;"
        "insert into braBoletoFilaCopia select * from braBoletoArquivoRemessa"));
    const double bruto = t.nsecsElapsed() / 1e6;
    std::printf("raw booklets, invoices and links: %.1f ms; raw boleto and queue rows: %.1f ms\n", brutoCarnes, bruto - brutoCarnes);

    const int boletos = env.owner.run(QStringLiteral("select count(*) from braBoleto"), {}).rows[0][0].toInt();
    std::printf("%d contracts (blocks of %d): %d booklets, %d boletos (%d in the table), %d booklet and %d boleto failures\n",
                int(sel.size()), bloco, r.carnes, r.boletos, boletos, r.falhasCarne, r.falhasBoleto);
    std::printf("global launch with boletos: %.1f ms = %.1f contracts/s\n", lancamento, sel.size() / (lancamento / 1e3));
    std::printf("raw multi-row insert of the same rows: %.1f ms = %.1f contracts/s\n", bruto, n / (bruto / 1e3));
    std::printf("ratio raw insert / launch: %.2f (goal >= 0.5)\n", bruto / lancamento);
    std::printf("peak memory: %ld kB\n", testsupport::peakKb());
    return r.falhasCarne + r.falhasBoleto == 0 ? 0 : 1;
}
