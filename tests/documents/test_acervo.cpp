// The branches' picture collections: the visible branches with their mark, a picture included, replaced
// and removed with its object, the 150-character limit of the stored name, the buttons by code, and the
// server's branch scope.
#include "tests/documents/FixtureDocumentos.h"
#include "documents/files/Acervo.h"
#include "documents/files/frmAcervo.h"
#include "documents/files/frmFiliailAcervo.h"
#include "core/frmVerArquivosNaNuvem.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Adds a second bucket, "acervo", two branches and two picture types to the documents fixture.
// Logging in is left to entra(), so each test chooses its own codes.
class AcervoFilial : public testsupport::FixtureDocumentos {
protected:
    void SetUp() override
    {
        FixtureDocumentos::SetUp();
        local->Ini->WriteString(QStringLiteral("Armazenamento"), QStringLiteral("BucketAcervo"), QStringLiteral("acervo"));
        sql(QStringLiteral("insert into tbgFilial (idFilial, nmFilial, cdCNPJ) overriding system value values (41, 'FILIAL NORTE', '11222333000181'),"
                           " (42, 'FILIAL SUL', '11222333000262');"
                           "insert into tbgTipoAcervo (idTipoAcervo, nmTipoAcervo) overriding system value values (1, 'FACHADA'), (2, 'RECEPÇÃO');"));
    }
    void entra(const QList<int> &codigos, int id = 7, const QString &login = QStringLiteral("ana"))
    {
        entraComo(id, login, codigos);
        // Only branch 41 is made visible, and 42 stays as the branch out of scope. The conflict
        // clause lets a test log in again with the same id.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 41) on conflict do nothing").arg(id));
    }
    static bool noAcervo(const QString &chave) { return QFileInfo::exists(noPeer(QStringLiteral("acervo"), chave)); }
    QList<int> todos{109000201, 109000202, 109000203, 109000204, 109000205, 109000206};
};

// Follows one picture through the windows in order: inclusion, limits, replacement, viewing,
// download and removal. Each stage relies on the rows and objects the previous one left.
TEST_F(AcervoFilial, IncluiTrocaERemoveComOArquivo)
{
    entra(todos);
    TfrmFiliailAcervo lista;
    // The picker lambdas capture this variable by reference, so assigning a new path later changes
    // what the next choice returns.
    QString escolhido = arquivo(QStringLiteral("Fachada Nova.jpg"), "jpeg 1");
    // Takes the place of showing the window to a person: AbreAcervo() calls it with the collection
    // window, and the whole inclusion happens inside.
    lista.MostraAcervo = [&](TfrmAcervo *f) {
        f->EscolheImagem = [&] { return escolhido; };
        f->show();
        EXPECT_EQ(f->lblFilial->text(), QStringLiteral("FILIAL NORTE"));
        f->btnIncluir->click();
        f->btnGravar->click();
        // The checks run file first, then type: saving with neither complains about the file, and
        // saving with a file but no type complains about the type.
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Arquivo!"));
        f->btnBuscarArquivo->click();
        f->btnGravar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Tipo de Acervo!"));
        f->cbbTipo->setCurrentIndex(f->cbbTipo->findData(1));
        f->edtMedidas->setText(QStringLiteral("10 x 4 m"));
        f->btnGravar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
        f->close();
    };
    lista.show();
    ASSERT_EQ(lista.lsvFiliais->topLevelItemCount(), 1) << "only the visible branch";
    // The mark is held as a number in the role after UserRole: 0 while the branch has no picture,
    // 1 once AbreAcervo() returns.
    EXPECT_EQ(lista.lsvFiliais->topLevelItem(0)->data(0, Qt::UserRole + 1).toInt(), 0);
    lista.lsvFiliais->setCurrentItem(lista.lsvFiliais->topLevelItem(0));
    lista.AbreAcervo();
    EXPECT_EQ(lista.lsvFiliais->topLevelItem(0)->data(0, Qt::UserRole + 1).toInt(), 1) << "marked after the inclusion";

    const QString url = ownerValue(QStringLiteral("select urlArquivo from tbgFilialAcervo where idFilial = 41")).toString();
    EXPECT_TRUE(url.endsWith(QStringLiteral("-Fachada_Nova.jpg"))) << url.toStdString();
    // The prefix is a 14-digit date and time plus a hyphen, 15 characters, and Fachada_Nova.jpg
    // has 16, so the stored name has 31. The space in the chosen name became an underscore.
    EXPECT_EQ(url.size(), 15 + 16);
    EXPECT_TRUE(noAcervo(QStringLiteral("41/") + url));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgFilialAcervo where idFilial = 41 and dsMedida = '10 x 4 m'"
                                   " and dsObservacao is null and idUsuarioRegistra = 7")), 1);

    // A fresh window on the same branch proves that the list comes from what was saved. It shows
    // the name without the time prefix.
    TfrmAcervo f;
    f.idFilial = 41;
    f.nmFilial = QStringLiteral("FILIAL NORTE");
    f.EscolheImagem = [&] { return escolhido; };
    f.show();
    ASSERT_EQ(f.LSVAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(f.LSVAnexos->topLevelItem(0)->text(0), QStringLiteral("Fachada_Nova.jpg"));

    // 150 characters accepted, 151 refused before anything is sent.
    escolhido = arquivo(QString(132, QLatin1Char('a')) + QStringLiteral(".jpg"), "longo");
    f.btnIncluir->click();
    f.btnBuscarArquivo->click();
    f.cbbTipo->setCurrentIndex(f.cbbTipo->findData(2));
    f.btnGravar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Nome do Arquivo Superior a 150 caracteres"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgFilialAcervo")), 1);
    // One letter less gives 131 + 4 + 15 = 150. The refused save left the inclusion open with its
    // type chosen, so picking another file and saving again is enough.
    escolhido = arquivo(QString(131, QLatin1Char('a')) + QStringLiteral(".jpg"), "no limite");
    f.btnBuscarArquivo->click();
    f.btnGravar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgFilialAcervo where length(urlArquivo) = 150")), 1);

    // The replacement: new object, row rewritten, old object gone.
    escolhido = arquivo(QStringLiteral("fachada-2.png"), "png 2");
    // The list now holds two pictures, so the row is found by its name instead of assuming an
    // order.
    int linha = -1;
    for (int i = 0; i < f.LSVAnexos->topLevelItemCount(); ++i)
        if (f.LSVAnexos->topLevelItem(i)->text(0) == QStringLiteral("Fachada_Nova.jpg"))
            linha = i;
    ASSERT_GE(linha, 0);
    f.LSVAnexos->setCurrentItem(f.LSVAnexos->topLevelItem(linha));
    // The edit button asks for the image and saves in one step, with no click on btnGravar.
    f.btnEditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
    // The prefix depends on the clock, so the new row is found by the end of its name.
    const QString novo = ownerValue(QStringLiteral("select urlArquivo from tbgFilialAcervo where urlArquivo like '%fachada-2.png'")).toString();
    // Fatal on purpose: with an empty name the next check would look for "41/", which exists as a
    // folder and would pass.
    ASSERT_FALSE(novo.isEmpty());
    EXPECT_TRUE(noAcervo(QStringLiteral("41/") + novo));
    EXPECT_FALSE(noAcervo(QStringLiteral("41/") + url));

    // The viewer opens on the picture, in the acervo bucket under the branch's folder.
    QString visto;
    // If the viewer were never opened, visto would stay empty and the comparison after the click
    // would fail.
    f.MostraVisualizador = [&](TfrmVerArquivosNaNuvem *v) {
        EXPECT_FALSE(v->pnlFerramentas->isVisibleTo(v));
        v->show();
        visto = v->Pasta + v->lsvImagens->item(0)->data(Qt::UserRole).toString();
        EXPECT_EQ(v->ArquivoDaLinha(0)->Conteudo, QByteArray("png 2"));
    };
    for (int i = 0; i < f.LSVAnexos->topLevelItemCount(); ++i)
        if (f.LSVAnexos->topLevelItem(i)->text(0) == QStringLiteral("fachada-2.png"))
            f.LSVAnexos->setCurrentItem(f.LSVAnexos->topLevelItem(i));
    f.btnVisualizar->click();
    EXPECT_EQ(visto, QStringLiteral("41/") + novo);

    // Download, then the removal: row and object.
    f.EscolheDestino = [&](const QString &nome) { return tmp.filePath(QStringLiteral("baixado-") + nome); };
    f.btnBaixar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo baixado com sucesso!"));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("baixado-fachada-2.png"))));
    for (int i = 0; i < f.LSVAnexos->topLevelItemCount(); ++i)
        if (f.LSVAnexos->topLevelItem(i)->text(0) == QStringLiteral("fachada-2.png"))
            f.LSVAnexos->setCurrentItem(f.LSVAnexos->topLevelItem(i));
    f.btnExcluir->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Removido com Sucesso!"));
    EXPECT_FALSE(noAcervo(QStringLiteral("41/") + novo));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgFilialAcervo where urlArquivo = '%1'").arg(novo)), 0);
    // With the selection cleared, the same button must answer with a warning instead of removing
    // the remaining picture.
    f.LSVAnexos->clearSelection();
    f.btnExcluir->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Acervo que deseja Alterar"));
}

// Buttons by code; the server keeps to the caller's branches, and a refused replacement leaves the old
// picture with its row and no new object.
TEST_F(AcervoFilial, CodigosEEscopoDaFilial)
{
    // Leaves out 109000203, 109000204 and 109000206. The include button stays visible while delete
    // and edit are hidden.
    entra({109000201, 109000202, 109000205});
    {
        TfrmAcervo f;
        f.idFilial = 41;
        f.show();
        EXPECT_TRUE(f.btnIncluir->isVisibleTo(&f));
        EXPECT_FALSE(f.btnExcluir->isVisibleTo(&f));
        EXPECT_FALSE(f.btnEditar->isVisibleTo(&f));
    }
    // From here the class is called directly, bypassing the hidden buttons, so the refusals come
    // from below the window.
    acervo::TAcervo a(local->Armazenamento());
    const QString foto = arquivo(QStringLiteral("sala.jpg"), "sala");
    EXPECT_THROW(a.Inclui(42, 1, foto, QString(), QString(), QDateTime::currentDateTime()), std::exception) << "a branch out of scope";
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgFilialAcervo")), 0);
    QDir raiz(s_dir->path() + QStringLiteral("/s3/acervo/42"));
    // Either state is accepted: the branch folder was never created, or it exists with no files
    // left in it.
    EXPECT_TRUE(!raiz.exists() || raiz.entryList(QDir::Files).isEmpty()) << "the refused row took its upload back";

    // A fixed time makes the stored name predictable: 2026-12-01 08:00 gives the prefix
    // 20261201080000-.
    const int id = a.Inclui(41, 1, foto, QString(), QString(), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    const QString url = ownerValue(QStringLiteral("select urlArquivo from tbgFilialAcervo where idRegistro = %1").arg(id)).toString();
    const QString outra = arquivo(QStringLiteral("sala2.jpg"), "sala 2");
    EXPECT_THROW(a.Substitui(id, 41, url, outra, QDateTime(QDate(2026, 12, 2), QTime(8, 0))), std::exception) << "no alter code";
    EXPECT_TRUE(noAcervo(QStringLiteral("41/") + url));
    // The name the replacement would have had, from 2026-12-02 08:00 and sala2.jpg; its absence
    // shows that no new object was left behind.
    EXPECT_FALSE(noAcervo(QStringLiteral("41/20261202080000-sala2.jpg")));
    EXPECT_THROW(a.Remove(id, 41, url), std::exception);
    EXPECT_TRUE(noAcervo(QStringLiteral("41/") + url)) << "a refused removal keeps the object";
}
