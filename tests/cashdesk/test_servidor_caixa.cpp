// The desk's money routines called straight from a connection, as a cashier of branch 1 holding only the
// desk's codes could call them from any client: every write outside the cashier's branch, against a paid
// invoice, with a value the desk would not charge or without a login is refused and changes nothing; two
// desks settling one invoice at once give one settlement.
#include "tests/support/PgFixture.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

#include <QDateTime>
#include <chrono>
#include <future>

using testsupport::DbTest;

namespace {

constexpr int kCaixa = 7;
constexpr int kPagamento = 50;   // a payment line of the cashier's

// The invoices: open and paid at each branch.
constexpr int kAbertaFilial1 = 201;   // 62,82
constexpr int kAbertaFilial2 = 202;   // 450,00
constexpr int kPagaFilial1 = 203;
constexpr int kPagaFilial2 = 204;
constexpr int kOutraAberta = 205;     // 59,90

struct Troca {
    const char *nome;
    QVariant valor;
};

QList<db::ArgProc> com(QList<db::ArgProc> base, const QList<Troca> &trocas)
{
    for (const Troca &t : trocas)
        for (db::ArgProc &a : base)
            if (a.nome == QLatin1String(t.nome))
                a.valor = t.valor;
    return base;
}

// "" when the call was accepted, else the reason it was refused.
QString chama(const QString &proc, const QList<db::ArgProc> &args, db::Connection *c = nullptr)
{
    try {
        db::executaProc(proc, args, c);
        return QString();
    } catch (const db::DbError &e) {
        return e.message();
    }
}

QList<db::ArgProc> baixa(int idFatura, const QVariant &vlPago, const QVariant &idFilial = 1)
{
    return {{"idFatura", idFatura},
            {"nmLoginConectado", "CAIXA1"},
            {"idFilial", idFilial},
            {"idUsuario", kCaixa},
            {"vlPago", vlPago},
            {"dtPago", QDateTime::currentDateTime()},
            {"vlMulta", "0"},
            {"vlJuros", "0"},
            {"vlDesconto", "0"},
            {"Retorno", QVariant(), db::ParamDir::Out}};
}

// The rewrite the invoice screens send, with the invoice's own values.
QList<db::ArgProc> alteracao(int idFatura, int idContrato, const char *ref, const QVariant &vlFatura,
                             const QVariant &dtPago, const QVariant &vlPago)
{
    return {{"idFatura", idFatura},
            {"idContrato", idContrato},
            {"cdReferencia", ref},
            {"dtVencimento", QDate(2030, 1, 10)},
            {"dtPago", dtPago},
            {"vlFatura", vlFatura},
            {"vlDesconto", "0"},
            {"vlPago", vlPago},
            {"flPlano", true},
            {"idAcordo", QVariant()},
            {"idPessoaBaixa", QVariant()},
            {"idFilialBaixa", QVariant()},
            {"idTipoFatura", 2},
            {"nmLoginConectado", "CAIXA1"},
            {"Retorno", QVariant(), db::ParamDir::InOut}};
}

QList<db::ArgProc> sangria(const QVariant &idFilial, const QVariant &valor)
{
    return {{"idSangria", QVariant(), db::ParamDir::Out},
            {"idUsuario", kCaixa},
            {"idFilialSangria", idFilial},
            {"vlSangria", valor},
            {"dtEfetivacao", QDateTime::currentDateTime()},
            {"dsSangria", "SANGRIA"},
            {"Retorno", QVariant(), db::ParamDir::Out}};
}

} // namespace

class ServidorCaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'FILIAL 1'), (2, 'FILIAL 2');"
            "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
            " on conflict do nothing;"
            "insert into cntContrato (idContrato, cdContrato, dtAdesao, ddVencimento, idFilial)"
            " overriding system value values (101, 5101, '2024-01-10', 10, 1), (102, 5102, '2024-01-10', 10, 2);"
            "insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura,"
            "                       dtPago, vlPago, idPessoaBaixa, idFilialBaixa) overriding system value values"
            " (201, 101, '01/2030', '2030-01-10', 62.82, 2, null, null, null, null),"
            " (202, 102, '01/2030', '2030-01-10', 450.00, 2, null, null, null, null),"
            " (203, 101, '02/2030', '2030-02-10', 80.00, 2, '2029-12-01', 80.00, null, 1),"
            " (204, 102, '02/2030', '2030-02-10', 80.00, 2, '2029-12-01', 80.00, null, 2),"
            " (205, 101, '03/2030', '2030-03-10', 59.90, 2, null, null, null, null)");
        // A cashier of branch 1 with the desk's codes: settlement and withdrawal.
        entraComo(kCaixa, QStringLiteral("CAIXA1"), {103010000, 99904});
        sql("update segUsuario set idFilial = 1 where idPessoa = 7;"
            "insert into finPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario, idTipoPagamento)"
            " overriding system value values (50, localtimestamp, 80, 7, 1)");
    }

    // Every row the routines could touch, to prove that a refusal changed nothing.
    QString retrato()
    {
        return ownerValue("select md5(coalesce((select string_agg(F::text, '|' order by idFatura) from cntFatura F), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idFaturaPagamento) from finFaturaPagamento P), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idPagamento) from finPagamento P), '')"
                          " || coalesce((select string_agg(S::text, '|' order by idSangria) from cntSangria S), '')"
                          " || coalesce((select string_agg(B::text, '|' order by idBoletoRecebido) from cntBoletosRecebidos B), '')"
                          " || coalesce((select string_agg(L::text, '|' order by idFatura, idServico) from cntServicoFatura L), ''))")
            .toString();
    }
};

// Each write a cashier of branch 1 could try from a client is refused with its reason and leaves every row
// as it was.
TEST_F(ServidorCaixa, EscritasRecusadasSemMudarNada)
{
    const QVariant nulo;
    const QDateTime pagoEm(QDate(2029, 12, 1), QTime(0, 0));
    struct Caso {
        const char *o_que;
        const char *proc;
        QList<db::ArgProc> args;
        const char *motivo;   // the start of the refusal's text
    };
    const QList<Caso> casos{
        {"desfaz a baixa de uma fatura da filial 2", "SPUcntFatura",
         alteracao(kPagaFilial2, 102, "02/2030", "80.00", nulo, nulo), "Operação recusada: a fatura é de uma filial fora"},
        {"desfaz a baixa de uma fatura da própria filial", "SPUcntFatura",
         alteracao(kPagaFilial1, 101, "02/2030", "80.00", nulo, nulo), "A fatura já está paga"},
        {"muda o valor pago de uma fatura paga", "SPUcntFatura",
         alteracao(kPagaFilial1, 101, "02/2030", "80.00", pagoEm, "0.01"), "A fatura já está paga"},
        {"baixa a fatura aberta para 0,01", "SPUcntFatura",
         alteracao(kOutraAberta, 101, "03/2030", "0.01", nulo, nulo), "Usuário sem permissão para alterar faturas!"},
        {"baixa pela alteração", "SPUcntFatura",
         alteracao(kOutraAberta, 101, "03/2030", "59.90", pagoEm, "0.01"), "Usuário sem permissão para alterar faturas!"},
        {"exclui a fatura aberta", "SPDcntFatura",
         {{"idFatura", kOutraAberta}, {"nmLoginConectado", "CAIXA1"}, {"Retorno", nulo, db::ParamDir::Out}},
         "Usuário sem permissão para excluir faturas!"},
        {"baixa fatura da filial 2 como caixa da filial 2", "SPUcntFatura_BaixaUnificada",
         baixa(kAbertaFilial2, "450.00", 2), "Operação recusada: a fatura é de uma filial fora"},
        {"baixa fatura da filial 1 como caixa da filial 2", "SPUcntFatura_BaixaUnificada",
         baixa(kAbertaFilial1, "62.82", 2), "Operação recusada: o caixa é de uma filial fora"},
        {"baixa com valor pago 0", "SPUcntFatura_BaixaUnificada", baixa(kAbertaFilial1, "0"), "O valor pago (0,00) não confere"},
        {"baixa com valor pago 0,01", "SPUcntFatura_BaixaUnificada", baixa(kAbertaFilial1, "0.01"),
         "O valor pago (0,01) não confere"},
        {"baixa com valor pago nulo", "SPUcntFatura_BaixaUnificada", baixa(kAbertaFilial1, nulo), "Informe o valor pago."},
        {"baixa com valor pago acima", "SPUcntFatura_BaixaUnificada", baixa(kAbertaFilial1, "62.83"),
         "O valor pago (62,83) não confere"},
        {"baixa com desconto de 999.999.999", "SPUcntFatura_BaixaUnificada",
         com(baixa(kAbertaFilial1, "0"), {{"vlDesconto", "999999999"}}), "O desconto de 999.999.999,00 passa do permitido"},
        {"baixa com juros de 1e12", "SPUcntFatura_BaixaUnificada",
         com(baixa(kAbertaFilial1, "1000000000062.82"), {{"vlJuros", "1000000000000"}}), "Juros ou multa acima"},
        {"baixa com multa negativa", "SPUcntFatura_BaixaUnificada",
         com(baixa(kAbertaFilial1, "52.82"), {{"vlMulta", "-10"}}), "Multa não pode ser negativo."},
        {"linha de pagamento numa fatura paga", "SPIfinFaturaPagamento",
         {{"idFaturaPagamento", nulo, db::ParamDir::InOut}, {"idFatura", kPagaFilial1}, {"idPagamento", kPagamento},
          {"vlPago", "80.00"}, {"idEstorno", nulo}, {"Retorno", nulo, db::ParamDir::Out}},
         "A fatura já está paga."},
        {"linha de pagamento numa fatura da filial 2", "SPIfinFaturaPagamento",
         {{"idFaturaPagamento", nulo, db::ParamDir::InOut}, {"idFatura", kAbertaFilial2}, {"idPagamento", kPagamento},
          {"vlPago", "80.00"}, {"idEstorno", nulo}, {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"linha de pagamento acima da fatura", "SPIfinFaturaPagamento",
         {{"idFaturaPagamento", nulo, db::ParamDir::InOut}, {"idFatura", kAbertaFilial1}, {"idPagamento", kPagamento},
          {"vlPago", "80.00"}, {"idEstorno", nulo}, {"Retorno", nulo, db::ParamDir::Out}},
         "O valor pago passa do valor da fatura"},
        {"linha de pagamento de 0", "SPIfinPagamento",
         {{"idPagamento", nulo, db::ParamDir::Out}, {"dtPagamento", QDateTime::currentDateTime()}, {"vlPagamento", "0"},
          {"idUsuario", kCaixa}, {"idTipoPagamento", 1}, {"dsPagamento", nulo}, {"Retorno", nulo, db::ParamDir::Out}},
         "O valor do pagamento deve ser maior que zero."},
        {"boleto recebido de fatura da filial 2", "SPIcntBoletosRecebidos2",
         {{"idFatura", kAbertaFilial2}, {"idBoleto", 1}, {"idBancoBoleto", 2}, {"idUsuario", kCaixa}, {"idFilial", 1},
          {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"boleto recebido num caixa da filial 2", "SPIcntBoletosRecebidos2",
         {{"idFatura", kAbertaFilial1}, {"idBoleto", 1}, {"idBancoBoleto", 2}, {"idUsuario", kCaixa}, {"idFilial", 2},
          {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: o caixa é de uma filial fora"},
        {"serviço pago de fatura da filial 2", "SPUcntServicoFatura",
         {{"idFatura", kAbertaFilial2}, {"idServico", 90}, {"vlServico", "450.00"}, {"vlPago", "450.00"},
          {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"serviços pagos de fatura da filial 2", "SPUcntServicoFatura_Baixa",
         {{"idFatura", kAbertaFilial2}, {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"serviços pagos de fatura que não existe", "SPUcntServicoFatura_Baixa",
         {{"idFatura", 999}, {"Retorno", nulo, db::ParamDir::Out}}, "Fatura não encontrada."},
        {"baixa pelo valor cheio com desconto que a fatura não dá", "SPUcntFatura_BaixaUnificada",
         com(baixa(kAbertaFilial1, "62.82"), {{"vlDesconto", "5"}}), "O desconto de 5,00 passa do permitido"},
        {"baixa pelo valor cheio com juros numa fatura em dia", "SPUcntFatura_BaixaUnificada",
         com(baixa(kAbertaFilial1, "63.82"), {{"vlJuros", "1"}}), "Juros ou multa acima"},
        {"sangria na filial 2", "SPIcntSangria2", sangria(2, "10.00"), "Operação recusada: a sangria é registrada na filial do caixa."},
        {"sangria de 0", "SPIcntSangria2", sangria(1, "0"), "O valor da sangria deve ser maior que zero."},
    };
    const QString antes = retrato();
    for (const Caso &c : casos) {
        const QString motivo = chama(QString::fromLatin1(c.proc), c.args);
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << c.o_que << ": " << motivo.toStdString();
        EXPECT_EQ(retrato(), antes) << c.o_que;
    }

    // A connection of the cashier's role that never ran spLogin records no withdrawal.
    db::Connection semLogin(QStringLiteral("sem_login"));
    semLogin.setParams(db::mainConnection()->params());
    semLogin.open();
    EXPECT_EQ(chama(QStringLiteral("SPIcntSangria2"), sangria(1, "10.00"), &semLogin),
              QStringLiteral("Entre no sistema antes de registrar a sangria."));
    EXPECT_EQ(retrato(), antes);

    // What the desk does charge still goes through: the invoice's value, the desk recorded as the
    // session's branch, and a withdrawal at the cashier's branch.
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82", nulo)), QString());
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || idFilialBaixa || ' ' || idPessoaBaixa from cntFatura"
                         " where idFatura = 201").toString(),
              QStringLiteral("62.82 1 7"));
    // The settled invoice's service lines paid at their values in one call; the other branch's untouched.
    sql("insert into cntServico (idServico, dsServico, vlServico) overriding system value values (90, 'PLANO', 50), (91, 'EXTRA', 12.82);"
        "insert into cntServicoFatura (idFatura, idServico, vlServico) values (201, 90, 50), (201, 91, 12.82), (202, 90, 450)");
    EXPECT_EQ(chama(QStringLiteral("SPUcntServicoFatura_Baixa"), {{"idFatura", kAbertaFilial1}, {"Retorno", nulo, db::ParamDir::Out}}),
              QString());
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || idServico || ':' || coalesce(vlPago::text, '-'), ' '"
                         " order by idFatura, idServico) from cntServicoFatura").toString(),
              QStringLiteral("201:90:50.00 201:91:12.82 202:90:-"));
    EXPECT_EQ(chama(QStringLiteral("SPIcntSangria2"), sangria(nulo, "10.00")), QString());
    EXPECT_EQ(ownerValue("select idFilialSangria from cntSangria").toInt(), 1);
}

// Two desks settle the same invoice at once: the second waits for the first and finds it paid.
TEST_F(ServidorCaixa, DuasBaixasDaMesmaFatura)
{
    db::Connection outra(QStringLiteral("outro_caixa"));
    outra.setParams(database->params());
    outra.open();
    entraComo(kCaixa, QStringLiteral("CAIXA1"), {}, &outra);

    db::Connection &principal = *db::mainConnection();
    principal.begin();
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82")), QString());
    auto segunda = std::async(std::launch::async, [&] {
        db::Transaction tr(outra);
        const QString r = chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82"), &outra);
        tr.commit();
        return r;
    });
    EXPECT_EQ(segunda.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    principal.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("A fatura já está paga."));
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idFatura = 201 and dtPago is not null").toInt(), 1);
    EXPECT_EQ(ownerValue("select vlPago::text from cntFatura where idFatura = 201").toString(), QStringLiteral("62.82"));
}
