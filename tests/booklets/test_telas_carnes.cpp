// The launch and print-file screens through their widgets: lines added, refused and adjusted, the launch
// run from the button, and print files saved into a folder with the failures listed.
#include "billing/lancamento/frmLancaCarnesPublico.h"
#include "booklets/telas/frmLancaCarnes.h"
#include "booklets/telas/frmLancaCarnes_Cemiterio.h"
#include "booklets/telas/frmSalvaArqRemessa.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/RadioGrupo.h"
#include "tests/booklets/FixtureCarnes.h"
#include "tests/support/MessageRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {

// Adds to the base fixture the current year and two helpers that act on widgets as a user would.
// The tests below create a screen, fill and click its public widgets, then judge the result by
// three things: the widgets themselves, the last recorded message and the rows left in the
// database. Expected dates are built from the year held here, so they move along with the screens'
// own defaults.
class TelasCarnes : public testcarnes::BaseCarnes {
protected:
    void SetUp() override
    {
        BaseCarnes::SetUp();
        // Asks the database for the year instead of the local clock, so it matches whatever the
        // SQL in these tests gets from current_date.
        ano = valor(QStringLiteral("select cast(extract(year from current_date) as integer)")).toInt();
    }
    // Types the text and leaves the field.
    static void digita(QLineEdit *e, const QString &texto)
    {
        // setText alone never emits editingFinished; Qt does that on Return or on loss of focus,
        // so the next line emits it by hand. Tests that want a raw value to reach a button's own
        // check call setText without this helper.
        e->setText(texto);
        emit e->editingFinished();
    }
    // sendEvent delivers at once, so the slots tied to the key have run when this returns. Both
    // press and release are sent, which reaches a handler on either.
    static void tecla(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    int ano = 0;
};

TEST_F(TelasCarnes, PublicScreenBuildsLinesAndAdjustsTheOptions)
{
    // Declared before the form, so it outlives the form and can record whatever is said while the
    // form exists.
    MessageRecorder rec;
    TfrmLancaCarnesPublico f;
    f.show();
    ASSERT_EQ(f.cmbFiliais->count(), 2);
    EXPECT_EQ(f.lblCountFiliais->text(), QStringLiteral("Qtd Filiais: 2"));
    EXPECT_EQ(f.EdtAbreviacaoFilial->text(), QStringLiteral("PCEN"));
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("C01"));
    EXPECT_EQ(f.EdtVencIni->text(), QStringLiteral("01/01/%1").arg(ano + 1));
    EXPECT_EQ(f.EdtNnAnoCompetencia->Valor(), ano + 1);
    EXPECT_FALSE(f.chbSalvaQryHalt->isEnabled());

    // Page limit: 100 becomes 96, 5 becomes 12.
    digita(f.edtQtdPaginasGrafica, QStringLiteral("100"));
    // 96 is 8 x 12, the largest multiple of 12 not above 100; 5 lies under the minimum and is
    // raised to 12.
    EXPECT_EQ(f.edtQtdPaginasGrafica->Valor(), 96);
    digita(f.edtQtdPaginasGrafica, QStringLiteral("5"));
    EXPECT_EQ(f.edtQtdPaginasGrafica->Valor(), 12);

    // Remittance 2 then 123 with SEM.
    digita(f.EdtNnRemessa, QStringLiteral("2"));
    // The extension is one letter plus the remittance in two digits: C with 2 gives C02.
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("C02"));
    f.rdgCobrancaEmDomicilio->botao(1)->click();
    digita(f.EdtNnRemessa, QStringLiteral("123"));
    // The letter turns to S with the option, and only the first two digits of 123 fit, giving S12.
    // That text has a valid length, so the add button has to check the number itself.
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("S12"));
    // A remittance that does not fit two digits is refused when the line is added.
    f.btnIncluir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("O Nº da Remessa deve ter no máximo 2 dígitos (até 99)."));
    // Back to a remittance that fits, so the next refusal can only come from the paid month.
    digita(f.EdtNnRemessa, QStringLiteral("1"));

    // Bad paid month: refused, no line.
    f.EdtRefPaga->setText(QStringLiteral("13/2025"));
    f.btnIncluir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A Referencia Paga digitada é inválida."));
    // The count also covers the refused remittance above: neither click left a line.
    EXPECT_EQ(f.LSV->topLevelItemCount(), 0);
    f.EdtRefPaga->setText(QStringLiteral("08/%1").arg(ano));

    // "Todos": the adjustment disables the remittance and resets the options; six lines walk the kinds.
    f.rgAjustarAutomaticamente->botao(1)->click();
    EXPECT_FALSE(f.EdtNnRemessa->isEnabled());
    // Nothing is changed between the clicks. Each add moves the options on by itself, so six
    // clicks give six different kinds.
    for (int i = 0; i < 6; ++i)
        f.btnIncluir->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 6);
    QStringList vistos;
    for (int i = 0; i < 6; ++i)
        vistos << f.LSV->topLevelItem(i)->text(3) + QLatin1Char('/') + f.LSV->topLevelItem(i)->text(4);
    // The payment kind advances first: four lines under Com, then the collection option passes to
    // Sem and the kinds start over at Boleto.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Com/Boleto"), QStringLiteral("Com/Débito"), QStringLiteral("Com/Recorrência"),
                                   QStringLiteral("Com/Quitação"), QStringLiteral("Sem/Boleto"), QStringLiteral("Sem/Débito")}));
    EXPECT_EQ(f.LSV->topLevelItem(4)->text(8), QStringLiteral("S01"));
    EXPECT_EQ(f.lblQtdAdicionados->text(), QStringLiteral("Qtd Adicionados: 6"));
    EXPECT_TRUE(f.LSV->isColumnHidden(10));
    f.chbExibirColunasOcultas->click();
    EXPECT_FALSE(f.LSV->isColumnHidden(10));

    // Delete key removes the selected line.
    f.LSV->setCurrentItem(f.LSV->topLevelItem(5));
    tecla(f.LSV, Qt::Key_Delete);
    EXPECT_EQ(f.LSV->topLevelItemCount(), 5);
    f.btnLimpar->click();
    EXPECT_EQ(f.lblQtdAdicionados->text(), QStringLiteral("Qtd Adicionados: 0"));
    f.btnLancar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve inserir pelo menos 1 arquivo!"));
}

// The public screen's run from its button: the default line of the plan branch files next year's open
// invoices in booklet files by their count per contract, the line is marked done and the run ends with
// "Carnês lançados!"; a second run files nothing more.
TEST_F(TelasCarnes, PublicScreenRunsItsLinesFromTheButton)
{
    // Reference rows for the contracts below. The explicit ids need "overriding system value" on
    // identity columns, and "on conflict do nothing" accepts rows 1 that are already there.
    sql(QStringLiteral(
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value"
        " values (1, 'ADIMPLENTE') on conflict do nothing;"
        "insert into cntVevevServico (idVevevServico, nmVevevServico, flAtivo) overriding system value values (1, 'PLANOS', true)"
        " on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, idVevevServico)"
        " overriding system value values (70, 'PLANO FAMILIAR', 50, true, true, true, 1);"));
    // Contracts 101 and 102 get twelve open invoices each and 103 gets two. Two different counts
    // are what makes the run produce two files.
    for (int c = 1; c <= 3; ++c) {
        const int id = valor(QStringLiteral("insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, flCobraEmCasa,"
                                            " flGeraBoleto, idStatusAdimplenciaComercial) values (:cd, 500, 1, '2020-01-01', true,"
                                            " true, 1) returning idContrato"),
                             {{QStringLiteral("cd"), 100 + c}})
                           .toInt();
        // Each contract gets one paid invoice for September of this year and a series of open ones
        // from 10 January of the next. The series ends at January plus (%2 - 1) months, so 2
        // yields 10 January and 10 February. The args fill the markers in number order, so their
        // order must stay as it is.
        sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico) values (%1, 70);"
                           "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura)"
                           " values (%1, '09/%3', '%3-09-10', '%3-09-10', 50);"
                           "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
                           " select %1, to_char(d, 'MM/YYYY'), d, 50 from generate_series(date '%4-01-10',"
                           " date '%4-01-10' + interval '1 month' * (%2 - 1), interval '1 month') d")
                .arg(id)
                .arg(c == 3 ? 2 : 12)
                .arg(ano)
                .arg(ano + 1));
    }
    MessageRecorder rec;
    TfrmLancaCarnesPublico f;
    f.show();
    f.btnIncluir->click();
    // Without a line the run would prove nothing, so the test stops here and prints the recorded
    // messages.
    ASSERT_EQ(f.LSV->topLevelItemCount(), 1) << rec.texts().join('\n').toStdString();
    f.btnLancar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Carnês lançados!"));
    EXPECT_TRUE(f.btnLancar->isEnabled());
    // The line keeps its outcome in this data role: 1 after a run that filed invoices, 4 after one
    // that found nothing to file.
    EXPECT_EQ(f.LSV->topLevelItem(0)->data(0, Qt::UserRole + 2).toInt(), 1);
    // Each file name is paired with its number of invoices. Contract 103 alone makes the 02 file
    // with 2; contracts 101 and 102 share the 12 file with 2 x 12 = 24. Sorting by name keeps the
    // joined text stable.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(nmArquivo || ':' || (select count(*) from cntFatura F"
                                   " where F.idArquivo = A.idArquivo), ',' order by nmArquivo) from cntArquivoCarne A")).toString(),
              QStringLiteral("BOPCEN02_01.C01:2,BOPCEN12_01.C01:24"));

    // The line's outcome is kept on it; a second run files nothing and says so on the line.
    rec.clear();
    f.btnLancar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Carnês lançados!"));
    // Still two files: the first run tied the open invoices to their files through idArquivo,
    // leaving none for this one.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntArquivoCarne")).toInt(), 2);
    EXPECT_EQ(f.LSV->topLevelItem(0)->data(0, Qt::UserRole + 2).toInt(), 4);
}

TEST_F(TelasCarnes, PlanScreenPreparesLinesAndLaunchesNothing)
{
    MessageRecorder rec;
    TfrmLancaCarnes f;
    f.show();
    EXPECT_FALSE(f.btnLancar->isEnabled());
    EXPECT_FALSE(f.EdtVencIni->isEnabled());
    // Before an option is chosen the letter's place holds a 0. Option 0 puts C there, and option 2
    // brings the 0 back, keeping the remittance.
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("001"));
    f.rdgCobrancaEmDomicilio->botao(0)->click();
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("C01"));
    digita(f.EdtNnRemessa, QStringLiteral("2"));
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("C02"));
    f.rdgCobrancaEmDomicilio->botao(2)->click();
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("002"));
    // "Filial": each line moves to the next branch; on the last one it stays.
    ASSERT_EQ(f.cmbFiliais->count(), 2);
    f.btnIncluir->click();
    f.btnIncluir->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(7), QStringLiteral("PCEN"));
    EXPECT_EQ(f.LSV->topLevelItem(1)->text(7), QStringLiteral("PSUL"));
    EXPECT_EQ(f.cmbFiliais->currentIndex(), 1);
    // No ticked service gives empty service columns.
    EXPECT_TRUE(f.LSV->topLevelItem(0)->text(9).isEmpty());
    EXPECT_TRUE(f.LSV->topLevelItem(0)->text(10).isEmpty());
    // Two letters instead of four: the name is checked when the line is added, and the click is
    // refused with the message below.
    f.EdtAbreviacaoFilial->setText(QStringLiteral("AB"));
    f.btnIncluir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve dar um nome de 4 caracteres ao arquivo.\rEste nome deve ser uma abreviação do nome da Filial."));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntArquivoCarne")).toInt(), 0);
}

// The three launch screens check a line's dates and file fields alike: each wrong field is said, focused,
// and no line is added.
TEST_F(TelasCarnes, LaunchScreensRefuseTheSameWrongLineFields)
{
    contratoCemiterio(10, 12, ano + 1);
    // The widgets that the shared check needs, gathered by pointer so that one lambda can serve
    // three different screen classes.
    struct Campos {
        QLineEdit *adesao, *vencIni, *vencFim, *extensao;
        QPushButton *incluir;
        QTreeWidget *lista;
    };
    const QString ini = QStringLiteral("01/01/%1").arg(ano + 1), fim = QStringLiteral("31/12/%1").arg(ano + 1);
    // Expects a shown screen with an empty list. Each case breaks one field, clicks add, and looks
    // for the message, the focus and a list that is still empty.
    auto confere = [&](QWidget &tela, const Campos &c) {
        SCOPED_TRACE(tela.objectName().toStdString());
        MessageRecorder rec;
        // The right texts for the adhesion date and the extension are read from the screen here,
        // before anything is changed, so its own defaults are what gets restored. The third case
        // uses a real date, 1 January two years ahead, which is wrong only because it falls one
        // day after the final date.
        const struct {
            QLineEdit *campo;
            QString errado, certo;
            QString mensagem;
        } casos[] = {
            {c.adesao, QStringLiteral("31/02/%1").arg(ano), c.adesao->text(), QStringLiteral("A Data de Adesão digitada é inválida.")},
            {c.vencFim, QStringLiteral("99/99/9999"), fim, QStringLiteral("A data Final é inválida.")},
            {c.vencIni, QStringLiteral("01/01/%1").arg(ano + 2), ini, QStringLiteral("A data Inicial não pode ser maior que a Final.")},
            {c.extensao, QStringLiteral("C1"), c.extensao->text(), QStringLiteral("Você deve digitar uma extensão de 3 caracteres para o arquivo.")},
        };
        // Both due dates are made valid first, so a case has just its own field wrong.
        c.vencIni->setText(ini);
        c.vencFim->setText(fim);
        for (const auto &caso : casos) {
            SCOPED_TRACE(caso.mensagem.toStdString());
            caso.campo->setText(caso.errado);
            c.incluir->click();
            EXPECT_EQ(rec.last(), caso.mensagem);
            // Asks the window for its focus child, not the application for the focused widget, so
            // the check holds even if the window was never activated.
            EXPECT_EQ(tela.focusWidget(), caso.campo);
            EXPECT_EQ(c.lista->topLevelItemCount(), 0);
            // Without this the next case could be refused for the field of this one.
            caso.campo->setText(caso.certo);
        }
    };
    {
        // Each screen has its own block and is destroyed before the next is created.
        TfrmLancaCarnesPublico f;
        f.show();
        confere(f, {f.EdtDtAdesao, f.EdtVencIni, f.EdtVencFim, f.EdtExtensao, f.btnIncluir, f.LSV});
    }
    {
        TfrmLancaCarnes f;
        f.show();
        f.chbReajusteAniversario->setChecked(false);   // the due dates are typed only without the anniversary
        confere(f, {f.EdtDtAdesao, f.EdtVencIni, f.EdtVencFim, f.EdtExtensao, f.btnIncluir, f.LSV});
    }
    {
        TfrmLancaCarnes_Cemiterio f;
        f.show();
        confere(f, {f.EdtDtAdesao, f.EdtVencIni, f.EdtVencFim, f.EdtExtensao, f.btnIncluir, f.LSV});
    }
}

TEST_F(TelasCarnes, CemeteryScreenLaunchesItsLines)
{
    contratoCemiterio(10, 12, ano + 1);
    contratoCemiterio(30, 6, ano + 1);
    MessageRecorder rec;
    TfrmLancaCarnes_Cemiterio f;
    f.show();
    ASSERT_EQ(f.cmbFiliais->count(), 1);
    EXPECT_EQ(f.EdtNomeArquivo->text(), QStringLiteral("CNOR"));
    EXPECT_EQ(f.EdtExtensao->text(), QStringLiteral("C01"));
    EXPECT_FALSE(f.EdtRefPaga->isEnabled());
    EXPECT_FALSE(f.rdgTipoPagamento->isEnabled());
    // Counts the statuses ticked at opening; each comparison adds 0 or 1.
    int marcados = 0;
    for (int i = 0; i < f.CLBStatus->count(); ++i)
        marcados += f.CLBStatus->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(marcados, 4);

    // A page limit under 14 and a paid month "00/" without the annual box are refused when added.
    digita(f.edtQtdPaginasGrafica, QStringLiteral("13"));
    f.btnIncluir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A quantidade de páginas da gráfica deve ser de pelo menos 14."));
    digita(f.edtQtdPaginasGrafica, QStringLiteral("4004"));
    f.chbFiltrarPorRefPaga->click();
    EXPECT_TRUE(f.EdtRefPaga->isEnabled());
    f.EdtRefPaga->setText(QStringLiteral("00/%1").arg(ano));
    // Unticked explicitly, to build the refused pair: month 00 without the annual box.
    f.chbPagouAnuidadeAtual->setChecked(false);
    f.btnIncluir->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Contratos que pagaram anuidade atual")));
    EXPECT_EQ(f.LSV->topLevelItemCount(), 0);
    f.chbFiltrarPorRefPaga->click();
    EXPECT_FALSE(f.chbPagouAnuidadeAtual->isChecked());
    f.EdtRefPaga->setText(QStringLiteral("09/%1").arg(ano));

    // No status: refused.
    f.chbMarcarTodosNenhumStatus->setChecked(true);
    f.chbMarcarTodosNenhumStatus->setChecked(false);
    f.btnIncluir->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione pelo menos um Status!"));
    f.chbMarcarTodosNenhumStatus->setChecked(true);

    // Two lines: COM, then SEM on the same (last) branch.
    f.btnIncluir->click();
    f.btnIncluir->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(3), QStringLiteral("Com"));
    EXPECT_EQ(f.LSV->topLevelItem(1)->text(3), QStringLiteral("Sem"));
    EXPECT_EQ(f.LSV->topLevelItem(1)->text(7), QStringLiteral("S01"));
    // No plan ticked: every plan, the preventive one under the preventive options.
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(9), QStringLiteral("1"));
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(10), QStringLiteral("2"));

    rec.clear();
    // The key goes to the window, not to the button, and the checks below rely on the run being
    // over when the call returns.
    tecla(&f, Qt::Key_F12);
    EXPECT_EQ(rec.last(), QStringLiteral("Carnês lançados!"));
    EXPECT_TRUE(f.btnLancar->isEnabled());
    EXPECT_EQ(TfrmLancaCarnes_Cemiterio::EstadoDaLinha(f.LSV->topLevelItem(0)), 1);
    // The Com line had already filed both contracts, so the Sem line found nothing and took state
    // 4.
    EXPECT_EQ(TfrmLancaCarnes_Cemiterio::EstadoDaLinha(f.LSV->topLevelItem(1)), 4);
    // Ordered by id, so this also fixes the order of creation: the 6-instalment file comes before
    // the 12 one, although the 12-instalment contract was inserted first.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(nmArquivo, ',' order by idArquivo) from cntArquivoCarne")).toString(),
              QStringLiteral("BMCNOR06_01.C01,BMCNOR12_01.C01"));
    rec.clear();
    // A double click on a line says its outcome again; the signal is emitted directly, without
    // mouse events.
    emit f.LSV->itemDoubleClicked(f.LSV->topLevelItem(1), 0);
    EXPECT_EQ(rec.last(), QStringLiteral("Nenhuma mensalidade foi incluída!"));
}

TEST_F(TelasCarnes, SaveScreenWritesTheTickedFilesAndListsFailures)
{
    contratoCemiterio(10, 2, ano + 1);
    const int grande = contratoCemiterio(20, 1, ano + 1);
    // Together with the unticked box and the payment option chosen below, this gives files named
    // CM instead of the BM of the launch test.
    sql(QStringLiteral("update CmtContrato set flViaBoleto = false"));
    {
        // The launch has its own block, so its screen and recorder are gone before the save screen
        // and its recorder start.
        MessageRecorder rec;
        TfrmLancaCarnes_Cemiterio l;
        l.show();
        l.chbConsiderarComoBoleto->setChecked(false);
        l.rdgTipoPagamento->botao(1)->click();
        l.btnIncluir->click();
        l.btnLancar->click();
        ASSERT_EQ(rec.last(), QStringLiteral("Carnês lançados!"));
    }
    // The one-invoice file gets an amount that does not fit.
    sql(QStringLiteral("update cntFatura set vlFatura = 1000000 where idFatura in (select idFatura from cmtFaturaCarne"
                       " where idCarne = %1)")
            .arg(grande));
    MessageRecorder rec;
    TfrmSalvaArqRemessa f;
    f.show();
    EXPECT_EQ(f.EdtNnAnoCompetencia->Valor(), ano + 1);
    f.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Você deve marcar um ou mais arquivos para salvar."));
    f.btnLocalizar->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    // The file that will fail is in row 0; the unticking further down relies on that.
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(0), QStringLiteral("CMCNOR01_01.C01"));
    f.ChbTodosNenhum->click();
    QTemporaryDir pasta;
    // Stands in for the folder dialog and returns true, as if the user had accepted. It holds the
    // temporary folder by reference, so that folder must exist during each save.
    f.PedePasta = [&pasta](QString &p) {
        p = pasta.path();
        return true;
    };
    f.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Alguns arquivos não foram salvos. Veja a lista de erros."));
    ASSERT_EQ(f.lsvLog->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvLog->topLevelItem(0)->text(0), QStringLiteral("CMCNOR01_01.C01"));
    // The failing file came first, yet the second was still written, and the failed one left
    // nothing in the folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("CMCNOR02_01.C01")});
    EXPECT_TRUE(f.btnSalvar->isEnabled());

    // Only the good one: every file written.
    f.LSV->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // The same folder is used again, so this save also covers writing over a file that already
    // exists.
    f.btnSalvar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Arquivos salvos!"));
    // The name filter is bound, not pasted.
    f.ChbNomeArquivo->setChecked(true);
    // The quote has to be searched for as ordinary text. No file name contains it, hence zero
    // rows, and the next search shows that the table is still there.
    f.EdtNmArquivo->setText(QStringLiteral("02_'; drop table cntArquivoCarne; --"));
    f.btnLocalizar->click();
    EXPECT_EQ(f.LSV->topLevelItemCount(), 0);
    f.EdtNmArquivo->setText(QStringLiteral("02_"));
    // Return in the name field runs the search like the button does; "02_" is found inside
    // CMCNOR02_01.C01 but not in the 01 file.
    tecla(f.EdtNmArquivo, Qt::Key_Return);
    EXPECT_EQ(f.LSV->topLevelItemCount(), 1);
}

} // namespace
