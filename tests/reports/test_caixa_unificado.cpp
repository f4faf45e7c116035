// The unified cash report's filter state and sections, without a window: the period and its limits, the
// user list, and each section over one day of receipts of a small branch.
#include "reports/cash/SecoesCaixa.h"
#include "core/report/Report.h"
#include "core/db/Migrator.h"
#include "core/report/RowSource.h"
#include "tests/support/PgFixture.h"

#include <QMap>
#include <functional>
#include <iterator>
#include <tuple>

using namespace caixa;
using testsupport::DbTest;

namespace {

// ---------------------------------------------------------------- period and filters
TEST(FiltrosCaixa, PeriodoELimites)
{
    LimitesDoPeriodo livre, umDia, trinta, ambos;
    umDia.umDia = true;
    trinta.trintaDias = true;
    ambos.umDia = ambos.trintaDias = true;
    const struct {
        const char *ini, *fim;
        LimitesDoPeriodo l;
        const char *mensagem;
        int campo;
    } casos[] = {
        {"10/05/2024", "12/05/2024", umDia, "Você está limitado a visualização do período de 1 dia.", 1},
        {"10/05/2024", "11/05/2024", umDia, "", 0},
        {"01/03/2024", "31/03/2024", trinta, "", 0},
        {"01/03/2024", "01/04/2024", trinta, "Você está limitado a visualização do período de 30 dia.", 1},
        {"01/03/2024", "01/04/2024", ambos, "Você está limitado a visualização do período de 1 dia.", 1},
        {"01/03/2024", "31/12/2024", livre, "", 0},
        {"31/02/2024", "01/03/2024", livre, "A Data Inicial digitada é inválida!", 1},
        {"01/03/2024", "  /  /    ", livre, "A Data Final digitada é inválida!", 2},
        {"12/05/2024", "10/05/2024", livre, "A data Inicial Não Pode Ser maior que a Data Final!", 1},
        {"12/05/2024", "10/05/2024", trinta, "A data Inicial Não Pode Ser maior que a Data Final!", 1},
    };
    for (const auto &c : casos) {
        int campo = 0;
        EXPECT_EQ(ValidaPeriodo(QString::fromUtf8(c.ini), QString::fromUtf8(c.fim), false, c.l, &campo), QString::fromUtf8(c.mensagem))
            << c.ini << " " << c.fim;
        if (*c.mensagem)
            EXPECT_EQ(campo, c.campo) << c.ini;
    }
    // The end edit of a limited user follows the start.
    EXPECT_EQ(FimDoUsuarioLimitado(QStringLiteral("10/05/2024"), umDia), QStringLiteral("10/05/2024"));
    EXPECT_EQ(FimDoUsuarioLimitado(QStringLiteral("01/03/2024"), trinta), QStringLiteral("31/03/2024"));

    // Granted and denied: no limit.
    TSessaoUsuario s;
    s.Permissoes = {QStringLiteral("105340010"), QStringLiteral("105010004")};
    s.Negacoes = {QStringLiteral("105340010")};
    const LimitesDoPeriodo l = LimitesDoPeriodo::DaSessao(s);
    EXPECT_FALSE(l.limitado());
    EXPECT_TRUE(l.usuarioLimitado);
}

TEST(FiltrosCaixa, HorasEDiasInteiros)
{
    FiltrosCaixa f;
    AplicaPeriodo(f, QStringLiteral("01/03/2024 08:00"), QStringLiteral("01/03/2024 12:30"), true);
    EXPECT_EQ(f.inicio, QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(f.fim, QDateTime(QDate(2024, 3, 1), QTime(12, 31)));
    EXPECT_EQ(f.diaInicio, QDate(2024, 3, 1));
    EXPECT_EQ(f.diaFim, QDate(2024, 3, 2));
    AplicaPeriodo(f, QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), false);
    EXPECT_EQ(f.inicio, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(f.fim, QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
}

TEST(FiltrosCaixa, ListasEUsuarios)
{
    const QList<ItemMarcado> tipos = {{2, QStringLiteral("MENSALIDADE"), false}, {12, QStringLiteral("VENDA CEMITÉRIO"), false}};
    const QList<ItemMarcado> usuarios = {{7, QStringLiteral("ANA"), false}, {8, QStringLiteral("BIA"), false}};
    FiltrosCaixa f;
    EXPECT_EQ(LeFiltros(f, tipos, {}, {}, usuarios), QString());
    EXPECT_EQ(f.nmTipoFatura, QStringLiteral("Todos os Tipo de Fatura"));
    EXPECT_EQ(f.idUsuarios, (QList<int>{7, 8})) << "no branch and no user checked: every listed user";
    // An empty user list ends the action; a checked settling branch alone restricts.
    EXPECT_EQ(LeFiltros(f, tipos, {}, {}, {}), QStringLiteral("Lista de usuários vazia!"));
    EXPECT_EQ(LeFiltros(f, tipos, {}, {{1, QStringLiteral(" CENTRO "), true}}, {}), QString());
    EXPECT_TRUE(f.idUsuarios.isEmpty());
    EXPECT_EQ(f.nomeFiliaisBaixadas, QStringLiteral("CENTRO"));
    // Membership, not text: 12 alone does not run the plan-fee summaries; 98 alone runs only the top-ups.
    QList<ItemMarcado> so12 = tipos;
    so12[1].marcado = true;
    LeFiltros(f, so12, {}, {}, usuarios);
    EXPECT_EQ(f.nmTipoFatura, QStringLiteral("VENDA CEMITÉRIO"));
    EXPECT_FALSE(f.temTipo(kTipoMensalidade));
    EXPECT_FALSE(f.temTipo(kTipoRecargas));
    TSecoesCaixa s;
    s.Filtros = f;
    EXPECT_FALSE(s.ComResumoMensalidades());
    f.idTipoFatura = {kTipoRecargas};
    EXPECT_TRUE(f.temTipo(kTipoRecargas));
    EXPECT_FALSE(f.temTipo(kTipoOticas) || f.temTipo(kTipoLoteamento) || f.temTipo(kTipoTelemedicina) || f.temTipo(kTipoMensalidade));
}

// ---------------------------------------------------------------- sections over one day
class SecoesCaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value values (1, 'ADM SUL', 1);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values
  (11, 'ANA CAIXA'), (31, 'BAIXA BOLETO'), (32, 'BAIXA DEBITO'), (33, 'BAIXA RECORRENCIA'), (50, 'TITULAR UM'),
  (51, 'TITULAR DOIS');
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa)
  overriding system value values (1, 'CENTRO', 1, 1), (2, 'NORTE', 1, 1);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ANA', 1), (31, 'BOLETO', 1), (32, 'DEBITO', 1),
  (33, 'RECORRENCIA', 1);
update tbgFilial set idUsuarioBaixaBoleto = 31, idUsuarioBaixaDebito = 32, idUsuarioBaixaRecorrencia = 33 where idFilial = 1;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values
  (100, '1001', 50, 1), (101, '1002', 51, 1);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (1, 'PLANO OURO', 100);
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento) overriding system value values (8, 'CHEQUE');
-- 1000 half cheque; 1001 debit user; 1003 adhesion paid by card; 1004 + 1005 one cheque; 1006 desk-received
-- boleto; 1007 negotiated; 1008 another branch's; 1010 and 1011 desk-received around the day.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (1000, 100, 2, '03/2024', '2024-03-10', 100, '2024-03-01 10:00', 100, 11, 1),
  (1001, 101, 2, '03/2024', '2024-03-10', 80, '2024-03-01 10:05', 80, 32, 1),
  (1003, 101, 14, '001', '2024-03-10', 70, '2024-03-01 10:10', 70, 11, 1),
  (1004, 100, 2, '04/2024', '2024-04-10', 40, '2024-03-01 10:20', 40, 11, 1),
  (1005, null, 10, '03/2024', '2024-03-10', 60, '2024-03-01 10:20', 60, 11, 1),
  (1006, 101, 2, '04/2024', '2024-04-10', 55, '2024-03-01 11:00', 55, 31, 1),
  (1007, 100, 2, '01/2024', '2024-01-10', 30, '2024-03-01 11:30', 30, 11, 1),
  (1008, 100, 2, '05/2024', '2024-05-10', 90, '2024-03-01 11:40', 90, 11, 2),
  (1010, 101, 2, '05/2024', '2024-05-10', 20, '2024-03-02 09:00', 20, 31, 1),
  (1011, 100, 2, '06/2024', '2024-06-10', 25, '2024-03-01 09:00', 25, 31, 1),
  (1020, 100, 3, '03/2024', '2024-03-10', 10, '2024-03-01 06:00', 10, 33, 1),
  (1021, 101, 3, '03/2024', '2024-03-10', 11, '2024-03-01 06:00', 11, 33, 1),
  (1022, 101, 3, '04/2024', '2024-04-10', 12, '2024-03-01 06:00', 12, 33, 1),
  (1023, null, 2, '03/2024', '2024-03-10', 13, '2024-03-01 12:00', 13, 11, 1);
-- The card recurrence paid 1020; 1021 went by a direct sale; 1022 has neither. 1023 is a sale's invoice.
insert into cntRecorrencia (idRecorrencia, idContrato, cdNumeroCartao) overriding system value values (1, 100, '4321');
insert into cntFaturaRecorrencia (idFatura, idRecorrencia, vlPago, dtPago) values (1020, 1, 10, '2024-03-01 06:00');
insert into cntVendaDireta (idVendaDireta, idContrato) overriding system value values (1, 101);
insert into cntFaturaVendaDireta (idFatura, idVendaDireta) values (1021, 1);
insert into comVenda (idVenda, cdContrato, idFilial, nmCliente) overriding system value values (1, 5005, 1, 'CLIENTE VENDA');
insert into comFaturaVenda (idFatura, idVenda) values (1023, 1);
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (1000, 1, 100, 100), (1004, 1, 40, 40);
insert into cntNegociacao (idNegociacao, idFatura) overriding system value values (1, 1000);
insert into cntFaturaNegociacao (idNegociacao, idFatura) values (1, 1007);
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values
  (1, '2024-03-01 10:00', 100, 11), (2, '2024-03-01 10:10', 70, 11), (3, '2024-03-01 10:20', 100, 11);
insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (1, 1, 50), (2, 2, 70), (3, 1, 100);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (1000, 1), (1003, 2), (1004, 3), (1005, 3);
-- The cheque of 1004 and 1005 drew 40 and 60 of a cheque line.
insert into finPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario, idTipoPagamento) overriding system value values
  (1, '2024-03-01 10:20', 100, 11, 8);
insert into finFaturaPagamento (idFatura, idPagamento, vlPago) values (1004, 1, 40), (1005, 1, 60);
insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtPago, vlLiquido) overriding system value values
  (1, 1006, 55, '2024-03-01 11:00', 53), (2, 1010, 20, '2024-03-02 09:00', 19), (3, 1011, 25, '2024-03-01 09:00', 24);
insert into itauBoletoArquivoRetorno (idBoletoArquivoRetorno, idBoleto, flBoletoPago, vlTarifa) overriding system value values
  (1, 1, true, 1.50), (2, 1, true, 2.00), (3, 1, false, 9.00);
insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao) values
  (1006, 1, 3, 11, 1, '2024-03-01 09:00'), (1010, 2, 3, 11, 1, '2024-03-01 17:00'), (1011, 3, 3, 11, 1, '2024-02-29 16:00');
)"));
        entraComo(10, QStringLiteral("CAIXA1"), {105115000});
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)"));
        s.Filtros.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(10);
        AplicaPeriodo(s.Filtros, QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), false);
    }

    // "key=value" of each row's columns, rows joined by " | ".
    static std::string Linhas(db::Query &q, const QStringList &colunas)
    {
        QStringList linhas;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (const QString &c : colunas)
                l << q.fieldByName(c).asString();
            linhas << l.join(QLatin1Char(' '));
        }
        return linhas.join(QStringLiteral(" | ")).toStdString();
    }

    TSecoesCaixa s;
};

TEST_F(SecoesCaixa, AnaliticoSemCorbanNemNegociadasComMarcadores)
{
    s.MontaAnalitico();
    EXPECT_EQ(Linhas(s.qryAnalitico, {QStringLiteral("idFatura"), QStringLiteral("nmTipoFatura"), QStringLiteral("Documento"),
                                      QStringLiteral("vlPago")}),
              std::string("1003 ADESÃO 1002 70 | 1005 MANUTENÇÃO CEMITÉRIO  60 | 1000 MENSALIDADE 1001 100 | 1004 MENSALIDADE 1001 40 | "
                          "1023 MENSALIDADE 5005 13 | 1006 ZZ_CORBAN  0 | 1010 ZZ_CORBAN  0 | 1011 ZZ_CORBAN  0 | "
                          "1001 MENSALIDADE 1002 80 | 1020 CARTÃO 1001 10 | 1021 CARTÃO 1002 11 | 1022 CARTÃO 1002 12"));
    // The same code for one invoice; none for another type than the invoice's.
    EXPECT_EQ(ownerValue(QStringLiteral("select fnCodTipoFatura(2, 1023)")).toString(), QStringLiteral("5005"));
    EXPECT_TRUE(ownerValue(QStringLiteral("select fnCodTipoFatura(3, 1023)")).isNull());
}

// Half a plan fee by cheque: the fee under cash with half of it drawn from documents, the cheque under 8; the
// adhesion paid by card has no cash row; the cheque of a plan fee and a cemetery invoice is split by what each
// drew; the branch's debit and recurrence users classify their settlements (11 paid recurrence, 10 direct sale,
// 11 otherwise).
TEST_F(SecoesCaixa, TipoDePagamentoComCotasExatas)
{
    s.MontaResumoGeral_ValorPago_Tipo(true);
    EXPECT_EQ(Linhas(s.qryResumoGeral_ValorPago_Tipo, {QStringLiteral("idTipoFatura"), QStringLiteral("idTipoPagamento"),
                                                       QStringLiteral("soma"), QStringLiteral("pgmt")}),
              std::string("14 6 70 0 | 3 10 11 0 | 3 11 22 0 | 10 8 60 0 | 2 18 80 0 | 2 8 90 0 | 2 7 80 0 | 2 1 153 90"));
    // Every document counted once: the cheques and the card add up to what was handed in.
    double docs = 0;
    auto &q = s.qryResumoGeral_ValorPago_Tipo;
    for (q.first(); !q.eof(); q.next())
        if (QList<int>{6, 8, 9}.contains(q.fieldByName(QStringLiteral("idTipoPagamento")).asInteger()))
            docs += q.fieldByName(QStringLiteral("soma")).asFloat();
    EXPECT_DOUBLE_EQ(docs, 220.0);

    s.MontaDocumentosGeral();
    EXPECT_EQ(Linhas(s.qryResumoGeral_Documentos, {QStringLiteral("nmFormaPagamento"), QStringLiteral("idTipoFatura"),
                                                   QStringLiteral("qtDocumentos"), QStringLiteral("vlTotalDocumentos")}),
              std::string("Cartão de Crédito 14 1 70 | Cheque 10 1 60 | Cheque 2 2 90"));
}

TEST_F(SecoesCaixa, ResumosPorTipoBancoECorban)
{
    s.MontaResumoGeral_TipoFatura();
    EXPECT_EQ(Linhas(s.qryResumoGeral_TipoFatura, {QStringLiteral("nmTipoFatura"), QStringLiteral("qtFaturas"),
                                                   QStringLiteral("vlSomaPago"), QStringLiteral("vlSomaCorban")}),
              std::string("ADESÃO 1 70 0 | BOLETOS PROCESSADOS - CORBAN 2 80 80 | CARTÃO 3 33 0 | LOTEAMENTO PRADELVA 0  0 | "
                             "MANUTENÇÃO CEMITÉRIO 1 60 0 | MENSALIDADE 4 233 0 | RECARGAS - TAVORO NEGÓCIOS 0  0 | "
                             "TELEMEDICINA 0  0 | ÓTICAS TAVORO - OS 0  0"));
    // The same invoices summed directly: the paid ones of the visible branch, the negotiated one left out.
    double total = 0;
    auto &g = s.qryResumoGeral_TipoFatura;
    for (g.first(); !g.eof(); g.next())
        total += g.fieldByName(QStringLiteral("vlSomaPago")).asFloat();
    EXPECT_DOUBLE_EQ(total, ownerValue(QStringLiteral("select sum(vlPago) from cntFatura where idFilialBaixa = 1"
                                                      " and dtPago >= '2024-03-01' and dtPago < '2024-03-02' and idFatura <> 1007")).toDouble());

    s.Filtros.resumoBanco = true;
    s.MontaResumoBanco();
    EXPECT_EQ(Linhas(s.qryResumoBanco, {QStringLiteral("Tipo"), QStringLiteral("Banco"), QStringLiteral("vlPago"),
                                        QStringLiteral("vlTarifa")}),
              std::string("Boleto ITAU 80 2"));

    s.MontaBoletosRecebidosAnalitico();
    s.MontaBoletosRecebidosProcessados();
    s.MontaBoletosRecebidosResumo();
    EXPECT_EQ(Linhas(s.qryBoletosRecebidosAnalitico, {QStringLiteral("idFatura"), QStringLiteral("cdCodigo")}),
              std::string("1006 1002 | 1010 1002"));
    EXPECT_EQ(Linhas(s.qryBoletosRecebidosProcessados, {QStringLiteral("idFatura")}), std::string("1011 | 1006"));
    EXPECT_EQ(Linhas(s.qryBoletosRecebidosResumo, {QStringLiteral("nmFilialBaixa"), QStringLiteral("vlTotal"), QStringLiteral("Qtd")}),
              std::string("CENTRO 75 2"));
}

// The summaries count a line's contracts once (an invoice without a contract adds none) and sum its invoices
// and values: per user and type, and the plan fees by services and value, whose total counts each contract,
// services and value once (per user in the user's summary). Two more invoices repeat 1004 and 1023 for the
// same user; in a run and built on their own.
TEST_F(SecoesCaixa, ResumosContamCadaContratoUmaVez)
{
    sql(QStringLiteral(
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago,"
        "                       idPessoaBaixa, idFilialBaixa) overriding system value values"
        "  (1030, 100, 2, '05/2024', '2024-05-10', 40, '2024-03-01 13:00', 40, 11, 1),"
        "  (1031, null, 2, '04/2024', '2024-04-10', 13, '2024-03-01 13:10', 13, 11, 1);"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (1030, 1, 40, 40)"));
    const QStringList colunas = {QStringLiteral("Servico"), QStringLiteral("vlPago"), QStringLiteral("qtContratos"),
                                 QStringLiteral("qtFaturas"), QStringLiteral("vlSomaPago"), QStringLiteral("qtContratosTotal")};
    for (const bool naExecucao : {true, false}) {
        SCOPED_TRACE(naExecucao ? "in a run" : "on its own");
        TSecoesCaixa r;
        r.Filtros = s.Filtros;
        if (naExecucao) {
            r.Executa();
        } else {
            r.MontaResumoUsuario_TipoFatura();
            r.MontaResumoUsuario_ValorPago();
            r.MontaResumoGeral_ValorPago();
        }
        EXPECT_EQ(Linhas(r.qryResumoUsuario_TipoFatura, {QStringLiteral("nmPessoa"), QStringLiteral("nmTipoFatura"),
                                                         QStringLiteral("qtContratosADM"), QStringLiteral("qtFaturas"),
                                                         QStringLiteral("vlSomaPago")}),
                  std::string("ANA CAIXA ADESÃO 1 1 70 | ANA CAIXA MANUTENÇÃO CEMITÉRIO 0 1 60 | ANA CAIXA MENSALIDADE 1 5 206 | "
                              "BAIXA BOLETO BOLETOS PROCESSADOS - CORBAN 2 2 80 | BAIXA DEBITO MENSALIDADE 1 1 80 | "
                              "BAIXA RECORRENCIA CARTÃO 2 3 33"));
        QStringList colunasUsuario = colunas;
        colunasUsuario.prepend(QStringLiteral("nmPessoa"));
        EXPECT_EQ(Linhas(r.qryResumoUsuario_ValorPago, colunasUsuario),
                  std::string("ANA CAIXA PLANO OURO 40 1 2 80 4 | ANA CAIXA PLANO OURO 100 1 1 100 4 | ANA CAIXA  13 0 2 26 4 | "
                              "ANA CAIXA  30 1 1 30 4 | BAIXA BOLETO  25 1 1 25 2 | BAIXA BOLETO  55 1 1 55 2 | "
                              "BAIXA DEBITO  80 1 1 80 1"));
        // The negotiated 1007 is left out of the general summary.
        EXPECT_EQ(Linhas(r.qryResumoGeral_ValorPago, colunas),
                  std::string("PLANO OURO 40 1 2 80 6 | PLANO OURO 100 1 1 100 6 |  13 0 2 26 6 |  25 1 1 25 6 |  55 1 1 55 6 | "
                              " 80 1 1 80 6"));
    }
}

// The per-user summaries name the user: the "Usuário" column of the printed page shows the name, not the
// person's key, in the services and the documents summaries.
TEST_F(SecoesCaixa, ResumosPorUsuarioMostramONome)
{
    s.Filtros.resumoBanco = true;   // every section built, as the template reads them all
    s.Executa();
    for (db::Query *q : {&s.qryResumoUsuario_ValorPago, &s.qryResumoUsuario_Documentos}) {
        ASSERT_FALSE(q->isEmpty());
        for (q->first(); !q->eof(); q->next())
            EXPECT_EQ(q->fieldByName(QStringLiteral("nmPessoa")).asString(),
                      ownerValue(QStringLiteral("select nmPessoa from tbgPessoa where idPessoa = %1")
                                     .arg(q->fieldByName(QStringLiteral("idPessoa")).asInteger())).toString());
    }
    report::Report r;
    ASSERT_TRUE(r.load(QStringLiteral("CaixaAnaliticoUnificado")));
    for (const auto &[nome, q] : s.Datasets())
        if (report::RowSource *lotes = s.Lotes(nome))
            r.setDataset(nome, lotes);
        else
            r.setDataset(nome, q);
    r.prepare();
    // The first cell of the row under each summary's column headings.
    QMap<QString, QString> primeiraCelula;
    QString secao;
    int depoisDoTitulo = 0;
    for (const auto &p : r.preparedPages())
        for (const auto &it : p.items) {
            if (it.kind != report::Item::Text)
                continue;
            if (it.text == QStringLiteral("RESUMO POR USUÁRIO E VALOR PAGO (MENSALIDADES)") ||
                it.text == QStringLiteral("DOCUMENTOS POR USUÁRIO")) {
                secao = it.text;
                depoisDoTitulo = 0;
            } else if (!secao.isEmpty() && std::abs(it.r.left() - p.margins.left()) < 0.01 && ++depoisDoTitulo == 2) {
                primeiraCelula[secao] = it.text;   // the first is the heading "Usuário"
                secao.clear();
            }
        }
    EXPECT_EQ(primeiraCelula.value(QStringLiteral("RESUMO POR USUÁRIO E VALOR PAGO (MENSALIDADES)")), QStringLiteral("ANA CAIXA"));
    EXPECT_EQ(primeiraCelula.value(QStringLiteral("DOCUMENTOS POR USUÁRIO")), QStringLiteral("ANA CAIXA"));
}

// The received boletos' two lists left to the report in batches give the rows the held lists give, in
// their order; their queries stay closed and the run still names them among its sections.
TEST_F(SecoesCaixa, BoletosRecebidosEmLotes)
{
    s.Executa();
    TSecoesCaixa l;
    l.Filtros = s.Filtros;
    l.secoesEmLotes = true;
    l.Executa();
    QStringList nomes;
    for (const auto &d : l.Datasets())
        nomes << d.first;
    for (const auto &[alias, held, colunas] :
         {std::tuple{QStringLiteral("BoletosRecebidosAnalitico"), &s.qryBoletosRecebidosAnalitico, QStringList{"idFatura", "nmUsuario", "dtRecebidoCorban"}},
          std::tuple{QStringLiteral("BoletosRecebidosProcessados"), &s.qryBoletosRecebidosProcessados, QStringList{"idFatura", "nmTipoFatura", "dtPagoBoleto"}}}) {
        SCOPED_TRACE(alias.toStdString());
        EXPECT_TRUE(nomes.contains(alias));
        report::RowSource *lotes = l.Lotes(alias);
        ASSERT_NE(lotes, nullptr);
        QStringList esperadas, lidas;
        for (held->first(); !held->eof(); held->next()) {
            QStringList v;
            for (const QString &c : colunas)
                v << held->fieldByName(c).asString();
            esperadas << v.join('|');
        }
        for (int i = 0; lotes->seek(i); ++i) {
            QStringList v;
            for (const QString &c : colunas)
                v << lotes->value(lotes->fieldIndex(c)).toString();
            lidas << v.join('|');
        }
        EXPECT_EQ(esperadas.size(), 2);
        EXPECT_EQ(lidas, esperadas);
    }
    EXPECT_FALSE(l.qryBoletosRecebidosAnalitico.active());
    EXPECT_FALSE(l.qryBoletosRecebidosProcessados.active());
}

// A run reads the period's invoices and received boletos once into tables of its transaction; every section
// of it gives the rows, in their order, that the same section built on its own from the invoices gives, under
// each kind of filter; and a run inside the caller's transaction reads the invoices themselves.
TEST_F(SecoesCaixa, UmaExecucaoDaAsLinhasDasSecoesAvulsas)
{
    auto todas = [](db::Query &q) {
        QStringList linhas;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << q.fieldNames()[i] + QLatin1Char('=') + q.field(i).asString();
            linhas << l.join(QLatin1Char(' '));
        }
        return linhas;
    };
    const struct {
        const char *caso;
        std::function<void(FiltrosCaixa &)> ajusta;
        bool naTransacao;
    } casos[] = {
        {"sem filtros", [](FiltrosCaixa &) {}, false},
        {"dispensadas", [](FiltrosCaixa &f) { f.dispensadas = true; }, false},
        {"usuário", [](FiltrosCaixa &f) { f.idUsuarios = {11}; }, false},
        {"tipos", [](FiltrosCaixa &f) { f.idTipoFatura = {2, 3}; }, false},
        {"filial do contrato", [](FiltrosCaixa &f) { f.filiaisContratos = {1}; }, false},
        {"regional e filial da baixa", [](FiltrosCaixa &f) { f.idRegional = 1; f.filiaisBaixadas = {1}; }, false},
        {"na transação de quem chama", [](FiltrosCaixa &) {}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TSecoesCaixa run, avulsa;
        run.Filtros = s.Filtros;
        run.Filtros.resumoBanco = true;
        c.ajusta(run.Filtros);
        avulsa.Filtros = run.Filtros;
        if (c.naTransacao) {
            db::mainConnection()->begin();
            run.Executa();
            db::mainConnection()->commit();
        } else {
            run.Executa();
        }
        using Secao = db::Query TSecoesCaixa::*;
        const std::pair<Secao, std::function<void()>> secoes[] = {
            {&TSecoesCaixa::qryAnalitico, [&] { avulsa.MontaAnalitico(); }},
            {&TSecoesCaixa::qryResumoUsuario_TipoFatura, [&] { avulsa.MontaResumoUsuario_TipoFatura(); }},
            {&TSecoesCaixa::qryResumoUsuario_ValorPago, [&] { avulsa.MontaResumoUsuario_ValorPago(); }},
            {&TSecoesCaixa::qryResumoUsuario_Documentos, [&] { avulsa.MontaDocumentos(); }},
            {&TSecoesCaixa::qryResumoGeral_TipoFatura, [&] { avulsa.MontaResumoGeral_TipoFatura(); }},
            {&TSecoesCaixa::qryResumoGeral_ValorPago, [&] { avulsa.MontaResumoGeral_ValorPago(); }},
            {&TSecoesCaixa::qryResumoGeral_ValorPago_Tipo, [&] { avulsa.MontaResumoGeral_ValorPago_Tipo(true); }},
            {&TSecoesCaixa::qryResumoGeral_Documentos, [&] { avulsa.MontaDocumentosGeral(); }},
            {&TSecoesCaixa::qryResumoGeral_Servicos, [&] { avulsa.MontaResumoGeral_Servicos(); }},
            {&TSecoesCaixa::qryResumoBanco, [&] { avulsa.MontaResumoBanco(); }},
            {&TSecoesCaixa::qryBoletosRecebidosProcessados,
             [&] { avulsa.MontaBoletosRecebidosAnalitico(); avulsa.MontaBoletosRecebidosProcessados(); }},
            {&TSecoesCaixa::qryBoletosRecebidosResumo, [&] { avulsa.MontaBoletosRecebidosResumo(); }},
            {&TSecoesCaixa::qryBoletosRecebidosAnalitico, [] {}},   // opened with the summary
        };
        const auto daRun = run.Datasets();
        int comparadas = 0, comLinhas = 0;
        for (const auto &[secao, monta] : secoes) {
            monta();
            for (const auto &d : daRun) {
                if (d.second != &(run.*secao))
                    continue;
                SCOPED_TRACE(d.first.toStdString());
                const QStringList esperadas = todas(avulsa.*secao);
                EXPECT_EQ(todas(*d.second), esperadas);
                ++comparadas;
                comLinhas += !esperadas.isEmpty();
            }
        }
        EXPECT_EQ(comparadas, int(std::size(secoes)));
        EXPECT_GE(comLinhas, 3) << "the case leaves rows to compare";
    }
}

// A run sets the report's settings once for its own transaction: they end with it, and a run inside the
// caller's transaction leaves none of them to the rest of the caller's transaction.
TEST_F(SecoesCaixa, AjustesDaExecucaoTerminamComEla)
{
    db::Connection &c = *db::mainConnection();
    auto ajuste = [&c](const char *nome) {
        return c.run(QStringLiteral("select current_setting('%1')").arg(QLatin1String(nome)), {}).rows.value(0).value(0).toString();
    };
    const QString memoria = ajuste("work_mem"), planos = ajuste("plan_cache_mode"), amostra = ajuste("default_statistics_target");
    s.secoesEmLotes = true;
    s.Executa();
    EXPECT_EQ(ajuste("work_mem"), memoria);
    EXPECT_EQ(ajuste("plan_cache_mode"), planos);
    EXPECT_EQ(ajuste("default_statistics_target"), amostra);
    c.begin();
    s.Executa();
    EXPECT_EQ(ajuste("work_mem"), memoria);
    EXPECT_EQ(ajuste("plan_cache_mode"), planos);
    EXPECT_EQ(ajuste("default_statistics_target"), amostra);
    c.rollback();
}

TEST_F(SecoesCaixa, ApenasResumoEsvaziaAsOutrasSecoes)
{
    s.Executa();
    EXPECT_EQ(s.Datasets().size(), 12) << "full run without the bank summary";
    s.Filtros.apenasResumo = true;
    s.Filtros.resumoBanco = true;
    s.Executa();
    QStringList nomes;
    for (const auto &d : s.Datasets())
        nomes << d.first;
    EXPECT_EQ(nomes.join(QLatin1Char(',')),
              QStringLiteral("ResumoGeral_TipoFatura,DocumentosGeral,BoletosRecebidosAnalitico,BoletosRecebidosResumo"));
    EXPECT_FALSE(s.qryAnalitico.active());
}

} // namespace

// ---------------------------------------------------------------- the demo day
namespace {

double Soma(db::Query &q, const QString &coluna, const std::function<bool(db::Query &)> &filtro = {})
{
    double s = 0;
    for (q.first(); !q.eof(); q.next())
        if (!filtro || filtro(q))
            s += q.fieldByName(coluna).asFloat();
    return s;
}

class DiaDemo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(990002, QStringLiteral("caixademo"), {105115000});
        sql("update segUsuario set idFilial = 1 where idPessoa = 990002;"
            "insert into segVisibilidadeFilial (idUsuario, idFilial) values (990002, 1)");
        s.Filtros.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(990002);
        const QString hoje = ownerValue(QStringLiteral("select to_char(current_date, 'DD/MM/YYYY')")).toString();
        AplicaPeriodo(s.Filtros, hoje, hoje, false);
        s.Filtros.resumoBanco = true;
        s.Executa();
    }
    TSecoesCaixa s;
};

TEST_F(DiaDemo, CadaSecaoSomaAsMesmasFaturas)
{
    // Every invoice paid today at the visible branch, with a desk-received boleto at its boleto's value.
    const double pagas = ownerValue(QStringLiteral(
        "select sum(coalesce(BP.vlPagoBoleto, F.vlPago)) from cntFatura F left join vwBoletoPagoCorban BP on BP.idFatura = F.idFatura"
        " where F.dtPago >= current_date and F.dtPago < current_date + 1 and F.idFilialBaixa = 1 and F.vlPago <> 0"
        " and F.idTipoFatura not in (15, 25)")).toDouble();
    auto principal = [](db::Query &q) { return q.fieldByName(QStringLiteral("idTipoFatura")).asInteger() != 0; };
    EXPECT_NEAR(Soma(s.qryResumoGeral_TipoFatura, QStringLiteral("vlSomaPago"), principal), pagas, 0.001);
    EXPECT_NEAR(Soma(s.qryResumoUsuario_TipoFatura, QStringLiteral("vlSomaPago"), principal), pagas, 0.001);
    // The detail lists the same invoices but those received at a desk (markers at 0).
    const double recebidas = ownerValue(QStringLiteral(
        "select coalesce(sum(coalesce(BP.vlPagoBoleto, F.vlPago)), 0) from cntFatura F join vwBoletoPagoCorban BP on BP.idFatura = F.idFatura"
        " where F.dtPago >= current_date and F.dtPago < current_date + 1 and F.idFilialBaixa = 1")).toDouble();
    EXPECT_NEAR(Soma(s.qryAnalitico, QStringLiteral("vlPago"), [](db::Query &q) {
                    const QString t = q.fieldByName(QStringLiteral("nmTipoFatura")).asString();
                    return !t.startsWith(QStringLiteral("ÓTICAS")) && !t.startsWith(QLatin1String("RECARGAS"))
                           && !t.startsWith(QLatin1String("LOTEAMENTO")) && t != QLatin1String("TELEMEDICINA");
                }),
                pagas - recebidas, 0.001);
    // By payment type: what the channels and the cash brought plus the documents is what was paid, the
    // allotment and telemedicine included.
    double porTipo = 0;
    auto &q = s.qryResumoGeral_ValorPago_Tipo;
    for (q.first(); !q.eof(); q.next())
        porTipo += q.fieldByName(QStringLiteral("soma")).asFloat() - q.fieldByName(QStringLiteral("pgmt")).asFloat();
    const double lados = Soma(s.qryResumoGeral_TipoFatura, QStringLiteral("vlSomaPago"), [](db::Query &r) {
        const QString t = r.fieldByName(QStringLiteral("nmTipoFatura")).asString();
        return t == QLatin1String("LOTEAMENTO PRADELVA") || t == QLatin1String("TELEMEDICINA");
    });
    EXPECT_NEAR(porTipo, pagas + lados, 0.001);
    // Documents: every document of the day once.
    EXPECT_NEAR(Soma(s.qryResumoGeral_Documentos, QStringLiteral("vlTotalDocumentos")),
                ownerValue(QStringLiteral("select sum(D.vlPagamento) from tbgPagamentoDoc D join tbgPagamento P on P.idPagamento = D.idPagamento"
                                          " where P.dtPagamento >= current_date and P.dtPagamento < current_date + 1"))
                        .toDouble()
                    + 850.00,
                0.001);
    // The bank: the boletos paid by the bank today (the fee with two paid boletos once, the one received
    // the day before at its boleto's value) and the fees of their latest paid return rows.
    EXPECT_NEAR(Soma(s.qryResumoBanco, QStringLiteral("vlPago")), 95.00 + 89.90 + 130.00 + 99.00, 0.001);
    EXPECT_NEAR(Soma(s.qryResumoBanco, QStringLiteral("vlTarifa")), 3.00, 0.001);
    // Received at the desk today: one paid by the bank, one not yet; paid by the bank today: that one and
    // the one received the day before.
    EXPECT_NEAR(Soma(s.qryBoletosRecebidosResumo, QStringLiteral("vlTotal")), 205.00, 0.001);
    EXPECT_EQ(s.qryBoletosRecebidosProcessados.recordCount(), 2);
}

// Every value of every row of a source, in its order, with the columns of `nomes`.
QStringList Valores(report::RowSource &r, const QStringList &nomes)
{
    QStringList linhas;
    for (int i = 0; r.seek(i); ++i) {
        QStringList v;
        for (const QString &n : nomes)
            v << r.value(r.fieldIndex(n)).toString();
        linhas << v.join(QLatin1Char('|'));
    }
    return linhas;
}

TEST_F(DiaDemo, SecoesEmLotesDaoAsMesmasLinhasNaMesmaOrdem)
{
    // The same day run again with the detail and the documents left to the report in batches.
    TSecoesCaixa l;
    l.Filtros = s.Filtros;
    l.secoesEmLotes = true;
    l.Executa();
    EXPECT_FALSE(l.qryAnalitico.active());
    EXPECT_FALSE(l.qryResumoUsuario_Documentos.active());
    EXPECT_EQ(l.Lotes(QStringLiteral("ResumoUsu_TipoFatura")), nullptr);
    // A row written after the run stays out: the cursors read the run's snapshot.
    sql("update cntFatura set vlPago = vlPago + 1000 where dtPago >= current_date and dtPago < current_date + 1");
    for (const auto &[alias, held] : {std::pair{QStringLiteral("Analitico"), &s.qryAnalitico},
                                      std::pair{QStringLiteral("Documentos"), &s.qryResumoUsuario_Documentos}}) {
        SCOPED_TRACE(alias.toStdString());
        report::RowSource *lotes = l.Lotes(alias);
        ASSERT_NE(lotes, nullptr);
        report::QueryRows todas(held);
        const QStringList nomes = todas.fieldNames();
        const QStringList esperadas = Valores(todas, nomes);
        EXPECT_GT(esperadas.size(), 1);
        EXPECT_EQ(Valores(*lotes, nomes), esperadas);
        // Read again from the start (a preview going back a page).
        EXPECT_EQ(Valores(*lotes, nomes), esperadas);
    }
}

} // namespace
