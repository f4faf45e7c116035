// The three collection-agency screens through their widgets.
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/util/IniFile.h"
#include "core/util/Validadores.h"
#include "integrations/centercob/Cobranca.h"
#include "integrations/telas/frmCadCobranca.h"
#include "integrations/telas/frmGerarArquivoCENTERCOB.h"
#include "integrations/telas/frmProcessarArquivoCENTERCOB.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <utility>

// Drives the three collection screens the way a user would, by filling widgets and clicking
// buttons, then checks the recorded messages, the widgets, the database rows and the files on
// disk. The fixture loads one test contract and logs a user in before each test. Tests that need a
// collection already stored call gravaCobranca and then refresh the screen. Each test gets its own
// message recorder and temporary folder, so nothing recorded or written in one is seen by the
// next.
class TelasCentercob : public testsupport::DbTest {
protected:
    // The base set-up comes first because sql() needs its database. The key goes into the
    // environment before any screen is built.
    void SetUp() override
    {
        DbTest::SetUp();
        qputenv("QUORVANE_CHAVE_SEGREDOS", "chave-de-teste");
        sql(testsupport::sqlContratoDeTeste());
        entraComo(952, QStringLiteral("telas"), {106060009, 119010000, 119020000});
    }
    // The environment belongs to the whole process, so the key is removed here or it would carry
    // over into later tests.
    void TearDown() override
    {
        qunsetenv("QUORVANE_CHAVE_SEGREDOS");
        DbTest::TearDown();
    }
    // One collection of the test contract, as the registry writes it.
    void gravaCobranca()
    {
        // The amount is given in cents: 4990 is 49.90, the same value the first test types into
        // the screen as 49.9.
        centercob::TCobranca c;
        c.idContrato = 9001;
        c.vlParcela = util::Dinheiro::centavos(4990);
        c.dtVencimentoPrimeira = QStringLiteral("10/04/2024");
        c.cdCEP = QStringLiteral("74000000");
        c.dtFaturamento = QStringLiteral("01/03/2024");
        c.dtVencimento = QStringLiteral("20/03/2024");
        c.nnCliente = QStringLiteral("123456");
        TAcao::Executa([&](TAcao &a) { centercob::GravaCobranca(a, c, QString()); });
    }
    // last() keeps returning an old message until a new one arrives, so tests call clear() before
    // a step whose message, or silence, matters.
    testsupport::MessageRecorder msgs;
    // The folder and everything in it are deleted when the fixture is destroyed at the end of the
    // test.
    QTemporaryDir tmp;
};

TEST_F(TelasCentercob, CadastroChecaGravaEMostraOHistorico)
{
    TfrmCadCobranca tela;
    tela.show();
    tela.tbtInclui->click();
    ASSERT_EQ(tela.GetOp(), TOperacao::i);
    // Nothing is filled in yet, so this click shows which check comes first.
    tela.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O valor da parcela é inválido.")) << "the value before any date";
    tela.edtValorParcela->setValor(49.9);
    tela.edtVencimentoPrimeira->setText(QStringLiteral("10/04/2024"));
    tela.edtCEP->setText(QStringLiteral("74000000"));
    tela.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de leitura é inválida."));
    // A refused save leaves the screen in insert mode, so the user can correct the fields and
    // click again.
    EXPECT_EQ(tela.GetOp(), TOperacao::i);

    // At bank 30 leaving the agency writes its check digit.
    tela.cmbTipoCobranca->setCurrentIndex(2);
    // The bank is found by its code, not by its position, so reordering the list does not break
    // the test.
    tela.cmbBanco->setCurrentIndex(tela.cmbBanco->findData(30));
    tela.edtAgencia->setText(QStringLiteral("1234"));
    // setText moves no focus, so the exit handler is called directly. For agency 1234 it writes
    // digit 3, which the saved row is checked for further down.
    tela.AgenciaExit();
    EXPECT_EQ(tela.edtDigitoAgencia->text(), QStringLiteral("3"));
    // "Qt. Dias" looks read-only until "Vencimento útil" is checked.
    EXPECT_TRUE(tela.edtQtDias->isReadOnly());
    // The colour is compared with that of an ordinary editable field instead of a fixed value, so
    // the check holds under any theme.
    EXPECT_NE(tela.edtQtDias->palette().color(QPalette::Base), tela.edtAgencia->palette().color(QPalette::Base));
    tela.chkVencimentoUtil->click();
    EXPECT_FALSE(tela.edtQtDias->isReadOnly());
    EXPECT_EQ(tela.edtQtDias->palette().color(QPalette::Base), tela.edtAgencia->palette().color(QPalette::Base));
    // The second click unchecks the box again, so the save below runs without this option.
    tela.chkVencimentoUtil->click();

    // Eleven digits take the mobile's mask; the search by CPF its mask, by name none.
    tela.edtTelefone2->setText(QStringLiteral("62988887777"));
    // Only the start is compared because Qt returns the mask with a semicolon and the blank
    // character appended.
    EXPECT_TRUE(tela.edtTelefone2->inputMask().startsWith(QStringLiteral("(99)99999-9999"))) << tela.edtTelefone2->inputMask().toStdString();
    EXPECT_EQ(util::RetornaNumeros(tela.edtTelefone2->text()), QStringLiteral("62988887777"));
    // CPF is chosen before name, so the empty mask below proves that the old mask was removed and
    // not merely never set.
    tela.cmbLocalizaPor->setCurrentIndex(2);
    EXPECT_FALSE(tela.EdtTextoLocaliza->inputMask().isEmpty());
    tela.cmbLocalizaPor->setCurrentIndex(1);
    EXPECT_TRUE(tela.EdtTextoLocaliza->inputMask().isEmpty());

    tela.CarregaContrato(9001);
    EXPECT_EQ(tela.edtContrato->text(), QStringLiteral("123456"));
    EXPECT_EQ(tela.edtNome->text(), QStringLiteral("MARIA DA CONCEIÇÃO"));
    tela.edtCEP->setText(QStringLiteral("74000000"));
    // A good save is recognised by silence here, so the earlier refusals have to be dropped first.
    msgs.clear();
    tela.tbtGrava->click();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    ASSERT_GT(tela.ChaveID, 0);
    // The two columns are joined: bank code 30 followed by agency digit 3 gives 303.
    EXPECT_EQ(ownerValue("select cdConcessionaria || nnDigitoAgencia from cntCobranca where idCobranca = :i", {{"i", tela.ChaveID}}).toString(),
              QStringLiteral("303"));

    // History: oldest first, each with its layout's text; an unknown code shows empty.
    sql(QStringLiteral("insert into cntArquivoCobrancaRet (idArquivoRetorno, nmArquivo, nnTipoLayout, dtProcessamento)"
                       " overriding system value values (1, 'a.txt.ret', 1, now()), (2, 'b.txt', 2, now());"
                       "insert into cntArquivoCobrancaRet_Detalhes (idArquivoRetorno, cdOcorrencia, dtOcorrencia, idCobranca) values"
                       " (2, '02', '2024-03-15', %1), (2, '77', '2024-03-20', %1), (2, '01', '2024-02-01', %1)")
            .arg(tela.ChaveID));
    // The rows were inserted behind the screen's back, and changing to this tab brings them in.
    // They went in as 15 March, 20 March and 1 February, so codes 01, 02, 77 in that order prove
    // the sorting by date.
    tela.pgcDados->setCurrentWidget(tela.tbsHistorico);
    ASSERT_EQ(tela.lsvHistorico->topLevelItemCount(), 3);
    EXPECT_EQ(tela.lsvHistorico->topLevelItem(0)->text(2), QStringLiteral("FATURADO (DATA OCORRENCIA = DATA DO FATURAMENTO)"));
    EXPECT_EQ(tela.lsvHistorico->topLevelItem(1)->text(2), QStringLiteral("PAGO (DATA OCORRENCIA = DATA DO PAGAMENTO)"));
    EXPECT_EQ(tela.lsvHistorico->topLevelItem(2)->text(2), QString());
}

TEST_F(TelasCentercob, RemessaContaGeraESalva)
{
    TfrmGerarArquivoCENTERCOB tela;
    tela.show();
    EXPECT_EQ(tela.lblNovas->text(), QStringLiteral("Não existem cobranças cadastradas."));
    EXPECT_FALSE(tela.btnGerarArquivo->isEnabled());

    gravaCobranca();
    // The row was written without the screen knowing, so it must be told to count again.
    tela.MostraPendentes();
    EXPECT_EQ(tela.lblNovas->text(), QStringLiteral("Existe 1 cobranças cadastrada."));
    ASSERT_TRUE(tela.btnGerarArquivo->isEnabled());
    tela.btnGerarArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo gerado com sucesso!"));
    // The only collection is now in a file, so none is left to generate.
    EXPECT_FALSE(tela.btnGerarArquivo->isEnabled());

    tela.PGC->setCurrentWidget(tela.tbsSalvar);
    ASSERT_EQ(tela.lsvArquivos->topLevelItemCount(), 1);
    tela.lsvArquivos->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    tela.btnEnviarFTP->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você deve selecionar pelo menos um arquivo para salvar."));
    tela.lsvArquivos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Replacing the callback supplies the folder without opening a dialog.
    tela.EscolhePasta = [&] { return tmp.path(); };
    tela.btnSalvarArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivos salvos com sucesso!"));
    const QStringList arquivos = QDir(tmp.path()).entryList({QStringLiteral("000909_*.txt")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    // One collection gives a file of 3024 bytes.
    EXPECT_EQ(QFile(tmp.path() + QLatin1Char('/') + arquivos.first()).size(), 3 * 1008);
    EXPECT_EQ(tela.lsvArquivos->topLevelItemCount(), 0) << "sent files leave the unsent list";
}

TEST_F(TelasCentercob, RetornoRecusaListaVaziaEExtensaoDesconhecida)
{
    TfrmProcessarArquivoCENTERCOB tela;
    tela.show();
    tela.btnProcessar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não há arquivos para serem processados."));
    const QString arq = tmp.path() + QStringLiteral("/RETORNO.TXT");
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\r\n");
    // Closing flushes the bytes to disk before the screen can read the file.
    f.close();
    tela.EscolheArquivo = [&] { return arq; };
    tela.btnAbrirArquivo->click();
    ASSERT_EQ(tela.lsvArquivos->topLevelItemCount(), 1);
    EXPECT_EQ(tela.lsvArquivos->topLevelItem(0)->text(0), QStringLiteral("Local"));
    msgs.clear();
    tela.btnProcessar->click();
    ASSERT_GE(msgs.messages.size(), 1);
    // The refusal comes first and the completion message still ends the run, so one bad file does
    // not cut processing short.
    EXPECT_EQ(msgs.messages.first().text, QStringLiteral("Arquivo inválido. Não é RET nem TXT"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
}

// Without the agency's settings neither sending nor fetching contacts anything: the message names the
// setting (the host in "Config.ini", then the password kept on the server), and nothing is marked sent.
TEST_F(TelasCentercob, SemConfiguracaoNaoConecta)
{
    // The settings are pointed at a file in the temporary folder before the screens are built, so
    // the values written below stay inside this test.
    Local->Ini = std::make_unique<TIniFile>(tmp.filePath(QStringLiteral("Config.ini")));
    gravaCobranca();
    TfrmGerarArquivoCENTERCOB gera;
    gera.show();
    gera.MostraPendentes();
    gera.btnGerarArquivo->click();
    gera.PGC->setCurrentWidget(gera.tbsSalvar);
    ASSERT_EQ(gera.lsvArquivos->topLevelItemCount(), 1);
    gera.lsvArquivos->topLevelItem(0)->setCheckState(0, Qt::Checked);

    TfrmProcessarArquivoCENTERCOB processa;
    processa.show();
    processa.EscolhePasta = [&] { return tmp.filePath(QStringLiteral("baixados")); };

    const QString semHost = QStringLiteral("O servidor da CENTERCOB não está configurado: preencha Host em [CENTERCOB] no Config.ini.");
    const QString semSenha = QStringLiteral("O servidor da CENTERCOB não está configurado: grave o parâmetro "
                                            "\"CENTERCOB - SENHA FTP\" no cadastro de parâmetros.");
    // In the first round both host and password are missing, yet the host is named, so it is
    // checked first. In the second the host is filled in and the check moves on to the password.
    // The user name is present in both.
    for (const auto &[host, esperado] : {std::pair{QString(), semHost}, std::pair{QStringLiteral("127.0.0.1"), semSenha}}) {
        SCOPED_TRACE(esperado.toStdString());
        Local->Ini->WriteString(QStringLiteral("CENTERCOB"), QStringLiteral("Host"), host);
        Local->Ini->WriteString(QStringLiteral("CENTERCOB"), QStringLiteral("Usuario"), QStringLiteral("centercob"));
        msgs.clear();
        gera.btnEnviarFTP->click();
        EXPECT_EQ(msgs.last(), esperado);
        EXPECT_TRUE(gera.mmoLog->toPlainText().isEmpty()) << "no connection attempted";
        EXPECT_EQ(gera.lsvArquivos->topLevelItemCount(), 1) << "nothing marked sent";
        msgs.clear();
        processa.btnBaixarFTP->click();
        EXPECT_EQ(msgs.last(), esperado);
        EXPECT_EQ(processa.lsvArquivos->topLevelItemCount(), 0);
    }
    // The download folder was never created, so the refusal came before any local preparation too.
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("baixados"))).exists());
}
