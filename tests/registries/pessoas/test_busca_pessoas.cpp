/*
 * Checks the person name search at three levels: the SQL function alone, the query of the person
 * list, and the search bar of the two person windows. Several tests compare the result with a
 * second way of getting it: a LIKE over the names, keys built by a plain rule, or the former
 * search created in the test database. The tests write names only through tbgPessoa and just read
 * the key, word and ending tables, so their inserts, updates and deletes also exercise the upkeep
 * of those tables. Ids are given explicitly, which lets results be compared as sets, or as lists
 * where order counts.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "core/Local.h"
#include "core/db/BuscaPorChaves.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "registries/pessoas/PessoaFisica.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/pessoas/frmCadPessoaJuridica.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QToolButton>

using testsupport::DbTest;
using testsupport::MessageRecorder;

// The name search through its indexes, checked against a LIKE over every name (what the screens did).
class BuscaPessoaNome : public DbTest {
protected:
    // Runs a query with named parameters and gathers its first column. The result is a set, so row
    // order and repeated ids are lost: callers can compare membership and size, but not sorting.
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
    // Calls the search function directly. An invalid QVariant for the kind is bound as Null and
    // means persons and companies alike. The default limit of 1000 is far above the number of rows
    // these tests insert, so it cuts nothing unless a test passes its own.
    QSet<int> busca(const QString &texto, const QVariant &fisica = QVariant(), int limite = 1000)
    {
        return ids(QStringLiteral("select k from fnBuscaPessoaNome(:t, :f, :l) k"),
                   {{QStringLiteral("t"), texto}, {QStringLiteral("f"), fisica}, {QStringLiteral("l"), limite}});
    }
    // The slow but simple reference: it looks at every name, with no kind and no limit. The text
    // is escaped first, so that % and _ count as ordinary characters; otherwise "a%" would match
    // every name with an "a" in it, while here it must match only a name that has those two
    // characters side by side.
    QSet<int> porLike(const QString &texto)
    {
        return ids(QStringLiteral("select idPessoa from tbgPessoa where fnSemAcento(nmPessoa) like '%' || fnSemAcento(:t) || '%'"),
                   {{QStringLiteral("t"), db::EscapaLike(texto)}});
    }
    // Counts the word-start keys stored for one person, so a test can see whether they were
    // rebuilt or removed without going through a search.
    int chaves(int id)
    {
        return Local->Volte(QStringLiteral("select count(*) v from tbgPessoaNomeBusca where idPessoa = :id"),
                            QStringLiteral("v"), QVariantMap{{QStringLiteral("id"), id}})
            .toInt();
    }
};

// No expected ids are written down; both ways must agree for each fragment. The names are chosen
// to separate near cases: "Dávila" and "D'Ávila" both contain "avila" but only one contains
// "d'avila", "Sanjoão Silva" is the one that holds "njoao silva", and "Maria  José" has two spaces
// where another fragment has one. Fragments made only of blanks are included, since they contain
// no word to look up.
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

// For "ana", persons 1 to 5 have it at the start of a word, 6 to 8 only inside one (Mariana,
// Juliana, Luciana), and 9 is a company. The limits are picked around these groups.
TEST_F(BuscaPessoaNome, BoundKindAndWordStartsFirst)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'Ana Costa', true), (2, 'Ana Lima', true), (3, 'Ana Reis', true), (4, 'Bia Ana', true), (5, 'Ana Rocha', true),"
        " (6, 'Mariana Costa', true), (7, 'Juliana Lima', true), (8, 'Luciana Reis', true), (9, 'Ana Ltda', false)");
    // Five persons qualify at a word start, and which four come back is not fixed, so only the
    // size is checked.
    EXPECT_EQ(busca("ana", true, 4).size(), 4);
    // With room for exactly five, one name matched inside a word would push out one of these, so
    // the check fails if the two groups are mixed.
    EXPECT_TRUE(busca("ana", true, 5).contains({1, 2, 3, 4, 5})) << "names where the fragment begins a word come first";
    EXPECT_EQ(busca("ana", true, 50), QSet<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(busca("ana", false, 50), QSet<int>({9}));
    EXPECT_EQ(busca("ana", QVariant(), 50).size(), 9);
    // Three names contain "iana", none at a word start, so the limit of 2 has to cut within the
    // second group.
    EXPECT_EQ(busca("iana", true, 2).size(), 2) << "inside a word, bounded too";
    EXPECT_TRUE(busca("ana", true, 0).isEmpty());
}

TEST_F(BuscaPessoaNome, KeysFollowTheNameTheKindAndTheDelete)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'Pedro Alves', true), (2, 'Paula Nunes', true)");
    // Changes the second word and adds a third, so the old key must disappear as well as the new
    // ones appear: "pedro alves" may no longer find person 1.
    sql("update tbgPessoa set nmPessoa = 'Pedro Álvares Cabral' where idPessoa = 1");
    EXPECT_TRUE(busca("pedro alves").isEmpty());
    EXPECT_EQ(busca("alvares cab"), QSet<int>({1}));
    // Touches both rows in one statement: the condition is true for person 1, who keeps the kind,
    // and false for person 2, who becomes a company. The keys carry the kind too, so the searches
    // by kind below show whether it was carried over.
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
    // Writes the rule out plainly as a reference. For "ana" it gives "ana", "<na" and "<a": the
    // unmarked key is the whole word, and the mark keeps an ending from being taken for a word.
    // Empty pieces left by repeated spaces are dropped, and array_to_tsvector removes duplicates,
    // so repeated words add nothing.
    sql(R"(create function fnChavesPelaRegra(p_nome text) returns tsvector language sql immutable as $$
               select array_to_tsvector(array(
                   select case when j = 1 then u.palavra else '<' || substr(u.palavra, j) end
                     from unnest(string_to_array(public.fnSemAcento(p_nome), ' ')) u(palavra),
                          generate_series(1, length(u.palavra)) j
                    where u.palavra <> '')) $$)");
    // Takes two texts so that a name longer than the cut can be compared with the rule applied to
    // its shortened form. The comparison is made on the text form of the two vectors, whose
    // lexemes are sorted, so the order of the words does not matter.
    auto iguais = [](const QString &nome, const QString &regra) {
        return Local->Volte(QStringLiteral("select (fnChavesNomeParcial(:n)::text = fnChavesPelaRegra(:r)::text)::int as v"),
                            QStringLiteral("v"), QVariantMap{{QStringLiteral("n"), nome}, {QStringLiteral("r"), regra}})
                   .toInt() == 1;
    };
    // The phrase has 42 characters; four copies make 168, and the cut to 150 ends the text at "dos
    // S", in the middle of a word.
    const QString longo = QStringLiteral("Maria da Conceição dos Santos Albuquerque ").repeated(4).left(150);
    // None of these is longer than 150 characters, so the function and the rule must agree on the
    // same text. The single word of 150 letters and the fifty short words are the two extremes of
    // that length.
    for (const QString &n : {QStringLiteral("João da Silva"), QStringLiteral("  Zé  Ninguém "), QStringLiteral("Ana D'Ávila"),
                             QStringLiteral("Loja 100% A_B"), QStringLiteral("Ærø Straße Ñandú"), QString(150, QLatin1Char('x')),
                             QStringLiteral("ab ").repeated(50), longo})
        EXPECT_TRUE(iguais(n, n)) << n.toStdString();
    // The space is character 150, so "zzz" lies wholly beyond the cut and must leave no key: the
    // result equals that of the 149 letters alone.
    EXPECT_TRUE(iguais(QString(149, QLatin1Char('a')) + QStringLiteral(" zzz"), QString(149, QLatin1Char('a'))));

    QElapsedTimer t;
    t.start();
    const int lexemas = Local->Volte(QStringLiteral("select length(fnChavesNomeParcial(:n)) as v"), QStringLiteral("v"),
                                     QVariantMap{{QStringLiteral("n"), QString(20000, QLatin1Char('a'))}})
                            .toInt();
    // One word cut to 150 letters gives the whole word plus its endings from letter 2 to 150, that
    // is 1 + 149 keys. A larger number would mean that the text was read further.
    EXPECT_EQ(lexemas, 150);
    EXPECT_LT(t.elapsed(), 1000);

    // The person list's own name search with 20,000 characters answers at once; the names still match.
    sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
                       " (1, '%1', true), (2, 'Ana Maria Anabela', true)")
            .arg(longo));
    // Uses the SQL and the binding of TPessoaFisica, not the function directly, so it covers what
    // the person list itself runs. It returns a set, so the list's sorting is not checked here.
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
    // Each text has 20,000 characters, more than any name holds, so each must find nothing. The
    // last one is the hardest: it begins with the whole name of person 1, who would be returned if
    // the text were cut to 150 characters and the rest forgotten.
    for (const QString &texto : {QString(20000, QLatin1Char('a')), QStringLiteral("ana ").repeated(5000),
                                 QStringLiteral("nceição ").repeated(2500), longo + QString(19850, QLatin1Char('s'))}) {
        // Restarted for each text, so each search has a full second of its own and a slow one
        // cannot hide behind the others.
        t.restart();
        EXPECT_TRUE(lista(texto).isEmpty());
        EXPECT_LT(t.elapsed(), 1000) << texto.left(20).toStdString();
    }
    // Dropping three characters makes the fragment start inside "Maria" and run over many words to
    // the end of the name, 147 characters in all. It must still be found, so the limit on keys
    // does not harm long fragments that do fit.
    EXPECT_EQ(lista(longo.mid(3)), QSet<int>({1}));
    EXPECT_EQ(lista(QStringLiteral("nabel")), QSet<int>({2}));
    EXPECT_EQ(busca(longo.mid(1, 140)), porLike(longo.mid(1, 140)));
}

// ---------------------------------------------------------------- the windows' name search against the old one

namespace {

// The search as it was before the inside-word fragments were read through the word endings: its
// second step filtered the whole registry through the word lexemes.
const char *const kBuscaAnterior = R"(
create function fnBuscaPessoaNomeAnterior(p_texto text, p_flPessoaFisica boolean, p_limite integer)
returns setof integer
language plpgsql stable rows 100
set enable_seqscan = off set max_parallel_workers_per_gather = 0 as $$
declare
    v_fragmento text := coalesce(public.fnSemAcento(p_texto), '');
    v_chave text := ltrim(v_fragmento, ' ');
    v_padrao text := '%' || replace(replace(replace(v_fragmento, '\', '\\'), '%', '\%'), '_', '\_') || '%';
    v_exato boolean := v_chave = v_fragmento;
    v_tipos boolean[] := case when p_flPessoaFisica is null then array[true, false] else array[p_flPessoaFisica] end;
    v_palavras text[];
    v_ids integer[];
begin
    if p_limite is null or p_limite < 1 then
        return;
    end if;
    if v_chave = '' then
        return query select p.idPessoa from public.tbgPessoa p
                      where p.flPessoaFisica = any (v_tipos) and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite;
        return;
    end if;
    select coalesce(array_agg(distinct b.idPessoa), '{}') into v_ids
      from (select k.idPessoa from public.tbgPessoaNomeBusca k
             where k.flPessoaFisica = any (v_tipos)
               and k.dsChave >= v_chave and k.dsChave < v_chave || U&'\+10FFFF'
               and (v_exato or exists (select 1 from public.tbgPessoa p where p.idPessoa = k.idPessoa
                                          and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao))
             limit 2 * p_limite) b;
    if cardinality(v_ids) > p_limite then
        v_ids := v_ids[1:p_limite];
    end if;
    return query select unnest(v_ids);
    if cardinality(v_ids) = p_limite then
        return;
    end if;
    v_palavras := array(select x from unnest(string_to_array(v_chave, ' ')) x where x <> '');
    if cardinality(v_palavras) = 1 then
        return query select p.idPessoa from public.tbgPessoa p
                      where public.fnChavesNomeParcial(p.nmPessoa) @@ public.fnTermoNomeParcial('<' || v_palavras[1], true)
                        and p.flPessoaFisica = any (v_tipos)
                        and p.idPessoa <> all (v_ids)
                        and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite - cardinality(v_ids);
    else
        return query select p.idPessoa from public.tbgPessoa p
                      where public.fnChavesNomeParcial(p.nmPessoa) @@ public.fnTermoNomeParcial('<' || v_palavras[1], false)
                        and public.fnChavesNomeParcial(p.nmPessoa)
                            @@ public.fnTermoNomeParcial(v_palavras[cardinality(v_palavras)], true)
                        and public.fnChavesNomeParcial(p.nmPessoa)
                            @@ public.fnTermoNomeParcial(v_palavras[2], cardinality(v_palavras) = 2)
                        and p.flPessoaFisica = any (v_tipos)
                        and p.idPessoa <> all (v_ids)
                        and public.unaccent('public.unaccent'::regdictionary, lower(p.nmPessoa)) like v_padrao
                      limit p_limite - cardinality(v_ids);
    end if;
end $$)";

// The windows' list queries by name as they were.
const char *const kListaFisicaAnterior =
    "select P.idPessoa from public.fnBuscaPessoaNomeAnterior(:texto, true, :limite) K(idPessoa)"
    " join vwPessoa P on P.idPessoa = K.idPessoa"
    " left join TbgEstadoCivil E on E.idEstadoCivil = P.idEstadoCivil"
    " left join TbgProfissao PR on PR.idProfissao = P.idProfissao"
    " left join TbgCidade C on P.idCidadeNascimento = C.idCidade"
    " left join TbgReligiao R on R.idReligiao = P.idReligiao"
    " where P.flPessoaFisica order by P.nmPessoaOriginal";
// The former function applies the limit before these joins and the sort, so with more matches than
// the limit the sort only arranges the rows already picked. A company without a row in
// TbgPessoaJuridica is dropped by the join, which is why the fixture inserts one for each.
const char *const kListaJuridicaAnterior =
    "select P.idPessoa from public.fnBuscaPessoaNomeAnterior(:texto, false, :limite) K(idPessoa)"
    " join TbgPessoa P on P.idPessoa = K.idPessoa"
    " join TbgPessoaJuridica J on J.idPessoa = P.idPessoa"
    " join vwPessoaJuridicaSenhaGravada S on S.idPessoa = J.idPessoa where 1 = 1 order by P.nmPessoa";

} // namespace

// Prepares a registry on which the former search and the windows can be run side by side.
class BuscaPessoaNaJanela : public DbTest {
protected:
    // The base set-up comes first because the rest needs its database. The former function is
    // created here, in the test database, so the old list queries can call it by name.
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("admin"), {102022000, 102023000});
        sql(QString::fromUtf8(kBuscaAnterior));
        // Names with accents, one and several words, the same word twice, a fragment at a word start and
        // inside another; more holders and companies than a grid shows.
        sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
            " (1, 'João da Silva', true), (2, 'Joana Guimarães Souza', true), (3, 'Sanjoão Moreira', true),"
            " (4, 'Maria Valéria Guimarães', true), (5, 'Ana Maria Silva', true), (6, 'Mariana Ana Silva', true),"
            " (7, 'Beatriz Quitéria Lima', true), (8, 'Ícaro Ávila', true), (9, 'Gabriela Gabriela Costa', true),"
            " (10, 'Luíza  Dávila', true), (11, 'Ana', true), (12, 'Zé Ninguém', true),"
            " (20, 'Guimarães Comércio', false), (21, 'Silva & Filhos', false), (22, 'Mariana Modas', false)");
        sql("insert into tbgPessoaFisica (idPessoa) select idPessoa from tbgPessoa where idPessoa < 100 and flPessoaFisica");
        sql("insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial) select idPessoa, nmPessoa || ' Ltda'"
            " from tbgPessoa where idPessoa < 100 and not flPessoaFisica");
        // Ids 101 to 300. Every fourth row is a company, giving 150 persons and 50 companies:
        // enough persons to pass the limit of 100 rows. The number is padded to three digits so
        // that sorting by name follows the numbers.
        sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value"
            " select 100 + g, 'Cliente ' || lpad(g::text, 3, '0') || ' Vasconcelos', g % 4 <> 0 from generate_series(1, 200) g");
        sql("insert into tbgPessoaFisica (idPessoa) select idPessoa from tbgPessoa where idPessoa > 100 and flPessoaFisica");
        sql("insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial) select idPessoa, nmPessoa"
            " from tbgPessoa where idPessoa between 101 and 300 and not flPessoaFisica");
    }

    // Returns a list, not a set, so that order and repeated rows count in a comparison. It moves
    // the query it is given, leaving it past its last row.
    static QList<int> chaves(db::Query &q)
    {
        QList<int> out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        return out;
    }
    // Runs one of the former list queries with the limit set by the program's own bindLimite, so
    // that where matches exceed it both sides are cut at the same number.
    static QList<int> anterior(const char *lista, const QString &texto)
    {
        db::Query q;
        q.setSQL(QString::fromLatin1(lista));
        q.bind(QStringLiteral("texto"), texto);
        db::busca::bindLimite(q);
        q.open();
        return chaves(q);
    }
    MessageRecorder msgs;
};

// Through each window's search bar: the same persons, in the same order, as the old search gave.
TEST_F(BuscaPessoaNaJanela, SameRowsInTheSameOrderAsBefore)
{
    // A QPointer turns null if the window is destroyed earlier, so the delete at the end then does
    // nothing instead of freeing it twice.
    QPointer<TfrmCadPessoaFisica> pf = new TfrmCadPessoaFisica;
    QPointer<TfrmCadPessoaJuridica> pj = new TfrmCadPessoaJuridica;
    pf->show();
    pj->show();
    // Works as a user would: picks the first search criterion, types the text and clicks the
    // button. It takes the common base class so that one function serves both windows, and reads
    // the rows from the window's own query.
    auto procura = [](TfrmCad_SP *frm, const QString &texto) {
        frm->cmbLocalizaPor->setCurrentIndex(0);
        frm->EdtTextoLocaliza->setText(texto);
        frm->BtnLocaliza->click();
        return chaves(frm->QRY);
    };
    struct Caso {
        const char *texto;
        int fisicas; // persons the new search lists
        int juridicas;
    };
    // The counts are written out besides the comparison, so two searches that both return nothing
    // cannot pass as equal. For "a" there are 50 numbered companies plus the 3 named ones, hence
    // 53, while persons stop at 100. For "gu" the third person is "Zé Ninguém", who has it inside
    // a word.
    const Caso casos[] = {
        {"JOÃO", 2, 0},            // accents and case; at a word start and inside "Sanjoão"
        {"joao", 2, 0},
        {"a", 100, 53},            // one letter: more than a grid
        {"gu", 3, 1},              // two letters
        {"z", 4, 0},               // inside words too
        {"maria", 3, 1},           // a first name, also at the start of "Mariana"
        {"ana maria silva", 1, 0}, // three words
        {"oao da sil", 1, 0},      // inside a word, then more words
        {"uimar", 2, 1},           // inside a word
        {"ria", 4, 1},             // inside several words (Maria, Valéria, Quitéria, Mariana)
        {"abriela", 1, 0},         // a name with the same word twice
        {"ilva ", 0, 1},           // a space must follow: the names that end in "Silva" are left out
        {"a  dav", 1, 0},          // two spaces, as the name has them
        {" silva", 3, 0},          // a leading space: at a word start only
        {"  dav", 1, 0},
        {" ria", 0, 0},
        {"oncel", 100, 50},        // inside a word: more than a grid
        {"cliente", 100, 50},      // more than a grid at a word start
        {"xyz", 0, 0},             // no match
        {"a_b%", 0, 0},
    };
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QList<int> fisicas = procura(pf, texto);
        // Lists are compared element by element, so the same persons in another order fail. For
        // texts that exceed the limit, both searches must also have picked the same 100.
        EXPECT_EQ(fisicas, anterior(kListaFisicaAnterior, texto)) << c.texto;
        EXPECT_EQ(fisicas.size(), c.fisicas) << c.texto;
        const QList<int> juridicas = procura(pj, texto);
        EXPECT_EQ(juridicas, anterior(kListaJuridicaAnterior, texto)) << c.texto;
        EXPECT_EQ(juridicas.size(), c.juridicas) << c.texto;
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
    delete pf;
    delete pj;
}

// The word endings follow every write of the names: after each step they are those the registered
// names give, and a word no name holds any more leaves nothing behind.
TEST_F(BuscaPessoaNome, WordEndingsFollowTheNames)
{
    // Derives the expected rows from the names as they stand now, separately for each kind. Every
    // word is split at each position from its second letter: "ana" gives the ending "na" with the
    // start "a", and "a" with "an". An expected word count or ending that the tables do not hold
    // adds to the sum, and the step's SQL is shown on failure.
    auto confere = [&](const char *passo) {
        const int diferencas = ownerValue(QStringLiteral(
            "with palavras as (select p.flPessoaFisica as fl, w as palavra, count(*) as qt"
            "                    from tbgPessoa p, unnest(fnPalavrasNome(p.nmPessoa)) w group by 1, 2),"
            " esperadas as (select fl, substr(palavra, j) as sufixo, left(palavra, j - 1) as inicio"
            "                 from palavras, generate_series(2, length(palavra)) j),"
            " contagem as (select flPessoaFisica, dsPalavra, qtPessoas from tbgPessoaNomePalavra"
            "              except select fl, palavra, qt from palavras"
            "              union all select fl, palavra, qt from palavras"
            "              except select flPessoaFisica, dsPalavra, qtPessoas from tbgPessoaNomePalavra),"
            " sufixos as (select flPessoaFisica, dsSufixo, dsInicio from tbgPessoaNomeSufixo"
            "             except select fl, sufixo, inicio from esperadas"
            "             union all select fl, sufixo, inicio from esperadas"
            "             except select flPessoaFisica, dsSufixo, dsInicio from tbgPessoaNomeSufixo)"
            " select (select count(*) from contagem) + (select count(*) from sufixos)")).toInt();
        EXPECT_EQ(diferencas, 0) << passo;
    };
    // The order matters, as each step builds on the rows left by the one before. "Xavantes" begins
    // with two persons and a company; person 1 loses it first while others keep it, then the
    // company changes kind, and deleting 2 and 3 removes its last holders. At the end only "João
    // Pereira Filho" and the company "Maria" remain.
    const char *passos[] = {
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
        " (1, 'João Xavantes', true), (2, 'Joana Xavantes', true), (3, 'Xavantes Ltda', false), (4, '  Zé  Ninguém ', true)",
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (5, 'Ana Ana Quixadá', true)",
        "update tbgPessoa set nmPessoa = 'João Pereira' where idPessoa = 1",
        "update tbgPessoa set cdTelefones = '123'",
        "update tbgPessoa set flPessoaFisica = true where idPessoa = 3",
        "update tbgPessoa set nmPessoa = nmPessoa || ' Filho'",
        "delete from tbgPessoa where idPessoa in (2, 3)",
        "delete from tbgPessoa where idPessoa = 5",
        "update tbgPessoa set nmPessoa = 'Maria', flPessoaFisica = false where idPessoa = 4",
    };
    for (const char *passo : passos) {
        sql(QString::fromUtf8(passo));
        confere(passo);
    }
    // Start and ending joined give back the word, such as "x" and "avantes", so this finds any row
    // left from a word whose last holder was renamed or deleted.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tbgPessoaNomeSufixo where dsInicio || dsSufixo"
                                        " in ('xavantes', 'quixada', 'ninguem')")).toInt(), 0);
    EXPECT_TRUE(busca("avante").isEmpty());
    // Person 4 also received "Filho", but the last step replaced that name, so only person 1 may
    // be found.
    EXPECT_EQ(busca("ilho"), QSet<int>({1})) << "the name written last";
}
