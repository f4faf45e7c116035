/*
 * Inserts a fixed set of parent rows before each test and then lets the test build cemetery
 * booklets on top of them. Creating a contract inserts the contract, then its booklet, then one
 * invoice per month through the same helper that a test can call to add a single invoice. The
 * helpers insert with a returning clause, so each generated key feeds the next insert. They name
 * branch 2 and, by default, person 500 and plan 1, so they need the setup to have run.
 */
#pragma once
// Small fixtures of the booklet-file tests: a company, a plan branch and a cemetery branch, cemetery
// contracts with their yearly booklets, plan contracts with their invoices, and a user with the launch
// codes.
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QDate>
#include <QString>

namespace testcarnes {

class BaseCarnes : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Parents come before the rows that point to them: activities, company, branches. Person
        // 500 has a CPF with correct check digits; for 501 the digits after 111111111 should be 11
        // and are 12, so that CPF is invalid.
        sql(QStringLiteral(
            "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
            " values (1, 'PLANOS'), (2, 'CEMITÉRIO') on conflict do nothing;"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (1, 'EMPRESA', 'EMPRESA UM');"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, dsAbreviacao, idRamoDeAtividade, cdTelefones)"
            " overriding system value values"
            " (1, 'PLANOS CENTRO', 1, 'PCEN', 1, '(11) 1111-1111'), (2, 'CEMITERIO NORTE', 1, 'CNOR', 2, '(11) 2222-2222'),"
            " (3, 'PLANOS SUL', 1, 'PSUL', 1, '');"
            "insert into tbgPessoa (idPessoa, nmPessoa, dtCadastro, flPessoaFisica, cdCPF) overriding system value values"
            " (500, 'JOSÉ DA CONCEIÇÃO', now(), true, '52998224725'), (501, 'CPF RUIM', now(), true, '11111111112');"
            "insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, flPreventivo) overriding system value values"
            " (1, 'MANUTENÇÃO ANUAL', false), (2, 'PREVENTIVO', true);"));
        entraComo(900, QStringLiteral("GRAFICA"), {106031000, 106041000, 106032000});
    }

    // A cemetery contract of the branch with one booklet of `meses` monthly invoices from January of `ano`.
    int contratoCemiterio(int cdContrato, int meses, int ano, int idPessoa = 500, int idPlano = 1)
    {
        // The key is generated by the database and differs from cdContrato, the number chosen by
        // the test.
        const int id = ownerValue(QStringLiteral(
                                      "insert into CmtContrato (cdContrato, idFilial, idPessoa, nmPessoa, idPlanoManutencao,"
                                      " idStatusAdimplencia, flCobrarEmDomicilio, flViaBoleto)"
                                      " values (:cd, 2, :p, 'TITULAR', :plano, 1, true, true) returning idContrato"),
                                  {{QStringLiteral("cd"), cdContrato}, {QStringLiteral("p"), idPessoa},
                                   {QStringLiteral("plano"), idPlano}})
                           .toInt();
        const int carne = ownerValue(QStringLiteral("insert into cmtCarne (idContrato, nnAno) values (:c, :a) returning idCarne"),
                                     {{QStringLiteral("c"), id}, {QStringLiteral("a"), ano}})
                              .toInt();
        // Months count from 1, so meses must stay within 0 and 12: 0 gives a booklet with no
        // invoices, and 13 would build an invalid date. With 3 and 2024 the due dates are 10/01,
        // 10/02 and 10/03/2024.
        for (int m = 1; m <= meses; ++m)
            faturaCemiterio(carne, QDate(ano, m, 10));
        // The booklet's key is returned, not the contract's; a test that needs the contract has to
        // look it up from here.
        return carne;
    }

    int faturaCemiterio(int idCarne, const QDate &venc)
    {
        // The reference is derived from the due date, so 10/03/2024 gives 03/2024 and the two
        // cannot disagree. No contract is set on the invoice: it is reached through the booklet
        // link inserted next.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
                                                " values (:ref, :v, 35.50, false, null) returning idFatura"),
                                 {{QStringLiteral("ref"), venc.toString(QStringLiteral("MM/yyyy"))},
                                  {QStringLiteral("v"), venc}})
                         .toInt();
        ownerValue(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (:c, :f) returning idFatura"),
                   {{QStringLiteral("c"), idCarne}, {QStringLiteral("f"), f}});
        return f;
    }

    QVariant valor(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p); }
};

} // namespace testcarnes
