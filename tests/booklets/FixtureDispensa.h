/*
 * Prepares one contract and one motive on top of the storage fixture, then offers helpers that add
 * invoices, variables and users as a test needs them. Invoices default to contract 501 and
 * variables to motive 10, both inserted by the setup, so the helpers depend on it. Dates are taken
 * from the current day, which keeps the motive valid and the invoices at the same distance
 * whenever the tests run.
 */
#pragma once
// Fee-waiver tests: a contract with monthly invoices, the statuses, a motive valid today, and the local
// storage peer as the group's bucket.
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/MessageRecorder.h"

#include <QDate>
#include <QFile>

namespace testsupport {

class FixtureDispensa : public ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        // A fatal assertion in the base setup ends that function alone and control comes back
        // here. Without this return the inserts would run on a half-prepared fixture and hide the
        // first failure.
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into audStatusDispensa (idStatusDispensa, dsStatusDispensa, nmStatusDispensa) overriding system value
    values (1, 'ABERTA', 'Aberta'), (2, 'REALIZADA', 'Realizada'), (3, 'NEGADA', 'Negada');
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value
    values (501, 1001, 701, 1, '2020-03-05');
insert into audMotivo (idMotivo, dsMotivo, nmMotivo, dtInicioVigencia, dtFimVigencia) overriding system value
    values (10, 'PEA TESTE', 'PEA TESTE', localtimestamp - interval '1 year', localtimestamp + interval '1 year');
)"));
    }
    // A monthly plan invoice of contract 501 due `meses` months from this month's 10th.
    void fatura(int idFatura, int meses, int idContrato = 501)
    {
        // The day is dropped after the month is found. On 31/01/2025 with meses 1, addMonths gives
        // 28/02/2025, and the invoice gets reference 02/2025 and due date 2025-02-10. Negative
        // values give past months.
        const QDate d = QDate::currentDate().addMonths(meses);
        sql(QStringLiteral("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano)"
                           " overriding system value values (%1, %2, '%3', '%4', 80, 2, true)")
                .arg(idFatura)
                .arg(idContrato)
                .arg(d.toString(QStringLiteral("MM/yyyy")), QDate(d.year(), d.month(), 10).toString(QStringLiteral("yyyy-MM-dd"))));
    }
    // A variable of motive 10; returns its idVariavelMotivo.
    int variavel(int idVariavel, const QString &comando, const QString &operador, const QString &esperado,
                 bool manual = false, bool especial = false, int idMotivo = 10)
    {
        // Dollar quoting lets the command contain single quotes, though not the marker itself. The
        // three texts are replaced in one call, so a %3 inside the command stays as written. An
        // idVariavel already in use keeps its first command and flags, and only the link below is
        // new.
        sql(QStringLiteral("insert into audVariavel (idVariavel, nmVariavel, dsComando, flAutorizacaoManual, flAutorizacaoEspecial)"
                           " overriding system value values (%1, 'VARIAVEL %1', $q$%2$q$, %3, %4) on conflict do nothing")
                .arg(idVariavel)
                .arg(comando, manual ? QStringLiteral("true") : QStringLiteral("false"),
                     especial ? QStringLiteral("true") : QStringLiteral("false")));
        return ownerValue(QStringLiteral("insert into audVariavelMotivo (idVariavel, idMotivo, cdOperador, dsValorEsperado)"
                                         " values (:v, :m, :o, :e) returning idVariavelMotivo"),
                          {{QStringLiteral("v"), idVariavel}, {QStringLiteral("m"), idMotivo},
                           {QStringLiteral("o"), operador}, {QStringLiteral("e"), esperado}})
            .toInt();
    }
    // A null result becomes 0, so a query that finds no row reads the same as a count of zero.
    int conta(const QString &sqlTexto) { return ownerValue(sqlTexto).toInt(); }
    // The waiver's users work at branch 1, the contract's.
    int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {}, db::Connection *conexao = nullptr)
    {
        // The base class name is required: this method hides the one it extends, and an
        // unqualified call would call itself without end.
        const int id = ArmazenamentoLocal::entraComo(idPessoa, login, codigos, conexao);
        // Runs after the sign-in, when the user's row can be found, and fills the branch only
        // where it is null, so a branch already set is kept.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1 and idFilial is null").arg(id));
        return id;
    }
    // The codes of a waiver form user, and of the audit.
    static QList<int> codigosDoFormulario() { return {102031000, 102031001, 103084000, 102031005}; }
};

} // namespace testsupport
