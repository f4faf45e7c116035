#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "contracts/migracao/frmMigrarServicos.h"
#include "core/ui/IntegerEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::DbTest;

class MigracaoServicos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'CANCELADO', false),"
            " (4, 'EM NEGOCIAÇÃO', true);"
            "insert into cntVevevServico (idVevevServico, nmVevevServico) values (1, 'PLANOS'), (2, 'TAXAS');"
            "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, idVevevServico) values"
            " (1, 'PLANO ANTIGO', 39.90, false, true, true, 1), (2, 'PLANO NOVO', 59.90, true, true, true, 1),"
            " (3, 'PLANO BRONZE', 29.90, true, true, true, 1), (4, 'TAXA', 5, true, true, false, 2);"
            "insert into tbgPessoa (idPessoa, nmPessoa) select 100 + g, 'TITULAR ' || g from generate_series(1, 5) g;"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus)"
            " values (1, 101, 101, 1), (2, 102, 102, 4), (3, 103, 103, 2), (4, 104, 104, 1), (5, 105, 105, 1);"
            "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values"
            " (1, 1, '2020-01-01'), (2, 1, '2020-01-01'), (3, 1, '2020-01-01'), (4, 1, '2020-01-01'), (4, 2, '2024-01-01'),"
            " (5, 3, '2020-01-01')");
        idUsuario = entraComo(1, QStringLiteral("migrador"), {106050000});
    }
    QTreeWidgetItem *linha(TfrmMigrarServicos *f, const QString &servico)
    {
        for (int i = 0; i < f->lsvServicos->topLevelItemCount(); ++i)
            if (f->lsvServicos->topLevelItem(i)->text(0) == servico)
                return f->lsvServicos->topLevelItem(i);
        return nullptr;
    }
    int n(const QString &s) { return ownerValue(s).toInt(); }
    int idUsuario = 0;
    testsupport::MessageRecorder mensagens;
};

// The list counts the active and negotiating contracts; migrating asks first, moves those contracts (not the
// cancelled one, nor the one already holding the new service), records who did it and says what it did.
TEST_F(MigracaoServicos, MovesActiveContractsAndReportsIt)
{
    auto *f = new TfrmMigrarServicos;
    f->show();
    QTreeWidgetItem *antigo = linha(f, "PLANO ANTIGO");
    ASSERT_TRUE(antigo);
    EXPECT_EQ(antigo->text(3), QStringLiteral("3"));
    EXPECT_EQ(antigo->text(1), QStringLiteral("R$ 39,90"));
    EXPECT_EQ(f->CmbNovoServico->count(), 3);   // only active services: the old one is not offered
    f->CmbNovoServico->setCurrentIndex(f->CmbNovoServico->findData(2));

    // nothing ticked
    f->btnMigrar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione o(s) serviço(s) que serão migrados para outro serviço"));

    // declining the question changes nothing
    antigo->setCheckState(0, Qt::Checked);
    mensagens.answers << mrNo;
    f->btnMigrar->click();
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idServico = 1"), 4);

    f->btnMigrar->click();
    EXPECT_TRUE(mensagens.last().contains("PLANO ANTIGO: 2 contrato(s) migrado(s).")) << mensagens.last().toStdString();
    EXPECT_TRUE(mensagens.last().contains("Efetue o lançamento global"));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idServico = 2 and idServicoAnterior = 1 and flMigracao"), 2);
    EXPECT_EQ(n("select idServico from cntServicoContrato where idContrato = 3"), 1);   // cancelled: stays
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idContrato = 4 and idServico = 2"), 1);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idTipoEvento = 10 and idPessoa = " +
                QString::number(idUsuario)), 2);
    // the rebuilt list counts what remains on the old service
    EXPECT_EQ(linha(f, "PLANO ANTIGO")->text(3), QStringLiteral("1"));
    f->close();
}

// A standard plan number takes the other procedure and is recorded; a refusal stops the run and says where,
// keeping the services migrated before it.
TEST_F(MigracaoServicos, StandardPlanAndRefusalMidway)
{
    auto *f = new TfrmMigrarServicos;
    f->show();
    f->CmbNovoServico->setCurrentIndex(f->CmbNovoServico->findData(2));
    linha(f, "PLANO BRONZE")->setCheckState(0, Qt::Checked);
    f->edtPadrao->setValor(12);
    f->btnMigrar->click();
    EXPECT_EQ(n("select nrPlanoFunerariaPadrao from cntServicoContrato where idContrato = 5"), 12);

    // the second service is refused by the server (its row is deleted after listing)
    linha(f, "PLANO ANTIGO")->setCheckState(0, Qt::Checked);
    linha(f, "PLANO BRONZE")->setCheckState(0, Qt::Checked);
    f->edtPadrao->setValor(0);
    f->CmbNovoServico->setCurrentIndex(f->CmbNovoServico->findData(2));
    sql("update cntServicoContrato set idServicoAnterior = null where idServicoAnterior = 3;"
        "delete from cntServicoContrato where idServico = 3; delete from cntServico where idServico = 3");
    f->btnMigrar->click();
    EXPECT_TRUE(mensagens.last().contains("interrompida no serviço \"PLANO BRONZE\"")) << mensagens.texts().join("|").toStdString();
    EXPECT_TRUE(mensagens.last().contains("PLANO ANTIGO: 2 contrato(s) migrado(s)."));
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idServico = 1"), 2);   // the cancelled one and contract 4
    f->close();
}

// Without the operation code the server refuses and nothing moves.
TEST_F(MigracaoServicos, ServerChecksThePermission)
{
    entraComo(2, QStringLiteral("semcodigo"), {});
    auto *f = new TfrmMigrarServicos;
    f->show();
    linha(f, "PLANO ANTIGO")->setCheckState(0, Qt::Checked);
    f->btnMigrar->click();
    EXPECT_TRUE(mensagens.last().contains("Sem permissão para migrar serviços!")) << mensagens.last().toStdString();
    EXPECT_EQ(n("select count(*) from cntServicoContrato where idServico = 1"), 4);
    f->close();
}

// The group filter: unticking every group empties both lists with the message; a filter box rebuilds only its list.
TEST_F(MigracaoServicos, GroupsAndFilters)
{
    auto *f = new TfrmMigrarServicos;
    f->show();
    EXPECT_EQ(f->lsvServicos->topLevelItemCount(), 4);
    f->ChbExibirAtivoAntigo->click();
    EXPECT_EQ(f->lsvServicos->topLevelItemCount(), 3);
    EXPECT_EQ(f->CmbNovoServico->count(), 3);
    f->ChbExibirUnicoNovo->click();      // only the new list changes
    EXPECT_EQ(f->CmbNovoServico->count(), 2);
    EXPECT_EQ(f->lsvServicos->topLevelItemCount(), 3);
    f->ChbMarcaDesmarcaTodos->click();   // groups unticked, lists unchanged until refreshed
    EXPECT_EQ(f->lsvServicos->topLevelItemCount(), 3);
    f->btnAtualizarLista->click();
    EXPECT_EQ(f->lsvServicos->topLevelItemCount(), 0);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione pelo menos um grupo de serviço para poder listar os serviços"));
    f->btnMigrar->click();
    EXPECT_EQ(mensagens.last(),
              QStringLiteral("Não é possível migrar serviços porque a lista de serviços a serem migrados está vazia."));
    f->clbVevevServico->item(1)->setCheckState(Qt::Checked);   // TAXAS
    f->btnAtualizarLista->click();
    ASSERT_EQ(f->lsvServicos->topLevelItemCount(), 1);
    EXPECT_EQ(f->lsvServicos->topLevelItem(0)->text(0), QStringLiteral("TAXA"));
    f->close();
}
