// "Antecipar Valor" on the plan page of the settlement screen: next year's open monthly fees rewritten
// with today's values through the month-range dialog, the refusals (rights, staff plans, months before
// next year, no services), the server's own checks and the all-or-nothing rewrite; and the month-range
// dialog's own checks.
#include "cashdesk/baixa/AntecipaValor.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "contracts/cobranca/frmEscolherReferencias.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/ui/Tag.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

void tecla(QWidget *w, int key, const QString &texto = {})
{
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &k);
}

// Replaces a month field's text by typing the digits.
void digitaMes(QLineEdit *e, const QString &mes)
{
    e->setFocus();
    e->selectAll();
    tecla(e, Qt::Key_Delete);
    e->setCursorPosition(0);
    for (QChar c : mes)
        if (c.isDigit())
            tecla(e, Qt::Key_0 + c.digitValue(), QString(c));
}

class AntecipaValor : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        proximo = QString::number(Local->DataServidor().date().year() + 1);
        // Contract 70 of a visible plan service priced 63,37 today, with open months of next year at 50,00.
        sql(QStringLiteral(
                "insert into cntServico (idServico, dsServico, vlServico, vlServicoNovo, vlServicoAntigo, flQuorvane)"
                " overriding system value values (90, 'PLANO TESTE', 63.37, 70.00, 60.00, true),"
                " (91, 'PLANO FUNCIONÁRIO', 20.00, 20.00, 20.00, true);"
                "update cntServico set idVevevServico = 6 where idServico = 91;"
                "insert into cntServicoEmpresa (idServico, idEmpresa) values (90, 1), (91, 1);"
                "insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, idStatus, idTipo, idFilial)"
                " overriding system value values (70, 70070, 600, '2023-06-10', 10, 1, 1, 1);"
                "insert into cntServicoContrato (idContrato, idServico) values (70, 90);"
                "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura)"
                " select 70, lpad(m::text, 2, '0') || '/%1', make_date(%1, m, 10), 50.00, 0, true, 2"
                "   from generate_series(1, 3) m;"
                "insert into cntServicoFatura (idFatura, idServico, vlServico)"
                " select idFatura, 90, 50.00 from cntFatura where idContrato = 70;")
                .arg(proximo));
        entra(910, {103010000, 103010001});
    }

    // Logs a cashier of its own in (a user's codes only grow), seeing the services' company.
    void entra(int id, const QList<int> &codigos)
    {
        entraComo(id, QStringLiteral("CAIXA%1").arg(id), codigos);
        sql(QStringLiteral("insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (%1, 1);"
                           "update segUsuario set idFilial = 1 where idPessoa = %1").arg(id));
    }

    // The screen on page 1 with the test frame and contract 70 loaded.
    void abre()
    {
        tela = std::make_unique<TfrmBaixaUnificada>();
        frame = new testsupport::TFrameDeBaixaTeste;
        tela->RegistraFrame(TfrmBaixaUnificada::pgQuorvane, frame);
        tela->show();
        ASSERT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgQuorvane));
        frame->ExibeInformacoes(70, QString(), false);
        QApplication::processEvents();
    }

    // Clicks "Antecipar Valor" and, when the month dialog comes, types the months and confirms (an empty
    // first month: the dialog is cancelled). Returns what the dialog showed at first ("ini fim").
    QString antecipa(const QString &ini, const QString &fim)
    {
        QString mostrado;
        testsupport::NoSeletor<TfrmEscolherReferencias>([&](TfrmEscolherReferencias *d) {
            mostrado = d->EdtIni->text() + QLatin1Char(' ') + d->EdtFim->text();
            if (ini.isEmpty()) {
                d->btnCancelar->click();
                return;
            }
            digitaMes(d->EdtIni, ini);
            digitaMes(d->EdtFim, fim);
            d->btnOK->click();
        });
        tela->btnAnteciparValor->click();
        QApplication::processEvents();
        return mostrado;
    }

    QStringList valores()
    {
        QStringList v;
        db::Query q(&ownerConnection());
        q.setSQL(QStringLiteral("select F.cdReferencia || '=' || F.vlFatura || '/' || coalesce(sum(L.vlServico), 0)"
                                "  from cntFatura F left join cntServicoFatura L on L.idFatura = F.idFatura"
                                " where F.idContrato = 70 and not F.flExcluida and F.flPlano"
                                " group by F.idFatura order by F.dtVencimento"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            v << q.field(0).asString();
        return v;
    }

    QStringList esperado(const QString &valor, int meses = 3)
    {
        QStringList v;
        for (int m = 1; m <= meses; ++m)
            v << QStringLiteral("%1/%2=%3/%3").arg(m, 2, 10, QLatin1Char('0')).arg(proximo, valor);
        return v;
    }

    QString proximo;
    MessageRecorder rec;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    testsupport::TFrameDeBaixaTeste *frame = nullptr;
};

// The button on page 1 with its hint and code; the dialog starts at the adhesion month; next year's months
// are rewritten at today's price and the open list shows them at once.
TEST_F(AntecipaValor, RewritesNextYearThroughTheScreen)
{
    abre();
    QPushButton *b = tela->btnAnteciparValor;
    EXPECT_EQ(b->text(), QStringLiteral("Antecipar Valor"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Use este botão para alterar o valor de faturas do ano seguinte para o valor do ano atual."));
    EXPECT_EQ(Tag(b), 103010001);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(tela->paginas[TfrmBaixaUnificada::pgQuorvane]->isAncestorOf(b));
    ASSERT_EQ(frame->lsvFaturasAbertas->topLevelItemCount(), 3);
    EXPECT_EQ(frame->lsvFaturasAbertas->topLevelItem(0)->text(1), QStringLiteral("50,00"));

    const QString mostrado = antecipa(QStringLiteral("01") + proximo, QStringLiteral("03") + proximo);
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("06/2023 "))) << mostrado.toStdString();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Faturas atualizadas com sucesso!")});
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Info);
    EXPECT_EQ(valores(), esperado(QStringLiteral("63.37")));
    ASSERT_EQ(frame->lsvFaturasAbertas->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame->lsvFaturasAbertas->topLevelItem(i)->text(1), QStringLiteral("63,37")) << i;
}

// What is refused before anything is written, each with its message and box, the invoices untouched.
TEST_F(AntecipaValor, Refusals)
{
    const QString atual = QString::number(proximo.toInt() - 1);
    const QString anteriores = QStringLiteral("Não é permitido alterar o valor de parcelas anteriores a ") + proximo;
    const struct {
        const char *caso;
        QString ini, fim;
        QString mensagem;
        MessageSink::Kind caixa;
    } casos[] = {
        {"first month in the current year", QStringLiteral("12") + atual, QStringLiteral("03") + proximo, anteriores,
         MessageSink::Kind::Error},
        {"last month in the current year", QStringLiteral("01") + proximo, QStringLiteral("12") + atual, anteriores,
         MessageSink::Kind::Error},
        {"dialog cancelled", QString(), QString(), QString(), MessageSink::Kind::Info},
    };
    abre();
    for (const auto &c : casos) {
        rec.clear();
        antecipa(c.ini, c.fim);
        EXPECT_EQ(rec.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.caso;
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(rec.messages.last().kind, c.caixa) << c.caso;
        EXPECT_EQ(valores(), esperado(QStringLiteral("50.00"))) << c.caso;
    }

    // A staff plan contract without the further right: refused before the dialog.
    sql("insert into cntServicoContrato (idContrato, idServico) values (70, 91)");
    rec.clear();
    // Would a dialog come, it is closed; the watcher stays harmless for the dialogs after it.
    auto dialogo = std::make_shared<int>(0);
    testsupport::QuandoModal([dialogo](QWidget *w) {
        if (*dialogo == 0) {
            *dialogo = 1;
            w->close();
        }
    });
    tela->btnAnteciparValor->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Contratos de \"PLANOS FUNCIONÁRIOS\" não podem Antecipar!")});
    EXPECT_EQ(*dialogo, 0);
    *dialogo = -1;
    // With it, the staff plan's months go through (both services at today's prices).
    entra(911, {103010000, 103010001, 109000243});
    rec.clear();
    antecipa(QStringLiteral("01") + proximo, QStringLiteral("03") + proximo);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Faturas atualizadas com sucesso!")});
    EXPECT_EQ(valores(), esperado(QStringLiteral("83.37")));
}

// Without the right the button is disabled; the logic refuses too, and so does the server when the write
// path is called all the same: nothing is written.
TEST_F(AntecipaValor, RightsCheckedOnTheScreenAndOnTheServer)
{
    entra(911, {103010000});
    abre();
    EXPECT_FALSE(tela->btnAnteciparValor->isEnabled());
    EXPECT_EQ(cashdesk::RecusaAntecipacao(Local->Sessao(), 70), QStringLiteral("Sem permissão para antecipar o valor das faturas!"));
    cashdesk::ResultadoAntecipacao r =
        cashdesk::AntecipaValor(Local->Sessao(), 70, QStringLiteral("01/") + proximo, QStringLiteral("03/") + proximo);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.mensagem, QStringLiteral("Sem permissão para antecipar o valor das faturas!"));
    EXPECT_EQ(valores(), esperado(QStringLiteral("50.00")));

    // A staff plan: the server asks for 109000243 as well.
    sql("insert into cntServicoContrato (idContrato, idServico) values (70, 91)");
    entra(912, {103010000, 103010001});
    EXPECT_EQ(cashdesk::RecusaAntecipacao(Local->Sessao(), 70),
              QStringLiteral("Contratos de \"PLANOS FUNCIONÁRIOS\" não podem Antecipar!"));
    r = cashdesk::AntecipaValor(Local->Sessao(), 70, QStringLiteral("01/") + proximo, QStringLiteral("03/") + proximo);
    EXPECT_EQ(r.mensagem, QStringLiteral("Contratos de \"PLANOS FUNCIONÁRIOS\" não podem Antecipar!"));
    EXPECT_EQ(valores(), esperado(QStringLiteral("50.00")));
    EXPECT_EQ(cashdesk::RecusaAntecipacao(Local->Sessao(), 999), QString());
}

// A contract without services the user sees is refused before any write; a generation that fails halfway
// (a month the server refuses) leaves every month as it was.
TEST_F(AntecipaValor, NoServicesAndAllOrNothing)
{
    abre();
    sql("delete from segVisibilidadeEmpresa where idUsuario = 910");
    rec.clear();
    antecipa(QStringLiteral("01") + proximo, QStringLiteral("03") + proximo);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("ERRO! Este contrato não possui serviços!")});
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(valores(), esperado(QStringLiteral("50.00")));

    entra(911, {103010000, 103010001});
    // April of next year is taken by a monthly invoice outside the plan: the server refuses that month.
    sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
                       " values (70, '04/%1', '%1-04-10', 5.00, false, 2)")
            .arg(proximo));
    rec.clear();
    antecipa(QStringLiteral("01") + proximo, QStringLiteral("04") + proximo);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Não foi possível gerar as faturas do contrato.")});
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(valores(), esperado(QStringLiteral("50.00")));
    EXPECT_EQ(frame->lsvFaturasAbertas->topLevelItem(0)->text(1), QStringLiteral("50,00"));
}

// The month-range dialog: captions, the months it starts with (the last one from the parameter when the
// caller sets none), whole valid months only, the order of the two not checked, Esc and "Cancelar".
TEST_F(AntecipaValor, MonthRangeDialog)
{
    sql("insert into cntParametro (nmParametro, vlData) values ('FORMATAR FATURA ATE', '2031-12-01')");
    const struct {
        const char *ini;
        const char *fim;
        QString mensagem;   // empty: accepted
        bool focoNoInicio;
    } casos[] = {
        {"132031", "122031", QStringLiteral("A Data inicial é inválida!"), true},
        {"002031", "122031", QStringLiteral("A Data inicial é inválida!"), true},
        {"012031", "132031", QStringLiteral("A Data final é inválida!"), false},
        {"012031", "002031", QStringLiteral("A Data final é inválida!"), false},
        {"1", "122031", QStringLiteral("A Data inicial é inválida!"), true},      // typed only in part
        {"0120", "122031", QStringLiteral("A Data inicial é inválida!"), true},   // a year of two digits
        {"011899", "122031", QStringLiteral("A Data inicial é inválida!"), true},
        {"122031", "012031", QString(), false},                                    // order not checked
    };
    for (const auto &c : casos) {
        TfrmEscolherReferencias d;
        d.DataInicio = QDate(2030, 5, 17);
        int resultado = -1;
        QString mostrado, foco;
        bool aberto = true;
        rec.clear();
        testsupport::QuandoModal([&](QWidget *) {
            mostrado = d.EdtIni->text() + QLatin1Char(' ') + d.EdtFim->text();
            foco = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            digitaMes(d.EdtIni, QString::fromLatin1(c.ini));
            digitaMes(d.EdtFim, QString::fromLatin1(c.fim));
            d.btnOK->click();
            aberto = d.isVisible();
            if (aberto) {
                foco = d.focusWidget() ? d.focusWidget()->objectName() : QString();
                d.btnCancelar->click();
            }
        });
        resultado = d.exec();
        EXPECT_EQ(mostrado, QStringLiteral("05/2030 12/2031")) << c.ini;
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(resultado, 1) << c.ini;
            EXPECT_TRUE(rec.texts().isEmpty()) << c.ini;
            EXPECT_EQ(d.RefInicial(), QStringLiteral("12/2031"));
            EXPECT_EQ(d.RefFinal(), QStringLiteral("01/2031"));
        } else {
            EXPECT_TRUE(aberto) << c.ini;
            EXPECT_EQ(resultado, 2) << c.ini;
            EXPECT_EQ(rec.texts(), QStringList{c.mensagem}) << c.ini;
            EXPECT_EQ(foco, c.focoNoInicio ? QStringLiteral("EdtIni") : QStringLiteral("EdtFim")) << c.ini;
        }
    }

    // Captions, the first focus, and Esc.
    TfrmEscolherReferencias d;
    QString foco;
    testsupport::QuandoModal([&](QWidget *) {
        foco = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        tecla(d.EdtIni, Qt::Key_Escape);
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_EQ(foco, QStringLiteral("EdtIni"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Escolha as Datas"));
    EXPECT_EQ(d.btnOK->text(), QStringLiteral("Confirmar"));
    EXPECT_EQ(d.btnCancelar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(d.Label3->text(), QStringLiteral("Se a Referência Inicial digitada for menor que a Adesão do Contrato será "
                                              "usada a Adesão ao invés da Referência Inicial"));
    QStringList rotulos;
    for (QLabel *l : d.findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Referência Inicial:")));
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Referência Final:")));
}

} // namespace
