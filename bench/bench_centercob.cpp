// Collection agency files: N pending changes grouped into a remittance file and written (records per
// second) beside a raw read of the same rows plus writing the same bytes; then an N-line instalment return
// recorded and settled in its one call (lines per second, and how long the invoices stay locked, as a second
// connection sees it: an invoice it cannot lock for an update) beside a raw insert of the same detail rows
// and update of the same invoices with the same columns the settlement writes (who settled it, the user's key
// checked as the program's is, and when), both starting from the same invoices (unpaid, vacuumed after an
// update). Prints the ratios (raw time over the program's) and the peak memory.
//   bench_centercob [linhas=10000]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"
#include "integrations/centercob/Centercob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <thread>

namespace {

// From another connection, how long an invoice stays locked against an update while `corre` holds: tries
// the lock every millisecond (and lets it go at once); the span from the first refusal to the last.
class SondaDeTrava {
public:
    SondaDeTrava(const db::ConnectionParams &p, int idFatura)
    {
        const QByteArray host = p.host.toUtf8(), porta = QByteArray::number(p.port), base = p.database.toUtf8(),
                         usuario = p.user.toUtf8(), senha = p.password.toUtf8();
        const char *chaves[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char *valores[] = {host.constData(), porta.constData(), base.constData(), usuario.constData(),
                                 senha.isEmpty() ? nullptr : senha.constData(), nullptr};
        m_conn = PQconnectdbParams(chaves, valores, 0);
        const QByteArray sql = "begin; set local lock_timeout = 0; select 1 from cntFatura where idFatura = "
                               + QByteArray::number(idFatura) + " for no key update nowait";
        m_thread = std::thread([this, sql] {
            const auto inicio = std::chrono::steady_clock::now();
            while (m_corre.load()) {
                PGresult *r = PQexec(m_conn, sql.constData());
                const bool travada = PQresultStatus(r) != PGRES_TUPLES_OK;
                PQclear(r);
                PQclear(PQexec(m_conn, "rollback"));
                const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
                if (travada) {
                    if (m_primeira < 0)
                        m_primeira = t;
                    m_ultima = t;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // Seconds the invoice was seen locked (0: never).
    double para()
    {
        m_corre = false;
        m_thread.join();
        PQfinish(m_conn);
        return m_primeira < 0 ? 0.0 : m_ultima - m_primeira;
    }
private:
    PGconn *m_conn = nullptr;
    std::atomic<bool> m_corre{true};
    double m_primeira = -1, m_ultima = -1;
    std::thread m_thread;
};

using testsupport::recomecaPico;

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = qMax(10, env.arg(1, 10000));
    env.owner.exec(QString::fromLatin1(testsupport::kEnderecoDeBench));
    env.owner.exec(QStringLiteral(
        "insert into tbgPessoa (nmPessoa, flPessoaFisica) select 'Cliente ' || g, true from generate_series(1, %1) g;"
        "insert into cntContrato (cdContrato, idPessoa, dtAdesao, idLogradouroReside, nnEnderecoReside)"
        " select 100000 + P.idPessoa, P.idPessoa, '2020-01-01', 1, '10' from tbgPessoa P;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
        " select C.idContrato, '03/2024', date '2024-03-10', 59.90 from cntContrato C;"
        "insert into cntCobranca (idContrato, cdTipoCobranca, nnUnidadeConsumidora, dtFaturamento, dtVencimento,"
        " nmTitularConta, nmFantasia, cdCPFCNPJTitular, dsEndereco, nnEndereco, nmBairro, nmCidade, cdUF, cdCEP,"
        " cdConcessionaria, dtVencimentoPrimeira, vlParcela, nnAutorizacao, nnCliente)"
        " select C.idContrato, 'E', '12345' || C.idContrato, '2024-03-01', '2024-03-20', 'CLIENTE ' || C.idContrato,"
        " 'CLIENTE ' || C.idContrato, '52998224725', 'RUA PRINCIPAL', '10', 'CENTRO', 'RUSSAS', 'CE', '62900000', '73',"
        " '2024-04-10', 49.90, C.cdContrato::text, C.cdContrato::text from cntContrato C;"
        "insert into cntArquivoCobranca_Detalhes (idCobranca, cdOcorrencia) select idCobranca, 'I' from cntCobranca order by 1;"
        "analyze;")
                       .arg(n));
    testsupport::entraComo(env.owner, 990, QStringLiteral("bench"), {106060009, 119010000, 119020000});
    QTemporaryDir pasta;

    // Remittance: generation (one call), then the rows read and the file written as they come, with the
    // secrets key set as the program has it.
    QElapsedTimer t;
    t.start();
    const int id = centercob::GeraArquivo();
    const double geracao = t.nsecsElapsed() / 1e9;
    recomecaPico();
    t.restart();
    QString caminho;
    centercob::GravaArquivos({id}, QStringLiteral("chave-de-bench"), pasta.path(),
                             [&](int, const QString &, const QString &c) { caminho = c; });
    const double escrita = t.nsecsElapsed() / 1e9;
    const long picoRemessa = testsupport::peakKb();
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    t.restart();
    {
        db::Query q;
        q.setSQL(QStringLiteral("select CD.cdOcorrencia, C.cdTipoCobranca, C.nnUnidadeConsumidora, C.dtFaturamento, C.dtVencimento,"
                                " C.flPessoaFisica, C.nmTitularConta, C.nmRazaoSocial, C.cdCPFCNPJTitular, C.cdRGInscEst,"
                                " C.dtNascimento, C.dsEMail, C.dsEndereco, C.nnEndereco, C.nmBairro, C.nmCidade, C.cdUF,"
                                " C.cdCEP, C.cdConcessionaria, C.dsComplemento, C.dsTelefone1, C.dsTelefone2, C.dsCelular,"
                                " C.nmPai, C.nmMae, C.dtVencimentoPrimeira, C.vlParcela, C.qtParcelas, C.nnCobranca,"
                                " C.nnCliente, C.nnAgencia, C.nnDigitoAgencia, C.nnConta, C.nnDigitoConta, C.cdOperacaoConta,"
                                " C.dsValidadeCartao, C.flVencimentoUtil, C.nnDiasUteis from cntArquivoCobranca_Detalhes CD"
                                " join cntCobranca C on C.idCobranca = CD.idCobranca where CD.idArquivoCobranca = :a"
                                " order by CD.idArquivoCobranca_Detalhes"));
        q.bind(QStringLiteral("a"), id);
        q.open();
        qint64 soma = 0;
        for (q.first(); !q.eof(); q.next())
            for (int c = 0; c < q.fieldCount(); ++c)
                soma += q.field(c).asString().size();
        QFile g(QDir(pasta.path()).filePath(QStringLiteral("bruto.bin")));
        g.open(QIODevice::WriteOnly);
        g.write(bytes);
        if (soma < 0)
            std::printf("?\n");
    }
    const double brutoRemessa = t.nsecsElapsed() / 1e9;
    std::printf("remessa: %d mudanças; geração %.3f s; leitura e escrita %.3f s, %.0f registros/s (%lld bytes);"
                " leitura simples e escrita dos mesmos bytes %.3f s; razão %.2f; pico de memória da leitura e escrita %ld kB\n",
                n, geracao, escrita, n / escrita, static_cast<long long>(bytes.size()), brutoRemessa, brutoRemessa / escrita,
                picoRemessa);

    // Return: an N-line instalment file paying every contract's March invoice.
    const QString ret = QDir(pasta.path()).filePath(QStringLiteral("parcelas.txt"));
    {
        db::Query q;
        q.setSQL(QStringLiteral("select cdContrato from cntContrato order by idContrato"));
        q.open();
        QFile r(ret);
        r.open(QIODevice::WriteOnly);
        r.write("A\r\n");
        for (q.first(); !q.eof(); q.next()) {
            QByteArray d(400, ' ');
            d[0] = 'D';
            d.replace(26, 2, "02");
            d.replace(28, 8, "15032024");
            d.replace(54, 10, "0000000599");
            d.replace(126, 8, "15032024");
            d.replace(369, 25, q.field(0).asString().toLatin1().leftJustified(25, ' '));
            r.write(d + "\r\n");
        }
        r.write("Z");
    }
    // The invoices as the raw write below finds them: unpaid, their pages vacuumed after an update.
    const auto limpaFaturas = [&env] {
        env.owner.exec(QStringLiteral("update cntFatura set dtPago = null, vlPago = null, idPessoaBaixa = null, idFilialBaixa = null,"
                                      " nmLoginAlteracao = null, dtAlteracao = null;"
                                      "update cntServicoFatura set vlPago = null"));
        env.owner.exec(QStringLiteral("vacuum cntFatura, cntServicoFatura"));
    };
    limpaFaturas();
    recomecaPico();
    t.restart();
    QFile lidoArq(ret);
    lidoArq.open(QIODevice::ReadOnly);
    const centercob::TRetornoLido lido = centercob::LeRetorno(2, lidoArq.readAll());
    lidoArq.close();
    const double leitura = t.nsecsElapsed() / 1e9;
    const int ultimaFatura = env.owner.run(QStringLiteral("select max(idFatura) from cntFatura"), {}).rows[0][0].toInt();
    SondaDeTrava sonda(env.database.ownerParams(), ultimaFatura);
    t.restart();
    const centercob::TProcessamento p =
        centercob::ProcessaRetorno({QStringLiteral("Local"), ret, QString()}, centercob::TConfigCentercob(), {});
    const double retorno = t.nsecsElapsed() / 1e9;
    const double travadas = sonda.para();
    const long picoRetorno = testsupport::peakKb();
    if (p.situacao != centercob::TProcessamento::Processado) {
        std::printf("retorno falhou: %s\n", qPrintable(p.mensagem));
        return 1;
    }
    t.restart();
    limpaFaturas();
    const double limpa = t.nsecsElapsed() / 1e9;
    t.restart();
    env.owner.exec(QStringLiteral(
        "begin;"
        "insert into cntArquivoCobrancaRet (nmArquivo, nnTipoLayout, dtProcessamento) values ('bruto.txt', 2, now());"
        "insert into cntArquivoCobrancaRet_Detalhes (idArquivoRetorno, cdOcorrencia, dtOcorrencia, idFatura, idCobranca)"
        " select currval(pg_get_serial_sequence('cntarquivocobrancaret', 'idarquivoretorno')), '02', '2024-03-15', F.idFatura, CB.idCobranca"
        "   from cntCobranca CB join cntFatura F on F.idContrato = CB.idContrato;"
        "update cntFatura set dtPago = '2024-03-15', vlPago = 59.90, idPessoaBaixa = 990,"
        " idFilialBaixa = (select idFilial from segUsuario where idPessoa = 990), nmLoginAlteracao = 'bench', dtAlteracao = now();"
        "commit"));
    const double brutoRetorno = t.nsecsElapsed() / 1e9;
    std::printf("retorno: %d linhas em %.3f s, %.0f linhas/s (%d baixadas); faturas travadas por %.3f s;"
                " inserção simples %.3f s; razão %.2f (leitura das linhas %.3f s; limpeza %.3f s)\n",
                n, retorno, n / retorno, p.resultado.qtBaixadas, travadas, brutoRetorno, brutoRetorno / retorno, leitura,
                limpa);
    std::printf("pico de memória da leitura e do processamento do retorno: %ld kB\n", picoRetorno);
    if (lido.linhas.size() != n)
        return 1;
    return 0;
}
