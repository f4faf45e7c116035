// The two request reports rendered to PDF and read back: the change's holder operation text and the add-on
// term's three slots with the total in words.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "tests/support/Pdf.h"
#include "backoffice/relatorios/RelatoriosSolicitacao.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QTemporaryDir>

using namespace backoffice;

// Checks the wording of the request reports in two ways. The functions that turn flags into a
// sentence are called directly with tables of values. The reports themselves are run end to end: a
// request is seeded, a Prepara function ties the report to its query, the result is exported to a
// PDF, and the text read back is searched for phrases. The query handle returned by the
// preparation is kept in scope until the export is done.
TEST(RelatoriosSolicitacao, TextosCalculados)
{
    // The five switches stand in the order in which OperacaoTitular takes its arguments.
    struct Caso { bool corrige, substitui, vira, externo, sai; const char *texto; };
    // The first row sets three switches and still gives the correction text, so correcting
    // outranks substituting. For a dependant, "vira" gives the staying text; for an outsider, the
    // holder stays unless "sai" is set. With no switch on, the text is empty.
    const std::vector<Caso> casos{
        {true, true, true, false, false, "Corrigir Dados do Titular"},
        {false, true, true, false, false, "Substituir Titular Por Dependente - O Titular Continuará como Dependente"},
        {false, true, false, false, true, "Substituir Titular Por Dependente - O Titular Sairá do Contrato"},
        {false, false, false, true, true, "Substituir Titular Por Pessoa Externa - O Titular Sairá do Contrato"},
        {false, false, false, true, false, "Substituir Titular Por Pessoa Externa - O Titular Continuará como Dependente"},
        {false, false, false, false, false, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(OperacaoTitular(c.corrige, c.substitui, c.vira, c.externo, c.sai), QString::fromUtf8(c.texto)) << c.texto;
    EXPECT_EQ(OperacaoFuncionario(true), QStringLiteral("Alterar Funcionário do Contrato"));
    EXPECT_EQ(OperacaoFuncionario(false), QStringLiteral("Alterar Funcionário da Taxa"));
    EXPECT_EQ(OperacaoAlteracaoEnderecoCobranca(true, false, true), QStringLiteral("Incluír Endereço de Cobrança"));
    EXPECT_EQ(OperacaoAlteracaoEnderecoCobranca(false, true, true), QStringLiteral("Excluir Endereço de Cobrança"));
    EXPECT_EQ(OperacaoAlteracaoEnderecoCobranca(false, false, true), QStringLiteral("Modificar Endereço de Cobrança"));
    // The third argument gates the other two: without it, even the inclusion switch gives no text.
    // Qt treats a null and an empty QString as equal here.
    EXPECT_EQ(OperacaoAlteracaoEnderecoCobranca(true, false, false), QString());
}

class RelatorioSolicitacaoPdf : public testsupport::FixtureSolicitacao {
protected:
    // QTemporaryDir removes the folder and its PDFs when the fixture is destroyed.
    QTemporaryDir dir;
    // Exports the report, expecting a result of at least 1, and returns its text. simplified()
    // folds line breaks and runs of blanks into single spaces, so a phrase that wraps in the
    // layout can still be found whole.
    QString texto(report::Report &r, const QString &nome)
    {
        const QString pdf = dir.filePath(nome);
        EXPECT_GE(r.exportPdf(pdf), 1);
        return testsupport::pdfText(pdf).simplified();
    }
};

TEST_F(RelatorioSolicitacaoPdf, AlteracaoContratualComOperacaoDoTitular)
{
    // Sets the same two switches as the second row of the table above, so the report must print
    // that row's sentence.
    const int id = solicitacao(3, QStringLiteral(
        "insert into cpdAlteracaoContratual (idSolicitacao, nmTitularDe, flSubstituiTitular, flTitularViraDependente)"
        " values (%1, 'MARIA DA SILVA', true, true)"));
    report::Report r;
    QString erro;
    auto q = PreparaAlteracaoContratual(r, &dm->ADOConnection1, id, &erro);
    ASSERT_TRUE(q) << erro.toStdString();
    const QString t = texto(r, QStringLiteral("alteracao.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("Substituir Titular Por Dependente - O Titular Continuará como Dependente"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1001 - Titular: MARIA DA SILVA"))) << t.toStdString();
    // A request without a change record has no report.
    report::Report vazio;
    // The new operation 3 request has no row in cpdAlteracaoContratual, so the preparation returns
    // a false value.
    EXPECT_FALSE(PreparaAlteracaoContratual(vazio, &dm->ADOConnection1, solicitacao(3), &erro));
}

TEST_F(RelatorioSolicitacaoPdf, TermoAditivoComValorPorExtenso)
{
    sql(QString::fromUtf8(R"(
insert into cntServico (idServico, dsServico, vlServico, vlCreditoTaxaDoFunerario) overriding system value
    values (611, 'TAXA PET', 30.50, 5), (612, 'TAXA SEGURO', 20, 0), (613, 'TAXA SAUDE', 10, 0), (614, 'TAXA QUARTA', 99, 0);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (50, 'VENDEDOR UM');
)"));
    // Four add-ons for three slots. The total covers the printed ones, 30.50 + 20 + 10 = 60.50;
    // the fourth, at 99, is left out of the sum as well as the page, and the credit of 5 is shown
    // but not deducted.
    const int id = solicitacao(10, QStringLiteral(
        "insert into cpdAditivo (idSolicitacao, idContrato, idServico, idFuncionario, flInclusao) values"
        " (%1, 501, 611, 50, true), (%1, 501, 612, null, true), (%1, 501, 613, null, true), (%1, 501, 614, null, true)"));
    report::Report r;
    QString erro;
    auto q = PreparaTermoAditivo(r, &dm->ADOConnection1, id, &erro);
    ASSERT_TRUE(q) << erro.toStdString();
    const QString t = texto(r, QStringLiteral("termo.pdf"));
    EXPECT_TRUE(t.contains(QStringLiteral("1. TAXA PET R$ 30,50 Crédito R$ 5,00 Vendedor: VENDEDOR UM"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("3. TAXA SAUDE"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("TAXA QUARTA"))) << "three slots";
    EXPECT_TRUE(t.contains(QStringLiteral("R$ 60,50 (sessenta reais e cinquenta centavos)"))) << t.toStdString();
}
