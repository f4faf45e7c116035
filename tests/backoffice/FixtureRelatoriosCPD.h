#pragma once
// The back office's reports: branches 10 "LOJA CENTRO" (regional 1) and 11 "LOJA PRAIA" (regional 2), both
// visible to the logged user 9100, and 12 "LOJA OCULTA" (regional 1), which he does not see; sellers ANA (501,
// under the commercial manager CARLA 503 in her career and in her sale's recorded hierarchy), BRUNO (502),
// a seller without a name (507), CARLA, the supervisor DANI (504) and the technician EDU (505).
//
// Requests, all filed on the 10th of last month (`dia(0)`), each rejected once in that month:
//   S1 sale (kind 5) of ANA at LOJA CENTRO, with contract 601 as well (a renewal): rejected twice, the second
//      rejection corrected;
//   S2 contractual change (3) of contract 601 (LOJA CENTRO), whose two single-service rows are ANA's and BRUNO's;
//   S3 add-on (10) of contract 602 (LOJA PRAIA) adding two services, BRUNO's first;
//   S4 contractual change of contract 603 at the hidden branch;
//   S5 a deleted sale (5) at LOJA CENTRO;
//   S6 contractual change of contract 602, whose seller has no name.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QDate>
#include <QDateTime>
#include <QMap>

namespace testsupport {

class FixtureRelatoriosCPD : public DbTest {
protected:
    static constexpr int kUsuario = 9100;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        inicio = QDate::currentDate().addMonths(-1);
        inicio = QDate(inicio.year(), inicio.month(), 1);
        sql(QString::fromUtf8(R"SQL(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value
    values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa) overriding system value
    values (10, 'LOJA CENTRO', 1, 1), (11, 'LOJA PRAIA', 2, 2), (12, 'LOJA OCULTA', 1, 1);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntServico (idServico, dsServico, vlServico, vlServicoAntigo, vlServicoNovo, flAtivo, flQuorvane, flFunerario, flUnico)
    overriding system value values (901, 'PLANO FAMÍLIA', 50, 50, 50, true, true, true, true),
    (902, 'PLANO OURO', 90, 90, 90, true, true, true, true), (903, 'AVULSO', 10, 10, 10, true, true, false, false);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (801, 'CLIENTE UM', true), (802, 'CLIENTE DOIS', true),
    (803, 'CLIENTE TRÊS', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (601, 7001, 801, 10, 1, 1, '2020-01-01', 1), (602, 7002, 802, 11, 1, 1, '2020-01-01', 1),
    (603, 7003, 803, 12, 1, 1, '2020-01-01', 1);
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value
    values (3, 'SUPERVISOR'), (5, 'GERENTE COMERCIAL'), (8, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value
    values (10, 'VENDEDOR', 8), (20, 'GERENTE COMERCIAL', 5), (30, 'SUPERVISOR DE VENDAS', 3), (266, 'TÉCNICO EM VENDAS', 8)
    on conflict do nothing;
insert into dbFolha.folCargoNivel (idCargoNivel, idCargo) overriding system value values (110, 10), (120, 20), (130, 30), (166, 266);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
    values (501, 'ANA VENDEDORA'), (502, 'BRUNO VENDEDOR'), (503, 'CARLA GECOM'), (504, 'DANI SUCRE'), (505, 'EDU TÉCNICO'),
           (507, null);
insert into dbFolha.folCarreira (idFuncionario, idCargo, idCargoNivel, dtInicio, idFuncionarioGecom) values
    (501, 10, 110, '2020-01-01', 503), (502, 10, 110, '2020-01-01', null), (503, 20, 120, '2020-01-01', null),
    (504, 30, 130, '2020-01-01', null), (505, 266, 166, '2020-01-01', null);
insert into cntServicoContrato (idContrato, idServico, idFuncionario) values (601, 901, 501), (601, 902, 502),
    (601, 903, 502), (602, 901, 507), (603, 901, 501);
insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values (1, 'DOCUMENTO'), (2, 'ASSINATURA');
)SQL"));
        entraComo(kUsuario, QStringLiteral("cpd"), codigos());
        sql(QStringLiteral("update tbgPessoa set nmPessoa = 'OPERADOR CPD' where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 10), (%1, 11)")
                .arg(kUsuario));
        s[1] = pedido(5, 601, 10, 0);
        venda(s[1], 10, 501, false);
        sql(QStringLiteral("insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idTipoCargo, idCargo)"
                           " select V.idVenda, h.f, h.t, h.c from comVenda V,"
                           " (values (503, 5, 20), (504, 3, 30), (505, 8, 266)) h(f, t, c) where V.idSolicitacao = %1")
                .arg(s[1]));
        s[2] = pedido(3, 601, 10, 0);
        s[3] = pedido(10, 602, 11, 0);
        sql(QStringLiteral("insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, flInclusao) values"
                           " (602, %1, 902, 502, true), (602, %1, 903, 501, true)")
                .arg(s[3]));
        s[4] = pedido(3, 603, 12, 0);
        s[5] = pedido(5, 0, 10, 0);
        venda(s[5], 10, 501, true);
        s[6] = pedido(3, 602, 11, 0);
        rejeita(s[1], 1, 1, false);
        rejeita(s[1], 2, 2, true);
        rejeita(s[2], 1, 3, false);
        rejeita(s[3], 2, 4, false);
        rejeita(s[4], 1, 5, false);
        rejeita(s[6], 1, 6, false);
        rejeita(s[5], 1, 7, false);
    }

    virtual QList<int> codigos() const { return {107051003, 107051020, 109000026}; }

    // Day n of the month the fixture's rows are in (the 10th is dia(0)).
    QDate dia(int n) const { return inicio.addDays(9 + n); }
    QDate fimDoMes() const { return inicio.addMonths(1).addDays(-1); }
    static QString br(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

    // A request of kind `op` filed by the logged user at `filial` on day n (contract 0: none).
    int pedido(int op, int contrato, int filial, int n)
    {
        return ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                         " dtSolicitacao) values (:c, :f, :u, :op, 1, :d) returning idSolicitacao"),
                          {{QStringLiteral("c"), contrato > 0 ? QVariant(contrato) : QVariant()},
                           {QStringLiteral("f"), filial},
                           {QStringLiteral("u"), kUsuario},
                           {QStringLiteral("op"), op},
                           {QStringLiteral("d"), QDateTime(dia(n), QTime(9, 0))}})
            .toInt();
    }
    void venda(int idSolicitacao, int filial, int vendedor, bool excluida)
    {
        sql(QStringLiteral("insert into comVenda (cdContrato, idFilial, nmCliente, idUsuarioCadastro, dtVenda, idSolicitacao,"
                           " flExcluida, idFuncionario) values (%1, %2, 'CLIENTE DA VENDA', %3, localtimestamp, %1, %4, %5)")
                .arg(idSolicitacao)
                .arg(filial)
                .arg(kUsuario)
                .arg(excluida ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(vendedor));
    }
    // A rejection of the request by the logged user on day n at 10:00, corrected the next day when asked.
    void rejeita(int idSolicitacao, int tipo, int n, bool corrigida)
    {
        ownerValue(QStringLiteral("insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada,"
                                  " idUsuarioRejeita) values (:s, :t, :ds, :d, :r, :u) returning idRejeicao"),
                   {{QStringLiteral("s"), idSolicitacao},
                    {QStringLiteral("t"), tipo},
                    {QStringLiteral("ds"), QStringLiteral("Motivo %1").arg(n)},
                    {QStringLiteral("d"), QDateTime(dia(n), QTime(10, 0))},
                    {QStringLiteral("r"), corrigida ? QVariant(QDateTime(dia(n + 1), QTime(10, 0))) : QVariant()},
                    {QStringLiteral("u"), kUsuario}});
    }

    QDate inicio;          // first day of last month
    QMap<int, int> s;      // the requests S1..S6 of the header
    MessageRecorder mensagens;
};

} // namespace testsupport
