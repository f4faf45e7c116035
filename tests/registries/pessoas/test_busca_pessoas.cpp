#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "registries/pessoas/PessoaFisica.h"

#include <QElapsedTimer>
#include <QSet>

using testsupport::DbTest;

// The name search through its indexes, checked against a LIKE over every name (what the screens did).
class BuscaPessoaNome : public DbTest {
protected:
    QSet<int> ids(const QString &sqlText, const QVariantMap &params)
    {
        db::Query q;
        q.setSQL(sqlText);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        QSet<int> out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asInteger();
        return out;
    }
    QSet<int> busca(const QString &texto, const QVariant &fisica = QVariant(), int limite = 1000)
    {
        return ids(QStringLiteral("select k from fnBuscaPessoaNome(:t, :f, :l) k"),
                   {{QStringLiteral("t"), texto}, {QStringLiteral("f"), fisica}, {QStringLiteral("l"), limite}});
    }
    QSet<int> porLike(const QString &texto)
    {
        return ids(QStringLiteral("select idPessoa from tbgPessoa where fnSemAcento(nmPessoa) like '%' || fnSemAcento(:t) || '%'"),
                   {{QStringLiteral("t"), db::EscapaLike(texto)}});
    }
    int chaves(int id)
    {
        return Local->Volte(QStringLiteral("select count(*) v from tbgPessoaNomeBusca where idPessoa = :id"),
                            QStringLiteral("v"), QVariantMap{{QStringLiteral("id"), id}})
            .toInt();
    }
};

TEST_F(BuscaPessoaNome, SameAsLikeOverEveryName)
{
    // one statement, as a load would write them
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'João da Silva', true), (2, 'JOAO SILVA COSTA', true), (3, 'Sanjoão Silva', true),"
        " (4, 'Mariana Dávila', true), (5, 'Ana D''Ávila', true), (6, 'Maria  José Silva', true),"
        " (7, '  Zé Ninguém ', true), (8, 'Loja 100% A_B', false), (9, 'Luciana Silvana', true),"
        " (10, 'Silva', true), (11, 'Ana Maria Anabela', true)");
    for (const char *f : {"joao", "JOÃO", "joão silva", "joao silva costa", "oao sil", "ao", "silva", "SILV", "ilva",
                          "d'avila", "Dávila", "avila", "maria  jose", "maria jose", "  silva", "silva ", " ze ",
                          "100%", "0%", "a_b", "a%", "ana", "ana ", "ria", "z", "xyz", " ", "  ", "anabela", "maria anab", "oao silva costa", "njoao silva"}) {
        const QString texto = QString::fromUtf8(f);
        EXPECT_EQ(busca(texto), porLike(texto)) << f;
    }
}

TEST_F(BuscaPessoaNome, BoundKindAndWordStartsFirst)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'Ana Costa', true), (2, 'Ana Lima', true), (3, 'Ana Reis', true), (4, 'Bia Ana', true), (5, 'Ana Rocha', true),"
        " (6, 'Mariana Costa', true), (7, 'Juliana Lima', true), (8, 'Luciana Reis', true), (9, 'Ana Ltda', false)");
    EXPECT_EQ(busca("ana", true, 4).size(), 4);
    EXPECT_TRUE(busca("ana", true, 5).contains({1, 2, 3, 4, 5})) << "names where the fragment begins a word come first";
    EXPECT_EQ(busca("ana", true, 50), QSet<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(busca("ana", false, 50), QSet<int>({9}));
    EXPECT_EQ(busca("ana", QVariant(), 50).size(), 9);
    EXPECT_EQ(busca("iana", true, 2).size(), 2) << "inside a word, bounded too";
    EXPECT_TRUE(busca("ana", true, 0).isEmpty());
}

TEST_F(BuscaPessoaNome, KeysFollowTheNameTheKindAndTheDelete)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'Pedro Alves', true), (2, 'Paula Nunes', true)");
    sql("update tbgPessoa set nmPessoa = 'Pedro Álvares Cabral' where idPessoa = 1");
    EXPECT_TRUE(busca("pedro alves").isEmpty());
    EXPECT_EQ(busca("alvares cab"), QSet<int>({1}));
    sql("update tbgPessoa set cdTelefones = '123', flPessoaFisica = idPessoa <> 2");
    EXPECT_EQ(busca("paula", false), QSet<int>({2}));
    EXPECT_TRUE(busca("paula", true).isEmpty());
    EXPECT_EQ(chaves(1), 3) << "one key per word start, untouched by the telephone change";
    sql("delete from tbgPessoa where idPessoa = 1");
    EXPECT_EQ(chaves(1), 0);
}

// The partial-name keys read only the name's first 150 characters (the column's width): for the names
// the column holds they are what the rule gives (each word whole and, marked with '<', each suffix from
// its second character), and a text of 20,000 characters costs no more, as a name or as a search.
TEST_F(BuscaPessoaNome, HugeTextsCostNoMoreThanALongName)
{
    liberaRotina("fnChavesNomeParcial");
    sql(R"(create function fnChavesPelaRegra(p_nome text) returns tsvector language sql immutable as $$
               select array_to_tsvector(array(
                   select case when j = 1 then u.palavra else '<' || substr(u.palavra, j) end
                     from unnest(string_to_array(public.fnSemAcento(p_nome), ' ')) u(palavra),
                          generate_series(1, length(u.palavra)) j
                    where u.palavra <> '')) $$)");
    auto iguais = [](const QString &nome, const QString &regra) {
        return Local->Volte(QStringLiteral("select (fnChavesNomeParcial(:n)::text = fnChavesPelaRegra(:r)::text)::int as v"),
                            QStringLiteral("v"), QVariantMap{{QStringLiteral("n"), nome}, {QStringLiteral("r"), regra}})
                   .toInt() == 1;
    };
    const QString longo = QStringLiteral("Maria da Conceição dos Santos Albuquerque ").repeated(4).left(150);
    for (const QString &n : {QStringLiteral("João da Silva"), QStringLiteral("  Zé  Ninguém "), QStringLiteral("Ana D'Ávila"),
                             QStringLiteral("Loja 100% A_B"), QStringLiteral("Ærø Straße Ñandú"), QString(150, QLatin1Char('x')),
                             QStringLiteral("ab ").repeated(50), longo})
        EXPECT_TRUE(iguais(n, n)) << n.toStdString();
    EXPECT_TRUE(iguais(QString(149, QLatin1Char('a')) + QStringLiteral(" zzz"), QString(149, QLatin1Char('a'))));

    QElapsedTimer t;
    t.start();
    const int lexemas = Local->Volte(QStringLiteral("select length(fnChavesNomeParcial(:n)) as v"), QStringLiteral("v"),
                                     QVariantMap{{QStringLiteral("n"), QString(20000, QLatin1Char('a'))}})
                            .toInt();
    EXPECT_EQ(lexemas, 150);
    EXPECT_LT(t.elapsed(), 1000);

    // The person list's own name search with 20,000 characters answers at once; the names still match.
    sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
                       " (1, '%1', true), (2, 'Ana Maria Anabela', true)")
            .arg(longo));
    auto lista = [](const QString &texto) {
        db::Query q;
        q.setSQL(TPessoaFisica::SQLLista(TPessoaFisica::Filtro::Busca, 0));
        TPessoaFisica::BindBusca(q, 0, texto);
        q.open();
        QSet<int> ids;
        for (q.first(); !q.eof(); q.next())
            ids << q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        return ids;
    };
    for (const QString &texto : {QString(20000, QLatin1Char('a')), QStringLiteral("ana ").repeated(5000),
                                 QStringLiteral("nceição ").repeated(2500), longo + QString(19850, QLatin1Char('s'))}) {
        t.restart();
        EXPECT_TRUE(lista(texto).isEmpty());
        EXPECT_LT(t.elapsed(), 1000) << texto.left(20).toStdString();
    }
    EXPECT_EQ(lista(longo.mid(3)), QSet<int>({1}));
    EXPECT_EQ(lista(QStringLiteral("nabel")), QSet<int>({2}));
    EXPECT_EQ(busca(longo.mid(1, 140)), porLike(longo.mid(1, 140)));
}
