// A boleto request replacing a 12-month period for another payer document: every current boleto is
// withdrawn in the save's transaction and the new ones are issued after the commit, at a bank whose web API
// answers each boleto in 200 ms. Prints how long the transaction stayed open beside the total.
//   bench_troca_boletos [meses=12] [atraso do banco em ms=200]
#include "tests/support/BenchEnv.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "banking/Boletos.h"
#include "core/db/Connection.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {

class BancoLento : public banking::RegistroOnline {
public:
    explicit BancoLento(int ms) : m_ms(ms) {}
    int chamadas = 0;
    bool registraItau(const banking::BoletoParaRegistro &, banking::RespostaRegistro &, QString &) override { return false; }
    bool geraFinBoleto(int, const banking::PedidoBoleto &, QString &) override
    {
        ++chamadas;
        QThread::msleep(static_cast<unsigned long>(m_ms));
        return true;
    }
    bool cancelaBoletoBV(int, QString &) override { return true; }

private:
    int m_ms;
};

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int meses = env.arg(1, 12);
    const int atraso = env.arg(2, 200);
    env.owner.exec(QString::fromLatin1(testsupport::kEnderecoDeBench));
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
        "insert into tbgBanco (idBanco, nmBanco) overriding system value values (3, 'Itaú'), (26, 'BMP MONEY PLUS')"
        "  on conflict do nothing;"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
        "  on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idLogradouroCobra,"
        "  nnEnderecoCobra, idBanco, flGeraBoleto) overriding system value"
        "  values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1, '100', 26, true);"));
    env.owner.exec(QStringLiteral(
                       "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                       " select 501, to_char(d, 'MM/YYYY'), d + interval '9 days', 80, 2"
                       "   from generate_series(date_trunc('month', current_date) + interval '1 month',"
                       "                        date_trunc('month', current_date) + make_interval(months => %1), interval '1 month') d;"
                       "insert into itauBoleto (idFatura, nnNossoNumero, vlDocumento, dtVencimento, nmSacado, cdCPFSacado,"
                       "  nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, dtEmissao, flImpresso)"
                       " select idFatura, lpad(idFatura::text, 8, '0'), vlFatura, dtVencimento, 'MARIA DA SILVA', '52998224725',"
                       "  'Rua Principal', '100', 'Centro', 'Russas', localtimestamp, true from cntFatura;")
                       .arg(meses));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("filial"), {107051017, 106020000, 193000004, 103010000});

    BancoLento banco(atraso);
    banking::InstalaRegistroOnline(&banco);
    backoffice::ContextoSolicitacao c;
    c.conn = &env.dm.ADOConnection1;
    c.sessao = Local;
    c.idContrato = 501;
    c.idFilialContrato = 1;
    c.dataServidor = c.dataSolicitacao = QDate::currentDate();
    c.flags.flCarneContrato = true;
    backoffice::DadosSolicitacao d;
    const QDate m1 = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
    d.carne.carne = true;
    d.carne.boleto = true;
    d.carne.refInicial = m1.toString(QStringLiteral("MM/yyyy"));
    d.carne.refFinal = m1.addMonths(meses - 1).toString(QStringLiteral("MM/yyyy"));
    d.carne.cpfCnpjBoleto = QStringLiteral("11144477735");   // another payer: everything is replaced
    d.carne.cepBoleto = QStringLiteral("62900000");

    backoffice::GravadorSolicitacao g(c, d);
    QElapsedTimer total;
    total.start();
    g.setInsert();
    const qint64 transacao = total.elapsed();
    const QStringList falhas = g.ExecutaAposCommit();
    const qint64 tudo = total.elapsed();
    banking::InstalaRegistroOnline(nullptr);
    std::printf("bench_troca_boletos: %d meses, banco %d ms por boleto: transação aberta %lld ms, total %lld ms,"
                " %d boletos emitidos, %lld falhas\n",
                meses, atraso, static_cast<long long>(transacao), static_cast<long long>(tudo), banco.chamadas,
                static_cast<long long>(falhas.size()));
    return falhas.isEmpty() && banco.chamadas == meses ? 0 : 1;
}
