// The cemetery booklet screens and the print-shop PDF follow-up through their widgets: the print files
// saved or listed as failed, the global launch from its defaults to its log, and the follow-up report's
// filters and workbook (read back with openpyxl).
#include "billing/lancamento/AcompanhaArquivosPDF.h"
#include "billing/lancamento/frmImpAcompanhaArquivosPDFGrafica.h"
#include "booklets/telas/frmLancamentoGlobal_Cemiterio.h"
#include "booklets/telas/frmSalvaArqRemessa_Cemiterio.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/CoresEFoco.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Loads one cemetery branch and one funeral branch, each with its own company, regional and
// administrative branch, plus two cemetery contracts of which the second cannot be launched. The
// rows are inserted before a test enters under its own login and creates a screen, because the
// screens fill their lists from them. Ids are fixed because the inserts, the helpers and the tests
// refer to them by number.
class TelasCemiterio : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Parents go in before the rows that carry their ids: state, city, district, street, and
        // later company, regional, administrative branch and branch.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1)");
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua das Acácias', '60000-000', 1)");
        // Each company has its own regional and branches, so ticking one in the follow-up screen
        // visibly shortens the lists below it.
        sql("insert into tbgEmpresa (idEmpresa, nmRazaoSocial, cdCNPJBasico) overriding system value values"
            " (1, 'Parque da Paz Ltda', '11222333'), (2, 'Funerária Irmã Ltda', '44555666')");
        sql("insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'Norte'), (2, 'Sul')");
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)"
            " overriding system value values (1, 'Adm Norte', 1, 1), (2, 'Adm Sul', 2, 2)");
        sql("insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values"
            " (1, 'FUNERÁRIA'), (2, 'CEMITÉRIO')");
        // Branch 1 has the activity CEMITÉRIO and branch 2 FUNERÁRIA; the global launch is
        // expected to list only the first.
        sql("insert into tbgFilial (idFilial, nmFilial, idRamoDeAtividade, idLogradouro, idEmpresa, idRegional,"
            " idFilialAdministrativa) overriding system value values"
            " (1, 'Cemitério Parque', 2, 1, 1, 1, 1), (2, 'Funerária Centro', 1, 1, 2, 2, 2)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values"
            " (10, 'José Ação', '52998224725', true), (11, 'Bruna Falha', '52998224725', true)");
        // Rows that already exist are renamed, not skipped, because the tests compare these names.
        // Cancelado is the one the global launch must leave unticked.
        sql("insert into cntStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value values"
            " (1, 'Adimplente'), (2, 'Inadimplente'), (3, 'Acordo'), (4, 'Cancelado'), (9, 'Novo')"
            " on conflict (idStatusAdimplencia) do update set nmStatusAdimplencia = excluded.nmStatusAdimplencia");
        sql("insert into tbgBanco (idBanco, nmBanco, flGeraRemessa) overriding system value values (2, 'Bradesco', true)");
        // Plan 2 is an old row from before the table refused negative amounts: its check stays NOT VALID.
        sql("alter table cmtPlanoManutencao drop constraint vlparcelaunicanova_nao_negativo");
        sql("insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, vlParcelaNova, vlParcelaUnicaNova)"
            " overriding system value values (1, 'Manutenção', 25.00, 250.00), (2, 'Plano Quebrado', 25.00, -1)");
        // NOT VALID makes PostgreSQL skip the rows already in the table, so the -1 of plan 2
        // survives, while later inserts and updates are checked again. An update of the plan 2 row
        // that leaves the -1 in place would therefore be refused.
        sql("alter table cmtPlanoManutencao add constraint vlparcelaunicanova_nao_negativo"
            " check (vlParcelaUnicaNova >= 0) not valid");
        // Contract 101 uses the sound plan and 102 the one with the negative amount, so a launch
        // over both has one success and one failure.
        sql("insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco,"
            " idPlanoManutencao, idStatusAdimplencia, dtAquisicaoJazigo) overriding system value values"
            " (1, 101, 1, 10, 1, '12', 1, 1, '2020-01-01'), (2, 102, 1, 11, 1, '12', 2, 1, '2020-01-01')");
        // AR goes in second, so finding it selected on the save screen shows a real default and
        // not just the first row.
        sql("insert into cmtTipoProtocolo (nmTipoProtocolo) values ('SIMPLES'), ('AR')");
        ano = ownerValue(QStringLiteral("select cast(extract(year from current_date) as integer)")).toInt();
    }

    // A booklet file of contract 1 with `n` unpaid monthly instalments of the year after this one.
    int arquivo(const QString &nome, int n, const QString &valor = QStringLiteral("25.00"))
    {
        // Returns the id of the new file. It is always of branch 1, remittance 1 and generated
        // now, so a test that needs another branch inserts its own row. With n = 0 the file has no
        // invoices.
        const int id = ownerValue(QStringLiteral("insert into cntArquivoCarne (nmArquivo, nnAnoCompetencia, nnRemessa,"
                                                 " idFilial, dtGeracao) values (:n, :a, 1, 1, localtimestamp)"
                                                 " returning idArquivo"),
                                  {{QStringLiteral("n"), nome}, {QStringLiteral("a"), ano + 1}}).toInt();
        // One booklet holds all the invoices of the file. It is created even when n is 0 and then
        // stays empty.
        const int carne = ownerValue("insert into cmtCarne (idContrato) values (1) returning idCarne").toInt();
        // The month number goes straight into the reference and the due date, so n must not pass
        // 12. For m = 3 the reference starts with "03/" and the invoice falls due on 10 March.
        for (int m = 1; m <= n; ++m) {
            const int f = ownerValue(QStringLiteral("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano,"
                                                    " idTipoFatura, idArquivo) values (:r, :d, cast(:v as numeric), false,"
                                                    " 10, :a) returning idFatura"),
                                     {{QStringLiteral("r"), QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(ano + 1)},
                                      {QStringLiteral("d"), QDate(ano + 1, m, 10)},
                                      {QStringLiteral("v"), valor},
                                      {QStringLiteral("a"), id}}).toInt();
            // Ties the invoice to the booklet; the file itself is already on the invoice through
            // idArquivo.
            sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (%1, %2)").arg(carne).arg(f));
        }
        return id;
    }

    static void marca(QTreeWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == texto)
                l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // Texts of the ticked rows, in list order.
    static QStringList marcados(const QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                out << l->item(i)->text();
        return out;
    }

    int ano = 0;
};

} // namespace

TEST_F(TelasCemiterio, PrintFilesAreSavedOrListedWithTheirReason)
{
    arquivo(QStringLiteral("CMCEMI03_01.C01"), 3);
    // Same file shape as the first, but each invoice is of one million, which the print file
    // cannot take.
    arquivo(QStringLiteral("CMCEMI03_02.C01"), 3, QStringLiteral("1000000.00"));
    // The login comes after the inserts above and before the screen is created.
    entraComo(900, QStringLiteral("GRAFICA"), {106042000});
    MessageRecorder rec;
    QTemporaryDir pasta;
    TfrmSalvaArqRemessa_Cemiterio f;
    bool pediuPasta = false;
    // Replaces the folder dialog and notes that it was asked for. Flag and folder are held by
    // reference, so the copy given to the second screen below works on the same flag.
    f.EscolhePasta = [&](QString &p) {
        pediuPasta = true;
        p = pasta.path();
        return true;
    };
    f.show();
    EXPECT_EQ(f.EdtNnAnoCompetencia->Valor(), ano + 1);
    EXPECT_EQ(f.CmbTipoProtocolo->currentText(), QStringLiteral("AR"));

    // Clicked before any search, with an empty list: the save is refused for lack of ticked files.
    f.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve marcar um ou mais arquivos para salvar."));
    f.btnLocalizar->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    f.ChbTodosNenhum->click();

    rec.clear();
    // This text has to turn up in the header of the written file, which is read back below.
    f.EdtObservacoes->setText(QStringLiteral("Lote de teste"));
    f.btnSalvar->click();
    EXPECT_TRUE(pediuPasta);
    EXPECT_EQ(rec.last(), QStringLiteral("Alguns arquivos não foram salvos. Veja a lista de erros."));
    // The failed file leaves nothing behind in the folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("CMCEMI03_01.C01")});
    ASSERT_EQ(f.lsvLog->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvLog->topLevelItem(0)->text(0), QStringLiteral("CMCEMI03_02.C01"));
    // The reason quotes the amount that did not fit, in Brazilian format.
    EXPECT_TRUE(f.lsvLog->topLevelItem(0)->text(1).contains(QStringLiteral("1.000.000,00")));
    EXPECT_TRUE(f.btnSalvar->isEnabled());
    EXPECT_TRUE(f.LSV->isEnabled());
    // The bar counts files handled, failed ones included: one written plus one failed makes 2.
    EXPECT_EQ(f.PgbTotal->value(), 2);

    // Only the good file ticked: every file written.
    f.LSV->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    f.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Arquivos salvos!"));
    QFile lido(QDir(pasta.path()).filePath(QStringLiteral("CMCEMI03_01.C01")));
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray cabecalho = lido.readLine();
    // The header has fixed columns. The notes start at offset 96, counted from 0, and the 13 bytes
    // are the length of "Lote de teste"; the protocol type chosen on the screen sits at offset
    // 196.
    EXPECT_EQ(cabecalho.mid(96, 13), QByteArray("Lote de teste"));
    EXPECT_EQ(cabecalho.mid(196, 2), QByteArray("AR"));

    // Without protocol types the save is refused before the folder is asked for.
    sql("delete from cmtTipoProtocolo");
    TfrmSalvaArqRemessa_Cemiterio g;
    // The saves above set the flag, so it has to be reset for the last check to mean anything.
    pediuPasta = false;
    g.EscolhePasta = f.EscolhePasta;
    g.show();
    g.btnLocalizar->click();
    g.ChbTodosNenhum->click();
    g.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve selecionar um tipo de Protocolo."));
    EXPECT_FALSE(pediuPasta);
}

TEST_F(TelasCemiterio, GlobalLaunchFromItsDefaultsToItsLog)
{
    entraComo(900, QStringLiteral("CEMITERIO"), {106030000});
    MessageRecorder rec;
    TfrmLancamentoGlobal_Cemiterio f;
    f.show();
    // The defaults follow the current year: the launch covers all twelve months of the next one,
    // while the last acquisition date and the paid month lie in this one. Only the first
    // acquisition date is fixed.
    EXPECT_EQ(f.EdtNnCompetencia->Valor(), ano + 1);
    EXPECT_EQ(f.EdtIni->text(), QStringLiteral("01/%1").arg(ano + 1));
    EXPECT_EQ(f.EdtFim->text(), QStringLiteral("12/%1").arg(ano + 1));
    EXPECT_EQ(f.edtDtAquisicaoDe->text(), QStringLiteral("19/03/1989"));
    EXPECT_EQ(f.edtDtAquisicaoAte->text(), QStringLiteral("31/10/%1").arg(ano));
    EXPECT_EQ(f.EdtRefPaga->text(), QStringLiteral("09/%1").arg(ano));
    EXPECT_FALSE(f.edtNmLoginSeguranca->isEnabled());
    EXPECT_FALSE(f.chbSalvaQryHalt->isEnabled());
    // Only the start is compared; it contains the login used to enter above.
    EXPECT_TRUE(f.edtNmLoginSeguranca->text().startsWith(QStringLiteral("LGP_CEMITERIO-")));
    // Two branches exist, but only the cemetery one is listed, with its state in column 1.
    ASSERT_EQ(f.LsvFiliais->topLevelItemCount(), 1);
    EXPECT_EQ(f.LsvFiliais->topLevelItem(0)->text(1), QStringLiteral("CE"));
    QStringList status;
    for (int i = 0; i < f.CLBStatus->count(); ++i)
        if (f.CLBStatus->item(i)->checkState() == Qt::Checked)
            status << f.CLBStatus->item(i)->text();
    // The list is in name order, not id order, and Cancelado is the status left out.
    EXPECT_EQ(status, (QStringList{"Acordo", "Adimplente", "Inadimplente", "Novo"}));
    EXPECT_EQ(f.cmbBanco->currentText(), QStringLiteral("-- Do Contrato/Filial --"));

    // Box rules.
    f.chbPagouAnuidadeAtual->click();
    EXPECT_FALSE(f.chbRemoverPagouAnuidadeAtual->isChecked());
    f.chbFiltrarPorRefPaga->click();
    EXPECT_TRUE(f.EdtRefPaga->isEnabled());
    // Switching the paid-month filter on enables its field and leaves the annual box as it was.
    EXPECT_TRUE(f.chbPagouAnuidadeAtual->isChecked());
    // Unticking the paid-month filter unticks the annual one, which ticks its opposite back.
    f.chbFiltrarPorRefPaga->click();
    EXPECT_FALSE(f.EdtRefPaga->isEnabled());
    EXPECT_FALSE(f.chbPagouAnuidadeAtual->isChecked());
    EXPECT_TRUE(f.chbRemoverPagouAnuidadeAtual->isChecked());

    // Checks, in order, each with its focus.
    f.BtnLancarParcelas->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione pelo menos uma Filial!"));
    f.chbMarcarTodasNenhumaFilial->click();
    f.BtnLancarParcelas->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione o Banco para gerar o Boleto!"));
    // The second way to satisfy the bank check: with the default bank ticked no choice is needed,
    // and the list is switched off.
    f.chbBancoPadrao->click();
    EXPECT_FALSE(f.cmbBanco->isEnabled());
    // Last year is refused; the year is the third check, reached only now that branch and bank are
    // settled.
    f.EdtNnCompetencia->setValor(ano - 1);
    f.BtnLancarParcelas->click();
    EXPECT_EQ(rec.last(),
              QStringLiteral("O lançamento Global não pode ser feito para uma competência menor que o ano atual"));
    f.EdtNnCompetencia->setValor(ano + 1);

    // The run: the broken plan's contract is logged, the other launched; F12 starts it.
    f.chkTodosBoleto->click();
    rec.clear();
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // Only the key press is sent, so the run has to start on the press and not on the release.
    QApplication::sendEvent(&f, &f12);
    // Searched for among all the messages, since it need not be the last one. The total adds both
    // kinds of failure: 1 booklet not launched plus 0 slips not generated.
    EXPECT_TRUE(rec.texts().contains(
        QStringLiteral("Operação Concluída! 1 falha(s): 1 carnê(s) não lançado(s) e 0 boleto(s) não gerado(s)."
                       " Veja a lista de erros.")))
        << rec.texts().join('\n').toStdString();
    ASSERT_EQ(f.LsvLog->topLevelItemCount(), 1);
    // The log shows the contract's number, 102, and not its id, 2.
    EXPECT_EQ(f.LsvLog->topLevelItem(0)->text(0), QStringLiteral("102"));
    EXPECT_EQ(f.LsvLog->topLevelItem(0)->text(1), QStringLiteral("Cemitério Parque"));
    EXPECT_TRUE(f.LsvLog->topLevelItem(0)->text(2).startsWith(QStringLiteral("Erro: ")));
    // isHidden looks at the button's own flag, so the result does not depend on whether its
    // parents are visible.
    EXPECT_FALSE(f.btnCopiarErros->isHidden());
    EXPECT_TRUE(f.BtnLancarParcelas->isEnabled());
    // Contracts stand or fall alone: the failure of 102 leaves no booklet for it and does not undo
    // the one of 101.
    EXPECT_EQ(ownerValue("select count(*) from cmtCarne where idContrato = 1").toInt(), 1);
    EXPECT_EQ(ownerValue("select count(*) from cmtCarne where idContrato = 2").toInt(), 0);
    EXPECT_EQ(f.lblMediaSegundo->text().count(QStringLiteral(" / ")), 1);
    EXPECT_TRUE(f.LblProcesso->text().isEmpty());

    // A second run finds nothing new for the launched contract, and the log keeps both runs' rows.
    rec.clear();
    f.BtnLancarParcelas->click();
    // Contract 102 fails again and adds its row to the first: 1 + 1 = 2.
    EXPECT_EQ(f.LsvLog->topLevelItemCount(), 2);

    f.btnCopiarErros->click();
    // The copy is tab-separated text with a heading line. Each heading is followed by a tab, the
    // last one too, and lines end in CR LF, so a spreadsheet can take it when pasted.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Contrato\tFilial\tMensagem\t\r\n102\t")));
}

// The three lists select their first row when they get the focus with nothing selected, and keep the
// selected row otherwise; a filter's edits are on, in the window colour, only while its box is ticked.
TEST_F(TelasCemiterio, GlobalLaunchListFocusAndFilterColours)
{
    entraComo(900, QStringLiteral("CEMITERIO"), {106030000});
    TfrmLancamentoGlobal_Cemiterio f;
    f.show();
    // No launch runs in this test, so the log gets its rows by hand; the list owns them from here
    // on.
    f.LsvLog->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("M")}));
    f.LsvLog->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("2"), QStringLiteral("F"), QStringLiteral("M")}));
    // Sends the focus event straight to the list, so the handler runs even if the window system
    // never activates the window.
    auto foca = [](QTreeWidget *l) {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(l, &e);
    };
    // The cases below select row 1 of this list, so it must have both plans of the fixture.
    ASSERT_EQ(f.LsvPlanosManutencao->topLevelItemCount(), 2);
    struct Caso {
        QTreeWidget *lista;
        int selecionada;   // -1: none before the focus
        int esperada;
    };
    // The branch list has a single row and so only serves the case with nothing selected; the plan
    // list is tried both ways, and the log with its second row selected.
    for (const Caso &c : {Caso{f.LsvFiliais, -1, 0}, Caso{f.LsvPlanosManutencao, -1, 0}, Caso{f.LsvPlanosManutencao, 1, 1},
                          Caso{f.LsvLog, 1, 1}}) {
        SCOPED_TRACE(c.lista->objectName().toStdString() + " " + std::to_string(c.selecionada));
        // Qt keeps the selection and the current row apart, so both are cleared. A case with a row
        // then selects it without making it current, and the focus handler has to find it through
        // the selection.
        c.lista->clearSelection();
        c.lista->setCurrentItem(nullptr);
        if (c.selecionada >= 0)
            c.lista->topLevelItem(c.selecionada)->setSelected(true);
        foca(c.lista);
        ASSERT_TRUE(c.lista->currentItem());
        EXPECT_EQ(c.lista->indexOfTopLevelItem(c.lista->currentItem()), c.esperada);
        // Exactly one row may be selected: the handler must not add row 0 to a row that was
        // already chosen.
        EXPECT_EQ(c.lista->selectedItems(), QList<QTreeWidgetItem *>{c.lista->topLevelItem(c.esperada)});
        EXPECT_TRUE(c.lista->editTriggers() == QAbstractItemView::NoEditTriggers);
    }
    // An empty list stays without a current row.
    f.LsvLog->clear();
    foca(f.LsvLog);
    EXPECT_EQ(f.LsvLog->currentItem(), nullptr);

    // Base is the palette role that paints the background of an edit field.
    auto fundo = [](QWidget *w) { return w->palette().color(QPalette::Base); };
    // A filter box, the fields it governs and whether it is ticked when the screen opens. Only the
    // acquisition filter opens ticked.
    struct Filtro {
        QCheckBox *caixa;
        QList<QWidget *> campos;
        bool marcada;
    };
    for (const Filtro &c : {Filtro{f.ChbFiltrarPorContrato, {f.EdtDoContrato}, false},
                            Filtro{f.chbFiltrarPorRefPaga, {f.EdtRefPaga}, false},
                            Filtro{f.chbFiltrarPorAquisicao, {f.edtDtAquisicaoDe, f.edtDtAquisicaoAte}, true}}) {
        SCOPED_TRACE(c.caixa->text().toStdString());
        // The first round checks the state at opening and then clicks the box; the second expects
        // the exact opposite. Both directions are covered, whichever state a box starts in.
        for (int vez = 0; vez < 2; ++vez) {
            const bool ligada = vez == 0 ? c.marcada : !c.marcada;
            EXPECT_EQ(c.caixa->isChecked(), ligada);
            for (QWidget *w : c.campos) {
                EXPECT_EQ(w->isEnabled(), ligada);
                EXPECT_EQ(fundo(w), ligada ? ui::CorDeCampoAtivo() : ui::CorDeCampoInativo());
            }
            if (vez == 0)
                c.caixa->click();
        }
    }
    // If the two colours were equal, the colour checks above would pass without proving anything.
    EXPECT_NE(ui::CorDeCampoAtivo(), ui::CorDeCampoInativo());
}

TEST_F(TelasCemiterio, PdfFollowUpFiltersCountsAndWorkbook)
{
    // File 1: a cemetery-only file with a PDF; file 2: empty; file 3: of the other company, printed.
    const int a1 = arquivo(QStringLiteral("CMCEMI03_01.C01"), 3);
    const int a2 = arquivo(QStringLiteral("CMCEMI03_02.C01"), 0);
    // Inserted directly because the helper always uses branch 1 and remittance 1, and this file
    // needs the other company, remittance 2 and the printed flag.
    const int a3 = ownerValue(QStringLiteral("insert into cntArquivoCarne (nmArquivo, nnAnoCompetencia, nnRemessa, idFilial,"
                                             " dtGeracao, flImpresso) values ('BOFUNE12_01.C01', :a, 2, 2, localtimestamp,"
                                             " true) returning idArquivo"),
                              {{QStringLiteral("a"), ano + 1}}).toInt();
    // PDFs are noted in two tables, one for cemetery contracts and one for the others, and the
    // report must look at both. The second row has no contract, so file 3 counts as having a PDF
    // but holds no contracts.
    sql(QStringLiteral("insert into cmtContratoPDFGerado (idContrato, idArquivo) values (1, %1)").arg(a1));
    sql(QStringLiteral("insert into cntContratoPDFGerado (idContrato, idArquivo) values (null, %1)").arg(a3));
    entraComo(900, QStringLiteral("GRAFICA"), {});
    MessageRecorder rec;
    TfrmImpAcompanhaArquivosPDFGrafica f;
    QTemporaryDir pasta;
    const QString xlsx = QDir(pasta.path()).filePath(QStringLiteral("arquivos.xlsx"));
    // Takes the place of opening the workbook and saves it where the script below can read it. An
    // ASSERT inside a lambda leaves only the lambda, so the test checks again later that the file
    // exists.
    f.AbrePlanilha = [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(xlsx)); };
    int mostrados = 0;
    // Counts the previews instead of showing them.
    f.MostraRelatorio = [&](report::Report &) { ++mostrados; };
    f.show();
    EXPECT_EQ(f.EdtDtGeracao->Data(), QDate(ano, 9, 1));
    EXPECT_EQ(f.cmbCompetencia->currentText(), QString::number(ano + 1));
    EXPECT_EQ(f.clbEmpresa->count(), 2);
    // Companies are in name order, so row 1 is Parque da Paz although its id is 1; the ticks below
    // rely on that row.
    EXPECT_EQ(f.clbEmpresa->item(1)->text(), QStringLiteral("Parque da Paz Ltda  (11222333)"));
    EXPECT_EQ(f.clbFilial->count(), 2);

    // Ticking a company refills the levels below, unticked.
    f.chbFilial->click();
    EXPECT_EQ(marcados(f.clbFilial).size(), 2);
    f.clbEmpresa->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.clbRegional->count(), 1);
    EXPECT_EQ(f.clbFilial->count(), 1);
    EXPECT_TRUE(marcados(f.clbFilial).isEmpty());
    EXPECT_FALSE(f.chbFilial->isChecked());
    // With no company ticked this filter is off, and the cases below expect files of both
    // companies.
    f.clbEmpresa->item(1)->setCheckState(Qt::Unchecked);

    // The generation date: the files were generated today, after 01/09 of last year... and this year.
    f.EdtDtGeracao->setData(QDate::currentDate().addDays(-1));
    // File 1 has a PDF and one contract, file 2 has neither, file 3 has a PDF without a contract.
    // So "Sim" gives files 1 and 3, "= 0" gives 2 and 3, and "> 0" only 1. The lists are compared
    // in order, so the report's sorting is checked as well.
    const struct { const char *pdf, *qtd; QStringList esperado; } casos[] = {
        {"Ambos", "Ambos", {"CMCEMI03_01.C01", "CMCEMI03_02.C01", "BOFUNE12_01.C01"}},
        {"Sim", "Ambos", {"CMCEMI03_01.C01", "BOFUNE12_01.C01"}},
        {"Não", "Ambos", {"CMCEMI03_02.C01"}},
        {"Ambos", "= 0", {"CMCEMI03_02.C01", "BOFUNE12_01.C01"}},
        {"Ambos", "> 0", {"CMCEMI03_01.C01"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.pdf) + " " + c.qtd);
        // The texts are plain char literals with accents, as in "Não", so they are converted from
        // UTF-8.
        f.cmbPDFGerado->setCurrentText(QString::fromUtf8(c.pdf));
        f.cmbQtdContratos->setCurrentText(QString::fromUtf8(c.qtd));
        // Runs the report's query again with the filters as they now stand; the rows are then read
        // from the form's own query.
        f.MontaRelatorio();
        QStringList nomes;
        for (f.qryRelatorio->first(); !f.qryRelatorio->eof(); f.qryRelatorio->next())
            nomes << f.qryRelatorio->fieldByName(QStringLiteral("nmArquivo")).asString();
        EXPECT_EQ(nomes, c.esperado);
    }
    f.cmbPDFGerado->setCurrentText(QStringLiteral("Ambos"));
    f.cmbQtdContratos->setCurrentText(QStringLiteral("Ambos"));
    f.MontaRelatorio();
    // locate moves the query to the file's row. If it failed, the next line would read some other
    // row, so the test stops.
    ASSERT_TRUE(f.qryRelatorio->locate(QStringLiteral("idArquivo"), a1));
    // File 1 has three invoices but one contract: contracts are counted, not invoices.
    EXPECT_EQ(f.qryRelatorio->fieldByName(QStringLiteral("QtdContratosArquivo")).asInteger(), 1);
    ASSERT_TRUE(f.qryRelatorio->locate(QStringLiteral("idArquivo"), a2));
    EXPECT_EQ(f.qryRelatorio->fieldByName(QStringLiteral("QtdContratosArquivo")).asInteger(), 0);

    f.btnVisualizar->click();
    EXPECT_EQ(mostrados, 1) << rec.texts().join('\n').toStdString();
    f.btnGerarExcel->click();
    ASSERT_TRUE(QFileInfo::exists(xlsx)) << rec.texts().join('\n').toStdString();
    QProcess py;
    // The script gets the path as its first argument, prints each sheet row with cells joined by
    // "|" and empty cells as nothing, and ends with one line about fonts.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['Arquivos PDF']\n"
                             "for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):\n"
                             "    print('|'.join('' if v is None else str(v) for v in row))\n"
                             "print(ws['A1'].font.b, ws['A1'].font.sz, ws['D4'].font.b)\n"),
              xlsx});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList linhas = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Eight lines: three title rows, the heading row, three files and the font line. An empty row
    // would still print its separators and be counted.
    ASSERT_EQ(linhas.size(), 8) << linhas.join('\n').toStdString() << QString::fromUtf8(py.readAllStandardError()).toStdString();
    // The bar right after the text shows that the title fills the first cell alone and the next
    // one starts empty.
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("Acompanha Arquivos PDF Gráfica|")));
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("Competência: %1|").arg(ano + 1)));
    EXPECT_TRUE(linhas.at(2).startsWith(QStringLiteral("Remessa: Todas|")));
    EXPECT_EQ(linhas.at(3), QStringLiteral("EMPRESA|REGIONAL|FILIAL ADM|FILIAL|ARQUIVO|COMPETÊNCIA|REMESSA|CONTRATOS|"
                                           "DT. GERAÇÃO|PDF GERADO|IMPRESSO"));
    // openpyxl gives a date cell as a date with time, printed as "yyyy-mm-dd 00:00:00". Midnight
    // here means that the sheet keeps only the day, although the file was stored with its time.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    EXPECT_EQ(linhas.at(4), QStringLiteral("Parque da Paz Ltda|Norte|Adm Norte|Cemitério Parque|CMCEMI03_01.C01|%1|1|1|%2|SIM|Não")
                                .arg(ano + 1).arg(hoje));
    // File 3 is the last row: remittance 2 and 0 contracts, with SIM for the PDF noted without a
    // contract and SIM for the printed flag.
    EXPECT_EQ(linhas.at(6), QStringLiteral("Funerária Irmã Ltda|Sul|Adm Sul|Funerária Centro|BOFUNE12_01.C01|%1|2|0|%2|SIM|SIM")
                                .arg(ano + 1).arg(hoje));
    // The title is bold at size 14, and D4 shows that the heading row is bold too.
    EXPECT_EQ(linhas.at(7), QStringLiteral("True 14.0 True"));
}
