// Global launch: contracts launched per second for a year of monthly invoices, in three runs over three
// branches of the same size (each run writes into the rows the runs before it left, none analysed since),
// beside a COPY and a multi-row insert of the first run's invoice and line rows into the same database
// in the same process. The ratio that counts is the slowest run's contracts per second over COPY's.
// Every contract starts with a history of paid monthly invoices (the years before the launch's), analysed.
// Given a bank, a fourth branch's contracts, which generate boletos, are launched after the three runs with
// that bank's boletos, to show the part the boleto dispatcher takes.
//   bench_lancamento_global [contratos=10000] [meses=12] [servicos=3] [historico=24] [banco=0]
#include "tests/support/BenchEnv.h"
#include "billing/lancamento/ExecucaoLancamento.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Also the number of branches without boletos: run k launches branch k + 1. The mean in the boleto
// report adds segundos[0] to segundos[2] by hand, so a different count has to be carried there
// too.
constexpr int kRodadas = 3;

// One invoice held as text, ready to be joined into COPY lines or array literals. servicos and
// valores run in parallel: the same index in both is one service line of the invoice.
struct Linha {
    int id, contrato;
    QString ref, venc, valor;
    QStringList servicos, valores;
};

// The rows of one run, read back in key order.
QVector<Linha> linhasDaRodada(db::Connection &c, const QString &login)
{
    // The login is matched as a prefix, so a search for bench1 would also take in a run named
    // bench10; with three runs the numbers keep to one digit.
    db::Query q(&c);
    q.setSQL(QStringLiteral("select F.idFatura, F.idContrato, F.cdReferencia, cast(F.dtVencimento as date) as d,"
                            "       F.vlFatura from cntFatura F where F.nmLoginLancamento like :l order by F.idFatura"));
    q.bind(QStringLiteral("l"), login + QLatin1Char('%'));
    q.open();
    QVector<Linha> out;
    QHash<int, int> posicao;
    for (q.first(); !q.eof(); q.next()) {
        // The index is noted before the append, while out.size() is still the position the new row
        // will take.
        posicao.insert(q.field(0).asInteger(), out.size());
        out.append({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString(),
                    q.field(3).asDate().toString(Qt::ISODate), util::Dinheiro::deVariant(q.field(4).value()).paraSql(), {},
                    {}});
    }
    q.close();
    // The service lines come in no set order and find their invoice through posicao. The filter is
    // the same as in the first query, so each line's invoice is already in the map; an unknown key
    // would give value() its default of 0 and land on the first invoice.
    q.setSQL(QStringLiteral("select S.idFatura, S.idServico, S.vlServico from cntServicoFatura S"
                            " join cntFatura F on F.idFatura = S.idFatura where F.nmLoginLancamento like :l"));
    q.bind(QStringLiteral("l"), login + QLatin1Char('%'));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Linha &l = out[posicao.value(q.field(0).asInteger())];
        l.servicos << q.field(1).asString();
        l.valores << util::Dinheiro::deVariant(q.field(2).value()).paraSql();
    }
    return out;
}

// A libpq connection of the owner for COPY, which the data layer does not speak.
class Copia {
public:
    explicit Copia(const db::ConnectionParams &p)
    {
        // The byte arrays are named locals because the pointer array below points into them, and
        // they have to live until PQconnectdbParams returns. Both arrays end in nullptr, which is
        // how libpq finds their length. No password is passed, so libpq looks for one in its own
        // sources, such as the environment or the password file.
        const QByteArray host = p.host.toUtf8(), porta = QByteArray::number(p.port), base = p.database.toUtf8(),
                         usuario = p.user.toUtf8();
        const char *chaves[] = {"host", "port", "dbname", "user", nullptr};
        const char *valores[] = {host.constData(), porta.constData(), base.constData(), usuario.constData(), nullptr};
        m_c = PQconnectdbParams(chaves, valores, 0);
        if (PQstatus(m_c) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_c));
    }
    ~Copia() { PQfinish(m_c); }
    void exec(const char *sql)
    {
        PGresult *r = PQexec(m_c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // The result can be released before the check, since the error text is read from the
        // connection and not from the result.
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_c));
    }
    // COPY ... FROM STDIN of text rows (tab-separated, one per line).
    void copia(const char *sql, const QByteArray &dados)
    {
        // The server first answers PGRES_COPY_IN, and data may be sent only after that. The whole
        // buffer goes in one call, and PQputCopyEnd with a null message ends the copy normally
        // instead of making it fail.
        PGresult *r = PQexec(m_c, sql);
        const bool entrou = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!entrou || PQputCopyData(m_c, dados.constData(), dados.size()) != 1 || PQputCopyEnd(m_c, nullptr) != 1)
            throw std::runtime_error(PQerrorMessage(m_c));
        bool ok = true;
        // A bad row or broken constraint shows up here, after the data was accepted for sending.
        // The loop reads until PQgetResult gives null even after a failure, because the connection
        // takes no new command before that.
        while (PGresult *f = PQgetResult(m_c)) {
            ok = ok && PQresultStatus(f) == PGRES_COMMAND_OK;
            PQclear(f);
        }
        if (!ok)
            throw std::runtime_error(PQerrorMessage(m_c));
    }

private:
    PGconn *m_c = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = qMax(1, env.arg(1, 10000));
    // At most twelve, because the launch begins in January and RefFim is built from this number as
    // a month of the same year.
    const int meses = qBound(1, env.arg(2, 12), 12);
    const int servicos = qBound(1, env.arg(3, 3), 20);
    // Months of paid invoices before January of next year. With 24 and a current year of 2026 the
    // series goes from 01/2025 to 12/2026; with 0 its start lies after its end and no history is
    // written.
    const int historico = qMax(0, env.arg(4, 24));
    const int banco = qMax(0, env.arg(5, 0));
    // The boleto branch takes the last number, 4 beside three runs, so this value serves both as
    // the count of branches and as that branch's key.
    const int filiais = kRodadas + (banco > 0 ? 1 : 0);
    const QDate hoje = QDate::currentDate();

    // Contracts generated set-wise: three (or four) branches of n natural persons each, every contract with
    // the services.
    env.owner.exec(QStringLiteral(
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
        "  values (1, 'FUNERÁRIA');"
        "insert into tbgFilial (idFilial, nmFilial, idRamoDeAtividade) overriding system value"
        "  select k, 'Filial ' || k, 1 from generate_series(1, %3) k;"
        "insert into cntServico (dsServico, vlServico, vlServicoNovo, flQuorvane)"
        " select 'Serviço ' || g, 20 + g, 22 + g, true from generate_series(1, %1) g;"
        "insert into tbgPessoa (nmPessoa, flPessoaFisica) select 'Cliente ' || g, true from generate_series(1, %2 * %3) g;"
        "insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, ddVencimento, idStatus)"
        " select 500000 + row_number() over (order by P.idPessoa), P.idPessoa, 1 + (P.idPessoa - 1) % %3,"
        "        timestamp '2020-01-15', 1 + P.idPessoa % 28, null"
        "   from tbgPessoa P where P.nmPessoa like 'Cliente %%';"
        "insert into cntServicoContrato (idContrato, idServico)"
        " select C.idContrato, S.idServico from cntContrato C cross join cntServico S;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, flPlano, idTipoFatura)"
        " select C.idContrato, to_char(m, 'MM/YYYY'), m + interval '9 days', m + interval '8 days', 70, 70, true, 2"
        "   from cntContrato C cross join generate_series(make_date(%5, 1, 1) - interval '1 month' * %4,"
        "                                                 make_date(%5, 1, 1) - interval '1 month', interval '1 month') m;"
        "analyze;")
                       .arg(servicos)
                       .arg(n)
                       .arg(filiais)
                       .arg(historico)
                       .arg(hoje.year() + 1));
    // This has to follow the insert of the contracts, as it updates rows already there. It touches
    // the last branch's contracts and people, leaving those of the three timed runs as they were,
    // and analyses again after the updates.
    if (banco > 0)
        // The boleto branch's contracts generate boletos at an address; the bank's parameters.
        env.owner.exec(QString::fromUtf8(testsupport::kEnderecoDeBench) + QStringLiteral(
            "update cntContrato set flGeraBoleto = true, idLogradouroCobra = 1, nnEnderecoCobra = '100' where idFilial = %1;"
            "update tbgPessoa set cdCPF = '52998224725' where idPessoa in (select idPessoa from cntContrato where idFilial = %1);"
            "insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value"
            "  values (9110, 'PIX SAFRA', true), (9054, 'ITAU ONLINE', false);"
            "insert into cntParametro (nmParametro, vlTexto)"
            " select 'BOLETO ADM ' || b || ' - ' || i, v"
            "   from unnest(array['BRADESCO', 'ITAU', 'BB', 'SANTANDER', 'GRAFENO', 'SAFRA', 'SOFISA', 'C6']) b,"
            "        (values ('Cód. Agência', '1234'), ('Conta do Cedente', '12345-6'), ('Carteira', '109'),"
            "                ('Convênio', '7654321'), ('Cedente', 'Plano Demonstração'), ('Instrucoes1', 'Não receber'),"
            "                ('Host PIX', 'pix.bancosafra.x')) p(i, v);"
            "analyze")
                           .arg(filiais));
    testsupport::entraComo(env.owner, 9, QStringLiteral("LANCAMENTO"), {106020000, 192800001});

    billing::OpcoesLancamento o;
    // The period lies wholly in next year, after the paid history, so the launched months do not
    // overlap it. With meses = 3 and a current year of 2026 it goes from 01/2027 to 03/2027.
    o.RefIni = QStringLiteral("01/%1").arg(hoje.year() + 1);
    o.RefFim = QStringLiteral("%1/%2").arg(meses, 2, 10, QLatin1Char('0')).arg(hoje.year() + 1);
    o.RefPaga = QStringLiteral("01/2020");                      // the adhesion month counts as paid
    o.BancoPadrao = true;
    o.LancarBoletosContratosQueNaoGeram = false;
    o.AposUltimaPaga = false;

    // Three runs, one branch each: selection and launch timed together.
    double segundos[kRodadas];
    qint64 contratos[kRodadas];
    // The options are shared and just the branch changes, while the engine and the executor are
    // built anew, so no run starts with objects used by another.
    for (int k = 0; k < kRodadas; ++k) {
        o.Filiais = {k + 1};
        QElapsedTimer t;
        t.start();
        const QVector<billing::ContratoDoLancamento> linhas =
            billing::SelecionaContratos(billing::MontaQryLancamento(o, hoje));
        billing::TLancamentoGlobal motor;
        // The run's number in the login is what later lets linhasDaRodada pick out the invoices of
        // the first run.
        motor.LoginLancamento = QStringLiteral("LGP_LANCAMENTO-bench%1").arg(k + 1);
        billing::TExecucaoLancamento exec;
        exec.Executa(o, motor, linhas, QDateTime::currentDateTime());
        // The clock is read before the errors are printed, so console output stays out of the
        // time.
        segundos[k] = t.nsecsElapsed() / 1e9;
        // Counts the contracts selected, including those whose launch ended in an error; the
        // errors are reported apart and do not stop the benchmark.
        contratos[k] = linhas.size();
        if (!exec.erros().isEmpty())
            std::printf("run %d errors: %lld (first: %s)\n", k + 1, static_cast<long long>(exec.erros().size()),
                        qPrintable(exec.erros().first().excecao));
    }

    // The boleto branch, launched with its boletos.
    double sBoletos = 0;
    qint64 contratosBoletos = 0;
    int boletos = 0, gravados = 0;
    if (banco > 0) {
        // Same steps as a timed run, with the bank set on the engine, so that the difference in
        // time can be put down to the boletos.
        o.Filiais = {filiais};
        QElapsedTimer t;
        t.start();
        const QVector<billing::ContratoDoLancamento> linhas =
            billing::SelecionaContratos(billing::MontaQryLancamento(o, hoje));
        billing::TLancamentoGlobal motor;
        motor.LoginLancamento = QStringLiteral("LGP_LANCAMENTO-boletos");
        motor.idBancoPadraoBoleto = banco;
        billing::TExecucaoLancamento exec;
        exec.Executa(o, motor, linhas, QDateTime::currentDateTime());
        sBoletos = t.nsecsElapsed() / 1e9;
        contratosBoletos = linhas.size();
        boletos = motor.boletosPedidos();
        // The bank's boleto rows, counted in its table (named by the server).
        gravados = env.owner
                       .run(QStringLiteral("select cast(cast((xpath('/row/n/text()', query_to_xml(format("
                                           "'select count(*) as n from %I', fnTabelaBoletoExigida($1)), false, true,"
                                           " '')))[1] as text) as integer)"),
                            {banco})
                       .rows[0][0]
                       .toInt();
        if (!exec.erros().isEmpty())
            std::printf("boleto run errors: %lld (first: %s)\n", static_cast<long long>(exec.erros().size()),
                        qPrintable(exec.erros().first().excecao));
    }

    // The first run's rows again, written raw: COPY of the invoices (keys taken ahead from the sequence)
    // and of their lines, in one transaction.
    const QVector<Linha> faturas = linhasDaRodada(env.owner, QStringLiteral("LGP_LANCAMENTO-bench1"));
    // Reserves a run of keys in one statement. If nextval gives 100 and there are 30 invoices,
    // setval moves the sequence to 130 and returns 130, and 130 - 30 + 1 makes 101 the first key.
    // The rows take 101 to 130, the next nextval gives 131, and 100 stays unused.
    const int primeiro = env.owner
                             .run(QStringLiteral("select setval(pg_get_serial_sequence('cntfatura', 'idfatura'),"
                                                 " nextval(pg_get_serial_sequence('cntfatura', 'idfatura')) + $1) - $1 + 1"),
                                  {static_cast<int>(faturas.size())})
                             .rows[0][0]
                             .toInt();
    QByteArray copiaFaturas, copiaLinhas;
    for (int i = 0; i < faturas.size(); ++i) {
        const Linha &f = faturas[i];
        // Since the key is worked out here, the service lines can be written in the same pass,
        // before the invoice exists on the server.
        const QByteArray id = QByteArray::number(primeiro + i);
        // The fields follow the column list of the COPY below, ending in true for flPlano and 2
        // for idTipoFatura. Nothing is escaped, which holds for numbers, dates and references
        // because they contain no tab, line break or backslash.
        copiaFaturas += id + '\t' + QByteArray::number(f.contrato) + '\t' + f.ref.toUtf8() + '\t' + f.venc.toUtf8() + '\t'
                        + f.valor.toUtf8() + "\tt\t2\n";
        for (int k = 0; k < f.servicos.size(); ++k)
            copiaLinhas += id + '\t' + f.servicos[k].toUtf8() + '\t' + f.valores[k].toUtf8() + '\n';
    }
    // Connecting, reserving keys and building the text all happen before the clock starts, so the
    // COPY time covers just begin, the two copies and commit.
    Copia copia(env.database.ownerParams());
    QElapsedTimer t;
    t.start();
    copia.exec("begin");
    copia.copia("copy cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
                " from stdin",
                copiaFaturas);
    copia.copia("copy cntServicoFatura (idFatura, idServico, vlServico) from stdin", copiaLinhas);
    copia.exec("commit");
    const double sCopia = t.nsecsElapsed() / 1e9;

    // The same rows once more as multi-row inserts: a block of contracts' invoices in one insert, their
    // lines in another, one transaction per block.
    auto arr = [](const QStringList &l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
    // The block is counted in invoices: 500 contracts of 12 months make 6000, so 120000 invoices
    // take 20 blocks. The cut goes by position in the list, and the last block may be shorter.
    const int porBloco = 500 * meses;
    // Unlike the COPY, this time includes building the arrays, which happens inside the loop.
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
        // Both inserts of the block use this connection, so the invoices and their lines are
        // committed together.
        db::Transaction tr(env.owner);
        db::Query ins(&env.owner);
        ins.setSQL(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                  " idTipoFatura)"
                                  " select x.c, x.r, x.d, x.v, true, 2 from unnest(cast(:c as integer[]),"
                                  " cast(:r as varchar[]), cast(:d as date[]), cast(:v as numeric[])) x(c, r, d, v)"
                                  " returning idFatura"));
        ins.bind(QStringLiteral("c"), arr(c));
        ins.bind(QStringLiteral("r"), arr(r));
        ins.bind(QStringLiteral("d"), arr(d));
        ins.bind(QStringLiteral("v"), arr(v));
        // Opened as a query, not just executed, because the new keys come back as rows through
        // returning.
        ins.open();
        QStringList lf, ls, lv;
        // Moves in step with the returned rows, pairing the first key with invoice ini, the second
        // with ini + 1 and so on. This relies on the keys coming back in the order of the arrays
        // sent.
        int i = ini;
        for (ins.first(); !ins.eof(); ins.next(), ++i)
            for (int k = 0; k < faturas[i].servicos.size(); ++k) {
                // The key is repeated for each service, so an invoice with three services adds
                // three entries. The three lists must stay equal in length, as unnest fills a
                // shorter array with nulls.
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
        // The commit falls inside the timed stretch, as it does for the COPY.
        tr.commit();
    }
    const double sInsert = t.nsecsElapsed() / 1e9;

    std::printf("%lld contracts in the first run x %d months x %d services: %lld invoices\n",
                static_cast<long long>(contratos[0]), meses, servicos, static_cast<long long>(faturas.size()));
    // Ratios of contracts per second: a run's over COPY's (or the multi-row INSERT's).
    const double porSegundoCopia = contratos[0] / qMax(sCopia, 1e-6), porSegundoInsert = contratos[0] / qMax(sInsert, 1e-6);
    double pior = 0;
    for (int k = 0; k < kRodadas; ++k) {
        // The floor of a microsecond keeps a time of zero from dividing. As an example, 10000
        // contracts in 4 s are 2500 per second; if COPY took 2 s, its rate is 5000 and the ratio
        // is 0.50.
        const double porSegundo = contratos[k] / qMax(segundos[k], 1e-6);
        // The first run seeds the minimum, since the initial 0 would otherwise win over any rate.
        pior = k == 0 ? porSegundo : qMin(pior, porSegundo);
        std::printf("launch run %d: %lld contracts, %.3f s, %.0f contracts/s | ratio to COPY %.2f\n", k + 1,
                    static_cast<long long>(contratos[k]), segundos[k], porSegundo, porSegundo / porSegundoCopia);
    }
    std::printf("COPY of the first run's rows: %.3f s, %.0f contracts/s\n", sCopia, porSegundoCopia);
    std::printf("multi-row INSERT of the same rows: %.3f s, %.0f contracts/s\n", sInsert, porSegundoInsert);
    std::printf("slowest run / COPY: %.2f (goal >= 0.5); slowest run / multi-row INSERT: %.2f\n", pior / porSegundoCopia,
                pior / porSegundoInsert);
    if (banco > 0) {
        // The branches have the same size, so the mean of the plain runs stands for this run
        // without its boletos. At 6 s against a mean of 4 s, the boletos take 2 s, or 33% of the
        // run; a run faster than the mean gives a negative share.
        const double media = (segundos[0] + segundos[1] + segundos[2]) / kRodadas;
        std::printf("launch with boletos of bank %d: %lld contracts, %d boletos asked, %d written, %.3f s, %.0f contracts/s;"
                    " beyond the runs without boletos (mean %.3f s): %.3f s = %.0f%% of this run\n",
                    banco, static_cast<long long>(contratosBoletos), boletos, gravados, sBoletos,
                    contratosBoletos / qMax(sBoletos, 1e-6), media, sBoletos - media,
                    100.0 * (sBoletos - media) / qMax(sBoletos, 1e-6));
    }
    // Launch errors and a ratio under the goal do not change the exit code; they have to be read
    // in the output.
    return 0;
}
