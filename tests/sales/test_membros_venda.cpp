// The members of a sale: service values and the single plan, the holder's insurance by age, the
// dependants' limits and insured rule, the beneficiaries' limit and the waiting periods.
#include "tests/sales/FixtureMembros.h"
#include "core/db/DbError.h"

using namespace venda;

// Exercises the rules for the services, dependants, insured persons, beneficiaries and waiting
// periods of one sale, held in a PostgreSQL database. The fixture supplies the sale's idVenda and
// the connection; a test changes the sale through the T... classes or plain SQL and then reads
// tables and views back. Valida returns a refusal as a value and judges the sale as LeVendaMembros
// read it, so the sale has to be read again after a change. The writing calls throw instead, which
// lets the tests check that a refusal or failure leaves no rows. The insured rule and the waiting
// periods are mostly checked as calculations on given dates.
class Membros : public testsupport::FixtureMembros {};

TEST_F(Membros, VendaDeOutroAnoGravaValoresAntigos)
{
    // The amounts are kept as text because the queries cast to text too, so the two decimals are
    // compared exactly and no floating point comes in.
    struct Caso { QDate dtVenda; const char *vlServico; const char *vlAdesao; };
    const QDate hoje = QDate::currentDate();
    // The second date is the last day of the previous year, the nearest one on which the older
    // values must apply. It also stays as the sale's date for the check after the loop.
    for (const Caso &c : {Caso{hoje, "100.00", "50.00"}, Caso{QDate(hoje.year() - 1, 12, 31), "80.00", "40.00"}}) {
        sql(QStringLiteral("delete from comServicoVenda where idVenda = %1").arg(idVenda));
        // The date has to be set before the service is added: the amounts are stored with the
        // service according to the sale's year, and dtAdesao takes the same date.
        dataDaVenda(c.dtVenda);
        const int id = adicionaServico(1469);
        EXPECT_EQ(ownerValue(QStringLiteral("select vlServico::text from comServicoVenda where idServicoVenda = %1").arg(id)).toString(),
                  QLatin1String(c.vlServico)) << c.dtVenda.toString().toStdString();
        // The adhesion value is the one column the adhesion invoice reads, through the view too.
        EXPECT_EQ(ownerValue(QStringLiteral("select vlAdesao::text from vwComServicosAdesaoVenda where idServicoVenda = %1").arg(id)).toString(),
                  QLatin1String(c.vlAdesao));
        EXPECT_EQ(ownerValue(QStringLiteral("select dtAdesao from comServicoVenda where idServicoVenda = %1").arg(id)).toDate(), c.dtVenda);
    }
    // Without a value of its own the view shows the catalogue's.
    sql(QStringLiteral("update comServicoVenda set vlAdesaoVenda = null where idVenda = %1").arg(idVenda));
    // The sale is still dated last year here and had 40.00 stored, so the 50.00 shows that the
    // view falls back to the catalogue's present value and not to the older one.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlAdesao::text from vwComServicosAdesaoVenda where idVenda = %1").arg(idVenda)).toString(),
              QStringLiteral("50.00"));
}

TEST_F(Membros, SegundoServicoUnicoRecusadoTambemNaAlteracao)
{
    adicionaServico(1469);
    // The fee may stand beside the single plan. It is kept as the row that is later turned,
    // without success, into a second plan.
    const int taxa = adicionaServico(2002);
    ServicoEscolhido s;
    s.idServico = 1474;
    s.dtCarencia = QDate::currentDate();
    // Read after both services went in, because Valida finds the existing single plan in this copy
    // of the sale.
    const VendaMembros v = LeVendaMembros(idVenda);
    const auto f = TServicosVenda(*local).Valida(v, s, true);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, QStringLiteral("Só é permitido adicionar um Serviço Único!"));
    // The server refuses it too, and a change of the fee into a second single plan as well.
    EXPECT_THROW(TServicosVenda(*local).Adiciona(idVenda, s), db::ProcedimentoRecusado);
    // Altera is called without Valida before it, so the refusal comes from the writing path
    // itself. The zero count that follows covers both refused calls.
    EXPECT_THROW(TServicosVenda(*local).Altera(taxa, s), db::ProcedimentoRecusado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comServicoVenda where idVenda = %1 and idServico = 1474").arg(idVenda)), 0);
    // The single plan itself may be changed into the other single plan.
    const int unico = ownerValue(QStringLiteral("select idServicoVenda from comServicoVenda where idVenda = %1 and idServico = 1469")
                                     .arg(idVenda)).toInt();
    // The row being changed must not count against itself: 1469 gives up its place as 1474 takes
    // it, and the sale still has one single plan.
    TServicosVenda(*local).Altera(unico, s);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comServicoVenda where idVenda = %1 and idServico = 1474").arg(idVenda)), 1);
    // The count is over the whole history table, so a line left behind by either refused attempt
    // would make it more than 1.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where dsHistorico = 'INCLUSÃO SERVIÇO: PLANO MASTER'")), 1);
}

TEST_F(Membros, SeguroDoTitularPeloLimiteDeIdade)
{
    // segurado is the insurance that results, abriuMao the waiver that is stored. They are
    // separate because a holder of 70 who asks for the waiver ends with both false, while one of
    // 40 ends with the waiver alone.
    struct Caso { int idade; bool abreMao; bool segurado; bool abriuMao; };
    // Limit 65: above it no waiver and not insured; within it insured unless waived.
    for (const Caso &c : {Caso{70, false, false, false}, Caso{70, true, false, false}, Caso{65, false, true, false},
                          Caso{40, true, false, true}}) {
        // All cases share one sale, so the service, both flags and the insured rows are cleared;
        // otherwise the mark left by the case of 65 would still be there for the case of 40.
        sql(QStringLiteral("delete from comServicoVenda where idVenda = %1;"
                           "update comVenda set flAsseguradoG36 = false, flAbriuMaoDoSeguro = false where idVenda = %1;"
                           "delete from comVendaSegurado where idVenda = %1").arg(idVenda));
        // The birthday falls on today, so the holder has just completed the age. The case of 65
        // therefore tests the limit itself, which still counts as within.
        nascimentoDoTitular(QDate::currentDate().addYears(-c.idade));
        adicionaServico(1469, false, c.abreMao);
        const QString caso = QStringLiteral("%1 anos, abre mão %2").arg(c.idade).arg(c.abreMao);
        EXPECT_EQ(ownerValue(QStringLiteral("select flAsseguradoG36 from comVenda where idVenda = %1").arg(idVenda)).toBool(), c.segurado)
            << caso.toStdString();
        // A row without idDependenteVenda stands for the holder. The flag on the sale and this row
        // must agree, so both are checked.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from comVendaSegurado where idVenda = %1 and idDependenteVenda is null").arg(idVenda)),
                  c.segurado ? 1 : 0) << caso.toStdString();
        EXPECT_EQ(ownerValue(QStringLiteral("select flAbriuMaoDoSeguro from comVenda where idVenda = %1").arg(idVenda)).toBool(), c.abriuMao)
            << caso.toStdString();
    }
    // The same rule asked directly, with the first whole year above the limit, 66, and a waiver
    // requested: the waiver is not on offer, since there is no insurance to give up.
    const SeguroTitular acima = SeguroDoTitular(LeServicoCatalogo(1469), true, QDate::currentDate().addYears(-66), QDate::currentDate());
    EXPECT_TRUE(acima.acimaDoLimite);
    EXPECT_FALSE(acima.podeAbrirMao);
}

TEST_F(Membros, ServicoIndividualDoTitularEhUmaTransacao)
{
    adicionaServico(1469);
    // The telemedicine of the holder needs a contact; the holder has a mobile, so it goes in with its adhesion.
    const int tele = adicionaServico(2001, true);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comServicoCliente where idVenda = %1 and idDependenteVenda is null").arg(idVenda)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comAdesoesServicoCliente where idServicoVenda = %1").arg(tele)), 1);
    // A failure in the middle (the adhesion) leaves nothing of the service behind.
    sql(QStringLiteral("delete from comServicoVenda where idServicoVenda = %1; delete from comServicoCliente where idVenda = %2")
            .arg(tele).arg(idVenda));
    // The trigger makes the insert of the adhesion fail inside the database, so the real path runs
    // up to that point. The rows of the first, successful attempt were deleted above; without
    // that, the zero counts below could not show a rollback.
    sql(QStringLiteral("create or replace function fnFalhaAdesao() returns trigger language plpgsql as "
                       "$$ begin raise exception 'falha'; end $$;"
                       "create trigger trFalhaAdesao before insert on comAdesoesServicoCliente for each row execute function fnFalhaAdesao()"));
    EXPECT_THROW(adicionaServico(2001, true), db::DbError);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comServicoVenda where idVenda = %1 and idServico = 2001").arg(idVenda)), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comServicoCliente where idVenda = %1").arg(idVenda)), 0);
}

TEST_F(Membros, LimiteDeDependentesDoPlano)
{
    adicionaServico(1469);   // base 2 + 1 additional
    TDependentesVenda dep(*local);
    const FlagsCarencia f;
    // Starts as true so that the first EXPECT_FALSE proves that Insere writes the answer even when
    // the dependant is not an additional one.
    bool adicional = true;
    dep.Insere(idVenda, dependente(QStringLiteral("ANA"), anosAtras(10)), f, &adicional);
    EXPECT_FALSE(adicional);
    dep.Insere(idVenda, dependente(QStringLiteral("BIA"), anosAtras(12)), f, &adicional);
    EXPECT_FALSE(adicional);
    // Third dependant: the two base places are taken, so this one uses the single additional
    // place, and 2 + 1 = 3 is the most the plan holds.
    dep.Insere(idVenda, dependente(QStringLiteral("CAIO"), anosAtras(14)), f, &adicional);
    EXPECT_TRUE(adicional);
    try {
        dep.Insere(idVenda, dependente(QStringLiteral("DAVI"), anosAtras(16)), f);
        // Reached when nothing was thrown. The try block is used in place of EXPECT_THROW because
        // the text of the message is checked as well.
        ADD_FAILURE() << "a fourth dependant went in";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Atenção! Limite máximo de dependentes atingido!"));
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where idVenda = %1 and not flExcluido").arg(idVenda)), 3);
    // Three history lines for four attempts: the refused dependant leaves no line either.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 8 and dsHistorico like 'INCLUSÃO DEPENDENTE: %'")), 3);
    // Each dependant got the default adhesion of the plan.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comAdesoesServicoCliente where idVenda = %1 and idDependenteVenda is not null").arg(idVenda)), 3);
}

TEST_F(Membros, AdicionalAcimaDe75NoPlano1469)
{
    // One base place and five additional ones: the second dependant already counts as additional,
    // and the three people used here stay well below the limit of six, so a refusal can come from
    // the age rule alone.
    sql("update cntServico set qtDependentes = 1, qtDependentesAdicionais = 5 where idServico = 1469");
    adicionaServico(1469);
    TDependentesVenda dep(*local);
    // Takes the one base place, yet still counts as a listed person over 75 for the checks that
    // follow.
    dep.Insere(idVenda, dependente(QStringLiteral("VOVO UM"), anosAtras(80)), {});
    // One listed over 75: a further additional over 75 is accepted.
    bool adicional = false;
    dep.Insere(idVenda, dependente(QStringLiteral("VOVO DOIS"), anosAtras(78)), {}, &adicional);
    EXPECT_TRUE(adicional);
    // Two listed: the third is refused.
    const auto f = dep.Valida(LeVendaMembros(idVenda), dependente(QStringLiteral("VOVO TRES"), anosAtras(77)), true);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, QStringLiteral("O Pré-Contrato já possui 2 ou mais dependentes acima de 75 Anos!\n"
                                          "Não será permitido adicionar dependente adicional acima de 75!"));
    // Outside the configured plans any additional over 75 is refused.
    sql(QStringLiteral("update comVenda set idTipoVenda = 130 where idVenda = %1").arg(idVenda));
    // The sale is read again because its type has just been changed by SQL. The same person of 77
    // is now refused with another message, which shows that a different branch decided.
    const auto g = dep.Valida(LeVendaMembros(idVenda), dependente(QStringLiteral("VOVO TRES"), anosAtras(77)), true);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->mensagem, QStringLiteral("ATENÇÃO! O dependente adicional não pode ser maior de 75 anos!"));
}

TEST_F(Membros, SeguradoPeloParentescoEPlano)
{
    // A fixed date of sale, passed in as the reference, keeps the ages at the limits the same on
    // whatever day the test runs.
    const QDate venda = QDate(2025, 6, 15);
    struct Caso { int plano; int parentesco; QDate nascimento; bool segurado; };
    // Both limits exclude the birthday itself. With 1474 and kinship 34, 20 years and 11 months is
    // insured and 21 years is not; with 1469 and kinship 3, 74 is insured and 75 is not. The last
    // two rows keep the age low so that the plan or the kinship alone decides.
    const Caso casos[] = {
        {1474, 34, venda.addYears(-20).addMonths(-11), true},
        {1474, 34, venda.addYears(-21), false},
        {1469, 3, venda.addYears(-74), true},
        {1469, 3, venda.addYears(-75), false},
        {1467, 34, venda.addYears(-10), false},   // not one of the insured plans
        {1474, 5, venda.addYears(-10), false},    // kinship outside both sets
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SeguradoPorRegra(c.plano, c.parentesco, c.nascimento, venda), c.segurado)
            << c.plano << " " << c.parentesco << " " << c.nascimento.toString().toStdString();
}

TEST_F(Membros, CPFDeOnzeZerosRecusado)
{
    adicionaServico(1469);
    DadosDependente d = dependente(QStringLiteral("ZECA"), anosAtras(10));
    // Eleven zeros satisfy the arithmetic of the CPF check digits, as a sum of 0 gives the digits
    // 0 and 0, so this number needs a refusal of its own. It is written with the mask, which
    // Valida has to cope with.
    d.cdCPF = QStringLiteral("000.000.000-00");
    const auto f = TDependentesVenda(*local).Valida(LeVendaMembros(idVenda), d, true);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
    // The server refuses it as well.
    EXPECT_FALSE(ownerValue(QStringLiteral("select fnCPFRecusado('11144477735')")).toBool());
    // The function takes bare digits. The well-formed number tried just before is the counterpart:
    // without it, a function that refused everything would pass.
    EXPECT_TRUE(ownerValue(QStringLiteral("select fnCPFRecusado('00000000000')")).toBool());
}

TEST_F(Membros, LimiteDeBeneficiariosPorServicoSegurado)
{
    adicionaServico(1469);   // the holder, 46, is insured by the single plan
    adicionaServico(2002);
    // The second insured mark is written by hand, which brings the number of insured services of
    // the sale to 2.
    sql(QStringLiteral("insert into comVendaSegurado (idVenda, idServico) values (%1, 2002)").arg(idVenda));
    EXPECT_EQ(ownerValue(QStringLiteral("select fn_RetornaQtdSeguradoPorVenda(%1)").arg(idVenda)).toInt(), 2);
    TCoberturaVenda cob(*local);
    Beneficiario b;
    b.idCobertura = 1;
    b.cdCPFCobertura = QStringLiteral("52998224725");
    b.dtNascimentoCobertura = QDate(1990, 1, 1);
    b.vlPorcentagem = 25;
    b.idServicoSeguro = 1469;
    QList<int> ids;
    // Two insured services allow four beneficiaries for this coverage, two for each, so B1 to B4
    // go in and B5 is refused. They differ in name alone; the repeated CPF is no obstacle.
    for (const char *nome : {"B1", "B2", "B3", "B4"}) {
        b.nmDependenteCobertura = QString::fromLatin1(nome);
        ids << cob.Insere(idVenda, b, QStringLiteral("JOSE PEREIRA (PLANO)"), QStringLiteral("MORTE ACIDENTAL"));
    }
    b.nmDependenteCobertura = QStringLiteral("B5");
    EXPECT_THROW(cob.Insere(idVenda, b, QString(), QString()), db::ProcedimentoRecusado);
    // A change of share inside the full coverage is allowed.
    b.nmDependenteCobertura = QStringLiteral("B1");
    b.vlPorcentagem = 40;
    // The limit counts beneficiaries and a change adds none, so Altera works although all four
    // places are taken.
    cob.Altera(ids.first(), idVenda, b);
    EXPECT_EQ(ownerValue(QStringLiteral("select vlPorcentagem::int from comDependenteCobertura where idDependenteVendaCobertura = %1")
                             .arg(ids.first())).toInt(), 40);
    // Removing the insurance service removes every beneficiary and insured mark.
    const int sv = ownerValue(QStringLiteral("select idServicoVenda from comServicoVenda where idVenda = %1 and idServico = 2002").arg(idVenda)).toInt();
    // The beneficiaries were stored under service 1469, yet removing 2002 clears them too, along
    // with the holder's insured flag, even though the plan itself stays in the sale.
    TServicosVenda(*local).Remove(sv);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteCobertura where idVenda = %1 and not flExcluido").arg(idVenda)), 0);
    EXPECT_FALSE(ownerValue(QStringLiteral("select flAsseguradoG36 from comVenda where idVenda = %1").arg(idVenda)).toBool());
}

TEST_F(Membros, Carencias)
{
    // A band for one plan: members from 30 to 40 years wait 30 days.
    sql("insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia) values (1, 1469, 30, 40, 30)");
    TCarencia c;
    const QDate hoje = QDate::currentDate();
    struct Caso { int idade; int servico; int dias; };
    // Both ends of the band belong to it, so 30 and 40 give 30 days. One year outside on either
    // side, or another plan at a fitting age, gives 90.
    for (const Caso &k : {Caso{30, 1469, 30}, Caso{40, 1469, 30}, Caso{41, 1469, 90}, Caso{29, 1469, 90}, Caso{35, 1474, 90}})
        EXPECT_EQ(c.DiasMembro(1, k.servico, hoje.addYears(-k.idade)), k.dias) << k.idade << " " << k.servico;

    const QDate venda(2026, 3, 1);
    // An age of 35 lies inside the band, so a member with no promotion or zeroing to change it
    // waits 30 days while the service waits 90.
    const QDate nasc = hoje.addYears(-35);
    TcomPromocaoVendaCarenciaValorAdesao semZerar;
    semZerar.idPromocao = 7;
    TcomPromocaoVendaCarenciaValorAdesao ambas = semZerar;
    ambas.flZeraCarencia = ambas.flCarenciaReduzida = true;
    ambas.nnQtdDias = 15;
    TcomPromocaoVendaCarenciaValorAdesao reduzida = semZerar;
    reduzida.flCarenciaReduzida = true;
    reduzida.nnQtdDias = 15;
    // A null promo means a sale without a promotion. The service and the member have separate
    // results because only the member's days depend on age.
    struct Regra { bool convenioZera; const TcomPromocaoVendaCarenciaValorAdesao *promo; QDate servico; QDate membro; };
    const Regra regras[] = {
        {true, nullptr, venda, venda},                                 // the agreement zeroes
        {true, &semZerar, venda.addDays(90), venda.addDays(30)},       // a promotion without the flag overrides it
        {false, &reduzida, venda.addDays(15), venda.addDays(15)},
        {false, &ambas, venda, venda},                                 // both flags: zero wins everywhere
    };
    // For a sale on 1 March 2026 the second row gives 30 May for the service and 31 March for the
    // member, as if the agreement had not zeroed anything. The reduced promotion replaces both
    // periods with its 15 days, 16 March.
    for (const Regra &r : regras) {
        const FlagsCarencia f = FlagsCarenciaDe(r.convenioZera, r.promo);
        EXPECT_EQ(TCarencia::Servico(venda, f), r.servico);
        EXPECT_EQ(c.Membro(1, 1469, nasc, venda, f), r.membro);
    }
}
