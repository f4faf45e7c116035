// The dependants page and the dependant dialog through their widgets.
#include "tests/sales/FixtureMembros.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/Listas.h"
#include "sales/telas/PaginaDependentesVenda.h"
#include "sales/telas/frmEditaDependentePre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::MessageRecorder;

// Drives the dependants page and the dialog it opens through their widgets, on a database sale
// prepared by the fixture. Each test installs a function with DefineExibidorModal that receives
// the dialog in place of a waiting user, fills its fields, clicks save and returns a result code.
// The page's add button runs that function before its click returns, so the function must be
// installed first, and the checks on messages, list and rows can follow directly. The functions
// capture test locals by reference, which is why they are taken out again after each test.
class PaginaDependentes : public testsupport::FixtureMembros {
protected:
    void TearDown() override
    {
        // An empty function replaces the test's lambda, whose captured locals are gone once the
        // test body has ended. It is done before the base class takes down what it built.
        DefineExibidorModal({});
        FixtureMembros::TearDown();
    }
};

TEST_F(PaginaDependentes, AdicionaPeloDialogoEExclui)
{
    // Declared before the page, so it is destroyed after it and can record whatever the page says
    // during its whole life.
    MessageRecorder msgs;
    TPaginaDependentesVenda p;
    p.idVenda = idVenda;
    bool mostrouServicos = false;
    p.MostraServicos = [&] { mostrouServicos = true; };
    p.show();
    p.tbsDependentesShow();
    // The import is offered only for some holders; the fixture's sale must leave it disabled.
    EXPECT_FALSE(p.ImportarDependentesExcel1->isEnabled());   // a natural-person holder

    // No service yet.
    p.btnAdcionarDependente->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Adicione pelo menos um Serviço ao Pré-Contrato!"));
    EXPECT_TRUE(mostrouServicos);

    // With a service in the sale, the same button now gets past the refusal above and opens the
    // dialog.
    adicionaServico(1474);
    const QDate venda = ownerValue(QStringLiteral("select dtVenda::date from comVenda where idVenda = %1").arg(idVenda)).toDate();
    bool segurado = false, habilitado = false, abasVisiveis = false;
    // The three flags are copied out of the dialog because the test keeps no pointer to it after
    // the click returns.
    DefineExibidorModal([&](QDialog *d) {
        auto *dlg = static_cast<TfrmEditaDependentePre *>(d);
        dlg->edtNomeDependente->setText(QStringLiteral("PEDRO NETO"));
        // The age is counted back from the sale's date, not from today, so the result does not
        // drift with the calendar. A sale of 15/06/2024 gives a birth date of 15/07/2003: 20
        // completed years on the sale's date, one month short of 21.
        dlg->medtNascDepende->setText(venda.addYears(-20).addMonths(-11).toString(QStringLiteral("dd/MM/yyyy")));
        ui::PosicionaCbb(dlg->cbbParentesco, 34);
        // The handler is called after the combo is positioned because it works on the chosen
        // relationship; the insured box is read straight after it, before any save.
        dlg->cbbParentescoClick();
        segurado = dlg->chbFlSegurado->isChecked();
        habilitado = dlg->chbFlSegurado->isEnabled();
        // Eleven zeros satisfy the check-digit sums, since every product is 0, yet the exit check
        // must still return false. The next number passes on real sums: 295 * 10 mod 11 = 2 and
        // 347 * 10 mod 11 = 5, its last two digits.
        dlg->edtCPFDepende->setText(QStringLiteral("00000000000"));
        EXPECT_FALSE(dlg->edtCPFDependeExit());
        dlg->edtCPFDepende->setText(QStringLiteral("52998224725"));
        dlg->btnSalvar->click();
        abasVisiveis = dlg->pgc->isTabVisible(dlg->pgc->indexOf(dlg->tsAdesoes));
        // Rejected is returned although the save succeeded; the list checked below must show the
        // new dependant even so.
        return int(QDialog::Rejected);
    });
    p.btnAdcionarDependente->click();
    EXPECT_TRUE(segurado);
    EXPECT_TRUE(habilitado);
    EXPECT_TRUE(abasVisiveis);
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Esse dependente será considerado o possível substituto do titular em caso de falecimento.\n"
                                                        "O mesmo ficará sublinhado"));
    ASSERT_EQ(p.LsvDependentes->topLevelItemCount(), 1);
    EXPECT_EQ(p.LsvDependentes->topLevelItem(0)->text(0), QStringLiteral("1*"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where flSegurado and cdCPF = '52998224725'")), 1);

    // The delete button works on the list's current item, so the row is selected first.
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    p.btnExcluiDepedente->click();
    EXPECT_EQ(p.LsvDependentes->topLevelItemCount(), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where dsHistorico = 'EXCLUSÃO DEPENDENTE: PEDRO NETO'")), 1);
}

// A dependant's name of 150 letters and an RG of 50 are kept whole; one more is refused with a message.
TEST_F(PaginaDependentes, NomeERGDoDependenteInteirosOuRecusados)
{
    MessageRecorder msgs;
    adicionaServico(1474);
    TPaginaDependentesVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tbsDependentesShow();
    const QDate venda = ownerValue(QStringLiteral("select dtVenda::date from comVenda where idVenda = %1").arg(idVenda)).toDate();
    // The last character differs from the rest, so a value cut short by even one character would
    // not compare equal.
    const QString nome150 = QString(149, QLatin1Char('B')) + QLatin1Char('Z');
    const QString rg50 = QString(49, QLatin1Char('2')) + QLatin1Char('9');
    // Makes one attempt to add a dependant and returns only that attempt's messages, since the
    // recorder is cleared first. The inner lambda refers to the parameters, which are alive for as
    // long as the click runs.
    auto inclui = [&](const QString &nome, const QString &rg) {
        msgs.clear();
        DefineExibidorModal([&](QDialog *d) {
            auto *dlg = static_cast<TfrmEditaDependentePre *>(d);
            dlg->edtNomeDependente->setText(nome);
            dlg->edtRG->setText(rg);
            dlg->medtNascDepende->setText(venda.addYears(-30).toString(QStringLiteral("dd/MM/yyyy")));
            ui::PosicionaCbb(dlg->cbbParentesco, 5);
            dlg->cbbParentescoClick();
            dlg->edtCPFDepende->setText(QStringLiteral("52998224725"));
            dlg->btnSalvar->click();
            return int(QDialog::Rejected);
        });
        p.btnAdcionarDependente->click();
        return msgs.texts();
    };
    // Each refused attempt breaks one limit only: 151 letters with a 3-character RG, then a
    // 3-letter name with an RG of 51. The texts are joined so that the message is found wherever
    // it stands among others.
    QStringList t = inclui(nome150 + QLatin1Char('X'), QStringLiteral("123"));
    EXPECT_TRUE(t.join(QLatin1Char('|')).contains(QStringLiteral("ATENÇÃO! O nome do dependente tem mais de 150 letras!")))
        << t.join(QLatin1Char('|')).toStdString();
    t = inclui(QStringLiteral("ANA"), rg50 + QLatin1Char('0'));
    EXPECT_TRUE(t.join(QLatin1Char('|')).contains(QStringLiteral("ATENÇÃO! O RG do dependente tem mais de 50 caracteres!")))
        << t.join(QLatin1Char('|')).toStdString();
    // Checked before the accepted attempt, while a row could only have come from a refused one.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda")), 0);
    inclui(nome150, rg50);
    // Name, slash and RG are compared as one text of 150 + 1 + 50 = 201 characters, which proves
    // both were stored whole.
    EXPECT_EQ(ownerValue(QStringLiteral("select nmDependente || '/' || cdRG from comDependenteVenda")).toString(), nome150 + QLatin1Char('/') + rg50)
        << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// A new dependant who holds another live contract (name contained, accents and case aside, and the same
// birth date) is refused; a CPF already in a contract asks first, and only "yes" saves.
TEST_F(PaginaDependentes, TitularDeOutroPlanoECPFJaEmContrato)
{
    // The same day as the 03/02/1980 typed below, day first; without it the holder would not match
    // on birth date.
    sql("update tbgPessoaFisica set dtNascimento = '1980-02-03' where idPessoa = 701");
    adicionaServico(1474);
    MessageRecorder msgs;
    TPaginaDependentesVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tbsDependentesShow();
    const QString titular = QStringLiteral("ATENÇÃO! O Dependente Informado se Encontra como Titular em um outro Plano!\n"
                                           "Contrato de Número: 1001\nO mesmo não pode estar como Dependente em outro contrato!");
    const QString pergunta = QStringLiteral("O dependente já se encontra no contrato 1001\nDeseja adicionar o dependente mesmo assim?");
    struct Caso { QString nome, nascimento, cpf; QList<int> respostas; QString ultima; int gravados; };
    // The first two cases match the holder by accent-free name and by contained name. The last two
    // are born one day later, so the holder rule lets them through and the CPF question is
    // reached. Their order matters: the expected row counts run on from case to case, so the one
    // that saves comes last.
    const Caso casos[] = {
        {QStringLiteral("Mária da Silva"), QStringLiteral("03/02/1980"), QString(), {}, titular, 0},
        {QStringLiteral("MARIA"), QStringLiteral("03/02/1980"), QString(), {}, titular, 0},
        {QStringLiteral("MARIA DA SILVA"), QStringLiteral("04/02/1980"), QStringLiteral("52998224725"), {mrNo}, pergunta, 0},
        {QStringLiteral("MARIA DA SILVA"), QStringLiteral("04/02/1980"), QStringLiteral("52998224725"), {mrYes},
         QStringLiteral("Dependente Salvo com Sucesso!"), 1},
    };
    // One dialog serves all four cases, as a refused save leaves it usable; each case overwrites
    // name, birth date and CPF, while the relationship is chosen once.
    DefineExibidorModal([&](QDialog *d) {
        auto *dlg = static_cast<TfrmEditaDependentePre *>(d);
        ui::PosicionaCbb(dlg->cbbParentesco, 5);
        for (const Caso &c : casos) {
            dlg->edtNomeDependente->setText(c.nome);
            dlg->medtNascDepende->setText(c.nascimento);
            dlg->edtCPFDepende->setText(c.cpf);
            msgs.clear();
            msgs.answers = c.respostas;
            dlg->btnSalvar->click();
            // The recorder keeps questions as well as notices, so after a "no" the question itself
            // is the last text.
            EXPECT_EQ(msgs.last(), c.ultima) << c.nome.toStdString();
            EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where not flExcluido")), c.gravados)
                << c.nome.toStdString();
        }
        return int(QDialog::Rejected);
    });
    p.btnAdcionarDependente->click();
    // A cancelled contract's holder is no obstacle.
    sql("update cntContrato set idStatus = 3 where idContrato = 501");
    // Repeats the name and birth date refused above, with no CPF typed, so only the contract's
    // status has changed the outcome.
    DefineExibidorModal([&](QDialog *d) {
        auto *dlg = static_cast<TfrmEditaDependentePre *>(d);
        ui::PosicionaCbb(dlg->cbbParentesco, 5);
        dlg->edtNomeDependente->setText(QStringLiteral("MARIA DA SILVA"));
        dlg->medtNascDepende->setText(QStringLiteral("03/02/1980"));
        msgs.clear();
        dlg->btnSalvar->click();
        EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Dependente Salvo com Sucesso!"))) << msgs.last().toStdString();
        return int(QDialog::Rejected);
    });
    p.btnAdcionarDependente->click();
}
