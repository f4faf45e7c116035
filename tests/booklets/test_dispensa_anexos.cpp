// The waiver's attachments on the local storage peer, through the form's page.
#include "tests/booklets/FixtureDispensa.h"
#include "booklets/dispensas/ArquivosDispensa.h"
#include "booklets/dispensas/Dispensas.h"
#include "booklets/telas/frmCadDispensa.h"
#include "core/frmVerArquivosNaNuvem.h"
#include <QListWidget>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

using namespace dispensas;
using testsupport::MessageRecorder;

// Fixture with one saved request of contract 501 for motive 10, holding invoice 1. The tests
// attach files to it and compare three places that have to agree: the page's list, the
// audArquivoDispensa table and the objects on the storage peer.
class AnexosDispensa : public testsupport::FixtureDispensa {
protected:
    void SetUp() override
    {
        FixtureDispensa::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The login comes before InsereDispensa because the request is saved under the rights of
        // the current user.
        entraComo(9001, QStringLiteral("solicitante"), codigosDoFormulario());
        fatura(1, 0);
        NovaDispensa d;
        d.idContrato = 501;
        d.idMotivo = 10;
        d.faturas = {1};
        idDispensa = InsereDispensa(d);
    }
    // Writes a source file and returns its path. The local QFile closes when the function returns,
    // so the bytes are on disk before the upload opens the file.
    QString grava(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = tmp.path() + QLatin1Char('/') + nome;
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    static QString objeto(const QString &nome) { return noPeer(QStringLiteral("documentos"), PastaDispensas() + nome); }
    QStringList objetosNoPeer()
    {
        // Reads the peer's folder on disk directly, not through the storage client, so leftovers
        // are seen even if the client fails. A folder that does not exist gives an empty list.
        QStringList r;
        QDirIterator it(s_dir->path() + QStringLiteral("/s3/documentos/financeiro-dispensas"), QDir::Files);
        while (it.hasNext())
            r << it.next();
        return r;
    }
    // The form on the request's attachments page.
    void abre(TfrmCadDispensa &f)
    {
        // The request's number has to be in ChaveID before MontaAnexos, which fills the list for
        // that request.
        f.show();
        f.SetFields();
        f.ChaveID = idDispensa;
        f.PGC->setCurrentWidget(f.tbsDados);
        f.pgcDados->setCurrentWidget(f.tsAnexos);
        f.MontaAnexos();
    }
    int idDispensa = 0;
};

TEST_F(AnexosDispensa, AnexaBaixaEExcluiPelaPagina)
{
    MessageRecorder msgs;
    TfrmCadDispensa f;
    abre(f);
    EXPECT_EQ(f.lsvAnexos->topLevelItemCount(), 0);
    const QString arquivo = grava(QStringLiteral("Declaração de renda (2024).pdf"), "renda");
    // Takes the place of the file dialog, which would block the test.
    f.EscolheArquivo = [arquivo] { return arquivo; };
    f.btnAnexar->click();
    ASSERT_EQ(f.lsvAnexos->topLevelItemCount(), 1) << msgs.texts().join('|').toStdString();
    const QString nome = ownerValue(QStringLiteral("select nmArquivo from audArquivoDispensa")).toString();
    // The stored name is 15 digits, a hyphen and the cleaned file name: accents are removed, and
    // blanks and brackets become underscores, so " (2024)" turns into "__2024_". The 15 digits and
    // the hyphen make the 16 characters that mid(16) drops to get the name shown to the user.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-Declaracao_de_renda__2024_\\.pdf$")).match(nome).hasMatch())
        << nome.toStdString();
    EXPECT_EQ(f.lsvAnexos->topLevelItem(0)->text(0), nome.mid(16));
    EXPECT_TRUE(QFileInfo::exists(objeto(nome)));
    // Caption and flag must be back in their resting state, or the page could not take another
    // file.
    EXPECT_EQ(f.btnAnexar->text(), QStringLiteral("Anexar"));
    EXPECT_FALSE(f.ArquivoEmProcesso);

    f.lsvAnexos->setCurrentItem(f.lsvAnexos->topLevelItem(0));
    // Stands in for the folder dialog: the chosen path goes out through the reference, and true
    // means the user confirmed.
    f.EscolhePasta = [this](QString &pasta) { pasta = tmp.path() + QStringLiteral("/baixados"); QDir().mkpath(pasta); return true; };
    f.acBaixar->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    QFile baixado(tmp.path() + QStringLiteral("/baixados/") + nome.mid(16));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), QByteArray("renda"));

    QString aberto;
    QByteArray conteudo;
    // The viewer arrives as a plain pointer and is deleted here, so the name and the bytes are
    // copied out first.
    f.MostraVisualizador = [&](TfrmVerArquivosNaNuvem *v) {
        v->show();
        aberto = v->lsvImagens->item(0)->text();
        conteudo = v->ArquivoDaLinha(0)->Conteudo;
        delete v;
    };
    f.acVisualizar->trigger();
    EXPECT_EQ(aberto, nome.mid(16));
    EXPECT_EQ(conteudo, QByteArray("renda"));

    // The row chosen for the download is still current, so the deletion acts on it. List, object
    // and table row have to go together.
    f.btnExcluirAnexo->click();
    EXPECT_EQ(f.lsvAnexos->topLevelItemCount(), 0) << msgs.texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(objeto(nome)));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audArquivoDispensa")), 0);
}

TEST_F(AnexosDispensa, FalhaDoBancoNaoDeixaObjeto)
{
    MessageRecorder msgs;
    TfrmCadDispensa f;
    abre(f);
    // The record is refused (a user without the form's codes): the uploaded object goes again.
    entraComo(9003, QStringLiteral("visitante"), {});
    // The form was opened by the first user and the login changed afterwards, so the upload itself
    // succeeds and the failure comes from the database step.
    const QString arquivo = grava(QStringLiteral("a.pdf"), "x");
    f.EscolheArquivo = [arquivo] { return arquivo; };
    f.btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos!"));
    EXPECT_EQ(f.lsvAnexos->topLevelItemCount(), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audArquivoDispensa")), 0);
    EXPECT_TRUE(objetosNoPeer().isEmpty()) << objetosNoPeer().join(' ').toStdString();
}

TEST_F(AnexosDispensa, ArmazenamentoQueRecusaNaoApagaLinhaNemDeixaArquivoVazio)
{
    MessageRecorder msgs;
    AnexoDispensa a;
    ASSERT_TRUE(AnexaArquivo(Local->Armazenamento(), idDispensa, grava(QStringLiteral("b.pdf"), "y"), a));
    // The attachment was stored with the working settings; now the access key is one the peer does
    // not know. Armazenamento() is asked for again in each call below, so those calls use the new
    // settings.
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("CHAVEDESCONHECIDA"));
    EXPECT_FALSE(ExcluiAnexo(Local->Armazenamento(), a));
    // The object is still on the peer, so its row must stay too; otherwise nothing would point to
    // the object any more.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audArquivoDispensa")), 1);
    const QString destino = tmp.path() + QStringLiteral("/b.pdf");
    EXPECT_FALSE(BaixaAnexo(Local->Armazenamento(), a, destino));
    // A refused download must not leave an empty file that looks like a finished one.
    EXPECT_FALSE(QFileInfo::exists(destino));
}
