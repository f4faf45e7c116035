// The queue's routines that open the contractual-change and add-on viewers, through the queue's buttons and
// list: the refusals of an unpaid migration or add-on inclusion (also on a double click), the viewer at the
// top left with the contract window below it (an open "Cadastro de Contratos" reused), and the viewers opened
// by document management, which touch no queue on close.
#include "tests/backoffice/FixtureAlteracao.h"
#include "backoffice/cpd/PainelAlteracaoContratual.h"
#include "backoffice/cpd/PainelVendaAditivo.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "tests/support/ListaDaFila.h"
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {
const QString kRecusaMigracao = QStringLiteral(
    "Não é Possivel Atender uma Alteração Contratual - Migração caso a Fatura de Migração Não Tenha Sido Paga!");
const QString kRecusaAditivo = QStringLiteral("Não é Possivel Atender uma Venda de Aditivo caso a Fatura de Adesão Não Tenha Sido Paga!");
} // namespace

class VisoresDaFila : public testsupport::FixtureAlteracao {
protected:
    QList<int> codigos() const override
    {
        return {backoffice::op::Tela, backoffice::op::Excluir, 104240000, 105010001};
    }
    void SetUp() override
    {
        FixtureAlteracao::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (3, 'ALTERAÇÃO CONTRATUAL', true),
    (10, 'ADITIVO', true) on conflict do nothing;
insert into cntServico (idServico, dsServico, flAtivo, flSeguro) overriding system value values (811, 'TAXA SEGURO', true, true);
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value
    values (31, 'ADM CAMPINAS') on conflict do nothing;
update tbgFilial set idFilialAdministrativa = 31;
update segUsuario set idFilial = 1 where idPessoa = 9001 and idFilial is null;
)"));
        requerenteDaFilial();
        area = new QMdiArea;
        area->resize(1366, 1200);
        area->show();
        Telas::setAreaMdi(area);
    }
    void TearDown() override
    {
        Telas::setAreaMdi(nullptr);
        delete area;
        FixtureAlteracao::TearDown();
    }

    int fatura(bool paga)
    {
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago,"
                                         " vlPago) values (501, '001', current_date, 25, 14, %1, %2) returning idFatura")
                              .arg(paga ? QStringLiteral("localtimestamp") : QStringLiteral("null"),
                                   paga ? QStringLiteral("25") : QStringLiteral("null")))
            .toInt();
    }
    bool atendendo(int s)
    {
        return ownerValue(QStringLiteral("select coalesce(flAtendendo, false) from cpdSolicitacao where idSolicitacao = :s"),
                          {{QStringLiteral("s"), s}})
            .toBool();
    }

    // The queue in the main window's area, listing every request of the day, with request `s` selected.
    TfrmSolicitacoesDasFiliais *fila(int s)
    {
        auto *f = new TfrmSolicitacoesDasFiliais;
        Local->MostraForm(f, false);
        f->cmbFiltrarPor->setCurrentIndex(TfrmSolicitacoesDasFiliais::fTodas);
        f->btnAtualizar->click();
        testsupport::selecionaNaFila(f->LSV, s);
        return f;
    }
    // A viewer fills the room above the contract window, wide enough for its labels: none is cut.
    void confereTamanhoDoVisor(QWidget *v, int altura)
    {
        const QRect g = geometria(v);
        EXPECT_EQ(g.height(), altura);
        EXPECT_GE(g.width(), 600);
        for (QLabel *l : v->findChildren<QLabel *>())
            if (l->isVisibleTo(v) && !l->wordWrap() && !l->text().isEmpty())
                EXPECT_GE(l->width(), l->minimumSizeHint().width()) << "cut: " << l->text().toStdString();
    }
    template <class T> T *janela(const QString &titulo) { return mdi::UltimaJanela<T>({titulo}); }
    static QRect geometria(QWidget *w)
    {
        auto *s = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        return s ? s->geometry() : w->geometry();
    }

    QMdiArea *area = nullptr;
};

TEST_F(VisoresDaFila, MigracaoSemFaturaPagaNaoEAtendidaNemReaberta)
{
    const int aberta = fatura(false);
    const int s = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, flAlteraPlano,"
                                                " idFaturaMigracao) values (%1, true, true, %2);")
                                     .arg(QStringLiteral("%1"), QString::number(aberta)));
    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    ASSERT_TRUE(f->LSV->currentIndex().isValid());
    f->btnAtender->click();
    EXPECT_EQ(msgs.last(), kRecusaMigracao);
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_FALSE(atendendo(s));
    EXPECT_FALSE(f.isNull());
    EXPECT_EQ(janela<TfrmNovaVisualizacaoContratual>(QStringLiteral("Visualiza Alteração Contratual")), nullptr);

    // Attended, a double click refuses it too.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1").arg(s));
    f->btnAtualizar->click();
    ASSERT_TRUE(testsupport::selecionaNaFila(f->LSV, s));
    msgs.clear();
    emit f->LSV->doubleClicked(f->LSV->currentIndex());
    EXPECT_EQ(msgs.texts(), QStringList{kRecusaMigracao});
    EXPECT_FALSE(f.isNull());
    EXPECT_EQ(janela<TfrmNovaVisualizacaoContratual>(QStringLiteral("Visualiza Alteração Contratual")), nullptr);
    delete f.data();
}

TEST_F(VisoresDaFila, AlteracaoReusaOCadastroDeContratosAbertoNoTopo460)
{
    const int s = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteraVencimento, ddVencimentoDe,"
                                                " ddVencimentoPara) values (%1, true, 10, 20);"));
    auto *contrato = new TfrmCadastroDeContrato;
    contrato->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
    Local->MostraForm(contrato, false);
    QPointer<TfrmCadastroDeContrato> aberto = contrato;

    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    f->btnAtender->click();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();

    auto *v = janela<TfrmNovaVisualizacaoContratual>(QStringLiteral("Visualiza Alteração Contratual"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->idSolicitacao, s);
    EXPECT_TRUE(v->ReMarcaAtendidaSolicitacao);
    EXPECT_EQ(geometria(v).topLeft(), QPoint(0, 0));
    confereTamanhoDoVisor(v, 460);
    EXPECT_FALSE(v->Painel->pnlAlteraVencimento->isHidden());
    EXPECT_EQ(v->Painel->lblContrato->text(), QStringLiteral("1001"));
    EXPECT_TRUE(atendendo(s));

    ASSERT_FALSE(aberto.isNull());
    EXPECT_EQ(janela<TfrmCadastroDeContrato>(QStringLiteral("Cadastro de Contratos")), aberto.data());
    EXPECT_EQ(geometria(aberto).topLeft(), QPoint(0, 460));
    EXPECT_EQ(aberto->ChaveID, 501);
    QApplication::processEvents();
    EXPECT_TRUE(f.isNull());   // the queue closed

    // Closing the viewer asks nothing more of this routine's making: the frame brings the queue back.
    msgs.answers = {mrNo};
    v->close();
    QApplication::processEvents();
    EXPECT_FALSE(atendendo(s));
}

TEST_F(VisoresDaFila, AditivoSemAdesaoPagaRecusadoEComAdesaoPagaAbreNoTopo341)
{
    const int aberta = fatura(false), paga = fatura(true);
    const int recusada = solicitacao(10, QStringLiteral("insert into cpdAditivo (idContrato, idSolicitacao, idServico, flInclusao, idFatura)"
                                                        " values (501, %1, 811, true, %2);")
                                             .arg(QStringLiteral("%1"), QString::number(aberta)));
    const int liberada = solicitacao(10, QStringLiteral("insert into cpdAditivo (idContrato, idSolicitacao, idServico, flInclusao, idFatura)"
                                                        " values (501, %1, 811, true, %2);")
                                             .arg(QStringLiteral("%1"), QString::number(paga)));
    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(recusada);
    f->btnAtender->click();
    EXPECT_EQ(msgs.texts(), QStringList{kRecusaAditivo});
    EXPECT_FALSE(atendendo(recusada));
    ASSERT_FALSE(f.isNull());
    delete f.data();

    msgs.clear();
    f = fila(liberada);
    f->btnAtender->click();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    auto *v = janela<TfrmVisualizaVendaAditivo>(QStringLiteral("Visualiza Aditivo"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(geometria(v).topLeft(), QPoint(0, 0));
    EXPECT_EQ(v->Painel->lblTipoSolicitacao->text(), QStringLiteral("Inclusão de Taxa"));
    confereTamanhoDoVisor(v, 341);
    auto *c = janela<TfrmCadastroDeContrato>(QStringLiteral("Cadastro de Contratos"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(geometria(c).topLeft(), QPoint(0, 341));
    EXPECT_TRUE(atendendo(liberada));
    EXPECT_TRUE(f.isNull());
    msgs.answers = {mrNo};
    v->close();
    QApplication::processEvents();
    EXPECT_FALSE(atendendo(liberada));
}

TEST_F(VisoresDaFila, AnexoAbreOVisorDeAnexosEOContratoNoTopo341)
{
    const int s = solicitacao(12, QStringLiteral("insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)"
                                                 " values (%1, 'rg.pdf', '2401011230001-rg.pdf', '3 KB');"));
    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    f->btnAtender->click();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    auto *v = janela<TfrmVisualizaAnexoArquivo>(QStringLiteral("Visualiza Anexo Arquivo"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->idSolicitacao, s);
    EXPECT_EQ(geometria(v).topLeft(), QPoint(0, 0));
    confereTamanhoDoVisor(v, 341);
    auto *c = janela<TfrmCadastroDeContrato>(QStringLiteral("Cadastro de Contratos"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(geometria(c).topLeft(), QPoint(0, 341));
    EXPECT_TRUE(atendendo(s));
    EXPECT_TRUE(f.isNull());
    msgs.answers = {mrNo};
    v->close();
    QApplication::processEvents();
    EXPECT_FALSE(atendendo(s));
}

// A 1366×768 screen with the queue maximised: the hand-over lays out as from a queue at its own size (the
// viewer at the top left, wide enough for its labels, the contract window below it, neither maximised) and
// every window it opens, and the queue it brings back, lies inside the main window's area.
TEST_F(VisoresDaFila, FilaMaximizadaEntregaDentroDaArea)
{
    QMainWindow principal;
    auto *tela = new QMdiArea;
    principal.setCentralWidget(tela);
    principal.resize(1366, 768 - 40 - 30);
    principal.show();
    Telas::setAreaMdi(tela);
    QApplication::processEvents();
    const QRect util = tela->viewport()->rect();
    auto dentro = [&](QWidget *w, const char *nome) {
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_TRUE(sub) << nome;
        EXPECT_FALSE(sub->isMaximized()) << nome;
        EXPECT_TRUE(util.contains(sub->geometry())) << nome << ": " << sub->x() << "," << sub->y() << " " << sub->width() << "x"
                                                    << sub->height() << " in " << util.width() << "x" << util.height();
    };

    const int s = solicitacao(12, QStringLiteral("insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho)"
                                                 " values (%1, 'rg.pdf', '2401011230001-rg.pdf', '3 KB');"));
    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    f->JanelaMdi()->showMaximized();
    QApplication::processEvents();
    f->btnAtender->click();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    auto *v = janela<TfrmVisualizaAnexoArquivo>(QStringLiteral("Visualiza Anexo Arquivo"));
    auto *c = janela<TfrmCadastroDeContrato>(QStringLiteral("Cadastro de Contratos"));
    ASSERT_NE(v, nullptr);
    ASSERT_NE(c, nullptr);
    dentro(v, "viewer");
    dentro(c, "contract window");
    EXPECT_EQ(geometria(v).topLeft(), QPoint(0, 0));
    EXPECT_GE(geometria(v).width(), 600);
    for (QLabel *l : v->findChildren<QLabel *>()) {
        if (l->isVisibleTo(v) && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << "cut: " << l->text().toStdString();
        }
    }
    EXPECT_EQ(geometria(c).left(), 0);
    EXPECT_GE(geometria(c).top(), geometria(v).top() + 100) << "below the viewer";

    msgs.answers = {mrNo};
    v->close();
    QApplication::processEvents();
    auto *devolvida = janela<TfrmSolicitacoesDasFiliais>(QStringLiteral("Solicitações das Filiais"));
    ASSERT_NE(devolvida, nullptr);
    dentro(devolvida, "queue");
    EXPECT_FALSE(atendendo(s));
    Telas::setAreaMdi(area);
}

TEST_F(VisoresDaFila, GerenciamentoDeDocumentosNaoMexeNaFila)
{
    const int s = solicitacao(3, QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flAlteraFilial, filialDe, filialPara,"
                                                " flAlteracaoSegurado, flRenunciaSeguro, urlAnexoTermoRenuncia)"
                                                " values (%1, true, 'MATRIZ', 'FILIAL DOIS', true, true, 'termo.pdf');"));
    MessageRecorder msgs;
    auto *v = new TfrmNovaVisualizacaoContratual;
    Local->MostraForm(v, false);
    v->flGerenciamentoDeDocumento = true;
    v->idSolicitacao = s;
    v->MontaSolicitacaoContratual();
    EXPECT_FALSE(v->Painel->pnlAlteraFilial->isHidden());
    EXPECT_EQ(v->Painel->Valor(QStringLiteral("filialPara"))->text(), QStringLiteral("FILIAL DOIS"));
    // A cancelled folder prompt downloads nothing and says nothing.
    v->EscolhePasta = [](const QString &) { return QString(); };
    v->Painel->btnBaixarRenuncia->click();
    EXPECT_TRUE(msgs.texts().isEmpty());
    v->close();
    QApplication::processEvents();
    EXPECT_EQ(janela<TfrmSolicitacoesDasFiliais>(QStringLiteral("Solicitações das Filiais")), nullptr);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Finishing an attachment request one of whose files has no type: the user is told which file and what to
// do, never the name of a routine; nothing is attended nor attached.
class VisoresDaFilaAnexo : public VisoresDaFila {
protected:
    QList<int> codigos() const override { return VisoresDaFila::codigos() + QList<int>{192000001}; }
};

TEST_F(VisoresDaFilaAnexo, ArquivoSemTipoDizOQueCorrigir)
{
    sql("insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (61, 'RG') on conflict do nothing");
    const int s = solicitacao(12, QStringLiteral("insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho, idTipoArquivo)"
                                                 " values (%1, 'rg.pdf', '2401011230001-rg.pdf', '3 KB', 61),"
                                                 " (%1, 'ficha assinada.pdf', '2401011230002-ficha assinada.pdf', '5 KB', null);"));
    MessageRecorder msgs;
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    f->btnAtender->click();
    QApplication::processEvents();
    auto *v = janela<TfrmVisualizaAnexoArquivo>(QStringLiteral("Visualiza Anexo Arquivo"));
    ASSERT_NE(v, nullptr);
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    const QString todas = msgs.texts().join(QStringLiteral(" | "));
    EXPECT_TRUE(todas.contains(QStringLiteral("O arquivo \"ficha assinada.pdf\" não tem tipo de anexo"))) << todas.toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("Rejeite a solicitação"))) << todas.toStdString();
    EXPECT_FALSE(todas.contains(QStringLiteral("procedimento"), Qt::CaseInsensitive)) << todas.toStdString();
    EXPECT_FALSE(todas.contains(QStringLiteral("SPI"))) << todas.toStdString();
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull());
    EXPECT_EQ(ownerValue("select count(*) from cntArquivoAnexoContrato").toInt(), 0);
    EXPECT_FALSE(atendendo(s));
}
