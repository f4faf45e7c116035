// The audit of contract attachments (marks, one audit per attachment on the server, also from another
// window, visible branches only), the attachments report's rows and template, the attachment types, the
// acervo print, and the QJX protocols with their history.
#include "tests/documents/FixtureDocumentos.h"
#include "documents/archive/frmCadHistorico.h"
#include "documents/archive/frmCadProtocoloQJX.h"
#include "documents/files/Acervo.h"
#include "documents/files/AuditoriaAnexos.h"
#include "core/db/CursorMantido.h"
#include "documents/files/ImpressaoAcervo.h"
#include "documents/files/ModeloAuditoria.h"
#include "documents/files/frmAuditaAnexosDoContrato.h"
#include "documents/files/frmCadTipoArquivo.h"
#include "documents/files/frmImpAcervoFilial.h"
#include "documents/files/frmImpAnexosDosContratos.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const char *const kContratos = R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE');
insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (10, 'FILIAL A', 1), (11, 'FILIAL B', 1);
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (4, 'SUSPENSO'), (2, 'CANCELADO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (801, 'MARIA'), (802, 'JOSE'), (803, 'RITA'), (804, 'LUIS'), (805, 'SEM STATUS');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (901, '1001', 801, 10, 1, 1, '2020-01-01', 1), (902, '1002', 802, 10, 4, 1, '2020-01-01', 1),
    (903, '1003', 803, 10, 2, 1, '2020-01-01', 1), (904, '1004', 804, 11, 1, 1, '2020-01-01', 1),
    (905, '1005', 805, 10, null, 1, '2020-01-01', 1);
insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo, flAuditar) overriding system value values (31, 'CONTRATO ASSINADO', true), (32, 'RG', false);
insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado)
    values ('261201080000000-assinado.pdf', 31, '10 KB', 902, '2026-12-01 08:00'),
           ('261201080000001-rg.jpg', 32, '5 KB', 902, '2026-12-01 09:00'),
           ('261201080000002-outro.pdf', 31, '5 KB', 904, '2026-12-01 09:00');
)";

} // namespace

class AuditoriaEQJX : public testsupport::FixtureDocumentos {
protected:
    void contratos(int usuario)
    {
        sql(QString::fromUtf8(kContratos));
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 10)").arg(usuario));
    }
};

// A contract without files is one row marked 1; a contract with files has one row per file; statuses
// other than 1 and 4 and invisible branches are never listed; a checked type leaves contracts without files out.
TEST_F(AuditoriaEQJX, LinhasEMarcasDaAuditoria)
{
    entraComo(7, QStringLiteral("ana"), {109000242});
    contratos(7);
    auditoria::FiltroAuditoria f;
    f.idUsuario = 7;
    const auto linhas = auditoria::LinhasDaAuditoria(f);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].cdContrato, QStringLiteral("1001"));
    EXPECT_EQ(linhas[0].anexo.nmTipoArquivo, QStringLiteral("-- Sem Anexo --"));
    EXPECT_EQ(auditoria::MarcaDoAnexo(linhas[0].anexo), 1);
    EXPECT_EQ(auditoria::MarcaDoAnexo(linhas[1].anexo), 2);
    f.tipos = {32};
    ASSERT_EQ(auditoria::LinhasDaAuditoria(f).size(), 1);
    f.tipos.clear();
    f.cdContrato = QStringLiteral("1002' or '1'='1");
    EXPECT_TRUE(auditoria::LinhasDaAuditoria(f).isEmpty()) << "a typed number is a value, compared as text";
    f.cdContrato = QStringLiteral(" 1002 ");
    EXPECT_EQ(auditoria::LinhasDaAuditoria(f).size(), 2);
}

// The list's order is the server's "order by cdContrato, dtAnexado, idArquivoAnexoContrato": contract
// numbers as numbers, several contracts under one number with their files interleaved by time, times
// apart by microseconds, files of the same time by their ids, a contract without files after the files
// of its number.
TEST_F(AuditoriaEQJX, OrdemDaAuditoria)
{
    entraComo(7, QStringLiteral("ana"), {109000242});
    contratos(7);
    sql(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (806, 'ANA'), (807, 'BIA'), (808, 'CAIO');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        "    overriding system value values (906, 1002, 806, 10, 1, 1, '2020-01-01', 1), (907, 1002, 807, 10, 4, 1, '2020-01-01', 1),"
        "    (908, 999, 808, 10, 1, 1, '2020-01-01', 1);"
        "insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado)"
        "    values ('261201083000002-b.pdf', 31, '1 KB', 906, '2026-12-01 08:30:00.000002'),"
        "           ('261201083000001-a.pdf', 31, '1 KB', 906, '2026-12-01 08:30:00.000001'),"
        "           ('261201090000000-c.pdf', 32, '1 KB', 906, '2026-12-01 09:00'),"
        "           ('261201083000001-d.pdf', 32, '1 KB', 908, '2026-12-01 08:30:00.0005');"));
    const QString esperado = ownerValue(QStringLiteral(
        "select string_agg(C.idContrato || ':' || coalesce(A.idArquivoAnexoContrato, 0), ','"
        "                  order by C.cdContrato, A.dtAnexado, A.idArquivoAnexoContrato)"
        "  from cntContrato C left join cntArquivoAnexoContrato A on A.idContrato = C.idContrato"
        " where C.idFilial = 10 and C.idStatus in (1, 4)")).toString();
    auditoria::FiltroAuditoria f;
    f.idUsuario = 7;
    QStringList listados;
    QDateTime anexadoD;
    for (const auto &l : auditoria::LinhasDaAuditoria(f)) {
        listados << QStringLiteral("%1:%2").arg(l.anexo.idContrato).arg(l.anexo.idArquivoAnexoContrato);
        if (l.anexo.nmArquivo.endsWith(QStringLiteral("-d.pdf")))
            anexadoD = l.anexo.dtAnexado;
    }
    EXPECT_EQ(listados.join(QLatin1Char(',')), esperado);
    EXPECT_EQ(listados.size(), 8);
    EXPECT_TRUE(listados.first().startsWith(QStringLiteral("908:"))) << "999 before 1001, as numbers";
    EXPECT_EQ(listados.last(), QStringLiteral("907:0"));
    EXPECT_EQ(anexadoD, QDateTime(QDate(2026, 12, 1), QTime(8, 30, 0, 0)));
    // A row at a time, each batch starting after the one before: between the files of one contract a
    // microsecond apart, between two contracts under one number, after a contract without files.
    auditoria::LeituraAuditoria umaAUma(f);
    QStringList lidos;
    for (int i = 0; i < 20 && !umaAUma.fim(); ++i)
        for (const auto &l : umaAUma.proximas(1))
            lidos << QStringLiteral("%1:%2").arg(l.anexo.idContrato).arg(l.anexo.idArquivoAnexoContrato);
    EXPECT_EQ(lidos.join(QLatin1Char(',')), esperado);
    EXPECT_TRUE(umaAUma.fim());
}

// "Auditar" on the screen: approved or rejected by the second question; a second audit is refused, also
// from another window; the server keeps to the visible branches.
TEST_F(AuditoriaEQJX, AuditaUmaVez)
{
    entraComo(7, QStringLiteral("ana"), {109000242});
    contratos(7);
    TfrmAuditaAnexosDoContrato f, outra;
    f.show();
    outra.show();
    f.btnVisualizarClick();
    outra.btnVisualizarClick();
    ASSERT_EQ(f.Modelo->rowCount(), 3);
    const auto escolhe = [](TfrmAuditaAnexosDoContrato &t, int linha) { t.lsvDocumentos->setCurrentIndex(t.Modelo->index(linha, 0)); };
    escolhe(f, 0);
    f.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não há arquivo anexado para ser auditado."));
    escolhe(f, 1);
    msgs.answers = {mrYes, mrNo};
    f.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    EXPECT_EQ(f.Modelo->index(1, 0).data(auditoria::ModeloAuditoria::papelMarca).toInt(), 4);
    EXPECT_FALSE(f.Modelo->index(1, TfrmAuditaAnexosDoContrato::colDtAuditado).data().toString().trimmed().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntArquivoAnexoContrato where idUsuarioAuditou = 7 and not flAprovado"
                                   " and dtAuditado is not null")), 1);
    f.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Este arquivo já foi auditado."));
    escolhe(outra, 1);
    msgs.answers = {mrYes, mrYes};
    outra.btnAuditar->click();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("Este arquivo já foi auditado."))) << msgs.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntArquivoAnexoContrato where flAprovado")), 0);

    const int invisivel = ownerValue(QStringLiteral("select idArquivoAnexoContrato from cntArquivoAnexoContrato where idContrato = 904")).toInt();
    EXPECT_THROW(auditoria::Audita(invisivel, true), db::ProcedimentoRecusado);

    // "Ver Arquivos Digitais": every file of the row's contract, in the general bucket's folder.
    QStringList nomes;
    f.MostraVisualizador = [&](TfrmVerArquivosNaNuvem *v) {
        EXPECT_EQ(v->Pasta, QStringLiteral("contrato-anexos/"));
        for (const auto &e : v->ListaDeArquivos)
            nomes << e.second->nmArquivo;
        delete v;
    };
    f.btnVerArquivos->click();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("assinado.pdf"), QStringLiteral("rg.jpg")}));
}

// The report lists only visible branches; "*NÃO DEFINIDO*" is status 0; a checked type leaves contracts
// without files out; its template reads the rows.
TEST_F(AuditoriaEQJX, RelatorioDeAnexos)
{
    entraComo(7, QStringLiteral("ana"), {105380000});
    contratos(7);
    auditoria::FiltroRelatorioAnexos f;
    f.idUsuario = 7;
    // The value of a column in every row, in the report's order.
    const auto coluna = [](report::RowSource &linhas, const char *nome) {
        QVariantList valores;
        const int k = linhas.fieldIndex(QString::fromLatin1(nome));
        for (int r = 0; linhas.seek(r); ++r)
            valores << linhas.value(k);
        return valores;
    };
    auto linhas = auditoria::AbreRelatorioAnexos(f);
    EXPECT_EQ(linhas->fieldNames().join(QLatin1Char(',')),
              QStringLiteral("idcontrato,cdcontrato,nmpessoa,idfilial,nmfilial,idfilialadministrativa,nmfilialadministrativa,"
                             "idregional,nmregional,nmtipoarquivo,idarquivoanexocontrato,nmarquivooriginal,nmarquivo,"
                             "dstamanho,dtanexado,idusuarioanexou,nmusuarioanexou,dtauditado,idusuarioauditou,"
                             "nmusuarioauditou,flaprovado"));
    EXPECT_EQ(coluna(*linhas, "cdContrato"), (QVariantList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1002"),
                                                           QStringLiteral("1003"), QStringLiteral("1005")}));
    EXPECT_EQ(coluna(*linhas, "dtAnexado").value(1), QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 0))));
    EXPECT_EQ(coluna(*linhas, "idArquivoAnexoContrato").value(0).typeId(), QMetaType::Int) << "a null keeps its column's type";
    EXPECT_TRUE(coluna(*linhas, "idArquivoAnexoContrato").value(0).isNull());
    f.status = {0};
    EXPECT_EQ(coluna(*auditoria::AbreRelatorioAnexos(f), "cdContrato"), QVariantList{QStringLiteral("1005")});
    f.status.clear();
    f.tipos = {31};
    EXPECT_EQ(coluna(*auditoria::AbreRelatorioAnexos(f), "nmArquivo"), QVariantList{QStringLiteral("assinado.pdf")});
    f.tipos.clear();

    report::Report r;
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("ListaDeAnexosDosContratos"), r)) << r.errorString().toStdString();
    r.setDataset(QStringLiteral("Relatorio"), linhas.get());
    r.prepare();
    EXPECT_GE(r.preparedPages().size(), 1u);

    // The branches come in their order (regional, administrative branch, name) before the contract numbers:
    // FILIAL B's 1004 after FILIAL A's 1005.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (7, 11)"));
    EXPECT_EQ(coluna(*auditoria::AbreRelatorioAnexos(f), "cdContrato"),
              (QVariantList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1002"), QStringLiteral("1003"),
                            QStringLiteral("1005"), QStringLiteral("1004")}));
    sql(QStringLiteral("delete from segVisibilidadeFilial where idUsuario = 7 and idFilial = 11"));

    TfrmImpAnexosDosContratos tela;
    tela.show();
    EXPECT_EQ(tela.clbFilial->count(), 1);
    EXPECT_EQ(tela.clbStatus->item(0)->text(), QStringLiteral("*NÃO DEFINIDO*"));
}

// Many contracts: 4300 in branch 10, numbered downwards from the ids, each with one file, and a file more for
// every tenth; the server's order of the list and of the report as the expected text.
class AuditoriaEmLotes : public AuditoriaEQJX {
protected:
    void SetUp() override
    {
        AuditoriaEQJX::SetUp();
        entraComo(7, QStringLiteral("ana"), {109000242, 105380000});
        contratos(7);
        sql(QStringLiteral(
            "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value select 10000 + g, 'TITULAR ' || g from generate_series(1, 4300) g;"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
            "    overriding system value select 10000 + g, 900000 - g, 10000 + g, 10, 1, 1, '2020-01-01', 1 from generate_series(1, 4300) g;"
            "insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado)"
            "    select '261201080000000-x' || g || '-' || n || '.pdf', 31, '1 KB', 10000 + g, timestamp '2026-01-01' - n * interval '1 minute'"
            "    from generate_series(1, 4300) g, generate_series(1, 2) n where n = 1 or g % 10 = 0"));
    }
    // Contract and attachment of every row of branch 10 (of the active and suspended contracts alone, as the
    // audit lists them), by contract number, attachment time and attachment.
    QString esperado(bool soAtivos)
    {
        return ownerValue(QStringLiteral("select string_agg(C.idContrato || ':' || coalesce(A.idArquivoAnexoContrato, 0), ','"
                                         "                  order by C.cdContrato, A.dtAnexado, A.idArquivoAnexoContrato)"
                                         "  from cntContrato C left join cntArquivoAnexoContrato A on A.idContrato = C.idContrato"
                                         " where C.idFilial = 10") +
                          (soAtivos ? QStringLiteral(" and C.idStatus in (1, 4)") : QString())).toString();
    }
};

// The screen's list holds its first batch and reads the next as it is scrolled, in the server's order; an audit
// recorded between two batches (its own transaction) leaves the reading where it was.
TEST_F(AuditoriaEmLotes, ListaLidaAoRolar)
{
    TfrmAuditaAnexosDoContrato f;
    f.show();
    f.btnVisualizarClick();
    auditoria::ModeloAuditoria &m = *f.Modelo;
    // the first batch, and those the view asked for to fill itself
    ASSERT_GE(m.rowCount(), auditoria::ModeloAuditoria::kLote);
    ASSERT_LT(m.rowCount(), 4000);
    ASSERT_TRUE(m.canFetchMore(QModelIndex()));
    f.lsvDocumentos->setCurrentIndex(m.index(1, 0));
    msgs.answers = {mrYes, mrYes};
    f.btnAuditar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação concluída!"));
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
    QStringList listados;
    for (int r = 0; r < m.rowCount(); ++r)
        listados << QStringLiteral("%1:%2").arg(m.Linha(r).anexo.idContrato).arg(m.Linha(r).anexo.idArquivoAnexoContrato);
    EXPECT_EQ(listados.join(QLatin1Char(',')), esperado(true));
    EXPECT_EQ(m.index(1, 0).data(auditoria::ModeloAuditoria::papelMarca).toInt(), 3);
    f.btnVisualizarClick();
    EXPECT_LT(m.rowCount(), 4000) << "a new search starts from its first batch";
}

// The report's rows over several batches in its order; a row read again after the rows after it (as a group's
// footer does) and one far back read the same values.
TEST_F(AuditoriaEmLotes, RelatorioEmLotes)
{
    auditoria::FiltroRelatorioAnexos f;
    f.idUsuario = 7;
    auto linhas = auditoria::AbreRelatorioAnexos(f);
    const int kC = linhas->fieldIndex(QStringLiteral("idContrato")), kA = linhas->fieldIndex(QStringLiteral("idArquivoAnexoContrato"));
    QStringList lidos;
    for (int r = 0; linhas->seek(r); ++r)
        lidos << QStringLiteral("%1:%2").arg(linhas->value(kC).toInt()).arg(linhas->value(kA).toInt());
    EXPECT_EQ(lidos.join(QLatin1Char(',')), esperado(false));
    ASSERT_GT(lidos.size(), 4000);
    for (const int r : {1999, 2001, 2000, 3, int(lidos.size()) - 1}) {
        ASSERT_TRUE(linhas->seek(r)) << r;
        EXPECT_EQ(QStringLiteral("%1:%2").arg(linhas->value(kC).toInt()).arg(linhas->value(kA).toInt()), lidos[r]) << r;
    }
    EXPECT_FALSE(linhas->seek(lidos.size()));
}

// A cursor lost with the transaction it was declared in is declared again and goes on from where it was.
TEST_F(AuditoriaEmLotes, CursorPerdidoComATransacao)
{
    db::Connection *c = db::mainConnection();
    c->begin();
    db::CursorMantido cursor(QStringLiteral("select g from generate_series(1, :n) g order by g"), {{QStringLiteral("n"), 5}}, QStringLiteral("qv_teste"));
    const db::ResultadoBruto primeiras = cursor.proximas(2);
    c->rollback();
    const db::ResultadoBruto resto = cursor.proximas(10);
    ASSERT_EQ(primeiras.linhas(), 2);
    ASSERT_EQ(resto.linhas(), 3);
    EXPECT_EQ(QByteArray(resto.valor(0, 0)), QByteArray("3"));
    EXPECT_TRUE(cursor.fim());
}

// A type saved with the box ticked shows "Sim".
TEST_F(AuditoriaEQJX, TipoDeArquivoAuditado)
{
    entraComo(7, QStringLiteral("ana"), {106315105});
    TfrmCadTipoArquivo f;
    f.show();
    f.tbtInclui->click();
    f.edtTipo->setText(QStringLiteral("COMPROVANTE"));
    f.chkAuditar->setChecked(true);
    f.tbtGrava->click();
    ASSERT_GT(f.ChaveID, 0) << msgs.last().toStdString();
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("flAuditar_txt")).asString(), QStringLiteral("Sim"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntTipoArquivo where nmTipoArquivo = 'COMPROVANTE' and flAuditar")), 1);
}

// The print: active pictures of the visible branches only, a missing object left out, the folder of the
// print removed after the preview.
TEST_F(AuditoriaEQJX, ImpressaoDoAcervo)
{
    entraComo(7, QStringLiteral("ana"), {109000207});
    local->Ini->WriteString(QStringLiteral("Armazenamento"), QStringLiteral("BucketAcervo"), QStringLiteral("acervo"));
    sql(QStringLiteral("insert into tbgFilial (idFilial, nmFilial) overriding system value values (41, 'NORTE'), (42, 'SUL');"
                       "insert into segVisibilidadeFilial (idUsuario, idFilial) values (7, 41);"
                       "insert into tbgTipoAcervo (idTipoAcervo, nmTipoAcervo) overriding system value values (1, 'FACHADA');"
                       "insert into tbgFilialAcervo (idFilial, idTipoAcervo, urlArquivo, dsMedida, flAtivo) values"
                       " (41, 1, '20261201080000-a.png', '1 m', true), (41, 1, '20261201080000-sumiu.png', null, true),"
                       " (41, 1, '20261201080000-inativa.png', null, false), (42, 1, '20261201080000-sul.png', null, true)"));
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = tmp.filePath(QStringLiteral("a.png"));
    img.save(png);
    for (const char *k : {"41/20261201080000-a.png", "41/20261201080000-inativa.png", "42/20261201080000-sul.png"})
        ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("acervo"), png, QString::fromLatin1(k)));
    acervo::TAcervo a(local->Armazenamento());
    acervo::FiltroImpressaoAcervo f;
    f.idUsuario = 7;
    QStringList faltando;
    const auto fotos = acervo::BaixaFotos(a, f, tmp.path(), faltando);
    ASSERT_EQ(fotos.size(), 1);
    EXPECT_EQ(fotos[0].dsMedida, QStringLiteral("1 m"));
    EXPECT_TRUE(QFileInfo::exists(fotos[0].URL));
    EXPECT_EQ(faltando, QStringList{QStringLiteral("41/20261201080000-sumiu.png")});

    int paginas = 0;
    QStringList naPasta;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        r.prepare();
        paginas = int(r.preparedPages().size());
        naPasta = QDir(local->PastaTemporaria + QStringLiteral("ArquivosAmazonS3")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    };
    TfrmImpAcervoFilial tela;
    tela.show();
    tela.btnVisualizar->click();
    TfrmImpContratoPai::Visualizador() = nullptr;
    EXPECT_GE(paginas, 1);
    EXPECT_EQ(naPasta.size(), 1);
    EXPECT_TRUE(QDir(local->PastaTemporaria + QStringLiteral("ArquivosAmazonS3")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "the print's pictures are removed after the preview";
}

class ProtocolosQJX : public testsupport::FixtureDocumentos {
protected:
    void SetUp() override
    {
        FixtureDocumentos::SetUp();
        entraComo(7, QStringLiteral("ana"), {109000284, 109000285, 109000286, 109000289, 109000288});
        sql(QStringLiteral("insert into qjxUsuario (idUsuario, idUsuarioTessar, nmLogin) overriding system value values (70, 7, 'ana.qjx');"
                           "insert into qjxStatus (idStatus, nmStatus) overriding system value values (3, 'ABERTO'), (7, 'CONCLUÍDO'), (9, 'ANDAMENTO');"
                           "insert into qjxEvento (idEvento, nmEvento) overriding system value values (1, 'ANÁLISE');"
                           "insert into qjxDestino (idDestino, nmDestino) overriding system value values (1, 'TI');"
                           "insert into qjxTipoProtocolo (idTipoProtocolo, nmTipoProtocolo) overriding system value values (4, 'SUPORTE');"));
    }
};

// A new protocol gets the server's number and date, the session's QJX user as requester; status 7 is
// selected wherever it sorts; the history shows the 100 oldest entries; the dialog's checks.
TEST_F(ProtocolosQJX, ProtocoloEHistorico)
{
    TfrmCadProtocoloQJX f;
    f.show();
    f.tbtInclui->click();
    EXPECT_FALSE(f.edtNumero->isEnabled());
    EXPECT_FALSE(f.edtData->isEnabled());
    EXPECT_EQ(f.edtData->Data(), QDate::currentDate());
    // Neither an empty protocol nor one without a type is saved.
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Assunto do protocolo!"));
    f.edtAssunto->setText(QStringLiteral("IMPRESSORA PARADA"));
    f.cbbStatus->setCurrentIndex(f.cbbStatus->findData(7));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Tipo do protocolo!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from qjxProtocolo")), 0);
    f.cbbTipoProtocolo->setCurrentIndex(f.cbbTipoProtocolo->findData(4));
    f.tbtGrava->click();
    const int id = f.ChaveID;
    ASSERT_GT(id, 0) << msgs.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from qjxProtocolo where idProtocolo = %1 and nnProtocolo = 1"
                                   " and idUsuarioSolicitante = 70 and idStatus = 7 and idTipoProtocolo = 4"
                                   " and idDestino is null").arg(id)), 1);

    sql(QStringLiteral("insert into qjxHistorico (dtHistorico, dsHistorico, idProtocolo, idEvento, idUsuario)"
                       " select timestamp '2026-01-01' + n * interval '1 hour', 'E' || n, %1, 1, 70 from generate_series(1, 120) n").arg(id));
    TfrmCadProtocoloQJX g;
    g.show();
    g.EdtTextoLocaliza->setText(QStringLiteral("1"));
    g.BtnLocaliza->click();
    ASSERT_EQ(g.QRY.recordCount(), 1);
    g.dbg->setCurrentIndex(g.dbg->model()->index(0, 0));
    g.dbg->syncCurrentRow();
    g.PGC->setCurrentIndex(1);
    EXPECT_EQ(ui::CbbChaveEscolhida(g.cbbStatus), 7);
    EXPECT_EQ(g.cbbStatus->currentText(), QStringLiteral("CONCLUÍDO"));
    ASSERT_EQ(g.lsvHistorico->topLevelItemCount(), 100);
    EXPECT_EQ(g.lsvHistorico->topLevelItem(0)->text(0), QStringLiteral("E1"));
    EXPECT_EQ(g.lsvHistorico->topLevelItem(99)->text(0), QStringLiteral("E100"));

    g.MostraHistorico = [&](TfrmCadHistorico *d) {
        d->btnOk->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("O campo Descrição Não Pode ser vazio!"));
        d->mmoDescricao->setPlainText(QStringLiteral("Técnico acionado."));
        d->btnOk->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Você deve escolher um Evento!"));
        d->cbbEvento->setCurrentIndex(d->cbbEvento->findData(1));
        d->btnOk->click();
        return d->result();
    };
    g.btnIncluirHistorico->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from qjxHistorico where dsHistorico = 'Técnico acionado.' and idUsuario = 70")), 1);
}

// Any client: the server refuses a protocol without a subject or a type as the screen does.
TEST_F(ProtocolosQJX, ServidorRecusaProtocoloSemAssuntoOuTipo)
{
    const struct { const char *assunto; int tipo; const char *mensagem; } casos[] = {
        {"", 4, "Informe o Assunto do protocolo!"}, {"   ", 4, "Informe o Assunto do protocolo!"}, {"X", 0, "Selecione o Tipo do protocolo!"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        db::StoredProc sp(QStringLiteral("SPIqjxProtocolo"));
        try {
            sp.executa({{QStringLiteral("idProtocolo"), QVariant(), db::ParamDir::Out}, {QStringLiteral("nnProtocolo"), QVariant()},
                        {QStringLiteral("dtProtocolo"), QDateTime::currentDateTime()}, {QStringLiteral("dsAssunto"), QString::fromUtf8(c.assunto)},
                        {QStringLiteral("dsProtocolo"), QStringLiteral("Y")}, {QStringLiteral("dtPrevisto"), QVariant()},
                        {QStringLiteral("idTipoProtocolo"), c.tipo}, {QStringLiteral("idUsuarioSolicitante"), QVariant()},
                        {QStringLiteral("idDestino"), 0}, {QStringLiteral("idStatus"), 0}});
            ADD_FAILURE() << "written";
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from qjxProtocolo")), 0);
}

// No QJX user: the server refuses its writes with the screen's message.
TEST_F(ProtocolosQJX, SemUsuarioQJX)
{
    entraComo(8, QStringLiteral("bia"), {109000284, 109000285, 109000288});
    db::StoredProc sp(QStringLiteral("SPIqjxProtocolo"));
    try {
        sp.executa({{QStringLiteral("idProtocolo"), QVariant(), db::ParamDir::Out}, {QStringLiteral("nnProtocolo"), QVariant()},
                    {QStringLiteral("dtProtocolo"), QDateTime::currentDateTime()}, {QStringLiteral("dsAssunto"), QStringLiteral("X")},
                    {QStringLiteral("dsProtocolo"), QStringLiteral("Y")}, {QStringLiteral("dtPrevisto"), QVariant()},
                    {QStringLiteral("idTipoProtocolo"), 0}, {QStringLiteral("idUsuarioSolicitante"), QVariant()},
                    {QStringLiteral("idDestino"), 0}, {QStringLiteral("idStatus"), 0}});
        ADD_FAILURE() << "written without a QJX user";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Usuário Sem Permissão para Acessar esta tela."))) << e.message().toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from qjxProtocolo")), 0);
}
