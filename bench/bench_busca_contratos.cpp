// Contract search over a large base: latency of the contract window's searches by contract number, holder
// CPF, holder name prefix and dependant name prefix, and of the contract picker's by number and CPF
// (median and 95th percentile of each kind; the window's own query, rows read). Each kind rotates over
// many texts, so that the cache does not hold all its rows.
//   bench_busca_contratos [contracts=1000000] [dependants=3000000] [searches per kind=60]
#include "tests/support/BenchEnv.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <vector>

using testsupport::Medida;
using testsupport::mede;

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 1000000);
    const int dependentes = env.arg(2, 3000000);
    const int vezes = env.arg(3, 60);

    // Holders g = 1..contratos and dependants after them, each a person; names from 50 first names,
    // 50 middle names and 50 surnames; every contract on one of 200 streets of a small address tree.
    QElapsedTimer carga;
    carga.start();
    env.owner.exec(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'Goiás', 'GO');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) values (1, 'GOIÂNIA', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) values (1, 'CENTRO', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro)"
        " select g, 'RUA ' || g, '74000-' || lpad(g::text, 3, '0'), 1 from generate_series(1, 200) g;"
        "insert into tbgFilial (idFilial, nmFilial) select g, 'FILIAL ' || g from generate_series(1, 20) g;"
        "insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR');"
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE');"
        "alter table tbgPessoa disable trigger user;"
        "alter table tbgPessoaFisica disable trigger user;"
        "with n as (select"
        "  array['ANA','BRUNO','CARLA','DANIEL','EDUARDA','FABIO','GABRIELA','HEITOR','ISABELA','JOAO','KARINA','LUCAS',"
        "   'MARIANA','NICOLAS','OLIVIA','PAULO','QUITERIA','RAFAEL','SOFIA','TIAGO','URSULA','VITOR','WAGNER','XIMENA',"
        "   'YARA','ZECA','ANTONIO','BEATRIZ','CAIO','DEBORA','ELIAS','FLAVIA','GUSTAVO','HELENA','ICARO','JULIA','KLEBER',"
        "   'LIVIA','MARCIO','NATHALIA','OTAVIO','PRISCILA','RENATO','SABRINA','TULIO','VALERIA','WESLEY','YURI','ZILDA','ALVARO'] p,"
        "  array['MOREIRA','SILVA','SOUZA','ARAUJO','GONCALVES','LIMA','PEREIRA','COSTA','RIBEIRO','MARTINS','CARVALHO',"
        "   'ALMEIDA','LOPES','SOARES','FERNANDES','VIEIRA','BARBOSA','ROCHA','DIAS','NASCIMENTO','ANDRADE','MORAES','NUNES',"
        "   'MARQUES','MACHADO','MENDES','FREITAS','CARDOSO','RAMOS','TEIXEIRA','CORREIA','CAVALCANTI','MONTEIRO','BATISTA',"
        "   'CAMPOS','PINTO','FARIAS','REIS','BORGES','CASTRO','SALES','AZEVEDO','PRADO','FIGUEIREDO','BRANDAO','COELHO',"
        "   'GUIMARAES','XAVIER','QUEIROZ','TAVARES'] s)"
        " insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF)"
        "  select g, n.p[1 + g % 50] || ' ' || n.p[1 + (g / 50) % 50] || ' ' || n.s[1 + (g / 2500) % 50] || ' ' || g,"
        "         true, lpad(g::text, 11, '0')"
        "    from generate_series(1, %1 + %2) g, n;"
        "insert into tbgPessoaFisica (idPessoa, cdCPF) select idPessoa, cdCPF from tbgPessoa where idPessoa <= %1 + %2;"
        "alter table tbgPessoa enable trigger user;"
        "alter table tbgPessoaFisica enable trigger user;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,"
        "                         idLogradouroCobra, nnEnderecoReside, dtAdesao, idStatusAdimplenciaComercial, idCliente)"
        " select g, 100000 + g, g, 1, 1, 1 + g % 20, 1 + g % 200, 1 + g % 200, (g % 900)::text,"
        "        timestamp '2015-01-01' + (g % 3000) * interval '1 day', 1, 500000 + g"
        "   from generate_series(1, %1) g;"
        "insert into cntDependente (idContrato, idPessoa, sqDependente)"
        " select 1 + (g - 1) % %1, %1 + g, 1 + (g - 1) / %1 from generate_series(1, %2) g;").arg(contratos).arg(dependentes));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d contracts, %d dependants in %.1f s = %.0f rows/s\n", contratos, dependentes, s,
                (contratos + 2.0 * dependentes) / s);
    for (const char *t : {"tbgPessoa", "tbgPessoaFisica", "cntContrato", "cntDependente"})
        env.owner.exec(QStringLiteral("vacuum analyze ") + QLatin1String(t));

    const QStringList p = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDA", "FABIO", "GABRIELA", "HEITOR", "ISABELA", "JOAO"};
    const QStringList m = {"LUCAS", "MARIANA", "NICOLAS", "OLIVIA", "PAULO", "QUITERIA", "RAFAEL", "SOFIA"};
    const QStringList sn = {"MOREIRA", "SILVA", "SOUZA", "ARAUJO", "GONCALVES", "LIMA", "PEREIRA", "COSTA"};
    auto nome = [&](int i) { return p.at(i % p.size()) + ' ' + m.at((i / 3) % m.size()) + ' ' + sn.at((i / 7) % sn.size()); };
    auto contrato = [&](int i) { return 1 + (i * 7919) % contratos; };

    db::Query q;
    auto janela = [&](int tipo, const QString &texto) {
        QVariantMap params;
        q.close();
        q.clearParams();
        q.setSQL(contrato::SqlBuscaJanela(tipo, texto, false, 0, QStringLiteral("CO.cdContrato"), params));
        q.bind(params);
        q.open();
        return q.recordCount();
    };
    auto seletor = [&](int tipo, const QString &texto, bool dependentes) {
        QVariantMap params;
        q.close();
        q.clearParams();
        q.setSQL(contrato::SqlBuscaSeletor(tipo, texto, dependentes, params));
        q.bind(params);
        q.open();
        return q.recordCount();
    };
    struct Tipo {
        const char *nome;
        std::function<int(int)> busca;
    };
    const std::vector<Tipo> tipos = {
        {"window: contract number", [&](int i) { return janela(0, QString::number(100000 + contrato(i))); }},
        {"window: holder CPF", [&](int i) { return janela(3, QStringLiteral("%1").arg(contrato(i), 11, 10, QLatin1Char('0'))); }},
        {"window: holder name prefix", [&](int i) { return janela(1, nome(i)); }},
        {"window: dependant name prefix", [&](int i) { return janela(2, nome(i + 1)); }},
        {"window: dependant CPF",
         [&](int i) { return janela(6, QStringLiteral("%1").arg(contratos + contrato(i), 11, 10, QLatin1Char('0'))); }},
        {"window: old code", [&](int i) { return janela(5, QString::number(500000 + contrato(i))); }},
        {"picker: contract + dependants", [&](int i) { return seletor(0, QString::number(100000 + contrato(i)), true); }},
        {"picker: CPF + dependants",
         [&](int i) { return seletor(3, QStringLiteral("%1").arg(contratos + contrato(i), 11, 10, QLatin1Char('0')), true); }},
        {"picker: name prefix", [&](int i) { return seletor(1, nome(i + 2), false); }},
    };
    for (const Tipo &t : tipos) {
        t.busca(0);   // the statement prepared once, as the window keeps it
        const Medida md = mede(vezes, t.busca);
        std::printf("%-32s median %8.2f ms  p95 %8.2f ms  %7.1f rows\n", t.nome, md.mediana, md.p95, md.linhas);
    }
    return 0;
}
