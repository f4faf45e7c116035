// The pre-contract review through its widgets: the sale's data and lists, the tie of the sale to a
// contract of its holder with the sale-type dialog, and the contract window prepared from the sale.
#include "tests/backoffice/FixturePreContrato.h"
#include "tests/support/Modal.h"
#include "backoffice/cpd/ContratoDaVendaJanela.h"
#include "backoffice/cpd/frmAlteraTipoVenda.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "contracts/form/CamposContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/ui/MessageSink.h"
#include "core/ui/RadioGrupo.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "registries/enderecos/frmCadLogradouro.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the pre-contract review and the windows reached from it as a user would, over a real
// database. A test stores a sale, passes its request id to the review opener, and then reads
// labels, lists and fields, or clicks them. The review is also the source for the contract window:
// the tests pass the open review itself, so it must stay alive and loaded during that call.
// Questions and choosers that would stop the run are answered by replaced callbacks, queued
// replies or a prepared picker action, set before the click that needs them. Results are checked
// on the widgets and, where something is written, by a query as well.
class TelaPreContrato : public testsupport::FixturePreContrato {
protected:
    // The review of a request as document management opens it (its close touches nothing else).
    std::unique_ptr<TfrmVisualizaPreContrato> revisao(int idSolicitacao)
    {
        auto v = std::make_unique<TfrmVisualizaPreContrato>();
        v->show();
        v->flGerenciamentoDeDocumento = true;
        v->idSolicitacao = idSolicitacao;
        // MontaQry takes no arguments and reads its input from the window, so the flag and the
        // request id must be set before it.
        v->MontaQry();
        return v;
    }
    // A left click on a widget, as the mouse gives it (press and release).
    static void clica(QWidget *w)
    {
        // The point is local to the widget and near its corner, so it falls inside even a small
        // label; mapToGlobal gives the matching screen position that the event also needs.
        const QPointF p(2, 2);
        QMouseEvent aperta(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The release names the left button as the one that changed but has no button still held,
        // which is how Qt describes the state after a release.
        QMouseEvent solta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so events on the stack are fine
        // and the handlers have finished when the helper returns.
        QApplication::sendEvent(w, &aperta);
        QApplication::sendEvent(w, &solta);
    }
};

TEST_F(TelaPreContrato, TitularComContratoMostraSimEmVermelhoComOLink)
{
    // Promotion 1 is the one in force and promotion 2, in the next test, is over; that difference
    // decides whether QtdZeraCarencia is above zero.
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica, idPromocao"), QStringLiteral("'52998224725', true, 1"));
    auto v = revisao(s);
    ASSERT_TRUE(v->TemVenda());
    QLabel *possui = v->Valor(QStringLiteral("possuiContrato"));
    EXPECT_EQ(possui->text(), QStringLiteral("SIM"));
    EXPECT_TRUE(possui->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(possui->cursor().shape(), Qt::PointingHandCursor);
    // isVisibleTo asks whether the label would show inside the review, so the answer does not
    // depend on the review itself being on screen.
    EXPECT_TRUE(v->lblNovaDispensa->isVisibleTo(v.get()));
    // The sale stores eleven bare digits; the punctuation is added for display, 52998224725
    // becoming 529.982.247-25.
    EXPECT_EQ(v->Valor(QStringLiteral("cdCPF"))->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(v->Valor(QStringLiteral("dtVenda"))->text(), QStringLiteral("04/03/2026 09:35"));
    EXPECT_EQ(v->lblEmpresaConvenio->text(), QStringLiteral("NÃO"));
    // The promotion in force zeroes the waiting period.
    EXPECT_GT(v->Campo(QStringLiteral("QtdZeraCarencia")).toInt(), 0);
    // Called directly with false, for a holder that is not a natural person, so the label change
    // is checked without storing a company's sale.
    v->RotulosDaPessoa(false);
    EXPECT_EQ(v->lblCPF->text(), QStringLiteral("CNPJ:"));
    EXPECT_EQ(v->lblApelido->text(), QStringLiteral("Razão Social:"));
}

TEST_F(TelaPreContrato, SemContratoMostraNaoEmPretoEIgnoraOClique)
{
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica, idPromocao"), QStringLiteral("'11144477735', true, 2"));
    auto v = revisao(s);
    QLabel *possui = v->Valor(QStringLiteral("possuiContrato"));
    EXPECT_EQ(possui->text(), QStringLiteral("NÃO"));
    EXPECT_TRUE(possui->styleSheet().contains(QStringLiteral("black")));
    EXPECT_FALSE(v->lblNovaDispensa->isVisibleTo(v.get()));
    EXPECT_EQ(v->Campo(QStringLiteral("QtdZeraCarencia")).toInt(), 0);   // the promotion is over
    bool perguntou = false;
    // The callback takes the place of the contract chooser; if the click got that far, the flag
    // would turn true.
    v->EscolheContrato = [&](int, const QString &) { perguntou = true; return QVariantMap(); };
    clica(possui);
    EXPECT_FALSE(perguntou);
}

TEST_F(TelaPreContrato, ListasDosDependentesEDosAnexos)
{
    const int s = venda(5);
    const int idv = idVenda(s);
    // One arg call fills all five %1 markers, since QString::arg replaces every occurrence of the
    // lowest-numbered one. Of the three dependents one is marked excluded, and the two files
    // differ in flFicha, which decides the list they go to.
    sql(QStringLiteral("insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (1, 'FILHO')"
                       " on conflict do nothing;"
                       "insert into comDependenteVenda (idVenda, nmDependente, idParentesco, flAdicional, flExcluido) values"
                       " (%1, 'PRIMEIRO', 1, false, false), (%1, 'EXCLUIDO', 1, false, true), (%1, 'ADICIONAL', 1, true, false);"
                       "insert into comArquivoVenda (idVenda, nmArquivo, dsTamanho, flFicha) values"
                       " (%1, '250101120000123-rg.pdf', '10 KB', false), (%1, 'https://exemplo/Arq/ficha-um.pdf', '5 KB', true);")
            .arg(idv));
    auto v = revisao(s);
    v->pgc1->setCurrentWidget(v->ts2);
    ASSERT_EQ(v->LsvDependentes->topLevelItemCount(), 2);
    QTreeWidgetItem *primeiro = v->LsvDependentes->topLevelItem(0), *adicional = v->LsvDependentes->topLevelItem(1);
    EXPECT_EQ(primeiro->text(0), QStringLiteral("1*"));
    // Numbering counts the rows shown: the excluded dependent stands between these two in the
    // insert, yet the additional one is 2 and not 3.
    EXPECT_EQ(adicional->text(0), QStringLiteral("2"));
    EXPECT_EQ(adicional->text(8), QStringLiteral("SIM"));
    EXPECT_EQ(adicional->foreground(1).color(), QColor(Qt::red));
    EXPECT_NE(primeiro->foreground(1).color(), QColor(Qt::red));

    v->pgc1->setCurrentWidget(v->ts3);
    ASSERT_EQ(v->lsvDocumentosProbatorios->topLevelItemCount(), 1);
    // The first column drops the digits and hyphen before the name, while the third column keeps
    // the full stored name.
    EXPECT_EQ(v->lsvDocumentosProbatorios->topLevelItem(0)->text(0), QStringLiteral("rg.pdf"));
    EXPECT_EQ(v->lsvDocumentosProbatorios->topLevelItem(0)->text(2), QStringLiteral("250101120000123-rg.pdf"));
    ASSERT_EQ(v->lsvAnexosFicha->topLevelItemCount(), 1);
    // For a file stored as a web address the name is what follows the last slash. Its own hyphen
    // stays: cutting there would leave um.pdf.
    EXPECT_EQ(v->lsvAnexosFicha->topLevelItem(0)->text(0), QStringLiteral("ficha-um.pdf"));
}

TEST_F(TelaPreContrato, DialogoDoTipoDeVendaNaoOfereceOsTiposFora)
{
    testsupport::MessageRecorder msgs;
    TfrmAlteraTipoVenda d;
    d.show();
    QStringList itens;
    for (int i = 0; i < d.cbbTipoVenda->count(); ++i)
        itens << d.cbbTipoVenda->itemText(i);
    // The whole list is compared, so an extra type, a missing one or a changed order fails, not
    // just a wrong name.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("--ESCOLHA UM TIPO DE VENDA--"), QStringLiteral("NOVO CONTRATO"),
                                  QStringLiteral("renovação")}));
    // The combo still stands on its prompt at index 0, which is not a type, so confirming must
    // give the message and leave the dialog open.
    d.btnConfirmar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o novo Tipo de Venda"));
    EXPECT_TRUE(d.isVisible());
    d.cbbTipoVenda->setCurrentIndex(2);
    d.btnConfirmar->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.Escolhido().first, 2);
}

TEST_F(TelaPreContrato, CliqueEmPossuiContratoLigaAVendaAoContratoEscolhido)
{
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica"), QStringLiteral("'52998224725', true"));
    auto v = revisao(s);
    int tipoBusca = -1;
    QString textoBusca, rotulo;
    // Replaces the contract search and keeps its arguments. Of the returned map, idContrato 501
    // ends in idContratoResgate and cdContrato 1001 is written to the sale.
    v->EscolheContrato = [&](int tipo, const QString &texto) {
        tipoBusca = tipo;
        textoBusca = texto;
        return QVariantMap{{QStringLiteral("idContrato"), 501}, {QStringLiteral("cdContrato"), 1001}};
    };
    // Replaces the sale-type dialog; the pair is the key stored in the sale and the name shown on
    // the review.
    v->EscolheTipoVenda = [&](const QString &lbl) {
        rotulo = lbl;
        return qMakePair(2, QStringLiteral("renovação"));
    };
    testsupport::MessageRecorder msgs;
    // The replies are used in order: the first click gets No, the second Yes.
    msgs.answers << mrNo << mrYes;
    clica(v->Valor(QStringLiteral("possuiContrato")));
    EXPECT_EQ(tipoBusca, 3);
    // The search receives the bare digits, not the punctuated text the review shows.
    EXPECT_EQ(textoBusca, QStringLiteral("52998224725"));
    EXPECT_EQ(rotulo, QStringLiteral("Nº Contrato: 1001"));
    // The question puts the type's name in capitals, although the callback gave it in small
    // letters and the review later shows it that way.
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja Realmente usar o contrato 1001 como RENOVAÇÃO  ?"));
    // "Não" changes nothing.
    EXPECT_EQ(v->idContratoResgate, 0);
    EXPECT_TRUE(ownerValue(QStringLiteral("select cdContrato from comVenda where idSolicitacao = %1").arg(s)).isNull());
    clica(v->Valor(QStringLiteral("possuiContrato")));
    EXPECT_EQ(v->idContratoResgate, 501);
    // In PostgreSQL joining with a null gives null, so the text 1001|2 proves that both columns
    // were written.
    EXPECT_EQ(ownerValue(QStringLiteral("select cdContrato || '|' || idTipoVenda from comVenda where idSolicitacao = %1").arg(s)).toString(),
              QStringLiteral("1001|2"));
    EXPECT_EQ(v->Valor(QStringLiteral("nmTipoVenda"))->text(), QStringLiteral("renovação"));
}

TEST_F(TelaPreContrato, ContratoNovoPreparadoDaVenda)
{
    entraComo(9003, QStringLiteral("cpdcontratos"), {kCodigoFila, 102031000, 102031001, 102031002});
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica, nnDiaPgto, flGeraBoleto, flDomicilio, dsOBS, nnAssinaturaEletronica, idPromocao"),
                        QStringLiteral("'52998224725', true, 10, true, true, '  obs da venda ', 1, 1"));
    auto v = revisao(s);
    testsupport::MessageRecorder msgs;
    // The last argument is the existing contract's number, and 0 asks for a new one. QPointer
    // turns null if the window is destroyed, so the assertion below also catches a window that did
    // not survive the call.
    QPointer<TfrmCadastroDeContrato> c = cpd::AbreContratoDaVenda(328, *v, 5, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->OP, TfrmCadastroDeContrato::TOperacao::i);
    EXPECT_EQ(c->idVenda, idVenda(s));
    EXPECT_EQ(c->EdtDtAdesao->text(), QStringLiteral("04/03/2026"));
    EXPECT_EQ(c->Campos->EdtHora->text(), QStringLiteral("09:35"));
    // The sale's payment day 10 is at index 9, one less than the day, and the combo is locked on
    // it.
    EXPECT_EQ(c->Campos->CmbDdVencimento->currentIndex(), 9);
    EXPECT_FALSE(c->Campos->CmbDdVencimento->isEnabled());
    EXPECT_EQ(c->Campos->rgTipoPagamento->itemIndex(), 0);
    EXPECT_TRUE(c->Campos->ChbFlCobraEmCasa->isChecked());
    EXPECT_EQ(c->Campos->rgAssinaturaEletronicaToken->itemIndex(), 1);
    // The spaces around the sale's note are trimmed on the way to the field.
    EXPECT_EQ(c->Campos->EdtDsObservacao->text(), QStringLiteral("obs da venda"));
    EXPECT_EQ(c->idPessoa, 701);
    EXPECT_EQ(c->cdCPFVenda, QStringLiteral("52998224725"));
    // The promotion zeroes the waiting period: it ends on the sale date.
    EXPECT_TRUE(c->flZerarCarenciaPromocaoAtendimentoPreContrato);
    EXPECT_EQ(c->Campos->EdtDtCarencia->text(), QStringLiteral("04/03/2026"));
    c->close();
}

TEST_F(TelaPreContrato, ContratoExistenteNaoEncontradoParaDepoisDoAviso)
{
    entraComo(9003, QStringLiteral("cpdcontratos"), {kCodigoFila, 102031000, 102031001, 102031002});
    const int s = venda(7, QStringLiteral("cdCPF, flPessoaFisica"), QStringLiteral("'11144477735', true"));
    auto v = revisao(s);
    testsupport::MessageRecorder msgs;
    // Counted after the sale and the review exist, so a difference at the end can come only from
    // opening the contract window.
    const int antes = conta(QStringLiteral("select count(*) from tbgPessoa"));
    // No contract has the number 99999. The window is still returned after the warning, but it is
    // not in alteration and is not tied to the sale, its idVenda staying 0.
    QPointer<TfrmCadastroDeContrato> c = cpd::AbreContratoDaVenda(328, *v, 7, 99999);
    ASSERT_TRUE(c);
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Contrato de PROMOÇÃO(PEA) E/OU RENOVAÇÃO não encontrado!")));
    EXPECT_NE(c->OP, TfrmCadastroDeContrato::TOperacao::a);
    EXPECT_EQ(c->idVenda, 0);
    // No holder was created for a contract that is not there.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgPessoa")), antes);
    c->close();
}

// The contract window of a new sale takes the contract type of the sale's type (not the list's first
// entry) and the address typed in the sale: its registered street by postal code or by name in the city,
// with number, complement and reference point. A street not registered is named to the user, who then
// chooses it in the street picker.
TEST_F(TelaPreContrato, ContratoNovoComOTipoEOEnderecoDaVenda)
{
    entraComo(9003, QStringLiteral("cpdcontratos"), {kCodigoFila, 102031000, 102031001, 102031002, 102011000});
    // Two streets share a name but differ in neighbourhood and postal code, so the name alone
    // cannot decide between 11 and 12. Sale type 1 is pointed at contract type 2 so that a window
    // merely taking the first entry would be noticed. The streets have no conflict clause, so keys
    // 11 to 13 must be free.
    sql(QString::fromUtf8(R"(
insert into cntTipoContrato (idTipo, dsTipo) values (2, 'PESSOA JURÍDICA'), (4, 'TRANSFERÊNCIA') on conflict do nothing;
update comTipoVenda set idTipoContrato = 2 where idTipoVenda = 1;
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1), (2, 'Aldeota', 1)
    on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value
    values (11, 'Rua das Flores', '60000-123', 1), (12, 'Rua das Flores', '60150-000', 2), (13, 'Avenida Beira Mar', '60165-121', 2);
)"));
    struct Caso { const char *rua, *cep, *bairro, *cidade; int esperado; };
    // In the first case 60150000 matches the stored 60150-000 despite the missing hyphen, giving
    // 12. In the second the name fits 11 and 12, and Aldeota leaves 12. In the third 60000-999
    // matches no street, so the name leads to 13 even without a neighbourhood. Capitals make no
    // difference to the name.
    const Caso casos[] = {
        {"RUA DAS FLORES", "60150000", "ALDEOTA", "FORTALEZA", 12},   // the postal code decides
        {"Rua das Flores", "", "Aldeota", "Fortaleza", 12},           // no postal code: name, then neighbourhood
        {"AVENIDA BEIRA MAR", "60000-999", "", "FORTALEZA", 13},      // an unknown postal code: the name in the city
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.rua);
        // The four texts go in through a single arg call, which fills %1 to %4 in one pass.
        const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica, dsEndereco, nnNumero, cdCEP, nmBairro, nmCidade, dsComplemento,"
                                              " dsPontoRef"),
                            QStringLiteral("'52998224725', true, '%1', '25', '%2', '%3', '%4', 'APTO 3', 'ESQUINA'")
                                .arg(QString::fromUtf8(k.rua), QString::fromUtf8(k.cep), QString::fromUtf8(k.bairro),
                                     QString::fromUtf8(k.cidade)));
        auto v = revisao(s);
        testsupport::MessageRecorder msgs;
        QPointer<TfrmCadastroDeContrato> c = cpd::AbreContratoDaVenda(328, *v, 5, 0);
        ASSERT_TRUE(c);
        EXPECT_EQ(ui::CbbChave(c->Campos->CmbTipo), 2);
        EXPECT_EQ(c->idLogradouroReside, k.esperado);
        // The sale has one address, and it fills both the residence and the Cobra fields.
        EXPECT_EQ(c->idLogradouroCobra, k.esperado);
        EXPECT_EQ(ui::CbbChave(c->Campos->cmbLogradouroReside), k.esperado);
        EXPECT_EQ(c->Campos->EdtNnReside->text(), QStringLiteral("25"));
        EXPECT_EQ(c->Campos->EdtDsComplementoReside->text(), QStringLiteral("APTO 3"));
        EXPECT_EQ(c->Campos->edtPontoRefReside->text(), QStringLiteral("ESQUINA"));
        EXPECT_EQ(c->Campos->EdtNnCobra->text(), QStringLiteral("25"));
        // Other messages are allowed here; one that mentions the sale's address would mean the
        // street was not found.
        for (const QString &m : msgs.texts())
            EXPECT_FALSE(m.contains(QStringLiteral("endereço da venda"))) << m.toStdString();
        c->close();
    }

    // A street the registry does not have: the user is told what was typed and picks the street.
    const int s = venda(5, QStringLiteral("cdCPF, flPessoaFisica, dsEndereco, nnNumero, nmBairro, nmCidade"),
                        QStringLiteral("'52998224725', true, 'TRAVESSA NOVA', '7', 'CENTRO', 'FORTALEZA'"));
    auto v = revisao(s);
    testsupport::MessageRecorder msgs;
    QPointer<TfrmCadastroDeContrato> c = cpd::AbreContratoDaVenda(328, *v, 5, 0);
    ASSERT_TRUE(c);
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("O endereço da venda não foi encontrado no cadastro de logradouros:\r"
                                                     "TRAVESSA NOVA, 7 - CENTRO - FORTALEZA\r"
                                                     "Escolha o logradouro na página Endereços antes de gravar o contrato.")))
        << msgs.texts().join('|').toStdString();
    // Key 0 means no street is chosen yet, but the typed number is already in place and must
    // outlast the later choice.
    EXPECT_EQ(c->idLogradouroReside, 0);
    EXPECT_EQ(c->Campos->EdtNnReside->text(), QStringLiteral("7"));
    // The picker's action is set up before the click that opens it, because the lines after that
    // click already expect the choice to be made.
    testsupport::NoSeletor<TfrmCadLogradouro>([](TfrmCadLogradouro *p) {
        p->cmbLocalizaPor->setCurrentIndex(0);
        p->EdtTextoLocaliza->setText(QStringLiteral("Avenida Beira"));
        p->BtnLocaliza->click();
        // The text is the beginning of one registered street, number 13. A failed ASSERT leaves
        // just this lambda, before OK is pressed, and the test body goes on.
        ASSERT_EQ(p->QRY.recordCount(), 1);
        p->dbg->setCurrentIndex(p->dbg->model()->index(0, 0));
        p->btnOK->click();
    });
    c->Campos->BtnLogradouroReside->click();
    EXPECT_EQ(c->idLogradouroReside, 13);
    // Choosing the residence street fills the Cobra street too, without a second pick.
    EXPECT_EQ(c->idLogradouroCobra, 13);
    EXPECT_EQ(c->Campos->EdtNnReside->text(), QStringLiteral("7"));
    c->close();
}

} // namespace
