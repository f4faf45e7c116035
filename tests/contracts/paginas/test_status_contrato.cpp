// The status change dialog and the page "Outros", against the database and the local storage peer.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "contracts/contrato/ArquivosContrato.h"
#include "contracts/status/frmAlteraStatusDoContrato.h"
#include "contracts/form/paginas/PaginaOutros.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::PaginasContrato;

namespace {

// Reads the reason code stored as item data instead of the shown text, and keeps the order of the
// list, so one comparison covers which reasons are offered and how they are sorted.
QStringList motivos(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << QString::number(c->itemData(i).toInt());
    return r;
}

} // namespace

class StatusContrato : public PaginasContrato {
protected:
    // Signs the user in before the dialog is built and fills its fields before show(), so whatever
    // it reads while being built or shown already finds them. The tests pass 1 for a cancellation
    // and 0 for an activation.
    std::unique_ptr<TfrmAlteraStatusDoContrato> abre(int tipo, const QList<int> &codigos = {102031014},
                                                     int idPessoa = 9001, const QString &login = QStringLiteral("atendente"))
    {
        entraComo(idPessoa, login, codigos);
        auto f = std::make_unique<TfrmAlteraStatusDoContrato>();
        f->flCancelamento = tipo;
        f->ChaveId = 501;
        // 77 is none of the reasons offered in these tests, so a test can tell whether saving
        // replaced it.
        f->idMotivoCancelamento = 77;
        f->show();
        return f;
    }
};

TEST_F(StatusContrato, MotivosOferecidosConformeAPermissao)
{
    auto f = abre(1);
    // Ordered by name; reason 1 never offered, 14 and 20 only with 102031021.
    EXPECT_EQ(motivos(f->CmbMotivoCancelamento), (QStringList{"13", "2", "7"}));
    EXPECT_EQ(f->CmbMotivoCancelamento->currentIndex(), 0);
    EXPECT_TRUE(f->lblUsuario->text().startsWith(QStringLiteral("ATENDENTE - ")));
    f->close();
    auto g = abre(1, {102031014, 102031021}, 9002, QStringLiteral("gerente"));
    // The first list with two more codes merged in: 20 lands after 13, and 14 after 2. The codes
    // look unsorted because the names decide the order.
    EXPECT_EQ(motivos(g->CmbMotivoCancelamento), (QStringList{"13", "20", "2", "14", "7"}));
}

TEST_F(StatusContrato, GravarExigeObservacaoEProtocoloSalvoNoMotivo13)
{
    testsupport::MessageRecorder msgs;
    auto f = abre(1);
    // Not an empty string, but blank once trimmed; a check for emptiness alone would let it pass.
    f->mmoDescricao->setPlainText(QStringLiteral("   \n "));
    f->btnGravar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você deve digitar o motivo da alteração."));
    EXPECT_TRUE(f->isVisible());

    f->mmoDescricao->setPlainText(QStringLiteral("Cliente pediu o cancelamento"));
    // The two refused reasons come first because a successful save closes the dialog. Reason 13
    // must stay last, or the others would be tried on a closed window.
    const struct { int motivo; bool fecha; } casos[] = {{2, false}, {7, false}, {13, true}};
    for (const auto &c : casos) {
        // Both refusals give the same text, so without this the message of reason 2 could pass for
        // that of reason 7.
        msgs.clear();
        ui::PosicionaCbb(f->CmbMotivoCancelamento, c.motivo);
        f->btnGravar->click();
        EXPECT_EQ(!f->isVisible(), c.fecha) << c.motivo;
        if (!c.fecha) {
            EXPECT_EQ(msgs.last(), QStringLiteral("Você deve anexar o protocolo de cancelamento.")) << c.motivo;
        }
    }
    // A save gives 1 and giving up gives 2, as the storage test below checks; the latter is not
    // QDialog::Rejected, which is 0.
    EXPECT_EQ(f->result(), 1);
    EXPECT_EQ(f->idMotivoCancelamento, 13);
    EXPECT_EQ(f->Descricao(), QStringLiteral("Cliente pediu o cancelamento"));
}

TEST_F(StatusContrato, AtivacaoSemMotivoNemAnexos)
{
    testsupport::MessageRecorder msgs;
    auto f = abre(0);
    EXPECT_FALSE(f->pnlMotivo->isVisible());
    EXPECT_FALSE(f->pnlAnexos->isVisible());
    f->mmoDescricao->setPlainText(QStringLiteral("Reativado"));
    f->btnGravar->click();
    EXPECT_EQ(f->result(), 1);
    // With no reason to choose, saving leaves the value the caller put in, here the 77 from
    // abre(), instead of writing the selection of a hidden combo box.
    EXPECT_EQ(f->idMotivoCancelamento, 77);
    EXPECT_TRUE(msgs.messages.isEmpty());
}

TEST_F(StatusContrato, ProtocoloVaiAoArmazenamentoESaiAoDesistir)
{
    testsupport::MessageRecorder msgs;
    const QString arquivo = grava(QStringLiteral("Protocolo Conceição.pdf"), "assinado");
    auto f = abre(1);
    // Replaces the file chooser, so that no modal window waits for a user. The path is captured by
    // copy.
    f->EscolheArquivo = [arquivo] { return arquivo; };
    f->btnAnexar->click();
    // Attaching the same file twice is allowed: both rows show the same name, but each gets its
    // own stored name, so the second upload does not overwrite the first.
    f->btnAnexar->click();
    ASSERT_EQ(f->AnexosNovos().size(), 2) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // A copy, not a reference: a[0] is still needed after its row has been deleted and the
    // dialog's own list has shrunk to one.
    const auto a = f->AnexosNovos();
    // The shown name is made plain: the space becomes an underscore and "ç" and "ã" lose their
    // marks, while the extension stays.
    EXPECT_EQ(a[0].nmExibido, QStringLiteral("Protocolo_Conceicao.pdf"));
    EXPECT_NE(a[0].nmArquivo, a[1].nmArquivo);
    EXPECT_EQ(f->lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("Protocolo_Conceicao.pdf"));
    for (const auto &x : a)
        EXPECT_EQ(noPeer(contrato::PastaProtocoloCancelamento() + x.nmArquivo, "assinado"), QByteArray("assinado"));

    // Deleting one row takes its object out of storage.
    f->lsvAnexos->setCurrentItem(f->lsvAnexos->topLevelItem(0));
    f->btnExcluir->click();
    EXPECT_EQ(f->AnexosNovos().size(), 1);
    EXPECT_FALSE(existeNoPeer(contrato::PastaProtocoloCancelamento() + a[0].nmArquivo));

    // Giving up the change deletes what this dialog sent.
    f->btnCancelar->click();
    EXPECT_EQ(f->result(), 2);
    EXPECT_FALSE(existeNoPeer(contrato::PastaProtocoloCancelamento() + a[1].nmArquivo));
}

// An attachment already linked to an event in the database is listed when the dialog opens, but
// does not count as new. Deleting it must remove three things together: the row on screen, the
// database record and the stored object.
TEST_F(StatusContrato, ProtocoloGravadoSaiComSuaLinha)
{
    testsupport::MessageRecorder msgs;
    const QString arquivo = grava(QStringLiteral("p.pdf"), "x");
    contrato::ArquivoEnviado e;
    // Uploads without the dialog, so that the object exists under the very name the record below
    // will hold.
    ASSERT_TRUE(contrato::EnviaArquivoContrato(Local->Armazenamento(), contrato::PastaProtocoloCancelamento(), arquivo, e));
    // The fixed event number lets the file record point to it; "overriding system value" is what
    // PostgreSQL asks for when an identity column is given a value by hand.
    sql(QStringLiteral("insert into cntEventoContrato (idEventoContrato, dtEvento, dsSuma, idTipoEvento, idContrato)"
                       " overriding system value values (7001, now(), 'Cancelamento', 13, 501);"
                       "insert into cntArquivoEvento (idEvento, idContrato, nmArquivo, dsTamanho)"
                       " values (7001, 501, '%1', '1 bytes')").arg(e.nmArquivo));
    auto f = abre(1);
    ASSERT_EQ(f->lsvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(f->lsvAnexos->topLevelItem(0)->text(0), e.nmArquivo);
    EXPECT_TRUE(f->AnexosNovos().isEmpty());
    f->lsvAnexos->setCurrentItem(f->lsvAnexos->topLevelItem(0));
    f->btnExcluir->click();
    EXPECT_EQ(f->lsvAnexos->topLevelItemCount(), 0) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntArquivoEvento")).toInt(), 0);
    EXPECT_FALSE(existeNoPeer(contrato::PastaProtocoloCancelamento() + e.nmArquivo));
}

TEST_F(StatusContrato, FalhaDoArmazenamentoNaoAcrescentaLinha)
{
    testsupport::MessageRecorder msgs;
    const QString arquivo = grava(QStringLiteral("p.pdf"), "x");
    // The address is still that of the running peer and just the key changes, so the upload meets
    // a server that answers, not a closed port. It must be set before the dialog opens.
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("CHAVEDESCONHECIDA"));
    auto f = abre(1);
    f->EscolheArquivo = [arquivo] { return arquivo; };
    f->btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar o arquivo \"%1\"!").arg(arquivo));
    EXPECT_EQ(f->lsvAnexos->topLevelItemCount(), 0);
    // After a failure the button has its caption back and the busy flag is down, so the user can
    // try again without reopening the dialog.
    EXPECT_TRUE(f->btnAnexar->isEnabled());
    EXPECT_EQ(f->btnAnexar->text(), QStringLiteral("Anexar"));
    EXPECT_FALSE(f->ArquivoEmProcesso);
}

TEST_F(StatusContrato, PaginaOutrosMostraArquivosSoDoContratoCancelado)
{
    entraComo(9001, QStringLiteral("atendente"), {109000018});
    TPaginaOutros p;
    // isVisible() is false for a child of a window not yet shown, so without this the checks for
    // hidden controls would pass for the wrong reason.
    p.show();
    p.Mostra(501);
    EXPECT_FALSE(p.gbArquivosAnexados->isVisible());
    EXPECT_FALSE(p.btnSuspenderContrato->isVisible());
    EXPECT_FALSE(p.btnDesativarContrato->isVisible());
    EXPECT_TRUE(p.btnCancelarContrato->isVisible());
    EXPECT_TRUE(p.btnRemoveCarencia->isEnabled());
    EXPECT_FALSE(p.btnAtivarSVA->isEnabled());
    EXPECT_EQ(p.lblInforPlanFuncionario->text(), QStringLiteral("NÃO"));
    EXPECT_FALSE(p.gbBaixaPlano->isEnabled());

    // Cancelled without files: still hidden; with a file of its cancellation: listed.
    sql(QStringLiteral("update cntContrato set idStatus = 3, flPermitePlanoFuncionarioParaNaoFuncionario = true"
                       " where idContrato = 501"));
    // The page does not follow the database by itself; Mostra() has to run again after each change
    // made by SQL.
    p.Mostra(501);
    EXPECT_FALSE(p.gbArquivosAnexados->isVisible());
    EXPECT_EQ(p.lblInforPlanFuncionario->text(), QStringLiteral("SIM"));
    sql(QStringLiteral("insert into cntEventoContrato (idEventoContrato, dtEvento, dsSuma, idTipoEvento, idContrato)"
                       " overriding system value values (7002, now(), 'Cancelado', 13, 501);"
                       "insert into cntArquivoEvento (idEvento, idContrato, nmArquivo, dsTamanho)"
                       " values (7002, 501, '240201140305123-prot.pdf', '2 KB')"));
    p.Mostra(501);
    EXPECT_TRUE(p.gbArquivosAnexados->isVisible());
    ASSERT_EQ(p.lsvAnexosStatus->topLevelItemCount(), 1);
    EXPECT_EQ(p.lsvAnexosStatus->topLevelItem(0)->text(0), QStringLiteral("240201140305123-prot.pdf"));
    // This text is not the event's dsSuma, which is 'Cancelado' here.
    EXPECT_EQ(p.lsvAnexosStatus->topLevelItem(0)->text(2), QStringLiteral("Cancelamento de Contrato"));
}

// The value-added partner's "Cancelar" switches the contract off with its event, "Ativar" switches it back
// on; each refuses a contract already in that state. "Cancelar Clientes" says when the contract has no
// telemedicine registration. Nothing is configured, so no partner is called.
TEST_F(StatusContrato, PaginaOutrosLigaEDesligaOSVAEAvisaSemTelemedicina)
{
    testsupport::MessageRecorder msgs;
    entraComo(9001, QStringLiteral("atendente"), {109000234, 109000235, 109000254});
    TPaginaOutros p;
    p.show();
    p.Mostra(501);
    // The state is the presence of a row: 1 means switched off, and 0 means active, which is also
    // how a contract never touched starts.
    auto desligado = [this] { return ownerValue(QStringLiteral("select count(*) from cntContratoSVACancelado where idContrato = 501")).toInt(); };
    auto eventos = [this](const char *texto) {
        return ownerValue(QStringLiteral("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma = :t"),
                          {{QStringLiteral("t"), QString::fromUtf8(texto)}}).toInt();
    };
    p.btnAtivarSVA->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Contrato já se encontra ativo no SVA"));
    // A refusal must leave no trace in the contract's events, or its history would show an
    // activation that never happened.
    EXPECT_EQ(eventos("Ativação SVA"), 0);

    p.btnCancelarSVA->click();
    EXPECT_EQ(desligado(), 1);
    EXPECT_EQ(eventos("Desativação do SVA"), 1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Cancelamento Feito com Sucesso!"));
    p.btnCancelarSVA->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Contrato já se encontra cancelado na SVA"));
    // Still one row: the second cancellation is refused before it can add a duplicate.
    EXPECT_EQ(desligado(), 1);

    p.btnAtivarSVA->click();
    EXPECT_EQ(desligado(), 0);
    EXPECT_EQ(eventos("Ativação SVA"), 1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Ativação Feita com Sucesso!"));

    // Has to be an ASSERT: click() does nothing on a disabled button, and the next check would
    // then read the message of the activation above.
    ASSERT_TRUE(p.btnCancelarClientes->isEnabled());
    p.btnCancelarClientes->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Cliente Sem Serviço com Acesso ao TeleMedicina"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
}
