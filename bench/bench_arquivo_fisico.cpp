// The physical archive's two long lists, each beside the raw read of the same rows: the moving screen's
// left list of `contratos` unboxed contracts of a regional (its first page shown, then the list scrolled to
// its end, and a page of it past the middle read alone), and the document management's union over
// `solicitacoes` attended requests (its first page shown, then a page past the middle), the latter beside the
// plain read of its own rows and columns from a cursor.
// Ten times the data: 1000000 2000000; the peak memory is printed after each list (the document management's
// first, counted from what the process held before it; then the left list's with its first page shown and
// scrolled to its end; QV_BENCH_SO_LISTA=1 measures the left list only). With QV_BENCH_PLANO set, the plan as it
// ran of a page of the document management past the middle is printed too.
//   bench_arquivo_fisico [contratos=100000] [solicitacoes=200000]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "documents/archive/GerenciamentoDocumentos.h"
#include "documents/archive/frmContratosNaCaixa.h"
#include "documents/archive/ModeloSemCaixa.h"
#include "documents/archive/frmGerenciamentoDeDocumentos.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "tests/support/MessageRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
double leBruto(db::Connection &c, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    db::Query q(&c);
    q.setSQL(sql);
    q.open();
    qint64 soma = 0;
    for (q.first(); !q.eof(); q.next())
        soma += q.field(0).asInteger() + q.field(1).asString().size();
    (void)soma;
    return t.nsecsElapsed() / 1e6;
}

// The rows of `sql` read from a cursor 2000 at a time, their first two values converted and counted, none of
// them held past its batch; the time in ms.
double leCursor(db::Connection &c, const QString &sql, qint64 *linhas = nullptr)
{
    QElapsedTimer t;
    t.start();
    qint64 soma = 0, n = 0;
    c.begin();
    c.exec(QStringLiteral("declare bench_cru no scroll cursor for ") + sql);
    {
        db::Query q(&c);
        q.setSQL(QStringLiteral("fetch forward 2000 from bench_cru"));
        for (;;) {
            q.open();
            const int lote = q.recordCount();
            for (q.first(); !q.eof(); q.next())
                soma += q.field(0).asInteger() + q.field(1).asString().size();
            n += lote;
            q.close();
            if (lote < 2000)
                break;
        }
    }
    c.commit();
    (void)soma;
    if (linhas)
        *linhas = n;
    return t.nsecsElapsed() / 1e6;
}

using testsupport::mediana;
using testsupport::recomecaPico;
} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 100000);
    const int solicitacoes = env.arg(2, 200000);
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL');"
        "insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (1, 'MATRIZ', 1);"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select 1000 + g, 'Titular ' || g from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value"
        "  select g, 100000 + g, 1000 + g, 1, '2020-01-01' from generate_series(1, %1) g;"
        "insert into cpdOperacao (idOperacao, nmOperacao) values (3, 'ALTERAÇÃO CONTRATUAL') on conflict do nothing;"
        "insert into cpdSolicitacao (dtSolicitacao, dtAtendida, idContrato, idOperacao)"
        "  select timestamp '2024-01-01' + (g % 300) * interval '1 day', timestamp '2024-11-01', 1 + g % %1, 3"
        "  from generate_series(1, %2) g;"
        "insert into arqSerieDocumental (nmSerieDocumental) values ('CONTRATOS');"
        "insert into arqArquivo (cdArquivo, idFilial, nrSequencia) values ('001.001', 1, 1);"
        "insert into arqCaixa (cdCaixa, idArquivo, idSerieDocumental, nrSequencia) select '001.001.001', idArquivo, 1, 1 from arqArquivo;"
        "analyze")
                       .arg(contratos)
                       .arg(solicitacoes));
    testsupport::entraComo(env.owner, 60, QStringLiteral("ARQUIVO"), {102030510});
    env.owner.exec(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (60, 1); analyze segVisibilidadeFilial"));
    testsupport::MessageRecorder rec;
    testsupport::esperaSePedido(db::mainConnection());
    QElapsedTimer t;

    // The document management's part comes first, so that its peak is not raised by what the left list
    // scrolled to its end leaves in the process.
    // The screen's list shown (its first page read and painted), a page past the middle read alone, the plain
    // read of the list's rows and columns stored in a table and the read of the requests with their contract
    // numbers (both from a cursor): medians of three runs; the screen's peak is its own, the highest of the runs.
    // QV_BENCH_SO_LISTA=1: the left list only.
    if (!qEnvironmentVariableIsSet("QV_BENCH_SO_LISTA")) {
        {
            QString sql = arquivo::SqlGerenciamento();
            // the list's values for this user, written in (the bench's own constants)
            const std::pair<const char *, const char *> valores[] = {{":usu", "60"},   {":reg", "0"},    {":fil", "0"},   {":status", "'{}'"},
                                                                     {":de", "null"}, {":ate", "null"}, {":contrato", "''"}};
            for (const auto &[nome, valor] : valores)
                sql.replace(QLatin1String(nome), QLatin1String(valor));
            env.owner.exec(QStringLiteral("create table bench_gerenciamento as ") + sql
                           + QStringLiteral("; grant select on bench_gerenciamento to quorvane_usuarios; analyze bench_gerenciamento"));
        }
        // the middle row's keys, for a page past it
        arquivo::TLinhaGerenciamento meio;
        {
            db::Query q(db::mainConnection());
            q.setSQL(QStringLiteral("select cdContrato, coalesce(idSolicitacao, 0), coalesce(idDocumentoArquivo, 0), idContrato, nrOrigem, idVenda"
                                    " from bench_gerenciamento order by cdContrato, coalesce(idSolicitacao, 0),"
                                    " coalesce(idDocumentoArquivo, 2147483647), idContrato, nrOrigem, idVenda offset :o limit 1"));
            q.bind(QStringLiteral("o"), solicitacoes / 2);
            q.open();
            meio.cdContrato = q.field(0).asString();
            meio.idSolicitacaoCPD = q.field(1).asInteger();
            meio.idDocumentoArquivo = q.field(2).asInteger();
            meio.idContrato = q.field(3).asInteger();
            meio.nrOrigem = q.field(4).asInteger();
            meio.idVenda = q.field(5).asInteger();
        }
        std::vector<double> tela, pagina, mesmas, brutoGer;
        qint64 nLinhas = 0;
        int linhasTela = 0, linhasPagina = 0;
        long picoTela = 0, antesTela = 0;
        for (int vez = 0; vez < 3; ++vez) {
            {
                recomecaPico();
                const long antes = testsupport::rssKb() / 1024;
                TfrmGerenciamentoDeDocumentos g;
                g.show();
                QApplication::processEvents();
                t.restart();
                g.btnVisualizar->click();   // as the user does: the list read, its page shown
                QApplication::processEvents();
                tela.push_back(t.nsecsElapsed() / 1e6);
                linhasTela = g.Modelo->rowCount();
                if (const long pico = testsupport::peakKb() / 1024; pico - antes > picoTela - antesTela) {
                    picoTela = pico;
                    antesTela = antes;
                }
            }
            t.restart();
            linhasPagina = int(arquivo::PaginaGerenciamento({}, 60, &meio, 16000).size());
            pagina.push_back(t.nsecsElapsed() / 1e6);
            mesmas.push_back(leCursor(*db::mainConnection(), QStringLiteral("select * from bench_gerenciamento"), &nLinhas));
            brutoGer.push_back(leCursor(*db::mainConnection(),
                                        QStringLiteral("select S.idSolicitacao, C.cdContrato::text from cpdSolicitacao S"
                                                       " join cntContrato C on C.idContrato = S.idContrato where S.dtAtendida is not null")));
        }
        if (qEnvironmentVariableIsSet("QV_BENCH_PLANO")) {
            db::Query e(db::mainConnection());
            e.setSQL(QStringLiteral("explain (analyze, buffers) ") + arquivo::SqlPaginaGerenciamento(true));
            arquivo::BindGerenciamento(e, {}, 60);
            e.bind(QStringLiteral("cd"), meio.cdContrato.toInt());
            e.bind(QStringLiteral("sol"), meio.idSolicitacaoCPD);
            e.bind(QStringLiteral("doc"), meio.idDocumentoArquivo > 0 ? meio.idDocumentoArquivo : 2147483647);
            e.bind(QStringLiteral("ct"), meio.idContrato);
            e.bind(QStringLiteral("org"), meio.nrOrigem);
            e.bind(QStringLiteral("vd"), meio.idVenda);
            e.bind(QStringLiteral("n"), 16000);
            e.open();
            for (e.first(); !e.eof(); e.next())
                std::printf("%s\n", qPrintable(e.field(0).asString()));
        }
        std::printf("document management screen (medians of 3): first %d of %lld rows shown in %.1f ms; plain read of the same rows and"
                    " columns %.1f ms, ratio %.2f; read of the requests with their contract numbers %.1f ms, ratio %.2f; peak memory %ld MB"
                    " (%ld MB of it held before the screen opened, %ld MB the screen's own); a page of %d rows past the middle %.1f ms\n",
                    linhasTela, (long long)nLinhas, mediana(tela), mediana(mesmas), mediana(tela) / mediana(mesmas), mediana(brutoGer),
                    mediana(tela) / mediana(brutoGer), picoTela, antesTela, picoTela - antesTela, linhasPagina, mediana(pagina));
    }

    // The left list as the screen shows it after a move (its first page read and painted), then scrolled to
    // its end as a user would (each page read as the view reaches the end), beside the raw read of every row.
    recomecaPico();
    TfrmCadContratoNaCaixa f;
    f.show();
    QApplication::processEvents();
    t.restart();
    f.MontaSemCaixa();
    QApplication::processEvents();
    const double primeira = t.nsecsElapsed() / 1e6;
    const int linhasPrimeira = f.SemCaixa->rowCount();
    const long picoMostrada = testsupport::peakKb() / 1024;
    t.restart();
    while (f.SemCaixa->canFetchMore(QModelIndex())) {
        f.lstSemCaixa->scrollToBottom();
        QApplication::processEvents();
    }
    const double lista = t.nsecsElapsed() / 1e6 + primeira;
    const long picoRolada = testsupport::peakKb() / 1024;
    const double bruto = leBruto(*db::mainConnection(),
                                 QStringLiteral("select idContrato, cdContrato::text from cntContrato where idCaixa is null"));
    // The same rows with the line's text read too: each contract's holder name.
    const double brutoNomes = leBruto(*db::mainConnection(),
                                      QStringLiteral("select C.idContrato, C.cdContrato::text, P.nmPessoa from cntContrato C"
                                                     " join tbgPessoa P on P.idPessoa = C.idPessoa where C.idCaixa is null"));
    // A largest page past the middle, read alone (median of three).
    std::vector<double> pagina;
    for (int i = 0; i < 3; ++i) {
        db::Query e(db::mainConnection());
        e.setSQL(arquivo::SqlSemCaixa());
        for (const auto &[nome, valor] : {std::pair{"r", 1}, {"cd", 100000 + contratos / 2}, {"id", contratos / 2},
                                          {"cdAte", std::numeric_limits<int>::max()}, {"idAte", std::numeric_limits<int>::max()},
                                          {"n", f.SemCaixa->MaiorPagina}})
            e.bind(QString::fromLatin1(nome), valor);
        t.restart();
        e.open();
        pagina.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("left list: first %d lines shown in %.1f ms, ratio %.3f; scrolled to its end, %d unboxed contracts in %.1f ms;"
                " raw read %.1f ms, ratio %.2f; raw read with the holders' names %.1f ms, ratio %.2f; a page of %d lines past"
                " the middle %.1f ms; peak memory %ld MB shown, %ld MB scrolled to its end\n",
                linhasPrimeira, primeira, primeira / bruto, f.SemCaixa->rowCount(), lista, bruto, lista / bruto, brutoNomes,
                lista / brutoNomes, f.SemCaixa->MaiorPagina, mediana(pagina), picoMostrada, picoRolada);

    return 0;
}
