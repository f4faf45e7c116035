#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "contracts/catalogo/frmCadCobertura.h"
#include "contracts/catalogo/frmCadEvento.h"
#include "contracts/catalogo/frmCadServicoItem.h"
#include "contracts/catalogo/frmCadConvenioEmpresa.h"
#include "contracts/catalogo/frmCadServico.h"
#include "contracts/catalogo/frmCadVevevServico.h"
#include "contracts/catalogo/RegistrosCatalogo.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/ui/FloatEdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::DbTest;

// The catalogue's demo rows, a user holding the catalogue's codes.
class Catalogo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(50, QStringLiteral("CATALOGO"),
                  {102032000, 102032001, 102032002, 102032005, 105017000, 105017002, 106060022, 102032300,
                   109000216, 192300001, 107051039, 105020005, 102035000, 102035001, 192300002});
    }
    int n(const QString &s, const QVariantMap &p = {}) { return ownerValue(s, p).toInt(); }
    int servico(const QString &nome)
    {
        return n(QStringLiteral("select idServico from cntServico where dsServico = :n"), {{QStringLiteral("n"), nome}});
    }
    // Opens the service screen on one service, in browse mode on its data page.
    void abre(TfrmCadServico &f, const QString &nome)
    {
        f.show();
        f.cmbLocalizaPor->setCurrentIndex(0);
        f.EdtTextoLocaliza->setText(nome);
        f.BtnLocaliza->click();
        ASSERT_EQ(f.QRY.recordCount(), 1) << nome.toStdString();
        f.PGC->setCurrentIndex(1);
    }
    static QTreeWidgetItem *linha(QTreeWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == texto)
                return l->topLevelItem(i);
        return nullptr;
    }
    testsupport::MessageRecorder msgs;
};

// A service is refused without a valid old-value limit date, then without an account; with both it is
// saved with its values exact, Null for the empty related service and print file.
TEST_F(Catalogo, ServicoExigeDataEConta)
{
    TfrmCadServico f;
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    f.edtDsServico->setText(QStringLiteral("PLANO BRONZE"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Especifique a data até quando o valor do campo 'Valor' será usado."));
    f.edtDtLimiteValorAntigo->setText(QStringLiteral("31/12/2026"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Conta Contábil."));
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_EQ(servico(QStringLiteral("PLANO BRONZE")), 0);

    f.idConta = n(QStringLiteral("select min(idConta) from finContaContabil"));
    f.Valores.value(QStringLiteral("vlServico"))->setText(QStringLiteral("1234,56"));
    f.Marca("flAtivo")->setChecked(true);
    msgs.clear();
    f.tbtGrava->click();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    const int id = servico(QStringLiteral("PLANO BRONZE"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServico where idServico = :i and vlServico = 1234.56"), {{"i", id}}), 1);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServico where idServico = :i and idServicoRelacionado is null"
                               " and idArquivoImpressao is null and dtLimiteValorAntigo = date '2026-12-31'"),
                {{"i", id}}),
              1);
    EXPECT_EQ(f.QRY.recordCount(), 1);   // the saved record stays listed
}

// An inactive service saved while "Somente Ativos" is ticked stays listed until the next search; a search by
// account code finds services by a piece of the code; quotes and wildcards are searched as typed.
TEST_F(Catalogo, ListaEBuscasDoServico)
{
    TfrmCadServico f;
    f.show();
    const int ativos = f.QRY.recordCount();
    EXPECT_GE(ativos, 4);
    f.cmbLocalizaPor->setCurrentIndex(2);
    f.EdtTextoLocaliza->setText(QStringLiteral("1.1.0"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), ativos);
    for (const char *texto : {"%", "_", "'", "\\"}) {
        f.cmbLocalizaPor->setCurrentIndex(0);
        f.EdtTextoLocaliza->setText(QString::fromLatin1(texto));
        f.BtnLocaliza->click();
        EXPECT_EQ(f.QRY.recordCount(), 0) << texto;
    }
    f.EdtTextoLocaliza->setText(QStringLiteral("PRATA"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.tbtAltera->click();
    f.Marca("flAtivo")->setChecked(false);
    f.tbtGrava->click();
    EXPECT_EQ(f.QRY.recordCount(), 1);   // the saved record stays listed
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServico where dsServico = 'PLANO FAMILIAR PRATA' and not flAtivo")), 1);
    f.BtnLocaliza->click();              // a new search leaves inactive services out again
    EXPECT_EQ(f.QRY.recordCount(), 0);
}

// Reference plans: what is ticked replaces every earlier reference; none ticked deletes them all.
TEST_F(Catalogo, ReferenciasSeguemOsMarcados)
{
    const int taxa = servico(QStringLiteral("TAXA DO FUNERÁRIO"));
    TfrmCadServico f;
    abre(f, QStringLiteral("TAXA DO FUNERÁRIO"));
    f.pgcDados->setCurrentWidget(f.tbsReferencia);
    ASSERT_EQ(f.lsvReferencia->topLevelItemCount(), 1);
    f.chkExibirTodosPlanos->click();   // every active, billed, single plan; the referred one ticked
    ASSERT_EQ(f.lsvReferencia->topLevelItemCount(),
              n(QStringLiteral("select count(*) from cntServico where flAtivo and flQuorvane and flUnico")));
    EXPECT_EQ(linha(f.lsvReferencia, QStringLiteral("PLANO FAMILIAR OURO"))->checkState(0), Qt::Checked);
    EXPECT_EQ(linha(f.lsvReferencia, QStringLiteral("PLANO FAMILIAR PRATA"))->checkState(0), Qt::Unchecked);
    linha(f.lsvReferencia, QStringLiteral("PLANO FAMILIAR PRATA"))->setCheckState(0, Qt::Checked);
    f.btnGravarReferencias->click();
    EXPECT_FALSE(f.chkExibirTodosPlanos->isChecked());
    EXPECT_EQ(f.lsvReferencia->topLevelItemCount(), 2);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServicoReferenciaPlano where idReferenciaPlano = :t"), {{"t", taxa}}), 2);

    f.chkMarcarReferencias->click();   // ticks all
    f.chkMarcarReferencias->click();   // unticks all
    f.btnGravarReferencias->click();
    EXPECT_EQ(f.lsvReferencia->topLevelItemCount(), 0);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServicoReferenciaPlano where idReferenciaPlano = :t"), {{"t", taxa}}), 0);
}

// The flag pages follow the record's flags; migrations and coverages are removed by their check boxes
// only; a company leaves the combo once linked.
TEST_F(Catalogo, PaginasDeDetalhe)
{
    TfrmCadServico f;
    abre(f, QStringLiteral("PLANO FAMILIAR PRATA"));
    EXPECT_TRUE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.tbsMigracao)));
    EXPECT_FALSE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.tbsCoberturas)));
    EXPECT_FALSE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.tbsTaxaFunerario)));

    f.pgcDados->setCurrentWidget(f.tbsMigracao);
    ASSERT_EQ(f.lsvMigracao->topLevelItemCount(), 1);
    f.btnAdicionarMigracao->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha um Serviço!"));
    f.cmbPlanoMigracao->setCurrentIndex(1);
    f.btnAdicionarMigracao->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Valor para Migração!"));
    f.edtVlMigracao->setText(QStringLiteral("12,50"));
    f.btnAdicionarMigracao->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Serviço Incluído com Sucesso!"));
    EXPECT_EQ(f.lsvMigracao->topLevelItemCount(), 2);
    f.lsvMigracao->setCurrentItem(f.lsvMigracao->topLevelItem(0));   // selected, not ticked
    f.btnRemoverMigracao->click();
    EXPECT_EQ(f.lsvMigracao->topLevelItemCount(), 2);
    f.lsvMigracao->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.btnRemoverMigracao->click();
    EXPECT_EQ(f.lsvMigracao->topLevelItemCount(), 1);

    f.pgcDados->setCurrentWidget(f.tbsEmpresas);
    ASSERT_EQ(f.cmbEmpresa->count(), 1);
    f.btnAdicionarEmpresa->click();
    EXPECT_EQ(f.lsvEmpresas->topLevelItemCount(), 1);
    EXPECT_EQ(f.cmbEmpresa->count(), 0);
    f.btnRemoverEmpresa->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione uma empresa para remover."));
    f.lsvEmpresas->topLevelItem(0)->setSelected(true);
    f.btnRemoverEmpresa->click();
    EXPECT_EQ(f.lsvEmpresas->topLevelItemCount(), 0);
}

// A coverage of type 0 is listed and offered; premium bands may not overlap, a band typed from the
// higher age to the lower counts as the same ages.
TEST_F(Catalogo, FaixasDePremio)
{
    sql("insert into cntCobertura (nmCobertura, idTipoCobertura) values ('Auxílio Funeral', null)");
    TfrmCadCobertura f;
    f.show();
    // with the two coverages of the dependant change requests' demo and the insurer demo's life, funeral and
    // remission coverages of the MAG sheet
    EXPECT_EQ(f.QRY.recordCount(), 7);
    f.EdtTextoLocaliza->setText(QStringLiteral("Capital"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.PGC->setCurrentIndex(1);
    f.pgcDados->setCurrentWidget(f.tbsPremio);
    ASSERT_EQ(f.lsvPremios->topLevelItemCount(), 3);   // 0-39, 40-59, 60-70

    struct Caso { int inicio, fim; bool aceita; };
    const Caso casos[] = {{65, 80, false}, {80, 71, true}, {75, 75, false}, {90, 100, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicio << "->" << c.fim);
        msgs.clear();
        f.edtIdadeInicio->setValue(c.inicio);
        f.edtIdadeFim->setValue(c.fim);
        const int antes = f.lsvPremios->topLevelItemCount();
        f.BtnAdicionarPremio->click();
        EXPECT_EQ(f.lsvPremios->topLevelItemCount(), antes + (c.aceita ? 1 : 0));
        if (!c.aceita)
            EXPECT_EQ(msgs.last(), QStringLiteral("A faixa de idade informada se sobrepõe a outra faixa desta cobertura."));
    }
    // Replacing the band 60-70 by 70-60, as typed.
    f.lsvPremios->setCurrentItem(linha(f.lsvPremios, QStringLiteral("15,30")));
    f.BtnRemoverPremio->click();
    f.edtVlPremio->setText(QStringLiteral("0,00"));
    f.edtIdadeInicio->setValue(70);
    f.edtIdadeFim->setValue(60);
    f.BtnAdicionarPremio->click();
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntPremioCobertura where idadeInicio = 70 and idadeFim = 60 and vlPremio = 0")), 1);
}

// The members page moves ticked services into the chosen group, whatever group they were in; an
// unticked member keeps its group.
TEST_F(Catalogo, MembrosDoGrupo)
{
    const int taxas = n(QStringLiteral("select idVevevServico from cntVevevServico where nmVevevServico = 'TAXAS'"));
    TfrmCadVevevServico f;
    f.show();
    f.EdtTextoLocaliza->setText(QStringLiteral("TAXAS"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.PGC->setCurrentIndex(1);
    f.pgcDados->setCurrentWidget(f.tbsServicos);
    EXPECT_EQ(f.idVevev, taxas);
    const auto item = [&f](const QString &texto) -> QListWidgetItem * {
        const auto achados = f.lstServicos->findItems(texto, Qt::MatchExactly);
        return achados.isEmpty() ? nullptr : achados.first();
    };
    ASSERT_TRUE(item(QStringLiteral("TAXA DO FUNERÁRIO")));
    EXPECT_FALSE(item(QStringLiteral("SEGURO DE VIDA")));
    item(QStringLiteral("TAXA DO FUNERÁRIO"))->setCheckState(Qt::Unchecked);
    f.chkExibirTodos->click();
    ASSERT_TRUE(item(QStringLiteral("SEGURO DE VIDA")));
    for (int i = 0; i < f.lstServicos->count(); ++i)
        if (f.lstServicos->item(i)->text() == QLatin1String("SEGURO DE VIDA"))
            f.lstServicos->item(i)->setCheckState(Qt::Checked);
    f.btnGravarServicos->click();
    EXPECT_EQ(n(QStringLiteral("select idVevevServico from cntServico where dsServico = 'SEGURO DE VIDA'")), taxas);
    EXPECT_EQ(n(QStringLiteral("select idVevevServico from cntServico where dsServico = 'TAXA DO FUNERÁRIO'")), taxas);
    EXPECT_EQ(n(QStringLiteral("select idVevevServico from cntServico where dsServico = 'PLANO FAMILIAR OURO'")),
              n(QStringLiteral("select idVevevServico from cntVevevServico where nmVevevServico = 'PLANOS FUNERÁRIOS'")));
}

// Registries: a related-service name of blanks is refused and a name is trimmed; the agreement search
// is a prefix search with quotes taken as typed; an agreement without a company is refused.
TEST_F(Catalogo, Registros)
{
    TfrmCadServicoSemelhante r;
    r.show();
    r.tbtInclui->click();
    r.edtNmServicoRelacionado->setText(QStringLiteral("   "));
    r.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Concorrente."));
    r.edtNmServicoRelacionado->setText(QStringLiteral("  PLANO EMPRESARIAL  "));
    r.tbtGrava->click();
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServicoRelacionado where nmServicoRelacionado = 'PLANO EMPRESARIAL'")), 1);

    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (700, 'D''Ávila & Filhos');"
        "insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial) values (700, 'D''Ávila Comércio Ltda');"
        "insert into cntConvenioEmpresa (idPessoa, dtInicio, dtFim) values (700, '2026-01-01', '2025-01-01')");
    TfrmCadConvenioEmpresa c;
    c.show();
    EXPECT_EQ(c.QRY.recordCount(), 2);
    struct Busca { const char *texto; int achados; };
    for (const Busca &b : {Busca{"D'Á", 1}, Busca{"Serra", 1}, Busca{"Dourada", 0}, Busca{"%", 0}}) {
        c.EdtTextoLocaliza->setText(QString::fromUtf8(b.texto));
        c.BtnLocaliza->click();
        EXPECT_EQ(c.QRY.recordCount(), b.achados) << b.texto;
    }
    c.tbtInclui->click();
    c.edtDtInicio->setText(QStringLiteral("01/01/2027"));
    c.edtDtFim->setText(QStringLiteral("01/01/2026"));
    c.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Pessoa Juridica"));
    c.idPessoa = 606;
    msgs.clear();
    c.tbtGrava->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntConvenioEmpresa where idPessoa = 606 and idFuncionario is null"
                               " and dtFim < dtInicio")), 1);
}

// An event without status and type is stored with Null in both and listed as changing neither; the
// service-item list shows "Sim" and "Não" and offers only active services some contract holds.
TEST_F(Catalogo, EventosEItensDeServico)
{
    TfrmCadEvento e;
    e.show();
    e.tbtInclui->click();
    e.EdtDsEvento->setText(QStringLiteral("Reativação"));
    e.EdtQtDiasCarencia->setValue(30);
    e.tbtGrava->click();
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntEvento where dsEvento = 'Reativação' and qtDiasCarencia = 30"
                               " and idStatus is null and idTipoContrato is null")), 1) << msgs.last().toStdString();
    ASSERT_EQ(e.QRY.recordCount(), 1);
    EXPECT_EQ(e.QRY.fieldByName(QStringLiteral("nmStatusEvento")).asString(), QStringLiteral("NÃO ALTERAR O STATUS"));
    EXPECT_EQ(e.QRY.fieldByName(QStringLiteral("dsTipoEvento")).asString(), QStringLiteral("NÃO ALTERAR O TIPO"));

    sql("update cntServico set flAtivo = false where idServico in"
        " (select idServico from cntServicoContrato order by idServico limit 1)");
    TfrmCadServicoItem i;
    i.show();
    ASSERT_GE(i.QRY.recordCount(), 1);
    EXPECT_TRUE(i.QRY.fieldByName(QStringLiteral("dsContrato")).asString() == QLatin1String("Sim")
                || i.QRY.fieldByName(QStringLiteral("dsContrato")).asString() == QLatin1String("Não"));
    i.tbtInclui->click();
    const int oferecidos = i.cmbServico->count();
    EXPECT_EQ(oferecidos, n(QStringLiteral("select count(distinct S.idServico) from cntServico S"
                                           " join cntServicoContrato SC on SC.idServico = S.idServico where S.flAtivo")));
    for (int k = 0; k < oferecidos; ++k)
        EXPECT_NE(i.cmbServico->itemText(k), QStringLiteral("SEGURO DE VIDA"));   // held by no contract
}
