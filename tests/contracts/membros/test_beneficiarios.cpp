#include "tests/contracts/membros/BaseMembros.h"
#include "contracts/dependentes/frmEditaDependenteSeguro.h"
#include "contracts/dependentes/frmIncluirAssegurado.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaCoberturaBeneficiarios.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTabWidget>

namespace {

// Contract 501 holds the plan-wide insurance 902 and the holder is its insured person; Ana, a dependant,
// holds the per-client insurance 905 twice (two plans).
const char *const kSeguro = R"(
insert into cntServicoContrato (idServicoContrato, idContrato, idServico) overriding system value values
    (5103, 501, 902), (5104, 501, 905);
update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa = 701;
)";

} // namespace

class Beneficiarios : public membros::MembrosTest {
protected:
    void SetUp() override
    {
        MembrosTest::SetUp();
        sql(QString::fromUtf8(kSeguro));
        sql(membros::dependente(711, "ANA", 1, "'1990-01-01'"));
        sql("insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato) values"
            " (501, 905, 711, 5104), (501, 905, 711, 5104)");
    }
    // A beneficiary of insured `responsavel` for service `servico` and coverage `cobertura`.
    void beneficiario(int id, int responsavel, int servico, int cobertura, bool falecido = false)
    {
        sql(QString("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (%1, 'BENEF %1', true);"
                    "insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (%1, %5);"
                    "insert into cntDependenteCobertura (idDependenteCobertura, idContrato, idPessoa, idCobertura,"
                    " idPessoaResponsavel, idServicoSeguro, vlPorcentagem) overriding system value"
                    " values (%1, 501, %1, %4, %2, %3, 50)")
                .arg(id).arg(responsavel).arg(servico).arg(cobertura)
                .arg(falecido ? "'2024-01-01'" : "null"));
    }
    // Types a new beneficiary for the insured entry whose text starts with `segurado` and coverage `cobertura`.
    void novo(TfrmEditaDependenteSeguro &f, const QString &segurado, int cobertura)
    {
        f.idContrato = 501;
        f.EdtDtInclusao->setText("01/02/2026");
        f.EdtDtAdesao->setText("01/02/2026");
        f.show();
        f.EdtNmPessoa->setText("NOVO BENEFICIÁRIO");
        f.EdtCdCPF->setText("390.533.447-05");
        const int i = f.cmbSegurado->findText(segurado, Qt::MatchStartsWith);
        ASSERT_GT(i, 0) << segurado.toStdString();
        f.cmbSegurado->setCurrentIndex(i);
        emit f.cmbSegurado->activated(i);
        const int c = ui::CbbIndiceDoObjeto(f.cbbCobertura, cobertura);
        ASSERT_GE(c, 0);
        f.cbbCobertura->setCurrentIndex(c);
        emit f.cbbCobertura->activated(c);
    }
    int beneficiarios() { return n("select count(*) from cntDependenteCobertura where idContrato = 501"); }
};


// The insured list names each insured person once per insurance service, "(TAXA)" for a service that is
// not a single plan, and counts the plans held.
TEST_F(Beneficiarios, InsuredList)
{
    TfrmEditaDependenteSeguro f;
    f.idContrato = 501;
    f.show();
    QStringList textos;
    for (int i = 0; i < f.cmbSegurado->count(); ++i)
        textos << f.cmbSegurado->itemText(i);
    EXPECT_EQ(textos, QStringList({"-- ESCOLHA UM SEGURADO --", "ANA (TAXA)", "MARIA DA SILVA (TAXA)"}));
    ASSERT_EQ(f.Segurados.size(), 2);
    EXPECT_EQ(f.Segurados[0].qtPlano, 2);
    EXPECT_EQ(f.Segurados[1].qtPlano, 1);
}

// The limit per coverage is qtdBeneficiario x the insured's plans, counting living beneficiaries only; a
// coverage without limit never refuses; a coverage of one beneficiary fixes the percentage at 100.
TEST_F(Beneficiarios, LimitPerCoverage)
{
    const QString cheio = "Limite de Beneficiário Atingida Para Cobertura Escolhida!\rEscolha outra Cobertura.";
    // Ana: coverage 961 (two per plan) x two plans = four; three living and one dead already.
    beneficiario(801, 711, 905, 961);
    beneficiario(802, 711, 905, 961);
    beneficiario(803, 711, 905, 961);
    beneficiario(804, 711, 905, 961, true);
    {
        TfrmEditaDependenteSeguro f;
        novo(f, "ANA", 961);
        msgs.clear();
        f.btnSalvar->click();
        EXPECT_NE(msgs.last(), cheio);
        EXPECT_EQ(beneficiarios(), 5);   // the fourth living one
        EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"
                    " and dsSuma = 'Inclusão do Dependente do Seguro: NOVO BENEFICIÁRIO'"), 1);
    }
    {
        TfrmEditaDependenteSeguro f;
        novo(f, "ANA", 961);
        f.btnSalvar->click();
        EXPECT_EQ(msgs.last(), cheio);   // the fifth
        EXPECT_EQ(beneficiarios(), 5);
    }
    // The holder holds one plan of 902: two beneficiaries of 961; coverage 963 has no limit.
    beneficiario(805, 701, 902, 961);
    beneficiario(806, 701, 902, 961);
    {
        TfrmEditaDependenteSeguro f;
        novo(f, "MARIA", 961);
        f.btnSalvar->click();
        EXPECT_EQ(msgs.last(), cheio);
    }
    {
        TfrmEditaDependenteSeguro f;
        novo(f, "MARIA", 963);
        EXPECT_TRUE(f.EdtVlPorcentagem->isEnabled());
        msgs.clear();
        f.btnSalvar->click();
        EXPECT_NE(msgs.last(), cheio);
        EXPECT_EQ(beneficiarios(), 8);
    }
    TfrmEditaDependenteSeguro f;
    novo(f, "MARIA", 962);
    EXPECT_FALSE(f.EdtVlPorcentagem->isEnabled());
    EXPECT_EQ(f.EdtVlPorcentagem->text(), "100,00");
}

// A change within a full coverage is allowed and writes the row it loaded (by its own key, even when the
// person has another row); moving it to another full coverage is refused.
TEST_F(Beneficiarios, ChangeWritesTheLoadedRow)
{
    beneficiario(805, 701, 902, 961);
    beneficiario(806, 701, 902, 961);
    sql("insert into cntDependenteCobertura (idDependenteCobertura, idContrato, idPessoa, idCobertura, idPessoaResponsavel,"
        " idServicoSeguro, vlPorcentagem) overriding system value values (807, 501, 806, 962, 701, 902, 100)");
    TfrmEditaDependenteSeguro f;
    f.idContrato = 501;
    f.idPessoa = 806;
    f.idDependente = 807;
    f.idServico = 902;
    f.Alterar = true;
    f.show();
    EXPECT_EQ(ui::CbbChaveEscolhida(f.cbbCobertura), 962);
    f.EdtCdCPF->setText("390.533.447-05");
    f.EdtDtInclusao->setText("01/02/2026");
    f.EdtDtAdesao->setText("01/02/2026");
    const int c = ui::CbbIndiceDoObjeto(f.cbbCobertura, 961);
    f.cbbCobertura->setCurrentIndex(c);
    emit f.cbbCobertura->activated(c);
    f.btnSalvar->click();
    EXPECT_EQ(msgs.last(), "Limite de Beneficiário Atingida Para Cobertura Escolhida!\rEscolha outra Cobertura.");
    const int i = ui::CbbIndiceDoObjeto(f.cbbCobertura, 962);
    f.cbbCobertura->setCurrentIndex(i);
    emit f.cbbCobertura->activated(i);
    f.EdtNmPessoa->setText("BENEF ALTERADO");
    f.btnSalvar->click();
    EXPECT_EQ(v("select string_agg(idDependenteCobertura || ':' || idCobertura, ',' order by idDependenteCobertura)"
                " from cntDependenteCobertura where idPessoa = 806").toString(), "806:961,807:962");
    EXPECT_EQ(v("select nmPessoa from tbgPessoa where idPessoa = 806").toString(), "BENEF ALTERADO");
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 order by idEventoContrato desc limit 1").toString(),
              "Alterações nos dependentes do Seguro: Nome do Dependente, Dt. Inclusão, Dt. Adesão, CPF");
}

// The insured person: the age rule (18 years on the server date) and the CPF digits; a person already
// insured is not offered again.
TEST_F(Beneficiarios, InsuredPerson)
{
    sql("update tbgPessoaFisica set flAsseguradoG36 = false where idPessoa = 701;"
        "update tbgPessoaFisica set cdRG = '12345' where idPessoa = 711");
    Local->dtServidor = QDateTime(QDate(2008, 1, 1), QTime(10, 0));
    {
        TfrmIncluirAssegurado f;
        f.idContrato = 501;
        f.show();
        ASSERT_EQ(f.cbbSegurado->count(), 3);
        f.cbbSegurado->setCurrentIndex(f.cbbSegurado->findText("ANA"));
        f.edtNascimento->setText("02/01/1990");
        f.edtCPF->setText("153.509.460-56");
        f.btnGravar->click();
        EXPECT_EQ(msgs.last().toStdString(), "ATENÇÃO! A Idade Não pode Ser Menor que 18 Anos!");
        f.edtNascimento->setText("01/01/1990");
        f.btnGravar->click();
        EXPECT_EQ(msgs.last(), "Dados Salvo com Sucesso!");
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(v("select cdCPF || ':' || flAsseguradoG36 from tbgPessoaFisica where idPessoa = 711").toString(),
              "15350946056:true");
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma = 'INCLUSÃO SEGURADO G36: ANA'"), 1);
    TfrmIncluirAssegurado f;
    f.idContrato = 501;
    f.show();
    EXPECT_EQ(f.cbbSegurado->findText("ANA"), -1);
}

// "Excluir" of the insured persons refuses without a choice, for a person insured by an individual plan
// and for one with beneficiaries; otherwise it clears the mark, writes the event and lists the rest.
TEST_F(Beneficiarios, RemoveInsuredPerson)
{
    sql(membros::dependente(712, "BIA", 2, "'1991-02-02'"));
    sql("update tbgPessoaFisica set flAsseguradoG36 = true where idPessoa in (711, 712)");
    beneficiario(721, 701, 902, 961);
    TfrmCadastroDeContrato j;
    j.show();
    j.cmbLocalizaPor->setCurrentIndex(0);
    j.EdtTextoLocaliza->setText("1001");
    j.BtnLocaliza->click();
    j.PGC->setCurrentWidget(j.tbsDados);
    j.PgcDetalhes->setCurrentWidget(j.TbsDependentesSeguro);
    TPaginaCoberturaBeneficiarios &p = *j.TbsDependentesSeguro;
    ASSERT_TRUE(p.btnRemoverAssegurado->isEnabled());
    auto linha = [&p](const QString &nome) {
        const QList<QTreeWidgetItem *> r = p.LvAssegurado->findItems(nome, Qt::MatchExactly, 1);
        return r.isEmpty() ? nullptr : r.first();
    };
    ASSERT_EQ(p.LvAssegurado->topLevelItemCount(), 3);
    p.LvAssegurado->clearSelection();
    p.btnRemoverAssegurado->click();
    EXPECT_EQ(msgs.last(), "Selecione a Pessoa que deseja remover o Assegurado!");
    const struct { const char *nome; const char *recusa; } recusas[] = {
        {"ANA", "Segurado Definido por ter um Plano Individual com Seguro!"},
        {"MARIA DA SILVA", "O Segurado Selecionado tem beneficiários definido!\rRemova Todos os beneficiarios ligado ao mesmo antes de remover. "},
    };
    for (const auto &r : recusas) {
        ASSERT_NE(linha(r.nome), nullptr) << r.nome;
        p.LvAssegurado->setCurrentItem(linha(r.nome));
        p.btnRemoverAssegurado->click();
        EXPECT_EQ(msgs.last(), r.recusa);
    }
    EXPECT_EQ(n("select count(*) from tbgPessoaFisica where flAsseguradoG36 and idPessoa in (701, 711, 712)"), 3);

    p.LvAssegurado->setCurrentItem(linha("BIA"));
    p.btnRemoverAssegurado->click();
    EXPECT_FALSE(v("select flAsseguradoG36 from tbgPessoaFisica where idPessoa = 712").toBool());
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma = 'EXCLUSÃO SEGURADO G36: BIA'"), 1);
    EXPECT_EQ(p.LvAssegurado->topLevelItemCount(), 2);
    EXPECT_EQ(linha("BIA"), nullptr);
}
