// The follow-up calls at 45, 75 and 120 days: the panel of each bucket, the texts filled with the sale's
// data and the answers each one writes (or not).
#include "tests/aftersales/FixtureLista.h"

#include "aftersales/telas/frmPosAtendimentoVendas.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace testsupport;

namespace {

class PosAtendimento : public FixtureLista {
protected:
    // The sale and the bucket are set before show(), which is the last call made before the tests
    // read the panels. The tests use tempo 2 for 45 days, 3 for 75 and 4 for 120.
    std::unique_ptr<TfrmPosAtendimentoVendas> abre(int idVenda, int tempo)
    {
        auto f = std::make_unique<TfrmPosAtendimentoVendas>();
        f->idVenda = idVenda;
        f->idTempoContrato = tempo;
        f->show();
        return f;
    }
    // Question, answer, observation and rating of the record's answers, "q:fl:obs:nota" each.
    QString respostas(int pv)
    {
        // A null joined with || makes the whole text null and string_agg would drop that answer,
        // so missing observations and ratings become "-". The outer coalesce gives an empty text
        // when there are no answers. A rated answer reads "9:true:-:3.5".
        return ownerValue(QStringLiteral("select coalesce(string_agg(idPerguntaPosVenda || ':' || flResposta || ':' || coalesce(dsObservacao, '-')"
                                         " || ':' || coalesce(vlNota::text, '-'), ' ' order by idPerguntaPosVenda), '')"
                                         " from comRespostaPosVenda where idPosVenda = %1")
                              .arg(pv))
            .toString();
    }
    // diasVencida counts back from today: 5 is a fee due five days ago, and -10 one due ten days
    // from now.
    void fatura(int idContrato, int diasVencida)
    {
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flExcluida)"
                           " values (%1, '01/2026', current_date - %2, 50, 2, false)")
                .arg(idContrato)
                .arg(diasVencida));
    }
};

TEST_F(PosAtendimento, QuarentaECincoDiasComMensalidadeEmAbertoNaoGrava)
{
    const int pv = venda({.idVenda = 901, .dias = 45, .status = 1});
    fatura(901, 5);
    fatura(901, -10);   // not due yet
    // Set before the window opens, because the payment line of the text is filled from the
    // contract at that point.
    sql("update cntContrato set flCobraEmCasa = true where idContrato = 901");
    auto f = abre(901, 2);
    EXPECT_TRUE(f->pnl45Vencido->isVisible());
    EXPECT_FALSE(f->pnl45->isVisible());
    // Two fees exist and the label says 1: the one with a future due date is left out.
    EXPECT_EQ(f->lblVencidas->text(), QStringLiteral("Cliente com 1 Em Aberto!"));
    EXPECT_TRUE(f->mmo45Vencido->toPlainText().contains(QStringLiteral("Senhor(a) CLIENTE 901 aqui")));
    EXPECT_TRUE(f->mmo45Vencido->toPlainText().contains(QStringLiteral("1. Forma de pagamento.  Cob. Domícilio")));
    f->btnFilizar45->click();
    EXPECT_FALSE(f->isVisible());
    // The button closes the window without writing an answer; a null QString equals an empty one
    // here.
    EXPECT_EQ(respostas(pv), QString());
}

TEST_F(PosAtendimento, RespostasDeCadaBalde)
{
    const struct {
        int tempo;
        // Changes the answer to question 9 and not its rating, which is 3.5 either way.
        bool agenciaNao;   // "Não" to the agency visit (45 and 75 days)
        const char *esperado;
    } casos[] = {
        {2, true, "8:false:-:- 9:false:-:3.5"},
        {2, false, "8:false:-:- 9:true:-:3.5"},
        {3, false, "10:true:-:3.5"},
        {4, false, "11:false:Atendimento demorado:-"},
    };
    int idVenda = 910;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        // A new sale per case (911 to 914) keeps the answers apart. dias stays 45 throughout, so
        // the panel follows tempo and not the age of the sale.
        const int pv = venda({.idVenda = ++idVenda, .dias = 45, .status = 1});
        auto f = abre(idVenda, c.tempo);
        MessageRecorder msgs;
        switch (c.tempo) {
        case 2:
            ASSERT_TRUE(f->pnl45->isVisible());
            f->rbAppNao->click();
            EXPECT_TRUE(f->lblApp->isVisible());
            // The "Não" below disables the field but does not clear it, so 3.5 is still written
            // with the answer false.
            f->edtNota45->setValue(3.5);   // typed before the choice
            if (c.agenciaNao) {
                f->rb45Nao->click();
                EXPECT_FALSE(f->edtNota45->isEnabled());
            }
            f->btnFinalizar->click();
            break;
        case 3:
            ASSERT_TRUE(f->pnl75->isVisible());
            EXPECT_TRUE(f->mmo75->toPlainText().contains(QStringLiteral("Senhor(a) CLIENTE %1 aqui").arg(idVenda)));
            EXPECT_FALSE(f->mmo75->toPlainText().contains(QLatin1Char('$')));
            f->edtNota75->setValue(3.5);
            f->btnFilizar75->click();
            break;
        default:
            ASSERT_TRUE(f->pnl120->isVisible());
            EXPECT_FALSE(f->mmo120->toPlainText().contains(QLatin1Char('$')));
            // The suggestion is stored as the observation of question 11, with the answer false
            // and no rating.
            f->mmoSugestao->setPlainText(QStringLiteral("Atendimento demorado"));
            f->btnFilizar120->click();
            break;
        }
        // The streamed text is evaluated only when the check fails, so last() is not called on an
        // empty list.
        EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(respostas(pv), QString::fromUtf8(c.esperado));
    }
}

TEST_F(PosAtendimento, TextoDos120DiasTrazPlanoEBonus)
{
    venda({.idVenda = 921, .dias = 120, .status = 1});
    // "overriding system value" lets the test choose key 71 for the service, which the second
    // insert then links to the contract.
    sql("insert into cntServico (idServico, dsServico, flUnico, qtBonusConvalescente) overriding system value values (71, 'PLANO OURO', true, 3);"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (921, 71, current_date - 120)");
    auto f = abre(921, 4);
    const QString t = f->mmo120->toPlainText();
    EXPECT_TRUE(t.contains(QStringLiteral("CLIENTE 921"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PLANO OURO")));
    // The space after the 3 keeps a longer number such as 30 from matching.
    EXPECT_TRUE(t.contains(QStringLiteral("sem custo para 3 ")));
}

} // namespace
