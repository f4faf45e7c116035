// Person search over a large registry: latency of the registration windows' searches by name fragment,
// CPF and CNPJ (median and 95th percentile), after loading the persons in one statement.
//   bench_pessoas [persons=1000000] [searches=50]
#include "tests/support/BenchEnv.h"
#include "registries/pessoas/PessoaFisica.h"
#include "registries/pessoas/PessoaJuridica.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

static void mede(const char *nome, int vezes, const std::function<int(int)> &busca)
{
    std::vector<double> ms;
    long linhas = 0;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        linhas += busca(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double mediana = ms[ms.size() / 2];
    const double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
    std::printf("%-22s %4d searches: median %8.2f ms, p95 %8.2f ms, %.1f rows per search\n", nome, vezes, mediana, p95,
                static_cast<double>(linhas) / vezes);
}

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pessoas = argc > 1 ? atoi(argv[1]) : 1000000;
    const int vezes = argc > 2 ? atoi(argv[2]) : 50;


    // One in ten persons is a company; names combine first, middle and last names of 50 each.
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
        "alter table tbgPessoaFisica enable trigger user;"
        "analyze tbgPessoa; analyze tbgPessoaFisica; analyze tbgPessoaJuridica;").arg(pessoas));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d persons in %.1f s = %.0f rows/s\n", pessoas, s, pessoas / s);

    const QStringList fragmentos = {QStringLiteral("joao beatriz"), QStringLiteral("Helena Kleber"),
                                    QStringLiteral("mariana paulo"), QStringLiteral("sofia debora"),
                                    QStringLiteral("lucas otavio")};
    db::Query nome;
    nome.setSQL(TPessoaFisica::SQLLista(TPessoaFisica::Filtro::Busca, 0));
    mede("name fragment", vezes, [&](int i) {
        nome.close();
        nome.bind(QStringLiteral("texto"), fragmentos.at(i % fragmentos.size()));
        nome.open();
        return nome.recordCount();
    });
    db::Query cpf;
    cpf.setSQL(TPessoaFisica::SQLLista(TPessoaFisica::Filtro::Busca, 4));
    mede("CPF", vezes, [&](int i) {
        cpf.close();
        const int g = 1 + (i * 7919) % pessoas;
        cpf.bind(QStringLiteral("texto"), QString::number(g % 10 == 0 ? g + 1 : g).rightJustified(11, QLatin1Char('0')));
        cpf.open();
        return cpf.recordCount();
    });
    db::Query cnpj;
    cnpj.setSQL(TPessoaJuridica::SQLLista(false, true, 2));
    mede("CNPJ", vezes, [&](int i) {
        cnpj.close();
        cnpj.bind(QStringLiteral("texto"), QString::number(10 * (1 + (i * 7919) % (pessoas / 10))).rightJustified(14, QLatin1Char('0')));
        cnpj.open();
        return cnpj.recordCount();
    });
    Local = nullptr;
    return 0;
}
