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

#include <QElapsedTimer>
#include <cstdio>

namespace {

// The monthly frame's part: service lines settled, then boleto and debit cancelled.
class Mensalidade : public cashdesk::ParticipanteDaBaixa {
public:
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override
    {
        if (!cashdesk::PosBaixaMensalidade(Local->Sessao(), idFatura, 2, false, 10, QStringLiteral("01/2027"), dtPago,
                                           Erro))
            return false;
        try {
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
    q.open();
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.fieldByName(QStringLiteral("idFatura")).asInteger();
    return ids;
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 100);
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
    Local->idFilialUsuario = 1;
    env.owner.exec(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 910"));

    // Warm-up of both paths, then 3 rounds each on invoices of their own.
    QList<QList<int>> rodadas, rodadasRef;
    for (int r = 0; r < 4; ++r) {
        rodadas << criaFaturas(env.owner, r == 0 ? 10 : n);
        rodadasRef << criaFaturas(env.owner, r == 0 ? 10 : n);
    }
    testsupport::analisa(env.owner, {"cntFatura", "cntServicoFatura", "braBoleto"});

    db::Connection &conexao = *db::mainConnection();
    Mensalidade frame;
    QList<double> baixa, bruto;
    for (int r = 0; r < rodadas.size(); ++r) {
        QList<cashdesk::FaturaMarcada> faturas;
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
        cashdesk::TProcessoDeBaixa p(Local->Sessao(), frame, {}, util::Dinheiro::deDouble(50.0 * faturas.size()));
        p.Baixa(faturas, false);
        const double ms = t.nsecsElapsed() / 1e6 / faturas.size();

        // The same rows written bare: the cash line (raised by each later invoice), the allocation, the
        // invoice, its service lines and the boleto's cancellation, one transaction per invoice.
        t.start();
        int idPagamento = 0;
        for (int id : rodadasRef[r]) {
            db::Transaction tr(conexao);
            db::Query q(&conexao);
            if (idPagamento == 0) {
                q.setSQL(QStringLiteral("insert into finPagamento (dtPagamento, vlPagamento, idUsuario, idTipoPagamento)"
                                        " values (localtimestamp, 50, 910, 1) returning idPagamento"));
                q.open();
                idPagamento = q.fieldByName(QStringLiteral("idPagamento")).asInteger();
            } else {
                q.setSQL(QStringLiteral("update finPagamento set vlPagamento = vlPagamento + 50 where idPagamento = :p"));
                q.bind(QStringLiteral("p"), idPagamento);
                q.execSQL();
            }
            q.setSQL(QStringLiteral("insert into finFaturaPagamento (idFatura, idPagamento, vlPago) values (:f, :p, 50)"));
            q.bind(QStringLiteral("f"), id);
            q.bind(QStringLiteral("p"), idPagamento);
            q.execSQL();
            q.setSQL(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = 50, vlMulta = 0, vlJuros = 0,"
                                    " idPessoaBaixa = 910, idFilialBaixa = 1 where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            q.setSQL(QStringLiteral("update cntServicoFatura set vlPago = vlServico where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            q.setSQL(QStringLiteral("insert into braBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento, idUsuarioMovimento)"
                                    " select idBoleto, '02', localtimestamp, 910 from braBoleto where idFatura = :f"));
            q.bind(QStringLiteral("f"), id);
            q.execSQL();
            tr.commit();
        }
        const double msRef = t.nsecsElapsed() / 1e6 / rodadasRef[r].size();
        if (r == 0)
            continue;
        baixa << ms;
        bruto << msRef;
        std::printf("rodada %d: baixa %.2f ms/fatura, escrita bruta %.2f ms/fatura (%.2fx)\n", r, ms, msRef, ms / msRef);
    }
    {
        db::Query q(&env.owner);
        q.setSQL(QStringLiteral("select count(*) filter (where dtPago is null) as abertas,"
                                " (select count(*) from braBoletoArquivoRemessa where cdMovimento = '02') as cancelados,"
                                " (select count(*) from cntServicoFatura where vlPago is null) as servicos from cntFatura"));
        q.open();
        if (q.fieldByName(QStringLiteral("abertas")).asInteger() != 0
            || q.fieldByName(QStringLiteral("servicos")).asInteger() != 0) {
            std::fprintf(stderr, "bench_baixa: faturas ou serviços ficaram abertos\n");
            return 1;
        }
    }
    const double b = mediana(baixa), ref = mediana(bruto);
    std::printf("baixa de %d faturas: %.2f ms/fatura; escrita bruta das mesmas linhas: %.2f ms/fatura; razão %.2fx"
                " (meta <= 1.5x)\n",
                n, b, ref, b / ref);
    return 0;
}
