// Views hanging off the contract window: last wishes, a dependant's service order, commercial cards.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "contracts/contrato/RegrasContrato.h"
#include "contracts/form/AcoesContrato.h"

#include <QLineEdit>

using testsupport::PaginasContrato;

// Adds nothing to the base fixture, whose holder 701 is the person the service orders below refer
// to.
class AcoesContrato : public PaginasContrato {};

TEST_F(AcoesContrato, UltimosDesejosSemTitular)
{
    // Declared before the call so that it is there to record the message.
    testsupport::MessageRecorder msgs;
    QLineEdit titular;
    titular.show();
    contrato::UltimosDesejos(0, QString(), &titular);
    EXPECT_EQ(msgs.last(), QStringLiteral("Localize ou inclua o Titular antes de poder definir os seus últimos desejos."));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
}

// Order 53 is newer but flagged as a member's, and 54 names no deceased person, so of 51 and 52
// the higher id wins. A person without orders gives 0.
TEST_F(AcoesContrato, OSDoDependenteEAMaisNovaQueNaoEDeMembro)
{
    testsupport::MessageRecorder msgs;
    sql(QStringLiteral("insert into funOS (idOS, cdOS, idFalecido, flOSDeMembro) overriding system value values"
                       " (51, 1, 701, false), (52, 2, 701, false), (53, 3, 701, true), (54, 4, null, false)"));
    EXPECT_EQ(contrato::OSDoDependente(701), 52);
    EXPECT_EQ(contrato::OSDoDependente(703), 0);
    // Id 0 means nothing is selected and gets its own message; 703 is a selection for which the
    // search finds no order.
    contrato::MostraOSDoDependente(0, nullptr);
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Dependentes pra visualizar a OS!"));
    contrato::MostraOSDoDependente(703, nullptr);
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhuma OS encontrada para o dependente selecionado!"));
}

TEST_F(AcoesContrato, PermissaoDeCartaoComercialDaFilial)
{
    sql(QStringLiteral("insert into tbgFilial (idFilial, nmFilial) overriding system value"
                       " values (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D'), (5, 'E') on conflict do nothing"));
    // The third limit is today at 08:00: the permission must last the whole limit day, whatever
    // the hour at which the test runs.
    sql(QStringLiteral("insert into tbgFilialCrtComercial (idFilial, dtLimitePermissao) values"
                       " (1, null), (2, current_date - 1), (3, current_date + time '08:00'), (4, current_date + 30)"));
    // ficaLinha tells whether the permission row is still there afterwards. It is false for branch
    // 2, whose expired row is deleted, and for branch 5, which never had one.
    const struct { int filial; bool permite; bool ficaLinha; } casos[] = {
        {1, true, true},     // no limit day
        {2, false, false},   // the limit was yesterday: the permission goes
        {3, true, true},     // the limit is today
        {4, true, true},
        {5, false, false},   // no permission
    };
    for (const auto &c : casos) {
        // The call comes before the count because asking is what removes an expired row.
        EXPECT_EQ(contrato::FilialPermiteCartaoComercial(c.filial), c.permite) << c.filial;
        EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tbgFilialCrtComercial where idFilial = :f"),
                             {{QStringLiteral("f"), c.filial}}).toInt(), c.ficaLinha ? 1 : 0) << c.filial;
    }
}
