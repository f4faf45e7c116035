#pragma once
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/Senha.h"
#include "core/db/Query.h"

// First column of the first row of a query on the test database (invalid when no row).
inline QVariant valor(const QString &sql)
{
    db::Query q;
    q.setSQL(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// A company, two branches, a user "maria" (password "Segredo1") who may see both branches.
class LoginTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia) overriding system value values (1, 'Empresa', 'Tessar')");
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) values (1, 'ADMINISTRATIVA')");
        sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa, idFilialAdministrativa) overriding system value values"
            " (1, 'MATRIZ', 1, 1), (2, 'CENTRO', 1, 1), (3, 'OUTRA', 1, 1)");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values (7, ' Maria Souza ', '52998224725')");
        sql(QStringLiteral("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (7, 'maria', '%1', 1)")
                .arg(GeraMD5(QStringLiteral("Segredo1"))));
        sql("insert into segVisibilidadeFilial values (7, 1), (7, 2)");
        sql("insert into cntParametro (nmParametro, vlInteger) values ('SENHA - Nivel de Complexidade', 2),"
            " ('SENHA - Tamanho Minimo', 6)");
    }
    testsupport::MessageRecorder msgs;
};
