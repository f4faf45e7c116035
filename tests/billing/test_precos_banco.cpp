/*
 * Drives the price, credit and workbook screens against a seeded database and checks the outcome
 * in the tables, in the messages and in the files written. The fixture logs in a user with the
 * price permissions, records messages, and replaces the desktop opener with one that notes each
 * path. A test then shows a screen, picks rows, clicks its buttons and reads the result back
 * through the owner connection or the workbook reader. Screens that would ask for a file name get
 * it from callbacks or fields set beforehand.
 */
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "tests/support/Peers.h"

#include "billing/precos/PrecosServicos.h"
#include "billing/precos/frmAtualizarCreditos.h"
#include "billing/precos/frmAtualizarServicos.h"
#include "billing/precos/frmImportaExportaServicos.h"
#include "billing/precos/frmTabelaDePrecosDeServicos.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/net/Armazenamento.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "core/ui/IntegerEdt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// The row of a list whose first column reads `texto`.
QTreeWidgetItem *linhaDe(QTreeWidget *l, const QString &texto)
{
    // Takes the first exact match among the top-level rows and gives null when there is none, so a
    // caller that uses the result directly relies on the row being listed.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == texto)
            return l->topLevelItem(i);
    return nullptr;
}

// A price workbook: the header (with one name replaced when asked) and rows of a key and nine prices.
QString planilhaDePrecos(const QTemporaryDir &dir, const QString &nome, const QList<QVariantList> &linhas,
                         int colunaErrada = 0, const QString &nomeErrado = {})
{
    office::PastaDeTrabalho pasta;
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Plan1"));
    const QStringList &c = billing::ColunasPlanilhaDePrecos();
    // Rows and columns count from 1 in the workbook. colunaErrada counts the same way, so its
    // default 0 matches no column and leaves the header intact.
    for (int i = 0; i < c.size(); ++i)
        p->escreve(1, i + 1, i + 1 == colunaErrada ? nomeErrado : c[i]);
    // Data starts on row 2, below the header. A list shorter than twelve leaves its last cells
    // unwritten, which is how the empty price case is made.
    for (int l = 0; l < linhas.size(); ++l)
        for (int i = 0; i < linhas[l].size(); ++i)
            p->escreve(l + 2, i + 1, linhas[l][i]);
    const QString arquivo = dir.filePath(nome);
    pasta.salvar(arquivo);
    return arquivo;
}

QVariantList linhaDePrecos(int id, double base)
{
    QVariantList l{id, QStringLiteral("x"), 0};
    for (int k = 0; k < 9; ++k)
        l << base + k;
    return l;
}

} // namespace

// Common ground of the price tests: user 700 holds the six price permissions and sees company 1,
// and msgs and abertos collect what the screens say and open during one test.
class PrecosBanco : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(700, QStringLiteral("precos"), {billing::kOpTabelaDePrecos, billing::kOpAtualizarServicos,
                                                  billing::kOpImportaExportaServicos, billing::kOpExportarPrecos,
                                                  billing::kOpImportarPrecos, billing::kOpAtualizarCreditos});
        sql("insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (700, 1)");
        // Stands in for the desktop: the path is kept and success reported, so no program starts.
        // The function captures this fixture, which is why TearDown has to take it out again.
        office::definirAbridor([this](const QString &arquivo) {
            abertos << arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the opener would keep a pointer to a
        // dead object for whoever opens a file next.
        office::definirAbridor({});
        DbTest::TearDown();
    }
    // Gives the nine prices as one string, in the order of the workbook's price columns: old,
    // current and new for the service, the additional dependant and the adhesion. concat_ws skips
    // nulls, so a null price shortens the string instead of leaving a gap.
    QString precos(int idServico)
    {
        return ownerValue(QStringLiteral("select concat_ws(' ', vlServicoAntigo, vlServico, vlServicoNovo,"
                                         " vlDependenteAdicionalAntigo, vlDependenteAdicional, vlDependenteAdicionalNovo,"
                                         " vlAdesaoAntigo, vlAdesao, vlAdesaoNovo) from cntServico where idServico = %1")
                              .arg(idServico))
            .toString();
    }
    MessageRecorder msgs;
    QStringList abertos;
};

// The yearly shift through the screen: old <- current <- new for the checked service; a second shift keeps
// the old prices; the limit date needs a valid date and is written for the same checked rows.
TEST_F(PrecosBanco, AtualizarValoresNaoDeslocaDuasVezes)
{
    TfrmAtualizarServicos frm;
    frm.show();
    frm.btnFiltrar->click();
    QTreeWidgetItem *plano = linhaDe(frm.lsvServicos, QStringLiteral("PLANO FUNERAL FAMÍLIA"));
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->text(2), QStringLiteral("R$ 59,90"));
    frm.btnAtualizarValores->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um ou mais serviços para atualizar."));
    plano->setCheckState(0, Qt::Checked);
    frm.btnAtualizarValores->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("A OPERAÇÃO FOI CONCLUÍDA COM SUCESSO!")));
    // Each group of three has moved one step: 59.90 went from current to old and 64.90 from new to
    // current, while new keeps its value.
    EXPECT_EQ(precos(1), QStringLiteral("59.90 64.90 64.90 9.90 10.90 10.90 50.00 55.00 55.00"));
    // Current and new are now equal. A blind second shift would put 64.90 into old and lose 59.90,
    // so the string has to stay the same.
    frm.btnAtualizarValores->click();
    EXPECT_EQ(precos(1), QStringLiteral("59.90 64.90 64.90 9.90 10.90 10.90 50.00 55.00 55.00"));

    // Fits the day/month/year pattern but is no calendar date, so a check of the format alone
    // would let it through.
    frm.edtLimite->setText(QStringLiteral("31/02/2025"));
    frm.btnAtualizarLimite->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de Limite do Valor Antigo é inválida."));
    frm.edtLimite->setText(QStringLiteral("31/03/2025"));
    frm.btnAtualizarLimite->click();
    EXPECT_EQ(ownerValue("select cast(dtLimiteValorAntigo as date) from cntServico where idServico = 1").toDate(),
              QDate(2025, 3, 31));
    // Counted over the whole table: one row with the date means the unticked services were left
    // alone.
    EXPECT_EQ(ownerValue("select count(*) from cntServico where dtLimiteValorAntigo = '2025-03-31'").toInt(), 1);
}

// The workbook goes out with the twelve columns and comes back: every row is checked before anything is
// written, a wrong header or an empty price refuses the whole file, a header alone writes nothing.
TEST_F(PrecosBanco, ExportaEImportaAPlanilhaDePrecos)
{
    QTemporaryDir dir;
    TfrmImportaExportaServicos frm;
    frm.ArquivoExportado = dir.filePath(QStringLiteral("exportada.xlsx"));
    frm.show();
    frm.btnVisualizar->click();
    ASSERT_GT(frm.lsvServicos->topLevelItemCount(), 0);
    frm.btnExportar->click();
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(frm.ArquivoExportado, lida));
    QVector<billing::PrecosDoServico> lidos;
    QString erro;
    // The export has to satisfy LePlanilhaDePrecos, and the count that follows asks for one row
    // per service listed.
    ASSERT_TRUE(billing::LePlanilhaDePrecos(lida, lidos, erro)) << erro.toStdString();
    EXPECT_EQ(lidos.size(), frm.lsvServicos->topLevelItemCount());
    EXPECT_EQ(abertos, QStringList{frm.ArquivoExportado});

    const QString antes1 = precos(1), antes2 = precos(2);
    QString arquivo;
    // Captures arquivo by reference, so assigning a new path is enough to change what the next
    // import opens.
    frm.EscolheArquivoOrigem = [&] { return arquivo; };
    // Both files begin with a valid row for service 1, priced 1 to 9. Were rows written as they
    // are read, the second file would change that service before its bad row is reached. That row
    // stops after two prices, so the sixth column, vlServicoNovo, is the first one empty.
    const struct { const char *nome; QString caminho; const char *mensagem; } recusadas[] = {
        {"cabecalho", planilhaDePrecos(dir, QStringLiteral("a.xlsx"), {linhaDePrecos(1, 1)}, 3, QStringLiteral("Contratos")),
         "Formato de planilha inválido! Coluna 'qtContratos' ausente."},
        {"vazia", planilhaDePrecos(dir, QStringLiteral("b.xlsx"), {linhaDePrecos(1, 1), {2, QStringLiteral("y"), 0, 1, 2}}),
         "Linha 3: a coluna 'vlServicoNovo' está vazia."},
    };
    for (const auto &r : recusadas) {
        arquivo = r.caminho;
        frm.btnImportar->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(r.mensagem)) << r.nome;
        EXPECT_EQ(precos(1), antes1) << r.nome;
    }
    arquivo = planilhaDePrecos(dir, QStringLiteral("c.xlsx"), {});
    frm.btnImportar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
    EXPECT_EQ(precos(1), antes1);

    arquivo = planilhaDePrecos(dir, QStringLiteral("d.xlsx"), {linhaDePrecos(2, 20.5)});
    frm.btnImportar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
    EXPECT_EQ(precos(2), QStringLiteral("20.50 21.50 22.50 23.50 24.50 25.50 26.50 27.50 28.50"));
    // Guards the check above: had service 2 held these prices from the start, the equality would
    // pass without the import writing anything.
    EXPECT_NE(precos(2), antes2);
}

// The SVA page lists the value-added services of the plans the SVA company sells, with the contracts of
// their plans and the three costs and sale prices, and exports those nine columns; companies that leave
// the SVA company out leave the page empty, and its export says so. The data page opens on "Serviços".
TEST_F(PrecosBanco, PaginaSVA)
{
    QTemporaryDir dir;
    TfrmImportaExportaServicos frm;
    frm.ArquivoExportado = dir.filePath(QStringLiteral("sva.xlsx"));
    frm.show();
    frm.btnVisualizar->click();
    EXPECT_EQ(frm.pgcDados->currentWidget(), frm.tbsServicos);
    ASSERT_EQ(frm.lsvSVA->topLevelItemCount(), 1);
    QStringList linha;
    for (int c = 0; c < frm.lsvSVA->columnCount(); ++c)
        linha << frm.lsvSVA->topLevelItem(0)->text(c);
    // Five contracts of the plan: three of the contracts' demo, two billed by boleto of the booklet requests' demo.
    EXPECT_EQ(linha.join(QLatin1Char('|')), QStringLiteral("Desconto em Farmácias|5|0,70|0,80|0,95|1,75|2,00|2,50"));

    // The page in front decides what btnExportar writes; with "Serviços" in front the same button
    // exports the price workbook.
    frm.pgcDados->setCurrentWidget(frm.tbsSVA);
    frm.btnExportar->click();
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(frm.ArquivoExportado, lida));
    QStringList cabecalho, valores;
    for (int c = 1; c <= 9; ++c) {
        cabecalho << lida.valor(1, c).toString();
        valores << lida.valor(2, c).toString();
    }
    EXPECT_EQ(cabecalho, billing::ColunasPlanilhaSVA());
    // The first of the nine columns is not on the screen list, so mid(1) leaves it out of the
    // comparison. The cells hold numbers, not the formatted text of the list: 0,70 comes back as
    // 0.7 and 2,00 as 2.
    EXPECT_EQ(valores.mid(1).join(QLatin1Char('|')), QStringLiteral("Desconto em Farmácias|5|0.7|0.8|0.95|1.75|2|2.5"));
    EXPECT_EQ(lida.quantidadeDeLinhas(), 2);

    frm.btnVoltar->click();
    // The company is found by the id kept under Qt::UserRole, so the test does not depend on the
    // order of the list.
    for (int i = 0; i < frm.clbEmpresas->count(); ++i)
        if (frm.clbEmpresas->item(i)->data(Qt::UserRole).toInt() == 1)
            frm.clbEmpresas->item(i)->setCheckState(Qt::Checked);
    frm.btnVisualizar->click();
    // The SVA page was in front at the last export; viewing again brings "Serviços" back, so the
    // SVA page has to be chosen once more before exporting.
    EXPECT_EQ(frm.pgcDados->currentWidget(), frm.tbsServicos);
    EXPECT_GT(frm.lsvServicos->topLevelItemCount(), 0);
    EXPECT_EQ(frm.lsvSVA->topLevelItemCount(), 0);
    frm.pgcDados->setCurrentWidget(frm.tbsSVA);
    frm.btnExportar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não há SVA na lista a exportar."));
}

// The price list of the user's companies, its price modes, the simulation by family size (3 dependants: a
// per-dependant service of 10.00 with an adhesion of 5.00 and a plan of 50.00 give 80.00 and 15.00) and
// the styled workbook.
TEST_F(PrecosBanco, TabelaDePrecosESimulacao)
{
    // Explicit ids in identity columns need "overriding system value", and the link rows depend on
    // knowing them. Services 95 and 96 both have flUnico set, so they cannot share a simulation,
    // while 94 can join either. The coverage of 5000 is linked to 95 alone, and all three belong
    // to company 1, which the user can see.
    sql("insert into cntServico (idServico, dsServico, vlServico, vlServicoAntigo, vlAdesao, flPorDependente, flUnico,"
        "                        flQuorvane, flExibirNaTabelaDePreco) overriding system value values"
        " (94, 'AAA POR DEPENDENTE', 10.00, 8.00, 5.00, true, false, true, true),"
        " (95, 'AAB PLANO', 50.00, 45.00, 0, false, true, true, true),"
        " (96, 'AAC OUTRO PLANO', 30.00, 25.00, 0, false, true, true, true);"
        "insert into cntServicoEmpresa (idServico, idEmpresa) values (94, 1), (95, 1), (96, 1);"
        "insert into cntCobertura (idCobertura, nmCobertura, idTipoCobertura, vlCapital) overriding system value"
        "  values (90, 'SEGURO TESTE', 1, 5000);"
        "insert into cntServicoCobertura (idServico, idCobertura) values (95, 90)");
    TfrmTabelaDePrecosDeServicos frm;
    frm.show();
    EXPECT_TRUE(frm.Panel1->isHidden());
    QTreeWidgetItem *porDep = linhaDe(frm.lsvServicos, QStringLiteral("AAA POR DEPENDENTE"));
    ASSERT_TRUE(porDep);
    EXPECT_EQ(porDep->text(1), QStringLiteral("10,00"));
    // Column 5 shows the capital of the linked coverage; the service without one gets a dash
    // rather than a zero.
    EXPECT_EQ(linhaDe(frm.lsvServicos, QStringLiteral("AAB PLANO"))->text(5), QStringLiteral("5000,00"));
    EXPECT_EQ(porDep->text(5), QStringLiteral(" - "));

    // btnAdicionarServico works on the current row, so each addition selects its row first.
    frm.lsvServicos->setCurrentItem(porDep);
    frm.btnAdicionarServico->click();
    frm.lsvServicos->setCurrentItem(linhaDe(frm.lsvServicos, QStringLiteral("AAB PLANO")));
    frm.btnAdicionarServico->click();
    frm.edtQtDependentes->setValor(3);
    frm.btnAtualizar->click();
    // Dependants alone multiply the price, without the holder: 10.00 x 3 + 50.00 = 80.00, and for
    // the adhesion 5.00 x 3 + 0 = 15.00.
    EXPECT_EQ(frm.lblVlMensalidade->text(), QStringLiteral("80,00"));
    EXPECT_EQ(frm.lblVlAdesao->text(), QStringLiteral("15,00"));
    // Service 96 is unique like 95, which is already in the simulation, so it is refused and the
    // two earlier rows stay.
    frm.lsvServicos->setCurrentItem(linhaDe(frm.lsvServicos, QStringLiteral("AAC OUTRO PLANO")));
    frm.btnAdicionarServico->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não pode incluir mais de um serviço único"));
    EXPECT_EQ(frm.lsvSimulacao->topLevelItemCount(), 2);

    frm.edtQtDependentes->setValor(3);   // choosing a service set it to that service's dependants
    frm.rgValor[2]->click();   // "Antigo"
    // The row is looked up again instead of reusing porDep, a pointer that would dangle if the
    // list were refilled.
    EXPECT_EQ(linhaDe(frm.lsvServicos, QStringLiteral("AAA POR DEPENDENTE"))->text(1), QStringLiteral("8,00"));
    // btnAtualizar is not clicked here: changing the price mode recomputes the total by itself.
    EXPECT_EQ(frm.lblVlMensalidade->text(), QStringLiteral("69,00"));   // 8 x 3 + 45

    frm.btnEnviarParaExcel->click();
    // The screen chooses the file's path, so the recorded opener is how the test learns where the
    // workbook is.
    ASSERT_EQ(abertos.size(), 1);
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(abertos[0], lida));
    EXPECT_EQ(lida.valor(1, 1).toString(), QStringLiteral("Tabela de Preços"));
    EXPECT_EQ(lida.valor(3, 1).toString(), QStringLiteral("Valor antigo"));
    EXPECT_EQ(lida.valor(5, 2).toString(), QStringLiteral("VL. Mensalidade"));
    EXPECT_EQ(lida.valor(6, 1).toString(), QStringLiteral("AAA POR DEPENDENTE"));
    // This workbook holds prices as formatted text, "8,00" with its comma, unlike the numeric
    // cells of the SVA export.
    EXPECT_EQ(lida.valor(6, 2).toString(), QStringLiteral("8,00"));

    frm.lsvServicos->setCurrentItem(linhaDe(frm.lsvServicos, QStringLiteral("AAA POR DEPENDENTE")));
    frm.btnVisualizarAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: Não existe anexo cadastrado para este serviço. Faça isso no cadastro de serviços."));
}

// Credits shift like the prices, once, through the screen.
TEST_F(PrecosBanco, AtualizarCreditos)
{
    TfrmAtualizarCreditos frm;
    frm.show();
    ASSERT_EQ(frm.lsvServicos->topLevelItemCount(), 1);
    EXPECT_EQ(frm.lsvServicos->topLevelItem(0)->text(3), QStringLiteral("1500,00"));
    frm.btnAtualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um ou mais créditos para atualizar."));
    // The first pass moves 1500.00 to old and 1600.00 to current. The second finds current and new
    // equal and keeps the old credit, yet still reports success. The row is fetched and ticked
    // anew in each pass.
    for (int vez = 0; vez < 2; ++vez) {
        frm.lsvServicos->topLevelItem(0)->setCheckState(0, Qt::Checked);
        frm.btnAtualizar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("OPERAÇÃO CONCLUÍDA COM SUCESSO!"));
        EXPECT_EQ(ownerValue("select concat_ws(' ', vlCreditoAntigo, vlCredito, vlNovoCredito) from funServicoTipoOS"
                             " where idServico = 1").toString(),
                  QStringLiteral("1500.00 1600.00 1600.00"));
    }
}

// The service's document comes from the group's bucket: downloaded to the chosen file (the name proposed
// without the stored name's time stamp) or to the local data folder and shown by the desktop's viewer.
TEST_F(PrecosBanco, AnexoDoServicoVemDoArmazenamento)
{
    QTemporaryDir dir;
    auto s3 = testsupport::startS3(dir.filePath(QStringLiteral("s3")));
    ASSERT_TRUE(s3 && s3->started()) << "S3 peer missing: run scripts/install-deps --test.";
    TIniFile &ini = *Local->Ini;
    // The address needs the port of the running peer, so these settings can only be written after
    // it has started.
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(s3->port()));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("grupo"));
    QFile f(dir.filePath(QStringLiteral("contrato.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF plano");
    // Closing flushes the buffered bytes to disk, since the upload below reads the file by its
    // name.
    f.close();
    // The sixteen leading digits are the stamp that has to disappear from the proposed name,
    // leaving "Contrato Plano.pdf".
    const QString nome = QStringLiteral("2412141530000001Contrato Plano.pdf");
    ASSERT_TRUE(Local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("grupo"), f.fileName(),
                                                             QStringLiteral("adm-servicos/") + nome));
    // The column holds the bare name while the object was stored under "adm-servicos/", so the
    // screen has to add that prefix to find it.
    sql(QStringLiteral("update cntServico set nmAnexoCompleto = '%1' where idServico = 1").arg(nome));

    TfrmTabelaDePrecosDeServicos frm;
    frm.show();
    frm.lsvServicos->setCurrentItem(linhaDe(frm.lsvServicos, QStringLiteral("PLANO FUNERAL FAMÍLIA")));
    QString proposta;
    const QString destino = dir.filePath(QStringLiteral("baixado.pdf"));
    // Notes the name the screen proposes and answers with a different path, so the two can be
    // checked apart.
    frm.EscolheArquivoDestino = [&](const QString &p) { proposta = p; return destino; };
    frm.btnBaixarAnexo->click();
    EXPECT_EQ(proposta, QStringLiteral("Contrato Plano.pdf"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo baixado com sucesso!"));
    QFile baixado(destino);
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), QByteArray("%PDF plano"));

    frm.btnVisualizarAnexo->click();
    ASSERT_EQ(abertos.size(), 1);
    // The viewer's copy keeps the full stored name, stamp included; the shortened name is for the
    // download proposal.
    EXPECT_TRUE(abertos[0].endsWith(nome));
    EXPECT_TRUE(QFile::exists(abertos[0]));
    // This copy lies in the local data folder, not in dir, so the temporary directory's cleanup
    // would leave it behind.
    QFile::remove(abertos[0]);
}
