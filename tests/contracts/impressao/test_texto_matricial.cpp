/*
 * Covers the path of a text report to a matrix printer: accents become printer bytes, lists of
 * lines are laid out into pages, and the preview window shows and prints them. Pages are held as
 * one flat list of lines in which a marker entry ends each full page. What is printed lands in a
 * temporary file, which the tests compare byte by byte.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/frmPreviewMatricial.h"
#include "core/report/Host.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

namespace {

// The matrix printer is a file here.
class PortaEmArquivo : public report::Host {
public:
    // Registers itself as the global host for its own lifetime. The destructor sets null, not an
    // earlier host, so two of these must not overlap.
    explicit PortaEmArquivo(QString c) : caminho(std::move(c)) { report::setHost(this); }
    ~PortaEmArquivo() override { report::setHost(nullptr); }
    QString printerPort() const override { return caminho; }
    void message(const QString &, bool) const override {}
    QString caminho;
};

// A file that cannot be opened gives an empty array, so a print that wrote nothing shows up as a
// mismatch in the caller.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds one text line plus one break marker per page, so n = 3 gives six entries.
QStringList paginas(int n)
{
    QStringList p;
    for (int i = 1; i <= n; ++i)
        p << QStringLiteral("pagina %1").arg(i) << matricial::kQuebraDePagina;
    return p;
}

} // namespace

TEST(TextoMatricial, AcentosViramOsBytesDaImpressora)
{
    // Ç has a byte of its own, 0x80, while Ã is sent as A, backspace (0x08) and tilde (0x7E),
    // which strikes the tilde over the letter.
    EXPECT_EQ(report::ConverteAcentos(QStringLiteral("AÇÃO")), QByteArray("\x41\x80\x41\x08\x7E\x4F"));
    // With true, each line is wrapped in ESC G and ESC H, even the empty one; the page ends with a
    // form feed and CR LF in both modes.
    EXPECT_EQ(matricial::BytesDaPagina({QStringLiteral("nº"), QString()}, true),
              QByteArray("\x1BGn\xF8\x1BH\r\n\x1BG\x1BH\r\n\x0C\r\n"));
    EXPECT_EQ(matricial::BytesDaPagina({QStringLiteral("é")}, false), QByteArray("\x82\r\n\x0C\r\n"));
}

TEST(TextoMatricial, PaginasDeSessentaLinhasComCabecalhoERodape)
{
    QStringList detalhe;
    for (int i = 0; i < 100; ++i)
        detalhe << QStringLiteral("linha %1").arg(i);
    const QStringList p = matricial::PreparaPaginas({QStringLiteral("CAB1"), QStringLiteral("CAB2")}, detalhe,
                                                    {QStringLiteral("RODAPE"), matricial::kQuebraDePagina});
    // Page 1: 2 header lines, 56 details, footer at lines 59-60.
    EXPECT_EQ(p.mid(0, 3), QStringList({QStringLiteral("CAB1"), QStringLiteral("CAB2"), QStringLiteral("linha 0")}));
    // Indices start at zero: 2 headers and 56 details fill 0 to 57, the footer takes 58 and the
    // marker 59. Page 2 repeats the headers at 60 and 61 and resumes with detail 56 at 62.
    EXPECT_EQ(p.at(58), QStringLiteral("RODAPE"));
    EXPECT_EQ(p.at(59), matricial::kQuebraDePagina);
    EXPECT_EQ(p.at(60), QStringLiteral("CAB1"));
    EXPECT_EQ(p.at(62), QStringLiteral("linha 56"));
    EXPECT_EQ(matricial::ContaPaginas(p), 1);   // the last page has no footer until it fills
    // Page 2 can be read although the count is 1; it holds the headers and details 56 to 99.
    EXPECT_EQ(matricial::LinhasDaPagina(p, 2).size(), 2 + 44);
}

TEST(TextoMatricial, TextoSemQuebraDePaginaMostraEImprimeAPrimeiraPagina)
{
    testsupport::MessageRecorder msgs;
    TfrmPreviewMatricial prev;
    prev.Paginas = {QStringLiteral("CONTRATO"), QString(), QStringLiteral("fim")};
    prev.ExibirPagina(1);
    EXPECT_EQ(prev.QtdPaginas, 0);
    EXPECT_EQ(prev.PnlPagina->text(), QStringLiteral("Página 1 de 0"));
    // The empty line is shown as a single space, but the print below sends it empty.
    EXPECT_EQ(prev.Red->toPlainText(), QStringLiteral("CONTRATO\n \nfim"));
    for (QToolButton *b : {prev.TbtPrimeira, prev.TbtAnterior, prev.TbtProxima, prev.TbtUltima})
        EXPECT_FALSE(b->isEnabled());

    // A report without a form feed still prints its page.
    QTemporaryDir tmp;
    PortaEmArquivo porta(tmp.filePath(QStringLiteral("lpt1")));
    prev.ImprimirMatricial(QStringLiteral("LPT1"), false, 1, 1, 1);
    EXPECT_EQ(conteudo(porta.caminho), QByteArray("CONTRATO\r\n\r\nfim\r\n\x0C\r\n"));
}

TEST(TextoMatricial, CopiasEIntervaloPeloDialogo)
{
    testsupport::MessageRecorder msgs;
    QTemporaryDir tmp;
    PortaEmArquivo porta(tmp.filePath(QStringLiteral("lpt1")));
    TfrmPreviewMatricial prev;
    prev.Paginas = paginas(3);
    prev.ExibirPagina(1);
    EXPECT_TRUE(prev.TbtProxima->isEnabled());

    // 3 copies of pages 2 to 3, chosen in the dialog; "De" 0 is refused first.
    testsupport::QuandoModal([&](QWidget *w) {
        // This handler must be registered before the click on TbtImprimir that opens the dialog. A
        // failed ASSERT_NE leaves only the lambda, not the test.
        auto *cfg = qobject_cast<TfrmConfigurarImpressao *>(w);
        ASSERT_NE(cfg, nullptr);
        cfg->RdbIntervalo->click();
        cfg->EdtDe->setText(QStringLiteral("0"));
        cfg->EdtAte->setText(QStringLiteral("3"));
        cfg->EdtCopias->setText(QStringLiteral("3"));
        // This click is refused because of the 0, and the dialog has to stay open for the
        // corrected value.
        cfg->BtnImprimir->click();
        cfg->EdtDe->setText(QStringLiteral("2"));
        cfg->BtnImprimir->click();
    });
    prev.TbtImprimir->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("O valor do campo 'De' deve ser igual ou maior que 1")});
    // Copies come out collated: 2, 3, 2, 3, 2, 3.
    QByteArray esperado;
    for (int c = 0; c < 3; ++c)
        esperado += "pagina 2\r\n\x0C\r\npagina 3\r\n\x0C\r\n";
    EXPECT_EQ(conteudo(porta.caminho), esperado);

    // "Página Atual" prints the page on view whatever the range says.
    QFile::remove(porta.caminho);
    // Puts page 3 on view. The copies field is not touched this time, so the 3 typed earlier must
    // not carry over.
    prev.TbtUltima->click();
    testsupport::QuandoModal([&](QWidget *w) {
        auto *cfg = qobject_cast<TfrmConfigurarImpressao *>(w);
        ASSERT_NE(cfg, nullptr);
        cfg->RdbPaginaAtual->click();
        cfg->BtnImprimir->click();
    });
    prev.TbtImprimir->click();
    EXPECT_EQ(conteudo(porta.caminho), QByteArray("pagina 3\r\n\x0C\r\n"));
}
