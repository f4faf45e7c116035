// The sale's boleto: the bank and due-date rules on the server's clock, one current boleto per sale, the
// cancellation, and the printed boleto read back.
#include "tests/sales/FixtureFaturamento.h"
#include "tests/support/Pdf.h"
#include "core/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace venda;

namespace {

// Stops at the first tool that is not on the PATH. The printed boleto's test asks this first and
// skips, so a machine without the PDF tools does not report a broken boleto.
bool temFerramentas()
{
    for (const char *t : {"pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

// The barcodes zbarimg reads on the pages of a PDF rendered at 200 dpi.
QStringList barrasDoPdf(const QString &pdf)
{
    // The page images go into a folder beside the PDF. The caller keeps the PDF in a
    // QTemporaryDir, so they are removed together with it.
    const QString dir = QFileInfo(pdf).dir().filePath(QStringLiteral("paginas"));
    QDir().mkpath(dir);
    QProcess p;
    // pdftoppm writes one PNG per page, named from the prefix "p" and the page number.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, dir + QStringLiteral("/p")});
    p.waitForFinished(120000);
    QStringList out;
    // Sorting by name keeps the pages in order, since pdftoppm pads page numbers to the same
    // width. The result can then be compared as an ordered list.
    for (const QString &png : QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QProcess z;
        // --raw leaves out the symbology prefix and -q the closing statistics, so a line of output
        // is just the barcode's digits, in the form the caller compares with the stored code.
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir + QLatin1Char('/') + png});
        z.waitForFinished(60000);
        for (const QString &c : QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << c.trimmed();
    }
    return out;
}

// Fixture for the boleto tests: SetUp logs in a seller holding the billing codes, and
// vendaFaturada gives a test an invoice whose due date it chooses.
class BoletoVenda : public testsupport::FixtureFaturamento {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here or the login would run on a half-built database.
        FixtureFaturamento::SetUp();
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosFaturamento());
    }
    // A billed sale whose adhesion is due on `vencimento`.
    int vendaFaturada(const QDate &vencimento, bool pessoaFisica = true)
    {
        // The sale itself is dated today. GeraAdesao works out its own due dates from the sale
        // date, so the wanted one can only be written after billing.
        const int v = venda(1, QDate::currentDate(), 114, 0, pessoaFisica);
        servico(v, 10);
        TFaturamentoVenda(*local).GeraAdesao(v, 0);
        // The join through comFaturaVenda reaches all invoices of the sale, so the effectuation
        // invoice, when there is one, gets the same due date as the adhesion.
        sql(QStringLiteral("update cntFatura F set dtVencimento = '%1' from comFaturaVenda FV"
                           " where FV.idFatura = F.idFatura and FV.idVenda = %2")
                .arg(vencimento.toString(Qt::ISODate)).arg(v));
        return v;
    }
    // The documents carry their punctuation on purpose: the boleto must store the digits alone,
    // "111.444.777-35" becoming 11144477735. The flag has to agree with the `pessoaFisica` given
    // to vendaFaturada.
    static TitularBoleto titular(bool pf = true)
    {
        return pf ? TitularBoleto{QStringLiteral("JOSE PEREIRA"), QStringLiteral("111.444.777-35"), true}
                  : TitularBoleto{QStringLiteral("FUNERARIA BOA VIAGEM LTDA"), QStringLiteral("11.222.333/0001-81"), false};
    }
    // Counts the whole table, not one sale's rows. The table name is pasted into the SQL text,
    // because a name cannot be a bound parameter.
    int boletos(const char *tabela) { return conta(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))); }
};

} // namespace

TEST_F(BoletoVenda, BancoEVencimentoPeloRelogioDoServidor)
{
    const QDate hoje = QDate::currentDate();
    // `banco` is what the branch is set to, while `tabela` is where the boleto is expected. The
    // two differ when parameter 9010 overrides the branch.
    struct Caso {
        const char *nome;
        bool fixo9010;
        int banco;
        int dias;
        bool aceito;
        const char *tabela;
    };
    // With 9010 on, a branch on bank 3 still writes to graBoleto, and bank 9 wants a due date
    // after today: 0 days is refused, 1 is accepted. With 9010 off, bank 3 accepts today itself
    // and refuses yesterday.
    const QList<Caso> casos = {
        {"9010: banco 9, vence hoje", true, 3, 0, false, "graBoleto"},
        {"9010: banco 9, vence amanhã", true, 3, 1, true, "graBoleto"},
        {"banco 3, vence ontem", false, 3, -1, false, "itauBoleto"},
        {"banco 9, vence ontem", false, 9, -1, false, "graBoleto"},
        {"banco 3, vence hoje", false, 3, 0, true, "itauBoleto"},
    };
    for (const Caso &c : casos) {
        // Both settings are written again for every case, since the cases share one database and
        // would otherwise inherit the previous row's bank.
        sql(QStringLiteral("update cntParametro set vlBoolean = %1 where idParametro = 9010").arg(c.fixo9010 ? "true" : "false"));
        sql(QStringLiteral("update tbgFilial set idBanco = %1 where idFilial = 1").arg(c.banco));
        // Earlier cases leave their boletos behind: the second row adds one to graBoleto, so the
        // fourth starts from 1 there. Hence the difference is checked and not the total.
        const int antes = boletos(c.tabela);
        const int v = vendaFaturada(hoje.addDays(c.dias));
        QString erro;
        EXPECT_EQ(TFaturamentoVenda(*local).GeraBoleto(v, titular(), erro), c.aceito) << c.nome << " " << erro.toStdString();
        // Both banks refuse with the same text, even for bank 9 with an invoice due today.
        if (!c.aceito)
            EXPECT_EQ(erro, QStringLiteral("Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um vencimento"
                                           " maior do que a data de hoje!"))
                << c.nome;
        EXPECT_EQ(boletos(c.tabela) - antes, c.aceito ? 1 : 0) << c.nome;
    }
}

TEST_F(BoletoVenda, UmBoletoPorVendaEBancoNaoAtendido)
{
    // Three days ahead satisfies the date rule of either bank, so a refusal further down cannot
    // come from the due date.
    const int v = vendaFaturada(QDate::currentDate().addDays(3));
    TFaturamentoVenda fat(*local);
    QString erro;
    ASSERT_TRUE(fat.GeraBoleto(v, titular(), erro)) << erro.toStdString();
    // The payer: the holder's name and document at the branch's street.
    EXPECT_EQ(ownerValue("select nmSacado || ' ' || cdCPFSacado from itauBoleto").toString(),
              QStringLiteral("JOSE PEREIRA 11144477735"));
    // The second request is refused while the first boleto is current, and the count of 1 shows
    // that the refusal left no extra row.
    EXPECT_FALSE(fat.GeraBoleto(v, titular(), erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gerar boleto, porque o boleto já havia sido gerado!"));
    EXPECT_EQ(boletos("itauBoleto"), 1);
    // Cancelled, a new one can be made.
    ASSERT_TRUE(fat.CancelaBoleto(v, erro)) << erro.toStdString();
    EXPECT_FALSE(fat.TemBoleto(v));
    // Once cancelled, the boleto no longer counts as the sale's, so a second cancellation gets the
    // message that also covers a sale without one.
    EXPECT_FALSE(fat.CancelaBoleto(v, erro));
    EXPECT_EQ(erro, QStringLiteral("Boleto inexistente ou cancelado!"));
    // What blocks a new boleto is a current one, not the fact that one was made before.
    EXPECT_TRUE(fat.GeraBoleto(v, titular(), erro)) << erro.toStdString();

    // A branch bank the dispatcher does not serve: the box with an empty reason, nothing written.
    sql("update tbgFilial set idBanco = 99 where idFilial = 1");
    // A new sale is needed: the first one has a current boleto again and would be refused for that
    // reason before the bank mattered.
    const int v2 = vendaFaturada(QDate::currentDate().addDays(3));
    EXPECT_FALSE(fat.GeraBoleto(v2, titular(), erro));
    // The space at the end belongs to the text; the reason that would follow it is empty.
    EXPECT_EQ(erro, QStringLiteral("Erro ao tentar gerar o Boleto. "));
    EXPECT_FALSE(fat.TemBoleto(v2));
}

TEST_F(BoletoVenda, CodigosConferidosNoServidor)
{
    // Billed while the seller from SetUp is still logged in. The next login replaces it and lacks
    // the codes for making and cancelling a boleto.
    const int v = vendaFaturada(QDate::currentDate().addDays(3));
    entraComo(9002, QStringLiteral("semboleto"), {106060018, 109000008, 109000012, 109000013});
    QString erro;
    EXPECT_FALSE(TFaturamentoVenda(*local).GeraBoleto(v, titular(), erro));
    EXPECT_EQ(erro, QStringLiteral("Sem permissão para gerar boleto de adesão!"));
    // The sale has no boleto at this point, yet the answer is about permission and not "Boleto
    // inexistente ou cancelado!". The code is therefore checked before the boleto is looked up.
    EXPECT_FALSE(TFaturamentoVenda(*local).CancelaBoleto(v, erro));
    EXPECT_EQ(erro, QStringLiteral("Sem permissão para cancelar boleto de adesão!"));
    EXPECT_EQ(boletos("itauBoleto"), 0);
}

TEST_F(BoletoVenda, BoletoImpressoLidoDeVolta)
{
    if (!temFerramentas())
        GTEST_SKIP() << "pdftotext, pdftoppm or zbarimg missing";
    // A company sale, so the holder passed below must be the company one as well.
    const int v = vendaFaturada(QDate::currentDate().addDays(3), false);
    TFaturamentoVenda fat(*local);
    QString erro;
    ASSERT_TRUE(fat.GeraBoleto(v, titular(false), erro)) << erro.toStdString();
    // The print history is counted by contract code, not by sale id.
    const int cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(v)).toInt();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("boleto.pdf"));
    report::Report r;
    // The callback is where the filled report is turned into a PDF. The file does not exist until
    // ImprimeBoleto has run it, so the reading has to come after this call.
    ASSERT_TRUE(fat.ImprimeBoleto(v, r, erro, [&] { r.exportPdf(pdf); })) << erro.toStdString();
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("FUNERARIA BOA VIAGEM LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ"))) << texto.toStdString();
    const QString barras = ownerValue("select cdCodBarras from itauBoleto").toString();
    // Comparing the whole list also proves that the pages hold exactly one readable barcode, equal
    // to the stored one.
    EXPECT_EQ(barrasDoPdf(pdf), QStringList{barras});
    // A successful print leaves two traces, the printed mark on the boleto and one history entry.
    // The refused print at the end must leave the history at 1.
    EXPECT_EQ(conta("select count(*) from itauBoleto where flImpresso"), 1);
    EXPECT_EQ(historicos(cd, 9), 1);
    // No boleto: nothing printed, no history.
    ASSERT_TRUE(fat.CancelaBoleto(v, erro));
    EXPECT_FALSE(fat.ImprimeBoleto(v, r, erro));
    EXPECT_EQ(erro, QStringLiteral("Boleto inexistente ou cancelado!"));
    EXPECT_EQ(historicos(cd, 9), 1);
}
