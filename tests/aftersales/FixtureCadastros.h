/*
 * Seeds registry rows for each test and ends SetUp with user 9200 logged in, so a test can work at
 * once. The rows go in first, then the two operators with their groups, and the logged user last,
 * because the latest entraComo sets the session. Results are read back through conta from the
 * database and through textos from a tree widget.
 */
#pragma once
// After-sales registries and messages: branches 1 to 3 (two administrative branches, one branch
// deactivated), regionals 1 to 3 (one deactivated), operators 9201 and 9202 in the telemarketing groups,
// and the logged user 9200 with every code of the registries.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QTreeWidget>

namespace testsupport {

class FixtureCadastros : public DbTest {
protected:
    static QList<int> codigos()
    {
        return {109000246, 109000247, 109000248, 109000249, 109000250, 109000251, 109000252, 109000273, 109000274,
                109000275, 109000276, 109000036, 107051038, 114000041, 102031300};
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion inside DbTest::SetUp only returns from that function, so it must be
        // checked here before any SQL runs.
        if (HasFatalFailure())
            return;
        // Branches that already exist are skipped by "on conflict do nothing", so the update sets
        // their columns either way: branch 2 goes to administrative branch 2, branches 1 and 3 to
        // 1, and only 3 is deactivated.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional, flDesativada) overriding system value
values (1, 'REGIONAL NORTE', false), (2, 'REGIONAL SUL', false), (3, 'REGIONAL ANTIGA', true) on conflict do nothing;
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, flDesativada)
overriding system value values (1, 'ADM CENTRO', 1, false), (2, 'ADM LITORAL', 2, false) on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial) overriding system value
values (1, 'MATRIZ'), (2, 'FILIAL PRAIA'), (3, 'FILIAL FECHADA') on conflict do nothing;
update tbgFilial set idFilialAdministrativa = case idFilial when 2 then 2 else 1 end, flDesativada = (idFilial = 3)
 where idFilial in (1, 2, 3);
insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value
values (171, 'TELEMARKETING', 0), (179, 'TELEMARKETING NOTURNO', 0) on conflict do nothing;
)"));
        entraComo(9201, QStringLiteral("opera"), {});
        entraComo(9202, QStringLiteral("operb"), {});
        sql(QStringLiteral("insert into segUsuarioVevev (idPessoa, idVevev) values (9201, 171), (9201, 179), (9202, 171)"
                           " on conflict do nothing"));
        entraComo(9200, QStringLiteral("posvenda"), codigos());
    }

    int conta(const QString &texto) { return ownerValue(texto).toInt(); }

    // Reads top-level rows only, in display order; child items are left out.
    static QStringList textos(const QTreeWidget *l, int coluna = 0)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(coluna);
        return r;
    }

    MessageRecorder msgs;
};

} // namespace testsupport
