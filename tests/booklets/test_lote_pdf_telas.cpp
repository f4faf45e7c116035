// The batch PDF screen and the labels screen driven through their widgets: the batch of a file, its
// export and marking, a refused export, the unattended cycle over three files, and the labels.
#include "booklets/lotepdf/LotePDF.h"
#include "booklets/telas/frmImpCarneEmPDFParaGrafica.h"
#include "booklets/telas/frmImpEtiquetaCarne.h"
#include "core/Local.h"
#include "core/report/Pdfs.h"
#include "core/report/Report.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/IniFile.h"
#include "tests/booklets/FixtureLotePdf.h"
#include "tests/support/MessageRecorder.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::MessageRecorder;
using namespace booklets::lotepdf;

namespace {

class TelaLotePdf : public testlotepdf::BaseLotePdf {
protected:
    void SetUp() override
    {
        BaseLotePdf::SetUp();
        entraComo(900, QStringLiteral("GRAFICA"), {kOpGerarPDFGrafica, kOpEtiquetaCarne});
        local->dsSenha = QStringLiteral("Segredo#42");
        ini = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("Config.ini")));
        // Files of 2024 generated from January: the screen's year and date are set per test.
        ini->WriteInteger(QStringLiteral("Geração de PDF"), QStringLiteral("Competencia"), 7);   // "2024"
        ini->WriteString(QStringLiteral("Geração de PDF"), QStringLiteral("Data Geracao"), QStringLiteral("01/01/2024"));
    }

    void arquivo(int id, const QString &nome, int cd0, int n, int meses)
    {
        sql(QStringLiteral("insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, dtGeracao)"
                           " overriding system value values (%1, '%2', 2024, 1, '2024-01-02')").arg(id).arg(nome));
        for (int i = 0; i < n; ++i)
            contrato(cd0 + i, meses);
        sql(QStringLiteral("update cntFatura set idArquivo = %1 where idArquivo is null").arg(id));
    }

    std::unique_ptr<TfrmImpCarneEmPDFParaGrafica> tela()
    {
        auto f = std::make_unique<TfrmImpCarneEmPDFParaGrafica>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->Configuracao = ini.get();
        f->PastaPDF = dir.filePath(QStringLiteral("CarnesPDF"));
        f->Visualiza = [this](report::Report &r) { paginasVistas += r.exportPdf(dir.filePath(QStringLiteral("previa.pdf"))); };
        f->Reinicia = [this](const QString &, const QStringList &args, const QString &senha) {
            reinicios << args;
            senhas << senha;
            return true;
        };
        f->Encerra = [this] { ++encerramentos; };
        f->show();
        return f;
    }

    void escolheArquivo(TfrmImpCarneEmPDFParaGrafica &f, const QString &nome)
    {
        const int i = f.cmbArquivo->findText(nome);
        ASSERT_GT(i, 0) << nome.toStdString();
        f.cmbArquivo->setCurrentIndex(i);
        emit f.cmbArquivo->activated(i);
    }

    int marcas(int idArquivo)
    {
        return conta(QStringLiteral("select count(*) from cntContratoPDFGerado where idArquivo = :a"), {{QStringLiteral("a"), idArquivo}});
    }

    QTemporaryDir dir;
    std::unique_ptr<TIniFile> ini;
    int paginasVistas = 0;
    QList<QStringList> reinicios;
    QStringList senhas;
    int encerramentos = 0;
};

TEST_F(TelaLotePdf, ABatchIsSizedExportedAndMarked)
{
    sql(QStringLiteral("update tbgFilial set flImprimeCarneGrande = true where idFilial = 1"));
    ini->WriteBool(QStringLiteral("Geração de PDF"), QStringLiteral("Avisa Carne Grande"), true);
    arquivo(90, QStringLiteral("CAPCEN12_01.C01"), 700, 10, 12);
    // The company's logo, a picture of smooth colours, on every stub.
    QImage logo(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x, 2 * y, (x + y) / 2));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    ownerValue(QStringLiteral("insert into tbgImagem (idImagem, dsImagem, imagem2) overriding system value values (901, 'Logo', :l)"
                              " returning idImagem"), {{QStringLiteral("l"), png}});
    sql(QStringLiteral("update tbgEmpresa set idImagemLogomarca = 901 where idEmpresa = 1"));
    MessageRecorder rec;
    auto f = tela();
    f->rgCarneBoleto->setItemIndex(0);
    f->rgCarneBoletoClick();
    escolheArquivo(*f, QStringLiteral("CAPCEN12_01.C01"));
    EXPECT_EQ(f->EdtQtdContratosNaoImpressos->text(), QStringLiteral("10"));
    EXPECT_EQ(f->rgLayoutCarne->itemIndex(), 0);   // the branch prints large booklets: 3 a page
    EXPECT_EQ(f->EdtQtdContratos->text(), QStringLiteral("9"));
    EXPECT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("36"));
    f->EdtQtdPaginas->setText(QStringLiteral("50"));
    emit f->EdtQtdPaginas->editingFinished();
    EXPECT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("36"));

    rec.messages.clear();
    rec.answers = {mrYes, mrYes};   // export, marking
    f->btnGerarPDF->click();
    const QStringList textos = rec.texts();
    ASSERT_EQ(textos.size(), 4) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos[0], QStringLiteral("ATENÇÃO: Filial imprime em CARNÊ GRANDE! Separe os arquivos!"));
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Deseja exportar o PDF diretamente?\n\nCAPCEN12_01.C01 será salvo em: \n")));
    EXPECT_EQ(textos[2], QString::fromUtf8(kMsgMarcar));
    EXPECT_EQ(textos[3], QString::fromUtf8(kMsgConcluida));
    const QString pdf = dir.filePath(QStringLiteral("CarnesPDF/CAPCEN12_01.C01.pdf"));
    EXPECT_EQ(report::paginasDoPdf(pdf), 36);
    // The logo of each of the 108 stubs, at quality 95.
    const QList<int> qualidades = testsupport::qualidadesJpegDoPdf(pdf);
    EXPECT_EQ(qualidades.size(), 108);
    EXPECT_EQ(qualidades.count(95), qualidades.size());
    EXPECT_EQ(marcas(90), 9);
    EXPECT_EQ(conta(QStringLiteral("select qtdContratos from cntArquivoCarne where idArquivo = 90")), 9);
    // The counts follow: the file's last contract makes a last batch of its own, alone on its pages.
    EXPECT_EQ(f->EdtQtdContratosNaoImpressos->text(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtQtdContratosImpressos->text(), QStringLiteral("9"));
    EXPECT_EQ(f->EdtQtdContratos->text(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("12"));
    rec.messages.clear();
    rec.answers = {mrYes, mrYes};
    f->btnGerarPDF->click();
    EXPECT_FALSE(rec.texts().contains(QString::fromUtf8(kMsgQuantidadeZero))) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(report::paginasDoPdf(pdf), 12);
    EXPECT_EQ(marcas(90), 10);
    EXPECT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("0"));

    // Unmarking needs "Ativar Botões", and then empties the file's marks and count.
    EXPECT_FALSE(f->btnDesmarcarImpresso->isEnabled());
    f->chbAtivarBotoes->click();
    ASSERT_TRUE(f->btnDesmarcarImpresso->isEnabled());
    rec.answers = {mrYes};
    f->btnDesmarcarImpresso->click();
    EXPECT_EQ(marcas(90), 0);
    EXPECT_EQ(f->EdtQtdContratosNaoImpressos->text(), QStringLiteral("10"));
}

TEST_F(TelaLotePdf, ACemeteryBatchCountsThirteenInstalmentsOnItsFourteenPages)
{
    arquivoCemiterio(70, QStringLiteral("CMCEMA13_01.C01"), 13);
    sql(QStringLiteral("update cntFatura set idArquivo = null where idFatura in (select FC.idFatura from cmtFaturaCarne FC"
                       " join cmtCarne CA on CA.idCarne = FC.idCarne where CA.idContrato = 64)"));
    MessageRecorder rec;
    auto f = tela();
    f->rgTipoContrato->setItemIndex(1);
    f->rgTipoContratoClick();
    f->rgCarneBoleto->setItemIndex(0);
    f->rgCarneBoletoClick();
    escolheArquivo(*f, QStringLiteral("CMCEMA13_01.C01"));
    EXPECT_EQ(f->EdtQtdContratosNaoImpressos->text(), QStringLiteral("3"));
    EXPECT_EQ(f->EdtQtdContratos->text(), QStringLiteral("3"));
    EXPECT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("14"));
    f->chbAvisoSemErro->setChecked(true);
    rec.messages.clear();
    f->btnVerificarArquivo->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Nenhum erro no ordenamento detectado...")});
    EXPECT_FALSE(f->flPossuiErros);

    // A contract whose 13th instalment is missing leaves its booklet short: the count is flagged.
    sql(QStringLiteral("update cntFatura set idArquivo = null where cdReferencia = '01/2025' and idFatura in"
                       " (select FC.idFatura from cmtFaturaCarne FC where FC.idCarne = 61)"));
    rec.messages.clear();
    rec.answers = {mrYes};
    f->btnVerificarArquivo->click();
    EXPECT_TRUE(f->flPossuiErros);
    EXPECT_TRUE(rec.texts().join(QLatin1Char('|')).contains(QStringLiteral("Diferença: -1\n")))
        << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TelaLotePdf, OpensOnTheServersYearAndWritesInTheDocumentsFolder)
{
    ini->DeleteKey(QStringLiteral("Geração de PDF"), QStringLiteral("Competencia"));
    auto f = std::make_unique<TfrmImpCarneEmPDFParaGrafica>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Configuracao = ini.get();
    EXPECT_TRUE(f->PastaPDF.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))) << f->PastaPDF.toStdString();
    EXPECT_FALSE(f->PastaPDF.startsWith(QCoreApplication::applicationDirPath())) << f->PastaPDF.toStdString();
    f->show();
    EXPECT_EQ(f->cmbListaCompetencia->currentText(), QString::number(ownerValue(QStringLiteral("select extract(year from now())::integer")).toInt()));
}

TEST_F(TelaLotePdf, AFailedCheckRefusesTheExportAndMarksNothing)
{
    sql(QStringLiteral("update tbgFilial set flImprimeCarneGrande = true where idFilial = 1"));
    arquivo(91, QStringLiteral("CAPCEN12_01.C01"), 800, 6, 12);
    // Contract 801 lacks May.
    sql(QStringLiteral("update cntFatura set idArquivo = null where cdReferencia = '05/2024'"
                       " and idContrato = (select idContrato from cntContrato where cdContrato = 801)"));
    MessageRecorder rec;
    auto f = tela();
    f->rgCarneBoleto->setItemIndex(0);
    f->rgCarneBoletoClick();
    escolheArquivo(*f, QStringLiteral("CAPCEN12_01.C01"));
    ASSERT_EQ(f->EdtQtdPaginas->text(), QStringLiteral("24"));   // 6 contracts, 3 a page
    rec.messages.clear();
    f->btnVerificarArquivo->click();
    EXPECT_TRUE(f->flPossuiErros);
    const QStringList t = rec.texts();
    ASSERT_GE(t.size(), 2) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Erros no ordenamento detectados (Salvo no clipboard)... ")));
    EXPECT_TRUE(t[1].contains(QStringLiteral("Diferença: -1"))) << t[1].toStdString();
    EXPECT_GE(paginasVistas, 1);   // the file's contracts without PDF outside the batch are listed

    rec.messages.clear();
    rec.answers = {mrYes};
    f->btnGerarPDF->click();
    EXPECT_EQ(rec.texts().size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();   // only the export question
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("CarnesPDF/CAPCEN12_01.C01.pdf"))));
    EXPECT_EQ(marcas(91), 0);
}

TEST_F(TelaLotePdf, TheUnattendedCycleExportsEachFileOnceAndStopsAtTheLast)
{
    for (int i = 0; i < 3; ++i)
        arquivo(95 + i, QStringLiteral("CAPCEN01_0%1.C01").arg(i + 1), 900 + i * 10, 4, 1);
    const QString s = QStringLiteral("Geração de PDF");
    ini->WriteInteger(s, QStringLiteral("Carne ou Boleto escolhido"), 0);
    ini->WriteInteger(s, QStringLiteral("Remessa"), 0);
    ini->WriteBool(s, QStringLiteral("Gerar automaticamente"), true);
    ini->WriteBool(s, QStringLiteral("Reiniciar automaticamente"), true);
    ini->WriteInteger(s, QStringLiteral("Ultimo escolhido"), 0);
    MessageRecorder rec;
    for (int inicio = 1; inicio <= 4; ++inicio) {
        SCOPED_TRACE(inicio);
        auto f = tela();
        f->close();
    }
    EXPECT_EQ(encerramentos, 3);
    ASSERT_EQ(reinicios.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(marcas(95 + i), 4);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("CarnesPDF/CAPCEN01_0%1.C01.pdf").arg(i + 1))));
        EXPECT_EQ(reinicios[i], (QStringList{QStringLiteral("Login=GRAFICA"), QStringLiteral("Filial=%1").arg(local->idFilialUsuario)}));
        EXPECT_FALSE(reinicios[i].join(QLatin1Char(' ')).contains(QStringLiteral("Segredo#42")));
        EXPECT_EQ(senhas[i], QStringLiteral("Segredo#42"));
    }
    EXPECT_EQ(ini->ReadInteger(s, QStringLiteral("Ultimo escolhido")), 3);
    EXPECT_EQ(rec.texts().count(QStringLiteral("REINICIANDO A APLICAÇÃO! ;)")), 3);
}

TEST_F(TelaLotePdf, ARestartThatFailsIsReported)
{
    arquivo(98, QStringLiteral("CAPCEN01_01.C01"), 950, 4, 1);
    MessageRecorder rec;
    auto f = tela();
    f->Reinicia = [](const QString &, const QStringList &, const QString &) { return false; };
    f->rgCarneBoleto->setItemIndex(0);
    f->rgCarneBoletoClick();
    f->chbReiniciarAutomaticamente->setChecked(true);
    escolheArquivo(*f, QStringLiteral("CAPCEN01_01.C01"));
    rec.answers = {mrYes, mrYes};
    f->btnGerarPDF->click();
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Não foi possível reiniciar a aplicação. Abra o programa novamente.")))
        << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(encerramentos, 0);
}

TEST_F(TelaLotePdf, LabelsOfTheListedContracts)
{
    contrato(321, 0);
    contrato(322, 0);
    MessageRecorder rec;
    TfrmImpEtiquetaCarne f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QString texto;
    f.Visualiza = [&](report::Report &r) { texto = r.toText(); };
    f.show();
    f.btnVisualizar->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Adicione os contratos para poder visualizar!")});
    auto digita = [&](const QString &cd) {
        f.EdtCdContrato->setText(cd);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(f.EdtCdContrato, &enter);
    };
    rec.messages.clear();
    digita(QStringLiteral("32a"));
    EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(kMsgContratoInvalido)});
    EXPECT_EQ(f.lvListaContratos->topLevelItemCount(), 0);
    for (const char *cd : {"321", "322", "321", "999"})
        digita(QString::fromLatin1(cd));
    ASSERT_EQ(f.lvListaContratos->topLevelItemCount(), 4);
    EXPECT_EQ(f.lvListaContratos->topLevelItem(0)->text(1), QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    EXPECT_EQ(f.lvListaContratos->topLevelItem(3)->text(0), QString());   // no such contract: an empty row
    f.btnVisualizar->click();
    EXPECT_EQ(texto.count(QStringLiteral("Contrato: 321")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("Contrato: 322")), 1);

    rec.messages.clear();
    f.lvListaContratos->clearSelection();
    f.lvListaContratos->setCurrentItem(nullptr);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(f.lvListaContratos, &del);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Selecione o contrato que será removido!")});
    f.lvListaContratos->setCurrentItem(f.lvListaContratos->topLevelItem(0));
    f.btnRemover->click();
    EXPECT_EQ(f.lvListaContratos->topLevelItemCount(), 3);
    rec.answers = {mrYes};
    f.btnLimparLista->click();
    EXPECT_EQ(f.lvListaContratos->topLevelItemCount(), 0);
}

} // namespace
