// The contract management reports: their queries without a window, the screens through their widgets
// (lists, messages, the preview's text) and the cancellations workbook read back with openpyxl.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include "core/util/IniFile.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "reports/relatorios/RelatoriosGerenciais.h"
#include "reports/telas/EscolhaDeContrato.h"
#include "reports/telas/frmConsultaInadimplencia.h"
#include "reports/telas/frmImpAniversariantes.h"
#include "reports/telas/frmImpCancelamentos.h"
#include "reports/telas/frmImpExtratoDePagamento.h"
#include "reports/telas/frmImpMotivoCompra.h"
#include "reports/telas/frmImpRelAtualizacaoCadastral.h"
#include "reports/telas/frmImpUltimaPublicidade.h"
#include "reports/telas/frmSolicitacoesCarnesCPD.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using testsupport::DbTest;

namespace {

// Regionals NORTE (1) and SUL (2); administrative branches ADM NORTE (1) and ADM SUL (2); branches LOJA
// CENTRO (10, NORTE), LOJA PRAIA (11, SUL) and LOJA OCULTA (13, NORTE), which the manager 9100 does not
// see; companies ALFA (1) and SOLVINA (4) with their logos; coordinator 8001 over LOJA CENTRO; holders 7001...
const char *const kBase = R"SQL(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL');
insert into tbgImagem (idImagem, dsImagem, imagem2) overriding system value
    values (1, 'LOGO SOLVINA', '\x89504e47aa'), (2, 'LOGO LOJA', '\x89504e47bb');
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, idImagemLogomarca) overriding system value
    values (1, 'ALFA', 'ALFA SERVIÇOS LTDA', 'PLANO ALFA', null), (4, 'SOLVINA', 'SOLVINA LTDA', 'PLANO SOLVINA', 1);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (8001, 'COORDENADOR NORTE', true);
insert into tbgCoordenador (idCoordenador, idPessoaFisica) overriding system value values (1, 8001);
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)
    overriding system value values (1, 'ADM NORTE', 1, 1), (2, 'ADM SUL', 2, 1);
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idFilialAdministrativa, idCoordenador, idImagemLogo)
    overriding system value values (10, 'LOJA CENTRO', 1, 1, 1, 1, 2), (11, 'LOJA PRAIA', 1, 2, 2, null, null),
    (13, 'LOJA OCULTA', 1, 1, 1, null, null);
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'SUSPENSO', false),
    (3, 'CANCELADO', false) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value
    values (1, 'FALECIMENTO'), (2, 'MUDANÇA');
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (1, 'ADESÃO'), (2, 'MENSALIDADE')
    on conflict do nothing;
insert into tbgRegraNegocio (nmRegraNegocio) values ('CicloContrato4Anos'), ('UsarLogoSolvina');
insert into cntParametro (nmParametro, vlTexto) values ('cdCnpjFilial', '11222333000181');
)SQL";

// The export goes to a real PDF file and the text is read back from it, so a test sees what a
// printed page would hold. The file name is fixed, so each preview replaces the one before it in
// the test's folder.
QString pdfDe(report::Report &r, const QTemporaryDir &dir)
{
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    r.exportPdf(pdf);
    return testsupport::pdfText(pdf, 0, nullptr);
}

// Picks an item by the key kept in its item data, not by its label or position. A missing key is a
// non-fatal failure: the test goes on with the old selection and the log names the key and the
// combo.
void escolhe(QComboBox *c, int chave)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemData(i).toInt() == chave) {
            c->setCurrentIndex(i);
            // Qt emits activated only for a choice made by the user, so setCurrentIndex alone
            // would not run a slot connected to it; the signal is sent by hand to act as the
            // click.
            emit c->activated(i);
            return;
        }
    ADD_FAILURE() << "no item " << chave << " in " << c->objectName().toStdString();
}

// Returns the labels in display order, so comparing with a full list checks the content, the order
// and the absence of extra items at once.
QStringList textos(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

QStringList textos(const QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

void marca(QListWidget *l, const QString &texto, bool m = true)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texto)
            l->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Fixture shared by the report tests. It signs in user 9100, fixes the server date and replaces
// the preview and the contract picker with lambdas that write to or read from the fields below. A
// test fills the tables, opens a screen with abre, clicks its buttons, and then checks previas,
// texto, variaveis and mensagens, or opens the same query directly through a filter.
class RelatoriosGerenciais : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below need its database; kBase comes
        // before the visibility rows because these name branches 10 and 11.
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
        entraComo(9100, QStringLiteral("gerente"));
        // Branch 13 is left out on purpose: rows placed there must stay out of the lists and
        // reports, and several tests count on it.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9100, 10), (9100, 11)"));
        // Screens take their opening dates from this value, so the tests can expect 03/2025 or
        // 01/03 whatever day they run.
        Local->dtServidor = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
        // Stands in for the preview window. Text and variables are copied out during the call, so
        // the tests never touch the report object afterwards; a second preview overwrites both,
        // and only previas accumulates.
        TfrmImpContratoPai::Visualizador() = [this](report::Report &r) {
            ++previas;
            texto = pdfDe(r, dir);
            variaveis.clear();
            // The reports do not share one spelling: the booklets fill "Periodo" and the
            // advertising report "Período", so both are read. A variable the report lacks has no
            // useful text here, which is why each test looks up only the names its own report
            // sets.
            for (const char *v : {"Periodo", "Período", "Intervalo", "Empresa", "Regional", "Coordenação", "Filial"})
                variaveis.insert(QString::fromUtf8(v), r.variable(QString::fromUtf8(v)).toString());
        };
        // The field is read at the moment of the call, so a test can change the answer between two
        // clicks.
        gerenciais::EscolhedorDeContrato() = [this](QWidget *) { return escolhido; };
    }
    void TearDown() override
    {
        // These hooks live outside the fixture and hold lambdas that capture it, or locals of one
        // test. They are emptied before the fixture goes away, or a later screen would call into
        // dead objects.
        TfrmImpContratoPai::Visualizador() = nullptr;
        gerenciais::EscolhedorDeContrato() = nullptr;
        TfrmImpCancelamentos::AbrePlanilha() = nullptr;
        DbTest::TearDown();
    }
    // A holder (born on `nascimento`) and his contract.
    void contrato(int id, int filial, int status = 1, const char *adesao = "2024-01-10", const char *nascimento = nullptr,
                  const char *nome = nullptr)
    {
        // One id gives the whole set: contract 1 has code 1 and holder 7001, so tests can read
        // cdContrato as the id. The type, status and payment status keys must exist in kBase. The
        // birth date marker has no quotes in the statement because the argument brings its own,
        // which lets a missing date become a plain SQL null. Apostrophes in a name are doubled, so
        // D'ARC goes in as D''ARC.
        sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF) values (%1, '%2', true, null)"
                           " on conflict do nothing;"
                           "insert into tbgPessoaFisica (idPessoa, dtNascimento) values (%1, %3) on conflict do nothing;"
                           "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao,"
                           " idStatusAdimplenciaComercial) overriding system value values (%4, %4, %1, %5, %6, 1, '%7', 1)")
                .arg(7000 + id)
                .arg(nome ? QString::fromUtf8(nome).replace(QLatin1Char('\''), QStringLiteral("''"))
                          : QStringLiteral("TITULAR %1").arg(id))
                .arg(nascimento ? QStringLiteral("'%1'").arg(QLatin1String(nascimento)) : QStringLiteral("null"))
                .arg(id)
                .arg(filial)
                .arg(status)
                .arg(QLatin1String(adesao)));
    }
    void evento(int contrato, int tipo, const char *data, const char *motivo = "null")
    {
        // The reason goes in without quotes, so the default text "null" becomes an SQL null and
        // "1" becomes a key. The description carries the contract number, which the workbook test
        // finds again as "EVENTO 1".
        sql(QStringLiteral("insert into cntEventoContrato (dtEvento, dsSuma, idTipoEvento, idContrato, idMotivoCancelamento)"
                           " values ('%1', 'EVENTO %2', %3, %2, %4)")
                .arg(QLatin1String(data)).arg(contrato).arg(tipo).arg(QLatin1String(motivo)));
    }
    // The screen has no parent and the caller closes it. Showing it matters: the screens that need
    // a contract ask for it on opening, so escolhido must be set before this call, and the
    // isVisible checks mean nothing on a window never shown.
    template <class T> T *abre()
    {
        auto *f = new T;
        f->show();
        return f;
    }
    // Uses a query of its own, so counting rows does not move or close the one a test is still
    // reading.
    int linhas(const db::ConsultaMontada &c)
    {
        db::Query q;
        c.abre(q);
        return q.recordCount();
    }

    // Receives the PDF, the workbook and the SQL dump of a test, and QTemporaryDir removes them
    // with the fixture.
    QTemporaryDir dir;
    // Text of the latest preview only.
    QString texto;
    QHash<QString, QString> variaveis;
    // Tells a refusal from a print: a refused click must leave the number as it was.
    int previas = 0;
    // Contract the picker hands back; 0 plays the part of a cancelled choice.
    int escolhido = 0;
    testsupport::MessageRecorder mensagens;
};

// ---------------------------------------------------------------- the base of the report screens

// A second opening brings the open window back; a new regional resets the lists below it; the lists hold
// only the places the user sees, and a user without visibility gets the "all" items and empty reports.
TEST_F(RelatoriosGerenciais, BaseOpensOnceCascadesAndFollowsVisibility)
{
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    // CriaForm places its windows in this area, which makes them countable below. The area is a
    // local of this test, so the pointer is cleared again once the screen is closed.
    Telas::setAreaMdi(area);
    principal.show();
    Local->CriaForm(QStringLiteral("TfrmImpRelAtualizacaoCadastral"), false);
    Local->CriaForm(QStringLiteral("TfrmImpRelAtualizacaoCadastral"), false);
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *f = qobject_cast<TfrmImpRelAtualizacaoCadastral *>(area->subWindowList().first()->widget());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(textos(f->cmbRegionais), (QStringList{"-- TODAS AS REGIONAIS --", "NORTE", "SUL"}));
    EXPECT_EQ(textos(f->cmbFiliais), (QStringList{"-- TODAS AS FILIAIS --", "LOJA CENTRO", "LOJA PRAIA"}));
    // Branch 11 belongs to SUL, so the change to NORTE must drop it and go back to the first item.
    // LOJA OCULTA is also in NORTE but stays off the list because the user does not see it.
    escolhe(f->cmbFiliais, 11);
    escolhe(f->cmbRegionais, 1);
    EXPECT_EQ(f->cmbFiliais->currentIndex(), 0);
    EXPECT_EQ(textos(f->cmbFiliais), (QStringList{"-- TODAS AS FILIAIS --", "LOJA CENTRO"}));
    f->close();
    Telas::setAreaMdi(nullptr);

    // Gives the report something to find, a cancelled contract with a type 13 event inside the
    // February window used below, so that an empty result is due to the missing visibility.
    contrato(1, 10, 3);
    evento(1, 13, "2025-02-10 10:00");
    // Removed only after the first screen is done; the screens opened from here on build their
    // lists without any visible branch.
    sql("delete from segVisibilidadeFilial where idUsuario = 9100");
    auto *g = abre<TfrmImpCancelamentos>();
    EXPECT_EQ(textos(g->cbbFilial), QStringList{"-- TODAS AS FILIAIS --"});
    EXPECT_EQ(g->chkListArea->count(), 0);
    auto *u = abre<TfrmImpUltimaPublicidade>();
    EXPECT_EQ(textos(u->cmbRegionais), QStringList{"-- TODAS AS REGIONAIS --"});
    EXPECT_EQ(textos(u->cmbFiliaisAdministrativas), QStringList{"-- TODAS AS FILIAIS ADMINISTRATIVAS --"});
    EXPECT_EQ(textos(u->cmbFiliais), QStringList{"-- TODAS AS FILIAIS --"});
    gerenciais::FiltroCancelamentos c;
    c.idUsuario = 9100;
    // Selects by the date of the event, so no competence row has to be prepared.
    c.porCompetencia = false;
    c.inicio = QDate(2025, 2, 1);
    c.fim = QDate(2025, 2, 28);
    EXPECT_EQ(linhas(gerenciais::ConsultaCancelamentos(c)), 0);
    g->close();
    u->close();
}

// Esc closes a report screen from any of its controls; a database error closes the loading window and is
// shown, the screen staying open.
TEST_F(RelatoriosGerenciais, BaseEscClosesAndErrorsCloseTheLoadingWindow)
{
    // The screen may be destroyed when it closes; QPointer turns null then, where a plain pointer
    // would be left dangling for the check at the end.
    QPointer<TfrmImpAniversariantes> f = abre<TfrmImpAniversariantes>();
    // Renaming a column the report reads makes its query fail in the database itself. The name is
    // put back straight after the click, before anything else uses the table.
    sql("alter table cntContrato rename column nnEnderecoCobra to nnEnderecoFora");
    f->btnVisualizar->click();
    sql("alter table cntContrato rename column nnEnderecoFora to nnEnderecoCobra");
    EXPECT_FALSE(mensagens.loadingOpen);
    // Shows that a loading window did open, without which the check that none is open would pass
    // for the wrong reason.
    EXPECT_EQ(mensagens.loadingTexts.value(0), QStringLiteral("Gerando visualização...\nAguarde..."));
    ASSERT_FALSE(mensagens.messages.isEmpty());
    EXPECT_EQ(previas, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key is sent to an edit box rather than to the window, since the point is that Esc works
    // while a control has the focus.
    QApplication::sendEvent(f->edtIdade, &esc);
    // Lets pending events run before the outcome is read. Either a destroyed or a merely hidden
    // screen counts as closed.
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull() || !f->isVisible());
}

// ---------------------------------------------------------------- cancelled, suspended or lost

// One line per event: a contract with two cancellation events in the competence is listed twice, an event
// without reason under "N/D"; by date, a single day holds all of it; the reason and status narrow.
TEST_F(RelatoriosGerenciais, CancellationsOneLinePerEvent)
{
    contrato(1, 10, 3);
    contrato(2, 10, 3);
    contrato(3, 13, 3);   // a branch the manager does not see
    contrato(4, 11, 1);   // active now
    evento(1, 13, "2025-02-03 08:00", "1");
    evento(1, 17, "2025-02-20 23:30", "2");
    evento(1, 10, "2025-02-21 10:00");      // not a cancellation
    evento(2, 22, "2025-02-20 10:00");      // a suspension
    evento(3, 13, "2025-02-20 10:00", "1");
    evento(4, 13, "2025-02-20 11:00", "1");
    // The competence is text in the form month/year here and a date in the filter: 1 February 2025
    // selects '02/2025'. Contract 2 has no row, so it can appear only in the search by date.
    sql("insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia) values (1, '02/2025'), (3, '02/2025'),"
        " (4, '03/2025')");
    gerenciais::FiltroCancelamentos f;
    f.idUsuario = 9100;
    f.status = {2, 3};
    f.competencia = QDate(2025, 2, 1);
    db::Query q;
    gerenciais::ConsultaCancelamentos(f).abre(q);
    // Both rows belong to contract 1, events 13 and 17. Its event 10 is of another kind, contract
    // 2 has no competence row, contract 3 is in the hidden branch and contract 4 belongs to March
    // with a status not asked for.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.value("cdContrato").toInt(), 1);
    EXPECT_EQ(q.value("nmMotivoCancelamento").toString(), QStringLiteral("FALECIMENTO"));
    EXPECT_EQ(q.value("dtEvento").toString(), QStringLiteral("03/02/2025"));

    f.porCompetencia = false;
    f.inicio = f.fim = QDate(2025, 2, 20);
    gerenciais::ConsultaCancelamentos(f).abre(q);
    ASSERT_EQ(q.recordCount(), 2);     // 1 (23:30) and 2; 4 is active now, 3 unseen
    EXPECT_EQ(q.value("nmMotivoCancelamento").toString(), QStringLiteral("MUDANÇA"));
    q.next();
    EXPECT_EQ(q.value("nmMotivoCancelamento").toString(), QStringLiteral("N/D"));
    // Keeps only the 23:30 event of contract 1, the one with reason 2; the suspension without a
    // reason drops out.
    f.motivos = {2};
    EXPECT_EQ(linhas(gerenciais::ConsultaCancelamentos(f)), 1);
    f.motivos.clear();
    // The status is the contract's present one, not the one the event brought: contract 4 was
    // cancelled on the 20th but is active now, so it is the single row.
    f.status = {1};
    EXPECT_EQ(linhas(gerenciais::ConsultaCancelamentos(f)), 1);
    // the per-day summary counts the same selection
    f.status = {1, 2, 3};
    f.inicio = QDate(2025, 2, 1);
    gerenciais::ConsultaResumoDia(f).abre(q);
    // One row per day from 1 to 20 February: the 3rd has contract 1 alone, the 20th has contracts
    // 1, 2 and 4. The hidden contract 3 is not counted in the summary either.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.value("qtContratos").toInt(), 1);
    q.next();
    EXPECT_EQ(q.value("qtContratos").toInt(), 3);
}

// The screen's refusals, its per-day page shown only when asked, and the workbook: one branch header, a
// header and caption row per reason, subtotals that add up, "Total Geral: " in red.
TEST_F(RelatoriosGerenciais, CancellationsScreenAndWorkbook)
{
    // An area reaches a branch through its streets, so the whole chain from state to street is
    // needed. ÁREA 2 has no street and therefore must not be offered by the screen.
    sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'CEARÁ', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'FORTALEZA', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'CENTRO', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) overriding system value values (1, 'RUA A', 1);"
        "insert into cntArea (idArea, nmArea) overriding system value values (1, 'ÁREA 1'), (2, 'ÁREA 2');"
        "insert into cntAreaLogradouro (idLogradouro, idFilial, idArea) values (1, 10, 1)");
    for (int i = 1; i <= 3; ++i)
        contrato(i, 10, 3);
    // The residence address feeds the workbook's address column, expected below as street,
    // neighbourhood and number.
    sql("update cntContrato set idLogradouroReside = 1, nnEnderecoReside = '100' where idContrato in (1, 2, 3)");
    // One contract under the first reason and two under the second give the subtotals 1 and 2 and
    // the grand total 3.
    evento(1, 13, "2025-02-03 08:00", "1");
    evento(2, 13, "2025-02-04 08:00", "2");
    evento(3, 13, "2025-02-05 08:00", "2");
    auto *f = abre<TfrmImpCancelamentos>();
    EXPECT_EQ(textos(f->chkListArea), QStringList{"ÁREA 1"});
    // The screen opens in competence mode with the month of the fixed server date; one month is
    // enough there, so the final date stays hidden.
    EXPECT_EQ(f->EdtDtIni->text(), QStringLiteral("03/2025"));
    EXPECT_FALSE(f->EdtDtFim->isVisible());

    f->chkMarcaDesmarcaStatus->click();            // unchecks every status
    f->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione um Status!"));
    // The second click checks every status again, leaving the areas, which start unchecked, as the
    // next thing to be refused.
    f->chkMarcaDesmarcaStatus->click();
    f->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione uma Área!"));
    // There is no month 13. The areas are still unchecked at this point, yet the message is about
    // the competence.
    f->EdtDtIni->setText(QStringLiteral("13/2024"));
    f->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Competência Informada é inválida!"));
    EXPECT_EQ(previas, 0);

    // Switches to the search by dates. The signal is sent by hand because setting the index from
    // code does not count as a user's choice.
    f->cmbBuscaPor->setCurrentIndex(1);
    emit f->cmbBuscaPor->activated(1);
    f->EdtDtIni->setText(QStringLiteral("01/02/2025"));
    // February has no 31st day. Statuses and areas are all checked by the time of the click, so
    // the date is the only thing left to refuse, and the workbook button checks it just as the
    // preview does.
    f->EdtDtFim->setText(QStringLiteral("31/02/2025"));
    f->chkMarcaDesmarcaArea->click();
    f->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data Final Informada é inválida!"));
    f->EdtDtFim->setText(QStringLiteral("28/02/2025"));
    f->btnVisualiza->click();
    // This is the first click with valid input, so exactly one preview shows that none of the
    // refused ones printed. The recorded messages are added to the failure text because they
    // usually tell why nothing came out.
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de Contratos (MUDANÇA): 2"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Resumo Por Dia")));
    f->chkResumoDia->setChecked(true);
    f->btnVisualiza->click();
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo Por Dia")));
    EXPECT_TRUE(texto.contains(QStringLiteral("04/02/2025")));

    const QString xlsx = dir.filePath(QStringLiteral("c.xlsx"));
    // Takes the place of opening the workbook for the user and saves it to a known path instead.
    // The lambda refers to locals of this test, so it must not be called after the test ends;
    // TearDown clears it.
    TfrmImpCancelamentos::AbrePlanilha() = [&](office::PastaDeTrabalho &p) { ASSERT_TRUE(p.salvar(xlsx)); };
    f->btnExcel->click();
    // A failed ASSERT inside the lambda leaves only the lambda, so the file is checked here before
    // the script tries to load it.
    ASSERT_TRUE(QFileInfo::exists(xlsx)) << mensagens.texts().join('\n').toStdString();
    QProcess py;
    // Reads the workbook with an independent library. Each sheet row becomes one line of nine
    // cells joined by bars, with empty cells as nothing, and one last line carries fonts, paper
    // and column width.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1])['Contrato Cancelados']\n"
                             "for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=9, values_only=True):\n"
                             "    print('|'.join('' if v is None else str(v) for v in row))\n"
                             "last = ws.max_row\n"
                             "print(ws.cell(last, 1).font.color.rgb, ws['A4'].font.color.rgb, ws['A4'].font.name,"
                             " ws.page_setup.paperSize, ws.column_dimensions['C'].width)\n"),
              xlsx});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList l = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(l.size(), 17) << l.join('\n').toStdString() << py.readAllStandardError().toStdString();
    // Nine empty cells give eight bars. A row with text in its first column only is therefore that
    // text followed by this string, and a blank row is this string alone.
    const QString vazio = QStringLiteral("||||||||");
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("Contratos Cancelados, Suspensos ou Perdidos|")));
    // The list counts from 0 and the sheet from 1, so index 3 is row 4, the same A4 cell whose
    // font is checked at the end.
    EXPECT_EQ(l[3], QStringLiteral("LOJA CENTRO") + vazio);
    EXPECT_EQ(l[4], QStringLiteral("FALECIMENTO") + vazio);
    EXPECT_EQ(l[5], QStringLiteral("Contrato|Titular|Endereço|Data da Adesão|Cancelado, Suspenso ou Perdido em|Status|"
                                   "Status Adimplência|Login do Registro|Descrição"));
    // The dates come back as true date values, not text, and the event's 08:00 is gone: 3 February
    // at 08:00 is stored as midnight. The empty place between the two bars is the login, which the
    // event does not have.
    EXPECT_EQ(l[6], QStringLiteral("1|TITULAR 1|RUA A - CENTRO - 100|2024-01-10 00:00:00|2025-02-03 00:00:00|CANCELADO|"
                                   "ADIMPLENTE||EVENTO 1"));
    EXPECT_EQ(l[7], QStringLiteral("Total de Contratos (FALECIMENTO): 1") + vazio);
    // A blank row separates the reasons; the branch name is not repeated after it, but the
    // captions are.
    EXPECT_EQ(l[8], vazio);
    EXPECT_EQ(l[9], QStringLiteral("MUDANÇA") + vazio);
    EXPECT_TRUE(l[10].startsWith(QStringLiteral("Contrato|")));
    EXPECT_TRUE(l[11].startsWith(QStringLiteral("2|")));
    EXPECT_TRUE(l[12].startsWith(QStringLiteral("3|")));
    EXPECT_EQ(l[13], QStringLiteral("Total de Contratos (MUDANÇA): 2") + vazio);
    // The last row of the sheet, with 1 + 2 = 3 contracts. The line after it in the output is the
    // script's formatting line.
    EXPECT_EQ(l[16], QStringLiteral("Total Geral: 3") + vazio);
    // The colours are alpha, red, green, blue in hexadecimal: FFFF0000 is the opaque red of the
    // grand total and FF000080 the dark blue of the branch name. The width belongs to column C,
    // the address.
    EXPECT_EQ(l[17], QStringLiteral("FFFF0000 FF000080 Tahoma 9 65.0"));
    f->close();
}

// ---------------------------------------------------------------- payment statement

// Due months up to 12/2024 keep 31/12/2024 and leave 01/2025 out; a payment range drops unpaid invoices;
// "UsarLogoSolvina" prints company 4's logo although the branch has one; "CicloContrato4Anos" names the plan.
TEST_F(RelatoriosGerenciais, PaymentStatementPeriodsAndLogo)
{
    contrato(1, 10);
    // Each invoice tests one rule: paid in November, unpaid on the last day of December, due on
    // the first day of January, an adhesion fee of type 1, and an October one marked as deleted.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, idTipoFatura, flExcluida) values"
        " (1, '11/2024', '2024-11-30', '2024-11-29', 50, 50, 2, false),"
        " (1, '12/2024', '2024-12-31 00:00', null, 50, null, 2, false),"
        " (1, '01/2025', '2025-01-01', '2025-01-02', 50, 50, 2, false),"
        " (1, 'ADESÃO', '2024-11-01', '2024-11-01', 20, 20, 1, false),"
        " (1, '10/2024', '2024-10-31', '2024-10-30', 50, 50, 2, true)");
    gerenciais::FiltroExtrato f;
    f.idContrato = 1;
    // The first day of a month stands for the whole month here, so an invoice due on 31 December
    // is still inside.
    f.vencimentoFim = QDate(2024, 12, 1);
    db::Query q;
    gerenciais::ConsultaExtrato(f).abre(q);
    // November and December remain. The adhesion fee and the deleted October invoice are due
    // before the limit as well, so the count of 2 also shows that they are left out.
    ASSERT_EQ(q.recordCount(), 2);
    q.next();
    EXPECT_EQ(q.value("cdReferencia").toString(), QStringLiteral("12/2024"));
    // The parameter is stored as bare digits and comes out of the query punctuated.
    EXPECT_EQ(q.value("cdCnpjFilial").toString(), QStringLiteral("11.222.333/0001-81"));
    // Image 2, the branch's own logo, used as long as the branch has no rule attached.
    EXPECT_EQ(q.value("imagem2").toByteArray(), QByteArray::fromHex("89504e47bb"));
    EXPECT_EQ(q.value("nmPlano").toString(), QStringLiteral("PLANO ALFA"));
    // A null date means no limit, so from here on the payment days alone select.
    f.vencimentoFim = QDate();
    f.pagamentoIni = QDate(2024, 11, 1);
    f.pagamentoFim = QDate(2025, 1, 2);
    // The invoices paid on 29/11/2024 and 02/01/2025; the final day itself is included, and the
    // adhesion fee paid on 01/11 is still not listed.
    EXPECT_EQ(linhas(gerenciais::ConsultaExtrato(f)), 2);
    // kBase only creates the rules. They take effect for a branch through this link, so the same
    // filter now gives another logo and another plan name.
    sql("insert into tbgFilialRegra (idFilial, idRegraNegocio) select 10, idRegraNegocio from tbgRegraNegocio"
        " where nmRegraNegocio in ('UsarLogoSolvina', 'CicloContrato4Anos')");
    gerenciais::ConsultaExtrato(f).abre(q);
    EXPECT_EQ(q.value("imagem2").toByteArray(), QByteArray::fromHex("89504e47aa"));
    EXPECT_EQ(q.value("nmPlano").toString(), QStringLiteral("Funerária Solvina"));
}

// The picker opens with the window; cancelling "Outro Contrato" keeps the contract; bad months are refused;
// the query's text goes to the SQL dump folder.
TEST_F(RelatoriosGerenciais, PaymentStatementScreen)
{
    contrato(1, 10, 1, "2024-01-10", nullptr, "JOANA D'ARC");
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flExcluida)"
        " values (1, '12/2024', '2024-12-10', 50, 2, false)");
    // Set before the screen is created, because the screen asks for its contract while opening.
    escolhido = 1;
    auto *f = abre<TfrmImpExtratoDePagamento>();
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("JOANA D'ARC"));
    // From now on the picker answers as if it had been cancelled.
    escolhido = 0;
    f->btnOutroContrato->click();
    EXPECT_EQ(f->idContrato, 1);
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("1"));
    f->edtDtVencimentoIni->setText(QStringLiteral("13/2024"));
    f->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A competência inicial digitada é inválida!"));
    // A final month or payment day before the first is refused, not printed as a blank page.
    const struct { QLineEdit *ini, *fim; const char *de, *ate; } invertidos[] = {
        {f->edtDtVencimentoIni, f->edtDtVencimentoFim, "12/2024", "11/2024"},
        {f->edtDtPagamentoIni, f->edtDtPagamentoFim, "10/12/2024", "09/12/2024"}};
    for (const auto &c : invertidos) {
        c.ini->setText(QString::fromLatin1(c.de));
        c.fim->setText(QString::fromLatin1(c.ate));
        f->btnVisualizar->click();
        EXPECT_EQ(mensagens.last(), QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!")) << c.de;
        EXPECT_EQ(previas, 0);
        // The fields are emptied so that the next pair is judged alone, and so that the valid
        // preview after the loop runs without limits.
        c.ini->clear();
        c.fim->clear();
    }
    f->edtDtVencimentoIni->clear();
    // The dump is written only to a folder named in the settings. The key is removed right after
    // the click so that it does not stay behind in the settings.
    Local->Ini->WriteString("Qor", "CaminhoSalvarTextoSQL", dir.path());
    f->btnVisualizar->click();
    Local->Ini->DeleteKey("Qor", "CaminhoSalvarTextoSQL");
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    QFile dump(dir.filePath(Local->Sistema + QStringLiteral("_Extrato de Pagamento - MontaQry.SQL")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The contract appears as a named parameter in the dumped text, not as its number.
    EXPECT_TRUE(dump.readAll().contains("C.idContrato = :contrato"));
    // The apostrophe passes through the query and the PDF unchanged.
    EXPECT_TRUE(texto.contains(QStringLiteral("JOANA D'ARC")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10/12/2024")));
    f->close();
}

// ---------------------------------------------------------------- delinquency

TEST_F(RelatoriosGerenciais, DelinquencyVerdictAndColours)
{
    // The verdict depends on the number of overdue unpaid invoices: none or one is still "Em dia"
    // in blue, two make it "Inadimplente" in red. The screen computes it on opening and again on
    // each click of btnConsultar.
    contrato(1, 10);
    escolhido = 1;
    auto *f = abre<TfrmConsultaInadimplencia>();
    // Reads the text colour from the label's palette, which is where the verdict's blue or red is
    // visible to the test.
    const auto cor = [](QLabel *l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblQtVencidas->text(), QStringLiteral("0"));
    EXPECT_EQ(f->lblStatusInadimplencia->text(), QStringLiteral("Em dia"));
    EXPECT_EQ(cor(f->lblStatusInadimplencia), QColor(Qt::blue));
    // Only A counts: B was paid yesterday, C is not due yet and D is marked as deleted. The dates
    // are relative to the database's current day, not to the fixed server date, so the result is
    // the same on any day.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, idTipoFatura, flExcluida) values"
        " (1, 'A', current_date - 40, null, 50, 2, false), (1, 'B', current_date - 70, current_date - 1, 50, 2, false),"
        " (1, 'C', current_date + 5, null, 50, 2, false), (1, 'D', current_date - 90, null, 50, 2, true)");
    f->btnConsultar->click();
    EXPECT_EQ(f->lblQtVencidas->text(), QStringLiteral("1"));
    // One invoice 40 days late is not enough to change the verdict.
    EXPECT_EQ(f->lblStatusInadimplencia->text(), QStringLiteral("Em dia"));
    EXPECT_EQ(cor(f->lblQtVencidas), QColor(Qt::blue));
    // The second overdue invoice crosses the limit, although it is only 10 days late: the count
    // decides, not the delay.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flExcluida)"
        " values (1, 'E', current_date - 10, 50, 2, false)");
    f->btnConsultar->click();
    EXPECT_EQ(f->lblQtVencidas->text(), QStringLiteral("2"));
    EXPECT_EQ(f->lblStatusInadimplencia->text(), QStringLiteral("Inadimplente"));
    EXPECT_EQ(cor(f->lblStatusInadimplencia), QColor(Qt::red));
    EXPECT_EQ(cor(f->lblQtVencidas), QColor(Qt::red));
    f->close();
}

// ---------------------------------------------------------------- booklets requested

TEST_F(RelatoriosGerenciais, BookletsRequestedFromTheBackOffice)
{
    // The booklet list covers the requests of the chosen days in the visible branches, including
    // those without a requester or without a contract, which get a fixed text instead of a name.
    contrato(10, 10);
    contrato(2, 10);
    contrato(3, 13);
    // Requests 1 to 3 belong to the day. Request 2, at 23:00, checks that the final day runs to
    // its end; request 5, at midnight, already belongs to the next one; request 4 is in the hidden
    // branch.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (9200, 'SOLICITANTE', true);"
        "insert into segUsuario (idPessoa, nmLogin) values (9200, 'solicitante');"
        "insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idFilial, idContrato, idUsuarioSolicita)"
        " overriding system value values (1, '2025-03-01 10:00', null, 10, 10, null), (2, '2025-03-01 23:00', '2025-03-02', 10, 2, 9200),"
        " (3, '2025-03-01 10:00', null, 10, null, 9200), (4, '2025-03-01 10:00', null, 13, 3, 9200),"
        " (5, '2025-03-02 00:00', null, 10, 2, 9200);"
        "insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal) values (1, '01/2025', '12/2025'), (2, '01/2025', '06/2025'),"
        " (3, '01/2025', '12/2025'), (4, '01/2025', '12/2025'), (5, '01/2025', '12/2025')");
    auto *f = abre<TfrmSolicitacoesCarnesCPD>();
    EXPECT_EQ(textos(f->cmbFilial), (QStringList{"-- TODAS AS FILIAIS --", "LOJA CENTRO", "LOJA PRAIA"}));
    // The dates are not touched, so the screen prints the server's day, which the period variable
    // below confirms.
    f->btnVisualizar->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(variaveis.value("Periodo"), QStringLiteral("Período: De 01/03/2025 Até 01/03/2025"));
    EXPECT_EQ(variaveis.value("Regional"), QStringLiteral("Regional: -- TODAS AS REGIONAIS --"));
    gerenciais::FiltroCarnesCPD c;
    c.idUsuario = 9100;
    c.inicio = c.fim = QDate(2025, 3, 1);
    db::Query q;
    gerenciais::ConsultaCarnesCPD(c).abre(q);
    ASSERT_EQ(q.recordCount(), 3);
    // Contract 2 comes before contract 10, though 10 was requested with a lower number and would
    // sort first as text.
    EXPECT_EQ(q.value("cdContrato").toInt(), 2);
    EXPECT_FALSE(q.value("dtAtendida").isNull());
    q.next();
    EXPECT_EQ(q.value("cdContrato").toInt(), 10);
    // Request 1 has no user, and the row is kept with this text in place of the name.
    EXPECT_EQ(q.value("UsuarioSolicita").toString(), QStringLiteral("NÃO FOI INFORMADO!"));
    EXPECT_TRUE(q.value("dtAtendida").isNull());
    q.next();
    // Request 3 has no contract; it comes last and is not lost for want of a holder.
    EXPECT_EQ(q.value("Cliente").toString(), QStringLiteral("NÃO FOI ATENDIDA!"));
    // The three rows are in branch 10, which belongs to regional 1, so regional 2 leaves nothing.
    c.idRegional = 2;
    EXPECT_EQ(linhas(gerenciais::ConsultaCarnesCPD(c)), 0);
    f->close();
}

// ---------------------------------------------------------------- registration updates

// Counts 5, 5 and 3 rank 1, 1 and 2; without a checked user the screen says so.
TEST_F(RelatoriosGerenciais, RegistrationUpdatesRankUsers)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (9201, 'ANA', true), (9202, 'BIA', true),"
        " (9203, 'CAIO', true);"
        "insert into segUsuario (idPessoa, nmLogin, idFilial) values (9201, 'ana', 10), (9202, 'bia', 11), (9203, 'caio', 10)");
    // Contracts 1 to 14 are in a visible branch and 15 is in the hidden one; the last two exist to
    // be left out of the count.
    for (int i = 1; i <= 14; ++i)
        contrato(i, 10);
    contrato(15, 13);
    // ANA gets contracts 1 to 5, BIA 6 to 10 and CAIO 11 to 13. Contract 15 would raise CAIO to 4
    // if hidden branches counted, and contract 14, updated at midnight of the next day, would
    // raise ANA to 6 if the interval ran too far.
    sql("update cntContrato set idUsuarioAtualizaCadastro = case when idContrato <= 5 then 9201 when idContrato <= 10 then 9202"
        " else 9203 end, dtAtualizaCadastro = '2025-03-01 18:00' where idContrato <= 13;"
        "update cntContrato set idUsuarioAtualizaCadastro = 9203, dtAtualizaCadastro = '2025-03-01 18:00' where idContrato = 15;"
        "update cntContrato set idUsuarioAtualizaCadastro = 9201, dtAtualizaCadastro = '2025-03-02 00:00' where idContrato = 14");
    auto *f = abre<TfrmImpRelAtualizacaoCadastral>();
    EXPECT_EQ(textos(f->clbUsuarios), (QStringList{"ANA", "BIA", "CAIO"}));
    f->EdtDtIni->setText(QStringLiteral("01/03/2025"));
    f->EdtDtFim->setText(QStringLiteral("01/03/2025"));
    f->btnVisualisar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Selecione pelo menos um Usuário."));
    // The refusal must not leave a loading window on the screen.
    EXPECT_FALSE(mensagens.loadingOpen);
    f->ChbSeleciona->click();
    f->btnVisualisar->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(variaveis.value("Intervalo"), QStringLiteral("Do dia 01/03/2025 até 01/03/2025"));
    gerenciais::FiltroAtualizacao a;
    a.idUsuario = 9100;
    a.inicio = a.fim = QDate(2025, 3, 1);
    a.usuarios = {9201, 9202, 9203};
    db::Query q;
    gerenciais::ConsultaAtualizacaoCadastral(a).abre(q);
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << QStringLiteral("%1 %2 %3").arg(q.value("Usuario").toString()).arg(q.value("Qtd").toInt()).arg(q.value("Pos").toInt());
    // The ranking has no gaps: two users share place 1 and the next one is 2, not 3.
    EXPECT_EQ(r, (QStringList{"ANA  (ana) 5 1", "BIA  (bia) 5 1", "CAIO  (caio) 3 2"}));
    // All the counted contracts are in branch 10, under administrative branch 1. The one row left
    // is BIA, whose own branch 11 is under 2, so the filter looks at the user and not at the
    // contract.
    a.idFilialAdm = 2;     // the users' own administrative branch
    EXPECT_EQ(linhas(gerenciais::ConsultaAtualizacaoCadastral(a)), 1);
    f->close();
}

// ---------------------------------------------------------------- advertising channel and purchase reason

// Empty dates are refused before any query; the coordination narrows the rows; a label keeps an apostrophe.
TEST_F(RelatoriosGerenciais, LastAdvertisingChannel)
{
    sql("insert into tbgUltimaPublicidade (idUltimaPublicidade, dsUltimaPublicidade) overriding system value"
        " values (1, 'RÁDIO'), (2, 'TV')");
    contrato(1, 10, 1, "2025-02-10");
    contrato(2, 11, 1, "2025-02-10");
    contrato(3, 10, 1, "2025-02-10");
    contrato(4, 13, 1, "2025-02-10");
    // Contract 2, in branch 11, is the only one with RÁDIO; contracts 1 and 4 have TV, and 3 has
    // no channel. The coordinator is renamed before the screen opens, so that the combo loads the
    // name with the apostrophe.
    sql("update cntContrato set idUltimaPublicidade = case when idContrato = 2 then 1 else 2 end where idContrato <> 3;"
        "update tbgPessoa set nmPessoa = 'COORD D''ÁVILA' where idPessoa = 8001");
    auto *f = abre<TfrmImpUltimaPublicidade>();
    // An empty masked field still returns its separators and blanks, so they are removed before
    // testing for emptiness.
    EXPECT_TRUE(f->EdtDtInicio->text().remove(QRegularExpression("[/_ ]")).isEmpty());
    f->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    EXPECT_EQ(previas, 0);
    f->EdtDtInicio->setText(QStringLiteral("01/02/2025"));
    f->EdtDtFim->setText(QStringLiteral("28/02/2025"));
    f->btnVisualizar->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RÁDIO")));
    // Coordinator 1 has only branch 10. Contract 2 leaves the report and takes RÁDIO with it,
    // while TITULAR 1 stays.
    escolhe(f->cmbCoordenadores, 1);
    f->btnVisualizar->click();
    EXPECT_EQ(variaveis.value("Coordenação"), QStringLiteral("Coordenação: COORD D'ÁVILA"));
    EXPECT_TRUE(texto.contains(QStringLiteral("COORD D'ÁVILA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("RÁDIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TITULAR 1")));
    EXPECT_EQ(variaveis.value("Período"), QStringLiteral("Adesão: de 01/02/2025 até 28/02/2025"));
    f->close();
}

// The first run lists today's adhesions; a contract without reason never appears.
TEST_F(RelatoriosGerenciais, PurchaseReason)
{
    sql("insert into tbgMotivoCompra (idMotivoCompra, dsMotivoCompra) overriding system value values (1, 'INDICAÇÃO')");
    // The dates must match what the screen takes as today, so they are asked from the same source
    // and not written as constants. The byte array is kept in a variable because contrato receives
    // a pointer into it.
    const QByteArray hoje = Local->DataServidor().date().toString(Qt::ISODate).toLatin1();
    contrato(1, 10, 1, hoje.constData());
    contrato(2, 10, 1, hoje.constData());
    contrato(3, 10, 1, "2024-05-05");
    // Contract 2 is from today but has no reason, and contract 3 has a reason but an old adhesion,
    // so each is left out by one rule alone.
    sql("update cntContrato set idMotivoCompra = 1 where idContrato in (1, 3)");
    auto *f = abre<TfrmImpMotivoCompra>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Motivos de Compra"));
    // Nothing is typed first: the dates the screen opens with are what is being tested.
    f->btnVisualizar->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TITULAR 1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("TITULAR 2")));
    EXPECT_FALSE(texto.contains(QStringLiteral("TITULAR 3")));
    EXPECT_TRUE(variaveis.value("Periodo").startsWith(QStringLiteral("Adesão: de ")));
    EXPECT_TRUE(variaveis.value("Periodo").contains(QStringLiteral(" a ")));
    f->close();
}

// ---------------------------------------------------------------- birthdays

// The window of days d1..d2 of months m1..m2; an initial day after the final one runs in a row; 29/02 is a
// bound and turns a year older on 01/03; the ages bound inclusively; an initial month after the final one
// is refused.
TEST_F(RelatoriosGerenciais, BirthdaysWindowAndAges)
{
    contrato(1, 10, 1, "2020-01-01", "1990-04-05");
    contrato(2, 10, 1, "2020-01-01", "1990-03-15");
    contrato(3, 10, 1, "2020-01-01", "1990-03-25");
    contrato(4, 10, 1, "2020-01-01", "2000-02-29");
    contrato(5, 10, 1, "2020-01-01", "2007-03-01");   // 18 on 01/03/2025
    contrato(6, 10, 1, "2020-01-01", "1998-03-01");   // 27
    contrato(7, 13, 1, "2020-01-01", "1990-04-05");   // unseen branch
    // The filter is taken by value, so the user and the day set here do not change the caller's
    // copy. Each row becomes "contract:age", and the list is sorted so that the checks do not
    // depend on the report's own order.
    const auto nomes = [this](gerenciais::FiltroAniversariantes f) {
        f.idUsuario = 9100;
        f.hoje = QDate(2025, 3, 1);
        db::Query q;
        gerenciais::ConsultaAniversariantes(f).abre(q);
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << QStringLiteral("%1:%2").arg(q.value("cdContrato").toInt()).arg(q.value("Idade").toInt());
        r.sort();
        return r;
    };
    gerenciais::FiltroAniversariantes f;
    f.diaIni = 1, f.mesIni = 3, f.diaFim = 10, f.mesFim = 5;
    // With the initial day not after the final one, day and month are limited separately: days 1
    // to 10 of March, April and May. 15/03 and 25/03 are out although they lie between the two
    // dates. Contract 1 is 34 because its birthday on 05/04 is still to come.
    EXPECT_EQ(nomes(f), (QStringList{"1:34", "5:18", "6:27"}));
    f.diaIni = 20, f.mesIni = 3, f.diaFim = 10, f.mesFim = 4;
    // Day 20 comes after day 10, so the window is the unbroken run from 20/03 to 10/04: 25/03 and
    // 05/04 are in, 15/03 is out.
    EXPECT_EQ(nomes(f), (QStringList{"1:34", "3:34"}));
    f.diaIni = 29, f.mesIni = 2, f.diaFim = 1, f.mesFim = 3;
    // Someone born on 29/02/2000 is 25 on 01/03/2025, a year without a 29 February.
    EXPECT_EQ(nomes(f), (QStringList{"4:25", "5:18", "6:27"}));
    f.idadeMinima = 18;
    f.idadeMaxima = 26;
    // Age 18 equals the minimum and stays; 27 is above the maximum and drops out.
    EXPECT_EQ(nomes(f), (QStringList{"4:25", "5:18"}));

    auto *t = abre<TfrmImpAniversariantes>();
    EXPECT_EQ(t->edtDtIni->text(), QStringLiteral("01/03"));
    // The screen must accept 29/02 although the server's year, 2025, has no such day. The rest
    // repeats the last filter above, this time through the fields.
    t->edtDtIni->setText(QStringLiteral("29/02"));
    t->edtDtFim->setText(QStringLiteral("01/03"));
    t->edtIdade->setText(QStringLiteral("18"));
    t->edtIdadeMenor->setText(QStringLiteral("26"));
    t->btnVisualizar->click();
    ASSERT_EQ(previas, 1) << mensagens.texts().join('\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TITULAR 4")));
    EXPECT_FALSE(texto.contains(QStringLiteral("TITULAR 6")));
    // Only the months are compared for this refusal; an initial day after the final one is a valid
    // window, as seen above.
    t->edtDtIni->setText(QStringLiteral("05/05"));
    t->edtDtFim->setText(QStringLiteral("05/03"));
    t->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("O mês Inicial não pode ser maior que o mês Final!"));
    // 30/02 exists in no year, so it is refused as a date, before the months matter.
    t->edtDtIni->setText(QStringLiteral("30/02"));
    t->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    // Still the one valid preview: neither refusal printed anything.
    EXPECT_EQ(previas, 1);
    t->close();
}
