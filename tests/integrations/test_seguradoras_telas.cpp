// The insurer screens through their widgets: a request written and deleted, a TIT file read once, a PAG file
// generated and saved, the MAG sheet written before its marks, the MAPFRE period checks.
#include "tests/integrations/FixtureSegurados.h"
#include "tests/support/MessageRecorder.h"

#include "core/office/Planilha.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/MessageSink.h"
#include "core/ui/RadioGrupo.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/frmGerarArquivoNEW.h"
#include "integrations/telas/frmGerarArquivoPAG.h"
#include "integrations/telas/frmImpContratosG36.h"
#include "integrations/telas/frmImpContratosMAPFRE.h"
#include "integrations/telas/frmProcessarArquivoTIT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

// A file that cannot be opened reads as empty, so the caller's check on the content fails instead
// of the helper.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens no program: remembers the workbooks the screens hand to the desktop.
struct Abridor {
    QStringList abertos;
    Abridor()
    {
        // The callback keeps a pointer to this object, so an Abridor must stay where it was built:
        // a copy would leave the callback filling the first one. Returning true tells the screen
        // that the workbook was opened.
        office::definirAbridor([this](const QString &a) {
            abertos << a;
            return true;
        });
    }
    // Clears the callback before the list it writes to is destroyed.
    ~Abridor() { office::definirAbridor({}); }
};

} // namespace

class TelasSeguradoras : public testsupport::FixtureSegurados {
protected:
    // Each test gets a new folder, and it is deleted together with the fixture.
    QTemporaryDir dir;
};

TEST_F(TelasSeguradoras, SolicitacaoNEWGravadaSalvaEExcluida)
{
    // Declared before the form, so it is destroyed after it and is there for messages from the
    // whole life of the form.
    MessageRecorder msgs;
    TfrmGerarArquivoNEW f;
    // Takes the place of the folder dialog: p receives the chosen path, and true means the user
    // did not cancel.
    f.PedePasta = [this](QString &p) {
        p = dir.path();
        return true;
    };
    f.show();
    EXPECT_EQ(f.edtCliente->text(), QStringLiteral("0045"));
    // With the competence filled in, the quantity is the one thing left for the first click to
    // complain about.
    f.edtCompetencia->setText(QStringLiteral("03/2024"));
    f.btnGerarArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite a quantidade de títulos a solicitar."));
    EXPECT_EQ(f.lsvArquivos->topLevelItemCount(), 0);

    f.edtQtdTitulos->setValor(500);
    f.btnGerarArquivo->click();
    ASSERT_EQ(f.lsvArquivos->topLevelItemCount(), 1);
    QTreeWidgetItem *it = f.lsvArquivos->topLevelItem(0);
    EXPECT_EQ(it->text(4), QStringLiteral("500"));
    // Saving and deleting act on the current row, so it has to be selected first.
    f.lsvArquivos->setCurrentItem(it);
    f.btnSalvar->click();
    const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    // The check stops at the plan, because the rest of the name holds the day of the run.
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("MCAP_II_NEW_4062_")));
    const QByteArray bytes = conteudo(dir.filePath(arquivos[0]));
    // The leading CRLF shows that the detail follows a header line. The file number is 00001 here,
    // as this is the first request in the database.
    EXPECT_TRUE(bytes.contains("\r\nD000010000500" + QByteArray(25, '0') + "\r\nT\r\n")) << bytes.constData();

    // The answer is queued before the click, because the screen asks for confirmation while the
    // click is being handled.
    msgs.answers = {mrYes};
    // The row is fetched again and not taken from the pointer held above, which a reload of the
    // list would leave dangling.
    f.lsvArquivos->setCurrentItem(f.lsvArquivos->topLevelItem(0));
    f.btnExcluirArquivo->click();
    EXPECT_EQ(f.lsvArquivos->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoMAPFRE").toInt(), 0);
}

TEST_F(TelasSeguradoras, TITLidoUmaVezEPAGGeradoESalvo)
{
    MessageRecorder msgs;
    // The request is made without its screen; what matters here is the remittance number that the
    // TIT file must quote.
    const seguradoras::SolicitacaoNEW s =
        seguradoras::SolicitaTitulos(QStringLiteral("0045"), QStringLiteral("4062"), 3, QStringLiteral("03/2024"));
    const QString tit = dir.filePath(QStringLiteral("MCAP_II_TIT.txt"));
    // A hand-written TIT file: thirty zeros, batch 002 and titles 501 to 503, with a trailer count
    // of 3 that matches the details.
    seguradoras::GravaArquivoTexto(tit, {QStringLiteral("H0045406220240305") + s.nnRemessa,
                                         QStringLiteral("D") + QString(30, QLatin1Char('0')) + QStringLiteral("00200000501"),
                                         QStringLiteral("D") + QString(30, QLatin1Char('0')) + QStringLiteral("00200000502"),
                                         QStringLiteral("D") + QString(30, QLatin1Char('0')) + QStringLiteral("00200000503"),
                                         QStringLiteral("T000000003")});
    {
        // The inner block destroys this form before the PAG form is created.
        TfrmProcessarArquivoTIT f;
        f.PedeArquivo = [&](QString &a) {
            a = tit;
            return true;
        };
        f.show();
        // Clicked before a file is chosen, to get the message about the missing file.
        f.btnProcessar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um arquivo para processar."));
        f.btnAbrirArquivo->click();
        EXPECT_EQ(f.edtArquivo->text(), tit);
        f.edtCompetencia->setText(QStringLiteral("03/2024"));
        f.btnProcessar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
        // A second click on the same file must be refused by its name, and the count of 3 below
        // shows that no title was added.
        f.btnProcessar->click();
        EXPECT_TRUE(msgs.last().contains(QStringLiteral("já foi processado"))) << msgs.last().toStdString();
        EXPECT_EQ(ownerValue("select count(*) from cntTituloMAPFRE").toInt(), 3);
    }
    TfrmGerarArquivoPAG f;
    f.PedePasta = [this](QString &p) {
        p = dir.path();
        return true;
    };
    f.show();
    EXPECT_EQ(f.edtValorTitulo->text(), QStringLiteral("0,02880"));
    f.edtCompetencia->setText(QStringLiteral("03/2024"));
    // Well formed, but February has no day 31, so the check has to go by the calendar and not by
    // the pattern.
    f.edtSorteio->setText(QStringLiteral("31/02/2024"));
    f.btnGerarArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de sorteio digitada é inválida."));
    f.edtSorteio->setText(QStringLiteral("20/04/2024"));
    f.btnGerarArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Geração concluída!"));
    ASSERT_EQ(f.lsvArquivos->topLevelItemCount(), 1);
    f.lsvArquivos->setCurrentItem(f.lsvArquivos->topLevelItem(0));
    f.btnSalvar->click();
    // The filter is needed because the TIT file written above lies in the same folder.
    const QStringList pag = QDir(dir.path()).entryList({QStringLiteral("MCAP_II_PAG_*")}, QDir::Files);
    ASSERT_EQ(pag.size(), 1);
    EXPECT_TRUE(pag[0].endsWith(QStringLiteral("_01.txt")));
    // The default value 0,02880 is 2880000 in the file, and three titles make 8640000.
    EXPECT_TRUE(conteudo(dir.filePath(pag[0])).endsWith("T00000000300000000008640000\r\n"));

    // All three titles now belong to the first PAG file, so the same request has nothing left to
    // take and the list keeps its single row.
    f.btnGerarArquivo->click();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("fora de um arquivo PAG"))) << msgs.last().toStdString();
    EXPECT_EQ(f.lsvArquivos->topLevelItemCount(), 1);
}

TEST_F(TelasSeguradoras, MAGPlanilhaAntesDasMarcas)
{
    MessageRecorder msgs;
    Abridor abridor;
    TfrmImpContratosG36 f;
    f.show();
    EXPECT_EQ(f.CmbFilial->count(), 2) << "the user's branch only";
    EXPECT_EQ(f.clbServicos->count(), 1);
    f.rgTipoRelatorio->setItemIndex(1);
    // The signal is sent by hand to stand in for the user's click, and the service list is then
    // checked for the company type.
    emit f.rgTipoRelatorio->clicado(1);
    ASSERT_EQ(f.clbServicos->count(), 1);
    EXPECT_EQ(f.clbServicos->item(0)->text(), QStringLiteral("EMPRESA VIDA"));
    // Back to the first type, on which the five marks expected at the end depend.
    f.rgTipoRelatorio->setItemIndex(0);
    emit f.rgTipoRelatorio->clicado(0);

    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite uma competência válida."));
    f.edtCompetencia->setText(QStringLiteral("03/2024"));
    f.chbFiltrarPorContrato->setChecked(true);
    EXPECT_TRUE(f.edtCdContrato->isEnabled());
    f.edtCdContrato->setText(QStringLiteral("50x"));
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite um número de contrato válido."));
    // Unticked so that the bad contract number still in the field no longer blocks the run.
    f.chbFiltrarPorContrato->setChecked(false);

    // a workbook that cannot be written marks nothing
    const QString pasta = Local->PastaTemporaria;
    // A plain file takes the name that the temporary path needs as a folder. "arquivo/sub"
    // therefore cannot be created, whatever rights the user running the test has.
    QFile bloqueio(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    Local->PastaTemporaria = dir.filePath(QStringLiteral("arquivo/sub"));
    f.btnVisualizar->click();
    // Put back before the checks, since Local outlives this test and a failed check must not leave
    // the bad path behind.
    Local->PastaTemporaria = pasta;
    EXPECT_TRUE(abridor.abertos.isEmpty());
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36").toInt(), 0);

    f.btnVisualizar->click();
    // Fatal because first() is called on the list below; the recorded messages are printed to show
    // why no workbook came.
    ASSERT_EQ(abridor.abertos.size(), 1) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(msgs.last(), QStringLiteral("Aguarde a exibição da planilha."));
    EXPECT_EQ(ownerValue("select count(*) from cntContratoImpressoG36 where idUsuario = 9001").toInt(), 5);
    // This workbook went to the real temporary folder and not to dir, so nothing else here removes
    // it.
    QFile::remove(abridor.abertos.first());
}

TEST_F(TelasSeguradoras, MAPFREPeriodoConferido)
{
    MessageRecorder msgs;
    Abridor abridor;
    TfrmImpContratosMAPFRE f;
    f.show();
    EXPECT_EQ(f.clbServicos->count(), 1) << "services with remission";
    // With deaths asked for, a period becomes compulsory, so the blank initial date is reported
    // first.
    f.chbFalecimentoNoPeriodo->setChecked(true);
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    f.chbFalecimentoNoPeriodo->setChecked(false);
    // An initial date alone is no period: the final date is now the one reported.
    f.EdtDtIni->setText(QStringLiteral("01/01/2024"));
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data Final digitada é inválida!"));
    EXPECT_TRUE(abridor.abertos.isEmpty());
    f.EdtDtFim->setText(QStringLiteral("31/01/2024"));
    f.btnVisualizar->click();
    ASSERT_EQ(abridor.abertos.size(), 1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Aguarde a exibição da planilha."));
    QFile::remove(abridor.abertos.first());
}
