// Dependants of a company's sale imported from a workbook: the sheet read and every row inserted as the
// import dialog does it (checks, lookups, one transaction per row), beside a raw multi-row insert of the
// same rows into a second sale.
//   bench_importa_dependentes [rows=500]
#include "tests/support/BenchEnv.h"
#include "core/db/Connection.h"
#include "core/office/Planilha.h"
#include "sales/venda/ImportaDependentes.h"

#include <cstdio>

namespace {

// Builds an 11-digit CPF from n: nine base digits, then two check digits, each computed over all
// the digits before it. Different values of n below 900000000 give different base digits, so no
// two rows share a CPF.
QString cpfDe(int n)
{
    QString d = QString::number(100000000 + n).right(9);
    for (int k = 9; k <= 10; ++k) {
        int s = 0;
        // The weights fall from k + 1 to 2. For n = 0 the base is 100000000: the first pass sums 1
        // * 10 = 10, and the second sums 1 * 11 + 1 * 2 = 13.
        for (int i = 0; i < k; ++i)
            s += d[i].digitValue() * (k + 1 - i);
        // The last modulo turns a remainder of 10 into the digit 0. The sums 10 and 13 give 100 %
        // 11 = 1 and 130 % 11 = 9, so the result is 10000000019.
        d += QString::number(s * 10 % 11 % 10);
    }
    return d;
}

} // namespace

// Prepares two sales with the same service, writes the workbook, then times reading and saving it
// into sale 1 and copying the stored rows into sale 2.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int linhas = env.arg(1, 500);

    // The gender and kinship descriptions are overwritten on conflict so that they match the texts
    // written into the sheet, whatever the database held under those ids.
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato) overriding system value values (114, 'VENDA NOVA', 1);"
        "insert into TbgGenero (idGenero, dsGenero) overriding system value values (1, 'MASCULINO'), (2, 'FEMININO')"
        "  on conflict (idGenero) do update set dsGenero = excluded.dsGenero;"
        "insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (5, 'FUNCIONARIO')"
        "  on conflict (idParentesco) do update set dsParentesco = excluded.dsParentesco;"
        "insert into cntServico (idServico, dsServico, flUnico, flQuorvane, flAtivo, qtDependentes) overriding system value"
        "  values (1469, 'PLANO EMPRESA', true, true, true, %1);"
        "insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, nmCliente, flPessoaFisica, dtVenda) overriding system value"
        "  values (1, 900001, 114, 1, 'EMPRESA A', false, localtimestamp), (2, 900002, 114, 1, 'EMPRESA B', false, localtimestamp);"
        "insert into comServicoVenda (idVenda, idServico, dtAdesao, dtCarencia) values (1, 1469, current_date, current_date + 90),"
        "  (2, 1469, current_date, current_date + 90);").arg(linhas * 2));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {109000008, 109000009});

    // Removes the directory and the workbook in it when main ends, so it must outlive the reading
    // below.
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/dependentes.xlsx");
    {
        // The block ends the workbook object's life before the clock starts; the import then reads
        // from the saved file.
        office::PastaDeTrabalho wb;
        office::Planilha *p = wb.adicionaPlanilha(QStringLiteral("Dependentes"));
        const QStringList cab{QStringLiteral("Nome Completo"), QStringLiteral("Nascimento"), QStringLiteral("Gênero"),
                              QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("Telefone"),
                              QStringLiteral("Parentesco"), QStringLiteral("CPF Superior")};
        // Headings go in row 10 and columns count from 1, hence c + 1.
        for (int c = 0; c < cab.size(); ++c)
            p->escreve(10, c + 1, cab[c]);
        for (int i = 0; i < linhas; ++i) {
            // Data starts at row 12, leaving row 11 empty: with 500 rows the last one lands in row
            // 511.
            const int l = 12 + i;
            p->escreve(l, 1, QStringLiteral("FUNCIONARIO %1").arg(i));
            // Birth dates advance 13 days per row, so row index 499 is born on 1987-10-06.
            p->escreve(l, 2, QDate(1970, 1, 1).addDays(i * 13));
            p->escreve(l, 3, i % 2 ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"));
            p->escreve(l, 4, QStringLiteral("RG%1").arg(i));
            p->escreve(l, 5, cpfDe(i));
            p->escreve(l, 6, QStringLiteral("8599%1").arg(1000000 + i));
            // The eighth column, CPF Superior, has a heading but no value in any row.
            p->escreve(l, 7, QStringLiteral("FUNCIONARIO"));
        }
        wb.salvar(arquivo);
    }

    QElapsedTimer t;
    t.start();
    QList<venda::LinhaDependenteExcel> lidas;
    QString msg;
    if (!venda::TImportaDependentes::Le(arquivo, lidas, &msg)) {
        std::printf("leitura falhou: %s\n", qPrintable(msg));
        return 1;
    }
    // Taken before the restart, which sets the clock back to zero for the saving.
    const double sLeitura = t.nsecsElapsed() / 1e9;
    t.restart();
    const int erros = venda::TImportaDependentes(env.local).Salva(1, lidas);
    const double sGrava = t.nsecsElapsed() / 1e9;
    // The rate covers both steps: 500 rows read in 0.1 s and saved in 0.9 s print as 500 rows/s.
    std::printf("import: %d rows read in %.3f s, saved in %.3f s = %.0f rows/s (%d errors)\n", int(lidas.size()), sLeitura,
                sGrava, lidas.size() / (sLeitura + sGrava), erros);

    t.restart();
    // Takes its rows from sale 1, so it must run after the import. The values are already
    // converted and the ids resolved, which leaves only the cost of the insert itself.
    env.owner.exec(QStringLiteral(
        "insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, idGenero, cdRG, cdCPF, cdFoneSMS, idParentesco,"
        "                                flMasculino, dtCarencia)"
        " select 2, nmDependente, dtNascimento, idGenero, cdRG, cdCPF, cdFoneSMS, idParentesco, flMasculino, dtCarencia"
        "   from comDependenteVenda where idVenda = 1"));
    const double sCru = t.nsecsElapsed() / 1e9;
    std::printf("raw multi-row insert: %d rows in %.3f s = %.0f rows/s\n", int(lidas.size()), sCru, lidas.size() / sCru);
    return erros == 0 ? 0 : 1;
}
