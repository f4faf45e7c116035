#pragma once
// Partners: branches 1 "MATRIZ" (the user's) and 2 "OUTRA"; category 1; specialities 1 and 2; service 1;
// street 1; partner 10 (legal person, branch 1, login "clinica") with agreements as each test needs; the
// user 9400 with the registry's codes and branch 1.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

namespace testsupport {

inline QList<int> codigosConveniados()
{
    return {102030600, 109000028, 102030700, 102030701, 102030702, 102030705, 102031200, 109000145, 109000146};
}

inline void dadosConveniados(DbTest &t, const std::function<void(const QString &)> &sql)
{
    (void)t;
    sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA') on conflict do nothing;
insert into conCategoria (idCategoria, nmCategoria) overriding system value values (1, 'CLÍNICA');
insert into conEspecialidade (idEspecialidade, nmEspecialidade) overriding system value values (1, 'PEDIATRIA'), (2, 'CARDIOLOGIA');
insert into conServico (idServico, nmServico) overriding system value values (1, 'CONSULTA');
insert into tbgLogradouro (idLogradouro, nmLogradouro) overriding system value values (1, 'RUA UM') on conflict do nothing;
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial,
                           idCategoria, dsURL, nmContato1) overriding system value
values (10, false, 'CLINICA DEZ', '11.222.333/0001-81', '62999990001', 'clinica', upper(md5('segredo')), 1, 1,
        '250315143005123-contrato.pdf', 'ANA');
)"));
}

} // namespace testsupport
