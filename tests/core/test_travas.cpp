#include "tests/support/PgFixture.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

using testsupport::DbTest;

// Locks a user can make other sessions wait on: the record-version check locks only rows of a table the
// caller may save and never a secret row; the counters of the numbered inserts cannot be held from outside.
class Travas : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        outra.setParams(database->ownerParams());
        outra.open();
        outra.exec(QStringLiteral("set lock_timeout = '300ms'"));
        sql("insert into tbgRegiao (idRegiao, nmRegiao) overriding system value values (7, 'NORTE')");
        sql("insert into cntParametro (idParametro, nmParametro, vlTexto) values (1233, 'MAXIPAGO KEY', 'k'),"
            " (77, 'UM PARAMETRO', 'x') on conflict (idParametro) do nothing");
        sql("insert into segParametroSecreto (idParametro, vlTexto) values (1233, 'segredo')"
            " on conflict (idParametro) do update set vlTexto = excluded.vlTexto");
    }
    void TearDown() override
    {
        outra.close();
        DbTest::TearDown();
    }
    qint64 versao(const QString &tabela, const QString &chave, const QString &id)
    {
        return ownerValue(QStringLiteral("select xmin::text::bigint from %1 where %2 = %3").arg(tabela, chave, id)).toLongLong();
    }
    int confere(const QString &tabela, const QString &id, qint64 v)
    {
        db::Query q;
        q.setSQL(QStringLiteral("select p_Retorno from SPVerificaVersaoRegistro(:t, :c, :v)"));
        q.bind(QStringLiteral("t"), tabela);
        q.bind(QStringLiteral("c"), id);
        q.bind(QStringLiteral("v"), v);
        q.open();
        return q.field(0).asInteger();
    }
    // Whether another session's update of the row waits on a lock (it gives up after lock_timeout).
    bool esperaAoAlterar(const QString &update)
    {
        try {
            outra.exec(update);
            return false;
        } catch (const std::exception &) {
            return true;
        }
    }
    db::Connection outra{QStringLiteral("qv_test_travas")};
};

struct CasoVersao {
    const char *caso, *tabela, *chave, *id, *update;
    bool confere;   // the version check answers 0 (same version)
    bool trava;     // and the row stays locked until the transaction ends
};

// Without codes nothing is locked: neither a table of a screen, nor one the screens never check
// (the invoices), nor the users' rows or the card gateway's secret.
TEST_F(Travas, UsuarioSemCodigosNaoTravaNada)
{
    entraComo(501, "semcodigos");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (502, 'ADMIN')");
    sql("insert into segUsuario (idPessoa, nmLogin) values (502, 'admin2')");
    const CasoVersao casos[] = {
        {"screen table", "tbgRegiao", "idRegiao", "7", "update tbgRegiao set nmRegiao = 'SUL' where idRegiao = 7", false, false},
        {"user row", "segUsuario", "idPessoa", "502", "update segUsuario set nmLogin = 'admin3' where idPessoa = 502", false, false},
        {"secret parameter", "segParametroSecreto", "idParametro", "1233",
         "update segParametroSecreto set vlTexto = 'novo' where idParametro = 1233", false, false},
        {"gateway parameter row", "cntParametro", "idParametro", "1233",
         "update cntParametro set nmParametro = 'MAXIPAGO KEY2' where idParametro = 1233", false, false},
        {"table no screen checks", "tbgPessoa", "idPessoa", "502", "update tbgPessoa set nmPessoa = 'X' where idPessoa = 502", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 v = versao(c.tabela, c.chave, c.id);
        db::Transaction t(*db::mainConnection());
        EXPECT_EQ(confere(c.tabela, c.id, v), -1);
        EXPECT_FALSE(esperaAoAlterar(c.update)) << "the row was locked";
    }
    // The versions of a list are read for the screens' tables only.
    db::Query q;
    q.setSQL(QStringLiteral("select * from fnVersoesRegistros('segParametroSecreto', array['1233'])"));
    EXPECT_THROW(q.open(), std::exception);
}

// With the screens' codes the check works and holds the row; a row with a secret is compared but never
// locked, even for the administrator holding every code; a table no screen checks stays refused.
TEST_F(Travas, ComOsCodigosDaTelaConfereETravaSoOQueNaoESegredo)
{
    entraComo(503, "admin", {102010000, 107051036, 106010000, 104030002, 102017002, 102022002});
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (9, 'EMPRESA')");
    const CasoVersao casos[] = {
        {"screen table", "tbgRegiao", "idRegiao", "7", "update tbgRegiao set nmRegiao = 'SUL' where idRegiao = 7", true, true},
        {"parameter", "cntParametro", "idParametro", "77",
         "update cntParametro set nmParametro = 'OUTRO' where idParametro = 77", true, true},
        {"own user row (password digest)", "segUsuario", "idPessoa", "503",
         "update segUsuario set nmLogin = 'admin' where idPessoa = 503", true, false},
        {"company (mailbox passwords)", "tbgEmpresa", "idEmpresa", "9",
         "update tbgEmpresa set nmEmpresa = 'OUTRA' where idEmpresa = 9", true, false},
        {"gateway parameter row", "cntParametro", "idParametro", "1233",
         "update cntParametro set nmParametro = 'MAXIPAGO KEY2' where idParametro = 1233", true, false},
        {"gateway parameter row, key spelt otherwise", "cntParametro", "idParametro", " +01233",
         "update cntParametro set nmParametro = 'MAXIPAGO KEY3' where idParametro = 1233", true, false},
        {"secret parameter", "segParametroSecreto", "idParametro", "1233",
         "update segParametroSecreto set vlTexto = 'novo' where idParametro = 1233", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 v = versao(c.tabela, c.chave, c.id);
        {
            db::Transaction t(*db::mainConnection());
            EXPECT_EQ(confere(c.tabela, c.id, v), c.confere ? 0 : -1);
            EXPECT_EQ(esperaAoAlterar(c.update), c.trava);
        }
        if (c.confere) {
            // Changed by the other session (or just now by this test): the check answers -1.
            outra.exec(QString::fromLatin1(c.update));
            db::Transaction t(*db::mainConnection());
            EXPECT_EQ(confere(c.tabela, c.id, v), -1);
        }
    }
}

// A users'-group session holding advisory locks on the keys the counters once used stops no insert:
// protocol numbers, contract codes and telemarketing goals go on, numbered as before.
TEST_F(Travas, ContadoresNaoEsperamTravasConsultivas)
{
    db::Connection intrusa{QStringLiteral("qv_test_intrusa")};
    intrusa.setParams(database->ownerParams());
    entraComo(510, "intrusa", {}, &intrusa);
    const int id = entraComo(511, "gerente", {102031002, 109000036});
    sql("insert into proDestino (idDestino, nmDestino) overriding system value values (1, 'Sistemas')");
    sql("insert into proAssuntoDestino (idAssunto, dsAssunto, idDestino) overriding system value values (1, 'Erro', 1)");
    sql("insert into proProtocolo (nnProtocolo, dsTitulo, dsSolicitacao, idSolicitante, idAssunto) values (41, 'A', 'B', 511, 1)");
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao) overriding system value"
        " values (900, 900, 511, localtimestamp)");

    for (const char *trava : {"select pg_advisory_lock(hashtext('proProtocolo.nnProtocolo'))",
                              "select pg_advisory_lock(hashtext('CmtContrato.cdContrato'))",
                              "select pg_advisory_lock(1330, 1)", "select pg_advisory_lock(1330, 0)",
                              "select pg_advisory_lock(hashtext('tmktMetaUsuario'), 511)"})
        intrusa.exec(QString::fromLatin1(trava));
    // Nor can the session lock the counters' own rows.
    EXPECT_THROW(intrusa.exec(QStringLiteral("select * from segTravaContador for update")), std::exception);
    EXPECT_THROW(intrusa.exec(QStringLiteral("select * from segTravaContador for key share")), std::exception);

    db::Connection &c = *db::mainConnection();
    c.exec(QStringLiteral("set lock_timeout = '2s'"));
    c.exec(QStringLiteral("select SPIproProtocolo2(null, null, 'T', null, null, 'S', null, null, null, null, null, null,"
                          " null, 1, false)"));
    EXPECT_EQ(ownerValue("select max(nnProtocolo) from proProtocolo").toInt(), 42) << "numbered after the last one";

    c.exec(QStringLiteral("select SPIcmtContrato2(900, null, null, null, null, null, null, null, null, null, 'A', true, null,"
                          " null, null, null, null, null, null, null, null, null, null)"));
    c.exec(QStringLiteral("select SPIcmtContrato2(900, null, null, null, null, null, null, null, null, null, 'B', true, null,"
                          " null, null, null, null, null, null, null, null, null, null)"));
    EXPECT_EQ(ownerValue("select string_agg(cdContrato || nmPessoa, ',' order by cdContrato) from CmtContrato").toString(),
              QStringLiteral("1A,2B"));

    c.exec(QStringLiteral("select SPItmktMetaUsuario(%1, 10, '2026-01-01', '2026-01-31')").arg(id));
    EXPECT_EQ(ownerValue("select count(*) from tmktMetaUsuario where idUsuarioTelemarketing = 511").toInt(), 1);
    intrusa.close();

    // No routine of the program takes an advisory lock any more.
    EXPECT_EQ(ownerValue("select string_agg(p.proname, ', ') from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
                         " where n.nspname not in ('pg_catalog', 'information_schema') and p.prosrc ~* 'pg_advisory'")
                  .toString(),
              QString());
}
