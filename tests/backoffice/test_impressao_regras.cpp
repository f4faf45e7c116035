// The rules of the requests the back office attends by printing: the booklet's months and its prior-print
// checks, the card request's persons, its dataset "Cartao" and its template, and the card's print.
#include "backoffice/atendimento/ImpressaoSolicitacao.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Avisos.h"
#include "tests/backoffice/FixtureImpressaoSolicitacao.h"
#include "tests/support/Pdf.h"

#include <QTemporaryDir>

using testsupport::MessageRecorder;

namespace {

// Checks the printing rules of the back office against seeded rows, real templates and recorded
// messages. The database tests first insert what a rule must see, then log a user in with entra or
// entraComo, and only then call the atendimento function. Its answer is read from the return
// value, the dataset or exported PDF, the stored rows and the notices shown. Where a question is
// expected, MessageRecorder holds the reply before the call, so no dialog waits for a person. The
// helpers seed invoices and turn a dataset row into a list that can be compared whole.
class RegrasImpressao : public testsupport::FixtureImpressaoSolicitacao {
protected:
    // An invoice of contract 9001; in a booklet of the contract when asked, in a print-shop file when given.
    void fatura(const QString &ref, const QString &vencimento, bool noCarne, const QString &extra = QString())
    {
        // The generated key comes back through returning, because both the booklet row and the
        // extra statement need it. Payment, deletion and print-shop file are not set here, so a
        // case that needs one of them passes an update in extra.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura) values"
                                                " (9001, :r, :v, 50) returning idFatura"),
                                 {{QStringLiteral("r"), ref}, {QStringLiteral("v"), vencimento}})
                          .toInt();
        if (noCarne) {
            // A new booklet is made per call, so two invoices seeded here do not share one. The
            // link row repeats the invoice's reference.
            const int c = ownerValue(QStringLiteral("insert into cntCarne (idContrato) values (9001) returning idCarne")).toInt();
            ownerValue(QStringLiteral("insert into cntFaturaCarne (idCarne, idFatura, cdReferencia) values (:c, :f, :r) returning 1"),
                       {{QStringLiteral("c"), c}, {QStringLiteral("f"), f}, {QStringLiteral("r"), ref}});
        }
        // Runs last, once the invoice exists; %1 in the statement is replaced by its idFatura, so
        // the text must contain that marker.
        if (!extra.isEmpty())
            sql(extra.arg(f));
    }

    // Reads the current row only, in the order of campos, so the query must already stand on a
    // row.
    QStringList linha(db::Query &q, const QStringList &campos)
    {
        QStringList out;
        for (const QString &c : campos)
            out << q.fieldByName(c).asString();
        return out;
    }

    static QStringList dependentes()
    {
        QStringList c;
        // The number is padded to two digits: 1 gives nmDependente01 and 12 gives nmDependente12.
        for (int i = 1; i <= 12; ++i)
            c << QStringLiteral("nmDependente%1").arg(i, 2, 10, QLatin1Char('0'));
        return c;
    }
};

TEST_F(RegrasImpressao, ReferenciasDoCarne)
{
    const QString primeira = QStringLiteral("A primeira referência foi digitada errada! Informe à filial que solicitou o carnê.");
    const QString segunda = QStringLiteral("A segunda referência foi digitada errada! Informe à filial que solicitou o carnê.");
    // An empty erro marks a pair that must be accepted. A month needs two digits from 01 to 12 and
    // a slash before the year, so 13, 3 and 00 fail as months and 05-2024 fails on its separator.
    const struct { const char *ini, *fim; QString erro; } casos[] = {
        {"03/2024", "05/2024", QString()},
        {"13/2024", "05/2024", primeira},
        {"3/2024", "05/2024", primeira},
        {"", "05/2024", primeira},
        {"03/2024", "00/2024", segunda},
        {"03/2024", "05-2024", segunda},
        {"13/2024", "xx", primeira},     // the first one is told first
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ini) + " " + c.fim);
        // A fresh period for each pair, read only when the pair is accepted, since a refusal
        // promises nothing about its contents.
        booklets::PeriodoReferencias p;
        EXPECT_EQ(atendimento::ErroReferenciasCarne(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim), &p), c.erro);
        if (c.erro.isEmpty()) {
            EXPECT_EQ(p.inicio, QDate(2024, 3, 1));
            // The limit is exclusive: a period ending in 05/2024 stops at 1 June, so any hour of
            // 31 May is still inside it.
            EXPECT_EQ(p.limite(), QDate(2024, 6, 1));
        }
    }
}

// 03/2024 to 05/2024 counts the unpaid plan invoices already in a booklet due from 01/03 to before 01/06;
// the question needs 105030001, without it the user is told and printing stops.
TEST_F(RegrasImpressao, CarneJaImpressoPedePermissaoEConfirmacao)
{
    // 2024 is a leap year, so this is the last evening before the period. It is unpaid and in a
    // booklet, and only its date keeps it out.
    fatura(QStringLiteral("02/2024"), QStringLiteral("2024-02-29 23:00"), true);
    // Due exactly on the exclusive limit; a comparison that included the limit would count it.
    fatura(QStringLiteral("06/2024"), QStringLiteral("2024-06-01"), true);
    fatura(QStringLiteral("03/2024"), QStringLiteral("2024-03-01"), false);   // not in a booklet
    fatura(QStringLiteral("04/2024"), QStringLiteral("2024-04-10"), true,
           QStringLiteral("update cntFatura set dtPago = '2024-04-10' where idFatura = %1"));   // paid
    fatura(QStringLiteral("05/2024"), QStringLiteral("2024-05-10"), true,
           QStringLiteral("update cntFatura set flExcluida = true where idFatura = %1"));      // deleted
    const QString cd = QStringLiteral("123456");
    entra(false);
    {
        TAvisosGuardados avisos(false);
        // Each of the five invoices so far fails just one condition: two by date, one by booklet,
        // one by payment and one by deletion. A true answer with no text therefore shows that all
        // of these conditions are applied.
        EXPECT_TRUE(atendimento::VerificaSeFoiImpressoViaQuorvane(*Local, avisos, cd, QStringLiteral("03/2024"), QStringLiteral("05/2024")));
        EXPECT_TRUE(avisos.textos.isEmpty());
    }
    // On the last day of the period: counted.
    fatura(QStringLiteral("05/2024"), QStringLiteral("2024-05-31 18:00"), true);
    // The refusal and the question share this opening. It shows the contract number as passed in,
    // 123456, while the invoices are stored under idContrato 9001.
    const QString aviso = QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê do contrato 123456.\r\r");
    {
        TAvisosGuardados avisos(true);
        // Without the permission there is no question: the answer is false and the whole text
        // arrives as an error.
        EXPECT_FALSE(atendimento::VerificaSeFoiImpressoViaQuorvane(*Local, avisos, cd, QStringLiteral("03/2024"), QStringLiteral("05/2024")));
        EXPECT_EQ(avisos.erro, aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo."));
    }
    // Logging in again with the permission changes only the user; the same invoice now leads to a
    // question.
    entra(true);
    for (const bool resposta : {true, false}) {
        // Made anew in each pass, so the count of one message below covers this call alone.
        MessageRecorder msgs;
        msgs.answers = {resposta ? mrYes : mrNo};
        EXPECT_EQ(atendimento::VerificaSeFoiImpressoViaQuorvane(*Local, TAvisos::Programa(), cd, QStringLiteral("03/2024"),
                                                                 QStringLiteral("05/2024")),
                  resposta);
        // Must stop the test when it fails, because the next line reads the first message.
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::YesNo);
        EXPECT_EQ(msgs.last(), aviso + QStringLiteral("Deseja imprimir mesmo assim?"));
    }
}

TEST_F(RegrasImpressao, CarneJaImpressoNaGraficaPedeConfirmacao)
{
    // The fixed key 31 lets the updates below name the file; overriding system value is what
    // allows an explicit value in a generated identity column.
    sql(QStringLiteral("insert into cntArquivoCarne (idArquivo, nmArquivo) overriding system value values (31, 'GRAFICA')"));
    // In a print-shop file but due in February, before the period, so it must not raise the
    // question.
    fatura(QStringLiteral("02/2024"), QStringLiteral("2024-02-10"), false, QStringLiteral("update cntFatura set idArquivo = 31 where idFatura = %1"));
    // This user lacks 105030001 and stays logged in to the end of the test. The question still
    // appears below, so this check, unlike the booklet one, does not depend on that permission.
    entra(false);
    TAvisosGuardados nada(false);
    EXPECT_TRUE(atendimento::VerificaSeFoiImpressoViaGrafica(nada, QStringLiteral("123456"), QStringLiteral("03/2024"), QStringLiteral("05/2024")));
    EXPECT_TRUE(nada.textos.isEmpty());
    // Paid or not, an invoice of the period in a print-shop file asks.
    fatura(QStringLiteral("03/2024"), QStringLiteral("2024-03-10"), false,
           QStringLiteral("update cntFatura set idArquivo = 31, dtPago = '2024-03-10' where idFatura = %1"));
    for (const bool resposta : {true, false}) {
        MessageRecorder msgs;
        msgs.answers = {resposta ? mrYes : mrNo};
        EXPECT_EQ(atendimento::VerificaSeFoiImpressoViaGrafica(TAvisos::Programa(), QStringLiteral("123456"), QStringLiteral("03/2024"),
                                                                QStringLiteral("05/2024")),
                  resposta);
        // Comparing the whole list also proves that exactly one message was shown.
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("AVISO: Há faturas neste período que já foram impressas na gráfica.\r\r"
                                                           "Deseja imprimir mesmo assim?")});
    }
}

TEST_F(RegrasImpressao, PessoasENovosDependentesDoPedidoDeCartao)
{
    entra();
    // The ids are given out of numeric order and one name has blanks around it, to show that order
    // is kept and names are trimmed.
    const int s = cartao({7003, 7002}, {QStringLiteral("  NOVO FILHO "), QStringLiteral("NOVA NETA")});
    const atendimento::CartaoSolicitacao c = atendimento::LeCartaoSolicitacao(s);
    ASSERT_TRUE(c.achado);
    EXPECT_EQ(atendimento::JuntaIdPessoas(c.idPessoas), QStringLiteral("7003, 7002"));
    EXPECT_EQ(c.NovosDependentes, QStringLiteral("NOVO FILHO\rNOVA NETA"));

    // A card request with nothing chosen is still found, so achado tells it apart from a request
    // that is not for a card, as in the last check of this group.
    const atendimento::CartaoSolicitacao semAlteracao = atendimento::LeCartaoSolicitacao(cartao({}));
    EXPECT_TRUE(semAlteracao.achado);
    EXPECT_TRUE(semAlteracao.idPessoas.isEmpty());
    EXPECT_TRUE(semAlteracao.NovosDependentes.isEmpty());
    EXPECT_FALSE(atendimento::LeCartaoSolicitacao(solicitacao(2)).achado);

    // Empty pieces, text that is not a number and negative ids are dropped without an error; the
    // remaining ids keep their order.
    EXPECT_EQ(atendimento::SeparaIdPessoas(QStringLiteral("7003, 7002,,x, -1")), (QList<int>{7003, 7002}));
}

TEST_F(RegrasImpressao, ModeloDoCartao)
{
    // For 129 the flag makes no difference; for the other values tried below it picks between the
    // horizontal and the plain template.
    EXPECT_EQ(atendimento::ModeloCartaoSolicitacao(129, true), QStringLiteral("CartaoSolicitacaoFiliaisFunPadrao"));
    EXPECT_EQ(atendimento::ModeloCartaoSolicitacao(129, false), QStringLiteral("CartaoSolicitacaoFiliaisFunPadrao"));
    EXPECT_EQ(atendimento::ModeloCartaoSolicitacao(7, true), QStringLiteral("CartaoSolicitacaoFiliais_Horizontal"));
    EXPECT_EQ(atendimento::ModeloCartaoSolicitacao(0, false), QStringLiteral("CartaoSolicitacaoFiliais"));
    // Loading the three names catches a template that was renamed or broken, which comparing
    // strings alone would miss.
    for (const char *m : {"CartaoSolicitacaoFiliais", "CartaoSolicitacaoFiliais_Horizontal", "CartaoSolicitacaoFiliaisFunPadrao"}) {
        report::Report r;
        EXPECT_TRUE(r.load(QString::fromLatin1(m))) << m << " " << r.errorString().toStdString();
    }
}

// The card's row: the contract's latest card, the request's validity, the holder, the request's branch with
// the first card type of its company, the chosen living members by name (names as values) and blanks to 12.
TEST_F(RegrasImpressao, DadosDoCartao)
{
    entra();
    // The request itself names nobody: the persons on the card come from the list passed to
    // MontaQryImpressaoCartaoNovo.
    const int s = cartao({});
    sql(QStringLiteral("update cpdCartao set dtValidade = '2030-02-01'"));
    db::Query q;
    // Five ids in mixed order give three names, so both the filtering and the sorting are seen.
    // One name has an apostrophe, which would break SQL text put together by hand.
    atendimento::MontaQryImpressaoCartaoNovo(q, s, {7005, 7002, 7004, 7009, 7001});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(linha(q, {QStringLiteral("idCartao"), QStringLiteral("cdContrato"), QStringLiteral("nmAssociado"), QStringLiteral("nmFilial"),
                        QStringLiteral("cdTelefones"), QStringLiteral("dsEmail"), QStringLiteral("dsSlogan"), QStringLiteral("dsMSG1"),
                        QStringLiteral("dsMSG5")}),
              (QStringList{QStringLiteral("88"), QStringLiteral("123456"), QStringLiteral("MARIA DA CONCEIÇÃO"), QStringLiteral("FILIAL SETE"),
                           QStringLiteral("6233334444"), QStringLiteral("sete@exemplo.com"), QStringLiteral("PLANO SETE"),
                           QStringLiteral("MENSAGEM UM"), QStringLiteral("MENSAGEM CINCO")}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dtValidade")).asDate(), QDate(2030, 2, 1));
    QStringList esperado{QStringLiteral("ANA D'ÁVILA"), QStringLiteral("MARIA DA CONCEIÇÃO"), QStringLiteral("ZÉLIA COSTA")};
    // Unused places hold one space, not an empty string: three names are followed by nine blanks.
    while (esperado.size() < 12)
        esperado << QStringLiteral(" ");
    EXPECT_EQ(linha(q, dependentes()), esperado) << "the dead and the persons of other contracts stay out, by name";

    // Nobody chosen: twelve blanks; a request of the other company's branch shows that branch.
    ownerValue(QStringLiteral("update cpdSolicitacao set idFilial = 502 where idSolicitacao = :s returning 1"), {{QStringLiteral("s"), s}});
    // The same query object is filled again, so the second call must replace the first row
    // completely.
    atendimento::MontaQryImpressaoCartaoNovo(q, s, {});
    EXPECT_EQ(linha(q, dependentes()), QStringList(12, QStringLiteral(" ")));
    EXPECT_EQ(q.fieldByName(QStringLiteral("nmFilial")).asString(), QStringLiteral("FILIAL PADRAO"));
    // The field is present but null for this branch, whereas FILIAL SETE showed PLANO SETE above.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("dsSlogan")).isNull());

    // Thirteen ids exceed the twelve places. They all name one person, so the limit is on the ids
    // passed in, not on the distinct persons found.
    QList<int> treze;
    for (int i = 0; i < 13; ++i)
        treze << 7002;
    EXPECT_THROW(atendimento::MontaQryImpressaoCartaoNovo(q, s, treze), std::invalid_argument);
}

// The print: validity set (a past or missing one a year ahead, a future one kept), the template laid out
// with the chosen names; a template that is missing prints nothing and asks nothing.
TEST_F(RegrasImpressao, ImpressaoDoCartao)
{
    entra();
    const int s = cartao({});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartao.pdf"));
    // One recorder covers the three prints, so the single message counted at the end also shows
    // that the second print was silent.
    MessageRecorder msgs;
    atendimento::TImpressaoCartaoSolicitacao imp(*Local, TAvisos::Programa());
    // Replaces the output step with a PDF export, so the laid-out text can be read back without a
    // printer.
    imp.imprime = [&](report::Report &r) { r.exportPdf(pdf); };
    ASSERT_TRUE(imp.Imprime(s, {7003, 7002}, QStringLiteral("CartaoSolicitacaoFiliais")));
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // The card starts without a validity. The expected date is worked out by the server from its
    // own current_date.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao where dtValidade = (current_date + interval '1 year')::date")), 1);
    const QString texto = testsupport::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA D'ÁVILA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("BRUNO COSTA")));
    // She belongs to the contract, as the dataset test shows, but was not chosen for this print.
    EXPECT_FALSE(texto.contains(QStringLiteral("ZÉLIA COSTA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PLANO SETE")));

    sql(QStringLiteral("update cpdCartao set dtValidade = '2031-01-31'"));
    // Removed before the next print, so an older file cannot satisfy the checks that follow.
    QFile::remove(pdf);
    // An empty list of persons is no reason to refuse: the card still prints with its branch data.
    ASSERT_TRUE(imp.Imprime(s, {}, QStringLiteral("CartaoSolicitacaoFiliaisFunPadrao")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao where dtValidade = '2031-01-31'")), 1);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("sete@exemplo.com")));

    QFile::remove(pdf);
    // Three things must hold together here: a false answer, no file written and one error that
    // names the template.
    EXPECT_FALSE(imp.Imprime(s, {7002}, QStringLiteral("CartaoQueNaoExiste")));
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("CartaoQueNaoExiste"))) << msgs.last().toStdString();
}

// The card's validity is the back office's: a user without the queue's code is refused by the server.
TEST_F(RegrasImpressao, ValidadeSoComOCodigoDaFila)
{
    const int s = cartao({});
    // The request is seeded before the switch to a user with no codes, so the refusal can only
    // concern the validity.
    entraComo(901, QStringLiteral("SEMFILA"), {});
    EXPECT_ANY_THROW(atendimento::ValidadeCartao(s));
    // The exception alone would not prove that nothing was stored; this count does.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao where dtValidade is not null")), 0);
}

} // namespace
