// The demo's working day in one database, each step logged in as the role that does it: the branch
// attendant registers a sale in "Cadastro de Pré-contratos" and sends it to the back office, the cashier
// takes its adhesion and first month at the desk, the back office attends the request in its queue and
// saves the contract, then opens the after-sales call; the manager sees the same day in the unified, classic
// and synthetic cash reports, posts it to Nerval once, and revenue by regional adds up to the same day. The
// waiver auditor refuses, from his menu, a waiver the attendant filed, which she cannot decide herself; and
// each role finds in the main menu the screens its steps name.
#include "tests/support/FixtureDemoNaJanela.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "booklets/dispensas/Dispensas.h"
#include "booklets/telas/frmCadDispensa.h"
#include "core/db/DbError.h"
#include "core/MenuPrincipal.h"
#include "core/frmPrincipal.h"
#include "core/report/Report.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"
#include "reports/posting/PaginaLancarNoNerval.h"
#include "reports/telas/frmImpCaixaAnalitico.h"
#include "reports/telas/frmImpCaixaAnaliticoUnificadoNOVO.h"
#include "reports/telas/frmImpCaixaSinteticoPorEmpresa.h"
#include "reports/telas/frmImpReceitasRegional.h"
#include "sales/telas/PaginaDependentesVenda.h"
#include "sales/telas/PaginaServicosVenda.h"
#include "sales/telas/frameFaturasVenda.h"
#include "sales/telas/frmCadPreContrato.h"
#include "sales/telas/frmEditaDependentePre.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

// The entry of the main window's menu at `caminho` (captions without their "&"), null when there is none.
QAction *ItemDoMenu(QMenuBar *barra, const QStringList &caminho)
{
    QList<QAction *> nivel = barra->actions();
    QAction *achado = nullptr;
    for (const QString &passo : caminho) {
        achado = nullptr;
        for (QAction *a : nivel)
            if (!a->isSeparator() && QString(a->text()).remove(QLatin1Char('&')) == passo)
                achado = a;
        if (!achado)
            return nullptr;
        nivel = achado->menu() ? achado->menu()->actions() : QList<QAction *>();
    }
    return achado;
}

// A choice in a list box as the user makes it: the item with the key, then the box's "activated".
void Escolhe(QComboBox *c, int chave)
{
    ui::PosicionaCbb(c, chave);
    emit c->activated(c->currentIndex());
}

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

    // The branch attendant's sale in "Cadastro de Pré-contratos", typed as the demo's new-contract sale was
    // made (its type, branch, family plan and registered street) for a new client: the seller picked among
    // those released for pre-contracts, the sale saved, the plan and a dependant added, the adhesion and first
    // month billed, and the sale concluded, which sends its request to the back office. Returns the sale's key.
    int vendeNaFilial(MessageRecorder &msgs)
    {
        const QString modelo = QStringLiteral(" from comVenda where nmCliente = 'CLIENTE CAIXA NOVO CONTRATO'");
        auto doModelo = [&](const char *coluna) { return ownerValue(QStringLiteral("select %1").arg(QLatin1String(coluna)) + modelo).toString(); };
        const int plano = ownerValue(QStringLiteral("select min(SV.idServico) from comServicoVenda SV join comVenda V on V.idVenda = SV.idVenda"
                                                    " where V.nmCliente = 'CLIENTE CAIXA NOVO CONTRATO'")).toInt();
        const QString vendedor = ownerValue(QStringLiteral("select min(V.nmFuncionario) from dbFolha.vwCarreiraAtiva V"
                                                           " join comLiberacaoFuncionarioPreContrato L on L.idFuncionario = V.idFuncionario"))
                                     .toString();
        EXPECT_GT(plano, 0);
        EXPECT_FALSE(vendedor.isEmpty()) << "a seller released for pre-contracts";

        auto *f = new TfrmCadPreContrato;
        Local->MostraForm(f, false);
        QApplication::processEvents();
        EXPECT_TRUE(f->tbtInclui->isEnabled());
        f->tbtInclui->click();
        Escolhe(f->cbTipoVenda, doModelo("idTipoVenda").toInt());
        Escolhe(f->cbFilial, doModelo("idFilial").toInt());
        esperados << QStringLiteral("TfrmListaFuncionarioAtivo");
        bool escolheuVendedor = false;
        testsupport::NoSeletor<TfrmListaFuncionarioAtivo>([&](TfrmListaFuncionarioAtivo *l) {
            l->edtLocaliza->setText(vendedor);
            l->btnLocaliza->click();
            if (l->qry.active() && !l->qry.isEmpty()) {
                escolheuVendedor = true;
                l->dbg->setCurrentIndex(l->dbg->model()->index(0, 0));
                emit l->dbg->doubleClicked(l->dbg->currentIndex());
            }
        });
        f->btnFuncionario->click();
        QApplication::processEvents();
        esperados.removeAll(QStringLiteral("TfrmListaFuncionarioAtivo"));
        EXPECT_TRUE(escolheuVendedor) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(f->edtFuncionario->text(), vendedor.trimmed());
        f->medtCPF->setText(QStringLiteral("41837290504"));
        f->edtNome->setText(QStringLiteral("CLIENTE DA FILIAL NOVO CONTRATO"));
        f->edtRG->setText(QStringLiteral("2233445"));
        f->medtDtNascimento->setText(QStringLiteral("12/03/1981"));
        f->medtCelular->setText(QStringLiteral("11988887777"));
        f->medtTelefone->setText(QStringLiteral("1132221111"));
        f->edtEndereco->setText(doModelo("dsEndereco"));
        f->edtNumero->setText(QStringLiteral("120"));
        f->edtComplemento->setText(QStringLiteral("CASA"));
        f->edtBairro->setText(doModelo("nmBairro"));
        f->edtCidade->setText(doModelo("nmCidade"));
        f->edtCEP->setText(doModelo("cdCEP"));
        f->tbtGrava->click();
        QApplication::processEvents();
        const int idVenda = f->ChaveID;
        EXPECT_GT(idVenda, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        if (idVenda <= 0)
            return 0;
        EXPECT_EQ(f->pgcDados->currentWidget(), f->tsServicos) << msgs.texts().join(QStringLiteral(" | ")).toStdString();

        // The plan, then the adhesion and first month.
        f->pgcDados->setCurrentWidget(f->tsServicos);
        Escolhe(f->PaginaServicos->cbbServico, plano);
        f->PaginaServicos->btnAddServico->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Serviços Incluído Com Sucesso!"));
        // The family plan is billed with its dependants: a daughter, through the dependant's dialog.
        f->pgcDados->setCurrentWidget(f->tsDependentes);
        esperados << QStringLiteral("TfrmEditaDependentePre");
        testsupport::NoSeletor<TfrmEditaDependentePre>([&](TfrmEditaDependentePre *d) {
            d->edtNomeDependente->setText(QStringLiteral("LARA DA FILIAL"));
            d->medtNascDepende->setText(QStringLiteral("05/09/2012"));
            for (int i = 0; i < d->cbbParentesco->count(); ++i)
                if (d->cbbParentesco->itemText(i).startsWith(QStringLiteral("FILH"), Qt::CaseInsensitive)) {
                    d->cbbParentesco->setCurrentIndex(i);
                    emit d->cbbParentesco->activated(i);
                    break;
                }
            d->edtCPFDepende->setText(QStringLiteral("62718430931"));
            d->btnSalvar->click();
        });
        f->PaginaDependentes->btnAdcionarDependente->click();
        QApplication::processEvents();
        esperados.removeAll(QStringLiteral("TfrmEditaDependentePre"));
        EXPECT_EQ(f->PaginaDependentes->LsvDependentes->topLevelItemCount(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        f->pgcDados->setCurrentWidget(f->tsServicos);
        EXPECT_TRUE(f->frameFaturas->btnAdesao->isEnabled());
        f->frameFaturas->btnAdesao->click();
        EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Fatura de efetivação lançada com sucesso!")))
            << msgs.texts().join(QStringLiteral(" | ")).toStdString();

        // Concluded: the request goes to the back office.
        f->pgcDados->setCurrentWidget(f->tsAnexos);
        EXPECT_TRUE(f->btnConcluiCadastro->isEnabled());
        f->btnConcluiCadastro->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Cadastro de pré-contrato concluído!\rSolicitação Enviada ao CPD!"));
        return idVenda;
    }

    QString hoje;
};

TEST_F(DiaDeTrabalho, DaVendaNaFilialAoLancamentoNoNerval)
{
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

    // The branch attendant registers the sale and sends it: her list shows its request; the queue is not hers.
    const int ana = entra(QStringLiteral("ANA.MOREIRA"));
    int idVenda = 0;
    {
        MessageRecorder msgs;
        msgs.answers = {mrYes, mrYes, mrYes};
        idVenda = vendeNaFilial(msgs);
        ASSERT_GT(idVenda, 0);
    }
    const int s = ownerValue(QStringLiteral("select idSolicitacao from comVenda where idVenda = %1").arg(idVenda)).toInt();
    ASSERT_GT(s, 0) << "the concluded sale's request";
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty());
    const double adesaoEPrimeiraMensalidade = ownerValue(QStringLiteral(
        "select sum(F.vlFatura - coalesce(F.vlDesconto, 0)) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
        " where FV.idVenda = %1 and F.dtPago is null and not F.flExcluida").arg(idVenda)).toDouble();
    EXPECT_NEAR(adesaoEPrimeiraMensalidade, 109.90, 0.001);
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
        EXPECT_EQ(pagaAdesaoNoCaixa(msgs, cd, adesaoEPrimeiraMensalidade), 2) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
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
        TfrmVisualizaPreContrato *v = nullptr;
        TfrmCadastroDeContrato *c = nullptr;
        ASSERT_NO_FATAL_FAILURE(atendeAteOContrato(s, msgs, v, c));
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
    const double pagoNoCaixa = adesaoEPrimeiraMensalidade;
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
    // summed, with no negative line, and each payment type under one name ("CHEQUE" never beside "Cheque").
    db::Query q;
    q.setSQL(QStringLiteral("with R as (select * from fnReceitaRegional(1, 1, current_date, current_date, 0,"
                            "                   '{}', '{}', '{}', '{}', '{}', '{}', '{}'))"
                            " select coalesce(sum(Total), 0) as total, coalesce(min(Total), 0) as menor,"
                            "        (select count(*) from (select 1 from R group by upper(trim(R.nmTipoPagamento))"
                            "                                having count(distinct R.idTipoPagamento) > 1) x) as repetidos"
                            "   from R"));
    q.open();
    EXPECT_NEAR(q.fieldByName(QStringLiteral("total")).asFloat(), depois.resumos, 0.001);
    EXPECT_GE(q.fieldByName(QStringLiteral("menor")).asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("repetidos")).asInteger(), 0);
    // The screen, "Receitas Corporativas": its regionals add up to the same day, and no line is negative.
    {
        TfrmImpReceitasRegional f;
        QString texto;
        TfrmImpContratoPai::Visualizador() = [&](report::Report &r) { texto = r.toText(); };
        f.show();
        f.EdtDtIni->setText(hoje);
        f.EdtDtFim->setText(hoje);
        f.btnVisualiza->click();
        TfrmImpContratoPai::Visualizador() = nullptr;
        static const QRegularExpression regional(QStringLiteral("Total da Regional:\\s*(-?[\\d.]+,\\d{2})"));
        double regionais = 0;
        for (auto m = regional.globalMatch(texto); m.hasNext();)
            regionais += QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(m.next().captured(1));
        EXPECT_NEAR(regionais, depois.resumos, 0.001) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\s-\\d")))) << texto.toStdString();
    }

    // Nobody acted on what they filed.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cpdSolicitacao where idUsuarioAtende = idUsuarioSolicita")).toInt(), 0);
}

// Each role finds in the main menu, visible and enabled, the screens its steps of the day open, and not the
// screens of the steps that are another role's.
TEST_F(DiaDeTrabalho, CadaPapelAchaNoMenuAsTelasDosSeusPassos)
{
    const QString caixa = QStringLiteral("Impressão|Relatórios de Caixa|");
    struct Caso {
        const char *login;
        QStringList seus, deOutros;   // menu paths, steps separated by "|"
    };
    const Caso casos[] = {
        {"ANA.MOREIRA",
         {QStringLiteral("Cadastros|Quorvane|Pré-Contrato|Cadastro de Pré-contratos"), QStringLiteral("Ferramentas|Solicitações do Usuário")},
         {QStringLiteral("Ferramentas|Solicitações das Filiais"), QStringLiteral("Auditoria|Dispensas")}},
        {"PAULO.SOUZA",
         {QStringLiteral("Atendimento|Baixa de Mensalidade"), QStringLiteral("Ferramentas|Faturas e Caixa|Registrar Sangria"),
          QStringLiteral("Ferramentas|Faturas e Caixa|Fechamento de Caixa"), caixa + QStringLiteral("Caixa Analítico")},
         {QStringLiteral("Ferramentas|Solicitações das Filiais"), caixa + QStringLiteral("Receitas Corporativas")}},
        {"RITA.CAMPOS", {QStringLiteral("Ferramentas|Solicitações das Filiais"), QStringLiteral("Atendimento|Pós Venda|Atendimento")},
         {QStringLiteral("Auditoria|Dispensas")}},
        {"JORGE.NUNES", {QStringLiteral("Auditoria|Dispensas")}, {QStringLiteral("Ferramentas|Solicitações das Filiais")}},
        {"HELENA.BRAGA",
         {caixa + QStringLiteral("Caixa Analítico Unificado"), caixa + QStringLiteral("Caixa Analítico"),
          caixa + QStringLiteral("Caixa Sintético por Empresa"), caixa + QStringLiteral("Receitas Corporativas")},
         {QStringLiteral("Auditoria|Dispensas")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.login);
        entra(QString::fromLatin1(c.login));
        TfrmPrincipal janela;
        janela.show();
        Local->DesabilitaOperacoes(&janela);
        for (const QString &caminho : c.seus) {
            QAction *a = ItemDoMenu(janela.menuBar(), caminho.split(QLatin1Char('|')));
            ASSERT_NE(a, nullptr) << caminho.toStdString();
            EXPECT_TRUE(a->isVisible() && a->isEnabled()) << caminho.toStdString();
        }
        for (const QString &caminho : c.deOutros) {
            QAction *a = ItemDoMenu(janela.menuBar(), caminho.split(QLatin1Char('|')));
            ASSERT_NE(a, nullptr) << caminho.toStdString();
            EXPECT_FALSE(a->isVisible() && a->isEnabled()) << caminho.toStdString();
        }
    }
}

// The waiver auditor, logged in as himself, opens Auditoria > Dispensas and refuses the open waiver the
// branch attendant filed; the attendant can neither refuse nor effect her own.
TEST_F(DiaDeTrabalho, AuditorRecusaPeloMenuADispensaDaAtendente)
{
    const int ana = idDe(QStringLiteral("ANA.MOREIRA"));
    const int d = ownerValue(QStringLiteral("select min(idDispensa) from audDispensa where idStatusDispensa = 1 and idUsuario = %1").arg(ana))
                      .toInt();
    ASSERT_GT(d, 0) << "an open waiver filed by the attendant";
    auto estado = [&] {
        return ownerValue(QStringLiteral("select idStatusDispensa || '|' || coalesce(idUsuarioAprovouNegou, 0) from audDispensa"
                                         " where idDispensa = %1").arg(d))
            .toString();
    };

    entra(QStringLiteral("ANA.MOREIRA"));
    {
        MessageRecorder msgs;
        EXPECT_THROW(dispensas::NegaDispensa(d, QStringLiteral("minha")), db::ProcedimentoRecusado);
        EXPECT_THROW(dispensas::RealizaDispensa(Local->Sessao(), d, QString(), {}, false), db::ProcedimentoRecusado);
        EXPECT_EQ(estado(), QStringLiteral("1|0"));
    }

    const int jorge = entra(QStringLiteral("JORGE.NUNES"));
    TfrmPrincipal janela;
    janela.show();
    Local->DesabilitaOperacoes(&janela);
    QAction *item = ItemDoMenu(janela.menuBar(), {QStringLiteral("Auditoria"), QStringLiteral("Dispensas")});
    ASSERT_TRUE(item && item->isVisible() && item->isEnabled());
    MessageRecorder msgs;
    item->trigger();
    QApplication::processEvents();
    auto *f = Telas::areaMdi()->findChild<TfrmCadDispensa *>();
    ASSERT_NE(f, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    bool listada = false;
    for (int i = 0; i < f->QRY.recordCount() && !listada; ++i) {
        f->dbg->setCurrentIndex(f->dbg->model()->index(i, 0));
        listada = f->QRY.fieldByName(QStringLiteral("idDispensa")).asInteger() == d;
    }
    ASSERT_TRUE(listada) << "the attendant's waiver in the auditor's list";
    f->tbtAltera->click();
    ASSERT_EQ(f->GetOp(), TOperacao::u) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->ChaveID, d);
    ASSERT_TRUE(f->grpAuditoria->isEnabled());
    f->edtObservacaoAuditoria->setText(QStringLiteral("Sem a autorização do superintendente"));
    msgs.clear();
    msgs.answers = {mrYes};
    f->btnNegarDispensa->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Deseja realmente NEGAR a Dispensa?"), QStringLiteral("Dispensa negada!")}));
    EXPECT_EQ(estado(), QStringLiteral("3|%1").arg(jorge));
    EXPECT_EQ(ownerValue(QStringLiteral("select dsObservacaoAuditoria from audDispensa where idDispensa = %1").arg(d)).toString(),
              QStringLiteral("Sem a autorização do superintendente"));
}

} // namespace
