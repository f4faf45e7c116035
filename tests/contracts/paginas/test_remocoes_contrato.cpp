// Removals of the contract window: a delinquent contract's new waiting period and a member of an
// individual plan.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "tests/support/Modal.h"
#include "contracts/form/paginas/PaginaOutros.h"
#include "contracts/form/paginas/PaginaPlanoIndividual.h"

#include <QInputDialog>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::PaginasContrato;

namespace {

// Contract 501 is delinquent: the holder's waiting date went from 2020-06-03 to 2027-02-01, the
// dependant's from nothing to 2027-02-01 (two renewals: the first gave 2026-12-01). Contract 502 is not.
const char *const kInadimplente = R"(
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values
    (702, 'JOAO DA SILVA', '11144477735', true), (703, 'ANA DA SILVA', null, true);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (702, '11144477735', '2010-05-04'), (703, null, '1950-01-02');
insert into cntDependente (idContrato, idPessoa, sqDependente, dtCarencia) values
    (501, 702, 1, '2027-02-01'), (501, 703, 2, '2024-01-01');
update cntContrato set flInadimplencia = true, dtCarencia = '2027-02-01' where idContrato = 501;
insert into cntNovaCarenciaInadimplencia (idContrato, idPessoa, dtCarenciaAnterior, dtCarenciaNova) values
    (501, 701, '2020-06-03', '2027-02-01'),
    (501, 702, null, '2026-12-01'),
    (501, 702, '2026-12-01', '2027-02-01');
)";

} // namespace

class RemocoesContrato : public PaginasContrato {
protected:
    void SetUp() override
    {
        PaginasContrato::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(kInadimplente));
    }
    testsupport::MessageRecorder msgs;
    int n(const QString &s) { return ownerValue(s).toInt(); }
    QString t(const QString &s) { return ownerValue(s).toString(); }

    // Presses "Remover Carência" and answers the reason box (a null reason cancels it).
    void removeCarencia(TPaginaOutros &p, const QString &motivo)
    {
        testsupport::QuandoModal([motivo](QWidget *w) {
            auto *d = qobject_cast<QInputDialog *>(w);
            if (!d)
                return void(w->close());
            if (motivo.isNull())
                return d->reject();
            d->setTextValue(motivo);
            d->accept();
        });
        p.btnRemoveCarencia->click();
    }
    int eventos() { return n("select count(*) from cntEventoContrato where idContrato = 501"); }
};

// The checks before anything is written: a contract that is not delinquent, a cancelled box, a reason
// that is 19 characters once trimmed.
TEST_F(RemocoesContrato, CarenciaRecusadaSemInadimplenciaOuMotivo)
{
    entraComo(9001, QStringLiteral("atendente"), {109000018});
    TPaginaOutros p;
    p.show();
    p.Mostra(502);
    p.btnRemoveCarencia->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Contrato Não Inadimplente!"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);

    p.Mostra(501);
    msgs.clear();
    removeCarencia(p, QString());
    EXPECT_TRUE(msgs.messages.isEmpty());
    removeCarencia(p, QStringLiteral("   cliente pagou tudo!   "));   // 19 once trimmed
    EXPECT_EQ(msgs.last(), QStringLiteral("O Motivo é Obrigatório!"));
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(n("select count(*) from cntNovaCarenciaInadimplencia where dtRemocao is not null"), 0);
    EXPECT_EQ(t("select dtCarencia::text from cntContrato where idContrato = 501"), QStringLiteral("2027-02-01"));
}

// A 20-character reason: the holder and the dependant get back the dates from before the first renewal,
// a date changed by hand since is kept, the reason is recorded with the session's user and the event is
// written, all together. A second removal finds nothing to remove and leaves no event behind.
TEST_F(RemocoesContrato, CarenciaRemovidaNumaTransacao)
{
    entraComo(9001, QStringLiteral("atendente"), {109000018});
    sql(QStringLiteral("insert into cntNovaCarenciaInadimplencia (idContrato, idPessoa, dtCarenciaAnterior, dtCarenciaNova)"
                       " values (501, 703, '2023-01-01', '2023-06-01')"));
    TPaginaOutros p;
    p.show();
    p.Mostra(501);
    removeCarencia(p, QStringLiteral("  cliente pagou tudo!!  "));
    EXPECT_EQ(msgs.last(), QStringLiteral("O Titular e Os Dependentes tiveram Sua Carência Alterada com Sucesso!"));
    EXPECT_EQ(t("select dtCarencia::text from cntContrato where idContrato = 501"), QStringLiteral("2020-06-03"));
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtCarencia from cntDependente where idPessoa = 702")).isNull());
    EXPECT_EQ(t("select dtCarencia::date::text from cntDependente where idPessoa = 703"), QStringLiteral("2024-01-01"));
    EXPECT_EQ(n("select count(*) from cntNovaCarenciaInadimplencia where dtRemocao is null"), 0);
    EXPECT_EQ(t("select string_agg(distinct nmLoginRemocao, ',') from cntNovaCarenciaInadimplencia"), QStringLiteral("atendente"));
    EXPECT_EQ(t("select idUsuario || ' ' || dsMotivo from cntHistoricoRemocaoCarencia where idContrato = 501"),
              QStringLiteral("9001 cliente pagou tudo!!"));
    EXPECT_EQ(t("select dsSuma from cntEventoContrato where idContrato = 501"),
              QStringLiteral("Remoção de Carência - Contrato Inadimplente"));

    removeCarencia(p, QStringLiteral("cliente pagou tudo de novo"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("O contrato não tem nova carência a remover.")));
    EXPECT_EQ(eventos(), 1);
    EXPECT_EQ(n("select count(*) from cntHistoricoRemocaoCarencia"), 1);
}

// The members of the individual plan, by name; a removal asks first, needs the right on the workstation
// and on the server, and writes its event only with the row gone.
TEST_F(RemocoesContrato, MembroDoPlanoIndividual)
{
    sql(QStringLiteral("insert into cntDependentePlanoIndividual (idDependenteIndividual, idContrato, idPessoa, dtInclusao)"
                       " overriding system value values (81, 501, 703, '2024-03-01'), (82, 501, 702, '2024-04-02')"));
    entraComo(9001, QStringLiteral("atendente"));
    TPaginaPlanoIndividual p;
    p.show();
    p.Mostra(501);
    ASSERT_EQ(p.lvDependentesPlanoIndividual->topLevelItemCount(), 2);
    QTreeWidgetItem *ana = p.lvDependentesPlanoIndividual->topLevelItem(0);
    EXPECT_EQ(ana->text(0), QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(ana->text(2), QStringLiteral("02/01/1950"));
    EXPECT_EQ(ana->text(4), QStringLiteral("01/03/2024"));
    EXPECT_EQ(p.lvDependentesPlanoIndividual->topLevelItem(1)->text(3), QStringLiteral("111.444.777-35"));

    p.btnRemoverDependentePlanoIndiv->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para Excluir Dependente do Plano Individual!"));

    // Granted on the workstation only: the server refuses and nothing is written.
    Local->Permissoes << QStringLiteral("109000187");
    p.btnRemoverDependentePlanoIndiv->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você deve primeiro escolher um dependente na lista abaixo."));
    p.lvDependentesPlanoIndividual->setCurrentItem(ana);
    p.btnRemoverDependentePlanoIndiv->click();
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(n("select count(*) from cntDependentePlanoIndividual"), 2);
    EXPECT_EQ(eventos(), 0);

    entraComo(9001, QStringLiteral("atendente"), {109000187});
    p.Mostra(501);
    p.lvDependentesPlanoIndividual->setCurrentItem(p.lvDependentesPlanoIndividual->topLevelItem(0));
    msgs.answers << mrNo;
    p.btnRemoverDependentePlanoIndiv->click();
    EXPECT_EQ(n("select count(*) from cntDependentePlanoIndividual"), 2);
    p.btnRemoverDependentePlanoIndiv->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você Deseja Realmente Excluir esse Dependente?"));
    EXPECT_EQ(n("select count(*) from cntDependentePlanoIndividual where idDependenteIndividual = 81"), 0);
    ASSERT_EQ(p.lvDependentesPlanoIndividual->topLevelItemCount(), 1);
    EXPECT_EQ(t("select dsSuma from cntEventoContrato where idContrato = 501"),
              QStringLiteral("Exclusão do Dependente do Plano Individual: ANA DA SILVA | Nascimento: 02/01/1950"));
}
