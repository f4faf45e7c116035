// The counter line's boleto screens through their widgets.
#include "tests/counterline/FixtureBoletosOndrela.h"
#include "tests/support/MessageRecorder.h"

#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/report/Report.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/MessageSink.h"
#include "core/util/IniFile.h"
#include "counterline/boletos/ParametrosOndrela.h"
#include "counterline/telas/frmBaixaBoletoOndrelaPai.h"
#include "counterline/telas/frmGerarArquivoRemessaTavoroNegocio.h"
#include "counterline/telas/frmGerarImprimirBoleto_Recarga.h"
#include "counterline/telas/frmImpOndrela_BoletosBaixados.h"
#include "counterline/telas/frmImpOndrela_BoletosNaoBaixados.h"
#include "counterline/telas/frmParametrosOndrela.h"
#include "counterline/telas/frmRetornoOndrelaPai.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testsupport::MessageRecorder;

// These tests drive the counter line's boleto screens as a user would: they fill widgets, click
// buttons, then check the recorded message, the widgets and the rows in the database. Data is
// prepared before a form is shown, because several screens count or list it on opening. Tests on
// files share a temporary folder and the settings object that Local holds, while report tests swap
// in a viewer callback held outside the test, which they must put back to null before returning.
class TelasBoletosOndrela : public testsupport::FixtureBoletosOndrela {
protected:
    // A new fixture object is built for each test, so each one gets its own empty folder, and
    // QTemporaryDir deletes it with its contents when the fixture is destroyed.
    QTemporaryDir pasta;
    // The settings file with the Itaú folders pointing at a fresh folder.
    void configuraPastas()
    {
        // Call this before building a screen that reads the folders, since it replaces the whole
        // settings object. Keys written to the previous one are not carried over.
        Local->Ini = std::make_unique<TIniFile>(pasta.filePath(QStringLiteral("Config.ini")));
        QDir(pasta.path()).mkdir(QStringLiteral("remessa"));
        QDir(pasta.path()).mkdir(QStringLiteral("retorno"));
        Local->Ini->WriteString(ondrela::kSecaoItau, ondrela::kPastaRemessaItau, pasta.filePath(QStringLiteral("remessa")));
        Local->Ini->WriteString(ondrela::kSecaoItau, ondrela::kPastaRetornoItau, pasta.filePath(QStringLiteral("retorno")));
    }
};

// The Itaú tab: "REC - Recibo" saves "REC" and 5; first use picks the first species; the limits tab shows
// 0,00 for an absent minimum and saves an empty hour as null.
TEST_F(TelasBoletosOndrela, ParametrosPorAba)
{
    // Declared before the form so that it outlives it: locals are destroyed in reverse order, and
    // the recorder still listens while the form goes away.
    MessageRecorder msgs;
    // Removing both rows recreates first use, where no species is stored. The check for index 0
    // further down depends on it.
    sql("delete from cntParametro where nmParametro in ('TAVORONEGOCIO ITAU - Espécie Doc.', 'TAVORONEGOCIO ITAU - Num. Espécie Doc.')");
    TfrmParametrosOndrela f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Parâmetros da Tavoro Negócios"));
    // The same save button serves both halves of this test, so the page is brought to the front
    // before its fields are edited and saved.
    f.PGC->setCurrentIndex(4);
    EXPECT_EQ(f.itau.cbbEspecie->currentIndex(), 0);
    EXPECT_EQ(f.itau.edtAgencia->text(), QStringLiteral("0057"));
    // findText gives -1 when the text is not in the list, which would clear the selection, so the
    // stored values checked below also prove that this entry exists.
    f.itau.cbbEspecie->setCurrentIndex(f.itau.cbbEspecie->findText(QStringLiteral("REC - Recibo")));
    f.btnSalvar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Parâmetros gravados.")) << msgs.last().toStdString();
    // One choice in the combo fills two parameters: the code goes to the text column of one row
    // and its number to the real column of the other.
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'TAVORONEGOCIO ITAU - Espécie Doc.'"), QStringLiteral("REC"));
    EXPECT_EQ(conta("select vlReal from cntParametro where nmParametro = 'TAVORONEGOCIO ITAU - Num. Espécie Doc.'"), 5);

    f.PGC->setCurrentIndex(1);
    EXPECT_EQ(f.edtValorMinimo->text(), QStringLiteral("0,00"));
    // This is the time field with its digits left blank: only the separator remains, and it must
    // count as no hour rather than as an invalid one.
    f.edtHoraLimite->setText(QStringLiteral("  :  "));
    f.edtHoraImpressao->setText(QStringLiteral("16:00"));
    f.chkDia[0]->setChecked(true);
    f.btnSalvar->click();
    // coalesce turns a stored null into the word 'nulo', which keeps it apart from an hour saved
    // as empty text.
    EXPECT_EQ(texto("select coalesce(vlTexto, 'nulo') from cntParametro where nmParametro = 'ONDRELA - Bloqueio Geracao por Hora'"),
              QStringLiteral("nulo"));
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'TAVORO NEGOCIO ITAU - Libera Impressao Boleto'"),
              QStringLiteral("16:00"));
    // The pattern takes in all the generation blocks by their common prefix, but only rows whose
    // flag is true are counted. One ticked day gives 1, so the days left unticked must not be
    // stored as true.
    EXPECT_EQ(conta("select count(*) from cntParametro where nmParametro like 'ONDRELA - Bloqueio Geracao %' and vlBoolean"), 1);
    // The text has the shape of an hour but lies beyond 23:59, so it is refused, unlike the blank
    // field above.
    f.edtHoraLimite->setText(QStringLiteral("25:00"));
    msgs.clear();
    f.btnSalvar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O horário digitado é inválido!"));

    // A blocked date through the tab's buttons.
    f.edtData->setText(QStringLiteral("25/12/2025"));
    f.edtDescricao->setText(QStringLiteral("NATAL"));
    f.btnIncluir->click();
    // ASSERT stops the test here if the row is absent, as topLevelItem(0) would then return null.
    ASSERT_EQ(f.lvDatas->topLevelItemCount(), 1);
    f.lvDatas->setCurrentItem(f.lvDatas->topLevelItem(0));
    f.btnExcluir->click();
    EXPECT_EQ(conta("select count(*) from cntParametro where nmParametro = 'ONDRELA - Bloqueio Geracao por Data Especifica'"), 0);
}

// Generation through the screen: the totals of the ticked branches, the boleto listed waiting for its file,
// which cannot be printed yet.
TEST_F(TelasBoletosOndrela, GeraEListaBoleto)
{
    MessageRecorder msgs;
    TfrmGerarImprimirBoleto_Recarga f;
    f.show();
    // item(1) is dereferenced below, so the test must stop if the second branch was not loaded.
    ASSERT_EQ(f.clbFiliais->count(), 2);
    EXPECT_EQ(f.edtValorAcumulado->text(), QStringLiteral("150,00"));
    // Changing the tick is enough to refresh the totals, with no button pressed. Both branches
    // give 150,00 and the first alone 100,00, so the second holds 50,00.
    f.clbFiliais->item(1)->setCheckState(Qt::Unchecked);   // only AGENCIA CENTRO
    EXPECT_EQ(f.edtValorAcumulado->text(), QStringLiteral("100,00"));
    EXPECT_EQ(f.edtQtdRecargas->text(), QStringLiteral("1"));
    f.btnGerarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Boleto gerado com sucesso!\n\nBanco: ITAÚ\nNosso Número: 109/00000042-0\nValor: 100,00"));
    EXPECT_TRUE(f.edtValorAcumulado->text().isEmpty());
    // The list is filled by the generation itself; btnListar has not been clicked yet.
    ASSERT_EQ(f.lvBoletos->topLevelItemCount(), 1);
    QTreeWidgetItem *it = f.lvBoletos->topLevelItem(0);
    EXPECT_EQ(f.lvBoletos->currentItem(), it);
    EXPECT_EQ(it->text(0), QStringLiteral("ITAÚ"));
    EXPECT_EQ(it->text(1), QStringLiteral("109/00000042-0"));
    EXPECT_EQ(it->text(5), QStringLiteral("FALTA REMESSA"));
    f.lvBoletos->setCurrentItem(it);
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O boleto selecionado não está liberado para impressão!"));
    // Nothing open any more: refused with its message.
    f.btnGerarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não Há Recargas Para Gerar Boleto."));

    // In a file generated long ago: released, and printed on the boleto template.
    sql("insert into cardArquivoRemessaItau (nnArquivoRemessa, nmArquivo, dtGeracao) values (1, 'CN010101.REM', '2020-01-01');"
        "update cardBoletoArquivoRemessaItau set idArquivoRemessa = (select max(idArquivoRemessa) from cardArquivoRemessaItau);");
    f.btnListar->click();
    ASSERT_EQ(f.lvBoletos->topLevelItemCount(), 1);
    EXPECT_EQ(f.lvBoletos->topLevelItem(0)->text(5), QStringLiteral("LIBERADO"));
    // The item is fetched again instead of reusing the earlier pointer, since the tree owns its
    // items and listing again may replace them.
    f.lvBoletos->setCurrentItem(f.lvBoletos->topLevelItem(0));
    QTemporaryDir pdf;
    int paginas = 0;
    // The callback takes the place of the viewer: it exports to a PDF and keeps the page count. It
    // holds references to pdf and paginas, so it must not stay installed after this test ends.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) { paginas = r.exportPdf(pdf.filePath(QStringLiteral("b.pdf"))); };
    // Emptied so that the check below means the printing itself raised no message.
    msgs.clear();
    f.btnVisualizar->click();
    TfrmImpContratoPai::Visualizador() = nullptr;
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(paginas, 1);
}

// The Itaú files through their screens: the remittance named by the day, then a return that settles it.
TEST_F(TelasBoletosOndrela, RemessaERetornoItau)
{
    MessageRecorder msgs;
    configuraPastas();
    // The id is kept for the last check, which reads the net value of this same boleto after the
    // return is processed.
    const int id = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    {
        TfrmGerarArquivoRemessaTavoroNegocio r;
        r.show();
        EXPECT_EQ(r.lblTitulo->text(), QStringLiteral("Existe 1 Boleto a Incluir no Arquivo de Remessa."));
        r.btnGerarArquivo->click();
        EXPECT_EQ(r.lblProgresso->text(), QStringLiteral("1 de 1")) << "the bar steps per boleto written";
        // The message names the file written.
        EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Arquivo salvo com sucesso!\n\n"))) << msgs.last().toStdString();
        // The file name changes with the day, so it is read from the folder instead of being
        // written in the test. QDir::Files leaves out subfolders and the dot entries.
        const QStringList gravados = QDir(pasta.filePath(QStringLiteral("remessa"))).entryList(QDir::Files);
        ASSERT_EQ(gravados.size(), 1);
        // The screen shows the path in the platform's own form, so the expected one is converted
        // too before comparing.
        EXPECT_TRUE(msgs.last().endsWith(QDir::toNativeSeparators(pasta.filePath(QStringLiteral("remessa/")) + gravados[0])))
            << msgs.last().toStdString();
    }

    // A record is a fixed line of 400 characters. Offsets here count from zero, and each
    // replacement is exactly as long as the stretch it covers; a shorter or longer text would
    // shift every field after it.
    QString detalhe(400, QLatin1Char(' '));
    detalhe.replace(0, 1, QStringLiteral("1"));
    detalhe.replace(85, 8, QStringLiteral("00000042"));
    detalhe.replace(108, 8, QStringLiteral("06150325"));
    // Amounts are in cents, padded with zeros to 13 digits: this one is 1,50 and the next is
    // 148,50. Together they make 150,00, the net value expected at the end.
    detalhe.replace(175, 13, QStringLiteral("0000000000150"));
    detalhe.replace(253, 13, QStringLiteral("0000000014850"));
    detalhe.replace(295, 6, QStringLiteral("170325"));
    QString header(400, QLatin1Char(' '));
    header.replace(0, 1, QStringLiteral("0"));
    header.replace(94, 6, QStringLiteral("150325"));
    header.replace(108, 5, QStringLiteral("00001"));
    QFile arq(pasta.filePath(QStringLiteral("retorno/IT01.RET")));
    ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
    // Latin-1 writes one byte per character, so the offsets above hold in the file as well.
    arq.write((header + QStringLiteral("\r\n") + detalhe + QStringLiteral("\r\n")).toLatin1());
    // Closing flushes the data to disk before the screen opens and looks for files.
    arq.close();
    TfrmProcessarArqRetornoItau t;
    t.show();
    EXPECT_EQ(t.lblTitulo->text(), QStringLiteral("Existe 1 arquivo a ser processado."));
    t.btnProcessar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Os arquivos foram processados.\n\nBoletos processados: 1\nBoletos baixados:    1"));
    // A processed file no longer counts as waiting, so the title changes without reopening the
    // screen.
    EXPECT_EQ(t.lblTitulo->text(), QStringLiteral("Não existem arquivos a serem processados."));
    EXPECT_EQ(texto(QStringLiteral("select vlLiquido::text from cardBoletoItau where idBoleto = %1").arg(id)), QStringLiteral("150.00"));
}

// Without its folder the screen says where to set it and closes.
TEST_F(TelasBoletosOndrela, ArquivosSemPastaConfigurada)
{
    MessageRecorder msgs;
    // configuraPastas is left out on purpose: the settings file is new and holds no folder keys.
    Local->Ini = std::make_unique<TIniFile>(pasta.filePath(QStringLiteral("Config.ini")));
    TfrmProcessarArqRetorno_Boleto_Ondrela t;
    t.show();
    EXPECT_EQ(msgs.last(), QStringLiteral("Configure a pasta onde serão procurados os arquivos de Retorno.\n"
                                          "Clique no menu 'Tavoro Negócios', 'Parâmetros' e depois na aba 'Arquivos'"));
    // The refusal happens within show(), so the message and the closed state can be checked as
    // soon as it returns.
    EXPECT_FALSE(t.isVisible());
}

// The manual settlement: found by nosso número, 0,00 refused, settled once; a second press holds no boleto.
TEST_F(TelasBoletosOndrela, BaixaManualBradesco)
{
    MessageRecorder msgs;
    const int id = boleto(false, QStringLiteral("70"), QStringLiteral("155.00"));
    TfrmBaixaBoletosOndrela f;
    f.show();
    // Nothing loaded yet: the press asks for the boleto, not for the payment date.
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Localize o boleto a ser baixado."));
    // The number as the lists show it, padded with zeros.
    f.edtTextoLocaliza->setText(QStringLiteral("00000070"));
    f.btnLocalizar->click();
    EXPECT_EQ(f.edtDsNossoNumero->text(), QStringLiteral("109/00000070-3"));
    EXPECT_EQ(f.edtFilial->text(), QStringLiteral("AGENCIA CENTRO"));
    f.edtDtPago->setText(QStringLiteral("15/03/2025"));
    // The payment date is filled in and the amount is not, so this press gets as far as the check
    // on the amount.
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O valor pago deve ser maior que zero."));
    // The boleto is worth 155,00 and 150,00 is paid: a smaller payment is accepted, and the paid
    // amount is what gets stored as the net value.
    f.edtVlPago->setValor(150.0);
    // A day that February never has: the text is well formed, but the calendar check refuses it.
    f.edtDtCredito->setText(QStringLiteral("31/02/2025"));
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de Crédito digitada é inválida."));
    // The credit date is optional. Left empty, it is stored as null and the settlement goes
    // through.
    f.edtDtCredito->clear();
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Boleto baixado com sucesso!"));
    // Three columns are joined into one text for a single comparison. The coalesce is needed
    // because joining a null with || would make the whole result null.
    EXPECT_EQ(texto(QStringLiteral("select vlLiquido || '|' || coalesce(dtCredito::text, 'nulo') || '|' || flBaixadaManualmente"
                                   " from cardBoleto where idBoleto = %1").arg(id)),
              QStringLiteral("150.00|nulo|true"));
    msgs.clear();
    // Date and amount are filled in again so that the missing boleto is the only reason left for
    // the refusal.
    f.edtDtPago->setText(QStringLiteral("15/03/2025"));
    f.edtVlPago->setValor(150.0);
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Localize o boleto a ser baixado."));   // no boleto held
    // Searched again: already settled.
    f.edtTextoLocaliza->setText(QStringLiteral("70"));
    f.btnLocalizar->click();
    f.edtDtPago->setText(QStringLiteral("15/03/2025"));
    f.edtVlPago->setValor(150.0);
    f.btnBaixarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Este boleto já teve o seu pagamento registrado!"));
}

// Both reports bind their rows and variables; an invalid date stops them.
TEST_F(TelasBoletosOndrela, RelatoriosDeBoletos)
{
    MessageRecorder msgs;
    boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    QVariantMap vistos;
    // Starts at -1 so that a report with no rows, which would give 0, differs from a count that
    // was never taken.
    int linhas = -1;
    QTemporaryDir pdf;
    int paginas = 0;
    // Both screens go through this one callback. Each run writes the same five keys again and adds
    // its pages to the total, so values from the first report must be checked before the second
    // one runs.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        for (const char *v : {"Periodo", "FilialAdm", "Filial", "PeriodoPagamento", "PeriodoCredito"})
            vistos[QString::fromLatin1(v)] = r.variable(QString::fromLatin1(v));
        paginas += r.exportPdf(pdf.filePath(QStringLiteral("r.pdf")));
    };
    {
        TfrmImpOndrela_BoletosNaoBaixados f;
        f.show();
        f.EdtDtIni->setText(QStringLiteral("14/03/2025"));
        f.EdtDtFim->setText(QStringLiteral("14/03/2025"));
        f.btnVisualizar->click();
        // Read here because the query belongs to the form, which is gone at the end of the block,
        // and before the next press with a bad date.
        linhas = f.QRY.recordCount();
        f.EdtDtFim->setText(QStringLiteral("32/03/2025"));
        f.btnVisualizar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("A Data Final digitada é inválida!"));
    }
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(vistos.value(QStringLiteral("Periodo")).toString(), QStringLiteral("Emissão: de 14/03/2025 a 14/03/2025"));
    EXPECT_EQ(vistos.value(QStringLiteral("FilialAdm")).toString(), QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"));
    {
        TfrmImpOndrela_BoletosBaixados f;
        f.show();
        // The screen opens with the payment period in use and the credit period off, its date
        // field disabled.
        EXPECT_TRUE(f.chbDataPagamento->isChecked());
        EXPECT_FALSE(f.edtDtIniCredito->isEnabled());
        // Unticking drops the payment period from the filter, and the report then says so instead
        // of showing dates. The expected text ends in a space, which the exact comparison needs.
        f.chbDataPagamento->setChecked(false);
        f.btnVisualizar->click();
    }
    EXPECT_EQ(vistos.value(QStringLiteral("PeriodoPagamento")).toString(), QStringLiteral("Pagamento: Não Utilizado "));
    EXPECT_EQ(vistos.value(QStringLiteral("Filial")).toString(), QStringLiteral("FILIAL: -- TODAS AS FILIAIS --"));
    EXPECT_EQ(paginas, 2);   // one page of each report
    // Must run before the locals captured by reference go out of scope. The checks since the
    // callback was installed are EXPECT, which do not return early, so a failed one still reaches
    // this line.
    TfrmImpContratoPai::Visualizador() = nullptr;
}
