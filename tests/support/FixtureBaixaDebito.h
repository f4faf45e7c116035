#pragma once
// What the tests of the debt frames at the cash desk share: the unified settlement screen opened on a
// frame's page for a debtor, the authentications of a settlement kept instead of printed, and a key press.
#include "cashdesk/telas/frameBaixaDebito.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

namespace testcaixa {

class BaixaDeDebito : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        antiga = cashdesk::TframeBaixaDebito::FabricaAutenticacao();
        cashdesk::TframeBaixaDebito::FabricaAutenticacao() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) {
            autenticadas << d;
        };
    }
    void TearDown() override
    {
        cashdesk::TframeBaixaDebito::FabricaAutenticacao() = antiga;
        tela.reset();
        DbTest::TearDown();
    }

    // The screen (made once per test) on the page, its frame showing the debtor.
    template <class F> F *abre(int pagina, int id)
    {
        if (!tela) {
            tela = std::make_unique<cashdesk::TfrmBaixaUnificada>();
            tela->show();
        }
        EXPECT_TRUE(tela->MostraPagina(pagina));
        auto *f = qobject_cast<F *>(tela->FrameAtual());
        f->ExibeInformacoes(id, QString(), false);
        QApplication::processEvents();
        return f;
    }
    static void tecla(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent k(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &k);
    }

    int idCaixa = 0;
    std::unique_ptr<cashdesk::TfrmBaixaUnificada> tela;
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    cashdesk::TframeBaixaDebito::Autenticacao antiga;
};

} // namespace testcaixa
