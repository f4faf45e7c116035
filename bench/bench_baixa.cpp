// The desk settlement of a client's monthly invoices: each invoice with three service lines and a printed
// boleto, settled in cash as the monthly frame does it (allocation, settle, service lines, boleto and
// debit cancelled), beside the bare writes of the same rows, one transaction per invoice. Prints the
// milliseconds per invoice of each (median of 3 rounds) and their ratio.
//   bench_baixa [faturas por rodada=100]
#include "tests/support/BenchEnv.h"
#include "cashdesk/baixa/BaixaMensalidade.h"
#include "cashdesk/baixa/ProcessoDeBaixa.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

namespace {

// The monthly frame's part: service lines settled, then boleto and debit cancelled.
class Mensalidade : public cashdesk::ParticipanteDaBaixa {
public:
    // Reports failure by returning false with Erro filled, whichever step fails. The service lines
    // go first, and the boleto is left alone when they fail. The reference passed here must stay
    // the one criaFaturas writes.
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override
    {
        if (!cashdesk::PosBaixaMensalidade(Local->Sessao(), idFatura, 2, false, 10, QStringLiteral("01/2027"), dtPago,
                                           Erro))
            return false;
        try {
            // This call reports its failure by exception, so it is turned into the false and Erro
            // pair the settlement expects from a participant.
            cashdesk::CancelaBoletoDebito(Local->Sessao(), idFatura, false);
        } catch (const std::exception &e) {
            Erro = QString::fromUtf8(e.what());
            return false;
        }
        return true;
    }
};

// `n` open invoices of contract 10 with their service lines and printed Bradesco boletos; their keys.
QList<int> criaFaturas(db::Connection &dono, int n)
{
    // One statement makes the invoices, their lines and their boletos. PostgreSQL runs the inserts
    // s and b to completion even though the final select reads just f. The three lines are 30 + 10
    // + 10 = 50, equal to vlFatura and to the boleto, so a payment of 50 settles an invoice
    // exactly.
    db::Query q(&dono);
    q.setSQL(QStringLiteral(
        "with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
        "           select 10, '01/2027', '2027-01-10', 50, true, 2 from generate_series(1, :n) returning idFatura),"
        " s as (insert into cntServicoFatura (idFatura, idServico, vlServico)"
        "       select f.idFatura, g, case g when 1 then 30 else 10 end from f cross join generate_series(1, 3) g),"
        " b as (insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao)"
        "       select f.idFatura, 50, '2027-01-10', f.idFatura::text, true, now() from f)"
        "select idFatura from f order by idFatura"));
    q.bind(QStringLiteral("n"), n);
    // Opened rather than executed, because the statement ends in a select that hands back the new
    // keys.
    q.open();
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.fieldByName(QStringLiteral("idFatura")).asInteger();
    return ids;
}

// The boleto of each invoice.
QHash<int, int> boletos(db::Connection &dono)
{
    // Read once before the timed rounds, so the procedure path has its boleto keys at hand and
    // pays for no lookup. The hash holds one boleto per invoice, which is what criaFaturas makes;
    // a second one would replace the first.
    db::Query q(&dono);
    q.setSQL(QStringLiteral("select idFatura, idBoleto from braBoleto"));
    q.open();
    QHash<int, int> r;
    for (q.first(); !q.eof(); q.next())
        r.insert(q.fieldByName(QStringLiteral("idFatura")).asInteger(), q.fieldByName(QStringLiteral("idBoleto")).asInteger());
    return r;
}

// Sorts its own copy, so the caller's list keeps the order of the rounds. The list must not be
// empty. Three values give index 1, the middle one; an even count gives the upper of the two
// middle values.
double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

// Runs three ways of settling like invoices, one after another in each round: the program's
// process, the stored procedures alone, and plain SQL. An invoice can be settled just once, so
// each way has its own set in each round. The medians are compared at the end, after a check that
// nothing stayed open.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 100);
    // The fixed keys are used again further down: contract 10 and invoice type 2 by criaFaturas,
    // services 1 to 3 by its lines, bank 2 by the boleto's cancellation. The service prices match
    // the 30, 10 and 10 of the lines.
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
        "insert into tbgBanco (idBanco, nmBanco) overriding system value values (2, 'BRADESCO') on conflict do nothing;"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
        "  on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (500, 'MARIA', true);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAssinaturaContrato)"
        "  overriding system value values (10, 1000, 500, 1, 1, '2020-01-01');"
        "insert into cntServico (idServico, dsServico, vlServico, flGeraDesconto) overriding system value values"
        "  (1, 'PLANO', 30, false), (2, 'FUNERAL', 10, false), (3, 'SAUDE', 10, false);"));
    testsupport::entraComo(env.owner, 910, QStringLiteral("CAIXA1"), {103010000});
    // The cashier's branch is set in both places, here in the session and below in his user row,
    // so that code reading either one finds branch 1.
    Local->idFilialUsuario = 1;
    env.owner.exec(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 910"));

    // Warm-up of both paths, then 3 rounds each on invoices of their own.
    QList<QList<int>> rodadas, rodadasProc, rodadasRef;
    // Everything is created before the first measurement, so no round pays for inserts of test
    // data. Round 0 has 10 invoices per path and the other three have n: with n = 100 that makes 3
    // * (10 + 300) = 930 invoices.
    for (int r = 0; r < 4; ++r) {
        rodadas << criaFaturas(env.owner, r == 0 ? 10 : n);
        rodadasProc << criaFaturas(env.owner, r == 0 ? 10 : n);
        rodadasRef << criaFaturas(env.owner, r == 0 ? 10 : n);
    }
    // Must come after the loop above, since it has to hold the boletos of all rounds.
    const QHash<int, int> boletoDa = boletos(env.owner);
    // The tables have just been filled in bulk; fresh statistics let the planner choose by their
    // real size in all three paths.
    testsupport::analisa(env.owner, {"cntFatura", "cntServicoFatura", "braBoleto"});

    db::Connection &conexao = env.owner;   // the bare writes need the tables themselves
    Mensalidade frame;
    QList<double> baixa, procs, bruto;
    for (int r = 0; r < rodadas.size(); ++r) {
        QList<cashdesk::FaturaMarcada> faturas;
        // The list the process takes is put together before the clock starts, with the same values
        // criaFaturas stored.
        for (int id : rodadas[r]) {
            cashdesk::FaturaMarcada f;
            f.idFatura = id;
            f.cdReferencia = QStringLiteral("01/2027");
            f.dtVencimento = QDate(2027, 1, 10);
            f.vlFatura = util::Dinheiro::deDouble(50);
            f.idTipoFatura = 2;
            faturas << f;
        }
        QElapsedTimer t;
        t.start();
        // The amount tendered equals the sum of the round's invoices, 50 * 100 = 5000 for a full
        // round, so the cash covers them with nothing left over. Building the process object
        // counts as part of the settlement's time.
        cashdesk::TProcessoDeBaixa p(Local->Sessao(), frame, {}, util::Dinheiro::deDouble(50.0 * faturas.size()));
        // One call settles the whole round, and the time is then divided by the number of
        // invoices. Whether the invoices were really settled is tested once, by the count after
        // the rounds.
        p.Baixa(faturas, false);
        const double ms = t.nsecsElapsed() / 1e6 / faturas.size();

        // The same rows written by their procedures, one call per row and nothing read: the cash line,
        // the allocation, the settle, each service line and the boleto's cancellation.
        t.start();
        {
            using A = db::ArgProc;
            // The server's time is read once per round and shared by the payment and the invoices.
            // This read is inside the measured stretch.
            const QDateTime agora = Local->Sessao().DataServidor();
            int idLinha = 0;
            for (int id : rodadasProc[r]) {
                // A transaction per invoice puts the cost of one commit in each invoice's time,
                // the same as in the plain SQL path below.
                db::Transaction tr(*db::mainConnection());
                // Zero means the round has no cash line yet. The first invoice inserts it with 50
                // and keeps the key from the output parameter; the later ones add 50 to that line.
                // After 100 invoices it stands at 50 + 99 * 50 = 5000.
                if (idLinha == 0) {
                    idLinha = db::executaProc(QStringLiteral("SPIfinPagamento"),
                                              {{QStringLiteral("idPagamento"), QVariant(), db::ParamDir::Out},
                                               {QStringLiteral("dtPagamento"), agora}, {QStringLiteral("vlPagamento"), 50},
                                               {QStringLiteral("idUsuario"), 910}, {QStringLiteral("idTipoPagamento"), 1},
                                               {QStringLiteral("dsPagamento"), QVariant()},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}})
                                  .value(QStringLiteral("idPagamento")).toInt();
                } else {
                    db::executaProc(QStringLiteral("SPUfinPagamento_Acrescimo"),
                                    {A{QStringLiteral("idPagamento"), idLinha}, A{QStringLiteral("vlAcrescimo"), 50},
                                     A{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                }
                // Ties the invoice to the cash line, so it has to follow the branch above, where
                // idLinha gets its key.
                db::executaProc(QStringLiteral("SPIfinFaturaPagamento"),
                                {{QStringLiteral("idFaturaPagamento"), QVariant(), db::ParamDir::InOut},
                                 {QStringLiteral("idFatura"), id}, {QStringLiteral("idPagamento"), idLinha},
                                 {QStringLiteral("vlPago"), 50}, {QStringLiteral("idEstorno"), QVariant()},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                // Marks the invoice paid in full with no fine, interest or discount, as the plain
                // update below does, so both paths leave the same amounts.
                db::executaProc(QStringLiteral("SPUcntFatura_BaixaUnificada"),
                                {{QStringLiteral("idFatura"), id}, {QStringLiteral("nmLoginConectado"), QStringLiteral("CAIXA1")},
                                 {QStringLiteral("idFilial"), 1}, {QStringLiteral("idUsuario"), 910},
                                 {QStringLiteral("vlPago"), 50}, {QStringLiteral("dtPago"), agora},
                                 {QStringLiteral("vlMulta"), 0}, {QStringLiteral("vlJuros"), 0}, {QStringLiteral("vlDesconto"), 0},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                // The amounts repeat what criaFaturas stored, 30 for service 1 and 10 for the
                // other two. This path makes three calls where the plain SQL path needs one
                // update.
                for (int servico = 1; servico <= 3; ++servico)
                    db::executaProc(QStringLiteral("SPUcntServicoFatura"),
                                    {{QStringLiteral("idFatura"), id}, {QStringLiteral("idServico"), servico},
                                     {QStringLiteral("vlServico"), servico == 1 ? 30 : 10},
                                     {QStringLiteral("vlPago"), servico == 1 ? 30 : 10},
                                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                // Movement 02 is the code the plain SQL path inserts too. The boleto comes from
                // the map read before the rounds; an invoice missing from it would give key 0.
                db::executaProc(QStringLiteral("SPI_BoletoArquivoRemessa"),
                                {{QStringLiteral("idBanco"), 2}, {QStringLiteral("idContaBancaria"), 0},
                                 {QStringLiteral("idBoleto"), boletoDa.value(id)}, {QStringLiteral("idArquivoRemessa"), QVariant()},
                                 {QStringLiteral("cdMovimento"), QStringLiteral("02")}});
                tr.commit();
            }
        }
        // Divided by the size of this round's own list, which is 10 in the warm-up and n
        // afterwards.
        const double msProc = t.nsecsElapsed() / 1e6 / rodadasProc[r].size();

        // The same rows written bare: the cash line (raised by each later invoice), the allocation, the
        // invoice, its service lines and the boleto's cancellation, one transaction per invoice.
        t.start();
        // Plays the part idLinha has in the procedure path: zero until the round's first invoice
        // creates the cash line. It starts again at zero each round, so no round adds to the line
        // of another.
        int idPagamento = 0;
        for (int id : rodadasRef[r]) {
            db::Transaction tr(conexao);
            db::Query q(&conexao);
            if (idPagamento == 0) {
                q.setSQL(QStringLiteral("insert into finPagamento (dtPagamento, vlPagamento, idUsuario, idTipoPagamento)"
                                        " values (localtimestamp, 50, 910, 1) returning idPagamento"));
                // Opened, not executed, because the insert returns the new key, which the
                // following turns need.
                q.open();
                idPagamento = q.fieldByName(QStringLiteral("idPagamento")).asInteger();
            } else {
                // The sum is raised in the database from its stored value, so nothing has to be
                // read back first.
                q.setSQL(QStringLiteral("update finPagamento set vlPagamento = vlPagamento + 50 where idPagamento = :p"));
                q.bind(QStringLiteral("p"), idPagamento);
                q.execSQL();
            }
            q.setSQL(QStringLiteral("insert into finFaturaPagamento (idFatura, idPagamento, vlPago) values (:f, :p, 50)"));
            q.bind(QStringLiteral("f"), id);
            q.bind(QStringLiteral("p"), idPagamento);
            q.execSQL();
            // The payment time is taken by the server inside the statement, so unlike the other
            // two paths this one needs no separate read of the clock.
            q.setSQL(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = 50, vlMulta = 0, vlJuros = 0,"
                                    " idPessoaBaixa = 910, idFilialBaixa = 1 where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            // Paying each line its own price settles the three at once, and their sum is the 50 of
            // the invoice.
            q.setSQL(QStringLiteral("update cntServicoFatura set vlPago = vlServico where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            // The boleto is found by its invoice within the insert itself, so the map is not
            // needed here.
            q.setSQL(QStringLiteral("insert into braBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento, idUsuarioMovimento)"
                                    " select idBoleto, '02', localtimestamp, 910 from braBoleto where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            tr.commit();
        }
        const double msRef = t.nsecsElapsed() / 1e6 / rodadasRef[r].size();
        // Round 0 runs all three paths in full, so connections, plans and caches are warm, but its
        // times are dropped. The medians therefore rest on three values each.
        if (r == 0)
            continue;
        baixa << ms;
        procs << msProc;
        bruto << msRef;
        // The ratios put the process over the other path: 6 ms against 4 ms prints 1.50x, and
        // above 1 means the process is slower.
        std::printf("rodada %d: baixa %.2f ms/fatura; escrita pelos procedimentos %.2f (%.2fx); SQL puro %.2f (%.2fx)\n", r,
                    ms, msProc, ms / msProc, msRef, ms / msRef);
    }
    {
        // The counts run over the whole tables, so one query covers the three paths and the
        // warm-up together.
        db::Query q(&env.owner);
        q.setSQL(QStringLiteral("select count(*) filter (where dtPago is null) as abertas,"
                                " (select count(*) from braBoletoArquivoRemessa where cdMovimento = '02') as cancelados,"
                                " (select count(*) from cntServicoFatura where vlPago is null) as servicos from cntFatura"));
        q.open();
        // A path that skipped its work would look fast. Any invoice without a payment date, or
        // service line without a paid amount, ends the program with code 1 before the final
        // figures are printed.
        if (q.fieldByName(QStringLiteral("abertas")).asInteger() != 0
            || q.fieldByName(QStringLiteral("servicos")).asInteger() != 0) {
            std::fprintf(stderr, "bench_baixa: faturas ou serviços ficaram abertos\n");
            return 1;
        }
    }
    // The final ratios are taken between medians, not as a median of the rounds' ratios, so they
    // can differ from each line printed above. Missing the goal does not change the exit code.
    const double b = mediana(baixa), proc = mediana(procs), ref = mediana(bruto);
    std::printf("baixa de %d faturas: %.2f ms/fatura; escrita das mesmas linhas pelos procedimentos: %.2f ms/fatura,"
                " razão %.2fx (meta <= 1.5x); em SQL puro: %.2f ms/fatura, razão %.2fx\n",
                n, b, proc, b / proc, ref, b / ref);
    return 0;
}
