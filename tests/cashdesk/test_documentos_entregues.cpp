// The documents delivered at the desk: the registry of kinds, the report's query and its filters, the
// workbook read back by another program, and the report screen through its widgets.
#include "cashdesk/baixa/DocumentosEntregues.h"
#include "cashdesk/telas/frmCadTipoDocumentoEntregue.h"
#include "cashdesk/telas/frmImpDocumentosEntregue.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Two companies with a branch each; contracts 10 (company 1) and 20 (company 2); kinds 1 and 2 active, 3 not.
const char *const kBase = R"SQL(
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) values (1, 'ALFA', 'ALFA SERVIÇOS LTDA'),
    (2, 'BETA', 'BETA FUNERÁRIA LTDA');
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA');
insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)
    values (1, 'ADM NORTE', 1, 1), (2, 'ADM SUL', 2, 2);
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idFilialAdministrativa, idRamoDeAtividade)
    values (10, 'LOJA ALDEOTA', 1, 1, 1, 1), (11, 'LOJA MESSEJANA', 2, 2, 2, 1);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (601, 'Ana Titular', true), (602, 'Beto Titular', true),
    (930, 'Caixa Um', true);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (930, 'CAIXAUM', 10);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) values
    (10, 1000, 601, 10, '2020-05-10'), (20, 2000, 602, 11, '2024-02-01');
insert into cntTipoDocumentoEntregue (idTipo, nmDocumento, flAtivo) values (1, 'CARTEIRINHA', true),
    (2, 'CONTRATO', true), (3, 'ANTIGO', false);
select setval(pg_get_serial_sequence('cnttipodocumentoentregue', 'idtipo'), 3);
insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu, nmOutraPessoaRecebeu)
values (10, 1, '2024-03-09 23:59', 930, 601, null),
       (10, 3, '2024-03-10 00:00', 930, 601, null),
       (10, 2, '2024-03-10 23:59', null, 601, 'VIZINHO'),
       (20, 1, '2024-03-10 12:00', 930, 602, null),
       (20, 2, '2024-03-11 00:00', 930, 602, null);
)SQL";

// The fixture ties the tests together: SetUp loads kBase, linhas() runs the report query without a
// screen, and marcaItem() and textos() work on the check lists of the screen. The expected rows,
// names and counts in the tests come from kBase, so changing a row there changes what several
// tests must expect.
class DocumentosEntregues : public DbTest {
protected:
    // gtest runs this before each test body, so kBase is inserted again for every test. The base
    // SetUp goes first because sql() belongs to it.
    void SetUp() override
    {
        DbTest::SetUp();
        // The script holds accented names such as 'ALFA SERVIÇOS LTDA' that the tests look up by
        // exact text, so its bytes are decoded as UTF-8.
        sql(QString::fromUtf8(kBase));
    }

    // The report's rows for a filter: "contract kind user receiver other" per row.
    QStringList linhas(const cashdesk::FiltroDocumentosEntregues &f)
    {
        db::Query q;
        // The builder fills the query and leaves it closed; opening it is up to the caller.
        cashdesk::MontaConsultaDocumentosEntregues(q, f);
        q.open();
        QStringList r;
        // Each row becomes contract, kind, delivery time, delivering user and adhesion date joined
        // by bars, for example "1000|ANTIGO|10/03 00:00|Caixa Um|10/05/2020". The rows keep the
        // query's order, so comparing the whole list checks the sorting as well.
        for (q.first(); !q.eof(); q.next())
            r << QStringList{q.fieldByName(QStringLiteral("cdContrato")).asString(),
                             q.fieldByName(QStringLiteral("nmDocumento")).asString(),
                             q.fieldByName(QStringLiteral("dtEntregue")).asDateTime().toString(QStringLiteral("dd/MM hh:mm")),
                             q.fieldByName(QStringLiteral("UsuarioEntregou")).asString(),
                             q.fieldByName(QStringLiteral("dtAdesao")).asString()}
                     .join(QLatin1Char('|'));
        return r;
    }

    // Ticks the first item whose text is exactly the given one and returns its row, or -1 when
    // there is none. The failure is recorded with ADD_FAILURE because the ASSERT macros cannot be
    // used in a function that returns a value, so the test goes on after a missing item.
    static int marcaItem(QListWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) {
                // Changing the check state makes the list emit its change signal, which is how the
                // screen learns of the tick and refills the dependent lists, as it would after a
                // user's click.
                l->item(i)->setCheckState(Qt::Checked);
                return i;
            }
        ADD_FAILURE() << "no item " << texto.toStdString();
        return -1;
    }

    // Returns the texts in display order, so the comparisons fail on a wrong order as well as on
    // wrong contents.
    static QStringList textos(const QListWidget *l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }

    // Being a member, the recorder exists before any test body builds a screen. It accumulates, so
    // tests clear it before a click when they want that click's messages alone.
    MessageRecorder msgs;
};

// The delivery period: from the start day to the end of the end day (10/03/2024 includes 23:59, not the
// next midnight); with nothing ticked every delivery of the period, an inactive kind and a delivery without
// a user included; each ticked list narrows it.
TEST_F(DocumentosEntregues, ReportQueryAndFilters)
{
    cashdesk::FiltroDocumentosEntregues f;
    f.dtIni = QDate(2024, 3, 10);
    f.dtFim = QDate(2024, 3, 10);
    // Contract 2000's delivery at 12:00 comes after contract 1000's at 23:59, so the rows are not
    // simply in time order. The delivery without a user shows a fixed text in place of the name.
    EXPECT_EQ(linhas(f), (QStringList{QStringLiteral("1000|ANTIGO|10/03 00:00|Caixa Um|10/05/2020"),
                                      QStringLiteral("1000|CONTRATO|10/03 23:59|NÃO FOI INFORMADO!|10/05/2020"),
                                      QStringLiteral("2000|CARTEIRINHA|10/03 12:00|Caixa Um|01/02/2024")}));
    struct Caso { const char *nome; std::function<void(cashdesk::FiltroDocumentosEntregues &)> ajusta; int linhas; };
    // The counts are out of the three rows of 10/03. Kind 2 leaves one, because contract 20's
    // delivery of that kind is on 11/03. User 930 leaves two, because the 23:59 delivery has no
    // user. Adhesion from 01/02/2024 still takes contract 20, which joined on that very day. The
    // range 09/03 to 11/03 takes all five rows of kBase.
    const Caso casos[] = {
        {"company", [](auto &g) { g.empresas = {2}; }, 1},
        {"regional", [](auto &g) { g.regionais = {1}; }, 2},
        {"adm branch", [](auto &g) { g.filiaisAdm = {2}; }, 1},
        {"branch", [](auto &g) { g.filiais = {10, 11}; }, 3},
        {"kind", [](auto &g) { g.tipos = {2}; }, 1},
        {"user", [](auto &g) { g.usuarios = {930}; }, 2},
        {"adhesion from", [](auto &g) { g.dtIniAdesao = QDate(2024, 2, 1); }, 1},
        {"adhesion until", [](auto &g) { g.dtFimAdesao = QDate(2024, 1, 31); }, 2},
        {"two days", [](auto &g) { g.dtIni = QDate(2024, 3, 9); g.dtFim = QDate(2024, 3, 11); }, 5},
    };
    for (const Caso &c : casos) {
        // Each case starts from a fresh copy of the one-day filter, so a restriction set by one
        // case does not reach the next.
        cashdesk::FiltroDocumentosEntregues g = f;
        c.ajusta(g);
        EXPECT_EQ(linhas(g).size(), c.linhas) << c.nome;
    }
}

// "Excel": sheet "Listagem" with the title, the period, the headers on row 6 and the deliveries from row 7,
// read back by openpyxl. Bad dates stop it with their message.
TEST_F(DocumentosEntregues, ScreenWritesTheWorkbook)
{
    entraComo(931, QStringLiteral("RELATORIO"), {106060030});
    QStringList abertos;
    // Takes the place of the program that would open the finished file: it notes the path and
    // reports success. The lambda holds abertos by reference, so it must not be called once this
    // test has ended.
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    TfrmImpDocumentosEntregue tela;
    tela.show();
    // Today is asked of the server's session, not of the local clock, since the two may disagree
    // on the date.
    const QString hoje = Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(tela.EdtIni->text(), hoje);
    EXPECT_EQ(tela.EdtFim->text(), hoje);
    // The inactive kind 'ANTIGO' is not offered for ticking, although its deliveries still appear
    // in the report when no kind is ticked.
    EXPECT_EQ(textos(tela.clbTipoDocumento), (QStringList{QStringLiteral("CARTEIRINHA"), QStringLiteral("CONTRATO")}));

    struct Caso { QLineEdit *campo; const char *texto; const char *mensagem; };
    // The texts cover a day that does not exist, an empty date mask, a month 13 and a half-typed
    // date. An empty delivery date is refused, while the adhesion dates may stay empty: the first
    // two cases leave them so and get no message about them.
    const Caso casos[] = {
        {tela.EdtIni, "31/02/2024", "A Data Inicial de Entrega é inválida!"},
        {tela.EdtFim, "  /  /    ", "A Data Final de Entrega é inválida!"},
        {tela.edtIniAdesao, "01/13/2020", "A Data Inicial de Adesão é inválida!"},
        {tela.edtFimAdesao, "3 /  /    ", "A Data Final de Adesão é inválida!"},
    };
    for (const Caso &c : casos) {
        // All four dates are put back to acceptable values before one is spoiled, so the message
        // can only come from the field under test.
        tela.EdtIni->setText(QStringLiteral("10/03/2024"));
        tela.EdtFim->setText(QStringLiteral("10/03/2024"));
        tela.edtIniAdesao->clear();
        tela.edtFimAdesao->clear();
        c.campo->setText(QLatin1String(c.texto));
        msgs.clear();
        tela.btnExcel->click();
        // The whole list is compared, so a second message after the first would fail the case too.
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.texto;
    }
    // None of the four refused clicks got as far as opening a workbook.
    EXPECT_TRUE(abertos.isEmpty());

    tela.EdtIni->setText(QStringLiteral("10/03/2024"));
    tela.EdtFim->setText(QStringLiteral("10/03/2024"));
    tela.edtIniAdesao->clear();
    tela.edtFimAdesao->clear();
    // Restricts the workbook to company 1, which drops contract 2000's delivery and leaves two
    // data rows.
    marcaItem(tela.clbEmpresa, QStringLiteral("ALFA SERVIÇOS LTDA"));
    msgs.clear();
    tela.btnExcel->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(msgs.loadingTexts, QStringList{QStringLiteral("Montando Excel...")});
    EXPECT_FALSE(msgs.loadingOpen);
    // The screen keeps the ticked company's id as text; 'ALFA SERVIÇOS LTDA' is company 1.
    EXPECT_EQ(tela.idEmpresa, QStringLiteral("1"));
    ASSERT_EQ(abertos.size(), 1);

    QProcess py;
    // The script and the workbook's path are passed as separate arguments, without a shell, so
    // neither needs quoting. The script prints the first seven cells of six chosen rows, with
    // empty cells as empty text, and then one line of formatting.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['Listagem']\n"
                             "for r in (2, 4, 6, 7, 8, 9):\n"
                             "    print('|'.join('' if c.value is None else str(c.value) for c in ws[r][:7]))\n"
                             "print(ws['A6'].font.b, ws['A6'].font.sz, ws['D7'].number_format, ws['A7'].font.name)\n"),
              abertos[0]});
    ASSERT_TRUE(py.waitForFinished(30000));
    // Six row lines and the formatting line make seven, and the final newline adds an empty eighth
    // element. Fewer than seven means the script broke off, and then its error output is shown
    // instead of indexing past the end.
    const QStringList visto = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(visto.size(), 7) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    // Seven cells joined give six bars, so the title stands alone in the first column.
    EXPECT_EQ(visto[0], QStringLiteral("Documentos Entregues||||||"));
    EXPECT_EQ(visto[1], QStringLiteral("Documentos Entregues de 10/03/2024 até 10/03/2024||||||"));
    EXPECT_EQ(visto[2], QStringLiteral("Contrato|Adesão|Tipo Documento|Data Entrega|Usuário Entregou|Cliente Recebeu|"
                                       "Outra Pessoa Recebeu"));
    // The dates come back as the text that was written. A true date cell would have been printed
    // by Python in year-month-day form.
    EXPECT_EQ(visto[3], QStringLiteral("1000|10/05/2020|ANTIGO|10/03/2024 00:00|Caixa Um|Ana Titular|"));
    EXPECT_EQ(visto[4], QStringLiteral("1000|10/05/2020|CONTRATO|10/03/2024 23:59|NÃO FOI INFORMADO!|Ana Titular|VIZINHO"));
    EXPECT_EQ(visto[5], QStringLiteral("||||||")) << "company 2's delivery is out";
    // The header is bold at 10 points, the delivery column has the format "@", which is a
    // spreadsheet's text format, and the data font is Tahoma.
    EXPECT_EQ(visto[6], QStringLiteral("True 10.0 @ Tahoma"));
    // An empty function replaces the recording lambda while abertos is still alive.
    office::definirAbridor({});
}

// Ticking a company refills the regional, administrative-branch, branch and user lists with that company's
// and clears their ticks; "Marca / Desmarca Todos" ticks every item. "Visualizar" hands the template its
// dataset and the period.
TEST_F(DocumentosEntregues, ListsFollowTheCompanyAndThePreview)
{
    entraComo(931, QStringLiteral("RELATORIO"), {106060030});
    TfrmImpDocumentosEntregue tela;
    tela.show();
    EXPECT_EQ(textos(tela.clbRegional), (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUL")}));
    // Ticking a regional narrows the branches even with no company ticked: only 'LOJA MESSEJANA'
    // belongs to 'SUL'.
    marcaItem(tela.clbRegional, QStringLiteral("SUL"));
    EXPECT_EQ(textos(tela.clbFilial), QStringList{QStringLiteral("LOJA MESSEJANA")});
    marcaItem(tela.clbFilial, QStringLiteral("LOJA MESSEJANA"));
    // Company 1 has nothing in 'SUL', so the ticks made so far contradict it. The branch list
    // showing 'LOJA ALDEOTA' proves that the old regional tick no longer filters.
    marcaItem(tela.clbEmpresa, QStringLiteral("ALFA SERVIÇOS LTDA"));
    EXPECT_EQ(textos(tela.clbRegional), QStringList{QStringLiteral("NORTE")});
    EXPECT_EQ(textos(tela.clbFilialAdm), QStringList{QStringLiteral("ADM NORTE")});
    EXPECT_EQ(textos(tela.clbFilial), QStringList{QStringLiteral("LOJA ALDEOTA")});
    EXPECT_TRUE(tela.clbFilial->item(0)->checkState() == Qt::Unchecked);
    // Matched by part of the text, so the test depends on the login being listed once and not on
    // the rest of the item's wording.
    EXPECT_EQ(textos(tela.clbUsuario).filter(QStringLiteral("CAIXAUM")).size(), 1);
    // Ticks both companies with one click, so both regionals are listed again.
    tela.chkEmpresa->click();
    EXPECT_EQ(textos(tela.clbRegional), (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUL")}));
    tela.chkTipoDocumento->click();
    // The result holds the ids of the kinds, 1 and 2, and not the row positions, which would be 0
    // and 1.
    EXPECT_EQ(ui::MarcadosClb(tela.clbTipoDocumento), (QList<int>{1, 2}));

    QString periodo;
    // Starts at -1 and becomes 0 when the viewer is called, so it tells whether the preview got
    // that far. It does not count rows.
    int registros = -1;
    // The hook is reached through the class and not through tela, so it is shared by all instances
    // of the screen. Here it takes the place of the preview window and reads the variable the
    // template would print.
    TfrmImpDocumentosEntregue::Visualizador() = [&](report::Report &r) {
        periodo = r.variable(QStringLiteral("Periodo")).toString();
        registros = 0;
    };
    tela.EdtIni->setText(QStringLiteral("09/03/2024"));
    tela.EdtFim->setText(QStringLiteral("11/03/2024"));
    tela.btnVisualizar->click();
    // The hook is emptied before periodo and registros, which the lambda refers to, go out of
    // scope.
    TfrmImpDocumentosEntregue::Visualizador() = nullptr;
    EXPECT_EQ(registros, 0) << msgs.last().toStdString();
    EXPECT_EQ(periodo, QStringLiteral("Documentos Entregues de 09/03/2024 até 11/03/2024"));
}

// The registry: a new kind saved inactive is listed with "Tipo" and "Ativo"; the chooser's kinds leave it out.
TEST_F(DocumentosEntregues, RegistryOfKinds)
{
    entraComo(932, QStringLiteral("CADASTRO"), {102032200, 102032201, 102032202, 102032205});
    TfrmCadTipoDocumentoEntregue f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Tipo de Documentos Entregues"));
    // The registry lists the inactive kind as well, hence all three of kBase.
    ASSERT_EQ(f.QRY.recordCount(), 3);
    f.tbtIncluiClick();
    f.EdtNmTipoDocumento->setText(QStringLiteral("  MANUAL  "));
    f.chkAtivo->setChecked(false);
    f.tbtGravaClick();
    // kBase leaves the key sequence at 3, so a key above 3 can only be the new kind. The name was
    // saved without its surrounding spaces, and concat_ws writes a false boolean as "f".
    EXPECT_EQ(ownerValue(QStringLiteral("select concat_ws('/', nmDocumento, flAtivo) from cntTipoDocumentoEntregue"
                                        " where idTipo > 3")).toString(),
              QStringLiteral("MANUAL/f"))
        << msgs.last().toStdString();
    // locate() also moves the query to the row found, so the next check reads the new kind's
    // "Ativo".
    ASSERT_TRUE(f.QRY.locate(QStringLiteral("Tipo"), QStringLiteral("MANUAL")));
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("Ativo")).asString(), QStringLiteral("Não"));
    // Without the include code the server refuses and nothing is written.
    entraComo(933, QStringLiteral("SEMCODIGO"), {102032200});
    // The form opened by the earlier user stays in use, so the refusal must follow the user now
    // logged in.
    f.tbtIncluiClick();
    f.EdtNmTipoDocumento->setText(QStringLiteral("OUTRO"));
    f.tbtGravaClick();
    // The three kinds of kBase plus 'MANUAL'; 'OUTRO' was not added.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntTipoDocumentoEntregue")).toInt(), 4);
}

} // namespace
