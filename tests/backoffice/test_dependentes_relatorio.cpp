// The contractual change report with its four dependant datasets, rendered to PDF and read back.
#include "tests/backoffice/FixtureDependentes.h"
#include "tests/support/Pdf.h"
#include "backoffice/relatorios/DependentesAlteracaoContratual.h"
#include "backoffice/relatorios/RelatoriosSolicitacao.h"
#include "core/db/Query.h"
#include "core/report/Report.h"

#include <QTemporaryDir>

using namespace backoffice;

// Stores one contract-change request with a row for each of the report's four dependant datasets,
// prepares the report from it, exports it to PDF and searches the text read back for the printed
// lines. The connection and the people named come from the fixture.
class RelatorioDependentes : public testsupport::FixtureDependentes {};

TEST_F(RelatorioDependentes, QuatroConjuntosDeDependentes)
{
    // %1 takes the request's key. The change record goes in first because the later inserts select
    // from it to find their parent key. The two rows with a coverage name are beneficiaries, the
    // two without are plain dependants. A responsible key of -1 stands for the new insured person
    // named in nmPessoaSegurado.
    const int id = solicitacao(3, QString::fromUtf8(R"(
insert into cpdAlteracaoContratual (idSolicitacao, flAlteracaoDependente, nmPessoaSegurado) values (%1, true, 'NOVO SEGURADO');
insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependenteDe, dsParentescoDe, dtNascimentoDe, flDependenteAdicional)
    select idAlteracaoContratual, true, 'CARLOS NOVO', 'FILHO', '2010-02-03', true from cpdAlteracaoContratual where idSolicitacao = %1;
insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe, nmDependentePara, cdRGPara)
    select idAlteracaoContratual, true, 'ANA DA SILVA', 'ANA MARIA', '9999' from cpdAlteracaoContratual where idSolicitacao = %1;
insert into cpdAlteraDependente (idAlteracaoContratual, flExcluiDependente, nmDependenteDe, nmCoberturaDe, vlPorcentagemDe, idResponsavelBeneficiarioDe)
    select idAlteracaoContratual, true, 'JOAO DA SILVA', 'MORTE', 50, 701 from cpdAlteracaoContratual where idSolicitacao = %1;
insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe, nmCoberturaDe, vlPorcentagemDe,
                                 idResponsavelBeneficiarioDe, nmDependentePara, nmCoberturaPara, vlPorcentagemPara, idResponsavelBeneficiarioPara)
    select idAlteracaoContratual, true, 'ANA DA SILVA', 'MORTE', 50, 701, 'ANA DA SILVA', 'MORTE', 33.5, -1
      from cpdAlteracaoContratual where idSolicitacao = %1;
)"));
    report::Report r;
    QString erro;
    auto q = PreparaAlteracaoContratual(r, &dm->ADOConnection1, id, &erro);
    ASSERT_TRUE(q) << erro.toStdString();
    // Each dataset has its own row.
    report::Report outro;
    // A second report takes this preparation, so r reaches the export as the first call left it. A
    // row filed under the wrong dataset would show as a 0 beside a 2.
    EXPECT_EQ(PreparaDependentesAlteracaoContratual(outro, &dm->ADOConnection1, id), (std::vector<int>{1, 1, 1, 1}));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("alteracao.pdf"));
    ASSERT_GE(r.exportPdf(pdf), 1);
    // simplified() turns line breaks and runs of blanks into single blanks, so a phrase the page
    // wraps still matches.
    const QString t = testsupport::pdfText(pdf).simplified();
    // Values are expected as printed: 2010-02-03 as 03/02/2010, 33.5 as 33,50% and the responsible
    // -1 as NOVO SEGURADO.
    for (const char *esperado : {"Dependente (Inclusão): CARLOS NOVO - FILHO - Nasc.: 03/02/2010",
                                 "Adicional: Sim",
                                 "Dependente (Alteração) de: ANA DA SILVA",
                                 "para: ANA MARIA",
                                 "Beneficiário (Exclusão): JOAO DA SILVA - MORTE 50,00% - Segurado: MARIA DA SILVA",
                                 "para: ANA DA SILVA - MORTE 33,50% - Segurado: NOVO SEGURADO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}
