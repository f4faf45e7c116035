// Contract printing: one contract with 5 service templates and 16 dependants printed to PDF (report
// templates, PDF/A), and a Word contract of 10 pages with 60 variables and a block of 20 dependants filled
// and converted by LibreOffice.
//   bench_impressao_contrato [runs=5] [word contracts=6]
// Prints the seconds of each document and documents per minute. Word contracts: the first (which pays
// LibreOffice's start) apart from the following ones, beside the bare conversion of the same document by
// one LibreOffice run of its own on a ready profile (what every Word contract paid before, at best) and by
// the kept LibreOffice.
#include "tests/support/BenchEnv.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/Docx.h"
#include "contracts/impressao/ImpressaoContrato.h"
#include "core/Local.h"
#include "core/office/ConversorPdf.h"
#include "core/ui/Avisos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

namespace {

void executa(testsupport::BenchEnv &env, const QString &sql)
{
    env.owner.exec(sql);
}

double mede(int vezes, const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i)
        fn();
    return t.elapsed() / 1000.0 / vezes;
}

struct Serie {
    double mediana = 0;
    double p95 = 0;
    double media = 0;
};

Serie resume(std::vector<double> v)
{
    Serie s;
    if (v.empty())
        return s;
    for (const double x : v)
        s.media += x / v.size();
    std::sort(v.begin(), v.end());
    s.mediana = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, static_cast<size_t>(v.size() * 0.95))];
    return s;
}

// One LibreOffice run converting the document, on a profile that already exists.
void convertePorExecucao(const QString &docx, const QString &perfil, const QString &saida)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                                         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded),
                                         QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), saida, docx});
    p.waitForFinished(600000);
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int vezes = env.arg(1, 5);
    executa(env, testsupport::sqlContratoDeTeste());
    for (int i = 1; i <= 16; ++i)
        executa(env, testsupport::sqlDependenteDeTeste(7100 + i, QStringLiteral("DEPENDENTE %1").arg(i), i, i == 1 ? 3 : 5,
                                                       QStringLiteral("1990-01-01"), i == 1));
    // Five services with a template each.
    executa(env, QStringLiteral(
        "update cntServico set idArquivoImpressao = 2 where idServico = 803;"
        "insert into cntArquivoImpressao (idArquivoImpressao, nmArquivoImpressao) overriding system value values"
        " (4, 'ContratoMinuta'), (5, 'TermoAditivoPlanoIndividual');"
        "insert into cntServico (idServico, dsServico, vlServico, flQuorvane, idArquivoImpressao) overriding system value values"
        " (804, 'SERVIÇO QUATRO', 5, true, 4), (805, 'SERVIÇO CINCO', 7, true, 5);"
        "insert into cntServicoContrato (idContrato, idServico) values (9001, 804), (9001, 805);"));
    testsupport::entraComo(env.owner, 990, QStringLiteral("bench"), {105020000});

    auto imprime = [](bool word) {
        TImpressaoContrato imp(*Local, TAvisos::Programa());
        imp.idContrato = 9001;
        imp.cdContratoBusca = QStringLiteral("123456");
        imp.visualizar = [](TImpressaoContrato &i) {
            i.GeraPdfDoDocumento(i.PastaDoTrabalho() + QStringLiteral("/Contrato.pdf"), true);
        };
        if (word)
            imp.ImprimeContratoNovo_WORD();
        else
            imp.ImprimeContratoNovo();
    };
    const double relatorio = mede(vezes, [&] { imprime(false); });
    std::printf("contrato com 5 modelos e 16 dependentes em PDF/A: %.2f s por contrato, %.1f contratos/min\n", relatorio,
                60.0 / relatorio);

    // A Word document of 10 pages: 60 variables of the contract spread over it and the dependants' block.
    QStringList paragrafos;
    QStringList valores;
    for (int v = 1; v <= 60; ++v)
        valores << QStringLiteral("('#V%1#', 'nmTitular', true, false)").arg(v, 2, 10, QLatin1Char('0'));
    valores << QStringLiteral("('#DEP#', 'nmDependente', false, true)") << QStringLiteral("('#SQ#', 'sqDependente', false, true)");
    executa(env, QStringLiteral("insert into tbgVariavelDocumentoWord (nmVariavel, nmCampoBD, flContratoPlano, flDependentesPlano) values ") +
                     valores.join(QStringLiteral(", ")));
    for (int pagina = 1; pagina <= 10; ++pagina) {
        paragrafos << QStringLiteral("Página %1 do contrato").arg(pagina);
        for (int v = (pagina - 1) * 6 + 1; v <= pagina * 6; ++v)
            paragrafos << QStringLiteral("Cláusula %1: o contratante #V%2# declara estar de acordo com as condições.")
                              .arg(v).arg(v, 2, 10, QLatin1Char('0'));
        if (pagina == 5)
            paragrafos << QStringLiteral("<%ListaDep>") << QStringLiteral("#SQ# - #DEP#") << QStringLiteral("<%FimListaDep>");
        if (pagina < 10)
            paragrafos << QStringLiteral("@PAGINA");
    }
    db::Query up(&env.owner);
    up.setSQL(QStringLiteral("update cntServico set flImpressaoWord = true, nmArquivoWord = 'Contrato.docx', dsBinarioWord = :b"
                             " where idServico = 801"));
    up.bind(QStringLiteral("b"), testsupport::docxDeParagrafos(paragrafos));
    up.execSQL();
    for (int i = 17; i <= 20; ++i)
        executa(env, testsupport::sqlDependenteDeTeste(7100 + i, QStringLiteral("DEPENDENTE %1").arg(i), i, 5));
    const int contratosWord = std::max(2, env.arg(2, 6));
    std::vector<double> tempos;
    for (int i = 0; i < contratosWord; ++i)
        tempos.push_back(mede(1, [&] { imprime(true); }));
    const Serie seguintes = resume(std::vector<double>(tempos.begin() + 1, tempos.end()));
    const Serie todos = resume(tempos);

    // The raw references: the bare conversion of the same 10-page document by one LibreOffice run of its own
    // (warm profile), and by the program's kept LibreOffice.
    QTemporaryDir ref;
    const QString docx = ref.filePath(QStringLiteral("Contrato.docx"));
    {
        QFile f(docx);
        f.open(QIODevice::WriteOnly);
        f.write(testsupport::docxDeParagrafos(paragrafos));
    }
    // A copy of the kept LibreOffice's profile: a profile only ever used by single runs is never marked as set
    // up, and each run then repeats the first start's checks (several seconds more).
    const QString perfil = ref.filePath(QStringLiteral("perfil"));
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), office::conversorDoPrograma().perfil(), perfil});
    convertePorExecucao(docx, perfil, ref.filePath(QStringLiteral("aquece")));
    std::vector<double> porExecucao, peloMantido;
    for (int i = 0; i < 3; ++i) {
        porExecucao.push_back(mede(1, [&] { convertePorExecucao(docx, perfil, ref.filePath(QStringLiteral("exec"))); }));
        peloMantido.push_back(mede(1, [&] { office::converteParaPdf({docx}, ref.filePath(QStringLiteral("mantido"))); }));
    }
    const double referencia = resume(porExecucao).mediana;
    const double conversaoMantida = resume(peloMantido).mediana;
    std::printf("documento Word de 10 páginas, 60 variáveis e 20 dependentes preenchido e convertido, %d contratos:\n"
                "  primeiro (inclui a partida do LibreOffice): %.2f s\n"
                "  seguintes: mediana %.2f s, p95 %.2f s, média %.2f s (%.1f contratos/min)\n"
                "  média por contrato da série: %.2f s\n"
                "  referência, só a conversão do documento por um LibreOffice próprio: %.2f s -> seguintes/referência %.2f\n"
                "  só a conversão pelo LibreOffice mantido: %.2f s -> %.2f da referência\n",
                contratosWord, tempos.front(), seguintes.mediana, seguintes.p95, seguintes.media, 60.0 / seguintes.media,
                todos.media, referencia, seguintes.mediana / referencia, conversaoMantida, conversaoMantida / referencia);
    return 0;
}
