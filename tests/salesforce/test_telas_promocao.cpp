// The promotion screens through their widgets: the waiting-period registry's include, checks and detail
// pages, the sale-type registry with a deactivated type, the individual draw's answers and the printout of
// the prize-winning coupons.
#include "tests/salesforce/FixturePromocoes.h"
#include "tests/support/Modal.h"

#include "core/frmMontaCheckBox.h"
#include "core/report/Report.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/FloatEdt.h"
#include "salesforce/telas/frmCadPromocaoCarencia.h"
#include "salesforce/telas/frmCadPromocaoIndicouganhou.h"
#include "salesforce/telas/frmCadPromocaoTipoVenda.h"
#include "salesforce/telas/frmEditaPercentuaisDaCarencia.h"
#include "salesforce/telas/frmGeraCuponsRetroativo.h"
#include "salesforce/telas/frmSorteio2017_ListaDeGanhadores.h"
#include "salesforce/telas/frmImpCupomPremiado.h"
#include "salesforce/telas/frmImpCupomPremiado2018.h"
#include "salesforce/telas/frmSorteioIndividual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

// Drives the promotion screens as a user would, filling fields and clicking buttons, then checks
// three results: the last message shown, the widgets' state and the rows stored in the database.
// Each test seeds what it needs through the fixture, so the order of steps inside a test matters,
// as later checks build on rows saved or refused earlier. Dialog handlers, message answers and
// report hooks are put in place before the click that uses them. The report hooks are static to
// their screens, so the tests that set them also clear them.
class TelasPromocao : public testsupport::FixturePromocoes {
protected:
    // Returns the texts in row order, so comparing the result with a QStringList checks the order
    // and the number of rows as well as the names.
    static QStringList itens(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
};

// Including shows only "Principal"; the checks stop the save with their message and store nothing; a
// saved promotion shows its detail pages, whose pickers offer only what it lacks and add in one action.
TEST_F(TelasPromocao, CarenciaIncluiEDetalhes)
{
    TfrmCadPromocaoCarencia f;
    f.show();
    f.tbtInclui->click();
    EXPECT_FALSE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.pgFiliais.pagina)));
    EXPECT_FALSE(f.edtQtdDias->isVisible());
    f.edtNome->setText(QStringLiteral("CARÊNCIA ZERO"));
    f.edtInicio->setText(QStringLiteral("01/01/2026"));
    f.edtFim->setText(QStringLiteral("31/12/2026"));
    // Zero waiting period and reduced waiting period exclude each other, so ticking both gives the
    // save a reason to refuse. Ticking the reduced one is also what brings the days field into
    // view.
    f.chkZeraCarencia->setChecked(true);
    f.chkCarenciaReduzida->setChecked(true);
    EXPECT_TRUE(f.edtQtdDias->isVisible());
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A promoção não pode ter zera Carência e Carência reduzida ao mesmo Tempo!"));
    EXPECT_EQ(conta("select count(*) from comPromocaoVendaCarenciaValorAdesao"), 0);
    f.chkZeraCarencia->setChecked(false);
    f.chkCarenciaReduzida->setChecked(false);
    f.chkZeraAdesao->setChecked(true);
    // The 12 is typed while the reduced box is unticked, so the save must drop it and store null.
    // The query turns null into 'nulo' to tell it apart from a stored 0 or 12.
    f.edtQtdDias->setValor(12);
    f.tbtGrava->click();
    // A positive key shows that the record was stored. The test stops here otherwise, because the
    // detail pages below need a saved promotion; the last message is printed to tell why the save
    // was refused.
    ASSERT_GT(f.ChaveID, 0) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue("select coalesce(nnQtdDias::text, 'nulo') from comPromocaoVendaCarenciaValorAdesao").toString(),
              QStringLiteral("nulo"));
    EXPECT_TRUE(f.pgcDados->isTabVisible(f.pgcDados->indexOf(f.pgFiliais.pagina)));

    f.pgcDados->setCurrentWidget(f.pgFiliais.pagina);
    QStringList oferecidos;
    // The handler is registered before btnAdicionar is clicked, because the picker opens and is
    // answered within that click. It notes each branch offered and ticks them all, so one
    // confirmation adds the whole list.
    testsupport::NoSeletor<TfrmMontaCheckBox>([&oferecidos](TfrmMontaCheckBox *d) {
        EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("SELECIONE A FILIAL"));
        for (int i = 0; i < d->clbLista->count(); ++i) {
            oferecidos << d->clbLista->item(i)->text();
            d->clbLista->item(i)->setCheckState(Qt::Checked);
        }
        d->btnConfirma->click();
    });
    f.pgFiliais.btnAdicionar->click();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("FILIAL NORTE"), QStringLiteral("FILIAL OUTRA"), QStringLiteral("MATRIZ")}));
    EXPECT_EQ(itens(f.pgFiliais.clb), oferecidos);
    testsupport::NoSeletor<TfrmMontaCheckBox>([&oferecidos](TfrmMontaCheckBox *d) {
        EXPECT_EQ(d->clbLista->count(), 0) << "every branch is in the promotion already";
        d->close();
    });
    f.pgFiliais.btnAdicionar->click();
    // Row 0 is FILIAL NORTE, so removing the ticked row must leave the other two in their order.
    f.pgFiliais.clb->item(0)->setCheckState(Qt::Checked);
    f.pgFiliais.btnRemover->click();
    EXPECT_EQ(itens(f.pgFiliais.clb), (QStringList{QStringLiteral("FILIAL OUTRA"), QStringLiteral("MATRIZ")}));

    f.pgcDados->setCurrentWidget(f.pgServicos.pagina);
    // No service has been added or ticked, so the button has nothing to remove and must answer
    // with the message.
    f.pgServicos.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista os Serviços a serem removidos."));

    // The range dialog refuses 31..30 and stays; "Cancelar" adds nothing; 0..0 is added.
    f.pgcDados->setCurrentWidget(f.pgPercentuais.pagina);
    // A type is chosen as well, so that the range 31 to 30 is what gets refused. The dialog must
    // still be visible after OK, and the handler then has to cancel it for the click that opened
    // it to return.
    testsupport::NoSeletor<TfrmEditaPercentuaisDaCarencia>([this](TfrmEditaPercentuaisDaCarencia *d) {
        d->edtDiasDe->setValor(31);
        d->edtDiasAte->setValor(30);
        d->cbbTipoOS->setCurrentIndex(1);
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(msgs.last(), QStringLiteral("A quantidade de dias \"De\" não pode ser maior que a quantidade de dias \"Até\"."));
        d->btnCancelar->click();
    });
    f.pgPercentuais.btnAdicionar->click();
    EXPECT_EQ(conta("select count(*) from comPercentualCarenciaPromocao"), 0);
    // The day fields are left untouched here, which gives the 0 to 0 range. Index 1 of the type
    // list is the entry that shows up as FUNERAL COMPLETO in the third column.
    testsupport::NoSeletor<TfrmEditaPercentuaisDaCarencia>([](TfrmEditaPercentuaisDaCarencia *d) {
        d->cbbTipoOS->setCurrentIndex(1);
        d->btnOK->click();
    });
    f.pgPercentuais.btnAdicionar->click();
    ASSERT_EQ(f.pgPercentuais.lsv->topLevelItemCount(), 1);
    EXPECT_EQ(f.pgPercentuais.lsv->topLevelItem(0)->text(2), QStringLiteral("FUNERAL COMPLETO"));

    // Deleting the promotion deletes its details.
    f.tbtExclui->click();
    // Counts can't be negative, so a sum of 0 means that all three tables are empty. Before the
    // deletion the promotion still had two branches and one percentage range.
    EXPECT_EQ(conta("select (select count(*) from comPromocaoVendaCarenciaValorAdesao)"
                    "     + (select count(*) from comPromocaoVendaCarenciaValorAdesaoFilial)"
                    "     + (select count(*) from comPercentualCarenciaPromocao)"), 0);
}

// A search by start date binds a whole date; an incomplete one finds nothing. A promotion whose sale type
// was deactivated shows the first item and is not saved; unchecked, the paid minimum is stored as 0.
TEST_F(TelasPromocao, TipoVendaDesativadoEBusca)
{
    // "overriding system value" lets the insert choose the identity values, so the last query can
    // look for promotion 2 by its key. The two rows share their dates and differ in sale type: 118
    // is the deactivated one, 116 can still be picked.
    sql("insert into comPromocaoVenda (idPromocaoVenda, nmPromocaoVenda, idTipoVenda, dtInicio, dtFinal, QtdFaturaMinima,"
        " QtdFaturaMaxima) overriding system value values (1, 'ANTIGA', 118, '2020-02-01', '2020-03-01', 1, 2),"
        " (2, 'RESGATE', 116, '2020-02-01', '2020-03-01', 1, 2)");
    TfrmCadPromocaoTipoVenda f;
    f.show();
    f.chkSomenteAtivas->setChecked(false);
    f.cmbLocalizaPor->setCurrentIndex(1);
    // The year has only two digits, so the date is incomplete and no row may match. The full
    // 01/02/2020 is read day first, as 1 February, and finds both rows.
    f.EdtTextoLocaliza->setText(QStringLiteral("01/02/20"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), 0);
    f.EdtTextoLocaliza->setText(QStringLiteral("01/02/2020"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 2);
    f.QRY.first();
    f.tbtAltera->click();
    EXPECT_EQ(f.cbbTipoVenda->currentIndex(), 0);
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Tipo De Venda!"));
    // The refused edit is cancelled before the query moves on, so that the next change starts on
    // promotion 2.
    f.tbtCancela->click();
    f.QRY.next();
    f.tbtAltera->click();
    // The 4 is typed without ticking the box for the paid minimum, so 0 is stored in its place.
    // The maximum does change, from 2 to 1, which proves that the save took place; hence "0|1".
    f.edtQtdMinimaPaga->setValor(4);
    f.edtQtdMaxima->setValor(1);
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue("select QtdFaturaMinimaPaga || '|' || QtdFaturaMaxima from comPromocaoVenda where idPromocaoVenda = 2")
                  .toString(), QStringLiteral("0|1"));
}

// No qualifying invoice: the message and nothing registered; "No" writes nothing; "Yes" registers it.
TEST_F(TelasPromocao, SorteioIndividualRespostas)
{
    TfrmSorteioIndividual f;
    f.show();
    f.edtDataInicial->setText(QStringLiteral("01/06/2026"));
    // The period ends one day before it starts, which is enough to be refused. Moving the start to
    // 01/05/2026 makes it valid, and the next click gets as far as searching for invoices.
    f.edtDataFinal->setText(QStringLiteral("31/05/2026"));
    f.edtNumeroSorteio->setValor(5);
    f.btnResgistrarSorteio->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"));
    f.edtDataInicial->setText(QStringLiteral("01/05/2026"));
    f.btnResgistrarSorteio->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhuma fatura encontrada para o sorteio."));
    // This is the one invoice in the period, so the draw can only pick it. Its last argument is
    // the payment date, which the question shows as 09/05/2026.
    fatura(1, 501, QStringLiteral("05/2026"), QStringLiteral("2026-05-10"), QStringLiteral("2026-05-09"));
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    msgs.answers = {mrNo};
    f.btnResgistrarSorteio->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("DESEJA CONFIRMAR O SORTEIO?\r\rContrato: 1001 Sorteado: MARIA DA SILVA")))
        << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("Dt. Pago: 09/05/2026 Vl. Pago: 50.00")));
    EXPECT_EQ(conta("select count(*) from tbgPromocaoGalardo"), 0);
    msgs.answers = {mrYes};
    f.btnResgistrarSorteio->click();
    // The stored number is the 5 typed in edtNumeroSorteio, kept through the refusals and the "No"
    // before it.
    EXPECT_EQ(ownerValue("select nnSorteio from tbgPromocaoGalardo where idFatura = 1").toInt(), 5);
}

TEST_F(TelasPromocao, ImpressaoDosCuponsPremiados)
{
    int id = 1;
    // The coupons lie around the drawn number 100, which itself is missing, so the screen has to
    // look for the nearest ones.
    for (int n : {98, 99, 101, 102, 150}) {
        fatura(id, 501, QStringLiteral("01/2026"), QStringLiteral("2026-01-10"), QStringLiteral("2026-01-09"));
        // The invoice above is created with the same id before id++ moves on, so each coupon
        // belongs to its own invoice.
        ownerValue(QStringLiteral("insert into cntCupomPromocao (nnCupom, dtGeracao, idFatura, idContrato)"
                                  " values (:n, localtimestamp, :f, 501) returning idCupom"), {{"n", n}, {"f", id++}});
    }
    TfrmImpCupomPremiado f;
    f.show();
    QStringList cupons, variaveis;
    // The hook receives the report in place of a preview, and walks the screen's query to collect
    // the coupons in printing order.
    TfrmImpCupomPremiado::Visualizador() = [&](report::Report &r) {
        for (f.qryRelatorio.first(); !f.qryRelatorio.eof(); f.qryRelatorio.next())
            cupons << f.qryRelatorio.fieldByName("Cupom").asString();
        variaveis << r.variable(QStringLiteral("Periodo")).toString();
    };
    f.edtQtdCupons->setText(QString());
    f.edtNumeroSorteado->setText(QStringLiteral("100"));
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Qtd de Cupons (um número inteiro maior que zero)."));
    f.edtQtdCupons->setValor(3);
    f.btnVisualizar->click();
    // The hook outlives the screen and holds references to this test's local variables, so it must
    // be cleared before they go out of scope.
    TfrmImpCupomPremiado::Visualizador() = nullptr;
    // 101 and 99 are both 1 away from 100, 98 and 102 both 2 away, and 150 is 50 away. On a tie
    // the higher number comes first, so three coupons give 101, 99, 102 and leave 98 out.
    EXPECT_EQ(cupons, (QStringList{QStringLiteral("101"), QStringLiteral("99"), QStringLiteral("102")}));
    // One entry also shows that the click refused for its missing count produced no report. The
    // check stops the test before variaveis[0] could be read from an empty list.
    ASSERT_EQ(variaveis.size(), 1);
    EXPECT_TRUE(variaveis[0].startsWith(QStringLiteral("Período: ")));
}

// The 2018 screen: its box marks every regional, a count missing is told with the focus on it, and the
// report names the regionals checked.
TEST_F(TelasPromocao, CuponsPremiados2018MarcaRegionaisEChecaOSorteio)
{
    TfrmImpCupomPremiado2018 f;
    f.show();
    // Row 1 is used further down, so the test can't go on with fewer than two regionals.
    ASSERT_GE(f.clbRegional->count(), 2);
    f.chbMarcaDesmarcaTodos->click();
    for (int i = 0; i < f.clbRegional->count(); ++i)
        EXPECT_EQ(f.clbRegional->item(i)->checkState(), Qt::Checked) << i;
    // The second click unticks every row, which leaves row 1 as the only regional ticked for the
    // report.
    f.chbMarcaDesmarcaTodos->click();
    f.clbRegional->item(1)->setCheckState(Qt::Checked);
    QStringList regionais;
    TfrmImpCupomPremiado2018::Visualizador() = [&](report::Report &r) { regionais << r.variable(QStringLiteral("Regional")).toString(); };
    f.edtNumeroSorteado->setText(QStringLiteral("100"));
    f.edtQtdCupons->setText(QString());
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Qtd de Cupons (um número inteiro maior que zero)."));
    f.edtQtdCupons->setValor(3);
    f.btnVisualizar->click();
    TfrmImpCupomPremiado2018::Visualizador() = nullptr;
    // A single name is expected, so this also proves that the refused click never reached the
    // hook.
    EXPECT_EQ(regionais, QStringList{f.clbRegional->item(1)->text().trimmed()});
}

// The referral registry: a 0 % promotion is refused by the screen; the name is kept in capitals; the
// status picker lists every status the promotion lacks.
TEST_F(TelasPromocao, IndicouGanhouInclui)
{
    TfrmCadPromocaoIndicouganhou f;
    f.show();
    f.tbtInclui->click();
    f.edtNome->setText(QStringLiteral("indique"));
    f.edtInicio->setText(QStringLiteral("01/01/2026"));
    f.edtFim->setText(QStringLiteral("31/12/2026"));
    // The percentage is left unfilled while the other fields are valid, so it is the one cause of
    // the refusal.
    f.edtQtd->setValor(2);
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O Percentual de Promoção Não pode ser negativo ou zero"));
    f.edtPercentual->setValor(10);
    f.tbtGrava->click();
    ASSERT_GT(f.ChaveID, 0) << msgs.last().toStdString();
    // In SQL, joining with a null gives null, so the match also shows that all three columns were
    // filled. The percentage comes back with two decimals, as 10.00.
    EXPECT_EQ(ownerValue("select nmPromocao || '|' || vlPorcentagem || '|' || nnQtd from comPromocaoIndicouGanhou").toString(),
              QStringLiteral("INDIQUE|10.00|2"));
    f.pgcDados->setCurrentWidget(f.pgStatus.pagina);
    testsupport::NoSeletor<TfrmMontaCheckBox>([](TfrmMontaCheckBox *d) {
        EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("SELECIONE UM STATUS ADIMPLÊNCIA"));
        // Nothing has been attached to the new promotion yet, so both statuses are on offer; the
        // first one, ADIMPLENTE, is then added.
        EXPECT_EQ(d->clbLista->count(), 2);
        d->clbLista->item(0)->setCheckState(Qt::Checked);
        d->btnConfirma->click();
    });
    f.pgStatus.btnAdicionar->click();
    EXPECT_EQ(itens(f.pgStatus.clb), QStringList{QStringLiteral("ADIMPLENTE")});
}

// The batch screen tells when there is nothing to do and when it is done; the winners list refuses a
// contract number that is not a whole number and lists by holder name.
TEST_F(TelasPromocao, LoteEGanhadores)
{
    TfrmGeraCuponsRetroativo lote;
    lote.show();
    lote.btnGerarCupons->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhuma fatura para gerar cupons."));
    fatura(1, 501, QStringLiteral("08/2016"), QStringLiteral("2016-08-10"), QStringLiteral("2016-08-09"));
    lote.btnGerarCupons->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
    EXPECT_EQ(conta("select count(*) from cntCupomPromocao where idFatura = 1 and not flCupomPorAno"), 1);

    // The prize goes in before the row that links invoice 1 to it, and both before the winners
    // screen is opened, which lists the winner without a click on the filter.
    sql("insert into tbgSorteio2017 (idPremio, nmPremio) overriding system value values (1, 'MOTO');"
        "insert into tbgFaturaSorteio2017 (idFatura, idPremio) values (1, 1)");
    TfrmSorteio2017_ListaDeGanhadores g;
    g.show();
    EXPECT_EQ(g.lsvGanhadores->topLevelItemCount(), 1);
    // The filter is still on its initial choice, the contract number, so the letter in "10x" makes
    // it invalid. Index 1 switches to the holder's name, where SILVA matches as a part of it.
    g.edtFiltro->setText(QStringLiteral("10x"));
    g.btnFiltrar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe um número de contrato válido."));
    g.cbbFiltro->setCurrentIndex(1);
    g.edtFiltro->setText(QStringLiteral("SILVA"));
    g.btnFiltrar->click();
    ASSERT_EQ(g.lsvGanhadores->topLevelItemCount(), 1);
    EXPECT_EQ(g.lsvGanhadores->topLevelItem(0)->text(3), QStringLiteral("09/08/2016"));
    EXPECT_EQ(g.lsvGanhadores->topLevelItem(0)->text(4), QStringLiteral("MOTO"));
}
