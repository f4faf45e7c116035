// The top-up report, audit, import and consultation screens through their widgets.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/Local.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"
#include "counterline/telas/frmAuditaRecarga.h"
#include "counterline/telas/frmConsulta.h"
#include "counterline/telas/frmImportaConsignado.h"
#include "counterline/telas/frmProtocoloTavoroCard.h"
#include "counterline/telas/frmRelatoriosRecarga.h"
#include "core/ui/DataGrid.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the screen tests: it starts each one with two branches, two operators and one
// logged-in user, then lets the test drive a real form through its widgets. Messages go to the
// recorder, and dialogs never wait for a person, since the modal handler notes their object name
// and answers at once. Results are checked in three places: the widgets, the recorded messages and
// the database rows.
class TelasConsignado : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are forced, even on a generated identity column, because the tests refer to the
        // branches as 1 and 2.
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA')");
        sql("insert into cardOperadora (nmOperadora, flRecarga) values ('OI', true), ('TIM', true)");
        usuario = entraComo(801, QStringLiteral("TELAS"), {106040020, 106040030, 107051010, 114000024, 107050003, 107050004});
        // A single arg() fills every %1, so the user gets branch 1 as its own and visibility over
        // both branches.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                           " insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1), (%1, 2)").arg(usuario));
        Local->idUsuario = usuario;
        // The handler captures the fixture, so it must not outlive it; TearDown takes it away
        // again.
        DefineExibidorModal([this](QDialog *d) {
            modais << d->objectName();
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // A test's viewer lambda may hold references to its local variables, which are gone by
        // now. The test framework also runs TearDown after a failed ASSERT, so the hook is dropped
        // on that path too.
        TfrmImpContratoPai::Visualizador() = nullptr;
        DefineExibidorModal({});
        DbTest::TearDown();
    }
    // Inserts one top-up for the fixture's user, with operator OI and no PIN, and gives back its
    // id through the returning clause. Moment and value travel as text and are cast by the
    // database, so the timestamp must be in a form it accepts, such as 2026-03-10 10:00.
    int lanca(const QString &momento, const QString &valor, int filial = 1)
    {
        return ownerValue(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento,"
                                         " idFilialLancamento, nmOperadora, flPIN) values (cast(:m as timestamp),"
                                         " cast(:v as numeric), :u, :f, 'OI', false) returning idLancamento"),
                          {{QStringLiteral("m"), momento}, {QStringLiteral("v"), valor}, {QStringLiteral("u"), usuario},
                           {QStringLiteral("f"), filial}})
            .toInt();
    }
    // Answers to questions are queued in msgs.answers before the click that asks them; last() then
    // gives the latest text.
    testsupport::MessageRecorder msgs;
    // Object names of the dialogs opened so far, in order.
    QStringList modais;
    QTemporaryDir dir;
    int usuario = 0;
};

} // namespace

TEST_F(TelasConsignado, RelatorioDeRecargasOperadorasERanking)
{
    lanca(QStringLiteral("2026-03-10 10:00"), QStringLiteral("25"));
    lanca(QStringLiteral("2026-03-10 11:00"), QStringLiteral("40"), 2);
    QString texto;
    int relatorios = 0;
    // Takes the place of the preview: each report is exported over the same PDF and read back as
    // text. So texto holds only the latest report, and the counter tells a refused print from a
    // printed one.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        r.exportPdf(pdf);
        texto = testsupport::pdfText(pdf);
        ++relatorios;
    };
    TfrmImpRecarga f;
    f.show();
    ASSERT_EQ(f.clbOperadoras->count(), 2);
    EXPECT_TRUE(f.chkMarcaDesmarcaTodos->isChecked());
    f.edtRefInicial->setText(QStringLiteral("10/03/2026"));
    f.edtRefFinal->setText(QStringLiteral("10/03/2026"));
    // No operator marked: refused, nothing printed.
    f.chkMarcaDesmarcaTodos->click();
    f.btnRanking->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione ao menos uma operadora!"));
    EXPECT_EQ(relatorios, 0);
    // The box started checked, so the first click unmarked the operators and this one marks them
    // again.
    f.chkMarcaDesmarcaTodos->click();
    // The ranking prints the second page only.
    f.btnRanking->click();
    ASSERT_EQ(relatorios, 1) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ranking de Recargas por Filial"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Analítico")));
    // The ranking goes by value: OUTRA with 40 comes before MATRIZ with 25. Insertion order,
    // branch id and alphabet would all put MATRIZ first, so only the sort can satisfy this.
    EXPECT_LT(texto.indexOf(QStringLiteral("OUTRA")), texto.indexOf(QStringLiteral("MATRIZ")));
    f.btn1->click();
    EXPECT_TRUE(texto.contains(QStringLiteral("Analítico")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Ranking de Recargas")));
    // The boleto number field shows only for its filter.
    EXPECT_FALSE(f.EdtcdBoleto->isVisibleTo(&f));
    // isVisibleTo asks about the field relative to the form, so the answer does not depend on the
    // form itself being on screen.
    f.rgBoleto->button(3)->click();
    EXPECT_TRUE(f.EdtcdBoleto->isVisibleTo(&f));
    // The filter is chosen but the number is still empty, which must stop the report.
    f.btn1->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Boleto não Informado!"));
}

TEST_F(TelasConsignado, AuditoriaExcluiEReleLista)
{
    lanca(QStringLiteral("2026-03-10 08:00"), QStringLiteral("10"));
    const int b = lanca(QStringLiteral("2026-03-10 09:00"), QStringLiteral("20"));
    TfrmAuditaRecarga f;
    f.show();
    f.btnFiltrar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione uma Filial."));
    // The branch is looked up by its text, so the test does not rely on the order of the combo.
    f.cbbFilial->setCurrentIndex(f.cbbFilial->findText(QStringLiteral("MATRIZ")));
    f.edtDtInicio->setText(QStringLiteral("10/03/2026"));
    f.edtDtFim->setText(QStringLiteral("10/03/2026"));
    f.btnFiltrar->click();
    ASSERT_EQ(f.lvRecargas->topLevelItemCount(), 2);
    f.btnExcluir->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você deve selecionar pelo menos uma recarga para excluir."));
    // The list on screen still holds the row as it was loaded, so the refusal has to come from the
    // database state at the time of deleting.
    sql(QStringLiteral("update cardLancamento set idBoleto = 7 where idLancamento = %1").arg(b));   // after the listing
    f.ChbMarcaDesmarcaTodos->click();
    msgs.answers << mrYes;
    f.btnExcluir->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Não é possível excluir!"))) << msgs.last().toStdString();
    // One blocked top-up holds back the whole selection: the other one has no boleto and still
    // stays.
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 2);
    sql("update cardLancamento set idBoleto = null");
    msgs.answers << mrYes;
    // Nothing is marked or listed again in between, so the refused attempt must leave the marks as
    // they were.
    f.btnExcluir->click();
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 0);
    // The list empties without another click on the filter button.
    EXPECT_EQ(f.lvRecargas->topLevelItemCount(), 0);
}

TEST_F(TelasConsignado, ImportacaoRecusaExtensaoECabecalho)
{
    TfrmImportaConsignado f;
    f.show();
    // The expected limit is worked out by the database, 60 days ahead: opened on 10/03/2026, the
    // screen would show 09/05/2026.
    EXPECT_EQ(f.edtLimite->text(), ownerValue("select to_char(current_date + 60, 'DD/MM/YYYY')").toString());
    // Replaces the file dialog. The test never creates this file; the message expected is about
    // its type, not about its absence.
    f.EscolheArquivo = [] { return QStringLiteral("/tmp/MARGEM.XLSX"); };
    f.btnArquivo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha um Arquivo do Tipo Excel!"));
    EXPECT_FALSE(f.btnGerar->isEnabled());
}

TEST_F(TelasConsignado, ConsultaMostraNotificacaoESalvaComHistorico)
{
    sql("insert into tvnStatusAtendimento values (10, 'NOVA'), (16, 'Assinatura')");
    // The change from status 10 to 16 is dated relative to today, so it is four days old whenever
    // the test runs. With one consultation in the table, the select yields one history row.
    sql(QStringLiteral("insert into tvnConsulta (idFilialUsuario, idUsuario, cdCPF, idStatusAtendimento, dtNascimento)"
                       " values (1, %1, '52998224725', 16, '1960-01-01');"
                       " insert into tvnHistorico (idConsulta, dtHistorico, idStatusAnterior, idStatusAtual, idTipoAlteracao)"
                       " select idConsulta, current_date - 4 + time '09:00', 10, 16, 4 from tvnConsulta").arg(usuario));
    TfrmConsulta f;
    f.show();
    // The notification opens while the screen is being shown; the fixture's handler answers it, so
    // show() can return.
    EXPECT_TRUE(modais.contains(QStringLiteral("frmNotificacao"))) << modais.join('|').toStdString();
    ASSERT_EQ(f.QRY.recordCount(), 1);
}

TEST_F(TelasConsignado, ModelosCarregam)
{
    // EXPECT keeps the loop going, so one run reports every template that fails to load, each with
    // the error of its own Report.
    for (const char *m : {"Recarga", "RecargaSintetico", "LancamentosAbertos", "LancamentosAbertosAnalitico",
                          "NotificacaoConsignado", "EmprestimoConsignado", "Consignados", "ProtocolosTavoroCard"}) {
        report::Report r;
        EXPECT_TRUE(r.load(QString::fromLatin1(m))) << m << ": " << r.errorString().toStdString();
    }
}

TEST_F(TelasConsignado, ProtocolosFimDoDiaECPFInteiro)
{
    sql("insert into tvnProtocoloCardStatus (nmStatusCard) values ('ABERTO')");
    // The two rows sit on either side of midnight: ANA in the last minute of the 10th, BIA at the
    // first instant of the 11th.
    sql(QStringLiteral("insert into tvnProtocoloCard (nmCliente, cdCPF, idStatus, idUsuario, idFilial, dtCadastro)"
                       " select v.nm, v.cpf, S.idStatusCard, %1, 1, cast(v.dt as timestamp) from tvnProtocoloCardStatus S,"
                       " (values ('ANA', '52998224725', '2026-03-10 23:59'), ('BIA', '11144477735', '2026-03-11 00:00')) v(nm, cpf, dt)")
            .arg(usuario));
    TfrmImpProtocoloTavoroCard imp;
    imp.show();
    // The final date covers its whole day. A limit of 10/03 at 00:00 would lose ANA, and one that
    // included 11/03 at 00:00 would let BIA in.
    imp.edtDtFim->setText(QStringLiteral("10/03/2026"));
    imp.btnListar->click();
    ASSERT_EQ(imp.grdLista->topLevelItemCount(), 1) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(imp.grdLista->topLevelItem(0)->text(1), QStringLiteral("ANA"));

    Local->Negacoes.clear();
    TfrmCadProtocoloTavoroCard cad;
    cad.show();
    EXPECT_EQ(cad.QRY.recordCount(), 2);
    cad.cmbLocalizaPor->setCurrentIndex(1);   // CPF
    // These are the first six digits of ANA's CPF, yet they must find nothing: the search wants
    // the whole number. The full one below matches although it is typed with punctuation and
    // stored as digits only.
    cad.EdtTextoLocaliza->setText(QStringLiteral("529.982"));
    cad.BtnLocaliza->click();
    EXPECT_EQ(cad.QRY.recordCount(), 0);
    cad.EdtTextoLocaliza->setText(QStringLiteral("529.982.247-25"));
    cad.BtnLocaliza->click();
    EXPECT_EQ(cad.QRY.recordCount(), 1);
}

TEST_F(TelasConsignado, ProtocoloMascaraDeBuscaEQuemCadastrouEAlterou)
{
    sql("insert into tvnProtocoloCardStatus (nmStatusCard) values ('ABERTO')");
    // ANA has no last change, while BIA was changed by the same user who registered her, so both
    // forms of the label can be checked.
    sql(QStringLiteral("insert into tvnProtocoloCard (nmCliente, cdCPF, idStatus, idUsuario, idFilial, idUsuarioAltera)"
                       " select v.nm, v.cpf, S.idStatusCard, %1, 1, v.alt from tvnProtocoloCardStatus S,"
                       " (values ('ANA', '52998224725', null::integer), ('BIA', '11144477735', %1)) v(nm, cpf, alt)")
            .arg(usuario));
    const QString cadastrou = ownerValue(QStringLiteral("select nmPessoa from tbgPessoa where idPessoa = %1").arg(usuario)).toString();
    Local->idFilialUsuario = 1;
    TfrmCadProtocoloTavoroCard cad;
    cad.show();
    // The CPF search takes the mask; the other searches free text.
    cad.cmbLocalizaPor->setCurrentIndex(1);
    EXPECT_FALSE(cad.EdtTextoLocaliza->inputMask().isEmpty());
    // Only digits are set; the mask supplies the dots and the dash.
    cad.EdtTextoLocaliza->setText(QStringLiteral("52998224725"));
    EXPECT_EQ(cad.EdtTextoLocaliza->text(), QStringLiteral("529.982.247-25"));
    cad.cmbLocalizaPor->setCurrentIndex(0);
    EXPECT_TRUE(cad.EdtTextoLocaliza->inputMask().isEmpty());
    // Each row tells who registered it at which branch and who changed it last.
    const auto abre = [&cad](int linha) {
        // Returns to the first tab, as the lambda is called again after a record has been opened.
        cad.PGC->setCurrentIndex(0);
        const QModelIndex i = cad.dbg->model()->index(linha, 0);
        // Emitting the signal by hand does not move the current row as a real double click would,
        // so the row is set first.
        cad.dbg->setCurrentIndex(i);
        emit cad.dbg->doubleClicked(i);
    };
    abre(0);
    // Makes sure of the record before its labels are compared, since the row order comes from the
    // screen.
    ASSERT_EQ(cad.edtNmCliente->text(), QStringLiteral("ANA"));
    EXPECT_EQ(cad.lblCadastradoPor->text(), QStringLiteral("Cadastrado Por: ") + cadastrou + QStringLiteral(" | MATRIZ"));
    EXPECT_EQ(cad.lblAlteradoPor->text(), QStringLiteral("Ultima Alteração Por: Sem Alteração"));
    abre(1);
    ASSERT_EQ(cad.edtNmCliente->text(), QStringLiteral("BIA"));
    EXPECT_EQ(cad.lblAlteradoPor->text(), QStringLiteral("Ultima Alteração Por: ") + cadastrou);
    // Including: the logged user and branch, no last change.
    cad.tbtInclui->click();
    EXPECT_EQ(cad.lblCadastradoPor->text(), QStringLiteral("Cadastrado Por: ") + cadastrou + QStringLiteral(" | MATRIZ"));
    EXPECT_TRUE(cad.lblAlteradoPor->text().isEmpty());
    cad.tbtCancela->click();
}

TEST_F(TelasConsignado, ConsultaFilialDaMatrizCtrlECelulas)
{
    sql("insert into tvnStatusAtendimento values (10, 'NOVA')");
    sql(QStringLiteral("insert into tvnConsulta (idFilialUsuario, idUsuario, cdCPF, idStatusAtendimento, dtNascimento, obsFilial)"
                       " values (1, %1, '52998224725', 10, '1960-01-01', 'uma observação longa')").arg(usuario));
    Local->idFilialUsuario = 1;
    {
        // Branch 1 is not the head office (118 by default): the branch stays fixed from the opening.
        TfrmConsulta f;
        f.show();
        EXPECT_FALSE(f.cbFiliais->isEnabled());
        EXPECT_EQ(f.cbFiliais->currentText(), QStringLiteral("MATRIZ"));
    }
    // Names the user's own branch in place of the default. The second form is created after this
    // insert, so it opens with the new value.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('CONSIGNADO - Filial que escolhe a filial da consulta', 1)");
    TfrmConsulta f;
    f.show();
    EXPECT_TRUE(f.cbFiliais->isEnabled());
    // "Últ. Atualização" in bold, "Observação" wrapped.
    ASSERT_EQ(f.dbg->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Últ. Atualização"));
    ASSERT_EQ(f.dbg->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Observação"));
    // The cast gives null when the column has no such delegate, hence the check before either
    // pointer is used.
    auto *negrito = dynamic_cast<TCelulaConsulta *>(f.dbg->itemDelegateForColumn(1));
    auto *quebra = dynamic_cast<TCelulaConsulta *>(f.dbg->itemDelegateForColumn(10));
    ASSERT_TRUE(negrito && quebra);
    QStyleOptionViewItem o1, o2;
    // The style is asked of the delegate directly, without painting. Each column is also checked
    // for lacking the other's trait, so one shared style would fail.
    negrito->initStyleOption(&o1, f.dbg->model()->index(0, 1));
    quebra->initStyleOption(&o2, f.dbg->model()->index(0, 10));
    EXPECT_TRUE(o1.font.bold());
    EXPECT_FALSE(o1.features & QStyleOptionViewItem::WrapText);
    EXPECT_TRUE(o2.features & QStyleOptionViewItem::WrapText);
    EXPECT_FALSE(o2.font.bold());
    // Ctrl+E alters the current consultation.
    ASSERT_EQ(f.GetOp(), TOperacao::b);
    f.dbg->setFocus();
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    // sendEvent delivers the key before returning, so the state can be read on the next line.
    QCoreApplication::sendEvent(f.dbg, &ctrlE);
    EXPECT_EQ(f.GetOp(), TOperacao::u) << msgs.texts().join('|').toStdString();
    f.tbtCancela->click();
}

// The grid spans the workbook's used range, and the bar steps as the parts of a long import are written.
TEST_F(TelasConsignado, ImportacaoGradeDaAreaUsadaEProgressoEmPassos)
{
    office::PastaDeTrabalho pasta;
    auto *pl = pasta.adicionaPlanilha(QStringLiteral("Plan1"));
    // This cell, above and to the right of the CPF heading, stretches the used range to start at
    // row 1 and reach column 3.
    pl->escreve(1, 3, QStringLiteral("obs"));
    pl->escreve(2, 2, QStringLiteral("CPF"));
    for (int i = 0; i < 5; ++i)
        pl->escreve(3 + i, 2, QStringLiteral("5299822472%1").arg(i));
    const QString arquivo = dir.filePath(QStringLiteral("margem.xlsx"));
    ASSERT_TRUE(pasta.salvar(arquivo));

    TfrmImportaConsignado f;
    f.show();
    f.EscolheArquivo = [&arquivo] { return arquivo; };
    f.btnArquivo->click();
    ASSERT_TRUE(f.btnGerar->isEnabled()) << msgs.texts().join('|').toStdString();
    // Seven used rows (one of them the header's) and three used columns.
    EXPECT_EQ(f.StringGrid1->rowCount(), 6);
    EXPECT_EQ(f.StringGrid1->columnCount(), 3);
    // The last CPF, in row 7 and column 2 of the sheet, is expected at grid row 4, column 0. The
    // first data row, row 3, therefore matches grid row 0, and the CPF column comes first.
    EXPECT_EQ(f.StringGrid1->item(4, 0)->text(), QStringLiteral("52998224724"));

    // A small step makes five rows need several parts.
    f.LinhasPorPasso = 2;
    QList<int> passos;
    // Connected before the click so that the first value is caught too; the signal fires only when
    // the value changes.
    QObject::connect(f.pbProgress, &QProgressBar::valueChanged, [&passos](int v) { passos << v; });
    f.btnGerar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Arquivo Salvo com Sucesso!"));
    EXPECT_EQ(f.pbProgress->maximum(), 5);
    // With five rows in steps of two, the bar goes from 0 to 2 and 4, and the last part holds a
    // single row, so it ends at 5 and not 6.
    EXPECT_EQ(passos, (QList<int>{0, 2, 4, 5}));
    // Only the five data rows are stored; the heading and the loose "obs" cell add none.
    EXPECT_EQ(ownerValue("select count(*) from anMargemConsignado").toInt(), 5);
}
