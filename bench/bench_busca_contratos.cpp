// Contract search over a large base: latency of the contract window's searches (name prefix of holders and
// dependants: 1 and 2 letters, a first name, three words, a second page (read when the list reaches its
// end, the first shown before: the holders' by one letter, the dependants' by two letters and by a first
// name); contract number, CPFs, old code)
// and of the contract picker's (name prefix; number and CPF), each as the screen runs it (the name kinds:
// the first page's keys, then the rows of those keys), beside the raw reference of the same run: a bare
// index probe of the same keys. Median and 95th percentile of each kind, rows shown, the ratios, and
// whether the goal (median < 5 ms, p95 < 20 ms) is met. Each kind rotates over many texts, so that the
// cache does not hold all its rows.
//   bench_busca_contratos [contracts=1000000] [dependants=3000000] [searches per kind=60]
//   (QV_BENCH_EXPLAIN=1: the plan of a second page; QV_BENCH_ESPERA=<file>: keeps the loaded database, below)
#include "tests/support/BenchEnv.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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
    for (const char *t : {"tbgPessoa", "tbgPessoaFisica", "cntContrato", "cntDependente", "cntNomeBusca"})
        env.owner.exec(QStringLiteral("vacuum analyze ") + QLatin1String(t));

    const QStringList p = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDA", "FABIO", "GABRIELA", "HEITOR", "ISABELA", "JOAO"};
    const QStringList m = {"LUCAS", "MARIANA", "NICOLAS", "OLIVIA", "PAULO", "QUITERIA", "RAFAEL", "SOFIA"};
    const QStringList sn = {"MOREIRA", "SILVA", "SOUZA", "ARAUJO", "GONCALVES", "LIMA", "PEREIRA", "COSTA"};
    const QStringList letra = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "O", "P", "R", "S", "T"};
    const QStringList duas = {"GA", "MA", "JO", "AN", "CA", "DA", "FA", "HE", "IS", "LU", "RA", "SO", "BE", "PA", "TI"};
    auto nome = [&](int i) { return p.at(i % p.size()) + ' ' + m.at((i / 3) % m.size()) + ' ' + sn.at((i / 7) % sn.size()); };
    auto primeiro = [&](int i) { return p.at(i % p.size()); };
    auto contrato = [&](int i) { return 1 + (i * 7919) % contratos; };
    auto cpf = [](int g) { return QStringLiteral("%1").arg(g, 11, 10, QLatin1Char('0')); };

    db::Query q;
    auto abre = [&](const QString &sql, const QVariantMap &params) {
        q.close();
        q.clearParams();
        q.setSQL(sql);
        q.bind(params);
        q.open();
        return q.recordCount();
    };
    // The window as it searches: by pages for the name kinds (`paginas` of them read; the list's columns only),
    // else one statement.
    auto janela = [&](int tipo, const QString &texto, int paginas = 1) {
        QVariantMap params;
        if (!contrato::BuscaNome::DaJanela(tipo))
            return abre(contrato::SqlBuscaJanela(tipo, texto, false, 0, QStringLiteral("CO.cdContrato"), params), params);
        contrato::BuscaNome busca;
        busca.iniciaJanela(tipo, texto);
        for (int i = 0; i < paginas; ++i)
            busca.proximaPagina();
        return abre(busca.sqlLista(QStringLiteral("CO.cdContrato"), params), params);
    };
    // The second page as the window reads it when the list reaches its end: the first page was read and
    // shown before (outside the time: each search's list is kept, as the window keeps it), then the next
    // page's keys and the list of both pages (the first page's rows put back in their places as they are).
    std::vector<contrato::BuscaNome> primeiras;
    std::vector<std::unique_ptr<db::Query>> listas;
    int tipoSegunda = 1;
    auto preparaSegunda = [&](int tipo, const std::function<QString(int)> &texto) {
        tipoSegunda = tipo;
        primeiras.assign(vezes, contrato::BuscaNome());
        listas.clear();
        for (int i = 0; i < vezes; ++i) {
            QVariantMap params;
            primeiras[i].iniciaJanela(tipo, texto(i));
            primeiras[i].proximaPagina();
            listas.push_back(std::make_unique<db::Query>());
            listas.back()->setSQL(primeiras[i].sqlLista(QStringLiteral("CO.cdContrato"), params));
            listas.back()->bind(params);
            listas.back()->open();
        }
    };
    // QV_BENCH_EXPLAIN=1: the plan of the second page's list, as it ran (analyze, buffers).
    auto explicaSegunda = [&](const QString &sql, const QVariantMap &params) {
        std::printf("%s\n", qPrintable(sql));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            std::printf("  :%s = %s\n", qPrintable(it.key()), qPrintable(it.value().toString()));
        testsupport::imprimePlano(db::mainConnection(), QStringLiteral("analyze, buffers"), sql, params);
    };
    auto segunda = [&](int i) {
        QVariantMap params;
        contrato::BuscaNome &busca = primeiras[i % primeiras.size()];
        const contrato::ListaAnterior anterior(*listas[i % listas.size()], contrato::BuscaPorDependente(tipoSegunda));
        busca.proximaPagina();
        const QString sql = busca.sqlListaSeguinte(QStringLiteral("CO.cdContrato"), anterior, params);
        if (i == 1 && !qEnvironmentVariableIsEmpty("QV_BENCH_EXPLAIN"))
            explicaSegunda(sql, params);
        abre(sql, params);
        anterior.repoe(q);
        return q.recordCount();
    };
    auto seletor = [&](int tipo, const QString &texto, bool dependentes) {
        QVariantMap params;
        if (!contrato::BuscaNome::DoSeletor(tipo))
            return abre(contrato::SqlBuscaSeletor(tipo, texto, dependentes, params), params);
        contrato::BuscaNome busca;
        busca.iniciaSeletor(tipo, texto, dependentes);
        busca.proximaPagina();
        return abre(busca.sqlSeletor(params), params);
    };
    // The raw references: the bare index probes of the same keys (the first page's for the names: the name
    // keys' range in index order, its bounds given).
    db::Query r;
    auto cru = [&](const QString &sql, const QVariantMap &params) {
        r.close();
        r.clearParams();
        r.setSQL(sql);
        r.bind(params);
        r.open();
        return r.recordCount();
    };
    auto nomesCru = [&](const QString &coluna, const QString &vinculo, const QString &texto, int paginas = 1) {
        const QString a = texto.toLower();
        const QString filtro = vinculo.isEmpty() ? QString() : QStringLiteral("B.tpVinculo = '%1' and ").arg(vinculo);
        return cru(QStringLiteral("select B.idContrato from cntNomeBusca B where %2B.%1 >= :a collate \"C\""
                                  " and B.%1 < :b collate \"C\" order by B.%1 limit %3")
                       .arg(coluna, filtro, QString::number(100 * paginas)),
                   {{"a", a}, {"b", a + QChar(0xDBFF) + QChar(0xDFFF)}});
    };
    auto chaveCru = [&](const QString &sql, const QVariant &valor) { return cru(sql, {{"v", valor}}); };
    const QString porNumero = QStringLiteral("select idContrato from cntContrato where cdContrato = :v");
    const QString porCPF = QStringLiteral("select C.idContrato from tbgPessoa P join cntContrato C on C.idPessoa = P.idPessoa"
                                          " where P.cdCPF = :v");
    const QString porCPFDependente = QStringLiteral("select D.idContrato from tbgPessoa P join cntDependente D"
                                                    " on D.idPessoa = P.idPessoa where P.cdCPF = :v");
    const QString porCodigo = QStringLiteral("select idContrato from cntContrato where idCliente = :v");

    struct Tipo {
        const char *nome;
        std::function<int(int)> busca, bruta;
        std::function<void()> prepara = {};   // before each round of `busca`, outside the time
    };
    const std::vector<Tipo> tipos = {
        {"window: holder, 1 letter", [&](int i) { return janela(1, letra.at(i % letra.size())); },
         [&](int i) { return nomesCru("nmExibido", "T", letra.at(i % letra.size())); }},
        {"window: holder, 1 letter, page 2", segunda,
         [&](int i) { return nomesCru("nmExibido", "T", letra.at(i % letra.size()), 2); },
         [&] { preparaSegunda(1, [&](int i) { return letra.at(i % letra.size()); }); }},
        {"window: dependant, 2 letters, page 2", segunda,
         [&](int i) { return nomesCru("nmExibido", "D", duas.at((i + 3) % duas.size()), 2); },
         [&] { preparaSegunda(2, [&](int i) { return duas.at((i + 3) % duas.size()); }); }},
        {"window: dependant, first name, page 2", segunda,
         [&](int i) { return nomesCru("nmExibido", "D", primeiro(i + 1), 2); },
         [&] { preparaSegunda(2, [&](int i) { return primeiro(i + 1); }); }},
        {"window: holder, 2 letters", [&](int i) { return janela(1, duas.at(i % duas.size())); },
         [&](int i) { return nomesCru("nmExibido", "T", duas.at(i % duas.size())); }},
        {"window: holder, first name", [&](int i) { return janela(1, primeiro(i)); },
         [&](int i) { return nomesCru("nmExibido", "T", primeiro(i)); }},
        {"window: holder, three words", [&](int i) { return janela(1, nome(i)); },
         [&](int i) { return nomesCru("nmExibido", "T", nome(i)); }},
        {"window: dependant, 2 letters", [&](int i) { return janela(2, duas.at((i + 3) % duas.size())); },
         [&](int i) { return nomesCru("nmExibido", "D", duas.at((i + 3) % duas.size())); }},
        {"window: dependant, first name", [&](int i) { return janela(2, primeiro(i + 1)); },
         [&](int i) { return nomesCru("nmExibido", "D", primeiro(i + 1)); }},
        {"window: dependant, three words", [&](int i) { return janela(2, nome(i + 1)); },
         [&](int i) { return nomesCru("nmExibido", "D", nome(i + 1)); }},
        {"picker: name, 1 letter + dep.", [&](int i) { return seletor(1, letra.at((i + 5) % letra.size()), true); },
         [&](int i) { return nomesCru("nmNome", "", letra.at((i + 5) % letra.size())); }},
        {"picker: name, 2 letters", [&](int i) { return seletor(1, duas.at((i + 5) % duas.size()), false); },
         [&](int i) { return nomesCru("nmNome", "T", duas.at((i + 5) % duas.size())); }},
        {"picker: name, first name + dep.", [&](int i) { return seletor(1, primeiro(i + 2), true); },
         [&](int i) { return nomesCru("nmNome", "", primeiro(i + 2)); }},
        {"picker: name, three words", [&](int i) { return seletor(1, nome(i + 2), false); },
         [&](int i) { return nomesCru("nmNome", "T", nome(i + 2)); }},
        {"window: contract number", [&](int i) { return janela(0, QString::number(100000 + contrato(i))); },
         [&](int i) { return chaveCru(porNumero, 100000 + contrato(i)); }},
        {"window: holder CPF", [&](int i) { return janela(3, cpf(contrato(i))); },
         [&](int i) { return chaveCru(porCPF, cpf(contrato(i))); }},
        {"window: dependant CPF", [&](int i) { return janela(6, cpf(contratos + contrato(i))); },
         [&](int i) { return chaveCru(porCPFDependente, cpf(contratos + contrato(i))); }},
        {"window: old code", [&](int i) { return janela(5, QString::number(500000 + contrato(i))); },
         [&](int i) { return chaveCru(porCodigo, 500000 + contrato(i)); }},
        {"picker: contract + dependants", [&](int i) { return seletor(0, QString::number(100000 + contrato(i)), true); },
         [&](int i) { return chaveCru(porNumero, 100000 + contrato(i)); }},
        {"picker: CPF + dependants", [&](int i) { return seletor(3, cpf(contratos + contrato(i)), true); },
         [&](int i) { return chaveCru(porCPFDependente, cpf(contratos + contrato(i))); }},
    };
    auto rodada = [&] {
    std::printf("%-38s %9s %9s %7s | %9s %9s | %7s %7s\n", "search (program's SQL | raw probe)", "median", "p95", "rows",
                "raw med.", "raw p95", "x med.", "x p95");
    for (const Tipo &t : tipos) {
        if (t.prepara)
            t.prepara();
        t.busca(0);   // the statements prepared once, as the window keeps them
        t.bruta(0);
        if (t.prepara)
            t.prepara();
        const Medida md = mede(vezes, t.busca);
        const Medida cr = mede(vezes, t.bruta);
        std::printf("%-38s %6.2f ms %6.2f ms %7.1f | %6.2f ms %6.2f ms | %7.1f %7.1f  %s\n", t.nome, md.mediana, md.p95,
                    md.linhas, cr.mediana, cr.p95, md.mediana / std::max(cr.mediana, 1e-3), md.p95 / std::max(cr.p95, 1e-3),
                    md.mediana < 5 && md.p95 < 20 ? "goal met" : "GOAL MISSED");
    }
    std::fflush(stdout);
    };
    rodada();
    // QV_BENCH_ESPERA=<file>: the loaded database stays while the file exists (to be examined from outside,
    // indexes tried on it); writing "mede" into the file measures again.
    const QString espera = qEnvironmentVariable("QV_BENCH_ESPERA");
    if (!espera.isEmpty()) {
        QFile controle(espera);
        if (controle.open(QIODevice::WriteOnly))
            controle.close();
        std::printf("waiting on %s: database %s\n", qPrintable(espera), qPrintable(env.database.name()));
        std::fflush(stdout);
        for (;;) {
            QThread::msleep(500);
            if (!controle.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                break;   // removed: the database goes
            const bool mede = controle.readAll().trimmed() == "mede";
            controle.resize(0);
            controle.close();
            if (mede)
                rodada();
        }
    }
    return 0;
}
