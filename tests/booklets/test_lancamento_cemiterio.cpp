// The global launch of cemetery instalments: its checks, its time figures, the selection and the run
// (a booklet per contract, whole or nothing; boletos after; every failure logged and counted).
#include "booklets/arquivos/LancamentoCemiterio.h"
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QLocale>

using namespace booklets;
using testsupport::DbTest;

namespace {

// Options that pass the checks when the current year is 2026. Tests take a copy and change what
// they are about, so a new mandatory option has to be filled in here or the tests that start from
// it will fail.
OpcoesLancamentoCemiterio OpcoesValidas()
{
    OpcoesLancamentoCemiterio o;
    o.Filiais = {1};
    o.Status = {1};
    o.idBanco = 2;
    o.Competencia = 2027;
    o.RefIni = QStringLiteral("01/2027");
    o.RefFim = QStringLiteral("12/2027");
    o.FiltrarPorAquisicao = false;
    o.TodosBoleto = false;
    // This text is stored with each booklet, and the main run test reads it back from
    // nmLoginConectado.
    o.LoginSeguranca = QStringLiteral("LGP_CEMITERIO-20261215-10:00");
    return o;
}

} // namespace

TEST(LancamentoCemiterioRegras, ChecksStopAtTheFirstFailureWithItsControl)
{
    // Each case spoils one thing in otherwise valid options, so the message and the control can
    // come from one check alone. Competence 2025 is below the year 2026 passed in, 13 is no month,
    // and the blank month is a field left unfilled. The contract case must also switch its filter
    // on.
    const struct { const char *caso; std::function<void(OpcoesLancamentoCemiterio &)> muda; const char *mensagem, *controle; } casos[] = {
        {"branch", [](auto &o) { o.Filiais.clear(); }, "Selecione pelo menos uma Filial!", "LsvFiliais"},
        {"status", [](auto &o) { o.Status.clear(); }, "Selecione pelo menos um Status!", "CLBStatus"},
        {"bank", [](auto &o) { o.idBanco = 0; }, "Selecione o Banco para gerar o Boleto!", "cmbBanco"},
        {"competence", [](auto &o) { o.Competencia = 2025; },
         "O lançamento Global não pode ser feito para uma competência menor que o ano atual", "EdtNnCompetencia"},
        {"first month", [](auto &o) { o.RefIni = QStringLiteral("13/2027"); }, "A referência Inicial digitada é inválida!", "EdtIni"},
        {"last month", [](auto &o) { o.RefFim = QStringLiteral("  /2027"); }, "A referência Final digitada é inválida!", "EdtFim"},
        {"contract", [](auto &o) { o.FiltrarPorContrato = true; o.cdContrato = QStringLiteral("1; drop"); },
         "O contrato digitado é inválido!", "EdtDoContrato"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        OpcoesLancamentoCemiterio o = OpcoesValidas();
        c.muda(o);
        // The year is an argument, so the competence case keeps its meaning whatever the date of
        // the test run.
        const FalhaOpcoesCemiterio f = VerificaOpcoesCemiterio(o, 2026);
        EXPECT_EQ(f.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f.controle, QString::fromUtf8(c.controle));
    }
    // The untouched options must pass, otherwise a case above could fail for a reason other than
    // the one it sets up.
    EXPECT_TRUE(VerificaOpcoesCemiterio(OpcoesValidas(), 2026).mensagem.isEmpty());
    // The contract's or branch's bank needs no bank chosen.
    OpcoesLancamentoCemiterio o = OpcoesValidas();
    // The same bank number 0 is refused in the table above. BancoPadrao is what makes it
    // acceptable.
    o.idBanco = 0;
    o.BancoPadrao = true;
    EXPECT_TRUE(VerificaOpcoesCemiterio(o, 2026).mensagem.isEmpty());
}

TEST(LancamentoCemiterioRegras, TimeFiguresOfTenContractsOfAHundredInTwentySeconds)
{
    // The expected rates use a decimal comma, which comes from the default locale. That is a
    // setting of the whole process, so it is put back at the end. The checks between are EXPECTs,
    // which do not leave the test early and skip that step.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDateTime agora(QDate(2026, 12, 15), QTime(10, 0, 20));
    // Ten contracts in 20 seconds are 0.5 per second. A hundred need 100 / 0.5 = 200 seconds,
    // 00:03:20, and the ninety left need 180 seconds, 00:03:00, which puts the end at 10:03:20.
    const billing::EstatisticaLancamento e = billing::CalculaEstatistica(10, 100, 20, 0, agora);
    // The first figure is thirteen times the second, since a booklet has twelve monthly
    // instalments and a single one: 0.5 x 13 = 6.5, and 1800 x 13 = 23400.
    EXPECT_EQ(FormataTaxaCemiterio(e.porSegundo), QStringLiteral("6,50 / 0,50"));
    EXPECT_EQ(FormataTaxaCemiterio(1800), QStringLiteral("23400,00 / 1800,00"));
    EXPECT_EQ(billing::FormataDuracao(e.segundosNecessarios), QStringLiteral("00:03:20"));
    EXPECT_EQ(billing::FormataDuracao(e.segundosRestantes), QStringLiteral("00:03:00"));
    EXPECT_EQ(e.fimPrevisto, agora.addSecs(180));
    QLocale::setDefault(QLocale::c());
}

TEST(LancamentoCemiterioRegras, PlansAreSortedByTheirPreventiveColumnAndTheRestrictions)
{
    OpcoesLancamentoCemiterio o = OpcoesValidas();
    // Each entry holds the plan's id, whether it is preventive and whether it is ticked. Plan 3 is
    // preventive but not ticked, so it reaches neither list while another plan is ticked.
    const QList<PlanoDaLista> planos{{1, false, true}, {2, true, true}, {3, true, false}};
    SeparaPlanos(planos, o);
    EXPECT_EQ(o.PlanosManutencao, QList<int>{1});
    EXPECT_EQ(o.PlanosPreventivo, QList<int>{2});
    // None ticked: every plan takes part.
    SeparaPlanos({{1, false, false}, {2, true, false}}, o);
    // The same options object is filled a second time and still holds one plan per list, so the
    // lists are replaced and not added to.
    EXPECT_EQ(o.PlanosManutencao, QList<int>{1});
    EXPECT_EQ(o.PlanosPreventivo, QList<int>{2});
    // No restriction ticked: preventive plans are plain.
    o.PreventivosComDefinicaoJazigo = o.PreventivosComEvento = false;
    SeparaPlanos(planos, o);
    // With both restrictions off, the ticked preventive plan 2 moves to the plain list. Plan 3
    // stays out, because the ticks still count.
    EXPECT_EQ(o.PlanosManutencao, (QList<int>{1, 2}));
    EXPECT_TRUE(o.PlanosPreventivo.isEmpty());
}

namespace {

// Seeds a small cemetery in which each contract stands for one outcome of the launch, and enters
// as a user who may run it. The tests change these rows to suit their case, so a change to the
// seed shifts the expected codes and counts in several of them.
class LancamentoCemiterio : public DbTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just this override, so the base set-up has to be called by hand, ahead
        // of the first statement sent to the database.
        DbTest::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1)");
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua das Acácias', '60000-000', 1)");
        sql("insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values"
            " (1, 'FUNERÁRIA'), (2, 'CEMITÉRIO')");
        sql("insert into tbgFilial (idFilial, nmFilial, idRamoDeAtividade) overriding system value values"
            " (1, 'Cemitério Parque', 2), (2, 'Outro Cemitério', 2)");
        // Persons 10 to 12 share a CPF whose check digits are right. Person 13 has one digit
        // repeated eleven times, which makes the boletos of contract 104 fail while its booklet is
        // still written.
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values"
            " (10, 'José Ação', '52998224725', true), (11, 'Bruna Falha', '52998224725', true),"
            " (12, 'Carla Carnê', '52998224725', true), (13, 'Davi Documento', '11111111111', true)");
        sql("insert into cntStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value values"
            " (1, 'Adimplente'), (2, 'Inadimplente')"
            " on conflict (idStatusAdimplencia) do update set nmStatusAdimplencia = excluded.nmStatusAdimplencia");
        // Plan 2 is an old row from before the table refused negative amounts: its check stays NOT VALID.
        sql("alter table cmtPlanoManutencao drop constraint vlparcelaunicanova_nao_negativo");
        // Plan 2 has a good monthly amount and a bad single one, so its error speaks of the single
        // instalment.
        sql("insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, vlParcelaNova, vlParcelaUnicaNova)"
            " overriding system value values (1, 'Manutenção', 25.00, 250.00), (2, 'Plano Quebrado', 25.00, -1)");
        // NOT VALID skips the rows already there but checks later inserts and updates. An update
        // that touches plan 2 must therefore give it a valid single amount in the same statement.
        sql("alter table cmtPlanoManutencao add constraint vlparcelaunicanova_nao_negativo"
            " check (vlParcelaUnicaNova >= 0) not valid");
        // Contract 101 is the good one, 102 has the broken plan, 103 is not by boleto and 104 has
        // the payer with the bad CPF. Contract 105 is in branch 2 and 106 has status 2, so the
        // standard options leave both out.
        sql("insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco,"
            " idPlanoManutencao, idStatusAdimplencia, flViaBoleto) overriding system value values"
            " (1, 101, 1, 10, 1, '12', 1, 1, true), (2, 102, 1, 11, 1, '12', 2, 1, true),"
            " (3, 103, 1, 12, 1, '12', 1, 1, false), (4, 104, 1, 13, 1, '12', 1, 1, true),"
            " (5, 105, 2, 10, 1, '12', 1, 1, true), (6, 106, 1, 10, 1, '12', 1, 2, true)");
        // The parameter names are this prefix joined to the endings below. They are matched as
        // text, so the spaces and the dash at the start of each ending count.
        const char *const p = "BOLETO ADM BRADESCO";
        const char *const campos[][2] = {
            {" - Local de Pagamento", "Pagável em qualquer banco"}, {" - Cedente", "Cemitério Parque Ltda"},
            {" - CNPJ do Cedente", "11222333000181"}, {" - Cód. Agência", "1234-5"}, {" - Conta do Cedente", "12345-6"},
            {" - Endereço Cedente", "Av. São João, 10"}, {" - Espécie Doc.", "DM"}, {" - Aceite", "N"},
            {" - Carteira", "09"}};
        // The names and texts hold accents in UTF-8, hence fromUtf8. The returning clause gives
        // ownerValue a value to read.
        for (const auto &c : campos)
            ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                       {{QStringLiteral("n"), QString::fromUtf8(p) + QString::fromUtf8(c[0])},
                        {QStringLiteral("v"), QString::fromUtf8(c[1])}});
        // This parameter is a number kept in vlReal, so it cannot go through the loop that fills
        // vlTexto.
        sql("insert into cntParametro (nmParametro, vlReal) values ('BOLETO ADM BRADESCO - Num. Espécie Doc.', 2)");
        // The user can see both branches, so contract 105 is kept out by the branch filter and not
        // by the user's visibility.
        entraComo(7, QStringLiteral("CEMITERIO"), {106030000, 192800001, 192800002, 192800003});
        // The launch's user works for both cemeteries.
        sql("update segUsuario set idFilial = 1 where idPessoa = 7;"
            "insert into segVisibilidadeFilial (idUsuario, idFilial) values (7, 1), (7, 2)");
    }
    // Counts as the owner, so what the launch's user may see does not change the figures.
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }
};

} // namespace

TEST_F(LancamentoCemiterio, EachBookletStandsAloneAndEveryFailureIsLogged)
{
    const OpcoesLancamentoCemiterio o = OpcoesValidas();
    // Building the selection and running it are two steps. The list is then passed to Executa,
    // which works on the contracts it is given.
    const QVector<ContratoCemiterio> sel = SelecionaContratosCemiterio(MontaSelecaoCemiterio(o, 2026));
    QStringList codigos;
    for (const ContratoCemiterio &c : sel)
        codigos << c.cdContrato;
    // Branch 2 and status 2 stay out.
    EXPECT_EQ(codigos, (QStringList{"101", "102", "103", "104"}));

    TLancamentoCemiterio run;
    // Four contracts in blocks of three give one block with 101 to 103 and another with 104, so
    // the counts and the progress must carry on across the border.
    run.tamanhoBloco = 3;   // two calls
    QList<FalhaCemiterio> falhas;
    QList<int> passos;
    run.aoErrar = [&](const FalhaCemiterio &f) { falhas << f; };
    // Progress counts from 1 and comes once per contract, not once per block, and the total stays
    // at four even though one booklet fails.
    run.aoProgredir = [&](int i, int n, const ContratoCemiterio &, const billing::EstatisticaLancamento &) {
        passos << i;
        EXPECT_EQ(n, 4);
    };
    const ResumoCemiterio r = run.Executa(o, sel, QDateTime::currentDateTime());
    QStringList vistas;
    for (const FalhaCemiterio &f : falhas)
        vistas << f.contrato + QStringLiteral(": ") + f.mensagem;
    // Puts the collected failures into the output of a failing check below, where the bare counts
    // would not say which contract went wrong.
    SCOPED_TRACE(vistas.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(passos, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.contratos, 4);
    EXPECT_EQ(r.carnes, 3);
    EXPECT_EQ(r.falhasCarne, 1);
    EXPECT_EQ(r.boletos, 13);
    EXPECT_EQ(r.falhasBoleto, 13);

    // The failed contract left nothing; the others hold twelve months and the single instalment.
    EXPECT_EQ(conta("select count(*) from cmtCarne where idContrato = 2"), 0);
    for (int c : {1, 3, 4}) {
        SCOPED_TRACE(c);
        // Thirteen is twelve months and the single instalment. The filter on type 10 and on not
        // being a plan invoice checks how the launch marked them as well as their number.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cmtCarne CA join cmtFaturaCarne FC on FC.idCarne = CA.idCarne"
                                       " join cntFatura F on F.idFatura = FC.idFatura where CA.idContrato = %1"
                                       " and F.idTipoFatura = 10 and not F.flPlano").arg(c)), 13);
    }
    // Reference 00/2027 is the single instalment. Ordering by idFatura shows that it is written
    // after the monthly ones.
    EXPECT_EQ(ownerValue("select string_agg(F.cdReferencia || '=' || F.vlFatura, ',' order by F.idFatura)"
                         " from cmtCarne CA join cmtFaturaCarne FC on FC.idCarne = CA.idCarne"
                         " join cntFatura F on F.idFatura = FC.idFatura where CA.idContrato = 1"
                         " and F.cdReferencia in ('01/2027', '12/2027', '00/2027')").toString(),
              QStringLiteral("01/2027=25.00,12/2027=25.00,00/2027=250.00"));
    EXPECT_EQ(ownerValue("select nmLoginConectado from cmtCarne where idContrato = 1").toString(), o.LoginSeguranca);
    // Boletos: the contract by boleto got all thirteen, the one not by boleto none.
    EXPECT_EQ(conta("select count(*) from braBoleto B join cmtFaturaCarne FC on FC.idFatura = B.idFatura"
                    " join cmtCarne CA on CA.idCarne = FC.idCarne where CA.idContrato = 1"), 13);
    EXPECT_EQ(conta("select count(*) from braBoleto B join cmtFaturaCarne FC on FC.idFatura = B.idFatura"
                    " join cmtCarne CA on CA.idCarne = FC.idCarne where CA.idContrato = 3"), 0);

    // One booklet failure and thirteen boleto failures. This is an ASSERT because the lines after
    // it read the list by position.
    ASSERT_EQ(falhas.size(), 14);
    // The failed booklet is reported first, as contract 102 is in the first block and the boletos
    // of 104 come in the second.
    EXPECT_EQ(falhas.at(0).contrato, QStringLiteral("102"));
    EXPECT_EQ(falhas.at(0).filial, QStringLiteral("Cemitério Parque"));
    EXPECT_TRUE(falhas.at(0).mensagem.startsWith(QStringLiteral("Erro: "))) << falhas.at(0).mensagem.toStdString();
    EXPECT_TRUE(falhas.at(0).mensagem.contains(QStringLiteral("parcela única"))) << falhas.at(0).mensagem.toStdString();
    for (int i = 1; i < falhas.size(); ++i) {
        EXPECT_EQ(falhas.at(i).contrato, QStringLiteral("104"));
        EXPECT_GT(falhas.at(i).idFatura, 0);
        // A boleto failure names its invoice both in idFatura and in the text, so the thirteen
        // lines of one contract can be told apart.
        EXPECT_TRUE(falhas.at(i).mensagem.contains(QString::number(falhas.at(i).idFatura)));
    }
    EXPECT_EQ(MensagemFinalCemiterio(r),
              QStringLiteral("Operação Concluída! 14 falha(s): 1 carnê(s) não lançado(s) e 13 boleto(s) não gerado(s)."
                             " Veja a lista de erros."));
    // A summary without failures gives the plain closing text, with no count and no pointer to the
    // error list.
    EXPECT_EQ(MensagemFinalCemiterio(ResumoCemiterio{}), QStringLiteral("Operação Concluída!"));

    // Launched contracts are out of a second run; the failed one is still in.
    const QVector<ContratoCemiterio> de_novo = SelecionaContratosCemiterio(MontaSelecaoCemiterio(o, 2026));
    // The three launched contracts now have invoices in the period, which shuts them out. Contract
    // 102 kept nothing of its failed booklet, so it can be launched again once its plan is put
    // right.
    ASSERT_EQ(de_novo.size(), 1);
    EXPECT_EQ(de_novo.at(0).cdContrato, QStringLiteral("102"));
}

// With the cemetery Bradesco account the boletos of a block come in one batch per company, numbered in the
// order of the contracts and their due dates; a payer the bank refuses fails his own boletos only.
TEST_F(LancamentoCemiterio, CemeteryAccountBoletosComeInOneBatch)
{
    // The account's parameters end in the company's id, BRADESCO 3, so the branches are tied to
    // company 3 before the launch looks them up.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (3, 'Cemitério Parque SA')");
    sql("update tbgFilial set idEmpresa = 3");
    for (const auto &c : {std::pair{" - Cód. Agência", "1234-5"}, {" - Conta do Cedente", "12345-6"}, {" - Carteira", "09"}})
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                   {{QStringLiteral("n"), QStringLiteral("BOLETO CEMITERIO BRADESCO 3") + QString::fromUtf8(c.first)},
                    {QStringLiteral("v"), QString::fromUtf8(c.second)}});
    // After setval the next number drawn is one higher, so the first boleto gets 501.
    sql("select setval('seqbraBoletoCemiterio_nnNossoNumero', 500)");
    OpcoesLancamentoCemiterio o = OpcoesValidas();
    // Bank 6 sends the boletos to braBoletoCemiterio. The check that braBoleto stays empty would
    // catch a launch that still used the other table.
    o.idBanco = 6;
    TLancamentoCemiterio run;
    // A block of ten holds the four contracts together, so the good payer of 101 and the refused
    // one of 104 meet in the same batch.
    run.tamanhoBloco = 10;
    QStringList falhas;
    run.aoErrar = [&](const FalhaCemiterio &f) { falhas << f.contrato; };
    const ResumoCemiterio r =
        run.Executa(o, SelecionaContratosCemiterio(MontaSelecaoCemiterio(o, 2026)), QDateTime::currentDateTime());
    EXPECT_EQ(r.boletos, 13);
    EXPECT_EQ(r.falhasBoleto, 13);
    // Contract 104 is counted by name because the list also holds the failed booklet of 102.
    EXPECT_EQ(falhas.count(QStringLiteral("104")), 13);
    EXPECT_EQ(conta("select count(*) from braBoleto"), 0);
    // Contract 101's thirteen, numbered 501 on in the order of their due dates.
    EXPECT_EQ(ownerValue("select string_agg(B.nnNossoNumero, ',' order by F.dtVencimento, F.idFatura)"
                         " from braBoletoCemiterio B join cntFatura F on F.idFatura = B.idFatura"
                         " join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
                         " join cmtCarne CA on CA.idCarne = FC.idCarne where CA.idContrato = 1").toString(),
              QStringLiteral("501,502,503,504,505,506,507,508,509,510,511,512,513"));
    // Each boleto must also have its row for the remittance file, with movement 01. The 09/ at the
    // start of the bank number is the Carteira set above.
    EXPECT_EQ(conta("select count(*) from braBoletoCemiterio B join braBoletoCemiterioArquivoRemessa R using (idBoleto)"
                    " where R.cdMovimento = '01' and B.dsNossoNumero like '09/%'"), 13);
}

TEST_F(LancamentoCemiterio, SelectionFilters)
{
    // An instalment due late in the last month keeps its contract out; the anniversary launch, a paid
    // annual instalment and the acquisition period too.
    sql("insert into cmtCarne (idCarne, idContrato) overriding system value values (50, 1), (51, 3)");
    // The period ends with 12/2027 and this invoice is due on the 20th, so the period must reach
    // past the first days of its last month for contract 101 to be shut out.
    const int f1 = ownerValue("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
                              " values ('12/2027', '2027-12-20', 25, false, 10) returning idFatura").toInt();
    // Reference 00/2026 is the annual instalment of the year passed to the selection, and it is
    // paid. That keeps contract 103 out until the filter is turned round.
    const int f3 = ownerValue("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, dtPago)"
                              " values ('00/2026', '2026-01-10', 250, false, 10, '2026-01-05') returning idFatura").toInt();
    sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (50, %1), (51, %2)").arg(f1).arg(f3));
    sql("update CmtContrato set flLancamentoAniversario = true where idContrato = 4");
    sql("update CmtContrato set dtAquisicaoJazigo = '2020-05-10' where idContrato in (1, 2, 3)");
    sql("update CmtContrato set dtAquisicaoJazigo = '2026-11-01' where idContrato = 4");

    // By default 101 is out for its invoice, 103 for its paid annual instalment and 104 for its
    // anniversary launch, which leaves 102. Each other case lifts or turns round one of these
    // reasons. In the acquisition case 104 would come back, but its date 2026-11-01 lies one day
    // after the limit. Picking 101 alone also needs the invoice filter off.
    const struct { const char *caso; std::function<void(OpcoesLancamentoCemiterio &)> muda; QStringList esperado; } casos[] = {
        {"defaults", [](auto &) {}, {"102"}},
        {"with invoices in the period", [](auto &o) { o.ContratosSemFaturas = false; }, {"101", "102"}},
        {"anniversary kept", [](auto &o) { o.RemoverCarneDataAniversario = false; }, {"102", "104"}},
        {"paid the annual instalment",
         [](auto &o) { o.PagouAnuidadeAtual = true; o.RemoverPagouAnuidadeAtual = false; }, {"103"}},
        {"acquisition until 31/10/2026",
         [](auto &o) { o.RemoverCarneDataAniversario = false; o.FiltrarPorAquisicao = true;
                       o.AquisicaoDe = QDate(1989, 3, 19); o.AquisicaoAte = QDate(2026, 10, 31); }, {"102"}},
        {"one contract", [](auto &o) { o.ContratosSemFaturas = false; o.FiltrarPorContrato = true;
                                       o.cdContrato = QStringLiteral("101"); }, {"101"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from new options, so no change carries over to the next one.
        OpcoesLancamentoCemiterio o = OpcoesValidas();
        c.muda(o);
        QStringList codigos;
        for (const ContratoCemiterio &k : SelecionaContratosCemiterio(MontaSelecaoCemiterio(o, 2026)))
            codigos << k.cdContrato;
        EXPECT_EQ(codigos, c.esperado);
    }
}

TEST_F(LancamentoCemiterio, PreventivePlansUnderTheirRestrictions)
{
    // The amount is put right together with the flag, because the table's check now applies to the
    // updated row and would refuse it with -1.
    sql("update cmtPlanoManutencao set flPreventivo = true, vlParcelaUnicaNova = 250 where idPlanoManutencao = 2");
    // Contract 104 stays on plain plan 1, so it appears in each result below and shows that the
    // restrictions touch preventive plans alone.
    sql("update CmtContrato set idPlanoManutencao = 2 where idContrato in (1, 2, 3)");
    sql("update CmtContrato set dtDefinicaoJazigo = '2020-01-01' where idContrato in (1, 2)");
    // Contract 101 now has both a defined plot and an event, 102 has the plot without an event,
    // and 103 has neither.
    sql("insert into CmtEvento (idContrato, dsEvento) values (1, 'Sepultamento')");
    // Contract 3: no plot defined, one sale with an unpaid instalment, then paid.
    sql("insert into cmtVenda (idVenda, idContrato) overriding system value values (1, 3)");
    const int fv = ownerValue("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano)"
                              " values ('001', '2026-01-10', 100, false) returning idFatura").toInt();
    sql(QStringLiteral("insert into cmtFaturaVenda (idVenda, idFatura) values (1, %1)").arg(fv));
    auto seleciona = [&](bool tarvelim) {
        OpcoesLancamentoCemiterio o = OpcoesValidas();
        o.PreventivosTarvelim = tarvelim;
        // Both plans are ticked, so plan 1 goes to the plain list and plan 2 to the preventive
        // one, where the restrictions apply.
        SeparaPlanos({{1, false, true}, {2, true, true}}, o);
        QStringList codigos;
        for (const ContratoCemiterio &k : SelecionaContratosCemiterio(MontaSelecaoCemiterio(o, 2026)))
            codigos << k.cdContrato;
        return codigos;
    };
    EXPECT_EQ(seleciona(false), (QStringList{"101", "104"}));
    // The flag alone changes nothing, since the sale instalment of contract 103 is still unpaid.
    EXPECT_EQ(seleciona(true), (QStringList{"101", "104"}));
    sql(QStringLiteral("update cntFatura set dtPago = localtimestamp where idFatura = %1").arg(fv));
    // Once the sale is paid, 103 gets in without a plot or an event. Contract 102 has no sale and
    // stays out.
    EXPECT_EQ(seleciona(true), (QStringList{"101", "103", "104"}));
}

// A block whose writing fails as a whole is taken back and written again one contract at a time: only the
// faulty contract is left out, with the database's reason; a contract launched twice in a block gets two
// booklets, and an unknown contract is reported as such.
TEST_F(LancamentoCemiterio, ABlockThatFailsIsRetriedContractByContract)
{
    // Raising an error on the insert for contract 3 brings down the writing of the whole block,
    // which forces the second pass one contract at a time.
    sql("create function tstRecusaCarne() returns trigger language plpgsql as $$"
        " begin if new.idContrato = 3 then raise exception 'Carnê recusado pelo teste.'; end if; return new; end $$;"
        "create trigger trRecusaCarne before insert on cmtCarne for each row execute function tstRecusaCarne()");
    db::Query q;
    // One row comes back per contract asked for. A null idCarneGerado marks a failure and dsErro
    // then holds the reason, with coalesce turning a missing reason into empty text.
    q.setSQL(QStringLiteral("select idContrato, idCarneGerado, coalesce(dsErro, '') as dsErro"
                            " from SPGeraFaturaCarneCemiterio_LancamentoLote(cast(:c as integer[]), '01/2027', '12/2027',"
                            " '00/2027', 'LGP_TESTE')"));
    // The array is bound as PostgreSQL array text and cast in the query. Contract 1 is in it
    // twice, and 999 does not exist.
    q.bind(QStringLiteral("c"), QStringLiteral("{1,2,3,4,1,999}"));
    q.open();
    QStringList vistos;
    for (q.first(); !q.eof(); q.next())
        vistos << q.fieldByName(QStringLiteral("idContrato")).asString() + QLatin1Char('=') +
                      (q.fieldByName(QStringLiteral("idCarneGerado")).isNull() ? q.fieldByName(QStringLiteral("dsErro")).asString()
                                                                               : QStringLiteral("ok"));
    ASSERT_EQ(vistos.size(), 6) << vistos.join('\n').toStdString();
    // The rows come back in the order of the array, so the checks can go by position.
    EXPECT_EQ(vistos.at(0), QStringLiteral("1=ok"));
    EXPECT_TRUE(vistos.at(1).startsWith(QStringLiteral("2=")) && vistos.at(1).contains(QStringLiteral("parcela única")))
        << vistos.at(1).toStdString();
    EXPECT_EQ(vistos.at(2), QStringLiteral("3=Carnê recusado pelo teste."));
    EXPECT_EQ(vistos.at(3), QStringLiteral("4=ok"));
    EXPECT_EQ(vistos.at(4), QStringLiteral("1=ok"));
    EXPECT_TRUE(vistos.at(5).startsWith(QStringLiteral("999="))) << vistos.at(5).toStdString();
    EXPECT_EQ(conta("select count(*) from cmtCarne where idContrato = 1"), 2);
    EXPECT_EQ(conta("select count(*) from cmtCarne where idContrato in (2, 3)"), 0);
    // Three booklets of thirteen make 39, two of contract 1 and one of contract 4. Anything left
    // over from the first attempt at the block would raise this number.
    EXPECT_EQ(conta("select count(*) from cmtFaturaCarne FC join cmtCarne C on C.idCarne = FC.idCarne"
                    " where C.idContrato in (1, 4)"), 39);

    // Without the trigger the same block is written in one go, with the same outcome per contract.
    sql("drop trigger trRecusaCarne on cmtCarne");
    // The query is closed before it gets a new value and is opened again, so the function runs a
    // second time.
    q.close();
    q.bind(QStringLiteral("c"), QStringLiteral("{3,2}"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // The first row is contract 3, which succeeds now that the trigger is gone. The second is
    // contract 2, which still fails because of its plan.
    EXPECT_FALSE(q.fieldByName(QStringLiteral("idCarneGerado")).isNull());
    q.next();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("idCarneGerado")).isNull());
    EXPECT_EQ(conta("select count(*) from cntFatura F join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
                    " join cmtCarne C on C.idCarne = FC.idCarne where C.idContrato = 3 and F.cdReferencia = '00/2027'"
                    " and F.vlFatura = 250 and F.dtVencimento = '2027-01-10' and F.idTipoFatura = 10"), 1);
}

// Statistics taken while the booklet tables were empty make the per-row key checks of the links read the
// whole table, slower at every block: a block refreshes them once the tables outgrow them.
TEST_F(LancamentoCemiterio, ABlockRefreshesStatisticsTheTablesOutgrew)
{
    // Analyzing first records the booklet table as empty. The 5000 rows inserted next do not
    // change that record, which the zero check confirms before the block runs.
    sql("analyze cmtCarne; analyze cmtFaturaCarne; analyze cntFatura");
    sql("insert into cmtCarne (idContrato) select 1 from generate_series(1, 5000)");
    // relpages is the size in pages that the planner last had recorded. The name is in lower case
    // because PostgreSQL folds unquoted names.
    auto paginas = [&] { return conta("select relpages from pg_class where oid = 'cmtcarne'::regclass"); };
    EXPECT_EQ(paginas(), 0);
    db::Query q;
    q.setSQL(QStringLiteral("select count(*) as n from SPGeraFaturaCarneCemiterio_LancamentoLote('{1}', '01/2027',"
                            " '12/2027', '00/2027', 'LGP_TESTE') where idCarneGerado is not null"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("n")).asInteger(), 1);
    // The real size in pages is the table's bytes divided by the block size. Half of it is enough,
    // as the aim is to show that the record was refreshed and not to match the exact page count.
    EXPECT_GE(paginas(), conta("select pg_relation_size('cmtcarne') / current_setting('block_size')::integer") / 2);
}
