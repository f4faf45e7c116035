// The coverage page through its widgets: beneficiaries of the insured holder up to the coverage's limit,
// a share changed inside the full coverage, and the insured list.
#include "tests/sales/FixtureMembros.h"
#include "contracts/dependentes/frmIncluirAssegurado.h"
#include "core/Local.h"
#include "core/ui/ExibicaoModal.h"
#include "core/frmMontaListBox.h"
#include "core/ui/Listas.h"
#include "sales/telas/PaginaCoberturaVenda.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

// Drives the coverage page of a sale as a user would, by filling widgets, clicking buttons and
// reading the recorded messages, and then compares the lists and the database with what was
// entered. A test prepares the sale through the fixture, sets idVenda on the page and calls
// tsDepenCoberturaShow, which loads the lists and must be called again when the sale changes
// behind the page. The responsible person is chosen before the coverage, since the coverages on
// offer depend on that person. Modal dialogs are answered by a function given to
// DefineExibidorModal; it outlives the test body, so TearDown clears it before the base class
// cleans up.
class PaginaCobertura : public testsupport::FixtureMembros {
protected:
    void TearDown() override
    {
        DefineExibidorModal({});
        FixtureMembros::TearDown();
    }
};

TEST_F(PaginaCobertura, BeneficiariosAteOLimite)
{
    // Links coverage 1 to the plan, as the page offers the coverages tied to the insured person's
    // service.
    sql("insert into cntServicoCobertura (idServico, idCobertura) values (1469, 1)");
    adicionaServico(1469);   // the holder, within the age limit, becomes the insured person
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    // Entry 0 is not a person, so one insured holder makes two entries and the holder is at index
    // 1.
    ASSERT_EQ(p.cbbBeneficiarioResponsavel->count(), 2);
    EXPECT_EQ(p.cbbBeneficiarioResponsavel->itemText(1), QStringLiteral("JOSE PEREIRA (PLANO)"));
    ASSERT_EQ(p.LvAssegurado->topLevelItemCount(), 1);
    // T marks the holder in this list; an insured dependant is shown with D.
    EXPECT_EQ(p.LvAssegurado->topLevelItem(0)->text(0), QStringLiteral("T"));

    // Fills the whole form again for each beneficiary. Setting the index of a combo box from code
    // does not emit activated, so the two change handlers are called by hand, the person's first
    // because it decides the coverages that can then be selected.
    auto preenche = [&](const QString &nome) {
        p.cbbBeneficiarioResponsavel->setCurrentIndex(1);
        p.cbbBeneficiarioResponsavelChange();
        ui::PosicionaCbb(p.cbbCobertura, 1);
        p.cbbCoberturaChange();
        p.edtPorcentagem->setText(QStringLiteral("50"));
        p.edtNomeC->setText(nome);
        p.edtCPFC->setText(QStringLiteral("52998224725"));
        p.medtNascimentoC->setText(QStringLiteral("01/01/1990"));
        p.btnAddC->click();
    };
    // No CPF: refused before anything else.
    p.btnAddC->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
    preenche(QStringLiteral("FILHA UM"));
    preenche(QStringLiteral("FILHA DOIS"));
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Dependente Incluído com Sucesso!"));
    // The form is as complete as for the first two, so the refusal comes from the limit: one
    // insured service gives this coverage two places.
    preenche(QStringLiteral("FILHA TRES"));
    EXPECT_EQ(msgs.messages.back().text,
              QStringLiteral("Limite de Beneficiário Atingida Para Cobertura Escolhida pro Responsável!\nEscolha outra Cobertura."));
    ASSERT_EQ(p.lvDependenteC->topLevelItemCount(), 2);

    // A share changed inside the full coverage.
    p.lvDependenteC->setCurrentItem(p.lvDependenteC->topLevelItem(0));
    // Loads the chosen beneficiary into the form and turns the add button into a change button, so
    // the same click now updates the row.
    p.lvDependenteCDblClick();
    EXPECT_EQ(p.btnAddC->text(), QStringLiteral("Alterar"));
    p.edtPorcentagem->setText(QStringLiteral("60"));
    p.btnAddC->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Dependente Alterado com Sucesso!"));
    EXPECT_EQ(p.lvDependenteC->topLevelItem(0)->text(3), QStringLiteral("60"));
    // The responsible person is the holder, hence the null idDependenteVenda. A count of 2 shows
    // that the refused third was not stored and that the change did not add a row.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteCobertura where idDependenteVenda is null and idServicoSeguro = 1469")), 2);
}

// A beneficiary's name of 150 letters and an RG of 50 are kept whole; one letter more is refused with a
// message and nothing is stored.
TEST_F(PaginaCobertura, NomeERGDoBeneficiarioInteirosOuRecusados)
{
    sql("insert into cntServicoCobertura (idServico, idCobertura) values (1469, 1)");
    adicionaServico(1469);
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    // Returns the latest message, so each attempt can be checked in one expression. All fields are
    // set again each time, which leaves the length of the name or the RG as the one thing that
    // varies.
    auto adiciona = [&](const QString &nome, const QString &rg) {
        p.cbbBeneficiarioResponsavel->setCurrentIndex(1);
        p.cbbBeneficiarioResponsavelChange();
        ui::PosicionaCbb(p.cbbCobertura, 1);
        p.cbbCoberturaChange();
        p.edtPorcentagem->setText(QStringLiteral("50"));
        p.edtNomeC->setText(nome);
        p.edtRGC->setText(rg);
        p.edtCPFC->setText(QStringLiteral("52998224725"));
        p.medtNascimentoC->setText(QStringLiteral("01/01/1990"));
        p.btnAddC->click();
        return msgs.messages.back().text;
    };
    // The last character differs from the rest, so a value that lost its end would not match in
    // the query or in the list.
    const QString nome150 = QString(149, QLatin1Char('A')) + QLatin1Char('Z');
    const QString rg50 = QString(49, QLatin1Char('1')) + QLatin1Char('9');
    // 151 letters: the name at its limit plus one. The RG is kept short so that it cannot be the
    // cause of the refusal.
    EXPECT_EQ(adiciona(nome150 + QLatin1Char('X'), QStringLiteral("123")), QStringLiteral("O nome do Beneficiário pode ter no máximo 150 letras!"));
    EXPECT_EQ(adiciona(QStringLiteral("FILHA"), rg50 + QLatin1Char('0')), QStringLiteral("O RG do Beneficiário pode ter no máximo 50 caracteres!"));
    // Has to be checked before the accepted attempt, which stores the first row.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteCobertura")), 0);
    EXPECT_EQ(adiciona(nome150, rg50), QStringLiteral("Dependente Incluído com Sucesso!"));
    // The values are bound as parameters and compared in full, so one matching row means that both
    // were stored uncut.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comDependenteCobertura where nmDependenteCobertura = :n and cdRGCobertura = :r"),
                         {{QStringLiteral("n"), nome150}, {QStringLiteral("r"), rg50}}).toInt(),
              1);
    EXPECT_EQ(p.lvDependenteC->topLevelItem(0)->text(1), nome150);
}

// A person insured by two services: whichever of its entries is chosen, the coverages listed and the
// service stored are those of its first insurance service.
TEST_F(PaginaCobertura, CoberturaPeloPrimeiroServicoDoSegurado)
{
    // The number of the coverage is an identity column, which PostgreSQL lets an insert set
    // explicitly with this clause. Each service gets a coverage of its own, so the coverage listed
    // later tells which service the page used.
    sql("insert into cntCobertura (idCobertura, nmCobertura, flPorBeneficiario, qtdBeneficiario) overriding system value"
        " values (2, 'AUXÍLIO FUNERAL', true, 0);"
        "insert into cntServicoCobertura (idServico, idCobertura) values (1469, 1), (2002, 2)");
    adicionaServico(1469);
    adicionaServico(2002);
    // Adds the insured mark for the second service when adding the service did not already do so,
    // which avoids a duplicate entry in the combo box.
    if (conta(QStringLiteral("select count(*) from comVendaSegurado where idServico = 2002")) == 0)
        sql(QStringLiteral("insert into comVendaSegurado (idVenda, idServico) values (%1, 2002)").arg(idVenda));
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    // The blank entry plus the same holder twice, once for each insured service.
    ASSERT_EQ(p.cbbBeneficiarioResponsavel->count(), 3);
    EXPECT_EQ(p.cbbBeneficiarioResponsavel->itemText(2), QStringLiteral("JOSE PEREIRA (TAXA)"));
    p.cbbBeneficiarioResponsavel->setCurrentIndex(2);
    // The signal is emitted by hand because setCurrentIndex does not send it, and here the page's
    // own connection is meant to react.
    emit p.cbbBeneficiarioResponsavel->activated(2);
    ASSERT_EQ(p.cbbCobertura->count(), 2);
    // The entry chosen belongs to the fee, whose coverage is AUXÍLIO FUNERAL, but the one offered
    // is that of the plan, the person's first insurance service.
    EXPECT_EQ(p.cbbCobertura->itemText(1), QStringLiteral("MORTE ACIDENTAL"));
    p.cbbCobertura->setCurrentIndex(1);
    emit p.cbbCobertura->activated(1);
    p.edtPorcentagem->setText(QStringLiteral("50"));
    p.edtNomeC->setText(QStringLiteral("FILHA UM"));
    p.edtCPFC->setText(QStringLiteral("52998224725"));
    p.medtNascimentoC->setText(QStringLiteral("01/01/1990"));
    p.btnAddC->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Dependente Incluído com Sucesso!"));
    // conta hands back the first column as a number, so here it carries the service stored with
    // the single beneficiary and not a count.
    EXPECT_EQ(conta(QStringLiteral("select idServicoSeguro from comDependenteCobertura where not flExcluido")), 1469);
}

// The name field's button lists the sale's dependants; the one chosen fills the beneficiary's fields.
TEST_F(PaginaCobertura, BeneficiarioPelaListaDeDependentes)
{
    adicionaServico(1469);   // a plan that takes dependants
    venda::DadosDependente d = dependente(QStringLiteral("ANA FILHA"), QDate(1995, 4, 3), 5);
    d.cdRG = QStringLiteral("4455667");
    d.cdCPF = QStringLiteral("39053344705");
    venda::TDependentesVenda(*local).Insere(idVenda, d, {});
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    EXPECT_EQ(p.actPesquisaDependente->toolTip(), QStringLiteral("Clique aqui para pesquisar da lista de dependentes"));
    QString titulo;
    // Takes the place of the dialog's modal loop: it works the widgets and returns the result that
    // the page would have received. The cast is unchecked, so the action must open exactly this
    // kind of dialog.
    DefineExibidorModal([&](QDialog *dlg) {
        auto *f = static_cast<TfrmMontaListBox *>(dlg);
        titulo = f->lblTitulo->text();
        // With an empty list there is no item 0 to select, so the dialog is rejected; the test
        // then fails on the fields and does not crash.
        if (f->lsbLista->count() == 0)
            return int(QDialog::Rejected);
        f->lsbLista->setCurrentRow(0);
        f->lsbLista->item(0)->setSelected(true);
        f->btnCOnfirma->click();
        return f->result();
    });
    p.actPesquisaDependente->trigger();
    EXPECT_EQ(titulo, QStringLiteral("SELECIONE UM DEPENDENTE"));
    EXPECT_EQ(p.edtNomeC->text(), QStringLiteral("ANA FILHA"));
    EXPECT_EQ(p.edtRGC->text(), QStringLiteral("4455667"));
    EXPECT_EQ(p.edtCPFC->text(), QStringLiteral("39053344705"));
    EXPECT_EQ(p.medtNascimentoC->text(), QStringLiteral("03/04/1995"));
    // The kinship comes over by its key, the 5 given to dependente above, and not by its text.
    EXPECT_EQ(ui::CbbChaveEscolhida(p.cbbParentescoC), 5);
    // Cancelling changes nothing.
    p.edtNomeC->setText(QStringLiteral("OUTRO"));
    // Replaces the earlier answer with a plain refusal. The name typed just before differs from
    // the dependant's, so an unwanted copy would show.
    DefineExibidorModal([](QDialog *) { return int(QDialog::Rejected); });
    p.actPesquisaDependente->trigger();
    EXPECT_EQ(p.edtNomeC->text(), QStringLiteral("OUTRO"));
}

// "Adicionar Segurado": refused without an insurance service; the insured person chosen in "Inclusão
// Segurado" gets the sale's insurance service, its history line and a place in both lists; once the place
// is taken the button is off, and the server refuses a second person anyway.
TEST_F(PaginaCobertura, AdicionaSeguradoPeloDialogo)
{
    Local->dtServidor = QDateTime::currentDateTime();
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    int aberturas = 0;
    // Counts the dialogs opened. The zero below shows that the sale is checked before the dialog
    // appears, not when it is saved.
    DefineExibidorModal([&](QDialog *) { ++aberturas; return int(QDialog::Rejected); });
    p.btnAdicionarAssegurado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Esta Venda Não possui serviço único com Seguro!"));
    EXPECT_EQ(aberturas, 0);

    adicionaServico(1469, false, true);   // the holder waived the insurance: nobody insured yet
    const int idDep = venda::TDependentesVenda(*local).Insere(idVenda, dependente(QStringLiteral("ANA FILHA"), anosAtras(30)), {});
    // The plan and the dependant were added behind the page's back, so the lists and the state of
    // the button have to be loaded again.
    p.tsDepenCoberturaShow();
    ASSERT_EQ(p.LvAssegurado->topLevelItemCount(), 0);
    ASSERT_TRUE(p.btnAdicionarAssegurado->isEnabled());
    QStringList candidatos;
    DefineExibidorModal([&](QDialog *d) {
        auto *f = static_cast<TfrmIncluirAssegurado *>(d);
        f->show();
        // The candidates are collected before anything is chosen. Both the dependant and the
        // holder must be on offer, since either could take the insured place.
        for (int i = 0; i < f->cbbSegurado->count(); ++i)
            candidatos << f->cbbSegurado->itemText(i);
        f->cbbSegurado->setCurrentIndex(f->cbbSegurado->findText(QStringLiteral("ANA FILHA")));
        f->edtRG->setText(QStringLiteral("778899"));
        // Typed with the mask; the query below finds it as 39053344705, so the digits alone are
        // stored.
        f->edtCPF->setText(QStringLiteral("390.533.447-05"));
        f->btnGravar->click();
        return f->result();
    });
    p.btnAdicionarAssegurado->click();
    EXPECT_EQ(candidatos, (QStringList{QStringLiteral("--SELECIONE O(A) ASSEGURADO(A)"), QStringLiteral("ANA FILHA"),
                                       QStringLiteral("JOSE PEREIRA")}));
    EXPECT_EQ(msgs.last(), QStringLiteral("Dados Salvo com Sucesso!"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where flAsseguradoG36 and cdCPF = '39053344705'"
                                   " and cdRG = '778899' and idDependenteVenda = %1").arg(idDep)), 1);
    // The mark goes to the sale's insurance service, 1469, which the dialog was never asked to
    // choose.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comVendaSegurado where idServico = 1469 and idDependenteVenda = %1").arg(idDep)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where dsHistorico = 'INCLUSÃO SEGURADO: ANA FILHA'"
                                   " and idTipoHistorico = 2")), 1);
    ASSERT_EQ(p.LvAssegurado->topLevelItemCount(), 1);
    EXPECT_EQ(p.LvAssegurado->topLevelItem(0)->text(0), QStringLiteral("D"));
    ASSERT_EQ(p.cbbBeneficiarioResponsavel->count(), 2);
    EXPECT_EQ(p.cbbBeneficiarioResponsavel->itemText(1), QStringLiteral("ANA FILHA (PLANO)"));
    // The plan gives the sale one insured place and the dependant now holds it.
    EXPECT_FALSE(p.btnAdicionarAssegurado->isEnabled());

    // The one place of the sale is taken: the holder is refused on the server, nothing written.
    TfrmIncluirAssegurado f;
    // The dialog is created directly because the page's button is off, which lets the attempt
    // reach the server.
    f.idVenda = idVenda;
    f.show();
    f.cbbSegurado->setCurrentIndex(f.cbbSegurado->findText(QStringLiteral("JOSE PEREIRA")));
    f.btnGravar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Erro Ao Atualizar"));
    // The flag on the sale and the insured row are written for the same person, so both must be
    // absent after the refusal.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comVenda where flAsseguradoG36 and idVenda = %1").arg(idVenda)), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comVendaSegurado where idDependenteVenda is null")), 0);
}
