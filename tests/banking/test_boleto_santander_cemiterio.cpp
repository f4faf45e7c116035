// The cemetery Santander boleto through the dispatcher: stored and queued without PIX; with PIX registered at
// the collection web service (our HTTPS peer) after the commit, or, when the service does not register it,
// left with nothing written.
#include "banking/Boletos.h"
#include "core/Local.h"
#include "core/util/IniFile.h"
#include "tests/banking/PeerBanco.h"
#include "tests/support/PgFixture.h"

using namespace banking;
using namespace bancoteste;

namespace {

// The CPF carries correct check digits: its first weighted sum, 295, leaves 9 modulo 11 and gives
// 2; the second, 347, leaves 6 and gives 5.
const QString kCPF = QStringLiteral("52998224725");
const QString kPrefixo = QStringLiteral("BOLETO CEMITERIO SANTANDER 3");

class SantanderCemiterio : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body; without the CA file the client
        // could not verify the HTTPS peer's certificate.
        ASSERT_FALSE(certificados().caCert.isEmpty());
        // Each row names the fixed id of the one before it, so the order is state, city, district,
        // street. "overriding system value" allows the choice of an id in an identity column.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Crato', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1)");
        // The punctuation matters to the request path checked below: "Rua Um, Dois" becomes "Rua
        // Um" and "Dois" with two blanks between them, and "63100-000" becomes "63100000".
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua Um, Dois', '63100-000', 1)");
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz')");
        // Items start with " - " because they are appended to the prefix as they stand. No
        // "Carteira" row is given, so the "101" expected later has to come from the dispatcher's
        // own rules.
        for (const auto &[item, valor] : {std::pair{" - Local de Pagamento", "Pagável em qualquer banco"},
                                          std::pair{" - Cedente", "Cemitério Conceição"},
                                          std::pair{" - CNPJ do Cedente", "11222333000181"},
                                          std::pair{" - Cód. Agência", "1234"},
                                          std::pair{" - Conta do Cedente", "99999-9"},
                                          std::pair{" - Convênio", "7654321"},
                                          std::pair{" - Instrucoes1", "Manutenção do jazigo"}})
            ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning 1"),
                       {{QStringLiteral("n"), kPrefixo + QString::fromUtf8(item)}, {QStringLiteral("v"), QString::fromUtf8(valor)}});
        // The PIX row is named with a blank after "PIX".
        ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlBoolean, vlTexto, vlInteger)"
                                  " values (:n, false, 'pix@cemiterio.exemplo', 3) returning 1"),
                   {{QStringLiteral("n"), kPrefixo + QStringLiteral(" - PIX ")}});
        // Row 8938 is found by its id, hence the fixed key. Its text ends the request path as the
        // payer's message, and its memo, null until ligaPix() fills it, holds the service address.
        sql("insert into cntParametro (idParametro, nmParametro, vlTexto, vlMemo) overriding system value values"
            " (8938, 'PIX SANTANDER CEMITERIO', 'Pague pelo PIX', null)");
        sql("insert into cntFatura (idFatura, vlFatura, dtVencimento) overriding system value values"
            " (4711, 150.00, current_date + 30), (4712, 150.00, current_date + 30)");
        // Only the right to issue boletos: undoing a failed registration needs no other.
        entraComo(7, QStringLiteral("COBRANCA"), {192800001});
        Local->Ini->WriteString(QStringLiteral("APIsBancarias"), QStringLiteral("CertificadoCA"), certificados().caCert);
        Local->Ini->WriteInteger(QStringLiteral("APIsBancarias"), QStringLiteral("TempoLimite"), 5);
    }

    // The two settings live in the shared Local object, not in the database, so they are deleted
    // by hand or later tests in the same process would still see them.
    void TearDown() override
    {
        Local->Ini->DeleteKey(QStringLiteral("APIsBancarias"), QStringLiteral("CertificadoCA"));
        Local->Ini->DeleteKey(QStringLiteral("APIsBancarias"), QStringLiteral("TempoLimite"));
        DbTest::TearDown();
    }

    // Needs a started peer, whose address it stores. The pattern ends in "%" because of the blank
    // after "PIX" in the row's name; an equality without that blank would update nothing.
    void ligaPix(const PeerBanco &banco)
    {
        sql("update cntParametro set vlBoolean = true where nmParametro like 'BOLETO CEMITERIO SANTANDER 3 - PIX%'");
        ownerValue(QStringLiteral("update cntParametro set vlMemo = :u where idParametro = 8938 returning 1"),
                   {{QStringLiteral("u"), banco.url(QStringLiteral("/registro/"))}});
    }

    bool gera(int idFatura, QString &erro)
    {
        return GeraBoletoSantanderCemiterio(idFatura, 1, true, QStringLiteral("José Ação"), kCPF, QStringLiteral("12"),
                                            1, kPrefixo, erro);
    }

    // The column is pasted into the SQL since an identifier cannot be bound, which also lets
    // callers pass an expression such as "dtVencimento::date".
    QVariant valor(int idFatura, const QString &coluna)
    {
        return ownerValue(QStringLiteral("select %1 from sanBoletoCemiterio where idFatura = :f").arg(coluna),
                          {{QStringLiteral("f"), idFatura}});
    }
    // Gives "movement:file" for each queue row, such as "01:-" while no file is set. Without the
    // coalesce a null file would make the whole piece null and string_agg would drop the row.
    QString fila(int idFatura)
    {
        return ownerValue(QStringLiteral("select string_agg(R.cdMovimento || ':' || coalesce(R.idArquivoRemessa::text, '-'), ' ')"
                                         "  from sanBoletoCemiterioArquivoRemessa R join sanBoletoCemiterio B using (idBoleto)"
                                         " where B.idFatura = :f"),
                          {{QStringLiteral("f"), idFatura}})
            .toString();
    }
    // Counts cannot be negative, so a sum of 0 proves both tables empty.
    int linhas()
    {
        return ownerValue(QStringLiteral("select (select count(*) from sanBoletoCemiterio)"
                                         "     + (select count(*) from sanBoletoCemiterioArquivoRemessa)"))
            .toInt();
    }
};

// The QR code is a parameter so that a test can send it empty. The barcode has zeros where the due
// date factor goes, so finding it stored shows that the bank's answer replaced the computed one.
QJsonObject respostaServico(const QString &qr)
{
    return QJsonObject{{QStringLiteral("codQrcode"), qr},
                       {QStringLiteral("codUrlQrcode"), QStringLiteral("https://pix.santander.x/qr/1")},
                       {QStringLiteral("linDig"), QStringLiteral("03399.76543 21000.000019 00000.101010 1 00000000015000")},
                       {QStringLiteral("cdBarra"), QStringLiteral("03391000000000150009765432100000001900000101")}};
}

} // namespace

TEST_F(SantanderCemiterio, SemPixVaiParaARemessaComPixRegistraNoServico)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();

    // Switch off: stored with the Santander rules and queued "01", no call.
    QString erro = QStringLiteral("antes");
    // The text is filled beforehand, so the empty text expected next shows that success clears it.
    ASSERT_TRUE(gera(4711, erro)) << erro.toStdString();
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(fila(4711), QStringLiteral("01:-"));
    EXPECT_TRUE(banco.pedidos().isEmpty());
    // The invoice id is padded to 10 digits here, and the agency to 6 in the next check: "1234"
    // gives "001234".
    EXPECT_EQ(valor(4711, QStringLiteral("nnDocumento")).toString(), QStringLiteral("0000004711"));
    EXPECT_EQ(valor(4711, QStringLiteral("dsAgenciaCodCedente")).toString(), QStringLiteral("001234/7654321"));
    EXPECT_EQ(valor(4711, QStringLiteral("cdCarteira")).toString(), QStringLiteral("101"));
    EXPECT_EQ(valor(4711, QStringLiteral("dsInstrucoes1")).toString(), QStringLiteral("Manutenção do jazigo"));
    const QString barra = valor(4711, QStringLiteral("cdCodBarras")).toString();
    EXPECT_EQ(barra.left(3), QStringLiteral("033"));
    // The bank's free field starts at index 19: a fixed 9 followed by the agreement 7654321.
    EXPECT_EQ(barra.mid(19, 8), QStringLiteral("97654321"));

    // Switch on and a good answer: "PX" with file 1, the bank's QR code, line and barcode recorded.
    ligaPix(banco);
    banco.roteiro({{QStringLiteral("*"), QJsonArray{resposta(200, respostaServico(QStringLiteral("00020101QRSANTANDER")))}}});
    ASSERT_TRUE(gera(4712, erro)) << erro.toStdString();
    EXPECT_EQ(fila(4712), QStringLiteral("PX:1"));
    EXPECT_EQ(valor(4712, QStringLiteral("codQrcode")).toString(), QStringLiteral("00020101QRSANTANDER"));
    EXPECT_EQ(valor(4712, QStringLiteral("codUrlQrcode")).toString(), QStringLiteral("https://pix.santander.x/qr/1"));
    EXPECT_EQ(valor(4712, QStringLiteral("cdCodBarras")).toString(), QStringLiteral("03391000000000150009765432100000001900000101"));
    EXPECT_EQ(valor(4712, QStringLiteral("dsLinhaDigitavel")).toString(),
              QStringLiteral("03399.76543 21000.000019 00000.101010 1 00000000015000"));
    const auto pedidos = banco.pedidos();
    // Fatal on purpose of the lines below, which index the first request.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0][QStringLiteral("method")].toString(), QStringLiteral("POST"));
    EXPECT_EQ(pedidos[0][QStringLiteral("body")].toString(), QString());
    // The fields in the service's order: the comma of the street gone, blanks as "%20", accents dropped.
    const QString nn = valor(4712, QStringLiteral("dsNossoNumero")).toString();
    // The amount 150.00 travels as "15000". The "3" and the key come from the PIX row, with "@"
    // escaped as "%40", and the last field is the text of row 8938.
    EXPECT_EQ(pedidos[0][QStringLiteral("path")].toString(),
              QStringLiteral("/registro/0033,7654321,01,") + kCPF
                  + QStringLiteral(",Jose%20Acao,Rua%20Um%20%20Dois%2012,Centro,Crato,CE,63100000,") + nn
                  + QStringLiteral(",0000004712,")
                  + valor(4712, QStringLiteral("dtVencimento::date")).toDate().toString(QStringLiteral("ddMMyyyy"))
                  + QLatin1Char(',') + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                  + QStringLiteral(",04,15000,00,3,pix%40cemiterio.exemplo,Pague%20pelo%20PIX"));
}

TEST_F(SantanderCemiterio, ServicoQueNaoRegistraNaoDeixaNada)
{
    PeerBanco banco(false);
    ASSERT_TRUE(banco.iniciado()) << banco.log().toStdString();
    ligaPix(banco);
    const struct {
        const char *caso;
        QJsonObject resp;
        const char *erro;   // the start of the error text
    } casos[] = {
        {"empty QR code", resposta(200, respostaServico(QString())), "Boleto/PIX não foi gerado! codQrcode vazio!"},
        {"refused", resposta(500, QStringLiteral("{\"erro\":\"convenio invalido\"}")), "Erro: 500 - "},
        {"not an object", resposta(200, QStringLiteral("[]")), "A resposta do serviço de cobrança não é um objeto JSON."},
    };
    // One invoice serves for the three cases because a failed registration leaves no boleto behind
    // to get in the way of the next attempt.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        banco.roteiro({{QStringLiteral("*"), QJsonArray{c.resp}}});
        QString erro;
        EXPECT_FALSE(gera(4711, erro));
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
        // The CPF is part of the request path, so a message quoting the address would expose it.
        EXPECT_FALSE(erro.contains(kCPF)) << "the payer's data stay out of the message";
        EXPECT_EQ(linhas(), 0);
    }
    // One request per case: a failed registration is not tried again.
    EXPECT_EQ(banco.pedidos().size(), 3);

    // A service address that is not HTTPS is refused before anything is written or sent.
    sql("update cntParametro set vlMemo = 'http://127.0.0.1:1/registro/' where idParametro = 8938");
    QString erro;
    EXPECT_FALSE(gera(4711, erro));
    // The message names the parameter row to correct, and the request count below stays at 3.
    EXPECT_TRUE(erro.contains(QStringLiteral("8938"))) << erro.toStdString();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(banco.pedidos().size(), 3);
}
