/*
 * Exercises the support protocols from both ends: the requester's registration and answer windows,
 * the check on first activation, and the attachments kept in a storage service. The fixture
 * creates destinations and subjects, and its protocolo method writes a protocol directly in the
 * statuses a test needs. The tests then drive the real windows and compare their lists with msgs,
 * modais and the database. Attachment tests install a storage with DefineArmazenamentoProtocolos,
 * either one in memory that can refuse or, by passing null, the one described by the settings. A
 * storage must be in place before a window uses it and is put back to null after the in-memory
 * tests.
 */
#include "tests/protocols/Fixture.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/Peers.h"
#include "admin/protocolos/Protocolos.h"
#include "admin/protocolos/AnexosProtocolo.h"
#include "admin/protocolos/frameVisualizarProtocolo.h"
#include "admin/protocolos/frmCadProtocolo.h"
#include "admin/protocolos/frmProtocolosConcluidosOuRejeitados.h"
#include "tests/support/Modal.h"
#include "core/AvisosPosLogin.h"
#include "core/GuardaExpediente.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/office/Planilha.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

// Adds the protocol tables' reference data to the logged-in user of the base fixture. Subject 1
// belongs to destination 1, and the protocols made by the helper below use that subject.
class Protocolos : public AposLoginTest {
protected:
    void SetUp() override
    {
        AposLoginTest::SetUp();
        sql("insert into proDestino (idDestino, nmDestino) overriding system value values"
            " (1, 'Sistemas'), (2, 'Infraestrutura'), (3, 'Interno')");
        sql("insert into proAssuntoDestino (idAssunto, dsAssunto, idDestino) overriding system value values"
            " (1, 'Erro no sistema', 1), (2, 'Impressora', 2)");
    }
    // A protocol of a user in the given statuses; its id.
    int protocolo(int usuario, const QString &titulo, int solicitacao = 1, int producao = 1, const QString &quando = {})
    {
        // The number is the highest so far plus one, whoever the requester is. A given date goes
        // in between quotes, while an empty one becomes the expression localtimestamp, which must
        // stay unquoted.
        sql(QStringLiteral("insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsSolicitacao, idSolicitante,"
                           " idFilial, idStatusSolicitacao, idStatusProducao, idAssunto) values"
                           " ((select coalesce(max(nnProtocolo), 0) + 1 from proProtocolo), %1, '%2', 'texto', %3, 1,"
                           " %4, %5, 1)")
                .arg(quando.isEmpty() ? QStringLiteral("localtimestamp") : QLatin1Char('\'') + quando + QLatin1Char('\''))
                .arg(titulo).arg(usuario).arg(solicitacao).arg(producao));
        // Keys are generated in ascending order, so the highest one is the row just inserted.
        return volte(QStringLiteral("select max(idProtocolo) as v from proProtocolo")).toInt();
    }
};

TEST_F(Protocolos, CadastroMostraSoOsDoUsuario)
{
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmCadProtocolo")));
    // The minute is padded to two digits to make a valid time, as in 08:05, and grows with the
    // number, so "Meu 31" is the newest of the user's protocols.
    for (int i = 0; i < 32; ++i)
        protocolo(10, QStringLiteral("Meu %1").arg(i), 1, 1, QStringLiteral("2026-03-01 08:%1").arg(i, 2, 10, QLatin1Char('0')));
    // Its title also starts with "Meu", so a text search that ignored the requester would find 33
    // rows and not 32.
    const int alheio = protocolo(11, QStringLiteral("Meu alheio"));

    TfrmCadProtocolo f;
    f.show();
    // The window opens with 30 of the 32 protocols, newest first. The search further down is not
    // held to 30 and finds them all.
    EXPECT_EQ(f.QRY.recordCount(), 30);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("dsTitulo")).asString(), QStringLiteral("Meu 31"));

    // Searching never reaches another user's protocol, not even by its number.
    f.cmbLocalizaPor->setCurrentIndex(1);
    f.EdtTextoLocaliza->setText(QStringLiteral("Meu"));
    f.btnLocalizaClick();
    EXPECT_EQ(f.QRY.recordCount(), 32);
    // Switches from searching by title to searching by number.
    f.cmbLocalizaPor->setCurrentIndex(0);
    f.EdtTextoLocaliza->setText(volte(QStringLiteral("select nnProtocolo as v from proProtocolo where idProtocolo = %1")
                                          .arg(alheio)).toString());
    f.btnLocalizaClick();
    EXPECT_EQ(f.QRY.recordCount(), 0);
    // Nor opening it by key (the read-only view from the answers window).
    TfrmCadProtocolo c;
    // The key and the read-only mode are set before MontaQry, which builds the query from them.
    c.ChaveID = alheio;
    c.Consulta = true;
    c.MontaQry(true);
    c.QRY.open();
    EXPECT_TRUE(c.QRY.isEmpty());
}

TEST_F(Protocolos, NovoProtocoloValidadoENumerado)
{
    TfrmCadProtocolo f;
    f.show();
    f.tbtIncluiClick();
    EXPECT_EQ(f.edtNmSolicitante->text(), QStringLiteral("Carla Souza"));
    EXPECT_EQ(f.edtNmFilial->text(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(f.edtDsEmail->text(), QStringLiteral("carla@exemplo.com"));
    EXPECT_EQ(f.edtNmStatusSolicitacao->text(), QStringLiteral("Aberto"));
    ASSERT_EQ(f.cmbDestino->count(), 3);   // placeholder and two destinations (3 is never offered)
    // Saving stops at the first missing field. The test fills one field at a time, which fixes the
    // order of the checks: destination, subject, telephone, title, description.
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o Destino!"));
    // The position is looked up by the destination's key, so the test does not depend on how the
    // list is sorted.
    f.cmbDestino->setCurrentIndex(ui::CbbIndiceDoObjeto(f.cmbDestino, 1));
    // Called by hand because the destination was set from code, and the subjects must follow the
    // chosen destination before one can be picked.
    f.MontaAssuntos();
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o Assunto!"));
    f.cmbAssunto->setCurrentIndex(1);
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Telefone!"));
    f.edtDsTelefone->setText(QStringLiteral("(62) 3333-0000"));
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Título!"));
    f.edtDsTitulo->setText(QStringLiteral("Relatório não abre"));
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Descrição do Protocolo!"));
    // Emptied so that the check after the next save proves that it reported nothing.
    msgs.clear();
    f.redDsSolicitacao->setPlainText(QStringLiteral("Ao abrir o relatório aparece um erro."));
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(f.edtNnProtocolo->text(), QStringLiteral("1"));
    // Reads requester 10, request status 1, production status 1 and subject 1, in that order.
    EXPECT_EQ(volte(QStringLiteral("select idSolicitante || '/' || idStatusSolicitacao || '/' || idStatusProducao || '/'"
                                   " || idAssunto as v from proProtocolo")).toString(),
              QStringLiteral("10/1/1/1"));
    f.tbtExcluiClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido excluir nesta tela, apenas incluir."));
}

// Esc closes the window of protocols waiting for the requester's answer, opened modally from the menu.
TEST_F(Protocolos, EscFechaConcluidosOuRejeitados)
{
    protocolo(10, QStringLiteral("Concluído"), 2, 6, QStringLiteral("2026-03-01 09:00"));
    bool fechou = false;
    // CriaForm blocks until the window closes, so the key press has to be prepared beforehand and
    // is delivered while the window is open.
    testsupport::QuandoModal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Protocolos Concluídos ou Rejeitados"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the widget with the focus, as a real one would, so the test also covers
        // a child that would swallow Esc. With no focused widget it goes to the window itself.
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &esc);
        fechou = !w->isVisible();
        // If Esc did not work, the window is closed here; otherwise CriaForm would not return and
        // the test would hang instead of failing.
        if (!fechou)
            qobject_cast<QDialog *>(w)->done(0);
    });
    EXPECT_EQ(Local->CriaForm(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"), true), 2);
    EXPECT_TRUE(fechou);
}

TEST_F(Protocolos, RespostasDoSolicitante)
{
    // The two numbers are the request status and the production status. The dates rise from one
    // protocol to the next, so the list, newest first, has ambos in row 0 and concluido in row 3.
    const int concluido = protocolo(10, QStringLiteral("Concluído"), 2, 6, QStringLiteral("2026-03-01 09:00"));
    const int rejeitado = protocolo(10, QStringLiteral("Rejeitado"), 3, 14, QStringLiteral("2026-03-02 09:00"));
    const int semAprovacao = protocolo(10, QStringLiteral("Sem aprovação"), 2, 11, QStringLiteral("2026-03-03 09:00"));
    const int ambos = protocolo(10, QStringLiteral("Ambos"), 3, 6, QStringLiteral("2026-03-04 09:00"));
    // Neither of these two may be listed: the first belongs to user 11, the second has a
    // production status that asks nothing of the requester.
    protocolo(11, QStringLiteral("De outro"), 2, 6);
    protocolo(10, QStringLiteral("Em andamento"), 2, 4);
    // A known number makes the padding to six digits visible: 42 is shown as 000042.
    sql(QStringLiteral("update proProtocolo set nnProtocolo = 42 where idProtocolo = %1").arg(concluido));

    TfrmProtocolosConcluidosOuRejeitados w;
    ASSERT_EQ(w.MontaProtocolos(), 4);
    EXPECT_EQ(w.lsvProtocolo->topLevelItem(0)->data(0, Qt::UserRole).toInt(), ambos);
    EXPECT_EQ(w.lsvProtocolo->topLevelItem(3)->text(0), QStringLiteral("000042"));

    // Approve: statuses and history in one go.
    w.lsvProtocolo->setCurrentItem(w.lsvProtocolo->topLevelItem(3));
    // Production status 6 asks for approval or refusal, whereas a rejection, further down, can
    // just be marked as read.
    EXPECT_TRUE(w.btnAprovar->isEnabled());
    EXPECT_FALSE(w.btnMarcarComoLido->isEnabled());
    w.btnAprovarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O protocolo nº 000042 foi aprovado por você!"));
    // Production status comes first here, the reverse of the helper's arguments. The inner select
    // must yield a single value, so PostgreSQL would raise an error if the approval had written
    // two history entries.
    EXPECT_EQ(volte(QStringLiteral("select idStatusProducao || '/' || idStatusSolicitacao || '/' ||"
                                   " (select dsHistorico from proHistorico where idProtocolo = %1) as v"
                                   " from proProtocolo where idProtocolo = %1").arg(concluido)).toString(),
              QStringLiteral("5/4/Protocolo aprovado."));
    EXPECT_EQ(w.lsvProtocolo->topLevelItemCount(), 3);

    // A failing history entry leaves the status as it was.
    sql("create function falhaHistorico() returns trigger language plpgsql as $$"
        " begin raise exception 'histórico indisponível'; end $$");
    // The trigger makes every insert into the history fail, which breaks the operation after or
    // before the status change, whichever comes first. Both must be undone together.
    sql("create trigger trFalha before insert on proHistorico for each row execute function falhaHistorico()");
    w.lsvProtocolo->setCurrentItem(w.lsvProtocolo->topLevelItem(0));
    // An accepted but empty reason is allowed, which is why the history text below ends right
    // after "MOTIVO: ".
    w.PedeMotivo = [](QString &m) { m.clear(); return true; };
    w.btnReprovarClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    // Production status 6 is the value ambos was created with, so the failed refusal left no
    // trace.
    EXPECT_EQ(volte(QStringLiteral("select idStatusProducao as v from proProtocolo where idProtocolo = %1").arg(ambos)).toInt(), 6);
    sql("drop trigger trFalha on proHistorico");
    // Clicked again without choosing the row anew, so the failed attempt must have left the same
    // protocol selected.
    w.btnReprovarClick();
    EXPECT_EQ(volte(QStringLiteral("select idStatusProducao || '/' || idStatusSolicitacao || '/' ||"
                                   " (select dsHistorico from proHistorico where idProtocolo = %1) as v"
                                   " from proProtocolo where idProtocolo = %1").arg(ambos)).toString(),
              QStringLiteral("1/1/Protocolo reprovado. MOTIVO: "));

    // Acknowledging a rejection takes it off the list.
    ASSERT_EQ(w.lsvProtocolo->topLevelItemCount(), 2);
    // semAprovacao and rejeitado are left, by date in rows 0 and 1, so row 1 is the rejection.
    w.lsvProtocolo->setCurrentItem(w.lsvProtocolo->topLevelItem(1));
    EXPECT_TRUE(w.btnMarcarComoLido->isEnabled());
    EXPECT_FALSE(w.btnAprovar->isEnabled());
    w.btnMarcarComoLidoClick();
    EXPECT_EQ(w.MontaProtocolos(), 1);
    EXPECT_TRUE(volte(QStringLiteral("select flRejeicaoLida as v from proProtocolo where idProtocolo = %1").arg(rejeitado)).toBool());

    // Concluded without approval: shown until the user has seen it, and again if it comes back to that status.
    w.RegistraConclusoesVistas();
    EXPECT_EQ(w.MontaProtocolos(), 0);
    entraComo(10, QStringLiteral("carla"), {105012100});   // the sprint screen changes the statuses
    // Two calls are needed: the first takes the protocol out of production status 11, the second
    // brings it back. Without the detour there would be no return to that status for the window to
    // notice.
    volte(QStringLiteral("select p_Retorno as v from SPUproProtocolo_AlteraStatus(%1, 2, 4)").arg(semAprovacao));
    volte(QStringLiteral("select p_Retorno as v from SPUproProtocolo_AlteraStatus(%1, 2, 11)").arg(semAprovacao));
    EXPECT_EQ(w.MontaProtocolos(), 1);
}

TEST_F(Protocolos, PrimeiraAtivacaoMostraProtocolosSoQuandoHa)
{
    TGuardaExpediente guarda;
    // A fixed clock, 09:00 on 10 March 2026, so the outcome does not depend on when the test runs.
    guarda.Relogio = [] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); };
    ChecagensPrimeiraAtivacao(*Local, guarda);
    EXPECT_TRUE(modais.isEmpty());
    protocolo(10, QStringLiteral("Concluído"), 2, 6);
    // The same guard is used again, so the earlier empty result must not keep the window from
    // opening now.
    ChecagensPrimeiraAtivacao(*Local, guarda);
    EXPECT_EQ(modais, QStringList{QStringLiteral("Protocolos Concluídos ou Rejeitados")});
}

// Storage that keeps objects in memory and can be told to refuse.
class ArmazenamentoEmMemoria : public TArmazenamentoAnexos {
public:
    // Contents by storage key; sending to an existing key replaces what was there.
    QMap<QString, QByteArray> objetos;
    bool recusa = false;
    bool Envia(const QString &arquivo, const QString &chave) override
    {
        QFile f(arquivo);
        // Refusal is tested before the file is touched, and a file that cannot be read also counts
        // as a failed upload.
        if (recusa || !f.open(QIODevice::ReadOnly))
            return false;
        objetos[chave] = f.readAll();
        return true;
    }
    bool Baixa(const QString &chave, const QString &arquivo) override
    {
        QFile f(arquivo);
        // Opening for writing creates or truncates the target file, so it comes last: a refusal or
        // an unknown key leaves no empty file behind.
        if (recusa || !objetos.contains(chave) || !f.open(QIODevice::WriteOnly))
            return false;
        // A short write or an error, which returns -1, counts as failure. An empty object
        // succeeds, as 0 equals 0.
        return f.write(objetos[chave]) == objetos[chave].size();
    }
    bool Exclui(const QString &chave) override
    {
        if (recusa)
            return false;
        // QMap::remove returns how many entries went, so deleting an unknown key reports failure.
        return objetos.remove(chave) > 0;
    }
};

TEST_F(Protocolos, ExclusaoRecusadaMantemLinhaEObjeto)
{
    auto *mem = new ArmazenamentoEmMemoria;
    // Ownership passes to the program here. The raw pointer is kept to inspect and steer the
    // storage, and may be used until another storage is defined.
    DefineArmazenamentoProtocolos(std::unique_ptr<TArmazenamentoAnexos>(mem));
    const int id = protocolo(10, QStringLiteral("Com anexo"));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("tela.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNG");
    // Closing flushes the buffered bytes; the upload opens the file again by its name and would
    // otherwise miss them.
    f.close();

    TfrmCadProtocolo frm;
    frm.ChaveID = id;
    // Replaces the file dialog and stays in force, so the refused upload further down picks the
    // same file.
    frm.Anexos->EscolheArquivos = [&] { return QStringList{f.fileName()}; };
    frm.btnAnexarClick();
    ASSERT_EQ(frm.lsvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(frm.lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("tela.png"));
    ASSERT_EQ(mem->objetos.size(), 1);
    EXPECT_TRUE(mem->objetos.firstKey().startsWith(QStringLiteral("protocolo/")));

    mem->recusa = true;
    frm.lsvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.btnExcluirAnexoClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: ")));
    // Row and object must survive together. The storage key is built from nmArquivo, so losing the
    // row alone would leave an object that nothing leads to.
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 1);
    EXPECT_EQ(mem->objetos.size(), 1);

    // A refused upload records nothing.
    frm.btnAnexarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos!"));
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 1);

    mem->recusa = false;
    // Ticked again so that this deletion does not rely on the mark surviving the refused one.
    frm.lsvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.btnExcluirAnexoClick();
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 0);
    EXPECT_TRUE(mem->objetos.isEmpty());
    // Removes the in-memory storage, so mem must not be used from here on.
    DefineArmazenamentoProtocolos(nullptr);
}

TEST_F(Protocolos, FrameDoSprintAnexaBaixaEExcluiAnexos)
{
    auto *mem = new ArmazenamentoEmMemoria;
    DefineArmazenamentoProtocolos(std::unique_ptr<TArmazenamentoAnexos>(mem));
    const int id = protocolo(10, QStringLiteral("Com anexos"));
    QTemporaryDir dir;
    QStringList arquivos;
    for (const QString &nome : {QStringLiteral("Relatório final.pdf"), QStringLiteral("log.txt")}) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file contains its own original name, which later shows which of the two was
        // downloaded. The QFile is destroyed at the end of each round, which writes the bytes to
        // disk.
        f.write(nome.toUtf8());
        arquivos << f.fileName();
    }
    TframeVisualizarProtocolo fr;
    fr.idProtocolo = id;
    // The protocol's key has to be set before the list is built; with no attachments yet, the list
    // is simply empty.
    fr.MontaAnexos();
    EXPECT_EQ(fr.lsvAnexos->topLevelItemCount(), 0);
    fr.Anexos->EscolheArquivos = [&] { return arquivos; };
    fr.Anexos->btnAnexar->click();
    ASSERT_EQ(fr.lsvAnexos->topLevelItemCount(), 2);
    // The accent is removed and the space becomes an underscore, so "Relatório final.pdf" is
    // listed as "Relatorio_final.pdf".
    EXPECT_EQ(fr.lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("Relatorio_final.pdf"));
    EXPECT_EQ(fr.lsvAnexos->topLevelItem(1)->text(0), QStringLiteral("log.txt"));
    // Once the upload is over, the button must be usable again and carry its usual caption.
    EXPECT_TRUE(fr.Anexos->btnAnexar->isEnabled());
    EXPECT_EQ(fr.Anexos->btnAnexar->text(), QStringLiteral("Anexar"));
    EXPECT_EQ(mem->objetos.size(), 2);
    // The first stored name in sort order is taken as that of row 0, which the contents read back
    // after the download confirm.
    const QString nmArquivo = volte(QStringLiteral("select nmArquivo as v from ProArquivoProtocolo order by nmArquivo limit 1")).toString();
    EXPECT_TRUE(mem->objetos.contains(QStringLiteral("protocolo/") + nmArquivo));

    // A refused upload stops with the frame's message and records nothing.
    mem->recusa = true;
    fr.Anexos->Anexar();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
    // Still the two rows of the first upload: with two files chosen again, not even one of them
    // was recorded.
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 2);
    EXPECT_EQ(fr.lsvAnexos->topLevelItemCount(), 2);
    mem->recusa = false;

    // Download of the ticked ones keeps the stored name with its date.
    QTemporaryDir destino;
    fr.Anexos->EscolhePasta = [&](QString &p) { p = destino.path(); return true; };
    // Nothing is ticked yet, so this call must end with a request to select files.
    fr.Anexos->BaixaMarcados();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione os arquivos para fazer o download."));
    fr.lsvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    fr.Anexos->btnDownload->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    QFile baixado(QDir(destino.path()).filePath(nmArquivo));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    // The contents are the bytes written at the start, so they keep the accent and the space that
    // the stored name lost.
    EXPECT_EQ(QString::fromUtf8(baixado.readAll()), QStringLiteral("Relatório final.pdf"));
    EXPECT_EQ(fr.lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("Relatorio_final.pdf"));

    // A double click downloads the selected one and opens it when asked.
    QStringList abertos;
    // Catches the path that would be handed to an external program; returning true reports it as
    // opened.
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    // Sending the signal from code does not select the row as a mouse would, so the row is made
    // current first.
    fr.lsvAnexos->setCurrentItem(fr.lsvAnexos->topLevelItem(1));
    emit fr.lsvAnexos->itemDoubleClicked(fr.lsvAnexos->topLevelItem(1), 0);
    EXPECT_EQ(msgs.last(), QStringLiteral("Download concluído! Deseja abrir o arquivo?"));
    // A single opened path shows that the question in the message was answered with yes.
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos[0].endsWith(QStringLiteral("-log.txt")));
    EXPECT_TRUE(QFile::exists(abertos[0]));
    // The opener refers to the local list abertos, so it is removed before that list goes out of
    // scope.
    office::definirAbridor({});

    // Deleting the ticked ones removes rows and objects together.
    fr.Anexos->chbMarcarTodosAnexos->click();
    fr.Anexos->btnExcluirAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja realmente excluir os anexos selecionados?"));
    EXPECT_EQ(fr.lsvAnexos->topLevelItemCount(), 0);
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 0);
    EXPECT_TRUE(mem->objetos.isEmpty());
    // With the list now empty, deleting must report that there are no files and not ask for
    // confirmation.
    fr.Anexos->ExcluiMarcados();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não há arquivos na lista."));

    // With no storage configured the message names the missing setting, not the file's size.
    DefineArmazenamentoProtocolos(nullptr);
    // Null does not switch storage off: the program falls back to the settings, as the S3 test
    // below relies on. Here they are not filled in, hence the section name in the message.
    fr.Anexos->btnAnexar->click();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("[Armazenamento]"))) << msgs.last().toStdString();
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from ProArquivoProtocolo")).toInt(), 0);
}

TEST_F(Protocolos, AnexoChegaESaiDoArmazenamentoS3)
{
    QTemporaryDir dir;
    // The server keeps its objects under this temporary folder, so the test can look at them on
    // disk without going through the program.
    auto s3 = testsupport::startS3(dir.filePath(QStringLiteral("s3")));
    ASSERT_TRUE(s3 && s3->started()) << "S3 peer missing: run scripts/install-deps --test.";
    TIniFile &ini = *Local->Ini;
    // The port is known only once the server has started, so the address is written to the
    // settings at run time.
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(s3->port()));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("grupo"));
    // Drops any storage defined earlier, so that the next use builds one from the settings just
    // written.
    DefineArmazenamentoProtocolos(nullptr);

    const int id = protocolo(10, QStringLiteral("Com anexo"));
    QFile f(dir.filePath(QStringLiteral("Orçamento final.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF orçamento");
    f.close();
    // Attaches without a window, so the list built afterwards must come from what was recorded.
    AnexaArquivosProtocolo(*Local, *Local, id, {f.fileName()});

    TfrmCadProtocolo frm;
    frm.ChaveID = id;
    frm.MontaAnexos();
    ASSERT_EQ(frm.lsvAnexos->topLevelItemCount(), 1);
    const QString nmArquivo = volte(QStringLiteral("select nmArquivo as v from ProArquivoProtocolo")).toString();
    // The stored name has 13 characters in front of the displayed one: a 19-character name is
    // stored with 32.
    EXPECT_EQ(nmArquivo.size(), 13 + frm.lsvAnexos->topLevelItem(0)->text(0).size());
    // The path is the server's folder, the bucket, then the storage key, ending with the suffix
    // the server gives to an object's contents. It proves that the upload arrived under the
    // expected key.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("s3/grupo/protocolo/") + nmArquivo + QStringLiteral("._S3rver_object"))));

    // Download keeps the stored name with its date.
    QTemporaryDir destino;
    frm.lsvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.Anexos->EscolhePasta = [&](QString &p) { p = destino.path(); return true; };
    frm.btnDownloadClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    QFile baixado(QDir(destino.path()).filePath(nmArquivo));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    // The bytes must come back unchanged after the round trip through the server.
    EXPECT_EQ(baixado.readAll(), QByteArray("%PDF orçamento"));

    // Ticked again so that the deletion does not depend on the download having kept the mark.
    frm.lsvAnexos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.btnExcluirAnexoClick();
    EXPECT_EQ(frm.lsvAnexos->topLevelItemCount(), 0);
    // The object must be gone from the server's disk as well, not just from the list.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("s3/grupo/protocolo/") + nmArquivo + QStringLiteral("._S3rver_object"))));
}
