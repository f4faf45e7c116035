/*
 * Checks the notice of rejected contracts shown after login, first as text and then as a modal
 * window. Five contracts are seeded, of which only 500 meets every condition; the others each miss
 * one, so a listed extra points at the condition that stopped working.
 */
#include "tests/protocols/Fixture.h"
#include "core/AvisosPosLogin.h"
#include "core/Local.h"

TEST_F(AposLoginTest, ContratosRejeitadosDasFiliaisVisiveis)
{
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)");
    sql("insert into cpdSolicitacao (idSolicitacao, dtAtendida, dtRetorno) overriding system value values"
        " (1, null, null), (2, now(), null), (3, null, null), (4, null, null), (5, null, null)");
    sql("insert into cpdRejeicao (idSolicitacao, dtRetificada) values (1, null), (1, null), (2, null), (3, now()),"
        " (4, null), (5, null)");
    sql("insert into comVenda (cdContrato, dtVenda, idUsuarioCadastro, idFilial, idSolicitacao, flExcluida) values"
        " (500, '2026-03-01 09:30', 11, 1, 1, false),"    // two open rejections: listed once
        " (501, '2026-03-01 10:00', 11, 1, 2, false),"    // attended
        " (502, '2026-03-01 10:00', 11, 1, 3, false),"    // rectified
        " (503, '2026-03-01 10:00', 11, 2, 4, false),"    // branch not visible
        " (504, '2026-03-02 11:15', 10, 1, 5, true)");    // deleted
    EXPECT_EQ(TextoContratosRejeitados(10),
              QStringLiteral("Contrato: 500\nVendedor: Diego Lima\nData Venda: 01/03/2026 09:30\nFilial: MATRIZ\n"));

    // Only with code 109000158.
    VerificaContratosRejeitados(*Local);
    // The text for user 10 is not empty here, so only the missing permission code keeps the window
    // away.
    EXPECT_TRUE(modais.isEmpty());
    Local->Permissoes << QStringLiteral("109000158");
    VerificaContratosRejeitados(*Local);
    EXPECT_EQ(modais, QStringList{QStringLiteral("Mensagem para você")});

    // Contract 504 already has an open rejection on request 5 and a visible branch, so clearing
    // the flag is enough to list it.
    sql("update comVenda set flExcluida = false where cdContrato = 504");
    EXPECT_EQ(TextoContratosRejeitados(10).count(QStringLiteral("Contrato: ")), 2);
    // Each block ends in one line break, and two more separate it from the next.
    EXPECT_TRUE(TextoContratosRejeitados(10).contains(QStringLiteral("Filial: MATRIZ\n\n\nContrato: 504")));
}
