// The scripted after-sales call through its widgets: the texts and lists it builds from the sale, the
// finish with its checks, its single transaction and its commissions, the refusals on the server, the
// read-only view of an audited sale and the branch's presential opener.
#include "tests/aftersales/FixtureChamada.h"

#include "aftersales/telas/AtendimentoPresencial.h"
#include "aftersales/telas/ListaPosVendaJanela.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "core/frmExibirMensagem.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/RadioGrupo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {

// The work list as the call sees it when it closes.
class ListaFalsa : public QWidget, public aftersales::ListaPosVendaJanela {
public:
    ListaFalsa() { setWindowTitle(QStringLiteral("Solicitação Pós Venda")); }
    void AtualizaListas() override { ++atualizacoes; }
    void SelecionaListView() override { ++selecoes; }
    // Counted rather than flagged, so that a test can tell one refresh from two, and can see that
    // a later call added none.
    int atualizacoes = 0, selecoes = 0;
};

// The usual path is venda() for a new sale, abre() for the call on it, clicks on the widgets, then
// processa() so that pending events, such as a window closing, are handled before windows or rows
// are counted.
class Chamada : public testsupport::FixtureChamada {
protected:
    // Every check answered "Sim", the status chosen.
    static void responde(TfrmAtendimentoPosVendaNovo &f, int status)
    {
        // The buttons are clicked, not set, so that the screen's own handlers run. Button 0 is
        // "Sim" and button 1 is "Não"; a test that needs a "Não" clicks it after this helper.
        for (TRadioGrupo *rg : {f.rgNome, f.rgEndereco, f.rgServicos, f.rgValor, f.rgDependentes, f.rgBeneficiarios})
            rg->botao(0)->click();
        // findData turns the status key into a combo position. For a status that is not offered it
        // gives -1, which leaves the combo with nothing chosen.
        f.cbbStatus->setCurrentIndex(f.cbbStatus->findData(status));
    }
    // Counts the whole table, so a test must look at it with its own sales in mind.
    int comissoes() { return conta(QStringLiteral("select count(*) from comComissao")); }
};

// ---------------------------------------------------------------- texts of the call

struct CasoPagamento {
    // `colunas` and `valores` are matched by position, as in an SQL insert, and are handed to
    // venda() to set the payment flags of the sale.
    const char *colunas;
    const char *valores;
    const char *esperado;
};

TEST_F(Chamada, FormaDePagamentoNoTexto)
{
    // The rows fix which flag wins: with debit and boleto both set the text says Boleto, with home
    // collection and debit it says Cob. Domicilio, and with no flag true it falls back to Carnê.
    const CasoPagamento casos[] = {
        {"flGeraDebito", "true", "Pagamento: Débito todo dia 10."},
        {"flGeraDebito, flGeraBoleto", "true, true", "Pagamento: Boleto todo dia 10."},
        {"flDomicilio, flGeraDebito", "true, true", "Pagamento: Cob. Domicilio todo dia 10."},
        {"flGeraRecorrencia", "true", "Pagamento: Recorrência todo dia 10."},
        {"flGeraDebito", "false", "Pagamento: Carnê todo dia 10."},
    };
    for (const CasoPagamento &c : casos) {
        const int v = venda(QString::fromLatin1(c.colunas), QString::fromLatin1(c.valores));
        TfrmAtendimentoPosVendaNovo *f = abre(v);
        // The expected texts hold accents and must be read as UTF-8; fromLatin1, used above for
        // plain column names, would garble them.
        EXPECT_EQ(f->memPagamento->toPlainText(), QString::fromUtf8(c.esperado)) << c.colunas;
        f->close();
        processa();
    }
}

TEST_F(Chamada, DiasDeCarenciaPorPromocaoIdadeOuPadrao)
{
    // "overriding system value" lets the insert choose keys 1 and 2, which the cases below refer
    // to. The periods run five days either side of today, so both promotions are in force whenever
    // the test runs.
    sql(QStringLiteral("insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraCarencia,"
                       " flCarenciaReduzida, nnQtdDias) overriding system value values"
                       " (1, 'ZERA', current_date - 5, current_date + 5, true, false, 0),"
                       " (2, 'REDUZIDA', current_date - 5, current_date + 5, false, true, 30)"));
    // The cases depend on their order, because what `faixa` does to cntCarencia stays for the next
    // one. The third adds two age bands and must take 180 from 50-60, not 45 from 0-49; the fourth
    // empties the table to reach the default of 90. Keeping the bands would give 180 again.
    struct Caso { const char *promocao; const char *faixa; int dias; } casos[] = {
        {"1", "", 0},
        {"2", "", 30},
        {"null", "insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia) values (1, 809, 50, 60, 180),"
                 " (1, 809, 0, 49, 45)", 180},
        {"null", "delete from cntCarencia", 90},
    };
    for (const Caso &c : casos) {
        if (*c.faixa)
            sql(QString::fromLatin1(c.faixa));
        // Born 55 years ago: the 50-60 band.
        const int v = venda(QStringLiteral("idPromocao"), QString::fromLatin1(c.promocao));
        // The birth date is counted back from today so that the age stays 55 over time, and it is
        // set before abre(), which is when the text is built.
        sql(QStringLiteral("update comVenda set dtNascimento = current_date - interval '55 years' where idVenda = %1").arg(v));
        TfrmAtendimentoPosVendaNovo *f = abre(v);
        // The cases differ in the number of days alone; the end date in the text is the same for
        // all four.
        EXPECT_EQ(f->memCarencia->toPlainText(), QStringLiteral("Carência de %1 dias, até 10/03/2027.").arg(c.dias)) << c.promocao;
        f->close();
        processa();
    }
}

TEST_F(Chamada, VagasDeDependentesVariaveisEAdesaoNaoPaga)
{
    // The third argument makes a sale whose payment is still missing, which memAplicativo reports
    // below.
    const int v = venda(QString(), QString(), false);
    // One dependant counts and one is marked as excluded; the second must neither be listed nor
    // take a place.
    sql(QStringLiteral("insert into comDependenteVenda (idVenda, nmDependente) values (%1, 'JOÃO DA SILVA');"
                       "insert into comDependenteVenda (idVenda, nmDependente, flExcluido) values (%1, 'EXCLUÍDO', true)")
            .arg(v));
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    EXPECT_EQ(f->lsvDependentes->topLevelItemCount(), 1);
    EXPECT_FALSE(f->lblAvisoDependentes->isHidden());
    // Three places less one dependant in force leaves 2; counting the excluded one would give 1.
    EXPECT_EQ(f->lblAvisoDependentes->text(), QStringLiteral("* AVISAR DE ESPAÇO PARA DEPENDENTES * | 2 Vaga(s) disponível(eis)."));
    EXPECT_EQ(f->memAplicativo->toPlainText(), QStringLiteral(" - Pagamento ainda não realizado! "));
    // "$CLIENTE$" and "$cliente$" alike.
    EXPECT_EQ(f->memBoasVindas->toPlainText(), QStringLiteral("Bom dia MARIA DA SILVA! Falo com MARIA DA SILVA?"));
    EXPECT_EQ(f->memAvaliacao->toPlainText(), QStringLiteral("Avalie VENDEDOR UM."));
    // The observation belongs to a "Não": its box is closed at first and opens when button 1 is
    // clicked.
    EXPECT_TRUE(f->memObsNome->isEnabled() == false);
    f->rgNome->botao(1)->click();
    EXPECT_TRUE(f->memObsNome->isEnabled());
    // The plan's three places taken: no warning.
    sql(QStringLiteral("insert into comDependenteVenda (idVenda, nmDependente) values (%1, 'B'), (%1, 'C')").arg(v));
    // The sale is opened again to have its places counted afresh. JOÃO, B and C fill all three,
    // and the excluded dependant still does not matter.
    f->close();
    processa();
    TfrmAtendimentoPosVendaNovo *g = abre(v);
    EXPECT_TRUE(g->lblAvisoDependentes->isHidden());
}

TEST_F(Chamada, ProximoSegueOsTopicosEAbreMarcaAtendimento)
{
    const int v = venda();
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    // Opening the call is enough to mark it as being attended; no button has been pressed yet.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where flAtendimento")), 1);
    ASSERT_EQ(f->trvTopicoQuestoes->topLevelItemCount(), 15);
    EXPECT_TRUE(f->btnAnterior->isHidden());
    // Fifteen topics are pages 0 to 14, so fourteen steps lead from the first to the last, where
    // btnProximo disappears.
    for (int i = 1; i <= 14; ++i)
        f->btnProximo->click();
    EXPECT_EQ(f->pgcPerguntas->currentIndex(), 14);
    EXPECT_TRUE(f->btnProximo->isHidden());
    EXPECT_FALSE(f->btnAnterior->isHidden());
    f->btnAnterior->click();
    EXPECT_EQ(f->pgcPerguntas->currentIndex(), 13);
    // A second workstation cannot open the same call.
    MessageRecorder msgs;
    // The first window is still open and its mark is set, so this attempt must fail. The recorder
    // was made just before and therefore holds this message alone, and the single window counted
    // below is the first one.
    abre(v);
    processa();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Falha ao iniciar atendimento.")});
    EXPECT_EQ(janelasAbertas(), 1);
    f->close();
    processa();
    // Closing without finishing gives the mark back; otherwise the sale could not be opened again.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where flAtendimento")), 0);
}

TEST_F(Chamada, NotificacoesMostradasUmaVezAposConfirmar)
{
    const int v = venda();
    sql(QStringLiteral("insert into comPosVendaNotificacao (idVenda, idUsuarioRegistro, dsMensagem, dtRegistro)"
                       " values (%1, 9002, 'Ligar após as 18h.', '2026-05-04 10:00')").arg(v));
    QStringList vistas;
    // Built by hand instead of through abre(), because MostraNotificacao has to be in place before
    // InicializaPosVenda shows the notices.
    auto *f = new TfrmAtendimentoPosVendaNovo();
    f->idVenda = v;
    f->idPosVenda = posVenda(v);
    f->idScript = 1;
    // Takes the place of showing the dialog: it keeps the text, presses the button that marks the
    // notice as read and answers true when the dialog ended with result 1. It captures `vistas` by
    // reference, so the list must outlive its use by the window.
    f->MostraNotificacao = [&](TfrmExibirMensagem &m) {
        vistas << m.redDsMensagem->toPlainText();
        m.btnMarcarComoLida->click();
        return m.result() == 1;
    };
    Local->MostraForm(f, false);
    f->MontaTituloTopicos();
    f->InicializaPosVenda();
    // Must stop here if no notice was shown, since vistas[0] is read next.
    ASSERT_EQ(vistas.size(), 1);
    // The author's key 9002 appears as a user name, and the stored moment 2026-05-04 10:00 as a
    // day-first date without the hour.
    EXPECT_EQ(vistas[0].trimmed(), QStringLiteral("Cadastrado Por: vendedora\nData: 04/05/2026\nMensagem: Ligar após as 18h."));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaNotificacao where not flLida")), 0);
}

// ---------------------------------------------------------------- the finish

TEST_F(Chamada, FinalizarPedeStatusEAsSeisChecagensEmOrdem)
{
    const int v = venda();
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    MessageRecorder msgs;
    f->btnFinalizar->click();
    f->cbbStatus->setCurrentIndex(f->cbbStatus->findData(2));
    const QList<TRadioGrupo *> ordem = {f->rgNome, f->rgEndereco, f->rgServicos, f->rgValor, f->rgDependentes, f->rgBeneficiarios};
    // Finish is pressed before the group is answered, so each round is stopped by the first check
    // still open and then opens the way to the next. With the earlier press without a status, that
    // makes seven messages in a fixed order.
    for (TRadioGrupo *rg : ordem) {
        f->btnFinalizar->click();
        rg->botao(0)->click();
    }
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Selecione um status para Continuar!"),
                                         QStringLiteral("Validar Informação do Nome!"), QStringLiteral("Validar Informação do Endereço!"),
                                         QStringLiteral("Validar Informação do Serviço!"),
                                         QStringLiteral("Validar Informação do Valor Adesão Pago!"),
                                         QStringLiteral("Validar Informação dos Dependentes!"),
                                         QStringLiteral("Validar Informação dos Beneficiários!")}));
    // The loop ends by answering the last group without pressing finish again, so nothing may have
    // been saved.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico")), 0);
}

TEST_F(Chamada, StatusPendenteGravaSemConclusaoNemComissao)
{
    const int v = venda();
    // The third argument is the signature number. It is given here so that the empty linksBoletos
    // at the end is due to the pending status and not to a missing number.
    TfrmAtendimentoPosVendaNovo *f = abre(v, false, QStringLiteral("4521"));
    responde(*f, 2);
    // Replaces the "Sim" that responde() gave for the address, and so opens its observation.
    f->rgEndereco->botao(1)->click();
    f->memObsEndereco->setPlainText(QStringLiteral("Mudou de rua."));
    EXPECT_FALSE(f->grpObsRejeicao->isHidden());
    // The blanks around this text and around the name JOSÉ below are deliberate: the queries
    // expect both to be stored trimmed.
    f->memObsRejeicao->setPlainText(QStringLiteral("  Endereço divergente  "));
    // Typed in two fields but stored as one moment, 2026-12-20 14:30.
    f->edtDataKit->setText(QStringLiteral("20/12/2026"));
    f->edtHoraKit->setText(QStringLiteral("14:30"));
    f->edtNomeIndicacao->setText(QStringLiteral(" JOSÉ "));
    f->edtContatoIndicacao->setText(QStringLiteral("(85) 9999-0000"));
    f->btnIncluirIndicacao->click();
    MessageRecorder msgs;
    f->btnFinalizar->click();
    processa();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(janelasAbertas(), 0);
    // One query checks the whole row. A pending status leaves dtFinalizado empty, the mark of
    // attendance is taken off, and the operator's observation, which was not typed, is stored as
    // null instead of an empty text.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idPosVendaStatus = 2 and dtFinalizado is null"
                                   " and not flAtendimento and dsObsRejeicao = 'Endereço divergente'"
                                   " and dtPrevisaoEntregaKit = '2026-12-20 14:30' and dsObsAuditoria is null")),
              1);
    // A new sale starts in status 9, so the history must record the step from 9 to 2 and the user
    // who took it.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico where idStatusAnterior = 9 and idStatusNovo = 2"
                                   " and idUsuario = 9001")),
              1);
    // Questions 1 to 7 (no motive for sale type 114).
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda")), 7);
    // Question 2 is the address, the one check answered "Não", and its observation is saved with
    // it.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda where idPerguntaPosVenda = 2 and not flResposta"
                                   " and dsObservacao = 'Mudou de rua.'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaIndicacoes where nmIndicacao = 'JOSÉ'")), 1);
    EXPECT_EQ(comissoes(), 0);
    EXPECT_TRUE(linksBoletos.isEmpty());
}

TEST_F(Chamada, NotaDoVendedorSemNotaOuDigitada)
{
    // No grade and a grade of zero are different things: the first is stored as null, the second
    // as 0. The first two cases hold the same number, so it is the box that makes the difference.
    struct Caso { bool semNota; double nota; const char *esperado; } casos[] = {
        {true, 0, "null"}, {false, 0, "0"}, {false, 8.5, "8.5"}};
    for (const Caso &c : casos) {
        const int v = venda();
        TfrmAtendimentoPosVendaNovo *f = abre(v);
        responde(*f, 2);
        // Set before the box is clicked, because the click disables the field.
        f->edtNota->setValor(c.nota);
        if (c.semNota)
            f->chkSemNota->click();
        EXPECT_EQ(f->edtNota->isEnabled(), !c.semNota);
        f->btnFinalizar->click();
        processa();
        // Question 7 holds the seller's grade. The sales of earlier rounds are still in the table,
        // so the query must name this one; coalesce turns null into a word that can be compared.
        EXPECT_EQ(ownerValue(QStringLiteral("select coalesce(vlNota::text, 'null') from comRespostaPosVenda where idPerguntaPosVenda = 7"
                                            " and idPosVenda = :p"),
                             {{QStringLiteral("p"), posVenda(v)}})
                      .toString(),
                  QString::fromLatin1(c.esperado));
    }
}

TEST_F(Chamada, AuditadoConcluiEComissionaUmaSoVez)
{
    const int v = venda();
    TfrmAtendimentoPosVendaNovo *a = abre(v, false, QStringLiteral("4521"));
    // A second workstation had loaded the same sale before the first finished.
    sql(QStringLiteral("update comPosVenda set flAtendimento = false"));
    // Could open because the line above took off the mark set by the first window. It is given no
    // signature number, which the check on the links at the end relies on.
    TfrmAtendimentoPosVendaNovo *b = abre(v);
    // Both windows are filled in before either finishes, so the second still works from what it
    // loaded before the audit was concluded.
    responde(*a, 1);
    responde(*b, 1);
    MessageRecorder msgs;
    a->btnFinalizar->click();
    processa();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idPosVendaStatus = 1 and dtFinalizado is not null")), 1);
    EXPECT_EQ(comissoes(), 1);
    // Checks the row's content as well as its number, so that a commission for another employee,
    // contract or amount would not pass.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao where idServico = 809 and idFuncionario = 60 and idContrato = 501"
                                   " and idCargoNivel = 71 and vlServico = 59.90 and vlAdesao = 30 and idUsuario = 9001")),
              1);
    b->btnFinalizar->click();
    processa();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The second finish goes through without a message and adds its own line to the history, but
    // the commission must not be paid again.
    EXPECT_EQ(comissoes(), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico where idStatusNovo = 1")), 2);
    // Only the call with a signature number offers the boleto link.
    EXPECT_EQ(linksBoletos, QStringList{QStringLiteral("1001|MARIA DA SILVA")});
}

TEST_F(Chamada, RespostaRecusadaDesfazTudoEJanelaFica)
{
    // The answer writer refuses the fifth answer of the call.
    sql(QStringLiteral(R"(
alter function SPIcomRespostaPosVenda(integer, integer, boolean, varchar, double precision) rename to SPIcomRespostaPosVenda_real;
create function SPIcomRespostaPosVenda(p_idPosVenda integer, p_idPerguntaPosVenda integer, p_flResposta boolean,
    p_dsObservacao varchar, p_vlNota double precision, out p_Retorno integer)
language plpgsql as $$
begin
    if (select count(*) from comRespostaPosVenda where idPosVenda = p_idPosVenda) >= 4 then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := SPIcomRespostaPosVenda_real(p_idPosVenda, p_idPerguntaPosVenda, p_flResposta, p_dsObservacao, p_vlNota);
end $$;)"));
    // Both names are needed: the screen now calls the new function, which passes its first four
    // answers on to the renamed one and returns -1 for the fifth.
    liberaRotinas({QStringLiteral("SPIcomRespostaPosVenda"), QStringLiteral("SPIcomRespostaPosVenda_real")});
    const int v = venda();
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    responde(*f, 1);
    f->edtNomeIndicacao->setText(QStringLiteral("ANA"));
    f->edtContatoIndicacao->setText(QStringLiteral("123"));
    f->btnIncluirIndicacao->click();
    MessageRecorder msgs;
    f->btnFinalizar->click();
    processa();
    // One message, holding a heading, a carriage return and then the cause, so the two parts are
    // checked separately below.
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro Ao Finalizar Atendimento!\r"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("Falha ao salvar resposta."))) << msgs.last().toStdString();
    EXPECT_EQ(janelasAbertas(), 1);
    // The sale is back in status 9 yet still marked as being attended, because its window stays
    // open for another try.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idPosVendaStatus = 9 and dtFinalizado is null and flAtendimento")),
              1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico")), 0);
    // Four answers had already been written when the fifth was refused, so 0 here shows that the
    // transaction was rolled back, not merely that nothing had begun.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaIndicacoes")), 0);
    EXPECT_EQ(comissoes(), 0);
    // Typed answers are kept for another try.
    EXPECT_EQ(f->rgNome->itemIndex(), 0);
    EXPECT_EQ(f->lsvIndicacoes->topLevelItemCount(), 1);
}

TEST_F(Chamada, RecusasAntesEDentroDoServidor)
{
    const int v = venda();
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    responde(*f, 1);
    MessageRecorder msgs;
    // A kit date without its hour.
    f->edtDataKit->setText(QStringLiteral("20/12/2026"));
    f->btnFinalizar->click();
    f->edtDataKit->setText(QStringLiteral("31/02/2026"));
    f->edtHoraKit->setText(QStringLiteral("10:00"));
    f->btnFinalizar->click();
    f->edtDataKit->setText(QStringLiteral("20/12/2026"));
    f->edtHoraKit->setText(QStringLiteral("25:00"));
    f->btnFinalizar->click();
    // In order: a date with no hour, a day that does not exist (31/02) with a valid hour, and a
    // valid date with hour 25. A missing hour and an impossible one share the same text.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("A Hora de Entrega digitada acima é inválida!"),
                                         QStringLiteral("A data de Entrega digitada acima é inválida!"),
                                         QStringLiteral("A Hora de Entrega digitada acima é inválida!")}));
    // The fields are now valid, but the window is closed without finishing. Closing also takes off
    // the mark, so the next user can open the same sale.
    f->edtHoraKit->setText(QStringLiteral("09:15"));
    f->close();
    processa();
    // The user who registered the sale may not audit it.
    entraComo(9002, QStringLiteral("vendedora"), {kPosVenda});
    msgs.clear();
    TfrmAtendimentoPosVendaNovo *g = abre(v);
    responde(*g, 1);
    g->btnFinalizar->click();
    processa();
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize.")))
        << msgs.last().toStdString();
    // The window stays open and the sale stays in status 9 without answers: the server's refusal
    // must undo the whole finish.
    EXPECT_EQ(janelasAbertas(), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idPosVendaStatus = 9")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda")), 0);
}

TEST_F(Chamada, AuditadaAbreSomenteLeitura)
{
    const int v = venda();
    // The update needs no filter, as this test has a single sale. The two answers give one "Sim"
    // and one "Não", and leave the other questions open for the topic colours.
    sql(QStringLiteral("update comPosVenda set idPosVendaStatus = 1, dtFinalizado = localtimestamp, dsObsAuditoria = 'OK';"
                       "insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, dsObservacao) values"
                       " (%1, 1, true, ''), (%1, 2, false, 'Rua errada')")
            .arg(posVenda(v)));
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    EXPECT_TRUE(f->finalizado);
    EXPECT_FALSE(f->btnFinalizar->isEnabled());
    EXPECT_FALSE(f->btnIncluirIndicacao->isEnabled());
    EXPECT_FALSE(f->rgNome->isEnabled());
    // Read-only rather than disabled, so the text can still be selected and read through.
    EXPECT_TRUE(f->memObsEndereco->isReadOnly());
    EXPECT_EQ(f->memObsEndereco->toPlainText(), QStringLiteral("Rua errada"));
    // The stored false comes back as button 1, the "Não".
    EXPECT_EQ(f->rgEndereco->itemIndex(), 1);
    EXPECT_EQ(f->cbbStatus->currentData().toInt(), 1);
    EXPECT_EQ(f->memObsOperador->toPlainText(), QStringLiteral("OK"));
    // Coloured topics: "Nome" green (Sim), "Endereço" red (Não), the rest unanswered.
    EXPECT_EQ(f->trvTopicoQuestoes->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(f->trvTopicoQuestoes->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(f->trvTopicoQuestoes->topLevelItem(3)->data(0, Qt::UserRole).toInt(), -1);
    // A concluded call is merely looked at, so opening it must not mark the sale as being
    // attended.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where flAtendimento")), 0);
    // The answers are locked, but moving between the topics still works.
    f->btnProximo->click();
    EXPECT_EQ(f->pgcPerguntas->currentIndex(), 1);
}

TEST_F(Chamada, PresencialPelaListaDaFilial)
{
    // Fills the shared hook that the branch's list calls to open a call. The test goes through
    // that hook below instead of creating the window itself.
    aftersales::InstalaAtendimentoPresencial();
    // A branch user with only the presential code concludes the audit, commissions included.
    entraComo(9003, QStringLiteral("agencia"), {kPresencial});
    sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 9003"));   // the sale's branch
    const int v = venda();
    backoffice::LinhaSolicitacaoUsuario l;
    l.idVenda = v;
    l.cdContrato = QStringLiteral("1001");
    l.idPosVenda = posVenda(v);
    // The stored sale is in status 9, so the 2 found in the window further down can have come from
    // this row alone.
    l.idPosVendaStatus = 2;
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda()(l, 1);
    ASSERT_EQ(janelasAbertas(), 1);
    auto *f = qobject_cast<TfrmAtendimentoPosVendaNovo *>(area->subWindowList().last()->widget());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->flSolicitacaoDoUsuario);
    EXPECT_EQ(f->idStatus, 2) << "the list hands the sale's after-sales status to the call";
    EXPECT_TRUE(f->btnAlterarDados->isHidden());
    QList<int> status;
    // Item 0 is skipped as it is not a status. With the presential code alone, statuses 1 and 2
    // are the ones offered.
    for (int i = 1; i < f->cbbStatus->count(); ++i)
        status << f->cbbStatus->itemData(i).toInt();
    EXPECT_EQ(status, (QList<int>{1, 2}));
    responde(*f, 1);
    MessageRecorder msgs;
    f->btnFinalizar->click();
    processa();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idPosVendaStatus = 1 and idUsuario = 9003")), 1);
    EXPECT_EQ(comissoes(), 1);
    // The hook is shared by the whole program, so it is emptied here; otherwise later tests would
    // find it still installed.
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda() = nullptr;
}

} // namespace

namespace {

TEST_F(Chamada, MinimizarParaKinboxGuardaRespostasEAtualizaLista)
{
    // Shown in the same area as the call, which has to find it there when it closes.
    // janelasAbertas() gives 0 further down with this list still present, so that count is of
    // calls and not of windows in general.
    auto *lista = new ListaFalsa;
    Local->MostraForm(lista, false);
    const int v = venda();
    // Built by hand because flkinBox must be set before the window is shown and started; it is
    // what makes btnMinimizar appear.
    auto *f = new TfrmAtendimentoPosVendaNovo();
    f->idVenda = v;
    f->idPosVenda = posVenda(v);
    f->idScript = 1;
    f->flkinBox = true;
    Local->MostraForm(f, false);
    f->MontaTituloTopicos();
    f->InicializaPosVenda();
    EXPECT_FALSE(f->btnMinimizar->isHidden());
    f->rgNome->botao(1)->click();
    f->memObsNome->setPlainText(QStringLiteral("Nome com acento errado"));
    f->edtNomeIndicacao->setText(QStringLiteral("PEDRO"));
    f->edtContatoIndicacao->setText(QStringLiteral("999"));
    f->btnIncluirIndicacao->click();
    MessageRecorder msgs;
    f->btnMinimizar->click();
    processa();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(janelasAbertas(), 0);
    // The sale changes one mark for the other: it waits in Kinbox and is no longer being attended
    // here, and its status stays 9 because nothing was concluded.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where flAtendimentoKinbox and not flAtendimento"
                                   " and idPosVendaStatus = 9")),
              1);
    // One check out of six was answered and is kept all the same; minimizing does not ask for the
    // full set as finishing does.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda where idPerguntaPosVenda = 1 and not flResposta")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaIndicacoes")), 1);
    EXPECT_EQ(lista->atualizacoes, 1);
    EXPECT_EQ(lista->selecoes, 1);
    // The sale's key goes to the Kinbox property. The ordinary one is left alone, and a property
    // that was not set reads as 0.
    EXPECT_EQ(lista->property("idVendaSelecionadoKickBox").toInt(), v);
    EXPECT_EQ(lista->property("idVendaSelecionado").toInt(), 0);
    // A presential call leaves the work list alone.
    TfrmAtendimentoPosVendaNovo *p = abre(v, true);
    p->close();
    processa();
    // Still the 1 from the minimized call, so closing the presential one added nothing.
    EXPECT_EQ(lista->atualizacoes, 1);
}

} // namespace

namespace {

TEST_F(Chamada, MotivoSoEmTransferencia)
{
    // Type 114 has the motive closed and type 120 has it open.
    struct Caso { int tipo; bool motivo; } casos[] = {{114, false}, {120, true}};
    for (const Caso &c : casos) {
        const int v = venda();
        // Changed before abre(), because the call decides from the sale's type whether the motive
        // may be typed.
        sql(QStringLiteral("update comVenda set idTipoVenda = %1 where idVenda = %2").arg(c.tipo).arg(v));
        TfrmAtendimentoPosVendaNovo *f = abre(v);
        EXPECT_EQ(f->memMotivo->isEnabled(), c.motivo) << c.tipo;
        if (c.motivo)
            f->memMotivo->setPlainText(QStringLiteral("Indicação de vizinho"));
        responde(*f, 2);
        f->btnFinalizar->click();
        processa();
        // The motive is question 8, and its row must exist just for type 120. The filter by sale
        // keeps the two rounds apart.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from comRespostaPosVenda where idPerguntaPosVenda = 8 and flResposta"
                                       " and dsObservacao = 'Indicação de vizinho' and idPosVenda = %1").arg(posVenda(v))),
                  c.motivo ? 1 : 0)
            << c.tipo;
    }
}

TEST_F(Chamada, AlterarDadosAbreOContratoDaVenda)
{
    // Contract 1001 leads to key 501. No contract is found for 7777; its 0 selects the branch
    // below that expects a message.
    struct Caso { const char *cdContrato; int idContrato; } casos[] = {{"1001", 501}, {"7777", 0}};
    for (const Caso &c : casos) {
        const int v = venda();
        sql(QStringLiteral("update comVenda set cdContrato = %1 where idVenda = %2").arg(QString::fromLatin1(c.cdContrato)).arg(v));
        TfrmAtendimentoPosVendaNovo *f = abre(v);
        QList<int> abertos;
        // Records the key instead of opening the contract's screen, so the test can check what
        // would be opened and that nothing is opened for an unknown contract.
        f->AbreContrato = [&](int id) { abertos << id; };
        MessageRecorder msgs;
        f->btnAlterarDados->click();
        if (c.idContrato > 0) {
            EXPECT_EQ(abertos, QList<int>{c.idContrato});
            EXPECT_TRUE(msgs.texts().isEmpty());
        } else {
            EXPECT_TRUE(abertos.isEmpty());
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não Foi Possível Localizar o Contrato")});
        }
        f->close();
        processa();
    }
}

} // namespace

namespace {

TEST_F(Chamada, ServicosIndividuaisDoTitularECopias)
{
    const int v = venda();
    // Service 801 is entered both for the sale and for the customer. That is why TAXA FUNERAL
    // appears in the copy of the contract's services and again in that of the holder.
    sql(QStringLiteral("insert into comServicoVenda (idVenda, idServico, idFuncionario) values (%1, 801, 60);"
                       "insert into comServicoCliente (idVenda, idServico) values (%1, 801);"
                       "insert into comDependenteVenda (idVenda, nmDependente) values (%1, 'JOÃO DA SILVA')")
            .arg(v));
    TfrmAtendimentoPosVendaNovo *f = abre(v);
    // Three steps from page 0 lead to page 3, the services, where the longer question announces
    // the individual ones.
    for (int i = 0; i < 3; ++i)
        f->btnProximo->click();
    EXPECT_EQ(f->lblPergunta->text(), QStringLiteral("Conferir Serviços do Contrato e Serviços Individuais do Titular"));
    EXPECT_FALSE(f->lsvServicosTitular->isHidden());
    f->btnCopiarServicos->click();
    // Each copied item ends with a carriage return, the last one included, so the comparison has
    // to carry it too.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("PLANO BRONZE\rTAXA FUNERAL\r"));
    f->btnCopiarServicosTitular->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Serviços do Titular:\rTAXA FUNERAL\r"));
    f->btnCopiarDependentes->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Dependente: JOÃO DA SILVA\r"));
    f->close();
    processa();
    // Without individual services neither the list nor the suffix.
    const int w = venda();
    // The second sale has no individual service, so the same page must drop the suffix from the
    // question and hide both the holder's list and its copy button.
    TfrmAtendimentoPosVendaNovo *g = abre(w);
    for (int i = 0; i < 3; ++i)
        g->btnProximo->click();
    EXPECT_EQ(g->lblPergunta->text(), QStringLiteral("Conferir Serviços do Contrato"));
    EXPECT_TRUE(g->lsvServicosTitular->isHidden());
    EXPECT_TRUE(g->btnCopiarServicosTitular->isHidden());
}

} // namespace
