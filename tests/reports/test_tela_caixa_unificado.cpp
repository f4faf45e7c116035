// The unified cash screen through its widgets: the lists a user sees, the period of limited users, the
// empty user list, and a run in summary-only mode with its pages and datasets.
#include "reports/telas/frmImpCaixaAnaliticoUnificadoNOVO.h"
#include "reports/posting/PaginaLancarNoNerval.h"
#include "core/ui/MessageSink.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

class TelaCaixaUnificado : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(R"(
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (11, 'ANA CAIXA'), (12, 'BIA CAIXA');
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'CENTRO'), (2, 'NORTE');
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ana', 1), (12, 'bia', 2);
)"));
    }
    // Logs the user in with its codes; with a visibility row for branch 1 when asked.
    void Entra(const QList<int> &codigos, bool visibilidade = true)
    {
        entraComo(10, QStringLiteral("CAIXA1"), codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10"));
        Local->idFilialUsuario = 1;
        if (visibilidade)
            sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)"));
    }
    static QStringList Logins(const QTreeWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(0);
        return r;
    }
    MessageRecorder msgs;
};

TEST_F(TelaCaixaUnificado, ListasDoUsuarioEPeriodoLimitado)
{
    Entra({105115000, 105340010});
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    f.show();
    EXPECT_EQ(Logins(f.LsvUsuarios), (QStringList{QStringLiteral("ANA"), QStringLiteral("CAIXA1")}))
        << "only users of the visible branches";
    // Entering the user list selects its first user.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.LsvUsuarios, &entra);
    EXPECT_EQ(f.LsvUsuarios->selectedItems(), QList<QTreeWidgetItem *>{f.LsvUsuarios->topLevelItem(0)});
    EXPECT_EQ(f.LsvUsuarios->currentItem(), f.LsvUsuarios->topLevelItem(0));
    EXPECT_EQ(f.clbFiliaisDaBaixa->count(), 1);
    EXPECT_EQ(f.clbTipoFatura->item(f.clbTipoFatura->count() - 1)->text(), QStringLiteral("SOMENTE LOTEAMENTO PRADELVA"));
    EXPECT_FALSE(f.btnVisualizar->isEnabled());
    EXPECT_FALSE(f.btnBeta->isVisible());
    // One-day user: the end is locked and follows the start.
    EXPECT_FALSE(f.EdtDtFim->isEnabled());
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    EXPECT_EQ(f.EdtDtFim->text(), QStringLiteral("10/05/2024"));
    // The hour filter keeps the date and cuts the time back.
    f.ChbFiltrarPorHora->click();
    f.EdtDtIni->setText(QStringLiteral("10/05/2024 08:30"));
    f.ChbFiltrarPorHora->click();
    EXPECT_EQ(f.EdtDtIni->text(), QStringLiteral("10/05/2024"));
}

TEST_F(TelaCaixaUnificado, TrintaDiasEUsuarioLimitado)
{
    Entra({105115000, 107051032, 105010004});
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    f.show();
    f.EdtDtIni->setText(QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.EdtDtFim->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(Logins(f.LsvUsuarios), QStringList{QStringLiteral("CAIXA1")});
}

TEST_F(TelaCaixaUnificado, SemVisibilidadeNadaRoda)
{
    Entra({105115000}, false);
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    int vistos = 0;
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = [&](report::Report &) { ++vistos; };
    f.show();
    EXPECT_EQ(f.LsvUsuarios->topLevelItemCount(), 0);
    f.btnVisualizarRelatorio->click();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Lista de usuários vazia!")));
    EXPECT_EQ(vistos, 0);
    EXPECT_FALSE(f.Secoes.qryResumoGeral_TipoFatura.active());
    EXPECT_FALSE(msgs.loadingOpen);
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = nullptr;
}

TEST_F(TelaCaixaUnificado, ApenasResumoMostraQuatroSecoes)
{
    Entra({105115000});
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    int paginas = -1;
    QString periodo;
    QStringList titulos;   // the first text of each page
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = [&](report::Report &r) {
        r.prepare();
        paginas = int(r.preparedPages().size());
        for (const auto &p : r.preparedPages())
            for (const auto &it : p.items)
                if (it.kind == report::Item::Text && !it.text.isEmpty()) {
                    titulos << it.text;
                    break;
                }
        periodo = r.variable(QStringLiteral("Periodo")).toString();
    };
    f.show();
    f.EdtDtIni->setText(QStringLiteral("01/03/2024"));
    f.EdtDtFim->setText(QStringLiteral("02/03/2024"));
    f.chkApenasResumo->click();
    f.chkResumoBanco->click();
    f.btnVisualizarRelatorio->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_GT(paginas, 0);
    // The detail, per-user, payment-type, services and bank pages are hidden; the summary by type shows.
    EXPECT_TRUE(titulos.contains(QStringLiteral("Caixa Analítico Unificado - Resumo Por Tipo de Fatura"))) << titulos.join(" | ").toStdString();
    for (const char *oculto : {"Caixa Analítico Unificado", "Caixa Analítico Unificado - Resumos por Usuário",
                               "Caixa Analítico Unificado - Resumo por Tipo de Pagamento",
                               "Caixa Analítico Unificado - Mensalidades e Serviços", "Caixa Analítico Unificado - Resumo Bancário",
                               "Caixa Analítico Unificado - Resumo Geral"})
        EXPECT_FALSE(titulos.contains(QString::fromUtf8(oculto))) << oculto;
    EXPECT_EQ(periodo, QStringLiteral("Período: 01/03/2024 a 02/03/2024"));
    QStringList ativas;
    for (const auto &d : f.Secoes.Datasets())
        ativas << d.first;
    EXPECT_EQ(ativas.join(QLatin1Char(',')),
              QStringLiteral("ResumoGeral_TipoFatura,DocumentosGeral,BoletosRecebidosAnalitico,BoletosRecebidosResumo"));
    EXPECT_FALSE(msgs.loadingOpen);
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = nullptr;
}

// "Lançar no Nerval" is for a branch the accounting system released, and a day the branch cannot post is
// refused on the filters, before any posting line shows. The title shows whole, and the posting page's
// "Voltar" is in view at the window's own size.
TEST_F(TelaCaixaUnificado, LancarNoNervalSoComFilialLiberadaEDiaLancavel)
{
    Entra({105115000, 105115001});
    sql(QStringLiteral(R"(
insert into dbNERVAL.vkdFilial (idFilial, nmFilial, dsAbreviacao, qtdDiaFechamento, flLiberaLancamentoAdm)
  values (1, 'CENTRO', 'CEN', 3650, false);
insert into dbNERVAL.vkdCompetencia (cdAnoMes, dtInicio, dtFim, flAtivo)
  values (to_char(current_date, 'YYYYMM'), current_date - 40, current_date + 40, true);
insert into dbNERVAL.vkdLancamentoCaixa (idFilial, dtLancamento, idUsuario) values (1, current_date, 10);
)"));
    {
        TfrmImpCaixaAnaliticoUnificadoNOVO f;
        f.show();
        EXPECT_FALSE(f.btnVisualizar->isEnabled()) << "branch not released";
    }
    sql(QStringLiteral("update dbNERVAL.vkdFilial set flLiberaLancamentoAdm = true"));
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.btnVisualizar->isEnabled());
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Caixa Analítico Unificado"));
    EXPECT_GE(f.lblTitulo->width(), f.lblTitulo->sizeHint().width()) << "the title whole";

    f.btnVisualizar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("ERRO: Já existe Lançamentos Feito a partir do caixa. Entre em contato com a"
                                                       " Auditoria caso precise relançar")});
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(f.pgcPrincipal->currentIndex(), 0);
    EXPECT_EQ(f.PaginaNerval->lsvNerval->topLevelItemCount(), 0);

    // The posting page at the window's own size: its "Voltar" in view, on top, and going back.
    f.pgcPrincipal->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_FALSE(f.isMaximized());
    EXPECT_TRUE(f.btnVoltar->isVisible());
    EXPECT_TRUE(f.tbsDados->rect().contains(f.btnVoltar->geometry()))
        << f.btnVoltar->y() << " in a page " << f.tbsDados->height() << " high";
    EXPECT_EQ(f.tbsDados->childAt(f.btnVoltar->geometry().center()), f.btnVoltar);
    f.btnVoltar->click();
    EXPECT_EQ(f.pgcPrincipal->currentIndex(), 0);
}

} // namespace
