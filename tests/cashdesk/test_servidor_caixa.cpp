// The desk's money routines called straight from a connection, as a cashier of branch 1 holding only the
// desk's codes could call them from any client: every write outside the cashier's branch, against a paid
// invoice, with a value the desk would not charge or without a login is refused and changes nothing; two
// desks settling one invoice at once give one settlement. The invoice, audit and boleto writers of the
// back office refuse invoices of another branch and paid or deleted ones the same way.
#include "tests/support/PgFixture.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDateTime>
#include <chrono>
#include <future>

using testsupport::DbTest;

namespace {

// User id 7 is written again as a literal in SetUp's SQL, where the branch of user 7 and the owner
// of payments 50 and 60 are set, and in the expected texts such as "62.82 1 7". Changing the
// constant alone would separate the calls from their rows.
constexpr int kCaixa = 7;
// SetUp inserts both payments with a value of 80, more than invoice 201 is worth. The case that
// puts a payment line of 80.00 on an invoice of 62.82 therefore goes beyond the invoice without
// any other preparation.
constexpr int kPagamento = 50;   // a payment line of the cashier's
constexpr int kCabecalho = 60;   // a payment header of the cashier's

// The invoices: open and paid at each branch.
constexpr int kAbertaFilial1 = 201;   // 62,82
// The branch of an invoice comes from its contract: 202 and 204 hang on contract 102 of branch 2,
// the others on contract 101 of branch 1. cntFatura is given no branch in the inserts except
// idFilialBaixa, which is where an invoice was settled.
constexpr int kAbertaFilial2 = 202;   // 450,00
// Both paid invoices carry 80.00 paid on 2029-12-01 and a null idPessoaBaixa, so user 7 is not the
// one who settled them.
constexpr int kPagaFilial1 = 203;
constexpr int kPagaFilial2 = 204;
// The second open invoice of branch 1 lets the rewrite and deletion cases aim at something other
// than 201, which the settlement cases use and which is really settled at the end of the first
// test.
constexpr int kOutraAberta = 205;     // 59,90
// Inserted like the others and flagged by a separate update of flExcluida. It is unpaid, so a
// refusal of it comes from the deletion and not from a payment.
constexpr int kExcluida = 206;        // deleted, branch 1

// One replacement for com(): the argument called nome gets valor. The name is compared exactly,
// letter case included.
struct Troca {
    const char *nome;
    QVariant valor;
};

// Builds a variation of a valid call. The base list is taken by value, so the caller's list keeps
// its values, and the order and direction of the arguments stay the same. For example,
// com(baixa(201, "0"), {{"vlDesconto", "999999999"}}) is the settlement with nothing but the
// discount changed.
QList<db::ArgProc> com(QList<db::ArgProc> base, const QList<Troca> &trocas)
{
    // A name that matches no argument is passed over in silence, so a misspelt one leaves the base
    // value in the call. If the same name is given twice, the later value wins.
    for (const Troca &t : trocas)
        for (db::ArgProc &a : base)
            if (a.nome == QLatin1String(t.nome))
                a.valor = t.valor;
    return base;
}

// "" when the call was accepted, else the reason it was refused.
QString chama(const QString &proc, const QList<db::ArgProc> &args, db::Connection *c = nullptr)
{
    // Only a DbError becomes a text. Any other exception leaves the function and fails the test,
    // so a fault outside the database is not mistaken for a refusal.
    try {
        // The output values are dropped here. A test that needs a generated id, such as
        // BaixaNaDataDoServidor, calls executaProc itself.
        db::executaProc(proc, args, c);
        return QString();
    } catch (const db::DbError &e) {
        return e.message();
    }
}

// The settlement call at its plainest: no fine, interest or discount, so the amount due is the
// invoice's own value. Amount and branch are QVariants so that a case can send text, a number or
// null; a null branch leaves the routine to use the session's.
QList<db::ArgProc> baixa(int idFatura, const QVariant &vlPago, const QVariant &idFilial = 1)
{
    // Money travels as decimal text. A value such as 62.82 has no exact binary double, and the
    // cases that differ by one cent depend on the exact amount.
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
    // The order of this list matters: AntecipacaoSoReescreveMensalidadesDoAnoSeguinte overwrites
    // the due date by its position, index 3. Inserting an argument before dtVencimento would make
    // that test change another field.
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

// Serves two routines that take the same arguments, SPITbgPagamento and its namesake in the schema
// dbTavoroSaude. The value is a QVariant so that "0" and "NaN" can be sent as well as a real
// amount.
QList<db::ArgProc> cabecalho(const QVariant &valor)
{
    // idPagamento is an output: the routine creates the header and hands back its id, which
    // BaixaNaDataDoServidor reads to find the row again.
    return {{"idPagamento", QVariant(), db::ParamDir::Out},
            {"dtPagamento", QDateTime::currentDateTime()},
            {"vlPagamento", valor},
            {"idUsuario", kCaixa},
            {"Retorno", QVariant(), db::ParamDir::Out}};
}

// Shared by the header's and the payment line's surcharge routines, so the id means a tbgPagamento
// row (60) in one and a finPagamento row (50) in the other.
QList<db::ArgProc> acrescimo(int idPagamento, const QVariant &valor)
{
    return {{"idPagamento", idPagamento}, {"vlAcrescimo", valor}, {"Retorno", QVariant(), db::ParamDir::Out}};
}

// The header is fixed at 60, one of the cashier's own, so a refusal depends on the invoice alone.
QList<db::ArgProc> ligacao(int idFatura)
{
    return {{"idFatura", idFatura}, {"idPagamento", kCabecalho}, {"Retorno", QVariant(), db::ParamDir::Out}};
}

// A new invoice as the launch screens send it.
QList<db::ArgProc> novaFatura(int idContrato, const QVariant &dtPago, const QVariant &vlPago, const QVariant &idFilialBaixa)
{
    // Reference 04/2030 is a month that no invoice of SetUp uses, so a new invoice does not repeat
    // an existing month and the cases are left with the branch as the rule they break.
    return {{"idContrato", idContrato},
            {"cdReferencia", "04/2030"},
            {"dtVencimento", QDate(2030, 4, 10)},
            {"dtPago", dtPago},
            {"vlFatura", "70.00"},
            {"vlDesconto", "0"},
            {"vlPago", vlPago},
            {"flPlano", true},
            {"idAcordo", QVariant()},
            {"idPessoaBaixa", QVariant()},
            {"idFilialBaixa", idFilialBaixa},
            {"idTipoFatura", 2},
            {"nmLoginConectado", "CAIXA1"},
            {"idFatura", QVariant(), db::ParamDir::Out},
            {"Retorno", QVariant(), db::ParamDir::Out}};
}

// A boleto of the banks' APIs for an invoice, every other field empty.
QList<db::ArgProc> boletoApi(int idFatura, const char *valor)
{
    // The list is made in three steps: every input name with a null value, then the few values
    // that matter, then the two outputs.
    QList<db::ArgProc> args;
    // These names are what com() searches below. A field has to be listed here before it can be
    // given a value, because com() adds no arguments.
    for (const char *nome : {"idBanco", "nmBanco", "idContaBancaria", "idFatura", "cdBanco", "dsLocalPagamento", "nmCedente",
                             "cdCNPJCedente", "dsAgenciaCodCedente", "cdCedente", "dsEnderecoCedente", "dtEmissao", "dtDocumento",
                             "nnDocumento", "cdEspecieDoc", "nnEspecieDoc", "cdAceite", "nnNossoNumero", "dsNossoNumero",
                             "cdCarteira", "cdEspecie", "vlDocumento", "dtVencimento", "nmSacado", "cdCPFSacado", "nmEnderecoSacado",
                             "nnEnderecoSacado", "nmBairroSacado", "nmCidadeSacado", "cdUFSacado", "cdCEPSacado", "cdCodBarras",
                             "dsLinhaDigitavel", "dsInstrucoes1", "dsInstrucoes2", "dsInstrucoes3", "dsInstrucoes4", "dsInstrucoes5",
                             "dsInstrucoes6", "idFilialEmite", "flSacadoPessoaFisica"})
        args.append({nome, QVariant()});
    // Bank and account 91 exist only in the test that inserts them,
    // AuditoriaEBoletosForaDaFilialOuPagos, so a call built here needs those rows first.
    args = com(args, {{"idBanco", 91}, {"idContaBancaria", 91}, {"idFatura", idFatura}, {"vlDocumento", valor}});
    // The outputs are added after com() has run, because the loop above creates plain input
    // arguments and com() changes values, not directions.
    args.append({"idBoleto", QVariant(), db::ParamDir::Out});
    args.append({"Retorno", QVariant(), db::ParamDir::Out});
    return args;
}

// A null branch is a valid request, recorded at the session's branch; branch 2 is refused to this
// cashier. The same builder serves both, and the connection without a login too.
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

// Common ground for all the tests here: two branches with one contract each, six invoices and a
// logged-in cashier of branch 1. Google Test builds a new fixture object and runs SetUp for every
// test, so each one starts by adding its own further rows to these. The tests then compare
// retrato() before and after each refused call.
class ServidorCaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // "overriding system value" lets the inserts choose the ids of identity columns, which the
        // constants above rely on. Parents come before children: branches, contracts, then
        // invoices. Due dates in 2030 keep the invoices from being overdue while the tests run
        // before then, so no fine or interest is owed and the value due is vlFatura. Invoice type
        // 2 may already be present, hence its "on conflict do nothing".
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
            " (205, 101, '03/2030', '2030-03-10', 59.90, 2, null, null, null, null),"
            " (206, 101, '05/2030', '2030-05-10', 40.00, 2, null, null, null, null);"
            "update cntFatura set flExcluida = true where idFatura = 206");
        // A cashier of branch 1 with the desk's codes: settlement and withdrawal.
        entraComo(kCaixa, QStringLiteral("CAIXA1"), {103010000, 99904});
        // An update that finds no row changes nothing and raises no error, so the branch is set
        // after entraComo, once user 7 is there. Without it the cashier would have no branch 1 to
        // be compared with the invoices'.
        sql("update segUsuario set idFilial = 1 where idPessoa = 7;"
            "insert into finPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario, idTipoPagamento)"
            " overriding system value values (50, localtimestamp, 80, 7, 1);"
            "insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario)"
            " overriding system value values (60, localtimestamp, 80, 7)");
    }

    // Every row the routines could touch, to prove that a refusal changed nothing.
    QString retrato()
    {
        // Each row is cast to text whole, so a change in any column changes the digest, and
        // string_agg is ordered so that the physical order of the rows does not. An empty table
        // aggregates to null, and in SQL null joined to anything is null: without the coalesce,
        // one empty table would blank the whole digest and two different states would compare
        // equal. A table that a newly tested routine writes has to be added here, or its changes
        // go unseen.
        return ownerValue("select md5(coalesce((select string_agg(F::text, '|' order by idFatura) from cntFatura F), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idFaturaPagamento) from finFaturaPagamento P), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idPagamento) from finPagamento P), '')"
                          " || coalesce((select string_agg(S::text, '|' order by idSangria) from cntSangria S), '')"
                          " || coalesce((select string_agg(B::text, '|' order by idBoletoRecebido) from cntBoletosRecebidos B), '')"
                          " || coalesce((select string_agg(L::text, '|' order by idFatura, idServico) from cntServicoFatura L), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idPagamento) from tbgPagamento P), '')"
                          " || coalesce((select string_agg(D::text, '|' order by idPagamentoDoc) from tbgPagamentoDoc D), '')"
                          " || coalesce((select string_agg(L::text, '|' order by idFatura, idPagamento) from tbgFaturaPagamento L), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idPagamento) from dbLoteamento.finPagamento P), '')"
                          " || coalesce((select string_agg(P::text, '|' order by idPagamento) from dbTavoroSaude.tbgPagamento P), '')"
                          " || coalesce((select string_agg(O::text, '|' order by idFaturaOcorrencia) from audFaturaOcorrencia O), '')"
                          " || coalesce((select string_agg(B::text, '|' order by idBoleto) from finBoleto B), ''))")
            .toString();
    }
};

// Each write a cashier of branch 1 could try from a client is refused with its reason and leaves every row
// as it was.
TEST_F(ServidorCaixa, EscritasRecusadasSemMudarNada)
{
    // An invalid QVariant stands for SQL null in the argument lists.
    const QVariant nulo;
    // The same date that SetUp stores in invoice 203. The case that rewrites its amount to 0.01
    // keeps this date, so the amount paid is what differs from the row.
    const QDateTime pagoEm(QDate(2029, 12, 1), QTime(0, 0));
    // One refused call. o_que is printed when the case fails, and motivo is compared as a prefix
    // because some refusals go on with details that the table leaves out.
    struct Caso {
        const char *o_que;
        const char *proc;
        QList<db::ArgProc> args;
        const char *motivo;   // the start of the refusal's text
    };
    // Most amounts are built to break one rule at a time. With interest of 1e12 the payment is
    // 1000000000062.82, which is 62.82 + 1e12, so the sum agrees and the limit on interest has to
    // refuse it. A fine of -10 goes with 52.82 and interest of 1 with 63.82 for the same reason.
    // Invoice 202 settled at desk 2 breaks the invoice's branch, while 201 at desk 2 breaks the
    // desk's. Service 90 is not inserted until after the loop, so those refusals are about the
    // invoice.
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
        {"cabeçalho de pagamento de 0", "SPITbgPagamento", cabecalho("0"), "Valor do pagamento deve ser maior que zero."},
        {"cabeçalho de pagamento NaN", "SPITbgPagamento", cabecalho("NaN"), "Valor do pagamento"},
        {"acréscimo nulo ao cabeçalho", "SPUtbgPagamento_Acrescimo", acrescimo(kCabecalho, nulo),
         "Valor do pagamento deve ser maior que zero."},
        {"documento de pagamento negativo", "SPItbgPagamentoDoc3",
         {{"idPagamentoDoc", nulo, db::ParamDir::Out}, {"idPagamento", kCabecalho}, {"idFormaPagamento", 1},
          {"vlPagamento", "-1"}, {"dsObservacoes", nulo}, {"idBancoDeposito", nulo}, {"dtDeposito", nulo},
          {"nmDepositante", nulo}, {"cdAUT", nulo}, {"cd4DigitosCartao", nulo}, {"Retorno", nulo, db::ParamDir::Out}},
         "Valor do documento não pode ser negativo."},
        {"cabeçalho ligado a fatura da filial 2", "SPITbgFaturaPagamento", ligacao(kAbertaFilial2),
         "Operação recusada: a fatura é de uma filial fora"},
        {"cabeçalho ligado a fatura paga por outro", "SPITbgFaturaPagamento", ligacao(kPagaFilial1), "A fatura já está paga."},
        {"cabeçalho ligado a fatura excluída", "SPITbgFaturaPagamento", ligacao(kExcluida), "A fatura foi excluída."},
        {"acréscimo de 0 à linha de pagamento", "SPUfinPagamento_Acrescimo", acrescimo(kPagamento, "0"),
         "Valor do pagamento deve ser maior que zero."},
        {"acréscimo de 1e30 à linha de pagamento", "SPUfinPagamento_Acrescimo", acrescimo(kPagamento, "1e30"),
         "Valor do pagamento"},
        {"pagamento de loteamento negativo", "SPIfinPagamentoLoteamento",
         {{"idPagamento", nulo, db::ParamDir::Out}, {"idUsuario", kCaixa}, {"vlPagamento", "-1"},
          {"Retorno", nulo, db::ParamDir::Out}},
         "Valor do pagamento não pode ser negativo."},
        {"pagamento da clínica de 0", "dbTavoroSaude.SPITbgPagamento", cabecalho("0"),
         "Valor do pagamento deve ser maior que zero."},
        {"fatura nova num contrato da filial 2", "SPIcntFatura", novaFatura(102, nulo, nulo, nulo),
         "Operação recusada: o contrato é de uma filial fora"},
        {"fatura nova paga na filial 2", "SPIcntFatura", novaFatura(101, pagoEm, "70.00", 2),
         "Operação recusada: a filial da baixa é de fora"},
        {"serviço tirado de fatura paga", "SPDcntServicoFatura",
         {{"idFatura", kPagaFilial1}, {"idServico", 90}, {"Retorno", nulo, db::ParamDir::Out}},
         "A fatura já está paga: os serviços dela não são alterados."},
        {"serviço tirado de fatura da filial 2", "SPDcntServicoFatura",
         {{"idFatura", kAbertaFilial2}, {"idServico", 90}, {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"serviços tirados de fatura paga da filial 2", "spExcluiServicosDaFatura",
         {{"idFatura", kPagaFilial2}, {"Retorno", nulo, db::ParamDir::Out}}, "Operação recusada: a fatura é de uma filial fora"},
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
    // Taken once for the whole loop, not once per case. The calls run one after another on the
    // same rows, so a case that did write something would also make the cases after it fail; the
    // first failure is the one to look at.
    const QString antes = retrato();
    for (const Caso &c : casos) {
        const QString motivo = chama(QString::fromLatin1(c.proc), c.args);
        // An accepted call gives an empty text, which cannot start with a non-empty reason, so
        // acceptance fails here too. The reasons contain accented letters and need fromUtf8; the
        // routine names are plain ASCII.
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << c.o_que << ": " << motivo.toStdString();
        // Checked apart from the text, since a routine could report a refusal after it had already
        // written a row.
        EXPECT_EQ(retrato(), antes) << c.o_que;
    }

    // A connection of the cashier's role that never ran spLogin records no withdrawal.
    db::Connection semLogin(QStringLiteral("sem_login"));
    // The parameters of the main connection are reused, so the two differ in the missing login and
    // not in server or role.
    semLogin.setParams(db::mainConnection()->params());
    semLogin.open();
    // Branch 1 and 10.00 are values the routine takes from a logged-in cashier, as the withdrawal
    // at the end of this test shows, so what is missing here is the login.
    EXPECT_EQ(chama(QStringLiteral("SPIcntSangria2"), sangria(1, "10.00"), &semLogin),
              QStringLiteral("Entre no sistema antes de registrar a sangria."));
    EXPECT_EQ(retrato(), antes);

    // What the desk does charge still goes through: the invoice's value, the desk recorded as the
    // session's branch, and a withdrawal at the cashier's branch.
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82", nulo)), QString());
    // Shows who and where were recorded although the call sent a null branch: 62.82 paid, branch 1
    // from the session, user 7. If any of the three were null the joined text would be null and
    // the comparison would fail.
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || idFilialBaixa || ' ' || idPessoaBaixa from cntFatura"
                         " where idFatura = 201").toString(),
              QStringLiteral("62.82 1 7"));
    // The header of that settlement links to the invoice its user has just settled, once.
    EXPECT_EQ(chama(QStringLiteral("SPITbgFaturaPagamento"), ligacao(kAbertaFilial1)), QString());
    // This depends on the settlement just above: invoice 201 now has user 7 in idPessoaBaixa.
    // Invoice 203, paid with no such user recorded, was refused the same link in the table of
    // cases.
    EXPECT_EQ(ownerValue("select count(*) from tbgFaturaPagamento where idFatura = 201").toInt(), 1);
    // The settled invoice's service lines paid at their values in one call; the other branch's untouched.
    sql("insert into cntServico (idServico, dsServico, vlServico) overriding system value values (90, 'PLANO', 50), (91, 'EXTRA', 12.82);"
        "insert into cntServicoFatura (idFatura, idServico, vlServico) values (201, 90, 50), (201, 91, 12.82), (202, 90, 450)");
    // The call names just the invoice, and each line takes its own value as paid. The two lines of
    // 201, 50 and 12.82, add up to the 62.82 it was settled for.
    EXPECT_EQ(chama(QStringLiteral("SPUcntServicoFatura_Baixa"), {{"idFatura", kAbertaFilial1}, {"Retorno", nulo, db::ParamDir::Out}}),
              QString());
    // Lists every service line as invoice:service:paid in a fixed order. The dash stands for a
    // null vlPago, so the line of invoice 202 shows as 202:90:- and proves the routine kept to the
    // invoice it was given; without the coalesce that line would drop out of string_agg.
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || idServico || ':' || coalesce(vlPago::text, '-'), ' '"
                         " order by idFatura, idServico) from cntServicoFatura").toString(),
              QStringLiteral("201:90:50.00 201:91:12.82 202:90:-"));
    // Sent with a null branch on purpose, to see the session's branch filled in.
    EXPECT_EQ(chama(QStringLiteral("SPIcntSangria2"), sangria(nulo, "10.00")), QString());
    // No filter is needed: every earlier withdrawal was refused, so this is the table's single
    // row.
    EXPECT_EQ(ownerValue("select idFilialSangria from cntSangria").toInt(), 1);
}

// Two desks settle the same invoice at once: the second waits for the first and finds it paid.
// The value anticipation (103010001) rewrites only the value of an open monthly invoice of next year or later,
// to its computed value: it never settles an invoice, whatever the value, and leaves this year's invoices alone.
TEST_F(ServidorCaixa, AntecipacaoSoReescreveMensalidadesDoAnoSeguinte)
{
    // Taken from the clock, so that invoice 207 belongs to the current year whenever the test is
    // run. A fixed year would stop testing the rule as soon as it had passed.
    const QString ano = QString::number(QDate::currentDate().year());
    sql(QStringLiteral("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                       " overriding system value values (207, 101, '12/%1', '%1-12-10', 89.80, 2)").arg(ano));
    // Logs in a second user with the anticipation code in place of the cashier's codes. User 7 was
    // refused the same rewrite for lack of permission in the first test, so this one shows what
    // the extra code does and does not open.
    entraComo(8, QStringLiteral("ANTECIPA"), {103010000, 103010001});
    // Set after entraComo, as in SetUp, because the update needs the row of user 8 to exist.
    sql("update segUsuario set idFilial = 1 where idPessoa = 8");
    const QVariant nulo;
    const QDateTime hoje = QDateTime::currentDateTime();
    // Taken after invoice 207 is inserted, so the snapshot includes it.
    const QString antes = retrato();
    // A named variable keeps the bytes alive while alteracao reads them through a const char *.
    const QByteArray ref = QStringLiteral("12/%1").arg(ano).toLatin1();
    QList<db::ArgProc> desteAno = alteracao(207, 101, ref.constData(), "0.01", nulo, nulo);
    // Index 3 is dtVencimento in the list that alteracao returns. Its fixed due date of 2030-01-10
    // is replaced by 10 December of this year, the date stored in 207, so the request does not
    // move the invoice to another year.
    desteAno[3].valor = QDate(QDate::currentDate().year(), 12, 10);
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura"), desteAno), QStringLiteral("Usuário sem permissão para alterar faturas!"))
        << "this year's invoice";
    // Invoice 201 is due in 2030, a year the anticipation may reach, but the call also carries a
    // payment date and a paid amount. That attempt to settle is refused with the same text as a
    // missing permission.
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura"), alteracao(kAbertaFilial1, 101, "01/2030", "0.01", hoje, "0.01")),
              QStringLiteral("Usuário sem permissão para alterar faturas!")) << "settled through the anticipation";
    // Nor to an amount of the caller's: the contract has no service to compute the advance from.
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura"), alteracao(kAbertaFilial1, 101, "01/2030", "64.90", nulo, nulo)),
              QStringLiteral("A fatura 01/2030 não tem serviços do contrato a antecipar: o valor dela não é alterado."));
    // One comparison covers the three calls above, so a failure here does not tell which of them
    // wrote.
    EXPECT_EQ(retrato(), antes);
}

// The desk records the server's moment: a settlement, a payment header and a payment line dated by the
// client in 1900 or 2100 are stored with today's date.
TEST_F(ServidorCaixa, BaixaNaDataDoServidor)
{
    // The calls below name no connection and have to run on this one, or the begin and the
    // rollback would not cover them.
    db::Connection &principal = *db::mainConnection();
    // One date far behind and one far ahead: a routine that corrected only future dates, or only
    // past ones, would pass one round and fail the other.
    for (const QDate &dia : {QDate(1900, 1, 1), QDate(2100, 12, 31)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // Each date runs in its own transaction, undone at the end of the round. Otherwise the
        // second date would find invoice 201 already paid and its settlement would be refused.
        principal.begin();
        EXPECT_EQ(chama(QStringLiteral("SPUcntFatura_BaixaUnificada"),
                        com(baixa(kAbertaFilial1, "62.82"), {{"dtPago", QDateTime(dia, QTime(10, 0))}})),
                  QString());
        // executaProc is called directly because the new header's id is needed from its output. A
        // refusal here throws and fails the test instead of returning a text.
        const QVariantMap cab = db::executaProc(QStringLiteral("SPITbgPagamento"),
                                                com(cabecalho("62.82"), {{"dtPagamento", QDateTime(dia, QTime(10, 0))}}));
        // The payment line is a different table from the header, with its own date to check, and
        // its id is read back in the same way.
        const QVariantMap linha = db::executaProc(
            QStringLiteral("SPIfinPagamento"),
            {{"idPagamento", QVariant(), db::ParamDir::Out}, {"dtPagamento", QDateTime(dia, QTime(10, 0))}, {"vlPagamento", "62.82"},
             {"idUsuario", kCaixa}, {"idTipoPagamento", 1}, {"dsPagamento", QVariant()}, {"Retorno", QVariant(), db::ParamDir::Out}});
        // Has to run on the same connection: the three rows are not committed, and PostgreSQL
        // shows them to no other session. The dates are compared in the server with current_date,
        // so the client's clock and time zone play no part. A missing row makes its subselect
        // null, which is read as false and fails the check.
        EXPECT_EQ(principal.run(QStringLiteral("select (select dtPago::date = current_date from cntFatura where idFatura = $1)"
                                               " and (select dtPagamento::date = current_date from tbgPagamento"
                                               "       where idPagamento = $2)"
                                               " and (select dtPagamento::date = current_date from finPagamento"
                                               "       where idPagamento = $3)"),
                                {kAbertaFilial1, cab.value(QStringLiteral("idPagamento")), linha.value(QStringLiteral("idPagamento"))})
                      .rows.value(0).value(0).toBool(),
                  true);
        // Undoes the settlement, the header and the line together, leaving 201 open for the next
        // date.
        principal.rollback();
    }
}

// Proves that settlements of one invoice are serialized by the database. The first desk settles
// and keeps its transaction open, the second tries from another thread and has to wait, and after
// the first commits the second must find the invoice paid. The order begin, settle, start the
// thread, observe the wait, commit, collect is what makes the collision certain instead of a
// matter of luck.
TEST_F(ServidorCaixa, DuasBaixasDaMesmaFatura)
{
    // Needs its own name and its own session: two settlements on one connection would share a
    // transaction and never wait for each other.
    db::Connection outra(QStringLiteral("outro_caixa"));
    outra.setParams(database->params());
    outra.open();
    // The second session logs in as well, so that its settlement gets as far as the invoice
    // instead of being turned away for want of a login.
    entraComo(kCaixa, QStringLiteral("CAIXA1"), {}, &outra);

    db::Connection &principal = *db::mainConnection();
    principal.begin();
    // Accepted but not committed yet, so the other session cannot see the payment and has to wait
    // for its outcome.
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82")), QString());
    // std::launch::async forces a real thread. With the default policy the call could be deferred
    // until get(), and wait_for would then report deferred instead of timeout. From here until
    // get(), the connection outra belongs to that thread alone.
    auto segunda = std::async(std::launch::async, [&] {
        // The second settlement has a transaction of its own, ended in the thread that opened it.
        // The refusal is kept as text and returned, so the commit still follows.
        db::Transaction tr(outra);
        const QString r = chama(QStringLiteral("SPUcntFatura_BaixaUnificada"), baixa(kAbertaFilial1, "62.82"), &outra);
        tr.commit();
        return r;
    });
    // Still running after 300 ms means the second call is blocked; without the wait it would have
    // finished and the status would be ready. This is an EXPECT and not an ASSERT for a reason:
    // leaving the test here would skip the commit, and the destructor of a future from std::async
    // waits for its thread, which would still be waiting for that commit.
    EXPECT_EQ(segunda.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Must come before get(). The thread waits for this transaction, so collecting its result
    // first would leave the two waiting for each other.
    principal.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("A fatura já está paga."));
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idFatura = 201 and dtPago is not null").toInt(), 1);
    // The value of one settlement: had both been added up, the invoice would show 125.64.
    EXPECT_EQ(ownerValue("select vlPago::text from cntFatura where idFatura = 201").toString(), QStringLiteral("62.82"));
}

// The back office's audit and boleto writers, as a user of branch 1 with those codes: an invoice of branch 2,
// a paid or a deleted one gets no audit mark, occurrence or boleto; one statement refuses a whole batch.
TEST_F(ServidorCaixa, AuditoriaEBoletosForaDaFilialOuPagos)
{
    // Gives each case something real to damage. Boleto 92 belongs to invoice 202 of branch 2, so
    // the PIX routine, which receives just a boleto id, has to find the branch through it. The
    // occurrence on 202 is there so that a wrongly accepted removal would delete a row and change
    // the snapshot.
    sql("insert into tbgBanco (idBanco, nmBanco) overriding system value values (91, 'BANCO TESTE');"
        "insert into finContaBancaria (idContaBancaria, idBanco) overriding system value values (91, 91);"
        "insert into finBoleto (idBoleto, idContaBancaria, idFatura, vlDocumento) overriding system value"
        " values (92, 91, 202, 450.00);"
        "insert into audFaturaOcorrencia (idFatura, dsMotivo, idUsuario) values (202, 'CONFERIR', 7)");
    // Replaces the cashier with a user holding back-office codes, so the refusals below are about
    // the invoice and not about a missing permission.
    entraComo(8, QStringLiteral("RETAG1"), {104270000, 109000012});
    // Branch 1 again, which makes 202 and 204 the foreign invoices for this user too.
    sql("update segUsuario set idFilial = 1 where idPessoa = 8");

    const QVariant nulo;
    struct Caso {
        const char *o_que;
        const char *proc;
        QList<db::ArgProc> args;
        const char *motivo;
    };
    // The boleto cases send the invoice's true value, 450.00 for 202 and 80.00 for 203, so the
    // amount gives no ground for refusal. The reasons of SPIfinBoleto name the invoice number,
    // which the other routines here leave out.
    const QList<Caso> casos{
        {"audita fatura da filial 2", "SPUcntFatura_Auditoria",
         {{"idFatura", kPagaFilial2}, {"dtAuditada", QDateTime::currentDateTime()}, {"idUsuarioAudita", 8},
          {"nmLoginConectado", "RETAG1"}, {"dtAuditadaGravada", nulo, db::ParamDir::Out}, {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"ocorrência em fatura da filial 2", "SPIaudFaturaOcorrencia",
         {{"idFatura", kAbertaFilial2}, {"dsMotivo", "X"}, {"idFaturaOcorrencia", nulo, db::ParamDir::Out},
          {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
        {"tira a ocorrência de fatura da filial 2", "SPDaudFaturaOcorrencia",
         {{"idFatura", kAbertaFilial2}, {"Retorno", nulo, db::ParamDir::Out}}, "Operação recusada: a fatura é de uma filial fora"},
        {"boleto da API para fatura da filial 2", "SPIfinBoleto", boletoApi(kAbertaFilial2, "450.00"),
         "Operação recusada: a fatura 202 é de uma filial fora"},
        {"boleto da API para fatura paga", "SPIfinBoleto", boletoApi(kPagaFilial1, "80.00"), "A fatura 203 já está paga"},
        {"PIX de boleto de fatura da filial 2", "SPUfinBoleto_PIX",
         {{"idBoleto", 92}, {"codQrCode", "QR"}, {"codUrlQrCode", "URL"}, {"dsLinhaDigitavel", "1"}, {"cdCodBarras", "2"},
          {"nnNossoNumero", "3"}, {"Retorno", nulo, db::ParamDir::Out}},
         "Operação recusada: a fatura é de uma filial fora"},
    };
    // Taken after the boleto and the occurrence on 202 are inserted; both tables are part of
    // retrato().
    const QString antes = retrato();
    for (const Caso &c : casos) {
        const QString motivo = chama(QString::fromLatin1(c.proc), c.args);
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << c.o_que << ": " << motivo.toStdString();
        EXPECT_EQ(retrato(), antes) << c.o_que;
    }

    // A batch through the boleto lists: any paid, deleted or other branch's invoice refuses the whole batch,
    // before a number is checked or a row written.
    const struct {
        // A JSON array of invoice ids. Two of the batches open with acceptable invoices, so that a
        // routine working row by row would already have written something before it met the bad
        // one.
        const char *faturas;
        // Searched for anywhere in the message, not just at its start as in the table above.
        const char *motivo;
    } lotes[] = {
        {"[201, 203]", "A fatura 203 já está paga"},
        {"[206]", "A fatura 206 foi excluída"},
        {"[201, 205, 202]", "Operação recusada: a fatura 202 é de uma filial fora"},
    };
    // One Query object serves all the batches; its SQL is set once and only the parameter f
    // changes.
    db::Query grava;
    // Turns the plain ids into the objects the function expects: [201, 203] becomes [{"idfatura":
    // 201}, {"idfatura": 203}]. The key is written in lower case here.
    grava.setSQL("select idBoleto from SPI_Boleto(2, (select jsonb_agg(jsonb_build_object('idfatura', f))"
                 " from jsonb_array_elements(:f::jsonb) f), false)");
    for (const auto &l : lotes) {
        // Closed before each new bind, so that the next open runs the function again with the new
        // batch.
        grava.close();
        grava.bind("f", QString::fromLatin1(l.faturas));
        QString motivo;
        // The function can refuse in two ways, with a server message and no rows or with an
        // exception. Both end up in motivo, so the check after the block is the same for either.
        try {
            grava.open();
            // When the call does not throw, it must at least return no boleto id.
            EXPECT_EQ(grava.recordCount(), 0) << l.faturas;
            motivo = grava.mensagemServidor();
        } catch (const db::DbError &e) {
            motivo = e.message();
        }
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(l.motivo))) << l.faturas << ": " << motivo.toStdString();
        // Shows that the good invoices of the batch got nothing either: in [201, 205, 202] both
        // 201 and 205 are open and of branch 1, and no boleto may be left for them.
        EXPECT_EQ(retrato(), antes) << l.faturas;
    }

    // The branch's own unpaid invoice still gets its audit occurrence.
    EXPECT_EQ(chama(QStringLiteral("SPIaudFaturaOcorrencia"),
                    {{"idFatura", kAbertaFilial1}, {"dsMotivo", "CONFERIR"}, {"idFaturaOcorrencia", nulo, db::ParamDir::Out},
                     {"Retorno", nulo, db::ParamDir::Out}}),
              QString());
}

// The desk's other settlements and their links: an optical instalment above its value or at an agency of no
// branch of the cashier's, a referral discount of another branch, of an unpaid month or applied twice, a
// land-lot instalment or clinic invoice another user settled: refused, nothing changed.
TEST_F(ServidorCaixa, OutrasBaixasRecusadas)
{
    // Each referral breaks one rule. Number 301 points to contract 102 of branch 2; 302 to 03/2030
    // of contract 101, which is the open invoice 205; 303 to 02/2030, the paid invoice 203, but
    // its discount is already applied. Agency 1 is given no branch. The land-lot invoice 500 and
    // the clinic invoice 600 are paid with no settling user recorded, while payments 70 and 80
    // belong to user 7, so the link fails on the invoice and not on the payment.
    sql("insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, vlPorcentagem) overriding system value"
        " values (1, 'CINCO', 5);"
        "insert into comVenda (idVenda, cdContrato) overriding system value values (301, 2001), (302, 2002), (303, 2003);"
        "insert into comVendaIndicacao (idVendaIndicacao, idVenda, idPromocaoGanhou, idContratoIndicado,"
        " cdReferenciaDesconto, flAdesaoBaixa, flDescontoAplicado) overriding system value values"
        " (301, 301, 1, 102, '01/2030', true, false), (302, 302, 1, 101, '03/2030', true, false),"
        " (303, 303, 1, 101, '02/2030', true, true);"
        "insert into dbOS.Agencia (idAgencia, nmAgencia) overriding system value values (1, 'CENTRO');"
        "insert into dbOS.segUsuario (idUsuario, nmUsuario, cdNick) overriding system value values (1, 'ANA', 'ANA1');"
        "insert into dbOS.Cliente (idCliente, nmCliente, cdCPF) overriding system value values (1, 'CLIENTE', '52998224725');"
        "insert into dbOS.OS (idOS, cdOS, dtOS, idCliente, idAgencia) overriding system value"
        " values (1, 'OS1', localtimestamp, 1, 1);"
        "insert into dbOS.Fatura (idFatura, idOS, cdReferencia, vlFatura, vlDesconto, dtVencimento) overriding system value"
        " values (400, 1, '01/2030', 100.00, 0, current_date + 10);"
        "update segUsuario set idUsuarioLentavia = 1 where idPessoa = 7;"
        "insert into dbLoteamento.TipoCobranca (idTipoCobranca, prMulta, prJuros) overriding system value values (1, 2, 1);"
        "insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value values (1, 'RUA A');"
        "insert into dbLoteamento.quadra (idQuadra) overriding system value values (1);"
        "insert into dbLoteamento.lote (idLote, idQuadra) overriding system value values (1, 1);"
        "insert into dbLoteamento.contrato (idContrato, nmCliente, cdCPF, idLote, idLogradouro, nnResidencia, idTipoCobranca)"
        " overriding system value values (50, 'COMPRADOR', '11144477735', 1, 1, '12', 1);"
        "insert into dbLoteamento.fatura (idFatura, idContrato, cdReferencia, vlFatura, dtVencimento, dtPago, vlPago)"
        " overriding system value values (500, 50, '01/2030', 300.00, current_date, localtimestamp, 300.00);"
        "insert into dbLoteamento.finPagamento (idPagamento, vlPagamento, idUsuario) overriding system value"
        " values (70, 300.00, 7);"
        "insert into dbTavoroSaude.cntFatura (idFatura, cdReferencia, vlFatura, dtVencimento, dtPago, vlPago)"
        " overriding system value values (600, '01/2030', 90.00, current_date, localtimestamp, 90.00);"
        "insert into dbTavoroSaude.tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value"
        " values (80, localtimestamp, 90.00, 7)");
    // Digests the four tables that these routines write and retrato() does not read, with the same
    // ordering and the same guard against empty tables.
    const auto outras = [this] {
        return ownerValue("select md5(coalesce((select string_agg(I::text, '|' order by idVendaIndicacao) from comVendaIndicacao I), '')"
                          " || coalesce((select string_agg(F::text, '|' order by idFatura) from dbOS.Fatura F), '')"
                          " || coalesce((select string_agg(L::text, '|' order by idFaturaPagamento)"
                          "              from dbLoteamento.finFaturaPagamento L), '')"
                          " || coalesce((select string_agg(T::text, '|' order by idFatura) from dbTavoroSaude.tbgFaturaPagamento T), ''))")
            .toString();
    };
    const QVariant nulo;
    const auto indicacao = [&](int id) {
        return QList<db::ArgProc>{{"idVendaIndicacao", id}, {"flDescontoAplicado", true}, {"Retorno", nulo, db::ParamDir::Out}};
    };
    // The argument named vlFatura carries the amount being paid, and agencia may be null for a
    // settlement at no agency.
    const auto otica = [&](const char *valor, const QVariant &agencia) {
        return QList<db::ArgProc>{{"idFatura", 400}, {"vlFatura", valor}, {"idUsuarioLentavia", 1}, {"idAgenciaBaixa", agencia},
                                  {"Retorno", nulo, db::ParamDir::InOut}};
    };
    struct Caso {
        const char *o_que;
        const char *proc;
        QList<db::ArgProc> args;
        const char *motivo;
    };
    // The optical cases separate amount from agency: 1000000 against an instalment of 100.00 with
    // no agency, then the exact 100.00 at agency 1.
    const QList<Caso> casos{
        {"desconto de indicação de contrato da filial 2", "SPUcomVendaIndicacaoBaixaFatura", indicacao(301),
         "Operação recusada: o contrato é de uma filial fora"},
        {"desconto de indicação de mês não pago", "SPUcomVendaIndicacaoBaixaFatura", indicacao(302),
         "A fatura do mês do desconto da indicação não está paga."},
        {"desconto de indicação aplicado de novo", "SPUcomVendaIndicacaoBaixaFatura", indicacao(303),
         "O desconto da indicação já foi aplicado."},
        {"parcela da ótica paga acima do valor", "SPBaixaFaturaOSLentavia", otica("1000000", nulo),
         "O valor informado passa do valor da parcela."},
        {"parcela da ótica numa agência de outra filial", "SPBaixaFaturaOSLentavia", otica("100.00", 1),
         "Operação recusada: a agência da baixa não é de uma filial do usuário."},
        {"pagamento ligado a parcela do loteamento baixada por outro", "SPIfinFaturaPagamentoLoteamento",
         {{"idFaturaPagemento", nulo, db::ParamDir::Out}, {"idPagamento", 70}, {"idFatura", 500},
          {"Retorno", nulo, db::ParamDir::Out}},
         "A parcela já tem o seu pagamento."},
        {"pagamento ligado a fatura da clínica baixada por outro", "dbTavoroSaude.SPITbgFaturaPagamento",
         {{"idFatura", 600}, {"idPagamento", 80}, {"Retorno", nulo, db::ParamDir::Out}},
         "A fatura foi baixada por outro usuário."},
    };
    // The two digests are joined, so a change on either side breaks the comparison.
    const QString antes = retrato() + outras();
    for (const Caso &c : casos) {
        const QString motivo = chama(QString::fromLatin1(c.proc), c.args);
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << c.o_que << ": " << motivo.toStdString();
        EXPECT_EQ(retrato() + outras(), antes) << c.o_que;
    }

    // The instalment's value still settles it, at no agency of another branch.
    EXPECT_EQ(chama(QStringLiteral("SPBaixaFaturaOSLentavia"), otica("100.00", nulo)), QString());
    // The dash stands for a null agency. It is written by the coalesce, without which the whole
    // text would be null.
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || coalesce(idAgenciaBaixa::text, '-') from dbOS.Fatura where idFatura = 400")
                  .toString(),
              QStringLiteral("100.00 -"));
}

// A land-lot instalment settles for its value and charges only (the desk gives it no discount), and an
// adhesion invoice goes only on a contract of the cashier's branches, settled at one of them, once per
// contract and service even when two connections launch it together; nothing is written by a refusal.
TEST_F(ServidorCaixa, LoteamentoEAdesaoRecusados)
{
    // The rows of the previous test are not counted on, so the land-lot contract is built again.
    // Instalment 501 is unpaid and due today, so it owes no fine or interest and 300.00 is the
    // whole amount. Services 801 and 802 have adhesion values of 25 and 15, the amounts that the
    // launches below send.
    sql("insert into dbLoteamento.TipoCobranca (idTipoCobranca, prMulta, prJuros) overriding system value values (1, 2, 1);"
        "insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value values (1, 'RUA A');"
        "insert into dbLoteamento.quadra (idQuadra) overriding system value values (1);"
        "insert into dbLoteamento.lote (idLote, idQuadra) overriding system value values (1, 1);"
        "insert into dbLoteamento.contrato (idContrato, nmCliente, cdCPF, idLote, idLogradouro, nnResidencia, idTipoCobranca)"
        " overriding system value values (50, 'COMPRADOR', '11144477735', 1, 1, '12', 1);"
        "insert into dbLoteamento.fatura (idFatura, idContrato, cdReferencia, vlFatura, dtVencimento)"
        " overriding system value values (501, 50, '02/2030', 300.00, current_date);"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value"
        " values (14, 'ADESAO'), (17, 'MIGRACAO') on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, vlServico, vlAdesao) overriding system value"
        " values (801, 'PLANO', 10, 25), (802, 'ADICIONAL', 5, 15)");
    // The cashier's group also launches contracts' invoices.
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value"
        " select (select max(idOperacao) from segOperacao) + 1, 102031010, 'LANCA FATURAS'"
        "  where not exists (select 1 from segOperacao where cdOperacao = 102031010);"
        "insert into segOperacaoVevev (idOperacao, idVevev)"
        " select (select min(idOperacao) from segOperacao where cdOperacao = 102031010), idVevev"
        "   from segVevev where nmVevev = 'TESTE CAIXA1'");
    // retrato() covers the payments of the land-lot schema but not its invoices, which the
    // settlement writes, so they are added here. Adhesion invoices go to cntFatura, already
    // covered.
    const auto tudo = [this] {
        return retrato()
               + ownerValue("select md5(coalesce((select string_agg(F::text, '|' order by idFatura) from dbLoteamento.fatura F), ''))")
                     .toString();
    };
    const QVariant nulo;
    // Fine, interest, IGPM and expenses stay at zero, so the amount paid and the discount are what
    // the cases vary.
    const auto parcela = [&](const QVariant &vlPago, const char *desconto) {
        return QList<db::ArgProc>{{"idFatura", 501, db::ParamDir::InOut}, {"vlPago", vlPago}, {"idUsuarioBaixa", kCaixa},
                                  {"idFilialBaixa", 1}, {"vlDesconto", desconto}, {"vlMulta", "0"}, {"vlJuros", "0"},
                                  {"vlIGPM", "0"}, {"vlDespesas", "0"}, {"Retorno", nulo, db::ParamDir::Out}};
    };
    // Services and their values are sent as PostgreSQL array literals: service 801 at "25" becomes
    // "{801}" and "{25}". With one service per call, the invoice's value equals the sum of its
    // services. A payment date goes along only when quitada is true.
    const auto adesao = [&](int contrato, int tipo, int servico, const char *valor, bool quitada, const QVariant &filial) {
        return QList<db::ArgProc>{{"idContrato", contrato}, {"idTipoFatura", tipo}, {"dtVencimento", QDate::currentDate()},
                                  {"vlFatura", valor}, {"flQuitada", quitada},
                                  {"dtPago", quitada ? QVariant(QDateTime::currentDateTime()) : nulo},
                                  {"idFilialBaixa", filial}, {"idServicos", QStringLiteral("{%1}").arg(servico)},
                                  {"vlServicos", QStringLiteral("{%1}").arg(QLatin1String(valor))},
                                  {"idFatura", nulo, db::ParamDir::Out}, {"Retorno", nulo, db::ParamDir::Out}};
    };
    struct Caso {
        const char *o_que;
        const char *proc;
        QList<db::ArgProc> args;
        const char *motivo;
    };
    // The discount cases are built so that the sums agree: 300 - 300 = 0 and 300 - 10 = 290. They
    // must therefore be refused for the discount itself. Without a discount, 0 and 299.99, one
    // cent short, fail on the amount.
    const QList<Caso> casos{
        {"parcela baixada por 0 com desconto do valor", "SPUBaixaFatura_Loteamento2", parcela("0", "300"),
         "A parcela do loteamento não tem desconto na baixa."},
        {"parcela baixada com desconto parcial", "SPUBaixaFatura_Loteamento2", parcela("290", "10"),
         "A parcela do loteamento não tem desconto na baixa."},
        {"parcela baixada por 0", "SPUBaixaFatura_Loteamento2", parcela("0", "0"), "O valor pago não confere"},
        {"parcela baixada abaixo do valor", "SPUBaixaFatura_Loteamento2", parcela("299.99", "0"), "O valor pago não confere"},
        {"adesão num contrato da filial 2", "SPIcntFatura_Adesao", adesao(102, 14, 801, "25", false, nulo),
         "Operação recusada: o contrato é de uma filial fora"},
        {"adesão nascida paga na filial 2", "SPIcntFatura_Adesao", adesao(101, 14, 801, "0", true, 2),
         "Operação recusada: a filial da baixa é de fora"},
    };
    const QString antes = tudo();
    for (const Caso &c : casos) {
        const QString motivo = chama(QString::fromLatin1(c.proc), c.args);
        EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << c.o_que << ": " << motivo.toStdString();
        EXPECT_EQ(tudo(), antes) << c.o_que;
    }

    // The instalment's value settles it.
    EXPECT_EQ(chama(QStringLiteral("SPUBaixaFatura_Loteamento2"), parcela("300.00", "0")), QString());
    // The expected text also shows that the discount was stored as zero and the settlement at
    // branch 1.
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || vlDesconto || ' ' || idFilialBaixa from dbLoteamento.fatura"
                         " where idFatura = 501").toString(),
              QStringLiteral("300.00 0.00 1"));

    // Two connections launch the same adhesion: the second waits for the contract and is refused.
    db::Connection outra(QStringLiteral("outro_caixa"));
    outra.setParams(database->params());
    outra.open();
    // Same cashier in a second session, so both launches have the same rights and differ only in
    // timing.
    entraComo(kCaixa, QStringLiteral("CAIXA1"), {}, &outra);
    db::Connection &principal = *db::mainConnection();
    // Held open across the second launch, in the same sequence as DuasBaixasDaMesmaFatura. This
    // time there is no invoice row yet for the two to meet on, so what the second waits for is the
    // contract.
    principal.begin();
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Adesao"), adesao(101, 14, 801, "25", false, nulo)), QString());
    // Sends exactly the same contract, type and service as the first launch, from its own thread
    // and transaction.
    auto segunda = std::async(std::launch::async, [&] {
        db::Transaction tr(outra);
        const QString r = chama(QStringLiteral("SPIcntFatura_Adesao"), adesao(101, 14, 801, "25", false, nulo), &outra);
        tr.commit();
        return r;
    });
    // Still waiting after 300 ms. If both launches could run side by side, neither would see the
    // other's uncommitted invoice and both would be written.
    EXPECT_EQ(segunda.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Ends the wait, and so comes before get().
    principal.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("Já existe uma fatura de adesão deste contrato para este serviço."));
    // Counts every type 14 invoice of the contract, so a second one would show whichever service
    // it was for. It has to be checked here, before the addendum adds another of the same type.
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idContrato = 101 and idTipoFatura = 14").toInt(), 1);

    // Another service (an addendum), the migration fee and a value-0 adhesion born settled at the desk's
    // branch still go through.
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Adesao"), adesao(101, 14, 802, "15", false, nulo)), QString());
    // Service 801 again on the same contract, but as type 17: the rule of one per contract and
    // service does not take the migration fee for a second adhesion.
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Adesao"), adesao(101, 17, 801, "25", false, nulo)), QString());
    // A fresh contract of branch 1 is needed, because contract 101 already has an adhesion invoice
    // for service 801 and would be refused for that.
    sql("insert into cntContrato (idContrato, cdContrato, dtAdesao, ddVencimento, idFilial)"
        " overriding system value values (103, 5103, current_date, 10, 1)");
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Adesao"), adesao(103, 14, 801, "0", true, 1)), QString());
    // Contract 103 has just this one invoice. A paid value of 0.00, and not null, together with
    // the branch shows that it was recorded as settled from the start.
    EXPECT_EQ(ownerValue("select vlPago::text || ' ' || idFilialBaixa from cntFatura where idContrato = 103").toString(),
              QStringLiteral("0.00 1"));
}
