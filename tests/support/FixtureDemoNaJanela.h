#pragma once
// The demo database behind a main window with its MDI area, for the walks of the demo's sales through the
// screens: the queue's "Atender", the cash desk's adhesion of a pre-contract and the after-sales call. A modal
// window a walk did not expect is closed and reported, so nothing blocks.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "aftersales/telas/frmEscolhaAtendimentoPosVenda.h"
#include "aftersales/telas/frmMensagemTeleMarketing.h"
#include "aftersales/telas/frmSolicitacaoPosVenda.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "tests/support/ListaDaFila.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "cashdesk/telas/frameBaixaAdesaoMigracao.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Migrator.h"
#include "core/ui/FloatEdt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace testsupport {

class FixtureDemoNaJanela : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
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

    static void tecla(QWidget *w, int key)
    {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    }
    static void clica(QWidget *w)
    {
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &solta);
    }

    // The demo user's key by login; logging one in as the program does, with the groups and branches the
    // demo gave it (the windows of the one before closed).
    int idDe(const QString &login)
    {
        return ownerValue(QStringLiteral("select idPessoa from segUsuario where upper(nmLogin) = :l"), {{QStringLiteral("l"), login}}).toInt();
    }
    int entra(const QString &login)
    {
        const int id = idDe(login);
        EXPECT_GT(id, 0) << login.toStdString();
        area->closeAllSubWindows();
        entraComo(id, login);
        Local->idFilialUsuario = 1;
        return id;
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

    // The queue with the open requests listed, request `s` selected and "Atender" clicked.
    void atende(int s)
    {
        auto *f = new TfrmSolicitacoesDasFiliais;
        Local->MostraForm(f, false);
        f->cmbFiltrarPor->setCurrentIndex(TfrmSolicitacoesDasFiliais::fNaoAtendidas);
        f->btnAtualizar->click();
        ASSERT_TRUE(testsupport::selecionaNaFila(f->LSV, s)) << "request " << s << " listed by the queue";
        f->btnAtender->click();
        QApplication::processEvents();
    }

    // "Atender" on request `s` up to the hand-over: the review `v` and the contract window `c` it opened,
    // both required (call it under ASSERT_NO_FATAL_FAILURE). `msgs` tells what was said when one is missing.
    void atendeAteOContrato(int s, const MessageRecorder &msgs, TfrmVisualizaPreContrato *&v, TfrmCadastroDeContrato *&c)
    {
        atende(s);
        v = janela<TfrmVisualizaPreContrato>();
        c = janela<TfrmCadastroDeContrato>();
        ASSERT_NE(c, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_NE(v, nullptr);
    }

    // The cash desk: "(CTRL 0) Adesão Pré-Contrato" finds the sale by its contract number, both open
    // invoices (`valor` together) are ticked and paid with 120,00, the questions answered "Sim" (the
    // caller's recorder gets the messages). Returns the authentication slips made.
    int pagaAdesaoNoCaixa(MessageRecorder &msgs, const QString &cd, double valor)
    {
        esperados << QStringLiteral("TfrmLocalizaPreContrato");
        auto autenticacaoOriginal = cashdesk::TframeBaixaDebito::FabricaAutenticacao();
        int autenticadas = 0;
        cashdesk::TframeBaixaDebito::FabricaAutenticacao() = [&autenticadas](QWidget *, const cashdesk::DadosDaAutenticacao &) {
            ++autenticadas;
        };
        struct Restaura {
            std::function<void()> f;
            ~Restaura() { f(); }
        } restaura{[&] {
            cashdesk::TframeBaixaDebito::FabricaAutenticacao() = autenticacaoOriginal;
            esperados.removeAll(QStringLiteral("TfrmLocalizaPreContrato"));
        }};
        auto *caixa = new cashdesk::TfrmBaixaUnificada;
        Local->MostraForm(caixa, false);
        QApplication::processEvents();
        QLabel *preContrato = nullptr;
        for (QLabel *l : caixa->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("(CTRL 0) Adesão Pré-Contrato"))
                preContrato = l;
        EXPECT_NE(preContrato, nullptr);
        if (!preContrato)
            return 0;
        bool localizou = false;
        QuandoModal([&](QWidget *w) {
            if (auto *d = qobject_cast<TfrmLocalizaPreContrato *>(w)) {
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
        EXPECT_TRUE(localizou) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(caixa->PaginaAtual(), cashdesk::TfrmBaixaUnificada::pgPreContrato);
        auto *frame = qobject_cast<cashdesk::TframeBaixaAdesaoPreContrato *>(caixa->FrameAtual());
        if (!localizou || !frame) {
            ADD_FAILURE() << "the pre-contract's frame";
            return 0;
        }
        EXPECT_EQ(frame->lblCdContrato->text(), cd);
        EXPECT_EQ(frame->lsvFaturasAbertas->topLevelItemCount(), 2);
        for (int i = 0; i < frame->lsvFaturasAbertas->topLevelItemCount(); ++i)
            frame->lsvFaturasAbertas->topLevelItem(i)->setCheckState(0, Qt::Checked);
        EXPECT_DOUBLE_EQ(caixa->edtValor()->Valor(), valor);
        caixa->edtRecebido()->setValor(120);
        msgs.clear();
        msgs.answers = {mrYes, mrYes, mrYes};
        caixa->btnBaixar()->click();
        QApplication::processEvents();
        return autenticadas;
    }

    // After-sales: the list from the sale's day (its greeting answered at its "OK"), the sale's line
    // double-clicked and the pre-contract's call chosen. Returns the call's window.
    TfrmAtendimentoPosVendaNovo *abreChamadaPosVenda(int idVenda, QString *saudacao = nullptr)
    {
        esperados << QStringLiteral("TfrmMensagemTeleMarketing") << QStringLiteral("TfrmEscolhaAtendimentoPosVenda");
        QuandoModal([saudacao](QWidget *w) {
            auto *m = qobject_cast<TfrmMensagemTeleMarketing *>(w);
            if (!m) {
                w->close();
                return;
            }
            if (saudacao)
                *saudacao = m->mmoMensagem->toPlainText();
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
        lista->edtDtInicio->setText(
            ownerValue(QStringLiteral("select to_char(dtVenda, 'DD/MM/YYYY') from comVenda where idVenda = %1").arg(idVenda)).toString());
        lista->btnAtualizar->click();
        QTreeWidgetItem *linha = nullptr;
        for (int i = 0; i < lista->LSV->topLevelItemCount(); ++i)
            if (lista->LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == idVenda)
                linha = lista->LSV->topLevelItem(i);
        EXPECT_NE(linha, nullptr) << "the sale in the after-sales list";
        if (!linha)
            return nullptr;
        lista->LSV->setCurrentItem(linha);
        bool escolheu = false;
        QuandoModal([&](QWidget *w) {
            auto *e = qobject_cast<TfrmEscolhaAtendimentoPosVenda *>(w);
            if (e && e->idVenda == idVenda) {
                escolheu = true;
                clica(e->pnlPRE);
            }
            if (w->isVisible())
                w->close();
        });
        emit lista->LSV->itemDoubleClicked(linha, 0);
        QApplication::processEvents();
        EXPECT_TRUE(escolheu);
        esperados.removeAll(QStringLiteral("TfrmMensagemTeleMarketing"));
        esperados.removeAll(QStringLiteral("TfrmEscolhaAtendimentoPosVenda"));
        return janela<TfrmAtendimentoPosVendaNovo>();
    }

    std::unique_ptr<QMainWindow> principal;
    QMdiArea *area = nullptr;
    QTimer vigia;
    QStringList modais;
    QStringList esperados;   // the modal windows a walk answers itself
};

} // namespace testsupport
