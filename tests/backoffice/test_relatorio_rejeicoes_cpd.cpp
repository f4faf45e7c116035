// The rejection report: the families' rows and filters without a window, the summary and the sellers'
// ranking, the three-sheet workbook read back with openpyxl, and the screen through its widgets.
#include "tests/backoffice/FixtureRelatoriosCPD.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"

#include "backoffice/cpd/frmImpRejeicaoCPD.h"
#include "backoffice/relatorios/RelatorioRejeicoesCPD.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"

#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using backoffice::FiltroRejeicoesCPD;

namespace {

// Checks the rejection report at two levels: the queries opened directly with a filter, and the
// same data through the form, up to the PDF text and the saved workbook. Query tests start from
// filtro(), change what they need and flatten the open query into joined strings, so that values
// and row order are compared at once. Screen tests start from abre(), which types the same period,
// and catch the result through the Visualizador or AbrePlanilha hook instead of a window. Refusals
// are read from the fixture's mensagens, so a test that expects a report first asserts that this
// list is empty.
class RelatorioRejeicoes : public testsupport::FixtureRelatoriosCPD {
protected:
    // Sets only the user and the period; the other criteria keep their defaults, which filter
    // nothing out, so a test that changes one field measures that field alone.
    FiltroRejeicoesCPD filtro() const
    {
        FiltroRejeicoesCPD f;
        f.idUsuario = kUsuario;
        f.inicio = inicio;
        f.fim = fimDoMes();
        return f;
    }
    // Each detail row as "contract|seller|kind|type|branch|corrected".
    static QStringList linhas(db::Query &q)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            // The order of these names sets the order of the parts. A rejection not yet corrected
            // has an empty dtRetificada, so its row ends in "|", while a corrected one ends in the
            // date.
            for (const char *c : {"cdContrato", "nmFuncionario", "nmOperacao", "dsTipoRejeicao", "nmFilial", "dtRetificada"})
                l << q.fieldByName(QLatin1String(c)).asString();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
    // Same flattening for columns the caller names. Rows stay in query order, so comparing the
    // result with a list also checks the sorting.
    static QStringList tabela(db::Query &q, const QStringList &campos)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (const QString &c : campos)
                l << q.fieldByName(c).asString();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }

    // Types the period of filtro() into the form, so screen and query tests expect the same
    // rejections. No rejection type is checked yet, and the form refuses to report until the
    // caller checks one.
    TfrmImpRejeicaoCPD *abre()
    {
        auto *f = new TfrmImpRejeicaoCPD;
        f->show();
        f->edtInicio->setText(br(inicio));
        f->edtFim->setText(br(fimDoMes()));
        return f;
    }
    // Matches the item's exact text; a text that is not in the list changes nothing and raises no
    // failure here.
    static void marca(QListWidget *l, const QString &texto, bool marcado = true)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto)
                l->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
    static void escolhe(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        // A fatal assertion needs a void function and leaves only this helper: the calling test
        // goes on after a missing text.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to run what the form ties to that signal.
        emit c->activated(i);
    }
};

} // namespace

// One row per rejection of a visible branch: the sale's own contract and seller, the contract's main-plan row
// (the lowest of its two single-service rows), the add-on's first service, "OUTRAS SOLICITAÇÕES" for a
// nameless seller; the hidden branch and the deleted sale are left out.
TEST_F(RelatorioRejeicoes, DetailTakesEachFamilysContractSellerAndBranchOnce)
{
    db::Query q;
    backoffice::AbreDetalheRejeicoes(q, filtro());
    const QString venda = QString::number(s[1]);
    // LOJA CENTRO's three rows come before LOJA PRAIA's two. Only the second row carries a
    // correction date, which is why the pending filter below keeps four of the five.
    EXPECT_EQ(linhas(q), (QStringList{venda + "|ANA VENDEDORA|Pré-Contrato|DOCUMENTO|LOJA CENTRO|",
                                      venda + "|ANA VENDEDORA|Pré-Contrato|ASSINATURA|LOJA CENTRO|" + br(dia(3)),
                                      "7001|ANA VENDEDORA|Alteração Contratual|DOCUMENTO|LOJA CENTRO|",
                                      "7002|BRUNO VENDEDOR|Aditivo|ASSINATURA|LOJA PRAIA|",
                                      "7002|OUTRAS SOLICITAÇÕES|Alteração Contratual|DOCUMENTO|LOJA PRAIA|"}));
}

// Each filter alone, by the rejections it keeps (the fixture has five visible ones).
TEST_F(RelatorioRejeicoes, FiltersKeepTheirRejections)
{
    struct Caso {
        const char *nome;
        std::function<void(FiltroRejeicoesCPD &)> ajusta;
        int linhas;
    };
    // Each count is a subset of the same five rows: SUL keeps LOJA PRAIA's two, CARLA the sale's
    // two plus contract 7001. Naming the hidden branch gives 0, so a filter cannot widen what the
    // user may see. Equal start and end dates still select that one day.
    const QList<Caso> casos{
        {"nenhum", [](FiltroRejeicoesCPD &) {}, 5},
        {"só pendentes", [](FiltroRejeicoesCPD &f) { f.somentePendentes = true; }, 4},
        {"tipo DOCUMENTO", [](FiltroRejeicoesCPD &f) { f.tiposRejeicao = {1}; }, 3},
        {"alteração contratual", [](FiltroRejeicoesCPD &f) { f.operacoes = {3}; }, 2},
        {"regional SUL", [](FiltroRejeicoesCPD &f) { f.idRegional = 2; }, 2},
        {"filial adm NORTE", [](FiltroRejeicoesCPD &f) { f.idFilialAdm = 1; }, 3},
        {"filial oculta", [](FiltroRejeicoesCPD &f) { f.idFilial = 12; }, 0},
        // the sale's recorded hierarchy and ANA's current one (the contract request) name CARLA
        {"gecom CARLA", [](FiltroRejeicoesCPD &f) { f.idGecom = 503; }, 3},
        {"sucre DANI", [](FiltroRejeicoesCPD &f) { f.idSucre = 504; }, 2},
        {"técnico EDU", [](FiltroRejeicoesCPD &f) { f.idTecnico = 505; }, 2},
        {"período sem rejeições", [this](FiltroRejeicoesCPD &f) { f.inicio = f.fim = dia(-5); }, 0},
        {"último dia incluído", [this](FiltroRejeicoesCPD &f) { f.inicio = f.fim = dia(6); }, 1},
    };
    for (const Caso &c : casos) {
        // A fresh filter for each case, so that one case's setting does not carry over into the
        // next.
        FiltroRejeicoesCPD f = filtro();
        c.ajusta(f);
        db::Query q;
        backoffice::AbreDetalheRejeicoes(q, f);
        EXPECT_EQ(q.recordCount(), c.linhas) << c.nome;
    }
}

// The summary groups the five rows by type, then branch (1 + 1 + 2 + 1), and in each group
// corrected plus pending gives the quantity. ANA has three rows in the detail, but the one of
// contract 7001 is a contract change, so she ranks with 2: one corrected, one pending.
TEST_F(RelatorioRejeicoes, SummaryAndRanking)
{
    db::Query resumo, ranking;
    backoffice::AbreResumoRejeicoes(resumo, filtro());
    EXPECT_EQ(tabela(resumo, {"dsTipoRejeicao", "nmFilial", "Quantidade", "QtdAtendida", "QtdPendente"}),
              (QStringList{"ASSINATURA|LOJA CENTRO|1|1|0", "ASSINATURA|LOJA PRAIA|1|0|1", "DOCUMENTO|LOJA CENTRO|2|0|2",
                           "DOCUMENTO|LOJA PRAIA|1|0|1"}));
    // Only sale requests rank their sellers.
    backoffice::AbreRankingRejeicoes(ranking, filtro());
    EXPECT_EQ(tabela(ranking, {"nmFuncionario", "Qtd", "qtdAtendida", "qtdPendente"}), QStringList{"ANA VENDEDORA|2|1|1"});
}

TEST_F(RelatorioRejeicoes, FilterListsOfferTheVisibleBranchesAndTheHierarchy)
{
    // The functions under test return SQL text, so this binds the parameters, opens the query and
    // collects its "nome" column in the order it comes.
    const auto nomes = [](const QString &sql, const QVariantMap &p) {
        db::Query q;
        q.setSQL(sql);
        q.bind(p);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("nome")).asString();
        return r;
    };
    // Zero in "reg" and "fa" means no narrowing: both regions and both visible branches come back.
    // With "reg" at 2, below, only ADM SUL is left.
    const QVariantMap u{{QStringLiteral("usuario"), kUsuario}, {QStringLiteral("reg"), 0}, {QStringLiteral("fa"), 0}};
    EXPECT_EQ(nomes(backoffice::SqlRegionaisVisiveis(), u), (QStringList{"NORTE", "SUL"}));
    EXPECT_EQ(nomes(backoffice::SqlFiliaisVisiveis(), u), (QStringList{"LOJA CENTRO", "LOJA PRAIA"}));
    QVariantMap sul = u;
    sul[QStringLiteral("reg")] = 2;
    EXPECT_EQ(nomes(backoffice::SqlFiliaisAdmVisiveis(), sul), QStringList{"ADM SUL"});
    EXPECT_EQ(nomes(backoffice::SqlGerentesComerciais(), {}), QStringList{"CARLA GECOM"});
    EXPECT_EQ(nomes(backoffice::SqlSupervisoresVendas(), {}), QStringList{"DANI SUCRE"});
    EXPECT_EQ(nomes(backoffice::SqlTecnicosVendas(), {}), QStringList{"EDU TÉCNICO"});
}

// "Excel": the sheets in the order the user finds them, the detail grouped by branch from row 8, the sums.
TEST_F(RelatorioRejeicoes, WorkbookThroughTheScreen)
{
    auto *f = abre();
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("rejeicoes.xlsx"));
    // Saves the workbook to a file in place of opening it. The file lives in dir, which is deleted
    // when the test ends, so it must be read back before then.
    f->AbrePlanilha = [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(xlsx)); };
    f->chkTodas->click();
    f->btnExcel->click();
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
    QProcess py;
    // The script prints the sheet names, then for each sheet a "#" line with its title, paper size
    // and A1 font, followed by one line per sheet row from row 1, without trailing separators. The
    // styles of A8 and A9 come last.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "print('|'.join(wb.sheetnames))\n"
                             "for ws in wb.worksheets:\n"
                             "    print('#', ws.title, ws.page_setup.paperSize, ws['A1'].font.name, ws['A1'].font.b, ws['A1'].font.sz)\n"
                             "    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):\n"
                             "        print('|'.join('' if v is None else str(v) for v in row).rstrip('|'))\n"
                             "d = wb['Rejeições CPD']\n"
                             "print(d['A8'].font.b, d['A8'].font.sz, d['A9'].font.b, d['A9'].fill.fgColor.rgb)\n"),
              xlsx});
    py.waitForFinished(30000);
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    // If Python or openpyxl fails there are too few lines to index, so the test stops here and
    // shows the error output.
    ASSERT_GT(out.size(), 10) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    EXPECT_EQ(out.at(0), QStringLiteral("Rejeições CPD|Ranking|Resumo Sintético"));
    // The whole "#" line must match, so a wrong paper size or title font gives -1 just as a
    // missing sheet does.
    const int d = out.indexOf(QStringLiteral("# Rejeições CPD 9 Tahoma True 14.0"));
    ASSERT_GE(d, 0) << out.join(QLatin1Char('\n')).toStdString();
    const QString venda = QString::number(s[1]);
    // The "#" line stands just before row 1, so base + n is sheet row n. A position past the end
    // gives an empty string, not a crash.
    const auto linha = [&](int base, int n) { return out.value(base + n); };
    EXPECT_EQ(linha(d, 1), QStringLiteral("Rejeições CPD"));
    EXPECT_EQ(linha(d, 2), QStringLiteral("De %1 até %2").arg(br(inicio), br(fimDoMes())));
    EXPECT_EQ(linha(d, 3), QStringLiteral("Regional: -- TODAS AS REGIONAIS --"));
    EXPECT_EQ(linha(d, 5), QStringLiteral("Filial -- TODAS AS FILIAIS --"));
    EXPECT_EQ(linha(d, 8), QStringLiteral("LOJA CENTRO"));
    EXPECT_EQ(linha(d, 9), QStringLiteral("Data Rejeição|Data Correção|Contrato|Funcionário|Tipo Solicitação|Tipo Rejeição|Observação"));
    // The empty part between the two bars is the correction date, still missing for this
    // rejection.
    EXPECT_EQ(linha(d, 10), QStringLiteral("%1 10:00:00||%2|ANA VENDEDORA|Pré-Contrato|DOCUMENTO|Motivo 1").arg(br(dia(1)), venda));
    EXPECT_EQ(linha(d, 12), QStringLiteral("%1 10:00:00||7001|ANA VENDEDORA|Alteração Contratual|DOCUMENTO|Motivo 3").arg(br(dia(3))));
    // LOJA CENTRO takes row 8 for its name, 9 for the headings and 10 to 12 for its three
    // rejections; a blank row then separates it from LOJA PRAIA at 14.
    EXPECT_EQ(linha(d, 13), QString());
    EXPECT_EQ(linha(d, 14), QStringLiteral("LOJA PRAIA"));
    EXPECT_EQ(linha(d, 17).section(QLatin1Char('|'), 2, 3), QStringLiteral("7002|OUTRAS SOLICITAÇÕES"));

    const int r = out.indexOf(QStringLiteral("# Ranking 9 Tahoma True 14.0"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(linha(r, 7), QStringLiteral("Funcionário|Quantidade|Qtd. Atendida|Qtd. Pendente"));
    EXPECT_EQ(linha(r, 8), QStringLiteral("ANA VENDEDORA|2|1|1"));
    EXPECT_EQ(linha(r, 10), QStringLiteral("Total|2|1|1"));

    const int t = out.indexOf(QStringLiteral("# Resumo Sintético 9 Tahoma True 14.0"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(linha(t, 8), QStringLiteral("ASSINATURA"));
    EXPECT_EQ(linha(t, 9), QStringLiteral("Filial|Quantidade|Qtd. Corrigida|Qtd. Pendente"));
    EXPECT_EQ(linha(t, 10), QStringLiteral("LOJA CENTRO|1|1|0"));
    EXPECT_EQ(linha(t, 13), QStringLiteral("DOCUMENTO"));
    // The total over both types: 1 + 1 + 2 + 1 = 5 rejections, of which only LOJA CENTRO's
    // ASSINATURA is corrected.
    EXPECT_EQ(linha(t, 18), QStringLiteral("Total|5|1|4"));
    // The final newline leaves an empty last element after the split, so the styles line is the
    // one before it.
    EXPECT_EQ(out.value(out.size() - 2), QStringLiteral("True 14.0 True FFCECECE"));
}

// The preview's three pages; all types checked then one unchecked by hand reports only the checked one; the
// hierarchy combo and the branch combos filter.
TEST_F(RelatorioRejeicoes, PreviewThroughTheScreen)
{
    QTemporaryDir dir;
    QString texto;
    // Takes the place of the preview window: the report is exported and its text replaces texto,
    // so the checks after each click see that click's report alone.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    auto *f = abre();
    EXPECT_EQ(f->cbbFilial->count(), 3);   // "all" and the two visible branches
    f->chkTodas->click();
    marca(f->chklstTipo, QStringLiteral("ASSINATURA"), false);
    f->btnVisualizar->click();
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.last().toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Rejeições CPD - Resumo Sintético")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ranking")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Motivo 1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Motivo 2")));   // the unchecked type
    EXPECT_TRUE(texto.contains(QStringLiteral("OUTRAS SOLICITAÇÕES")));

    // The type choice above still holds, so the second report combines it with the manager and the
    // region. Motivo 3, ANA's contract change at LOJA CENTRO, passes all three.
    escolhe(f->CmbGerentes, QStringLiteral("CARLA GECOM"));
    escolhe(f->cbbRegional, QStringLiteral("NORTE"));
    EXPECT_EQ(f->cbbFilialAdm->count(), 2);
    f->btnVisualizar->click();
    EXPECT_TRUE(texto.contains(QStringLiteral("Regional: NORTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Motivo 3")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Motivo 6")));
    // The hook is reached through a static call and outlives the test, while the lambda refers to
    // the test's locals, so it is cleared before they go.
    TfrmImpContratoPai::Visualizador() = nullptr;
    f->close();
}

// The checks before any query: a type must be checked; a wrong date is named and focused.
TEST_F(RelatorioRejeicoes, RefusesWithoutTypeOrWithAWrongDate)
{
    bool mostrou = false;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &) { mostrou = true; };
    auto *f = abre();
    f->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione pelo menos um tipo de rejeição!"));
    // With a type checked, the next click gets past the first refusal and the date is the only
    // thing left to refuse.
    marca(f->chklstTipo, QStringLiteral("DOCUMENTO"));
    f->edtFim->setText(QStringLiteral("31/02/2024"));
    f->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Data inválida, verifique"));
    // focusWidget() gives the form's own focus child even when its window is not the active one,
    // so the check does not depend on the desktop.
    EXPECT_EQ(f->focusWidget(), f->edtFim);
    EXPECT_FALSE(mostrou);
    TfrmImpContratoPai::Visualizador() = nullptr;
    f->close();
}
