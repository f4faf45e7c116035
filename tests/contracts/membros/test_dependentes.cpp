#include "tests/contracts/membros/BaseMembros.h"
#include "tests/support/Modal.h"
#include "contracts/dependentes/frmEditaDependente.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "core/db/StoredProc.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>

class Dependentes : public membros::MembrosTest {
protected:
    // A new dependant typed in the editor of contract 501: a valid one unless `prepara` spoils it.
    void editaNovo(TfrmEditaDependente &f, const std::function<void(TfrmEditaDependente &)> &prepara)
    {
        f.idContrato = 501;
        f.LimiteDep = 2;
        f.LimiteAdic = 1;
        f.show();
        f.EdtNmPessoa->setText("NOVO DEPENDENTE");
        escolheParentesco(f, 951);
        f.EdtDtNascimento->setText("10/10/2000");
        prepara(f);
    }
    static void escolheParentesco(TfrmEditaDependente &f, int id)
    {
        const int i = ui::CbbIndiceDoObjeto(f.CmbParentesco, id);
        f.CmbParentesco->setCurrentIndex(i);
        emit f.CmbParentesco->activated(i);
    }
    int dependentes() { return n("select count(*) from cntDependente where idContrato = 501"); }
    // Contract 1001 found in the window, on its dependants page.
    static void abreDependentes(TfrmCadastroDeContrato &j)
    {
        j.show();
        j.cmbLocalizaPor->setCurrentIndex(0);
        j.EdtTextoLocaliza->setText("1001");
        j.BtnLocaliza->click();
        j.PGC->setCurrentWidget(j.tbsDados);
        j.PgcDetalhes->setCurrentWidget(j.TbsDependentes);
    }
    // The single-plan service of contract 501 becomes catalogue service `id`.
    void planoUnico(int id)
    {
        sql(QString("insert into cntServico (idServico, dsServico, flUnico, qtDependentes, qtDependentesAdicionais)"
                    " overriding system value values (%1, 'PLANO %1', true, 2, 1) on conflict do nothing;"
                    "update cntServicoContrato set idServico = %1 where idServicoContrato = 5101").arg(id));
    }
};

// The start of a change event's text: the workstation's name closed in quotes.
static QString computador()
{
    return "Computador '" + Local->GetNomeComputador() + "' - ";
}

// The editor's checks, in their order, each with its message; a refused save writes nothing.
TEST_F(Dependentes, EditorChecksInOrder)
{
    using Prepara = std::function<void(TfrmEditaDependente &)>;
    struct Caso {
        const char *nome;
        std::function<void()> dados;   // rows the case needs
        Prepara prepara;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"sequence", {}, [](auto &f) { f.EdtSqDependente->setText("0"); }, "O número da sequência deve ser maior que Zero!"},
        {"blank name", {}, [](auto &f) { f.EdtNmPessoa->setText("   "); }, "O Nome do Dependente é obrigatório!"},
        {"kinship", {}, [](auto &f) { f.CmbParentesco->setCurrentIndex(0); }, "O Parentesco do Dependente é obrigatório!"},
        {"birth", {}, [](auto &f) { f.EdtDtNascimento->setText("31/02/2000"); }, "A Data de Nascimento está errada!"},
        {"death", {}, [](auto &f) { f.EdtDtFalecimento->setText("40/13/2020"); }, "A Data de Falecimento está errada!"},
        {"additional needs every birth date", [this] { planoUnico(1469); sql(membros::dependente(720, "SEM DATA", 1)); },
         [](auto &f) { f.chbFlAdicional->setChecked(true); },
         "Você terá que informar as datas de nascimento de todos os dependentes para poder adicionar um dependente adicional"},
        {"additional needs its birth date", [this] { planoUnico(1469); },
         [](auto &f) { f.chbFlAdicional->setChecked(true); f.EdtDtNascimento->clear(); },
         "ATENÇÃO! A data de nascimento é obrigatória para o Dependente Adicional!"},
        {"two over 75", [this] { planoUnico(1654); },
         [](auto &f) { f.chbFlAdicional->setChecked(true); f.qtdDependestesAcimaIdade = 2;
                       f.EdtDtNascimento->setText(QDate::currentDate().addYears(-77).toString("dd/MM/yyyy")); },
         "O Contrato Já Possui 2 ou Mais Dependentes acima de 75 Anos!\rNão será Permitido Adicionar Dependente Adicional Acima de 75!"},
        {"documents: birth", [this] { planoUnico(1469); },
         [](auto &f) { escolheParentesco(f, 953); f.EdtDtNascimento->clear(); }, "ATENÇÃO! A data de nascimento é obrigatória!"},
        {"documents: RG", [this] { planoUnico(1475); }, [](auto &f) { escolheParentesco(f, 953); },
         "ATENÇÃO! O RG do Dependente é obrigatório!"},
        {"documents: CPF", [this] { planoUnico(1469); },
         [](auto &f) { escolheParentesco(f, 953); f.EdtCdRG->setText("123"); f.EdtCdCPF->setText("111.111.111-12"); },
         "ATENÇÃO! O número do CPF é inválido!"},
        {"typed CPF wrong", {}, [](auto &f) { f.EdtCdCPF->setText("111.111.111-12"); }, "ATENÇÃO! O número do CPF é inválido!"},
        {"typed CPF of zeros", {}, [](auto &f) { f.EdtCdCPF->setText("000.000.000-00"); }, "ATENÇÃO! O número do CPF é inválido!"},
        {"short mobile", {}, [](auto &f) { f.edtFoneSMS->setText("(11)9876-5432"); }, "Informe o Telefone Celular completo!"},
        {"mobile without 9", {}, [](auto &f) { f.edtFoneSMS->setText("(11)88765-4321"); }, "Telefone Celular Incorreto!"},
        {"additional limit", [this] { sql(membros::dependente(721, "ADICIONAL", 1, "'1990-01-01'", "null", true)); },
         [](auto &f) { f.chbFlAdicional->setChecked(true); },
         "Não é possivel incluir dependentes Adicionais, pois a quantidade já atingiu o limite.\r\rVocê pode desmarcar a "
         "opção 'Adicional' e cadastrá-lo como um dependente comum."},
    };
    for (const Caso &c : casos) {
        sql("delete from cntDependente; update cntServicoContrato set idServico = 901 where idServicoContrato = 5101");
        if (c.dados)
            c.dados();
        const int antes = dependentes();
        TfrmEditaDependente f;
        editaNovo(f, c.prepara);
        msgs.clear();
        f.btnSalvar->click();
        EXPECT_EQ(msgs.last(), c.mensagem) << c.nome;
        EXPECT_EQ(dependentes(), antes) << c.nome;
        EXPECT_FALSE(f.pgcDependente->isTabVisible(1)) << c.nome;
    }
}

// A valid dependant is written with the inclusion's events and messages; a user who may break the over-75
// rule sees the message and the dependant is saved; without a gender the save goes on with gender 1.
TEST_F(Dependentes, EditorSavesAndWarnings)
{
    QList<int> atualizados;
    {
        TfrmEditaDependente f;
        f.AtualizaListaDeDependente = [&](int id) { atualizados << id; };
        editaNovo(f, [](auto &x) { x.cmbGenero->setCurrentIndex(-1); x.edtFoneSMS->setText("(11)98765-4321"); });
        f.btnSalvar->click();
        EXPECT_TRUE(msgs.texts().contains("O Gênero é obrigatório!"));
        EXPECT_TRUE(msgs.texts().contains("LEMBRETE:\rLembre de Incluir as Adesões na \"ABA Adesões\""));
        EXPECT_TRUE(msgs.texts().contains("Esse dependente será considerado o possível substituto do titular em caso de falecimento."));
        EXPECT_EQ(atualizados, QList<int>{501});
        EXPECT_GT(f.idPessoa, 0);
        EXPECT_TRUE(f.pgcDependente->isTabVisible(1));
        EXPECT_FALSE(f.btnSalvar->isEnabled());
        EXPECT_EQ(v(QString("select PF.idGenero || ':' || P.cdFoneSMS || ':' || D.sqDependente from cntDependente D"
                            " join tbgPessoa P on P.idPessoa = D.idPessoa join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                            " where D.idPessoa = %1").arg(f.idPessoa)).toString(), "1:11987654321:1");
        EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and idTipoEvento = 10"
                    " and dsSuma = 'Inclusão do Dependente: NOVO DEPENDENTE'"), 1);
    }
    sql("insert into cntServico (idServico, dsServico, flUnico) overriding system value values (1654, 'PLANO 1654', true);"
        "update cntServicoContrato set idServico = 1654 where idServicoContrato = 5101");
    Local->Permissoes << QStringLiteral("109000197");   // the rule's exception is the screen's alone
    TfrmEditaDependente f;
    editaNovo(f, [](auto &x) {
        x.chbFlAdicional->setChecked(true);
        x.qtdDependestesAcimaIdade = 2;
        x.EdtDtNascimento->setText(QDate::currentDate().addYears(-80).toString("dd/MM/yyyy"));
    });
    msgs.clear();
    f.btnSalvar->click();
    EXPECT_TRUE(msgs.texts().contains("O Contrato Já Possui 2 ou Mais Dependentes acima de 75 Anos!\r"
                                      "Não será Permitido Adicionar Dependente Adicional Acima de 75!"));
    EXPECT_EQ(dependentes(), 2);
}

// A change keeps the stored inclusion date and the stored insured choice, and logs what changed; one
// that changes nothing logs the bare text.
TEST_F(Dependentes, ChangeKeepsInclusionDateAndInsuredChoice)
{
    sql(membros::dependente(711, "PEDRO", 2, "'1990-01-01'"));
    sql("update cntDependente set dtInclusao = '2021-05-05', flSegurado = true where idPessoa = 711");
    {
        TfrmEditaDependente f;
        f.idContrato = 501;
        f.idPessoa = 711;
        f.Alterar = true;
        f.LimiteDep = 2;
        f.show();
        EXPECT_EQ(f.EdtNmPessoa->text(), "PEDRO");
        f.btnSalvar->click();
        EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 order by idEventoContrato desc limit 1").toString(),
                  computador() + "Alterações nos Dependentes: ");
    }
    TfrmEditaDependente f;
    f.idContrato = 501;
    f.idPessoa = 711;
    f.Alterar = true;
    f.LimiteDep = 2;
    f.show();
    f.EdtNmPessoa->setText("PEDRO SOUZA");
    f.EdtSqDependente->setText("1");
    f.btnSalvar->click();
    EXPECT_EQ(v("select to_char(dtInclusao, 'YYYY-MM-DD') || ':' || flSegurado from cntDependente where idPessoa = 711").toString(),
              "2021-05-05:true");
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 order by idEventoContrato desc limit 1").toString(),
              computador() + "Alterações nos Dependentes: Nome do Dependente, Seq. de 2 para 1");
}

// The stored street is shown with its district, city, state and postal code; a street taken away empties
// them and the change log names each residence part that changed.
TEST_F(Dependentes, ResidenceShownAndItsRemovalLogged)
{
    sql(membros::dependente(711, "PEDRO", 2, "'1990-01-01'"));
    sql("update cntDependente set idLogradouroReside = 931 where idPessoa = 711");
    TfrmEditaDependente f;
    f.idContrato = 501;
    f.idPessoa = 711;
    f.Alterar = true;
    f.LimiteDep = 2;
    f.show();
    EXPECT_EQ(QStringList({f.EdtLogradouroReside->text(), f.EdtBairroReside->text(), f.EdtCidadeReside->text(),
                           f.EdtEstadoReside->text(), f.EdtCepReside->text()}),
              QStringList({"RUA A", "CENTRO", "CAMPINAS", "SP", "13010-000"}));
    f.idLogradouroReside = 0;
    f.MontaEndereco();
    for (QLineEdit *e : {f.EdtLogradouroReside, f.EdtBairroReside, f.EdtCidadeReside, f.EdtEstadoReside, f.EdtCepReside})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    f.btnSalvar->click();
    EXPECT_EQ(v("select dsSuma from cntEventoContrato where idContrato = 501 order by idEventoContrato desc limit 1").toString(),
              computador() + "Alterações nos Dependentes: End. de Residência, Bairro Resid., Cidade Resid., Estado Resid.");
}

// The page lists the dependants ("1*" first, deceased on grey), deletes with renumbering in one go, refuses
// the deceased and the insured responsible, and exports the list (deceased hidden while the box is ticked).
TEST_F(Dependentes, PageDeleteRenumberAndExport)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'") + membros::dependente(712, "BIA", 2, "'1991-02-02'") +
        membros::dependente(713, "CAIO", 3, "'1992-03-03'") + membros::dependente(714, "DITO", 4, "'1930-01-01'", "'2024-01-01'"));
    sql("update tbgPessoaFisica set cdCPF = '15350946056' where idPessoa = 713");
    TfrmCadastroDeContrato j;
    abreDependentes(j);
    TPaginaDependentes &p = *j.TbsDependentes;
    ASSERT_EQ(p.LsvDependentes->topLevelItemCount(), 4);
    EXPECT_EQ(p.LsvDependentes->topLevelItem(0)->text(0), "1*");
    EXPECT_EQ(p.lblTotalDependentes->text(), "TOTAL VIVOS : 3\rTOTAL FALECIDOS: 1");
    EXPECT_EQ(p.LsvDependentes->topLevelItem(3)->background(1).color(), QColor(Qt::lightGray));
    EXPECT_FALSE(p.BtnExcluirDependente->isEnabled());

    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(3));
    p.BtnExcluirDependente->click();
    EXPECT_EQ(msgs.last(), "Dependente falecido. Não é possível excluir.");
    sql("insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, idPessoaResponsavel) values (501, 701, 961, 711)");
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    p.BtnExcluirDependente->click();
    EXPECT_TRUE(msgs.last().startsWith("O Dependente Selecionado tem beneficiários definido como Segurado!"));
    EXPECT_EQ(dependentes(), 4);

    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(1));
    p.BtnExcluirDependente->click();
    EXPECT_EQ(v("select string_agg(P.nmPessoa || ':' || D.sqDependente, ',' order by D.sqDependente) from cntDependente D"
                " join tbgPessoa P on P.idPessoa = D.idPessoa where D.idContrato = 501").toString(),
              "ANA:1,CAIO:2,DITO:3");
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"
                " and dsSuma = 'Exclusão do Dependente: BIA | Parentesco: FILHO(A) | Nascimento: 02/02/1991'"), 1);
    EXPECT_EQ(p.LsvDependentes->topLevelItemCount(), 3);

    QTemporaryDir dir;
    QStringList abertos;
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    p.ArquivoExportacao = dir.filePath("dependentes.xlsx");
    p.ExportarListaemExcel1->setEnabled(true);
    p.ExportarListaemExcel1->trigger();
    office::PlanilhaLida lida;
    ASSERT_TRUE(office::LeitorXlsx::ler(p.ArquivoExportacao, lida, "Dependentes")) << msgs.last().toStdString();
    EXPECT_EQ(lida.valor(1, 1).toString(), "Nº Contrato: 1001");
    EXPECT_EQ(lida.valor(2, 1).toString(), "Titular: MARIA DA SILVA");
    EXPECT_EQ(lida.valor(3, 1).toString(), "CPF/CNPJ: 52998224725");
    EXPECT_EQ(lida.valor(7, 2).toString(), "Parentesco/Vinculo ");
    EXPECT_EQ(lida.valor(8, 1).toString(), "ANA");
    EXPECT_EQ(lida.valor(8, 3).toString(), "01/01/1990");
    EXPECT_EQ(lida.valor(9, 1).toString(), "CAIO");
    EXPECT_EQ(lida.valor(9, 5).toString(), "15350946056");
    EXPECT_TRUE(lida.valor(10, 1).toString().isEmpty());   // the deceased is left out
    p.chkExportarFalecidos->setChecked(false);
    p.ExportarListaemExcel1->trigger();
    ASSERT_TRUE(office::LeitorXlsx::ler(p.ArquivoExportacao, lida, "Dependentes"));
    EXPECT_EQ(lida.valor(10, 1).toString(), "DITO");
    EXPECT_EQ(abertos.size(), 2);
    office::definirAbridor({});
}

// Including a service writes the person's individual plan, adhesion and insured mark with the
// include-service right alone; without any of the rights nothing is written.
TEST_F(Dependentes, IncludeServiceRightWritesPlanAdhesionAndInsuredMark)
{
    const struct { int usuario; QList<int> codigos; int linhas; } casos[] = {{9002, {102031016}, 1}, {9003, {102031000}, 0}};
    for (const auto &c : casos) {
        sql("delete from cntServicoCliente; delete from cntAdesoesServicoCliente;"
            "update tbgPessoaFisica set flAsseguradoG36 = false where idPessoa = 701");
        entraComo(c.usuario, QStringLiteral("USUARIO%1").arg(c.usuario), c.codigos);
        // A refused call reaches the user as an error; count the refusals.
        int recusas = 0;
        auto chama = [&recusas](const QString &proc, const QList<db::ArgProc> &args) {
            try {
                db::executaProc(proc, args);
            } catch (const std::exception &) {
                ++recusas;
            }
        };
        chama("SPIcntServicoCliente2", {{"idContrato", 501}, {"idServicoContrato", 5101}, {"idServico", 905},
                                        {"idPessoa", 701}, {"idRegistro", QVariant(), db::ParamDir::Out},
                                        {"Retorno", QVariant(), db::ParamDir::Out}});
        chama("SPIcntAdesoesServicoCliente", {{"idPessoa", 701}, {"idContrato", 501}, {"idServicoContrato", 5101},
                                              {"dtAdesao", QDate(2020, 3, 5)}, {"dtCarencia", QDate(2020, 6, 3)},
                                              {"idCarencia", QVariant()}, {"idRegistro", QVariant(), db::ParamDir::Out},
                                              {"Retorno", QVariant(), db::ParamDir::Out}});
        chama("SPUtbgPessoaFisica_Assegurado", {{"idPessoa", 701}, {"flAssegurado", true},
                                                {"Retorno", QVariant(), db::ParamDir::Out}});
        EXPECT_EQ(recusas, c.linhas ? 0 : 3) << c.codigos[0];
        EXPECT_EQ(n("select count(*) from cntServicoCliente where idContrato = 501 and idPessoa = 701"), c.linhas) << c.codigos[0];
        EXPECT_EQ(n("select count(*) from cntAdesoesServicoCliente where idContrato = 501 and idPessoa = 701"), c.linhas) << c.codigos[0];
        EXPECT_EQ(n("select count(*) from tbgPessoaFisica where idPessoa = 701 and flAsseguradoG36"), c.linhas) << c.codigos[0];
    }
}

// "Ordem de Serviço" of the dependants' menu looks up the selected dependant's order, and asks for one
// when none is selected.
TEST_F(Dependentes, ServiceOrderOfTheSelectedDependant)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'", "'2025-01-01'"));
    entraComo(9002, QStringLiteral("OS"), membros::kCodigos + QList<int>{113052260});
    TfrmCadastroDeContrato j;
    abreDependentes(j);
    TPaginaDependentes &p = *j.TbsDependentes;
    ASSERT_EQ(p.LsvDependentes->topLevelItemCount(), 1);
    p.LsvDependentes->clearSelection();
    p.MenuItem4->trigger();
    EXPECT_EQ(msgs.last(), "Selecione o Dependentes pra visualizar a OS!");
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    p.MenuItem4->trigger();
    EXPECT_EQ(msgs.last(), "Nenhuma OS encontrada para o dependente selecionado!");
}

// Including is refused once both limits are reached, but allowed when a dependant died within the cycle.
TEST_F(Dependentes, IncludeLimitCountsTheContractCycle)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'") + membros::dependente(712, "BIA", 2, "'1991-02-02'") +
        membros::dependente(713, "CAIO", 3, "'1992-03-03'", "null", true));
    TfrmCadastroDeContrato j;
    abreDependentes(j);
    j.TbsDependentes->BtnIncluirDependente->click();
    EXPECT_EQ(msgs.last(), "Não é possivel incluir dependentes, pois a quantidade já atingiu o limite.");
    // Death today is within the current cycle: the place may be filled again.
    sql("update tbgPessoaFisica set dtFalecimento = current_date where idPessoa = 712");
    bool abriu = false;
    testsupport::QuandoModal([&](QWidget *w) {
        abriu = qobject_cast<TfrmEditaDependente *>(w) != nullptr;
        w->close();
    });
    msgs.clear();
    j.TbsDependentes->BtnIncluirDependente->click();
    EXPECT_TRUE(abriu) << msgs.last().toStdString();
}

// The include and alter buttons read the contract's rules: the contract's adhesion is 400 days old, so its
// current cycle starts on it (S); the plan allows two dependants and one additional. A death counts inside
// the cycle only after S; on S it counts neither inside nor before it.
TEST_F(Dependentes, IncludeAndAlterFollowTheContractRules)
{
    const QString S = "(current_date - 400)";
    sql("update cntContrato set dtAdesao = current_date - 400 where idContrato = 501");
    struct Caso {
        const char *oque;
        QString ana, bia, caio;   // death dates (SQL) of two ordinary dependants and an additional one
        int qtdDep, qtdAdic, falecidoCiclo;
        bool abre, podeInserir, podeDesmarcar;
    };
    const QString viva = "null";
    const QList<Caso> casos = {
        {"under the limit", viva, S + " - 1", viva, 1, 1, 0, true, true, true},
        {"at both limits", viva, viva, viva, 2, 1, 0, false, false, false},
        {"a death inside the cycle", viva, S + " + 1", viva, 2, 1, 1, true, false, true},
        {"a death on the cycle start", viva, S, viva, 1, 1, 0, true, true, true},
        {"the additional died before the cycle", viva, viva, S + " - 1", 2, 0, 0, true, false, false},
    };
    TfrmCadastroDeContrato j;
    TPaginaDependentes &p = *j.TbsDependentes;
    int id = 720;
    for (const Caso &c : casos) {
        sql("delete from cntDependente where idContrato = 501");
        sql(membros::dependente(id, "ANA", 1, "'1990-01-01'", c.ana) + membros::dependente(id + 1, "BIA", 2, "'1991-01-01'", c.bia) +
            membros::dependente(id + 2, "CAIO", 3, "'1992-01-01'", c.caio, true));
        id += 3;
        abreDependentes(j);
        bool abriu = false;
        if (c.abre)
            testsupport::QuandoModal([&](QWidget *w) {
                abriu = qobject_cast<TfrmEditaDependente *>(w) != nullptr;
                w->close();
            });
        msgs.clear();
        p.BtnIncluirDependente->click();
        EXPECT_EQ(abriu, c.abre) << c.oque;
        if (!c.abre)
            EXPECT_EQ(msgs.last(), "Não é possivel incluir dependentes, pois a quantidade já atingiu o limite.") << c.oque;
        EXPECT_EQ(p.Regras.QtdDep, c.qtdDep) << c.oque;
        EXPECT_EQ(p.Regras.QtdAdic, c.qtdAdic) << c.oque;
        EXPECT_EQ(p.Regras.QtdDepFalecidoCiclo, c.falecidoCiclo) << c.oque;
        EXPECT_EQ(p.Regras.PodeInserirDependentes, c.podeInserir) << c.oque;
        EXPECT_EQ(p.Regras.PodeDesmarcarAdicionalRegra3Grau, c.podeDesmarcar) << c.oque;
    }

    // The largest limits and the latest adhesion among the single services, and the funeral fees, reach
    // the editor; so does whether the selected person died before the cycle of a contract they belong to:
    // BIA died after this contract's cycle start but before contract 1002's.
    sql("insert into cntServico (idServico, dsServico, flUnico, qtDependentes, qtDependentesAdicionais) overriding system value"
        " values (906, 'PLANO MAIOR', true, 4, 3);"
        "insert into cntServico (idServico, dsServico, flTaxaDoFunerario) overriding system value values (907, 'TAXA FUNERAL', true);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (501, 906, '2021-01-01'), (501, 907, '2020-01-01');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,"
        " idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra, dtAdesao, idStatusAdimplenciaComercial, ddVencimento)"
        " values (502, 1002, 701, 1, 1, 801, 931, 931, '10', '10', current_date - 100, 1, 5);"
        "delete from cntDependente where idContrato = 501;");
    sql(membros::dependente(740, "ANA", 1, "'1990-01-01'", S) +
        membros::dependente(741, "BIA", 2, "'1991-01-01'", "current_date - 200", false, 952));
    sql("insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco, flAdicional) values (502, 741, 1, 951, false)");
    abreDependentes(j);
    struct Alteracao { int linha; bool foraCiclo; };
    for (const Alteracao &a : {Alteracao{0, false}, Alteracao{1, true}}) {
        p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(a.linha));
        TfrmEditaDependente *editor = nullptr;
        int limiteDep = 0, limiteAdic = 0, taxas = 0;
        bool foraCiclo = !a.foraCiclo, podeDesmarcar = false;
        QDate adesao;
        testsupport::QuandoModal([&](QWidget *w) {
            editor = qobject_cast<TfrmEditaDependente *>(w);
            if (editor) {
                limiteDep = editor->LimiteDep;
                limiteAdic = editor->LimiteAdic;
                taxas = editor->PossuiTaxaFunerario;
                adesao = editor->dtAdesao;
                foraCiclo = editor->DependenteFalecidoForaCiclo;
                podeDesmarcar = editor->PodeDesmarcarAdicionalRegra3Grau;
            }
            w->close();
        });
        p.BtnAlterarDependente->click();
        ASSERT_NE(editor, nullptr) << msgs.last().toStdString();
        EXPECT_EQ(limiteDep, 4);
        EXPECT_EQ(limiteAdic, 3);
        EXPECT_EQ(adesao, QDate(2021, 1, 1));
        EXPECT_EQ(taxas, 1);
        EXPECT_TRUE(podeDesmarcar);
        EXPECT_EQ(foraCiclo, a.foraCiclo) << a.linha;
    }
}

// The editor recounts the dependants over the contract's two-year cycle, whatever the opener handed it and
// even under the branch's four-year rule: ANA lives, CAIO is additional, BIA's death varies. A death after
// the cycle start keeps BIA counted and frees a place; on the start day or before she is not counted.
TEST_F(Dependentes, EditorRecountsTheTwoYearCycle)
{
    sql("insert into tbgRegraNegocio (nmRegraNegocio) select 'CicloContrato4Anos'"
        " where not exists (select 1 from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos')");
    struct Caso {
        const char *oque;
        int diasAdesao;
        bool regra4Anos;
        QString bia;   // BIA's death date (SQL)
        int qtdDep, falecidoCiclo;
        bool inclui;   // the page is ready for a new dependant, else the limit message
    };
    // 400 days after the adhesion the cycle starts on it; 800 days after, two years after it.
    const QString S = "(current_date - 400)";
    const QList<Caso> casos = {
        {"died inside the cycle", 400, false, S + " + 1", 2, 1, true},
        {"died on the cycle start", 400, false, S, 1, 0, true},
        {"died before the cycle", 400, false, S + " - 1", 1, 0, true},
        {"alive, both limits reached", 400, false, "null", 2, 0, false},
        {"four-year rule, died in the first two years", 800, true, "current_date - 100", 1, 0, true},
    };
    int id = 760;
    for (const Caso &c : casos) {
        sql(QString("delete from cntDependente where idContrato = 501; delete from tbgFilialRegra where idFilial = 801;"
                    "update cntContrato set dtAdesao = current_date - %1 where idContrato = 501").arg(c.diasAdesao));
        if (c.regra4Anos)
            sql("insert into tbgFilialRegra (idFilial, idRegraNegocio) select 801, idRegraNegocio from tbgRegraNegocio"
                " where nmRegraNegocio = 'CicloContrato4Anos'");
        sql(membros::dependente(id, "ANA", 1, "'1990-01-01'") + membros::dependente(id + 1, "BIA", 2, "'1991-01-01'", c.bia) +
            membros::dependente(id + 2, "CAIO", 3, "'1992-01-01'", "null", true));
        id += 3;
        msgs.clear();
        TfrmEditaDependente f;
        f.idContrato = 501;
        f.LimiteDep = 2;
        f.LimiteAdic = 1;
        f.QtdDep = 0;               // the opener's counts give way to the editor's own
        f.QtdDepFalecidoCiclo = 5;
        f.show();
        EXPECT_EQ(f.QtdDep, c.qtdDep) << c.oque;
        EXPECT_EQ(f.QtdDepFalecidoCiclo, c.falecidoCiclo) << c.oque;
        EXPECT_EQ(f.QtdAdic, 1) << c.oque;
        EXPECT_EQ(f.chbFlAdicional->isChecked(), c.qtdDep >= 2) << c.oque;
        EXPECT_EQ(f.btnIncuir->isEnabled(), !c.inclui) << c.oque;
        EXPECT_EQ(msgs.texts().contains("Não é possivel incluir dependentes, pois a quantidade já atingiu o limite."), !c.inclui)
            << c.oque;
    }
}

// The selected dependant's adhesions: "Taxa" tells a funeral fee (not a temporary one) and each row
// carries its adhesion's id.
TEST_F(Dependentes, DependantAdhesionsShowTheFuneralFee)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'"));
    sql("insert into cntServico (idServico, dsServico, flTaxaDoFunerario) overriding system value values (907, 'TAXA FUNERAL', true);"
        "insert into cntServicoContrato (idServicoContrato, idContrato, idServico, dtAdesao) overriding system value"
        " values (5107, 501, 907, '2020-03-05');"
        "insert into cntAdesoesServicoCliente (idRegistro, idPessoa, idContrato, idServicoContrato, dtAdesao, dtCarencia)"
        " overriding system value values (8101, 711, 501, 5102, '2020-03-05', '2020-06-03'),"
        " (8102, 711, 501, 5107, '2020-03-05', '2020-06-03')");
    TfrmCadastroDeContrato j;
    abreDependentes(j);
    TPaginaDependentes &p = *j.TbsDependentes;
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    ASSERT_EQ(p.lvAdesaoDependente->topLevelItemCount(), 2);
    QStringList linhas;
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *it = p.lvAdesaoDependente->topLevelItem(i);
        linhas << it->text(0) + ":" + it->text(4) + ":" + it->data(0, Qt::UserRole).toString();
    }
    EXPECT_EQ(linhas, QStringList({"TAXA FUNERAL:SIM:8102", "TAXA TEMPORÁRIA:NÃO:8101"}));
}

// Individual plans: joining an insurance plan marks the person insured; leaving it is refused while the
// dependant is responsible for beneficiaries. Adhesions: the waiting period follows the age band's rule
// (days on the plan's adhesion date, days after it one day later, 90 days without a rule) and a service
// already adhered is not offered again until the adhesion is removed.
TEST_F(Dependentes, PlansAndAdhesions)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'"));
    sql("update tbgPessoaFisica set cdCPF = '15350946056', cdRG = '123' where idPessoa = 711;"
        "insert into cntServicoContrato (idServicoContrato, idContrato, idServico, dtAdesao) overriding system value"
        " values (5106, 501, 905, '2020-03-05')");
    TfrmEditaDependente f;
    f.idContrato = 501;
    f.idPessoa = 711;
    f.Alterar = true;
    f.LimiteDep = 2;
    f.dtAdesao = QDate(2020, 3, 5);
    f.show();
    f.pgcDependente->setCurrentWidget(f.tsPlano);
    ASSERT_EQ(f.cbbPlanoIndividual->count(), 2);
    f.cbbPlanoIndividual->setCurrentIndex(f.cbbPlanoIndividual->findText("SEGURO INDIVIDUAL"));
    f.btnAddPlano->click();
    EXPECT_TRUE(msgs.texts().contains("LEMBRETE!\rInclua as Carências desse Serviço pro Dependente"));
    EXPECT_TRUE(v("select flAsseguradoG36 from tbgPessoaFisica where idPessoa = 711").toBool());
    ASSERT_EQ(f.lsvPlanoIndividual->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvPlanoIndividual->topLevelItem(0)->text(1), "SIM");
    EXPECT_EQ(f.cbbPlanoIndividual->findText("SEGURO INDIVIDUAL"), -1);
    sql("insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, idPessoaResponsavel) values (501, 701, 961, 711)");
    f.lsvPlanoIndividual->setCurrentItem(f.lsvPlanoIndividual->topLevelItem(0));
    f.btnRemoverPlano->click();
    EXPECT_TRUE(msgs.last().startsWith("O Dependente Selecionado tem beneficiários definido como Segurado!"));
    sql("delete from cntDependenteCobertura");
    f.lsvPlanoIndividual->setCurrentItem(f.lsvPlanoIndividual->topLevelItem(0));
    f.btnRemoverPlano->click();
    EXPECT_EQ(f.lsvPlanoIndividual->topLevelItemCount(), 0);
    EXPECT_FALSE(v("select flAsseguradoG36 from tbgPessoaFisica where idPessoa = 711").toBool());

    f.pgcDependente->setCurrentWidget(f.tsAdesoes);
    struct Caso { int servicoContrato; QString adesao, carencia; };
    for (const Caso &c : QList<Caso>{{5101, "05/03/2020", "04/05/2020"},    // type 5 rule: 60 days
                                     {5101, "06/03/2020", "05/04/2020"},    // after the plan's adhesion: 30 days
                                     {5106, "06/03/2020", "04/06/2020"}}) { // no rule: 90 days
        f.cbbServicoAdesao->setCurrentIndex(ui::CbbIndiceDoObjeto(f.cbbServicoAdesao, c.servicoContrato));
        f.edtAdesao->setText(c.adesao);
        emit f.edtAdesao->editingFinished();
        EXPECT_EQ(f.edtCarencia->text(), c.carencia) << c.adesao.toStdString();
    }
    f.cbbServicoAdesao->setCurrentIndex(ui::CbbIndiceDoObjeto(f.cbbServicoAdesao, 5101));
    f.edtAdesao->setText("05/03/2020");
    emit f.edtAdesao->editingFinished();
    f.btnAddAdesao->click();
    EXPECT_EQ(msgs.last(), "Salvo com Sucesso!");
    EXPECT_EQ(ui::CbbIndiceDoObjeto(f.cbbServicoAdesao, 5101), -1);
    EXPECT_EQ(v("select to_char(dtCarencia, 'DD/MM/YYYY') || ':' || (idCarencia is not null) from cntAdesoesServicoCliente"
                " where idPessoa = 711").toString(), "04/05/2020:true");
    f.lvAdesoes->setCurrentItem(f.lvAdesoes->topLevelItem(0));
    f.btnRemoverAdesao->click();
    EXPECT_GE(ui::CbbIndiceDoObjeto(f.cbbServicoAdesao, 5101), 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and dsSuma like 'REMOÇÃO DE ADESÃO CLIENTE: ANA%'"), 1);
}

// A dependant with the documents and an address becomes the holder and the holder a dependant, in one go
// with the history row and the event; one without a valid CPF is refused.
TEST_F(Dependentes, SubstituteTheHolder)
{
    sql(membros::dependente(711, "ANA", 1, "'1990-01-01'") + membros::dependente(712, "BIA", 2, "'1991-01-01'"));
    sql("update tbgPessoaFisica set cdCPF = '15350946056', cdRG = '123' where idPessoa = 711;"
        "update tbgPessoaFisica set cdCPF = '00000000000', cdRG = '456' where idPessoa = 712;"
        "update cntDependente set idLogradouroReside = 931 where idPessoa in (711, 712)");
    TfrmCadastroDeContrato j;
    abreDependentes(j);
    TPaginaDependentes &p = *j.TbsDependentes;
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(1));
    p.BtnSubstituirPeloTitular->click();
    EXPECT_EQ(msgs.last(), "Dependente sem CPF. Não é possível substituir.");
    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    p.BtnSubstituirPeloTitular->click();
    EXPECT_EQ(n("select idPessoa from cntContrato where idContrato = 501"), 711);
    EXPECT_EQ(n("select count(*) from cntDependente where idContrato = 501 and idPessoa = 701"), 1);
    EXPECT_EQ(n("select count(*) from cntHistoricoSubstituicao where idContrato = 501 and idTitularAntigo = 701"
                " and idTitularNovo = 711"), 1);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"
                " and dsSuma = 'Substituição do Dependente: ANA Pelo novo Dependente: MARIA DA SILVA'"), 1);
    EXPECT_EQ(j.EdtPessoaFisica->text(), "ANA");
}

// The editor's texts stop at their columns' length in the field: a longer name typed or pasted is cut
// there, and the save goes through instead of failing at the server.
TEST_F(Dependentes, TextsStopAtTheirColumns)
{
    struct Caso { QLineEdit *TfrmEditaDependente::*campo; const char *tabela, *coluna; };
    const Caso casos[] = {{&TfrmEditaDependente::EdtNmPessoa, "tbgpessoa", "nmpessoa"},
                          {&TfrmEditaDependente::edtDsNomeSocial, "tbgpessoafisica", "dsnomesocial"},
                          {&TfrmEditaDependente::EdtDsApelido, "tbgpessoafisica", "dsapelido"},
                          {&TfrmEditaDependente::EdtCdRG, "tbgpessoafisica", "cdrg"},
                          {&TfrmEditaDependente::EdtDsEmail, "tbgpessoa", "dsemail"}};
    TfrmEditaDependente f;
    editaNovo(f, [](auto &) {});
    for (const Caso &c : casos) {
        const int tamanho = n(QString("select character_maximum_length from information_schema.columns"
                                      " where table_name = '%1' and column_name = '%2'").arg(c.tabela, c.coluna));
        ASSERT_GT(tamanho, 0) << c.coluna;
        EXPECT_EQ((f.*c.campo)->maxLength(), tamanho) << c.coluna;
    }
    const int tamanho = f.EdtNmPessoa->maxLength();
    f.EdtNmPessoa->clear();
    f.EdtNmPessoa->insert(QString(tamanho + 15, QLatin1Char('A')));
    EXPECT_EQ(f.EdtNmPessoa->text().size(), tamanho);
    msgs.clear();
    f.btnSalvar->click();
    EXPECT_GT(f.idPessoa, 0) << msgs.texts().join(" | ").toStdString();
    EXPECT_EQ(n(QString("select length(nmPessoa) from tbgPessoa where idPessoa = %1").arg(f.idPessoa)), tamanho);
}
