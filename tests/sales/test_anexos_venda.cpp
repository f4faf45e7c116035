// The sale's attached files on the local S3 peer: the stored key, the listed name, the row insert that
// fails after the upload, web-address rows, the attended sale and the download permission.
#include "tests/support/ArmazenamentoLocal.h"
#include "core/Local.h"
#include "core/net/Armazenamento.h"
#include "sales/faturamento/ArquivosVenda.h"
#include "sales/telas/frameAnexosVenda.h"
#include "tests/support/MessageRecorder.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

using namespace venda;

namespace {

// Runs the attachment code against a storage peer whose objects are files in a local folder, so a
// test can compare the database rows with what was really stored. Each test gets one sale in
// idVenda and a logged-in user of the same branch.
class AnexosVenda : public testsupport::ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        if (HasFatalFailure())
            return;
        sql("insert into comTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (1, 'RG'), (2, 'FICHA')");
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'FILIAL 1') on conflict do nothing");
        // The sale is inserted without an idSolicitacao, so it counts as not attended until a test
        // calls atende.
        idVenda = ownerValue("insert into comVenda (nmCliente, cdContrato, idFilial) values ('JOSE PEREIRA', 777001, 1)"
                             " returning idVenda").toInt();
        entraComo(9001, QStringLiteral("vendedora"), {106060018, 109000008, 109000009, 109000255, 109000256});
        // Comes after the login because it updates that user's row, placing the user in the sale's
        // branch.
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");
    }
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        // Writes a source file into the temporary folder and returns its path. The file is closed
        // when f goes out of scope, so the content is on disk before the caller uses the path. The
        // same name written twice replaces the first content.
        const QString p = tmp.path() + QLatin1Char('/') + nome;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return p;
    }
    static QString mensagem(const std::function<void()> &f)
    {
        // Turns a refusal into text that can be compared. An empty result means the call went
        // through, and an exception not derived from std::exception passes on to the test
        // framework.
        try {
            f();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    void atende()
    {
        // The request gets its dtAtendida at once, and the sale is then tied to the highest
        // idSolicitacao, which is the row just inserted.
        sql(QStringLiteral("insert into cpdSolicitacao (dtSolicitacao, dtAtendida) values (localtimestamp, localtimestamp);"
                           "update comVenda set idSolicitacao = (select max(idSolicitacao) from cpdSolicitacao) where idVenda = %1")
                .arg(idVenda));
    }
    int idVenda = 0;
};

} // namespace

TEST_F(AnexosVenda, AnexaListaBaixaEExclui)
{
    net::TArmazenamento arm = local->Armazenamento();
    TArquivosVenda anexos(*local, arm);
    // The space and the accents are deliberate input: "Ficha ação.pdf" must come out as
    // "Ficha_acao.pdf".
    const QString origem = arquivo(QStringLiteral("Ficha ação.pdf"), QByteArray("ficha assinada"));
    anexos.Anexa(idVenda, origem, true, 2);
    const QList<ArquivoVenda> fichas = ArquivosDaVenda(idVenda, true);
    ASSERT_EQ(fichas.size(), 1);
    EXPECT_TRUE(ArquivosDaVenda(idVenda, false).isEmpty());
    // The stored name is 15 digits, a dash and the cleaned file name. The displayed name checked
    // next is the same text without that 16-character prefix.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-Ficha_acao\\.pdf$")).match(fichas[0].nmArquivo).hasMatch())
        << fichas[0].nmArquivo.toStdString();
    EXPECT_EQ(fichas[0].nmExibido, QStringLiteral("Ficha_acao.pdf"));
    EXPECT_EQ(fichas[0].nmTipoArquivo, QStringLiteral("FICHA"));
    // Looks in the peer's own folder, because the list alone would show just that the row exists.
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaAnexosVenda + fichas[0].nmArquivo)));
    EXPECT_EQ(ownerValue("select idUsuarioCorrecao from comArquivoVenda").toInt(), 9001);

    // Baixa returns the path it wrote, and reading that file back shows that the bytes survived
    // the trip both ways.
    const QString baixado = anexos.Baixa(fichas[0], tmp.path());
    QFile f(baixado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << baixado.toStdString();
    EXPECT_EQ(f.readAll(), QByteArray("ficha assinada"));

    // Removal has two sides, the row and the stored object, and both are checked below.
    anexos.Exclui(idVenda, fichas[0]);
    EXPECT_TRUE(ArquivosDaVenda(idVenda, true).isEmpty());
    EXPECT_FALSE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaAnexosVenda + fichas[0].nmArquivo)));
}

TEST_F(AnexosVenda, LinhaRecusadaRemoveOObjeto)
{
    net::TArmazenamento arm = local->Armazenamento();
    TArquivosVenda anexos(*local, arm);
    // Type 5 does not exist: the server refuses the row after the upload.
    EXPECT_EQ(mensagem([&] { anexos.Anexa(idVenda, arquivo(QStringLiteral("rg.png"), "x"), false, 5); }),
              QStringLiteral("Informe o tipo do Arquivo!"));
    // The object is already stored when the row is refused, so Anexa has to take it back. Neither
    // a row nor a file may remain.
    EXPECT_EQ(ownerValue("select count(*) from comArquivoVenda").toInt(), 0);
    // The whole folder is listed because the failed call gives the test no key to look for.
    EXPECT_TRUE(QDir(s_dir->path() + QStringLiteral("/s3/documentos/pre-contrato"))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // Type 0, meaning none chosen, must give the same message as a type the server refuses.
    EXPECT_EQ(mensagem([&] { anexos.Anexa(idVenda, arquivo(QStringLiteral("rg.png"), "x"), false, 0); }),
              QStringLiteral("Informe o tipo do Arquivo!"));
}

TEST_F(AnexosVenda, EnderecoHttpsSaiSemTocarOArmazenamento)
{
    // The scheme is in capitals and the address ends in a query, so this one row covers both: it
    // must still be taken as a web address, and the displayed name must drop the path and "?v=2".
    sql(QStringLiteral("insert into comArquivoVenda (idVenda, nmArquivo, dsTamanho, flFicha) values"
                       " (%1, 'HTTPS://web.exemplo/arquivos/Contrato-01.pdf?v=2', '1 KB', false)").arg(idVenda));
    const QList<ArquivoVenda> docs = ArquivosDaVenda(idVenda, false);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].nmExibido, QStringLiteral("Contrato-01.pdf"));
    // The address changes before the storage object is created, so any request made by Exclui
    // would fail. The removal succeeds only if it deals with the row alone.
    configura(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("S3RVER"));   // storage out of reach
    net::TArmazenamento arm = local->Armazenamento();
    TArquivosVenda(*local, arm).Exclui(idVenda, docs[0]);
    EXPECT_TRUE(ArquivosDaVenda(idVenda, false).isEmpty());
}

TEST_F(AnexosVenda, VendaAtendidaEPermissaoDeBaixar)
{
    net::TArmazenamento arm = local->Armazenamento();
    TArquivosVenda anexos(*local, arm);
    anexos.Anexa(idVenda, arquivo(QStringLiteral("rg.png"), "imagem"), false, 1);
    // Read before the sale is attended, so the same record serves the refused removal and the
    // downloads that follow.
    const ArquivoVenda rg = ArquivosDaVenda(idVenda, false).value(0);
    atende();
    // An attended sale refuses both adding and removing. The two messages differ in one capital
    // letter, and the comparison is exact.
    EXPECT_EQ(mensagem([&] { anexos.Anexa(idVenda, arquivo(QStringLiteral("cpf.png"), "x"), false, 1); }),
              QStringLiteral("Esta solicitação já foi Atendida pelo CPD!"));
    EXPECT_EQ(mensagem([&] { anexos.Exclui(idVenda, rg); }), QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
    // Still one row, so the refused addition left nothing behind and the refused removal took
    // nothing away.
    EXPECT_EQ(ArquivosDaVenda(idVenda, false).size(), 1);
    // Downloading stays allowed after the sale is attended; the empty text means that no exception
    // was thrown.
    EXPECT_TRUE(mensagem([&] { anexos.Baixa(rg, tmp.path()); }).isEmpty());

    // The second user has fewer codes than the first. A new TArquivosVenda is built on the session
    // after this login, so the permission is judged for this user.
    entraComo(9002, QStringLiteral("sembaixar"), {106060018, 109000008, 109000255});
    EXPECT_EQ(mensagem([&] { TArquivosVenda(*local, arm).Baixa(rg, tmp.path() + QStringLiteral("/outra")); }),
              QStringLiteral("Sem Permissão Para Baixar o Arquivo!"));
}

TEST_F(AnexosVenda, PaginaAnexosPelosBotoes)
{
    // Declared before the page so that it outlives it and catches every message the page raises.
    testsupport::MessageRecorder msgs;
    TframeAnexosVenda f;
    f.show();
    f.Carrega(idVenda);
    const QString origem = arquivo(QStringLiteral("Comprovante de residência.pdf"), "comprovante");
    // Stands in for the file dialog. The lambda holds origem by reference, so that variable must
    // live as long as the button may be clicked.
    f.EscolheArquivo = [&] { return origem; };
    // The first click comes before a type is selected and must end in the message; the second,
    // with "RG" selected, adds the file.
    f.btnAnexarProbatorio->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o tipo do Arquivo!"));
    f.cbTipoArquivoProbatorio->setCurrentIndex(f.cbTipoArquivoProbatorio->findText(QStringLiteral("RG")));
    f.btnAnexarProbatorio->click();
    ASSERT_EQ(f.lsvDocumentosProbatorios->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvDocumentosProbatorios->topLevelItem(0)->text(0), QStringLiteral("Comprovante_de_residencia.pdf"));
    // After the upload the button must show its normal caption and accept clicks again.
    EXPECT_EQ(f.btnAnexarProbatorio->text(), QStringLiteral("Anexar"));
    EXPECT_TRUE(f.btnAnexarProbatorio->isEnabled());
    EXPECT_TRUE(f.lsvAnexosFicha->topLevelItemCount() == 0);

    // Download into the chosen folder, then removal after the question.
    f.EscolhePasta = [&] { return tmp.path(); };
    // Emitting the signal does not move the selection as a real double click would, so the current
    // item is set by hand first.
    f.lsvDocumentosProbatorios->setCurrentItem(f.lsvDocumentosProbatorios->topLevelItem(0));
    emit f.lsvDocumentosProbatorios->itemDoubleClicked(f.lsvDocumentosProbatorios->topLevelItem(0), 0);
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    // The file is saved under the displayed name, without the digits of the stored key.
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/Comprovante_de_residencia.pdf")));
    f.btnExcluirProbatorio->click();
    // The question is the last message recorded, so a successful removal adds no message after it.
    // The row disappears because the recorder lets the question through as accepted.
    EXPECT_EQ(msgs.messages.at(msgs.messages.size() - 1).text, QStringLiteral("Deseja realmente excluir o anexo selecionado?"));
    EXPECT_EQ(f.lsvDocumentosProbatorios->topLevelItemCount(), 0);
    // The other list is empty, so nothing can be selected and the click must end in the request to
    // select, before any question is asked.
    f.btnExcluiFicha->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Anexo que deseja excluir!"));
}
