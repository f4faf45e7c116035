// The demo's working day in one database, each step logged in as the role that does it: the branch
// attendant follows the sale she filed, the cashier takes its adhesion and first month at the desk, the
// back office attends the request in its queue and saves the contract, then opens the after-sales call; the
// manager sees the same day in the unified, classic and synthetic cash reports, posts it to Nerval once,
// and revenue by regional adds up to the same day.
#include "tests/support/FixtureDemoNaJanela.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/report/Report.h"
#include "reports/posting/PaginaLancarNoNerval.h"
#include "reports/telas/frmImpCaixaAnalitico.h"
#include "reports/telas/frmImpCaixaAnaliticoUnificadoNOVO.h"
#include "reports/telas/frmImpCaixaSinteticoPorEmpresa.h"

#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

QString Reais(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// The grand total of a cash report's text: the first figure closing a rule of dashes.
double TotalDoTexto(const QString &texto)
{
    static const QRegularExpression total(QStringLiteral("-{10,}(\\d{1,3}(?:\\.\\d{3})*,\\d{2})-"));
    const QRegularExpressionMatch m = total.match(texto);
    return m.hasMatch() ? QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(m.captured(1)) : -1;
}

class DiaDeTrabalho : public testsupport::FixtureDemoNaJanela {
protected:
    void SetUp() override
    {
        FixtureDemoNaJanela::SetUp();
        if (HasFatalFailure())
            return;
        hoje = ownerValue(QStringLiteral("select to_char(current_date, 'DD/MM/YYYY')")).toString();
    }
    void TearDown() override
    {
        // The contract's own messages open with it, as for any contract loaded in the window.
        modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
        FixtureDemoNaJanela::TearDown();
    }

    // Logs the demo user in as the program does, with the groups and branches the demo gave it.
    int entra(const QString &login)
    {
        const int id = ownerValue(QStringLiteral("select idPessoa from segUsuario where upper(nmLogin) = :l"),
                                  {{QStringLiteral("l"), login}})
                           .toInt();
        EXPECT_GT(id, 0) << login.toStdString();
        area->closeAllSubWindows();
        entraComo(id, login);
        Local->idFilialUsuario = 1;
        return id;
    }
    // The day in the unified cash screen, every user of the manager's branches: the general summary by
    // invoice type and the summaries per user.
    struct Unificado {
        double resumos = 0, porUsuario = 0;
    };
    Unificado unificado()
    {
        Unificado u;
        TfrmImpCaixaAnaliticoUnificadoNOVO f;
        int vistos = 0;
        TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = [&](report::Report &) { ++vistos; };
        f.show();
        f.EdtDtIni->setText(hoje);
        f.EdtDtFim->setText(hoje);
        f.btnVisualizarRelatorio->click();
        TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = nullptr;
        EXPECT_EQ(vistos, 1);
        auto soma = [](db::Query &q, double &total) {
            for (q.first(); !q.eof(); q.next())
                if (q.fieldByName(QStringLiteral("idTipoFatura")).asInteger() != 0)
                    total += q.fieldByName(QStringLiteral("vlSomaPago")).asFloat();
        };
        soma(f.Secoes.qryResumoGeral_TipoFatura, u.resumos);
        soma(f.Secoes.qryResumoUsuario_TipoFatura, u.porUsuario);
        return u;
    }
    // The text of the classic analytic and the synthetic per company reports of the day.
    QString classico()
    {
        TfrmImpCaixaAnalitico f;
        QString texto;
        TfrmImpCaixaAnalitico::Visualizador() = [&](report::Report &r) { texto = r.toText(); };
        f.show();
        f.EdtDtIni->setText(hoje);
        f.EdtDtFim->setText(hoje);
        f.btnVisualiza->click();
        TfrmImpCaixaAnalitico::Visualizador() = nullptr;
        return texto;
    }
    QString sintetico()
    {
        TfrmImpCaixaSinteticoPorEmpresa f;
        QString texto;
        TfrmImpCaixaSinteticoPorEmpresa::Visualizador() = [&](report::Report &r) { texto = r.toText(); };
        f.show();
        f.EdtIni->setText(hoje);
        f.EdtFim->setText(hoje);
        f.btnVisualizar->click();
        TfrmImpCaixaSinteticoPorEmpresa::Visualizador() = nullptr;
        return texto;
    }
    // "Lançar no Nerval" of the unified screen for the day; the message the posting answered.
    QString lancaNoNerval(double *total = nullptr, int *linhas = nullptr, QString *incompletas = nullptr)
    {
        MessageRecorder msgs;
        msgs.answers = {mrYes, mrYes};
        TfrmImpCaixaAnaliticoUnificadoNOVO f;
        f.show();
        f.EdtDtIni->setText(hoje);
        f.EdtDtFim->setText(hoje);
        EXPECT_TRUE(f.btnVisualizar->isEnabled());
        f.btnVisualizar->click();
        TPaginaLancarNoNerval *p = f.PaginaNerval;
        if (total)
            *total = p->Lancamento.TotalEspecie.paraDouble() + p->Lancamento.TotalOutros.paraDouble();
        if (linhas)
            *linhas = p->lsvNerval->topLevelItemCount();
        for (const lancamento::TLancamentoNerval &l : p->Lancamento.Linhas)
            if (incompletas && !lancamento::MotivoLinha(l).isEmpty())
                *incompletas += QStringLiteral("%1/%2 %3 %4: %5\n").arg(l.idTipoFatura).arg(l.idTipoPagamento)
                                    .arg(l.nmTipoFatura, l.nmTipoPagamento, lancamento::MotivoLinha(l));
        msgs.clear();
        if (p->btnLancar->isEnabled())
            p->btnLancar->click();
        return msgs.texts().join(QStringLiteral(" | "));
    }

    QString hoje;
};

TEST_F(DiaDeTrabalho, DaVendaNaFilialAoLancamentoNoNerval)
{
    const int s = ownerValue(QStringLiteral("select min(idSolicitacao) from comVenda where nmCliente = 'CLIENTE CAIXA NOVO CONTRATO'")).toInt();
    ASSERT_GT(s, 0);
    const int idVenda = ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = %1").arg(s)).toInt();
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty());

    // The day as the manager sees it before anything happens (the figures the walk-through quotes): the
    // unified report's summaries, the classic analytic and the synthetic per company show the same total.
    entra(QStringLiteral("HELENA.BRAGA"));
    const Unificado antes = unificado();
    EXPECT_NEAR(antes.resumos, 2828.80, 0.001);
    EXPECT_NEAR(antes.porUsuario, 2828.80, 0.001);
    const QString classicoAntes = classico();
    const double principalAntes = TotalDoTexto(classicoAntes);
    EXPECT_NEAR(principalAntes, 2828.80, 0.001) << classicoAntes.toStdString();
    const QString sinteticoAntes = sintetico();
    EXPECT_TRUE(sinteticoAntes.contains(Reais(principalAntes))) << sinteticoAntes.toStdString();

    // The branch attendant filed the sale and its request: her list shows it; the queue is not hers.
    const int ana = entra(QStringLiteral("ANA.MOREIRA"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioCadastro from comVenda where idVenda = %1").arg(idVenda)).toInt(), ana);
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioSolicita from cpdSolicitacao where idSolicitacao = %1").arg(s)).toInt(), ana);
    EXPECT_FALSE(Local->TemPermissao(104240000));
    {
        auto *lista = new TfrmSolicitacoesDoUsuario;
        Local->MostraForm(lista, false);
        lista->btnAtualizar->click();
        bool listada = false;
        for (int i = 0; i < lista->LSV->topLevelItemCount(); ++i)
            listada = listada || lista->LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == s;
        EXPECT_TRUE(listada) << "the sale's request in the attendant's list";
    }

    // The cashier: the sale found by its contract number, its adhesion and first month paid.
    const int paulo = entra(QStringLiteral("PAULO.SOUZA"));
    EXPECT_FALSE(Local->TemPermissao(104240000));
    {
        MessageRecorder msgs;
        EXPECT_EQ(pagaAdesaoNoCaixa(msgs, cd, 109.90), 2) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                            " where FV.idVenda = %1 and F.dtPago is not null and F.idPessoaBaixa = %2")
                                 .arg(idVenda)
                                 .arg(paulo))
                      .toInt(),
                  2)
            << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // The back office: the queue opens the new contract with the sale's person, type and address; saving
    // it brings the sale's invoices; closing the review attends the request.
    const int rita = entra(QStringLiteral("RITA.CAMPOS"));
    int idContrato = 0;
    {
        MessageRecorder msgs;
        atende(s);
        auto *v = janela<TfrmVisualizaPreContrato>();
        auto *c = janela<TfrmCadastroDeContrato>();
        ASSERT_NE(c, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_NE(v, nullptr);
        for (const QString &m : msgs.texts())
            EXPECT_FALSE(m.contains(QStringLiteral("própria solicitação"))) << m.toStdString();
        EXPECT_EQ(c->EdtCdContrato->text(), cd);
        msgs.clear();
        msgs.answers = {mrYes, mrYes, mrYes};
        c->tbtGrava->click();
        QApplication::processEvents();
        idContrato = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)).toInt();
        ASSERT_GT(idContrato, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ownerValue(QStringLiteral(
                      "select P.nmPessoa || '|' || regexp_replace(P.cdCPF, '\\D', '', 'g') || '|' || (C.idTipo = T.idTipoContrato)"
                      "       || '|' || (C.idLogradouroReside = fnLogradouroDaVenda(V.idVenda)) || '|' || trim(C.nnEnderecoReside)"
                      "  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
                      "  join comVenda V on V.cdContrato = C.cdContrato join comTipoVenda T on T.idTipoVenda = V.idTipoVenda"
                      " where C.idContrato = %1").arg(idContrato))
                      .toString(),
                  ownerValue(QStringLiteral("select nmCliente || '|' || regexp_replace(cdCPF, '\\D', '', 'g') || '|true|true|'"
                                            "       || trim(nnNumero) from comVenda where idVenda = %1").arg(idVenda))
                      .toString());
        EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                            " where FV.idVenda = %1 and F.idTipoFatura = 2 and F.idContrato = %2")
                                 .arg(idVenda)
                                 .arg(idContrato))
                      .toInt(),
                  1);
        msgs.clear();
        msgs.answers = {mrYes};
        v->close();
        QApplication::processEvents();
        EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioAtende from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null")
                                 .arg(s))
                      .toInt(),
                  rita)
            << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // After-sales: the new contract's sale in the list, its call opened.
    {
        MessageRecorder msgs;
        auto *chamada = abreChamadaPosVenda(idVenda);
        ASSERT_NE(chamada, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(chamada->idVenda, idVenda);
        EXPECT_EQ(chamada->cdContrato, cd);
    }

    // The manager: the three cash reports of the day grew by the same adhesion and first month.
    entra(QStringLiteral("HELENA.BRAGA"));
    const double pagoNoCaixa = 109.90;
    const Unificado depois = unificado();
    EXPECT_NEAR(depois.resumos, antes.resumos + pagoNoCaixa, 0.001);
    EXPECT_NEAR(depois.porUsuario, antes.porUsuario + pagoNoCaixa, 0.001);
    const QString classicoDepois = classico(), sinteticoDepois = sintetico();
    EXPECT_NEAR(TotalDoTexto(classicoDepois), principalAntes + pagoNoCaixa, 0.001) << classicoDepois.toStdString();
    EXPECT_TRUE(sinteticoDepois.contains(Reais(principalAntes + pagoNoCaixa))) << sinteticoDepois.toStdString();

    // Posting to Nerval: once; the second is refused and writes nothing.
    double lancado = 0;
    int linhas = 0;
    QString incompletas;
    const QString lancamento = lancaNoNerval(&lancado, &linhas, &incompletas);
    EXPECT_EQ(lancamento, QStringLiteral("Deseja realmente efetuar o lançamento? | Lançamentos efetuados com sucesso!"))
        << lancamento.toStdString() << "\n" << incompletas.toStdString();
    EXPECT_EQ(linhas, 14);
    EXPECT_NEAR(lancado, 4003.80 + pagoNoCaixa, 0.001);
    const int gravados = ownerValue(QStringLiteral("select count(*) from dbNERVAL.vkdLancamentoCaixa")).toInt();
    EXPECT_GT(gravados, 0);
    EXPECT_FALSE(lancaNoNerval().contains(QStringLiteral("Lançamentos efetuados com sucesso!")));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbNERVAL.vkdLancamentoCaixa")).toInt(), gravados);

    // Revenue by regional, by payment type, of that day in the manager's branches: the day the unified report
    // summed, with no negative line.
    db::Query q;
    q.setSQL(QStringLiteral("select coalesce(sum(Total), 0) as total, coalesce(min(Total), 0) as menor"
                            " from fnReceitaRegional(1, 1, current_date, current_date, 0,"
                            " '{}', '{}', '{}', '{}', '{}', '{}', '{}')"));
    q.open();
    EXPECT_NEAR(q.fieldByName(QStringLiteral("total")).asFloat(), depois.resumos, 0.001);
    EXPECT_GE(q.fieldByName(QStringLiteral("menor")).asFloat(), 0.0);

    // Nobody acted on what they filed.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cpdSolicitacao where idUsuarioAtende = idUsuarioSolicita")).toInt(), 0);
}

} // namespace
