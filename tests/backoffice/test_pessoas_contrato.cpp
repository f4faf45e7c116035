// The contract person picker through its widgets: who is listed (a deceased holder not, a deceased
// dependant with its death date, a person in two roles twice, a linked cemetery contract's holder), what
// the chosen row carries, OK without a row, Enter on a row and cancel.
#include "tests/backoffice/FixtureAlteracao.h"
#include "backoffice/telas/frmEscolherPessoasContrato.h"
#include "core/ui/ExibicaoModal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

// Drives the real picker dialog and checks both what it lists and what it hands back.
// DefineExibidorModal installs a function that stands in for the modal run: it shows the form,
// reads the list, clicks or sends a key, and returns the dialog's result. EscolhePessoaContrato
// then answers with the chosen row as a map, or an empty map on cancel. The function must be
// installed before that call, and a later one replaces it.
class PessoasDoContrato : public testsupport::FixtureAlteracao {
protected:
    void SetUp() override
    {
        FixtureAlteracao::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this test the
        // statements below would run on a half-built database.
        if (HasFatalFailure())
            return;
        // Gives the three persons distinct traits: 701 is the holder with full data, 702 a
        // dependant with a kinship and 703 a dependant who has died.
        sql(QStringLiteral(R"(
insert into tbgParentesco (idParentesco, dsParentesco) overriding system value values (41, 'FILHO(A)') on conflict do nothing;
insert into tbgEstadoCivil (idEstadoCivil, dsEstadoCivil) overriding system value values (41, 'CASADO(A)') on conflict do nothing;
update cntDependente set idParentesco = 41 where idPessoa = 702;
update tbgPessoaFisica set idEstadoCivil = 41, cdRG = '123456' where idPessoa = 701;
update tbgPessoa set cdTelefones = '(11) 3333-4444', cdFoneSMS = '11988887777' where idPessoa = 701;
update tbgPessoaFisica set dtFalecimento = '2024-02-03' where idPessoa = 703;
)"));
    }
    void TearDown() override
    {
        // Cleared first, because the installed function captures locals of the test body that no
        // longer exist by now.
        DefineExibidorModal({});
        FixtureAlteracao::TearDown();
    }
    // The rows listed: name, birth, CPF, RG, death.
    static QStringList linhas(const QTreeWidget *l)
    {
        // A living person's death column holds one space, which is why expected rows end in a bar
        // and a space; a missing RG is simply empty.
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            QStringList c;
            for (int k = 0; k < 5; ++k)
                c << l->topLevelItem(i)->text(k);
            out << c.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(PessoasDoContrato, ListaOsVivosEOsDependentesFalecidosEDevolveALinhaEscolhida)
{
    MessageRecorder msgs;
    QStringList vistos;
    bool rotulosCemiterio = true;
    DefineExibidorModal([&](QDialog *d) {
        auto *f = static_cast<TfrmEscolherPessoasContrato *>(d);
        // The form must be shown before visibility is read: Qt reports children of a hidden window
        // as not visible, which would make the label check pass for nothing.
        f->show();
        vistos = linhas(f->LSV);
        rotulosCemiterio = f->LblContrato->isVisible();
        EXPECT_EQ(f->lblTavoro->text(), QStringLiteral("1001"));
        // The form must survive this click, because the same run goes on to select a row and press
        // OK again.
        f->btnOk->click();   // nothing selected
        EXPECT_EQ(msgs.last(), QStringLiteral("Você deve selecionar uma pessoa antes de clicar em OK."));
        EXPECT_TRUE(f->isVisible());
        // Rows are sorted by name, so index 2 is MARIA DA SILVA, person 701.
        f->LSV->setCurrentItem(f->LSV->topLevelItem(2));
        f->btnOk->click();
        return f->result();
    });
    const QVariantMap r = EscolhePessoaContrato(nullptr, QStringLiteral("1001"));
    EXPECT_FALSE(rotulosCemiterio);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("ANA DA SILVA|01/01/2001|111.444.777-35||03/02/2024"),
                                   QStringLiteral("JOAO DA SILVA|01/01/2000|123.456.789-00|| "),
                                   QStringLiteral("MARIA DA SILVA|01/01/1970|529.982.247-25|123456| ")}));
    EXPECT_EQ(r.value(QStringLiteral("idPessoa")).toInt(), 701);
    EXPECT_EQ(r.value(QStringLiteral("dsEstadoCivil")).toString(), QStringLiteral("CASADO(A)"));
    EXPECT_EQ(r.value(QStringLiteral("nmReligiao")).toString(), QString());
    EXPECT_EQ(r.value(QStringLiteral("cdFoneSMS")).toString(), QStringLiteral("11988887777"));
    // The holder has no kinship, which comes back as 0 and an empty description.
    EXPECT_EQ(r.value(QStringLiteral("idParentesco")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("dsParentesco")).toString(), QString());
    // She was born on 1 January, so this year's birthday has come on any day the test runs and
    // subtracting the years gives the exact age.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(r.value(QStringLiteral("Idade")).toInt(), hoje.year() - 1970);

    // The holder dies: no longer listed. Enter on the kinship dependant answers it at once.
    sql(QStringLiteral("update tbgPessoaFisica set dtFalecimento = '2024-05-05' where idPessoa = 701"));
    DefineExibidorModal([&](QDialog *d) {
        auto *f = static_cast<TfrmEscolherPessoasContrato *>(d);
        f->show();
        vistos = linhas(f->LSV);
        f->LSV->setFocus();
        // With the holder gone, two rows remain and index 1 is JOAO DA SILVA, person 702.
        f->LSV->setCurrentItem(f->LSV->topLevelItem(1));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the result is already set on the next
        // line without an event loop.
        QApplication::sendEvent(f->LSV, &enter);
        return f->result();
    });
    const QVariantMap j = EscolhePessoaContrato(nullptr, QStringLiteral("1001"));
    EXPECT_EQ(vistos.size(), 2);
    EXPECT_EQ(j.value(QStringLiteral("idPessoa")).toInt(), 702);
    EXPECT_EQ(j.value(QStringLiteral("dsParentesco")).toString(), QStringLiteral("FILHO(A)"));
    EXPECT_EQ(j.value(QStringLiteral("idParentesco")).toInt(), 41);

    // Cancel answers nothing.
    DefineExibidorModal([&](QDialog *d) {
        auto *f = static_cast<TfrmEscolherPessoasContrato *>(d);
        f->show();
        // A row is selected on purpose: the empty answer then shows that cancel ignores the
        // selection.
        f->LSV->setCurrentItem(f->LSV->topLevelItem(0));
        f->btnCancelar->click();
        return f->result();
    });
    EXPECT_TRUE(EscolhePessoaContrato(nullptr, QStringLiteral("1001")).isEmpty());
}

TEST_F(PessoasDoContrato, PessoaEmDoisPapeisEContratoDeCemiterio)
{
    // Person 701 becomes a dependant of the contract she holds, and 704 holds cemetery contract
    // 8001, which points to plan contract 501 through idContratoPlano.
    sql(QStringLiteral(R"(
insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 701, 3);
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (704, 'BRUNO COSTA', '39053344705', true);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (704, '39053344705', '1980-06-07');
insert into cmtContrato (cdContrato, idContratoPlano, idPessoa, idLogradouro, nnEndereco) values (8001, 501, 704, null, '77');
)"));
    QStringList vistos;
    QString tavoro, cemiterio;
    DefineExibidorModal([&](QDialog *d) {
        auto *f = static_cast<TfrmEscolherPessoasContrato *>(d);
        f->show();
        vistos = linhas(f->LSV);
        tavoro = f->lblTavoro->text();
        // The text is taken only when the label is visible, so a hidden label would fail the
        // comparison below.
        cemiterio = f->LblContrato->isVisible() ? f->LblContrato->text() : QString();
        f->LSV->setCurrentItem(f->LSV->topLevelItem(1));
        f->btnOk->click();
        return f->result();
    });
    // The plan number is passed as 0, so 1001 on the form can only have been found through the
    // cemetery contract.
    const QVariantMap r = EscolhePessoaContrato(nullptr, QStringLiteral("0"), QStringLiteral("8001"));
    EXPECT_EQ(tavoro, QStringLiteral("1001"));
    EXPECT_EQ(cemiterio, QStringLiteral("8001"));
    // The three earlier persons, MARIA's second role and BRUNO make five rows. A fatal check,
    // since a row is read by index next.
    ASSERT_EQ(vistos.size(), 5);
    EXPECT_TRUE(vistos[1].startsWith(QStringLiteral("BRUNO COSTA|07/06/1980|390.533.447-05")));
    EXPECT_EQ(vistos.filter(QStringLiteral("MARIA DA SILVA")).size(), 2);
    EXPECT_EQ(r.value(QStringLiteral("idPessoa")).toInt(), 704);
    // The house number was written only on the cemetery contract, so the chosen row takes its
    // address from there.
    EXPECT_EQ(r.value(QStringLiteral("nnEndereco")).toString(), QStringLiteral("77"));
}
