// The documents registry (files in the bucket: a new one replaces the old on save, a cancel removes the new
// upload, the row goes before its object), the company procedures (the five checks in order, upload then
// insert, a refused insert takes the file back) and the document list (codes, upload then row, the web
// server's folder on removal) through their widgets, with the server's checks.
#include "tests/documents/FixtureDocumentos.h"
#include "tests/support/SegredosDeTeste.h"
#include "documents/files/ArquivosDocumentos.h"
#include "documents/files/Procedimentos.h"
#include "documents/files/frmCadDocumento.h"
#include "documents/files/frmCadProcedimentoEmpresa.h"
#include "documents/files/frmListaDocumentos.h"
#include "core/db/StoredProc.h"
#include "core/db/DbError.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DataEdt.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::FixtureDocumentos;

TEST(DocumentosRegras, NomesArmazenadosEProgresso)
{
    const QDateTime t(QDate(2026, 12, 14), QTime(8, 30, 15, 123));
    EXPECT_EQ(documentos::NomeArmazenado(t, QStringLiteral("/tmp/x/Relatório Mensal.pdf")),
              QStringLiteral("261214083015123-Relatorio_Mensal.pdf"));
    EXPECT_EQ(documentos::NomeExibido(QStringLiteral("261214083015123-Relatorio_Mensal.pdf")), QStringLiteral("Relatorio_Mensal.pdf"));
    EXPECT_EQ(documentos::NomeExibido(QStringLiteral("2612140830")), QString());
    EXPECT_EQ(documentos::NomeArmazenadoAcervo(t, QStringLiteral("fachada.jpg")), QStringLiteral("20261214083015-fachada.jpg"));
    EXPECT_EQ(documentos::NomeExibidoAcervo(QStringLiteral("20261214083015-fachada.jpg")), QStringLiteral("fachada.jpg"));

    EXPECT_EQ(documentos::TextoProgresso(10, 0), QStringLiteral("0.00 %"));
    EXPECT_EQ(documentos::ProgressoCentesimos(10, 0), 0);
    EXPECT_EQ(documentos::TextoProgresso(1, 4), QStringLiteral("25.000000 %"));
    EXPECT_EQ(documentos::ProgressoCentesimos(1, 3), 3333);
    bool ok = false;
    EXPECT_EQ(documentos::MensagemFinalFTP(3, 0, ok), QStringLiteral("Operação Concluída!"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(documentos::MensagemFinalFTP(3, 1, ok), QStringLiteral("Operação Concluída!\r\n\r\nAlguns arquivos não foram enviados."));
    EXPECT_TRUE(ok);
    EXPECT_EQ(documentos::MensagemFinalFTP(3, 3, ok), QStringLiteral("Erro! Os arquivos não foram enviados"));
    EXPECT_FALSE(ok);
}

TEST(DocumentosRegras, ChecagensDoProcedimentoNaOrdem)
{
    documentos::DadosProcedimento d{QStringLiteral("ABERTURA"), 1, 2, QStringLiteral("x.pdf"), QDate(2026, 1, 2)};
    QString msg;
    EXPECT_EQ(documentos::ValidaProcedimento(d, msg), documentos::CampoProcedimento::Nenhum);
    const struct {
        std::function<void(documentos::DadosProcedimento &)> muda;
        documentos::CampoProcedimento campo;
        const char *mensagem;
    } casos[] = {
        {[](auto &x) { x.nome = QStringLiteral("  "); x.idDepartamento = 0; }, documentos::CampoProcedimento::Nome, "Informe o Nome do Procedimento!"},
        {[](auto &x) { x.idDepartamento = 0; x.idResponsavel = 0; }, documentos::CampoProcedimento::Departamento, "Informe o Nome do Departamento!"},
        {[](auto &x) { x.idResponsavel = 0; x.arquivo.clear(); }, documentos::CampoProcedimento::Responsavel, "Informe o Nome do Responsável!"},
        {[](auto &x) { x.arquivo.clear(); x.revisao = QDate(); }, documentos::CampoProcedimento::Arquivo, "Escolha o Arquivo!"},
        {[](auto &x) { x.revisao = QDate(); }, documentos::CampoProcedimento::Data, "ATENÇÃO! A data do Procedimento é inválida!"},
    };
    for (const auto &c : casos) {
        auto e = d;
        c.muda(e);
        EXPECT_EQ(documentos::ValidaProcedimento(e, msg), c.campo);
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem));
    }
}

class CadastrosDocumentos : public FixtureDocumentos {
protected:
    void abre(TfrmCad_SP &f)
    {
        f.show();
    }
    // Searches the text and puts the grid on the row.
    void posiciona(TfrmCad_SP &f, const QString &busca, const QString &coluna, const QVariant &valor)
    {
        f.PGC->setCurrentIndex(0);
        f.EdtTextoLocaliza->setText(busca);
        f.BtnLocaliza->click();
        ASSERT_TRUE(f.QRY.locate(coluna, valor));
        f.dbg->setCurrentIndex(f.dbg->model()->index(f.QRY.recNo(), 0));
        f.dbg->syncCurrentRow();
    }
};

// "Relatório Mensal.pdf" goes under "arquivos-documentos/" with the 15-digit stamp; a second file while
// altering replaces it only when saved, a cancel removes the new upload, "Excluir" and the deletion take the
// row first and the object after; a refused upload and a transport failure have their own messages.
TEST_F(CadastrosDocumentos, ArquivoDoDocumentoTrocadoSoNaGravacao)
{
    entraComo(7, QStringLiteral("ana"), {109000280, 109000281, 109000282, 109000283});
    TfrmCadDocumento f;
    QString escolhido = arquivo(QStringLiteral("Relatório Mensal.pdf"), "%PDF-1.4 um");
    f.EscolheArquivo = [&] { return escolhido; };
    abre(f);
    f.tbtInclui->click();
    f.edtNome->setText(QStringLiteral("MODELO DE RELATÓRIO"));
    f.btnAnexar->click();
    ASSERT_EQ(f.lsvAnexos->topLevelItemCount(), 1) << msgs.last().toStdString();
    const QString primeiro = f.lsvAnexos->topLevelItem(0)->text(1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-Relatorio_Mensal\\.pdf$")).match(primeiro).hasMatch()) << primeiro.toStdString();
    EXPECT_EQ(f.lsvAnexos->topLevelItem(0)->text(0), QStringLiteral("Relatorio_Mensal.pdf"));
    EXPECT_TRUE(noBucket(QStringLiteral("arquivos-documentos/") + primeiro));
    f.tbtGrava->click();
    const int id = f.ChaveID;
    ASSERT_GT(id, 0) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select dsCaminho from tbgDocumento where idDocumento = %1").arg(id)).toString(), primeiro);

    // Attach twice, then cancel: the document keeps its file, the new uploads are gone.
    f.tbtAltera->click();
    escolhido = arquivo(QStringLiteral("b.pdf"), "b");
    f.btnAnexar->click();
    const QString segundo = f.lsvAnexos->topLevelItem(0)->text(1);
    escolhido = arquivo(QStringLiteral("c.pdf"), "c");
    f.btnAnexar->click();
    const QString terceiro = f.lsvAnexos->topLevelItem(0)->text(1);
    EXPECT_TRUE(noBucket(QStringLiteral("arquivos-documentos/") + segundo));
    EXPECT_TRUE(noBucket(QStringLiteral("arquivos-documentos/") + terceiro));
    f.tbtCancela->click();
    EXPECT_TRUE(noBucket(QStringLiteral("arquivos-documentos/") + primeiro));
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + segundo));
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + terceiro));
    EXPECT_EQ(ownerValue(QStringLiteral("select dsCaminho from tbgDocumento where idDocumento = %1").arg(id)).toString(), primeiro);

    // Attach twice and save: only the last stays.
    posiciona(f, QStringLiteral("RELAT"), QStringLiteral("idDocumento"), id);
    f.tbtAltera->click();
    escolhido = arquivo(QStringLiteral("d.pdf"), "d");
    f.btnAnexar->click();
    const QString quarto = f.lsvAnexos->topLevelItem(0)->text(1);
    escolhido = arquivo(QStringLiteral("e.pdf"), "e");
    f.btnAnexar->click();
    const QString quinto = f.lsvAnexos->topLevelItem(0)->text(1);
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select dsCaminho from tbgDocumento where idDocumento = %1").arg(id)).toString(), quinto);
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + primeiro));
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + quarto));
    EXPECT_TRUE(noBucket(QStringLiteral("arquivos-documentos/") + quinto));

    // A refused upload and a transport failure.
    posiciona(f, QStringLiteral("RELAT"), QStringLiteral("idDocumento"), id);
    f.tbtAltera->click();
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("OUTRA"));
    f.btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
    local->Ini->WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"),
                            QStringLiteral("http://127.0.0.1:%1").arg(testsupport::freePort()));
    f.btnAnexar->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()), QStringLiteral("S3RVER"));
    EXPECT_EQ(f.lsvAnexos->topLevelItem(0)->text(1), quinto);
    f.tbtCancela->click();

    // "Excluir" on the saved document: the row loses its file, then the object goes.
    posiciona(f, QStringLiteral("RELAT"), QStringLiteral("idDocumento"), id);
    f.PGC->setCurrentIndex(1);
    f.btnExcluir->click();
    EXPECT_TRUE(ownerValue(QStringLiteral("select dsCaminho from tbgDocumento where idDocumento = %1").arg(id)).isNull());
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + quinto));
    EXPECT_EQ(f.lsvAnexos->topLevelItemCount(), 0);

    // Deleting the document: the row, then its file.
    posiciona(f, QStringLiteral("RELAT"), QStringLiteral("idDocumento"), id);
    f.tbtAltera->click();
    escolhido = arquivo(QStringLiteral("f.pdf"), "f");
    f.btnAnexar->click();
    const QString sexto = f.lsvAnexos->topLevelItem(0)->text(1);
    f.tbtGrava->click();
    posiciona(f, QStringLiteral("RELAT"), QStringLiteral("idDocumento"), id);
    f.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgDocumento where idDocumento = %1").arg(id)), 0);
    EXPECT_FALSE(noBucket(QStringLiteral("arquivos-documentos/") + sexto));
}

// A document the list's delete code may not remove keeps its row and its file; the registry's own codes
// are checked by the server.
TEST_F(CadastrosDocumentos, CodigosDoCadastroNoServidor)
{
    entraComo(8, QStringLiteral("bia"), {109000280, 109000237});
    sql(QStringLiteral("insert into tbgDocumento (idDocumento, nmDocumento, dsCaminho, flQuorvane) overriding system value"
                       " values (501, 'FICHA', '261201080000000-ficha.pdf', false)"));
    const struct { const char *proc; QList<db::ArgProc> args; } casos[] = {
        {"SPItbgDocumento", {{QStringLiteral("nmDocumento"), QStringLiteral("X")}, {QStringLiteral("dsCaminho"), QVariant()}}},
        {"SPUtbgDocumento", {{QStringLiteral("idDocumento"), 501}, {QStringLiteral("nmDocumento"), QStringLiteral("X")}, {QStringLiteral("dsCaminho"), QVariant()}}},
        {"SPDtbgDocumento", {{QStringLiteral("idDocumento"), 501}}},
        {"SPItbgDocumento2", {{QStringLiteral("nmDocumento"), QStringLiteral("x.pdf")}, {QStringLiteral("dsCaminho"), QStringLiteral("1-x.pdf")}, {QStringLiteral("flQuorvane"), true}}},
    };
    for (const auto &c : casos) {
        db::StoredProc sp(QString::fromLatin1(c.proc));
        EXPECT_THROW(sp.executa(c.args), db::ProcedimentoRecusado) << c.proc;
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgDocumento")), 1);
}

// The five checks in their order, upload before insert; a refused insert takes the posted file back; an
// alteration leaves the file alone and a procedure whose responsible left opens with none chosen.
TEST_F(CadastrosDocumentos, ProcedimentosChecaEnviaEDesfaz)
{
    entraComo(7, QStringLiteral("ana"), {109000003});
    sql(QStringLiteral("insert into tbgDepartamento (idDepartamento, nmDepartamento) overriding system value values (71, 'QUALIDADE'), (72, 'TI');"
                       "insert into dbFolha.folCargo (idCargo, nmCargo) overriding system value values (71, 'ANALISTA');"
                       "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (71, 'CARLA'), (72, 'DIEGO');"
                       "insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio) values (71, 71, '2020-01-01'), (72, 71, '2020-01-01');"));
    TfrmCadProcedimentoEmpresa f;
    const QString pdf = arquivo(QStringLiteral("Abertura de Caixa.pdf"), "%PDF-1.4 caixa");
    f.EscolheArquivo = [&] { return pdf; };
    f.show();
    f.tbtInclui->click();
    EXPECT_TRUE(f.btnArquivo->isVisibleTo(&f));
    f.edtData->setText(QString());
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Procedimento!"));
    f.edtProcedimento->setText(QStringLiteral("ABERTURA DE CAIXA"));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Departamento!"));
    f.cbbDepartamento->setCurrentIndex(f.cbbDepartamento->findData(71));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Responsável!"));
    f.cbbResponsavel->setCurrentIndex(f.cbbResponsavel->findData(71));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o Arquivo!"));
    f.btnArquivo->click();
    EXPECT_TRUE(f.edtArquivo->text().endsWith(QStringLiteral("-Abertura_de_Caixa.pdf")));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! A data do Procedimento é inválida!"));
    EXPECT_TRUE(web.pedidos().isEmpty());

    // The department disappears before the save: the server refuses the row and the file goes back.
    f.edtData->setData(QDate(2026, 11, 30));
    sql(QStringLiteral("delete from tbgDepartamento where idDepartamento = 71"));
    f.tbtGrava->click();
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_TRUE(web.arquivos().isEmpty()) << "the posted file was taken back";
    EXPECT_EQ(web.pedidos().size(), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivosProcedimentos")), 0);

    f.cbbDepartamento->setCurrentIndex(f.cbbDepartamento->findData(72));
    // An upload the page refuses: nothing written.
    web.falhas(1);
    f.tbtGrava->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivosProcedimentos")), 0);
    f.tbtGrava->click();
    const QString nome = f.edtArquivo->text();
    EXPECT_TRUE(web.tem(documentos::PastaProcedimentosWeb(), nome));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivosProcedimentos where nmArquivo = '%1' and idDepartamento = 72"
                                   " and idFuncionarioResponsavel = 71 and dtRevisao = '2026-11-30'").arg(nome)), 1)
        << msgs.last().toStdString();
    const int id = f.ChaveID;

    // The responsible left: the procedure opens with none chosen and cannot be saved until one is.
    sql(QStringLiteral("update dbFolha.folCarreira set dtFim = current_date - 1 where idFuncionario = 71"));
    TfrmCadProcedimentoEmpresa g;
    g.show();
    posiciona(g, QStringLiteral("ABERTURA"), QStringLiteral("idProcedimento"), id);
    g.tbtAltera->click();
    EXPECT_FALSE(g.btnArquivo->isVisibleTo(&g));
    EXPECT_EQ(ui::CbbChaveEscolhida(g.cbbResponsavel), 0);
    g.chkDesativado->setChecked(true);
    g.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Responsável!"));
    g.cbbResponsavel->setCurrentIndex(g.cbbResponsavel->findData(72));
    const int pedidos = web.pedidos().size();
    g.tbtGrava->click();
    EXPECT_EQ(web.pedidos().size(), pedidos) << "an alteration posts nothing";
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgArquivosProcedimentos where idProcedimento = %1 and flDesativado"
                                   " and idFuncionarioResponsavel = 72 and nmArquivo = '%2'").arg(id).arg(nome)), 1);
}

// Only 109000236: "Incluir" on, "Remover" off, and the server refuses a direct insert without it; the file
// goes before its row, and a removal posts the folder with its leading "/" before the row goes.
TEST_F(CadastrosDocumentos, ListaDeDocumentos)
{
    entraComo(9, QStringLiteral("caio"), {109000236});
    sql(QStringLiteral("insert into tbgDocumento (idDocumento, nmDocumento, dsCaminho, flQuorvane) overriding system value"
                       " values (601, 'Tabela.pdf', '261201080000000-Tabela.pdf', true), (602, 'FICHA', null, false)"));
    web.guarda(QStringLiteral("/ArquivosAnexados/Anexos"), QStringLiteral("261201080000000-Tabela.pdf"), "%PDF tabela");
    {
        TfrmListaDocumentos f;
        f.show();
        ASSERT_EQ(f.lsvDocumentos->topLevelItemCount(), 1);
        EXPECT_TRUE(f.btnIncluir->isEnabled());
        EXPECT_FALSE(f.btnRemover->isEnabled());
    }
    entraComo(10, QStringLiteral("dora"), {109000237});
    db::StoredProc sp(QStringLiteral("SPItbgDocumento2"));
    EXPECT_THROW(sp.executa({{QStringLiteral("nmDocumento"), QStringLiteral("x.pdf")}, {QStringLiteral("dsCaminho"), QStringLiteral("1-x.pdf")},
                             {QStringLiteral("flQuorvane"), true}}),
                 db::ProcedimentoRecusado);

    entraComo(11, QStringLiteral("edu"), {109000236, 109000237});
    TfrmListaDocumentos f;
    const QString escolhido = arquivo(QStringLiteral("Calendário 2027.pdf"), "%PDF calendario");
    f.EscolheArquivo = [&] { return escolhido; };
    f.show();
    f.btnIncluir->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Item Salvo com Sucesso!"));
    ASSERT_EQ(f.lsvDocumentos->topLevelItemCount(), 2);
    QTreeWidgetItem *novo = f.lsvDocumentos->topLevelItem(0);
    EXPECT_EQ(novo->text(0), QStringLiteral("Calendário 2027.pdf"));
    EXPECT_TRUE(web.tem(documentos::PastaAnexosWeb(), novo->text(1)));

    // Download and view through the web server's folder.
    f.EscolhePasta = [&] { return tmp.path(); };
    novo->setSelected(true);
    f.btnDownload->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    QFile baixado(tmp.filePath(QStringLiteral("Calendário 2027.pdf")));
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    EXPECT_EQ(baixado.readAll(), QByteArray("%PDF calendario"));
    // A failed download (a folder that cannot be written) says what failed, with none of the program's own
    // names.
    f.EscolhePasta = [&] { return tmp.filePath(QStringLiteral("nao/existe")); };
    f.btnDownload->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro no download | Mensagem: "))) << msgs.last().toStdString();
    f.EscolhePasta = [&] { return tmp.path(); };
    QString visto;
    f.Visualiza = [&](const QString &endereco, const QString &) { visto = endereco; };
    f.btnVisualizar->click();
    EXPECT_TRUE(visto.startsWith(web.baseUrl() + QStringLiteral("/ArquivosAnexados/Anexos/"))) << visto.toStdString();

    // A removal the page refuses leaves the row; an accepted one names the folder with its "/".
    const QString guardado = novo->text(1);
    web.falhas(1);
    f.btnRemover->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: ")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgDocumento where flQuorvane")), 2);
    f.lsvDocumentos->topLevelItem(0)->setSelected(true);
    f.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Item Removido com Sucesso!"));
    EXPECT_FALSE(web.tem(documentos::PastaAnexosWeb(), guardado));
    EXPECT_EQ(testsupport::PaginaUploadTeste::campo(web.pedidos().last().body, "dsCaminho"), QByteArray("/ArquivosAnexados/Anexos"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgDocumento where flQuorvane")), 1);

    // Nothing selected.
    f.lsvDocumentos->clearSelection();
    f.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Arquivo que deseja remover!"));
}
