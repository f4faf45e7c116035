// The counter line's branch boletos: the Itaú computation, the generation's rules on the server, the four
// CNAB 400 files, the release rule, the manual settlement, the parameters and the reports' queries.
#include "tests/counterline/FixtureBoletosOndrela.h"

#include "banking/regras/RegrasBoleto.h"
#include "booklets/arquivos/CamposDeArquivo.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "counterline/boletos/ArquivosOndrela.h"
#include "counterline/boletos/BoletoOndrela.h"
#include "counterline/boletos/ParametrosOndrela.h"
#include "counterline/boletos/RelatoriosOndrela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ondrela;
using testsupport::FixtureBoletosOndrela;

namespace {

// Opened without text mode, so the CR of each line ending survives and can be checked. A missing
// file reads as empty, which the line counts in the tests then reject.
QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 400-character line with `campos` (position from 1, text) laid over blanks.
QString linha(char tipo, const QList<QPair<int, QString>> &campos)
{
    // Positions follow the bank layouts and start at 1: a text given at 71 with 11 characters
    // fills columns 71 to 81, indexes 70 to 80. Replacing as many blanks as the text has
    // characters keeps the line at 400; a text running past the last column would lengthen it.
    QString l(400, QLatin1Char(' '));
    l[0] = QLatin1Char(tipo);
    for (const auto &c : campos)
        l.replace(c.first - 1, c.second.size(), c.second);
    return l;
}

// Latin-1 keeps one byte per character, so columns and bytes agree. The function returns void
// because ASSERT_TRUE needs it, and a failure there leaves only this helper, not the calling test.
void gravaRetorno(const QString &caminho, const QStringList &linhas)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

} // namespace

// ---------------------------------------------------------------- the Itaú computation

TEST(CalculoItauOndrela, BoletoDoExemploEFator)
{
    const CalculoItau b = CalculaBoletoItau(QStringLiteral("0057"), QStringLiteral("12345-7"), QStringLiteral("109"), 42,
                                            QDate(2025, 3, 15), util::Dinheiro::centavos(15000));
    // The 25 digits are the portfolio 109, the number 00000042, its check digit 0, agency 0057,
    // account 12345 with digit 7, and 000.
    EXPECT_EQ(b.campoLivre, QStringLiteral("1090000004200057123457000"));
    // Read from the left: bank 341, currency 9, general check digit 1, due factor 1021, value
    // 0000015000 in cents, then the free field. 3 + 1 + 1 + 4 + 10 + 25 gives the 44 digits.
    EXPECT_EQ(b.cdCodBarras, QStringLiteral("34191102100000150001090000004200057123457000"));
    // The typed line carries the same data in another order: the free field is split over the
    // first three groups, each closed by its own check digit (8, 1 and 1), then come the general
    // digit and the factor with the value.
    EXPECT_EQ(b.dsLinhaDigitavel, QStringLiteral("34191.09008 00004.200051 71234.570001 1 10210000015000"));
    EXPECT_EQ(b.dsNossoNumero, QStringLiteral("109/00000042-0"));
    EXPECT_EQ(b.nnNossoNumero, QStringLiteral("42"));
    EXPECT_EQ(b.dsAgenciaCodCedente, QStringLiteral("0057/12345-7"));
    // The factor counts days from 1000 on 22/02/2025. 15/03/2025 is 21 days later, which gives the
    // 1021 in the barcode above.
    EXPECT_EQ(banking::FatorVencimento(QDate(2025, 2, 22)), QStringLiteral("1000"));
    // The second argument is how many boletos already exist that day, so 0 yields suffix 01 and 1
    // yields 02.
    EXPECT_EQ(NumeroDocumentoOndrela(QDate(2025, 3, 15), 0), QStringLiteral("2025031501"));
    EXPECT_EQ(NumeroDocumentoOndrela(QDate(2025, 3, 15), 1), QStringLiteral("2025031502"));
}

TEST(CalculoItauOndrela, ContaComDigitoErradoOuForaDoFormatoRecusada)
{
    // Three different defects: a wrong check digit, an account with four digits, and one without
    // the digit part. For agency 0057 and account 12345 the modulo 10 sum is 1+4+6+2+2+7+1 = 23,
    // so only 7 completes it to 30.
    for (const char *conta : {"12345-6", "1234-7", "12345"}) {
        try {
            CalculaBoletoItau(QStringLiteral("0057"), QString::fromLatin1(conta), QStringLiteral("109"), 42,
                              QDate(2025, 3, 15), util::Dinheiro::centavos(15000));
            ADD_FAILURE() << conta << " accepted";
        } catch (const banking::ErroBoleto &e) {
            // The message has to carry the parameter's full key, since that is what tells the user
            // which setting to correct.
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("TAVORONEGOCIO ITAU - Conta do Cedente"))) << e.what();
        }
    }
    // 100000000 has nine digits and the free field reserves eight for the number, so it must be
    // refused and not cut.
    EXPECT_THROW(CalculaBoletoItau(QStringLiteral("0057"), QStringLiteral("12345-7"), QStringLiteral("109"), 100000000,
                                   QDate(2025, 3, 15), util::Dinheiro::centavos(15000)),
                 banking::ErroBoleto);
}

// ---------------------------------------------------------------- parameters

TEST(ParametrosOndrelaRegras, EspeciesEHoras)
{
    EXPECT_EQ(SiglaDaEspecie(QStringLiteral("REC - Recibo")), QStringLiteral("REC"));
    EXPECT_EQ(SiglaDaEspecie(QStringLiteral("DM - Duplicata Mercantil")), QStringLiteral("DM"));
    // The result is an index into EspeciesItau(), where REC with code 5 is entry 3. Without text
    // or code the answer is -1, no selection.
    EXPECT_EQ(EspecieCarregada(EspeciesItau(), QStringLiteral("REC"), 5), 3);
    EXPECT_EQ(EspecieCarregada(EspeciesItau(), QStringLiteral("DM"), 99), 7);   // the code overrides
    EXPECT_EQ(EspecieCarregada(EspeciesItau(), QString(), 0), -1);
    // Blanks around the abbreviation are ignored, and an unknown or empty one falls back to 01
    // instead of failing. The remittance test relies on that fallback for species XX.
    const struct { const char *sigla, *codigo; } bradesco[] = {
        {"DM", "01"}, {"REC", "05"}, {" LC ", "10"}, {"OU", "99"}, {"XX", "01"}, {"", "01"}};
    for (const auto &c : bradesco)
        EXPECT_EQ(CodigoEspecieBradesco(QString::fromLatin1(c.sigla)), QString::fromLatin1(c.codigo)) << c.sigla;
    // A time mask left blank still holds its colon. It has to count as no time and be stored as
    // null, otherwise clearing the field would save a text that is no hour.
    EXPECT_TRUE(HoraParaGravar(QStringLiteral("  :  ")).isNull());
    EXPECT_EQ(HoraParaGravar(QStringLiteral("16:00")).toString(), QStringLiteral("16:00"));
    EXPECT_TRUE(HoraValidaOuVazia(QStringLiteral("  :  ")));
    EXPECT_FALSE(HoraValidaOuVazia(QStringLiteral("25:00")));
}

TEST_F(FixtureBoletosOndrela, ParametrosGravadosPeloEscritorDaLinha)
{
    const QString especie = EspeciesItau()[3].texto;   // "REC - Recibo"
    // A species is kept in two rows, the abbreviation as text and the code as a number. Both must
    // be written together, because EspecieCarregada lets the code win when they disagree.
    GravaParametro(QStringLiteral("TAVORONEGOCIO ITAU - Espécie Doc."), QString(), QVariant(), SiglaDaEspecie(especie), tpString);
    GravaParametro(QStringLiteral("TAVORONEGOCIO ITAU - Num. Espécie Doc."), QString(), QVariant(), EspeciesItau()[3].codigo, tpFloat);
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'TAVORONEGOCIO ITAU - Espécie Doc.'"), QStringLiteral("REC"));
    EXPECT_EQ(conta("select vlReal from cntParametro where nmParametro = 'TAVORONEGOCIO ITAU - Num. Espécie Doc.'"), 5);
    // The fixture already had this row, so a count of 1 shows that the writer updates by name and
    // adds no duplicate.
    EXPECT_EQ(conta("select count(*) from cntParametro where nmParametro = 'TAVORONEGOCIO ITAU - Espécie Doc.'"), 1);

    GravaParametro(kBloqueioHora, QString(), QVariant(), HoraParaGravar(QStringLiteral("16:00")), tpString);
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'ONDRELA - Bloqueio Geracao por Hora'"), QStringLiteral("16:00"));
    GravaParametro(kBloqueioHora, QString(), QVariant(), HoraParaGravar(QStringLiteral("  :  ")), tpString);
    // The coalesce is what proves the null: texto() would return the same empty string for a null
    // and for an empty value.
    EXPECT_EQ(texto("select coalesce(vlTexto, 'nulo') from cntParametro where nmParametro = 'ONDRELA - Bloqueio Geracao por Hora'"),
              QStringLiteral("nulo"));

    // A branch's limit twice: one row; a blocked date: its own row, removed by its date.
    SalvaParametro(kLimiteFilial, QString(), QStringLiteral("5"), QVariant(), 1, QDateTime(QDate(2030, 1, 1), QTime()), false, QVariant());
    // The same branch again, this time with no expiry: the value 5 becomes 7 and the date of 2030
    // is cleared. That leaves branch 1 without expiry and branch 2 with one, the difference the
    // next calls depend on.
    SalvaParametro(kLimiteFilial, QString(), QStringLiteral("7"), QVariant(), 1, QVariant(), false, QVariant());
    SalvaParametro(kLimiteFilial, QString(), QStringLiteral("3"), QVariant(), 2, QDateTime(QDate(2030, 1, 1), QTime()), false, QVariant());
    EXPECT_EQ(conta("select count(*) from cntParametro where nmParametro = 'Ondrela - qtDiasLancamentoRetroativo'"), 2);
    // With false, the row of branch 2 keeps its 3 because it has an expiry date, and the return
    // value is the number of rows changed.
    EXPECT_EQ(AlteraLimiteDasFiliais(false, 9), 1);   // only the branch without expiry
    EXPECT_EQ(texto("select string_agg(vlInteger || '=' || vlTexto, ',' order by vlInteger) from cntParametro"
                    " where nmParametro = 'Ondrela - qtDiasLancamentoRetroativo'"), QStringLiteral("1=9,2=3"));
    // With true both rows take the new limit and lose their expiry. The query below appends vlData
    // to each value, so a date left behind would show after the 4.
    EXPECT_EQ(AlteraLimiteDasFiliais(true, 4), 2);
    EXPECT_EQ(texto("select string_agg(vlInteger || '=' || vlTexto || coalesce(vlData::text, ''), ',' order by vlInteger)"
                    " from cntParametro where nmParametro = 'Ondrela - qtDiasLancamentoRetroativo'"), QStringLiteral("1=4,2=4"));
    SalvaParametro(kBloqueioData, QStringLiteral("25/12/2025"), QStringLiteral("NATAL"), QVariant(), QVariant(),
                   QDateTime(QDate(2025, 12, 25), QTime()), false, QVariant());
    ExcluiDataBloqueada(QDate(2025, 12, 25));
    EXPECT_EQ(conta("select count(*) from cntParametro where nmParametro = 'ONDRELA - Bloqueio Geracao por Data Especifica'"), 0);

    // What the server refuses whatever the client: a key of another screen, bad values, a user without the code.
    const struct { const char *nome, *ds, *texto; double real; const char *motivo; } recusas[] = {
        {"cardBoletoItau_nnNossoNumero", nullptr, "1", 0, "Parâmetro desconhecido"},
        {"ONDRELA - Valor Minimo para gerar boleto", nullptr, nullptr, -1, "O valor mínimo não pode ser menor que zero."},
        {"ONDRELA - Bloqueio Geracao por Hora", nullptr, "25:00", 0, "O horário digitado é inválido!"},
        {"ONDRELA - Bloqueio Geracao por Data Especifica", "31/02/2025", "X", 0, "A data digitada é inválida!"},
    };
    // Each row breaks one rule, and a null pointer in the table becomes a null argument. Only the
    // start of the message is compared, which allows the server to add details after it.
    for (const auto &r : recusas)
        EXPECT_TRUE(recusa([&] {
                        SalvaParametro(QString::fromUtf8(r.nome), r.ds ? QString::fromLatin1(r.ds) : QString(),
                                       r.texto ? QVariant(QString::fromLatin1(r.texto)) : QVariant(), r.real, QVariant(),
                                       QVariant(), false, QVariant());
                    }).startsWith(QString::fromUtf8(r.motivo))) << r.nome;
    // This login replaces the main session, so what follows runs as 9102. Its single code,
    // 106040051, is one of the line's codes but does not give the right to save parameters.
    entraNasFiliais(9102, QStringLiteral("semcodigo"), {106040051});
    EXPECT_FALSE(recusa([] { SalvaParametro(kValorMinimo, QString(), QVariant(), 10.0, QVariant(), QVariant(), false, QVariant()); })
                     .isEmpty());
}

// ---------------------------------------------------------------- generation

TEST_F(FixtureBoletosOndrela, BloqueiosDaGeracaoNoServidor)
{
    // None of these four rows is in the fixture, so the other generation tests run without a
    // blocked hour, day or date and without a minimum value.
    sql(QString::fromUtf8("insert into cntParametro (nmParametro, vlTexto, vlReal, vlBoolean, dsParametro, vlData) values"
                          " ('ONDRELA - Bloqueio Geracao por Hora', '16:00', null, null, null, null),"
                          " ('ONDRELA - Valor Minimo para gerar boleto', null, 150, null, null, null),"
                          " ('ONDRELA - Bloqueio Geracao Domingo', null, null, true, null, null),"
                          " ('ONDRELA - Bloqueio Geracao por Data Especifica', 'FERIADO', null, null, '18/03/2025', '2025-03-18')"));
    // 17/03/2025 is a Monday, the 16th a Sunday and the 18th the blocked date, so each refused
    // case trips a single rule. The hour is compared by the minute: 16:00:59 still passes and
    // 16:01:00 does not. The value passes when equal to 150.00 and fails one cent below.
    const struct { const char *momento, *valor, *motivo; } casos[] = {
        {"2025-03-17 16:00:59", "150.00", ""},   // the same minute and the minimum exactly pass
        {"2025-03-17 16:01:00", "150.00", "O lançamento de boletos está bloqueado a partir de 16:00"},
        {"2025-03-16 10:00:00", "150.00", "O Lançamento de Boletos está Bloqueado para este dia da semana."},
        {"2025-03-18 10:00:00", "150.00", "O lançamento de boletos está bloqueado para esta data."},
        {"2025-03-17 10:00:00", "149.99", "INFORMAÇÃO: Ainda não foi atingido o valoro mínimo para a geração do boleto."},
    };
    // The moment is an argument of the function, so the result does not depend on the day the test
    // runs. A null reason means that generation is allowed and is compared here as empty text.
    for (const auto &c : casos)
        EXPECT_EQ(ownerValue(QStringLiteral("select coalesce(fnMotivoBloqueioBoletoOndrela(cast(:m as timestamp), cast(:v as numeric)), '')"),
                             {{QStringLiteral("m"), QString::fromLatin1(c.momento)}, {QStringLiteral("v"), QString::fromLatin1(c.valor)}})
                      .toString(),
                  QString::fromUtf8(c.motivo)) << c.momento;
}

// Follows one generation from the totals shown to the user down to the rows it leaves: the boleto,
// the counter, the top-ups tied to it and the entry awaiting remittance. Then a second one on the
// same day checks that both numberings advance.
TEST_F(FixtureBoletosOndrela, GeraBoletoDasRecargasAbertas)
{
    const RecargasAbertas r = LeRecargasAbertas(1, {1, 2});
    // 100,00 and 50,00 from branches 1 and 2; the 30,00 of branch 3 was not asked for. These
    // totals go back into the generation, which compares them with what is open at that moment.
    EXPECT_EQ(r.quantidade, 2);
    EXPECT_EQ(r.valor.emCentavos(), 15000);
    const ResultadoGeracao g = GeraBoletoOndrela(1, {1, 2}, r);
    ASSERT_TRUE(g.gerado()) << g.mensagem.toStdString();
    const QString hoje = texto("select to_char(current_date, 'YYYYMMDD')");
    // The number 42 is the stored counter 41 plus one, and its check digit 0 agrees with the
    // computation test. The payer data come from branch 1, while N and 5 come from the bank
    // parameters.
    EXPECT_EQ(texto(QStringLiteral("select nnNossoNumero || '|' || dsNossoNumero || '|' || nnDocumento || '|' || vlDocumento || '|'"
                                   " || idFilialEmite || '|' || cdCPFSacado || '|' || nmSacado || '|' || cdAceite || '|' || nnEspecieDoc"
                                   " from cardBoletoItau where idBoleto = %1").arg(g.idBoleto)),
              QStringLiteral("42|109/00000042-0|%1|150.00|1|11222333000181|AGENCIA CENTRO|N|5").arg(hoje + QStringLiteral("01")));
    // The counter holds the last number used, not the next one free.
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'cardBoletoItau_nnNossoNumero'"), QStringLiteral("42"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cardLancamento where idBoleto = %1").arg(g.idBoleto)), 2);
    // The dash means that idArquivoRemessa is null: the entry exists but no file has taken it yet.
    EXPECT_EQ(texto(QStringLiteral("select cdMovimento || coalesce(idArquivoRemessa::text, '-') from cardBoletoArquivoRemessaItau"
                                   " where idBoleto = %1").arg(g.idBoleto)), QStringLiteral("01-"));
    // The barcode and line are the barcode's own.
    EXPECT_EQ(texto(QStringLiteral("select substr(cdCodBarras, 20) from cardBoletoItau where idBoleto = %1").arg(g.idBoleto)),
              QStringLiteral("1090000004200057123457000"));
    // A top-up tied to a boleto stops being open, which is what keeps it from being billed twice.
    EXPECT_EQ(LeRecargasAbertas(1, {1, 2}).quantidade, 0);

    // A second boleto of the branch that day: the next number and "...02"; the stale totals are refused.
    EXPECT_FALSE(GeraBoletoOndrela(1, {1, 2}, r).gerado());
    sql("insert into cardLancamento (dtLancamento, vlLancamento, idFilialLancamento, nmOperadora) values (localtimestamp, 20.00, 1, 'OI')");
    // The totals are read again after the new top-up. The number that follows is 43, so the
    // refused attempt just before consumed none.
    const ResultadoGeracao g2 = GeraBoletoOndrela(1, {1}, LeRecargasAbertas(1, {1}));
    ASSERT_TRUE(g2.gerado()) << g2.mensagem.toStdString();
    EXPECT_EQ(texto(QStringLiteral("select nnNossoNumero || '|' || nnDocumento from cardBoletoItau where idBoleto = %1").arg(g2.idBoleto)),
              QStringLiteral("43|%1").arg(hoje + QStringLiteral("02")));
}

// Covers refusals that must leave nothing behind: no number used, no top-up tied, no boleto
// written. The causes are a payer without CNPJ, a wrong account digit and a branch outside the
// user's scope.
TEST_F(FixtureBoletosOndrela, GeracaoRecusadaSemCnpjOuComContaErrada)
{
    // Branch 2 alone: no CNPJ of 14 characters.
    const ResultadoGeracao semCnpj = GeraBoletoOndrela(1, {2}, LeRecargasAbertas(1, {2}));
    EXPECT_TRUE(semCnpj.mensagem.startsWith(QStringLiteral("ERRO: O CNPJ cadastrado para a Filial é inválido."))) << semCnpj.mensagem.toStdString();
    sql("update cntParametro set vlTexto = '12345-6' where nmParametro = 'TAVORONEGOCIO ITAU - Conta do Cedente'");
    // This local hides the fixture's conta(), which is why the calls below go through this->conta.
    const ResultadoGeracao conta = GeraBoletoOndrela(1, {1, 2}, LeRecargasAbertas(1, {1, 2}));
    EXPECT_TRUE(conta.mensagem.contains(QStringLiteral("TAVORONEGOCIO ITAU - Conta do Cedente"))) << conta.mensagem.toStdString();
    // Still 41 after two failed generations: a refusal must not leave a gap in the numbering.
    EXPECT_EQ(texto("select vlTexto from cntParametro where nmParametro = 'cardBoletoItau_nnNossoNumero'"), QStringLiteral("41"));
    EXPECT_EQ(this->conta("select count(*) from cardLancamento where idBoleto is not null"), 0);

    // The server: a launch of a branch out of the user's scope is not billed, whatever the client sends.
    sql("update cntParametro set vlTexto = '12345-7' where nmParametro = 'TAVORONEGOCIO ITAU - Conta do Cedente'");
    const RecargasAbertas deOutra = LeRecargasAbertas(2, {3});
    // The read does return the top-up of branch 3, so the refusal that follows comes from the
    // generation itself. Branch 3 has a valid CNPJ and a client_id, which rules out the payer as
    // the cause.
    ASSERT_EQ(deOutra.quantidade, 1);
    EXPECT_FALSE(GeraBoletoOndrela(2, {3}, deOutra).gerado());
    EXPECT_EQ(this->conta("select count(*) from cardBoletoItau"), 0);
}

// The payer is one branch: the first chosen (by name) with a provider identity and a valid CNPJ; its name
// and CNPJ go together.
TEST_F(FixtureBoletosOndrela, PagadorEUmaSoFilial)
{
    // The CNPJ of branch 1 now ends in 82 where the right digits are 81, so the first branch by
    // name must be skipped. Branch 2 gets a valid CNPJ and an identity through cdOrigemRT with
    // client_id still null, so either column is enough.
    sql("update tbgFilial set cdCNPJ = '11222333000182' where idFilial = 1;"
        "update tbgFilial set cdCNPJ = '11444777000161', cdOrigemRT = 'ORIGEM-2' where idFilial = 2;");
    const ResultadoGeracao g = GeraBoletoOndrela(1, {1, 2}, LeRecargasAbertas(1, {1, 2}));
    ASSERT_TRUE(g.gerado()) << g.mensagem.toStdString();
    EXPECT_EQ(texto(QStringLiteral("select idFilialEmite || '|' || nmSacado || '|' || cdCPFSacado from cardBoletoItau"
                                   " where idBoleto = %1").arg(g.idBoleto)),
              QStringLiteral("2|BAIRRO NORTE|11444777000161"));
}

// Two sessions take a number at the same time. The first keeps the counter row locked until its
// commit, so the second can neither repeat 42 nor skip ahead of a number that might still be
// rolled back.
TEST_F(FixtureBoletosOndrela, ContadorTravadoAteOCommit)
{
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(dm->ADOConnection1.params());
    // Passing the connection logs the second user in there only; the main session remains that of
    // 9101.
    entraNasFiliais(9103, QStringLiteral("segundo"), codigos(), &outra);
    db::Connection &minha = *db::mainConnection();
    // The explicit transaction keeps the lock alive after the call returns. Without it the counter
    // would be free again before the second session tries.
    minha.begin();
    EXPECT_EQ(db::executaProc(QStringLiteral("SPUcntParametro_NossoNumeroItau"),
                              {{QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out},
                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}, &minha)
                  .value(QStringLiteral("nnNossoNumero")).toLongLong(), 42);
    // Both sessions run in this one thread, so a wait without limit would never reach the commit
    // below and the test would hang. After 300 ms the server raises an error instead.
    outra.exec(QStringLiteral("set lock_timeout = '300ms'"));
    EXPECT_THROW(db::executaProc(QStringLiteral("SPUcntParametro_NossoNumeroItau"),
                                 {{QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}, &outra),
                 db::DbError);
    minha.commit();
    // The second session now sees the committed 42 and gets 43, so its failed attempt used no
    // number.
    EXPECT_EQ(db::executaProc(QStringLiteral("SPUcntParametro_NossoNumeroItau"),
                              {{QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out},
                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}, &outra)
                  .value(QStringLiteral("nnNossoNumero")).toLongLong(), 43);
    // 99999999 is the largest number that fits the eight digits of the barcode field. The next
    // request has to be refused, because a ninth digit would shift every field after it.
    sql("update cntParametro set vlTexto = '99999999' where nmParametro = 'cardBoletoItau_nnNossoNumero'");
    EXPECT_TRUE(recusa([] {
                    db::executaProc(QStringLiteral("SPUcntParametro_NossoNumeroItau"),
                                    {{QStringLiteral("nnNossoNumero"), QVariant(), db::ParamDir::Out},
                                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
                }).contains(QStringLiteral("99.999.999")));
}

// ---------------------------------------------------------------- remittance files

TEST_F(FixtureBoletosOndrela, RemessaBradescoTresBoletosCincoLinhas)
{
    // Inserted as 30, 10, 20 so that the order in the file cannot come from the order of
    // insertion. The species REC and XX give one known and one unknown code.
    boleto(false, QStringLiteral("30"), QStringLiteral("150.00"), 1, QStringLiteral("REC"));
    boleto(false, QStringLiteral("10"), QStringLiteral("20.00"));
    boleto(false, QStringLiteral("20"), QStringLiteral("30.00"), 1, QStringLiteral("XX"));
    QTemporaryDir pasta;
    const ResultadoRemessa r = GeraRemessaBradesco(pasta.filePath(QStringLiteral("remessa.txt")));
    EXPECT_EQ(r.boletos, 3);
    const QByteArray bruto = leArquivo(pasta.filePath(QStringLiteral("remessa.txt")));
    const QList<QByteArray> linhas = bruto.split('\n');
    // Header, three details and trailer are five lines. Splitting at LF yields a sixth, empty part
    // after the final line ending.
    ASSERT_EQ(linhas.size(), 6);   // five lines and nothing after the last CR LF
    EXPECT_TRUE(linhas.last().isEmpty());
    for (int i = 0; i < 5; ++i) {
        // 401 is the 400 columns plus the CR that the split leaves in place. Columns 395 to 400
        // hold the line number, from 000001 in the header to 000005 in the trailer.
        EXPECT_EQ(linhas[i].size(), 401) << i;
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
        EXPECT_EQ(linhas[i].mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
    }
    EXPECT_TRUE(linhas[0].startsWith("01REMESSA01COBRANCA       00000000000000004321TAVORO NEGOCIOS"));
    // 0000001 is the file's own sequence number, the same 1 read from nnArquivoRemessa at the end.
    EXPECT_EQ(linhas[0].mid(108, 9), QByteArray("MX0000001"));
    // Details by nosso número (text order): 10, 20, 30; the last carries 150,00 and species REC.
    EXPECT_EQ(linhas[1].mid(70, 11), QByteArray("00000000010"));
    // Eleven digits for the number 30 and then its check digit, the fixed 3 that boleto() stores
    // in dsNossoNumero.
    EXPECT_EQ(linhas[3].mid(70, 12), QByteArray("000000000303"));
    EXPECT_EQ(linhas[3].mid(126, 13), QByteArray("0000000015000"));
    EXPECT_EQ(linhas[3].mid(147, 2), QByteArray("05"));
    EXPECT_EQ(linhas[2].mid(147, 2), QByteArray("01"));
    // Seventeen columns built from the parameters: 0, portfolio 009, agency 00123, account 1234567
    // and its digit 8. The digit of the agency, 4 in '123-4', is not part of the field.
    EXPECT_EQ(linhas[1].mid(20, 17), QByteArray("00090012312345678"));
    EXPECT_EQ(linhas[4].left(1), QByteArray("9"));
    // Writing the file also marks the entries as sent, so a second run would not send the same
    // boletos again.
    EXPECT_EQ(ContaRemessasPendentes(false), 0);
    EXPECT_EQ(conta("select nnArquivoRemessa from cardArquivoRemessa"), 1);
}

TEST_F(FixtureBoletosOndrela, RemessaItauNomeDoDiaESequencia)
{
    const int id = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    // The name is longer than the field and the person flag contradicts the 14-digit number stored
    // by boleto(), so the checks below show which of them decides.
    sql(QStringLiteral("update cardBoletoItau set flSacadoPessoaFisica = true, nmSacado = 'NOME DE PAGADOR COM MAIS DE TRINTA LETRAS'"
                       " where idBoleto = %1").arg(id));
    QTemporaryDir pasta;
    const QString ddmm = texto("select to_char(current_date, 'DDMM')");
    // Unlike the Bradesco call, this one receives a folder and builds the file name itself from
    // the day, the month and a sequence of two digits.
    const ResultadoRemessa r1 = GeraRemessaItau(pasta.path());
    EXPECT_EQ(QFileInfo(r1.arquivo).fileName(), QStringLiteral("CN") + ddmm + QStringLiteral("01.REM"));
    const QList<QByteArray> linhas = leArquivo(r1.arquivo).split('\n');
    ASSERT_EQ(linhas.size(), 4);
    const QByteArray d = linhas[1];
    EXPECT_EQ(d.size(), 401);
    EXPECT_EQ(d.mid(0, 17), QByteArray("10211222333000181"));
    // Agency 0057, two zeros, account 12345 and its digit 7. The header repeats the same twelve
    // characters from column 27.
    EXPECT_EQ(d.mid(17, 12), QByteArray("005700123457"));
    EXPECT_EQ(d.mid(62, 8), QByteArray("00000042"));
    EXPECT_EQ(d.mid(83, 3), QByteArray("109"));
    EXPECT_EQ(d.mid(107, 3), QByteArray("I01"));
    EXPECT_EQ(d.mid(126, 13), QByteArray("0000000015000"));
    EXPECT_EQ(d.mid(147, 3), QByteArray("05N"));
    // 01 marks a natural person. It follows flSacadoPessoaFisica and not the length of the number,
    // which here is that of a CNPJ.
    EXPECT_EQ(d.mid(218, 2), QByteArray("01"));
    // The 40 columns are a name cut at 30 characters, ending in the TR of TRINTA, and ten blanks.
    // A long name is cut, while a number that is too long stops the file.
    EXPECT_EQ(d.mid(234, 40), QByteArray("NOME DE PAGADOR COM MAIS DE TR          "));
    EXPECT_EQ(linhas[0].mid(26, 12), QByteArray("005700123457"));
    EXPECT_EQ(linhas[0].mid(76, 18), QByteArray("341BANCO ITAU SA  "));

    // Number 42 has already left in the first file, so the second holds only 43 and takes sequence
    // 02 of the same day.
    boleto(true, QStringLiteral("43"), QStringLiteral("10.00"));
    EXPECT_EQ(QFileInfo(GeraRemessaItau(pasta.path()).arquivo).fileName(), QStringLiteral("CN") + ddmm + QStringLiteral("02.REM"));
    // Nothing waiting: refused, no file.
    EXPECT_THROW(GeraRemessaItau(pasta.path()), db::ProcedimentoRecusado);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
}

// The file and the database must agree: if the commit fails, no file may stay in the folder and
// the boleto must still be waiting, so that a later run can send it.
TEST_F(FixtureBoletosOndrela, RemessaSemCommitNaoDeixaArquivo)
{
    boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    // A deferred constraint trigger fires at the commit and not at the insert. Every statement
    // therefore succeeds and only the last step fails, the moment when a file might already have
    // been written.
    sql("create function fnTstFalhaNoCommit() returns trigger language plpgsql as"
        " $$ begin raise exception 'falha no commit'; end $$;"
        "create constraint trigger tstFalhaNoCommit after insert on cardArquivoRemessaItau"
        " deferrable initially deferred for each row execute function fnTstFalhaNoCommit()");
    QTemporaryDir pasta;
    EXPECT_THROW(GeraRemessaItau(pasta.path()), db::DbError);
    // Hidden and system entries are listed too, so a temporary file left beside the final name
    // would also be found.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_EQ(ContaRemessasPendentes(true), 1);

    // A number too long for its field stops the file, naming it.
    sql("drop trigger tstFalhaNoCommit on cardArquivoRemessaItau");
    // Fifteen digits for a field of fourteen. Cutting the number would name another payer, so the
    // whole file is refused with a reason that mentions the payer.
    sql("update cardBoletoItau set cdCPFSacado = '123456789012345'");
    try {
        GeraRemessaItau(pasta.path());
        ADD_FAILURE() << "file written";
    } catch (const booklets::ArquivoRecusado &e) {
        EXPECT_TRUE(e.motivo().contains(QStringLiteral("pagador"))) << e.what();
    }
    EXPECT_EQ(ContaRemessasPendentes(true), 1);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// ---------------------------------------------------------------- return files

TEST_F(FixtureBoletosOndrela, RetornoBradescoRegistraTodosEBaixaOsPagos)
{
    const int confirmado = boleto(false, QStringLiteral("10"), QStringLiteral("20.00"));
    const int pago = boleto(false, QStringLiteral("20"), QStringLiteral("30.00"));
    QTemporaryDir pasta;
    const QString arq = pasta.filePath(QStringLiteral("ARQ01.RET"));
    // Columns used in a detail: 71 the number, 109 the occurrence followed by its date, 176 the
    // fee, 254 the amount paid and 296 the credit date. Here 0000000003000 is 30,00 and
    // 0000000000150 is a fee of 1,50. Occurrence 02 only confirms the registration; 06 pays.
    gravaRetorno(arq, {linha('0', {{95, QStringLiteral("150325")}}),
                       linha('1', {{71, QStringLiteral("00000000010")}, {109, QStringLiteral("02150325")},
                                   {176, QStringLiteral("0000000000150")}, {254, QStringLiteral("0000000000000")},
                                   {296, QStringLiteral("000000")}}),
                       linha('1', {{71, QStringLiteral("00000000020")}, {109, QStringLiteral("06150325")},
                                   {176, QStringLiteral("0000000000150")}, {254, QStringLiteral("0000000003000")},
                                   {296, QStringLiteral("000000")}}),
                       linha('9', {})});
    // Occupies the name that the processed file would take, so the rename has to pick
    // ARQ01(2).RETX. It also shows that the listing accepts .RET and leaves out .RETX.
    QFile::copy(arq, pasta.filePath(QStringLiteral("ARQ01.RETX")));
    EXPECT_EQ(ArquivosDeRetorno(pasta.path()), QStringList{arq});
    const ResultadoRetorno r = ProcessaRetornoBradesco(arq);
    EXPECT_EQ(r.processados, 2);
    EXPECT_EQ(r.baixados, 1);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("ARQ01(2).RETX"))));
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_EQ(conta("select count(*) from cardBoletoArquivoRetorno"), 2);
    // Six zeros in the credit date become null and not an invalid date, and a settlement by file
    // is not flagged as manual.
    EXPECT_EQ(texto(QStringLiteral("select dtPago::date || '|' || vlLiquido || '|' || coalesce(dtCredito::text, 'nulo') || '|'"
                                   " || flBaixadaManualmente from cardBoleto where idBoleto = %1").arg(pago)),
              QStringLiteral("2025-03-15|30.00|nulo|false"));
    // The confirmed boleto stays unprocessed although its line was recorded, so it can still be
    // settled by a later file.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cardBoleto where idBoleto = %1 and dtProcessamento is null").arg(confirmado)), 1);
    // The dash replaces a null dtPago; the text reads as false, no date, 1.50, not as a negative
    // fee.
    EXPECT_EQ(texto(QStringLiteral("select flBoletoPago || coalesce(dtPago::text, '-') || vlTarifa from cardBoletoArquivoRetorno"
                                   " where idBoleto = %1").arg(confirmado)), QStringLiteral("false-1.50"));

    // A paying detail whose occurrence date is no date fails the file: nothing recorded, the name kept.
    const QString ruim = pasta.filePath(QStringLiteral("ARQ02.RET"));
    // Occurrence 06 with day 32. The boleto is still unpaid and the amount is its full 20,00, so
    // the date is the only reason to refuse the file.
    gravaRetorno(ruim, {linha('0', {{95, QStringLiteral("150325")}}),
                        linha('1', {{71, QStringLiteral("00000000010")}, {109, QStringLiteral("06320325")},
                                    {176, QStringLiteral("0000000000000")}, {254, QStringLiteral("0000000002000")},
                                    {296, QStringLiteral("000000")}})});
    EXPECT_THROW(ProcessaRetornoBradesco(ruim), booklets::ArquivoRecusado);
    EXPECT_TRUE(QFile::exists(ruim));
    // Only the first file is registered. The bad one keeps its .RET name and can be processed
    // again after correction.
    EXPECT_EQ(conta("select count(*) from cardArquivoRetorno"), 1);
}

TEST_F(FixtureBoletosOndrela, RetornoItauPrincipalMaisTarifaUmaVez)
{
    const int id = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    QTemporaryDir pasta;
    // Writes the same content under a given name, so the second call stands for a bank sending the
    // same payment twice. The last detail carries a number that no boleto has.
    auto arquivo = [&](const QString &nome) {
        const QString caminho = pasta.filePath(nome);
        gravaRetorno(caminho, {linha('0', {{95, QStringLiteral("150325")}, {109, QStringLiteral("00007")}}),
                               linha('1', {{24, QStringLiteral("123457")}, {86, QStringLiteral("00000042")},
                                           {109, QStringLiteral("06150325")}, {176, QStringLiteral("0000000000150")},
                                           {254, QStringLiteral("0000000014850")}, {296, QStringLiteral("170325")}}),
                               linha('1', {{86, QStringLiteral("00009999")}, {109, QStringLiteral("06150325")},
                                           {176, QStringLiteral("0000000000000")}, {254, QStringLiteral("0000000001000")},
                                           {296, QStringLiteral("170325")}})});
        return caminho;
    };
    const ResultadoRetorno r = ProcessaRetornoItau(arquivo(QStringLiteral("IT01.RET")));
    EXPECT_EQ(r.processados, 1);   // the unknown nosso número leaves no trace
    EXPECT_EQ(r.baixados, 1);
    // Itaú reports the amount already without the fee, so the paid value is 148,50 + 1,50 =
    // 150,00. dtProcessamento closes the row and changes from run to run, which is why only the
    // start is compared with fixed text.
    const QString baixa = QStringLiteral("select vlLiquido || '|' || vlTarifa || '|' || dtTarifa::date || '|' || dtPago::date || '|'"
                                         " || dtCredito::date || '|' || dtProcessamento from cardBoletoItau where idBoleto = %1").arg(id);
    const QString primeira = texto(baixa);
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("150.00|1.50|2025-03-15|2025-03-15|2025-03-17|"))) << primeira.toStdString();
    // The text joins the credited account 12345-7, rebuilt from columns 24 to 29, and the file
    // number 7 taken from 00007 in the header.
    EXPECT_EQ(texto("select cdContaCreditada || nnArquivoRetorno from cardBoletoArquivoRetornoItau R"
                    " join cardArquivoRetornoItau A on A.idArquivoRetorno = R.idArquivoRetorno"), QStringLiteral("12345-77"));

    const ResultadoRetorno r2 = ProcessaRetornoItau(arquivo(QStringLiteral("IT02.RET")));
    EXPECT_EQ(r2.processados, 1);
    EXPECT_EQ(r2.baixados, 0);
    // The whole row is equal, including the processing time, so the second file did not touch the
    // settlement even with identical values.
    EXPECT_EQ(texto(baixa), primeira);   // recorded, not settled again
    EXPECT_EQ(conta("select count(*) from cardBoletoArquivoRetornoItau"), 2);
}

// One file, many lines of the same boletos: every line known is recorded in the file's order; a boleto is
// settled once, by its first paying line; a confirmation only is recorded.
TEST_F(FixtureBoletosOndrela, RetornoItauPrimeiraLinhaPagaBaixa)
{
    const int confirmado = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    const int pago = boleto(true, QStringLiteral("43"), QStringLiteral("100.00"));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("IT03.RET"));
    // Fee, dates and account are the same in every line; only the number, the occurrence and the
    // amount vary.
    auto detalhe = [](const char *nn, const char *mov, const char *valor) {
        return linha('1', {{24, QStringLiteral("123457")}, {86, QString::fromLatin1(nn)},
                           {109, QString::fromLatin1(mov) + QStringLiteral("150325")}, {176, QStringLiteral("0000000000150")},
                           {254, QString::fromLatin1(valor)}, {296, QStringLiteral("170325")}});
    };
    // The second payment of 43 brings a different amount, so a settlement overwritten by a later
    // line would be visible.
    gravaRetorno(caminho, {linha('0', {{95, QStringLiteral("150325")}, {109, QStringLiteral("00008")}}),
                           detalhe("00000042", "02", "0000000000000"), detalhe("00000043", "06", "0000000009850"),
                           detalhe("00000043", "06", "0000000004850")});
    const ResultadoRetorno r = ProcessaRetornoItau(caminho);
    EXPECT_EQ(r.processados, 3);
    EXPECT_EQ(r.baixados, 1);
    // Each line is recorded with its own sum: 98,50 + 1,50 = 100,00 and 48,50 + 1,50 = 50,00. The
    // confirmation has a fee but no payment, so its value stays null. Ordering by the record's id
    // shows the order in which the lines were written.
    EXPECT_EQ(texto("select string_agg(R.idBoleto || ':' || R.cdMovimento || ':' || R.flBoletoPago || ':'"
                    " || coalesce(R.vlLiquido::text, '-'), ' ' order by R.idBoletoArquivoRetorno)"
                    " from cardBoletoArquivoRetornoItau R"),
              QStringLiteral("%1:02:false:- %2:06:true:100.00 %2:06:true:50.00").arg(confirmado).arg(pago));
    // The boleto keeps the 100,00 of the first paying line; the later 50,00 exists only in the
    // record of the return.
    EXPECT_EQ(texto(QStringLiteral("select vlLiquido || '|' || vlTarifa || '|' || dtCredito::date from cardBoletoItau"
                                   " where idBoleto = %1").arg(pago)),
              QStringLiteral("100.00|1.50|2025-03-17"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cardBoletoItau where idBoleto = %1 and dtProcessamento is null")
                        .arg(confirmado)), 1);
}

// The date is day, month and two-digit year. Zeros, a day the month does not have and a blank
// among the digits all give an invalid date, which the callers must test before use.
TEST(DatasDoRetorno, SeisDigitos)
{
    EXPECT_EQ(DataRetorno(QStringLiteral("150325"), 2026), QDate(2025, 3, 15));
    EXPECT_FALSE(DataRetorno(QStringLiteral("000000"), 2026).isValid());
    EXPECT_FALSE(DataRetorno(QStringLiteral("310225"), 2026).isValid());
    EXPECT_FALSE(DataRetorno(QStringLiteral("15 325"), 2026).isValid());
}

// ---------------------------------------------------------------- release, manual settlement, reports

TEST_F(FixtureBoletosOndrela, LiberacaoDaImpressao)
{
    // The current moment is passed in, so the limit can be tested to the minute. A null pointer
    // for the generation becomes a null timestamp, the case of a boleto in no remittance.
    auto libera = [&](const char *geracao, const char *atraso, const char *agora) {
        return ownerValue(QStringLiteral("select fnLiberaImpressaoBoletoOndrela(cast(:g as timestamp), :a, cast(:n as timestamp))"),
                          {{QStringLiteral("g"), geracao ? QVariant(QString::fromLatin1(geracao)) : QVariant()},
                           {QStringLiteral("a"), QString::fromLatin1(atraso)},
                           {QStringLiteral("n"), QString::fromLatin1(agora)}});
    };
    // The delay is added to the generation: 08:00 plus 16 hours is midnight of the 16th. One
    // minute earlier the text still announces that moment, and at the moment itself printing is
    // released.
    EXPECT_EQ(TextoLiberacao(libera("2025-03-15 08:00", "16:00", "2025-03-15 23:59")), QStringLiteral("LIBERA EM 16/03/2025 00:00"));
    EXPECT_EQ(TextoLiberacao(libera("2025-03-15 08:00", "16:00", "2025-03-16 00:00")), QStringLiteral("LIBERADO"));
    EXPECT_EQ(TextoLiberacao(libera(nullptr, "16:00", "2025-03-16 00:00")), QStringLiteral("FALTA REMESSA"));

    // In the listing: an Itaú boleto in no file, then in one.
    const int id = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    db::Query q;
    // Start and end are the same day and the boleto was issued at 10:00, so the end date has to
    // cover the whole day.
    AbreBoletosGerados(q, 1, {1, 2}, QDate(2025, 3, 14), QDate(2025, 3, 14));
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(TextoLiberacao(q.fieldByName(QStringLiteral("dtLiberacao")).value()), QStringLiteral("FALTA REMESSA"));
    QTemporaryDir pasta;
    GeraRemessaItau(pasta.path());
    AbreBoletosGerados(q, 1, {1, 2}, QDate(2025, 3, 14), QDate(2025, 3, 14));
    // Released at once after the remittance: the fixture sets no delay parameter.
    EXPECT_EQ(TextoLiberacao(q.fieldByName(QStringLiteral("dtLiberacao")).value()), QStringLiteral("LIBERADO"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Banco")).asString(), QStringLiteral("ITAÚ"));
    // The bank's name goes with the id because the two banks keep their boletos in separate tables
    // and an id alone does not say which.
    AbreBoletoParaImpressao(q, id, QStringLiteral("ITAÚ"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("cdBanco")).asString(), QStringLiteral("341-7"));
}

TEST_F(FixtureBoletosOndrela, BaixaManualNoServidor)
{
    const int itau = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    const int bradesco = boleto(false, QStringLiteral("10"), QStringLiteral("20.00"));
    // Calls the settlement procedure of either bank with the same arguments, leaving the credit
    // and fee dates null. The amount varies, since the first rule checked is that it must be above
    // zero.
    auto baixa = [](const QString &proc, int id, const QVariant &valor) {
        QList<db::ArgProc> a = {{QStringLiteral("idBoleto"), id},
                                {QStringLiteral("dtPago"), QDateTime(QDate(2025, 3, 15), QTime())},
                                {QStringLiteral("dtCredito"), QVariant()},
                                {QStringLiteral("vlLiquido"), valor},
                                {QStringLiteral("dtTarifa"), QVariant()},
                                {QStringLiteral("vlTarifa"), QVariant()},
                                {QStringLiteral("idUsuarioProcessa"), 9101},
                                {QStringLiteral("flBaixadaManualmente"), true},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
        // Only the Bradesco procedure is given the processing time. The Itaú one gets none, yet
        // the row read below has it filled.
        if (proc == QLatin1String("SPUcardBoleto_Baixa"))
            a << db::ArgProc{QStringLiteral("dtProcessamento"), QDateTime::currentDateTime()};
        TAcao::Proc(proc, a);
    };
    EXPECT_EQ(recusa([&] { baixa(QStringLiteral("SPUcardBoletoItau_Baixa"), itau, 0.0); }),
              QStringLiteral("O valor pago deve ser maior que zero."));
    // 149,90 against a document of 150,00 is accepted: a manual settlement may be for less than
    // the face value.
    EXPECT_EQ(recusa([&] { baixa(QStringLiteral("SPUcardBoletoItau_Baixa"), itau, 149.9); }), QString());
    EXPECT_EQ(texto(QStringLiteral("select vlLiquido || '|' || flBaixadaManualmente || '|' || (dtProcessamento is not null)"
                                   " || '|' || idUsuarioProcessa from cardBoletoItau where idBoleto = %1").arg(itau)),
              QStringLiteral("149.90|true|true|9101"));
    // Settled elsewhere after the search: refused.
    EXPECT_EQ(recusa([&] { baixa(QStringLiteral("SPUcardBoletoItau_Baixa"), itau, 150.0); }),
              QStringLiteral("Este boleto já teve o seu pagamento registrado!"));
    EXPECT_EQ(recusa([&] { baixa(QStringLiteral("SPUcardBoleto_Baixa"), bradesco, 20.0); }), QString());
    // A boleto of a branch the user does not see.
    const int outra = boleto(false, QStringLiteral("11"), QStringLiteral("20.00"), 3);
    // The boleto is of branch 3 and otherwise like the one just accepted, so the branch alone
    // explains the refusal.
    EXPECT_FALSE(recusa([&] { baixa(QStringLiteral("SPUcardBoleto_Baixa"), outra, 20.0); }).isEmpty());
}

// Decides what counts as settled when dtProcessamento alone does not tell: a recorded settling
// occurrence is enough, and so is a manual settlement. Other occurrence codes leave the boleto
// among the unsettled.
TEST_F(FixtureBoletosOndrela, RelatoriosUsamOsCodigosQueBaixam)
{
    const int itau06 = boleto(true, QStringLiteral("42"), QStringLiteral("150.00"));
    const int itau15 = boleto(true, QStringLiteral("43"), QStringLiteral("10.00"));
    const int brad07 = boleto(false, QStringLiteral("10"), QStringLiteral("20.00"));
    const int manual = boleto(false, QStringLiteral("11"), QStringLiteral("25.00"));
    // The return rows are inserted directly, without processing a file, so the 06 exists while its
    // boleto still has a null dtProcessamento. Occurrences 15 for Itaú and 07 for Bradesco are the
    // ones that do not settle.
    sql(QStringLiteral("insert into cardArquivoRetornoItau (idArquivoRetorno) overriding system value values (1);"
                       "insert into cardArquivoRetorno (idArquivoRetorno) overriding system value values (1);"
                       "insert into cardBoletoArquivoRetornoItau (idBoleto, idArquivoRetorno, cdMovimento) values (%1, 1, '06'), (%2, 1, '15');"
                       "insert into cardBoletoArquivoRetorno (idBoleto, idArquivoRetorno, cdMovimento) values (%3, 1, '07');"
                       "update cardBoleto set flBaixadaManualmente = true, dtPago = '2025-03-15', dtProcessamento = localtimestamp"
                       " where idBoleto = %4;").arg(itau06).arg(itau15).arg(brad07).arg(manual));
    FiltroBoletosOndrela f;
    f.idUsuario = 9101;
    f.inicio = QDate(2025, 3, 1);
    f.fim = QDate(2025, 3, 14);
    db::Query q;
    // Bank and id are joined because ids of the two tables may coincide, and the list is sorted so
    // the order of the query does not matter.
    auto ids = [&q] {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("nmBanco")).asString() + q.fieldByName(QStringLiteral("idBoleto")).asString();
        r.sort();
        return r.join(QLatin1Char(','));
    };
    AbreBoletosNaoBaixados(q, f);   // the settling 06 is not unsettled though its dtProcessamento is null
    EXPECT_EQ(ids(), QStringLiteral("BRADESCO%1,ITAÚ%2").arg(brad07).arg(itau15));
    AbreBoletosBaixados(q, f);   // no date filter: every settled boleto
    EXPECT_EQ(ids(), QStringLiteral("BRADESCO%1,ITAÚ%2").arg(manual).arg(itau06));
    // The filter now looks at the payment date, which only the manual boleto has; the Itaú one
    // with occurrence 06 has no dtPago.
    f.porPagamento = true;
    f.inicioPagamento = f.fimPagamento = QDate(2025, 3, 15);
    f.banco = BancoFiltro::Bradesco;
    AbreBoletosBaixados(q, f);
    EXPECT_EQ(ids(), QStringLiteral("BRADESCO%1").arg(manual));
    // A branch the user does not see is never listed.
    boleto(true, QStringLiteral("44"), QStringLiteral("10.00"), 3);
    f.banco = BancoFiltro::Todos;
    AbreBoletosNaoBaixados(q, f);
    // Still the two of before, without the new boleto of branch 3. The payment filter is left on,
    // but neither row has a dtPago, so it does not apply to this query.
    EXPECT_EQ(q.recordCount(), 2);
}
