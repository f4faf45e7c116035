// Person search over a large registry: latency of the registration windows' searches by name fragment
// (1-2 letters, a first name, three words, a fragment inside a word), CPF and CNPJ (median and 95th
// percentile, medians of 3 rounds; the window's own query, rows read and formatted), each beside a raw
// reference of the same run (a bare index look-up of the same keys: for a fragment inside a word, the
// word-start key of the word that holds it) and their ratio. Each kind of search rotates over many
// texts, so that the cache does not hold all its rows.
//   bench_pessoas [persons=1000000] [searches per kind=60]
#include "tests/support/BenchEnv.h"
#include "registries/pessoas/PessoaFisica.h"
#include "registries/pessoas/PessoaJuridica.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/BuscaPorChaves.h"
#include "core/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using testsupport::Medida;

// Three rounds of `vezes` searches; the median round's median and 95th percentile.
Medida mede(int vezes, const std::function<int(int)> &busca)
{
    return testsupport::mede(vezes, busca, 3);
}

// Runs a prepared query with one text parameter and answers how many rows it read.
int abre(db::Query &q, const QString &texto, const std::function<void(db::Query &)> &depois = {})
{
    q.close();
    q.bind(QStringLiteral("texto"), texto);
    q.open();
    if (depois)
        depois(q);
    return q.recordCount();
}

// One search as the window runs it (bound, opened, formatted); answers the rows read.
template <class Pessoa> int buscaNaTela(db::Query &q, int item, const QString &texto)
{
    q.close();
    Pessoa::BindBusca(q, item, texto);
    q.open();
    Pessoa::FormataLista(q);
    return q.recordCount();
}

void linha(const char *nome, const Medida &tela, const Medida &bruta, bool comMeta)
{
    const bool ok = tela.mediana < 5.0 && tela.p95 < 20.0;
    std::printf("%-30s median %7.2f ms  p95 %7.2f ms  %5.1f rows | raw median %6.2f ms  p95 %6.2f ms | ratio %5.1f / %5.1f%s\n",
                nome, tela.mediana, tela.p95, tela.linhas, bruta.mediana, bruta.p95, tela.mediana / bruta.mediana,
                tela.p95 / bruta.p95, comMeta ? (ok ? "  goal met" : "  OVER GOAL") : "");
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pessoas = env.arg(1, 1000000);
    const int vezes = env.arg(2, 60);


    // One in ten persons is a company; names combine first, middle and last names of 50 each. The name
    // keys are written by the person table's triggers in the same statement.
    QElapsedTimer carga;
    carga.start();
    env.owner.exec(QStringLiteral(
        "alter table tbgPessoaFisica disable trigger user;"
        "with nomes as (select"
        "  array['Ana','Bruno','Carla','Daniel','Eduarda','Fábio','Gabriela','Heitor','Isabela','João','Karina','Lucas',"
        "   'Mariana','Nícolas','Olívia','Paulo','Quitéria','Rafael','Sofia','Tiago','Úrsula','Vítor','Wagner','Ximena',"
        "   'Yara','Zeca','Antônio','Beatriz','Caio','Débora','Elias','Flávia','Gustavo','Helena','Ícaro','Júlia','Kléber',"
        "   'Lívia','Márcio','Nathália','Otávio','Priscila','Renato','Sabrina','Túlio','Valéria','Wesley','Yuri','Zilda','Álvaro'] p,"
        "  array['Moreira','Silva','Souza','Araújo','Gonçalves','Lima','Pereira','Costa','Ribeiro','Martins','Carvalho',"
        "   'Almeida','Lopes','Soares','Fernandes','Vieira','Barbosa','Rocha','Dias','Nascimento','Andrade','Moraes','Nunes',"
        "   'Marques','Machado','Mendes','Freitas','Cardoso','Ramos','Teixeira','Correia','Cavalcanti','Monteiro','Batista',"
        "   'Campos','Pinto','Farias','Reis','Borges','Castro','Sales','Azevedo','Prado','Figueiredo','Brandão','Coelho',"
        "   'Guimarães','Xavier','Queiroz','Tavares'] s),"
        " novas as (insert into tbgPessoa (nmPessoa, flPessoaFisica, cdCPF, cdCNPJ, cdTelefones)"
        "  select case when g % 10 = 0 then 'Empresa ' || n.s[1 + g % 50] || ' ' || g"
        "              else n.p[1 + g % 50] || ' ' || n.p[1 + (g / 50) % 50] || ' ' || n.s[1 + (g / 2500) % 50] end,"
        "         g % 10 <> 0,"
        "         case when g % 10 <> 0 then lpad(g::text, 11, '0') end,"
        "         case when g % 10 = 0 then lpad(g::text, 14, '0') end,"
        "         '(62) 3' || lpad((g % 10000000)::text, 7, '0')"
        "    from generate_series(1, %1) g, nomes n"
        "  returning idPessoa, flPessoaFisica, cdCPF, cdCNPJ, nmPessoa),"
        " fisicas as (insert into tbgPessoaFisica (idPessoa, cdCPF, idGenero)"
        "  select idPessoa, cdCPF, null from novas where flPessoaFisica returning 1)"
        " insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ)"
        "  select idPessoa, nmPessoa || ' Ltda', cdCNPJ from novas where not flPessoaFisica;"
        "alter table tbgPessoaFisica enable trigger user;").arg(pessoas));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d persons in %.1f s = %.0f rows/s\n", pessoas, s, pessoas / s);
    // As autovacuum leaves a table that is read more than written.
    for (const char *t : {"tbgPessoa", "tbgPessoaNomeBusca", "tbgPessoaNomePalavra", "tbgPessoaNomeSufixo",
                          "tbgPessoaFisica", "tbgPessoaJuridica"})
        env.owner.exec(QStringLiteral("vacuum analyze ") + QLatin1String(t));
    QElapsedTimer aquece;
    aquece.start();
    env.dm.AqueceSessao();
    std::printf("session warm-up made by the login: %.1f ms\n", aquece.nsecsElapsed() / 1e6);

    const QStringList p = {"Ana", "Bruno", "Carla", "Daniel", "Eduarda", "Fábio", "Gabriela", "Heitor", "Isabela", "João",
                           "Karina", "Lucas", "Mariana", "Nícolas", "Olívia", "Paulo", "Quitéria", "Rafael", "Sofia",
                           "Tiago", "Úrsula", "Vítor", "Wagner", "Ximena", "Yara", "Zeca", "Antônio", "Beatriz", "Caio",
                           "Débora", "Elias", "Flávia", "Gustavo", "Helena", "Ícaro", "Júlia", "Kléber", "Lívia",
                           "Márcio", "Nathália", "Otávio", "Priscila", "Renato", "Sabrina", "Túlio", "Valéria",
                           "Wesley", "Yuri", "Zilda", "Álvaro"};
    const QStringList s2 = {"Moreira", "Silva", "Souza", "Araújo", "Gonçalves", "Lima", "Pereira", "Costa", "Ribeiro",
                            "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira", "Barbosa",
                            "Rocha", "Dias", "Nascimento", "Andrade", "Moraes", "Nunes", "Marques", "Machado", "Mendes",
                            "Freitas", "Cardoso", "Ramos", "Teixeira", "Correia", "Cavalcanti", "Monteiro", "Batista",
                            "Campos", "Pinto", "Farias", "Reis", "Borges", "Castro", "Sales", "Azevedo", "Prado",
                            "Figueiredo", "Brandão", "Coelho", "Guimarães", "Xavier", "Queiroz", "Tavares"};
    auto primeiro = [&](int i) { return p.at((i * 7) % p.size()); };
    auto segundo = [&](int i) { return p.at((i * 11 + 3) % p.size()); };
    auto sobrenome = [&](int i) { return s2.at((i * 13 + 5) % s2.size()); };
    auto lower = [](const QString &t) { return t.toLower(); };

    struct Tipo {
        const char *nome;
        std::function<QString(int)> texto;
        // the word-start key the raw reference reads (the text itself when it begins a word)
        std::function<QString(int)> chave;
    };
    // Fragments of whole or starting words.
    const std::vector<Tipo> inteiras = {
        {"1-2 letters (\"g\", \"ga\")", [&](int i) { return lower(primeiro(i).left(1 + i % 2)); }, {}},
        {"two words (\"joao beatriz\")", [&](int i) { return lower(primeiro(i) + QLatin1Char(' ') + segundo(i)); }, {}},
        {"first name, case (\"JOÃO\")", [&](int i) { return primeiro(i).toUpper(); }, {}},
        {"surname, accents (\"Guimarães\")", [&](int i) { return sobrenome(i); }, {}},
        {"word start (\"guimar\")", [&](int i) { return lower(sobrenome(i).left(5)); }, {}},
        {"three words, 8 rows", [&](int i) { return primeiro(i) + QLatin1Char(' ') + segundo(i) + QLatin1Char(' ') + sobrenome(i); }, {}},
    };
    // Fragments that begin inside a word; the raw reference reads the key of the word that holds them.
    const std::vector<Tipo> parciais = {
        {"inside, two words (\"oao beat\")", [&](int i) { return lower(primeiro(i).mid(1) + QLatin1Char(' ') + segundo(i).left(4)); },
         [&](int i) { return lower(primeiro(i) + QLatin1Char(' ') + segundo(i).left(4)); }},
        {"inside a surname (\"uimar\")", [&](int i) { return lower(sobrenome(i).mid(1, 5)); },
         [&](int i) { return lower(sobrenome(i).left(6)); }},
        {"inside, 3 letters (\"ria\")", [&](int i) { return lower(sobrenome(i).mid(2, 3)); },
         [&](int i) { return lower(sobrenome(i).left(5)); }},
    };

    db::Query tela;
    tela.setSQL(TPessoaFisica::SQLLista(TPessoaFisica::Filtro::Busca, 0));
    auto buscaTela = [&](const QString &texto) { return buscaNaTela<TPessoaFisica>(tela, 0, texto); };
    db::Query telaJuridica;
    telaJuridica.setSQL(TPessoaJuridica::SQLLista(false, true, 0));
    auto buscaJuridica = [&](const QString &texto) { return buscaNaTela<TPessoaJuridica>(telaJuridica, 0, texto); };
    // Raw reference: one range of the starts-with B-tree of the name keys, bounded as the grid is.
    db::Query inicio;
    inicio.setSQL(QStringLiteral(
        "select idPessoa from tbgPessoaNomeBusca where flPessoaFisica = :fisica"
        " and dsChave >= fnSemAcento(:texto) and dsChave < fnSemAcento(:texto) || U&'\\+10FFFF' limit :limite"));
    db::busca::bindLimite(inicio);
    auto bruta = [&](const Tipo &t, bool fisica, int i) {
        inicio.bind(QStringLiteral("fisica"), fisica);
        return abre(inicio, t.chave ? t.chave(i) : t.texto(i));
    };

    std::printf("\nname search of the natural-person window (goal: median < 5 ms, p95 < 20 ms; raw: starts-with B-tree)\n");
    for (const std::vector<Tipo> *grupo : {&inteiras, &parciais}) {
        for (const Tipo &t : *grupo) {
            const Medida m = mede(vezes, [&](int i) { return buscaTela(t.texto(i)); });
            const Medida r = mede(vezes, [&](int i) { return bruta(t, true, i); });
            linha(t.nome, m, r, true);
        }
    }
    // Companies are named "Empresa <surname> <number>", with five surnames.
    auto sobrenomeEmpresa = [&](int i) { return s2.at(10 * (i % 5)); };
    const std::vector<Tipo> empresas = {
        {"company: 1-2 letters (\"e\", \"em\")", [&](int i) { return QStringLiteral("empresa").left(1 + i % 2); }, {}},
        {"company: two words", [&](int i) { return QStringLiteral("Empresa ") + sobrenomeEmpresa(i); }, {}},
        {"company: inside (\"oreir\")", [&](int i) { return lower(sobrenomeEmpresa(i).mid(1, 5)); },
         [&](int i) { return lower(sobrenomeEmpresa(i).left(6)); }},
    };
    std::printf("\nname search of the legal-person window (goal as above)\n");
    for (const Tipo &t : empresas) {
        const Medida m = mede(vezes, [&](int i) { return buscaJuridica(t.texto(i)); });
        const Medida r = mede(vezes, [&](int i) { return bruta(t, false, i); });
        linha(t.nome, m, r, true);
    }

    std::printf("\ndocuments (raw: B-tree look-up of the digits)\n");
    db::Query cpf;
    cpf.setSQL(TPessoaFisica::SQLLista(TPessoaFisica::Filtro::Busca, 4));
    auto textoCPF = [&](int i) {
        const int g = 1 + (i * 7919) % pessoas;
        const QString d = QString::number(g % 10 == 0 ? g + 1 : g).rightJustified(11, QLatin1Char('0'));
        // typed with its mask, as the search box takes it
        return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9);
    };
    const Medida mc = mede(vezes, [&](int i) { return buscaNaTela<TPessoaFisica>(cpf, 4, textoCPF(i)); });
    db::Query cpfBruto;
    cpfBruto.setSQL(QStringLiteral("select idPessoa from tbgPessoaFisica where cdCPF = :texto"));
    const Medida rc = mede(vezes, [&](int i) { return abre(cpfBruto, util::RetornaNumeros(textoCPF(i))); });
    linha("CPF (typed with its mask)", mc, rc, true);

    db::Query cnpj;
    cnpj.setSQL(TPessoaJuridica::SQLLista(false, true, 2));
    auto textoCNPJ = [&](int i) {
        return QString::number(10 * (1 + (i * 7919) % (pessoas / 10))).rightJustified(14, QLatin1Char('0'));
    };
    const Medida mj = mede(vezes, [&](int i) { return buscaNaTela<TPessoaJuridica>(cnpj, 2, textoCNPJ(i)); });
    db::Query cnpjBruto;
    cnpjBruto.setSQL(QStringLiteral("select idPessoa from tbgPessoaJuridica where cdCNPJ = :texto"));
    const Medida rj = mede(vezes, [&](int i) { return abre(cnpjBruto, textoCNPJ(i)); });
    linha("CNPJ", mj, rj, true);

    Local = nullptr;
    return 0;
}
