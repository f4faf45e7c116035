// The queue's printing routines through the queue's own widgets: a card request attended with "Atender"
// (the dependants dialog, the card's template and print, the question, the attendance mark), a booklet's
// checks, a boleto handed to its window and a contract copy, opened again by a double click.
#include "backoffice/atendimento/ImpressaoSolicitacao.h"
#include "backoffice/cpd/ImpressaoFila.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "tests/support/ListaDaFila.h"
#include "backoffice/cpd/frmVisualizaSolicitacaoBoleto.h"
#include "contracts/cartoes/frmImpCartao.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/report/Report.h"
#include "tests/backoffice/FixtureImpressaoSolicitacao.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <stdexcept>

using testsupport::MessageRecorder;
using testsupport::QuandoModal;

namespace {

class FilaImpressao : public testsupport::FixtureImpressaoSolicitacao {
protected:
    void SetUp() override
    {
        testsupport::FixtureImpressaoSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        cpd::ImpressoraCartaoFila() = [this](report::Report &r) {
            marcadaNaImpressao = emAtendimento(idAtual);
            if (falhaNaImpressao)
                throw std::runtime_error("Impressora desligada.");
            r.exportPdf(dir.filePath(QStringLiteral("cartao.pdf")));
            ++impressos;
        };
    }
    void TearDown() override
    {
        cpd::ImpressoraCartaoFila() = nullptr;
        // Windows the routines left open (queues, viewers, contract windows); deleting one may take others along.
        QList<QPointer<QWidget>> janelas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSimples *>(w))
                janelas << w;
        for (const QPointer<QWidget> &w : janelas)
            if (w)
                delete w.data();
        testsupport::FixtureImpressaoSolicitacao::TearDown();
    }

    // The queue listing every request of contract 123456, with the row of `idSolicitacao` selected.
    TfrmSolicitacoesDasFiliais *fila(int idSolicitacao)
    {
        idAtual = idSolicitacao;
        auto *f = new TfrmSolicitacoesDasFiliais();
        f->show();
        f->cmbFiltrarPor->setCurrentIndex(TfrmSolicitacoesDasFiliais::fContrato);
        f->cmbFiltrarPorClick();
        f->edtFiltro->setText(QStringLiteral("123456"));
        f->btnAtualizar->click();
        testsupport::selecionaNaFila(f->LSV, idSolicitacao);
        EXPECT_TRUE(f->LinhaSelecionada()) << "request " << idSolicitacao << " is not in the queue";
        return f;
    }

    void duploClique(TfrmSolicitacoesDasFiliais *f)
    {
        ASSERT_TRUE(f->LSV->currentIndex().isValid());
        emit f->LSV->doubleClicked(f->LSV->currentIndex());
    }

    QString textoDoCartao() { return testsupport::pdfText(dir.filePath(QStringLiteral("cartao.pdf"))); }

    template <class T> static T *janela()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    QTemporaryDir dir;
    int idAtual = 0;
    int impressos = 0;
    bool falhaNaImpressao = false;
    bool marcadaNaImpressao = false;
};

// "Atender" on a card request: the persons the branch chose come ticked, the names its contractual change
// asks for are shown to be ticked, the chosen names reach the card, and the request is released.
TEST_F(FilaImpressao, CartaoAtendidoComOsDependentesEscolhidos)
{
    entra();
    const int s = cartao({7003}, {QStringLiteral("ZÉLIA COSTA")});
    TfrmSolicitacoesDasFiliais *f = fila(s);
    MessageRecorder msgs;
    msgs.answers = {mrNo};
    QStringList marcados, nomes;
    QString memo, servicos, contrato;
    bool imprimirVisivel = false;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmEscolherDependentes *>(w);
        ASSERT_TRUE(d);
        for (int i = 0; i < d->Lsv->topLevelItemCount(); ++i) {
            nomes << d->Lsv->topLevelItem(i)->text(1);
            if (d->Lsv->topLevelItem(i)->checkState(0) == Qt::Checked)
                marcados << d->Lsv->topLevelItem(i)->text(1);
        }
        memo = d->MemDependentes->isVisible() ? d->MemDependentes->toPlainText() : QString();
        contrato = d->LblContrato->text();
        imprimirVisivel = d->btnImprimir->isVisible();
        d->Lsv->topLevelItem(2)->setCheckState(0, Qt::Checked);   // ZÉLIA, as the memo asks
        d->btnImprimir->click();
    });
    f->btnAtender->click();

    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA D'ÁVILA"), QStringLiteral("BRUNO COSTA"), QStringLiteral("ZÉLIA COSTA")}))
        << "the dead dependant is not offered";
    EXPECT_EQ(marcados, QStringList{QStringLiteral("BRUNO COSTA")});
    EXPECT_EQ(memo, QStringLiteral("ZÉLIA COSTA"));
    EXPECT_EQ(contrato, QStringLiteral("123456"));
    EXPECT_TRUE(imprimirVisivel);
    EXPECT_EQ(impressos, 1);
    EXPECT_TRUE(marcadaNaImpressao) << "the request is marked while its card prints";
    const QString texto = textoDoCartao();
    EXPECT_TRUE(texto.contains(QStringLiteral("BRUNO COSTA")) && texto.contains(QStringLiteral("ZÉLIA COSTA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ANA D'ÁVILA")));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja gravar a solicitação como atendida?")});
    EXPECT_FALSE(emAtendimento(s));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao where dtValidade is not null")), 1);
}

// Cancelling the dialog changes nothing; a card that did not print (a failing printer) asks nothing and
// releases the request; more than twelve dependants are refused before anything is marked.
TEST_F(FilaImpressao, CartaoQueNaoImprimeNaoPergunta)
{
    entra();
    const int s = cartao({});
    TfrmSolicitacoesDasFiliais *f = fila(s);
    {
        MessageRecorder msgs;
        QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherDependentes *>(w)->btnCancelar->click(); });
        f->btnAtender->click();
        EXPECT_TRUE(msgs.messages.isEmpty());
        EXPECT_EQ(impressos, 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao where dtValidade is not null")), 0);
    }
    {
        falhaNaImpressao = true;
        MessageRecorder msgs;
        QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherDependentes *>(w)->btnImprimir->click(); });
        f->btnAtender->click();
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
        EXPECT_TRUE(msgs.last().contains(QStringLiteral("Impressora desligada."))) << msgs.last().toStdString();
        EXPECT_TRUE(marcadaNaImpressao);
        EXPECT_FALSE(emAtendimento(s));
    }
    {
        falhaNaImpressao = false;
        marcadaNaImpressao = false;
        QString valores;
        for (int i = 0; i < 10; ++i)
            valores += QStringLiteral("(%1, 'DEPENDENTE %1'),").arg(7100 + i);
        valores.chop(1);
        sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values %1;"
                           "insert into cntDependente (idContrato, idPessoa, sqDependente) select 9001, g, g - 7090 from generate_series(7100, 7109) g")
                .arg(valores));
        TfrmSolicitacoesDasFiliais *g = fila(s);
        MessageRecorder msgs;
        int linhas = 0;
        QuandoModal([&](QWidget *w) {
            auto *d = qobject_cast<TfrmEscolherDependentes *>(w);
            linhas = d->Lsv->topLevelItemCount();
            d->btnImprimir->click();
        });
        g->btnAtender->click();
        EXPECT_EQ(linhas, 13);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("O cartão comporta no máximo 12 dependentes.")});
        EXPECT_EQ(impressos, 0);
        EXPECT_FALSE(marcadaNaImpressao);
        EXPECT_FALSE(emAtendimento(s));
    }
}

// A card opened again by a double click: no "Imprimir", Enter confirms, printed without the question; the
// funeral company 129 prints its own template, the rotated option the upright one.
TEST_F(FilaImpressao, CartaoReabertoEModelos)
{
    entra();
    const int s = cartao({7002});
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idOperacao = 2"));
    TfrmSolicitacoesDasFiliais *f = fila(s);
    MessageRecorder msgs;
    bool imprimirVisivel = true;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmEscolherDependentes *>(w);
        imprimirVisivel = d->btnImprimir->isVisible();
        EXPECT_FALSE(d->MemDependentes->isVisible());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d->Lsv, &enter);
    });
    duploClique(f);
    EXPECT_FALSE(imprimirVisivel);
    EXPECT_EQ(impressos, 1);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textoDoCartao().contains(QStringLiteral("ANA D'ÁVILA")));
    EXPECT_FALSE(emAtendimento(s));

    // Rotated: the upright card.
    TfrmSolicitacoesDasFiliais *g = fila(s);
    g->chbImpressaoRotacionada->setChecked(true);
    QuandoModal([](QWidget *w) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(qobject_cast<TfrmEscolherDependentes *>(w)->Lsv, &enter);
    });
    duploClique(g);
    EXPECT_EQ(impressos, 2);
    EXPECT_TRUE(textoDoCartao().contains(QStringLiteral("PLANO SETE")));

    // The contract of the funeral company's branch: its own template, with the branch's e-mail.
    sql(QStringLiteral("update cntContrato set idFilial = 502; update cpdSolicitacao set idFilial = 502;"
                       "insert into cntTipoCartao (nmTipoCartao, idEmpresa, dsSlogan) values ('PADRAO', 129, 'FUNERARIA PADRAO')"));
    TfrmSolicitacoesDasFiliais *h = fila(s);
    QuandoModal([](QWidget *w) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(qobject_cast<TfrmEscolherDependentes *>(w)->Lsv, &enter);
    });
    duploClique(h);
    EXPECT_EQ(impressos, 3);
    const QString texto = textoDoCartao();
    EXPECT_TRUE(texto.contains(QStringLiteral("padrao@exemplo.com")) && texto.contains(QStringLiteral("FUNERARIA PADRAO")))
        << texto.toStdString();
}

// A booklet request only checks its months: a wrong month is told, months already in another booklet need
// 105030001 and a confirmation; the request is released in every case.
TEST_F(FilaImpressao, CarneConfereAsReferencias)
{
    entra(false);
    const int errada = carne(QStringLiteral("13/2024"), QStringLiteral("05/2024"));
    {
        TfrmSolicitacoesDasFiliais *f = fila(errada);
        MessageRecorder msgs;
        duploClique(f);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("A primeira referência foi digitada errada! Informe à filial que solicitou o carnê.")});
        EXPECT_FALSE(emAtendimento(errada));
    }
    const int s = carne(QStringLiteral("03/2024"), QStringLiteral("05/2024"));
    sql(QStringLiteral("insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento) overriding system value"
                       " values (61, 9001, '04/2024', '2024-04-10');"
                       "insert into cntCarne (idCarne, idContrato) overriding system value values (62, 9001);"
                       "insert into cntFaturaCarne (idCarne, idFatura, cdReferencia) values (62, 61, '04/2024')"));
    const QString aviso = QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê do contrato 123456.\r\r");
    {
        TfrmSolicitacoesDasFiliais *f = fila(s);
        MessageRecorder msgs;
        duploClique(f);
        EXPECT_EQ(msgs.texts(), QStringList{aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo.")});
        EXPECT_FALSE(emAtendimento(s));
    }
    entra(true);
    {
        TfrmSolicitacoesDasFiliais *f = fila(s);
        MessageRecorder msgs;
        msgs.answers = {mrYes};
        duploClique(f);
        EXPECT_EQ(msgs.texts(), QStringList{aviso + QStringLiteral("Deseja imprimir mesmo assim?")});
        EXPECT_FALSE(emAtendimento(s));
    }
}

// A boleto request goes to its window with the contract, holder and months; the queue closes and the
// request stays marked until the window is closed.
TEST_F(FilaImpressao, BoletoAbreAJanelaDaSolicitacao)
{
    entra();
    const int s = carne(QStringLiteral("03/2024"), QStringLiteral("05/2024"), false);
    QPointer<TfrmSolicitacoesDasFiliais> f = fila(s);
    MessageRecorder msgs;
    duploClique(f);
    auto *b = janela<TfrmVisualizaSolicitacaoBoleto>();
    ASSERT_TRUE(b) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ((QStringList{b->lblContrato->text(), b->lblTitular->text(), b->lblInicial->text(), b->lblFinal->text()}),
              (QStringList{QStringLiteral("123456"), QStringLiteral("MARIA DA CONCEIÇÃO"), QStringLiteral("03/2024"),
                           QStringLiteral("05/2024")}));
    EXPECT_EQ(b->idSolicitacao, s);
    EXPECT_TRUE(b->ReMarcaAtendidaSolicitacao);
    EXPECT_TRUE(emAtendimento(s));
    QApplication::processEvents();
    EXPECT_TRUE(!f || !f->isVisible()) << "the queue closes";

    msgs.answers = {mrNo};
    b->close();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Deseja gravar a solicitação como atendida?")));
    EXPECT_FALSE(emAtendimento(s));
}

// A contract copy: the print dialog comes with the contract found; cancelling it asks nothing and releases
// the request.
TEST_F(FilaImpressao, SegundaViaCanceladaLiberaSemPerguntar)
{
    entra();
    const int s = solicitacao(4, true);
    TfrmSolicitacoesDasFiliais *f = fila(s);
    MessageRecorder msgs;
    QString localizado;
    bool marcada = false;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmImpContrato *>(w);
        ASSERT_TRUE(d);
        localizado = d->edtLocaliza->text() + QLatin1Char('/') + QString::number(d->qry.recordCount());
        marcada = emAtendimento(s);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d->edtLocaliza, &esc);
    });
    duploClique(f);
    EXPECT_EQ(localizado, QStringLiteral("123456/1"));
    EXPECT_TRUE(marcada);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(emAtendimento(s));
}

} // namespace
