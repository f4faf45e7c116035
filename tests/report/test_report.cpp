// Report engine: templates rendered to PDF, PNG and the other outputs, checked by what they hold.
#include "tests/support/Pdf.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTabBar>

#include "admin/alteracoes/RelAlteracoes.h"
#include "admin/alteracoes/frmRelAlteracaoUsuario.h"
#include "admin/alteracoes/frmRelAlteracoesVevev.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Preview.h"
#include "core/report/Report.h"
#include "core/office/LeitorXlsx.h"
#include "core/frmImpPAI.h"

using testsupport::DbTest;

namespace {

struct ToolRun {
    int code = -1;
    QString out;
};

ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

// Text of a PDF (or of one page of it) as pdftotext extracts it.
QString pdfText(const QString &pdf, int page = 0)
{
    int code = 0;
    const QString text = testsupport::pdfText(pdf, page, &code);
    EXPECT_EQ(code, 0) << "pdftotext failed on " << pdf.toStdString();
    return text;
}

// Lists what a text lacks of the expected pieces (empty when it holds them all).
QStringList missing(const QString &text, const QStringList &expected)
{
    QStringList out;
    for (const QString &e : expected)
        if (!text.contains(e))
            out << e;
    return out;
}

int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}).out;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Grouped listing with totals per group, a summary, page numbers and a second page to hide.
const char *GroupedTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="10" size="9">
  <page name="Principal">
    <pageheader h="8"><text x="0" y="0" h="6" bold="1">Produção por filial</text></pageheader>
    <group expr='ds."filial"' repeatheader="1">
      <header h="7"><text x="0" y="1" h="5" bold="1">Filial: [ds.filial]</text></header>
      <data dataset="ds" h="6" shade="#EEEEEE">
        <text x="5" y="0" w="100" h="6">[ds.item]</text>
        <text x="105" y="0" w="40" h="6" align="right" format="money">[ds.valor]</text>
        <text x="150" y="0" w="40" h="6" align="right">Acum. [SUM(ds.valor)|money]</text>
      </data>
      <footer h="7"><text x="0" y="1" h="5">Total da filial [ds.filial]: [SUM(ds.valor)|money] em [COUNT()] itens</text></footer>
    </group>
    <summary h="8"><text x="0" y="1" h="6" bold="1">Total geral: [SUM(ds.valor)|money] - maior [MAX(ds.valor)|money]</text></summary>
    <pagefooter h="6">
      <text x="0" y="0" w="90" h="5">Soma da página: [SUM(ds.valor)|money]</text>
      <text x="100" y="0" w="90" h="5" align="right">Página [Page#] de [TotalPages#]</text>
    </pagefooter>
  </page>
  <page name="Resumo">
    <title h="10"><text x="0" y="0" h="8">Resumo da produção: [Resumo]</text></title>
  </page>
</report>)";

} // namespace

class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    std::unique_ptr<db::Query> query(const QString &sqlText, const QVariantMap &params = {})
    {
        auto q = std::make_unique<db::Query>();
        q->setSQL(sqlText);
        for (auto it = params.begin(); it != params.end(); ++it)
            q->bind(it.key(), it.value());
        q->open();
        return q;
    }

    std::unique_ptr<db::Query> production()
    {
        return query(QStringLiteral(
            "select * from (values ('A', 'Item 1', 10.50::numeric(15,2)), ('A', 'Item 2', 20.25), ('A', 'Item 3', 1000.00),"
            " ('B', 'Item 4', 5.00), ('B', 'Item 5', 5.00)) v(filial, item, valor)"
            " union all select 'C', 'Linha ' || lpad(g::text, 3, '0'), 1.00 from generate_series(1, 60) g"
            " order by 1, 2"));
    }

    // The grouped template bound to the production rows.
    void loadGrouped(report::Report &rpt, const QString &resumo = QStringLiteral("x"))
    {
        if (!prod)
            prod = production();
        ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao"))) << rpt.errorString().toStdString();
        rpt.setDataset(QStringLiteral("ds"), prod.get());
        rpt.setVariable(QStringLiteral("Resumo"), resumo);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    testsupport::MessageRecorder messages;
    std::unique_ptr<db::Query> prod;
};

TEST_F(ReportTest, GroupedReportRepeatsHeadersAndSumsPerGroup)
{
    report::Report rpt;
    loadGrouped(rpt, QStringLiteral("65 itens"));
    const QString pdf = path(QStringLiteral("grupos.pdf"));
    const int pages = rpt.exportPdf(pdf);
    EXPECT_EQ(pdfPages(pdf), pages);
    ASSERT_GE(pages, 3) << "60 rows of C cross a page, and the summary page follows";

    const QString all = pdfText(pdf);
    EXPECT_EQ(missing(all, {QStringLiteral("Total da filial A: R$ 1.030,75 em 3 itens"),
                            QStringLiteral("Total da filial B: R$ 10,00 em 2 itens"),
                            QStringLiteral("Total da filial C: R$ 60,00 em 60 itens"),
                            QStringLiteral("Total geral: R$ 1.100,75 - maior R$ 1.000,00"),
                            QStringLiteral("Acum. R$ 1.030,75"), QStringLiteral("Linha 060")}),
              QStringList()) << "sums per group, grand total, running sum in the data band";
    EXPECT_EQ(all.count(QStringLiteral("Filial: A")), 1);
    EXPECT_TRUE(pdfText(pdf, pages).contains(QStringLiteral("Resumo da produção: 65 itens")));
    double pageSums = 0;
    for (int p = 1; p < pages; ++p) {   // the last page is the summary page, without a footer
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %2").arg(p).arg(pages))) << p;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Soma da página: R\\$ ([\\d.,]+)")).match(text);
        ASSERT_TRUE(m.hasMatch()) << p;
        pageSums += m.captured(1).remove(u'.').replace(u',', u'.').toDouble();
    }
    EXPECT_DOUBLE_EQ(pageSums, 1100.75) << "each page footer sums the rows of its own page";
    // The group that crosses the page break shows its header again on the next page.
    const QString page2 = pdfText(pdf, 2);
    EXPECT_TRUE(page2.contains(QStringLiteral("Filial: C")));
    EXPECT_FALSE(page2.contains(QStringLiteral("Filial: A")));
}

TEST_F(ReportTest, HiddenPagesAreAbsentAndComeBackOnLoad)
{
    report::Report rpt;
    loadGrouped(rpt);
    const int full = rpt.exportPdf(path(QStringLiteral("todas.pdf")));

    rpt.hidePage(1);
    const QString byIndex = path(QStringLiteral("indice.pdf"));
    EXPECT_EQ(rpt.exportPdf(byIndex), full - 1);
    EXPECT_FALSE(pdfText(byIndex).contains(QStringLiteral("Resumo da produção")));

    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    rpt.hidePage(QStringLiteral("principal"));
    const QString byName = path(QStringLiteral("nome.pdf"));
    EXPECT_EQ(rpt.exportPdf(byName), 1);
    const QString text = pdfText(byName);
    EXPECT_TRUE(text.contains(QStringLiteral("Resumo da produção")));
    EXPECT_FALSE(text.contains(QStringLiteral("Filial:")));

    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    EXPECT_EQ(rpt.exportPdf(path(QStringLiteral("de-novo.pdf"))), full) << "a new load shows every page again";
}

TEST_F(ReportTest, BarcodesInPngDecodeToTheirData)
{
    const QString barras44 = QStringLiteral("23797552000003700003381260007827139500006330");
    auto ds = query(QStringLiteral("select :b as cdBarras, :c as cdCarne"),
                    {{QStringLiteral("b"), barras44}, {QStringLiteral("c"), QStringLiteral("0100001234052026")}});
    const QByteArray xml = R"(<report margins="10">
      <page><data dataset="ds" h="200">
        <barcode x="10" y="0" w="140" h="18" type="i25">[ds.cdBarras]</barcode>
        <barcode x="10" y="30" w="110" h="18" type="code128" showtext="1">[ds.cdCarne]</barcode>
        <barcode x="10" y="60" w="50" h="25" type="ean13">789123456789</barcode>
        <qrcode x="10" y="95" w="45" h="45">https://quorvane.local/pix?id=[ds.cdCarne]</qrcode>
        <barcode x="100" y="95" w="60" h="20" type="ean13">12A</barcode>
      </data></page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Barras"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    const QStringList files = rpt.exportPng(dir.path(), QStringLiteral("barras"), 300);
    ASSERT_EQ(files.size(), 1);
    const ToolRun z = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("-Si25.enable"), files[0]});
    EXPECT_TRUE(z.out.contains(QStringLiteral("I2/5:") + barras44)) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("CODE-128:0100001234052026"))) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("EAN-13:7891234567895"))) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("QR-Code:https://quorvane.local/pix?id=0100001234052026"))) << z.out.toStdString();
}

TEST_F(ReportTest, ChangeReportOfAGroupListsItsChangesWithinThePeriod)
{
    Local->Nome = QStringLiteral("Ana Auditora");
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values"
        " (1, 102011000, 'Cadastro de Contratos'), (2, 102011001, 'Incluir Contrato')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Outros')");
    sql("insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-02-28 23:59:59', 1, 7, 'antes', 'I'),"
        " ('2026-03-01 00:00:00', 1, 7, 'carlos', 'I'),"
        " ('2026-03-15 10:00:00', 2, 7, 'beatriz', 'D'),"
        " ('2026-03-31 23:59:00', 2, 7, 'daniel', 'X'),"
        " ('2026-04-01 00:00:00', 1, 7, 'depois', 'D'),"
        " ('2026-03-10 00:00:00', 1, 8, 'outrogrupo', 'I')");
    db::Query qry;
    report::Report rpt;
    TPeriodoAlteracao periodo{true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    MontaRelatorioAlteracoesVevev(qry, 7, periodo);
    ASSERT_TRUE(CarregaRelatorioAlteracoesVevev(rpt, qry, QStringLiteral("Financeiro"), periodo));
    const QString pdf = path(QStringLiteral("vevev.pdf"));
    rpt.exportPdf(pdf);
    const QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Alterações nos Grupos"), QStringLiteral("Vevev: Financeiro"),
                           QStringLiteral("Período: De 01/03/2026 a 31/03/2026"), QStringLiteral("01/03/2026 00:00"),
                           QStringLiteral("31/03/2026 23:59"), QStringLiteral("Inclusão"), QStringLiteral("Exclusão"),
                           QStringLiteral("NÃO FOI INFORMADO"), QStringLiteral("Total de alterações: 3"),
                           QStringLiteral("Impresso por Ana Auditora"), QStringLiteral("Página 1 de 1"),
                           QStringLiteral("Quorvane - Versão ") + Local->Versao}),
              QStringList()) << "the whole end day counts; an unknown code reads NÃO FOI INFORMADO";
    EXPECT_FALSE(t.contains(QStringLiteral("depois")));
    EXPECT_FALSE(t.contains(QStringLiteral("antes")));
    EXPECT_FALSE(t.contains(QStringLiteral("outrogrupo")));
    // Order by date: carlos (01/03) before beatriz (15/03) before daniel (31/03).
    EXPECT_LT(t.indexOf(QStringLiteral("carlos")), t.indexOf(QStringLiteral("beatriz")));
    EXPECT_LT(t.indexOf(QStringLiteral("beatriz")), t.indexOf(QStringLiteral("daniel")));

    // Without the period every change of the group is listed.
    TPeriodoAlteracao semPeriodo;
    MontaRelatorioAlteracoesVevev(qry, 7, semPeriodo);
    ASSERT_TRUE(CarregaRelatorioAlteracoesVevev(rpt, qry, QStringLiteral("Financeiro"), semPeriodo));
    rpt.exportPdf(pdf);
    const QString t2 = pdfText(pdf);
    EXPECT_TRUE(t2.contains(QStringLiteral("Período: Não Foi Informado!")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Total de alterações: 5")));
}

TEST_F(ReportTest, ChangeReportOfAUserListsItsGroups)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Maria Souza'), (6, 'Outro')");
    sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'MARIA'), (6, 'OUTRO')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Caixa')");
    sql("insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-02 08:00', 5, 7, 'admin', 'I'), ('2026-03-03 09:00', 5, 8, 'admin', 'D'),"
        " ('2026-03-04 09:00', 6, 8, 'naoaparece', 'I')");
    db::Query qry;
    report::Report rpt;
    const TPeriodoAlteracao periodo;
    MontaRelatorioAlteracaoUsuario(qry, 5, periodo);
    ASSERT_TRUE(CarregaRelatorioAlteracaoUsuario(rpt, qry, QStringLiteral("MARIA - Maria Souza"), periodo));
    const QString pdf = path(QStringLiteral("usuario.pdf"));
    rpt.exportPdf(pdf);
    const QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Alterações nos Usuários"), QStringLiteral("Usuário: MARIA - Maria Souza"),
                           QStringLiteral("Financeiro"), QStringLiteral("Caixa"), QStringLiteral("Total de alterações: 2")}),
              QStringList());
    EXPECT_FALSE(t.contains(QStringLiteral("naoaparece")));
}

// A change-report screen whose preview is replaced by a PDF file, so "Visualizar" runs to the end.
template <class Tela>
class TelaEmPdf : public Tela {
public:
    explicit TelaEmPdf(QString pdf) : m_pdf(std::move(pdf)) {}
    int exibidos = 0;

protected:
    void ExibeRelatorio(report::Report &rpt) override
    {
        ++exibidos;
        rpt.exportPdf(m_pdf);
    }

private:
    QString m_pdf;
};

TEST_F(ReportTest, GroupChangeScreenChecksItsChoicesAndShowsTheReport)
{
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmRelAlteracoesVevev")));
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmRelAlteracaoUsuario")));
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values"
        " (1, 102011000, 'Cadastro de Contratos')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Caixa')");
    sql("insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-31 23:59:00', 1, 7, 'dentro', 'I'), ('2026-04-01 00:00:00', 1, 7, 'depois', 'D')");
    const QString pdf = path(QStringLiteral("tela-vevev.pdf"));
    TelaEmPdf<TfrmRelAlteracoesVevev> frm(pdf);
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Alterações nos Grupos"));
    ASSERT_EQ(frm.cmbVevev->count(), 3);
    EXPECT_EQ(frm.cmbVevev->itemText(0), QStringLiteral("-- ESCOLHA UM VEVEV --"));
    EXPECT_EQ(frm.cmbVevev->itemText(1), QStringLiteral("Caixa"));
    EXPECT_TRUE(frm.chbFiltrarPorData->isChecked());

    struct Passo { int item; const char *ini, *fim, *mensagem; };
    for (const Passo &p : {Passo{0, "01/03/2026", "31/03/2026", "Deve se Escolher um Vevev!"},
                           Passo{2, "", "31/03/2026", "A Data Inicial digitada é inválida!"},
                           Passo{2, "01/03/2026", "31/02/2026", "A Data Final digitada é inválida!"}}) {
        frm.cmbVevev->setCurrentIndex(p.item);
        frm.EdtDtIni->setText(QString::fromUtf8(p.ini));
        frm.EdtDtFim->setText(QString::fromUtf8(p.fim));
        messages.clear();
        frm.btnVisualizar->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(p.mensagem)});
    }
    EXPECT_EQ(frm.exibidos, 0);

    frm.EdtDtFim->setText(QStringLiteral("31/03/2026"));
    messages.clear();
    frm.btnVisualizar->click();
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(frm.exibidos, 1);
    EXPECT_EQ(messages.loadingTexts, QStringList{QStringLiteral("Gerando visualização...\rAguarde...")});
    EXPECT_FALSE(messages.loadingOpen);
    QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Vevev: Financeiro"), QStringLiteral("Período: De 01/03/2026 a 31/03/2026"),
                           QStringLiteral("dentro")}),
              QStringList());
    EXPECT_FALSE(t.contains(QStringLiteral("depois")));

    // Without the period the dates are neither asked for nor checked.
    frm.chbFiltrarPorData->click();
    EXPECT_FALSE(frm.EdtDtIni->isEnabled());
    EXPECT_FALSE(frm.lblDtFinal->isEnabled());
    frm.EdtDtIni->clear();
    frm.btnVisualizar->click();
    ASSERT_EQ(frm.exibidos, 2);
    t = pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Período: Não Foi Informado!")));
    EXPECT_TRUE(t.contains(QStringLiteral("depois")));
    frm.close();
}

TEST_F(ReportTest, UserChangeScreenOffersActiveUsersOnly)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Maria Souza'), (6, 'Inativo')");
    sql("insert into segUsuario (idPessoa, nmLogin, dtInativo) values (5, 'MARIA', null), (6, 'SAIU', '2026-01-01')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro')");
    sql("insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-02 08:00', 5, 7, 'admin', 'I')");
    const QString pdf = path(QStringLiteral("tela-usuario.pdf"));
    TelaEmPdf<TfrmRelAlteracaoUsuario> frm(pdf);
    frm.show();
    ASSERT_EQ(frm.cmbUsuario->count(), 2) << "the inactive user is not offered";
    EXPECT_EQ(frm.cmbUsuario->itemText(0), QStringLiteral("-- ESCOLHA UM USUÁRIO --"));
    frm.btnVisualizar->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Deve se Escolher um Usuário!"));
    frm.cmbUsuario->setCurrentIndex(1);
    frm.chbFiltrarPorData->click();
    frm.btnVisualizar->click();
    ASSERT_EQ(frm.exibidos, 1);
    EXPECT_EQ(missing(pdfText(pdf), {QStringLiteral("Usuário: MARIA - Maria Souza"), QStringLiteral("Financeiro"),
                                     QStringLiteral("Inclusão"), QStringLiteral("Período: Não Foi Informado!")}),
              QStringList());
    frm.close();
}

TEST_F(ReportTest, MissingTemplateIsShownAndStandardVariablesAreSet)
{
    report::Report rpt;
    EXPECT_FALSE(Local->CarregaRelatorio(QStringLiteral("NaoExiste"), rpt));
    EXPECT_EQ(messages.last(), QStringLiteral("Modelo de relatório não encontrado: NaoExiste"));
    EXPECT_THROW(rpt.prepare(), report::ReportError) << "no empty report from a missing template";
    EXPECT_FALSE(Local->CarregaRelatorio(QStringLiteral("../CMakeLists"), rpt)) << "names stay inside the folder";

    Local->Nome = QStringLiteral("José");
    Local->Copyright = QStringLiteral("Copyright © Quorvane");
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("Relatorios\\AlteracaoVevev.fr3"), rpt));
    EXPECT_EQ(rpt.templateName(), QStringLiteral("AlteracaoVevev"));
    EXPECT_EQ(rpt.variable(QStringLiteral("Aplicacao")).toString(), QStringLiteral("Quorvane - Versão ") + Local->Versao);
    EXPECT_EQ(rpt.variable(QStringLiteral("Copyright")).toString(), Local->Copyright);
    EXPECT_EQ(rpt.variable(QStringLiteral("Usuario")).toString(), QStringLiteral("José"));

    EXPECT_FALSE(rpt.loadFromData("<report><page><data h='5'/></page></report>", QStringLiteral("Ruim")));
    EXPECT_TRUE(rpt.errorString().contains(QStringLiteral("dataset"))) << rpt.errorString().toStdString();
    EXPECT_FALSE(rpt.loadFromData("<report><page>", QStringLiteral("Ruim")));
    EXPECT_FALSE(rpt.loadFromData("<report><page><text>[1 +]</text></page></report>", QStringLiteral("Ruim")));
}

TEST_F(ReportTest, PasswordProtectedPdfRefusesToOpenWithoutIt)
{
    report::Report rpt;
    loadGrouped(rpt);
    const QString open = path(QStringLiteral("aberto.pdf"));
    rpt.exportPdf(open);
    const QString info = run(QStringLiteral("pdfinfo"), {open}).out;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Quorvane")))) << info.toStdString();

    report::PdfOptions opt;
    opt.userPassword = QStringLiteral("s3nh@ 05/2024");
    const QString locked = path(QStringLiteral("Boleto_05_2024.pdf"));
    rpt.exportPdf(locked, opt);
    EXPECT_NE(run(QStringLiteral("pdftotext"), {locked, QStringLiteral("-")}).code, 0);
    EXPECT_NE(run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("errada"), locked, QStringLiteral("-")}).code, 0);
    const ToolRun ok = run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), opt.userPassword, locked, QStringLiteral("-")});
    EXPECT_EQ(ok.code, 0);
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Total geral: R$ 1.100,75")));
    const QString lockedInfo = run(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), opt.userPassword, locked}).out;
    EXPECT_TRUE(lockedInfo.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor")))) << lockedInfo.toStdString();
}

TEST_F(ReportTest, SeveralTemplatesAppendIntoOneRun)
{
    db::Query audit;
    MontaRelatorioAlteracoesVevev(audit, 1, TPeriodoAlteracao());
    report::Report rpt;
    loadGrouped(rpt, QStringLiteral("primeira"));
    rpt.prepare();
    const int first = int(rpt.preparedPages().size());
    // The same template once more with another variable, then a template of the folder.
    rpt.setVariable(QStringLiteral("Resumo"), QStringLiteral("segunda"));
    rpt.hidePage(0);
    rpt.prepare(true);
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("AlteracaoVevev"), rpt));
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &audit);
    rpt.setVariable(QStringLiteral("Vevev"), QStringLiteral("Vevev: Nenhum"));
    rpt.setVariable(QStringLiteral("Período"), QStringLiteral("Período: Não Foi Informado!"));
    rpt.prepare(true);
    const int total = int(rpt.preparedPages().size());
    ASSERT_EQ(total, first + 2);
    const QString pdf = path(QStringLiteral("junto.pdf"));
    EXPECT_EQ(rpt.exportPdf(pdf), total);
    EXPECT_TRUE(pdfText(pdf, first).contains(QStringLiteral("Resumo da produção: primeira")));
    EXPECT_TRUE(pdfText(pdf, first + 1).contains(QStringLiteral("Resumo da produção: segunda")));
    const QString last = pdfText(pdf, total);
    EXPECT_TRUE(last.contains(QStringLiteral("Alterações nos Grupos")));
    EXPECT_TRUE(last.contains(QStringLiteral("Página %1 de %1").arg(total))) << "numbers run across the whole run";
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Página 1 de %1").arg(total)));
}

TEST_F(ReportTest, MasterDetailColumnsChildBandsPicturesAndCharts)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    auto master = query(QStringLiteral("select * from (values (1, 'Pedido um'), (2, 'Pedido dois'), (3, 'Sem itens')) v(id, nome)"
                                       " cross join (select :logo::bytea as logo) l order by id"),
                        {{QStringLiteral("logo"), png}});
    auto itens = query(QStringLiteral("select * from (values (1, 'parafuso', 3), (2, 'porca', 5), (1, 'arruela', 7)) v(idPedido, item, qtd)"));
    const QByteArray xml = R"(<report margins="10">
      <page>
        <data dataset="m" h="12">
          <picture x="0" y="0" w="20" h="10" field="m.logo"/>
          <text x="25" y="0" w="100" h="6" bold="1">[m.id] - [m.nome]</text>
          <child h="5" visible="m.id = 3"><text x="25" y="0" w="100" h="5">(pedido vazio)</text></child>
          <detail dataset="i" link="idPedido=id" h="5" columns="2">
            <text x="30" y="0" w="60" h="5">[i.item] x [i.qtd]</text>
          </detail>
        </data>
        <summary h="70">
          <text x="0" y="0" w="190" h="12" stretch="1">Um texto longo que precisa de várias linhas para caber na largura estreita reservada a ele no resumo do relatório.</text>
          <chart x="0" y="15" w="90" h="50" type="bar" dataset="i" label="[i.item]" value="[i.qtd]" title="Itens"/>
          <chart x="95" y="15" w="90" h="50" type="pie" dataset="i" label="[i.item]" value="[i.qtd]"/>
          <ellipse x="186" y="60" w="4" h="4" fill="#0000FF"/>
        </summary>
      </page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Pedidos"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("m"), master.get());
    rpt.setDataset(QStringLiteral("i"), itens.get());
    rpt.prepare();
    ASSERT_EQ(rpt.preparedPages().size(), 1u);
    const QString text = rpt.toText();
    const int um = int(text.indexOf(QStringLiteral("1 - Pedido um"))), dois = int(text.indexOf(QStringLiteral("2 - Pedido dois")));
    ASSERT_GE(um, 0);
    EXPECT_LT(um, int(text.indexOf(QStringLiteral("parafuso x 3"))));
    EXPECT_LT(int(text.indexOf(QStringLiteral("arruela x 7"))), dois) << "details follow their own master row";
    EXPECT_GT(int(text.indexOf(QStringLiteral("porca x 5"))), dois);
    EXPECT_EQ(text.count(QStringLiteral("(pedido vazio)")), 1);
    // Two detail columns: "parafuso" and "arruela" share a line.
    const QString line = text.mid(text.lastIndexOf(u'\n', int(text.indexOf(QStringLiteral("parafuso")))) + 1).section(u'\n', 0, 0);
    EXPECT_TRUE(line.contains(QStringLiteral("arruela"))) << line.toStdString();

    const report::RenderedPage &page = rpt.preparedPages()[0];
    const report::Item *longText = nullptr, *picture = nullptr;
    for (const auto &it : page.items) {
        if (it.kind == report::Item::Text && it.text.startsWith(QStringLiteral("Um texto longo"))) longText = &it;
        if (it.kind == report::Item::Picture && !picture) picture = &it;
    }
    ASSERT_TRUE(longText && picture);
    EXPECT_GT(longText->r.height(), 12.0 - 0.01);
    const QImage img = report::Report::renderPage(page, 1, 100);
    const QPointF c = picture->r.center() * (100 / 25.4);
    EXPECT_EQ(img.pixelColor(c.toPoint()), QColor(200, 0, 0)) << "logo from the blob field";
    // The bar chart drew something coloured inside its area.
    int coloured = 0;
    for (const auto &it : page.items)
        if (it.kind == report::Item::Chart)
            for (int x = int(it.r.left() * 100 / 25.4); x < int(it.r.right() * 100 / 25.4); x += 3)
                for (int y = int(it.r.top() * 100 / 25.4); y < int(it.r.bottom() * 100 / 25.4); y += 3)
                    if (img.pixelColor(x, y).saturation() > 100) ++coloured;
    EXPECT_GT(coloured, 50);
}

TEST_F(ReportTest, SpreadsheetRtfAndMatrixPrinterOutputs)
{
    report::Report rpt;
    loadGrouped(rpt);
    rpt.prepare();

    const QString xlsx = path(QStringLiteral("producao.xlsx"));
    rpt.exportXlsx(xlsx);
    office::PlanilhaLida lida;
    QString erro;
    ASSERT_TRUE(office::LeitorXlsx::ler(xlsx, lida, QString(), &erro)) << erro.toStdString();
    QStringList textos;
    bool numero = false;
    for (int l = 1; l <= lida.quantidadeDeLinhas(); ++l)
        for (int c = 1; c <= lida.quantidadeDeColunas(); ++c) {
            const QVariant v = lida.valor(l, c);
            textos << v.toString();
            if (v.typeId() != QMetaType::QString && v.toDouble() == 1000)
                numero = true;
        }
    EXPECT_TRUE(textos.contains(QStringLiteral("Total da filial B: R$ 10,00 em 2 itens")));
    EXPECT_TRUE(numero) << "a value stays a number";

    const QString rtf = path(QStringLiteral("producao.rtf"));
    rpt.exportRtf(rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray r = f.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    EXPECT_TRUE(r.contains("Filial: C"));
    EXPECT_TRUE(r.contains("\\page"));
    EXPECT_TRUE(r.contains("Produ\\u231?\\u227?o")) << "accents as unicode escapes";

    const QString port = path(QStringLiteral("lpt1.txt"));
    Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), port);
    rpt.printText();
    QFile out(port);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString printed = QString::fromLatin1(out.readAll());
    EXPECT_TRUE(printed.contains(QStringLiteral("Total da filial A: R$ 1.030,75 em 3 itens")));
    EXPECT_TRUE(rpt.toText().contains(QStringLiteral("Produção por filial")));
    EXPECT_EQ(printed.count(QStringLiteral("\r\n\f\r\n")), int(rpt.preparedPages().size()));
    EXPECT_TRUE(out.seek(0));
    EXPECT_TRUE(out.readAll().contains("Produ\x87\x61\x08~o por filial")) << "accents in the printer's code bytes";
    EXPECT_EQ(report::ConverteAcentos(QStringLiteral("Ação nº 1 – É ü €")), QByteArray("A\x87\x61\x08~o n\xF8 1 \x96 \x90 \x81 \x80"));
    EXPECT_TRUE(printed.contains(QStringLiteral("P\u00A0gina 1 de %1").arg(rpt.preparedPages().size())));

    Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), QString());
    EXPECT_THROW(rpt.printText(), report::ReportError);
    EXPECT_THROW(rpt.printText(path(QStringLiteral("nao/existe/lpt1"))), report::ReportError);
}

TEST_F(ReportTest, UnknownDatasetOrFieldStopsTheRunWithItsName)
{
    auto ds = production();
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    try {
        rpt.prepare();
        FAIL() << "ran without its dataset";
    } catch (const report::ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ds"))) << e.message().toStdString();
    }
    ASSERT_TRUE(rpt.loadFromData("<report><page><data dataset='ds' h='5'><text>[ds.naoha]</text></data></page></report>",
                                 QStringLiteral("Campo")));
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    EXPECT_THROW(rpt.prepare(), report::ReportError);
}

TEST_F(ReportTest, PreviewNavigatesFindsAndHidesTheEditButtonOfScreens)
{
    QWidget form;
    auto *rpt = new report::Report(&form);
    loadGrouped(*rpt);
    rpt->prepare();
    {
        report::ReportPreview preview(*rpt);
        EXPECT_EQ(preview.pageCount(), int(rpt->preparedPages().size()));
        preview.goToPage(99);
        EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
        preview.goToPage(0);
        EXPECT_TRUE(preview.find(QStringLiteral("Linha 060")));
        EXPECT_GT(preview.currentPage(), 0);
        EXPECT_FALSE(preview.find(QStringLiteral("texto que não existe")));
        preview.setZoom(2.0);
        EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);
    }
    ASSERT_TRUE(rpt->load(QStringLiteral("AlteracaoVevev")));
    EXPECT_TRUE(rpt->previewOptions().allowEdit);
    {
        report::ReportPreview preview(*rpt);
        EXPECT_TRUE(preview.editAction()->isVisible());
    }
    report::DesabilitaEdicaoDeRelatorios(&form);
    EXPECT_FALSE(rpt->previewOptions().allowEdit);
    report::ReportPreview preview(*rpt);
    EXPECT_FALSE(preview.editAction()->isVisible());
}

TEST_F(ReportTest, ReportDialogBaseSwitchesPagesAndClosesOnEscape)
{
    QPointer<TfrmImpPAI> dlg = new TfrmImpPAI;
    auto *rpt = new report::Report(dlg);
    dlg->show();
    EXPECT_FALSE(rpt->previewOptions().allowEdit) << "the show step forbids editing reports";
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 0);
    EXPECT_FALSE(dlg->pgcPrincipal->tabBar()->isVisible());
    dlg->btnVisualizar->click();
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 1);
    dlg->btnVoltar->click();
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull()) << "freed when closed";
}

TEST_F(ReportTest, KeepTogetherMovesAWholeGroupAndTheReadmeExampleRuns)
{
    auto ds = production();
    // Rows of 60 mm: group A (3 rows, 190 mm with its header and footer) fits the first sheet;
    // group B (2 rows) would split and moves to the next sheet whole.
    const QByteArray xml = R"(<report margins="10">
      <page>
        <group expr="ds.filial" keeptogether="1">
          <header h="5"><text h="5">Filial: [ds.filial]</text></header>
          <data dataset="ds" h="60" visible="ds.filial &lt;&gt; 'C'"><text h="5">[ds.item]</text></data>
          <footer h="5" visible="ds.filial &lt;&gt; 'C'"><text h="5">Fim [ds.filial]</text></footer>
        </group>
      </page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Junto"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    const QString pdf = path(QStringLiteral("junto.pdf"));
    rpt.exportPdf(pdf);
    const QString p1 = pdfText(pdf, 1), p2 = pdfText(pdf, 2);
    EXPECT_TRUE(p1.contains(QStringLiteral("Fim A")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Filial: B")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Filial: B")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Item 5")));

    // The example of the template documentation is a working template.
    QFile readme(report::Report::templatesFolder() + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(readme.readAll());
    const int from = int(doc.indexOf(QStringLiteral("```xml"))) + 6;
    const QString example = doc.mid(from, doc.indexOf(QStringLiteral("```"), from) - from);
    auto vendas = query(QStringLiteral("select * from (values (1, 'Centro', 'Ana', 10.00), (2, 'Centro', 'Bia', 20.00),"
                                       " (3, 'Norte', 'Caio', 5.50)) v(idFatura, nmFilial, nmPessoa, vlFatura)"));
    auto itens = query(QStringLiteral("select * from (values (1, 'Plano'), (1, 'Seguro'), (3, 'Plano')) v(idFatura, dsServico)"));
    ASSERT_TRUE(rpt.loadFromData(example.toUtf8(), QStringLiteral("Exemplo"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), vendas.get());
    rpt.setDataset(QStringLiteral("itens"), itens.get());
    rpt.setVariable(QStringLiteral("Periodo"), QStringLiteral("03/2026"));
    rpt.setVariable(QStringLiteral("Aplicacao"), QStringLiteral("Quorvane"));
    // Printing goes through the same pages; a PDF printer stands in for the default printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("impresso.pdf")));
    rpt.print(&printer);
    const QString t = pdfText(path(QStringLiteral("impresso.pdf")));
    EXPECT_EQ(missing(t, {QStringLiteral("Vendas - 03/2026"), QStringLiteral("Total da filial: R$ 30,00 (2 faturas)"),
                           QStringLiteral("Seguro"), QStringLiteral("Total geral: R$ 35,50"), QStringLiteral("Página 1 de 1")}),
              QStringList());
}
