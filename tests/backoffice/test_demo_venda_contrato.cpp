// The demo's pre-contract review walked to its end through the queue's widgets: the new contract's sale is
// attended, the contract window opens with the sale's contract type, waiting period and address, saving it
// brings the sale's invoices to the contract, and closing the review marks the request attended; the
// renewal's review (the door of the fee waiver) is reached too; and the whole walk of a sale whose adhesion
// is open: the cash desk, the queue, the new contract and the after-sales call.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "aftersales/telas/frmEscolhaAtendimentoPosVenda.h"
#include "aftersales/telas/frmMensagemTeleMarketing.h"
#include "aftersales/telas/frmSolicitacaoPosVenda.h"
#include "cashdesk/telas/frameBaixaAdesaoMigracao.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"
#include "core/ui/FloatEdt.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "booklets/telas/frmCadDispensa.h"
#include "contracts/form/CamposContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

class DemoVendaContrato : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        // A back-office user of the queue and the contract window, working for every branch.
        entraComo(990001, QStringLiteral("cpdwalk"), {104240000, 103071000, 102031000, 102031001, 102031002});
        sql("update segUsuario set idFilial = (select min(idFilial) from tbgFilial) where idPessoa = 990001;"
            "insert into segVisibilidadeFilial (idUsuario, idFilial) select 990001, idFilial from tbgFilial"
            " on conflict do nothing");
        // A modal window the walk did not expect is closed and reported, so nothing blocks.
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                if (esperados.contains(QString::fromLatin1(m->metaObject()->className())))
                    return;
                modais << QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" ") + m->windowTitle();
                m->close();
            }
        });
        vigia.start(200);
        principal = std::make_unique<QMainWindow>();
        area = new QMdiArea(principal.get());
        principal->setCentralWidget(area);
        principal->resize(1400, 1000);
        principal->show();
        Telas::setAreaMdi(area);
    }
    void TearDown() override
    {
        vigia.stop();
        EXPECT_TRUE(modais.isEmpty()) << modais.join(QStringLiteral(" | ")).toStdString();
        if (area) {
            MessageRecorder fecha;
            fecha.answers = {mrYes, mrYes, mrYes};
            area->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Telas::setAreaMdi(nullptr);
        principal.reset();
        DbTest::TearDown();
    }

    int solicitacaoDe(const QString &cliente)
    {
        return ownerValue(QStringLiteral("select min(idSolicitacao) from comVenda where nmCliente = :c"), {{QStringLiteral("c"), cliente}})
            .toInt();
    }
    // The queue with every request listed, request `s` selected, and "Atender" clicked.
    void atende(int s)
    {
        auto *f = new TfrmSolicitacoesDasFiliais;
        Local->MostraForm(f, false);
        f->cmbFiltrarPor->setCurrentIndex(TfrmSolicitacoesDasFiliais::fNaoAtendidas);
        f->btnAtualizar->click();
        bool achou = false;
        for (int i = 0; i < f->LSV->topLevelItemCount(); ++i)
            if (f->LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == s) {
                f->LSV->setCurrentItem(f->LSV->topLevelItem(i));
                achou = true;
            }
        ASSERT_TRUE(achou) << "request " << s << " listed by the queue";
        f->btnAtender->click();
        QApplication::processEvents();
    }

    // The last open window of the kind in the main window's area.
    template <class T> T *janela()
    {
        T *achada = nullptr;
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *t = qobject_cast<T *>(sub->widget()))
                achada = t;
        return achada;
    }

    std::unique_ptr<QMainWindow> principal;
    QMdiArea *area = nullptr;
    QTimer vigia;
    QStringList modais;
    QStringList esperados;   // the modal windows a walk answers itself
};

TEST_F(DemoVendaContrato, NovoContratoDaVendaAteOAtendimento)
{
    const int s = solicitacaoDe(QStringLiteral("CLIENTE REVISÃO NOVO CONTRATO"));
    ASSERT_GT(s, 0);
    const int idVenda = ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = %1").arg(s)).toInt();
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty()) << "the sale carries its contract number";

    MessageRecorder msgs;
    atende(s);
    auto *v = janela<TfrmVisualizaPreContrato>();
    auto *c = janela<TfrmCadastroDeContrato>();
    ASSERT_NE(c, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(v, nullptr);
    // Nothing refused: the adhesion is paid, the type's rules give the holder's waiting period.
    for (const QString &m : msgs.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("carência")) || m.contains(QStringLiteral("Não é Possivel"))
                     || m.contains(QStringLiteral("endereço da venda")))
            << m.toStdString();
    EXPECT_EQ(c->OP, TfrmCadastroDeContrato::TOperacao::i);
    EXPECT_EQ(c->Campos->CmbTipo->currentText(), QStringLiteral("PESSOA FÍSICA"));
    EXPECT_EQ(c->idCarencia, ownerValue("select min(idCarencia) from cntCarencia where idTipoContrato = 1 and idServico = 1"
                                        " and nrIdadeAte = 59").toInt());
    EXPECT_EQ(c->EdtCdContrato->text(), cd);
    // The address typed in the sale, on its registered street.
    const int rua = ownerValue(QStringLiteral("select fnLogradouroDaVenda(%1)").arg(idVenda)).toInt();
    ASSERT_GT(rua, 0);
    EXPECT_EQ(c->idLogradouroReside, rua);
    EXPECT_EQ(c->idLogradouroCobra, rua);
    EXPECT_EQ(ui::CbbChave(c->Campos->cmbLogradouroReside), rua);
    EXPECT_EQ(c->Campos->EdtNnReside->text(), QStringLiteral("100"));
    EXPECT_EQ(c->Campos->EdtDsComplementoReside->text(), QStringLiteral("CASA 2"));
    EXPECT_EQ(c->Campos->edtPontoRefReside->text(), QStringLiteral("PRÓXIMO À PRAÇA"));
    EXPECT_EQ(c->Campos->EdtNnCobra->text(), QStringLiteral("100"));

    // Saving the contract carries the sale into it.
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    const int idContrato = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)).toInt();
    ASSERT_GT(idContrato, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select idTipo || '|' || idLogradouroReside || '|' || trim(nnEnderecoReside) || '|'"
                                        " || trim(dsComplementoReside) || '|' || idLogradouroCobra from cntContrato where idContrato = %1")
                             .arg(idContrato))
                  .toString(),
              QStringLiteral("1|%1|100|CASA 2|%1").arg(rua));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntServicoContrato where idContrato = %1").arg(idContrato)).toInt(), 1);
    // The paid first month now belongs to the contract; the paid adhesion stays the sale's and is listed
    // with the contract by its number.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                        " where FV.idVenda = %1 and F.idTipoFatura = 2 and F.idContrato = %2 and not F.flExcluida")
                             .arg(idVenda)
                             .arg(idContrato))
                  .toInt(),
              1);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from vwFaturaAdesao where cdContrato = %1 and dtPago is not null").arg(cd)).toInt(), 1);
    c->TbsFaturas->ChbSomenteMensalidades->setChecked(false);
    c->TbsFaturas->MontaFaturas(idContrato);
    QStringList tipos;
    for (int i = 0; i < c->TbsFaturas->lsvFaturas->topLevelItemCount(); ++i)
        tipos << c->TbsFaturas->lsvFaturas->topLevelItem(i)->text(TPaginaFaturas::cReferencia).trimmed();
    EXPECT_TRUE(tipos.contains(QStringLiteral("001"))) << tipos.join(',').toStdString();
    EXPECT_EQ(tipos.size(), 2) << tipos.join(',').toStdString();

    // Closing the review: "Sim" marks the request attended.
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Deseja gravar a solicitação como atendida?")))
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
}

// The renewal's review opens from the queue (its adhesion is paid) with the fee-waiver link, which opens
// the waiver of the holder's contract; the contract window alters that contract, its save takes the
// sale's plan, and closing the review attends the request.
TEST_F(DemoVendaContrato, RenovacaoDaRevisaoADispensaEAoAtendimento)
{
    const int s = ownerValue("select min(S.idSolicitacao) from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao"
                             " where S.idOperacao = 7 and S.dtAtendida is null and V.cdContrato is not null"
                             " and exists (select 1 from comFaturaVenda FV where FV.idVenda = V.idVenda)")
                      .toInt();
    ASSERT_GT(s, 0) << "the demo renewal has its adhesion";
    MessageRecorder msgs;
    atende(s);
    auto *v = janela<TfrmVisualizaPreContrato>();
    ASSERT_NE(v, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(v->lblNovaDispensa->isVisibleTo(v));
    auto *c = janela<TfrmCadastroDeContrato>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->OP, TfrmCadastroDeContrato::TOperacao::a) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    for (const QString &m : msgs.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("carência")) || m.contains(QStringLiteral("não encontrado"))) << m.toStdString();
    // The contract's messages open with it, as for any contract loaded in the window.
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
    const int idContrato = ownerValue(QStringLiteral("select C.idContrato from cntContrato C join comVenda V on V.cdContrato = C.cdContrato"
                                                     " where V.idSolicitacao = %1").arg(s)).toInt();
    EXPECT_EQ(c->ChaveID, idContrato);

    // The fee waiver opens from the review, in include mode, for the holder's contract.
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), v->lblNovaDispensa->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->lblNovaDispensa, &solta);
    QApplication::processEvents();
    auto *d = janela<TfrmCadDispensa>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->idContrato, idContrato);

    // Saving the renewal replaces the contract's plan with the sale's; closing the review attends it.
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comServicoVenda SV join cntServicoContrato SC"
                                        " on SC.idServicoContrato = SV.idServicoContrato join comVenda V on V.idVenda = SV.idVenda"
                                        " where V.idSolicitacao = %1 and SC.idContrato = %2").arg(s).arg(idContrato)).toInt(),
              1)
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
}

// The demo's sale whose adhesion and first month are open, walked by the demo administrator through the
// program alone: the queue refuses it while the adhesion is open; at the cash desk it is found by its
// contract number ("(CTRL 0) Adesão Pré-Contrato") and both invoices are paid; the queue converts it and
// attends it; the after-sales audit list shows the sale and opens its call.
TEST_F(DemoVendaContrato, DaVendaAoCaixaAoContratoEAChamadaDePosVenda)
{
    const int s = solicitacaoDe(QStringLiteral("CLIENTE CAIXA NOVO CONTRATO"));
    ASSERT_GT(s, 0);
    const int idVenda = ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = %1").arg(s)).toInt();
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty());
    auto tecla = [](QWidget *w, int key) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    };
    auto clica = [](QWidget *w) {
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &solta);
    };

    esperados = {QStringLiteral("TfrmLocalizaPreContrato"), QStringLiteral("TfrmMensagemTeleMarketing"),
                 QStringLiteral("TfrmEscolhaAtendimentoPosVenda")};
    // The demo administrator walks it; the branch attendant registered the sale.
    entraComo(1, QStringLiteral("admin"));
    EXPECT_NE(ownerValue(QStringLiteral("select idUsuarioCadastro from comVenda where idVenda = %1").arg(idVenda)).toInt(), 1);

    // The back office cannot attend it yet.
    MessageRecorder msgs;
    atende(s);
    EXPECT_TRUE(msgs.texts().contains(
        QStringLiteral("Não é Possivel Atender um Pré-Contrato caso a Fatura de Adesão Não Tenha Sido Paga!")))
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(janela<TfrmCadastroDeContrato>(), nullptr);

    // The cash desk: the sale found by its contract number, its two invoices paid.
    auto autenticacaoOriginal = cashdesk::TframeBaixaDebito::FabricaAutenticacao();
    int autenticadas = 0;
    cashdesk::TframeBaixaDebito::FabricaAutenticacao() = [&autenticadas](QWidget *, const cashdesk::DadosDaAutenticacao &) {
        ++autenticadas;
    };
    auto *caixa = new cashdesk::TfrmBaixaUnificada;
    Local->MostraForm(caixa, false);
    QApplication::processEvents();
    QLabel *preContrato = nullptr;
    for (QLabel *l : caixa->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("(CTRL 0) Adesão Pré-Contrato"))
            preContrato = l;
    ASSERT_NE(preContrato, nullptr);
    bool localizou = false;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmLocalizaPreContrato *>(w);
        if (d) {
            d->cmbLocalizaPor->setCurrentIndex(0);
            d->EdtLocaliza->setText(cd);
            tecla(d->EdtLocaliza, Qt::Key_Return);
            if (d->dbg->topLevelItemCount() == 1) {
                localizou = true;
                d->dbg->setCurrentItem(d->dbg->topLevelItem(0));
                tecla(d->dbg, Qt::Key_Return);
            }
        }
        if (w->isVisible())
            w->close();
    });
    clica(preContrato);
    QApplication::processEvents();
    ASSERT_TRUE(localizou);
    ASSERT_EQ(caixa->PaginaAtual(), cashdesk::TfrmBaixaUnificada::pgPreContrato);
    auto *frame = qobject_cast<cashdesk::TframeBaixaAdesaoPreContrato *>(caixa->FrameAtual());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->lblCdContrato->text(), cd);
    ASSERT_EQ(frame->lsvFaturasAbertas->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        frame->lsvFaturasAbertas->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_DOUBLE_EQ(caixa->edtValor()->Valor(), 109.90);
    caixa->edtRecebido()->setValor(120);
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes};
    caixa->btnBaixar()->click();
    QApplication::processEvents();
    cashdesk::TframeBaixaDebito::FabricaAutenticacao() = autenticacaoOriginal;
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                        " where FV.idVenda = %1 and F.dtPago is not null and F.idPessoaBaixa = 1")
                             .arg(idVenda))
                  .toInt(),
              2)
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(autenticadas, 2);

    // The back office converts the sale through the queue and attends it.
    msgs.clear();
    atende(s);
    auto *v = janela<TfrmVisualizaPreContrato>();
    auto *c = janela<TfrmCadastroDeContrato>();
    ASSERT_NE(c, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(c->EdtCdContrato->text(), cd);
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    const int idContrato = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)).toInt();
    ASSERT_GT(idContrato, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    ASSERT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();

    // After-sales: the new contract's sale in the audit list, its call opened.
    // The greeting comes first; its "OK" shows at the clock's second tick.
    QString saudacao;
    testsupport::QuandoModal([&saudacao](QWidget *w) {
        auto *m = qobject_cast<TfrmMensagemTeleMarketing *>(w);
        if (!m) {
            w->close();
            return;
        }
        saudacao = m->mmoMensagem->toPlainText();
        auto *espera = new QTimer(m);
        QObject::connect(espera, &QTimer::timeout, m, [m, espera] {
            if (m->btnOK->isVisible()) {
                espera->stop();
                m->btnOK->click();
            }
        });
        espera->start(50);
    });
    auto *lista = new TfrmSolicitacaoPosVenda;
    Local->MostraForm(lista, false);
    QApplication::processEvents();
    EXPECT_FALSE(saudacao.isEmpty());
    lista->edtDtInicio->setText(
        ownerValue(QStringLiteral("select to_char(dtVenda, 'DD/MM/YYYY') from comVenda where idVenda = %1").arg(idVenda)).toString());
    lista->btnAtualizar->click();
    QTreeWidgetItem *linha = nullptr;
    for (int i = 0; i < lista->LSV->topLevelItemCount(); ++i)
        if (lista->LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == idVenda)
            linha = lista->LSV->topLevelItem(i);
    ASSERT_NE(linha, nullptr) << "the sale in the after-sales list";
    lista->LSV->setCurrentItem(linha);
    bool escolheu = false;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *e = qobject_cast<TfrmEscolhaAtendimentoPosVenda *>(w);
        if (e && e->idVenda == idVenda) {
            escolheu = true;
            clica(e->pnlPRE);
        }
        if (w->isVisible())
            w->close();
    });
    msgs.clear();
    emit lista->LSV->itemDoubleClicked(linha, 0);
    QApplication::processEvents();
    EXPECT_TRUE(escolheu);
    auto *chamada = janela<TfrmAtendimentoPosVendaNovo>();
    ASSERT_NE(chamada, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(chamada->idVenda, idVenda);
    EXPECT_EQ(chamada->cdContrato, cd);
}

} // namespace
