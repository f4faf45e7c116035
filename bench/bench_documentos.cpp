// The cloud file viewer over 30 scans of 2 to 5 MB (the time until the list is shown, and the memory it
// holds), and the attachments' audit and report over contracts with their files, each against a plain
// read of the rows it returns (the same rows stored in a table of their own, read from a cursor a batch at a
// time and counted, none held). Each part's peak memory is its own: the peak starts again before it from
// what the process holds then. Ten times the data: 1000000.
//   bench_documentos [contracts=100000]
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/BenchEnv.h"
#include "tests/support/Peers.h"
#include "documents/files/AuditoriaAnexos.h"
#include "documents/files/ModeloAuditoria.h"
#include "tests/support/BenchPdf.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "core/util/IniFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QRandomGenerator>
#include <cstdio>

namespace {

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

using testsupport::recomecaPico;

double picoMb() { return testsupport::peakKb() / 1024.0; }

// A noisy scan of about `mb` megabytes as JPEG.
QByteArray digitalizacao(double mb, quint32 semente)
{
    QRandomGenerator g(semente);
    const int lado = int(900 * std::sqrt(mb));
    QImage img(lado, int(lado * 1.4), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            linha[x] = g.generate() | 0xff000000u;
    }
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 60);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 100000);

    // ---- the viewer
    QTemporaryDir dir;
    auto s3 = testsupport::startS3(dir.path() + QStringLiteral("/s3"));
    if (!s3->started()) {
        std::printf("S3 peer missing: %s\n", qPrintable(s3->log()));
        return 1;
    }
    TIniFile &ini = *env.local.Ini;
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), QStringLiteral("http://127.0.0.1:%1").arg(s3->port()));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
    testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
    ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
    env.local.PastaTemporaria = dir.path() + QStringLiteral("/trabalho/");
    QElapsedTimer t;
    t.start();
    qint64 total = 0;
    net::TArmazenamento arm = env.local.Armazenamento();
    for (int i = 0; i < 30; ++i) {
        const QByteArray jpg = digitalizacao(2.0 + (i % 4), 1000 + i);
        total += jpg.size();
        const QString f = dir.filePath(QStringLiteral("scan.jpg"));
        QFile arq(f);
        arq.open(QIODevice::WriteOnly);
        arq.write(jpg);
        arq.close();
        arm.AWS_S3_EnviarArquivo(QStringLiteral("digitalizacoes"), f, QStringLiteral("77/scan%1.jpg").arg(i));
    }
    std::printf("data: 30 scans, %.1f MB in %.1f s\n", total / 1048576.0, segundos(t));
    const long antes = rssKb();
    t.restart();
    {
        TfrmVerArquivosNaNuvem v;
        v.BucketName = QStringLiteral("digitalizacoes");
        v.Pasta = QStringLiteral("77");
        for (int i = 0; i < 30; ++i)
            v.Adiciona(QStringLiteral("scan%1.jpg").arg(i));
        v.show();
        QApplication::processEvents();
        const double sLista = segundos(t);
        const long depois = rssKb();
        std::printf("viewer: 30 scans listed with thumbnails in %.2f s (%.0f ms a scan); memory held %.0f MB for %.0f MB of files\n",
                    sLista, sLista * 1000 / 30, (depois - antes) / 1024.0, total / 1048576.0);
        t.restart();
        v.lsvImagens->item(29)->setSelected(true);
        QApplication::processEvents();
        std::printf("viewer: a 5 MB scan shown in %.0f ms\n", segundos(t) * 1000);
    }

    // ---- the audit and the report
    t.restart();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "insert into cntStatus (idStatus, nmStatus) values (4, 'SUSPENSO') on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa) select 1000000 + g, 'TITULAR ' || g from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        " overriding system value select g, 100000 + g, 1000000 + g, 1 + g % 20, 1, 1, date '2020-01-01', 1 from generate_series(1, %1) g;"
        "insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo, flAuditar) overriding system value values (1, 'CONTRATO', true), (2, 'RG', false);"
        "insert into cntArquivoAnexoContrato (nmArquivo, idTipoArquivo, dsTamanho, idContrato, dtAnexado)"
        " select '261201080000000-arquivo' || g || '-' || n || '.pdf', 1 + n % 2, '10 KB', g, timestamp '2026-01-01' + n * interval '1 hour'"
        " from generate_series(1, %1) g, generate_series(1, 2) n where g % 5 <> 0;")
                       .arg(contratos));
    testsupport::entraComo(env.owner, 7, QStringLiteral("auditor"));
    env.owner.exec(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) select 7, g from generate_series(1, 20) g;"
                                  "analyze"));
    std::printf("data: %d contracts, their attachments in %.1f s\n", contratos, segundos(t));

    // The audit list: its first batch as the screen shows it, then every row read a batch at a time (as a list
    // scrolled to its end reads them), none held.
    auditoria::FiltroAuditoria fa;
    fa.idUsuario = 7;
    recomecaPico();
    t.restart();
    int primeiras = 0;
    {
        auditoria::ModeloAuditoria m;
        m.Abre(fa);
        primeiras = m.rowCount();
    }
    const double sPrimeiras = segundos(t);
    t.restart();
    int linhasAuditoria = 0;
    {
        auditoria::LeituraAuditoria leitura(fa);
        while (!leitura.fim())
            linhasAuditoria += leitura.proximas(2000).size();
    }
    const double sAuditoria = segundos(t);
    const double picoAuditoria = picoMb();

    auditoria::FiltroRelatorioAnexos fr;
    fr.idUsuario = 7;
    // The report's rows, every value of every row read once (as the raw read converts every value).
    recomecaPico();
    t.restart();
    int linhasRelatorio = 0;
    {
        const auto linhas = auditoria::AbreRelatorioAnexos(fr);
        const int colunas = linhas->fieldNames().size();
        qint64 soma = 0;
        for (; linhas->seek(linhasRelatorio); ++linhasRelatorio)
            for (int k = 0; k < colunas; ++k)
                soma += linhas->value(k).isNull() ? 0 : 1;
        (void)soma;
    }
    const double sRelatorio = segundos(t);
    const double picoRelatorio = picoMb();
    if (qEnvironmentVariableIsSet("QV_PLANO")) {
        const db::ConsultaMontada c = auditoria::ConsultaRelatorioAnexos(fr);
        testsupport::imprimePlano(db::mainConnection(), QStringLiteral("analyze, buffers"), c.sql(), c.valores(), true);
    }

    env.owner.exec(QStringLiteral(
        "create table bench_linhas as select C.idContrato, C.cdContrato, P.nmPessoa, F.nmFilial, A.idArquivoAnexoContrato,"
        " A.nmArquivo, A.dsTamanho, A.dtAnexado, A.idUsuarioAnexou, A.dtAuditado, A.idUsuarioAuditou, A.flAprovado, T.nmTipoArquivo"
        " from cntContrato C left join cntArquivoAnexoContrato A on A.idContrato = C.idContrato"
        " left join cntTipoArquivo T on T.idTipoArquivo = A.idTipoArquivo join tbgFilial F on F.idFilial = C.idFilial"
        " left join tbgPessoa P on P.idPessoa = C.idPessoa;"
        "grant select on bench_linhas to quorvane_usuarios; analyze bench_linhas"));
    // The plain read: the stored rows from a cursor, 2000 at a time, each batch's values converted and counted.
    recomecaPico();
    t.restart();
    int linhasCruas = 0;
    {
        db::Connection *c = db::mainConnection();
        c->begin();
        c->exec(QStringLiteral("declare bench_cru no scroll cursor for select * from bench_linhas"));
        db::Query cru(c);
        cru.setSQL(QStringLiteral("fetch forward 2000 from bench_cru"));
        for (;;) {
            cru.open();
            const int n = cru.recordCount();
            linhasCruas += n;
            cru.close();
            if (n < 2000)
                break;
        }
        c->commit();
    }
    const double sCru = segundos(t);
    const double picoCru = picoMb();
    std::printf("audit list: first %d rows shown in %.2f s; %d rows read in %.2f s, peak %.0f MB; report: %d rows in %.2f s, peak %.0f MB;"
                " raw read of %d rows: %.2f s, peak %.0f MB; ratios %.1f and %.1f\n",
                primeiras, sPrimeiras, linhasAuditoria, sAuditoria, picoAuditoria, linhasRelatorio, sRelatorio, picoRelatorio,
                linhasCruas, sCru, picoCru, sAuditoria / sCru, sRelatorio / sCru);
    return 0;
}
