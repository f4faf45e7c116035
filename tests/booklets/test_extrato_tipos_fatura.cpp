// The statement of open debts, the invoice types registry and the booklet files per contract through
// their screens: the statement's months and the branch rules (logo, trade name), the registry's list,
// search and writes under their codes, and the files report read back from its PDF.
#include "booklets/arquivos/RelatoriosDeCarne.h"
#include "booklets/telas/frmCadTipoFatura.h"
#include "booklets/telas/frmImpArquivosPorContrato.h"
#include "booklets/telas/frmImpExtratoFinanceiroDeDebitos.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/DataGrid.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// The same colour gives the same bytes on each call, so the tests can compare a logo read from the
// database with a fresh call.
QByteArray Png(Qt::GlobalColor cor)
{
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Seeds three contracts of one holder, each in its own branch of company 1: branch 1 has a logo
// and no rules, branch 2 has both rules, and branch 3 has neither logo nor rules. A test picks its
// contract to pick the branch behaviour.
class ExtratoTipos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are fixed by hand, with overriding system value, because the rows that follow
        // name them: state, city, district, street, then branches and contracts.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE')");
        sql("insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1)");
        sql("insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1)");
        sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values"
            " (1, 'Rua das Acácias', '60000-000', 1)");
        // The images are bound as parameters since they are binary. Image 1, red, is the branch
        // logo and image 2, blue, is company 4's.
        ownerValue(QStringLiteral("insert into tbgImagem (idImagem, dsImagem, imagem2) overriding system value values"
                                  " (1, 'FILIAL', :a), (2, 'SOLVINA', :b) returning idImagem"),
                   {{QStringLiteral("a"), Png(Qt::red)}, {QStringLiteral("b"), Png(Qt::blue)}});
        // No branch belongs to company 4; it is here only to supply the logo that the rule
        // UsarLogoSolvina brings in.
        sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, idImagemLogomarca) overriding system value"
            " values (1, 'PARQUE', 'Parque da Paz Ltda', 'PLANO PARQUE', null), (4, 'SOLVINA', 'Solvina Ltda', 'SOLVINA', 2)");
        // Branches 1 and 2 share the red logo, so a blue one on contract 2 can come only from its
        // rule.
        sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa, idLogradouro, nnEndereco, idImagemLogo)"
            " overriding system value values (1, 'Filial Centro', 1, 1, '100', 1), (2, 'Filial Regras', 1, 1, '200', 1),"
            " (3, 'Filial Sem Logo', 1, 1, '300', null)");
        // Only missing rules are added, so the insert also works on a database that already has
        // them, without duplicates.
        sql("insert into tbgRegraNegocio (nmRegraNegocio) select v from (values ('CicloContrato4Anos'), ('UsarLogoSolvina')) x(v)"
            " where not exists (select 1 from tbgRegraNegocio r where r.nmRegraNegocio = v)");
        sql("insert into tbgFilialRegra (idFilial, idRegraNegocio) select 2, idRegraNegocio from tbgRegraNegocio"
            " where nmRegraNegocio in ('CicloContrato4Anos', 'UsarLogoSolvina')");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values"
            " (10, 'José Ação', '52998224725', true)");
        // The ids 1 to 3 and the codes 5001 to 5003 are different keys: the queries filter by id,
        // while the screens show or take the code.
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idLogradouroReside, nnEnderecoReside)"
            " overriding system value values (1, 5001, 10, 1, 1, '12'), (2, 5002, 10, 2, 1, '12'), (3, 5003, 10, 3, 1, '12')");
        // Contract 1: three open monthly invoices, a paid and a deleted one, and an open invoice of another type.
        sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, flExcluida) values"
            " (1, '01/2026', '2026-01-10', 50, 2, null, false), (1, '02/2026', '2026-02-10', 51, 2, null, false),"
            " (1, '03/2026', '2026-03-31 18:00', 52, 2, null, false), (1, '04/2026', '2026-04-10', 53, 2, '2026-04-10', false),"
            " (1, '05/2026', '2026-05-10', 54, 2, null, true), (1, '001', '2026-06-10', 55, 14, null, false),"
            " (2, '01/2026', '2026-01-10', 50, 2, null, false), (3, '01/2026', '2026-01-10', 50, 2, null, false)");
        // The CNPJ is stored as digits only; the statement must print it as 11.222.333/0001-81.
        sql("insert into cntParametro (nmParametro, vlTexto) values ('EXTRATO DE DÉBITOS - CNPJ', '11222333000181'),"
            " ('EXTRATO DE DÉBITOS - NOME FANTASIA', 'FUNERÁRIA SOLVINA')");
    }
};

// The statement: the contract chosen on show fills the labels; the month boxes bound the due dates (the
// whole last month included); a month that is no month stops with its message; the PDF lists the rows.
TEST_F(ExtratoTipos, StatementOfOpenDebtsByMonths)
{
    entraComo(900, QStringLiteral("EXTRATO"), {105112200});
    MessageRecorder rec;
    int escolhas = 0;
    // The first call, made while the form is being shown, picks contract 1. Later calls return 0,
    // which stands for a cancelled choice.
    TfrmImpExtratoFinanceiroDeDebitos::Escolhedor() = [&](QWidget *) { return ++escolhas == 1 ? 1 : 0; };
    QTemporaryDir dir;
    QString texto;
    // Takes the place of the viewer: the report is exported to a PDF and its text kept in texto.
    // If no report is produced, texto stays as it was.
    TfrmImpExtratoFinanceiroDeDebitos::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("extrato.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    TfrmImpExtratoFinanceiroDeDebitos f;
    f.show();
    EXPECT_EQ(f.lblCdContrato->text(), QStringLiteral("5001"));
    EXPECT_EQ(f.lblNmTitular->text(), QStringLiteral("José Ação"));
    // A cancelled choice keeps the contract.
    f.btnOutroContrato->click();
    EXPECT_EQ(f.idContrato, 1);

    struct Caso {
        const char *ini, *fim;
        QStringList vencimentos;
    };
    // The three open monthly invoices of contract 1. The last is due on 31/03 at 18:00, so an end
    // bound at midnight of that day would lose it.
    const QStringList todos{QStringLiteral("10/01/2026"), QStringLiteral("10/02/2026"), QStringLiteral("31/03/2026")};
    // An empty box leaves its side unbounded: "02/2026" with no end gives February and March,
    // while no start with "01/2026" gives January only.
    for (const Caso &c : {Caso{"", "", todos}, Caso{"02/2026", "02/2026", {todos.at(1)}},
                          Caso{"02/2026", "", {todos.at(1), todos.at(2)}}, Caso{"", "03/2026", todos},
                          Caso{"", "01/2026", {todos.at(0)}}}) {
        SCOPED_TRACE(std::string(c.ini) + "-" + c.fim);
        f.EdtCompetenciaIni->setText(QString::fromUtf8(c.ini));
        f.EdtCompetenciaFim->setText(QString::fromUtf8(c.fim));
        // Cleared before each click, so the text of the previous report cannot satisfy the checks
        // of this one.
        texto.clear();
        f.btnVisualizar->click();
        ASSERT_FALSE(texto.isEmpty()) << rec.texts().join('\n').toStdString();
        QStringList vistos;
        // The extra dates belong to the paid, the deleted and the other-type invoice. They are
        // searched too, so that one printed by mistake makes the lists differ.
        for (const QString &v : todos + QStringList{QStringLiteral("10/04/2026"), QStringLiteral("10/05/2026"),
                                                    QStringLiteral("10/06/2026")})
            if (texto.contains(v))
                vistos << v;
        EXPECT_EQ(vistos, c.vencimentos);
        // The loading notice must be closed again once the report has been shown.
        EXPECT_FALSE(rec.loadingOpen);
    }
    EXPECT_EQ(rec.loadingTexts.last(), QStringLiteral("Gerando relatório...\nAguarde..."));
    // texto still holds the last case, up to 01/2026, so the amount sought is January's 50.
    for (const QString &p : {QStringLiteral("5001"), QStringLiteral("José Ação"), QStringLiteral("52998224725"),
                             QStringLiteral("Rua das Acácias"), QStringLiteral("Filial Centro"), QStringLiteral("PLANO PARQUE"),
                             QStringLiteral("11.222.333/0001-81"), QStringLiteral("R$ 50,00")})
        EXPECT_TRUE(texto.contains(p)) << p.toStdString() << "\n" << texto.toStdString();

    struct Recusa {
        const char *ini, *fim, *mensagem;
        QLineEdit *foco;
    };
    // The second case has a valid first month, so the check gets past it and reaches the final
    // one, where month 00 is refused.
    for (const Recusa &c : {Recusa{"13/2026", "", "A competência inicial digitada é inválida!", f.EdtCompetenciaIni},
                            Recusa{"01/2026", "00/2026", "A competência final digitada é inválida!", f.EdtCompetenciaFim}}) {
        rec.clear();
        texto.clear();
        f.EdtCompetenciaIni->setText(QString::fromUtf8(c.ini));
        f.EdtCompetenciaFim->setText(QString::fromUtf8(c.fim));
        f.btnVisualizar->click();
        EXPECT_EQ(rec.last(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(texto.isEmpty());
    }
    // The hooks are reached through the class and outlive this test, while the lambdas refer to
    // its local variables. They must be reset before those go out of scope.
    TfrmImpExtratoFinanceiroDeDebitos::Escolhedor() = nullptr;
    TfrmImpExtratoFinanceiroDeDebitos::Visualizador() = nullptr;
}

// The branch rules: the four-year cycle prints the parameter's trade name, "UsarLogoSolvina" company 4's
// logo; otherwise the company's plan name and the branch's own logo, or none.
TEST_F(ExtratoTipos, StatementFollowsTheBranchRules)
{
    entraComo(900, QStringLiteral("EXTRATO"), {105112200});
    struct Caso {
        int contrato;
        const char *plano;
        QByteArray logo;
    };
    for (const Caso &c : {Caso{1, "PLANO PARQUE", Png(Qt::red)}, Caso{2, "FUNERÁRIA SOLVINA", Png(Qt::blue)},
                          Caso{3, "PLANO PARQUE", QByteArray()}}) {
        SCOPED_TRACE(c.contrato);
        booklets::FiltroExtrato fx;
        fx.idContrato = c.contrato;
        fx.cdCnpj = QStringLiteral("11222333000181");
        fx.nmFantasia = QStringLiteral("FUNERÁRIA SOLVINA");
        db::Query q;
        // The query is built without the screen, and the filter's months are left unset, so
        // contract 1 yields all three of its open invoices.
        booklets::MontaQryExtrato(q, fx);
        q.open();
        ASSERT_EQ(q.recordCount(), c.contrato == 1 ? 3 : 1);
        EXPECT_EQ(q.fieldByName(QStringLiteral("nmPlano")).asString(), QString::fromUtf8(c.plano));
        // A null image converts to an empty QByteArray, which is what contract 3 expects.
        EXPECT_EQ(q.fieldByName(QStringLiteral("imagem2")).value().toByteArray(), c.logo);
        EXPECT_EQ(q.fieldByName(QStringLiteral("cdCnpjFilial")).asString(), QStringLiteral("11.222.333/0001-81"));
    }
}

// The registry: at most 100 types outside a search, ordered by description; the search looks at the
// description only; a new type is saved, a repeated name and a type in use are refused with their reason,
// and without the include code the server writes nothing.
TEST_F(ExtratoTipos, InvoiceTypesRegistry)
{
    // The numbers are padded to three digits so that text order follows number order: 002 comes
    // before 010. With 120 rows, the list goes past its limit of 100.
    sql("insert into cntTipoFatura (nmTipoFatura, dsTipoFatura)"
        " select 'LOTE ' || g, 'Tipo em lote ' || lpad(g::text, 3, '0') from generate_series(1, 120) g");
    // The name and the description share no word, so the searches below show which of the two
    // columns is looked at.
    sql("insert into cntTipoFatura (nmTipoFatura, dsTipoFatura) values ('ZETA', 'Outra coisa')");
    entraComo(901, QStringLiteral("TIPOS"), {102040000, 102036000, 102040001, 102040002, 102040005});
    MessageRecorder rec;
    TfrmCadTipoFatura f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Tipos de Fatura"));
    EXPECT_EQ(f.QRY.recordCount(), 100);
    f.QRY.first();
    // The database itself sorts the expected row, so its collation decides the order on both
    // sides.
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("Tipo de Fatura")).asString(),
              ownerValue("select nmTipoFatura from cntTipoFatura order by dsTipoFatura limit 1").toString());
    struct Busca {
        const char *texto;
        int linhas;
    };
    // "tipo em lote" must find all 120 rows, which shows that the limit of 100 does not apply to a
    // search and that case is ignored.
    for (const Busca &b : {Busca{"tipo em lote", 120}, Busca{"ZETA", 0}, Busca{"outra", 1}}) {
        f.cmbLocalizaPor->setCurrentIndex(0);
        f.EdtTextoLocaliza->setText(QString::fromUtf8(b.texto));
        f.BtnLocaliza->click();
        EXPECT_EQ(f.QRY.recordCount(), b.linhas) << b.texto;
    }
    EXPECT_EQ(f.cmbLocalizaPor->itemText(0), QStringLiteral("Tipo"));

    f.tbtIncluiClick();
    // The spaces around the name must be gone when it is saved, as the count below looks for
    // exactly 'TAXA EXTRA'.
    f.EdtNmTipoFatura->setText(QStringLiteral("  TAXA EXTRA "));
    f.EdtDsTipoFatura->setText(QStringLiteral("Taxa cobrada à parte"));
    f.tbtGravaClick();
    EXPECT_EQ(ownerValue("select count(*) from cntTipoFatura where nmTipoFatura = 'TAXA EXTRA'"
                         " and dsTipoFatura = 'Taxa cobrada à parte'").toInt(), 1)
        << rec.texts().join('\n').toStdString();
    f.tbtIncluiClick();
    // The same name in lower case: the repeated-name check must ignore case, and the message
    // quotes the name as typed.
    f.EdtNmTipoFatura->setText(QStringLiteral("taxa extra"));
    f.tbtGravaClick();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Já existe um tipo de fatura com o nome taxa extra.")))
        << rec.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from cntTipoFatura where upper(nmTipoFatura) = 'TAXA EXTRA'").toInt(), 1);
    // The refused save leaves the inclusion open, so it is cancelled before searching and
    // deleting.
    f.tbtCancelaClick();

    // Type 2 is used by invoices.
    f.EdtTextoLocaliza->setText(QStringLiteral("Mensalidade do plano"));
    f.BtnLocaliza->click();
    ASSERT_TRUE(f.QRY.locate(QStringLiteral("idTipoFatura"), 2));
    // The grid's current row is moved along with the query's record, so that both point at type 2
    // when the delete is asked for.
    f.dbg->setCurrentIndex(f.dbg->model()->index(f.QRY.recNo(), 0));
    f.tbtExcluiClick();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Este tipo de fatura está em uso e não pode ser excluído.")))
        << rec.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from cntTipoFatura where idTipoFatura = 2").toInt(), 1);

    // The session changes while the form stays open. The form was opened by a user who held the
    // include code, so the refusal has to come from the check made when saving.
    entraComo(902, QStringLiteral("SEMCODIGO"), {102040000});
    f.tbtIncluiClick();
    f.EdtNmTipoFatura->setText(QStringLiteral("OUTRO"));
    f.tbtGravaClick();
    EXPECT_EQ(ownerValue("select count(*) from cntTipoFatura where nmTipoFatura = 'OUTRO'").toInt(), 0);
}

// The files report: three files ordered by their part number, each with its first and last due date;
// the "NãoImpr.txt" file and unfiled invoices are left out; anything but digits is refused.
TEST_F(ExtratoTipos, BookletFilesOfAContract)
{
    // The ids deliberately disagree with the part numbers: id 1 is part 03 and id 2 is part 01.
    // Sorting by id would therefore print the files in the wrong order.
    sql("insert into cntArquivoCarne (idArquivo, nmArquivo) overriding system value values"
        " (1, 'BOPCEN12_03.C01'), (2, 'BOPCEN12_01.C01'), (3, 'BOPCEN12_02.C01'), (4, 'NãoImpr.txt'), (5, 'BOPCEN12_04.C01')");
    // January goes to part 01, February to part 02, March and April to part 03, and May to
    // "NãoImpr.txt". Reference '001' matches no branch of the case and gets null, so it is the
    // unfiled invoice. April is paid and is still expected in this report, unlike in the
    // statement.
    sql("update cntFatura set idArquivo = case cdReferencia when '01/2026' then 2 when '02/2026' then 3"
        " when '03/2026' then 1 when '04/2026' then 1 when '05/2026' then 4 end where idContrato = 1");
    // Another contract's invoice in a fourth file.
    sql("update cntFatura set idArquivo = 5 where idContrato = 2");
    entraComo(903, QStringLiteral("ARQUIVOS"), {106035000});
    MessageRecorder rec;
    QTemporaryDir dir;
    QString texto;
    TfrmImpArquivosPorContrato::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("arquivos.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
    };
    auto *f = new TfrmImpArquivosPorContrato;
    f->show();
    f->EdtCdContrato->setText(QStringLiteral("5001"));
    f->btnImprimir->click();
    // indexOf gives -1 for a name that is not found, so the chain below, starting at um >= 0,
    // proves both that all three names are present and that they are in order.
    const int um = texto.indexOf(QStringLiteral("BOPCEN12_01.C01")), dois = texto.indexOf(QStringLiteral("BOPCEN12_02.C01")),
              tres = texto.indexOf(QStringLiteral("BOPCEN12_03.C01"));
    EXPECT_TRUE(um >= 0 && um < dois && dois < tres) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("NãoImpr.txt")));
    EXPECT_FALSE(texto.contains(QStringLiteral("BOPCEN12_04")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Contrato: 5001")));
    // The third file holds March and April.
    EXPECT_TRUE(texto.contains(QStringLiteral("31/03/2026")) && texto.contains(QStringLiteral("10/04/2026")));
    // This date belongs only to the invoice filed under "NãoImpr.txt", so its absence shows that
    // the rows of that file are dropped along with its name.
    EXPECT_FALSE(texto.contains(QStringLiteral("10/05/2026")));

    struct Caso {
        const char *codigo;
        bool recusado;
    };
    // A leading space is refused and not trimmed. An empty code and an unknown one both pass as
    // digits and give a report with no files in it.
    for (const Caso &c : {Caso{"50a1", true}, Caso{" 5001", true}, Caso{"", false}, Caso{"999999999", false}}) {
        SCOPED_TRACE(c.codigo);
        rec.clear();
        texto.clear();
        f->EdtCdContrato->setText(QString::fromUtf8(c.codigo));
        f->btnImprimir->click();
        // After clear, last() is expected to be empty when no message was shown, which is how the
        // accepted codes are checked.
        EXPECT_EQ(rec.last(), c.recusado ? QStringLiteral("Você deve digitar somente números!") : QString());
        // The report is shown exactly when the code was accepted, even if it has nothing to list.
        EXPECT_EQ(texto.isEmpty(), c.recusado);
        EXPECT_FALSE(texto.contains(QStringLiteral("BOPCEN")));
    }
    // Reset for the same reason as in the statement test: the lambda refers to dir and texto,
    // which end with this test.
    TfrmImpArquivosPorContrato::Visualizador() = nullptr;
    f->close();
}

} // namespace
