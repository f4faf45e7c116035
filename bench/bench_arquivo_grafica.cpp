// Print-shop files: a booklet file of N invoices written in the plan booklet layout and in the Bradesco
// boleto layout, each beside one plain read of the same rows plus writing the same bytes (median of three
// runs of each). Prints the invoices per second of each and the ratio (the plain read and write's time over
// the writer's; goal 0.70), and whether the streamed file holds the bytes of the whole-file path.
//   bench_arquivo_grafica [faturas=10000]
#include "tests/support/BenchEnv.h"
#include "booklets/arquivos/ArquivoGrafica.h"
#include "core/db/Query.h"
#include "core/report/PortaBruta.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

// The plain read: the writer's own query, every column read once, and the bytes written.
double leituraSimples(const QString &sql, int idArquivo, const QString &arquivo, const QByteArray &bytes)
{
    QElapsedTimer t;
    t.start();
    db::Query q;
    q.setSQL(sql);
    q.bind(QStringLiteral("idArquivo"), idArquivo);
    q.open();
    qint64 soma = 0;
    for (q.first(); !q.eof(); q.next())
        for (int c = 0; c < q.fieldCount(); ++c)
            soma += q.field(c).asString().size();
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    if (soma < 0)
        std::printf("?\n");
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = qMax(12, env.arg(1, 10000));
    const int contratos = n / 12;
    env.owner.exec(QString::fromLatin1(testsupport::kEnderecoDeBench));
    env.owner.exec(QStringLiteral(
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
        " values (1, 'PLANOS') on conflict do nothing;"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (1, 'E', 'E');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade, idLogradouro) overriding system value"
        " values (1, 'Filial 1', 1, 1, 1);"
        "insert into cntServico (idServico, dsServico, vlServico, flQuorvane, flUnico) overriding system value"
        " values (1, 'PLANO', 50, true, true);"
        "insert into tbgPessoa (nmPessoa, flPessoaFisica) select 'Cliente ' || g, true from generate_series(1, %1) g;"
        "insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, idLogradouroReside, nnEnderecoReside)"
        " select 100000 + P.idPessoa, P.idPessoa, 1, '2020-01-01', 1, '10' from tbgPessoa P;"
        "insert into cntServicoContrato (idContrato, idServico) select idContrato, 1 from cntContrato;"
        "insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa) overriding system value"
        " values (1, 'CAFIL112_01.C01', 2026, 1), (2, 'BOFIL112_01.C01', 2026, 1);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idArquivo)"
        " select C.idContrato, to_char(m, 'MM/YYYY'), m, 59.90, 1 from cntContrato C"
        " cross join generate_series(date '2026-01-10', date '2026-12-10', interval '1 month') m;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idArquivo)"
        " select idContrato, cdReferencia, dtVencimento, vlFatura, 2 from cntFatura where idArquivo = 1;"
        "insert into braBoleto (idFatura, nmCedente, cdCNPJCedente, dsAgenciaCodCedente, nnDocumento, dsNossoNumero,"
        " vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado,"
        " nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras, dsLinhaDigitavel, dsInstrucoes1)"
        " select F.idFatura, 'CEDENTE', '12.345.678/0001-90', '1234-5/0012345-6', cast(F.idFatura as varchar),"
        " '09/' || lpad(F.idFatura::text, 11, '0'), F.vlFatura, F.dtVencimento, 'Cliente', '12345678909', 'Rua Principal',"
        " '10', 'Centro', 'Russas', 'CE', '62900-000', repeat('2', 44), repeat('1', 54), 'NÃO RECEBER APÓS O VENCIMENTO'"
        " from cntFatura F where F.idArquivo = 2;"
        "analyze;")
                       .arg(contratos));
    QTemporaryDir pasta;
    const int faturas = contratos * 12;
    std::printf("bench_arquivo_grafica: %d invoices per file\n", faturas);

    // One warm-up of each, then three timed runs of the writer and of its plain read, the median of each.
    booklets::GravaArquivoPlano(1, pasta.path());
    booklets::GravaArquivoBradesco(2, pasta.path(), QDate(2026, 1, 1));
    const auto mediana = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto bytesDe = [&pasta](const QString &nome) {
        QFile f(QDir(pasta.path()).filePath(nome));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    QList<double> plano, basePlano, bradesco, baseBradesco;
    QByteArray bytesPlano, bytesBradesco;
    QElapsedTimer t;
    for (int r = 0; r < 3; ++r) {
        t.start();
        booklets::GravaArquivoPlano(1, pasta.path());
        plano << t.nsecsElapsed() / 1e9;
        bytesPlano = bytesDe(QStringLiteral("CAFIL112_01.C01"));
        basePlano << leituraSimples(booklets::SqlLinhasPlano(), 1,
                                    QDir(pasta.path()).filePath(QStringLiteral("plano.bin")), bytesPlano);
        t.restart();
        booklets::GravaArquivoBradesco(2, pasta.path(), QDate(2026, 1, 1));
        bradesco << t.nsecsElapsed() / 1e9;
        bytesBradesco = bytesDe(QStringLiteral("BOFIL112_01.C01"));
        baseBradesco << leituraSimples(booklets::SqlLinhasBradesco(), 2,
                                       QDir(pasta.path()).filePath(QStringLiteral("bradesco.bin")), bytesBradesco);
    }

    // The streamed files hold the very bytes of the rows read whole and their lines encoded at once.
    QString nome;
    const auto linhasPlano = booklets::LeLinhasPlano(1, &nome);
    const bool mesmoPlano = bytesPlano == report::LinhasWindows1252(booklets::LinhasArquivoPlano(
                                              nome, linhasPlano, booklets::MensagensDoCarne(linhasPlano.first().idEmpresa)));
    QString nomeB;
    const auto linhasBradesco = booklets::LeLinhasBradesco(2, &nomeB);
    const bool mesmoBradesco = bytesBradesco == report::LinhasWindows1252(booklets::LinhasArquivoBradesco(
                                                    nomeB, linhasBradesco, QDate(2026, 1, 1)));

    const double p = mediana(plano), bp = mediana(basePlano), b = mediana(bradesco), bb = mediana(baseBradesco);
    std::printf("plano:    %.3f s, %.0f faturas/s (%lld bytes, %s); leitura simples %.3f s; razão %.2f (meta 0,70)\n", p,
                faturas / p, static_cast<long long>(bytesPlano.size()), mesmoPlano ? "iguais" : "DIFERENTES", bp, bp / p);
    std::printf("bradesco: %.3f s, %.0f faturas/s (%lld bytes, %s); leitura simples %.3f s; razão %.2f (meta 0,70)\n", b,
                faturas / b, static_cast<long long>(bytesBradesco.size()), mesmoBradesco ? "iguais" : "DIFERENTES", bb,
                bb / b);
    return mesmoPlano && mesmoBradesco ? 0 : 1;
}
