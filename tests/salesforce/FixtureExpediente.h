#pragma once
// Branches 1 (the user's) and 2 (not visible); job titles 7 (VENDEDOR) and 8 (CAIXA); employees 60 (seller,
// branch 1), 61 (cashier with two current careers at branch 1) and 62 (seller at branch 2); schedules 901
// (active, Monday to Friday 08:00-18:00, Saturday unchecked with 08:00 stored) and 902 (inactive), both of
// job title 7. Logged in as user 9001 ("gestor", branch 1) with the screens' codes; user 9002 ("pedinte",
// branch 1) files overtime requests.
#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/db/DbError.h"

#include <functional>

namespace testsupport {

class FixtureExpediente : public DbTest {
protected:
    static QList<int> codigos()
    {
        return {105016001, 105016002, 109000194, 106060025, 109000195, 109000196, 109000007, 109000153, 107040000};
    }

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'FILIAL DOIS')
    on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, nmCtps, nmUsual) overriding system value
    values (7, 'VENDEDOR', 'VENDEDOR EXTERNO', 'VENDEDOR'), (8, 'CAIXA', 'OPERADOR DE CAIXA', 'CAIXA');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf) overriding system value
    values (60, 'ANA VENDEDORA', '11144477735'), (61, 'BRUNO CAIXA', '52998224725'), (62, 'CARLA OUTRA FILIAL', null);
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio) values
    (60, 7, 1, '2020-01-01'), (61, 8, 1, '2020-01-01'), (61, 8, 1, '2021-01-01'), (62, 7, 2, '2020-01-01');
insert into tbgHorarioDeTrabalho (idHorarioDeTrabalho, dsHorarioDeTrabalho, flAtivo,
    flSegunda, flTerca, flQuarta, flQuinta, flSexta, flSabado, flDomingo,
    dsHoraIniSegunda, dsHoraFimSegunda, dsHoraIniTerca, dsHoraFimTerca, dsHoraIniQuarta, dsHoraFimQuarta,
    dsHoraIniQuinta, dsHoraFimQuinta, dsHoraIniSexta, dsHoraFimSexta, dsHoraIniSabado, dsHoraFimSabado,
    dsHoraIniDomingo, dsHoraFimDomingo) overriding system value values
    (901, 'COMERCIAL', true, true, true, true, true, true, false, false,
     '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '18:00', '08:00', '12:00', '00:00', '00:00'),
    (902, 'ANTIGO', false, true, false, false, false, false, false, false,
     '07:00', '11:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', '00:00');
insert into tbgHorarioDeTrabalhoCargo (idHorarioDeTrabalho, idCargo) values (901, 7), (902, 7);
insert into tbgPessoa (idPessoa, nmPessoa) values (9002, 'PEDRO PEDINTE');
insert into segUsuario (idPessoa, nmLogin, idFilial) values (9002, 'pedinte', 1);
)"));
        entraNaFilial(9001, QStringLiteral("gestor"), codigos());
    }

    // Logs in a user of branch 1 (which he also sees) holding `codigos`.
    void entraNaFilial(int id, const QString &login, const QList<int> &codigos)
    {
        entraComo(id, login, codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing;").arg(id));
        Local->idFilialUsuario = 1;
    }

    // The server's reason of a refused write (empty when it went through).
    static QString recusa(const std::function<void()> &escrita)
    {
        try {
            escrita();
        } catch (const db::ProcedimentoRecusado &e) {
            return e.mensagemServidor();
        }
        return QString();
    }

    // An overtime request of user 9002 at branch `filial`, ending at `fim`, in state `status`; its key.
    int solicitacao(const QString &fim, int status = 1, int filial = 1)
    {
        return ownerValue(QStringLiteral("insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idStatus, idUsuarioSolicita,"
                                         " idFilialSolicita, dsJustificativa) values (cast(:fim as timestamp), :s, 9002, :f,"
                                         " 'Fechamento do caixa com fila de clientes.') returning idSolicitacao"),
                          {{QStringLiteral("fim"), fim}, {QStringLiteral("s"), status}, {QStringLiteral("f"), filial}})
            .toInt();
    }

    int conta(const QString &sql) { return ownerValue(sql).toInt(); }
    QString texto(const QString &sql) { return ownerValue(sql).toString(); }
};

} // namespace testsupport
