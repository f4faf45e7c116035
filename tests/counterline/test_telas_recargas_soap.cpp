// The SOAP, form-post and manual launch screens through their widgets, against the local peers.
#include "PeerRedeTrel.h"

#include "core/Local.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/util/IniFile.h"
#include "counterline/telas/frmCadRecargas.h"
#include "counterline/telas/frmDialogosRecarga.h"
#include "counterline/telas/frmRecargaRedetrel.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using redetrelteste::kNs;
using redetrelteste::PeerRedeTrel;
using redetrelteste::soap;

// Drives the network, form-post and manual launch windows with clicks and key events, and checks
// messages, peer requests and rows. SetUp seeds branch 1 with the codes and passwords of both
// services, two on-line operators whose values share area code 88, and an ini file that leads to
// the peer. Replies are registered before the click that needs them, under the operation's name
// for SOAP and under a number for the form. A hook answers the dialogs with resposta and notes
// which were opened. The row holding the day's access token is left out of SetUp, because one test
// needs it to be absent.
class TelasRedeTrel : public testsupport::DbTest {
protected:
    // The base SetUp must run first to provide the database. The operator ids 1 and 4 are forced
    // because the regional values below refer to them by number.
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
        sql("update tbgFilial set cdOrigemRT = 'ORIG', cdEstabelecimentoRT = 'EST1', nmLojaRV = 'LOJA1', nmLoginRV = 'login1'"
            " where idFilial = 1; insert into tbgFilialSegredo (idFilial, cdSenhaRT, cdSenhaRV) values (1, 'senha-rt', 'senha-rv')");
        sql("insert into anOperadora (idOPeradora, nmOPeradora, flOnline) overriding system value values (1, 'OI', true), (4, 'CLARO', true)");
        sql("insert into anRegionalVO (idOPeradora, cdRegional, nmRegional, vlRecarga) values (1, '11', 'OI NE', 15.00), (4, '41', 'CL', 20)");
        // Both regional values are linked to area code 88, so the area alone does not single out a
        // value; the operator filter has to narrow the list.
        sql("insert into anDDDRegionalVO (idRegionalVO, cdDDD) select idRegionalVO, '88' from anRegionalVO");
        // These rows turn reply codes into text. A confirmation with return code 0 and status 2 is
        // therefore shown as "Confirmada" and "Efetivada", one per line.
        sql("insert into anOcorrenciaRedeTrel values ('CONFIRMACAO', 0, 'Confirmada'), ('STATUS_CONFIRMACAO', 2, 'Efetivada')");
        // The minimum equals the value of one OI top-up, so a single sale of 15 reaches it and
        // brings up the extra message.
        sql("insert into cntParametro (nmParametro, vlReal) values ('ONDRELA - Valor Minimo para gerar boleto', 15)");
        sql("insert into cardOperadora (nmOperadora, flRecarga) values ('OI', true)");
        Local->Ini = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("Config.ini")));
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("Url"), peer.urlSoap());
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("Namespace"), kNs);
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("HostHttp"), QStringLiteral("127.0.0.1"));
        // The three codes are the Tags of the three windows under test, so one login can open each
        // of them.
        usuario = entraComo(801, QStringLiteral("CAIXA"), {107051016, 107050002, 106040041});
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
        Local->idFilialUsuario = 1;
        DefineExibidorModal([this](QDialog *d) {
            // The same dialog class serves two links, checking a status and printing a receipt.
            // Its objectName is equal in both cases, so the button's caption is recorded too, as
            // in "frmStatusRecargas:Verifica Status".
            if (auto *s = qobject_cast<TfrmStatusRecargas *>(d))
                dialogos << d->objectName() + QLatin1Char(':') + s->btnAcao->text();
            else
                dialogos << d->objectName();
            return resposta;
        });
    }
    void TearDown() override
    {
        // The hook refers to this fixture and is dropped before the fixture goes away. This also
        // clears the hooks that single tests install over it.
        DefineExibidorModal({});
        DbTest::TearDown();
    }
    // A key pressed in one of the window's controls.
    static void tecla(QWidget *w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The event is delivered directly and synchronously, so its effects can be checked on the
        // next line and real keyboard focus is not needed for delivery.
        QKeyEvent k(QEvent::KeyPress, key, m);
        QApplication::sendEvent(w, &k);
    }
    // The token is dated with the database's current time, which counts as today's, so the sale
    // window uses it without asking the network for a new one.
    void maquina() { sql("insert into anMaquinaRedetrel (idFilial, cdMAC, cdToken, cdTerminalRT, dtConsulta)"
                         " values (1, 'AA-BB', 'TOK-HOJE', 'T1', localtimestamp)"); }
    testsupport::MessageRecorder msgs;
    PeerRedeTrel peer;
    QTemporaryDir dir;
    int usuario = 0;
    QStringList dialogos;
    int resposta = mrOk;
};

// Without a machine row there is no daily token to find. The error part of the message is blank,
// nothing has been sent, and the window is no longer visible after show().
TEST_F(TelasRedeTrel, SemMaquinaNadaEnviadoEFecha)
{
    TfrmRecargaRedetrel f;
    EXPECT_EQ(Tag(&f), 107051016);
    f.show();
    EXPECT_EQ(msgs.last(), QStringLiteral("Chave de Acesso Diário Não Pode Ser Encontrado!\nERRO : \nTela Será Fechada!"));
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(TelasRedeTrel, VendaPelaJanelaVoltaAEntrada)
{
    sql("insert into anMaquinaRedetrel (idFilial, cdMAC, cdToken, cdTerminalRT, dtConsulta)"
        " values (1, 'AA-BB', 'TOK-HOJE', 'T1', localtimestamp)");
    TfrmRecargaRedetrel f;
    f.show();
    ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(peer.pedidos().isEmpty()) << "today's token reused";
    // The two entries are the seeded on-line operators; unlike the area and value lists, this one
    // has no placeholder.
    EXPECT_EQ(f.cbbOperadora->count(), 2);
    EXPECT_EQ(f.cbbArea->itemText(0), QStringLiteral("--DDD--"));

    // Each case gets one step further than the one before, which fixes the order of the checks:
    // area, empty number, prefix 9, value. In the last case area and number are good, and the
    // value is what is left to complain about.
    const struct {
        int area;
        const char *numero;
        const char *msg;
    } casos[] = {{0, "999999999", "Informe o DDD"},
                 {1, "", "Informe o telefone da Recarga!"},
                 {1, "899999999", "O número deve Se Iniciar com o Prefixo 9!"},
                 {1, "999999999", "Informe o Valor da Recarga!"}};
    for (const auto &c : casos) {
        f.cbbArea->setCurrentIndex(c.area);
        f.edtNumero->setText(QString::fromLatin1(c.numero));
        f.btnRecarga->click();
        // The expected text is decoded as UTF-8 because it has accented letters; read as Latin-1,
        // as the digits are, the comparison would fail.
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.msg)) << c.numero;
    }
    EXPECT_TRUE(dialogos.isEmpty());

    // The area, then the OI logo: the OI values of that area code.
    f.cbbArea->setCurrentIndex(1);
    // Of the two values linked to 88, the OI filter leaves the one of 15, so the list holds the
    // placeholder and that entry.
    f.lblFiltroOI->click();
    EXPECT_EQ(f.cbbOperadora->currentText(), QStringLiteral("OI"));
    ASSERT_EQ(f.cbbValor->count(), 2);
    EXPECT_EQ(f.cbbValor->itemText(1), QStringLiteral("15.00 - OI"));
    f.cbbValor->setCurrentIndex(1);
    f.edtNumero->setText(QStringLiteral("999999999"));
    // The authorization answers for the same sale: phone 88999999999, regional code 11 as seeded
    // for OI, and valorFace 1500, which is 15.00 in cents. A second call, the confirmation, has to
    // follow before the sale is complete.
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                  soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                       QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>1</statusRecarga><nsuHost>77</nsuHost>"
                                      "<numeroTelefone>88999999999</numeroTelefone><codigoRegional>11</codigoRegional>"
                                      "<valorFace>1500</valorFace><dataAutorizacao>2026-12-14T08:00:00</dataAutorizacao>"
                                      "<mensagemOperadora>ok</mensagemOperadora>")));
    // The status goes from 1 in the authorization to 2 here, and it is this second reply that
    // supplies both lines of the message checked below.
    peer.responde(QStringLiteral("confirmarTransacaoTerminal"),
                  soap(QStringLiteral("confirmarTransacaoTerminal"),
                       QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>2</statusRecarga>")));
    msgs.clear();
    f.btnRecarga->click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("frmConfirmaRecarga")});
    // value(0) gives an empty string if no message was shown, so a failed sale ends in a readable
    // mismatch instead of an index out of range.
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Confirmada\nEfetivada"));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("INFORMAÇÃO"))) << "the minimum reached";
    // The area code and the nine typed digits come from two separate controls and are stored as
    // one masked number, (88)99999-9999.
    EXPECT_EQ(ownerValue("select nnFonePIN || '|' || vlLancamento from cardLancamento").toString(),
              QStringLiteral("(88)99999-9999|15.00"));
    EXPECT_EQ(f.cbbArea->currentIndex(), 0);
    // Going back to the first area also empties the value list down to its placeholder, so a value
    // of the former area cannot stay selected. The day's total for OI remains on screen.
    EXPECT_EQ(f.cbbValor->count(), 1);
    EXPECT_EQ(f.lblOI->text(), QStringLiteral("R$ 15,00"));
}

// Covers the form-post window up to the point of sending. The refusals are expected before the
// confirmation dialog, so the configured address does not have to answer.
TEST_F(TelasRedeTrel, FormularioRecusaPrefixo)
{
    // The product is inserted for each operator, OI and TIM, with the operator's id in its code to
    // tell them apart. The TIM filter must then leave one product beside the placeholder.
    sql("insert into cardOperadora (nmOperadora, flRecarga) values ('TIM', true);"
        " insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto) select idOperadora, 'P' || idOperadora, 'R$ 15', 15 from cardOperadora;"
        " insert into cntParametro (nmParametro, vlTexto) values ('URL SISTEMA RECARGA', 'http://127.0.0.1:1/x')");
    TfrmCadRecargas f;
    EXPECT_EQ(Tag(&f), 107050002);
    f.show();
    ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
    // The password comes from cdSenhaRV in tbgFilialSegredo, not from the branch row that holds
    // the shop name and login.
    EXPECT_EQ(f.SenhaR, QStringLiteral("senha-rv"));
    f.lblFiltroTim->click();
    EXPECT_EQ(f.cbbOperadora->currentText(), QStringLiteral("TIM"));
    ASSERT_EQ(f.cbbValor->count(), 2);
    f.edtNumero->setText(QStringLiteral("8499"));
    // The exit handler is called directly because setText does not move the focus, so nothing
    // would trigger it. Four digits are too few for a phone.
    f.edtNumeroExit();
    EXPECT_EQ(msgs.last(), QStringLiteral("Número Incompleto!"));
    f.cbbValor->setCurrentIndex(1);
    // The literals join to 84388811234: full length, but the first digit after area code 84 is 3.
    // A value is already selected, so neither length nor value can be the reason for the refusal.
    f.edtNumero->setText(QStringLiteral("8438881" "1234"));
    f.btnRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O número deve Se Iniciar com o Prefixo 9!"));
    EXPECT_TRUE(dialogos.isEmpty());
}

// Sells the last chip in stock through the manual window, then tries once more with none left.
TEST_F(TelasRedeTrel, LancamentoDeChipAteZerar)
{
    // One item is stocked with quantity 1, and operator 6 is off-line and tied to that item at
    // price 10. This makes it a stock sale, unlike the on-line operators from SetUp.
    sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (12, 'SAÍDA');"
        " insert into estItem (nmItem) values ('CHIP'); insert into estLocal (nmLocal, idFilial) values ('CHIPS', 1);"
        " insert into estItemLocal (idItem, idLocal, qtEstoque) select i.idItem, l.idLocal, 1 from estItem i, estLocal l;"
        " insert into anOperadora (idOPeradora, nmOPeradora, flOnline, idItem, vlItem) overriding system value"
        "   select 6, 'CHIP TIM', false, idItem, 10 from estItem");
    // The user is linked to the stock location as well; SetUp gave this login no location.
    sql(QStringLiteral("insert into estUsuarioLocal (idUsuario, idLocal) select %1, idLocal from estLocal").arg(usuario));
    // The server date is taken from the database, so "tomorrow" and "today" below are measured by
    // the clock that also stamps the rows.
    Local->dtServidor = ownerValue("select localtimestamp").toDateTime();
    TfrmRecargaLancamento f;
    EXPECT_EQ(Tag(&f), 106040041);
    f.show();
    ASSERT_EQ(f.cbbOperadora->count(), 1) << "the on-line operators are not offered to this branch";
    // The price is filled in from the operator's vlItem and locked, so the user cannot alter it.
    EXPECT_EQ(f.edtvlRecarga->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(f.edtvlRecarga->isReadOnly());
    f.edtDataRecarga->setText(Local->dtServidor.date().addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    f.btnEfetuarRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data da Venda Não pode Ser Maior que a Data Atual!"));

    f.edtDataRecarga->setText(Local->dtServidor.date().toString(QStringLiteral("dd/MM/yyyy")));
    // The date refusal is cleared away so that positions 0 and 1 below belong to this sale.
    msgs.clear();
    f.btnEfetuarRecarga->click();
    ASSERT_GE(msgs.texts().size(), 2) << msgs.texts().join('|').toStdString();
    // The order matters: the stock warning comes first, then the question about another launch.
    // The assert on the size keeps at(0) and at(1) within range.
    EXPECT_TRUE(msgs.texts().at(0).startsWith(QStringLiteral("Seu Estoque de CHIP Chegou a ZERO!")));
    EXPECT_EQ(msgs.texts().at(1), QStringLiteral("Lançamento Registrado com sucesso. Deseja efetuar uma nova?"));
    EXPECT_EQ(ownerValue("select qtEstoque::integer from estItemLocal").toInt(), 0);
    // The second attempt finds 1 - 1 = 0 units and is refused with the current quantity. The row
    // count staying at 1 proves that nothing was recorded for it.
    f.btnEfetuarRecarga->click();
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("A Qtd. Atual é de: 0"))) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 1);
}

// Follows one top-up from the network's list to its cancellation, checking that both the list line
// and the local row go away.
TEST_F(TelasRedeTrel, ListaDaRedeCancelaALinha)
{
    // cdNsuLote equals the nsuHost in the peer's list, which links the two. The number 5000000000
    // is above the 32-bit limit of 2147483647, so it also shows that the link survives values that
    // do not fit an int.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, nnFonePIN, cdNsuLote) values (localtimestamp, 15, %1, 1, 'OI', false,"
                       " '(88)99999-9999', '5000000000')").arg(usuario));
    TfrmConsultaRecargasRT f;
    // The dialog is opened by itself here instead of from the sale window, so the test fills in
    // the codes and the token before showing it.
    f.CodOriRT = QStringLiteral("ORIG");
    f.SenhaRT = QStringLiteral("senha-rt");
    f.Tok = QStringLiteral("TOK");
    f.show();
    EXPECT_EQ(f.edtLancamento->text(), ownerValue("select to_char(current_date, 'DD/MM/YYYY')").toString());
    EXPECT_EQ(f.cbbStatus->currentText(), QStringLiteral("PENDENTES"));
    // Cancelling is disabled while the list is empty. Opening the dialog only prepares today's
    // date and the pending filter; the query waits for the button.
    EXPECT_FALSE(f.btnCancelar->isEnabled());
    EXPECT_EQ(f.lvLsvRecargas->topLevelItemCount(), 0);
    EXPECT_TRUE(peer.pedidos().isEmpty());

    // The reply is built so that each column needs a conversion: regional code 11 becomes OI, 1500
    // cents become R$ 15,00, and 14:33:12.5-03:00 is shown as 14:33, without seconds or offset.
    peer.responde(QStringLiteral("consultarRecargas"),
                  soap(QStringLiteral("consultarRecargas"),
                       QStringLiteral("<codigoRetorno>00</codigoRetorno><recargas><Recarga><status>Pendente</status>"
                                      "<nsuHost>5000000000</nsuHost><numeroTelefone>88999999999</numeroTelefone>"
                                      "<codigoRegional>11</codigoRegional><valorFace>1500</valorFace>"
                                      "<dataAutorizacao>2019-05-10T14:33:12.5-03:00</dataAutorizacao></Recarga></recargas>")));
    f.edtLancamento->setText(QStringLiteral("10/05/2019"));
    f.btnAtualiza->click();
    EXPECT_TRUE(f.btnCancelar->isEnabled());
    ASSERT_EQ(f.lvLsvRecargas->topLevelItemCount(), 1);
    const QTreeWidgetItem *it = f.lvLsvRecargas->topLevelItem(0);
    EXPECT_EQ(it->text(0), QStringLiteral("OI"));
    EXPECT_EQ(it->text(1), QStringLiteral("R$ 15,00"));
    EXPECT_EQ(it->text(2), QStringLiteral("(88) 999999999"));
    EXPECT_EQ(it->text(3), QStringLiteral("10/05/2019 14:33"));

    // A filled list enables the button but selects nothing, so the first click can only ask for a
    // selection and the line is still there afterwards.
    f.btnCancelar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione a Recarga na qual deseja Cancelar!"));
    f.lvLsvRecargas->setCurrentItem(f.lvLsvRecargas->topLevelItem(0));
    peer.responde(QStringLiteral("cancelarRecarga"),
                  soap(QStringLiteral("cancelarRecarga"), QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>3</statusRecarga>")));
    f.btnCancelar->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("SUCESSO\n")));
    EXPECT_EQ(f.lvLsvRecargas->topLevelItemCount(), 0);
    // The local sale is deleted, not marked as cancelled, so the table is empty.
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 0);

    // An invalid day sends nothing.
    const int antes = peer.pedidos().size();
    // The date has the right shape but does not exist in the calendar. It must be refused before
    // the request, hence the comparison with the count taken above.
    f.edtLancamento->setText(QStringLiteral("31/02/2019"));
    f.btnAtualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de Lançamento digitada é inválida!"));
    EXPECT_EQ(peer.pedidos().size(), antes);
}

TEST_F(TelasRedeTrel, SemEstabelecimentoAntesDeSemFilial)
{
    // The branch's access to the network is checked first: a login without a branch gets that message too.
    const QString semAcesso = QStringLiteral("A Tela de Recargas Será Fechada Logo Após Clicar em OK!\n"
                                             "A Filial Vinculado ao seu Login Não possui Acesso ao Sistema da REDETREL!\n"
                                             "Entre em Contato com a Tavoro Negócio e Informe a Mensagem Acima");
    // The token row is present, so a missing token cannot be what closes the window in these
    // cases.
    maquina();
    // The three cases are a login without a branch, a branch without an establishment code, and
    // both together. They must give the same message, which is why the access check has to come
    // before the branch check.
    const struct {
        int filial;
        const char *estabelecimento;
    } casos[] = {{0, "EST1"}, {1, nullptr}, {0, nullptr}};
    for (const auto &c : casos) {
        // A missing code has to reach SQL as the bare word null; in quotes it would be stored as
        // text and count as a code.
        sql(QStringLiteral("update tbgFilial set cdEstabelecimentoRT = %1 where idFilial = 1")
                .arg(c.estabelecimento ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.estabelecimento)) : QStringLiteral("null")));
        Local->idFilialUsuario = c.filial;
        msgs.clear();
        TfrmRecargaRedetrel f;
        f.show();
        // The joined texts must equal the message exactly, so a second message, such as one about
        // the missing branch, would make this fail.
        EXPECT_EQ(msgs.texts().join(QLatin1Char('|')).toStdString(), semAcesso.toStdString()) << c.filial;
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(peer.pedidos().isEmpty());
}

TEST_F(TelasRedeTrel, TeclasCtrlAbremOsLinks)
{
    maquina();
    // Cancel keeps each link from going beyond its dialog, so the test sees which dialog opens
    // without a query being sent.
    resposta = mrCancel;
    {
        // The inner block destroys the first window before the form-post window is created, so the
        // two never share the screen.
        TfrmRecargaRedetrel f;
        f.show();
        ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
        tecla(f.cbbOperadora, Qt::Key_1);
        EXPECT_TRUE(dialogos.isEmpty()) << "without Ctrl the digit is typed";
        tecla(f.cbbOperadora, Qt::Key_1, Qt::ControlModifier);
        tecla(f.edtNumero, Qt::Key_2, Qt::ControlModifier);
        // Digits from the numeric keypad arrive with KeypadModifier added. The shortcut must look
        // for Ctrl within the modifiers; a comparison with Ctrl alone would miss this key.
        tecla(f.cbbValor, Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(dialogos, (QStringList{QStringLiteral("frmStatusRecargas:Verifica Status"),
                                         QStringLiteral("frmStatusRecargas:Imprimir Comprovante"),
                                         QStringLiteral("frmConsultaRecargasRT")}));
        tecla(f.cbbOperadora, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(peer.pedidos().isEmpty()) << "the dialogs answered Cancel: no status query, no list";

    dialogos.clear();
    // The address is required for the form-post window to stay open, though no request goes out to
    // it here.
    sql("insert into cntParametro (nmParametro, vlTexto) values ('URL SISTEMA RECARGA', 'http://127.0.0.1:1/x')");
    TfrmCadRecargas c;
    c.show();
    ASSERT_TRUE(c.isVisible()) << msgs.texts().join('|').toStdString();
    // The keys go to different controls and from both digit rows in turn, so a shortcut tied to a
    // single field would be noticed. This window has a fourth link, to the day's sales.
    tecla(c.cbbOperadora, Qt::Key_1, Qt::ControlModifier);
    tecla(c.cbbOperadora, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    tecla(c.cbbValor, Qt::Key_3, Qt::ControlModifier);
    tecla(c.edtNumero, Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("frmStatusRecargas:Verifica Status"),
                                     QStringLiteral("frmStatusRecargas:Imprimir Comprovante"),
                                     QStringLiteral("frmRecargasPendentes"), QStringLiteral("frmrecargaRV")}));
    tecla(c.edtNumero, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(peer.pedidos().isEmpty());
}

// Sells a PIN product twice, once leaving the result dialog by Print and once by Back, with the
// same reply from the peer.
TEST_F(TelasRedeTrel, FormularioPinMostraORegistroEImprime)
{
    sql("insert into cardOperadora (nmOperadora, flPIN) values ('GOOGLE', true);"
        " insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto, flPIN)"
        " select idOperadora, 'GP30', 'Google 30', 30, true from cardOperadora where flPIN");
    sql(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values ('URL SISTEMA RECARGA', '%1')").arg(peer.urlForm()));
    QStringList aceita{QStringLiteral("<codigoTransacao>1</codigoTransacao>"), QString(), QString(),
                       QStringLiteral("<cod_online>RV100</cod_online>")};
    for (int i = 0; i < 5; ++i)
        aceita << QString();
    aceita << QStringLiteral("<pin>1234-5678</pin>") << QStringLiteral("<lote>L1</lote>") << QStringLiteral("<serie>S1</serie>")
           << QStringLiteral("<mensagem>PIN ok</mensagem>") << QStringLiteral("<nsu>N1</nsu>");

    // The PIN dialog's Print shows the receipt; Back shows nothing more.
    for (const bool imprime : {true, false}) {
        TfrmCadRecargas f;
        f.show();
        ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
        f.cbbOperadora->setFocus();
        // End moves to the last operator, GOOGLE. Choosing it from the keyboard must switch the
        // form too: a PIN needs the state of use and no phone number.
        tecla(f.cbbOperadora, Qt::Key_End);
        ASSERT_EQ(f.cbbOperadora->currentText(), QStringLiteral("GOOGLE"));
        EXPECT_TRUE(f.cbbEstadoP->isVisible());
        EXPECT_FALSE(f.edtNumero->isVisible());
        f.cbbValor->setCurrentIndex(1);
        f.btnRecarga->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Informe O Estado de Utilização!"));
        f.cbbEstadoP->setCurrentIndex(f.cbbEstadoP->findText(QStringLiteral("RN")));

        peer.responde(QStringLiteral("3"), aceita.join(QLatin1Char('\n')).toUtf8());
        peer.responde(QStringLiteral("7"), "<codigoTransacao>9</codigoTransacao>");
        QStringList registro, confirma;
        // This hook writes to variables of the current pass, so it is installed anew in each one
        // and replaces the one from SetUp.
        DefineExibidorModal([&](QDialog *d) {
            if (auto *c = qobject_cast<TfrmConfirmaRecarga *>(d)) {
                // The confirmation dialog reuses its labels: for a PIN the phone's place shows the
                // chosen state, with "Estado:" as the caption.
                confirma << c->lblInfor->text() << c->lblFone->text();
                return int(mrOk);
            }
            auto *r = qobject_cast<TfrmRegistroPIN *>(d);
            if (!r)
                return int(mrCancel);
            // The labels are read before a button is clicked. The dialog is not run modally;
            // clicking its button sets the result, which is then handed back as the user's answer.
            registro << r->lblOPe->text() << r->lblValor->text() << r->lblPin->text() << r->lblLote->text();
            (imprime ? r->btnImprimir : r->btnVoltar)->click();
            return d->result();
        });
        QString previa;
        // Print opens a modal preview that would block the click on btnRecarga. A timer keeps
        // firing inside the preview's event loop, notes the class name and closes it, so it must
        // be started before that click.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                previa = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        vigia.start(10);
        msgs.clear();
        f.btnRecarga->click();
        EXPECT_EQ(confirma, (QStringList{QStringLiteral("Estado:"), QStringLiteral("RN")}));
        EXPECT_EQ(registro, (QStringList{QStringLiteral("GOOGLE"), QStringLiteral("R$ 30,00"), QStringLiteral("1234-5678"),
                                         QStringLiteral("L1/S1")}));
        EXPECT_TRUE(msgs.texts().contains(QStringLiteral("MENSAGEM!\nRECARGA EFETUADA COM SUCESSO!")))
            << msgs.texts().join('|').toStdString();
        // An empty name on the Back pass means that no modal window appeared while the timer was
        // running.
        EXPECT_EQ(previa, imprime ? QStringLiteral("report::ReportPreview") : QString());
        EXPECT_EQ(f.cbbEstadoP->currentIndex(), 0) << "the entry state again";
    }
    EXPECT_EQ(peer.formDe(QStringLiteral("3")).value(0).value(QStringLiteral("uf_terminal")), QStringLiteral("RN"));
    // One row per pass gives 2. The PIN takes the phone's column, lot and series are joined as
    // L1/S1, and neither sale is left waiting for confirmation.
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento where flPIN and nnFonePIN = '1234-5678'"
                         " and cdNsuLote = 'L1/S1' and not flAguardaConfirmacao").toInt(),
              2);
}

// The provider lists three sales: one of the user's branch, one recorded by another branch and one
// without a local row. The last two must stand out and stay out of the totals.
TEST_F(TelasRedeTrel, VendasDoDiaDeOutraFilialEmVermelho)
{
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (2, 'OUTRA')");
    // cdRV is what ties a provider sale to a local one. RV1 belongs to branch 1, RV2 to branch 2,
    // and RV3 is left without a row on purpose of the third case.
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, cdRV) values (localtimestamp, 15, %1, 1, 'TIM', false, 'RV1'),"
                       " (localtimestamp, 20, %1, 2, 'TIM', false, 'RV2')").arg(usuario));
    // Seven filler lines come before the first sale, and each sale then takes eight lines, one of
    // them blank, in the same order.
    QStringList r(7, QStringLiteral("<x/>"));
    for (const auto &v : {std::pair{"RV1", "15.00"}, std::pair{"RV2", "20.00"}, std::pair{"RV3", "12.50"}})
        r << QStringLiteral("<venda>") << QStringLiteral("<codigo>%1</codigo>").arg(QString::fromLatin1(v.first))
          << QStringLiteral("<operadora>TIM</operadora>") << QStringLiteral("<nsu>1</nsu>")
          << QStringLiteral("<valor>%1</valor>").arg(QString::fromLatin1(v.second)) << QString()
          << QStringLiteral("<ddd>84</ddd>") << QStringLiteral("<fone>999990000</fone>");
    peer.responde(QStringLiteral("15"), r.join(QLatin1Char('\n')).toUtf8());
    TfrmrecargaRV d;
    d.nmLoja = QStringLiteral("LOJA1");
    d.nmLogim = QStringLiteral("login1");
    d.cdSenha = QStringLiteral("senha-rv");
    d.URL = peer.urlForm();
    d.show();
    ASSERT_EQ(d.lstVendas->topLevelItemCount(), 3) << msgs.texts().join('|').toStdString();
    // The palette's text colour stands in for cells that have no colour of their own.
    const QColor normal = d.lstVendas->palette().color(QPalette::Text);
    const struct {
        const char *codigo, *filial;
        bool vermelha;
    } linhas[] = {{"RV1", "MATRIZ", false}, {"RV2", "OUTRA", true}, {"RV3", "NÃO IDENTIFICADA", true}};
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem *it = d.lstVendas->topLevelItem(i);
        EXPECT_EQ(it->text(0), QString::fromLatin1(linhas[i].codigo));
        EXPECT_EQ(it->text(6), QString::fromUtf8(linhas[i].filial));
        // The whole row is checked, so a line with only its branch name in red would fail.
        for (int c = 0; c < d.lstVendas->columnCount(); ++c) {
            const QBrush b = it->foreground(c);
            // A cell whose colour was not set returns a brush of style NoBrush, and its color()
            // says nothing about what is drawn, so the palette colour is used instead.
            const QColor cor = b.style() == Qt::NoBrush ? normal : b.color();
            EXPECT_EQ(cor == QColor(Qt::red), linhas[i].vermelha) << linhas[i].codigo << " column " << c;
        }
    }
    // Just RV1 is counted: 1 top-up and R$ 15,00, although the three listed sales add up to 47,50.
    EXPECT_EQ(d.lblQtd->text(), QStringLiteral("Total de Recargas : 1"));
    EXPECT_EQ(d.lblTotal->text(), QStringLiteral("Valor Total de Recargas: R$ 15,00"));
}
