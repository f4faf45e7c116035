// Bad amounts and dates sent to the boleto writers: refused with their reason, nothing written; good
// values still written.
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "tests/support/PgFixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

using testsupport::DbTest;

// Sends unacceptable amounts, dates and numbers to two boleto writers, SPI_Boleto with a JSON list
// and SPIfinBoleto with named arguments, and requires the stated reason and untouched tables.
// SetUp leaves a bank, an account and an invoice for the tests to refer to. The cases mostly start
// from a complete valid boleto with one value swapped, and retrato() is compared with the
// fingerprint taken before the first attempt. Both tests finish with a good boleto, so a writer
// that refused everything would not pass.
class ValoresBoletos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are fixed, which an identity column accepts through "overriding system value",
        // because BoletoDasApis passes bank 3 and account 3 by number.
        sql("insert into tbgBanco (idBanco, nmBanco) overriding system value values (3, 'ITAU');"
            "insert into finContaBancaria (idContaBancaria, idBanco) overriding system value values (3, 3)");
        // The database picks this id, so it is kept for the payloads; 999999 later plays the
        // invoice that does not exist.
        idFatura = ownerValue("insert into cntFatura (vlFatura, dtVencimento) values (123.45, '2027-05-10') returning idFatura")
                       .toInt();
        entraComo(7, QStringLiteral("COBRANCA"), {192800001, 109000012});
    }

    // Everything written to the boleto tables of the bank used here and of the API accounts.
    QString retrato()
    {
        // Whole rows are cast to text and hashed, so an added, removed or altered row changes the
        // result. Sorting inside string_agg makes the hash independent of the physical row order,
        // and coalesce replaces the null it gives for empty tables.
        return ownerValue("select coalesce(md5(string_agg(x, '|' order by x)), '') from"
                          " (select B::text as x from braBoleto B union all select R::text from braBoletoArquivoRemessa R"
                          "  union all select F::text from finBoleto F) y")
            .toString();
    }

    int idFatura = 0;
};

// The data of a new boleto row, one JSON object per boleto: refused with the reason (no rows come back)
// while one value is bad; a number the session did not draw, a number twice or a missing invoice are
// refused with nothing written.
TEST_F(ValoresBoletos, DadosDoBoletoGerado)
{
    // The numbers come back as one text such as {15,16}: the braces are cut off and the rest is
    // split at the commas. An empty {} gives an empty list, which the size check below catches.
    auto numera = [](int quantidade) {
        db::Query num;
        // Drawn for bank 2, the same bank passed to SPI_Boleto below; the writer accepts numbers
        // reserved for its own bank.
        num.setSQL("select SPI_Boleto_NossosNumeros(2, :n)::text");
        num.bind("n", quantidade);
        num.open();
        const QString lista = num.field(0).asString();
        QList<qint64> out;
        for (const QString &n : lista.mid(1, lista.size() - 2).split(',', Qt::SkipEmptyParts))
            out.append(n.toLongLong());
        return out;
    };
    const QList<qint64> numeros = numera(2);
    ASSERT_EQ(numeros.size(), 2);
    // Being consecutive, numeros[1] + 1 lies just past the drawn pair, which makes it a number
    // this session did not reserve.
    EXPECT_EQ(numeros[1], numeros[0] + 1);

    // The swaps overwrite a base key or add a new one, as with vldesconto. A default QJsonValue
    // stores a JSON null under the key instead of removing it.
    auto objeto = [&](const QJsonObject &trocas) {
        QJsonObject o{{"idfatura", idFatura},           {"nnnossonumero", numeros[0]},
                      {"vldocumento", "123.45"},        {"dtemissao", "2027-05-01T10:00:00"},
                      {"dtdocumento", "2027-05-10T00:00:00"}, {"dtvencimento", "2027-05-10T00:00:00"},
                      {"cdcodbarras", "34191000000000000000000000000000000000000000"}};
        for (auto it = trocas.begin(); it != trocas.end(); ++it)
            o[it.key()] = it.value();
        return o;
    };
    auto boleto = [&](const QJsonObject &trocas) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{objeto(trocas)}).toJson(QJsonDocument::Compact));
    };
    // Given for text that cannot be read as its type, including a date with the right shape that
    // is not in the calendar, such as 31 February.
    const QString kFormato = QStringLiteral("Boleto com valor ou data em formato inválido.");
    const QString kNaN = QStringLiteral("Valor do documento inválido: não é um número (NaN ou infinito).");
    // One reason covers a number not drawn, zero, null, and the same number used twice in a list.
    const QString kNumero = QStringLiteral("Nosso número de boleto não reservado para este banco.");
    // The range cases sit just outside the limits: 1899-12-31 and 2101-01-01 are real dates one
    // day beyond them, and "infinity" is a date to PostgreSQL, so it too fails by range and not by
    // format. In the list of two boletos the first is good and the second has -1; the unchanged
    // fingerprint shows that the good one is not written alone.
    const struct { QString json; QString mensagem; } casos[] = {
        {boleto({{"vldocumento", "NaN"}}), kNaN},
        {boleto({{"vldocumento", "Infinity"}}), kNaN},
        {boleto({{"vldocumento", "-Infinity"}}), kNaN},
        {boleto({{"vldocumento", -1}}), "Valor do documento não pode ser negativo."},
        {boleto({{"vldocumento", 1e20}}), "Valor do documento acima do limite aceito (9.999.999.999.999,99)."},
        {boleto({{"vldocumento", "dez reais"}}), kFormato},
        {boleto({{"dtvencimento", "2027-02-31"}}), kFormato},
        {boleto({{"dtvencimento", "2101-01-01"}}), "Data de vencimento fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
        {boleto({{"dtemissao", "1899-12-31T10:00:00"}}), "Data de emissão fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
        {boleto({{"dtdocumento", "infinity"}}), "Data do documento fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
        {boleto({{"vldesconto", -0.01}}), "Desconto não pode ser negativo."},
        {boleto({{"dtlimitedesconto", "3000-01-01"}}), "Data limite do desconto fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
        {QString::fromUtf8(QJsonDocument(QJsonArray{objeto({}), objeto({{"nnnossonumero", numeros[1]}, {"vldocumento", -1}})})
                               .toJson(QJsonDocument::Compact)),
         "Valor do documento não pode ser negativo."},
        {boleto({{"nnnossonumero", "doze"}}), kFormato},
        {boleto({{"nnnossonumero", numeros[1] + 1}}), kNumero},
        {boleto({{"nnnossonumero", 0}}), kNumero},
        {boleto({{"nnnossonumero", QJsonValue()}}), kNumero},
        {QString::fromUtf8(QJsonDocument(QJsonArray{objeto({}), objeto({})}).toJson(QJsonDocument::Compact)), kNumero},
        {boleto({{"idfatura", 999999}}), "A fatura 999999 não existe."},
        {boleto({{"idfatura", QJsonValue()}}), "Boleto sem fatura."},
        {QStringLiteral("{\"idfatura\": 1}"), "Os boletos devem vir numa lista."},
    };
    // Taken once, after the numbers are drawn: no case may write, so the same fingerprint holds
    // for the whole loop.
    const QString antes = retrato();
    db::Query grava;
    grava.setSQL("select idBoleto, idBoletoArquivoRemessa from SPI_Boleto(2, :j::jsonb, false)");
    for (const auto &c : casos) {
        grava.close();
        grava.bind("j", c.json);
        QString mensagem;
        // A refusal may arrive as an empty result with a server message or as a DbError; both
        // paths leave their text in mensagem for the same check.
        try {
            grava.open();
            EXPECT_EQ(grava.recordCount(), 0) << c.mensagem.toStdString();
            mensagem = grava.mensagemServidor();
        } catch (const db::DbError &e) {
            mensagem = e.message();
        }
        EXPECT_TRUE(mensagem.contains(c.mensagem)) << mensagem.toStdString();
        EXPECT_EQ(retrato(), antes) << c.mensagem.toStdString();
    }
    grava.close();
    // Both values lie exactly on their limits, which are therefore inclusive. The number is
    // numeros[0], used in many refused attempts above, so a refusal does not use up a reservation.
    grava.bind("j", boleto({{"vldocumento", "9999999999999.99"}, {"dtvencimento", "2100-12-31T00:00:00"}}));
    grava.open();
    ASSERT_EQ(grava.recordCount(), 1);
    // Read back as text so the cents are compared exactly, without passing through a double. The
    // join also proves that the remittance row was written with the boleto.
    EXPECT_EQ(ownerValue(QStringLiteral("select B.nnNossoNumero || ' ' || B.vlDocumento::text || ' ' || B.dtVencimento::date"
                                        " || ' ' || R.cdMovimento || ' ' || R.idBoletoArquivoRemessa"
                                        " from braBoleto B join braBoletoArquivoRemessa R using (idBoleto)"
                                        " where idBoleto = %1")
                             .arg(grava.fieldByName("idBoleto").asInteger()))
                  .toString(),
              QStringLiteral("%1 9999999999999.99 2100-12-31 01 %2")
                  .arg(numeros[0])
                  .arg(grava.fieldByName("idBoletoArquivoRemessa").asInteger()));
}

// A boleto of the banks' web APIs, written in one call.
TEST_F(ValoresBoletos, BoletoDasApis)
{
    // The arguments that no case varies are sent as nulls; the ones with real values follow.
    QList<db::ArgProc> base;
    for (const char *nome : {"nmBanco", "cdBanco", "dsLocalPagamento", "nmCedente", "cdCNPJCedente", "dsAgenciaCodCedente",
                             "cdCedente", "dsEnderecoCedente", "nnDocumento", "cdEspecieDoc", "nnEspecieDoc", "cdAceite",
                             "nnNossoNumero", "dsNossoNumero", "cdCarteira", "cdEspecie", "nmSacado", "cdCPFSacado",
                             "nmEnderecoSacado", "nnEnderecoSacado", "nmBairroSacado", "nmCidadeSacado", "cdUFSacado",
                             "cdCEPSacado", "cdCodBarras", "dsLinhaDigitavel", "dsInstrucoes1", "dsInstrucoes2",
                             "dsInstrucoes3", "dsInstrucoes4", "dsInstrucoes5", "dsInstrucoes6", "idFilialEmite",
                             "flSacadoPessoaFisica"})
        base.append({nome, QVariant()});
    base << db::ArgProc{"idBanco", 3} << db::ArgProc{"idContaBancaria", 3} << db::ArgProc{"idFatura", idFatura}
         << db::ArgProc{"dtEmissao", QDateTime(QDate(2027, 5, 1), QTime(10, 0))}
         << db::ArgProc{"dtDocumento", QDate(2027, 5, 10)} << db::ArgProc{"dtVencimento", QDate(2027, 5, 10)}
         << db::ArgProc{"vlDocumento", "123.45"};
    // Works on a copy of the good arguments and returns an empty string on success or the error
    // text. A name missing from the list would replace nothing and the good boleto would be
    // written.
    auto chama = [&](const char *nome, const QVariant &valor) {
        QList<db::ArgProc> args = base;
        for (db::ArgProc &a : args)
            if (a.nome == QLatin1String(nome))
                a.valor = valor;
        try {
            db::executaProc("SPIfinBoleto", args);
            return QString();
        } catch (const db::DbError &e) {
            return e.message();
        }
    };
    const QString kNaN = QStringLiteral("Valor do documento inválido: não é um número (NaN ou infinito).");
    // The type of the value decides the reason: "Infinity" as text gets the document's own
    // message, while the double infinity gets one naming the parameter. Likewise the text
    // 31/02/2027 is refused as a parameter, but QDate(2101, 1, 1), a real date, by the accepted
    // range.
    const struct { const char *nome; QVariant valor; QString mensagem; } casos[] = {
        {"vlDocumento", "NaN", kNaN},
        {"vlDocumento", "Infinity", kNaN},
        {"vlDocumento", "-1", "Valor do documento não pode ser negativo."},
        {"vlDocumento", "1e20", "Valor do documento acima do limite aceito (9.999.999.999.999,99)."},
        {"vlDocumento", std::numeric_limits<double>::infinity(),
         "Valor numérico inválido (NaN ou infinito) no parâmetro vlDocumento."},
        {"dtVencimento", "31/02/2027", "Data inexistente ou fora do intervalo aceito no parâmetro dtVencimento; nada foi gravado."},
        {"dtVencimento", QDate(2101, 1, 1), "Data de vencimento fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
        {"dtEmissao", "-infinity", "Data de emissão fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
    };
    const QString antes = retrato();
    for (const auto &c : casos) {
        EXPECT_EQ(chama(c.nome, c.valor), c.mensagem) << c.nome;
        EXPECT_EQ(retrato(), antes) << c.mensagem.toStdString();
    }
    // One cent is enough to be accepted, and the count of 1 confirms that this is the sole row
    // after the refusals.
    EXPECT_EQ(chama("vlDocumento", "0.01"), QString());
    EXPECT_EQ(ownerValue("select count(*) from finBoleto").toInt(), 1);
}
