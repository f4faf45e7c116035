// The boletos received at the desks and the settlements' documents: the queries over a small day of two
// branches (the logged user sees one), and both screens through their widgets.
#include "reports/cash/BoletosRecebidos.h"
#include "reports/cash/DocumentosDaBaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/telas/frmImpBoletosRecebidos.h"
#include "reports/telas/frmImpDocumentosDaBaixa.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace caixa;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Checks the queries and screens of two cash reports, received boletos and settlement documents,
// over a few seeded invoices. SetUp inserts the rows, logs in user 10 and makes branches 1 and 3
// visible, leaving branch 2 out. Query tests start from the filters of Documentos or Boletos,
// change one field at a time and compare the rows that Abre returns as text, order included.
// Screen tests replace the shared TfrmImpContratoPai::Visualizador hook to receive the report
// instead of showing it. The hook outlives the form, so each of these tests sets it back to
// nullptr at the end.
class RelatoriosMesa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The amounts are chosen so that double counting shows: payment 1 is a single cheque of
        // 150 that settles invoices 1000 (100) and 1001 (50). Receiver, settler and branch also
        // differ on purpose between invoices, so a filter on the wrong column gives other rows.
        sql(QStringLiteral(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'SUL'), (2, 'NORTE');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value values
  (1, 'ADM SUL', 1), (2, 'ADM NORTE', 2);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values
  (11, 'ANA CAIXA'), (12, 'BIA CAIXA'), (13, 'CAIO CAIXA'), (50, 'TITULAR UM'), (51, 'TITULAR DOIS');
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa)
  overriding system value values (1, 'CENTRO', 1, 1), (2, 'NORTE', 2, 2), (3, 'OESTE', 2, 2);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ana', 1), (12, 'bia', 1), (13, 'caio', 3);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values
  (100, '1001', 50, 1), (101, '1002', 51, 3);
insert into tbgBanco (idBanco, nmBanco) overriding system value values (901, 'BANCO TESTE');
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, idFormaPagamentoAntiga, flExigeDadosDeposito,
                              flExigeDadosCartao, flExibeNaTelaDeBaixa)
  overriding system value values (901, 'CHEQUE T', 901, false, false, true), (902, 'CARTAO T', 902, false, true, true),
                                 (903, 'PIX T', 903, true, false, true);
-- 1000 and 1001 paid by one cheque; 1002 by card; 1003 by PIX without bank; 1004 by deposit at BANCO TESTE;
-- 1005 settled in NORTE (not visible); 1006 paid the day after.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (1000, 100, 2, '03/2024', '2024-03-10', 100, '2024-03-01 10:00', 100, 11, 1),
  (1001, 101, 2, '03/2024', '2024-03-10', 50, '2024-03-01 10:00', 50, 11, 1),
  (1002, 100, 2, '04/2024', '2024-04-10', 70, '2024-03-01 11:00', 70, 11, 1),
  (1003, 101, 2, '04/2024', '2024-04-10', 30, '2024-03-01 12:00', 30, 12, 1),
  (1004, 100, 2, '05/2024', '2024-05-10', 40, '2024-03-01 13:00', 40, 12, 1),
  (1005, 100, 2, '06/2024', '2024-06-10', 90, '2024-03-01 14:00', 90, 11, 2),
  (1006, 100, 2, '07/2024', '2024-07-10', 15, '2024-03-02 09:00', 15, 11, 1);
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values
  (1, '2024-03-01 10:00', 150, 11), (2, '2024-03-01 11:00', 70, 11), (3, '2024-03-01 12:00', 30, 12),
  (4, '2024-03-01 13:00', 40, 12), (5, '2024-03-01 14:00', 90, 11), (6, '2024-03-02 09:00', 15, 11);
insert into tbgPagamentoDoc (idPagamentoDoc, idPagamento, idFormaPagamento, vlPagamento, cdAUT, cd4DigitosCartao,
                             idBancoDeposito, nmDepositante, dtDeposito) overriding system value values
  (1, 1, 901, 150, null, null, null, null, null), (2, 2, 902, 70, '123456', '4321', null, null, null),
  (3, 3, 903, 30, null, null, null, 'JOSE', '2024-03-01'), (4, 4, 903, 40, null, null, 901, 'MARIA', '2024-02-29'),
  (5, 5, 901, 90, null, null, null, null, null), (6, 6, 901, 15, null, null, null, null, null);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (1000, 1), (1001, 1), (1002, 2), (1003, 3), (1004, 4),
  (1005, 5), (1006, 6);
-- Received boletos: 1000 by ANA at CENTRO (settled by ANA), 1002 by BIA at CENTRO (settled by ANA), 1003 by ANA
-- at OESTE (settled by BIA, at CENTRO), 1007 by ANA at CENTRO not yet settled, 1005 at NORTE (not visible).
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura)
  overriding system value values (1007, 101, 2, '08/2024', '2024-08-10', 60);
insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, dtPago, vlLiquido, cdCodBarras) overriding system value values
  (1, 1000, 100, '2024-03-10', '2024-03-01 10:00', 98, '34191790010104351004791020150008291070026000'),
  (2, 1002, 70, '2024-04-10', null, null, '34192790010104351004791020150008291070026001'),
  (3, 1003, 30, '2024-04-10', null, null, null), (4, 1007, 60, '2024-08-10', null, null, null),
  (5, 1005, 90, '2024-06-10', null, null, null);
insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao) values
  (1000, 1, 3, 11, 1, '2024-03-01 09:00'), (1002, 2, 3, 12, 1, '2024-03-01 08:00'), (1003, 3, 3, 11, 3, '2024-03-01 07:00'),
  (1007, 4, 3, 11, 1, '2024-03-01 10:00'), (1005, 5, 3, 11, 2, '2024-03-01 10:00');
)"));
        entraComo(10, QStringLiteral("CAIXA1"), {107052000, 105340001});
        // The seed adds users 11 to 13 only, and an update cannot create user 10, so this comes
        // after entraComo. The two visibility rows are what FiliaisVisiveis(10) and the screens'
        // lists depend on.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1), (10, 3)"));
        // Keeps the session's branch equal to the one just stored for the user.
        Local->idFilialUsuario = 1;
    }

    // Fields are joined by one space, so an empty field shows as an extra space: two empty fields
    // between "1" and "1002" give three spaces. The expected texts rely on that spacing.
    static QStringList Linhas(db::Query &q, const QStringList &colunas)
    {
        QStringList linhas;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (const QString &c : colunas)
                l << q.fieldByName(c).asString();
            linhas << l.join(QLatin1Char(' '));
        }
        return linhas;
    }
    // Rows stay in the order the query gives them, so the comparisons check sorting as well as
    // content.
    static QStringList Abre(const db::ConsultaMontada &c, const QStringList &colunas)
    {
        db::Query q;
        c.abre(q);
        return Linhas(q, colunas);
    }
    FiltroDocumentosDaBaixa Documentos() const
    {
        // Covers 1 March only, which leaves out document 6, paid on the 2nd. Form, regional and
        // other filters keep their defaults, meaning no restriction.
        FiltroDocumentosDaBaixa f;
        f.inicio = f.fim = QDate(2024, 3, 1);
        f.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(10);
        return f;
    }
    FiltrosCaixa Boletos() const
    {
        // All five receipts were entered on 1 March, inside this range; the one for invoice 1005,
        // at branch 2, is dropped by visibility alone.
        FiltrosCaixa f;
        f.diaInicio = QDate(2024, 3, 1);
        f.diaFim = QDate(2024, 3, 2);
        f.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(10);
        return f;
    }
    MessageRecorder msgs;
};

// ---------------------------------------------------------------- settlement documents
TEST_F(RelatoriosMesa, DocumentosUmaLinhaPorDocumentoESomaUmaVez)
{
    // Document 1 reaches two invoices through tbgFaturaPagamento, so a plain join would return it
    // twice. The summary would then give 400 and 4 for the empty bank instead of 70 + 30 + 150 =
    // 250 and 3.
    FiltroDocumentosDaBaixa f = Documentos();
    // One row per document, in visible branches; the cheque of two invoices joins both codes; card data first,
    // then deposit data.
    EXPECT_EQ(Abre(ConsultaDocumentosDaBaixa(f), {"idPagamentoDoc", "vlPagamento", "Documento", "dsCodigoDocumento",
                                                  "dsDados1", "dsDados2", "dsDados3", "nmRotulo1"}).join(" | ").toStdString(),
              "2 70 1001 Cód. do Contrato 123456 4321  Cód. Aut. | "
              "4 40 1001 Cód. do Contrato BANCO TESTE MARIA 29/02/2024 Banco | "
              "3 30 1002 Cód. do Contrato  JOSE 01/03/2024 Banco | "
              "1 150 1001, 1002 Cód. do Contrato, Cód. do Contrato    Cód. Aut.");
    // Each document once in its bank; no deposit bank: an empty name.
    EXPECT_EQ(Abre(ConsultaResumoDocumentosDaBaixa(f), {"nmBanco", "vlTotal", "qtd"}).join(" | ").toStdString(),
              " 250 3 | BANCO TESTE 40 1");
    // Forms, branch levels.
    f.formas = {903};
    // Form 903 leaves documents 3 and 4: one without a bank, one at BANCO TESTE.
    EXPECT_EQ(Abre(ConsultaResumoDocumentosDaBaixa(f), {"nmBanco", "qtd"}).join(" | ").toStdString(), " 1 | BANCO TESTE 1");
    f.formas = {};
    // Regional 2 holds branches 2 and 3. Document 5 was settled at 2, which the user cannot see,
    // and nothing was settled at 3, so the result is empty.
    f.idRegional = 2;
    EXPECT_TRUE(Abre(ConsultaDocumentosDaBaixa(f), {"idPagamentoDoc"}).isEmpty()) << "NORTE is not visible";
    f.idRegional = 0;
    // Adding 2 March brings in document 6, a cheque with no deposit bank, so the first count goes
    // from 3 to 4.
    f.fim = QDate(2024, 3, 2);
    EXPECT_EQ(Abre(ConsultaResumoDocumentosDaBaixa(f), {"qtd"}).join(","), QStringLiteral("4,1"));

    // An empty list of forms means no filter, and the heading has to say so instead of staying
    // blank.
    EXPECT_EQ(NomeDasFormas({}), QStringLiteral("TODAS AS FORMAS"));
    EXPECT_EQ(NomeDasFormas({QStringLiteral("CHEQUE"), QStringLiteral("PIX")}), QStringLiteral("CHEQUE, PIX"));
}

// ---------------------------------------------------------------- received boletos
TEST_F(RelatoriosMesa, BoletosRecebidosNumeradosPorQuemBaixou)
{
    // Rows are grouped by receiver while ID counts by settler, so one settler's numbers need not
    // be adjacent: ana has 1 on the first row and 2 on the third. The column idFilialBaixa carries
    // the receiving branch, hence 3 for invoice 1003 although it was settled at 1. The date comes
    // from the invoice: boleto 2 has no dtPago, yet 1002 shows 01/03/2024.
    FiltrosCaixa f = Boletos();
    // ID restarts per settling user (ANA: 1000 and 1002; BIA: 1003; none: 1007); a slip not settled shows empty
    // settlement date and login; NORTE's receipt is not visible.
    EXPECT_EQ(Abre(ConsultaBoletosRecebidos(f), {"idFatura", "idFilialBaixa", "idUsuario", "ID", "dtPago", "nmLoginBaixa", "cdCodigo"})
                  .join(" | ").toStdString(),
              "1000 1 11 1 01/03/2024 ana 1001 | 1007 1 11 1   1002 | 1002 1 12 2 01/03/2024 ana 1001 | 1003 3 11 1 01/03/2024 bia 1002");
    // CENTRO adds 100 + 60 + 70 = 230, so the boleto not yet settled counts too.
    EXPECT_EQ(Abre(ConsultaResumoBoletosRecebidos(f), {"nmFilialBaixa", "vlTotal", "Qtd"}).join(" | ").toStdString(),
              "CENTRO 230 3 | OESTE 30 1");
}

TEST_F(RelatoriosMesa, FiltrosDaBaixaTestamAFilialQueRecebeu)
{
    // 1003 was received at OESTE (regional 2, administrative 2) and settled at CENTRO.
    struct {
        // An empty list or a 0 leaves that filter off, so each case tests a single one. A filter
        // on the settlement branch would fail here: it would move 1003 from branch 3 to branch 1.
        QList<int> filiais;
        int adm, regional;
        const char *faturas;
    } casos[] = {{{3}, 0, 0, "1003"}, {{}, 2, 0, "1003"}, {{}, 0, 2, "1003"}, {{1}, 0, 0, "1000,1007,1002"}};
    for (const auto &c : casos) {
        // Fresh filters for each case keep one case's branch or regional from narrowing the next.
        FiltrosCaixa f = Boletos();
        f.filiaisBaixadas = c.filiais;
        f.idFilialAdmBaixa = c.adm;
        f.idRegional = c.regional;
        EXPECT_EQ(Abre(ConsultaBoletosRecebidos(f), {"idFatura"}).join(","), QString::fromLatin1(c.faturas)) << c.faturas;
    }
    // Users, types and contract branches.
    FiltrosCaixa f = Boletos();
    // The user filter is on who received: BIA (12) received 1002, which ANA settled. Filtering by
    // settler would return 1003 instead.
    f.idUsuarios = {12};
    EXPECT_EQ(Abre(ConsultaBoletosRecebidos(f), {"idFatura"}).join(","), QStringLiteral("1002"));
    f.idUsuarios = {};
    // This is the branch of the contract. Contract 101 belongs to branch 3 and has the received
    // invoices 1007 and 1003, wherever they were received.
    f.filiaisContratos = {3};
    EXPECT_EQ(Abre(ConsultaBoletosRecebidos(f), {"idFatura"}).join(","), QStringLiteral("1007,1003"));
    f.filiaisContratos = {};
    // The seeded invoices are all of type 2, so type 3 must match nothing.
    f.idTipoFatura = {3};
    EXPECT_TRUE(Abre(ConsultaBoletosRecebidos(f), {"idFatura"}).isEmpty());
}

// ---------------------------------------------------------------- screens
TEST_F(RelatoriosMesa, TelaDocumentosDaBaixa)
{
    TfrmImpDocumentosDaBaixa t;
    QString formas, periodo;
    QStringList documentos;
    bool abrePdf = false;
    // The lambda writes to local variables by reference, so it must not stay installed after this
    // test returns. It reads the report's variables and then prepares the report, because the
    // pages can be counted only after prepare().
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        abrePdf = r.previewOptions().openExportedPdf;
        formas = r.variable(QStringLiteral("FormaPagamentos")).toString();
        periodo = r.variable(QStringLiteral("Periodo")).toString();
        r.prepare();
        documentos.clear();
        documentos << QString::number(r.preparedPages().size());
    };
    t.show();
    // 31 February has the right format but does not exist. The hook fills formas, so its staying
    // empty shows that the report was never reached.
    t.EdtDtIni->setText(QStringLiteral("31/02/2024"));
    t.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    EXPECT_TRUE(formas.isEmpty());
    t.EdtDtIni->setText(QStringLiteral("01/03/2024"));
    t.EdtDtFim->setText(QStringLiteral("01/03/2024"));
    t.btnVisualizar->click();
    EXPECT_EQ(formas, QStringLiteral("TODAS AS FORMAS"));
    EXPECT_EQ(periodo, QStringLiteral("Período: 01/03/2024 a 01/03/2024"));
    EXPECT_TRUE(abrePdf) << "the exported PDF opens";
    EXPECT_FALSE(documentos.isEmpty());
    // Every form ticked: every name and every code.
    t.chkMarcaTodos->click();
    t.btnVisualizar->click();
    QStringList nomes;
    for (int i = 0; i < t.clbFormaPagamento->count(); ++i)
        nomes << t.clbFormaPagamento->item(i)->text();
    // The seed adds three forms with flExibeNaTelaDeBaixa on; the list may hold others too, so
    // only a minimum is checked.
    EXPECT_GE(nomes.size(), 3);
    // Ticking every form is not the same as ticking none: the heading lists the names instead of
    // "TODAS AS FORMAS", and idFormaPagamento holds one code per name, separated by a comma and a
    // space.
    EXPECT_EQ(formas, nomes.join(QStringLiteral(", ")));
    EXPECT_EQ(t.idFormaPagamento.split(QStringLiteral(", ")).size(), nomes.size());
    TfrmImpContratoPai::Visualizador() = nullptr;
}

// Both programs must be on the PATH. Without them the screen test still runs and only the reading
// of the bar codes is left out.
bool temFerramentas()
{
    for (const char *t : {"pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

TEST_F(RelatoriosMesa, TelaBoletosRecebidos)
{
    TfrmImpBoletosRecebidos t;
    QStringList barras;
    int vistos = 0;
    QTemporaryDir dir;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        // Counted before the tools check, so the checks on vistos hold on machines without the
        // tools as well.
        ++vistos;
        if (!temFerramentas())
            return;
        const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
        r.exportPdf(pdf);
        QProcess p;
        // Turns each PDF page into a PNG at 300 dpi, with names starting with "p", in the
        // temporary directory. The bar codes are thus read from the rendered page and not from the
        // report's data.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                             dir.filePath(QStringLiteral("p"))});
        p.waitForFinished(120000);
        for (const QString &png : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            QProcess z;
            // With --raw, zbarimg prints just the decoded values, one per line, which is why the
            // output is split at line breaks.
            z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(png)});
            z.waitForFinished(60000);
            for (const QString &c : QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                barras << c.trimmed();
        }
    };
    t.show();
    EXPECT_EQ(t.clbFiliaisDaBaixa->count(), 2) << "only the visible branches";
    // Choosing an administrative branch of the receiving branch puts the regional back on "all".
    t.cbbRegional->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, which is kept for the user's own choice, so
    // the test emits it to run the screen's handler.
    emit t.cbbRegional->activated(1);
    t.cmbFilialAdministrativaDaBaixa->setCurrentIndex(1);
    emit t.cmbFilialAdministrativaDaBaixa->activated(1);
    EXPECT_EQ(t.cbbRegional->currentText(), QStringLiteral("-- TODAS AS REGIONAIS --"));

    // This is what an untouched date mask holds: separators and blanks. It must be refused with a
    // message before any report is built, so vistos stays 0.
    t.EdtDtIni->setText(QStringLiteral("  /  /    "));
    t.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! A data Inicial é inválida!"));
    EXPECT_EQ(vistos, 0);
    t.EdtDtIni->setText(QStringLiteral("01/03/2024"));
    t.EdtDtFim->setText(QStringLiteral("01/03/2024"));
    // Goes back to the first entry; otherwise the administrative branch chosen above would still
    // restrict the report.
    t.cmbFilialAdministrativaDaBaixa->setCurrentIndex(0);
    emit t.cmbFilialAdministrativaDaBaixa->activated(0);
    t.chbRelatorioCodBarras->click();
    t.btnVisualizar->click();
    // One in total: the refused attempt added nothing.
    EXPECT_EQ(vistos, 1);
    // The loading notice must be closed again once the report has been handed over.
    EXPECT_FALSE(msgs.loadingOpen);
    EXPECT_EQ(t.Filtros.idUsuarios.size(), t.LsvUsuarios->topLevelItemCount()) << "no user and no branch ticked: every listed user";
    if (temFerramentas()) {
        // Only boletos 1 and 2 have a cdCodBarras, for invoices 1000 and 1002. Both were received
        // at CENTRO on 1 March, so both codes must be readable in the output.
        EXPECT_TRUE(barras.contains(QStringLiteral("34191790010104351004791020150008291070026000"))) << barras.join(' ').toStdString();
        EXPECT_TRUE(barras.contains(QStringLiteral("34192790010104351004791020150008291070026001"))) << barras.join(' ').toStdString();
    }
    TfrmImpContratoPai::Visualizador() = nullptr;
}

TEST_F(RelatoriosMesa, SemUsuariosNaListaNadaRoda)
{
    // Must run before the form is built and shown, since the user list is filled from the visible
    // branches. The user's own branch is still 1, but without visibility rows the list stays
    // empty.
    sql(QStringLiteral("delete from segVisibilidadeFilial where idUsuario = 10"));
    TfrmImpBoletosRecebidos t;
    int vistos = 0;
    TfrmImpContratoPai::Visualizador() = [&](report::Report &) { ++vistos; };
    t.show();
    EXPECT_EQ(t.LsvUsuarios->topLevelItemCount(), 0);
    t.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Lista de usuários vazia!"));
    // An empty user list must stop the report; passed on as an empty filter, it would mean every
    // user.
    EXPECT_EQ(vistos, 0);
    // EXPECT failures do not leave the test early, so this reset still runs after a failed check.
    TfrmImpContratoPai::Visualizador() = nullptr;
}

} // namespace
