// Global launch: contracts launched per second for a year of monthly invoices, against a raw multi-row
// insert of the same invoice and line rows into the same database in the same run.
//   bench_lancamento_global [contratos=10000] [meses=12] [servicos=3]
#include "tests/support/BenchEnv.h"
#include "billing/lancamento/ExecucaoLancamento.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = qMax(1, env.arg(1, 10000));
    const int meses = qBound(1, env.arg(2, 12), 12);
    const int servicos = qBound(1, env.arg(3, 3), 20);

    // Contracts generated set-wise: one branch, n natural persons, each contract with the services.
    env.owner.exec(QStringLiteral(
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
        "  values (1, 'FUNERÁRIA');"
        "insert into tbgFilial (idFilial, nmFilial, idRamoDeAtividade) overriding system value values (1, 'Matriz', 1);"
        "insert into cntServico (dsServico, vlServico, vlServicoNovo, flQuorvane)"
        " select 'Serviço ' || g, 20 + g, 22 + g, true from generate_series(1, %1) g;"
        "insert into tbgPessoa (nmPessoa, flPessoaFisica) select 'Cliente ' || g, true from generate_series(1, %2) g;"
        "insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, ddVencimento, idStatus)"
        " select 500000 + row_number() over (order by P.idPessoa), P.idPessoa, 1, timestamp '2020-01-15',"
        "        1 + P.idPessoa % 28, null"
        "   from tbgPessoa P where P.nmPessoa like 'Cliente %%';"
        "insert into cntServicoContrato (idContrato, idServico)"
        " select C.idContrato, S.idServico from cntContrato C cross join cntServico S where C.idFilial = 1;"
        "analyze;")
                       .arg(servicos)
                       .arg(n));
    testsupport::entraComo(env.owner, 9, QStringLiteral("LANCAMENTO"), {106020000});

    const QDate hoje = QDate::currentDate();
    billing::OpcoesLancamento o;
    o.Filiais = {1};
    o.RefIni = QStringLiteral("01/%1").arg(hoje.year() + 1);
    o.RefFim = QStringLiteral("%1/%2").arg(meses, 2, 10, QLatin1Char('0')).arg(hoje.year() + 1);
    o.RefPaga = hoje.toString(QStringLiteral("MM/yyyy"));       // the adhesion month counts as paid
    o.BancoPadrao = true;
    o.LancarBoletosContratosQueNaoGeram = false;
    o.AposUltimaPaga = false;

    QElapsedTimer t;
    t.start();
    const QVector<billing::ContratoDoLancamento> linhas =
        billing::SelecionaContratos(billing::MontaQryLancamento(o, hoje));
    billing::TLancamentoGlobal motor;
    motor.LoginLancamento = QStringLiteral("LGP_LANCAMENTO-bench");
    billing::TExecucaoLancamento exec;
    exec.Executa(o, motor, linhas, QDateTime::currentDateTime());
    const double sMotor = t.elapsed() / 1000.0;
    if (!exec.erros().isEmpty())
        std::printf("erros: %lld (primeiro: %s)\n", static_cast<long long>(exec.erros().size()),
                    qPrintable(exec.erros().first().excecao));

    // The same rows again, written raw: the invoices of a block of contracts in one insert, their lines
    // in another, one transaction per block.
    db::Query q(&env.owner);
    q.setSQL(QStringLiteral("select F.idFatura, F.idContrato, F.cdReferencia, cast(F.dtVencimento as date) as d,"
                            "       F.vlFatura from cntFatura F where F.nmLoginLancamento is not null order by F.idFatura"));
    q.open();
    struct Linha { int contrato; QString ref, venc, valor; QStringList servicos, valores; };
    QVector<Linha> faturas;
    QHash<int, int> posicao;
    for (q.first(); !q.eof(); q.next()) {
        posicao.insert(q.field(0).asInteger(), faturas.size());
        faturas.append({q.field(1).asInteger(), q.field(2).asString(), q.field(3).asDate().toString(Qt::ISODate),
                        util::Dinheiro::deVariant(q.field(4).value()).paraSql(), {}, {}});
    }
    q.close();
    q.setSQL(QStringLiteral("select S.idFatura, S.idServico, S.vlServico from cntServicoFatura S"
                            " join cntFatura F on F.idFatura = S.idFatura where F.nmLoginLancamento is not null"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Linha &l = faturas[posicao.value(q.field(0).asInteger())];
        l.servicos << q.field(1).asString();
        l.valores << util::Dinheiro::deVariant(q.field(2).value()).paraSql();
    }
    const int porBloco = 500 * meses;
    t.restart();
    for (int ini = 0; ini < faturas.size(); ini += porBloco) {
        QStringList c, r, d, v;
        const int fim = qMin<int>(faturas.size(), ini + porBloco);
        for (int i = ini; i < fim; ++i) {
            c << QString::number(faturas[i].contrato);
            r << faturas[i].ref;
            d << faturas[i].venc;
            v << faturas[i].valor;
        }
        db::Transaction tr(env.owner);
        db::Query ins(&env.owner);
        ins.setSQL(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                  " idTipoFatura)"
                                  " select x.c, x.r, x.d, x.v, true, 2 from unnest(cast(:c as integer[]),"
                                  " cast(:r as varchar[]), cast(:d as date[]), cast(:v as numeric[])) x(c, r, d, v)"
                                  " returning idFatura"));
        auto arr = [](const QStringList &l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
        ins.bind(QStringLiteral("c"), arr(c));
        ins.bind(QStringLiteral("r"), arr(r));
        ins.bind(QStringLiteral("d"), arr(d));
        ins.bind(QStringLiteral("v"), arr(v));
        ins.open();
        QStringList lf, ls, lv;
        int i = ini;
        for (ins.first(); !ins.eof(); ins.next(), ++i)
            for (int k = 0; k < faturas[i].servicos.size(); ++k) {
                lf << ins.field(0).asString();
                ls << faturas[i].servicos[k];
                lv << faturas[i].valores[k];
            }
        db::Query lin(&env.owner);
        lin.setSQL(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico)"
                                  " select * from unnest(cast(:f as integer[]), cast(:s as integer[]),"
                                  " cast(:v as numeric[]))"));
        lin.bind(QStringLiteral("f"), arr(lf));
        lin.bind(QStringLiteral("s"), arr(ls));
        lin.bind(QStringLiteral("v"), arr(lv));
        lin.execSQL();
        tr.commit();
    }
    const double sBruto = t.elapsed() / 1000.0;

    const double porSegundo = linhas.size() / qMax(sMotor, 0.001);
    const double brutoPorSegundo = linhas.size() / qMax(sBruto, 0.001);
    std::printf("%lld contratos x %d meses x %d serviços: %lld faturas\n", static_cast<long long>(linhas.size()), meses,
                servicos, static_cast<long long>(faturas.size()));
    std::printf("lançamento global: %.2f s, %.0f contratos/s\n", sMotor, porSegundo);
    std::printf("inserção bruta em lotes: %.2f s, %.0f contratos/s\n", sBruto, brutoPorSegundo);
    std::printf("razão lançamento/bruto: %.2f\n", porSegundo / brutoPorSegundo);
    return 0;
}
