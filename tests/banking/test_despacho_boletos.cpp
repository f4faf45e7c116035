// The boleto dispatcher against the database: each bank's row and queue, the failures that write
// nothing, cancellation, the printed mark, the online hook and the barcode as printed.
#include "banking/Boletos.h"
#include "banking/regras/PixSafra.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "tests/banking/LinhaDigitavel.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

using namespace banking;
using testsupport::DbTest;

namespace {

const QString kCPF = QStringLiteral("52998224725");
// Stored as the Safra parameter and passed again to MontaPayloadPixSafra() in the PIX test, so the
// stored payload and the expected one are built from the same host.
const QString kHostPix = QStringLiteral("pix.bancosafra.x");

// Each test starts with one set of addresses, branches and bank parameters, logged in as user 7.
// The tests then create invoices with fatura(), issue boletos with gera() and read the result back
// with valor() and contagem().
class Boletos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The city below belongs to state 2, so the "SP" expected in the boletos shows that the
        // state was reached through the city and was not just the first row of the table.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE'),"
            " (2, 'São Paulo', 'SP')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'São Gonçalo', 2)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Jardim Ipê', 1)");
        // Street 1 is the good address. Street 2 has a CEP of zeros and street 3 has none; the
        // failure tests use them as two ways of lacking a postal code.
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua Conceição', '01234-567', 1), (2, 'Rua Sem CEP', '00000-000', 1), (3, 'Rua Vazia', null, 1)");
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz'), (2, 'Solvina')");
        sql("insert into tbgRegraNegocio (idRegraNegocio, nmRegraNegocio) overriding system value values"
            " (1, 'UsarEmpresaSolvina')");
        // Ties branch 2 to the brand rule, while branch 1 stays without it. Boletos issued for
        // branch 2 through the dispatcher take their instructions from the "BOLETO ADM SOLVINA"
        // rows.
        sql("insert into tbgFilialRegra (idFilial, idRegraNegocio) values (2, 1)");
        // Parameters of every bank, in the forms the banks expect.
        const struct { const char *palavra, *agencia, *conta, *carteira, *convenio; } bancos[] = {
            {"BRADESCO", "1234-5", "12345-6", "09", ""}, {"ITAU", "1234", "12345-6", "109", ""},
            {"BB", "1234-5", "12345-6", "17", "1234567"}, {"SANTANDER", "1234", "99999-9", "", "7654321"},
            {"GRAFENO", "1234-5", "12345-6", "09", ""},   {"SAFRA", "12345", "123456789", "02", ""},
            {"SOFISA", "1234-5", "1234567", "", ""},      {"C6", "0001", "1234567", "10", ""},
        };
        for (const auto &b : bancos) {
            // The bank's word in the parameter name is what links these rows to an account: the
            // dispatcher gets the prefix "BOLETO ADM" and reads names such as "BOLETO ADM ITAU -
            // Carteira".
            const QString p = QStringLiteral("BOLETO ADM ") + QLatin1String(b.palavra);
            parametro(p + " - Local de Pagamento", "Pagável em qualquer banco");
            parametro(p + " - Cedente", "Plano Conceição Ltda");
            parametro(p + " - CNPJ do Cedente", "11222333000181");
            parametro(p + " - Cód. Agência", b.agencia);
            parametro(p + " - Conta do Cedente", b.conta);
            parametro(p + " - Endereço Cedente", "Av. São João, 10");
            parametro(p + " - Espécie Doc.", "DM");
            parametro(p + " - Aceite", "N");
            // An empty string in the table means that the row is not created at all, which is
            // different from a row with an empty text. Santander and Sofisa get no portfolio here,
            // and only BB and Santander get an agreement.
            if (*b.carteira)
                parametro(p + " - Carteira", b.carteira);
            if (*b.convenio)
                parametro(p + " - Convênio", b.convenio);
            for (int i = 1; i <= 6; ++i)
                parametro(p + QStringLiteral(" - Instrucoes%1").arg(i), QStringLiteral("Instrução %1 do banco").arg(i));
            // A separate insert because this value sits in the numeric column, while parametro()
            // fills the text one. The 2 reaches the boleto as nnEspecieDoc and the online
            // registration as "02".
            sql(QStringLiteral("insert into cntParametro (nmParametro, vlReal) values ('%1 - Num. Espécie Doc.', 2)").arg(p));
        }
        parametro("BOLETO ADM SAFRA - Host PIX", kHostPix);
        // The brand has instruction rows and nothing else, so a boleto of branch 2 still takes its
        // agency, account and beneficiary from the bank's own rows.
        for (int i = 1; i <= 6; ++i)
            parametro(QStringLiteral("BOLETO ADM SOLVINA - Instrucoes%1").arg(i), QStringLiteral("Solvina %1").arg(i));
        // Both switches start off, and their rows are found by id. A test that needs PIX or the
        // online registration turns on 9110 for Safra or 9054 for Itaú before it issues the
        // boleto.
        sql("insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value values"
            " (9110, 'PIX SAFRA', false), (9054, 'ITAU ONLINE', false)");
        // The id 7 is checked later as the author of the queue rows. Tests about missing rights
        // log in again as another user with a shorter list.
        entraComo(7, QStringLiteral("COBRANCA"), {192800001, 192800002, 192800003});
    }

    void parametro(const QString &nome, const QString &valor)
    {
        // The insert returns the new id because ownerValue() reads back a value. Name and text are
        // bound, so accents and quotes need no escaping.
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning idParametro"),
                   {{QStringLiteral("n"), nome}, {QStringLiteral("v"), valor}});
    }

    // An invoice of 123,45 due on the date given.
    int fatura(const QDate &vencimento, const QString &valor = QStringLiteral("123.45"))
    {
        // The amount goes as text and is cast in the server, so 123.45 never passes through a
        // binary floating point number that could change its cents.
        return ownerValue(QStringLiteral("insert into cntFatura (vlFatura, dtVencimento) values (:v::numeric, :d)"
                                         " returning idFatura"),
                          {{QStringLiteral("v"), valor}, {QStringLiteral("d"), vencimento}})
            .toInt();
    }

    // The defaults describe a good request: street 1, branch 1 and a person with a valid CPF. A
    // test overrides just the argument it is about, in this order, which is not the order of
    // GeraBoletoUnificado().
    bool gera(int idBanco, int idFatura, QString &erro, int idLogradouro = 1, int idFilial = 1,
              const QString &doc = kCPF, bool pf = true)
    {
        return GeraBoletoUnificado(idBanco, idFatura, idLogradouro, pf, QStringLiteral("José Ação"), doc,
                                   QStringLiteral("12"), idFilial, QStringLiteral("BOLETO ADM"), erro);
    }

    // Table and column are pasted into the text, as SQL cannot bind identifiers. Both are given to
    // a single arg() call, so a "%" sequence inside one of them is not taken for a placeholder.
    QVariant valor(const QString &tabela, int idFatura, const QString &coluna)
    {
        return ownerValue(QStringLiteral("select %1 from %2 where idFatura = :f").arg(coluna, tabela),
                          {{QStringLiteral("f"), idFatura}});
    }
    // A null result reads as 0, the same as a count of nothing, so a query that may give null
    // needs a check whose expected value is not 0.
    int contagem(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }
};

// The table name also yields the queue table, by adding "ArquivoRemessa", and the code is what the
// barcode must start with. A bank added here needs its parameters in SetUp() too.
const struct { int idBanco; const char *tabela; const char *codigo; } kBancos[] = {
    {BancoBradesco, "braBoleto", "237"}, {BancoItau, "itauBoleto", "341"}, {BancoBB, "bbBoleto", "001"},
    {BancoSantander, "sanBoleto", "033"}, {BancoGrafeno, "graBoleto", "310"}, {BancoSafra, "safraBoleto", "422"},
    {BancoSofisa, "sofisaBoleto", "637"}, {BancoC6, "c6Boleto", "336"},
};

} // namespace

TEST_F(Boletos, EachBankStoresItsBoletoAndQueuesTheRegistration)
{
    // Thirty days ahead is far enough for Grafeno to keep the invoice's date; with two days, as in
    // the Grafeno test below, it would move the due date and the factor.
    const QDate venc = QDate::currentDate().addDays(30);
    for (const auto &b : kBancos) {
        SCOPED_TRACE(b.tabela);
        const QString t = QLatin1String(b.tabela);
        const int f = fatura(venc);
        QString erro = QStringLiteral("antes");
        ASSERT_TRUE(gera(b.idBanco, f, erro)) << erro.toStdString();
        EXPECT_TRUE(erro.isEmpty());
        const QString barras = valor(t, f, QStringLiteral("cdCodBarras")).toString();
        EXPECT_EQ(barras.size(), 44);
        // The barcode starts with the three digits of the bank and a 9 for the currency. After the
        // check digit at index 4 come the factor at 5, the amount at 9 and the free field at 19,
        // so 123.45 reads "0000012345" in ten digits.
        EXPECT_TRUE(barras.startsWith(QLatin1String(b.codigo) + QLatin1Char('9')));
        EXPECT_EQ(barras.mid(9, 10), QStringLiteral("0000012345"));
        EXPECT_EQ(barras.mid(5, 4), FatorVencimento(venc));
        // Rebuilds the barcode from the typed line and compares it with the stored one, so the two
        // ways of paying the boleto cannot differ.
        EXPECT_EQ(testsupport::barrasDaLinha(valor(t, f, QStringLiteral("dsLinhaDigitavel")).toString()), barras);
        EXPECT_EQ(valor(t, f, QStringLiteral("vlDocumento::text")).toString(), QStringLiteral("123.45"));
        // The hyphen goes but the leading zero stays: "01234-567" gives eight characters, which a
        // numeric column or conversion would cut to seven.
        EXPECT_EQ(valor(t, f, QStringLiteral("cdCEPSacado")).toString(), QStringLiteral("01234567"));
        EXPECT_EQ(valor(t, f, QStringLiteral("cdUFSacado")).toString(), QStringLiteral("SP"));
        EXPECT_EQ(valor(t, f, QStringLiteral("cdEspecie")).toString(), QStringLiteral("R$"));
        EXPECT_EQ(valor(t, f, QStringLiteral("nnEspecieDoc")).toInt(), 2);
        EXPECT_EQ(valor(t, f, QStringLiteral("dsInstrucoes6")).toString(), QStringLiteral("Instrução 6 do banco"));
        EXPECT_FALSE(valor(t, f, QStringLiteral("flImpresso")).toBool());
        const QVariantMap fp{{QStringLiteral("f"), f}};
        // A new registration is a "01" movement with no file yet. The count is exactly 1, so a
        // second queue row for the same boleto would fail here as well.
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from %1ArquivoRemessa R join %1 B using (idBoleto)"
                                          " where B.idFatura = :f and R.cdMovimento = '01' and R.idArquivoRemessa is null"
                                          " and R.idUsuarioMovimento = 7").arg(t), fp), 1);
    }
    // The document number: the invoice id's last digits, or the nosso número where the bank says so.
    const int f = fatura(venc);
    QString erro;
    // The same invoice may have a boleto in two banks, since each bank keeps its own table; that
    // is why one invoice serves for Bradesco and C6.
    ASSERT_TRUE(gera(BancoBradesco, f, erro));
    EXPECT_EQ(valor(QStringLiteral("braBoleto"), f, QStringLiteral("nnDocumento")).toString(),
              QString::number(f).rightJustified(9, QLatin1Char('0')));
    ASSERT_TRUE(gera(BancoC6, f, erro));
    EXPECT_EQ(valor(QStringLiteral("c6Boleto"), f, QStringLiteral("nnDocumento")).toString(),
              valor(QStringLiteral("c6Boleto"), f, QStringLiteral("nnNossoNumero")).toString());
    // Two boletos of one bank take consecutive numbers.
    EXPECT_EQ(contagem(QStringLiteral("select max(nnNossoNumero::bigint) - min(nnNossoNumero::bigint) from braBoleto")), 1);
}

TEST_F(Boletos, FailuresWriteNothing)
{
    const int f = fatura(QDate::currentDate().addDays(30));
    // Each case spoils one thing and leaves the rest valid. The CNPJ is the good one with its last
    // digit changed from 1 to 0, and street 99 does not exist. The message is a fragment, as the
    // full text may say more.
    const struct { const char *caso; int banco; int logradouro; const char *doc; bool pf; const char *mensagem; } casos[] = {
        {"cnpj", BancoItau, 1, "11222333000180", false, "O CNPJ do pagador é inválido ou ausente."},
        {"cpf", BancoBB, 1, "", true, "O CPF do pagador é inválido ou ausente."},
        {"cep zeros", BancoBradesco, 2, "52998224725", true, "CEP"},
        {"cep vazio", BancoGrafeno, 3, "52998224725", true, "CEP"},
        {"endereco", BancoC6, 99, "52998224725", true, "endereço de cobrança"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString erro;
        // The last argument decides whether the document is judged as a CPF or as a CNPJ, so it
        // has to go with the document of the case.
        EXPECT_FALSE(gera(c.banco, f, erro, c.logradouro, 1, QLatin1String(c.doc), c.pf));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
    }
    QString erro;
    // Here the invoice itself is missing, and the message must name the id that was asked for.
    EXPECT_FALSE(gera(BancoItau, 999999, erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("999999"))) << erro.toStdString();
    // An unknown bank: false with the text empty.
    erro = QStringLiteral("x");
    EXPECT_FALSE(gera(42, f, erro));
    EXPECT_TRUE(erro.isEmpty());
    // Looks at the eight tables at once, so a row written to the wrong bank would be found too. It
    // has to run before a boleto is issued in this test.
    for (const auto &b : kBancos)
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from %1").arg(QLatin1String(b.tabela))), 0) << b.tabela;

    // A nosso número that no longer fits the bank's 8 digits is refused, and the boleto rolled back.
    sql("select setval('seqitauBoleto_nnNossoNumero', 99999999)");
    // After setval the sequence takes 99999999 as used, so the next number is 100000000, with nine
    // digits. The number is known only while the boleto is being written, which is why the empty
    // table is checked again.
    EXPECT_FALSE(gera(BancoItau, f, erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("100000000"))) << erro.toStdString();
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from itauBoleto")), 0);

    // Without the right to generate, nothing is written.
    entraComo(8, QStringLiteral("SEMDIREITO"), {});
    // The invoice and the address are good, so the missing right is the one reason left for the
    // refusal.
    EXPECT_FALSE(gera(BancoBradesco, f, erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("permissão"))) << erro.toStdString();
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from braBoleto")), 0);
}

// A C6 account of 12 digits is kept whole in the boleto's account and free field; a due date after
// 13/10/2049 takes the factor counted again from 1000; a bank without its agreement's parameters is refused.
TEST_F(Boletos, LongC6AccountFarDueDateAndMissingAgreement)
{
    sql("update cntParametro set vlTexto = '123456789012' where nmParametro = 'BOLETO ADM C6 - Conta do Cedente'");
    // The two fixed dates sit on the first two days of the new count and carry their factor as a
    // literal. A null factor means that the expected value is computed, as the date moves with the
    // day of the run.
    const struct { const char *caso; QDate venc; const char *fator; } casos[] = {
        {"next month", QDate::currentDate().addDays(30), nullptr},
        {"14/10/2049", QDate(2049, 10, 14), "1000"},
        {"15/10/2049", QDate(2049, 10, 15), "1001"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int f = fatura(c.venc);
        QString erro;
        ASSERT_TRUE(gera(BancoC6, f, erro)) << erro.toStdString();
        EXPECT_EQ(valor(QStringLiteral("c6Boleto"), f, QStringLiteral("cdCedente")).toString(), QStringLiteral("123456789012"));
        const QString barras = valor(QStringLiteral("c6Boleto"), f, QStringLiteral("cdCodBarras")).toString();
        // The free field starts at index 19 and opens with the account, so its first 12 characters
        // must be the 12 digits with nothing cut off.
        EXPECT_EQ(barras.mid(19, 12), QStringLiteral("123456789012"));
        // Comparing the far dates with literals keeps the check independent of FatorVencimento(),
        // which would otherwise confirm its own result.
        EXPECT_EQ(barras.mid(5, 4), c.fator ? QLatin1String(c.fator) : FatorVencimento(c.venc));
    }
    // Removes the whole set of the bank's rows, so this covers an account that was never
    // configured, and not one that lacks a single parameter. The exact message is checked because
    // it tells the user which rows to create.
    sql("delete from cntParametro where nmParametro like 'BOLETO ADM SOFISA - %'");
    const int f = fatura(QDate::currentDate().addDays(30));
    QString erro;
    EXPECT_FALSE(gera(BancoSofisa, f, erro));
    EXPECT_EQ(erro, QStringLiteral("O banco não tem convênio de boletos cadastrado (parâmetros \"BOLETO ADM SOFISA - ...\")."));
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from sofisaBoleto")), 0);
}

TEST_F(Boletos, BrandRuleAndGrafenoChoices)
{
    QString erro;
    const int f = fatura(QDate::currentDate().addDays(2));
    // The last argument is branch 2, the one with the brand rule, so this single boleto shows both
    // the brand's instructions and Grafeno's own treatment of texts and dates.
    ASSERT_TRUE(gera(BancoGrafeno, f, erro, 1, 2)) << erro.toStdString();
    const QString t = QStringLiteral("graBoleto");
    EXPECT_EQ(valor(t, f, QStringLiteral("dsInstrucoes1")).toString(), QStringLiteral("Solvina 1"));
    EXPECT_EQ(valor(t, f, QStringLiteral("nmSacado")).toString(), QStringLiteral("Jose Acao"));
    EXPECT_EQ(valor(t, f, QStringLiteral("nmEnderecoSacado")).toString(), QStringLiteral("Rua Conceicao"));
    EXPECT_EQ(valor(t, f, QStringLiteral("nmCidadeSacado")).toString(), QStringLiteral("Sao Goncalo"));
    // Accents are dropped from the beneficiary as well as from the payer's data, so the conversion
    // covers the texts from parameters too.
    EXPECT_EQ(valor(t, f, QStringLiteral("nmCedente")).toString(), QStringLiteral("Plano Conceicao Ltda"));
    // Due in two days: the boleto falls due five days from the server's moment, and so does its factor.
    const QDate devido = ownerValue(QStringLiteral("select (localtimestamp + interval '5 days')::date")).toDate();
    EXPECT_EQ(valor(t, f, QStringLiteral("dtVencimento::date")).toDate(), devido);
    // SQL counts characters from 1, so substr at 6 is the same place as mid(5, 4) in the other
    // tests. The factor must follow the moved date; otherwise barcode and printed due date would
    // disagree.
    EXPECT_EQ(valor(t, f, QStringLiteral("substr(cdCodBarras, 6, 4)")).toString(), FatorVencimento(devido));
    // Other banks keep accents and the invoice's date.
    const int g = fatura(QDate::currentDate().addDays(2));
    // The contrast case: another bank, and branch 1, which has no brand rule. Names keep their
    // accents, a due date two days away is left alone and the instructions are the bank's.
    ASSERT_TRUE(gera(BancoSofisa, g, erro, 1, 1)) << erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("sofisaBoleto"), g, QStringLiteral("nmSacado")).toString(), QStringLiteral("José Ação"));
    EXPECT_EQ(valor(QStringLiteral("sofisaBoleto"), g, QStringLiteral("dtVencimento::date")).toDate(),
              QDate::currentDate().addDays(2));
    EXPECT_EQ(valor(QStringLiteral("sofisaBoleto"), g, QStringLiteral("dsInstrucoes1")).toString(),
              QStringLiteral("Instrução 1 do banco"));
    // SetUp() gives Sofisa no portfolio parameter, so this value comes from the bank's rules in
    // the code.
    EXPECT_EQ(valor(QStringLiteral("sofisaBoleto"), g, QStringLiteral("cdCarteira")).toString(), QStringLiteral("121"));
}

TEST_F(Boletos, SafraPixFollowsItsSwitch)
{
    const QDate venc = QDate::currentDate().addDays(20);
    QString erro;
    const int semPix = fatura(venc);
    ASSERT_TRUE(gera(BancoSafra, semPix, erro)) << erro.toStdString();
    EXPECT_TRUE(valor(QStringLiteral("safraBoleto"), semPix, QStringLiteral("codQrcode")).isNull());

    // The switch is changed between two boletos of one session, so the dispatcher must read it
    // again for each call and not keep the first answer.
    sql("update cntParametro set vlBoolean = true where idParametro = 9110");
    const int comPix = fatura(venc);
    ASSERT_TRUE(gera(BancoSafra, comPix, erro)) << erro.toStdString();
    const QString payload = valor(QStringLiteral("safraBoleto"), comPix, QStringLiteral("codQrcode")).toString();
    const QString barras = valor(QStringLiteral("safraBoleto"), comPix, QStringLiteral("cdCodBarras")).toString();
    EXPECT_EQ(payload.size(), 155);
    // The payload depends on the host and on the 25 digits of the free field, from index 19 to the
    // end of the barcode. Recomputing it from the stored barcode shows that the two columns belong
    // together.
    EXPECT_EQ(payload, MontaPayloadPixSafra(kHostPix, barras.mid(19)));
    // The stored address is a slice of the payload: 53 characters from index 38. A change in the
    // layout of the payload moves this slice.
    EXPECT_EQ(valor(QStringLiteral("safraBoleto"), comPix, QStringLiteral("codUrlQrcode")).toString(),
              payload.mid(38, 53));

    // Without row 9110 the Safra boletos stop with a clear message; the other banks go on.
    sql("delete from cntParametro where idParametro = 9110");
    const int h = fatura(venc);
    EXPECT_FALSE(gera(BancoSafra, h, erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("9110"))) << erro.toStdString();
    // The invoice Safra has just refused is accepted by BB, so the failed attempt leaves nothing
    // that blocks it.
    EXPECT_TRUE(gera(BancoBB, h, erro)) << erro.toStdString();
}

TEST_F(Boletos, CancellationRemovesUnsentOrQueuesOneCancel)
{
    // Catches the message boxes from here on. Most of the test expects none, even for calls that
    // return false; the box appears at the end, for the missing right.
    testsupport::MessageRecorder mensagens;
    const QDate venc = QDate::currentDate().addDays(30);
    QString erro;
    auto idBoleto = [this](const QString &t, int f) { return valor(t, f, QStringLiteral("idBoleto")).toInt(); };
    // Counts the queue rows of one movement kind, "01" for a registration and "02" for a
    // cancellation. It goes by the boleto's id, so it still works after the boleto's own row is
    // deleted.
    auto fila = [this](const QString &t, int id, const char *mov) {
        return contagem(QStringLiteral("select count(*) from %1ArquivoRemessa where idBoleto = :b and cdMovimento = :m").arg(t),
                        {{QStringLiteral("b"), id}, {QStringLiteral("m"), QLatin1String(mov)}});
    };

    // Unsent and unprinted: the boleto and its row go; a second call finds nothing.
    const int f1 = fatura(venc);
    ASSERT_TRUE(gera(BancoBradesco, f1, erro));
    const int b1 = idBoleto(QStringLiteral("braBoleto"), f1);
    EXPECT_TRUE(CancelaBoletoUnificado(BancoBradesco, b1));
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from braBoleto where idBoleto = :b"), {{QStringLiteral("b"), b1}}), 0);
    EXPECT_EQ(fila(QStringLiteral("braBoleto"), b1, "01"), 0);
    EXPECT_FALSE(CancelaBoletoUnificado(BancoBradesco, b1));

    // Printed with its "01" unsent: "02" is queued and the "01" stays; twice still gives one "02".
    const int f2 = fatura(venc);
    ASSERT_TRUE(gera(BancoC6, f2, erro));
    const int b2 = idBoleto(QStringLiteral("c6Boleto"), f2);
    // The printed mark alone changes the outcome: the paper may already be with the payer, so the
    // boleto is kept and a cancellation is queued, although its registration has no file yet.
    MarcaBoletoImpresso(BancoC6, b2);
    EXPECT_TRUE(valor(QStringLiteral("c6Boleto"), f2, QStringLiteral("flImpresso")).toBool());
    EXPECT_TRUE(CancelaBoletoUnificado(BancoC6, b2));
    // The second call also returns true. Being already cancelled counts as success, and the
    // existing "02" is not doubled.
    EXPECT_TRUE(CancelaBoletoUnificado(BancoC6, b2));
    EXPECT_EQ(fila(QStringLiteral("c6Boleto"), b2, "01"), 1);
    EXPECT_EQ(fila(QStringLiteral("c6Boleto"), b2, "02"), 1);
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from c6BoletoArquivoRemessa where cdMovimento = '02'"
                                      " and idArquivoRemessa is null and idUsuarioMovimento = 7")), 1);

    // Sent: "02".
    const int f3 = fatura(venc);
    ASSERT_TRUE(gera(BancoSantander, f3, erro));
    const int b3 = idBoleto(QStringLiteral("sanBoleto"), f3);
    // Gives the queue row a file number to stand for a registration already sent. This boleto was
    // not printed, so being sent is enough by itself to keep it and queue the "02".
    sql(QStringLiteral("update sanBoletoArquivoRemessa set idArquivoRemessa = 5 where idBoleto = %1").arg(b3));
    EXPECT_TRUE(CancelaBoletoUnificado(BancoSantander, b3));
    EXPECT_EQ(fila(QStringLiteral("sanBoleto"), b3, "02"), 1);

    // The accounts only cancelled here check the boleto first.
    EXPECT_FALSE(CancelaBoletoUnificado(BancoSantanderQuietara, 12345));
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from sanBoletoQuietaraArquivoRemessa")), 0);
    // The boleto is inserted directly because the test needs just a row for the cancellation to
    // find. With the unknown id above, the call returned false and queued nothing.
    const int q = ownerValue(QStringLiteral("insert into sanBoletoQuietara (idFatura) values (:f) returning idBoleto"),
                             {{QStringLiteral("f"), fatura(venc)}}).toInt();
    EXPECT_TRUE(CancelaBoletoUnificado(BancoSantanderQuietara, q));
    EXPECT_TRUE(CancelaBoletoUnificado(BancoSantanderQuietara, q));
    EXPECT_EQ(fila(QStringLiteral("sanBoletoQuietara"), q, "02"), 1);

    EXPECT_FALSE(CancelaBoletoUnificado(99, b2));
    // Covers the calls above that returned false: a boleto that is gone, an unknown id and an
    // unknown bank are all answered without a message box.
    EXPECT_TRUE(mensagens.messages.empty());

    // Without the right to cancel: the error box and false.
    entraComo(8, QStringLiteral("SEMDIREITO"), {});
    // This is the same boleto as b2, which already has its "02". With nothing left to write, the
    // call succeeds even for a user without the right.
    const int b4 = idBoleto(QStringLiteral("c6Boleto"), f2);
    EXPECT_TRUE(CancelaBoletoUnificado(BancoC6, b4)) << "already cancelled stays cancelled";
    const int f5 = fatura(venc);
    // Issuing needs a right that user 8 lacks, so user 9 creates the boleto and user 8 then tries
    // to cancel it.
    entraComo(9, QStringLiteral("GERADOR"), {192800001});
    ASSERT_TRUE(gera(BancoBB, f5, erro));
    entraComo(8, QStringLiteral("SEMDIREITO"), {});
    EXPECT_FALSE(CancelaBoletoUnificado(BancoBB, idBoleto(QStringLiteral("bbBoleto"), f5)));
    // Fatal because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(mensagens.messages.empty());
    EXPECT_TRUE(mensagens.messages.back().text.startsWith(QStringLiteral("ERRO: "))) << mensagens.messages.back().text.toStdString();
}

namespace {

// A bank that accepts or refuses every registration.
class BancoDeTeste : public RegistroOnline {
public:
    // Read at each call, so a test can change the bank's mind between two boletos.
    bool aceita = true;
    // Keeps a copy of each request, refused ones included, as the append comes before the
    // decision. An empty list therefore proves that the bank was not called.
    QList<BoletoParaRegistro> recebidos;
    bool registraItau(const BoletoParaRegistro &b, RespostaRegistro &r, QString &) override
    {
        recebidos.append(b);
        if (!aceita)
            return false;
        // The answer is filled in on acceptance alone. The address ends in the boleto's id, which
        // makes the answers of two boletos different.
        r.codQrCode = QStringLiteral("00020101PIXDOBANCO");
        r.codUrlQrCode = QStringLiteral("https://pix.itau.x/") + QString::number(b.idBoleto);
        return true;
    }
    // This and the next method complete the interface with fixed answers; the tests here do not
    // use them.
    bool geraFinBoleto(int, const PedidoBoleto &, QString &) override { return false; }
    bool cancelaBoletoBV(int, QString &) override { return true; }
};

} // namespace

TEST_F(Boletos, ItauOnlineRegistrationPlugsInAfterTheCommit)
{
    BancoDeTeste banco;
    // The hook receives the address of a local object, so banco has to live for as long as it is
    // installed.
    InstalaRegistroOnline(&banco);
    const QDate venc = QDate::currentDate().addDays(30);
    QString erro;
    // Reads the queue as "movement:file", such as "01:-" or "PX:1". There is no aggregation,
    // because one queue row per boleto is expected here.
    auto fila = [this](int f) {
        return ownerValue(QStringLiteral("select R.cdMovimento || ':' || coalesce(R.idArquivoRemessa::text, '-')"
                                         " from itauBoletoArquivoRemessa R join itauBoleto B using (idBoleto)"
                                         " where B.idFatura = :f"),
                          {{QStringLiteral("f"), f}})
            .toString();
    };
    // Switch off: no call, "01".
    const int f1 = fatura(venc);
    ASSERT_TRUE(gera(BancoItau, f1, erro));
    EXPECT_TRUE(banco.recebidos.isEmpty());
    EXPECT_EQ(fila(f1), QStringLiteral("01:-"));

    sql("update cntParametro set vlBoolean = true where idParametro = 9054");
    const int f2 = fatura(venc);
    ASSERT_TRUE(gera(BancoItau, f2, erro)) << erro.toStdString();
    ASSERT_EQ(banco.recebidos.size(), 1);
    EXPECT_EQ(banco.recebidos[0].cep, QStringLiteral("01234567"));
    // The parameter is the number 2 in the database, and the request carries it as two digits.
    EXPECT_EQ(banco.recebidos[0].especieDoc, QStringLiteral("02"));
    EXPECT_EQ(fila(f2), QStringLiteral("PX:1"));
    EXPECT_EQ(valor(QStringLiteral("itauBoleto"), f2, QStringLiteral("codQrcode")).toString(),
              QStringLiteral("00020101PIXDOBANCO"));

    // A refusal is no error for Itaú: the boleto is still issued, without a QR code, and queued as
    // "01" for the file. The Santander cemetery account behaves differently and leaves nothing
    // written.
    banco.aceita = false;
    const int f3 = fatura(venc);
    ASSERT_TRUE(gera(BancoItau, f3, erro));
    EXPECT_EQ(fila(f3), QStringLiteral("01:-"));
    EXPECT_TRUE(valor(QStringLiteral("itauBoleto"), f3, QStringLiteral("codQrcode")).isNull());
    // Puts the default hook back while banco is still alive, so the installed pointer does not
    // outlast the object.
    InstalaRegistroOnline(registroOnlinePadrao());
}

TEST_F(Boletos, BatchGoesOnPastFailedRequests)
{
    const QDate venc = QDate::currentDate().addDays(30);
    QList<PedidoBoleto> pedidos;
    for (int i = 0; i < 5; ++i) {
        PedidoBoleto p;
        p.idFatura = fatura(venc);
        p.idLogradouro = 1;
        p.nmSacado = QStringLiteral("Pagador %1").arg(i);
        p.cdCPFCNPJ = kCPF;
        p.idFilial = 1;
        pedidos.append(p);
    }
    // The failures sit between good requests, at positions 1 and 3: a document too short for a
    // CPF, and street 2 with its CEP of zeros. The good ones at 0, 2 and 4 must not be affected.
    pedidos[1].cdCPFCNPJ = QStringLiteral("123");
    pedidos[3].idLogradouro = 2;
    const QList<ResultadoBoleto> r = GeraBoletosEmLote(BancoBB, pedidos);
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r[0].ok && r[2].ok && r[4].ok);
    EXPECT_FALSE(r[1].ok);
    EXPECT_FALSE(r[3].ok);
    EXPECT_TRUE(r[3].erro.contains(QStringLiteral("CEP")));
    // The join counts a boleto only together with its queue row, so 3 means that each good request
    // got both.
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from bbBoleto B join bbBoletoArquivoRemessa R using (idBoleto)")), 3);
    // The last request comes after two failures, so a list of ids that skipped the failed
    // positions would show here as a shifted id.
    EXPECT_EQ(valor(QStringLiteral("bbBoleto"), pedidos[4].idFatura, QStringLiteral("idBoleto")).toInt(), r[4].idBoleto);
}

TEST_F(Boletos, BradescoCemeteryBoleto)
{
    parametro("BOLETO CEMITERIO BRADESCO 3 - Cód. Agência", "1234-5");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Conta do Cedente", "12345-6");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Carteira", "09");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Instrucoes1", "Cemitério");
    // The next number drawn is 12345. It is printed as "09/00000012345-8": the portfolio, the
    // number padded to 11 digits and the check digit.
    sql("select setval('seqbraBoletoCemiterio_nnNossoNumero', 12344)");
    const int f = fatura(QDate::currentDate().addDays(30));
    QString erro;
    // Branch 2 has the brand rule, yet the instructions expected below are the cemetery's own. The
    // default amount and the null date stand for no discount, and both columns must stay null.
    ASSERT_TRUE(GeraBoletoBradescoCemiterio(f, 1, true, QStringLiteral("Ana"), kCPF, QStringLiteral("1"), 2,
                                            QStringLiteral("BOLETO CEMITERIO BRADESCO 3"), util::Dinheiro(), QDate(), erro))
        << erro.toStdString();
    const QString t = QStringLiteral("braBoletoCemiterio");
    EXPECT_EQ(valor(t, f, QStringLiteral("dsNossoNumero")).toString(), QStringLiteral("09/00000012345-8"));
    EXPECT_EQ(valor(t, f, QStringLiteral("nnDocumento")).toString(), QString::number(f).rightJustified(9, QLatin1Char('0')));
    EXPECT_TRUE(valor(t, f, QStringLiteral("vlDesconto")).isNull());
    EXPECT_TRUE(valor(t, f, QStringLiteral("dtLimiteDesconto")).isNull());
    EXPECT_EQ(valor(t, f, QStringLiteral("dsInstrucoes1")).toString(), QStringLiteral("Cemitério")) << "no brand rule";

    const int g = fatura(QDate::currentDate().addDays(30));
    // The same call with a discount of 10 reais until a given day; the two columns are now filled.
    ASSERT_TRUE(GeraBoletoBradescoCemiterio(g, 1, true, QStringLiteral("Ana"), kCPF, QStringLiteral("1"), 1,
                                            QStringLiteral("BOLETO CEMITERIO BRADESCO 3"), util::Dinheiro::reais(10), QDate(2030, 1, 5), erro));
    EXPECT_EQ(valor(t, g, QStringLiteral("vlDesconto::text")).toString(), QStringLiteral("10.00"));
    EXPECT_EQ(valor(t, g, QStringLiteral("dtLimiteDesconto::date")).toDate(), QDate(2030, 1, 5));
    // The account can also be cancelled through the common function, using the id of the cemetery
    // table.
    EXPECT_TRUE(CancelaBoletoUnificado(BancoBradescoCemiterio, valor(t, g, QStringLiteral("idBoleto")).toInt()));
}

TEST_F(Boletos, PrintedBarcodeAndQrDecodeToTheStoredData)
{
    // With the Safra switch on the boleto has a QR code, so a single page can be checked for both
    // symbols.
    sql("update cntParametro set vlBoolean = true where idParametro = 9110");
    QString erro;
    const int f = fatura(QDate::currentDate().addDays(30));
    ASSERT_TRUE(gera(BancoSafra, f, erro)) << erro.toStdString();
    db::Query q;
    q.setSQL(QStringLiteral("select * from safraBoleto where idFatura = :f"));
    q.bind(QStringLiteral("f"), f);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    report::Report rpt;
    ASSERT_TRUE(rpt.load(QStringLiteral("BoletoCodigoBarras"))) << rpt.errorString().toStdString();
    // The report is given the address of the open query, so q has to stay open until the export is
    // done.
    rpt.setDataset(QStringLiteral("frxBoleto"), &q);
    QTemporaryDir dir;
    const QStringList png = rpt.exportPng(dir.path(), QStringLiteral("boleto"), 300);
    // One boleto must give one image; the check is fatal because the file is used by its index
    // below.
    ASSERT_EQ(png.size(), 1);
    QProcess z;
    // Relies on the zbarimg program being installed. If it cannot start, its output is empty and
    // both checks below fail. The second option enables the Interleaved 2 of 5 symbol used for the
    // barcode.
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("-Si25.enable"), png[0]});
    z.waitForFinished(60000);
    const QString lido = QString::fromUtf8(z.readAllStandardOutput());
    // The reader puts the kind of symbol before the data, so the prefix makes sure that the digits
    // were read from the bars, and the payload from the QR code.
    EXPECT_TRUE(lido.contains(QStringLiteral("I2/5:") + q.value(QStringLiteral("cdCodBarras")).toString())) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("QR-Code:") + q.value(QStringLiteral("codQrcode")).toString())) << lido.toStdString();
}

// Every stored column of the boletos and their queue rows, for each kind of bank, against the rows the
// dispatcher wrote before it wrote them in one statement (fixed invoices, numbers and due date; the
// emission moment is checked apart). Two boletos per batch, so the order of numbers and rows shows.
TEST_F(Boletos, StoredRowsOfEachBankKindStayTheSame)
{
    BancoDeTeste banco;
    InstalaRegistroOnline(&banco);
    parametro("BOLETO CEMITERIO BRADESCO 3 - Cód. Agência", "1234-5");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Conta do Cedente", "12345-6");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Carteira", "09");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Instrucoes1", "Cemitério");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Cód. Agência", "1234");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Conta do Cedente", "99999-9");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Convênio", "7654321");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Cedente", "Cemitério Conceição");
    // Turns on PIX for Safra and the online registration for Itaú, which the test bank accepts, so
    // the compared rows include their QR code columns.
    sql("update cntParametro set vlBoolean = true where idParametro in (9110, 9054)");
    // A fixed date, because the due date and the barcode factor are part of the compared text; a
    // date relative to today would change it each day.
    const QDate venc(2031, 3, 14);
    // The ids run on from case to case: "bradesco" takes 5001 and 5002, "itau online" 5003 and
    // 5004. They are part of the hashed rows, so a case inserted or moved changes the hashes of
    // those after it; new cases belong at the end.
    int proxima = 5001;
    // Chooses the function that issues the boletos: the batch for the ordinary accounts, or one
    // call per invoice for the cemetery accounts, where the Bradesco one runs with and without a
    // discount.
    enum Forma { Lote, Cemiterio, CemiterioDesconto, SantanderCemiterio };
    const struct {
        const char *caso;
        int idBanco;
        const char *tabela;
        Forma forma;
        int filial;
        const char *md5;
    } casos[] = {
        {"bradesco", BancoBradesco, "braBoleto", Lote, 1, "6d65966ac7725cf1b406717e9139f89f"},
        {"itau online", BancoItau, "itauBoleto", Lote, 1, "741cbd529004ce774cb55c0bb873a167"},
        {"bb solvina", BancoBB, "bbBoleto", Lote, 2, "56d2a114e911469abd806b7cff73a66c"},
        {"santander", BancoSantander, "sanBoleto", Lote, 1, "9df891ed71b4ab59ae8772a3dfd93a4c"},
        {"grafeno", BancoGrafeno, "graBoleto", Lote, 1, "bafc953024d2b44373b9f5375645461b"},
        {"safra pix", BancoSafra, "safraBoleto", Lote, 1, "594e26e2c594a3baff80bbfc6487b027"},
        {"sofisa", BancoSofisa, "sofisaBoleto", Lote, 1, "2a16af9c04a36420d98cbe1ad3eccafa"},
        {"c6", BancoC6, "c6Boleto", Lote, 1, "f32465a9d30fb3e784d1491534b5f36a"},
        {"bradesco cemiterio", BancoBradescoCemiterio, "braBoletoCemiterio", Cemiterio, 1, "4aa846520ad978124d71112c1ae8a147"},
        {"bradesco cemiterio desconto", BancoBradescoCemiterio, "braBoletoCemiterio", CemiterioDesconto, 1, "38899992f5542c2cd4d09011a31efa59"},
        {"santander cemiterio", BancoSantanderCemiterio, "sanBoletoCemiterio", SantanderCemiterio, 1, "02e6e60aa63e62b4e573f8c774a92637"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString t = QLatin1String(c.tabela);
        // The queue goes before the boletos it refers to. Restarting the sequence makes each case
        // draw 4711 and 4712, which also lets the two Bradesco cemetery cases share one table.
        sql(QStringLiteral("delete from %1ArquivoRemessa; delete from %1; select setval('seq%1_nnNossoNumero', 4710)").arg(t));
        QList<PedidoBoleto> pedidos;
        for (int i = 0; i < 2; ++i, ++proxima) {
            sql(QStringLiteral("insert into cntFatura (idFatura, vlFatura, dtVencimento) overriding system value"
                               " values (%1, %2, '%3')")
                    .arg(proxima)
                    .arg(i == 0 ? QStringLiteral("123.45") : QStringLiteral("1987.06"))
                    .arg(venc.addDays(i).toString(Qt::ISODate)));
            // The first request is a person and the second a company, with different amounts,
            // numbers and due dates, so swapped or repeated data would change the hash.
            PedidoBoleto p;
            p.idFatura = proxima;
            p.idLogradouro = 1;
            p.flPessoaFisica = i == 0;
            p.nmSacado = i == 0 ? QStringLiteral("José Ação") : QStringLiteral("Conceição Comércio Ltda");
            p.cdCPFCNPJ = i == 0 ? kCPF : QStringLiteral("11222333000181");
            p.nnEndereco = QStringLiteral("12%1").arg(i);
            p.idFilial = c.filial;
            pedidos.append(p);
        }
        QList<ResultadoBoleto> r;
        QString erro;
        if (c.forma == Lote)
            r = GeraBoletosEmLote(c.idBanco, pedidos);
        // For a batch case this runs over an empty list, as the results already came from the
        // batch; the cemetery cases go through here one by one.
        for (const PedidoBoleto &p : c.forma == Lote ? QList<PedidoBoleto>() : pedidos) {
            ResultadoBoleto um;
            if (c.forma == SantanderCemiterio)
                um.ok = GeraBoletoSantanderCemiterio(p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado,
                                                     p.cdCPFCNPJ, p.nnEndereco, p.idFilial,
                                                     QStringLiteral("BOLETO CEMITERIO SANTANDER 3"), erro);
            else
                um.ok = GeraBoletoBradescoCemiterio(p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado,
                                                    p.cdCPFCNPJ, p.nnEndereco, p.idFilial,
                                                    QStringLiteral("BOLETO CEMITERIO BRADESCO 3"),
                                                    c.forma == CemiterioDesconto ? util::Dinheiro::reais(10) : util::Dinheiro(),
                                                    QDate(2031, 3, 1), erro);
            um.erro = erro;
            // The single calls return no id, so it is read from the table. That gives both paths
            // the same list of results to check.
            um.idBoleto = valor(t, p.idFatura, QStringLiteral("idBoleto")).toInt();
            r.append(um);
        }
        ASSERT_EQ(r.size(), 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(r[i].ok) << r[i].erro.toStdString();
            EXPECT_EQ(valor(t, pedidos[i].idFatura, QStringLiteral("idBoleto")).toInt(), r[i].idBoleto);
        }
        EXPECT_LT(r[0].idBoleto, r[1].idBoleto);
        // The emission moment is left out of the hash, so it is checked here: issued today, and
        // queued no earlier than emitted. The count of 2 also shows one queue row for each boleto.
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from %1 B join %1ArquivoRemessa R using (idBoleto)"
                                          " where B.dtEmissao::date = current_date and R.dtMovimento >= B.dtEmissao")
                               .arg(t)),
                  2);
        // One line per boleto: its columns as JSON without the key and the emission, then its
        // queue rows as "movement:file:user". The removed names are in lower case because
        // PostgreSQL folds unquoted names. A column added to the table enters the text and changes
        // the hash.
        const QString linhas =
            ownerValue(QStringLiteral("select string_agg((to_jsonb(B) - 'idboleto' - 'dtemissao')::text || ' ' || R.fila,"
                                      "                  E'\\n' order by B.idFatura)"
                                      "  from %1 B cross join lateral"
                                      "       (select string_agg(R.cdMovimento || ':' || coalesce(R.idArquivoRemessa::text, '-')"
                                      "                          || ':' || coalesce(R.idUsuarioMovimento::text, '-'), ','"
                                      "                          order by R.idBoletoArquivoRemessa) as fila"
                                      "          from %1ArquivoRemessa R where R.idBoleto = B.idBoleto) R")
                           .arg(t))
                .toString();
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(linhas.toUtf8(), QCryptographicHash::Md5).toHex());
        // On a mismatch the full rows are printed, since the hash alone would not show which
        // column changed.
        EXPECT_EQ(md5.toStdString(), c.md5) << linhas.toStdString();
    }
    InstalaRegistroOnline(registroOnlinePadrao());
}

// A batch gives, boleto for boleto, the rows that one call per invoice gives: same numbers, barcodes, lines,
// check digits, payer texts (quotes and backslashes included) and queue rows; only the key and the emission
// moment may differ.
TEST_F(Boletos, BatchGivesTheRowsOfOneCallPerInvoice)
{
    parametro("BOLETO CEMITERIO BRADESCO 3 - Cód. Agência", "1234-5");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Conta do Cedente", "12345-6");
    parametro("BOLETO CEMITERIO BRADESCO 3 - Carteira", "09");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Cód. Agência", "1234");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Conta do Cedente", "99999-9");
    parametro("BOLETO CEMITERIO SANTANDER 3 - Convênio", "7654321");
    sql("update cntParametro set vlBoolean = true where idParametro = 9110");
    const QString bradescoCem = QStringLiteral("BOLETO CEMITERIO BRADESCO 3");
    const QString santanderCem = QStringLiteral("BOLETO CEMITERIO SANTANDER 3");
    const struct {
        const char *tabela;
        int idBanco;
        int filial;
        bool cemiterio;
    } casos[] = {
        {"braBoleto", BancoBradesco, 1, false},   {"sanBoleto", BancoSantander, 1, false},
        {"safraBoleto", BancoSafra, 1, false},    {"bbBoleto", BancoBB, 2, false},
        {"braBoletoCemiterio", BancoBradescoCemiterio, 1, true},
        {"sanBoletoCemiterio", BancoSantanderCemiterio, 1, true},
    };
    const QDate venc(2031, 3, 14);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString t = QLatin1String(c.tabela);
        QList<PedidoBoleto> pedidos;
        for (int i = 0; i < 3; ++i) {
            PedidoBoleto p;
            // The middle invoice has a larger amount and the others one cent, the smallest that
            // can be charged, so the padding of the amount is compared at both sizes.
            p.idFatura = fatura(venc.addDays(i), i == 1 ? QStringLiteral("1987.06") : QStringLiteral("0.01"));
            p.idLogradouro = 1;
            p.flPessoaFisica = i != 1;
            // Quotes, the apostrophe and the backslash have a meaning of their own in SQL, JSON or
            // array texts, as do the braces of the house number. They must be stored just as
            // typed.
            p.nmSacado = i == 2 ? QStringLiteral("Ana \"Nina\" D'Ávila \\ Filha") : QStringLiteral("José Ação %1").arg(i);
            p.cdCPFCNPJ = i == 1 ? QStringLiteral("11222333000181") : kCPF;
            p.nnEndereco = QStringLiteral("{%1}").arg(i);
            p.idFilial = c.filial;
            // Just the first request has a discount while all three have the limit date, so the
            // batch must decide request by request what to store.
            if (i == 0)
                p.vlDesconto = util::Dinheiro::reais(5);
            p.dtLimiteDesconto = QDate(2031, 3, 1);
            pedidos.append(p);
        }
        // Describes the current content of the table without the key and the emission moment. It
        // is called once after each round, and the two texts are compared.
        auto linhas = [&] {
            return ownerValue(QStringLiteral("select string_agg((to_jsonb(B) - 'idboleto' - 'dtemissao')::text || ' '"
                                             "  || R.cdMovimento || ':' || coalesce(R.idArquivoRemessa::text, '-')"
                                             "  || ':' || R.idUsuarioMovimento, E'\\n' order by B.idFatura)"
                                             "  from %1 B join %1ArquivoRemessa R using (idBoleto)")
                                  .arg(t))
                .toString();
        };
        // Both rounds must start from empty tables and the same sequence position, or the second
        // would get other numbers and hence other barcodes and check digits.
        auto recomeca = [&] {
            sql(QStringLiteral("delete from %1ArquivoRemessa; delete from %1; select setval('seq%1_nnNossoNumero', 4710)")
                    .arg(t));
        };

        recomeca();
        for (const PedidoBoleto &p : pedidos) {
            QString erro;
            bool ok = false;
            // The three functions take different arguments: the Bradesco cemetery one has the
            // discount and its limit date, the Santander one takes neither, and the common one
            // needs the bank.
            if (c.idBanco == BancoBradescoCemiterio)
                ok = GeraBoletoBradescoCemiterio(p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado, p.cdCPFCNPJ,
                                                 p.nnEndereco, p.idFilial, bradescoCem, p.vlDesconto,
                                                 p.dtLimiteDesconto, erro);
            else if (c.idBanco == BancoSantanderCemiterio)
                ok = GeraBoletoSantanderCemiterio(p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado,
                                                  p.cdCPFCNPJ, p.nnEndereco, p.idFilial, santanderCem, erro);
            else
                ok = GeraBoletoUnificado(c.idBanco, p.idFatura, p.idLogradouro, p.flPessoaFisica, p.nmSacado,
                                         p.cdCPFCNPJ, p.nnEndereco, p.idFilial, QStringLiteral("BOLETO ADM"), erro);
            ASSERT_TRUE(ok) << erro.toStdString();
        }
        // Must be kept before the second reset, which deletes these rows.
        const QString umPorUm = linhas();

        recomeca();
        const QList<ResultadoBoleto> r =
            c.cemiterio ? GeraBoletosCemiterioEmLote(c.idBanco, pedidos,
                                                     c.idBanco == BancoBradescoCemiterio ? bradescoCem : santanderCem)
                        : GeraBoletosEmLote(c.idBanco, pedidos);
        ASSERT_EQ(r.size(), 3);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(r[i].ok) << r[i].erro.toStdString();
            EXPECT_EQ(valor(t, pedidos[i].idFatura, QStringLiteral("idBoleto")).toInt(), r[i].idBoleto);
        }
        EXPECT_EQ(linhas(), umPorUm);
        // Guards the comparison above, which would also hold if the same boleto were missing from
        // both rounds.
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from %1").arg(t)), 3);
        // Compares the name with the request itself, because the two rounds could agree on a text
        // that both had damaged.
        EXPECT_EQ(valor(t, pedidos[2].idFatura, QStringLiteral("nmSacado")).toString(), pedidos[2].nmSacado);
        EXPECT_EQ(valor(t, pedidos[2].idFatura, QStringLiteral("nnEnderecoSacado")).toString(), QStringLiteral("{2}"));
    }
}

// A text the server cannot take (a NUL character) fails the batch with the reason and writes nothing; an
// account that is not a cemetery one gets no boletos from the cemetery batch.
TEST_F(Boletos, BatchRefusesWhatItCannotWrite)
{
    PedidoBoleto p;
    p.idFatura = fatura(QDate::currentDate().addDays(30));
    p.idLogradouro = 1;
    // The null character is placed in the middle with QChar, so the string keeps its full length.
    // PostgreSQL text cannot hold such a character.
    p.nmSacado = QStringLiteral("Ana") + QChar(0) + QStringLiteral("Maria");
    p.cdCPFCNPJ = kCPF;
    p.idFilial = 1;
    const QList<ResultadoBoleto> r = GeraBoletosEmLote(BancoBradesco, {p});
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].ok);
    EXPECT_TRUE(r[0].erro.contains(QStringLiteral("caractere nulo"))) << r[0].erro.toStdString();
    EXPECT_EQ(contagem(QStringLiteral("select count(*) from braBoleto")), 0);

    // The refusal gives one result per request, not ok and with an empty text, like the unknown
    // bank in GeraBoletoUnificado().
    const QList<ResultadoBoleto> outro = GeraBoletosCemiterioEmLote(BancoBradesco, {p}, QStringLiteral("BOLETO ADM"));
    ASSERT_EQ(outro.size(), 1);
    EXPECT_FALSE(outro[0].ok);
    EXPECT_TRUE(outro[0].erro.isEmpty());
}

TEST_F(Boletos, BatchInvoicesTakeTheBranchOfTheirSaleBookletOrContract)
{
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (3, 'Outra')");
    // The ids lead to different branches on purpose of the trace: cemetery contract 1 belongs to
    // branch 2 and contract 2 to branch 3, while plan contract 1 belongs to branch 3.
    sql("insert into CmtContrato (idContrato, cdContrato, idFilial) overriding system value values (1, 1, 2), (2, 2, 3)");
    sql("insert into cntContrato (idContrato, cdContrato, idFilial) overriding system value values (1, 1, 3)");
    sql("insert into cmtCarne (idCarne, idContrato) overriding system value values (1, 1), (2, 2)");
    sql("insert into cmtVenda (idVenda, idContrato, idFilial) overriding system value values (1, 1, 2), (2, 1, null)");
    const QDate venc = QDate::currentDate().addDays(30);
    const int solta = fatura(venc), plano = fatura(venc), carnes = fatura(venc), venda = fatura(venc),
              vendaSemFilial = fatura(venc);
    sql(QStringLiteral("update cntFatura set idContrato = 1 where idFatura in (%1, %2)").arg(plano).arg(venda));
    // The latest booklet counts; the sale before the booklet and the plan contract; a sale without branch does not.
    sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (1, %1), (2, %1), (2, %2), (1, %3)")
            .arg(carnes).arg(venda).arg(vendaSemFilial));
    sql(QStringLiteral("insert into cmtFaturaVenda (idVenda, idFatura) values (1, %1), (2, %2)").arg(venda).arg(vendaSemFilial));
    // The list also holds a repeated invoice, a null and an id that does not exist. The expected
    // result has five rows, so the repeated one comes once and the other two not at all.
    const db::ResultSet r = ownerConnection().run(
        QStringLiteral("select idFatura, coalesce(idFilial, 0) from fnFiliaisDasFaturas($1::integer[]) order by 1"),
        {QStringLiteral("{%1,%2,%3,%4,%5,%1,NULL,999999}").arg(solta).arg(plano).arg(carnes).arg(venda).arg(vendaSemFilial)});
    QList<QPair<int, int>> filiais;
    for (const auto &linha : r.rows)
        filiais << qMakePair(linha[0].toInt(), linha[1].toInt());
    // "carnes" has booklets 1 and 2, and the later one leads to branch 3. "venda" has a booklet
    // and a plan that say 3, but its sale says 2. "vendaSemFilial" falls back to booklet 1 and so
    // to branch 2. A loose invoice has no branch, shown as 0.
    const QList<QPair<int, int>> esperado = {
        {solta, 0}, {plano, 3}, {carnes, 3}, {venda, 2}, {vendaSemFilial, 2}};
    EXPECT_EQ(filiais, esperado);
}

TEST_F(Boletos, BatchIsRefusedForItsFirstInvoiceThatCannotHaveABoleto)
{
    // The user works at branch 1; branch 3 is another's.
    sql("update segUsuario set idFilial = 1 where idPessoa = 7");
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (3, 'Outra')");
    // Contract 1 puts an invoice outside the user's branch, and contract 2 inside it.
    sql("insert into cntContrato (idContrato, cdContrato, idFilial) overriding system value values (1, 1, 3), (2, 2, 1)");
    // Some cases break several rules at once to fix their order: excluded comes before paid, and
    // paid before the branch. The first invoice has all three faults and must be reported as
    // excluded.
    const struct {
        const char *caso;
        const char *muda;     // applied to the refused invoice
        const char *motivo;
    } casos[] = {
        {"excluded before paid", "flExcluida = true, dtPago = current_date, vlPago = 1, idContrato = 1", "foi excluída"},
        {"paid before the branch", "dtPago = current_date, idContrato = 1", "já está paga"},
        {"paid by its value alone", "vlPago = 1", "já está paga"},
        {"another user's branch", "idContrato = 1", "fora das filiais do usuário"},
    };
    const QDate venc = QDate::currentDate().addDays(30);
    for (const auto &c : casos) {
        // The ids grow in this order, so the refused invoice has a lower id than "tambem", which
        // is refused too, for its branch.
        const int boa = fatura(venc), recusada = fatura(venc), tambem = fatura(venc);
        sql(QStringLiteral("update cntFatura set idContrato = 2 where idFatura = %1").arg(boa));
        sql(QStringLiteral("update cntFatura set %1 where idFatura = %2").arg(QLatin1String(c.muda)).arg(recusada));
        sql(QStringLiteral("update cntFatura set idContrato = 1 where idFatura = %1").arg(tambem));
        QList<PedidoBoleto> pedidos;
        // The requests go in descending order of id, with "tambem" first. Naming the first refused
        // request of the list would therefore give the wrong invoice.
        for (int f : {tambem, recusada, boa}) {
            PedidoBoleto p;
            p.idFatura = f;
            p.idLogradouro = 1;
            p.nmSacado = QStringLiteral("Ana");
            p.cdCPFCNPJ = kCPF;
            p.idFilial = 1;
            pedidos << p;
        }
        const QList<ResultadoBoleto> r = GeraBoletosEmLote(BancoBradesco, pedidos);
        ASSERT_EQ(r.size(), 3) << c.caso;
        // The good invoice fails along with the others and carries the same message: the batch is
        // refused as a whole, unlike the bad document or address, which fails its own request
        // alone.
        for (const ResultadoBoleto &b : r) {
            EXPECT_FALSE(b.ok) << c.caso;
            // The lowest refused invoice is named, with its first reason.
            EXPECT_TRUE(b.erro.contains(QStringLiteral("fatura %1 ").arg(recusada))) << c.caso << ": " << b.erro.toStdString();
            EXPECT_TRUE(b.erro.contains(QString::fromUtf8(c.motivo))) << c.caso << ": " << b.erro.toStdString();
        }
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from braBoleto")), 0) << c.caso;
    }
}
