// The tabs "Dependentes" and "Cobertura Benef." of the entry form through their buttons and the dependant
// dialog, and the change rows they write under a contract-change request: inclusions, corrections and
// exclusions with their "De" and "Para" values, Nulls for what was left blank, the insured-person tab of the
// G36 insured, a stored request rewritten, and a beneficiary under the new insured person.
#include "tests/backoffice/FixtureDependentes.h"
#include "backoffice/solicitacao/DependentesSolicitacao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/telas/frmIncluirDependenteCPD.h"
#include "backoffice/telas/PaginasAlteracao.h"
#include "core/db/Connection.h"
#include "core/ui/FloatEdt.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

using testsupport::MessageRecorder;
using namespace backoffice;

namespace {

// Makes the first row whose name column (1) equals `nome` the current one, which is the row the
// form's buttons then act on. A missing name records a failure but does not stop the test, so the
// selection stays where it was and later steps run against it.
void seleciona(QTreeWidget *t, const QString &nome)
{
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(1) == nome) {
            t->setCurrentItem(t->topLevelItem(i));
            return;
        }
    ADD_FAILURE() << "no row " << nome.toStdString();
}

// Lists the rows in their order on screen as "name/state". The state sits in the user data of
// column 0: 0 is a contract row left alone, 1 an inclusion, 2 a correction and 3 an exclusion, so
// a corrected row reads "ANA MARIA/2".
QStringList nomes(const QTreeWidget *t)
{
    QStringList r;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        r << t->topLevelItem(i)->text(1) + QLatin1Char('/') + QString::number(t->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return r;
}

// The user's part in the dialog: fills it and presses OK; the dialog's own answer is returned.
void respondeDialogo(const std::function<void(TfrmIncluirDependenteCPD &)> &preenche)
{
    // `preenche` is captured by copy because the handler outlives this call: it answers every
    // dialog until another one is installed. Whatever a test's own lambda captures by reference
    // must therefore live as long as the form may open dialogs.
    DefineExibidorModal([preenche](QDialog *d) {
        // The cast is unchecked, so while this handler is installed the dependant dialog must be
        // the only kind shown through it.
        auto *dlg = static_cast<TfrmIncluirDependenteCPD *>(d);
        dlg->show();
        preenche(*dlg);
        dlg->btnOK->click();
        // The result is the one the dialog set for itself on OK, not a fixed acceptance, so the
        // dialog's own checks still decide whether the form takes the values.
        return dlg->result();
    });
}

} // namespace

// Drives the entry form through its dependant lists and compares the rows stored. A test opens the
// form with abreNova on a contract or with abreGravada on a stored request, presses buttons whose
// dialogs respondeDialogo answers, then calls grava and reads the result with linhas. grava writes
// dependant rows alone, so the request and its change record must already exist; alteracao makes
// both.
class TelaDependentes : public testsupport::FixtureDependentes {
protected:
    // A contract-change request with its change record, as the change record's save leaves it.
    int alteracao(const QString &mais = QString())
    {
        // `mais` runs after the change record's insert, so its statements can find that record
        // through the request key, which they also write as %1.
        return solicitacao(solicitacao::ocAlteracaoContratual,
                           QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteracaoDependente) values (%1, true);")
                               + mais);
    }
    // Writes the form's dependant rows on request `id` in one transaction, as the save does.
    void grava(TfrmCadSolicitacaoCPD &c, int id)
    {
        // The form is collected afresh on each call, so a test may go on editing between two saves
        // and the second one writes the new state.
        c.Dados = c.Coleta();
        const ContextoSolicitacao ctx = c.Contexto();
        GravadorSolicitacao g(ctx, c.Dados);
        db::Transaction t(dm->ADOConnection1);
        // Of the types the flags select, the blocks taken are those that continue an earlier one
        // and have a detail function. The others are passed over, which is why the parent records
        // have to be there beforehand.
        for (const auto &tipo : TiposCPD())
            if (tipo->escolhido(ctx.flags))
                for (const BlocoGravacao &b : tipo->blocos(c.Dados, ctx))
                    if (b.continuaAnterior && b.detalhes)
                        b.detalhes(g, id);
        // Reached only when every detail function returned without throwing, so a failing block
        // leaves the whole set uncommitted.
        t.commit();
    }
    void abreNova(TfrmCadSolicitacaoCPD &c)
    {
        // Contract and flag are set before show(), since the lists are already filled when it
        // returns and nothing else is called to load them. A test that needs further flags sets
        // them before calling this.
        c.idContrato = 501;
        c.flags.flAlteraDependente = true;
        c.show();
    }
    void abreGravada(TfrmCadSolicitacaoCPD &c, int id)
    {
        // The flags are read back from the stored request instead of being set by hand, so the
        // form opens with what the request really contains. As with a new one, everything is in
        // place before show().
        c.idContrato = 501;
        c.getOP = 1;
        c.idSolicitacaoAlteracao = id;
        c.idOperacao = solicitacao::ocAlteracaoContratual;
        c.flags = FlagsDaSolicitacao(&dm->ADOConnection1, id, solicitacao::ocAlteracaoContratual);
        c.show();
    }
    QString linhas(int id)
    {
        // Gives all dependant rows of the request as one text, in key order, with ';' between rows
        // and '|' between fields. concat_ws drops nulls, which would shift the later fields, so
        // they are spelled 'null'. An inclusion with just a name reads "I|CARLOS
        // NOVO|null|null|null|null|null|null|f". With no rows string_agg yields null and the
        // result is an empty string.
        return ownerValue(QStringLiteral(
                              "select string_agg(concat_ws('|', case when D.flIncluiDependente then 'I' when D.flCorrigeNomeDependente then 'C' else 'E' end,"
                              " D.nmDependenteDe, coalesce(to_char(D.dtNascimentoDe, 'YYYY-MM-DD'), 'null'), coalesce(D.cdCPFDe, 'null'),"
                              " coalesce(D.cdRGDe, 'null'), coalesce(D.nmDependentePara, 'null'), coalesce(D.cdRGPara, 'null'),"
                              " coalesce(D.cdTelefoneSMS, 'null'), D.flDependenteAdicional), ';' order by D.idAlteraDependente)"
                              "  from cpdAlteraDependente D join cpdAlteracaoContratual A using (idAlteracaoContratual)"
                              " where A.idSolicitacao = :s"),
                          {{QStringLiteral("s"), id}})
            .toString();
    }
};

// An inclusion that is undone before the save must leave no trace, whereas one that is kept stores
// nulls for its blank fields.
TEST_F(TelaDependentes, IncluidoEExcluidoNaoGravaNadaEVaziosViramNulos)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abreNova(c);
    EXPECT_EQ(nomes(c.lvDependentes), (QStringList{QStringLiteral("JOAO DA SILVA/0"), QStringLiteral("ANA DA SILVA/0")}));
    EXPECT_EQ(c.lvDependentes->topLevelItem(0)->text(5), QStringLiteral("FILHO"));

    QString titulo;
    // `titulo` is declared outside the lambda and stays alive to the end of the test, because the
    // same answer serves the second inclusion further down.
    respondeDialogo([&titulo](TfrmIncluirDependenteCPD &d) {
        titulo = d.windowTitle();
        d.edtNomeDependente->setText(QStringLiteral("CARLOS NOVO"));
    });
    c.btnIncluirDependente->click();
    EXPECT_EQ(titulo, QStringLiteral("Cadastro de Novo Dependente"));
    ASSERT_EQ(c.lvDependentes->topLevelItemCount(), 3);
    EXPECT_EQ(nomes(c.lvDependentes).last(), QStringLiteral("CARLOS NOVO/1"));
    seleciona(c.lvDependentes, QStringLiteral("CARLOS NOVO"));
    // Excluding a row that was itself an inclusion takes it off the list. A contract row would
    // stay, marked 3.
    c.btnExcluirDependente->click();
    EXPECT_EQ(c.lvDependentes->topLevelItemCount(), 2);

    const int id = alteracao();
    grava(c, id);
    EXPECT_EQ(linhas(id), QString());

    // Included again: blank birth date, empty CPF and an untouched SMS go in as Null.
    c.btnIncluirDependente->click();
    // The handler installed earlier filled the dialog again with the same name. This save goes to
    // the same request, whose first save wrote no rows.
    grava(c, id);
    EXPECT_EQ(linhas(id), QStringLiteral("I|CARLOS NOVO|null|null|null|null|null|null|f"));
    // The row carries today as its adhesion date although the user typed none. A null coverage
    // name is what keeps it a plain dependant and not a beneficiary.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdAlteraDependente where dtAdesao::date = current_date"
                                   " and nmCoberturaDe is null and dtNascimentoPara is null")), 1);
}

// Corrects one dependant, and corrects then excludes the other, to show that "De" comes from the
// contract whatever was typed and that "Para" is written for the correction alone.
TEST_F(TelaDependentes, CorrecaoGuardaContratoComoDeEDigitadoComoPara)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abreNova(c);
    seleciona(c.lvDependentes, QStringLiteral("ANA DA SILVA"));
    QString cpfNoDialogo;
    // The CPF is read before anything is typed, so it shows what the dialog was filled with: the
    // contract's 11144477735 in its punctuated form.
    respondeDialogo([&cpfNoDialogo](TfrmIncluirDependenteCPD &d) {
        cpfNoDialogo = d.edtCPFDepende->text();
        d.edtNomeDependente->setText(QStringLiteral("ANA MARIA DA SILVA"));
        d.edtRGDepende->setText(QStringLiteral("9999"));
    });
    c.btnAlterarDependente->click();
    EXPECT_EQ(cpfNoDialogo, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(nomes(c.lvDependentes).last(), QStringLiteral("ANA MARIA DA SILVA/2"));
    // JOAO corrected and then excluded: an exclusion whose "De" values are still the contract's.
    seleciona(c.lvDependentes, QStringLiteral("JOAO DA SILVA"));
    // Both the name and the CPF are changed here so that either would be noticed if it reached the
    // "De" values of the later exclusion.
    respondeDialogo([](TfrmIncluirDependenteCPD &d) {
        d.edtNomeDependente->setText(QStringLiteral("JOAO TROCADO"));
        d.edtCPFDepende->clear();
    });
    c.btnAlterarDependente->click();
    seleciona(c.lvDependentes, QStringLiteral("JOAO TROCADO"));
    c.btnExcluirDependente->click();

    const int id = alteracao();
    grava(c, id);
    // The excluded row comes first because rows are written in list order. Its name and CPF are
    // the contract's, not the typed name and the cleared CPF, and its "Para" fields are null.
    EXPECT_EQ(linhas(id), QStringLiteral("E|JOAO DA SILVA|2000-01-01|12345678900|null|null|null|null|f;"
                                         "C|ANA DA SILVA|2001-01-01|11144477735|2002|ANA MARIA DA SILVA|9999|null|f"));
    // Fields the user left alone are repeated under "Para", so the relationship is equal on both
    // sides. The CPF goes back to digits without the punctuation shown in the dialog.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdAlteraDependente where flCorrigeNomeDependente"
                                   " and dsParentescoDe = 'DIRETOR' and dsParentescoPara = 'DIRETOR' and cdCPFPara = '11144477735'")), 1);

    // "Limpar Modificação" gives a contract row its values back.
    seleciona(c.lvDependentes, QStringLiteral("ANA MARIA DA SILVA"));
    // The save above did not change the rows' state in the list, so the correction can still be
    // undone. The exclusion beside it is untouched and keeps its typed name.
    c.btnLimparModificacao->click();
    EXPECT_EQ(nomes(c.lvDependentes), (QStringList{QStringLiteral("JOAO TROCADO/3"), QStringLiteral("ANA DA SILVA/0")}));
}

// The insured-person tab depends on the person's G36 flag: excluding the flagged dependant shows
// it, undoing that exclusion hides it again.
TEST_F(TelaDependentes, ExcluirSeguradoG36AbreAbaDoSegurado)
{
    sql(QStringLiteral("update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 702"));
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abreNova(c);
    // The tab is looked up by its page because isTabVisible takes an index. A hidden tab keeps its
    // index, so this one stays valid throughout.
    const int aba = c.pgc1->indexOf(c.tsAssegurado);
    EXPECT_FALSE(c.pgc1->isTabVisible(aba));
    // Without a selected row every button says so.
    c.lvDependentes->clearSelection();
    c.btnExcluirDependente->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Dependente na qual Sairá do Plano!"));
    c.btnLimparModificacao->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Dependente na qual não irá ser Modificado!"));
    c.btnAlterarDependente->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Dependente na qual Deseja Alterar!"));

    seleciona(c.lvDependentes, QStringLiteral("ANA DA SILVA"));
    c.btnExcluirDependente->click();
    // The counter-case: this dependant was not given the flag, so excluding her leaves the tab
    // hidden.
    EXPECT_FALSE(c.pgc1->isTabVisible(aba));
    seleciona(c.lvDependentes, QStringLiteral("JOAO DA SILVA"));
    c.btnExcluirDependente->click();
    EXPECT_TRUE(c.pgc1->isTabVisible(aba));
    EXPECT_TRUE(c.flags.flAssegurado);
    // The insured tab lists the contract's insured persons, the excluded dependant among them.
    QStringList segurados;
    for (int i = 0; i < c.Alteracao->LvAssegurado->topLevelItemCount(); ++i)
        segurados << c.Alteracao->LvAssegurado->topLevelItem(i)->text(1);
    EXPECT_TRUE(segurados.contains(QStringLiteral("JOAO DA SILVA"))) << segurados.join(QLatin1Char(',')).toStdString();
    // The excluded row is still the selected one, so this undoes that exclusion. The form's flag
    // has to fall together with the tab.
    c.btnLimparModificacao->click();
    EXPECT_FALSE(c.pgc1->isTabVisible(aba));
    EXPECT_FALSE(c.flags.flAssegurado);
}

// Saving a stored request replaces its dependant rows: the old ones go and the listed ones are
// inserted under new keys.
TEST_F(TelaDependentes, SolicitacaoGravadaReescritaComNovasChaves)
{
    const int id = alteracao(QStringLiteral(
        "insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependenteDe, dtAdesao)"
        " select idAlteracaoContratual, true, 'CARLOS NOVO', current_date from cpdAlteracaoContratual where idSolicitacao = %1;"
        "insert into cpdAlteraDependente (idAlteracaoContratual, flCorrigeNomeDependente, nmDependenteDe, cdRGDe, nmDependentePara, cdRGPara)"
        " select idAlteracaoContratual, true, 'ANA DA SILVA', '2002', 'ANA MARIA', '2002' from cpdAlteracaoContratual where idSolicitacao = %1;"
        "insert into cpdAlteraDependente (idAlteracaoContratual, flExcluiDependente, nmDependenteDe)"
        " select idAlteracaoContratual, true, 'JOAO DA SILVA' from cpdAlteracaoContratual where idSolicitacao = %1;"));
    // The keys are compared only for being different, so the order in which they are joined does
    // not matter here.
    const QString antes = ownerValue(QStringLiteral("select string_agg(idAlteraDependente::text, ',') from cpdAlteraDependente")).toString();
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abreGravada(c, id);
    EXPECT_EQ(c.btnLimparModificacao->text(), QStringLiteral("Remover Modificação"));
    // The three stored flags come back as the states 1, 2 and 3, and the corrected row is listed
    // under its "Para" name.
    EXPECT_EQ(nomes(c.lvDependentes), (QStringList{QStringLiteral("CARLOS NOVO/1"), QStringLiteral("ANA MARIA/2"), QStringLiteral("JOAO DA SILVA/3")}));
    seleciona(c.lvDependentes, QStringLiteral("JOAO DA SILVA"));
    // For a stored request the button drops the row from the list, where a contract row of a new
    // request would get its old values back.
    c.btnLimparModificacao->click();
    EXPECT_EQ(c.lvDependentes->topLevelItemCount(), 2);
    // Removed from the list only: still stored until the save.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdAlteraDependente")), 3);

    grava(c, id);
    const QString primeira = ownerValue(QStringLiteral("select string_agg(idAlteraDependente::text, ',') from cpdAlteraDependente")).toString();
    EXPECT_EQ(linhas(id), QStringLiteral("I|CARLOS NOVO|null|null|null|null|null|null|f;C|ANA DA SILVA|null|null|2002|ANA MARIA|2002|null|f"));
    grava(c, id);
    const QString segunda = ownerValue(QStringLiteral("select string_agg(idAlteraDependente::text, ',') from cpdAlteraDependente")).toString();
    // The second save had the same contents as the first and still produced other keys. The count
    // of 2 shows that the earlier rows were removed and did not pile up.
    EXPECT_NE(primeira, antes);
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdAlteraDependente")), 2);
}

// An additional dependant is refused while a birth date is missing. Both the contract's person 703
// and the stored inclusion have none.
TEST_F(TelaDependentes, GravadaNoPlano1469RecusaAdicionalComDependenteSemNascimento)
{
    sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = null where idPessoa = 703"));
    const int id = alteracao(QStringLiteral(
        "insert into cpdAlteraDependente (idAlteracaoContratual, flIncluiDependente, nmDependenteDe)"
        " select idAlteracaoContratual, true, 'CARLOS NOVO' from cpdAlteracaoContratual where idSolicitacao = %1;"));
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abreGravada(c, id);
    respondeDialogo([](TfrmIncluirDependenteCPD &d) {
        d.edtNomeDependente->setText(QStringLiteral("AVO ADICIONAL"));
        d.edtNascDepende->setText(QStringLiteral("01/01/1950"));
        // click() and not setChecked(), so that whatever is connected to the box's clicked signal
        // runs as it would for a user. The new dependant's own birth date is typed first.
        d.chkAdicional->click();
    });
    c.btnIncluirDependente->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você terá que informar as datas de nascimento de todos os dependentes para poder "
                                          "adicionar um dependente adicional"));
    // The one row is the stored inclusion; the refused dependant was not added although OK was
    // pressed.
    EXPECT_EQ(c.lvDependentes->topLevelItemCount(), 1);
}

// A beneficiary may answer to an insured person who has no key yet. Such a row stores -1, and on
// reload the name is taken from the change record.
TEST_F(TelaDependentes, BeneficiarioDoNovoSeguradoGravaMenosUmERecarregaComONome)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.flags.flAlteracaoTitular = true;
    abreNova(c);
    EXPECT_EQ(nomes(c.lvDependenteCobertura), (QStringList{QStringLiteral("ANA DA SILVA/0")}));
    EXPECT_EQ(c.lvDependenteCobertura->topLevelItem(0)->text(8), QStringLiteral("50,00"));
    EXPECT_EQ(c.lvDependenteCobertura->topLevelItem(0)->text(15), QStringLiteral("MARIA DA SILVA"));
    // The new holder is chosen and named before the dialog opens, because the dialog's list of
    // responsible persons has to offer that name.
    c.grpTipo->button(2)->click();   // "Novo Titular Externo"
    c.edtNome->setText(QStringLiteral("NOVO SEGURADO"));
    respondeDialogo([](TfrmIncluirDependenteCPD &d) {
        d.edtNomeDependente->setText(QStringLiteral("FILHA BENEFICIARIA"));
        d.edtNascDepende->setText(QStringLiteral("05/05/2010"));
        d.edtCPFDepende->setText(QStringLiteral("52998224725"));
        // findText gives -1 for a text that is not in the list, and setting that index would leave
        // the box without a choice.
        d.cmbCobertura->setCurrentIndex(d.cmbCobertura->findText(QStringLiteral("MORTE")));
        d.edtPorcentagem->setText(QStringLiteral("50"));
        d.cbbBeneficiarioResponsavel->setCurrentIndex(d.cbbBeneficiarioResponsavel->findText(QStringLiteral("NOVO SEGURADO")));
    });
    c.btnIncluirDependenteCobertura->click();
    // On a refusal the dialog's message explains the missing row, so it is printed with the
    // failure.
    ASSERT_EQ(c.lvDependenteCobertura->topLevelItemCount(), 2) << msgs.last().toStdString();
    // ANA's percentage corrected to 25.
    seleciona(c.lvDependenteCobertura, QStringLiteral("ANA DA SILVA"));
    respondeDialogo([](TfrmIncluirDependenteCPD &d) {
        d.edtNascDepende->setText(QStringLiteral("01/01/2001"));
        d.edtPorcentagem->setText(QStringLiteral("25"));
    });
    c.btnAlterarDependenteCobertura->click();
    EXPECT_EQ(c.lvDependenteCobertura->topLevelItem(0)->text(8), QStringLiteral("25,00"));

    const int id = alteracao();
    // grava does not write the change record, so the new insured person's name is put there by
    // hand. It is the name the form shows for -1 when it is opened again.
    sql(QStringLiteral("update cpdAlteracaoContratual set nmPessoaSegurado = 'NOVO SEGURADO' where idSolicitacao = %1").arg(id));
    grava(c, id);
    // The correction holds 50 under "De" and 25 under "Para", with 701 responsible on both sides.
    // The inclusion keeps its values under "De", with -1 as responsible, and has nulls under
    // "Para".
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(concat_ws('|', nmDependenteDe, nmCoberturaDe, vlPorcentagemDe::text,"
                                        " coalesce(vlPorcentagemPara::text, 'null'), idResponsavelBeneficiarioDe,"
                                        " coalesce(idResponsavelBeneficiarioPara::text, 'null')), ';' order by idAlteraDependente)"
                                        " from cpdAlteraDependente"))
                  .toString(),
              QStringLiteral("ANA DA SILVA|MORTE|50.0000|25.0000|701|701;FILHA BENEFICIARIA|MORTE|50.0000|null|-1|null"));

    // A second form reads the stored rows, so nothing the first one still holds can make the
    // checks pass.
    TfrmCadSolicitacaoCPD v;
    abreGravada(v, id);
    ASSERT_EQ(v.lvDependenteCobertura->topLevelItemCount(), 2);
    EXPECT_EQ(v.lvDependenteCobertura->topLevelItem(1)->text(1), QStringLiteral("FILHA BENEFICIARIA"));
    EXPECT_EQ(v.lvDependenteCobertura->topLevelItem(1)->text(15), QStringLiteral("NOVO SEGURADO"));
    // A corrected beneficiary is listed with its "Para" percentage.
    EXPECT_EQ(v.lvDependenteCobertura->topLevelItem(0)->text(8), QStringLiteral("25,00"));
    // Rows with a coverage belong to the beneficiaries' list and must not show up among the
    // dependants too.
    EXPECT_EQ(v.lvDependentes->topLevelItemCount(), 0);
}
