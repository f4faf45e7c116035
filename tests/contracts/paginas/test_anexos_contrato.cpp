// The attachments page against the local storage peer, and the delivered documents.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "contracts/contrato/ArquivosContrato.h"
#include "contracts/form/paginas/PaginaAnexos.h"
#include "contracts/form/paginas/PaginaDocumentosEntregues.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QListWidget>

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using testsupport::PaginasContrato;

// Works the attachments page and the delivered-documents page through their own widgets, then
// checks the result in the list, in the database and in the storage peer. The fixture adds two
// file types to the base data; each test logs in with its own rights and calls Mostra with a
// contract before touching the page. File and folder choices enter through the page's callbacks,
// so a click runs the whole path with no dialog. The refusal tests change one condition, a right
// or the storage key, and look for what was left behind.
class AnexosContrato : public PaginasContrato {
protected:
    void SetUp() override
    {
        PaginasContrato::SetUp();
        sql(QStringLiteral("insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) values (1, 'RG'), (2, 'CONTRATO ASSINADO')"));
    }
    // Joins the summaries in event order with '|', so comparing with one text also proves that
    // there is exactly one event of that type. With no event, string_agg gives null and the result
    // is an empty string.
    QString eventos(int tipo)
    {
        return ownerValue(QStringLiteral("select string_agg(dsSuma, '|' order by idEventoContrato) from cntEventoContrato"
                                         " where idContrato = 501 and idTipoEvento = :t"),
                          {{QStringLiteral("t"), tipo}})
            .toString();
    }
};

// Follows one file through upload, download, viewing and removal; each stage uses the row left by
// the one before, so their order matters.
TEST_F(AnexosContrato, AnexoVaiEVoltaDoArmazenamentoComSeusEventos)
{
    testsupport::MessageRecorder msgs;
    entraComo(9001, QStringLiteral("atendente"), {192000001, 192000002});
    // The accent, the spaces and the parentheses are there to exercise the renaming done for
    // storage.
    const QString arquivo = grava(QStringLiteral("Cópia do RG (frente).pdf"), "rg do titular");
    TPaginaAnexos p;
    p.show();
    p.Mostra(501);
    ASSERT_EQ(p.cbbTipoArquivo->itemText(0), QStringLiteral("--Selecione o Tipo de Arquivo a Inserir"));
    // Key 2 sits at row 1, so a type's row and its key differ; that is why the tests select
    // through PosicionaCbb, which goes by key.
    EXPECT_EQ(p.cbbTipoArquivo->itemText(1), QStringLiteral("CONTRATO ASSINADO"));

    // No type: asked before any file dialog.
    int dialogos = 0;
    // Takes the place of the file dialog and counts its calls, so the test can tell "refused
    // before asking" from "asked and then refused".
    p.EscolheArquivo = [&dialogos, arquivo] { ++dialogos; return arquivo; };
    p.btnIncluirArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o tipo do arquivo!"));
    EXPECT_EQ(dialogos, 0);

    ui::PosicionaCbb(p.cbbTipoArquivo, 1);
    p.btnIncluirArquivo->click();
    ASSERT_EQ(p.lsvAnexosContrato->topLevelItemCount(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    QTreeWidgetItem *it = p.lsvAnexosContrato->topLevelItem(0);
    // Kept as a string of its own because it is compared again after the removal, when the list no
    // longer holds this item.
    const QString armazenado = it->text(TPaginaAnexos::colNomeArmazenado);
    // Fifteen digits, a hyphen and the adapted name: "ó" becomes "o", and each space or
    // parenthesis becomes one underscore, so " (" gives two and ")" the one before ".pdf".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-Copia_do_RG__frente_\\.pdf$")).match(armazenado).hasMatch())
        << armazenado.toStdString();
    // Skipping 16 characters drops the 15 digits and the hyphen, leaving the name shown to the
    // user.
    EXPECT_EQ(it->text(TPaginaAnexos::colArquivo), armazenado.mid(16));
    EXPECT_EQ(it->text(TPaginaAnexos::colTipo), QStringLiteral("RG"));
    EXPECT_EQ(it->text(TPaginaAnexos::colUsuario), ownerValue(QStringLiteral("select nmPessoa from tbgPessoa where idPessoa = 9001")).toString());
    EXPECT_EQ(noPeer(contrato::PastaAnexosContrato() + armazenado, "rg do titular"), QByteArray("rg do titular"));
    // The inclusion event records the full stored name, digits included, unlike the removal event
    // at the end, which records the shown name.
    EXPECT_EQ(eventos(18), QStringLiteral("Tipo de anexo: \"RG\". Arquivo: \"%1\"").arg(armazenado));
    EXPECT_EQ(p.btnIncluirArquivo->text(), QStringLiteral("&Incluir "));
    EXPECT_TRUE(p.btnExcluirArquivo->isEnabled());

    // Download to a chosen folder under the shown name.
    p.EscolhePasta = [this](QString &pasta) { pasta = tmp.path() + QStringLiteral("/baixados"); QDir().mkpath(pasta); return true; };
    p.lsvAnexosContrato->setCurrentItem(it);
    p.Baixar->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    QFile baixado(tmp.path() + QStringLiteral("/baixados/") + armazenado.mid(16));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), QByteArray("rg do titular"));

    // "Visualizar": every attachment of the list in the cloud viewer, with its bytes.
    p.Visualizar->trigger();
    // The page hands back no pointer to the viewer, so it is searched for among the top-level
    // windows; a hidden one does not count, and the assertion stops the test before a null pointer
    // is used.
    TfrmVerArquivosNaNuvem *v = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TfrmVerArquivosNaNuvem *>(w); f && f->isVisible())
            v = f;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Pasta, contrato::PastaAnexosContrato());
    ASSERT_EQ(v->lsvImagens->count(), 1);
    EXPECT_EQ(v->lsvImagens->item(0)->text(), armazenado.mid(16));
    EXPECT_EQ(v->ArquivoDaLinha(0)->Conteudo, QByteArray("rg do titular"));
    // isVisibleTo asks whether the button would show along with its window, so the answer reflects
    // the button's own hidden state.
    EXPECT_FALSE(v->btnIncluirArquivo->isVisibleTo(v));
    v->close();

    // Removal: the object, the row and an event 19 naming the file as shown.
    p.btnExcluirArquivo->click();
    EXPECT_EQ(p.lsvAnexosContrato->topLevelItemCount(), 0) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(existeNoPeer(contrato::PastaAnexosContrato() + armazenado));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntArquivoAnexoContrato")).toInt(), 0);
    EXPECT_EQ(eventos(19), QStringLiteral("Tipo de anexo: \"RG\". Arquivo: \"%1\"").arg(armazenado.mid(16)));
}

// Refuses the upload from both sides: first the database, after which no object may remain, then
// the storage, after which no row may exist. The same page serves both halves, keeping its
// contract, type and file callback.
TEST_F(AnexosContrato, RecusaDoBancoNaoDeixaObjetoNemLinha)
{
    testsupport::MessageRecorder msgs;
    // Right 192000001, held in the other upload tests, is left out here, and that alone makes the
    // inclusion fail.
    entraComo(9001, QStringLiteral("atendente"), {192000002});
    const QString arquivo = grava(QStringLiteral("a.pdf"), "x");
    TPaginaAnexos p;
    p.show();
    p.Mostra(501);
    ui::PosicionaCbb(p.cbbTipoArquivo, 2);
    p.EscolheArquivo = [arquivo] { return arquivo; };
    p.btnIncluirArquivo->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_EQ(p.lsvAnexosContrato->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntEventoContrato")).toInt(), 0);
    QStringList restantes;
    // The digits before the name cannot be known here, so the peer's folder is listed and searched
    // by the ending "-a.pdf"; objects left by other uploads do not disturb the check.
    QDirIterator objetos(s_dir->path() + QStringLiteral("/s3/documentos/contrato-anexos"), QDir::Files);
    while (objetos.hasNext())
        restantes << objetos.next();
    EXPECT_TRUE(restantes.filter(QStringLiteral("-a.pdf")).isEmpty()) << restantes.join(QLatin1Char(' ')).toStdString();

    // A storage that refuses the upload writes nothing either.
    entraComo(9002, QStringLiteral("supervisor"), {192000001, 192000002});
    // Same peer, but with an access key it does not know. Both rights are granted by now, so the
    // refusal can only come from the storage.
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("CHAVEDESCONHECIDA"));
    p.btnIncluirArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos!"));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntArquivoAnexoContrato")).toInt(), 0);
}

TEST_F(AnexosContrato, ExclusaoRecusadaPeloArmazenamentoMantemLinha)
{
    testsupport::MessageRecorder msgs;
    entraComo(9001, QStringLiteral("atendente"), {192000001, 192000002});
    TPaginaAnexos p;
    p.show();
    p.Mostra(501);
    ui::PosicionaCbb(p.cbbTipoArquivo, 1);
    const QString arquivo = grava(QStringLiteral("b.pdf"), "y");
    p.EscolheArquivo = [arquivo] { return arquivo; };
    p.btnIncluirArquivo->click();
    ASSERT_EQ(p.lsvAnexosContrato->topLevelItemCount(), 1);
    // The key changes only after a successful upload, so there is a real object and row whose
    // removal can be refused.
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("CHAVEDESCONHECIDA"));
    p.lsvAnexosContrato->setCurrentItem(p.lsvAnexosContrato->topLevelItem(0));
    p.btnExcluirArquivo->click();
    EXPECT_EQ(p.lsvAnexosContrato->topLevelItemCount(), 1);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntArquivoAnexoContrato")).toInt(), 1);
    // No removal event may be written for a file that is still attached.
    EXPECT_EQ(eventos(19), QString());
}

TEST_F(AnexosContrato, DocumentosEntreguesEmOrdemDeEntrega)
{
    entraComo(9001, QStringLiteral("atendente"), {});
    // The May delivery is inserted before the March one, so insertion order would fail the test.
    // The row of contract 502 is the oldest and would come first if the list were not limited to
    // the contract.
    sql(QStringLiteral(R"(
insert into cntTipoDocumentoEntregue (idTipo, nmDocumento) values (1, 'CARTÃO'), (2, 'CARNÊ');
insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu, nmOutraPessoaRecebeu)
values (501, 2, '2024-05-02 10:00', 9001, null, 'VIZINHA'), (501, 1, '2024-03-01 09:00', 9001, 701, null),
       (502, 1, '2024-01-01 09:00', 9001, 701, null);
)"));
    TPaginaDocumentosEntregues p;
    p.Mostra(501);
    ASSERT_EQ(p.lvDocumentosEntregues->topLevelItemCount(), 2);
    const QTreeWidgetItem *a = p.lvDocumentosEntregues->topLevelItem(0);
    EXPECT_EQ(a->text(0), QStringLiteral("01/03/2024"));
    EXPECT_EQ(a->text(1), QStringLiteral("CARTÃO"));
    EXPECT_TRUE(a->text(2).endsWith(QStringLiteral(" - atendente"))) << a->text(2).toStdString();
    EXPECT_EQ(a->text(3), QStringLiteral("MARIA DA SILVA"));
    // A recipient without a person record appears in column 4 by the typed name; a registered one,
    // like 701 above, appears in column 3.
    EXPECT_EQ(p.lvDocumentosEntregues->topLevelItem(1)->text(4), QStringLiteral("VIZINHA"));
    EXPECT_TRUE(p.DataAtual.isValid());
    // Contract 0 has to empty the list, not leave the previous contract's rows on screen.
    p.Mostra(0);
    EXPECT_EQ(p.lvDocumentosEntregues->topLevelItemCount(), 0);
}
