// The top-up screens through their widgets: the sale window against the provider peer, its refusals,
// the branch settings and the branch registry's write-only passwords.
#include "PeerRV.h"

#include "cashdesk/telas/frmBaixaUnificada.h"
#include "core/Telas.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/Tag.h"
#include "core/util/IniFile.h"
#include "counterline/telas/frmAtualizaValoresRVHub.h"
#include "counterline/telas/frmCadRecargasRvHub.h"
#include "counterline/telas/frmDefineFilialRV.h"
#include "counterline/telas/frmDefineLancamentoRecarga.h"
#include "counterline/telas/frmDialogosRecarga.h"
#include "registries/filiais/DadosRecargaFilial.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using recargasteste::PeerRV;
using recargasteste::um;

// Drives the top-up windows through their buttons and fields, then checks the recorded messages,
// the requests that reached the local peer and the database rows. SetUp leaves a state in which a
// sale can succeed: branch 1 has credentials, there is one operator with one product, and the ini
// file points at the peer. Tests then change the branch, the login or the peer's script for their
// own case. Modal dialogs are answered by a hook that notes the objectName and returns resposta,
// so a test picks the answer by setting that field before the click.
class TelasRecargas : public testsupport::DbTest {
protected:
    // The base SetUp comes first because the statements below need its database. The peer is
    // asserted before its address goes into the ini file; a fatal failure here makes GoogleTest
    // skip the test body, so a dead peer is not mistaken for a refused sale.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(peer.iniciado()) << peer.log().toStdString();
        // The ids are forced with overriding system value because the tests name branches 1, 2 and
        // 3 directly in SQL and in Local->idFilialUsuario.
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA'), (3, 'NOVA')");
        // The credentials are split over two tables: client_id sits on the branch row,
        // client_secret in tbgFilialSegredo. Branches 2 and 3 get neither, which makes them the
        // undefined branches of the later tests.
        sql("update tbgFilial set flPermiteRecarga = true, client_id = 'cli-matriz' where idFilial = 1;"
            " insert into tbgFilialSegredo (idFilial, client_secret) values (1, 'segredo-matriz')");
        sql("insert into cardOperadora (nmOperadora, flRecarga) values ('OI', true)");
        sql("insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto) select idOperadora, 'OI20', 'OI 20', 20 from cardOperadora");
        sql("insert into cntParametro (nmParametro, vlTexto) values ('Chave Filiação RV Hub', 'AFIL-9')");
        // The minimum is far above the 20 of the single product, so a sale here stays below it and
        // VendaPelaJanela can expect exactly one message.
        sql("insert into cntParametro (nmParametro, vlReal) values ('ONDRELA - Valor Minimo para gerar boleto', 1000)");
        Local->Ini = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("Config.ini")));
        Local->Ini->WriteString(QStringLiteral("RecargasRV"), QStringLiteral("UrlAutorizacao"), peer.base());
        // The API address carries the /v1 prefix and the authorization address does not, which
        // matches the scripted paths /oauth2/token and /v1/cellphone-topups/transactions.
        Local->Ini->WriteString(QStringLiteral("RecargasRV"), QStringLiteral("UrlApi"), peer.base() + QStringLiteral("/v1"));
        Local->Ini->WriteString(QStringLiteral("RecargasRV"), QStringLiteral("CertificadoCA"), peer.ca());
        Local->Ini->WriteString(QStringLiteral("RecargasRV"), QStringLiteral("PastaLog"), dir.filePath(QStringLiteral("log")));
        usuario = entraComo(601, QStringLiteral("CAIXA"), {114000035});
        // The branch is set twice, on the user's row and in Local->idFilialUsuario. A test that
        // switches branch or login has to change both to keep them in step.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
        Local->idFilialUsuario = 1;
        // resposta is read when a dialog opens, not when the hook is installed, so a test can
        // change the answer halfway through without installing the hook again.
        DefineExibidorModal([this](QDialog *d) {
            dialogos << d->objectName();
            return resposta;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture dies; left in place,
        // a dialog opened by a later test would call into a destroyed object.
        DefineExibidorModal({});
        DbTest::TearDown();
    }
    testsupport::MessageRecorder msgs;
    PeerRV peer;
    QTemporaryDir dir;
    int usuario = 0;
    QStringList dialogos;
    int resposta = mrOk;
};

// Takes one window through refusal, sale and cancellation in turn, so it also shows that the
// window can be used again after each outcome.
TEST_F(TelasRecargas, VendaPelaJanela)
{
    TfrmCadRecargasRvHub f;
    EXPECT_EQ(Tag(&f), 114000035);
    f.show();
    // LoginR is filled while the window opens, from the branch's client_id. Without it the rest of
    // the test means nothing, hence the assert, which prints the window's messages as the reason.
    ASSERT_FALSE(f.LoginR.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(f.ChaveFiliacao, QStringLiteral("AFIL-9"));
    ASSERT_EQ(f.cbbOperadora->currentText(), QStringLiteral("OI"));
    // Two entries are the placeholder at index 0 and the seeded OI 20 at index 1, so
    // setCurrentIndex(1) below picks the 20 product.
    ASSERT_EQ(f.cbbValor->count(), 2);
    EXPECT_EQ(f.cbbValor->itemText(0), QStringLiteral("-- VALOR DA RECARGA --"));

    // No value, then a number that does not start with 9.
    f.btnRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Valor da Recarga!"));
    f.cbbValor->setCurrentIndex(1);
    // The joined literals give 85899990000: after the area code 85 the number starts with 8, so
    // the prefix rule refuses it although its length is right.
    f.edtNumero->setText(QStringLiteral("85" "89999" "0000"));
    f.btnRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O número deve Se Iniciar com o Prefixo 9!"));
    // Both refusals come before the confirmation dialog, so the hook has recorded nothing yet.
    EXPECT_TRUE(dialogos.isEmpty());

    // A sale takes three calls: the token, the transaction, and its capture. The id tx-9 returned
    // by the second call is part of the third path, so the script is followed to the end only if
    // the window carries the id forward.
    peer.roteiro(QJsonObject{{QStringLiteral("/oauth2/token"), um(200, QJsonObject{{"access_token", "T"}})},
                             {QStringLiteral("/v1/cellphone-topups/transactions"),
                              um(200, QJsonObject{{"id", "tx-9"}, {"authorization_code", "A9"}, {"nsu", "N9"}})},
                             {QStringLiteral("/v1/cellphone-topups/transactions/tx-9/capture"),
                              um(200, QJsonObject{{"authorization_code", "A9"}})}});
    f.edtNumero->setText(QStringLiteral("85" "99999" "0000"));
    // The field applies its mask to text set by code as well: 85999990000 becomes (85)99999-0000.
    // An empty field therefore reads "()-", as the check after the sale shows.
    EXPECT_EQ(f.edtNumero->text(), QStringLiteral("(85)99999-0000"));
    msgs.clear();
    f.btnRecarga->click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("frmConfirmaRecarga")});
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Recarga realizada com sucesso!")});
    EXPECT_EQ(f.lblOI->text(), QStringLiteral("R$ 20,00"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("R$ 20,00"));
    // The authorization code and the phone are joined into one value, A9 followed by the number.
    // The phone is stored with its mask, not as bare digits.
    EXPECT_EQ(ownerValue("select cdCompraRVHub || nnFonePIN from cardLancamento").toString(), QStringLiteral("A9(85)99999-0000"));
    // Back to the opening state.
    EXPECT_EQ(f.cbbValor->currentIndex(), 0);
    EXPECT_EQ(f.edtNumero->text(), QStringLiteral("()-"));

    // Cancelling the confirmation sends nothing.
    resposta = mrCancel;
    f.cbbValor->setCurrentIndex(1);
    f.edtNumero->setText(QStringLiteral("85" "99999" "1111"));
    // The sale above has already sent requests, so the empty list expected below counts from this
    // new script onwards. The script holds no replies because the cancelled sale must stop before
    // the first call.
    peer.roteiro(QJsonObject{});
    f.btnRecarga->click();
    EXPECT_TRUE(peer.pedidos().isEmpty());
}

TEST_F(TelasRecargas, FilialSemCredencialFecha)
{
    // Branch 2 has no client_id and no secret. The window must report this when shown and leave
    // LoginR empty; the message is compared by its beginning only.
    Local->idFilialUsuario = 2;
    sql(QStringLiteral("update segUsuario set idFilial = 2 where idPessoa = %1").arg(usuario));
    TfrmCadRecargasRvHub f;
    f.show();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                                                      "As Recargas Serão Feitas Agora pelo")));
    EXPECT_TRUE(f.LoginR.isEmpty());
}

// Credentials are passed from a defined branch to an undefined one and taken away again, then the
// any-operator permission is moved between two lists. Both screens work on the same branch rows,
// so the second part depends on the state the first leaves.
TEST_F(TelasRecargas, DefinicaoDasFiliais)
{
    entraComo(602, QStringLiteral("ADMRV"), {109000006, 109000023});
    TfrmDefineFilialRV f;
    f.show();
    ASSERT_EQ(f.cbbFilialNaoDefinida->count(), 3);   // the placeholder, NOVA, OUTRA
    EXPECT_EQ(f.cbbFilialNaoDefinida->itemText(0), QStringLiteral("-- ESCOLHA UMA FILIAL"));
    // With nothing chosen, the receiving branch is asked for first. Once it is chosen, the same
    // button asks for the branch that passes its data, which fixes the order of the two checks.
    f.btnAtualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha A Filial Que Irá Receber os Dados!"));
    // Entries are located by text, so the test does not depend on the order in which the combo
    // lists the branches.
    f.cbbFilialNaoDefinida->setCurrentIndex(f.cbbFilialNaoDefinida->findText(QStringLiteral("NOVA")));
    f.btnAtualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha A Filial Que Irá Passar os Dados!"));
    f.cbbFilialDefinida->setCurrentIndex(f.cbbFilialDefinida->findText(QStringLiteral("MATRIZ")));
    f.btnAtualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Filial Liberada com Sucesso!"));
    EXPECT_EQ(ownerValue("select client_secret from tbgFilialSegredo where idFilial = 3").toString(), QStringLiteral("segredo-matriz"));
    // The combos are refreshed after the release without reopening the window: NOVA leaves the
    // undefined list and can be picked for removal.
    EXPECT_EQ(f.cbbFilialNaoDefinida->findText(QStringLiteral("NOVA")), -1);
    EXPECT_GE(f.cbbFilialRemover->findText(QStringLiteral("NOVA")), 0);

    f.cbbFilialRemover->setCurrentIndex(f.cbbFilialRemover->findText(QStringLiteral("NOVA")));
    f.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Filial Removida com Sucesso!"));
    // Removal empties the two columns but keeps the row in tbgFilialSegredo. Had the row been
    // deleted, the join would return nothing and toBool() would give false.
    EXPECT_TRUE(ownerValue("select client_id is null and client_secret is null from tbgFilial join tbgFilialSegredo using (idFilial)"
                         " where idFilial = 3").toBool());

    // Any-operator permission: a deactivated branch is never offered, but is listed once defined.
    sql("update tbgFilial set flDesativado = true, flPermiteLancamentoRecarga = true where idFilial = 2");
    TfrmDefineLancamentoRecarga l;
    l.show();
    // Branches 1 and 3 are available; branch 2 already has the permission, so it starts on the
    // defined side in spite of being deactivated.
    EXPECT_EQ(l.lstDisponivel->count(), 2);
    EXPECT_EQ(l.lstDefinidas->count(), 1);
    msgs.clear();
    l.btnAdiciona->click();   // nothing marked: nothing changes, nothing shown
    EXPECT_TRUE(msgs.messages.isEmpty());
    l.lstDisponivel->item(0)->setCheckState(Qt::Checked);
    l.btnAdiciona->click();
    // One marked branch moves across, so the defined list goes from 1 to 2. Marking both and
    // removing them then empties it.
    EXPECT_EQ(l.lstDefinidas->count(), 2);
    for (int i = 0; i < l.lstDefinidas->count(); ++i)
        l.lstDefinidas->item(i)->setCheckState(Qt::Checked);
    l.btnRemove->click();
    EXPECT_EQ(l.lstDefinidas->count(), 0);
    EXPECT_EQ(l.lstDisponivel->count(), 3 - 1);   // the deactivated branch stays out
}

// Saves the same record twice through DadosRecargaFilial to show how a new, an empty and a removed
// password are told apart.
TEST_F(TelasRecargas, SenhasDaFilialSoSaoGravadas)
{
    entraComo(603, QStringLiteral("CADFILIAL"), {102015000, 102015002});
    TDadosRecargaFilial d;
    d.nmLojaRV = QStringLiteral("LOJA 1");
    d.novaSenhaRV = QStringLiteral("senha-rv");
    d.novaSenhaRT = QStringLiteral("senha-rt");
    DadosRecargaFilial::Grava(1, d);
    TDadosRecargaFilial lido = DadosRecargaFilial::Carrega(1);
    EXPECT_EQ(lido.nmLojaRV, QStringLiteral("LOJA 1"));
    // The presence of the password is checked through a flag, since this login may not select the
    // column, as the end of the test shows.
    EXPECT_TRUE(lido.temSenhaRV);
    // An empty password keeps the stored one; removal leaves null.
    d.novaSenhaRV.clear();
    // novaSenhaRT still holds senha-rt from the first save, so this also shows that the removal
    // flag wins over a new password in the same record.
    d.apagaSenhaRT = true;
    DadosRecargaFilial::Grava(1, d);
    // coalesce is needed because joining a null with || makes the whole result null; with it, a
    // removed password shows up as the word nula.
    EXPECT_EQ(ownerValue("select cdSenhaRV || '|' || coalesce(cdSenhaRT, 'nula') from tbgFilialSegredo where idFilial = 1").toString(),
              QStringLiteral("senha-rv|nula"));
    // The group reads neither password.
    EXPECT_THROW(Local->Volte(QStringLiteral("select cdSenhaRV from tbgFilialSegredo"), QStringLiteral("cdSenhaRV")), std::exception);
    EXPECT_THROW(Local->Volte(QStringLiteral("select cdSenhaRT from tbgFilialSegredo"), QStringLiteral("cdSenhaRT")), std::exception);
}

TEST_F(TelasRecargas, AtualizacaoDoCatalogoPerguntaNoMesmoDia)
{
    // The catalogue branch is a parameter; its credentials are read only with the screen's code.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('RECARGAS RV - Filial do Catálogo', 1)");
    entraComo(604, QStringLiteral("CATALOGO"), {109000005});
    // The date of the last update is set to today, which is the condition that makes the button
    // ask before it updates.
    sql("update cardOperadora set dtConsulta = current_date");
    // The peer offers one operator and one product with amount 1500. The amount is in cents: it is
    // expected as 15.00 in vlProduto.
    peer.roteiro(QJsonObject{{QStringLiteral("/oauth2/token"), um(200, QJsonObject{{"access_token", "T"}})},
                             {QStringLiteral("/v1/portfolio/providers"), um(200, QJsonArray{QJsonObject{{"provider", "VIVO"}, {"kind", "cellphone"}}})},
                             {QStringLiteral("/v1/portfolio"), um(200, QJsonArray{QJsonObject{{"product_id", "V15"}, {"name", "Vivo 15"}, {"amount", 1500}}})}});
    TfrmAtualizaValoresRVHub f;
    f.show();
    ASSERT_TRUE(f.btnAtualizar->isVisible()) << msgs.texts().join('|').toStdString();
    // The answer is queued before the click, because the question is asked and answered inside it.
    msgs.answers << mrNo;
    f.btnAtualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Já foi atualizado hoje a lista de Produtos. Deseja Atualizar novamente?"));
    // Answering No stops ahead of the token request, so the peer sees nothing and the OI operator
    // stays in place.
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_EQ(ownerValue("select string_agg(nmOperadora, ',') from cardOperadora").toString(), QStringLiteral("OI"));
    msgs.answers << mrYes;
    f.btnAtualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Lista de Produtos RVHub Atualizados!"));
    // After Yes, the join yields VIVO alone: OI with its OI20 product is no longer part of the
    // catalogue. With a single row, string_agg needs no ordering.
    EXPECT_EQ(ownerValue("select string_agg(nmOperadora || ':' || cdProduto || ':' || vlProduto, ',') from cardOperadora"
                         " join cardProdutos using (idOperadora)").toString(),
              QStringLiteral("VIVO:V15:15.00"));
}

// F7 on the cash desk's settlement screen opens the sale window over it, marked as opened from there.
TEST_F(TelasRecargas, F7DaBaixaAbreAsRecargas)
{
    // The login carries a second code, 114000035, which is the sale window's own Tag. SetUp tied
    // only user 601 to a branch, so this user gets one in the next statement.
    entraComo(605, QStringLiteral("CAIXA2"), {103010000, 114000035});
    sql("update segUsuario set idFilial = 1 where idPessoa = 605");
    Local->idFilialUsuario = 1;
    cashdesk::TfrmBaixaUnificada baixa;
    baixa.show();
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    // The key goes to the bar code field rather than to the window, so the shortcut has to work
    // while that field has the focus.
    QApplication::sendEvent(baixa.edtCdBarras, &f7);
    // findChild succeeds only if the sale window was created with the settlement window as its
    // QObject ancestor; isWindow() below then checks that it is still a top-level window, not a
    // panel inside it.
    auto *rv = baixa.findChild<TfrmCadRecargasRvHub *>();
    ASSERT_TRUE(rv) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(rv->flTelaDeBaixa);
    EXPECT_TRUE(rv->isVisible());
    EXPECT_TRUE(rv->isWindow());
    EXPECT_EQ(rv->LoginR, QStringLiteral("cli-matriz"));
    rv->close();
}

// Ctrl+3 (pending top-ups) and Ctrl+4 (the day's sales) without the provider's addresses: the message names
// the setting and nothing is sent to the provider.
TEST_F(TelasRecargas, PendentesEVendasSemEnderecoDoProvedor)
{
    Local->Ini->EraseSection(QStringLiteral("RecargasRV"));
    // Unlike the hook from SetUp, this one shows the dialog before answering, so the code that
    // runs on showing gets its chance to report the missing setting.
    DefineExibidorModal([this](QDialog *d) {
        dialogos << d->objectName();
        d->show();
        return mrCancel;
    });
    TfrmCadRecargasRvHub f;
    f.show();
    const qsizetype antes = peer.pedidos().size();
    for (const Qt::Key tecla : {Qt::Key_3, Qt::Key_4}) {
        SCOPED_TRACE(tecla);
        // Clearing the messages per key ties the text checked below to this key; otherwise the
        // second pass could succeed on the message left by the first.
        msgs.clear();
        QKeyEvent ctrl(QEvent::KeyPress, tecla, Qt::ControlModifier);
        QApplication::sendEvent(&f, &ctrl);
        EXPECT_EQ(msgs.last(), QStringLiteral("O provedor de recargas RV não está configurado: preencha UrlAutorizacao em "
                                              "[RecargasRV] no Config.ini."));
    }
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("frmStatusRecargaPendentesRvHub"), QStringLiteral("frmRecargasVendasRVHub")}));
    // The count is compared with the one taken after the window opened, so the check covers just
    // the two shortcuts.
    EXPECT_EQ(peer.pedidos().size(), antes);
}
