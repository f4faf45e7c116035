// The pre-contract form through its widgets: the list on opening, a sale included and saved, the checks'
// refusals, the holder loaded from the registry, and concluding.
#include "tests/sales/FixtureVenda.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "sales/telas/frmCadPreContrato.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using testsupport::MessageRecorder;
using namespace venda;

// Takes the pre-contract form from opening to conclusion as a user would, and checks both the
// screen and the stored rows. digitaVenda() types a complete new sale but does not save it, so
// each test can spoil a field or save at once. Choosers and the postal code lookup are function
// members of the form, which the tests replace with fixed answers before the button or exit
// handler that calls them. Widget values set by code are followed by an explicit call of the
// matching handler where the test depends on it.
class PreContratoTela : public testsupport::FixtureVenda {
protected:
    void SetUp() override
    {
        FixtureVenda::SetUp();
        // Nothing below can work if the base set-up failed, and its fatal assertion has only ended
        // its own function.
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosDaTela());
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");   // the sales' branch
    }
    // A new sale typed on the form as a user would, up to the save.
    void digitaVenda(TfrmCadPreContrato &f)
    {
        // Including comes first because it opens the new sale. Type and branch are then positioned
        // and their change handlers called, before the seller and the holder's data.
        f.tbtInclui->click();
        ui::PosicionaCbb(f.cbTipoVenda, 114);
        f.cbTipoVendaChange();
        ui::PosicionaCbb(f.cbFilial, 1);
        f.cbFilialChange();
        // Replaces the employee chooser and has to be in place before the button is clicked. The
        // key 50 returned here is the one later expected in the saved sale.
        f.EscolheFuncionario = [](bool) {
            return QVariantMap{{QStringLiteral("idFuncionario"), 50}, {QStringLiteral("nmFuncionario"), QStringLiteral("VENDEDOR UM")},
                               {QStringLiteral("idCargo"), 3}};
        };
        f.btnFuncionario->click();
        f.medtCPF->setText(QStringLiteral("11144477735"));
        f.edtNome->setText(QStringLiteral("JOSE PEREIRA"));
        f.edtRG->setText(QStringLiteral("1234567"));
        f.medtDtNascimento->setText(QStringLiteral("17/05/1980"));
        f.medtCelular->setText(QStringLiteral("85999998888"));
        f.medtTelefone->setText(QStringLiteral("8533334444"));
        f.edtEndereco->setText(QStringLiteral("RUA DAS FLORES"));
        f.edtNumero->setText(QStringLiteral("10"));
        f.edtBairro->setText(QStringLiteral("CENTRO"));
        f.edtCidade->setText(QStringLiteral("RUSSAS"));
    }
};

TEST_F(PreContratoTela, AbreComAs25UltimasVendas)
{
    // Row g is registered g hours ago, so contract 5001 is the newest of the 30 and must be the
    // first shown. With 25 rows listed, 5026 to 5030 are the ones left out.
    sql("insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 5000 + g, 114, 1, 'CLIENTE ' || g, lpad(g::text, 11, '0'), 9001, localtimestamp - g * interval '1 hour'"
        "   from generate_series(1, 30) g");
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    ASSERT_TRUE(f.QRY.active());
    EXPECT_EQ(f.QRY.recordCount(), 25);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("cdContrato")).asInteger(), 5001);
    EXPECT_EQ(f.pgcDados->count(), 7);
    EXPECT_EQ(f.pgcDados->tabText(6), QStringLiteral("Anexos"));
}

TEST_F(PreContratoTela, BuscaPorNomeTrazMaisUmaPaginaAoRolar)
{
    // The numbers are padded to three digits so that order by name is also order by number;
    // unpadded, "CLIENTE 10" would come before "CLIENTE 2".
    sql("insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, cdCPF, idUsuarioCadastro, dtRegistro)"
        " select 5000 + g, 114, 1, 'CLIENTE ' || lpad(g::text, 3, '0'), lpad(g::text, 11, '0'), 9001, localtimestamp"
        "   from generate_series(1, 230) g");
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    f.cmbLocalizaPor->setCurrentIndex(lpNomeCliente);
    // Typed in small letters while the names are in capitals, so the search must ignore case.
    f.EdtTextoLocaliza->setText(QStringLiteral("cliente"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), PaginaBuscaVenda);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmCliente")).asString(), QStringLiteral("CLIENTE 001"));
    // The text typed after the search does not change what the next pages read.
    f.EdtTextoLocaliza->setText(QStringLiteral("outra coisa"));
    // Record numbers start at 0, so record 40 is CLIENTE 041. Query and grid are both moved there,
    // and the row must still be current after more rows are read.
    f.QRY.setRecNo(40);
    f.dbg->selectRow(40);
    // The grid's end-of-rows signal is emitted directly, which asks for the next page without
    // depending on scrolling or on the window's height.
    emit f.dbg->fimDasLinhas();
    ASSERT_EQ(f.QRY.recordCount(), 2 * PaginaBuscaVenda);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmCliente")).asString(), QStringLiteral("CLIENTE 041")) << "the current row stays";
    emit f.dbg->fimDasLinhas();
    // The third page brings only what is left of the 230, which tells the form that the search is
    // exhausted.
    EXPECT_EQ(f.QRY.recordCount(), 230);
    emit f.dbg->fimDasLinhas();   // the last page was not full: nothing more to read
    EXPECT_EQ(f.QRY.recordCount(), 230);
    f.QRY.last();
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmCliente")).asString(), QStringLiteral("CLIENTE 230"));
}

TEST_F(PreContratoTela, IncluiEGravaPelosCampos)
{
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    digitaVenda(f);
    EXPECT_EQ(f.edtEnderecoCobra->text(), QStringLiteral("RUA DAS FLORES"));   // the billing copy follows
    EXPECT_EQ(f.edtCdContrato->text(), QStringLiteral("0"));
    // A missing holder's RG stops the save on the holder's page.
    f.edtRG->clear();
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! O RG é obrigatório!"));
    // The form turns to the tab with the missing field, and the count below shows that no row was
    // written before the check.
    EXPECT_EQ(f.pgcDados->currentIndex(), 1);
    EXPECT_EQ(conta("select count(*) from comVenda"), 0);

    f.edtRG->setText(QStringLiteral("1234567"));
    msgs.clear();
    f.tbtGrava->click();
    // Fatal, because the next step takes the sale's key from a query that expects exactly one row.
    ASSERT_EQ(conta("select count(*) from comVenda"), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("INCLUIR OS SERVIÇOS DO PRÉ-CONTRATO.")));
    const VendaGravada g = LeVenda(conta("select idVenda from comVenda"));
    // The number shown changes from 0 to the one given on saving, without the sale being opened
    // again.
    EXPECT_EQ(f.edtCdContrato->text().toInt(), g.dados.cdContrato);
    EXPECT_GT(g.dados.cdContrato, 0);
    EXPECT_EQ(g.dados.idFuncionario, 50);
    // Only the residence city was typed, so this value reached the database through the billing
    // copy.
    EXPECT_EQ(g.dados.nmCidadeCobra, QStringLiteral("RUSSAS"));
    EXPECT_EQ(historicos(g.dados.cdContrato, historico::Cadastro), 1);
    // A first save leads on to the services, as its message asks.
    EXPECT_EQ(f.pgcDados->currentWidget(), f.tsServicos);

    // Concluding files the request once; the button stays disabled.
    f.pgcDados->setCurrentWidget(f.tsAnexos);
    ASSERT_TRUE(f.btnConcluiCadastro->isEnabled());
    f.btnConcluiCadastro->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Cadastro de pré-contrato concluído!\rSolicitação Enviada ao CPD!"));
    // One click gives one request, and the disabled button keeps a second from being filed from
    // here.
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 1);
    EXPECT_FALSE(f.btnConcluiCadastro->isEnabled());
}

TEST_F(PreContratoTela, TitularDoCadastroDePessoas)
{
    // Person 710 has a date of death and 711 is alive without a contract, while 701 comes from the
    // fixture. Sale type 140 is given its own key, which "overriding system value" permits on an
    // identity column, so that a later change of type can be noticed.
    sql(R"(
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica, cdTelefones) values
    (710, 'FALECIDO DA SILVA', '11144477735', true, '8533330000'),
    (711, 'SEM CONTRATO SOUZA', '39053344705', true, '8533331111');
insert into tbgPessoaFisica (idPessoa, cdCPF, dtFalecimento, cdRG) values (710, '11144477735', '2020-01-01', '999'),
    (711, '39053344705', null, '777');
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, flExigeContrato, idOperacaoCPD)
    overriding system value values (140, 'RENOVACAO', 1, true, true, 7);
)");
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    f.tbtInclui->click();
    ui::PosicionaCbb(f.cbTipoVenda, 140);
    f.cbTipoVendaChange();
    // A deceased person loads nothing.
    f.edtNome->setText(QStringLiteral("ANTERIOR"));
    f.RetornaPessoa(710);
    EXPECT_EQ(msgs.last(), QStringLiteral("A Pessoa escolhida encontra-se falecida! Defina outro titular para o contrato"));
    EXPECT_EQ(f.edtNome->text(), QStringLiteral("ANTERIOR"));
    EXPECT_EQ(f.lblTelefoneAntigo->text(), QStringLiteral("Telefone antigo:"));
    // A person with a contract keeps the type and shows the number.
    f.RetornaPessoa(701);
    EXPECT_EQ(f.edtCdContrato->text(), QStringLiteral("1001"));
    EXPECT_EQ(ui::CbbChaveEscolhida(f.cbTipoVenda), 140);
    // Without contract the type becomes 114 and the number 0; the old phones show below.
    f.EscolhePessoa = [](const QString &, bool) { return 711; };
    f.medtCPF->setText(QStringLiteral("39053344705"));
    f.medtCPFExit();
    EXPECT_EQ(f.edtNome->text(), QStringLiteral("SEM CONTRATO SOUZA"));
    EXPECT_EQ(ui::CbbChaveEscolhida(f.cbTipoVenda), 114);
    EXPECT_EQ(f.edtCdContrato->text(), QStringLiteral("0"));
    EXPECT_EQ(f.lblTelefoneAntigo->text(), QStringLiteral("Telefone antigo: 8533331111"));
}

TEST_F(PreContratoTela, CEPPreencheEnderecoECobranca)
{
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    f.show();
    f.tbtInclui->click();
    // Replaces the postal code lookup. It knows one code only and returns false for others without
    // touching the three output texts.
    f.ConsultaCEP = [](const QString &cep, QString &rua, QString &bairro, QString &cidade) {
        if (cep != QStringLiteral("62900-000"))
            return false;
        rua = QStringLiteral("RUA PRINCIPAL");
        bairro = QStringLiteral("CENTRO");
        cidade = QStringLiteral("RUSSAS");
        return true;
    };
    // Unknown: only the billing postal code follows.
    f.edtCEP->setText(QStringLiteral("00000-000"));
    // The exit handler does the lookup and the copying, so it is called after the code has been
    // set.
    f.edtCEPExit();
    EXPECT_EQ(f.edtCEPCobra->text(), QStringLiteral("00000-000"));
    EXPECT_EQ(f.edtEndereco->text(), QString());
    // Known: street, neighbourhood and city, with their billing copies.
    f.edtCEP->setText(QStringLiteral("62900-000"));
    f.edtCEPExit();
    EXPECT_EQ(f.edtEndereco->text(), QStringLiteral("RUA PRINCIPAL"));
    EXPECT_EQ(f.edtBairroCobra->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(f.edtCidadeCobra->text(), QStringLiteral("RUSSAS"));
    EXPECT_EQ(f.edtCEPCobra->text(), QStringLiteral("62900-000"));
}

// On a 1366×768 screen every field, button and list of every page of the form, the member, billing and
// file pages of a saved sale included, lies inside the window and inside its page.
TEST_F(PreContratoTela, CabeEmTela1366x768)
{
    MessageRecorder msgs;
    TfrmCadPreContrato f;
    // Sized before it is shown; the events are then processed so that the layouts have placed
    // every control before anything is measured.
    f.resize(1366, 768);
    f.show();
    QApplication::processEvents();
    // A layout whose minimum size is larger than the screen would push the window beyond the
    // requested size. The check is fatal because all later measurements assume this size.
    ASSERT_EQ(f.size(), QSize(1366, 768)) << "the window fits the screen";
    const QRect tela(0, 0, 1366, 768);
    // Measures the controls of one page in the form's coordinates. The page must be the current
    // one, since controls on a hidden page are skipped as not visible.
    auto confere = [&](QWidget *pagina, const QString &nome) {
        const QRect area(pagina->mapTo(&f, QPoint(0, 0)), pagina->size());
        for (QWidget *w : pagina->findChildren<QWidget *>()) {
            // Only controls a user operates are measured; tool buttons and check boxes count as
            // buttons, while labels and frames are passed over.
            if (!(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                  || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)))
                continue;
            // Controls inside other controls (a combo's own edit, a list's header) go with their owner.
            if (!w->isVisibleTo(&f) || qobject_cast<QComboBox *>(w->parentWidget()) || w->parentWidget()->inherits("QTabBar")
                || qobject_cast<QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
                continue;
            // Both rectangles start from the form's corner, so they can be compared. A button at x
            // = 1300 that is 80 wide would end at 1380, beyond 1366, and fail.
            const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
            EXPECT_TRUE(tela.contains(r) && area.contains(r))
                << nome.toStdString() << " / " << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                << r.width() << "x" << r.height();
            // A control can lie inside its page and still be flattened by the layout, which the
            // test of position alone would miss.
            EXPECT_GT(r.height(), 8) << nome.toStdString() << " / " << w->objectName().toStdString() << " squeezed";
        }
    };
    confere(f.tbsLista, QStringLiteral("Lista"));
    // The sale is saved first because some pages are of use only once it exists; the list was
    // measured before the form left it.
    digitaVenda(f);
    f.tbtGrava->click();
    ASSERT_EQ(conta("select count(*) from comVenda"), 1) << msgs.last().toStdString();
    int paginas = 0;
    for (int i = 0; i < f.pgcDados->count(); ++i) {
        if (!f.pgcDados->isTabVisible(i))
            continue;
        // The tab is selected and its events processed before measuring, because a page not yet
        // shown may not have been laid out.
        f.pgcDados->setCurrentIndex(i);
        QApplication::processEvents();
        confere(f.pgcDados->widget(i), f.pgcDados->tabText(i));
        ++paginas;
    }
    // Guards against a loop that passes because nearly all tabs were hidden: at least 6 of the
    // form's 7 must have been measured.
    EXPECT_GE(paginas, 6);
}
