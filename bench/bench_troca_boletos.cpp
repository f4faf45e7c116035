// A boleto request replacing a 12-month period for another payer document: every current boleto is
// withdrawn in the save's transaction and the new ones are issued after the commit at the BV collection
// account, whose web API is a local HTTPS peer answering each registration in 200 ms. Prints how long the
// transaction stayed open beside the total.
//   bench_troca_boletos [meses=12] [atraso do banco em ms=200]
#include "tests/support/BenchEnv.h"
#include "tests/banking/PeerBanco.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "banking/Boletos.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

// Seeds one contract with meses unpaid invoices, each holding a printed boleto, then times the two
// halves of the save: setInsert, which is the transaction, and ExecutaAposCommit, which issues the
// new boletos. The exit code is 0 only when no failure came back and the peer received one
// registration request per month, so a run that skipped work does not pass as a fast one.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int meses = env.arg(1, 12);
    const int atraso = env.arg(2, 200);
    env.owner.exec(QString::fromLatin1(testsupport::kEnderecoDeBench));
    // Overriding system value lets the seed write fixed keys into identity columns, so that the
    // rows and the request below can name contract 501, payer 701 and bank 27 directly. On
    // conflict do nothing accepts lookup rows that already exist.
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
        "insert into tbgBanco (idBanco, nmBanco, cdBanco) overriding system value values (3, 'Itaú', '341-7'), (27, 'BV', '413')"
        "  on conflict do nothing;"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
        "  on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idLogradouroCobra,"
        "  nnEnderecoCobra, idBanco, flGeraBoleto) overriding system value"
        "  values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1, '100', 27, true);"));
    // The account's API client: its certificate and key from the test authority the peer trusts.
    {
        // The certificate and key texts are bound as parameters, so their line breaks need no
        // quoting inside the SQL.
        db::Query q(&env.owner);
        q.setSQL(QStringLiteral("insert into tbgTokenAPI (idToken, client_id, secret_id, dsCertFile, dsKeyFile)"
                                " overriding system value values (1, 'bv-cobranca', 's3gredo', :c, :k)"));
        q.bind(QStringLiteral("c"), QString::fromUtf8(bancoteste::lerArquivo(bancoteste::certificados().clientCert)));
        q.bind(QStringLiteral("k"), QString::fromUtf8(bancoteste::lerArquivo(bancoteste::certificados().clientKey)));
        q.execSQL();
    }
    // This account joins bank 27, the one the contract carries, to token 1 inserted just above.
    env.owner.exec(QStringLiteral(
        "insert into finContaBancaria (idContaBancaria, idBanco, idToken, nmCedente, cdCNPJ, cdEmpresa, cdAgencia, cdConta,"
        "  cdEspecieDoc, nnEspecieDoc, cdAceite, cdCarteira, cdChavePIX, dsInstrucao1) overriding system value values"
        "  (6, 27, 1, 'GRUPO', '11222333000181', '987654', '0001', '1234567-8', 'DM', 2, 'N', '1', 'pix@bv', 'Instrução BV');"));
    // The series runs from the first day of next month to the first day of the month that lies
    // meses ahead, one row per month: with 12 in March 2024 it gives 04/2024 to 03/2025, each due
    // on the 10th. The second insert makes a boleto for every row of cntFatura, numbered from its
    // key, so invoice 12 gets 00000012.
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
    // Of these codes, 106020000 is the one named op::LancamentoGlobal.
    testsupport::entraComo(env.owner, 9001, QStringLiteral("filial"), {107051017, 106020000, 193000004, 103010000});

    // The bank: a token, then every registration answered after the delay.
    bancoteste::PeerBanco banco(false);
    // Without the peer no registration could be answered and the times would mean nothing, so the
    // run ends here with the peer's log.
    if (!banco.iniciado()) {
        std::fprintf(stderr, "bench_troca_boletos: o banco local não iniciou: %s\n", qPrintable(banco.log()));
        return 1;
    }
    // One body answers every registration. The typed line is ten digits followed by 37 zeros,
    // which gives the 47 characters such a line has.
    const QJsonObject registrado{
        {QStringLiteral("boletoPagamento"),
         QJsonObject{{QStringLiteral("numeroCodigoBarras"), QStringLiteral("41391000000000000000000000000000000000000000")},
                     {QStringLiteral("numeroLinhaDigitavel"), QStringLiteral("3419109008") + QString(37, QLatin1Char('0'))},
                     {QStringLiteral("pix"), QJsonObject{{QStringLiteral("qrCode"), QJsonObject{{QStringLiteral("text"), QStringLiteral("qr-bv")}}}}}}}};
    // The delay is divided by 1000.0 and not by 1000, because an integer division would turn 200
    // ms into 0 instead of 0.2. The double slash in the path goes with UrlBaseBV below, which
    // already ends in a slash.
    banco.roteiro({{QStringLiteral("/auth/oauth/v2/token"), QJsonArray{bancoteste::tokenNovo(QStringLiteral("tok-bv"))}},
                   {QStringLiteral("/v1/atacado/cobranca//boletos/incluir"),
                    QJsonArray{bancoteste::resposta(200, registrado, atraso / 1000.0)}}});
    const QString secao = QStringLiteral("APIsBancarias");
    Local->Ini->WriteString(secao, QStringLiteral("UrlTokenBV"), banco.url(QStringLiteral("/auth/oauth/v2/token")));
    Local->Ini->WriteString(secao, QStringLiteral("UrlBaseBV"), banco.url(QStringLiteral("/v1/atacado/cobranca/")));
    Local->Ini->WriteString(secao, QStringLiteral("CertificadoCA"), bancoteste::certificados().caCert);
    Local->Ini->WriteInteger(secao, QStringLiteral("TempoLimite"), 10);
    banking::InstalaRegistroOnline(banking::registroOnlinePadrao());

    backoffice::ContextoSolicitacao c;
    // The measured work runs on this connection, while the seed went through env.owner.
    c.conn = &env.dm.ADOConnection1;
    c.sessao = Local;
    c.idContrato = 501;
    c.idFilialContrato = 1;
    c.dataServidor = c.dataSolicitacao = QDate::currentDate();
    c.flags.flCarneContrato = true;
    backoffice::DadosSolicitacao d;
    // This is the same month the seeded series starts at, taken here from the local clock and
    // there from the server's current_date. The two must agree on the month for the references to
    // match the seeded invoices.
    const QDate m1 = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
    d.carne.carne = true;
    d.carne.boleto = true;
    d.carne.refInicial = m1.toString(QStringLiteral("MM/yyyy"));
    // Both ends are included, hence meses - 1: 12 months from 04/2024 end at 03/2025.
    d.carne.refFinal = m1.addMonths(meses - 1).toString(QStringLiteral("MM/yyyy"));
    d.carne.cpfCnpjBoleto = QStringLiteral("11144477735");   // another payer: everything is replaced
    d.carne.cepBoleto = QStringLiteral("62900000");

    // The context and the data are complete before the writer is built from them.
    backoffice::GravadorSolicitacao g(c, d);
    QElapsedTimer total;
    total.start();
    g.setInsert();
    // The clock is read here and not restarted, so the total below includes this part, and the
    // difference between the two is the time spent after the commit.
    const qint64 transacao = total.elapsed();
    const QStringList falhas = g.ExecutaAposCommit();
    const qint64 tudo = total.elapsed();
    int chamadas = 0;
    // Only paths with the registration ending count, which leaves out the token request.
    for (const QJsonObject &p : banco.pedidos())
        if (p.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/boletos/incluir")))
            ++chamadas;
    std::printf("bench_troca_boletos: %d meses, banco %d ms por boleto: transação aberta %lld ms, total %lld ms,"
                " %d boletos emitidos, %lld falhas\n",
                meses, atraso, static_cast<long long>(transacao), static_cast<long long>(tudo), chamadas,
                static_cast<long long>(falhas.size()));
    for (const QString &f : falhas)
        std::fprintf(stderr, "  %s\n", qPrintable(f));
    // The && binds tighter than the conditional, so both tests decide the code: with 12 months, 11
    // requests and no reported failure still give 1.
    return falhas.isEmpty() && chamadas == meses ? 0 : 1;
}
