// Insurer files and sheets: the MAG selection with its marks over N insured persons (one contract each,
// a life coverage with two bands) beside a raw read of the same rows and a raw insert of their marks; a TIT
// file of M titles read and imported beside a raw insert of the same titles.
//   bench_seguradoras [insured=200000] [titles=100000]
#include "tests/support/BenchEnv.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/seguradoras/Segurados.h"

#include <cstdio>

// Seeds the insurer tables, then times two pipelines against plain SQL doing comparable work, with
// one elapsed timer restarted between steps. The selection opened by AbreMAG stays in one query
// object, from which the workbook, the contracts to mark and the row count are taken, so it has to
// be opened before them. The title half writes its own file, reads it back and imports it. The
// exit code depends on the counts, not on the speed.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pessoas = env.arg(1, 200000);
    const int titulos = env.arg(2, 100000);

    // Insured i gets person 100000 + i and contract i, so 42 is person 100042 with CPF
    // 00000000042. Birth dates cycle through 10,000 days, 1960-01-01 to 1987-05-18, so at the
    // default size ages in March 2024 run from 36 to 64 and fall in both premium bands. The
    // closing analyze gives the planner statistics on the rows just loaded.
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;"
        "insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (1, 'ATIVO', true) on conflict do nothing;"
        "insert into cntTipoCobertura (idTipoCobertura, nmTipoCobertura) overriding system value values (1, 'VIDA') on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, flSeguro, flAtivo) overriding system value values (10, 'PLANO VIDA', true, true);"
        "insert into cntCobertura (idCobertura, nmCobertura, idTipoCobertura, vlCapital, nmServicoMongeral) overriding system value"
        "  values (20, 'MORTE', 1, 10000, 'P');"
        "insert into cntPremioCobertura (idCobertura, idadeInicio, idadeFim, vlPremio) values (20, 18, 40, 5.00), (20, 41, 80, 9.00);"
        "insert into cntServicoCobertura (idServico, idCobertura) values (10, 20);"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select 100000 + i, 'SEGURADO ' || i from generate_series(1, %1) i;"
        "insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento, flAsseguradoG36)"
        "  select 100000 + i, lpad(i::text, 11, '0'), date '1960-01-01' + (i % 10000), true from generate_series(1, %1) i;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus) overriding system value"
        "  select i, i, 100000 + i, 1, 1 from generate_series(1, %1) i;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) select i, 10, date '2020-01-01' from generate_series(1, %1) i;"
        "analyze;")
                       .arg(pessoas));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {105017100, 105017200, 107050020});
    // An update that matches no row still succeeds, so user 9001 has to exist by this point.
    // Branch 1 is the one that holds the seeded contracts.
    env.owner.exec(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 9001"));

    seguradoras::FiltroMAG f;
    f.competencia = QDate(2024, 3, 1);
    f.idUsuario = 9001;
    db::Query q;
    QElapsedTimer t;
    t.start();
    seguradoras::AbreMAG(q, f);
    const double sSelecao = t.nsecsElapsed() / 1e9;
    t.restart();
    office::PastaDeTrabalho pasta;
    seguradoras::PlanilhaMAG(pasta, q, false, f.competencia);
    const double sPlanilha = t.nsecsElapsed() / 1e9;
    t.restart();
    // The contract ids are collected from the open selection inside this call, so that work counts
    // as marking time. The month text has to name the same month as f.competencia.
    const int marcados = seguradoras::MarcaImpressos(seguradoras::ContratosDaSelecao(q), QStringLiteral("03/2024"));
    const double sMarcas = t.nsecsElapsed() / 1e9;
    const int linhas = q.recordCount();
    std::printf("MAG: %d rows selected in %.3f s, workbook in %.3f s, %d marks in %.3f s; selection with marking %.3f s = %.0f rows/s\n",
                linhas, sSelecao, sPlanilha, marcados, sMarcas, sSelecao + sMarcas, linhas / (sSelecao + sMarcas));

    t.restart();
    // Pinning the band to idadeInicio = 18 keeps one row per contract; without it the join would
    // return two, one for each band.
    const db::ResultSet cru = env.owner.run(
        QStringLiteral("select F.nmFilial, P.nmPessoa, P.dtNascimento, P.cdCPF, S.dsServico, CB.vlCapital, CB.nmCobertura,"
                       " CB.nmServicoMongeral, PR.vlPremio, CB.idTipoCobertura, SC.dtAdesao, C.cdContrato, C.idContrato"
                       " from cntContrato C join tbgFilial F on F.idFilial = C.idFilial join vwPessoa P on P.idPessoa = C.idPessoa"
                       " join cntServicoContrato SC on SC.idContrato = C.idContrato join cntServico S on S.idServico = SC.idServico"
                       " join cntServicoCobertura SCB on SCB.idServico = S.idServico join cntCobertura CB on CB.idCobertura = SCB.idCobertura"
                       " left join cntPremioCobertura PR on PR.idCobertura = CB.idCobertura and PR.idadeInicio = 18"),
        {});
    // Empties the marks table so that the insert below starts without the marks of the measured
    // run. The clock is running, so the delete is part of the raw time.
    env.owner.exec(QStringLiteral("delete from cntContratoImpressoG36"));
    env.owner.exec(QStringLiteral("insert into cntContratoImpressoG36 (idContrato, cdCompetencia, idUsuario)"
                                  " select idContrato, '03/2024', 9001 from cntContrato"));
    const double sCru = t.nsecsElapsed() / 1e9;
    // The workbook time stays out of the ratio because the raw side has no counterpart for it. A
    // ratio of 2.00 means selection plus marking took twice as long as the plain SQL.
    std::printf("raw read of %d rows and insert of their marks: %.3f s = %.0f rows/s; ratio %.2f\n", int(cru.rows.size()), sCru,
                cru.rows.size() / sCru, (sSelecao + sMarcas) / sCru);

    // TIT of `titulos` titles
    const seguradoras::SolicitacaoNEW s =
        seguradoras::SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), titulos, QStringLiteral("03/2024"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("MCAP_II_TIT.txt"));
    {
        // The header ends with the nnRemessa of the request made above, which ties the file to
        // that request.
        QStringList l{QStringLiteral("H0045406220240305") + s.nnRemessa};
        l.reserve(titulos + 2);
        const QString filler(30, QLatin1Char('0'));
        // Title 42 ends in 00000042. Padding widens short numbers but does not cut long ones, so
        // the line keeps its fixed width only up to 99,999,999 titles.
        for (int i = 1; i <= titulos; ++i)
            l << QStringLiteral("D") + filler + QStringLiteral("001") + QString::number(i).rightJustified(8, QLatin1Char('0'));
        // The trailer carries the number of D lines in nine digits, T000100000 for the default,
        // and must change together with the loop above.
        l << QStringLiteral("T") + QString::number(titulos).rightJustified(9, QLatin1Char('0'));
        seguradoras::GravaArquivoTexto(arquivo, l);
    }
    t.restart();
    QString erro;
    const seguradoras::ArquivoTIT tit = seguradoras::LeTIT(seguradoras::LinhasDoArquivo(arquivo, &erro));
    // A file that does not pass valido() is not imported and counts as 0 titles, which makes the
    // exit code 1 for any positive title count.
    const int gravados = tit.valido() ? seguradoras::GravaTitulosTIT(QStringLiteral("MCAP_II_TIT.txt"), QStringLiteral("03/2024"), tit) : 0;
    const double sTit = t.nsecsElapsed() / 1e9;
    std::printf("TIT: %d titles read and imported in %.3f s = %.0f titles/s\n", gravados, sTit, gravados / sTit);

    t.restart();
    // These numbers start at 10000001, clear of the 1 to M written to the file as long as M stays
    // at or below 10 million.
    env.owner.exec(QStringLiteral("insert into cntTituloMAPFRE (nnTitulo, cdCompetencia, dtGeracao, idArquivo, nnLoteDistribuicao)"
                                  " select 10000000 + i, '03/2024', localtimestamp, null, '001' from generate_series(1, %1) i")
                       .arg(titulos));
    const double sTitCru = t.nsecsElapsed() / 1e9;
    std::printf("raw insert of %d titles: %.3f s = %.0f titles/s; ratio %.2f\n", titulos, sTitCru, titulos / sTitCru, sTit / sTitCru);
    return gravados == titulos && marcados == pessoas ? 0 : 1;
}
