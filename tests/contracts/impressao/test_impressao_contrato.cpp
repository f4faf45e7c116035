// The contract printing screen: its search, the print rule, the report-template, Word and pre-contract
// documents read back from their PDFs, the history and the event of every print.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "contracts/impressao/frmImpContrato.h"
#include "core/Local.h"
#include "core/ui/Avisos.h"
#include "core/frmPreviewMatricial.h"
#include "core/office/DocumentoWord.h"
#include "core/report/Host.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/Docx.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Two keys of the same contract: 9001 is the idContrato used in joins, 123456 is the cdContrato
// the user types in the search. They are not interchangeable in the queries below.
const int kContrato = 9001;
const int kCodigo = 123456;

// The preview is a file here: what a user would see, read back as text.
void visualizaEmPdf(TfrmImpContrato &tela, QString *texto)
{
    // The hook runs when the screen reaches its preview. If the print is refused before that, the
    // string stays empty, which the tests use as proof that nothing was shown. It keeps the raw
    // pointer, so the string must live as long as the screen can still preview.
    tela.Impressao.visualizar = [texto](TImpressaoContrato &i) {
        const QString pdf = i.GeraPdfDoDocumento(i.PastaDoTrabalho() + QStringLiteral("/Visualizacao.pdf"), true);
        *texto = testsupport::pdfText(pdf);
    };
}

} // namespace

// Common ground for the tests: a database with the test contract loaded, a logged-in user and
// helpers that add dependants, count rows and drive the search as a user would.
class ImpressaoContrato : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(testsupport::sqlContratoDeTeste());
        // The history check further down expects this same user id, 990, on the printed contract's
        // row.
        entraComo(990, QStringLiteral("impressor"), {105020000});
    }

    // Adds a dependant to the test contract. The sequence number sets the printing order, and an
    // empty birth date means that none is known.
    void dependente(int idPessoa, const QString &nome, int sq, int parentesco, const QString &nascimento = QString(),
                    bool segurado = false)
    {
        sql(testsupport::sqlDependenteDeTeste(idPessoa, nome, sq, parentesco, nascimento, segurado));
    }

    // For count queries only: a null or non-numeric result would also turn into 0 and could hide a
    // wrong query.
    int conta(const QString &sqlText) { return ownerValue(sqlText).toInt(); }

    // Searches the way a user does, by typing the code and pressing Return. Pre-contract tests
    // pass the sale's code instead of the default.
    void localiza(TfrmImpContrato &tela, const QString &texto = QString::number(kCodigo))
    {
        tela.show();
        tela.cmbLocalizaPor->setCurrentIndex(0);
        tela.edtLocaliza->setText(texto);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its handlers have run before this returns.
        QApplication::sendEvent(tela.edtLocaliza, &enter);
    }
};

TEST_F(ImpressaoContrato, ModelosNaOrdemComDependentesTaxasHistoricoEEvento)
{
    MessageRecorder msgs;
    dependente(7002, QStringLiteral("JOSE CONJUGE"), 1, 3, QStringLiteral("1948-05-02"), true);
    dependente(7003, QStringLiteral("ANA FILHA"), 2, 5);   // no birth date
    TfrmImpContrato tela;
    QString texto;
    visualizaEmPdf(tela, &texto);
    localiza(tela);
    tela.btnVisualiza->click();
    // A refusal would arrive as a message, so its text is shown as the reason for the failure.
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    // The single plan's template, then the fee template, then the data-protection page.
    const int plano = texto.indexOf(QStringLiteral("CONTRATO DO PLANO FAMILIAR"));
    const int aditivo = texto.indexOf(QStringLiteral("ADITIVO DE TAXA FUNERÁRIA"));
    const int lgpd = texto.indexOf(QStringLiteral("TERMO DE CONSENTIMENTO"));
    // indexOf gives -1 for missing text. Once the plan is known to be present, each later "greater
    // than" also proves that the next document exists.
    EXPECT_GE(plano, 0);
    EXPECT_GT(aditivo, plano);
    EXPECT_GT(lgpd, aditivo);
    // Dependants in order; the one without a birth date prints none.
    EXPECT_LT(texto.indexOf(QStringLiteral("JOSE CONJUGE")), texto.indexOf(QStringLiteral("ANA FILHA")));
    // An empty date must not reach the paper as a day in 1900.
    EXPECT_FALSE(texto.contains(QStringLiteral("1900")));
    // The insured spouse, then filler rows up to four.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Segurado 1:\\s+JOSE CONJUGE"))));
    // One insured person leaves three filler rows, 2 to 4, each a run of at least ten underscores.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Segurado 4:\\s+_{10,}"))));
    EXPECT_FALSE(texto.contains(QStringLiteral("Segurado 5:")));
    // Fees of 10,50 and 20,00: the total in the general number format.
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 30,5 (trinta reais e cinquenta centavos)"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Convênio:")));   // no company agreement: the object is hidden

    // A print leaves one history row, tied to the contract code, while the event below is tied to
    // the contract's id.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7 and cdContrato = 123456"
                                   " and dsHistorico = 'IMPRESSÃO DE CONTRATO' and idUsuario = 990")), 1);
    // Joining the summaries in id order checks both their number and their sequence in a single
    // comparison.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(dsSuma, '|' order by idEventoContrato) from cntEventoContrato"
                                        " where idContrato = 9001 and idTipoEvento = 15")).toString(),
              QStringLiteral("Impressão de Contrato e Embalagem"));
    // The second print of the same contract adds an event too, but its summary no longer mentions
    // the packaging.
    tela.btnVisualiza->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(dsSuma, '|' order by idEventoContrato) from cntEventoContrato"
                                        " where idContrato = 9001 and idTipoEvento = 15")).toString(),
              QStringLiteral("Impressão de Contrato e Embalagem|Impressão de Contrato"));
    // History does not tell first print from reprint: each click added one row, so two are
    // expected.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7")), 2);
}

TEST_F(ImpressaoContrato, AssinaturaComMarcaNaFrenteEmPdfA)
{
    MessageRecorder msgs;
    OpcoesImpressaoContrato op;
    op.flAssinatura = true;
    // The caller hands in its own output object, so the file names are still readable after the
    // static call returns.
    TImpressaoContrato saida(*Local, TAvisos::Programa());
    // mkpath also succeeds when the folder already exists, so repeated runs are fine.
    QDir(TImpressaoContrato::PastaDoPrograma()).mkpath(QStringLiteral("ClickSign"));
    EXPECT_TRUE(TfrmImpContrato::ImprimeContrato(QString::number(kCodigo), op, &saida)) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // Names are built from the contract code, then the holder's CPF digits, then the kind of
    // document.
    EXPECT_EQ(saida.nmANEXO, QStringLiteral("123456-52601815906-ANEXO.pdf"));
    EXPECT_EQ(saida.nmCONTRATO, QStringLiteral("123456-52601815906-CONTRATO.pdf"));
    const QString texto = testsupport::pdfText(saida.nmArquivoNoDisco);
    const int marca = texto.indexOf(QStringLiteral("CONTRATO QUORVANE - ASSINATURA"));
    EXPECT_GE(marca, 0);
    // Also fails if the plan's text is missing, since -1 cannot be greater than the mark's
    // position.
    EXPECT_LT(marca, texto.indexOf(QStringLiteral("CONTRATO DO PLANO FAMILIAR")));
    // The debt-acknowledgement page (index 6) stays out unless asked.
    EXPECT_FALSE(texto.contains(QStringLiteral("TERMO DE CONFISSÃO DE DÍVIDA")));
    QFile f(saida.nmArquivoNoDisco);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Looks for the PDF/A identification in the raw file: the part entry of the XMP metadata and
    // the output intent. It works only while the metadata is written uncompressed.
    EXPECT_TRUE(bytes.contains("pdfaid:part") && bytes.contains("/GTS_PDFA1"));
    // XMP lets the part be written as an element or as an attribute with either quote, so all
    // three spellings of part 3 are accepted.
    EXPECT_TRUE(bytes.contains("<pdfaid:part>3</pdfaid:part>") || bytes.contains("pdfaid:part='3'") || bytes.contains("pdfaid:part=\"3\""));

    // Only this flag changes between the two prints; the path is read again from the output object
    // because the second call sets it anew.
    op.flExibirTermoDivida = true;
    EXPECT_TRUE(TfrmImpContrato::ImprimeContrato(QString::number(kCodigo), op, &saida));
    EXPECT_TRUE(testsupport::pdfText(saida.nmArquivoNoDisco).contains(QStringLiteral("TERMO DE CONFISSÃO DE DÍVIDA")));
}

TEST_F(ImpressaoContrato, SemModeloOuSemPlanoUnicoNadaEhRegistrado)
{
    // Each case breaks the setup with one statement and repairs it with another. The cases share
    // the database, so a new case needs a matching repair or it will spoil those after it.
    struct Caso { const char *nome; const char *prepara; const char *desfaz; const char *mensagem; };
    // The first case points service 803 at a template that does not exist, the second leaves the
    // contract with no single plan, the third strips the template from every service. The third
    // repair restores the ids by arithmetic: 801 gets 1 and 802 gets 2.
    const Caso casos[] = {
        {"modelo ausente", "update cntServico set idArquivoImpressao = 3 where idServico = 803",
         "update cntServico set idArquivoImpressao = null where idServico = 803",
         "Modelo de relatório não encontrado: ModeloQueNaoExiste"},
        {"sem plano único", "update cntServico set flUnico = false where idServico = 801",
         "update cntServico set flUnico = true where idServico = 801",
         "O contrato não tem plano único: não há o que imprimir."},
        {"sem modelo de serviço", "update cntServico set idArquivoImpressao = null",
         "update cntServico set idArquivoImpressao = idServico - 800 where idServico in (801, 802)",
         "Nenhum relatório configurado para os serviços e taxas deste Contrato!"},
    };
    for (const Caso &c : casos) {
        sql(QString::fromUtf8(c.prepara));
        // A recorder per case, so the last message cannot come from the case before.
        MessageRecorder msgs;
        TfrmImpContrato tela;
        QString texto;
        visualizaEmPdf(tela, &texto);
        localiza(tela);
        tela.btnVisualiza->click();
        // The checks in this loop are EXPECTs, so a failing case still reaches its repair
        // statement at the end.
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_TRUE(texto.isEmpty()) << c.nome;
        // No filter on the type here: a refused print must leave no history of any kind.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato")), 0) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 15")), 0) << c.nome;
        sql(QString::fromUtf8(c.desfaz));
    }
}

TEST_F(ImpressaoContrato, DoisPlanosUnicosNaoDuplicamLinhas)
{
    dependente(7002, QStringLiteral("JOSE CONJUGE"), 1, 3);
    dependente(7003, QStringLiteral("ANA FILHA"), 2, 5);
    // A second service flagged as single plan joins the contract, next to plan 801, so a plain
    // join would pair both plans with both dependants.
    sql(QStringLiteral("insert into cntServico (idServico, dsServico, vlServico, flUnico, flQuorvane) overriding system value"
                       " values (804, 'PLANO DOIS', 10, true, true);"
                       "insert into cntServicoContrato (idContrato, idServico) values (9001, 804);"));
    TImpressaoContrato imp(*Local, TAvisos::Programa());
    imp.idContrato = kContrato;
    imp.MontaContrato(false);
    // One row per dependant: two, not the four that two plans times two dependants would give.
    EXPECT_EQ(imp.qryContrato.recordCount(), 2);
    imp.MontaContrato(true);
    // With true the dataset collapses to one row for the contract and carries no dependant columns
    // at all.
    EXPECT_EQ(imp.qryContrato.recordCount(), 1);
    EXPECT_FALSE(imp.qryContrato.hasField(QStringLiteral("nmDependente")));
}

TEST_F(ImpressaoContrato, RegraDoHistoricoDeImpressao)
{
    MessageRecorder msgs;
    // The sale links contract 123456 to a request that already has an attendance date, and the
    // contract has no print in its history. That combination is what the rule refuses.
    sql(QStringLiteral("insert into cpdSolicitacao (idSolicitacao, dtAtendida) overriding system value values (55, localtimestamp);"
                       "insert into comVenda (idVenda, cdContrato, idSolicitacao) overriding system value values (66, 123456, 55);"));
    TfrmImpContrato tela;
    QString texto;
    visualizaEmPdf(tela, &texto);
    localiza(tela);
    tela.btnVisualiza->click();
    // The refusal comes before the preview, so the hook never ran and the text is still empty.
    EXPECT_EQ(msgs.last(), QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
    EXPECT_TRUE(texto.isEmpty());

    // Printing on behalf of the attended request is allowed.
    msgs.clear();
    // The same screen and the same located contract are used again; only this option differs, so
    // it alone lifts the refusal.
    tela.Opcoes.flSolicitacaoUsuario = true;
    tela.btnVisualiza->click();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texto.isEmpty());
}

TEST_F(ImpressaoContrato, TextoMatricialComDezesseisDependentes)
{
    MessageRecorder msgs;
    // The plan's credit of the complete funeral service.
    sql(QStringLiteral("insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (6, 'FUNERAL COMPLETO')"
                       " on conflict do nothing; insert into funServicoTipoOS (idServico, idTipoOS, vlCredito) values (801, 6, 3)"));
    // Names are padded to two digits, DEPENDENTE 01 to DEPENDENTE 16, with person ids 7101 to
    // 7116. Sixteen is the load that must still fit on one page.
    for (int i = 1; i <= 16; ++i)
        dependente(7100 + i, QStringLiteral("DEPENDENTE %1").arg(i, 2, 10, QLatin1Char('0')), i, 5, QStringLiteral("2000-01-01"));
    QTemporaryDir tmp;
    // Stands in for the printer: the port is a plain file path, so the bytes sent to the printer
    // can be read back, and messages are dropped.
    struct Porta : report::Host {
        QString c;
        QString printerPort() const override { return c; }
        void message(const QString &, bool) const override {}
    } porta;
    porta.c = tmp.filePath(QStringLiteral("lpt1"));
    // The host is held by pointer to a local object, so it must be cleared before this test ends.
    report::setHost(&porta);
    TfrmImpContrato tela;
    localiza(tela);
    // Set up before the click, because the print opens a modal dialog and the click does not
    // return until something answers it. Other modal windows are left alone by the cast.
    testsupport::QuandoModal([](QWidget *w) {
        if (auto *cfg = qobject_cast<TfrmConfigurarImpressao *>(w))
            cfg->BtnImprimir->click();
    });
    tela.btnImprime->click();
    // Cleared before the first ASSERT, which would leave the function early and keep a pointer to
    // a dead object.
    report::setHost(nullptr);
    QFile f(porta.c);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << msgs.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray b = f.readAll();
    // The form feed ends a page, so counting it counts the pages.
    EXPECT_EQ(b.count('\x0C'), 1);                      // one page
    EXPECT_TRUE(b.contains("DEPENDENTE 16"));
    // Ç is a single byte, while Ã is sent as A, backspace and tilde, so the tilde is struck over
    // the letter. The A is written as \x41 because a plain A after \x80 would be taken as one more
    // hex digit.
    EXPECT_TRUE(b.contains("CONCEI\x80\x41\x08~O"));   // "ÇÃ" in the printer's bytes
    // The credit of 3 from the row above, as an amount and in words, with ê as one byte.
    EXPECT_TRUE(b.contains("  CREDITO: R$ 3,00 (Tr\x88s reais)"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7")), 1);
}

TEST_F(ImpressaoContrato, DocumentoWordComBlocoPorDependente)
{
    MessageRecorder msgs;
    dependente(7002, QStringLiteral("JOSE CONJUGE"), 1, 3);
    dependente(7003, QStringLiteral("ANA FILHA"), 2, 5);
    dependente(7004, QStringLiteral("RUI FILHO"), 3, 5);
    // The bar inside #TITU|LAR# splits the variable over two runs, as Word itself often does. The
    // two list blocks repeat for different people: all dependants in the first, the insured ones
    // in the second.
    const QByteArray plano = testsupport::docxDeParagrafos(
        {QStringLiteral("CONTRATO WORD DE #TITU|LAR#"), QStringLiteral("@LOGO"), QStringLiteral("<%ListaDep>"),
         QStringLiteral("Dependente #SEQ#: #DEP# em #CIDADE#"), QStringLiteral("<%FimListaDep>"),
         QStringLiteral("Taxas: R$ #TAXAS# (#EXTENSO#)"), QStringLiteral("<%ListaBeneficiariosSeguroPlano>"),
         QStringLiteral("Segurado: #SEGURADO#"), QStringLiteral("<%FimListaBeneficiariosSeguroPlano>"), QStringLiteral("FIM DO PLANO")});
    const QByteArray taxas = testsupport::docxDeParagrafos({QStringLiteral("DOCUMENTO DAS TAXAS DE #TITULAR#")});
    db::Query up(&ownerConnection());
    up.setSQL(QStringLiteral("update cntServico set flImpressaoWord = true, nmArquivoWord = :n, dsBinarioWord = :b where idServico = :s"));
    // Services 801 and 802 carry the same file name and the same content, so their document should
    // print once; 803 brings the separate document for the fees.
    for (const auto &[servico, nome, bytes] : {std::tuple{801, QStringLiteral("Plano.docx"), plano},
                                               std::tuple{802, QStringLiteral("Plano.docx"), plano},
                                               std::tuple{803, QStringLiteral("Taxas.docx"), taxas}}) {
        up.bind(QStringLiteral("n"), nome).bind(QStringLiteral("b"), bytes).bind(QStringLiteral("s"), servico);
        up.execSQL();
    }
    // Each variable row ties a marker to a dataset field, and its flags say in which stage it is
    // filled: contract, dependants, fees or insured. #CIDADE# has two flags on purpose, to show
    // which stage wins. Clearing flSegurado at the end leaves the insured block without rows.
    sql(QStringLiteral(R"SQL(
update tbgImagem set imagem2 = decode('89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944415408d763f8cfc000000301010018dd8db00000000049454e44ae426082', 'hex') where idImagem = 77;
insert into tbgVariavelDocumentoWord (nmVariavel, nmCampoBD, flContratoPlano, flDependentesPlano, flTaxa, flSeguradoPlano) values
  ('#TITULAR#', 'nmTitular', true, false, false, false),
  ('#SEQ#', 'sqDependente', false, true, false, false),
  ('#DEP#', 'nmDependente', false, true, false, false),
  ('#CIDADE#', 'dsServico', true, true, false, false),
  ('#TAXAS#', 'vlTaxas', false, false, true, false),
  ('#EXTENSO#', 'vlTaxasExtenso', false, false, true, false),
  ('#SEGURADO#', 'nmDependente', false, false, false, true);
update cntDependente set flSegurado = false;
)SQL"));
    TfrmImpContrato tela;
    QString texto;
    visualizaEmPdf(tela, &texto);
    localiza(tela);
    tela.btnVisualiza->click();   // every service prints by Word template
    // ASSERT, since after a refusal the text would be empty and all the checks below would fail
    // without saying why.
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    EXPECT_TRUE(texto.contains(QStringLiteral("CONTRATO WORD DE MARIA DA CONCEIÇÃO"))) << texto.toStdString();
    // Three dependants, three blocks in order; a variable of both scopes keeps the contract's value.
    const int d1 = texto.indexOf(QStringLiteral("Dependente 1: JOSE CONJUGE em PLANO FAMILIAR"));
    const int d2 = texto.indexOf(QStringLiteral("Dependente 2: ANA FILHA em PLANO FAMILIAR"));
    const int d3 = texto.indexOf(QStringLiteral("Dependente 3: RUI FILHO em PLANO FAMILIAR"));
    EXPECT_GE(d1, 0);
    EXPECT_GT(d2, d1);
    EXPECT_GT(d3, d2);
    // The space keeps the count to the block's own lines; three means that no unfilled template
    // row was left behind.
    EXPECT_EQ(texto.count(QStringLiteral("Dependente ")), 3);
    // The same sum as in the report template, 10,50 plus 20,00, but here with two decimals: 30,50
    // and not 30,5.
    EXPECT_TRUE(texto.contains(QStringLiteral("Taxas: R$ 30,50 (trinta reais e cinquenta centavos)")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Segurado:")));   // no insured person: the block goes
    // The plan's document once (two services share it), then the fees' document, then the data-protection page.
    EXPECT_EQ(texto.count(QStringLiteral("CONTRATO WORD DE")), 1);
    // The end of the plan's text is used as the mark, so the fees' document must start after the
    // whole plan, not merely after its beginning.
    EXPECT_GT(texto.indexOf(QStringLiteral("DOCUMENTO DAS TAXAS")), texto.indexOf(QStringLiteral("FIM DO PLANO")));
    EXPECT_GT(texto.indexOf(QStringLiteral("TERMO DE CONSENTIMENTO")), texto.indexOf(QStringLiteral("DOCUMENTO DAS TAXAS")));
    // However many documents go out, one click is one print: a single history row and a single
    // event.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 15")), 1);
}

TEST_F(ImpressaoContrato, PreContratoCompletaAteOnzeLinhas)
{
    // The pre-contract is read from a sale, not from a contract: sale 31 has its own code, 654321,
    // and its own client and service rows.
    sql(QStringLiteral(R"SQL(
update cntServico set urlRelatorio = 'Relatorios\PreContratoPlano.fr3' where idServico = 801;
insert into comVenda (idVenda, cdContrato, nmCliente, cdCPF, idFilial, dtVenda) overriding system value
     values (31, 654321, 'CLIENTE DA VENDA', '52601815906', 501, '2026-12-01');
insert into comServicoVenda (idVenda, idServico) values (31, 801);
)SQL"));
    // Expected rows by number of dependants. One dependant is filled up to 11 rows, eleven need no
    // filler, and twelve all stay, since 11 is not an upper limit. A sale with none gets 10.
    struct Caso { int dependentes; int linhas; };
    // Lives outside the loop because the dependants pile up in the same sale: the third case adds
    // only numbers 2 to 11. The cases must therefore stay in ascending order.
    int proximo = 1;
    for (const Caso &c : {Caso{0, 10}, Caso{1, 11}, Caso{11, 11}, Caso{12, 12}}) {
        while (proximo <= c.dependentes)
            sql(QStringLiteral("insert into comDependenteVenda (idVenda, nmDependente) values (31, 'DEP %1')").arg(proximo++));
        MessageRecorder msgs;
        TfrmImpContrato tela;
        // Set before the search, since the code typed below belongs to a sale and not to a
        // contract.
        tela.Opcoes.flPreContrato = true;
        QString texto;
        visualizaEmPdf(tela, &texto);
        localiza(tela, QStringLiteral("654321"));
        tela.btnVisualiza->click();
        ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        // The dataset is checked first, then the paper, so a failure shows whether the rows or the
        // template went wrong.
        EXPECT_EQ(tela.Impressao.qryContrato.recordCount(), c.linhas) << c.dependentes;
        // The trailing space closes the number, so that L1 is not found inside L10 or L11.
        EXPECT_TRUE(texto.contains(QStringLiteral("L%1 ").arg(c.linhas))) << c.dependentes;
        EXPECT_FALSE(texto.contains(QStringLiteral("L%1 ").arg(c.linhas + 1))) << c.dependentes;
    }
    // The four cases each printed once, under the sale's code.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 7 and cdContrato = 654321")), 4);
    // Pre-contracts leave history but no contract event of any type.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato")), 0);
}

// The company agreement's name on its line, the document's own title in the PDF, and no internal code
// or empty brackets on paper; the pre-contract names the sale's agreement the same way.
TEST_F(ImpressaoContrato, ConvenioTituloESemMarcadoresNoPapel)
{
    MessageRecorder msgs;
    // The agreement leads to a company whose short name, CONVENIADA, differs from its registered
    // name, so the check below shows which of the two is printed.
    sql(QStringLiteral(R"SQL(
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (7501, 'CONVENIADA', false);
insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (7501, 'EMPRESA CONVENIADA LTDA', '75749118000116');
insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa) overriding system value values (41, 7501);
update cntContrato set idConvenioEmpresa = 41 where idContrato = 9001;
)SQL"));
    TfrmImpContrato tela;
    QString texto, titulo, tituloExportado;
    // Captures the locals by reference and is handed to the second screen later on, so both prints
    // write to the same strings.
    tela.Impressao.visualizar = [&](TImpressaoContrato &i) {
        const QString pdf = i.GeraPdfDoDocumento(i.PastaDoTrabalho() + QStringLiteral("/Visualizacao.pdf"), true);
        texto = testsupport::pdfText(pdf);
        titulo = testsupport::pdfTitle(pdf);
        // What the preview's export writes.
        const QString exportado = i.PastaDoTrabalho() + QStringLiteral("/Exportado.pdf");
        // A second way out to PDF: it exports straight from the report, so the title must be set
        // on the report itself and not only while the preview file is made.
        i.frxReport.exportPdf(exportado);
        tituloExportado = testsupport::pdfTitle(exportado);
    };
    localiza(tela);
    tela.btnVisualiza->click();
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Convênio: EMPRESA CONVENIADA LTDA"))) << texto.toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Contrato 123456"));
    EXPECT_EQ(tituloExportado, QStringLiteral("Contrato 123456"));
    EXPECT_EQ(tela.Impressao.frxReport.documentTitle(), QStringLiteral("Contrato 123456"));
    // Codes and labels that must not show: the age marks, brackets left around an empty value, and
    // the card's labels on a contract without one.
    for (const char *marcador : {"Menor75Anos", "Maior75Anos", "()", "( )", "Cartão alimentação", "Beneficiário do cartão:"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(marcador))) << marcador << "\n" << texto.toStdString();

    // The sale gets the same agreement, 41, directly in its own column, without going through a
    // contract.
    sql(QStringLiteral(R"SQL(
update cntServico set urlRelatorio = 'Relatorios\PreContratoPlano.fr3' where idServico = 801;
insert into comVenda (idVenda, cdContrato, nmCliente, cdCPF, idFilial, dtVenda, idConvenioEmpresa) overriding system value
     values (31, 654321, 'CLIENTE DA VENDA', '52601815906', 501, '2026-12-01', 41);
insert into comServicoVenda (idVenda, idServico) values (31, 801);
)SQL"));
    TfrmImpContrato pre;
    pre.Opcoes.flPreContrato = true;
    // The same hook overwrites the text and titles of the first print, so the checks below see
    // only the pre-contract.
    pre.Impressao.visualizar = tela.Impressao.visualizar;
    localiza(pre, QStringLiteral("654321"));
    pre.btnVisualiza->click();
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Convênio: EMPRESA CONVENIADA LTDA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Cartão alimentação"))) << texto.toStdString();
    // The title follows the code that was searched, here the sale's.
    EXPECT_EQ(titulo, QStringLiteral("Contrato 654321"));
}

// Amounts in words as the wording rule gives them, and counts in words, in the contract's dataset and
// on paper.
TEST_F(ImpressaoContrato, ValoresEQuantidadesPorExtenso)
{
    struct Caso { const char *valor; const char *extenso; };
    // The cases sit where the wording changes: singular and plural, cem against cento e, um mil
    // with its article, a comma between groups, "de reais" only after a round million, and cents
    // alone or joined by "e".
    const Caso casos[] = {{"1", "um real"},
                          {"21", "vinte e um reais"},
                          {"100", "cem reais"},
                          {"101", "cento e um reais"},
                          {"1000", "um mil reais"},
                          {"1001", "um mil, um real"},
                          {"100000", "cem mil reais"},
                          {"1500000", "um milhão, quinhentos mil reais"},
                          {"2000000", "dois milhões de reais"},
                          {"0.50", "cinquenta centavos"},
                          {"1.01", "um real e um centavo"},
                          {"35.25", "trinta e cinco reais e vinte e cinco centavos"},
                          {"89.90", "oitenta e nove reais e noventa centavos"}};
    db::Query up(&ownerConnection());
    // Price and adhesion take the same value, so one expected wording serves every field. The
    // value is bound as text and cast to numeric, so 0.50 and 89.90 arrive exact.
    up.setSQL(QStringLiteral("update cntServico set vlServico = cast(:v as numeric), vlAdesao = cast(:v as numeric)"
                             " where idServico = 801"));
    for (const Caso &c : casos) {
        up.bind(QStringLiteral("v"), QString::fromLatin1(c.valor));
        up.execSQL();
        // A new object for each value, so the dataset is built from the row just updated.
        TImpressaoContrato imp(*Local, TAvisos::Programa());
        imp.idContrato = kContrato;
        imp.MontaContrato(false);
        EXPECT_EQ(imp.qryContrato.fieldByName(QStringLiteral("vlMensalidadeExt")).asString(), QString::fromUtf8(c.extenso)) << c.valor;
        EXPECT_EQ(imp.qryContrato.fieldByName(QStringLiteral("vlAdesaoExt")).asString(), QString::fromUtf8(c.extenso)) << c.valor;
        // The corresponding service value is taken from the single plan, so it follows the same
        // price.
        EXPECT_EQ(imp.qryContrato.fieldByName(QStringLiteral("vlServicoCorrespondenteExt")).asString(), QString::fromUtf8(c.extenso))
            << c.valor;
    }
    struct Quantidade { int n; const char *extenso; };
    db::Query qt(&ownerConnection());
    qt.setSQL(QStringLiteral("update cntServico set qtDependentes = :n where idServico = 801"));
    // Counts are worded without a currency: 21 is "vinte e um" here, but "vinte e um reais" as an
    // amount.
    for (const Quantidade &q : {Quantidade{1, "um"}, Quantidade{6, "seis"}, Quantidade{21, "vinte e um"}, Quantidade{100, "cem"}}) {
        qt.bind(QStringLiteral("n"), q.n);
        qt.execSQL();
        TImpressaoContrato imp(*Local, TAvisos::Programa());
        imp.idContrato = kContrato;
        // The count of dependants belongs to the plan and not to each person, so the one-row form
        // of the dataset is enough.
        imp.MontaContrato(true);
        EXPECT_EQ(imp.qryContrato.fieldByName(QStringLiteral("qtDependentesServicoExt")).asString(), QString::fromUtf8(q.extenso)) << q.n;
    }

    // On paper: the plan's price and adhesion with their words.
    up.bind(QStringLiteral("v"), QStringLiteral("1001"));
    // The query still holds its statement from the first loop, so binding a new value is all it
    // needs. This leaves the plan at 1001 for the printed check.
    up.execSQL();
    MessageRecorder msgs;
    TfrmImpContrato tela;
    QString texto;
    visualizaEmPdf(tela, &texto);
    localiza(tela);
    tela.btnVisualiza->click();
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The amount has a thousands dot and two decimals, with the same words as the dataset case for
    // 1001.
    EXPECT_TRUE(texto.contains(QStringLiteral("mensalidade R$ 1.001,00 (um mil, um real)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Adesão: R$ 1.001,00 (um mil, um real)"))) << texto.toStdString();
}

// Money in a Word document reads as currency where the documents show currency; the individual plan's
// members come with their insured mark, only for a service the contract still holds.
TEST_F(ImpressaoContrato, MoedaNoWordEPlanoIndividualComAsseguradoG36)
{
    // Variables over three amounts and one wording, all in the contract stage, so the calls below
    // are enough to fill them without any dependants.
    sql(QStringLiteral(R"SQL(
insert into tbgVariavelDocumentoWord (nmVariavel, nmCampoBD, flContratoPlano) values
  ('#TOTAL#', 'vlTotalContrato', true), ('#MENSAL#', 'vlMensal', true), ('#CORRESP#', 'vlServicoCorrespondente', true),
  ('#MENSALEXT#', 'vlMensalExt', true);
)SQL"));
    office::DocumentoWord doc;
    ASSERT_TRUE(doc.carregar(testsupport::docxDeParagrafos(
        {QStringLiteral("Total #TOTAL#; mensal #MENSAL# (#MENSALEXT#); plano #CORRESP#")})));
    TImpressaoContrato imp(*Local, TAvisos::Programa());
    imp.idContrato = kContrato;
    // The order matters: the contract and fee datasets are built first, and only then does
    // PreencheVariaveis copy their values into the document.
    imp.MontaContrato(false);
    imp.MontaTaxasWORD();
    imp.PreencheVariaveis(doc, false, nullptr);
    // Services of 89,90, 10,50 and 20,00: 120,40 a month, twelve months of it in all.
    EXPECT_EQ(doc.texto().trimmed(),
              QStringLiteral("Total R$ 1.444,80; mensal R$ 120,40 (cento e vinte reais e quarenta centavos); plano R$ 89,90"));

    // Service 806 is tied to the contract by row 9806, while 807 exists only as a service. The G36
    // mark is set on person 7001, the holder.
    sql(QStringLiteral(R"SQL(
insert into cntServico (idServico, dsServico, vlServico, flCobrancaIndividual, flQuorvane) overriding system value
     values (806, 'PLANO INDIVIDUAL', 15, true, true), (807, 'PLANO RETIRADO', 9, true, true);
insert into cntServicoContrato (idServicoContrato, idContrato, idServico) overriding system value values (9806, 9001, 806);
update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 7001;
)SQL"));
    sql(testsupport::sqlDependenteDeTeste(7002, QStringLiteral("JOSE CONJUGE"), 1, 3));
    // Person 7002 is a member of both services, but the row for 807 has no contract service behind
    // it. That leftover must not count as membership.
    sql(QStringLiteral("insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato) values"
                       " (9001, 806, 7001, 9806), (9001, 806, 7002, 9806), (9001, 807, 7002, null)"));
    imp.MontaBeneficiarioPlanoIndividual(806);
    // ASSERT, because the loop below reads this field on every row.
    ASSERT_TRUE(imp.qryDependentesPlanoIndividual.hasField(QStringLiteral("flAsseguradoG36")));
    QStringList linhas;
    // Turns each row into name=1 or name=0, so one comparison checks who is listed, in which order
    // and with which mark.
    for (imp.qryDependentesPlanoIndividual.first(); !imp.qryDependentesPlanoIndividual.eof(); imp.qryDependentesPlanoIndividual.next())
        linhas << imp.qryDependentesPlanoIndividual.fieldByName(QStringLiteral("nmPessoa")).asString() +
                      (imp.qryDependentesPlanoIndividual.fieldByName(QStringLiteral("flAsseguradoG36")).asBoolean()
                           ? QStringLiteral("=1") : QStringLiteral("=0"));
    // The holder is listed along with the dependant, and the mark stays with the person who has
    // it.
    EXPECT_EQ(linhas.join(QLatin1Char('|')), QStringLiteral("JOSE CONJUGE=0|MARIA DA CONCEIÇÃO=1"));
    // A service no longer on the contract lists nobody.
    imp.MontaBeneficiarioPlanoIndividual(807);
    // The same object held two rows a moment ago, so zero also shows that the earlier list was
    // replaced.
    EXPECT_EQ(imp.qryDependentesPlanoIndividual.recordCount(), 0);
}
