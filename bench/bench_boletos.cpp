// Boletos written per bank through the dispatcher's set-wise generation (one read, one numbering call and
// one write per batch, each boleto with its "01" row), three runs in a row on a table that starts empty,
// each beside the raw references of the same run: the same rows (boletos and their queue rows) written
// again by a multi-row INSERT and by COPY, in the same batches, one transaction each. Ratio = reference
// time / dispatcher time (goal: >= 0.5 of the INSERT in every run, no run much slower than the others).
//   bench_boletos [faturas por rodada=10000] [lote=1000]
#include "tests/support/BenchEnv.h"
#include "banking/Boletos.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <QHash>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The rows one run wrote, as text, to be written again by the references.
struct LinhasDaRodada {
    QStringList colunas;                 // the boleto table's columns but its key
    // The values of each row stand in the order of `colunas`, which both references rely on when
    // they name those columns in the statement.
    QVector<QVector<QVariant>> boletos;  // in the order of their keys
    // Row i belongs to row i of `boletos`: the references index both lists with the same counter.
    QVector<QVector<QVariant>> filas;    // each boleto's queue row: movement, file, moment, user
};

// Same four columns, in the same order, as the queue select in leRodada. With idBoleto in front
// they make the five values per row that referenciaInsert counts on.
const char *const kColunasFila = "idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento";

// Picks out one run's rows by key: `depoisDe` is the highest idBoleto before the run, so whatever
// lies above it was written by the run. It has to be called before the references add their own
// rows to the same tables.
LinhasDaRodada leRodada(db::Connection &c, const QString &tabela, int depoisDe)
{
    LinhasDaRodada l;
    // The columns come from the catalog, so one function serves the tables of all the banks.
    // lower($1) is needed because PostgreSQL folds unquoted names such as braBoleto to lower case.
    const db::ResultSet cols = c.run(
        QStringLiteral("select column_name::text from information_schema.columns"
                       " where table_schema = current_schema() and table_name = lower($1) and column_name <> 'idboleto'"
                       " order by ordinal_position"),
        {tabela});
    // Each column is cast to text by the server, so a value comes back in a form that can be bound
    // as a text parameter or put in a COPY line whatever its type.
    QStringList texto;
    for (const auto &r : cols.rows) {
        l.colunas << r[0].toString();
        texto << r[0].toString() + QStringLiteral("::text");
    }
    // Names cannot be bound as parameters, so table and columns are spliced into the text and just
    // the key is bound.
    l.boletos = c.run(QStringLiteral("select %1 from %2 where idBoleto > $1 order by idBoleto").arg(texto.join(u','), tabela),
                      {depoisDe})
                    .rows;
    // Ordered by idBoleto like the select above; with one queue row per boleto this keeps the two
    // lists parallel.
    l.filas = c.run(QStringLiteral("select R.idArquivoRemessa::text, R.cdMovimento, R.dtMovimento::text,"
                                   " R.idUsuarioMovimento::text from %1ArquivoRemessa R"
                                   " where R.idBoleto > $1 order by R.idBoleto")
                        .arg(tabela),
                    {depoisDe})
                  .rows;
    return l;
}

// Builds the VALUES list for `linhas` rows. The parameter number runs on from row to row: 2 rows
// of 3 columns give ($1,$2,$3),($4,$5,$6).
QString marcadores(int linhas, int colunas)
{
    QStringList v;
    for (int i = 0, n = 1; i < linhas; ++i) {
        QStringList m;
        for (int j = 0; j < colunas; ++j)
            m << QStringLiteral("$%1").arg(n++);
        v << QLatin1Char('(') + m.join(u',') + QLatin1Char(')');
    }
    return v.join(u',');
}

// A value in COPY's text form.
QByteArray paraCopy(const QVariant &v)
{
    // Null has to leave here, before the escaping: the backslash of \N would otherwise be doubled
    // and the field read as text.
    if (v.isNull())
        return QByteArrayLiteral("\\N");
    QByteArray s = v.toString().toUtf8();
    // The backslash goes first. Done later, it would double the backslashes that the tab and line
    // break replacements have just added.
    s.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return s;
}

// Lets unique_ptr close the connection on every return from main, including the one after a failed
// connect, whose object also needs PQfinish.
struct FechaPg {
    void operator()(PGconn *c) const { PQfinish(c); }
};

// For statements without parameters whose rows, if there are any, are not wanted. The result is
// cleared before the throw; the message is still there because it belongs to the connection.
void executa(PGconn *pg, const char *sql)
{
    PGresult *r = PQexec(pg, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

// Runs one COPY from start to end: the command puts the connection in copy mode, the whole text
// goes in one call, then the end mark and the server's answer. `dados` must fit in an int, the
// length type libpq takes.
void copia(PGconn *pg, const QString &comando, const QByteArray &dados)
{
    PGresult *r = PQexec(pg, comando.toUtf8().constData());
    const bool pronto = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!pronto || PQputCopyData(pg, dados.constData(), int(dados.size())) != 1 || PQputCopyEnd(pg, nullptr) != 1)
        throw std::runtime_error(PQerrorMessage(pg));
    // Errors in the rows themselves show up here, after the end mark, and not when the data is
    // handed over.
    r = PQgetResult(pg);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // libpq takes no new command until PQgetResult has returned null, so the remaining results are
    // drained even after a failure.
    while ((r = PQgetResult(pg)))
        PQclear(r);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

// The same rows by multi-row INSERTs, `lote` boletos and then their queue rows per transaction, the values
// bound as text in one unnamed statement each.
double referenciaInsert(PGconn *pg, const QString &tabela, const LinhasDaRodada &l, int lote)
{
    const int ncol = static_cast<int>(l.colunas.size());
    // The statements' texts, by batch size, made before the clock starts.
    QHash<int, QByteArray> insBoletosDe, insFilaDe;
    // There are at most two sizes, the full batch and a shorter last one: 2500 boletos in batches
    // of 1000 need texts for 1000 and 500 rows.
    for (int ini = 0; ini < l.boletos.size(); ini += lote) {
        const int linhas = qMin<int>(l.boletos.size(), ini + lote) - ini;
        if (insBoletosDe.contains(linhas))
            continue;
        // The returned keys are what the queue rows of the same batch are written with.
        insBoletosDe.insert(linhas, QStringLiteral("insert into %1 (%2) values %3 returning idBoleto")
                                        .arg(tabela, l.colunas.join(u','), marcadores(linhas, ncol))
                                        .toUtf8());
        insFilaDe.insert(linhas, QStringLiteral("insert into %1ArquivoRemessa (idBoleto, %2) values %3")
                                     .arg(tabela, QLatin1String(kColunasFila), marcadores(linhas, 5))
                                     .toUtf8());
    }
    QElapsedTimer t;
    t.start();
    auto texto = [](const QVariant &v) { return v.isNull() ? QByteArray() : v.toString().toUtf8(); };
    for (int ini = 0; ini < l.boletos.size(); ini += lote) {
        const int fim = qMin<int>(l.boletos.size(), ini + lote);
        const int linhas = fim - ini;
        // `valores` holds pointers into these buffers, so `dados` has to live until PQexecParams
        // returns.
        std::vector<QByteArray> dados;
        dados.reserve(size_t(linhas) * ncol);
        std::vector<const char *> valores;
        for (int i = ini; i < fim; ++i)
            for (const QVariant &v : l.boletos[i]) {
                dados.push_back(texto(v));
                // A null pointer is how libpq is told SQL NULL; the empty text stored for it in
                // `dados` would be sent as an empty string.
                valores.push_back(v.isNull() ? nullptr : dados.back().constData());
            }
        executa(pg, "begin");
        const QByteArray &insBoletos = insBoletosDe[linhas];
        // No types, lengths or formats are passed: the server infers each type from the target
        // column and reads the values as text.
        PGresult *r = PQexecParams(pg, insBoletos.constData(), int(valores.size()), nullptr, valores.data(), nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != linhas)
            throw std::runtime_error(PQerrorMessage(pg));
        std::vector<QByteArray> dadosFila;
        dadosFila.reserve(size_t(linhas) * 5);
        std::vector<const char *> fila;
        for (int i = ini; i < fim; ++i) {
            // Returned key k goes to row k of the batch. It is copied because PQgetvalue points
            // into the result, which is cleared before the queue INSERT runs.
            dadosFila.push_back(QByteArray(PQgetvalue(r, i - ini, 0)));
            fila.push_back(dadosFila.back().constData());
            for (const QVariant &v : l.filas[i]) {
                dadosFila.push_back(texto(v));
                fila.push_back(v.isNull() ? nullptr : dadosFila.back().constData());
            }
        }
        PQclear(r);
        const QByteArray &insFila = insFilaDe[linhas];
        r = PQexecParams(pg, insFila.constData(), int(fila.size()), nullptr, fila.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(pg));
        executa(pg, "commit");
    }
    return t.nsecsElapsed() / 1e6;
}

// The same rows by COPY, in the same batches: keys drawn from the table's identity, then both tables copied.
double referenciaCopy(PGconn *pg, const QString &tabela, const LinhasDaRodada &l, int lote)
{
    QElapsedTimer t;
    t.start();
    // COPY returns no keys, so they are drawn beforehand and written into both texts. The column
    // name is in lower case because pg_get_serial_sequence does not fold its second argument.
    const QByteArray chaves = QStringLiteral("select nextval(pg_get_serial_sequence('%1', 'idboleto'))"
                                             " from generate_series(1, $1::int)")
                                  .arg(tabela.toLower())
                                  .toUtf8();
    for (int ini = 0; ini < l.boletos.size(); ini += lote) {
        const int fim = qMin<int>(l.boletos.size(), ini + lote);
        executa(pg, "begin");
        const QByteArray qtd = QByteArray::number(fim - ini);
        const char *param[] = {qtd.constData()};
        PGresult *r = PQexecParams(pg, chaves.constData(), 1, nullptr, param, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != fim - ini)
            throw std::runtime_error(PQerrorMessage(pg));
        // One text per table, a line per row, the key first. Key 42 with the values A and null
        // becomes 42, tab, A, tab, \N.
        QByteArray boletos, filas;
        for (int i = ini; i < fim; ++i) {
            const QByteArray id = PQgetvalue(r, i - ini, 0);
            boletos += id;
            for (const QVariant &v : l.boletos[i])
                boletos += '\t' + paraCopy(v);
            boletos += '\n';
            filas += id;
            for (const QVariant &v : l.filas[i])
                filas += '\t' + paraCopy(v);
            filas += '\n';
        }
        PQclear(r);
        // The column list repeats the order in which the fields were joined, key first, since COPY
        // matches fields to columns by position.
        copia(pg, QStringLiteral("copy %1 (idBoleto, %2) from stdin").arg(tabela, l.colunas.join(u',')), boletos);
        copia(pg, QStringLiteral("copy %1ArquivoRemessa (idBoleto, %2) from stdin").arg(tabela, QLatin1String(kColunasFila)),
              filas);
        executa(pg, "commit");
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

// Seeds the database, opens a raw libpq connection beside the program's own, then for each bank
// and round makes new invoices, times the generation, reads back what it wrote and times both
// references on those rows. Exit code 1 means no connection or missing boletos; a missed goal
// still ends with 0.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = env.arg(1, 10000);
    // The batch is the step of the loops below, which would not advance with 0.
    const int lote = qMax(1, env.arg(2, 1000));
    // The cross join gives each of the 8 banks the same 7 parameters, 56 rows, and the updates
    // then replace some of the values for ITAU and SAFRA. They find their rows by name, so they
    // must follow the insert. The final analyze gives the planner statistics on the seeded tables.
    env.owner.exec(QString::fromUtf8(testsupport::kEnderecoDeBench) + QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz');"
        "insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value"
        "  values (9110, 'PIX SAFRA', true), (9054, 'ITAU ONLINE', false);"
        "insert into cntParametro (nmParametro, vlTexto)"
        " select 'BOLETO ADM ' || b || ' - ' || i, v"
        "   from unnest(array['BRADESCO', 'ITAU', 'BB', 'SANTANDER', 'GRAFENO', 'SAFRA', 'SOFISA', 'C6']) b,"
        "        (values ('Cód. Agência', '1234-5'), ('Conta do Cedente', '1234567'), ('Carteira', '09'),"
        "                ('Convênio', '7654321'), ('Cedente', 'Plano Demonstração'), ('Instrucoes1', 'Não receber'),"
        "                ('Host PIX', 'pix.bancosafra.x')) p(i, v);"
        "update cntParametro set vlTexto = '1234' where nmParametro = 'BOLETO ADM ITAU - Cód. Agência';"
        "update cntParametro set vlTexto = '12345-6' where nmParametro = 'BOLETO ADM ITAU - Conta do Cedente';"
        "update cntParametro set vlTexto = '109' where nmParametro = 'BOLETO ADM ITAU - Carteira';"
        "update cntParametro set vlTexto = '12345' where nmParametro = 'BOLETO ADM SAFRA - Cód. Agência';"
        "analyze"));
    testsupport::entraComo(env.owner, 7, QStringLiteral("COBRANCA"), {192800001});

    const db::ConnectionParams dono = env.database.ownerParams();
    const QByteArray conninfo = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4'")
                                    .arg(dono.host)
                                    .arg(dono.port)
                                    .arg(dono.database, dono.user)
                                    .toUtf8();
    // PQconnectdb hands back an object even when the connection fails, so the status has to be
    // asked for and the reason can be read from it.
    std::unique_ptr<PGconn, FechaPg> pg(PQconnectdb(conninfo.constData()));
    if (PQstatus(pg.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(pg.get()));
        return 1;
    }

    // Each id goes with the table its boletos are written to, as leRodada looks for them there.
    // The queue table's name is derived from it: braBoleto gives braBoletoArquivoRemessa.
    const struct { int id; const char *tabela; } bancos[] = {
        {banking::BancoBradesco, "braBoleto"}, {banking::BancoItau, "itauBoleto"},   {banking::BancoBB, "bbBoleto"},
        {banking::BancoSantander, "sanBoleto"}, {banking::BancoGrafeno, "graBoleto"}, {banking::BancoSafra, "safraBoleto"},
        {banking::BancoSofisa, "sofisaBoleto"}, {banking::BancoC6, "c6Boleto"},
    };
    std::printf("%d faturas por rodada, lotes de %d; ms por 1000 boletos (com a linha da fila);"
                " razão = referência / programa\n",
                n, lote);
    bool metaAtingida = true;
    for (const auto &b : bancos) {
        const QString tabela = QLatin1String(b.tabela);
        for (int rodada = 1; rodada <= 3; ++rodada) {
            db::Query q(&env.owner);
            // Every round gets invoices of its own. Values run from 50.35 to 149.35 and due dates
            // from 10 to 69 days ahead: g = 1 gives 51.35, due in 11 days.
            q.setSQL(QStringLiteral("insert into cntFatura (vlFatura, dtVencimento)"
                                    " select 50 + g % 100 + 0.35, current_date + 10 + g % 60 from generate_series(1, :n) g"
                                    " returning idFatura"));
            q.bind(QStringLiteral("n"), n);
            q.open();
            // The requests are built before the clock starts and differ in the invoice alone.
            QList<banking::PedidoBoleto> pedidos;
            for (q.first(); !q.eof(); q.next()) {
                banking::PedidoBoleto p;
                p.idFatura = q.field(0).asInteger();
                p.idLogradouro = 1;
                p.nmSacado = QStringLiteral("Pagador de Demonstração");
                p.cdCPFCNPJ = QStringLiteral("52998224725");
                p.nnEndereco = QStringLiteral("100");
                p.idFilial = 1;
                pedidos.append(p);
            }
            // Read anew in each round, since the references leave their rows in the table: with
            // 10000 invoices a round adds 30000 boletos, so the second starts from there. An empty
            // table gives 0.
            const int antes = env.owner.run(QStringLiteral("select coalesce(max(idBoleto), 0) from %1").arg(tabela), {})
                                  .rows[0][0]
                                  .toInt();
            QElapsedTimer t;
            t.start();
            int ok = 0;
            for (int i = 0; i < pedidos.size(); i += lote)
                for (const banking::ResultadoBoleto &r : banking::GeraBoletosEmLote(b.id, pedidos.mid(i, lote)))
                    ok += r.ok ? 1 : 0;
            const double programa = t.nsecsElapsed() / 1e6;
            // A partial run is not measured: the references would write fewer rows while the times
            // are still divided by n.
            if (ok != n) {
                std::fprintf(stderr, "banco %d: só %d de %d boletos\n", b.id, ok, n);
                return 1;
            }
            const LinhasDaRodada linhas = leRodada(env.owner, tabela, antes);
            // A PostgreSQL statement takes at most 65535 parameters, and each row uses one per
            // column. With 80 columns 65000 / 80 = 812 rows fit, so a batch of 1000 is cut to 812;
            // with 30 columns it stays at 1000. COPY binds no row values and keeps the full batch.
            const int loteBruto = qMax(1, qMin(lote, 65000 / static_cast<int>(linhas.colunas.size())));
            const double insert = referenciaInsert(pg.get(), tabela, linhas, loteBruto);
            const double copy = referenciaCopy(pg.get(), tabela, linhas, lote);
            // Scales a round's time to 1000 boletos: with n = 10000 the factor is 0.1, so 2500 ms
            // are shown as 250.
            const double por1000 = 1000.0 / n;
            std::printf("banco %2d rodada %d: programa %7.1f ms | INSERT de várias linhas %7.1f ms (razão %.2f)"
                        " | COPY %7.1f ms (razão %.2f)\n",
                        b.id, rodada, programa * por1000, insert * por1000, insert / programa, copy * por1000,
                        copy / programa);
            // Shows each line as its round ends, also when the output goes to a file or pipe.
            std::fflush(stdout);
            // One round below 0.5 settles it for good. A program time of 200 ms against 120 ms for
            // the INSERT gives 0.60 and passes; against 90 ms it gives 0.45 and fails. The COPY
            // ratio is printed but does not count.
            metaAtingida = metaAtingida && insert / programa >= 0.5;
        }
    }
    std::printf("meta (>= 0,5 do INSERT em toda rodada de todo banco): %s\n", metaAtingida ? "atingida" : "NÃO atingida");
    return 0;
}
