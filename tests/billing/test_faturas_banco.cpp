#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "billing/faturas/Faturas.h"
#include "billing/faturas/TaxasCartao.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>

using testsupport::DbTest;
using namespace billing;
using util::Dinheiro;

namespace {

Dinheiro reais(const char *t) { return *Dinheiro::deTexto(QString::fromLatin1(t)); }

TServico item(int id, const char *ini = "", const char *fim = "")
{
    TServico s;
    s.idServico = id;
    s.cdRefInicio = QString::fromLatin1(ini);
    s.cdRefFim = QString::fromLatin1(fim);
    s.flTaxaTemporaria = !s.cdRefInicio.isEmpty();
    return s;
}

// One invoice as written: reference, due date, amounts and the sum of its lines.
struct Escrita {
    QString ref;
    QDate venc;
    Dinheiro valor, desconto, linhas;
    int qtLinhas = 0;
    bool operator==(const Escrita &) const = default;
};

} // namespace

// Invoices written on the demo data: branches, persons and the catalogue of the seed, plus services with
// prices of their own (90..95) and contracts 50.. built by each test.
class FaturasBanco : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa) overriding system value values (121, 'FILIAL 121', 1);"
            "insert into cntServico (idServico, dsServico, vlServico, vlServicoNovo, vlServicoAntigo, vlDependenteAdicional,"
            "                        vlDependenteAdicionalNovo, vlDependenteAdicionalAntigo, flPorDependente, flTaxaTemporaria,"
            "                        flQuorvane) overriding system value values"
            " (90, 'PLANO TESTE', 63.37, 70.00, 60.00, 11.11, 12.00, 10.00, false, false, true),"
            " (91, 'POR DEPENDENTE', 10.01, 10.01, 10.01, 0, 0, 0, true, false, true),"
            " (92, 'EXTRA', 4.99, 4.99, 4.99, 0, 0, 0, false, false, true),"
            " (93, 'TAXA TEMPORÁRIA', 15.00, 15.00, 15.00, 0, 0, 0, false, true, true)");
        idUsuario = entraComo(700, QStringLiteral("faturista"), {102031010});
        // The invoicing user works for branch 1 and sees branch 121.
        sql("update segUsuario set idFilial = 1 where idPessoa = 700;"
            "insert into segVisibilidadeFilial (idUsuario, idFilial) values (700, 121)");
        Local->idFilialUsuario = 1;
    }

    // A contract of the first demo holder on a branch, with a due day and an adhesion date.
    void contrato(int id, int filial, int dia, const QString &adesao)
    {
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, idStatus, idTipo,"
                           " idFilial) overriding system value values (%1, %2, 600, '%3', %4, 1, 1, %5)")
                .arg(id).arg(50000 + id).arg(adesao).arg(dia).arg(filial));
    }

    QList<Escrita> escritas(int idContrato)
    {
        db::Query q(&ownerConnection());
        q.setSQL(QStringLiteral("select trim(F.cdReferencia) as ref, cast(F.dtVencimento as date) as venc, F.vlFatura,"
                                "       F.vlDesconto, coalesce(sum(L.vlServico), 0) as linhas, count(L.idServico) as qt"
                                "  from cntFatura F left join cntServicoFatura L on L.idFatura = F.idFatura"
                                " where F.idContrato = :c and not F.flExcluida and F.flPlano"
                                " group by F.idFatura order by F.dtVencimento"));
        q.bind(QStringLiteral("c"), idContrato);
        q.open();
        QList<Escrita> out;
        for (q.first(); !q.eof(); q.next())
            out << Escrita{q.field(0).asString(), q.field(1).asDate(), Dinheiro::deVariant(q.field(2).value()),
                           Dinheiro::deVariant(q.field(3).value()), Dinheiro::deVariant(q.field(4).value()),
                           q.field(5).asInteger()};
        return out;
    }

    int idUsuario = 0;
};

// Due day 31 over a leap year's first half, with a temporary fee of March to May: the due dates follow the
// short months and the fee is charged (and has its line) only inside its period.
TEST_F(FaturasBanco, Dia31EmAnoBissextoETaxaTemporaria)
{
    contrato(50, 1, 31, QStringLiteral("2023-06-10"));
    TFaturas f(*Local);
    const ResultadoGeracao r = f.GeraFaturas(50, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 6, 1), false,
                                             {item(90), item(93, "03/2024", "05/2024")}, false, false, false);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridas, 6);
    const Dinheiro plano = reais("63.37"), comTaxa = reais("78.37");
    const QList<Escrita> esperado{
        {"01/2024", QDate(2024, 1, 31), plano, {}, plano, 1},     {"02/2024", QDate(2024, 2, 29), plano, {}, plano, 1},
        {"03/2024", QDate(2024, 3, 31), comTaxa, {}, comTaxa, 2}, {"04/2024", QDate(2024, 4, 30), comTaxa, {}, comTaxa, 2},
        {"05/2024", QDate(2024, 5, 31), comTaxa, {}, comTaxa, 2}, {"06/2024", QDate(2024, 6, 30), plano, {}, plano, 1},
    };
    EXPECT_EQ(escritas(50), esperado);
    EXPECT_EQ(r.primeiroVencimento, QDate(2024, 1, 31));
}

// Three services and two additional dependants (one of them died in this cycle), on a branch whose sales
// of the promotion pay half of the first three invoices: the lines add up to each invoice and carry the
// prices the invoice used; the fourth and fifth invoices are whole.
TEST_F(FaturasBanco, LinhasSomamAFaturaComAdicionaisEMeiaMensalidade)
{
    const QDate hoje = QDate::currentDate();
    contrato(51, 121, 10, hoje.addDays(-100).toString(Qt::ISODate));
    sql(QStringLiteral(
            "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (801, 'Dep A'), (802, 'Dep B'), (803, 'Dep C');"
            "insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (801, null), (802, null), (803, '%1');"
            "insert into cntDependente (idContrato, idPessoa, sqDependente, flAdicional) values"
            " (51, 801, 1, false), (51, 802, 2, true), (51, 803, 3, true);"
            "insert into comVenda (cdContrato, dtVenda, dtRegistro) values (50051, '2017-06-15', '2017-06-15 10:00')")
            .arg(hoje.addDays(-10).toString(Qt::ISODate)));
    TFaturas f(*Local);
    const QDate ini(hoje.year(), hoje.month(), 1);
    const ResultadoGeracao r = f.GeraFaturas(51, tfMensalidade, ini, ini.addMonths(4), false,
                                             {item(90), item(91), item(92)}, false, false, false);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // 63.37 + 10.01 x 2 living dependants + 4.99 + 11.11 x 2 additional = 110.60; half: 55.30
    const QList<Escrita> e = escritas(51);
    ASSERT_EQ(e.size(), 5);
    for (int i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].valor, i < 3 ? reais("55.30") : reais("110.60")) << i;
        EXPECT_EQ(e[i].linhas, e[i].valor) << i;
        EXPECT_EQ(e[i].qtLinhas, 3);
    }
    // The whole month's lines: each service at its price times its heads, the plan with the additional ones.
    db::Query q(&ownerConnection());
    q.setSQL(QStringLiteral("select L.idServico, L.vlServico from cntServicoFatura L join cntFatura F on F.idFatura = L.idFatura"
                            " where F.idContrato = 51 and F.cdReferencia = :ref order by L.idServico"));
    q.bind(QStringLiteral("ref"), e[4].ref);
    q.open();
    QList<Dinheiro> linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << Dinheiro::deVariant(q.field(1).value());
    EXPECT_EQ(linhas, (QList<Dinheiro>{reais("85.59"), reais("20.02"), reais("4.99")}));
}

// An unpaid invoice is rewritten under its key only when asked; a paid one never; a user without the right
// to write invoices is refused by the server, the run stops, nothing of it stays and the error is recorded.
TEST_F(FaturasBanco, ReescreveSoAsAbertasERecusaSemPermissao)
{
    contrato(52, 1, 10, QStringLiteral("2023-06-10"));
    TFaturas f(*Local);
    ASSERT_TRUE(f.GeraFaturas(52, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 2, 1), false, {item(90)}, false, false, false).ok);
    sql("update cntFatura set dtPago = '2024-01-09', vlPago = vlFatura where idContrato = 52 and cdReferencia = '01/2024'");
    const QVariant idFev = ownerValue("select idFatura from cntFatura where idContrato = 52 and cdReferencia = '02/2024'");

    ResultadoGeracao r = f.GeraFaturas(52, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 2, 1), false, {item(90)}, false, true, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.inseridas + r.alteradas, 0);
    r = f.GeraFaturas(52, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 2, 1), false, {item(90)}, false, true, true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.alteradas, 1);
    const QList<Escrita> e = escritas(52);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].valor, reais("63.37"));       // paid: untouched
    EXPECT_EQ(e[1].valor, reais("70.00"));       // new price
    EXPECT_EQ(e[1].linhas, reais("70.00"));
    EXPECT_EQ(ownerValue("select idFatura from cntFatura where idContrato = 52 and cdReferencia = '02/2024'"), idFev);

    entraComo(701, QStringLiteral("semdireito"), {});
    QStringList registrados;
    f.setRegistroDeErro([&](const QString &t) { registrados << t; });
    r = f.GeraFaturas(52, tfMensalidade, QDate(2024, 3, 1), QDate(2024, 5, 1), false, {item(90)}, false, false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral("Usuário sem permissão para lançar faturas!"));
    ASSERT_EQ(registrados.size(), 1);
    EXPECT_TRUE(registrados[0].startsWith(QStringLiteral("HOUVE UM ERRO: \r\r")));
    EXPECT_EQ(escritas(52).size(), 2);
    // A contract without any of the listed services writes nothing and is no error of the run.
    r = f.GeraFaturas(52, tfMensalidade, QDate(2024, 3, 1), QDate(2024, 5, 1), false, {item(999)}, false, false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(registrados.size(), 1);
}

// The set form writes what one call per contract writes. Twin contracts (60.. and 80..) get the same
// case each; the first group goes through the set form in blocks of three, the second one contract per
// call, and then both again rewriting the open invoices at the new prices. Results, recorded errors and
// the written rows (values, lines, author) agree twin by twin, and the set form's new keys follow the
// contracts' and the months' order. Listed: short months, a paid month left out, an open invoice matched,
// different due days, dependants with an additional one, the half price, no due day (an error computing),
// a contract that does not exist, a month the server refuses (a non-plan invoice of that reference: the
// block is taken back and its contracts run alone) and a contract listed twice.
TEST_F(FaturasBanco, ConjuntoIgualAUmaChamadaPorContrato)
{
    struct Caso {
        const char *nome;
        int filial, dia;
        const char *preparo;      // run for each twin, %1 its key
    };
    const Caso casos[] = {
        {"dia 31, meses curtos", 1, 31, ""},
        {"dia 30 e fevereiro", 1, 30, ""},
        {"mês pago fica de fora", 1, 10,
         "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, flPlano, idTipoFatura)"
         " values (%1, '03/2024', '2024-03-10', '2024-03-09', 50, 50, true, 2)"},
        {"fatura em aberto casada", 1, 5,
         "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
         " values (%1, '02/2024', '2024-02-05', 12.34, true, 2)"},
        {"dependentes e adicional", 1, 15,
         "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (%1 * 100, 'Dep'), (%1 * 100 + 1, 'Adic');"
         "insert into tbgPessoaFisica (idPessoa) values (%1 * 100), (%1 * 100 + 1);"
         "insert into cntDependente (idContrato, idPessoa, sqDependente, flAdicional) values"
         " (%1, %1 * 100, 1, false), (%1, %1 * 100 + 1, 2, true)"},
        {"meia mensalidade", 121, 20,
         "insert into comVenda (cdContrato, dtVenda, dtRegistro)"
         " select cdContrato, '2017-06-15', '2017-06-15 10:00' from cntContrato where idContrato = %1"},
        {"sem dia de vencimento", 1, 1, "update cntContrato set ddVencimento = null where idContrato = %1"},
        {"recusado pelo servidor", 1, 8,
         "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
         " values (%1, '04/2024', '2024-04-08', 1, false, 2)"},
        {"dia 1", 1, 1, ""},
    };
    const int n = int(std::size(casos));
    for (int i = 0; i < n; ++i)
        for (int id : {60 + i, 80 + i}) {
            contrato(id, casos[i].filial, casos[i].dia, QStringLiteral("2023-06-10"));
            if (*casos[i].preparo)
                sql(QString::fromUtf8(casos[i].preparo).arg(id));
        }
    // The contracts in the case order, one that does not exist, and the first one again.
    QList<int> conjunto, umPorUm;
    for (int i = 0; i < n; ++i)
        conjunto << 60 + i, umPorUm << 80 + i;
    conjunto << 79 << 60;
    umPorUm << 99 << 80;

    auto linhasDe = [this](int idContrato) {
        db::Query q(&ownerConnection());
        q.setSQL(QStringLiteral(
            "select concat_ws(' | ', trim(F.cdReferencia), cast(F.dtVencimento as date), F.vlFatura, F.vlDesconto,"
            "                 F.idTipoFatura, F.flPlano, F.dtPago is not null, F.nmLoginAlteracao, F.dtAlteracao is not null,"
            "                 (select string_agg(L.idServico || ':' || L.vlServico, ',' order by L.idServico)"
            "                    from cntServicoFatura L where L.idFatura = F.idFatura))"
            "  from cntFatura F where F.idContrato = :c order by F.idFatura"));
        q.bind(QStringLiteral("c"), idContrato);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    };
    const QList<TServico> servicos{item(90), item(91), item(92), item(93, "03/2024", "05/2024")};
    for (const bool reescreve : {false, true}) {
        SCOPED_TRACE(reescreve ? "reescrevendo as abertas" : "só as novas");
        QStringList registradosConjunto, registradosUm;
        TFaturas f(*Local);
        f.tamanhoBloco = 3;
        f.setRegistroDeErro([&](const QString &t) { registradosConjunto << t; });
        const QVector<ResultadoGeracao> rConjunto = f.GeraFaturas(conjunto, tfMensalidade, QDate(2024, 1, 1),
                                                                  QDate(2024, 6, 1), false, servicos, false, reescreve,
                                                                  reescreve);
        TFaturas g(*Local);
        g.setRegistroDeErro([&](const QString &t) { registradosUm << t; });
        QVector<ResultadoGeracao> rUm;
        for (int id : umPorUm)
            rUm << g.GeraFaturas(id, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 6, 1), false, servicos, false, reescreve,
                                 reescreve);

        ASSERT_EQ(rConjunto.size(), conjunto.size());
        for (int k = 0; k < conjunto.size(); ++k) {
            SCOPED_TRACE(k < n ? casos[k].nome : k == n ? "inexistente" : "repetido");
            EXPECT_EQ(rConjunto[k].ok, rUm[k].ok);
            EXPECT_EQ(rConjunto[k].erro, rUm[k].erro);
            EXPECT_EQ(rConjunto[k].inseridas, rUm[k].inseridas);
            EXPECT_EQ(rConjunto[k].alteradas, rUm[k].alteradas);
            EXPECT_EQ(rConjunto[k].primeiroVencimento, rUm[k].primeiroVencimento);
            EXPECT_EQ(linhasDe(conjunto[k]), linhasDe(umPorUm[k]));
        }
        EXPECT_EQ(registradosConjunto, registradosUm);
        if (reescreve)
            continue;
        // What the cases themselves show, besides agreeing.
        EXPECT_EQ(linhasDe(60).size(), 6);
        EXPECT_TRUE(linhasDe(61).value(1).startsWith(QStringLiteral("02/2024 | 2024-02-29 |")));
        EXPECT_EQ(linhasDe(62).filter(QStringLiteral("03/2024")).size(), 1);     // only the paid one
        EXPECT_TRUE(linhasDe(63).value(0).startsWith(QStringLiteral("02/2024 | 2024-02-05 | 12.34 |")));
        EXPECT_TRUE(linhasDe(65).value(0).contains(QStringLiteral(" | 34.18 |"))) << linhasDe(65).value(0).toStdString();
        EXPECT_TRUE(linhasDe(66).isEmpty());
        EXPECT_EQ(linhasDe(67).size(), 1);                                       // only its own non-plan invoice
        EXPECT_EQ(registradosConjunto.size(), 2);
        // The set form's new invoices are keyed in the contracts' order, then the months'.
        EXPECT_EQ(ownerValue("select count(*) from (select idFatura, lag(idFatura) over (order by idContrato, dtVencimento) as ant"
                             "  from cntFatura where idContrato between 60 and 68 and nmLoginAlteracao is not null) x"
                             " where idFatura < ant").toInt(), 0);
    }
}

TEST_F(FaturasBanco, ValorDoContratoHoje)
{
    contrato(53, 1, 10, QStringLiteral("2023-06-10"));
    EXPECT_EQ(TValorFatura::CalculaValorFaturas(53, false), Dinheiro());
    sql("insert into cntServicoContrato (idContrato, idServico) values (53, 90), (53, 92)");
    EXPECT_EQ(TValorFatura::CalculaValorFaturas(53, false), reais("68.36"));
    EXPECT_EQ(TValorFatura::CalculaValorFaturas(53, true), reais("74.99"));
}

// The months of a contract go to the server in one call, all or nothing: a month whose reference the
// contract already has (or that comes twice) refuses the whole call with the server's message.
TEST_F(FaturasBanco, MesesDoContratoTudoOuNada)
{
    contrato(56, 1, 10, QStringLiteral("2023-06-10"));
    TFaturas f(*Local);
    ASSERT_TRUE(f.GeraFaturas(56, tfMensalidade, QDate(2024, 3, 1), QDate(2024, 3, 1), false, {item(90)}, false, false,
                              false).ok);
    const struct { const char *refs; const char *mensagem; } casos[] = {
        {"{02/2024,03/2024}", "O contrato já tem a fatura 03/2024."},
        {"{04/2024,04/2024}", "O contrato já tem a fatura 04/2024."},
    };
    for (const auto &c : casos) {
        QString mensagem;
        try {
            db::executaProc(QStringLiteral("SPIcntFatura_Meses"),
                            {{QStringLiteral("idContrato"), 56},
                             {QStringLiteral("idTipoFatura"), int(tfMensalidade)},
                             {QStringLiteral("cdReferencias"), QString::fromLatin1(c.refs)},
                             {QStringLiteral("dtVencimentos"), QStringLiteral("{2024-02-10,2024-03-10}")},
                             {QStringLiteral("vlFaturas"), QStringLiteral("{10,10}")},
                             {QStringLiteral("vlDescontos"), QStringLiteral("{0,0}")},
                             {QStringLiteral("nnLinhaFatura"), QStringLiteral("{1,2}")},
                             {QStringLiteral("idServicos"), QStringLiteral("{90,90}")},
                             {QStringLiteral("vlServicos"), QStringLiteral("{10,10}")},
                             {QStringLiteral("idFaturas"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        } catch (const db::ProcedimentoRecusado &e) {
            mensagem = e.mensagemServidor();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem)) << c.refs;
        EXPECT_EQ(escritas(56).size(), 1) << c.refs;
    }
}

// With a diagnosis folder in the settings, the invoice writer, the head counts, today's value and the
// launch's reads leave their SQL texts there under their fixed names; without one nothing is written.
TEST_F(FaturasBanco, TextosSQLParaDiagnostico)
{
    contrato(55, 1, 10, QStringLiteral("2023-06-10"));
    sql("insert into cntServicoContrato (idContrato, idServico) values (55, 90)");
    QTemporaryDir dir;
    auto gera = [this] {
        TFaturas f(*Local);
        ASSERT_TRUE(f.GeraFaturas(55, tfMensalidade, QDate(2024, 1, 1), QDate(2024, 1, 1), false, {item(90)}, false, false,
                                  true).ok);
        TValorFatura::CalculaValorFaturas(55, false);
        TValorFatura::ContaQtdDependentesCiclo(55, QDate(2024, 1, 10));
        TLancamentoGlobal(nullptr).Prepara({55});
    };
    gera();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), dir.path());
    gera();
    const struct { const char *arquivo, *trecho; } casos[] = {
        {"Geral_GeraFaturas.SQL", "cntConvenioEmpresa"},
        {"ContaQtdDependentes.SQL", "cntDependente"},
        {"ContaQtdClientePlanoIndividual.SQL", "cntServicoCliente"},
        {"ContaQtdDependentesCiclo.SQL", "vwContratoCiclo"},
        {"CalculaValorFaturaNovo.SQL", "cntServicoContrato"},
        {"LançamentoGlobal_Contrato_Faturas1.sql", "cntServicoContrato"},
        {"LançamentoGlobal_Contrato_Faturas2.sql", "fnBoletosVivosDasFaturas"},
    };
    for (const auto &c : casos) {
        QFile f(dir.filePath(Local->Sistema + QLatin1Char('_') + QString::fromUtf8(c.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.arquivo;
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QLatin1String(c.trecho))) << c.arquivo;
    }
    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), QString());
}

// Card fees: after CRT001 and CRT003 the next is CRT004, written as paid by the session's user; a
// reference the contract has is refused; two workstations taking the next number at once get two numbers.
TEST_F(FaturasBanco, TaxasDeCartao)
{
    contrato(54, 1, 10, QStringLiteral("2023-06-10"));
    TTaxasCartao t(*Local);
    EXPECT_EQ(t.QtdCartoes(54), 0);
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura) values"
        " (54, 'CRT001', '2024-01-01', 5, false, 3), (54, 'CRT003', '2024-02-01', 5, false, 3),"
        " (54, 'CRT000', '2024-02-01', 5, false, 3)");
    EXPECT_EQ(t.QtdCartoes(54), 3);
    QString ref;
    const int id = t.InsereProximoCartaoEmCntFatura(54, tfCartao, QDate(2024, 3, 5), reais("5.00"), &ref);
    EXPECT_EQ(ref, QStringLiteral("CRT004"));
    db::Query q(&ownerConnection());
    q.setSQL(QStringLiteral("select cast(dtPago as date) = cast(dtVencimento as date) and vlPago = vlFatura and not flPlano"
                            "       and idPessoaBaixa = :u and idFilialBaixa = 1 from cntFatura where idFatura = :id"));
    q.bind(QStringLiteral("u"), idUsuario).bind(QStringLiteral("id"), id);
    q.open();
    EXPECT_TRUE(q.field(0).asBoolean());
    EXPECT_THROW(t.InsereCartaoEmCntFatura(54, 1, tfCartao, QStringLiteral("CRT003"), QDate(2024, 3, 5), reais("5.00")),
                 db::ProcedimentoRecusado);
    const int crt5 = t.InsereCartaoEmCntFatura(54, 1, tfCartao, QStringLiteral("CRT005"), QDate(2024, 3, 5), reais("5.00"));
    EXPECT_GT(crt5, 0);

    // The card's price is its type's service price; the card row goes in and out.
    sql("insert into cntTipoCartao (idTipoCartao, nmTipoCartao, idServico) overriding system value values (90, 'TESTE', 92)");
    EXPECT_EQ(t.GetValorCartao(90), reais("4.99"));
    EXPECT_THROW(t.GetValorCartao(91), db::DbError);
    const int cartao = t.InsereCntCartao(54, crt5, 1, 90, QDate(2024, 3, 5), QDate(2026, 3, 5), false, true, true, QDate());
    EXPECT_EQ(ownerValue(QStringLiteral("select idFatura from cntCartao where idCartao = %1 and dtPrazo is null").arg(cartao)).toInt(),
              crt5);
    t.ExcluiCntCartao(cartao);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntCartao where idCartao = %1").arg(cartao)).toInt(), 0);

    // A second workstation waits for the first one's transaction and takes the number after it.
    db::Connection outra(QStringLiteral("outra_estacao"));
    outra.setParams(database->params());
    outra.open();
    entraComo(700, QStringLiteral("faturista"), {}, &outra);
    const TSessaoUsuario sessao2 = Local->Sessao();
    db::Connection &principal = *db::mainConnection();
    principal.begin();
    QString primeiro;
    t.InsereProximoCartaoEmCntFatura(54, tfCartao, QDate(2024, 3, 6), reais("5.00"), &primeiro);
    auto segundo = std::async(std::launch::async, [&] {
        TTaxasCartao t2(sessao2, &outra);
        QString r2;
        t2.InsereProximoCartaoEmCntFatura(54, tfCartao, QDate(2024, 3, 6), reais("5.00"), &r2);
        return r2;
    });
    EXPECT_EQ(segundo.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    principal.commit();
    EXPECT_EQ(primeiro, QStringLiteral("CRT006"));
    EXPECT_EQ(segundo.get(), QStringLiteral("CRT007"));
}

// The settling user of an invoice is the session's whenever the write carries a payment, whoever the caller
// names; an unpaid invoice has none; a rewrite that keeps the payment keeps who settled it.
TEST_F(FaturasBanco, QuemBaixouEAUsuarioDaSessao)
{
    contrato(55, 1, 10, QStringLiteral("2023-06-10"));
    db::Connection outra(QStringLiteral("outro_usuario"));   // the user the caller names
    outra.setParams(database->params());
    outra.open();
    entraComo(701, QStringLiteral("outro"), {}, &outra);
    const QVariant nulo;
    auto insere = [&](const QString &ref, const QVariant &dtPago, const QVariant &vlPago) {
        return db::executaProc(QStringLiteral("SPIcntFatura"),
                               {{QStringLiteral("idContrato"), 55}, {QStringLiteral("cdReferencia"), ref},
                                {QStringLiteral("dtVencimento"), QDate(2024, 1, 10)}, {QStringLiteral("dtPago"), dtPago},
                                {QStringLiteral("vlFatura"), QStringLiteral("50")}, {QStringLiteral("vlDesconto"), QStringLiteral("0")},
                                {QStringLiteral("vlPago"), vlPago}, {QStringLiteral("flPlano"), true},
                                {QStringLiteral("idAcordo"), nulo}, {QStringLiteral("idPessoaBaixa"), 701},
                                {QStringLiteral("idFilialBaixa"), 1}, {QStringLiteral("idTipoFatura"), tfMensalidade},
                                {QStringLiteral("nmLoginConectado"), QStringLiteral("outro")},
                                {QStringLiteral("idFatura"), nulo, db::ParamDir::Out},
                                {QStringLiteral("Retorno"), nulo, db::ParamDir::Out}})
            .value(QStringLiteral("idFatura")).toInt();
    };
    auto altera = [&](int id, const QVariant &dtPago, const QVariant &vlPago) {
        db::executaProc(QStringLiteral("SPUcntFatura"),
                        {{QStringLiteral("idFatura"), id}, {QStringLiteral("idContrato"), 55},
                         {QStringLiteral("cdReferencia"), ownerValue(QStringLiteral("select cdReferencia from cntFatura"
                                                                                    " where idFatura = %1").arg(id))},
                         {QStringLiteral("dtVencimento"), QDate(2024, 1, 10)}, {QStringLiteral("dtPago"), dtPago},
                         {QStringLiteral("vlFatura"), QStringLiteral("50")}, {QStringLiteral("vlDesconto"), QStringLiteral("0")},
                         {QStringLiteral("vlPago"), vlPago}, {QStringLiteral("flPlano"), true},
                         {QStringLiteral("idAcordo"), nulo}, {QStringLiteral("idPessoaBaixa"), 701},
                         {QStringLiteral("idFilialBaixa"), 1}, {QStringLiteral("idTipoFatura"), tfMensalidade},
                         {QStringLiteral("nmLoginConectado"), QStringLiteral("outro")},
                         {QStringLiteral("Retorno"), nulo, db::ParamDir::InOut}});
    };
    auto baixa = [&](int id) {
        return ownerValue(QStringLiteral("select coalesce(idPessoaBaixa, 0) from cntFatura where idFatura = %1").arg(id)).toInt();
    };
    const QDateTime pago(QDate(2024, 1, 9), QTime(10, 0));

    struct Caso { const char *ref; QVariant dtPago, vlPago; int quem; };
    const QList<Caso> novas = {
        {"01/2024", pago, QStringLiteral("50"), idUsuario},
        {"02/2024", nulo, QStringLiteral("0"), idUsuario},   // settled with nothing to pay
        {"03/2024", pago, nulo, idUsuario},
        {"04/2024", nulo, nulo, 0},
    };
    QList<int> ids;
    for (const Caso &c : novas) {
        ids << insere(QString::fromLatin1(c.ref), c.dtPago, c.vlPago);
        EXPECT_EQ(baixa(ids.last()), c.quem) << c.ref;
    }

    // Rewrites: the payment kept keeps its settler (set apart here), a new one is the session's; a paid
    // invoice's payment is neither changed nor undone by a rewrite.
    sql(QStringLiteral("update cntFatura set idPessoaBaixa = 701 where idFatura = %1").arg(ids[0]));
    altera(ids[0], pago, QStringLiteral("50"));
    EXPECT_EQ(baixa(ids[0]), 701);
    EXPECT_THROW(altera(ids[0], pago, QStringLiteral("45")), db::ProcedimentoRecusado);
    EXPECT_THROW(altera(ids[0], nulo, nulo), db::ProcedimentoRecusado);
    EXPECT_EQ(baixa(ids[0]), 701);
    altera(ids[3], pago, QStringLiteral("50"));
    EXPECT_EQ(baixa(ids[3]), idUsuario);
}
