// The global launch screens through their widgets: the public launch runs over the demo branches
// and writes its error file, the branch lists are saved and refused, the older screen launches
// nothing, and the pre-generation report gets its rows.
#include "billing/lancamento/frmImpPreGeracaoDeBoletos.h"
#include "billing/lancamento/frmLancamentoGlobal.h"
#include "billing/lancamento/frmLancaCarnesPublico.h"
#include "billing/lancamento/frmLancamentoGlobalPublico.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

class TelasLancamento : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        ownerConnection().exec(QStringLiteral("update tbgFilial set idRamoDeAtividade = 1 where idFilial in (1, 2)"));
        entraComo(900, QStringLiteral("LANCADOR"), {106020000, 105390000, 192800001});
        ano = ownerValue(QStringLiteral("select cast(extract(year from current_date) as integer)")).toInt();
    }

    static void marca(QTreeWidget *l, const QString &texto)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == texto)
                l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    // The combo's chosen text fits the field it is drawn in, not elided.
    static bool textoInteiro(QComboBox *c)
    {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        o.currentText = c->currentText();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        return c->fontMetrics().horizontalAdvance(c->currentText()) + 4 <= campo.width();
    }
    // Every name of the list's first column fits the column.
    static bool nomesInteiros(QTreeWidget *l) { return static_cast<QAbstractItemView *>(l)->sizeHintForColumn(0) <= l->columnWidth(0); }

    int ano = 0;
};

TEST_F(TelasLancamento, PublicLaunchRunsOverTheTickedBranches)
{
    MessageRecorder rec;
    QTemporaryDir pasta;
    TfrmLancamentoGlobalPublico f;
    f.PastaLog = pasta.path();
    f.show();
    ASSERT_EQ(f.LsvFiliais->topLevelItemCount(), 2);
    EXPECT_FALSE(f.edtNmLoginSeguranca->isEnabled());
    EXPECT_TRUE(f.edtNmLoginSeguranca->text().startsWith(QStringLiteral("LGP_LANCADOR-")));
    EXPECT_EQ(f.edtCdRefIni->text(), QStringLiteral("01/%1").arg(ano + 1));

    // No branch: refused before any query.
    f.BtnLancarFaturas->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione pelo menos uma filial!"));
    EXPECT_TRUE(f.BtnLancarFaturas->isEnabled());

    // The year after next (the demo invoices reach into next January); the other period is confirmed.
    f.edtCdRefIni->setText(QStringLiteral("01/%1").arg(ano + 2));
    f.edtCdRefFim->setText(QStringLiteral("12/%1").arg(ano + 2));
    f.chbFiliais->click();
    f.chbBancoPadrao->click();
    f.chbLancarBoletosContratosQueNaoGeram->click();
    // Statuses of the demo contracts.
    f.chbTodosNenhumStatus->click();
    // The second contract's February fails: its year is taken back and the run goes on.
    ownerConnection().exec(QStringLiteral("create function falhaTela() returns trigger language plpgsql as $$ begin"
                                          " if new.idContrato = 2 and new.cdReferencia = '02/%1' then"
                                          " raise exception 'falha simulada'; end if; return new; end $$;"
                                          "create trigger trFalhaTela before insert on cntFatura for each row"
                                          " execute function falhaTela()")
                               .arg(ano + 2));
    rec.clear();
    f.BtnLancarFaturas->click();
    EXPECT_TRUE(rec.texts().filter(QStringLiteral("Operação concluída! ")).size() == 1) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("Log salvo em: ")));
    ASSERT_EQ(f.LsvLog->topLevelItemCount(), 1);
    EXPECT_EQ(f.LsvLog->topLevelItem(0)->text(0), QStringLiteral("10002"));
    EXPECT_TRUE(f.btnCopiarErros->isVisible());
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("LogErrosNoLancamento_*.txt")}).size(), 1);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntFatura where extract(year from dtVencimento) = :a"),
                         {{QStringLiteral("a"), ano + 2}})
                  .toInt(),
              24);
    EXPECT_TRUE(f.lblProcessoGeral->text().isEmpty());
    EXPECT_TRUE(f.BtnLancarFaturas->isEnabled());

    // Another period asks first; No stops the run.
    f.edtCdRefIni->setText(QStringLiteral("02/%1").arg(ano + 2));
    rec.clear();
    rec.answers = {mrNo};
    f.BtnLancarFaturas->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Deseja lançar para o intervalo diferente do habitual?")});
}

TEST_F(TelasLancamento, BranchListsAreSavedAndRefused)
{
    MessageRecorder rec;
    TfrmLancamentoGlobalPublico f;
    f.show();
    QString nome;
    f.PedeNomeLista = [&nome](QString &n) { n = nome; return true; };

    f.btnSalvarListaFiliais->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não foi salva! Você deve selecionar pelo menos uma filial!"));
    marca(f.LsvFiliais, QStringLiteral("MATRIZ - CENTRO"));
    nome = QString(51, QLatin1Char('N'));
    f.btnSalvarListaFiliais->click();
    EXPECT_EQ(rec.last(),
              QStringLiteral("Não foi salva! O nome da lista não pode ser maior que 50 caracteres! Tamanho informado: 51"));
    nome = QString(50, QLatin1Char('N'));
    f.btnSalvarListaFiliais->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Lista e filiais salvas com sucesso!"));
    // The new list is the filter: only its branch, nothing ticked.
    EXPECT_EQ(f.cmbListaLancamento->currentText(), nome);
    ASSERT_EQ(f.LsvFiliais->topLevelItemCount(), 1);
    EXPECT_EQ(f.LsvFiliais->topLevelItem(0)->checkState(0), Qt::Unchecked);

    rec.answers = {mrYes};
    f.btnDesativarListaFiliais->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Lista desativada!"));
    EXPECT_EQ(f.cmbListaLancamento->currentIndex(), 0);
    EXPECT_EQ(f.cmbListaLancamento->findText(nome), -1);

    // The debit box after the recurrence box leaves only the debit box.
    f.chbLancarApenasRecorrencias->click();
    f.chbLancarApenasDebitos->click();
    EXPECT_FALSE(f.chbLancarApenasRecorrencias->isChecked());
    EXPECT_TRUE(f.chbLancarApenasDebitos->isChecked());
    EXPECT_FALSE(f.chbContratosSemFaturas->isChecked());
    // The May update: status 22 alone unticked, the field holds last year.
    f.chbAtualizacaoMaio->click();
    for (int i = 0; i < f.CLBStatus->count(); ++i)
        EXPECT_EQ(f.CLBStatus->item(i)->checkState() == Qt::Checked, f.CLBStatus->item(i)->data(Qt::UserRole).toInt() != 22);
    EXPECT_EQ(f.edtRefPaga->text(), QString::number(ano - 1));
}

// The saved branch lists and the branches show their whole names on a 1366×768 screen: the demo list, a
// list of 50 letters saved while the screen is open, and the branch names in the list below.
TEST_F(TelasLancamento, LaunchListAndBranchNamesShowWhole)
{
    MessageRecorder rec;
    TfrmLancamentoGlobalPublico f;
    f.resize(1366, 768);
    f.show();
    QApplication::processEvents();
    const int demo = f.cmbListaLancamento->findText(QStringLiteral("FILIAIS DA CAPITAL"));
    ASSERT_GT(demo, 0);
    f.cmbListaLancamento->setCurrentIndex(demo);
    QApplication::processEvents();
    EXPECT_TRUE(textoInteiro(f.cmbListaLancamento)) << f.cmbListaLancamento->width();

    f.cmbListaLancamento->setCurrentIndex(0);
    const int larguraDoGrupo = f.cmbListaLancamento->parentWidget()->width();
    const QString longo = QStringLiteral("FILIAIS DA CAPITAL E DA REGIÃO METROPOLITANA NORTE");
    f.PedeNomeLista = [&longo](QString &n) { n = longo; return true; };
    marca(f.LsvFiliais, QStringLiteral("MATRIZ - CENTRO"));
    f.btnSalvarListaFiliais->click();
    ASSERT_EQ(rec.last(), QStringLiteral("Lista e filiais salvas com sucesso!"));
    QApplication::processEvents();
    EXPECT_EQ(f.cmbListaLancamento->currentText(), longo);
    EXPECT_TRUE(textoInteiro(f.cmbListaLancamento)) << f.cmbListaLancamento->width();
    // Within the branches' group as it was: the other groups keep their place on the screen.
    EXPECT_EQ(f.cmbListaLancamento->parentWidget()->width(), larguraDoGrupo);
    f.cmbListaLancamento->setCurrentIndex(0);
    QApplication::processEvents();
    ASSERT_GT(f.LsvFiliais->topLevelItemCount(), 1);
    EXPECT_TRUE(nomesInteiros(f.LsvFiliais)) << f.LsvFiliais->columnWidth(0) << " < " << static_cast<QAbstractItemView *>(f.LsvFiliais)->sizeHintForColumn(0);

    TfrmLancaCarnesPublico c;
    c.resize(1366, 768);
    c.show();
    QApplication::processEvents();
    c.cmbListaLancamento->setCurrentIndex(c.cmbListaLancamento->findText(longo));
    QApplication::processEvents();
    EXPECT_TRUE(textoInteiro(c.cmbListaLancamento)) << c.cmbListaLancamento->width();
}

TEST_F(TelasLancamento, OlderScreenLaunchesNothing)
{
    MessageRecorder rec;
    TfrmLancamentoGlobal f;
    f.show();
    EXPECT_FALSE(f.BtnLancarFaturas->isEnabled());
    EXPECT_EQ(f.LsvFiliais->topLevelItemCount(), 2);
    f.EdtRefPaga->setText(QStringLiteral("08/2026"));
    f.chbAtualizacaoMaio->click();
    EXPECT_EQ(f.edtCdRefIni->text(), QStringLiteral("01/2026"));
    EXPECT_EQ(f.edtCdRefFim->text(), QStringLiteral("12/2026"));
    EXPECT_EQ(f.edtDtAdesaoAte->text(), QStringLiteral("31/12/2026"));
    f.chbAtualizacaoMaio->click();
    EXPECT_EQ(f.EdtRefPaga->text(), QStringLiteral("07/%1").arg(f.AnoAtual));
    f.chbReajusteAniversario->click();
    f.chbFiltrarPorContrato->click();
    EXPECT_FALSE(f.BtnLancarFaturas->isEnabled());
}

TEST_F(TelasLancamento, PreGenerationReportShowsTheRows)
{
    MessageRecorder rec;
    TfrmImpPreGeracaoDeBoletos f;
    int linhas = -1;
    f.MostraRelatorio = [&linhas](report::Report &rpt) {
        rpt.prepare();
        linhas = 0;
        linhas = int(rpt.preparedPages().size());
    };
    f.show();
    f.btnVisualizar->click();
    EXPECT_GT(linhas, 0) << rec.texts().join('\n').toStdString();
    EXPECT_GT(f.qryRelatorio->recordCount(), 0);
    EXPECT_FALSE(rec.loadingOpen);
    EXPECT_EQ(rec.loadingTexts.value(0), QStringLiteral("Buscando informações. Aguarde..."));
}

} // namespace
