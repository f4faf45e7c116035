// The launches into booklet files against the database: files by count and part, re-runs that file only
// what is unfiled, a failing file taken back whole, and the print files written from filed invoices as their
// rows are read.
#include "billing/lancamento/LancamentoCarnesPublico.h"
#include "booklets/arquivos/ArquivoGrafica.h"
#include "booklets/arquivos/LancamentoCarnesCemiterio.h"
#include "core/report/PortaBruta.h"
#include "tests/booklets/FixtureCarnes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace booklets;

namespace {

// Shared ground of the launch tests. A test seeds contracts through the base fixture, launches a
// copy of the standard line with the standard options, and compares the list of file rows that
// results.
class LancamentoCarnes : public testcarnes::BaseCarnes {
protected:
    // Returned by value, so a test can change one field of its own copy, such as GeraBoleto or
    // ReferenciaPaga, and leave the rest of the line valid.
    LinhaLancamentoCemiterio linha() const
    {
        LinhaLancamentoCemiterio l;
        l.idFilial = 2;
        l.ReferenciaPaga = QStringLiteral("09/2025");
        l.CobEmDomicilio = 3;
        l.GeraBoleto = true;
        // The window spans the whole of 2026, the year in which the tests seed their cemetery
        // invoices, so the window itself drops none of them.
        l.DataVencIni = QDate(2026, 1, 1);
        l.DataVencFim = QDate(2026, 12, 31);
        // Nome_Temp and Extensao end up in the file name: BM, then ABCD, then the count 06, then
        // part _01, then .C01 gives BMABCD06_01.C01.
        l.Nome_Temp = QStringLiteral("ABCD");
        l.Extensao = QStringLiteral("C01");
        l.StatusAdimplencia = {1, 2, 3, 9};
        return l;
    }
    // The default page limit is large enough for the small bookings here to stay in part 01. A
    // test about splitting passes its own limit.
    OpcoesLancaCarnesCemiterio opcoes(int paginas = 4004) const
    {
        OpcoesLancaCarnesCemiterio o;
        o.qtdPaginasGrafica = paginas;
        o.anoServidor = 2025;
        o.nnAnoCompetencia = 2026;
        o.nnRemessa = 1;
        return o;
    }
    // Reads through the owner connection, because it is also called after the session has moved to
    // a user without launch codes.
    QStringList arquivos()
    {
        db::Query q(&ownerConnection());
        // Gives one text per file row, name and number of linked invoices, such as
        // BMABCD06_01.C01:6. A file row without invoices would show as :0 instead of vanishing.
        // The order by idArquivo is what lets a test take last() as the newest file.
        q.setSQL(QStringLiteral("select nmArquivo || ':' || (select count(*) from cntFatura F where F.idArquivo = A.idArquivo)"
                                " as t from cntArquivoCarne A order by idArquivo"));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QStringLiteral("t")).asString();
        return r;
    }
};

TEST_F(LancamentoCarnes, FilesByCountThenRerunFilesOnlyTheUnfiled)
{
    contratoCemiterio(20, 12, 2026);
    contratoCemiterio(10, 12, 2026);
    // The booklet's id is kept because a later step adds one more invoice to this same booklet.
    const int carne6 = contratoCemiterio(30, 6, 2026);
    // Paid, deleted and out-of-range invoices are left out; an invalid CPF only matters for boletos.
    contratoCemiterio(40, 3, 2026, 501);
    // The lowest invoice id belongs to contract 20, which was seeded first. It goes from twelve
    // open invoices to eleven, while contract 10 keeps its twelve.
    sql(QStringLiteral("update cntFatura set dtPago = now() where idFatura = (select min(idFatura) from cntFatura)"));

    const billing::ResultadoDaLinha r = LancaLinhaCemiterio(linha(), opcoes());
    EXPECT_FALSE(r.erro) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Mensagem, QStringLiteral("Carnês gerados com sucesso."));
    // The two digits before the underscore are the number of invoices a booklet still has to file,
    // so contracts 20 and 10 land in different files although both began with twelve. Contract 40
    // would have made a file with 03, and its absence shows that the boleto line skipped it.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("BMABCD06_01.C01:6"), QStringLiteral("BMABCD11_01.C01:11"),
                                       QStringLiteral("BMABCD12_01.C01:12")}));
    // The file row takes its year and remessa from the options, its branch from the line and its
    // user from the session, and it starts as not printed.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntArquivoCarne where idUsuario = 900 and nnAnoCompetencia = 2026"
                                   " and nnRemessa = 1 and idFilial = 2 and not flImpresso"))
                  .toInt(),
              3);

    // Again: nothing left to file.
    EXPECT_EQ(LancaLinhaCemiterio(linha(), opcoes()).Mensagem, QStringLiteral("Nenhuma mensalidade foi incluída!"));
    // A new invoice of the six-month booklet is the only one filed by the next run.
    faturaCemiterio(carne6, QDate(2026, 12, 10));
    // The booklet now has seven invoices, six of them filed. The name carries 01 and not 07, so
    // the grouping counts what is unfiled and not the size of the booklet.
    const billing::ResultadoDaLinha r2 = LancaLinhaCemiterio(linha(), opcoes());
    EXPECT_EQ(r2.faturas, 1);
    EXPECT_EQ(arquivos().last(), QStringLiteral("BMABCD01_01.C01:1"));

    // A booklet line (no boleto) leaves the invalid CPF in: its three invoices go to a CM file.
    LinhaLancamentoCemiterio carne = linha();
    // Turning GeraBoleto off changes the prefix from BM to CM and lets contract 40 in. The other
    // booklets have nothing unfiled by now, so its three invoices stand alone.
    carne.GeraBoleto = false;
    const billing::ResultadoDaLinha r3 = LancaLinhaCemiterio(carne, opcoes());
    EXPECT_EQ(r3.faturas, 3);
    EXPECT_EQ(arquivos().last(), QStringLiteral("CMABCD03_01.C01:3"));
}

TEST_F(LancamentoCarnes, PageLimitStartsTheNextPartAndBadLimitsAreRefused)
{
    // Seven booklets of two invoices make fourteen invoices with the same count, so the page limit
    // alone can split them into parts.
    for (int c = 1; c <= 7; ++c)
        contratoCemiterio(c, 2, 2026);
    const billing::ResultadoDaLinha r = LancaLinhaCemiterio(linha(), opcoes(28));
    EXPECT_FALSE(r.erro);
    // Part 01 takes six booklets, 6 x 2 = 12 invoices, and part 02 the two of the seventh. A
    // booklet is not cut between parts.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("BMABCD02_01.C01:12"), QStringLiteral("BMABCD02_02.C01:2")}));
    // Follows the links from the second file back to its contract. Both of its invoices lead to
    // the same one, so one row is enough, and code 7 shows that the last contract is the one
    // carried over.
    EXPECT_EQ(valor(QStringLiteral("select C.cdContrato from cntArquivoCarne A join cntFatura F on F.idArquivo = A.idArquivo"
                                   " join cmtFaturaCarne FC on FC.idFatura = F.idFatura join cmtCarne CA on CA.idCarne = FC.idCarne"
                                   " join CmtContrato C on C.idContrato = CA.idContrato where A.nmArquivo = 'BMABCD02_02.C01' limit 1"))
                  .toInt(),
              7);
    // Bad arguments leave as exceptions, unlike a database failure during filing, which comes back
    // in the result's erro and Mensagem. A caller has to handle both ways.
    EXPECT_THROW(LancaLinhaCemiterio(linha(), opcoes(13)), std::invalid_argument);
    LinhaLancamentoCemiterio anual = linha();
    // A reference with month 00 is refused in the same way as the bad page limit.
    anual.ReferenciaPaga = QStringLiteral("00/2025");
    EXPECT_THROW(LancaLinhaCemiterio(anual, opcoes()), std::invalid_argument);
}

TEST_F(LancamentoCarnes, AFailingFileIsTakenBackWholeAndStopsTheLine)
{
    // Six invoices against twelve put this contract in an earlier file than contract 20, so one
    // file is already done when the next one fails.
    contratoCemiterio(10, 6, 2026);
    const int carne = contratoCemiterio(20, 12, 2026);
    // The trigger fires when an invoice of this one booklet receives its idArquivo, which is after
    // the file row has been inserted. The launch therefore has something to undo, and the invoices
    // of contract 10 pass untouched.
    sql(QStringLiteral("create function falhaArquivo() returns trigger language plpgsql as $$ begin"
                       " if new.idArquivo is not null and exists (select 1 from cmtFaturaCarne where idCarne = %1"
                       " and idFatura = new.idFatura) then raise exception 'falha simulada'; end if; return new; end $$;"
                       "create trigger trFalhaArquivo before update on cntFatura for each row execute function falhaArquivo()")
            .arg(carne));
    const billing::ResultadoDaLinha r = LancaLinhaCemiterio(linha(), opcoes());
    EXPECT_TRUE(r.erro);
    // The message opens with the code of the contract being filed, then two carriage returns, then
    // the database's own text.
    EXPECT_TRUE(r.Mensagem.startsWith(QStringLiteral("ERRO NO CONTRATO: 20\r\r"))) << r.Mensagem.toStdString();
    EXPECT_TRUE(r.Mensagem.contains(QStringLiteral("falha simulada")));
    // The first file survives and the row of the second is gone, so the undo reaches back to the
    // start of the failing file and not to the start of the line.
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("BMABCD06_01.C01:6")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntFatura F join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
                                   " where FC.idCarne = :c and F.idArquivo is not null"),
                    {{QStringLiteral("c"), carne}})
                  .toInt(),
              0);
}

TEST_F(LancamentoCarnes, FilingNeedsTheLaunchCodes)
{
    // The contract gives the line something to file. Without it the launch could end with no
    // invoice found, and the missing codes would not be put to the test.
    const int carne = contratoCemiterio(10, 1, 2026);
    Q_UNUSED(carne);
    entraComo(901, QStringLiteral("SEMCODIGO"), {});
    // The missing right is reported through erro and not thrown, and the empty list shows that no
    // file row stays behind.
    const billing::ResultadoDaLinha r = LancaLinhaCemiterio(linha(), opcoes());
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_F(LancamentoCarnes, PlanPrintFileFromTheDatabase)
{
    // A cemetery file chosen for the plan layout is written from its invoices; the paid one is left out.
    contratoCemiterio(123, 3, 2026);
    // The first message is stored with spaces around it. The check further down expects it back
    // trimmed.
    sql(QStringLiteral("insert into cntParametro (nmParametro, vlInteger, vlTexto) values"
                       " ('CARNÊ - Mensagem 1', 1, ' PAGUE EM DIA '), ('CARNÊ - Mensagem 2', 2, 'OUTRA EMPRESA')"));
    ASSERT_FALSE(LancaLinhaCemiterio(linha(), opcoes()).erro);
    const int idArquivo = valor(QStringLiteral("select idArquivo from cntArquivoCarne")).toInt();
    // The invoice is paid after it was filed, so it keeps its idArquivo and yet must stay out of
    // the print file. Three filed invoices give two detail lines.
    sql(QStringLiteral("update cntFatura set dtPago = now() where idFatura = (select max(idFatura) from cntFatura)"));
    QTemporaryDir pasta;
    ASSERT_TRUE(GravaArquivoPlano(idArquivo, pasta.path()));
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("BMABCD03_01.C01")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, which is why the closing
    // line is compared with \r, and adds an empty last piece because the file ends with a line
    // break.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5);   // 00, two 01, 99, and the empty rest: fewer than N gives no 02/03
    EXPECT_TRUE(linhas[0].startsWith("00BMABCD03_01.CEMITERIO NORTE"));
    EXPECT_EQ(linhas[0].mid(94, 3), QByteArray("032"));
    // After the leading digits come the due date 10/01/2026 and contract 123 padded to eight
    // digits, 00000123. The fields have fixed widths, so a longer code has no room.
    EXPECT_EQ(linhas[1].left(37), QByteArray("010110/01/2026000001239012026901/2026"));
    EXPECT_EQ(linhas[1].mid(37, 16), QByteArray("0100000123012026"));
    EXPECT_EQ(linhas[1].mid(101, 8), QByteArray("00003550"));
    // The closing line is 99 followed by the number of detail lines in six digits, here 000002.
    EXPECT_EQ(linhas[3], QByteArray("99000002\r"));
    EXPECT_EQ(MensagensDoCarne(1).value(0), QStringLiteral("PAGUE EM DIA"));
    // A file without unpaid invoices writes nothing.
    sql(QStringLiteral("update cntFatura set dtPago = now()"));
    // A new folder is needed because the first one still holds the file written above, which would
    // spoil the check for an empty folder.
    QTemporaryDir vazia;
    EXPECT_FALSE(GravaArquivoPlano(idArquivo, vazia.path()));
    EXPECT_TRUE(QDir(vazia.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(LancamentoCarnes, PublicLaunchFilesThePlanInvoices)
{
    sql(QStringLiteral(
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value"
        " values (1, 'ADIMPLENTE') on conflict do nothing;"
        "insert into cntVevevServico (idVevevServico, nmVevevServico, flAtivo) overriding system value values (1, 'PLANOS', true)"
        " on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, idVevevServico)"
        " overriding system value values (70, 'PLANO FAMILIAR', 50, true, true, true, 1);"));
    // Contracts 101 to 103 differ only in the number of open invoices: twelve for the first two
    // and two for the third.
    for (int c = 1; c <= 3; ++c) {
        const int id = valor(QStringLiteral("insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao, flCobraEmCasa,"
                                            " flGeraBoleto, idStatusAdimplenciaComercial) values (:cd, 500, 1, '2020-01-01', true,"
                                            " true, 1) returning idContrato"),
                             {{QStringLiteral("cd"), 100 + c}})
                           .toInt();
        // generate_series includes its end date, hence the minus one: two invoices run from 10
        // January to 10 January plus one month. The paid invoice of 09/2025 gives each contract a
        // payment later than the line's paid reference 08/2025.
        sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico) values (%1, 70);"
                           "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura)"
                           " values (%1, '09/2025', '2025-09-10', '2025-09-10', 50);"
                           "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
                           " select %1, to_char(d, 'MM/YYYY'), d, 50 from generate_series(date '2026-01-10',"
                           " date '2026-01-10' + interval '1 month' * (%2 - 1), interval '1 month') d")
                .arg(id)
                .arg(c == 3 ? 2 : 12));
    }
    billing::LinhaLancamentoPublico l;
    l.idFilial = 1;
    // The paid reference is given twice, as a date and as text. Both must name the same month when
    // one is changed.
    l.ReferenciaPaga = QDate(2025, 8, 1);
    l.RefPagaTexto = QStringLiteral("08/2025");
    l.Adesao = QDate(2025, 10, 31);
    l.CobEmDomicilio = billing::kCobrancaCom;
    l.TipoPagamento = billing::kPagBoleto;
    l.DataVencIni = QDate(2026, 1, 1);
    l.DataVencFim = QDate(2026, 12, 31);
    l.AbreviacaoFilial = QStringLiteral("PCEN");
    l.Extensao = QStringLiteral("C01");
    billing::OpcoesLancamentoPublico o;
    o.nnAnoCompetencia = 2026;
    // The current day is fixed here, so the outcome does not hang on the clock of the machine.
    o.hoje = QDate(2025, 11, 20);
    const billing::ResultadoDaLinha r = billing::LancaLinhaPublico(l, o);
    EXPECT_FALSE(r.erro) << r.Mensagem.toStdString();
    // The two contracts of twelve share one file, 2 x 12 = 24 invoices, and the third has its own.
    // The paid invoices of 2025 are not counted.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("BOPCEN02_01.C01:2"), QStringLiteral("BOPCEN12_01.C01:24")}));
    // A debit line finds nothing; a second boleto run files nothing more.
    l.TipoPagamento = billing::kPagDebito;
    EXPECT_EQ(billing::LancaLinhaPublico(l, o).Mensagem, QStringLiteral("Nenhuma mensalidade foi incluída!"));
    l.TipoPagamento = billing::kPagBoleto;
    EXPECT_EQ(billing::LancaLinhaPublico(l, o).arquivos, 0);
    // Anniversary mode without a month selects nothing.
    sql(QStringLiteral("update cntFatura set idArquivo = null"));
    // With the links to files cleared, the invoices are open for filing again. The zero files that
    // follow come from the anniversary mode and not from a lack of invoices.
    o.reajusteAniversario = true;
    o.mesAniversario = 0;
    EXPECT_EQ(billing::LancaLinhaPublico(l, o).arquivos, 0);
}

} // namespace

// Writing row by row must give the same bytes as building the file in memory from the full list.
// The seed crosses three contracts, two months and two files into twelve invoices, six per file,
// and adds boletos just for those of file 42.
TEST_F(LancamentoCarnes, PrintFilesWrittenRowByRowHoldTheWholeFilesBytes)
{
    // Three plan contracts of two invoices each, filed in a plan file (41) and a Bradesco file (42).
    sql(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Russas', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value"
        " values (1, 'Rua Principal', '62900-000', 1);"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value"
        " select 600 + g, 'CLIENTE Nº ' || g, true from generate_series(1, 3) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idLogradouroReside, nnEnderecoReside)"
        " overriding system value select 700 + g, 100000 + g, 600 + g, 1, '2020-01-01', 1, '1' || g from generate_series(1, 3) g;"
        "insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa) overriding system value"
        " values (41, 'CAPCEN02_01.C01', 2026, 1), (42, 'BOPCEN02_01.C01', 2026, 1);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idArquivo)"
        " select C.idContrato, to_char(m, 'MM/YYYY'), m, 59.90, true, A.a from cntContrato C"
        " cross join generate_series(date '2026-01-10', date '2026-02-10', interval '1 month') m"
        " cross join (values (41), (42)) A(a) where C.idContrato > 700;"
        "insert into braBoleto (idFatura, nmCedente, cdCNPJCedente, dsAgenciaCodCedente, nnDocumento, dsNossoNumero,"
        " vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado,"
        " nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras, dsLinhaDigitavel, dsInstrucoes1)"
        " select F.idFatura, 'CEDENTE', '12.345.678/0001-90', '1234-5/0012345-6', cast(F.idFatura as varchar),"
        " '09/' || lpad(F.idFatura::text, 11, '0'), F.vlFatura, F.dtVencimento, 'CLIENTE', '12345678909',"
        " 'Rua Principal', '10', 'Centro', 'Russas', 'CE', '62900-000', repeat('2', 44), repeat('1', 54),"
        " 'NÃO RECEBER APÓS O VENCIMENTO' from cntFatura F where F.idArquivo = 42;"));
    // A file that cannot be opened gives an empty array, so a missing file shows up as a failed
    // comparison.
    const auto bytes = [](const QString &pasta, const QString &nome) {
        QFile f(QDir(pasta).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(GravaArquivoPlano(41, pasta.path()));
    // The date is passed in, and the in-memory build below gets the same one, so both sides start
    // from equal input.
    ASSERT_TRUE(GravaArquivoBradesco(42, pasta.path(), QDate(2026, 1, 2)));
    QString nomePlano, nomeBradesco;
    // The reader also hands back the stored file name through the pointer. That name is then used
    // to find the file on disk and to build the expected text.
    const QList<LinhaCarnePlano> plano = LeLinhasPlano(41, &nomePlano);
    const QList<LinhaBoletoBradesco> bradesco = LeLinhasBradesco(42, &nomeBradesco);
    ASSERT_EQ(plano.size(), 6);
    ASSERT_EQ(bradesco.size(), 6);
    const QByteArray arqPlano = bytes(pasta.path(), nomePlano);
    const QByteArray arqBradesco = bytes(pasta.path(), nomeBradesco);
    EXPECT_EQ(arqPlano, report::LinhasWindows1252(LinhasArquivoPlano(nomePlano, plano, MensagensDoCarne(1))));
    EXPECT_EQ(arqBradesco, report::LinhasWindows1252(LinhasArquivoBradesco(nomeBradesco, bradesco, QDate(2026, 1, 2))));
    EXPECT_TRUE(arqPlano.endsWith("99000006\r\n"));
    // In Windows-1252 the two accented capitals are the single bytes C3 and D3, where UTF-8 would
    // take two bytes each. The letters O and S after the escapes are not hex digits, so they end
    // them.
    EXPECT_TRUE(arqBradesco.contains("N\xC3O RECEBER AP\xD3S")) << "Windows-1252";
    // The sum is 1 + 6 + 6 + 1 = 14 line ends, where three is the number of contracts and the
    // second six the number of boletos.
    EXPECT_EQ(arqBradesco.count("\r\n"), 1 + 3 * 2 + 6 + 1);

    // A code too long on the last contract refuses the file after the first rows went out: nothing is left.
    sql(QStringLiteral("update cntContrato set cdContrato = 123456789 where idContrato = 703"));
    // The nine-digit code sits on the last contract, so the error comes when earlier rows have
    // already been written. A new folder keeps the good files of the first half out of the check.
    QTemporaryDir outra;
    EXPECT_THROW(GravaArquivoPlano(41, outra.path()), ErroDeLayout);
    EXPECT_THROW(GravaArquivoBradesco(42, outra.path(), QDate(2026, 1, 2)), ErroDeLayout);
    // Hidden files are listed too, so a leftover temporary file with a dot name would also fail
    // the test.
    EXPECT_TRUE(QDir(outra.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
