// Pre-contract list searches over a large base of sales: name and city fragments, contract number and app
// code, each as the pre-contract screen runs it (venda::MontaQryVendas, the view with its joins and the
// user's visibility), beside the raw reference of the same run: a bare index probe of the table. Median and
// 95th percentile of each kind and the rows found; then every kind as a user who sees two of the 20 branches.
//   bench_busca_precontratos [sales=20000] [searches per kind=40]     (the full run: 1000000)
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/db/Query.h"
#include "sales/venda/ListaVendas.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using testsupport::Medida;
using testsupport::mede;

// Loads the sales, grants user 9001 all 20 branches, then times each kind of search and its raw
// counterpart through the shared lambdas tela and cru. A second pass runs a wider set of texts as
// user 9002, who is granted two branches, against one common raw probe. It ends by running two of
// the searches under EXPLAIN to print how they reach comVenda. Each vacuum analyze has to follow
// the bulk change before it, so that the timed plans rest on current statistics.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int vendas = env.arg(1, 20000);
    const int vezes = env.arg(2, 40);

    // A user who sees every branch (so the searches scan the whole base) and owns most sales.
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {106060018, 109000011});
    QElapsedTimer carga;
    carga.start();
    // The series number g decides the whole row: g = 45 gives contract 2000045, branch 6, client
    // FABIO SOUZA 45, city SOBRAL and code APP45. Branch and first name both come from g % 20, so
    // a first name belongs to a single branch: ANA to 1, BRUNO to 2, SOFIA to 18. The branch
    // user's searches below depend on that pairing. Sales whose g is a multiple of 50 get a null
    // registering user.
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) select g, 'FILIAL ' || g from generate_series(1, 20) g;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR');"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato) overriding system value values (114, 'VENDA NOVA', 1);"
        "with n as (select"
        "  array['ANA','BRUNO','CARLA','DANIEL','EDUARDA','FABIO','GABRIELA','HEITOR','ISABELA','JOAO','KARINA','LUCAS',"
        "        'MARIANA','NICOLAS','OLIVIA','PAULO','RAFAEL','SOFIA','TIAGO','VITOR'] p,"
        "  array['MOREIRA','SILVA','SOUZA','ARAUJO','GONCALVES','LIMA','PEREIRA','COSTA','RIBEIRO','MARTINS'] s,"
        "  array['RUSSAS','LIMOEIRO','JAGUARUANA','ARACATI','QUIXADA','CRATO','SOBRAL','IGUATU'] c)"
        " insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, nmCidade, cdCPF, cdVendaApp, idUsuarioCadastro,"
        "                       dtRegistro, dtVenda)"
        " select 2000000 + g, 114, 1 + g % 20, n.p[1 + g % 20] || ' ' || n.s[1 + (g / 20) % 10] || ' ' || g,"
        "        n.c[1 + (g / 7) % 8], lpad(g::text, 11, '0'), 'APP' || g, case when g % 50 <> 0 then 9001 end,"
        "        timestamp '2020-01-01' + g * interval '1 minute', timestamp '2020-01-01' + g * interval '1 minute'"
        "   from generate_series(1, %1) g, n;").arg(vendas));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d sales in %.1f s = %.0f rows/s\n", vendas, s, vendas / s);
    // VACUUM is refused inside a transaction block, so it stays apart from the multi-statement
    // load. It also marks pages all-visible, which index-only scans need to skip the table, while
    // ANALYZE gives the planner row counts for the new data.
    env.owner.exec(QStringLiteral("vacuum analyze comVenda, comVendaNomePalavra, comVendaPalavra"));

    // Visibility is granted per user and branch; a pair that already exists is left as it is
    // instead of failing the insert.
    env.owner.exec(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) select 9001, idFilial from tbgFilial"
                                  " on conflict do nothing"));
    // The texts mix first names, surnames, two whole words and a second word cut short. LUCAS MART
    // is found in LUCAS MARTINS 191, for example. Forty consecutive indexes use each of the eight
    // names five times.
    const QStringList nomes = {"ANA", "MOREIRA", "SOFIA SILVA", "VITOR", "GONCALVES", "LUCAS MART", "PAULO", "RIBEIRO"};
    const QStringList cidades = {"RUSS", "LIMOEI", "ARACATI", "CRAT", "SOBR", "IGUAT"};
    // Spreads the lookups over the base while always hitting an existing contract: with 20000
    // sales, i = 1 gives 2007920 and i = 3 gives 2000001 + 23757 % 20000 = 2003758. The sales
    // count must be above zero, being the divisor.
    auto numero = [&](int i) { return 2000000 + 1 + (i * 7919) % vendas; };

    db::Query q;
    // Building the SQL is part of each call, so the measured time covers it as well as the query.
    // The row count returned is what the report prints as rows found.
    auto tela = [&](int por, const QString &texto) {
        venda::FiltroLista f;
        f.localizarPor = por;
        f.texto = texto;
        const venda::ConsultaLista c = venda::MontaQryVendas(env.local, f);
        q.close();
        // The query object is reused between kinds whose statements can take different parameters,
        // so the previous run's values are dropped before the new SQL is set.
        q.clearParams();
        q.setSQL(c.sql);
        q.bind(c.params);
        q.open();
        return q.recordCount();
    };
    db::Query r;
    // Each raw statement must name its single parameter v. It has its own query object, so a raw
    // probe never closes the result of a screen search.
    auto cru = [&](const QString &sql, const QVariant &v) {
        r.close();
        r.clearParams();
        r.setSQL(sql);
        r.bind(QStringLiteral("v"), v);
        r.open();
        return r.recordCount();
    };
    // Both functions of a kind take the same index, so the screen and the raw probe look for the
    // same value in a given round.
    struct Tipo {
        const char *nome;
        std::function<int(int)> busca, bruta;
    };
    // Subtracting 2000000 from a contract number gives g back, so i = 1 searches for APP7920. The
    // raw probes fetch just idVenda, without the view's joins or the visibility filter; the last
    // kind ignores the index because its query is fixed.
    const std::vector<Tipo> tipos = {
        {"name fragment", [&](int i) { return tela(venda::lpNomeCliente, nomes.at(i % nomes.size())); },
         [&](int i) { return cru(QStringLiteral("select idVenda from comVenda where nmCliente ilike '%' || :v || '%'"), nomes.at(i % nomes.size())); }},
        {"city fragment", [&](int i) { return tela(venda::lpCidade, cidades.at(i % cidades.size())); },
         [&](int i) { return cru(QStringLiteral("select idVenda from comVenda where nmCidade ilike '%' || :v || '%'"), cidades.at(i % cidades.size())); }},
        {"contract number", [&](int i) { return tela(venda::lpCodContrato, QString::number(numero(i))); },
         [&](int i) { return cru(QStringLiteral("select idVenda from comVenda where cdContrato = :v"), numero(i)); }},
        {"app code", [&](int i) { return tela(venda::lpCodVendaApp, QStringLiteral("APP%1").arg(numero(i) - 2000000)); },
         [&](int i) { return cru(QStringLiteral("select idVenda from comVenda where cdVendaApp = :v"), QStringLiteral("APP%1").arg(numero(i) - 2000000)); }},
        {"opening (latest 25)", [&](int) { return tela(venda::lpNenhum, QString()); },
         [&](int) { return cru(QStringLiteral("select idVenda from comVenda where idUsuarioCadastro = :v order by dtRegistro desc limit 25"), 9001); }},
    };
    std::printf("%-24s %9s %9s %9s | %9s %9s\n", "search (screen | raw)", "median", "p95", "rows", "raw med.", "raw p95");
    for (const Tipo &t : tipos) {
        // One untimed call of each side first, so that the cost of a first execution on cold
        // caches stays out of the figures.
        t.busca(0);
        t.bruta(0);
        const Medida md = mede(vezes, t.busca);
        const Medida cr = mede(vezes, t.bruta);
        std::printf("%-24s %6.2f ms %6.2f ms %9.1f | %6.2f ms %6.2f ms\n", t.nome, md.mediana, md.p95, md.linhas, cr.mediana, cr.p95);
    }
    // A branch user: sees branches 1 and 2 through the visibility right and registered a few sales of other
    // branches. Every kind of search the list offers, as that user runs it, beside the same raw probes.
    testsupport::entraComo(env.owner, 9002, QStringLiteral("filial"), {106060018, 109000011});
    // About one sale in 997 changes hands, some 20 in the default base. As 997 shares no factor
    // with 20, these sales are spread over the branches and give user 9002 rows outside branches 1
    // and 2.
    env.owner.exec(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 1), (9002, 2);"
                                  "update comVenda set idUsuarioCadastro = 9002 where idVenda % 997 = 0"));
    // The update leaves dead row versions and outdated statistics on idUsuarioCadastro, and both
    // would distort the second pass.
    env.owner.exec(QStringLiteral("vacuum analyze comVenda, comVendaNomePalavra"));
    // The texts cover different visibility cases. BRUNO lies in a granted branch, while SOFIA and
    // FILIAL 7 can be reached just through the user's own sales. No generated name contains QZ,
    // and none contains A_A literally, the underscore being LIKE's single-character wildcard. ANA
    // MOREIRA 20 occurs within the names of sales 200, 2000 and 20000.
    const std::vector<std::pair<const char *, std::function<int(int)>>> daFilial = {
        {"name SOFIA", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("SOFIA")); }},
        {"name SOFIA SILVA", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("SOFIA SILVA")); }},
        {"full name", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("ANA MOREIRA 20")); }},
        {"name BRUNO", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("BRUNO")); }},
        {"two letters, none", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("QZ")); }},
        {"two letters", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("NA")); }},
        {"wildcard", [&](int) { return tela(venda::lpNomeCliente, QStringLiteral("A_A")); }},
        {"city fragment", [&](int i) { return tela(venda::lpCidade, cidades.at(i % cidades.size())); }},
        {"branch name", [&](int) { return tela(venda::lpFilial, QStringLiteral("FILIAL 2")); }},
        {"branch name, unseen", [&](int) { return tela(venda::lpFilial, QStringLiteral("FILIAL 7")); }},
        {"contract number", [&](int i) { return tela(venda::lpCodContrato, QString::number(numero(i))); }},
        {"app code", [&](int i) { return tela(venda::lpCodVendaApp, QStringLiteral("APP%1").arg(numero(i) - 2000000)); }},
        {"opening (latest 25)", [&](int) { return tela(venda::lpNenhum, QString()); }},
    };
    std::printf("branch user (branches 1 and 2 and its own sales); raw: a bare probe of one branch's names; ratio of the medians\n");
    // Measured once and used as the divisor for all the rows below, so their ratios compare with
    // one another. Branch 1 holds 1000 of the default 20000 sales, of which the limit keeps the
    // first 100 by name.
    const Medida crua = mede(vezes, [&](int) {
        return cru(QStringLiteral("select idVenda from comVenda where idFilial = :v order by nmCliente, idVenda limit 100"), 1);
    });
    for (const auto &[nome, busca] : daFilial) {
        busca(0);
        const Medida md = mede(vezes, busca);
        std::printf("%-24s %6.2f ms %6.2f ms %9.1f | %6.2f ms %6.2f ms | %5.1f\n", nome, md.mediana, md.p95, md.linhas, crua.mediana,
                    crua.p95, md.mediana / crua.mediana);
    }
    std::printf("peak memory: %ld kB\n", testsupport::peakKb());

    // How the screen's text searches read the sales: the access path and whether the plan paid a JIT compilation.
    for (const auto &[por, texto] : {std::pair{venda::lpNomeCliente, QStringLiteral("SOFIA")},
                                     std::pair{venda::lpCidade, QStringLiteral("RUSS")}}) {
        venda::FiltroLista f;
        f.localizarPor = por;
        f.texto = texto;
        const venda::ConsultaLista c = venda::MontaQryVendas(env.local, f);
        db::Query e;
        // The prefix makes the server execute the statement and return its plan as text, one line
        // per row. The parameters still have to be bound as for a normal run.
        e.setSQL(QStringLiteral("explain (analyze, costs off, timing off, summary off) ") + c.sql);
        e.bind(c.params);
        e.open();
        QStringList caminho;
        bool jit = false;
        for (; !e.eof(); e.next()) {
            const QString linha = e.field(0).asString();
            jit = jit || linha.trimmed().startsWith(QLatin1String("JIT:"));
            // Unquoted names are folded to lower case in the plan. The space after comvenda keeps
            // out tables whose names merely begin that way, such as comvendapalavra; the second
            // test picks up bitmap scans, which name the index instead of the table.
            if (linha.contains(QLatin1String(" on comvenda ")) || linha.contains(QLatin1String(" on ix_comvenda"))) {
                QString no = linha.trimmed();
                // Child nodes of a plan start with an arrow followed by padding; both are removed
                // so that the node's own text comes first.
                if (no.startsWith(QLatin1String("->")))
                    no = no.mid(2).trimmed();
                caminho << no.section(QLatin1String("  "), 0, 0);
            }
        }
        std::printf("plan %-8s: %s; JIT %s\n", qPrintable(texto), qPrintable(caminho.join(QStringLiteral(", "))),
                    jit ? "yes" : "no");
    }
    return 0;
}
