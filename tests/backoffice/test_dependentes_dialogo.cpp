// The dependant dialog through its widgets: each check's message and focus, the additional-dependant age
// limit, the SMS phone, the coverage mode's demands and percentage rule, the lists it loads, and what the
// caller reads after OK.
#include "tests/backoffice/FixtureDependentes.h"
#include "backoffice/telas/frmEscolherPessoasContrato.h"
#include "backoffice/telas/frmIncluirDependenteCPD.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using testsupport::MessageRecorder;
using namespace backoffice;

namespace {

// Uses the same day/month/year form as the dates typed into the dialog, so a computed date can be
// typed into a field or compared with its text. An invalid date gives an empty string.
QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Returns the entry texts in display order, so a comparison with an expected list also checks the
// order and the placeholder at index 0.
QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

// Each test opens the dialog through abre, works its widgets and then judges it by result(), the
// last message recorded or Valores(). The persons and lists they expect belong to contract 501.
class DialogoDependente : public testsupport::FixtureDependentes {
protected:
    // Opens the dialog without blocking and hands it to the caller, who owns it. The contract and
    // the two mode flags are set first, then antes adds or overrides presets, and show() comes
    // last so the dialog appears with them in place. Assigning a second result to the same
    // variable destroys the earlier dialog.
    std::unique_ptr<TfrmIncluirDependenteCPD> abre(bool cobertura, bool pessoaFisica = true,
                                                   const std::function<void(TfrmIncluirDependenteCPD &)> &antes = {})
    {
        auto d = std::make_unique<TfrmIncluirDependenteCPD>();
        d->idContrato = 501;
        d->cdContrato = QStringLiteral("1001");
        d->flCobertura = cobertura;
        d->flPessoaFisica = pessoaFisica;
        // The default argument is an empty function, and calling one would throw.
        if (antes)
            antes(*d);
        d->show();
        return d;
    }
    // Selects by exact, case-sensitive text. A text not in the list gives -1, which clears the
    // selection instead of failing here, so a wrong name shows up later as a refused OK or a wrong
    // value.
    static int escolhe(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        c->setCurrentIndex(i);
        return i;
    }
    // Takes today from the server's date rather than the local clock, so the ages and the default
    // adhesion date are compared on that same day.
    QDate hoje() const { return Local->DataServidor().date(); }
};

// Runs each case on two dialogs filled alike: the first must be accepted, the second is spoiled in
// one place by muda and must be refused. The refusal can then only come from that one change.
TEST_F(DialogoDependente, CadaChecagemComMensagemEFoco)
{
    struct Caso {
        const char *nome;
        bool cobertura;
        // Applied just before OK to a dialog that would otherwise be accepted, so it should spoil
        // one rule only.
        std::function<void(TfrmIncluirDependenteCPD &)> muda;
        const char *mensagem;
        const char *foco;      // empty: the focus stays where it was
        // True when the message must be of kind Error; false when it must be of some other kind.
        bool erro;
    };
    // Dependants mode starts valid with a name only; coverage mode with every demanded field.
    const std::vector<Caso> casos{
        {"name", false, [](auto &d) { d.edtNomeDependente->setText(QStringLiteral("   ")); }, "Informe o Nome do Dependente", "edtNomeDependente", false},
        {"birth date", false, [](auto &d) { d.edtNascDepende->setText(QStringLiteral("31/02/2000")); }, "A data de Nascimento Informada é Inválida", "edtNascDepende", false},
        {"cpf typed", false, [](auto &d) { d.edtCPFDepende->setText(QStringLiteral("12345678900")); }, "O CPF informado é inválido!", "edtCPFDepende", false},
        {"coverage birth date", true, [](auto &d) { d.edtNascDepende->clear(); }, "A data de Nascimento Informada é Inválida", "edtNascDepende", false},
        {"coverage cpf", true, [](auto &d) { d.edtCPFDepende->clear(); }, "O CPF informado é inválido!", "edtCPFDepende", false},
        {"coverage", true, [](auto &d) { d.cmbCobertura->setCurrentIndex(0); }, "Informe a Cobertura", "cmbCobertura", false},
        {"percentage", true, [](auto &d) { d.edtPorcentagem->setText(QStringLiteral("0")); }, "Informe a Porcentagem da Cobertura", "edtPorcentagem", false},
        {"responsible", true, [](auto &d) { d.cbbBeneficiarioResponsavel->setCurrentIndex(0); }, "O Responsável pelo Beneficiário é Obrigatório!", "cbbBeneficiarioResponsavel", true},
        {"death date", false, [](auto &d) { d.edtFalecimento->setText(QStringLiteral("99/99/2000")); }, "A data de Falecimento Informada é Inválida", "edtFalecimento", false},
        {"adhesion date", false, [](auto &d) { d.edtAdesao->setText(QStringLiteral("01/13/2020")); }, "A data de Adesão Informada é Inválida", "edtAdesao", false},
        {"additional, dates missing", false, [](auto &d) { d.qtDependentesSemData = 1; d.chkAdicional->setChecked(true); },
         "Você terá que informar as datas de nascimento de todos os dependentes para poder adicionar um dependente adicional", "edtNomeDependente", true},
        {"sms of 10 digits", false, [](auto &d) { d.edtCdTelefoneSMS->setText(QStringLiteral("8599999000")); },
         "Se você digitar o Telefone SMS ele deverá ter o DDD e o nono dígito.", "edtCdTelefoneSMS", true},
        {"additional without own birth date", false, [](auto &d) { d.chkAdicional->setChecked(true); },
         "ATENÇÃO! A data de nascimento é obrigatória para ADICIONAL!", "edtNascDepende", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder msgs;
        // The additional-dependant cases need a plan whose limits are enforced. With 1469 a ticked
        // box and no birth date is refused, while plan 901 in the next test accepts the same
        // input.
        auto d = abre(c.cobertura, true, [](TfrmIncluirDependenteCPD &x) { x.idServicoUnico = 1469; });
        d->edtNomeDependente->setText(QStringLiteral("CARLOS NOVO"));
        if (c.cobertura) {
            d->edtNascDepende->setText(QStringLiteral("10/10/1990"));
            // The check digits must be right or the baseline fails. For 529982247 the first
            // weighted sum is 295, remainder 9 by 11, digit 11 - 9 = 2; the second is 347,
            // remainder 6, digit 5, giving the final 25.
            d->edtCPFDepende->setText(QStringLiteral("52998224725"));
            escolhe(d->cmbCobertura, QStringLiteral("MORTE"));
            // Typed after the coverage is chosen, because choosing MORTE enables this field and
            // sets it to 0; the other order would lose the 40.
            d->edtPorcentagem->setText(QStringLiteral("40"));
            escolhe(d->cbbBeneficiarioResponsavel, QStringLiteral("MARIA DA SILVA"));
        }
        d->btnOK->click();
        // A fatal check: if the baseline is refused the whole test stops, since the refusals below
        // would prove nothing.
        ASSERT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();   // the valid start passes
        // A new dialog is needed because the accepted one is already closed and its result() would
        // stay Accepted, hiding whether the spoiled input was refused.
        d = abre(c.cobertura, true, [](TfrmIncluirDependenteCPD &x) { x.idServicoUnico = 1469; });
        d->edtNomeDependente->setText(QStringLiteral("CARLOS NOVO"));
        if (c.cobertura) {
            d->edtNascDepende->setText(QStringLiteral("10/10/1990"));
            d->edtCPFDepende->setText(QStringLiteral("52998224725"));
            escolhe(d->cmbCobertura, QStringLiteral("MORTE"));
            d->edtPorcentagem->setText(QStringLiteral("40"));
            escolhe(d->cbbBeneficiarioResponsavel, QStringLiteral("MARIA DA SILVA"));
        }
        // Drops what the baseline recorded, so the message checked below cannot come from the
        // first dialog.
        msgs.clear();
        c.muda(*d);
        d->btnOK->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem));
        // Guards the next line, as last() on an empty list is undefined.
        ASSERT_FALSE(msgs.messages.isEmpty());
        EXPECT_EQ(msgs.messages.last().kind == MessageSink::Kind::Error, c.erro);
        EXPECT_NE(d->result(), int(QDialog::Accepted));
        EXPECT_TRUE(d->isVisible());
        // focusWidget() gives the child that last received focus inside the dialog, even if the
        // window is not active, but it can be null, so this is checked before its name is read.
        ASSERT_TRUE(d->focusWidget());
        EXPECT_EQ(d->focusWidget()->objectName(), QString::fromUtf8(c.foco));
    }
}

// The refusal needs both conditions: 75 years with two others above the limit passes, 76 with two
// is refused, and 76 with only one passes.
TEST_F(DialogoDependente, AdicionalDeSetentaECincoPassaDeSetentaESeisNao)
{
    MessageRecorder msgs;
    struct Caso {
        int anos;
        // How many dependants above the age limit the contract already has, as the caller would
        // tell the dialog.
        int acima;
        bool aceito;
    };
    for (const Caso &c : {Caso{75, 2, true}, Caso{76, 2, false}, Caso{76, 1, true}}) {
        SCOPED_TRACE(c.anos);
        auto d = abre(false, true, [&c](TfrmIncluirDependenteCPD &x) {
            x.idServicoUnico = 1469;
            x.qtdDependestesAcimaIdade = c.acima;
        });
        d->edtNomeDependente->setText(QStringLiteral("AVO ADICIONAL"));
        // Born exactly that many years before the server's today, so the birthday counts as
        // reached and the age is the full number. From 29 February a non-leap year gives 28
        // February, which leaves the age the same.
        d->edtNascDepende->setText(data(hoje().addYears(-c.anos)));
        d->chkAdicional->click();
        msgs.clear();
        d->btnOK->click();
        EXPECT_EQ(d->result() == QDialog::Accepted, c.aceito) << msgs.last().toStdString();
        // Checked for refused cases too: the age must be worked out even when OK does not go
        // through.
        EXPECT_EQ(d->nnIdade, c.anos);
        if (!c.aceito) {
            EXPECT_EQ(msgs.last(), QStringLiteral("O Contrato já possui 2 ou mais dependentes acima de 75 Anos!\r"
                                                  "Não será permitido adicionar dependente adicional acima de 75!"));
        }
    }
    // Plans outside the configured sets take any additional dependant.
    auto d = abre(false, true, [](TfrmIncluirDependenteCPD &x) {
        // Five dependants above the limit, three without dates and no birth date typed: plan 1469
        // refuses on such grounds, and here none of them may block OK.
        x.idServicoUnico = 901;
        x.qtdDependestesAcimaIdade = 5;
        x.qtDependentesSemData = 3;
    });
    d->edtNomeDependente->setText(QStringLiteral("AVO ADICIONAL"));
    d->chkAdicional->click();
    d->btnOK->click();
    EXPECT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();
}

// Valores() must return trimmed texts, and fields left alone must come back as empty strings, an
// invalid date or 0, not as placeholder text.
TEST_F(DialogoDependente, SmsIntocadoPassaEValoresLidos)
{
    MessageRecorder msgs;
    auto d = abre(false);
    d->edtNomeDependente->setText(QStringLiteral("  CARLOS NOVO "));
    d->edtRGDepende->setText(QStringLiteral(" 123 "));
    d->edtCdTelefones->setText(QStringLiteral(" (85) 3333-4444 "));
    escolhe(d->cmbParentesco, QStringLiteral("FILHO"));
    d->btnOK->click();
    ASSERT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();
    const ValoresDependente v = d->Valores();
    EXPECT_EQ(v.nome, QStringLiteral("CARLOS NOVO"));
    EXPECT_EQ(v.rg, QStringLiteral("123"));
    EXPECT_EQ(v.telefones, QStringLiteral("(85) 3333-4444"));
    EXPECT_TRUE(v.sms.isEmpty());
    EXPECT_TRUE(v.cpf.isEmpty());
    EXPECT_FALSE(v.nascimento.isValid());
    EXPECT_EQ(v.idParentesco, 801);
    EXPECT_EQ(v.dsParentesco, QStringLiteral("FILHO"));
    EXPECT_EQ(v.idDependenteSuperior, 0);

    d = abre(false);
    d->edtNomeDependente->setText(QStringLiteral("CARLOS NOVO"));
    // Eleven digits: the area code 85 and a nine-digit number starting with 9. The ten-digit
    // 8599999000 is refused in the cases above.
    d->edtCdTelefoneSMS->setText(QStringLiteral("85999990000"));
    d->btnOK->click();
    ASSERT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();
    EXPECT_EQ(d->Valores().sms, QStringLiteral("85999990000"));
}

// The percentage field follows the coverage: locked with none chosen, locked at 100 for FUNERAL,
// open and back to 0 for MORTE.
TEST_F(DialogoDependente, CoberturaDeUmBeneficiarioForcaCemETrava)
{
    MessageRecorder msgs;
    auto d = abre(true);
    EXPECT_TRUE(d->gbCobertura->isVisible());
    EXPECT_TRUE(d->Label4->isVisible());
    EXPECT_FALSE(d->chkAdicional->isVisible());
    EXPECT_EQ(itens(d->cmbCobertura), (QStringList{QStringLiteral("-- Não Definida --"), QStringLiteral("FUNERAL"), QStringLiteral("MORTE")}));
    EXPECT_FALSE(d->edtPorcentagem->isEnabled());
    escolhe(d->cmbCobertura, QStringLiteral("FUNERAL"));
    EXPECT_FALSE(d->edtPorcentagem->isEnabled());
    EXPECT_EQ(d->edtPorcentagem->Valor(), 100);
    escolhe(d->cmbCobertura, QStringLiteral("MORTE"));
    EXPECT_TRUE(d->edtPorcentagem->isEnabled());
    EXPECT_EQ(d->edtPorcentagem->Valor(), 0);

    // A correction preselects the coverage and shows its percentage; the value read back is exact.
    d = abre(true, true, [](TfrmIncluirDependenteCPD &x) {
        // Presets 33.5 with a point: the field shows it as 33,50, yet Valores() must return the
        // original 33.5, so the display format does not leak into the value.
        x.idCobertura = 61;
        x.vlCobertura = QStringLiteral("33.5");
        x.idSegurado = 701;
    });
    EXPECT_EQ(d->cmbCobertura->currentText(), QStringLiteral("MORTE"));
    EXPECT_EQ(d->edtPorcentagem->text(), QStringLiteral("33,50"));
    EXPECT_EQ(d->cbbBeneficiarioResponsavel->currentText(), QStringLiteral("MARIA DA SILVA"));
    d->edtNomeDependente->setText(QStringLiteral("ANA DA SILVA"));
    d->edtNascDepende->setText(QStringLiteral("01/01/2001"));
    d->edtCPFDepende->setText(QStringLiteral("11144477735"));
    d->btnOK->click();
    ASSERT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();
    EXPECT_EQ(d->Valores().porcentagem, QStringLiteral("33.5"));
    EXPECT_EQ(d->Valores().idResponsavel, 701);

    // The left button clears everything back to the first entries.
    d->btnLimparDados->trigger();
    EXPECT_TRUE(d->edtNomeDependente->text().isEmpty());
    EXPECT_EQ(d->cmbCobertura->currentIndex(), 0);
    // Going back to the first coverage entry must also lock the percentage again, though MORTE had
    // opened it.
    EXPECT_FALSE(d->edtPorcentagem->isEnabled());
    EXPECT_EQ(d->cbbBeneficiarioResponsavel->currentIndex(), 0);
    // The adhesion date returns to today instead of being emptied.
    EXPECT_EQ(d->edtAdesao->text(), data(hoje()));
}

TEST_F(DialogoDependente, ResponsaveisEPessoaExterna)
{
    MessageRecorder msgs;
    // The contract's insured persons, then the new insured person not registered yet (key -1).
    auto d = abre(true, true, [](TfrmIncluirDependenteCPD &x) {
        x.nmPessoaExterna = QStringLiteral("NOVO SEGURADO");
        x.idSegurado = -1;
    });
    EXPECT_EQ(itens(d->cbbBeneficiarioResponsavel),
              (QStringList{QStringLiteral("--ESCOLHA UM RESPONSÁVEL"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("NOVO SEGURADO")}));
    EXPECT_EQ(d->cbbBeneficiarioResponsavel->currentText(), QStringLiteral("NOVO SEGURADO"));
    // A chosen insured person only: the listed ids among the contract's living persons.
    d = abre(true, true, [](TfrmIncluirDependenteCPD &x) { x.idPessoasResponsavelBeneficiario = QStringLiteral("703,704"); });
    // Of the listed ids, 704 is the deceased person and drops out, leaving 703, ANA DA SILVA.
    // MARIA DA SILVA, 701, is missing because her id was not listed.
    EXPECT_EQ(itens(d->cbbBeneficiarioResponsavel), (QStringList{QStringLiteral("--ESCOLHA UM RESPONSÁVEL"), QStringLiteral("ANA DA SILVA")}));
}

TEST_F(DialogoDependente, SuperioresNoContratoDeEmpresaEParentescosAtivos)
{
    MessageRecorder msgs;
    auto d = abre(false, false, [](TfrmIncluirDependenteCPD &x) { x.idDependenteSuperior = 703; x.idParentesco = 803; });
    EXPECT_TRUE(d->cbbDependenteSuperior->isVisible());
    EXPECT_EQ(itens(d->cbbDependenteSuperior), (QStringList{QStringLiteral("-- SEM DEPENDENTE SUPERIOR --"), QStringLiteral("ANA DA SILVA")}));
    EXPECT_EQ(d->cbbDependenteSuperior->currentText(), QStringLiteral("ANA DA SILVA"));
    // A deactivated kinship is not offered; preselecting it leaves nothing chosen.
    EXPECT_EQ(itens(d->cmbParentesco), (QStringList{QStringLiteral("-- Não Definido --"), QStringLiteral("DIRETOR"), QStringLiteral("FILHO")}));
    // Index -1 means no entry at all, not the placeholder at 0. Valores() still has to turn it
    // into kinship 0, as checked below.
    EXPECT_EQ(d->cmbParentesco->currentIndex(), -1);
    d->edtNomeDependente->setText(QStringLiteral("SUBORDINADO"));
    d->btnOK->click();
    ASSERT_EQ(d->result(), int(QDialog::Accepted)) << msgs.last().toStdString();
    EXPECT_EQ(d->Valores().idDependenteSuperior, 703);
    EXPECT_EQ(d->Valores().nmDependenteSuperior, QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(d->Valores().idParentesco, 0);

    // A natural person's contract hides the superior and the caller gets none.
    d = abre(false, true, [](TfrmIncluirDependenteCPD &x) { x.idDependenteSuperior = 703; });
    // The preset superior 703 is ignored here: the field is hidden, and Valores() must give 0
    // rather than the preset.
    EXPECT_FALSE(d->cbbDependenteSuperior->isVisible());
    EXPECT_FALSE(d->lblDependeteSuperior->isVisible());
    EXPECT_EQ(d->Valores().idDependenteSuperior, 0);
}

TEST_F(DialogoDependente, PessoaDoContratoFalecidaRecusadaComoBeneficiaria)
{
    MessageRecorder msgs;
    auto d = abre(true);
    ASSERT_TRUE(d->btnEscolherPessoa->isVisible());
    int idEscolhido = 704;
    // Stands in for showing a modal dialog: it picks a row, presses OK and returns the result, so
    // the test never blocks. It captures idEscolhido by reference, so changing that variable
    // changes the next pick without installing it again.
    DefineExibidorModal([&idEscolhido](QDialog *x) {
        // An unchecked cast: only the person picker may be opened through this function during the
        // test.
        auto *p = static_cast<TfrmEscolherPessoasContrato *>(x);
        p->show();
        // Rows are matched by the person id kept in column 0, not by name. If the id is not
        // listed, the current row stays as it was.
        for (int i = 0; i < p->LSV->topLevelItemCount(); ++i)
            if (p->LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == idEscolhido)
                p->LSV->setCurrentItem(p->LSV->topLevelItem(i));
        p->btnOk->click();
        return p->result();
    });
    d->btnEscolherPessoa->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Pessoa escolhida é falecida. Não é Possível Defini-la como Beneficária."));
    // A refused pick must leave the dialog's fields untouched.
    EXPECT_TRUE(d->edtNomeDependente->text().isEmpty());

    // The same button now picks a living person, whose name, CPF, birth date, RG and kinship must
    // all be copied into the dialog.
    idEscolhido = 703;
    d->btnEscolherPessoa->trigger();
    EXPECT_EQ(d->edtNomeDependente->text(), QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(d->Valores().cpf, QStringLiteral("11144477735"));
    EXPECT_EQ(d->edtNascDepende->text(), QStringLiteral("01/01/2001"));
    EXPECT_EQ(d->edtRGDepende->text(), QStringLiteral("2002"));
    EXPECT_EQ(d->cmbParentesco->currentText(), QStringLiteral("DIRETOR"));
    // Not offered in dependants mode.
    EXPECT_FALSE(abre(false)->btnEscolherPessoa->isVisible());
}
