#include "tests/admin/AdminFixture.h"
#include "tests/support/MessageRecorder.h"
#include "admin/ListaMarcavel.h"
#include "admin/frmCadParametro.h"
#include "admin/frmCadUsuario.h"
#include "admin/frmIncluirFilialUsuario.h"
#include "core/frmEscolherItens.h"
#include "admin/frmCadUsuarioVevev.h"
#include "admin/frmParametrosGerais.h"
#include "core/Tag.h"
#include "core/frmCad_SP.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>

class Telas_ : public AdminTest {};

TEST_F(Telas_, ScreensAreRegisteredWithTheirCodes)
{
    for (const char *c : {"TfrmParametrosGerais", "TfrmCadParametro", "TfrmCadUsuario", "TfrmCadVevev", "TfrmCadOperacao",
                          "TfrmOperacoesDosGrupos", "TfrmCadUsuarioVevev", "TfrmCadTipoMovimentoVevev",
                          "TfrmCadTipoItemVevev"})
        EXPECT_TRUE(Telas::existe(QString::fromLatin1(c))) << c;
    std::unique_ptr<QWidget> p(Telas::cria("TfrmCadParametro"));
    EXPECT_EQ(Tag(p.get()), 106010000);
    EXPECT_EQ(Tag(p->findChild<QWidget *>("tbtInclui")), 104030001);
    std::unique_ptr<QWidget> u(Telas::cria("TfrmCadUsuario"));
    EXPECT_EQ(Tag(u.get()), 0);
    EXPECT_EQ(Tag(u->findChild<QWidget *>("btnRemoverFilial")), 109000229);
}

TEST_F(Telas_, SavedMessageOnlyAfterEveryWrite)
{
    testsupport::MessageRecorder msgs;
    TfrmParametrosGerais frm;
    frm.show();
    frm.PGC->setCurrentIndex(2);
    EXPECT_EQ(frm.CmbEspecieDocCAIXA->currentText(), QStringLiteral("DS  - Duplicata de Serviço"));
    EXPECT_EQ(frm.CmbCarteira->currentText(), QStringLiteral("RG"));
    EXPECT_EQ(frm.CmbAceite->currentIndex(), -1);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"Selecione o Aceite."});
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 0);

    msgs.clear();
    frm.CmbAceite->setCurrentIndex(1);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"Parâmetros gravados."});
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 13);

    // Fees: the protest days are checked before anything is written.
    msgs.clear();
    frm.PGCBoleto->setCurrentIndex(1);
    EXPECT_EQ(frm.EdtQtdDiasProtesto->value(), 2);
    frm.EdtQtdDiasProtesto->setValue(91);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"A quantidade de dias para Protesto deve ser de 2 a 90 dias"});
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 13);
    frm.close();
}

TEST_F(Telas_, UsersOfAGroupSaveAndReapplyPermissionsOnClose)
{
    testsupport::MessageRecorder msgs;
    sql("insert into segOperacaoVevev values (1, 1)");
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    Telas::setAreaMdi(area);
    auto *menu = new QPushButton(&principal);
    SetTag(menu, 105013000);
    Local->SelecionaOperacoes();
    Local->DesabilitaOperacoes(&principal);
    ASSERT_FALSE(menu->isEnabled());

    auto *frm = new TfrmCadUsuarioVevev;
    frm->show();
    ASSERT_GT(frm->LsvVevev->Linhas(), 0);
    EXPECT_EQ(frm->LsvVevev->currentItem()->text(0), QStringLiteral("BLOQUEIO"));
    frm->LsvVevev->setCurrentItem(frm->LsvVevev->topLevelItem(1));   // CAIXAS
    frm->ChbSomenteSelecionados->setChecked(false);
    frm->MontaSubDetalhes(false);
    ASSERT_EQ(frm->lsvDetalhe->Linhas(), 2);
    frm->lsvDetalhe->Marca(0, true);    // ADMIN joins CAIXAS
    frm->lsvDetalhe->Marca(0, false);
    frm->lsvDetalhe->Marca(0, true);
    frm->BtnGravarClick();
    EXPECT_EQ(conta("select count(*) as v from segUsuarioVevev where idVevev = 1"), 1);
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 1);
    frm->close();
    EXPECT_TRUE(Local->TemPermissao(105013000));
    EXPECT_TRUE(menu->isEnabled()) << "the main window got the new grants";
    Telas::setAreaMdi(nullptr);
    delete frm;
}

TEST_F(Telas_, UserScreenKeepsTheLastBranch)
{
    testsupport::MessageRecorder msgs;
    TfrmCadUsuario frm;
    frm.show();
    frm.ChaveID = 2;
    frm.pgcDados->setCurrentIndex(1);
    auto &filiais = frm.Paginas[0];
    ASSERT_EQ(filiais.lsv->Linhas(), 3);
    filiais.lsv->MarcaTodos(true);
    frm.Remover(1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido remover todas as filiais."));
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 3);
    filiais.lsv->Marca(0, false);
    msgs.answers = {mrYes};
    frm.Remover(1);
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 1);
    EXPECT_EQ(filiais.lsv->Linhas(), 1);

    msgs.clear();
    frm.Remover(2);
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista os grupos a serem removidos."));
    frm.close();
}

TEST_F(Telas_, OperationCodeSearchIsExact)
{
    testsupport::MessageRecorder msgs;
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao, idSistema) overriding system value"
        " values (10, 105013, 'Parcial', 1)");
    std::unique_ptr<TfrmCad_SP> frm(static_cast<TfrmCad_SP *>(Telas::cria("TfrmCadOperacao")));
    frm->show();
    frm->cmbLocalizaPor->setCurrentIndex(2);
    frm->EdtTextoLocaliza->setText("105013000");
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->QRY.recordCount(), 1);
    frm->EdtTextoLocaliza->setText("1050a");
    frm->btnLocalizaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O valor digitado não é válido!"));
    EXPECT_EQ(frm->QRY.recordCount(), conta("select count(*) as v from segOperacao")) << "the unfiltered list";
    // A quote in a search text is only text.
    frm->cmbLocalizaPor->setCurrentIndex(0);
    frm->EdtTextoLocaliza->setText("x' or '1'='1");
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->QRY.recordCount(), 0);
    frm->close();
}

TEST_F(Telas_, UserListShowsThirtyAndAlterRefusesAnotherLogin)
{
    testsupport::MessageRecorder msgs;
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100 + g, 'Pessoa ' || g from generate_series(1, 35) g");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) select 100 + g, 'U' || g, 1 from generate_series(1, 35) g");
    TfrmCadUsuario frm;
    frm.show();
    EXPECT_EQ(frm.QRY.recordCount(), 30);
    frm.cmbLocalizaPor->setCurrentIndex(2);   // "Conta do Talvex" searches the login
    frm.EdtTextoLocaliza->setText("bru");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);

    Local->Permissoes << "107051036";
    frm.PGC->setCurrentIndex(1);
    frm.tbtAlteraClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    EXPECT_EQ(frm.EdtNmLogin->text(), QStringLiteral("BRUNA"));
    frm.EdtNmLogin->setText("U7");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Já existe um usuário com o login 'U7'. Não é possível gravar."));
    EXPECT_EQ(frm.GetOp(), TOperacao::u) << "nothing saved, still altering";

    frm.EdtNmLogin->setText("bruna.t");
    frm.tbtGravaClick();
    EXPECT_EQ(valor("select nmLogin as v from segUsuario where idPessoa = 2").toString(), QStringLiteral("BRUNA.T"));
    EXPECT_EQ(ownerValue("select dsSenha as v from segUsuario where idPessoa = 2").toString(), QStringLiteral("Y"))
        << "an untouched password keeps its digest";
    frm.close();
}

TEST_F(Telas_, RawParameterRegistryKeepsWhatWasNotEdited)
{
    testsupport::MessageRecorder msgs;
    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (7, 'Autor do parâmetro');"
        "insert into segUsuario (idPessoa, nmLogin) values (7, 'AUTOR')");
    sql("insert into cntParametro (idParametro, nmParametro, vlReal, vlData, vlBoolean, idUsuario) overriding system value"
        " values (50, 'TESTE - Taxa', 0.0125, '2026-03-10', null, 7)");
    Local->Permissoes << "104030002";
    TfrmCadParametro frm;
    frm.show();
    frm.cmbLocalizaPor->setCurrentIndex(0);
    frm.EdtTextoLocaliza->setText("taxa");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);
    EXPECT_TRUE(frm.QRY.fieldByName("ValorBoolean").isNull());
    frm.PGC->setCurrentIndex(1);
    frm.tbtAlteraClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    EXPECT_EQ(frm.EdtVlData->text(), QStringLiteral("10/03/2026"));
    frm.EdtVlTexto->setText("novo");
    frm.EdtVlData->setText("31/02/2026");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data digitada no campo 'Valor Data' é inválida!"));
    frm.EdtVlData->clear();
    frm.tbtGravaClick();
    EXPECT_EQ(valor("select vlTexto as v from cntParametro where idParametro = 50").toString(), QStringLiteral("novo"));
    EXPECT_DOUBLE_EQ(valor("select vlReal as v from cntParametro where idParametro = 50").toDouble(), 0.0125)
        << "a value shown rounded is written back exactly";
    EXPECT_TRUE(valor("select vlData as v from cntParametro where idParametro = 50").isNull());
    EXPECT_EQ(conta("select idUsuario as v from cntParametro where idParametro = 50"), 7);
    frm.close();
}

TEST_F(Telas_, NewUserThroughTheScreen)
{
    testsupport::MessageRecorder msgs;
    sql("insert into cntParametro (nmParametro, vlInteger) values ('SENHA - Tamanho Minimo', 6),"
        " ('SENHA - Nivel de Complexidade', 2)");
    Local->Permissoes << "107051035" << "107051039";
    TfrmCadUsuario frm;
    frm.show();
    frm.tbtIncluiClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::i);
    QuandoModal([](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherItens *>(w);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->lsvItens->topLevelItemCount(), 1) << "only persons without a user";
        f->lsvItens->setCurrentItem(f->lsvItens->topLevelItem(0));
        f->lsvItens->topLevelItem(0)->setSelected(true);
        f->btnOKClick();
    });
    frm.BtnPessoaClick();
    EXPECT_EQ(frm.EdtNmPessoa->text(), QStringLiteral("Caio Ramos"));
    frm.EdtNmLogin->setText("caio");
    frm.EdtDsSenha->setText("abc");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: A senha deve conter no mínimo 6 caracteres."));
    frm.EdtDsSenha->setText("abc123");

    // The branch chooser: cancelled first, then three branches.
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherItens *>(w)->reject(); });
    frm.tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith("ATENÇÃO! É necessário definir uma ou mais filiais"));
    EXPECT_EQ(conta("select count(*) as v from segUsuario where idPessoa = 3"), 0);
    QuandoModal([](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherItens *>(w);
        for (int i : {0, 1, 3})   // ALFA, BETA, GAMA by name
            f->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
        f->btnOKClick();
    });
    frm.tbtGravaClick();
    EXPECT_EQ(conta("select idFilial as v from segUsuario where idPessoa = 3"), 1);
    EXPECT_EQ(valor("select nmLogin as v from segUsuario where idPessoa = 3").toString(), QStringLiteral("CAIO"));
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 3"), 3);
    EXPECT_EQ(frm.ChaveID, 3);

    // Adding a branch through the dialog offers only the missing ones.
    frm.pgcDados->setCurrentIndex(1);
    ASSERT_EQ(frm.Paginas[0].lsv->Linhas(), 3);
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmIncluirFilialUsuario *>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->clbFilial->count(), 1);
        EXPECT_EQ(d->clbFilial->item(0)->text(), QStringLiteral("DELTA"));
        d->btnIncluirClick();
        EXPECT_TRUE(d->isVisible()) << "nothing checked: the dialog stays";
        d->clbFilial->item(0)->setCheckState(Qt::Checked);
        d->btnIncluirClick();
    });
    frm.Adicionar(1);
    EXPECT_EQ(frm.Paginas[0].lsv->Linhas(), 4);
    frm.close();
}
