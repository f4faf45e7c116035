// The sale's adhesion and effectuation invoices: values and lines, zeroed adhesions, the due dates, the
// refusals before any write, the one transaction, and the boleto of the next month's contract invoice.
#include "tests/sales/FixtureFaturamento.h"
#include "banking/Boletos.h"
#include "contracts/vendas/ImportacaoVenda.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

using namespace venda;

namespace {

// Fixture for the billing rules: tests build a sale, bill it through TFaturamentoVenda and read
// the stored rows back as one text line.
class FaturamentoVenda : public testsupport::FixtureFaturamento {
protected:
    void SetUp() override
    {
        FixtureFaturamento::SetUp();
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosFaturamento());
    }
    // Runs a query with :id bound and gives its single value as text. The queries join columns
    // with ||, where one null makes the whole result null, so nullable columns are tested with "is
    // null" or wrapped in coalesce.
    QString valor(const QString &texto, int id)
    {
        return ownerValue(texto, {{QStringLiteral("id"), id}}).toString();
    }
    // "value|sum of lines|lines by service"
    QString linhas(int idFatura)
    {
        // Puts the header value beside the sum of its lines so a mismatch between them shows, for
        // example "80.00|80.00|10=50.00 11=30.00". Ordering by service inside string_agg keeps the
        // text stable.
        return valor(QStringLiteral("select F.vlFatura || '|' || (select sum(vlServico) from cntServicoFatura where idFatura = F.idFatura)"
                                    " || '|' || (select string_agg(idServico || '=' || vlServico, ' ' order by idServico)"
                                    "             from cntServicoFatura where idFatura = F.idFatura)"
                                    "  from cntFatura F where F.idFatura = :id"),
                     idFatura);
    }
    // Counts links between sale and invoice, so 0 means that a refused or failed billing left
    // nothing attached to the sale.
    int faturasDaVenda(int idVenda)
    {
        return ownerValue(QStringLiteral("select count(*) from comFaturaVenda where idVenda = :v"), {{QStringLiteral("v"), idVenda}}).toInt();
    }
};

} // namespace

TEST_F(FaturamentoVenda, ValorEhAsSomaDasLinhas)
{
    struct Caso {
        const char *nome;
        QList<int> servicos;
        int dependentes;
        int membrosIndividual;     // holder + dependants who joined service 12
        const char *esperado;
    };
    // Plan 10 costs 50. Service 11 costs 10 per dependant, so 3 dependants give 30 and a total of
    // 80. Service 12 costs 7 per member who joined it, so holder plus 2 give 21 and a total of 71.
    const QList<Caso> casos = {
        {"plano só", {10}, 0, 0, "50.00|50.00|10=50.00"},
        {"por dependente ×3", {10, 11}, 3, 0, "80.00|80.00|10=50.00 11=30.00"},
        {"individual titular + 2 ×3", {10, 12}, 2, 3, "71.00|71.00|10=50.00 12=21.00"},
    };
    for (const Caso &c : casos) {
        // A new sale per case, because a sale that already has its invoices is refused.
        const int v = venda();
        for (int s : c.servicos)
            servico(v, s);
        const QList<int> deps = dependentes(v, c.dependentes);
        // Id 0 stands for the holder and the rest come from the dependants just created. With 3
        // members and 2 dependants the calls use 0, deps[0] and deps[1].
        for (int i = 0; i < c.membrosIndividual; ++i)
            membro(v, 12, i == 0 ? 0 : deps.value(i - 1));
        TFaturamentoVenda fat(*local);
        const ResultadoAdesao r = fat.GeraAdesao(v, 0);
        EXPECT_EQ(linhas(r.idFaturaAdesao), QString::fromLatin1(c.esperado)) << c.nome;
        // Due on the sale date plus the type's adhesion days, not settled, reference 001, no contract.
        EXPECT_EQ(valor(QStringLiteral("select cdReferencia || ' ' || idTipoFatura || ' ' || cast(dtVencimento as date)"
                                       " || ' ' || (dtPago is null) || ' ' || (idContrato is null) from cntFatura where idFatura = :id"),
                        r.idFaturaAdesao),
                  QStringLiteral("001 14 %1 true true").arg(QDate::currentDate().addDays(5).toString(Qt::ISODate)))
            << c.nome;
    }
}

TEST_F(FaturamentoVenda, AdesaoZeradaNasceBaixadaComLinhasZero)
{
    // Records for two of the three sources of a zero adhesion: an agreement company and a
    // promotion. No sale uses them until its case attaches them.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (801, 'EMPRESA CONVENIADA', false)");
    sql("insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa, flZeraAdesao) overriding system value values (1, 801, true)");
    // The promotion runs from yesterday to tomorrow, so the sale falls inside it whatever the hour
    // of the test.
    sql("insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraAdesao)"
        " overriding system value values (1, 'ADESAO ZERO', localtimestamp - interval '1 day', localtimestamp + interval '1 day', true)");
    struct Caso {
        const char *nome;
        int filial;
        const char *ajuste;
    };
    // The branch alone zeroes the first case, so it has no adjustment. The other two sell from
    // branch 1, which charges normally, and get their reason from the update.
    const QList<Caso> casos = {{"filial 170", 170, ""},
                               {"convênio", 1, "update comVenda set idConvenioEmpresa = 1 where idVenda = %1"},
                               {"promoção", 1, "update comVenda set idPromocao = 1 where idVenda = %1"}};
    for (const Caso &c : casos) {
        const int v = venda(c.filial);
        // An empty adjustment is skipped; it would be sent to the database as an empty statement.
        if (*c.ajuste)
            sql(QString::fromLatin1(c.ajuste).arg(v));
        servico(v, 10);
        servico(v, 11);
        // Two dependants make service 11 worth 20, so this sale would cost 70 if it were not
        // zeroed.
        dependentes(v, 2);
        const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 0);
        // The services keep their lines at zero instead of disappearing, and the header still
        // equals their sum.
        EXPECT_EQ(linhas(r.idFaturaAdesao), QStringLiteral("0.00|0.00|10=0.00 11=0.00")) << c.nome;
        // Nothing is left to collect, so the invoice is born settled: a payment date, 0.00 paid,
        // and the logged-in user 9001 as the person who settled it.
        EXPECT_EQ(valor(QStringLiteral("select (dtPago is not null) || ' ' || vlPago || ' ' || idPessoaBaixa from cntFatura where idFatura = :id"),
                        r.idFaturaAdesao),
                  QStringLiteral("true 0.00 9001"))
            << c.nome;
    }
}

TEST_F(FaturamentoVenda, EfetivacaoMesSeguinteComAdicionais)
{
    // A December sale makes the next month fall in the next year, which catches a reference that
    // adds to the month without moving the year.
    const int v = venda(1, QDate(2031, 12, 15));
    servico(v, 10);
    servico(v, 11);
    // Three dependants, two of them additional. The additional ones are charged on the plan's line
    // of the effectuation invoice.
    dependentes(v, 3, 2);
    const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 0);
    // Fatal, since the queries below need a real invoice id and would otherwise compare empty
    // texts.
    ASSERT_GT(r.idFaturaEfetivacao, 0);
    // 80 + 5 + 2 additional dependants × 15 on the plan's line; January of the next year; sale + 30 days.
    EXPECT_EQ(linhas(r.idFaturaEfetivacao), QStringLiteral("115.00|115.00|10=110.00 11=5.00"));
    EXPECT_EQ(valor(QStringLiteral("select cdReferencia || ' ' || idTipoFatura || ' ' || cast(dtVencimento as date)"
                                   " || ' ' || (idContrato is null) from cntFatura where idFatura = :id"),
                    r.idFaturaEfetivacao),
              QStringLiteral("01/2032 2 2032-01-14 true"));
    // FaturasDaVenda is the program's own list, while faturasDaVenda counts the links directly;
    // both must see two invoices.
    EXPECT_EQ(FaturasDaVenda(v).size(), 2);
    // Generating again is refused by the server.
    EXPECT_THROW(TFaturamentoVenda(*local).GeraAdesao(v, 0), db::ProcedimentoRecusado);
    // Still two: the refused repetition added nothing.
    EXPECT_EQ(faturasDaVenda(v), 2);
}

TEST_F(FaturamentoVenda, RecusasAntesDeGravar)
{
    struct Caso {
        const char *nome;
        // Brings a new sale into the state that must be refused. It is a std::function because
        // most cases capture the fixture to call its helpers.
        std::function<void(int)> prepara;
        // Only the beginning of the message, as both checks use startsWith; a refusal may add
        // details after it.
        const char *mensagem;
    };
    // The cases build on each other's services: 10 is the plan, 11 alone is no plan, and 12 is
    // charged per member and so needs someone joined to it.
    const QList<Caso> casos = {
        {"sem serviço", [](int) {}, "Adicione pelo menos um Serviço ao Pré-Contrato!"},
        {"sem plano único", [this](int v) { servico(v, 11); }, "O Pré-Contrato não tem um plano!"},
        {"plano com dependentes, nenhum cadastrado",
         [this](int v) { sql("update cntServico set qtDependentes = 2 where idServico = 10"); servico(v, 10); },
         "Adicione os Dependentes Antes de Gerar a Adesão!"},
        {"vendedor sem cargo",
         [this](int v) { servico(v, 10); sql(QStringLiteral("update comServicoVenda set idFuncionario = 51 where idVenda = %1").arg(v));
                         // The seller is changed on the sale as well as on its services, so that
                         // no seller with a role is left on either.
                         sql(QStringLiteral("update comVenda set idFuncionario = 51 where idVenda = %1").arg(v)); },
         "O vendedor dos serviços não tem cargo cadastrado!"},
        {"individual sem membros", [this](int v) { servico(v, 10); servico(v, 12); },
         "Incluido Serviço com Taxa de Cobrança Individual"},
    };
    for (const Caso &c : casos) {
        // The third case gives plan 10 a minimum of 2 dependants. The later cases use the same
        // plan with none, so the value is put back before each one.
        sql("update cntServico set qtDependentes = 0 where idServico = 10");
        const int v = venda();
        c.prepara(v);
        // The rules are reachable in two ways: VerificaAdesao answers without billing, and
        // GeraAdesao refuses. Both must give the same reason for the same sale.
        EXPECT_TRUE(VerificaAdesao(v).erro.startsWith(QString::fromUtf8(c.mensagem))) << c.nome << " " << VerificaAdesao(v).erro.toStdString();
        // A try block instead of EXPECT_THROW, because the message is needed. Reaching ADD_FAILURE
        // means the billing went through; another kind of exception escapes and fails the test.
        try {
            TFaturamentoVenda(*local).GeraAdesao(v, 0);
            ADD_FAILURE() << c.nome;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.mensagem))) << c.nome << " " << e.message().toStdString();
        }
        // The refusal comes without leaving an invoice, so the sale can be corrected and billed
        // afterwards.
        EXPECT_EQ(faturasDaVenda(v), 0) << c.nome;
    }
}

TEST_F(FaturamentoVenda, RegraDaFormaDePagamento)
{
    sql("insert into tbgFormaPagamento (idFormaPagamento, nmFormaPagamento, flPreContrato) overriding system value"
        " values (20, 'DINHEIRO NA MÃO', true), (21, 'PIX', true)");
    // Role 3 on type 114 is not billed automatically; paid in hand it comes settled, by PIX it stays open.
    sql("insert into comRegraAdesaoVenda (idTipoVenda, idCargo, idFormaPagamento, flGerar) values"
        " (114, 3, null, false), (114, 3, 21, true)");
    const int v = venda();
    servico(v, 10);
    // The rule without a method says not to bill, so the check passes the question on to the user
    // instead of giving a final answer.
    EXPECT_TRUE(VerificaAdesao(v).perguntaForma);
    // 0 means that no method was chosen. The server refuses it too, so the question cannot be
    // skipped by calling the billing directly.
    EXPECT_THROW(TFaturamentoVenda(*local).GeraAdesao(v, 0), db::ProcedimentoRecusado);
    // Method 20 has no rule of its own. Choosing it is enough to bill, and being cash in hand it
    // comes already paid.
    const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 20);
    EXPECT_EQ(valor(QStringLiteral("select vlFatura || ' ' || (dtPago is not null) || ' ' || FV.idFormaPagamento from cntFatura F"
                                   " join comFaturaVenda FV on FV.idFatura = F.idFatura where F.idFatura = :id"),
                    r.idFaturaAdesao),
              QStringLiteral("50.00 true 20"));
    // Method 21 has its own rule with flGerar true, which wins over the general one. A second sale
    // is used since the first is now billed.
    const int v2 = venda();
    servico(v2, 10);
    const ResultadoAdesao r2 = TFaturamentoVenda(*local).GeraAdesao(v2, 21);
    EXPECT_EQ(valor(QStringLiteral("select (dtPago is null)::text from cntFatura where idFatura = :id"), r2.idFaturaAdesao),
              QStringLiteral("true"));
    const QList<FormaPagamentoAdesao> formas = FormasPagamentoPreContrato();
    // Fatal, because formas[0] is read next and indexing an empty QList is not allowed.
    ASSERT_EQ(formas.size(), 2);
    EXPECT_EQ(formas[0].nmFormaPagamento, QStringLiteral("DINHEIRO NA MÃO"));
}

TEST_F(FaturamentoVenda, EfetivacaoQueFalhaNaoDeixaAdesao)
{
    // Makes the database fail on the effectuation alone: type 2 with no contract. The adhesion is
    // type 14 and passes, so the failure strikes when just one of the two invoices can be written.
    sql("create function tgRecusaEfetivacao() returns trigger language plpgsql as $$"
        " begin if new.idTipoFatura = 2 and new.idContrato is null then raise exception 'falha de teste'; end if; return new; end $$");
    sql("create trigger tgRecusaEfetivacao before insert on cntFatura for each row execute function tgRecusaEfetivacao()");
    const int v = venda();
    servico(v, 10);
    // The trigger's exception reaches the caller as a database error, and both inserts must be
    // undone with it.
    EXPECT_THROW(TFaturamentoVenda(*local).GeraAdesao(v, 0), db::DbError);
    EXPECT_EQ(faturasDaVenda(v), 0);
    // The first count goes through the sale's links and would miss an invoice left behind without
    // one, so the adhesion type is also counted in cntFatura itself.
    EXPECT_EQ(conta("select count(*) from cntFatura where idTipoFatura = 14"), 0);
    // With nothing left behind, the sale passes the check again and can be billed once the cause
    // is gone.
    EXPECT_TRUE(VerificaAdesao(v).ok());
}

TEST_F(FaturamentoVenda, VendaDe15DezembroCancelaBoletoDeJaneiroDoContrato)
{
    // Next year keeps the dates ahead of today, whatever day the test runs. The sale is on 15
    // December of `ano`, so the month after it is January of `ano + 1`.
    const int ano = QDate::currentDate().year() + 1;
    // Here 9001 and 9002 are invoice ids, not the user ids of the logins. January's is the one
    // that must lose its boleto; February's is the control.
    fatura(9001, QDate(ano + 1, 1, 10));
    fatura(9002, QDate(ano + 1, 2, 10));
    // The contract gets a billing street and number before the boletos are made for its invoices.
    sql("update cntContrato set idLogradouroCobra = 1, nnEnderecoCobra = '12' where idContrato = 501");
    QString erro;
    // Both invoices start with a valid boleto, otherwise the zero expected for January would prove
    // nothing.
    for (int f : {9001, 9002})
        ASSERT_TRUE(banking::GeraBoletoUnificado(3, f, 1, true, QStringLiteral("MARIA DA SILVA"), QStringLiteral("52998224725"),
                                                 QStringLiteral("12"), 1, QStringLiteral("BOLETO ADM"), erro))
            << erro.toStdString();
    const int v = venda(1, QDate(ano, 12, 15), 120, 1001);
    servico(v, 10);
    const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 0);
    // The result reports the cancellation, so the caller can tell the user without querying again.
    EXPECT_TRUE(r.boletoContratoCancelado);
    // The view no longer returns January's boleto and still returns February's, so the
    // cancellation stops at the month after the sale.
    EXPECT_EQ(conta("select count(*) from vwUltimoBoletoUnificado where idFatura = 9001"), 0);
    EXPECT_EQ(conta("select count(*) from vwUltimoBoletoUnificado where idFatura = 9002"), 1);
}

// A sale billed and concluded becomes its contract: its paid effectuation invoice is tied to the contract,
// an unpaid one of another sale stays apart, and the adhesion is left as it is.
TEST_F(FaturamentoVenda, VendaFaturadaEConcluidaViraContrato)
{
    // The genders may already be there, so a conflict is ignored.
    sql("insert into TbgGenero (idGenero, dsGenero) values (1, 'MASCULINO'), (2, 'FEMININO') on conflict do nothing");
    const int v = venda();
    servico(v, 10);
    dependentes(v, 1);
    const ResultadoAdesao r = TFaturamentoVenda(*local).GeraAdesao(v, 0);
    ASSERT_GT(r.idFaturaEfetivacao, 0);
    // Concluding comes after billing and must return a positive value before the sale can be
    // turned into a contract.
    EXPECT_GT(TVenda(*local).Conclui(v, 1), 0);
    // Paid directly in the table, since the import ties a paid effectuation invoice to the
    // contract. The adhesion is left unpaid.
    sql(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = vlFatura where idFatura = %1").arg(r.idFaturaEfetivacao));
    // The new contract takes the code the sale already carries, so both refer to the same contract
    // number.
    const int cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(v)).toInt();
    const int idContrato = ownerValue(QStringLiteral(
        "insert into cntContrato (cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " values (%1, 701, 1, 1, 1, current_date, 1) returning idContrato").arg(cd)).toInt();
    // The import runs under another login, with a registration code in place of the seller's
    // billing codes.
    entraComo(9005, QStringLiteral("cadastro"), {102031001});
    {
        // The caller owns the transaction: ImportaVenda works inside it and the commit is made
        // here. The block closes it before the checks read the result.
        db::Transaction t(*db::mainConnection());
        vendas::ImportaVenda(idContrato, v, true, 701);
        t.commit();
    }
    EXPECT_EQ(valor(QStringLiteral("select idContrato || ' ' || flExcluida from cntFatura where idFatura = :id"), r.idFaturaEfetivacao),
              QStringLiteral("%1 false").arg(idContrato));
    // The adhesion has no contract, and a plain null would blank the whole text, so coalesce
    // writes "-" for it. The expected "- false" means untied and not excluded.
    EXPECT_EQ(valor(QStringLiteral("select coalesce(idContrato::text, '-') || ' ' || flExcluida from cntFatura where idFatura = :id"),
                    r.idFaturaAdesao),
              QStringLiteral("- false"));
    // The sale's one service, the plan, has become one service of the contract.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntServicoContrato where idContrato = %1").arg(idContrato)), 1);
    // The two writes refuse an invoice that is no sale's monthly one.
    EXPECT_THROW(db::executaProc(QStringLiteral("SPUcntFatura_efetivacaoPreContrato_Contrato"),
                                 {{QStringLiteral("idFatura"), r.idFaturaAdesao}, {QStringLiteral("idContrato"), idContrato},
                                  {QStringLiteral("nmLoginConectado"), QStringLiteral("cadastro")},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}),
                 db::ProcedimentoRecusado);
}
