// The request list and the entry form through their widgets: the kind tree, the overdue rule, altering,
// deleting, the tabs of a new and a stored request, view mode, the holder-type switch, the header's cycle,
// a check's message with its tab and focus, and a save that files 4, 2, 1 or leaves the form open.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/telas/frmSolicitacaoCPD.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;
using namespace backoffice;

namespace {

// Works the request list and the entry form as a user would, by clicking widgets, then checks
// messages, tabs and tables. The list form has two replaceable hooks: EscolheContrato supplies the
// contract and MostraCadastro receives the prepared entry form, so no modal dialog waits for
// input. MessageRecorder keeps the messages shown and supplies answers to questions. The entry
// form is also opened directly; its contract, flags and mode must then be set before show(),
// because opening it decides which tabs appear and what is loaded.
QTreeWidgetItem *noDaArvore(QTreeWidget *t, const QString &texto)
{
    // MatchRecursive is needed because the kinds also sit below group nodes; without it Qt
    // searches the top level alone.
    const auto achados = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}

// The assertion ends this helper but not the test that called it, so an absent node is reported
// and the test goes on without the click.
void duploClique(QTreeWidget *t, const QString &texto)
{
    QTreeWidgetItem *it = noDaArvore(t, texto);
    ASSERT_TRUE(it) << texto.toStdString();
    t->setCurrentItem(it);
    // Emits the signal directly, so the result does not depend on the node being expanded or on
    // where it is drawn.
    emit t->itemDoubleClicked(it, 0);
}

// Finds the row by the request id kept in the first column's user data. With an unknown id the
// current row stays as it was.
void seleciona(TfrmSolicitacaoCPD &f, int idSolicitacao)
{
    for (int i = 0; i < f.lvSolicitacoes->topLevelItemCount(); ++i)
        if (f.lvSolicitacoes->topLevelItem(i)->data(0, Qt::UserRole).toInt() == idSolicitacao)
            f.lvSolicitacoes->setCurrentItem(f.lvSolicitacoes->topLevelItem(i));
}

} // namespace

class TelaSolicitacao : public testsupport::FixtureSolicitacao {
protected:
    // The list opened on contract 501 with `vencidas` overdue fees as the finder counts them.
    void abre(TfrmSolicitacaoCPD &f, int vencidas = 0)
    {
        // Set before show(), since the form asks for its contract while opening. The count is
        // captured by value because the form keeps the function after this helper has returned.
        f.EscolheContrato = [vencidas] {
            return QVariantMap{{QStringLiteral("idContrato"), 501}, {QStringLiteral("cdCPF"), QStringLiteral("52998224725")},
                               {QStringLiteral("flPessoaFisica"), true}, {QStringLiteral("QtdVencidas"), vencidas}};
        };
        f.show();
    }
    // Compares tabs by title, so the checks read as what the user sees.
    static QString paginaAtiva(const TfrmCadSolicitacaoCPD &c) { return c.pgc1->tabText(c.pgc1->currentIndex()); }
};

TEST_F(TelaSolicitacao, ArvoreDeTiposLigaAsFlagsDoCadastro)
{
    MessageRecorder msgs;
    TfrmSolicitacaoCPD f;
    abre(f);
    EXPECT_EQ(f.lblContrato->text(), QStringLiteral("1001"));
    EXPECT_TRUE(f.btnSolicitar->isEnabled());
    ASSERT_TRUE(noDaArvore(f.tvOperacoes, QStringLiteral("Solicitação de Cartão")));   // from the operation registry

    // With no kind chosen, the button gives a message and no entry form opens.
    f.btnSolicitar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe quais as Solicitações a serem Realizadas!"));

    // These two nodes add nothing to the filter list, unlike the nodes double-clicked next.
    duploClique(f.tvOperacoes, QStringLiteral("Alteração Contratual"));
    duploClique(f.tvOperacoes, QStringLiteral("Aditivo"));
    EXPECT_EQ(f.lvFiltros->count(), 0);
    // Double-clicked twice to show that a kind is listed once: the five double clicks from here on
    // leave four rows.
    duploClique(f.tvOperacoes, QStringLiteral("Dados Pagamento"));
    duploClique(f.tvOperacoes, QStringLiteral("Dados Pagamento"));
    duploClique(f.tvOperacoes, QStringLiteral("Dados Serviços"));
    duploClique(f.tvOperacoes, QStringLiteral("Solicitação de Cartão"));
    duploClique(f.tvOperacoes, QStringLiteral("Exclusão Aditivo"));
    EXPECT_EQ(f.lvFiltros->count(), 4);

    FlagsSolicitacao recebidas;
    QString abriuEm;
    // The entry form belongs to the list form, so what the test needs is copied out before
    // returning. It is shown first because the active tab is settled on opening; Rejected tells
    // the list that nothing was saved.
    f.MostraCadastro = [&](TfrmCadSolicitacaoCPD &c) {
        recebidas = c.flags;
        c.show();
        abriuEm = paginaAtiva(c);
        c.close();
        return int(QDialog::Rejected);
    };
    f.btnSolicitar->click();
    // "Dados Serviços" sets FlAlteraPlano and "Exclusão Aditivo" sets flAditivoExclusao. The next
    // line makes sure that the exclusion does not switch on flAditivo as well.
    EXPECT_TRUE(recebidas.flPagamento && recebidas.FlAlteraPlano && recebidas.flCartao && recebidas.flAditivoExclusao);
    EXPECT_FALSE(recebidas.flAlteracaoTitular || recebidas.flCarneContrato || recebidas.flAditivo);
    EXPECT_EQ(abriuEm, QStringLiteral("Forma de Pagamento"));   // a new request: payment before plan and card

    // "Limpar Filtros" removes the ticked rows.
    f.lvFiltros->item(0)->setCheckState(Qt::Unchecked);
    f.btnLimparFiltros->click();
    EXPECT_EQ(f.lvFiltros->count(), 1);
}

TEST_F(TelaSolicitacao, InadimplenteSemPermissaoNaoInicia)
{
    // Created before the form because the refusal appears while the form is opening.
    MessageRecorder msgs;
    TfrmSolicitacaoCPD f;
    abre(f, 5);
    // The leading space belongs to the text and is compared exactly. The finder's count of 5 is
    // over the limit of 4.
    EXPECT_EQ(msgs.last(), QStringLiteral(" Clientes Inadimplente acima de 4 mensalidades em aberto! Sem Permissão para Fazer Novas Solicitações."));
    EXPECT_FALSE(f.btnSolicitar->isEnabled());
    // A cancelled finder leaves nothing to request.
    f.EscolheContrato = [] { return QVariantMap(); };
    f.btnOutroContrato->click();
    EXPECT_FALSE(f.btnSolicitar->isEnabled());
    EXPECT_EQ(f.lvSolicitacoes->topLevelItemCount(), 0);
}

class TelaInadimplenteComPermissao : public TelaSolicitacao {
protected:
    // The overdue permission comes first in the list, so that a match at index 0 is tested here as
    // well.
    QList<int> codigos() const override { return {op::SolicitarInadimplente, op::Tela}; }
};

TEST_F(TelaInadimplenteComPermissao, PrimeiroCodigoPermiteIniciar)
{
    MessageRecorder msgs;
    TfrmSolicitacaoCPD f;
    abre(f, 5);
    // The whole record is checked, not the last message, so no warning at all may have appeared
    // despite the five overdue fees.
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_TRUE(f.btnSolicitar->isEnabled());
}

TEST_F(TelaSolicitacao, AlterarVisualizarEExcluirPelaLista)
{
    const int semRetorno = solicitacao(12, QStringLiteral(
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'sem volta', false), (%1, 'motivo novo', true)"));
    const int corrigida = solicitacao(12, QStringLiteral(
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'x');"
        "update cpdSolicitacao set dtRetorno = localtimestamp where idSolicitacao = %1"));
    // Attended as well as a second copy: altering must give the second-copy message, while
    // deleting must give the attended one.
    const int segundaVia = solicitacao(4, QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1"));
    const int cartao = solicitacao(2);
    // Rejected with flRetorno left to its default and with one stored file, so it can be
    // corrected; later the same request is the one deleted.
    const int anexo = solicitacao(12, QStringLiteral(
        "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo) values (%1, 'rg.pdf');"
        "insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'ilegível')"));
    MessageRecorder msgs;
    TfrmSolicitacaoCPD f;
    abre(f);
    ASSERT_EQ(f.lvSolicitacoes->topLevelItemCount(), 5);

    struct Caso { int id; const char *mensagem; };
    for (const Caso &c : std::vector<Caso>{{semRetorno, "Solicitação Rejeitada Sem Permissão de Retorno!\nMotivo: motivo novo"},
                                           {corrigida, "Solicitação Sem Permissão Para Alterar!"},
                                           {segundaVia, "Não é Possível Alterar uma Solicitação de 2ª Via de Contrato."}}) {
        seleciona(f, c.id);
        // Triggers the menu action itself, so the popup menu does not have to be open.
        f.AlterarSolicitao1->trigger();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem));
    }

    // The correctable one opens in alter mode on its attachments, with the stored file.
    int modo = -1;
    int arquivos = -1;
    f.MostraCadastro = [&](TfrmCadSolicitacaoCPD &c) {
        c.show();
        modo = c.getOP;
        arquivos = c.lvAnexoArquivo->topLevelItemCount();
        c.close();
        return int(QDialog::Rejected);
    };
    seleciona(f, anexo);
    f.AlterarSolicitao1->trigger();
    EXPECT_EQ(modo, 1);
    EXPECT_EQ(arquivos, 1);

    // Deleting: the card is refused first; the attachment request goes after the question.
    f.pmOpcoesPopup();
    EXPECT_TRUE(f.ExcluirSolicitao1->isVisible());
    seleciona(f, cartao);
    f.ExcluirSolicitao1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido excluir solicitação de Cartão. Solicite à auditoria."));
    seleciona(f, segundaVia);
    f.ExcluirSolicitao1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é Possível Excluir uma Solicitação já Atendida."));
    seleciona(f, anexo);
    // Queues a "no" for the next question; the list must then still hold its five rows.
    msgs.answers = {mrNo};
    f.ExcluirSolicitao1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja Mesmo Excluir a Solicitação De Anexo de Arquivo ?"));
    EXPECT_EQ(f.lvSolicitacoes->topLevelItemCount(), 5);
    // No answer is queued this time, and the recorder's default reply lets the deletion go ahead:
    // five rows become four.
    f.ExcluirSolicitao1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Removida com Sucesso!"));
    EXPECT_EQ(f.lvSolicitacoes->topLevelItemCount(), 4);
    EXPECT_EQ(conta("select count(*) from cpdAnexoArquivo"), 0);
}

TEST_F(TelaSolicitacao, CarneSegundaViaECartaoPelosCampos)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    // Stands in for the list form, which would otherwise fill in the contract and the flags. The
    // mode is left at its default, a new request.
    c.idContrato = 501;
    c.flags.flCarneContrato = c.flags.flCartao = true;
    c.show();
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Carnê/Boleto/Contrato"));
    // Tabs of kinds that were not chosen are hidden, not removed, so the page constants keep their
    // positions.
    EXPECT_FALSE(c.pgc1->isTabVisible(pgDadosTitular));
    ASSERT_EQ(c.lvPessoasCartao->topLevelItemCount(), 3);   // holder and dependants

    // click() is used instead of setChecked() so that the handlers of a user's click run too.
    c.chkCarne->click();
    c.chk2Via->click();
    // Month 13 spoils the initial reference while the final one is valid, so the message can come
    // from one field alone.
    c.edtReferenciaInicial->setText(QStringLiteral("13/2024"));
    c.edtReferenciaFinal->setText(QStringLiteral("12/2025"));
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Referência Inicial está Informada Errada!"));
    // focusWidget() gives the form's own focus child even when its window is not active, which
    // keeps the check independent of the desktop.
    EXPECT_EQ(c.focusWidget(), c.edtReferenciaInicial);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0);

    c.edtReferenciaInicial->setText(QStringLiteral("01/2025"));
    // The form starts with all three persons ticked. Unticking the middle one leaves two, the
    // count expected in cpdDependenteCartao at the end.
    c.lvPessoasCartao->topLevelItem(1)->setCheckState(0, Qt::Unchecked);   // the dependant without a valid CPF
    // Returns to the booklet tab first, so that finding the card tab active afterwards proves that
    // the check itself moved there.
    c.pgc1->setCurrentWidget(c.tsCarne);
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe onde será feita a retirada do cartão!"));
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Cartão"));
    // The booklet passed and the card's pickup was the last thing open, so after this choice the
    // same button saves and closes the form with Accepted.
    c.grpRetirada->button(0)->click();
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Gravada com Sucesso!"));
    EXPECT_EQ(c.result(), int(QDialog::Accepted));
    EXPECT_EQ(ownerValue("select string_agg(idOperacao::text, ',' order by idSolicitacao) from cpdSolicitacao").toString(),
              QStringLiteral("4,2,1"));
    EXPECT_EQ(conta("select count(distinct xmin::text) from cpdSolicitacao"), 1);
    EXPECT_EQ(conta("select count(*) from cpdDependenteCartao"), 2);
}

TEST_F(TelaSolicitacao, FalhaNoServidorDeixaOFormularioAbertoENadaGravado)
{
    // Five unpaid invoices go straight into the table. The entry form is opened without the list,
    // whose own overdue check is thereby skipped, so the refusal has to come from the server
    // during the save.
    for (int i = 1; i <= 5; ++i)
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                           " values (501, '0%1/2024', date '2024-01-10' + %1 * interval '1 month', 50, 2)").arg(i));
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flCarneContrato = c.flags.flCartao = true;
    c.show();
    c.chkCarne->click();
    c.chk2Via->click();
    c.edtReferenciaInicial->setText(QStringLiteral("01/2025"));
    c.edtReferenciaFinal->setText(QStringLiteral("06/2025"));
    c.lvPessoasCartao->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    c.grpRetirada->button(1)->click();
    c.imgConfirmaSelecionado->click();
    // The form puts its own prefix before the server's text, so the two parts are checked
    // separately.
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro ao gerar a Solicitação \n")));
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("Inadimplente acima de 4 mensalidades")));
    EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Solicitação Gravada com Sucesso!")));
    // The form stays open with the fields as typed, so the user can try again without entering
    // them anew.
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.edtReferenciaFinal->text(), QStringLiteral("06/2025"));
    EXPECT_TRUE(c.chk2Via->isChecked());
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0);
}

TEST_F(TelaSolicitacao, VisualizarDesabilitaTudoMenosDependentes)
{
    // Two changes are stored in one operation 3 request. The dependants flag brings up two tabs,
    // the dependants and their cover, and the plan flag brings up the third.
    const int id = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteracaoDependente, flAlteraPlano)"
                                                 " values (%1, true, true)"));
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    // Mode 2 is viewing; 1, used in the correction tests, is altering.
    c.getOP = 2;
    c.idSolicitacaoAlteracao = id;
    c.idOperacao = 3;
    c.flags = FlagsDaSolicitacao(&dm->ADOConnection1, id, 3);
    c.show();
    EXPECT_TRUE(c.pgc1->isTabVisible(pgDependentes));
    EXPECT_TRUE(c.pgc1->isTabVisible(pgCoberturaBenef));
    EXPECT_TRUE(c.pgc1->isTabVisible(pgPlano));
    EXPECT_EQ(c.btnLimparModificacao->text(), QStringLiteral("Remover Modificação"));
    // Goes through hidden pages too. The two dependant pages stay enabled so that their lists can
    // still be used, which is why their buttons have to be checked one by one below.
    for (int i = 0; i < c.pgc1->count(); ++i)
        EXPECT_EQ(c.pgc1->widget(i)->isEnabled(), i == pgDependentes || i == pgCoberturaBenef) << i;
    for (QPushButton *b : {c.btnIncluirDependente, c.btnAlterarDependente, c.btnExcluirDependente, c.btnLimparModificacao,
                           c.btnIncluirDependenteCobertura, c.btnAlterarDependenteCobertura, c.btnExcluirDependenteCobertura,
                           c.btnLimparDependenteCobertura})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // isVisibleTo asks whether the button would show within its form, so the answer concerns the
    // button's own hiding and not the state of the window.
    EXPECT_FALSE(c.imgConfirmaSelecionado->isVisibleTo(&c));
}

TEST_F(TelaSolicitacao, PlanoEPagamentoAbrem)
{
    // Stores a plan change and a direct debit in one request, with a rejection that makes it open
    // to correction.
    const int id = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteraPlano, flGeraDebito)"
                                                 " values (%1, true, true);"
                                                 "insert into cpdRejeicao (idSolicitacao, dsRejeicao) values (%1, 'x')"));
    MessageRecorder msgs;
    {
        // The inner block destroys this form before the second one opens. A new request with both
        // flags starts on payment, whereas the stored one below starts on the plan.
        TfrmCadSolicitacaoCPD c;
        c.idContrato = 501;
        c.flags.FlAlteraPlano = c.flags.flPagamento = true;
        c.show();
        EXPECT_EQ(paginaAtiva(c), QStringLiteral("Forma de Pagamento"));
    }
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.getOP = 1;
    c.idSolicitacaoAlteracao = id;
    c.idOperacao = 3;
    c.flags = FlagsDaSolicitacao(&dm->ADOConnection1, id, 3);
    c.show();
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Plano"));
    // The stored record comes back: "Alterar Plano" and the debit box checked. With "Alterar Plano" unchecked, a
    // checked debit box with an empty agency stops on the payment tab.
    EXPECT_TRUE(c.chkAlterarPlano->isChecked());
    EXPECT_TRUE(c.chkDebitoAutomatico->isChecked());
    c.chkAlterarPlano->click();
    // The CPF and the bank are filled in so that the empty agency is the next thing the check
    // meets.
    c.edtCdCPFBancoDebito->setText(QStringLiteral("52998224725"));
    c.cbbBancoDebito->addItem(QStringLiteral("BANCO"));
    // Index 1 exists because the combo already had an entry before the bank added above.
    c.cbbBancoDebito->setCurrentIndex(1);
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Agência da Conta do Débito Automático!"));
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Forma de Pagamento"));
    EXPECT_EQ(c.focusWidget(), c.edtCdAgenciaBancoDebito);
}

TEST_F(TelaSolicitacao, TipoDoTitularUmDepoisZeroEscondeAdicionais)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flAlteracaoTitular = true;
    c.show();
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Dados Titular"));
    EXPECT_FALSE(c.edtNovoTitular->isEnabled());
    EXPECT_FALSE(c.pgc1->isTabVisible(pgDadosAdicionais));
    // QButtonGroup::button looks a button up by its id, not by its place on the screen. Type 1
    // brings in a new holder, so the additional data tab opens and the address change is ticked
    // and locked.
    c.grpTipo->button(1)->click();
    EXPECT_TRUE(c.pgc1->isTabVisible(pgDadosAdicionais));
    EXPECT_TRUE(c.flags.flAlteraAdicionais);
    EXPECT_TRUE(c.chkAlterarEndereco->isChecked());
    EXPECT_FALSE(c.chkAlterarEndereco->isEnabled());
    EXPECT_EQ(c.edtNovoTitular->text(), QStringLiteral("Clique Para Escolher o Novo Titular"));
    // The field holds a prompt at this point, and Escolhido must not take that text for a chosen
    // holder.
    EXPECT_FALSE(TfrmCadSolicitacaoCPD::Escolhido(c.edtNovoTitular));
    // Going back to type 0 has to undo the whole switch. The flags decide which kinds take part in
    // a save, so a leftover flAlteraAdicionais would keep a hidden tab's data in it.
    c.grpTipo->button(0)->click();
    EXPECT_FALSE(c.pgc1->isTabVisible(pgDadosAdicionais));
    EXPECT_FALSE(c.flags.flAlteraAdicionais);
    EXPECT_FALSE(c.flAlteracaoDadosAdicionaisExtra);
    EXPECT_TRUE(c.chkAlterarEndereco->isEnabled());
    EXPECT_EQ(c.edtNovoTitular->text(), QStringLiteral("MARIA DA SILVA"));
}

TEST_F(TelaSolicitacao, CicloDeQuatroAnosNoCabecalho)
{
    sql(QString::fromUtf8(R"(
insert into tbgRegraNegocio (idRegraNegocio, nmRegraNegocio) overriding system value values (77, 'CicloContrato4Anos');
insert into tbgFilialRegra (idFilial, idRegraNegocio) values (1, 77);
update cntContrato set dtAdesao = current_date - interval '10 years' where idContrato = 501;
)"));
    // Ten years back plus eight gives a cycle that began two years ago; 48 months on, it ends two
    // years from now.
    const QDate inicio = QDate::currentDate().addYears(-10).addYears(8);
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flAnexoArquivo = true;
    c.show();
    EXPECT_EQ(c.lblCiclo->text(), inicio.toString("dd/MM/yyyy") + " até " + inicio.addMonths(48).toString("dd/MM/yyyy"));
    EXPECT_EQ(c.lblContrato->text(), QStringLiteral("1001"));
    // No death is recorded for the holder here, so there is no remission date to show.
    EXPECT_TRUE(c.lblRemicao->text().isEmpty());
    EXPECT_EQ(paginaAtiva(c), QStringLiteral("Inclusão de Anexo/Arq."));
}
