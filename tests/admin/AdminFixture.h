/*
 * Gives the administration tests a small known database and a logged administrator. SetUp runs
 * before each test, after the base fixture's own, and inserts rows with fixed ids that the tests
 * then name as plain numbers. The helpers valor and conta read back one value at a time to check
 * what a call wrote.
 */
#pragma once
#include "tests/support/PgFixture.h"
#include "core/Local.h"

#include <QApplication>
#include <QTimer>
#include <QVariantMap>
#include <functional>

#include "tests/support/Modal.h"

using testsupport::QuandoModal;

// Two branches in two regionals, three persons of whom two are users, groups that grant and deny,
// stock locations and types; the logged administrator is ADMIN (person 1), holding the administrative codes.
class AdminTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // "overriding system value" allows explicit ids in identity columns. PostgreSQL does not
        // advance the sequence for them, so a test that adds a row here should give its id as
        // well.
        sql("insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL')");
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional)"
            " overriding system value values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2)");
        // Branches 1 and 2 lie in the first regional, 3 and 4 in the second; the expected results
        // of the candidate filters depend on this split.
        sql("insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa, idRegional) overriding system value"
            " values (1, 'ALFA', 1, 1), (2, 'BETA', 1, 1), (3, 'GAMA', 2, 2), (4, 'DELTA', 2, 2)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values"
            " (1, 'Administrador', null), (2, 'Bruna Teixeira', null), (3, 'Caio Ramos', '11144477735')");
        // Caio (person 3) gets no user row, so lists of users start with two entries.
        sql("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values"
            " (1, 'ADMIN', 'X', 1), (2, 'BRUNA', 'Y', 1)");
        // BRUNA sees branches 1 to 3, which leaves DELTA as the one branch still to be offered to
        // her.
        sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (2, 1), (2, 2), (2, 3)");
        sql("insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane'), (2, 'Outro')");
        sql("insert into segVevev (idVevev, nmVevev, flExclusao, idSistema) overriding system value values"
            " (1, 'CAIXAS', 0, 1), (2, 'BLOQUEIO', 1, 1), (3, 'GERENTES', 0, 1)");
        // Operation 3 belongs to the second system, so a filter by system has something to leave
        // out.
        sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao, idSistema) overriding system value values"
            " (1, 105013000, 'Grupos', 1), (2, 105013001, 'Grupos - incluir', 1), (3, 900000000, 'Externa', 2)");
        // One location in each of the first three branches, and just the second is flagged
        // flTombamento.
        sql("insert into estLocal (idLocal, nmLocal, idFilial, flTombamento) overriding system value values"
            " (1, 'Almoxarifado Alfa', 1, false), (2, 'Patrimônio Beta', 2, true), (3, 'Depósito Gama', 3, false)");
        sql("insert into estTipoItem (idTipoItem, nmTipoItem, flAtivo) overriding system value values"
            " (1, 'Uniforme', true), (2, 'Material', true), (3, 'Antigo', false)");
        sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values"
            " (1, 'Entrada'), (2, 'Saída'), (3, 'Transferência')");
        // Logs in last, when the person and user rows of ADMIN exist.
        entraComo(1, QStringLiteral("ADMIN"), CodigosAdministrativos);
    }

    // What the administration screens and their buttons check, so the administrator may run every
    // administrative procedure (the user screen's person window saves with its own codes).
    static inline const QList<int> CodigosAdministrativos = {
        101020000, 104030001, 104030002, 104030005, 105012001, 105012002, 105012005, 105013001, 105013002,
        105013005, 105015000, 105015100, 105015200, 105016000, 107051035, 107051036, 107051037, 107051038,
        107051039, 109000217, 109000218, 109000219, 109000220, 109000221, 109000222, 109000223, 109000224,
        109000225, 109000226, 109000227, 109000228, 109000229, 102022001, 102022002};

    // The query must name its result column "v", since that is the column read.
    QVariant valor(const QString &sqlText, const QVariantMap &params = {})
    {
        return Local->Volte(sqlText, QStringLiteral("v"), params);
    }
    // A null or non-numeric value becomes 0, so an expected 0 does not tell "no rows" from "a
    // zero". It serves for reading a single id as well as for counts.
    int conta(const QString &sqlText, const QVariantMap &params = {}) { return valor(sqlText, params).toInt(); }
};
