// Number rules, texts and request bodies of the banks' web APIs (no database, no network).
#include "banking/webapi/CalculoBoleto.h"
#include "banking/webapi/CorposRequisicao.h"
#include "banking/webapi/JsonOrdenado.h"
#include "banking/webapi/RegistroItauOnline.h"
#include "banking/webapi/SantanderCemiterio.h"
#include "banking/webapi/TextosApi.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

using namespace webapi;

TEST(ApiTextos, LimpezaDosTextosDoPagador)
{
    // Rows pin three treatments: apostrophe and line breaks vanish, other punctuation becomes one
    // space per character, and ª, º, ° turn into plain letters. Á survives while ü becomes a
    // space, so accents are not handled alike. In the curly quote row the literal is split because
    // the "a" of "aspas" would otherwise be read as another hex digit of \x9D. The last row shows
    // that @@SEPARADOR yields a real comma, although a typed comma is turned into a space.
    const struct { const char *entrada, *saida; } casos[] = {
        {"D'Ávila", "DÁvila"},
        {"linha\r\nseguinte", "linhaseguinte"},
        {"A/B:C;D?E&F=G+H,I´J`K-L", "A B C D E F G H I J K L"},
        {"\xE2\x80\x9D" "aspas\"", " aspas "},
        {"3ª casa nº 2 45°", "3a casa no 2 45o"},
        {"<a>(b)[c]#d|e*fü", " a  b  c  d e f "},
        {"x@@SEPARADORy", "x,y"},
    };
    // Both sides are decoded from UTF-8, so the comparison is between characters, not bytes; the
    // streamed input names the failing row.
    for (const auto &c : casos)
        EXPECT_EQ(substituirCaracteres(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
    EXPECT_EQ(cortaString(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    // With the third argument true the tail is kept instead of the head; text shorter than the
    // limit comes back unpadded.
    EXPECT_EQ(cortaString(QStringLiteral("abcdef"), 4, true), QStringLiteral("cdef"));
    EXPECT_EQ(cortaString(QStringLiteral("abc"), 4), QStringLiteral("abc"));
}

TEST(ApiTextos, ValoresDatasELinhaFormatada)
{
    // The amount goes out as whole cents padded with zeros to nine digits, without a decimal
    // separator: R$ 150.00 is 15000 cents, hence 000015000.
    EXPECT_EQ(valorTextoItau(util::Dinheiro::centavos(15000)), QStringLiteral("000015000"));
    EXPECT_EQ(valorTextoItau(util::Dinheiro::centavos(123450)), QStringLiteral("000123450"));
    // Here the amount is a bare JSON number with a point and exactly two decimals; 5 cents must
    // keep both zeros of 0.05.
    EXPECT_EQ(valorJson(util::Dinheiro::centavos(15000)), QByteArray("150.00"));
    EXPECT_EQ(valorJson(util::Dinheiro::centavos(5)), QByteArray("0.05"));
    // The limit is six calendar months after the due date, clamped to the end of a shorter month:
    // 31 August would land on 31 February, so it becomes the 28th, or the 29th in leap year 2028.
    EXPECT_EQ(dataLimitePagamento(QDate(2026, 8, 31)), QDate(2027, 2, 28));
    EXPECT_EQ(dataLimitePagamento(QDate(2027, 8, 31)), QDate(2028, 2, 29));
    EXPECT_EQ(dataLimitePagamento(QDate(2026, 3, 10)), QDate(2026, 9, 10));
    // No postal code (none or all zeros) stays none: nobody else's code stands in for it.
    EXPECT_EQ(cepCobranca(QStringLiteral("00000-000")), QString());
    EXPECT_EQ(cepCobranca(QString()), QString());
    EXPECT_EQ(cepCobranca(QStringLiteral("01310-100")), QStringLiteral("01310100"));
    // The input is 10 + 37 = 47 digits, the full length of a typed line. It is grouped as 5.5,
    // 5.6, 5.6, then the single check digit, then the 14 digits of due factor and amount.
    EXPECT_EQ(formatarLinhaDigitavel(QStringLiteral("3419109008") + QString(37, QLatin1Char('0'))),
              QStringLiteral("34191.09008 00000.000000 00000.000000 0 00000000000000"));
}

TEST(ApiCalculo, FatorValorEDigitos)
{
    // The factor counts days from 7 October 1997 and has four digits. 21 February 2025 is day
    // 9999, so the next day restarts at 1000, not at 0000. A cycle from 1000 to 9999 lasts 9000
    // days, which puts the following restart on 14 October 2049.
    EXPECT_EQ(fatorVencimento(QDate(2025, 2, 21)), QStringLiteral("9999"));
    EXPECT_EQ(fatorVencimento(QDate(2025, 2, 22)), QStringLiteral("1000"));
    EXPECT_EQ(fatorVencimento(QDate(1997, 10, 7)), QStringLiteral("0000"));
    EXPECT_EQ(fatorVencimento(QDate(2049, 10, 14)), QStringLiteral("1000"));
    // A sum that is already a multiple of ten must give 0, not 10, since the result has to fit in
    // one digit; empty text sums to zero as well.
    EXPECT_EQ(modulo10(QStringLiteral("0000000000")), 0);
    EXPECT_EQ(modulo10(QString()), 0);
    // The bank code is passed with its own digit, yet just its first three digits may enter the
    // barcode. The length adds up as 3 bank + 1 currency + 1 check digit + 4 factor + 10 amount +
    // 25 free field = 44.
    const QString barra = codigoBarras(QStringLiteral("001-9"), QDate(2025, 2, 22), util::Dinheiro::centavos(123456), QString(25, QLatin1Char('0')));
    EXPECT_EQ(barra.size(), 44);
    EXPECT_EQ(barra.left(4), QStringLiteral("0019"));
    // Index 4 holds the overall check digit, so the slice starts at 5: factor 1000 followed by
    // 123456 cents in ten digits.
    EXPECT_EQ(barra.mid(5, 14), QStringLiteral("10000000123456"));
}

TEST(ApiCalculo, ItauNossoNumeroCampoLivreELinha)
{
    // Agency 1234, account 12345 with its digit 1, portfolio 109, sequence 123.
    EXPECT_EQ(dacItau(QStringLiteral("1234"), QStringLiteral("12345-1"), QStringLiteral("109"), QStringLiteral("00000123")), 2);
    const QString campo = campoLivreItau(QStringLiteral("1234"), QStringLiteral("109"), 123, QStringLiteral("12345-1"));
    // Reads as 109, 00000123, check digit 2, agency 1234, account 12345, account digit 1, then
    // 000, which makes 25 digits.
    EXPECT_EQ(campo, QStringLiteral("1090000012321234123451000"));
    const QString barra = codigoBarras(QStringLiteral("341"), QDate(2026, 3, 10), util::Dinheiro::centavos(15000), campo);
    // 10 March 2026 is 381 days after the restart at 1000, hence factor 1381. The fifth digit is
    // the modulo 11 check digit over the other 43: weights 2 to 9 from the right give 505, whose
    // remainder is 10, and 11 - 10 = 1.
    EXPECT_EQ(barra, QStringLiteral("34191138100000150001090000012321234123451000"));
    const QString linha = QStringLiteral("34191090080001232123841234510000113810000015000");
    // The line is the barcode's own: its third field carries the account digit 1 of the free field.
    EXPECT_EQ(linhaDigitavel(barra), linha);
    // The first two fields take 10 and 11 digits with their check digits, so the third starts at
    // 21; its ten data digits are the last ten of the barcode.
    EXPECT_EQ(linha.mid(21, 10), barra.mid(34, 10));
}

TEST(ApiCalculo, BmpEQiDigitoDoNossoNumeroECampoLivre)
{
    // The sequences are chosen to reach each form of the digit, a modulo 11 with weights 2 to 7
    // over portfolio plus eleven-digit sequence. The 9 of "09" contributes 63. Sequence 1 gives
    // 65, remainder 10, digit 1; 2 gives 67, remainder 1, and the resulting 10 is printed as P; 7
    // gives 77, remainder 0, and 11 is printed as 0.
    const struct { qint64 nn; const char *impresso; } casos[] = {
        {1, "00000000001-1"}, {2, "00000000002-P"}, {3, "00000000003-8"}, {7, "00000000007-0"}};
    for (const auto &c : casos)
        EXPECT_EQ(nossoNumeroBmp(QStringLiteral("09"), c.nn), QLatin1String(c.impresso)) << c.nn;
    // Layout: agency 1234, portfolio 09, sequence in eleven digits, account 12345 in seven, and a
    // closing 0. The digits after the hyphens are dropped.
    EXPECT_EQ(campoLivreBmp(QStringLiteral("1234-5"), QStringLiteral("09"), 123, QStringLiteral("12345-6")),
              QStringLiteral("1234090000000012300123450"));
    // An agency or account stored without "-" keeps its digits; a sequence too wide is refused.
    const struct { const char *agencia, *conta, *campo; } semTraco[] = {
        {"1234", "12345", "1234090000000012300123450"},
        {"1234", "12345-6", "1234090000000012300123450"},
        {"1234-5", "12345", "1234090000000012300123450"},
        {"0077", "9876543", "0077090000000012398765430"},
    };
    for (const auto &c : semTraco)
        EXPECT_EQ(campoLivreBmp(QLatin1String(c.agencia), QStringLiteral("09"), 123, QLatin1String(c.conta)),
                  QLatin1String(c.campo)) << c.agencia << " " << c.conta;
    // The sequence has twelve digits for an eleven-digit slot; cutting it would yield the number
    // of a different boleto, and keeping it would shift the fields behind it.
    EXPECT_THROW(campoLivreBmp(QStringLiteral("1234-5"), QStringLiteral("09"), 100000000000LL, QStringLiteral("1-2")),
                 std::runtime_error);
}

namespace {

// Shared sample for both banks' request bodies. It is returned by value, so a test can alter its
// copy without touching another. Several fields are deliberately too long or contain punctuation,
// so that cutting and cleaning show up in the expected bodies.
BoletoPix boletoExemplo()
{
    BoletoPix b;
    // Agency 1234, account 12345 padded to seven digits, and its digit 1.
    b.IdBeneficiario = QStringLiteral("123400123451");
    b.CdCarteira = QStringLiteral("109");
    b.ValorNominal = util::Dinheiro::centavos(15000);
    b.CdEspecie = QStringLiteral("01");
    b.Nome = QString(60, QLatin1Char('A'));
    b.TipoPessoa = QStringLiteral("F");
    b.CpfCnpj = QStringLiteral("52998224725");
    b.Endereco = QStringLiteral("Rua A/B, 10");
    b.Numero = QStringLiteral("12-A");
    b.Bairro = QStringLiteral("Centro Histórico da Cidade");
    b.Cidade = QStringLiteral("Juazeiro do Norte");
    b.UF = QStringLiteral("SP");
    b.CEP = QStringLiteral("63030430");
    b.NossoNumero = QStringLiteral("00000123");
    b.DataVencimento = QDate(2026, 8, 31);
    b.IdBoleto = QStringLiteral("77");
    b.IdFatura = QStringLiteral("123");
    b.SeuNumero = QStringLiteral("123");
    b.Linha1 = QStringLiteral("Linha um");
    b.Linha2 = QStringLiteral("Linha dois");
    b.CdChavePIX = QStringLiteral("chave@pix");
    return b;
}

} // namespace

TEST(ApiCorpos, BoletoItauMembroAMembro)
{
    // Compared as raw bytes because member order matters and the "mensagem" key occurs twice in
    // one object, which a parsed QJsonObject could not hold. The sample shows its edges here: the
    // name is cut from 60 to 50 characters, the district to 15, and the sequence "123" is padded
    // to ten digits. Street and number are cleaned separately and then joined, so the comma
    // between them survives while the one inside the street becomes a space.
    const QByteArray esperado =
        "{\"etapa_processo_boleto\":\"efetivacao\",\"beneficiario\":{\"id_beneficiario\":\"123400123451\"},"
        "\"dado_boleto\":{\"tipo_boleto\":\"a vista\",\"codigo_carteira\":\"109\",\"valor_total_titulo\":\"000015000\","
        "\"codigo_especie\":\"01\",\"data_emissao\":\"2026-12-14\","
        "\"pagador\":{\"pessoa\":{\"nome_pessoa\":\"" + QByteArray(50, 'A') + "\",\"tipo_pessoa\":{"
        "\"codigo_tipo_pessoa\":\"F\",\"numero_cadastro_pessoa_fisica\":\"52998224725\"}},"
        "\"endereco\":{\"nome_logradouro\":\"Rua A B  10, 12 A\",\"nome_bairro\":\"Centro Históric\","
        "\"nome_cidade\":\"Juazeiro do Norte\",\"sigla_UF\":\"SP\",\"numero_CEP\":\"63030430\"}},"
        "\"dados_individuais_boleto\":[{\"numero_nosso_numero\":\"00000123\",\"data_vencimento\":\"2026-08-31\","
        "\"texto_uso_beneficiario\":\"77\",\"valor_titulo\":\"000015000\",\"texto_seu_numero\":\"0000000123\","
        "\"data_limite_pagamento\":\"2027-02-28\"}],"
        "\"lista_mensagem_cobranca\":[{\"mensagem\":\"Linha um\",\"mensagem\":\"Linha dois\"}]},"
        "\"dados_qrcode\":{\"chave\":\"chave@pix\"}}\n";
    BoletoPix b = boletoExemplo();
    // Guarantor output is enabled here too, yet kind 01 produces no such block in the expected
    // body.
    EXPECT_EQ(corpoBoletoItau(b, QDate(2026, 12, 14), true), esperado);

    // A legal person, the state always the address's own; kind 33 names the payer as guarantor.
    b.TipoPessoa = QStringLiteral("J");
    b.CEP = QStringLiteral("01310100");
    b.CdEspecie = QStringLiteral("33");
    // The simulation flag changes the stage text from "efetivacao" to "simulacao".
    b.flSimulacao = true;
    const QJsonObject o = QJsonDocument::fromJson(corpoBoletoItau(b, QDate(2026, 12, 14), true)).object();
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("etapa_processo_boleto")), QStringLiteral("simulacao"));
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("dado_boleto.pagador.endereco.sigla_UF")), QStringLiteral("SP"));
    // The person type selects the key the document number is written under; the number itself
    // passes through unchanged, even with the eleven digits of the sample.
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("dado_boleto.pagador.pessoa.tipo_pessoa.numero_cadastro_nacional_pessoa_juridica")),
              QStringLiteral("52998224725"));
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("dado_boleto.sacador_avalista.pessoa.nome_pessoa")), QString(50, QLatin1Char('A')));
    // The last argument can suppress the guarantor even for kind 33, which otherwise writes it.
    const QByteArray semSacador = corpoBoletoItau(b, QDate(2026, 12, 14), false);
    EXPECT_FALSE(semSacador.contains("sacador_avalista"));
    const QByteArray comSacador = corpoBoletoItau(b, QDate(2026, 12, 14), true);
    // Order is checked on the bytes, since QJsonObject sorts its keys and would lose it.
    EXPECT_LT(comSacador.indexOf("\"pagador\""), comSacador.indexOf("\"sacador_avalista\""));
    EXPECT_LT(comSacador.indexOf("\"sacador_avalista\""), comSacador.indexOf("\"dados_individuais_boleto\""));
}

TEST(ApiCorpos, BoletoBVECancelamento)
{
    BoletoPix b = boletoExemplo();
    b.CdEmpresa = QStringLiteral("987654");
    b.CpfCnpjEmissor = QStringLiteral("11222333000181");
    // Ten digits with leading zeros, "0000000042"; the body must quote it, or the zeros could not
    // be kept.
    b.NossoNumero = zeros(42, 10);
    b.Nome = QString(70, QLatin1Char('N'));
    b.Endereco = QString(80, QLatin1Char('R'));
    b.CEP = QStringLiteral("63030430");
    b.UF = QStringLiteral("SP");
    b.NomeSacadorAvalista = QStringLiteral("Maria Avalista");
    const QByteArray corpo = corpoBoletoBV(b, QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)));
    // Prefix checks on the bytes pin the member order and the unquoted agreement number; the whole
    // body is printed when they fail.
    EXPECT_TRUE(corpo.startsWith("{\"numeroConvenio\":987654,\"identificadorNossoNumero\":\"0000000042\","
                                 "\"beneficiarioOriginal\":{\"tipo\":\"J\",\"numeroDocumento\":\"11222333000181\"},"
                                 "\"pagador\":{\"indicadorManutencao\":\"1\",\"numeroInscricao\":\"52998224725\","))
        << corpo.constData();
    const QJsonObject o = QJsonDocument::fromJson(corpo).object();
    // Name and street were set to 70 and 80 characters, so these sizes prove the cuts at 50 and
    // 60.
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("pagador.nome")).size(), 50);
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("pagador.logradouro")).size(), 60);
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("pagador.estado")), QStringLiteral("SP"));
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("pagador.cep")), QStringLiteral("63030430"));
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("sacadorAvalista.nome")), QStringLiteral("Maria Avalista"));
    // The due date is sent as midnight of that day, and the amount keeps its two decimals as an
    // unquoted number; a parsed check could not tell 150.00 from 150.
    EXPECT_TRUE(corpo.contains("\"titulo\":{\"bolepix\":\"S\",\"especie\":\"01\",\"seuNumero\":\"123\","
                               "\"dataVencimento\":\"2026-08-31T00:00:00\",\"valor\":150.00,\"tipoProtesto\":2,"
                               "\"quantidadeDiasProtesto\":0,\"valorAbatimento\":0,"
                               "\"multa\":{\"instrucao\":0,\"data\":\"2026-08-31T00:00:00\",\"Valor\":{\"valor\":0}},"))
        << corpo.constData();
    // The issue date keeps the time passed in, unlike the due date, and the body ends with a
    // newline.
    EXPECT_TRUE(corpo.contains("\"dataEmissao\":\"2026-12-14T09:30:05\",\"determinacaoAceite\":\"N\","
                               "\"quantidadePagamentoParcial\":0,\"tipoBaixaAutomatica\":1,"
                               "\"prazoDiasBaixaAutomatica\":180,\"recebeValorDivergente\":3,\"tipoEmissao\":1}}\n"));

    // Spaces around the agreement number are trimmed before the digit check, so a padded value is
    // still accepted.
    EXPECT_EQ(corpoCancelamentoBV(QStringLiteral(" 987654 "), QStringLiteral("0000000042")),
              QByteArray("{\"numeroConvenio\":987654,\"identificadorNossoNumero\":\"0000000042\","
                         "\"instrucao\":{\"codInstrucao\":2}}\n"));
    // The agreement number is written unquoted: anything but digits is refused rather than sent.
    b.CdEmpresa = QStringLiteral("1,\"x\":2");
    // Unchecked, this value would close the number and add a member of its own to the request.
    EXPECT_THROW(corpoBoletoBV(b, QDateTime::currentDateTime()), std::invalid_argument);
    // An empty agreement number is refused too, as it would leave the member without a value and
    // the JSON invalid.
    EXPECT_THROW(corpoCancelamentoBV(QString(), QStringLiteral("1")), std::invalid_argument);
}

TEST(ApiCorpos, LeituraPorCaminho)
{
    const QJsonObject o = QJsonDocument::fromJson(
        R"({"data":{"lista":[{"a":"x"},{"a":null,"n":12}],"b":true}})").object();
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.lista[0].a")), QStringLiteral("x"));
    // A JSON null counts as absent and yields the caller's default.
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.lista[1].a"), QStringLiteral("-")), QStringLiteral("-"));
    // Numbers and booleans are returned as text, so callers can read any of these scalars the same
    // way.
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.lista[1].n")), QStringLiteral("12"));
    // An index past the end, like the missing intermediate member below, gives an empty string
    // instead of an error.
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.lista[2].a")), QString());
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.b")), QStringLiteral("true"));
    EXPECT_EQ(textoPorCaminho(o, QStringLiteral("data.nada.x")), QString());
}

TEST(ApiItau, QuedaParaRemessaQuandoNaoRegistrado)
{
    // A registered boleto is marked PX with file id 1; a failed one falls back to movement 01 with
    // a null id, which is distinct from an id of 0.
    const MovimentoFila ok = movimentoAposRegistro(true);
    EXPECT_EQ(ok.cdMovimento, QStringLiteral("PX"));
    EXPECT_EQ(ok.idArquivoRemessa, QVariant(1));
    const MovimentoFila falhou = movimentoAposRegistro(false);
    EXPECT_EQ(falhou.cdMovimento, QStringLiteral("01"));
    EXPECT_TRUE(falhou.idArquivoRemessa.isNull());

    // Checks how stored data is turned into the boleto's fields: the account is padded to seven
    // digits, the kind to two, the sequence to eight. The invoice id stays "4711" here; widening
    // it to ten digits is left to the request body.
    DadosBoletoItau d;
    d.agencia = QStringLiteral("1234");
    d.conta = QStringLiteral("12345-1");
    d.nnEspecieDoc = 1;
    d.nossoNumero = 123;
    d.idFatura = 4711;
    d.pessoaFisica = false;
    d.cep = QStringLiteral("00000000");
    const BoletoPix b = boletoPixItau(d);
    EXPECT_EQ(b.IdBeneficiario, QStringLiteral("123400123451"));
    EXPECT_EQ(b.CdEspecie, QStringLiteral("01"));
    EXPECT_EQ(b.NossoNumero, QStringLiteral("00000123"));
    EXPECT_EQ(b.SeuNumero, QStringLiteral("4711"));
    EXPECT_EQ(b.TipoPessoa, QStringLiteral("J"));
    EXPECT_EQ(b.CEP, QString()) << "no postal code is made up";
}

TEST(ApiSantander, EnderecoDoRegistro)
{
    // The fields hold a comma, a slash, a hyphen and accents on purpose: the request is one
    // comma-separated path, so a comma left in the data would shift the fields after it.
    DadosPixSantander d;
    d.convenio = QStringLiteral("1234567");
    d.pessoaFisica = true;
    d.cpfCnpj = QStringLiteral("52998224725");
    d.nome = QStringLiteral("João da Silva");
    d.endereco = QStringLiteral("Rua Um, Dois");
    d.numero = QStringLiteral("10/B");
    d.bairro = QStringLiteral("Vila-Nova");
    d.cidade = QStringLiteral("Crato");
    d.uf = QStringLiteral("CE");
    d.cep = QStringLiteral("63030430");
    d.nossoNumeroImpresso = QStringLiteral("00001235");
    d.nnDocumento = QStringLiteral("0000004711");
    d.vencimento = QDate(2027, 1, 10);
    d.emissao = QDate(2026, 12, 14);
    d.valor = util::Dinheiro::centavos(15000);
    d.tipoChavePix = 3;
    d.chavePix = QStringLiteral("pix@grupo.exemplo");
    d.mensagemPix = QStringLiteral("Pague #já? 100%");
    // The base address carries outer spaces and a final slash; the result must have neither the
    // spaces nor a doubled slash.
    const QString url = enderecoRegistroSantander(QStringLiteral(" https://cobranca.exemplo/registra/ "), boletoSantander(d));
    // Text is cleaned first and percent-encoded afterwards. "Rua Um, Dois" and "10/B" become "Rua
    // Um  Dois 10 B", and each space is then %20. In the message the # and % survive as %23 and
    // %25 while ? becomes a space. Dates are day, month, year without separators, and the amount
    // is in cents.
    EXPECT_EQ(url, QStringLiteral("https://cobranca.exemplo/registra/0033,1234567,01,52998224725,Joao%20da%20Silva,"
                                  "Rua%20Um%20%20Dois%2010%20B,Vila%20Nova,Crato,CE,63030430,00001235,0000004711,"
                                  "10012027,14122026,04,15000,00,3,pix%40grupo.exemplo,Pague%20%23ja%20%20100%25"));
}

TEST(ApiItau, PassoOnlineNuncaDeixaPXPelaMetade)
{
    // Each case: what the call does, whether recording the answer fails; the row must end back in the queue
    // unless the bank registered it and the answer was recorded.
    const struct {
        const char *caso;
        int chamada;   // 0 registered, 1 refused, 2 throws
        bool gravaFalha;
        // Expected outcome: when the bank accepts but recording fails, the result must still say
        // not registered and the undo must run.
        bool registrado, desfeito;
        const char *erro;
    } casos[] = {
        {"registered", 0, false, true, false, ""},
        {"refused", 1, false, false, true, "Erro: 400 - x"},
        {"no answer", 2, false, false, true, "sem resposta"},
        {"answer not recorded", 0, true, false, true, "gravação falhou"},
    };
    for (const auto &c : casos) {
        bool gravado = false, desfeito = false;
        // The three callables are the bank call, the recording of its answer and the undo. The
        // flags they set show which of them ran to the end.
        const RespostaRegistro r = concluiRegistroOnline(
            [&] {
                // An exception from the call must not escape; its text is expected back in the
                // result's error.
                if (c.chamada == 2)
                    throw std::runtime_error("sem resposta");
                RespostaRegistro x;
                x.registrado = c.chamada == 0;
                if (!x.registrado)
                    x.erro = QStringLiteral("Erro: 400 - x");
                return x;
            },
            [&](const RespostaRegistro &) {
                // Throws before the flag is set, so a failed recording leaves gravado false.
                if (c.gravaFalha)
                    throw std::runtime_error("gravação falhou");
                gravado = true;
            },
            [&] { desfeito = true; });
        EXPECT_EQ(r.registrado, c.registrado) << c.caso;
        EXPECT_EQ(desfeito, c.desfeito) << c.caso;
        // In the refused case the recording callable would succeed if run, so a false flag proves
        // that it is skipped for refusals.
        EXPECT_EQ(gravado, c.registrado) << c.caso;
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.caso;
    }
}
