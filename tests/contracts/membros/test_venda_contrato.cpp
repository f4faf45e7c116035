/*
 * Drives the contract form against a real database to check what saving does with a linked sale.
 * The fixture seeds sale 7001 and clears the shared partner hooks around each test; the tests then
 * put a sale id on the form, click save and compare the resulting rows by SQL. One test follows a
 * new contract from sale to invoices, one breaks the save and repeats it, and one renews contract
 * 501. The form's idVenda is the signal they share: it goes to 0 once the sale has been imported
 * and keeps its value when the save fails.
 */
#include "tests/contracts/membros/BaseMembros.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/ui/RadioGrupo.h"
#include "contracts/vendas/ImportacaoVenda.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Sale 3001 of a new contract: two services (plan and insurance), three dependants (the second left out
// of the sale, the third additional), adhesions of the holder and of two dependants, the holder insured
// (G36 and for the insurance), a coverage beneficiary, a per-client telemedicine plan and two monthly
// invoices (one paid, one open).
const char *const kVenda = R"(
insert into comVenda (idVenda, cdContrato, dtVenda, nmCliente, cdCPF, dtNascimento, dsFoneSMS, dsEmail, flMasculino,
                      idTipoVenda, flAsseguradoG36, idFilial)
overriding system value values
    (7001, 3001, '2026-01-10', 'MARIA DA SILVA', '52998224725', '1970-04-10', '11987654321', 'maria@exemplo.com.br',
     false, 1, true, 801);
insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 801) on conflict do nothing;
insert into comServicoVenda (idServicoVenda, idVenda, idServico, dtAdesao, dtCarencia) overriding system value values
    (7101, 7001, 901, '2026-01-10', '2026-04-10'), (7102, 7001, 902, '2026-01-10', '2026-02-10');
insert into comDependenteVenda (idDependenteVenda, idVenda, nmDependente, dtNascimento, cdCPF, idParentesco, flAdicional,
                                flExcluido, cdFoneSMS) overriding system value values
    (7201, 7001, 'ANA SILVA', '2000-05-01', '15350946056', 951, false, false, '11912345678'),
    (7202, 7001, 'BRUNO SILVA', '2002-05-01', null, 951, false, true, null),
    (7203, 7001, 'CARLA SILVA', '1950-05-01', null, 952, true, false, null);
insert into comAdesoesServicoCliente (idVenda, idServicoVenda, idDependenteVenda, dtAdesao, dtCarencia) values
    (7001, 7101, null, '2026-01-10', '2026-04-10'), (7001, 7101, 7201, '2026-01-10', '2026-04-10'),
    (7001, 7101, 7202, '2026-01-10', '2026-04-10'), (7001, 7101, 7203, '2026-01-10', '2026-07-10');
insert into comVendaSegurado (idVenda, idServico, idDependenteVenda) values (7001, 902, null);
insert into comDependenteCobertura (idVenda, idDependenteVenda, nmDependenteCobertura, dtNascimentoCobertura, idCobertura,
                                    vlPorcentagem, idServicoSeguro) values
    (7001, null, 'BENEFICIÁRIO UM', '1995-01-01', 961, 100, 902);
insert into comServicoCliente (idVenda, idServico, idDependenteVenda) values (7001, 904, 7201);
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, idTipoFatura)
overriding system value values (7301, null, '01/2026', '2026-01-10', '2026-01-10', 89.90, 2),
                               (7302, null, '02/2026', '2026-02-10', null, 89.90, 2);
insert into comFaturaVenda (idFatura, idVenda) values (7301, 7001), (7302, 7001);
)";

} // namespace

class VendaContrato : public membros::MembrosTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the sale refers to a branch, services and kinships
        // that kVenda does not insert itself.
        MembrosTest::SetUp();
        sql(QString::fromUtf8(kVenda));
        // The hooks are reached through one shared object, so each test starts from empty ones and
        // installs only what it needs.
        vendas::parceiros() = {};
    }
    void TearDown() override
    {
        // A test's hooks may capture its local variables by reference, and those are gone once its
        // body ends, so the hooks are dropped here before anything else runs.
        vendas::parceiros() = {};
        MembrosTest::TearDown();
    }
    // Fills in a new contract for holder 701 and ties it to the given sale, stopping short of the
    // save so that the test decides when to click it. The form must already exist; inclusion mode
    // is entered before any value is set.
    static void preencheNovo(TfrmCadastroDeContrato &f, const QString &numero, int venda)
    {
        f.tbtInclui->click();
        f.idVenda = venda;
        f.EdtCdContrato->setText(numero);
        f.Campos->EdtHora->setText("08:00");
        ui::PosicionaCbb(f.Campos->CmbFilial, 801);
        ui::PosicionaCbb(f.CmbStatus, 1);
        ui::PosicionaCbb(f.Campos->CmbTipo, 1);
        // The Retorna calls take no arguments, so each id must be on the form before its call.
        // Residence and billing share address 931.
        f.idPessoa = 701;
        f.RetornaPessoaFisica();
        f.idLogradouroReside = f.idLogradouroCobra = 931;
        f.RetornaLogradouroReside();
        f.RetornaLogradouroCobra();
        f.Campos->EdtNnReside->setText("100");
        f.Campos->rgTipoPagamento->setItemIndex(0);
    }
    // Turns the visible contract number into the row's id; callers require a result above 0 before
    // using it in further queries.
    int contrato(int cd) { return n(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)); }
};


// The saved sale becomes the contract: its services linked back, the dependants left in the sale numbered
// in order, the adhesions with the rule of the person's age band, the insured person, the beneficiary, the
// per-client plan, the G36 mark and the invoices; the telemedicine registration runs after the commit.
TEST_F(VendaContrato, SaleBecomesContract)
{
    QStringList registrados;
    bool gravadoAntes = false;
    vendas::parceiros().tokenTelemedicina = [] { return QStringLiteral("tk"); };
    // Stands in for the telemedicine partner. It counts the contract at the moment of the call,
    // which gives 1 only if the save is already visible outside the form's transaction, and it
    // answers with an error so that the failure path is exercised too.
    vendas::parceiros().cadastraTelemedicina = [&](const QString &, const vendas::ClienteTelemedicina &c) {
        gravadoAntes = n("select count(*) from cntContrato where cdContrato = 3001") == 1;   // seen by another session
        registrados << c.nmPessoa + "|" + c.cdCPF + "|" + c.dtNascimento + "|" + c.dsSexo;
        return QStringLiteral("Erro");
    };
    TfrmCadastroDeContrato f;
    f.show();
    preencheNovo(f, "3001", 7001);
    f.tbtGrava->click();
    const int id = contrato(3001);
    ASSERT_GT(id, 0) << msgs.last().toStdString();
    EXPECT_EQ(f.idVenda, 0);
    EXPECT_EQ(n(QString("select count(*) from cntServicoContrato where idContrato = %1").arg(id)), 2);
    // The join finds a row only when the sale's service carries the id of a service of this very
    // contract, so 2 means that both 901 and 902 were linked back.
    EXPECT_EQ(n(QString("select count(*) from comServicoVenda SV join cntServicoContrato SC"
                        " on SC.idServicoContrato = SV.idServicoContrato where SV.idVenda = 7001 and SC.idContrato = %1").arg(id)), 2);
    // Bruno is marked flExcluido, so he takes no number: Carla, third in the sale, becomes 2 and
    // not 3, and keeps her additional mark.
    EXPECT_EQ(v(QString("select string_agg(P.nmPessoa || ':' || D.sqDependente || ':' || D.flAdicional, ',' order by D.sqDependente)"
                        " from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa where D.idContrato = %1").arg(id)).toString(),
              "ANA SILVA:1:false,CARLA SILVA:2:true");
    // Ana and Carla get their person id written back to the sale; Bruno's stays null.
    EXPECT_EQ(n("select count(*) from comDependenteVenda where idVenda = 7001 and idPessoa is not null"), 2);
    // Adhesions: holder and Ana in the 0-59 band of the sale type's contract type, Carla (75) without rule;
    // Bruno, left out of the sale, gets none.
    EXPECT_EQ(v(QString("select string_agg(P.nmPessoa || ':' || coalesce(CA.qtDiasCarencia::text, '-'), ',' order by P.nmPessoa)"
                        " from cntAdesoesServicoCliente A join tbgPessoa P on P.idPessoa = A.idPessoa"
                        " left join cntCarencia CA on CA.idCarencia = A.idCarencia where A.idContrato = %1").arg(id)).toString(),
              "ANA SILVA:90,CARLA SILVA:-,MARIA DA SILVA:90");
    // The sale's insured row has a null dependant, which stands for the holder and so ends up as
    // person 701.
    EXPECT_EQ(v(QString("select idPessoa from cntContratoSegurado where idContrato = %1 and idServico = 902").arg(id)).toInt(), 701);
    // A beneficiary without a dependant likewise falls to the holder as responsible person. The
    // sale and its insurance service share the date 10/01/2026, so this check cannot tell which of
    // them supplied it.
    EXPECT_EQ(v(QString("select P.nmPessoa || ':' || D.idPessoaResponsavel || ':' || to_char(D.dtAdesao, 'DD/MM/YYYY')"
                        " from cntDependenteCobertura D join tbgPessoa P on P.idPessoa = D.idPessoa where D.idContrato = %1").arg(id)).toString(),
              "BENEFICIÁRIO UM:701:10/01/2026");
    EXPECT_TRUE(v("select flAsseguradoG36 from tbgPessoaFisica where idPessoa = 701").toBool());
    EXPECT_EQ(v(QString("select P.nmPessoa from cntServicoCliente SC join tbgPessoa P on P.idPessoa = SC.idPessoa"
                        " where SC.idContrato = %1 and SC.idServico = 904").arg(id)).toString(), "ANA SILVA");
    // The paid invoice moves to the contract, while the open one stays without a contract and is
    // marked as excluded.
    EXPECT_EQ(v(QString("select idContrato = %1 and not flExcluida from cntFatura where idFatura = 7301").arg(id)).toBool(), true);
    EXPECT_EQ(v("select idContrato is null and flExcluida from cntFatura where idFatura = 7302").toBool(), true);
    EXPECT_EQ(n("select idPessoa from comVenda where idVenda = 7001"), 701);
    // Five different texts are listed and five rows expected, one for each. Carla's inclusion and
    // the insurance service are not in the list, so this is not the total number of events.
    EXPECT_EQ(n(QString("select count(*) from cntEventoContrato where idContrato = %1 and idTipoEvento = 10 and dsSuma in"
                        " ('Inclusão do Serviço: PLANO FAMILIAR Com Adesão em: 10/01/2026',"
                        "  'Inclusão do Dependente(Automático): ANA SILVA', 'Inclusao do Assegurado G36(Automático): MARIA DA SILVA',"
                        "  'Inclusão do Dependente do Seguro(Automático): BENEFICIÁRIO UM',"
                        "  'INCLUSÃO DO SERVIÇO ''TELEMEDICINA'' para o Cliente ANA SILVA')").arg(id)), 5);
    EXPECT_TRUE(gravadoAntes);
    // Only Ana has a telemedicine row, so there is a single registration. The partner's date is
    // month first: 2000-05-01 is sent as 05/01/2000.
    EXPECT_EQ(registrados, QStringList{"ANA SILVA|15350946056|05/01/2000|F"});
    // The partner's error becomes a message only; the contract checked above remains saved.
    EXPECT_TRUE(msgs.texts().contains("Erro ao Cadastrar o Cliente: \rANA SILVA\r na Top MED"));
}

// A step failing half-way (a dependant whose CPF the person row refuses) takes the whole save back: no
// contract, no service or dependant, the sale untouched; saving again after the fix writes one set.
TEST_F(VendaContrato, FailureLeavesNothingAndSavingAgainDoesNotDuplicate)
{
    // The bad CPF goes on the last of the sale's dependants, while the services and Ana are valid,
    // so the checks below can show that no part of the valid data survives.
    sql("update comDependenteVenda set cdCPF = '123' where idDependenteVenda = 7203");
    TfrmCadastroDeContrato f;
    f.show();
    preencheNovo(f, "3001", 7001);
    f.tbtGrava->click();
    // Only the prefix is compared, since the rest of the message depends on the error raised.
    EXPECT_TRUE(msgs.last().startsWith("Aconteceu um erro ao tentar gravar: \r\r")) << msgs.last().toStdString();
    EXPECT_EQ(n("select count(*) from cntContrato where cdContrato = 3001"), 0);
    EXPECT_EQ(n("select count(*) from comServicoVenda where idVenda = 7001 and idServicoContrato is not null"), 0);
    EXPECT_EQ(n("select count(*) from comDependenteVenda where idVenda = 7001 and idPessoa is not null"), 0);
    EXPECT_EQ(n("select count(*) from tbgPessoa where nmPessoa in ('ANA SILVA', 'BENEFICIÁRIO UM')"), 0);
    EXPECT_TRUE(v("select idPessoa is null from comVenda where idVenda = 7001").toBool());
    EXPECT_TRUE(v("select idContrato is null and not flExcluida from cntFatura where idFatura = 7302").toBool());
    // The form keeps both the sale and the inclusion mode, which lets the second click repeat the
    // same save without filling anything in again.
    EXPECT_EQ(f.idVenda, 7001);
    EXPECT_EQ(f.OP, TfrmCadastroDeContrato::TOperacao::i);

    // The correction is made in the database while the form stays open, so the second save has to
    // read the sale's dependants afresh.
    sql("update comDependenteVenda set cdCPF = null where idDependenteVenda = 7203");
    msgs.clear();
    f.tbtGrava->click();
    const int id = contrato(3001);
    ASSERT_GT(id, 0) << msgs.last().toStdString();
    // Leftovers of the first attempt would show up here as extra services or dependants, or as a
    // second ANA SILVA.
    EXPECT_EQ(n(QString("select count(*) from cntServicoContrato where idContrato = %1").arg(id)), 2);
    EXPECT_EQ(n(QString("select count(*) from cntDependente where idContrato = %1").arg(id)), 2);
    EXPECT_EQ(n("select count(*) from tbgPessoa where nmPessoa = 'ANA SILVA'"), 1);
    // The link is gone: the import cannot run twice on the contract.
    EXPECT_EQ(f.idVenda, 0);
}

// A renewal keeps the temporary fee and the deceased dependant, replaces the other services and the living
// dependants (with their events), numbers the sale's dependant after the highest kept number, and removes
// the G36 marks; the sale without insurance marks nobody again.
TEST_F(VendaContrato, RenewalKeepsTemporaryFeesAndDeadDependants)
{
    // Dependants 1 to 3 are living and ZECA, number 4, has a date of death. JOAO has no birth
    // date, so the removal must also cope with a missing one.
    sql(membros::dependente(711, "PEDRO", 1, "'1990-01-01'") + membros::dependente(712, "PAULA", 2, "'1992-01-01'") +
        membros::dependente(713, "JOAO", 3) + membros::dependente(714, "ZECA", 4, "'1930-01-01'", "'2024-01-01'"));
    // The holder and PEDRO start with the G36 mark. Sale 7002 has flAsseguradoG36 set but brings
    // only service 901, so that flag alone must not mark the holder again.
    sql("update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa in (701, 711);"
        "insert into comVenda (idVenda, cdContrato, dtVenda, nmCliente, idTipoVenda, flAsseguradoG36) overriding system value"
        " values (7002, 1001, '2026-02-01', 'MARIA DA SILVA', 1, true);"
        "insert into comServicoVenda (idVenda, idServico, dtAdesao) values (7002, 901, '2026-02-01');"
        "insert into comDependenteVenda (idVenda, nmDependente, idParentesco) values (7002, 'NOVO NETO', 951);");
    TfrmCadastroDeContrato f;
    f.show();
    f.cmbLocalizaPor->setCurrentIndex(0);
    f.EdtTextoLocaliza->setText("1001");
    f.BtnLocaliza->click();
    f.PGC->setCurrentWidget(f.tbsDados);
    f.tbtAltera->click();
    // The sale and the renewal flag are set after the contract has been found and put into edit
    // mode, just before the save that uses them.
    f.idVenda = 7002;
    f.isRenovacao = true;
    f.tbtGrava->click();
    ASSERT_EQ(f.idVenda, 0) << msgs.last().toStdString();
    // The coalesce shows the adhesion date, or the starting reference for a service without one.
    // The plan therefore appears with the sale's date, and the kept fee with its old 01/2025.
    EXPECT_EQ(v("select string_agg(S.dsServico || ':' || coalesce(to_char(SC.dtAdesao, 'YYYY-MM-DD'), SC.cdRefInicio), ','"
                " order by S.dsServico) from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                " where SC.idContrato = 501").toString(),
              "PLANO FAMILIAR:2026-02-01,TAXA TEMPORÁRIA:01/2025");
    // ZECA keeps number 4, so the newcomer gets 4 + 1 = 5; the numbers 1 to 3 that became free are
    // not reused.
    EXPECT_EQ(v("select string_agg(P.nmPessoa || ':' || D.sqDependente, ',' order by D.sqDependente)"
                " from cntDependente D join tbgPessoa P on P.idPessoa = D.idPessoa where D.idContrato = 501").toString(),
              "ZECA:4,NOVO NETO:5");
    // One event for each living dependant removed: PEDRO, PAULA and JOAO.
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma like 'Exclusão do Dependente(Automático): %'"), 3);
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 and dsSuma like 'Exclusão do Dependente(Automático): PEDRO%'").toString(),
              "Exclusão do Dependente(Automático): PEDRO | ParentescoFILHO(A) | Nascimento01/01/1990");
    // The event quotes the adhesion date of the removed plan, 05/03/2020, not that of the plan
    // replacing it.
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"
                " and dsSuma = 'Exclusão do Serviço: PLANO FAMILIAR Com Adesão em: 05/03/2020'"), 1);
    // PEDRO is checked along with the holder: he has left the contract, but a person row still
    // carrying the mark would be counted.
    EXPECT_EQ(n("select count(*) from tbgPessoaFisica where idPessoa in (701, 711) and flAsseguradoG36"), 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"
                " and dsSuma = 'Remoção do Assegurado G36(Automático): MARIA DA SILVA'"), 1);
}
