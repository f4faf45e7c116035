// The after-sales reports' queries without a window: the rows each one keeps and leaves out, and the
// totals it computes.
#include "tests/aftersales/FixtureRelPosVenda.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/db/Query.h"

#include <functional>
#include <initializer_list>

using namespace aftersales;

namespace {

// A change of the March filter and the contracts the attendance listing then keeps.
struct CasoAtendimentos {
    const char *caso;
    std::function<void(FiltroPosVenda &)> muda;
    QStringList contratos;
};

class RelatoriosPosVenda : public testsupport::FixtureRelPosVenda {
protected:
    FiltroPosVenda marco() const
    {
        FiltroPosVenda f;
        f.idUsuario = 9100;
        f.vendaDe = QDate(2026, 3, 1);
        f.vendaAte = QDate(2026, 3, 31);
        return f;
    }
    static QStringList coluna(db::Query &q, const char *campo)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QLatin1String(campo)).asString();
        return r;
    }
    // Each case over the March filter: the listing keeps exactly its contracts.
    void confere(std::initializer_list<CasoAtendimentos> casos)
    {
        db::Query q;
        for (const auto &c : casos) {
            FiltroPosVenda f = marco();
            c.muda(f);
            AbreAtendimentos(q, f);
            EXPECT_EQ(coluna(q, "cdContrato"), c.contratos) << c.caso;
        }
    }
};

} // namespace

// A call answered on questions 1 to 5 is listed; its missing sixth answer is empty and counted in neither total;
// a call without one of the first five, a branch the user does not see and a sale outside the period are not.
TEST_F(RelatoriosPosVenda, AnalyticRowsAndTotals)
{
    venda(1, 8001, 10, "2026-03-05", 1, "SSSSSN");
    venda(2, 8002, 10, "2026-03-31 18:00", 2, "SNSSS");
    venda(3, 8003, 10, "2026-03-06", 1, "SSSS-S");        // no fifth answer
    venda(4, 8004, 13, "2026-03-07", 1, "SSSSSS");        // branch not visible
    venda(5, 8005, 11, "2026-04-01", 1, "SSSSSS");        // after the period
    venda(6, 8006, 11, "2026-03-02", 1, "NNNNNN");
    db::Query q;
    AbreAtendimentos(q, marco());
    ASSERT_EQ(coluna(q, "cdContrato"), (QStringList{"8001", "8002", "8006"}));
    const struct { int cd; const char *r6; int sim, nao; const char *local; } esperado[] = {
        {8001, "Não", 5, 1, "LOJA CENTRO"}, {8002, "", 4, 1, "LOJA CENTRO"}, {8006, "Não", 0, 6, "LOJA PRAIA"}};
    q.first();
    for (const auto &e : esperado) {
        EXPECT_EQ(q.fieldByName("dsResposta6").asString(), QString::fromUtf8(e.r6)) << e.cd;
        EXPECT_EQ(q.fieldByName("qtSim").asInteger(), e.sim) << e.cd;
        EXPECT_EQ(q.fieldByName("qtNao").asInteger(), e.nao) << e.cd;
        EXPECT_EQ(q.fieldByName("nmLocal").asString(), QString::fromUtf8(e.local)) << e.cd;
        q.next();
    }
    q.first();
    EXPECT_EQ(q.fieldByName("dsPergunta1").asString(), QStringLiteral("Nome Confere?"));
    EXPECT_EQ(q.fieldByName("obs6").asString(), QStringLiteral("OBS 1.6"));
    EXPECT_EQ(q.fieldByName("dtFinalizado").asString(), QStringLiteral("05/03/2026"));

    // The summary per branch: 'Sim' and 'Não' of each question; the missing answer in neither.
    db::Query r;
    AbreResumoAtendimentos(r, marco());
    ASSERT_EQ(coluna(r, "nmLocal"), (QStringList{"LOJA CENTRO", "LOJA PRAIA"}));
    r.first();
    EXPECT_EQ(r.fieldByName("quantidade").asInteger(), 2);
    EXPECT_EQ(r.fieldByName("dsResposta2").asInteger(), 1);
    EXPECT_EQ(r.fieldByName("qtNao2").asInteger(), 1);
    EXPECT_EQ(r.fieldByName("dsResposta6").asInteger(), 0);
    EXPECT_EQ(r.fieldByName("qtNao6").asInteger(), 1);

    // The lists narrow; the audit period counts only with both dates.
    confere({
        {"regional", [](FiltroPosVenda &f) { f.regionais = {2}; }, {"8006"}},
        {"filial", [](FiltroPosVenda &f) { f.filiais = {10}; }, {"8001", "8002"}},
        {"status", [](FiltroPosVenda &f) { f.status = {2}; }, {"8002"}},
        {"atendente", [](FiltroPosVenda &f) { f.atendentes = {9102}; }, {}},
        {"auditoria", [](FiltroPosVenda &f) { f.auditoriaDe = f.auditoriaAte = QDate(2026, 3, 5); }, {"8001"}},
        {"auditoria pela metade", [](FiltroPosVenda &f) { f.auditoriaDe = QDate(2026, 3, 5); }, {"8001", "8002", "8006"}},
    });
}

// The sales hierarchy recorded for the sale and the attendant's latest position filter the calls.
TEST_F(RelatoriosPosVenda, AnalyticHierarchyAndAuditorPosition)
{
    sql("insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) values (3, 'SUPERVISOR'), (9, 'GERENTE DE VENDAS')"
        " on conflict do nothing;"
        "insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (266, 'TÉCNICO', null),"
        " (300, 'AUDITOR', null) on conflict do nothing;"
        "update dbFolha.folFuncionario set idUsuario = 9101 where idFuncionario = 502;"
        "insert into dbFolha.folFuncionarioCarreira (idFuncionario, idCargo, dtInicio) values (502, 300, '2025-01-01')");
    venda(1, 8001, 10, "2026-03-05", 1, "SSSSSS");
    venda(2, 8002, 10, "2026-03-06", 1, "SSSSSS");
    sql("insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idTipoCargo, idCargo) values"
        " (1, 501, 9, null), (2, 502, 3, null), (2, 501, null, 266)");
    confere({
        {"gerente de vendas", [](FiltroPosVenda &f) { f.gerentesVenda = {501}; }, {"8001"}},
        {"supervisor", [](FiltroPosVenda &f) { f.supervisores = {502}; }, {"8002"}},
        {"técnico", [](FiltroPosVenda &f) { f.tecnicos = {501}; }, {"8002"}},
        {"gerente comercial", [](FiltroPosVenda &f) { f.gerentesComerciais = {501}; }, {}},
        {"vendedor", [](FiltroPosVenda &f) { f.funcionarios = {502}; }, {}},
        {"cargo do atendente", [](FiltroPosVenda &f) { f.cargos = {300}; }, {"8001", "8002"}},
        {"outro cargo", [](FiltroPosVenda &f) { f.cargos = {266}; }, {}},
    });
}

// Attended sales by status, 'Não Atendida' without a record; a sale whose request is not attended, one before the
// floor parameter and one of a branch not seen are never counted; a status choice drops the unattended.
TEST_F(RelatoriosPosVenda, SyntheticCountsAttendedSalesByStatus)
{
    sql("insert into cpdSolicitacao (idSolicitacao, idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
        " dtSolicitacao, dtAtendida) overriding system value values"
        " (1, 601, 10, 9100, 1, 1, '2026-03-01', '2026-03-02'), (2, 601, 10, 9100, 1, 1, '2026-03-01', null)");
    venda(1, 6001, 10, "2026-03-05", 1);
    venda(2, 6001, 10, "2026-03-06", 2);
    venda(3, 6001, 10, "2026-03-07", 1);
    venda(4, 6001, 10, "2026-03-08", 0);              // no record
    venda(5, 6001, 10, "2026-03-09", 1);              // request not attended
    venda(6, 6001, 13, "2026-03-09", 1);              // branch not seen
    venda(7, 6001, 10, "2019-09-30", 1);              // before the floor
    venda(8, 6001, 10, "2019-10-01", 2);
    sql("update comVenda set idSolicitacao = case when idVenda = 5 then 2 else 1 end");
    FiltroPosVenda f = marco();
    f.vendaDe = QDate(2019, 1, 1);
    db::Query q;
    AbreSintetico(q, f);
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName("Tipo").asString() + QLatin1Char('=') + q.fieldByName("Qtd").asString();
    EXPECT_EQ(linhas, (QStringList{"AUDITADO=2", "Não Atendida=1", "PENDENTE=2"}));

    f.status = {1, 2};
    AbreSintetico(q, f);
    EXPECT_EQ(coluna(q, "Tipo"), (QStringList{"AUDITADO", "PENDENTE"}));
    // The floor is a parameter.
    sql("delete from cntParametro where nmParametro = 'DtInicioRelatorioPosVendaSintetico';"
        "insert into cntParametro (nmParametro, vlData) values ('DtInicioRelatorioPosVendaSintetico', '2026-01-01')");
    AbreSintetico(q, f);
    EXPECT_EQ(coluna(q, "Qtd"), (QStringList{"2", "1"}));
}

// The seller's ratings: the average over the rated sales, the unrated one listed as "-" and counted in QtdVenda.
TEST_F(RelatoriosPosVenda, RatingsAverageOverRatedSales)
{
    sql("insert into cntServico (idServico, dsServico, vlServico, flAtivo, flUnico) overriding system value values"
        " (1, 'PLANO FAMÍLIA', 59.90, true, true), (2, 'AVULSO', 10, true, false)");
    venda(1, 8001, 10, "2026-03-05", 1);
    venda(2, 8002, 10, "2026-03-06", 2);
    venda(3, 8003, 11, "2026-03-07", 6);
    venda(4, 8004, 10, "2026-03-08", 3);              // status not counted
    venda(5, 8005, 10, "2026-03-09", 1, "", 502);     // only a service that is not unique
    venda(6, 8006, 13, "2026-03-09", 1);              // branch not seen
    sql("insert into comServicoVenda (idVenda, idServico, idFuncionario) values (1, 1, 501), (2, 1, 501), (3, 1, 501),"
        " (4, 1, 501), (5, 2, 502), (6, 1, 501);"
        "insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, vlNota, dsObservacao) values"
        " (1, 7, true, 8, 'BOM'), (2, 7, true, null, 'SEM NOTA'), (3, 7, true, 10, null), (4, 7, true, 1, null),"
        " (5, 7, true, 2, null), (6, 7, true, 3, null)");
    FiltroNotas f;
    f.idUsuario = 9100;
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    db::Query q;
    AbreNotas(q, f);
    EXPECT_EQ(coluna(q, "cdContrato"), (QStringList{"8001", "8002", "8003"}));
    EXPECT_EQ(coluna(q, "vlNotaString"), (QStringList{"8", "-", "10"}));
    AbreResumoNotas(q, f);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("nmFuncionario").asString(), QStringLiteral("VENDEDOR ANA"));
    EXPECT_DOUBLE_EQ(q.fieldByName("Media").asFloat(), 9.0);
    EXPECT_DOUBLE_EQ(q.fieldByName("MaxNota").asFloat(), 10.0);
    EXPECT_DOUBLE_EQ(q.fieldByName("MinNota").asFloat(), 8.0);
    EXPECT_EQ(q.fieldByName("QtdVenda").asInteger(), 3);
    f.idFilial = 11;
    AbreNotas(q, f);
    EXPECT_EQ(coluna(q, "cdContrato"), (QStringList{"8003"}));
}

// Without hours the whole end day counts; by hour the end minute counts whole and the next does not.
TEST_F(RelatoriosPosVenda, PhoneUpdatesPeriod)
{
    sql("insert into cntAtualizacaoContatoSms (idContrato, idPessoa, idUsuario, cdFone, dtRegistro) values"
        " (601, 7001, 9101, '85999990001', '2026-03-10 10:30:59'), (601, 7001, 9101, '85999990002', '2026-03-10 10:31:00'),"
        " (601, 7001, 9101, '85999990003', '2026-03-31 23:59:00'), (601, 7001, 9101, '85999990004', '2026-04-01 00:00:00'),"
        " (604, 7004, 9101, '85999990005', '2026-03-12 09:00:00'), (602, 7002, 9102, '85999990006', '2026-03-15 09:00:00')");
    const struct { const char *caso; QDateTime ini, fim; bool hora; QList<int> usuarios; QStringList fones; } casos[] = {
        {"dias", QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()), false, {},
         {"(85) 99999-0001", "(85) 99999-0002", "(85) 99999-0003", "(85) 99999-0006"}},
        {"hora", QDateTime(QDate(2026, 3, 10), QTime(10, 0)), QDateTime(QDate(2026, 3, 10), QTime(10, 30)), true, {},
         {"(85) 99999-0001"}},
        {"usuário", QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()), false, {9102},
         {"(85) 99999-0006"}},
    };
    db::Query q;
    for (const auto &c : casos) {
        FiltroAtualizacaoFone f;
        f.idUsuario = 9100;
        f.inicio = c.ini;
        f.fim = c.fim;
        f.porHora = c.hora;
        f.usuarios = c.usuarios;
        AbreAtualizacaoFone(q, f);
        QStringList fones = coluna(q, "cdFone");
        fones.sort();
        EXPECT_EQ(fones, c.fones) << c.caso;
    }
    q.first();
    EXPECT_EQ(q.fieldByName("Tipo").asString(), QStringLiteral("TITULAR"));
}

// The first monthly fee due after the sale's month: paid on its due day is on time, paid later is late, unpaid
// counts only in Qtd; ties on the due date go to the smaller key; a contract without one is not counted.
TEST_F(RelatoriosPosVenda, ProductivityFirstFeeAfterTheSale)
{
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao,"
        " idStatusAdimplenciaComercial) overriding system value values (605, 6005, 7001, 10, 1, 1, '2026-03-01', 1),"
        " (606, 6006, 7001, 11, 1, 1, '2026-03-01', 1)");
    venda(1, 6001, 10, "2026-03-05", 1);
    venda(2, 6003, 10, "2026-03-06", 2);
    venda(3, 6005, 10, "2026-03-07", 1);
    venda(4, 6002, 12, "2026-03-08", 1);              // no fee after the sale's month
    venda(5, 6006, 11, "2026-03-09", 3);              // status not counted
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago,"
        " flExcluida) overriding system value values"
        " (1, 601, '03/2026', '2026-03-20', 50, 2, null, null, false),"
        " (2, 601, '05/2026', '2026-05-10', 50, 2, '2026-06-01', 50, false),"
        " (3, 601, '04/2026', '2026-04-10', 50, 2, '2026-04-10 17:45', 50, false),"
        " (4, 603, '04/2026', '2026-04-10', 50, 2, null, null, false),"
        " (5, 605, '04/2026', '2026-04-05', 50, 2, '2026-04-06', 50, false),"
        " (6, 605, '04/2026', '2026-04-05', 50, 2, '2026-04-01', 50, false),"
        " (7, 602, '03/2026', '2026-03-30', 50, 2, '2026-03-30', 50, false),"
        " (8, 606, '04/2026', '2026-04-10', 50, 2, '2026-04-10', 50, false)");
    FiltroProdutividade f;
    f.idUsuario = 9100;
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    db::Query q;
    AbreProdutividade(q, f);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("nmUsuario").asString(), QStringLiteral("ATENDENTE UM"));
    EXPECT_EQ(q.fieldByName("Qtd").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("QtdPagoEmDia").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("QtdPagoAtrasado").asInteger(), 1);
    f.idAtendente = 9102;
    AbreProdutividade(q, f);
    EXPECT_EQ(q.recordCount(), 0);
}
