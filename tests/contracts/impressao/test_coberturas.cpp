// Insurance in the contract documents: coverage capitals, the insured person, the coverage beneficiaries
// (report and Word), the cemetery values, the pre-contract's extra pages, and the stored PDF the contract
// e-mail links to.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "contracts/email/EnvioEmail.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/Local.h"
#include "core/ui/Avisos.h"
#include "core/office/DocumentoWord.h"
#include "core/util/IniFile.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/Docx.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Plan 801 becomes an insurance plan with a life coverage of 10.000,00 and a food card of 500,00; the
// holder is its insured person and names three living beneficiaries and a deceased one.
const char *const kSeguro = R"SQL(
update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 7001;
update cntServico set flSeguro = true where idServico = 801;
insert into cntTipoCobertura (idTipoCobertura, nmTipoCobertura) overriding system value values (1, 'SEGURO'), (2, 'CARTÃO')
     on conflict do nothing;
insert into cntCobertura (idCobertura, nmCobertura, idTipoCobertura, vlCapital) overriding system value values
     (61, 'MORTE ACIDENTAL', 1, 10000), (62, 'CARTÃO ALIMENTAÇÃO', 2, 500);
insert into cntServicoCobertura (idServico, idCobertura) values (801, 61), (801, 62);
insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (6, 'FUNERAL COMPLETO') on conflict do nothing;
insert into funServicoTipoOS (idServico, idTipoOS, vlCredito) values (801, 6, 3), (802, 6, 99);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values
     (7201, 'BENEF QUARENTA', true), (7202, 'BENEF SESSENTA', true), (7203, 'BENEF CARTAO', true), (7204, 'BENEF FALECIDO', true);
insert into tbgPessoaFisica (idPessoa, dtNascimento, dtFalecimento) values
     (7201, '1990-01-01', null), (7202, '1991-01-01', null), (7203, null, null), (7204, null, '2020-01-01');
insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel) values
     (9001, 7201, 61, 40, 7001), (9001, 7202, 61, 60, 7001), (9001, 7203, 62, 100, 7001), (9001, 7204, 61, 90, 7001);
)SQL";

} // namespace

// Prints contracts from a test database and checks the result as text, as fields of the prepared
// queries or as rows the print leaves behind. Each test starts with contract 9001, code 123456,
// and a logged-in user, then adds its own rows with plain SQL; the tests about coverages load
// kSeguro first. Two routes are used: imprime() drives the real form from search to preview, while
// other tests create a TImpressaoContrato, set idContrato and call its Monta methods before
// reading fields or filling a Word document. The last test goes through the registered PDF
// generator and a local S3 server instead.
class ImpressaoCoberturas : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because sql() and entraComo() work on what it prepares. The
        // contract is loaded here so that a test can change or extend it with its own rows.
        DbTest::SetUp();
        sql(testsupport::sqlContratoDeTeste());
        entraComo(990, QStringLiteral("impressor"), {105020000});
    }
    // A value that is not a number converts to 0, so an expected count of 1 cannot be met by an
    // empty answer.
    int conta(const QString &sqlText) { return ownerValue(sqlText).toInt(); }
    // Finds the code on the screen and presses "Visualiza"; the preview is read back as text.
    static void imprime(TfrmImpContrato &tela, const QString &codigo, QString *texto)
    {
        // The callback replaces the on-screen preview and writes through the caller's pointer, so
        // the string must outlive the click. When a print stops before the preview the callback
        // does not run and the string keeps its old content, which is how a test can tell that
        // nothing was shown.
        tela.Impressao.visualizar = [texto](TImpressaoContrato &i) {
            *texto = testsupport::pdfText(i.GeraPdfDoDocumento(i.PastaDoTrabalho() + QStringLiteral("/Visualizacao.pdf"), true));
        };
        tela.show();
        tela.edtLocaliza->setText(codigo);
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack and the form has handled Return before the button is clicked. A posted event
        // would leave the click ahead of the search.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(tela.edtLocaliza, &enter);
        tela.btnVisualiza->click();
    }
};

// The plan's capitals as money and in words, the insured person, the credit of the plan (not of a fee),
// the adhesion date of the contract, and the beneficiaries by share with the card's beneficiary, read
// back from the printed document.
TEST_F(ImpressaoCoberturas, CapitaisSeguradoEBeneficiariosNoContrato)
{
    // The data holds a wrong answer next to the right ones: the fee 802 carries a credit of 99
    // against 3 for plan 801, and the deceased beneficiary has 90 percent, which would put him
    // first if he were not filtered out.
    sql(QString::fromUtf8(kSeguro));
    MessageRecorder msgs;
    TfrmImpContrato tela;
    QString texto;
    imprime(tela, QStringLiteral("123456"), &texto);
    // Any message ends the test here, with its text in the failure, because a refused print would
    // otherwise show up only as a list of missing phrases.
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    // The amounts are traced from the rows: vlCapital 10000 prints as "R$ 10.000,00 (dez mil
    // reais)", 500 as "quinhentos reais", and vlCredito 3 as "três reais". The literals are read
    // as UTF-8 so that the accents compare correctly.
    for (const char *esperado : {"Adesão: 10/01/2024", "Capital segurado: R$ 10.000,00 (dez mil reais)",
                                 "Cartão alimentação: R$ 500,00 (quinhentos reais)", "Pessoa segurada: MARIA DA CONCEIÇÃO",
                                 "Beneficiário do cartão: BENEF CARTAO", "Crédito: R$ 3,00 (três reais)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The larger share first; the deceased beneficiary and the card's are not among them.
    const int sessenta = texto.indexOf(QRegularExpression(QStringLiteral("Segurado 1:\\s+BENEF SESSENTA")));
    // indexOf gives -1 for a missing text. Without this check the next comparison would pass with
    // the first beneficiary absent, since any position is greater than -1.
    EXPECT_GE(sessenta, 0) << texto.toStdString();
    // The 40 percent share must come after the 60 percent one, although its row was inserted
    // first. The pattern accepts any run of white space because the gap between label and name
    // depends on how the PDF text is extracted.
    EXPECT_GT(texto.indexOf(QRegularExpression(QStringLiteral("Segurado 2:\\s+BENEF QUARENTA"))), sessenta);
    EXPECT_FALSE(texto.contains(QStringLiteral("BENEF FALECIDO")));

    // An insured holder who holds the plan individually has neither an insured person nor beneficiaries here.
    sql(QStringLiteral("insert into cntServicoCliente (idContrato, idServico, idPessoa) values (9001, 801, 7001)"));
    // A second object is used after the insert, so its queries read the holder's new individual
    // row. idContrato has to be set before the Monta calls, which take the contract from it.
    TImpressaoContrato imp(*Local, TAvisos::Programa());
    imp.idContrato = 9001;
    imp.MontaContrato(false);
    EXPECT_TRUE(imp.qryContrato.fieldByName(QStringLiteral("nmPessoaAssegurado")).isNull());
    imp.MontaDependentes();
    // The query still returns four rows, so the missing beneficiaries show as an empty name on the
    // current row and not as an empty result. Code that reads this query cannot use the row count
    // to tell whether there are beneficiaries.
    EXPECT_EQ(imp.qryDependentes.recordCount(), 4);
    EXPECT_TRUE(imp.qryDependentes.fieldByName(QStringLiteral("nmDependente")).isNull());
}

// The contract's adhesion age codes take the 75 and 60 years as the age is counted: a holder born on 29/02
// who joined on 28/02 of a common year is still 74, on 01/03 75; in a leap year 29/02 is the birthday.
TEST_F(ImpressaoCoberturas, IdadeDaAdesaoPeloCalendario)
{
    // Dates are written as year-month-day and go into the SQL as they are. The two codes are
    // expected separately because each limit is tested on its own: someone aged 74 is under 75 and
    // over 60 at once.
    struct Caso { const char *nascimento, *adesao, *idade75, *idade60; };
    // The last three rows check the limit of 60: born on 29/02/1964, the holder is 59 on
    // 28/02/2024 and 60 one day later; born on 01/03/1965, he is 59 on 28/02/2025. "Maior"
    // therefore includes the birthday itself. Dividing a number of days by an average year could
    // fail on these neighbouring dates.
    const Caso casos[] = {
        {"1948-02-29", "2023-02-28", "Menor75Anos", "Maior60Anos"},
        {"1948-02-29", "2023-03-01", "Maior75Anos", "Maior60Anos"},
        {"1964-02-29", "2024-02-28", "Menor75Anos", "Menor60Anos"},
        {"1964-02-29", "2024-02-29", "Menor75Anos", "Maior60Anos"},
        {"1965-03-01", "2025-02-28", "Menor75Anos", "Menor60Anos"},
    };
    for (const Caso &c : casos) {
        // The pair of dates labels each failure, since all cases share the same expectations.
        const QString nome = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.nascimento), QString::fromLatin1(c.adesao));
        // The adhesion date is set on every service row of the contract, so the result does not
        // depend on which of them the query reads.
        sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = '%1' where idPessoa = 7001;"
                           "update cntServicoContrato set dtAdesao = '%2' where idContrato = 9001")
                .arg(QString::fromLatin1(c.nascimento), QString::fromLatin1(c.adesao)));
        // A new object for each case keeps rows read for the previous dates from being compared
        // with the new ones.
        TImpressaoContrato imp(*Local, TAvisos::Programa());
        imp.idContrato = 9001;
        imp.MontaDependentes();
        // Stops before the fields are read if the query came back empty.
        ASSERT_GT(imp.qryDependentes.recordCount(), 0);
        EXPECT_EQ(imp.qryDependentes.fieldByName(QStringLiteral("IdadeAdesao")).asString(), QString::fromLatin1(c.idade75))
            << nome.toStdString();
        EXPECT_EQ(imp.qryDependentes.fieldByName(QStringLiteral("IdadeAdesao60")).asString(), QString::fromLatin1(c.idade60))
            << nome.toStdString();
    }
}

// An insurance plan without a food card prints its capital and no card line (no empty brackets, no
// age code of the adhesion).
TEST_F(ImpressaoCoberturas, SemCartaoAlimentacaoALinhaDoCartaoNaoSai)
{
    sql(QString::fromUtf8(kSeguro));
    // Only the link to the plan and the beneficiary of coverage 62 go; the coverage itself stays
    // in cntCobertura. The card line must therefore depend on what plan 801 includes and not on
    // which coverages exist.
    sql(QStringLiteral("delete from cntDependenteCobertura where idCobertura = 62; delete from cntServicoCobertura where idCobertura = 62;"));
    MessageRecorder msgs;
    TfrmImpContrato tela;
    QString texto;
    imprime(tela, QStringLiteral("123456"), &texto);
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The capital and the insured person are checked before the absences below, because an empty
    // text would satisfy each of those.
    EXPECT_TRUE(texto.contains(QStringLiteral("Capital segurado: R$ 10.000,00 (dez mil reais)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pessoa segurada: MARIA DA CONCEIÇÃO"))) << texto.toStdString();
    // The empty brackets would be left behind if the label were dropped but the amount in words
    // came out blank, so they are searched for on their own.
    for (const char *marcador : {"Cartão alimentação", "Beneficiário do cartão", "()", "Menor75Anos", "Maior75Anos"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(marcador))) << marcador << "\n" << texto.toStdString();
}

// A Word document of an insurance service billed per member: the coverage's first beneficiary, the insurance
// and card beneficiaries in their blocks, and a cemetery service's values as text.
TEST_F(ImpressaoCoberturas, EscoposDaCoberturaEDoCemiterioNoWord)
{
    sql(QString::fromUtf8(kSeguro));
    // Member 7002 is the client of service 804 and the responsible person for its beneficiaries,
    // so #SEGURADO# must give his name and not the holder's. The holder's own beneficiaries from
    // kSeguro stay in the database and must not enter the lists.
    sql(testsupport::sqlDependenteDeTeste(7002, QStringLiteral("JOSE CONJUGE"), 1, 3));
    // Beneficiary 7302 has no idServicoSeguro, yet is expected beside 7301, which names 804: a
    // null service does not exclude the row. In the variable table #SEG# and #CART# both read
    // nmPessoa; only the flag column says which block's data fills them.
    sql(QStringLiteral(R"SQL(
insert into cntServico (idServico, dsServico, vlServico, flSeguro, flCobrancaIndividual, flQuorvane) overriding system value
     values (804, 'SEGURO INDIVIDUAL', 25, true, true, true);
insert into cntServico (idServico, dsServico, vlServico, flCemiterio, flQuorvane) overriding system value
     values (805, 'JAZIGO', 1500, true, true);
insert into cntServicoCobertura (idServico, idCobertura) values (804, 61), (804, 62);
insert into cntServicoContrato (idContrato, idServico) values (9001, 804), (9001, 805);
insert into cntServicoCliente (idContrato, idServico, idPessoa) values (9001, 804, 7002);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values
     (7301, 'ANA SEGURO', true), (7302, 'BIA SEGURO', true), (7303, 'CAIO CARTAO', true);
insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel, idServicoSeguro) values
     (9001, 7301, 61, 50, 7002, 804), (9001, 7302, 61, 50, 7002, null), (9001, 7303, 62, 100, 7002, 804);
insert into tbgVariavelDocumentoWord (nmVariavel, nmCampoBD, flCobertura, flCobertura_Beneficiarios_Seguro,
                                      flCobertura_Beneficiarios_Cartao, flCemiterio) values
  ('#COB#', 'nmCobertura', true, false, false, false),
  ('#SEGURADO#', 'nmSegurado', true, false, false, false),
  ('#CAPITAL#', 'vlSeguroExt', true, false, false, false),
  ('#SEG#', 'nmPessoa', false, true, false, false),
  ('#CART#', 'nmPessoa', false, false, true, false),
  ('#CEM#', 'vlServicoCorrespondente', false, false, false, true),
  ('#CEMEXT#', 'vlServicoCorrespondenteExt', false, false, false, true);
)SQL"));
    office::DocumentoWord doc;
    // Each block marker stands in a paragraph of its own. The paragraph between the opening and
    // closing marker is repeated for each beneficiary, and the marker paragraphs disappear from
    // the result.
    ASSERT_TRUE(doc.carregar(testsupport::docxDeParagrafos(
        {QStringLiteral("Cobertura #COB# de #SEGURADO#: #CAPITAL#"), QStringLiteral("<%ListaBeneficiariosSeguro>"),
         QStringLiteral("Seguro: #SEG#"), QStringLiteral("<%FimListaBeneficiariosSeguro>"), QStringLiteral("<%ListaBeneficiariosCartao>"),
         QStringLiteral("Cartão: #CART#"), QStringLiteral("<%FimListaBeneficiariosCartao>"), QStringLiteral("Jazigo #CEM# (#CEMEXT#)")})));
    TImpressaoContrato imp(*Local, TAvisos::Programa());
    imp.idContrato = 9001;
    imp.MontaContrato(false);
    imp.MontaTaxasWORD();
    // The services are passed by number: 804 supplies the coverage and its beneficiaries, 805 the
    // cemetery values. Both are prepared before PreencheVariaveis puts the values into the
    // document.
    imp.MontaBeneficiarioCoberturaWORD(804);
    imp.MontaServicoCemiterio(805);
    imp.PreencheVariaveis(doc, true, &imp.qryAux);
    // Empty paragraphs are dropped before the comparison, so this checks the words and their order
    // but not the blank lines. Two insurance rows give two "Seguro" lines, and vlServico 1500
    // gives both the money and the words of the last paragraph.
    EXPECT_EQ(doc.texto().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('|')).toStdString(),
              "Cobertura MORTE ACIDENTAL de JOSE CONJUGE: dez mil reais|Seguro: ANA SEGURO|Seguro: BIA SEGURO|"
              "Cartão: CAIO CARTAO|Jazigo R$ 1.500,00 (um mil, quinhentos reais)");
}

// A pre-contract with insured persons, a cemetery service with its own template and a member billed
// individually: the plan, then the cemetery page, then the addendum; a missing cemetery template stops the
// print before anything is written.
TEST_F(ImpressaoCoberturas, PreContratoComSeguradosCemiterioEAditivo)
{
    sql(QString::fromUtf8(kSeguro));
    // Sale 31 and contract 9002 share the code 654321, which is how the approved dispensation of
    // 9002 can reach the print of the sale. The two templates are named in different forms, one
    // with folder and extension and one by bare name, and both must be found.
    sql(QStringLiteral(R"SQL(
update cntServico set urlRelatorio = 'Relatorios\PreContratoPlano.fr3' where idServico = 801;
insert into cntServico (idServico, dsServico, vlServico, flCemiterio, flQuorvane, urlRelatorio) overriding system value
     values (805, 'JAZIGO', 1500, true, true, 'ContratoCemiterio');
insert into cntServico (idServico, dsServico, vlServico, flCobrancaIndividual, flQuorvane) overriding system value
     values (806, 'PLANO INDIVIDUAL', 30, true, true);
insert into comVenda (idVenda, cdContrato, nmCliente, cdCPF, idFilial, dtVenda, dtNascimento) overriding system value
     values (31, 654321, 'CLIENTE DA VENDA', '52601815906', 501, '2026-12-01', '1950-01-01');
insert into comServicoVenda (idVenda, idServico, dtAdesao) values (31, 801, '2026-12-01'), (31, 805, '2026-12-01'), (31, 806, '2026-12-01');
insert into comDependenteVenda (idVenda, nmDependente, idParentesco, flSegurado) values (31, 'ESPOSA SEGURADA', 3, true);
insert into comDependenteCobertura (idVenda, nmDependenteCobertura, idCobertura, vlPorcentagem) values
     (31, 'BENEF VENDA', 61, 70), (31, 'CARTAO VENDA', 62, 100);
insert into comServicoCliente (idVenda, idServico) values (31, 806);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, ddVencimento) overriding system value
     values (9002, 654321, 7001, 501, '2024-01-10', 10);
insert into audMotivo (idMotivo, dsMotivo) overriding system value values (30, 'PEA');
insert into audStatusDispensa (idStatusDispensa, dsStatusDispensa) overriding system value values (2, 'APROVADA');
insert into audDispensa (idContrato, idMotivo, idStatusDispensa) values (9002, 30, 2);
)SQL"));
    // Each call builds a new form, so nothing from the first print remains in the second. The flag
    // is set before the search because the code has to be looked up as a pre-contract.
    auto preContrato = [](QString *texto) {
        TfrmImpContrato tela;
        tela.Opcoes.flPreContrato = true;
        imprime(tela, QStringLiteral("654321"), texto);
    };
    MessageRecorder msgs;
    QString texto;
    preContrato(&texto);
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The beneficiary and the insured dependant share one numbering: the coverage's beneficiary
    // takes number 1 and the dependant marked flSegurado takes number 2.
    const int beneficiario = texto.indexOf(QRegularExpression(QStringLiteral("Segurado 1:\\s+BENEF VENDA")));
    EXPECT_GE(beneficiario, 0) << texto.toStdString();
    EXPECT_GT(texto.indexOf(QRegularExpression(QStringLiteral("Segurado 2:\\s+ESPOSA SEGURADA"))), beneficiario);
    for (const char *esperado : {"Cartão alimentação: CARTAO VENDA", "ADITIVO PEA: 1 dispensa(s) aprovada(s)",
                                 "Valor do plano: R$ 1.500,00 (um mil, quinhentos reais)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The order of the pages is read from where each title first appears in the whole text. The
    // plan's title must be present, since the later comparisons start from it.
    const int plano = texto.indexOf(QStringLiteral("PRÉ-CONTRATO"));
    const int cemiterio = texto.indexOf(QStringLiteral("CONTRATO DO PLANO CEMITÉRIO"));
    const int aditivo = texto.indexOf(QStringLiteral("TERMO ADITIVO - PLANO INDIVIDUAL"));
    EXPECT_GE(plano, 0);
    EXPECT_GT(cemiterio, plano);
    EXPECT_GT(aditivo, cemiterio);
    // The search starts at the addendum's title, so a client name printed on the earlier pages
    // does not count.
    EXPECT_GT(texto.indexOf(QStringLiteral("CLIENTE DA VENDA"), aditivo), aditivo);
    // One print of three documents leaves a single history row.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7")), 1);

    sql(QStringLiteral("update cntServico set urlRelatorio = 'CemiterioQueNaoExiste' where idServico = 805"));
    // Cleared because a stopped print leaves the string untouched, and the text of the first print
    // would still be there.
    texto.clear();
    preContrato(&texto);
    EXPECT_EQ(msgs.last(), QStringLiteral("Modelo de relatório não encontrado: CemiterioQueNaoExiste"));
    EXPECT_TRUE(texto.isEmpty());
    // Still 1: had the stopped print been recorded, the count would now be 2.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7")), 1);
}

// The contract e-mail's document: the report-template print uploaded under the contract's own name, whose
// object name the e-mail links to; a storage that cannot be reached gives the message and no name.
TEST_F(ImpressaoCoberturas, ContratoGuardadoNaNuvemParaOEmail)
{
    // Declared before the server so that it is destroyed after it; the server keeps its objects in
    // this folder.
    QTemporaryDir dir;
    auto s3 = testsupport::startS3(dir.filePath(QStringLiteral("s3")));
    // The pointer is tested before its log is read, so a server that could not be created also
    // gives a readable failure.
    ASSERT_TRUE(s3 && s3->started()) << "S3 peer missing: run scripts/install-deps --test. " << (s3 ? s3->log().toStdString() : "");
    local->Ini = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("Config.ini")));
    // The settings are written by a function of the port because the test needs the same storage
    // twice, first reachable and then not.
    auto armazenamento = [&](int porta) {
        TIniFile &ini = *local->Ini;
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(porta));
        testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
        testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
        // The bucket goes in the path of the request, since an IP address cannot carry it as a
        // host name prefix.
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    };
    armazenamento(s3->port());
    const contratos::GeradorContratoPDF &gerador = contratos::GeradorDoContratoPDF();
    // The generator is a registered function and could be empty; it is checked before the first
    // call.
    ASSERT_TRUE(gerador);
    MessageRecorder msgs;
    const QString objeto = gerador(QStringLiteral("123456"));
    // The name is compared exactly because the next lines use it to find the file on disk. The
    // test stops here if it differs.
    ASSERT_EQ(objeto, QStringLiteral("contrato-anexo-pdf/123456-52601815906-Contrato.pdf")) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The server stores an object as a file below its bucket's folder and adds its own suffix, so
    // the upload can be read without another request.
    const QString guardado = dir.filePath(QStringLiteral("s3/documentos/") + objeto + QStringLiteral("._S3rver_object"));
    EXPECT_TRUE(testsupport::pdfText(guardado).contains(QStringLiteral("CONTRATO DO PLANO FAMILIAR")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 15 and idContrato = 9001")), 1);

    // Nothing is expected to listen on port 1, so the connection fails. The generator is the one
    // obtained above, so this also shows that the address is read at the time of each call.
    armazenamento(1);
    EXPECT_TRUE(gerador(QStringLiteral("123456")).isEmpty());
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos!"));
}
