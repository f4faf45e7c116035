// The attachment viewer (header, files, downloads from the request files' storage) and the boleto
// request's window, through their widgets.
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"
#include "backoffice/cpd/frmVisualizaSolicitacaoBoleto.h"
#include "core/net/Armazenamento.h"
#include "core/frmVerArquivosNaNuvem.h"
#include <QListWidget>
#include "tests/backoffice/FixtureImpressaoSolicitacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {

// Seeds one request of kind 12 with four attachment rows that the tests address by list index: 0
// has a type and blanks around its path, 1 has no type, 2 has a plain-HTTP address and 3 has a
// path with parent steps. Changing their order or number breaks the tests below.
class VisualizaAnexo : public testsupport::FixtureImpressaoBase<testsupport::ArmazenamentoLocal> {
protected:
    void SetUp() override
    {
        FixtureImpressaoBase::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this check
        // keeps the inserts from running on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The overriding clause lets the test choose id 61 in an identity column, so that the
        // attachment row can name it.
        sql(QStringLiteral("insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (61, 'RG')"));
        entra();
        s = solicitacao(12);
        // The single arg(s) fills each %1 in the batch. The fixed date gives the header's
        // 06/05/2024.
        sql(QStringLiteral("update cpdSolicitacao set dtSolicitacao = '2024-05-06 10:00' where idSolicitacao = %1;"
                           "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho, idTipoArquivo) values"
                           " (%1, 'rg titular.jpg', '  240506100000000-rg titular.jpg ', '95 KB', 61),"
                           " (%1, 'ficha.pdf', '240506100000001-ficha.pdf', '310 KB', null),"
                           " (%1, 'site.pdf', 'http://exemplo.com/site.pdf', '1 KB', null),"
                           " (%1, 'escapa.pdf', '240506100000002-../../escapa.pdf', '1 KB', null)")
                .arg(s));
    }

    // The viewer as the queue opens it (document management: its close touches no queue).
    std::unique_ptr<TfrmVisualizaAnexoArquivo> visor()
    {
        auto v = std::make_unique<TfrmVisualizaAnexoArquivo>();
        // The unique_ptr owns the viewer. If it also deleted itself on close, the pointer would
        // free it a second time.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->flGerenciamentoDeDocumento = true;
        v->idSolicitacao = s;
        v->show();
        v->MontaSolicitacao();
        // Stands in for the folder prompt. It reads pasta when called, so a test can change the
        // folder after building the viewer, and an empty pasta acts as a cancelled prompt.
        v->EscolhePasta = [this](const QString &titulo) {
            titulos << titulo;
            return pasta;
        };
        return v;
    }

    // Selects the row before emitting the signal, since emitting it by hand moves neither the
    // current item nor the selection. The index must be an existing row: topLevelItem gives null
    // otherwise.
    void duploClique(TfrmVisualizaAnexoArquivo &v, int linha)
    {
        QTreeWidgetItem *it = v.lvAnexos->topLevelItem(linha);
        v.lvAnexos->setCurrentItem(it);
        it->setSelected(true);
        emit v.lvAnexos->itemDoubleClicked(it, 0);
    }

    // Goes through a temporary file because the upload takes a path. Repeated calls overwrite
    // origem.bin, and the void return is what ASSERT_TRUE requires.
    void envia(const QString &chave, const QByteArray &bytes)
    {
        const QString origem = tmp.filePath(QStringLiteral("origem.bin"));
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes before the upload opens the same path.
        f.close();
        net::TArmazenamento arm = local->Armazenamento();
        ASSERT_TRUE(arm.AWS_S3_EnviarArquivo(arm.AWS_S3_Bucket(), origem, chave));
    }

    int s = 0;
    QString pasta;
    QStringList titulos;
};

TEST_F(VisualizaAnexo, CabecalhoEArquivosDaSolicitacao)
{
    MessageRecorder msgs;
    auto v = visor();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Visualiza Anexo Arquivo"));
    // Pairs each label with its expected text, and a mismatch reports the label's object name. The
    // texts are UTF-8 literals, hence fromUtf8 in the loop.
    const struct { QLabel *l; const char *texto; } rotulos[] = {
        {v->lblContrato, "123456"}, {v->lblAdesao, "10/01/2024"}, {v->lblFilial, "FILIAL SETE"}, {v->lblFilialAdm, "ADM CENTRO"},
        {v->lblTaxa, ""}, {v->lblSolicitante, "JOANA FILIAL"}, {v->lblDtSolicitacao, "06/05/2024"},
        {v->lblTitular, "MARIA DA CONCEIÇÃO"}, {v->lblnascimento, "01/03/1950"}, {v->lblRG, "123 SSP"}, {v->lblCpf, "526.018.159-06"},
        {v->lblTipoSolicitacao, "Solicitação"},
    };
    for (const auto &r : rotulos)
        EXPECT_EQ(r.l->text(), QString::fromUtf8(r.texto)) << r.l->objectName().toStdString();
    ASSERT_EQ(v->lvAnexos->topLevelItemCount(), 4);
    QTreeWidgetItem *rg = v->lvAnexos->topLevelItem(0);
    // The stored path has two blanks before it and one after. The list shows it without them but
    // keeps the blank inside "rg titular.jpg".
    EXPECT_EQ((QStringList{rg->text(0), rg->text(1), rg->text(2), rg->text(3)}),
              (QStringList{QStringLiteral("rg titular.jpg"), QStringLiteral("95 KB"), QStringLiteral("RG"),
                           QStringLiteral("240506100000000-rg titular.jpg")}));
    EXPECT_EQ(v->lvAnexos->topLevelItem(1)->text(2), QString()) << "a file without a type shows none";
    // Column 3 holds the stored path for the code's own use, so it is filled but not shown.
    EXPECT_TRUE(v->lvAnexos->isColumnHidden(3));
    EXPECT_GT(rg->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();

    // A person without physical data: birth date, RG and CPF empty.
    sql(QStringLiteral("delete from tbgPessoaFisica where idPessoa = 7001"));
    // A second viewer is needed because the first has already filled its labels. The holder's name
    // must survive the missing physical data.
    auto w = visor();
    EXPECT_EQ(w->lblnascimento->text(), QString());
    EXPECT_EQ(w->lblCpf->text(), QString());
    EXPECT_EQ(w->lblTitular->text(), QStringLiteral("MARIA DA CONCEIÇÃO"));
}

// A stored name with blanks is the object's key as it is; the copy keeps that name in the chosen folder.
// A missing object shows the error and leaves no file; a plain-HTTP address is refused; a stored name never
// leads out of the folder.
TEST_F(VisualizaAnexo, DownloadDosArquivos)
{
    // Uploads the object for row 0 alone. The key is the folder prefix plus the stored path
    // without its outer blanks.
    envia(QStringLiteral("solicitacao-cpd/240506100000000-rg titular.jpg"), QByteArray("imagem do rg"));
    QTemporaryDir destino;
    pasta = destino.path();
    auto v = visor();

    MessageRecorder msgs;
    duploClique(*v, 0);
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Selecione uma pasta para baixar os arquivos:")});
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Download concluído!")});
    QFile f(QDir(pasta).filePath(QStringLiteral("240506100000000-rg titular.jpg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("imagem do rg"));

    msgs.clear();
    // No object was uploaded for row 1, so the download must fail with one error message and leave
    // no empty or partial file behind.
    duploClique(*v, 1);
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("240506100000001-ficha.pdf"))));

    msgs.clear();
    duploClique(*v, 2);
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("site.pdf"))));

    msgs.clear();
    // Row 3's stored name ends in "../../escapa.pdf". The two checks look one and two levels above
    // the chosen folder, where such a name could land.
    duploClique(*v, 3);
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("../../escapa.pdf"))));
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("../escapa.pdf"))));

    // The folder prompt cancelled: nothing else happens.
    pasta.clear();
    // Row 0 downloaded well above, so silence here can come from nothing but the empty folder.
    msgs.clear();
    duploClique(*v, 0);
    EXPECT_TRUE(msgs.messages.isEmpty());
}

// "Abrir Visualizador de Arquivos": every file of the request reaches the cloud viewer; a plain-HTTP
// address stops it before anything is fetched.
TEST_F(VisualizaAnexo, VisualizadorDeArquivos)
{
    QStringList nomes, conteudos;
    // The hook is static and shared by the viewers, and this lambda captures locals by reference,
    // so it must be reset before the test returns. It takes over the window it is given and
    // deletes it.
    cpd::TfrmVisualizadorCPD::MostraArquivos() = [&](TfrmVerArquivosNaNuvem *f, cpd::TfrmVisualizadorCPD *) {
        f->show();
        for (int i = 0; i < f->lsvImagens->count(); ++i) {
            nomes << f->lsvImagens->item(i)->text();
            conteudos << QString::fromUtf8(f->ArquivoDaLinha(i)->Conteudo);
        }
        delete f;
    };
    MessageRecorder msgs;
    {
        auto v = visor();
        // All four rows are still present, so the address in row 2 stops the run. The hook is not
        // reached and nomes stays empty.
        v->btnAbrirVisualizador->click();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("ERRO: o endereço do arquivo não é seguro (HTTPS).")});
        EXPECT_TRUE(nomes.isEmpty());
    }
    // Keeps the two lowest ids, min and min + 1, which are the jpg and the pdf because one insert
    // numbered the rows in sequence. For ids 5 to 8, rows 7 and 8 go.
    sql(QStringLiteral("delete from cpdAnexoArquivo where idSolicitacao = %1 and idAnexoArquivo > (select min(idAnexoArquivo) + 1"
                       " from cpdAnexoArquivo where idSolicitacao = %1)").arg(s));
    envia(QStringLiteral("solicitacao-cpd/240506100000000-rg titular.jpg"), QByteArray("imagem do rg"));
    envia(QStringLiteral("solicitacao-cpd/240506100000001-ficha.pdf"), QByteArray("ficha"));
    msgs.clear();
    auto v = visor();
    v->btnAbrirVisualizador->click();
    // Clears the hook before nomes and conteudos go out of scope.
    cpd::TfrmVisualizadorCPD::MostraArquivos() = nullptr;
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("rg titular.jpg"), QStringLiteral("ficha.pdf")}));
    EXPECT_EQ(conteudos, (QStringList{QStringLiteral("imagem do rg"), QStringLiteral("ficha")}));
}

TEST_F(VisualizaAnexo, EscFechaOVisorMasNaoAJanelaDoBoleto)
{
    auto v = visor();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the list rather than the window, as when the user's focus rests on the
    // files.
    QApplication::sendEvent(v->lvAnexos, &esc);
    EXPECT_FALSE(v->isVisible());

    TfrmVisualizaSolicitacaoBoleto b;
    b.flGerenciamentoDeDocumento = true;
    b.show();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Solicitação de Boleto"));
    // No request was loaded, so these are the texts the window starts with.
    EXPECT_EQ(b.lblContrato->text(), QStringLiteral("00000"));
    EXPECT_EQ(b.lblInicial->text(), QStringLiteral("00/0000"));
    EXPECT_EQ(b.lblTempo, nullptr) << "the boleto window has no stopwatch";
    QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&b, &esc2);
    EXPECT_TRUE(b.isVisible());
}

} // namespace
