/*
 * Checks the notices about pending acceptances shown after login: which records count as pending,
 * how the warnings run down to a forced close, and which notices a user gets. A row of
 * segUsuarioBloqueioAvisos ties a user to a notice type, with the times seen and the limit. The
 * tests fill that row and the records behind it, run the check, then read the labels, the titles
 * in modais and the counters in the database. Some create one window by its type; others go
 * through VerificaPendenciasDeAceite, which covers the user's types. A counted notice also
 * switches on the shared flag Local->flLimitaFunerarioGestorPendencias.
 */
#include "tests/protocols/Fixture.h"
#include "core/AvisosPosLogin.h"
#include "core/Local.h"
#include "core/frmPendenciaPai.h"

#include <QLabel>
#include <QTreeWidget>

// Prepares two users on opposite sides of a transfer: user 10 has place 1 in branch 1, user 11 has
// place 2 in branch 2. Movement type 50 is the transfer awaiting acceptance and 51 the entry that
// confirms it.
class Pendencias : public AposLoginTest {
protected:
    void SetUp() override
    {
        AposLoginTest::SetUp();
        // This limit of 3 applies to a user whose own qtBloqueia is 0: the counting test starts
        // from 0 and 0 and reads back 1/3.
        sql("insert into cntParametro (idParametro, nmParametro, vlInteger) overriding system value values"
            " (9044, 'Pendências - Avisos permitidos', 3)");
        sql("insert into estLocal (idLocal, nmLocal, idFilial) overriding system value values"
            " (1, 'ALMOXARIFADO', 1), (2, 'DEPÓSITO', 2)");
        sql("insert into estUsuarioLocal (idUsuario, idLocal) values (10, 1), (11, 2)");
        sql("insert into estItem (idItem, nmItem) overriding system value values (1, 'CAIXA PADRÃO'), (2, 'VELA')");
        sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values"
            " (50, 'TRANSFERÊNCIA'), (51, 'ENTRADA')");
    }
    // One run of the stock-transfer notice, closed by the user; true when it ended the program.
    bool mostraEstoque(QString *aviso = nullptr, QString *mensagem = nullptr)
    {
        TfrmPendenciaPai *frm = CriaJanelaPendencia(1);
        bool encerrou = false;
        // Records the forced close, which would otherwise have to end the test program. The lambda
        // refers to a local variable, so the window must be deleted before this method returns.
        frm->Encerrar = [&] { encerrou = true; };
        frm->VerificaPendencias();
        // The labels belong to the window, so their texts are copied before it is deleted.
        if (aviso)
            *aviso = frm->lblAviso->text();
        if (mensagem)
            *mensagem = frm->lblMensagem->text();
        frm->close();
        delete frm;
        return encerrou;
    }
};

TEST_F(Pendencias, ContagemDeAvisosAteOFechamento)
{
    sql("insert into segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, qtVisto, qtBloqueia) values (10, 1, 0, 0)");
    // A single transfer into place 1 with no idMovimentoConfirma, so exactly one acceptance is
    // pending for user 10.
    sql("insert into estMovimento (dtMovimento, idTipoMovimento, idItem, idLocalTransferencia) values"
        " ('2026-03-01 10:00', 50, 1, 1)");
    QString aviso, mensagem;
    EXPECT_FALSE(mostraEstoque(&aviso, &mensagem));
    // The number is the limit less the times seen, this one included: 3 - 1 = 2. The next two runs
    // give 3 - 2 = 1 and 3 - 3 = 0, and the fourth has no warning left and closes the system.
    EXPECT_EQ(aviso, QStringLiteral("Faltam 2 avisos antes do bloqueio do sistema!"));
    EXPECT_EQ(mensagem, QStringLiteral("Existem 1 pendência de aceite. Acesse o sistema Operacional para aceitar."));
    EXPECT_EQ(volte(QStringLiteral("select qtVisto || '/' || qtBloqueia as v from segUsuarioBloqueioAvisos")).toString(),
              QStringLiteral("1/3"));
    // The flag goes up with the first warning and does not wait for the count to run out.
    EXPECT_TRUE(Local->flLimitaFunerarioGestorPendencias);

    EXPECT_FALSE(mostraEstoque(&aviso));
    EXPECT_EQ(aviso, QStringLiteral("Falta 1 aviso antes do bloqueio do sistema!"));
    EXPECT_FALSE(mostraEstoque(&aviso));
    EXPECT_EQ(aviso, QStringLiteral("Faltam 0 avisos antes do bloqueio do sistema!"));
    // While warnings remain, the text stays inside the window; a separate message appears just
    // before the close.
    EXPECT_TRUE(msgs.messages.isEmpty());

    EXPECT_TRUE(mostraEstoque(&aviso));
    EXPECT_EQ(aviso, QStringLiteral("ATENÇÃO! O SISTEMA SERÁ FECHADO!"));
    EXPECT_EQ(msgs.last(), QStringLiteral("O Sistema será fechado!\rVá ao sistema Operacional e faça o aceite das "
                                          "transferências pendentes.\rCaso seja urgente, entre em contato com o "
                                          "Suporte Operacional e peça a liberação de acesso."));
    // One window for each of the four runs, the closing one included.
    EXPECT_EQ(modais.size(), 4);

    // Once accepted, the next login starts the counter again and shows nothing.
    sql("insert into estMovimento (idMovimento, idTipoMovimento, idItem, idLocal) overriding system value values"
        " (99, 51, 1, 1)");   // the entry that confirms it
    // Without a where clause, entry 99 is also made to confirm itself. That changes nothing here,
    // as a type 51 movement is not listed as a pending transfer.
    sql("update estMovimento set idMovimentoConfirma = 99");
    // The earlier runs left the flag on. Clearing it lets the last check prove that a run with
    // nothing pending does not raise it again.
    Local->flLimitaFunerarioGestorPendencias = false;
    EXPECT_FALSE(mostraEstoque());
    EXPECT_EQ(volte(QStringLiteral("select qtVisto || '/' || qtBloqueia as v from segUsuarioBloqueioAvisos")).toString(),
              QStringLiteral("0/3"));
    // Still four, so the fifth run opened no window.
    EXPECT_EQ(modais.size(), 4);
    EXPECT_FALSE(Local->flLimitaFunerarioGestorPendencias);
}

TEST_F(Pendencias, TransferenciasEExclusoesDoUsuario)
{
    sql("insert into segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, qtBloqueia) values (10, 1, 5)");
    // Item 2 is kept in place 1. This is what ties movement 4 to user 10, although its destination
    // is place 2, just like that of movement 3, which must not appear.
    sql("insert into estItemLocal (idItem, idLocal) values (2, 1)");
    sql("insert into estMovimento (idMovimento, dtMovimento, idTipoMovimento, idItem, idLocal, idLocalTransferencia,"
        " idMovimentoConfirma) overriding system value values"
        " (1, '2026-03-01 10:00', 50, 1, 2, 1, null),"     // transfer into the user's place
        " (2, '2026-03-02 10:00', 50, 1, 2, 1, 7),"        // already confirmed
        " (3, '2026-03-03 10:00', 50, 1, 1, 2, null),"     // transfer into someone else's place
        " (4, '2026-03-04 10:00', 50, 2, 1, 2, null),"     // deletion of an item kept in the user's place
        " (5, '2026-03-05 10:00', 51, 1, 2, 1, null),"     // another kind of movement
        " (7, '2026-03-02 11:00', 51, 1, 1, null, null)"); // the entry that confirmed the second
    sql("insert into estMovimentoTransferenciaExclusao (idMovimento) values (4)");
    TfrmPendenciaPai *frm = CriaJanelaPendencia(1);
    frm->VerificaPendencias();
    // Movements 1 and 4 are left: 2 is confirmed, 3 goes to another user's place, 5 and 7 are not
    // transfers.
    ASSERT_EQ(frm->lsvPendencias->topLevelItemCount(), 2);
    // The deletion of 4 March comes before the transfer of 1 March, the reverse of the order in
    // which they were inserted.
    EXPECT_EQ(frm->lsvPendencias->topLevelItem(0)->text(0), QStringLiteral("04/03/2026 10:00"));
    EXPECT_EQ(frm->lsvPendencias->topLevelItem(0)->text(1), QStringLiteral("ALMOXARIFADO - MATRIZ"));
    EXPECT_EQ(frm->lsvPendencias->topLevelItem(0)->text(3), QStringLiteral("EXCLUSÃO"));
    EXPECT_EQ(frm->lsvPendencias->topLevelItem(1)->text(2), QStringLiteral("CAIXA PADRÃO"));
    EXPECT_EQ(frm->lsvPendencias->topLevelItem(1)->text(3), QStringLiteral("TRANSFERÊNCIA"));
    EXPECT_EQ(frm->lblMensagem->text(),
              QStringLiteral("Existem 2 pendência de aceite. Acesse o sistema Operacional para aceitar."));
    // The user's own limit of 5 wins over the parameter's 3, so the first showing leaves 5 - 1 =
    // 4.
    EXPECT_EQ(frm->lblAviso->text(), QStringLiteral("Faltam 4 avisos antes do bloqueio do sistema!"));
    delete frm;
}

TEST_F(Pendencias, ApenasNotificaNaoContaNemLimita)
{
    // With flApenasNotifica the window is still shown, but the checks below expect no count and no
    // restriction.
    sql("insert into segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, flApenasNotifica) values (10, 4, true)");
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (1, 'João Alves')");
    sql("insert into dbFolha.folSolicitacaoFardamento (idSolicitacaoFardamento, idFuncionario, dtSolicitacao)"
        " overriding system value values (1, 1, '2026-03-01'), (2, 1, '2026-03-01')");
    sql("update dbFolha.folSolicitacaoFardamento set flDevolucao = true where idSolicitacaoFardamento = 2");
    // Just the first row is pending. The second has dtRecebida filled in, and the third belongs to
    // request 2, marked above as a return.
    sql("insert into dbFolha.folFardamentoSolicitacao (idSolicitacaoFardamento, idItem, nnQtd, nnQtdEnviada, dsMedida,"
        " dtEnviada, dtRecebida, idUsuarioEnvia, idLocalMovimento) values"
        " (1, 1, 2, 2, 'M', '2026-03-02', null, 11, 1),"
        " (1, 2, 1, 1, 'G', '2026-03-02', '2026-03-03', 11, 1),"   // already received
        " (2, 1, 1, 1, 'P', '2026-03-02', null, 11, 1)");          // a return
    VerificaPendenciasDeAceite(*Local, {});
    ASSERT_EQ(modais, QStringList{QStringLiteral("Transferência de Fardamento pendentes")});
    EXPECT_FALSE(Local->flLimitaFunerarioGestorPendencias);
    EXPECT_EQ(volte(QStringLiteral("select qtVisto as v from segUsuarioBloqueioAvisos")).toInt(), 0);
}

TEST_F(Pendencias, SoOsTiposDoUsuarioNaOrdemDosTipos)
{
    // Type 8 is inserted before type 2, so the window order expected below cannot come from the
    // order of insertion. The row of user 11 must have no effect on user 10.
    sql("insert into segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, nnQtdDias) values"
        " (10, 8, 2), (10, 2, 0), (10, 7, 0), (11, 1, 0)");
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)");
    sql("insert into frtVeiculo (idVeiculo, nnVeiculo, dsPlaca) overriding system value values (1, '12', 'ABC1D23')");
    // The vehicle first enters branch 1, the one user 10 may see, and then leaves it for branch 2.
    sql("insert into frtTransferenciaVeiculo (idVeiculo, idFilialSaida, idFilialEntrada, dtTransferencia) values"
        " (1, 2, 1, '2026-03-01 08:00'), (1, 1, 2, '2026-03-01 09:00')");
    sql("insert into dbFlorimel.floComponente (idComponente, nmComponente) overriding system value values (1, 'Rosa')");
    sql("insert into dbFlorimel.floSubComponente (idSubComponente, idComponente) overriding system value values (1, 1)");
    sql("insert into dbFlorimel.pedido (idPedido, idFilial, idUsuario) overriding system value values (1, 1, 11), (2, 1, 11)");
    // The limit is the nnQtdDias of 2 given to type 8 above: a confirmation 5 days old is past it
    // and raises the notice.
    sql("insert into dbFlorimel.OrdemCompra_Pedido (idPedido, dtConfirmacaoMotorista) values"
        " (1, current_date - 5), (2, current_date - 1)");   // the second is still within the two days
    sql("insert into dbFlorimel.item_pedido (idPedido, idSubComponente, qtdItem, qtdEnviado) values (1, 1, 10, 10), (2, 1, 5, 5)");
    VerificaPendenciasDeAceite(*Local, {});
    EXPECT_EQ(modais, (QStringList{QStringLiteral("Transferência de veículo pendentes"),
                                   QStringLiteral("Pendência Recimento Pedido Floricultura")}));
    // Type 7 found nothing pending, so it opened no window and its count stays at 0. A notice
    // counts as seen when it is shown, not when it is merely checked.
    EXPECT_EQ(volte(QStringLiteral("select string_agg(idTipoAviso || ':' || qtVisto, ',' order by idTipoAviso) as v"
                                   " from segUsuarioBloqueioAvisos where idUsuario = 10")).toString(),
              QStringLiteral("2:1,7:0,8:1"));
}
