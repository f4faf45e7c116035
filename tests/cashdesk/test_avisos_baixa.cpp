// The desk notices through the frame base and their dialogs: the overdue debts of the group with the
// readings recorded, the nearby service point, the payroll-loan margin, the persons close to a retirement
// benefit, the delivery of a document (F9) and the boleto on screen.
#include "cashdesk/baixa/AvisosDaBaixa.h"
#include "cashdesk/telas/frmBoletoEmTela.h"
#include "cashdesk/telas/frmEscolherPessoa.h"
#include "cashdesk/telas/frmExibeMsgConsignado.h"
#include "cashdesk/telas/frmNotificacaoAposentados.h"
#include "cashdesk/telas/frmNotificacaoAtrasos.h"
#include "core/Local.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

using cashdesk::AtrasoDoContrato;
using testsupport::DbTest;
using testsupport::MessageRecorder;
using testsupport::QuandoModal;
using testsupport::TFrameDeBaixaTeste;

namespace {

class AvisosBaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(910, QStringLiteral("CAIXA1"), {103010000});
        sql(QStringLiteral(
            "insert into tbgFilial (idFilial, nmFilial) values (71, 'CENTRO'), (72, 'VILA NOVA  ');"
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (601, 'Ana Titular', true),"
            " (602, 'Bruno Filho', true), (603, 'Carla Falecida', true);"
            "insert into tbgPessoaFisica (idPessoa, flMasculino) values (601, false), (602, true), (603, false);"
            "update tbgPessoaFisica set dtFalecimento = '2020-01-01' where idPessoa = 603;"
            "insert into TbgParentesco (idParentesco, dsParentesco) values (81, 'FILHO(A)');"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) values (10, 1000, 601, 71);"
            "insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco) values (10, 602, 1, 81),"
            " (10, 603, 2, 81)"));
        Local->idFilialUsuario = 71;
        host = std::make_unique<testsupport::THostDeBaixaTeste>();
        frame = new TFrameDeBaixaTeste(host.get());
        host->layout()->addWidget(frame);
        frame->FormBaixa = host.get();
        host->show();
        frame->ExibeInformacoes(10, QString(), false);
    }

    void TearDown() override
    {
        host.reset();
        DbTest::TearDown();
    }

    // An invoice due `dias` days ago (negative: in the future); returns its id.
    int fatura(int idContrato, const QString &ref, int dias)
    {
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
                                         " values (nullif(:c, 0), :ref, localtimestamp - make_interval(days => :d), 50)"
                                         " returning idFatura"),
                          {{QStringLiteral("c"), idContrato}, {QStringLiteral("ref"), ref}, {QStringLiteral("d"), dias}})
            .toInt();
    }

    QString texto(const QString &consulta) { return ownerValue(consulta).toString(); }

    // The plan contract's debts: a rental kept 10 days too long (and one returned), a service order with
    // instalments 30 and 120 days overdue (and one taken by an agreement), an order with an overdue agreement,
    // and a linked cemetery contract with one monthly maintenance instalment overdue plus an annual one.
    void dividasDoPlano()
    {
        sql(QStringLiteral(
            "insert into cnvLocacao (idLocacao, idContrato, dtValidade, dtDevolucao) values"
            " (501, 10, localtimestamp - interval '10 days', null),"
            " (502, 10, localtimestamp - interval '40 days', localtimestamp - interval '35 days'),"
            " (503, 10, localtimestamp - interval '12 hours', null);"
            "insert into funOS (idOS, cdOS, idContrato) values (701, 1, 10), (702, 2, 10);"
            "insert into funAcordoOS (idAcordo, idOS) values (801, 702);"
            "insert into CmtContrato (idContrato, cdContrato, idContratoPlano, idStatus, idFilial)"
            " values (90, 5000, 10, 2, 72);"
            "insert into cmtCarne (idCarne, idContrato) values (11, 90)"));
        const int os30 = fatura(10, QStringLiteral("OS1"), 30);
        const int os120 = fatura(10, QStringLiteral("OS2"), 120);
        const int osNegociada = fatura(10, QStringLiteral("OS3"), 200);
        const int acordo = fatura(10, QStringLiteral("AC1"), 15);
        sql(QStringLiteral("insert into funFaturaOS (idOS, idFatura) values (701, %1), (701, %2), (701, %3);"
                           "insert into funFaturaAcordoOS (idAcordo, idFatura, dtVencimento)"
                           " values (801, %4, localtimestamp - interval '15 days'), (801, %3, localtimestamp - interval '200 days')")
                .arg(os30).arg(os120).arg(osNegociada).arg(acordo));
        manutencao(QStringLiteral("01/2026"));
        manutencao(QStringLiteral("00/2026"));
    }

    void manutencao(const QString &ref)
    {
        sql(QStringLiteral("insert into cmtFaturaCarne (idCarne, idFatura) values (11, %1)").arg(fatura(0, ref, 20)));
    }

    // Sales of cemetery contract 90: 61 of a plot, 62 of an item; one overdue instalment each.
    void vendasDoCemiterio()
    {
        sql(QStringLiteral(
            "insert into cmtJazigo (idContrato, cdJazigo, cdQuadra, cdSetor) values (90, 'A-12', 'Q1  ', 'S2 ');"
            "insert into cmtItem (idItem, nmItem, flJazigo) values (1, 'JAZIGO', true), (2, 'LÁPIDE', false);"
            "insert into cmtVenda (idVenda, idContrato, cdVenda) values (61, 90, 333), (62, 90, 334);"
            "insert into cmtItemVenda (idVenda, idItem) values (61, 1), (62, 2)"));
        sql(QStringLiteral("insert into cmtFaturaVenda (idVenda, idFatura) values (61, %1), (62, %2)")
                .arg(fatura(0, QStringLiteral("01/2026"), 40))
                .arg(fatura(0, QStringLiteral("02/2026"), 40)));
    }

    // Runs the overdue notice and answers its dialog with "Marcar Como Lido"; what it showed comes back.
    struct Aviso {
        bool mostrado = false;
        QString contrato, titular;
        QStringList linhas;
    };
    Aviso verificaAtrasos(int idContrato, bool manutencao, bool vendaCemiterio, const QString &numero)
    {
        Aviso a;
        QuandoModal([&](QWidget *w) {
            auto *d = qobject_cast<TfrmNotificacaoAtrasos *>(w);
            ASSERT_NE(d, nullptr);
            a.mostrado = true;
            a.contrato = d->lblContrato->text();
            a.titular = d->lblTitular->text();
            a.linhas = d->mmoMsgs->toPlainText().split(QLatin1Char('\n'));
            EXPECT_TRUE(d->mmoMsgs->isReadOnly());
            d->btnMarcarComoLido->click();
        });
        frame->VerificaAtrasosContrato(idContrato, manutencao, vendaCemiterio, numero, QStringLiteral("Ana Titular"));
        return a;
    }

    MessageRecorder msgs;
    std::unique_ptr<testsupport::THostDeBaixaTeste> host;
    TFrameDeBaixaTeste *frame = nullptr;
};

const QString kAlertaAcordo = QStringLiteral("PREZADO(A) CAIXA,\nDETECTADO ACORDO DE OS COM VENCIMENTO EXPIRADO.\n"
                                             "ENCAMINHE ESTE CLIENTE AO ATENDENTE FUNERÁRIO OU AO GERENTE!\n"
                                             "INFORME AO GERENTE O NÚMERO DO CONTRATO.");

// The plan variant lists the rental, the most overdue service-order instalment, the agreement and (with a
// second overdue monthly instalment) the linked cemetery maintenance, in that order; the agreement raises
// its error box before the dialog; OK records one reading per row with the row's key.
TEST_F(AvisosBaixa, OverdueNoticeOfAPlanContract)
{
    dividasDoPlano();
    vendasDoCemiterio();   // one overdue instalment per sale: not enough for the plan contract

    Aviso a = verificaAtrasos(10, false, false, QStringLiteral("1000"));
    ASSERT_TRUE(a.mostrado);
    EXPECT_EQ(a.contrato, QStringLiteral("Contrato TAVORO : 1000"));
    EXPECT_EQ(a.titular, QStringLiteral("Titular : Ana Titular"));
    const QStringList semCemiterio{
        QStringLiteral("ATRASO DE CONVALESCENTE."),
        QStringLiteral("Cliente com Material de Convalescente Em Atraso."),
        QString(),
        QStringLiteral("ATRASO DE FATURAS DE OS."),
        QStringLiteral("DETECTADO VALOR NEGOCIADO COM VENCIMENTO EXPIRADO PARA ORDEM DE SERVIÇOS - ACIMA DE 90 DIAS - PARA ESTE CONTRATO."),
        QString(),
        QStringLiteral("ATRASO DE FATURAS DE ACORDO DE OS."),
        QStringLiteral("DETECTADO ACORDO DE OS COM VENCIMENTO EXPIRADO."),
        QString(),
    };
    EXPECT_EQ(a.linhas.mid(0, semCemiterio.size()), semCemiterio);
    EXPECT_EQ(a.linhas.size(), semCemiterio.size()) << a.linhas.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
    EXPECT_EQ(msgs.messages[0].text, kAlertaAcordo);
    EXPECT_EQ(texto("select string_agg(concat_ws('/', idTipo, idContrato, idLocacao, idOS, idContratoCMT, idVendaCMT,"
                    " idUsuarioLer), ' ' order by idTipo) from cntHistoricoNotificacao"),
              QStringLiteral("1/10/501/910 2/10/701/910 3/10/702/910"));

    // "03/2005" holds "00" but is a monthly instalment: the second overdue one brings the maintenance in.
    manutencao(QStringLiteral("03/2005"));
    a = verificaAtrasos(10, false, false, QStringLiteral("1000"));
    EXPECT_EQ(a.linhas.mid(semCemiterio.size()),
              (QStringList{QStringLiteral("ATRASO DE FATURAS DE MANUTENÇÃO CEMITÉRIO."),
                           QStringLiteral("CONTRATO CEMITÉRIO: 5000 DO LOCAL: VILA NOVA"), QString()}));
    EXPECT_EQ(texto("select concat_ws('/', idTipo, idContrato, idContratoCMT) from cntHistoricoNotificacao where idTipo = 4"),
              QStringLiteral("4/10/90"));
    const QList<AtrasoDoContrato> linhas = cashdesk::LeAtrasosDoContrato(10, cashdesk::VarianteDeAtrasos::Plano);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1].Qtd, 120) << "the instalment overdue the longest";
    EXPECT_EQ(linhas[2].Qtd, 1);
    EXPECT_EQ(linhas[3].Qtd, 2) << "the annual instalment never counts";
}

// Esc closes the overdue notice without recording it as read.
TEST_F(AvisosBaixa, EscClosesTheOverdueNoticeUnread)
{
    dividasDoPlano();
    bool mostrado = false;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmNotificacaoAtrasos *>(w);
        ASSERT_NE(d, nullptr);
        mostrado = true;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    frame->VerificaAtrasosContrato(10, false, false, QStringLiteral("1000"), QStringLiteral("Ana Titular"));
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(texto("select count(*) from cntHistoricoNotificacao"), QStringLiteral("0"));
}

// Nothing overdue: no dialog, nothing recorded.
TEST_F(AvisosBaixa, NoOverdueDebtShowsNothing)
{
    sql(QStringLiteral("insert into cnvLocacao (idContrato, dtValidade) values (10, localtimestamp + interval '5 days')"));
    frame->VerificaAtrasosContrato(10, false, false, QStringLiteral("1000"), QStringLiteral("Ana Titular"));
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_EQ(texto("select count(*) from cntHistoricoNotificacao"), QStringLiteral("0"));
    QApplication::processEvents();
}

// The cemetery variants: from maintenance the plot and item sales (one overdue instalment is enough),
// from the plot sale the maintenance; the contract label names the cemetery and nothing is recorded.
TEST_F(AvisosBaixa, OverdueNoticeOfACemeteryContract)
{
    dividasDoPlano();
    vendasDoCemiterio();
    Aviso a = verificaAtrasos(90, true, false, QStringLiteral("5000"));
    ASSERT_TRUE(a.mostrado);
    EXPECT_EQ(a.contrato, QStringLiteral("Contrato CEMITÉRIO : 5000"));
    EXPECT_EQ(a.linhas.mid(0, 8),
              (QStringList{QStringLiteral("ATRASO DE FATURAS DE VENDA DE JAZIGO."),
                           QStringLiteral("CONTRATO CEMITÉRIO:  5000 DO LOCAL: VILA NOVA"),
                           QStringLiteral("JAZIGO: A-12 INFORMAÇÃO: Q - Q1S - S2"), QString(),
                           QStringLiteral("ATRASO DE FATURAS DE VENDA DE ITENS CEMITÉRIO."),
                           QStringLiteral("CONTRATO CEMITÉRIO:  5000 DO LOCAL: VILA NOVA"),
                           QStringLiteral("VENDA 334 INFORMAÇÃO: Q - Q1S - S2"), QString()}));

    a = verificaAtrasos(90, false, true, QStringLiteral("5000"));
    ASSERT_TRUE(a.mostrado);
    EXPECT_EQ(a.linhas.mid(0, 2), (QStringList{QStringLiteral("ATRASO DE FATURAS DE MANUTENÇÃO CEMITÉRIO."),
                                               QStringLiteral("CONTRATO CEMITÉRIO: 5000 DO LOCAL: VILA NOVA")}));
    EXPECT_EQ(texto("select count(*) from cntHistoricoNotificacao"), QStringLiteral("0"));

    // A contract without a plot: "Não Definido" and no plot information.
    sql(QStringLiteral("delete from cmtJazigo"));
    const QList<AtrasoDoContrato> vendas = cashdesk::LeAtrasosDoContrato(90, cashdesk::VarianteDeAtrasos::Manutencao);
    ASSERT_EQ(vendas.size(), 2);
    EXPECT_EQ(vendas[0].cdJazigo, QStringLiteral("Não Definido"));
    EXPECT_EQ(vendas[0].Jazigo, QString());
    EXPECT_EQ(vendas[0].ID, 61);
    // A cancelled cemetery contract (status other than 2 or 5) reports nothing.
    sql(QStringLiteral("update CmtContrato set idStatus = 3 where idContrato = 90"));
    EXPECT_TRUE(cashdesk::LeAtrasosDoContrato(90, cashdesk::VarianteDeAtrasos::Manutencao).isEmpty());
}

// The lines of each kind of debt: days 1 to 90 and above 90 differ; rows that report nothing add only the
// empty line.
TEST(AvisosBaixaLinhas, LinesOfEachKind)
{
    const QString os = QStringLiteral("ATRASO DE FATURAS DE OS.");
    const QString ate90 = QStringLiteral("DETECTADO VALOR NEGOCIADO COM VENCIMENTO EXPIRADO PARA ORDEM DE SERVIÇOS.");
    const QString acima = QStringLiteral("DETECTADO VALOR NEGOCIADO COM VENCIMENTO EXPIRADO PARA ORDEM DE SERVIÇOS - ACIMA DE 90 DIAS - "
                                         "PARA ESTE CONTRATO.");
    struct Caso { int tipo, qtd; QStringList linhas; };
    const Caso casos[] = {
        {2, 1, {os, ate90, QString()}},
        {2, 90, {os, ate90, QString()}},
        {2, 91, {os, acima, QString()}},
        {2, 0, {QString()}},
        {3, 0, {QString()}},
        {1, 0, {QString()}},
        {9, 5, {QString()}},
    };
    for (const Caso &c : casos) {
        AtrasoDoContrato a;
        a.Tipo = c.tipo;
        a.Qtd = c.qtd;
        EXPECT_EQ(cashdesk::LinhasDoAtraso(a), c.linhas) << c.tipo << " " << c.qtd;
        EXPECT_EQ(cashdesk::AlertaDoAtraso(a).isEmpty(), c.tipo != 3 || c.qtd <= 0);
    }
}

// The service point of the holder's street: shown only when set and not the cashier's branch.
TEST_F(AvisosBaixa, NearbyServicePoint)
{
    sql(QStringLiteral("insert into tbgLogradouro (idLogradouro, nmLogradouro) values (41, 'RUA A');"
                       "update cntContrato set idLogradouroReside = 41 where idContrato = 10"));
    const QString aviso = QStringLiteral("PREZADO(A) CAIXA,\nNOTIFIQUE AO CLIENTE QUE EXISTE A FILIAL TAVORO: VILA NOVA, "
                                         "CASO DESEJE EFETUAR PAGAMENTO MAIS PRÓXIMO DE SUA RESIDÊNCIA.");
    struct Caso { const char *ponto; QStringList esperado; };
    const Caso casos[] = {{"72", {aviso}}, {"71", {}}, {"null", {}}};
    for (const Caso &c : casos) {
        sql(QStringLiteral("update tbgLogradouro set idPontoAtendimento = %1 where idLogradouro = 41").arg(QLatin1String(c.ponto)));
        msgs.clear();
        frame->VerificaPontoDeAtendimentoProximo(10);
        EXPECT_EQ(msgs.texts(), c.esperado) << c.ponto;
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Info);
        }
    }
}

// A margin valid now for the holder's CPF shows the notice, which records its reading with the CPF's
// digits; an expired or inactive margin, or another CPF, shows nothing.
TEST_F(AvisosBaixa, PayrollLoanMargin)
{
    sql(QStringLiteral("update tbgPessoaFisica set cdCPF = '52998224725' where idPessoa = 601;"
                       "update tbgPessoa set cdCPF = '52998224725' where idPessoa = 601;"
                       "insert into anMargemConsignado (cdCPF, vlMargem, dtRegistro, dtLimite, flAtivo) values"
                       " ('52998224725', 1234.56, localtimestamp - interval '2 days', current_date, true),"
                       " ('52998224725', 999.00, localtimestamp - interval '40 days', current_date - 2, true)"));
    QString nome, cpf, data;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmExibeMsgConsignado *>(w);
        ASSERT_NE(d, nullptr);
        nome = d->lblNome->text();
        cpf = d->lblCPF->text();
        data = d->lblData->text();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    frame->VerificaLimiteConsignado(QStringLiteral("52998224725"), 10);
    EXPECT_EQ(nome, QStringLiteral("Ana Titular"));
    EXPECT_EQ(cpf, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(data, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(texto("select concat_ws('/', idContrato, cdCPF, vlMargem, idUsuarioLer) from anConsignadoLeitura"),
              QStringLiteral("10/52998224725/1234.56/910"));
    // The notice has a button of its own to close it.
    bool fechou = false;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmExibeMsgConsignado *>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->btnOK->isVisible());
        d->btnOK->click();
        fechou = true;
    });
    frame->VerificaLimiteConsignado(QStringLiteral("52998224725"), 10);
    EXPECT_TRUE(fechou);
    sql(QStringLiteral("delete from anConsignadoLeitura where idMensagemLida <> (select min(idMensagemLida) from anConsignadoLeitura)"));

    sql(QStringLiteral("update anMargemConsignado set flAtivo = false where vlMargem = 1234.56"));
    frame->VerificaLimiteConsignado(QStringLiteral("52998224725"), 10);
    frame->VerificaLimiteConsignado(QStringLiteral("11144477735"), 10);
    QApplication::processEvents();
    EXPECT_EQ(texto("select count(*) from anConsignadoLeitura"), QStringLiteral("1"));
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();

    // An imported margin has no value: the notice still shows and its reading records 0.
    sql(QStringLiteral("insert into anMargemConsignado (cdCPF, vlMargem, dtRegistro, dtLimite, flAtivo) values"
                       " ('52998224725', null, current_date, current_date + 60, true)"));
    bool mostrou = false;
    QuandoModal([&](QWidget *w) {
        mostrou = qobject_cast<TfrmExibeMsgConsignado *>(w) != nullptr;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    frame->VerificaLimiteConsignado(QStringLiteral("52998224725"), 10);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(texto("select count(*) from anConsignadoLeitura where vlMargem = 0"), QStringLiteral("1"));
}

// Who is listed close to a benefit, by age, sex and profession, on given days: the holder born on
// 20 January who turns 64 shows from 20 to 31 January and from 1 December to 19 January, not in between
// and no longer at 65; a woman of profession 4 at 54; nobody retired or dead.
TEST_F(AvisosBaixa, RetirementAgeWindows)
{
    sql(QStringLiteral("insert into TbgProfissao (idProfissao, nmProfissao) values (4, 'LAVRADOR'), (5, 'PROFESSOR')"
                       " on conflict (idProfissao) do nothing"));
    struct Caso {
        const char *nascimento; bool masculino; int profissao; const char *hoje; const char *tipo;   // null: not listed
    };
    const char *beneficio = "Aposentadoria ou Benefício";
    const char *rural = "Aposentadoria Rural";
    const Caso casos[] = {
        {"1962-01-20", true, 5, "2026-01-20", beneficio},
        {"1962-01-20", true, 5, "2026-01-31", beneficio},
        {"1962-01-20", true, 5, "2026-02-01", nullptr},
        {"1962-01-20", true, 5, "2026-11-30", nullptr},
        {"1962-01-20", true, 5, "2026-12-01", beneficio},
        {"1962-01-20", true, 5, "2027-01-19", beneficio},
        {"1962-01-20", true, 5, "2027-01-20", nullptr},
        {"1962-01-19", true, 5, "2026-01-19", beneficio},
        {"1972-03-10", false, 4, "2026-03-10", rural},
        {"1972-03-10", false, 5, "2026-03-10", nullptr},
        {"1967-03-10", true, 4, "2026-03-10", rural},
        {"1965-03-10", true, 5, "2026-03-10", nullptr},
        {"1965-03-10", false, 5, "2026-03-10", beneficio},
        {"1962-12-15", false, 4, "2026-12-15", beneficio},
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = '%1', flMasculino = %2, idProfissao = %3"
                           " where idPessoa = 601")
                .arg(QLatin1String(c.nascimento), c.masculino ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(c.profissao));
        const auto lista = cashdesk::LePessoasProximasDeBeneficio(10, QDate::fromString(QLatin1String(c.hoje), Qt::ISODate));
        const QString visto = lista.isEmpty() ? QString() : lista[0].Tipo;
        EXPECT_EQ(visto, c.tipo ? QString::fromUtf8(c.tipo) : QString()) << c.nascimento << " " << c.hoje;
        if (!lista.isEmpty()) {
            EXPECT_EQ(lista[0].Relacao, QStringLiteral("Titular"));
        }
    }

    // The dependants: listed after the holder with the kinship; not when retired or dead.
    sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = '1962-01-20', idProfissao = 5, flMasculino = true"));
    auto lista = cashdesk::LePessoasProximasDeBeneficio(10, QDate(2026, 1, 25));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].nmPessoa, QStringLiteral("Bruno Filho"));
    EXPECT_EQ(lista[1].Relacao, QStringLiteral("FILHO(A)"));
    EXPECT_EQ(lista[1].Idade, 64);
    EXPECT_EQ(lista[1].cdTelefones, QStringLiteral("ATUALIZAR TELEFONE"));
    EXPECT_EQ(lista[1].dtNascimento, QStringLiteral("20/01/1962"));
    sql(QStringLiteral("update tbgPessoaFisica set flAposentado = true where idPessoa = 602"));
    lista = cashdesk::LePessoasProximasDeBeneficio(10, QDate(2026, 1, 25));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].idPessoa, 601);
}

// The retirees dialog through its widgets: nothing ticked is refused and the dialog stays; "Marcar / Desmarcar
// Todos" ticks every row; "Marcar NÃO Aposentado(s)" records false for the ticked persons. A double click
// updates the phones.
TEST_F(AvisosBaixa, RetireesDialog)
{
    const QDate hoje = Local->Sessao().DataServidor().date();
    const QString nascimento = hoje.addYears(-64).toString(Qt::ISODate);
    sql(QStringLiteral("update tbgPessoaFisica set dtNascimento = '%1', idProfissao = null where idPessoa in (601, 602, 603)")
            .arg(nascimento));
    QStringList colunas;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmNotificacaoAposentados *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pnlTopo->text(), QStringLiteral("Contrato: 1000  |  Titular: Ana Titular"));
        ASSERT_EQ(d->lsvAposentados->topLevelItemCount(), 2);
        for (int c = 0; c < 7; ++c)
            colunas << d->lsvAposentados->topLevelItem(0)->text(c);
        d->btnNaoAposentado->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Nenhuma pessoa selecionada."));
        EXPECT_TRUE(d->isVisible());
        d->chkTodos->click();
        EXPECT_EQ(d->PessoasMarcadas(), (QList<int>{601, 602}));
        d->chkTodos->click();
        testsupport::ClicaNaMarca(d->lsvAposentados, 1);
        d->btnNaoAposentado->click();
    });
    frame->VerificaAposentados(10);
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("Ana Titular"), QStringLiteral("64"), QStringLiteral("Aposentadoria ou Benefício"),
                                    QStringLiteral("Titular"), QString(), QStringLiteral("ATUALIZAR TELEFONE"),
                                    hoje.addYears(-64).toString(QStringLiteral("dd/MM/yyyy"))}));
    EXPECT_EQ(texto("select string_agg(concat_ws('/', idPessoa, flAposentado), ' ' order by idPessoa) from tbgPessoaFisica"
                    " where flAposentado is not null"),
              QStringLiteral("602/f"));

    // Phones: without a selected row an error box; with one, the answer is written and the list rebuilt.
    TfrmNotificacaoAposentados d;
    d.idContrato = 10;
    d.MontaAposentados();
    d.show();
    ASSERT_EQ(d.lsvAposentados->topLevelItemCount(), 2) << "an answer of NÃO keeps the person listed";
    msgs.clear();
    d.AtualizaTelefone();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Cliente que deseja alterar o Telefone"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    d.lsvAposentados->setCurrentItem(d.lsvAposentados->topLevelItem(0));
    QuandoModal([](QWidget *w) {
        auto *in = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->windowTitle(), QStringLiteral("Atualização de Telefones"));
        in->setTextValue(QStringLiteral("  (62) 3333-4444  "));
        in->accept();
    });
    const QRect r = d.lsvAposentados->visualItemRect(d.lsvAposentados->topLevelItem(0));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, r.center(), d.lsvAposentados->viewport()->mapToGlobal(r.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.lsvAposentados->viewport(), &dbl);
    EXPECT_EQ(msgs.last(), QStringLiteral("Contato atualizado"));
    EXPECT_EQ(texto("select cdTelefones from tbgPessoa where idPessoa = 601"), QStringLiteral("(62) 3333-4444"));
    EXPECT_EQ(d.lsvAposentados->topLevelItem(0)->text(5), QStringLiteral("(62) 3333-4444 |"));
}

// F9's delivery: "No" writes nothing; the chooser offers the living persons and the active kinds, refuses
// OK without a kind; a first delivery is recorded at once; a second one of the same kind asks with the last
// receiver and date, and Cancel writes nothing.
TEST_F(AvisosBaixa, DocumentDelivery)
{
    sql(QStringLiteral("insert into cntTipoDocumentoEntregue (idTipo, nmDocumento, flAtivo) values"
                       " (1, 'CARTEIRINHA', true), (2, 'CONTRATO', true), (3, 'ANTIGO', false)"));
    msgs.answers = {mrNo};
    frame->EntregaDocumento();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja registrar a entrega de um documento?")});

    auto entrega = [&](int pessoa, const QString &documento) {
        QuandoModal([=](QWidget *w) {
            auto *d = qobject_cast<TfrmEscolherPessoa *>(w);
            ASSERT_NE(d, nullptr);
            QStringList pessoas, tipos;
            for (int i = 0; i < d->cbbPessoa->count(); ++i)
                pessoas << d->cbbPessoa->itemText(i);
            for (QAbstractButton *b : d->grpDocumentos->buttons())
                tipos << b->text();
            EXPECT_EQ(pessoas, (QStringList{QStringLiteral("Ana Titular"), QStringLiteral("Bruno Filho")}));
            EXPECT_EQ(tipos, (QStringList{QStringLiteral("CARTEIRINHA"), QStringLiteral("CONTRATO")}));
            d->btnOK->click();
            EXPECT_TRUE(d->isVisible()) << "no kind chosen";
            d->cbbPessoa->setCurrentIndex(d->cbbPessoa->findData(pessoa));
            for (QAbstractButton *b : d->grpDocumentos->buttons())
                if (b->text() == documento)
                    b->click();
            d->btnOK->click();
        });
        frame->EntregaDocumento();
    };
    msgs.clear();
    entrega(602, QStringLiteral("CARTEIRINHA"));
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Deseja registrar a entrega de um documento?"),
                                         QStringLiteral("Escolha o documento entregue."), QStringLiteral("DOCUMENTO ENTREGUE!")}));
    EXPECT_EQ(texto("select concat_ws('/', idContrato, idTipo, idPessoaRecebeu, idUsuarioEntregou, dsComentario)"
                    " from cntDocumentosEntregues"),
              QStringLiteral("10/1/602/910/DOCUMENTO ENTREGUE NO QUORVANE WINDOWS -  TELA DE BAIXA"));

    const QString hoje = Local->Sessao().DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString pergunta = QStringLiteral("Documento entregue a Bruno Filho no dia %1.\nDeseja entregar novamente o mesmo documento?")
                                 .arg(hoje);
    msgs.clear();
    msgs.answers = {mrYes, mrCancel};
    entrega(601, QStringLiteral("CARTEIRINHA"));
    EXPECT_EQ(msgs.texts().mid(2), QStringList{pergunta});
    EXPECT_EQ(texto("select count(*) from cntDocumentosEntregues"), QStringLiteral("1"));

    msgs.clear();
    entrega(601, QStringLiteral("CARTEIRINHA"));   // OK this time
    EXPECT_EQ(msgs.texts().mid(2), (QStringList{pergunta, QStringLiteral("DOCUMENTO ENTREGUE!")}));
    EXPECT_EQ(texto("select string_agg(idPessoaRecebeu::text, ' ' order by idDocumentoEntregue) from cntDocumentosEntregues"),
              QStringLiteral("602 601"));

    // The server refuses a receiver of another contract, and nothing is written.
    EXPECT_THROW(cashdesk::RegistraEntregaDeDocumento(Local->Sessao(), 2, 603 + 100, 10), std::exception);
    EXPECT_EQ(texto("select count(*) from cntDocumentosEntregues"), QStringLiteral("2"));
}

// The desk's boleto dialog reads the invoice's boleto: bank, reference, values, due date, line and barcode;
// "Receber Carnê e Baixar Fatura" answers that the boleto is not received. An unknown boleto offers nothing.
TEST_F(AvisosBaixa, BoletoOnScreenReadsTheStoredBoleto)
{
    const int idFatura = fatura(10, QStringLiteral("03/2030"), -10);
    const QString barras = QStringLiteral("23791000000000520000000000000000000000000000");
    sql(QStringLiteral("insert into tbgBanco (idBanco, nmBanco) values (7190, 'BANCO TESTE');"
                       "insert into finContaBancaria (idContaBancaria, idBanco) values (91, 7190);"
                       "insert into finBoleto (idBoleto, idBanco, idContaBancaria, idFatura, vlDocumento, dtVencimento,"
                       " cdCodBarras, dsLinhaDigitavel) values (401, 7190, 91, %1, 52.30, '2030-03-10', '%2',"
                       " '23790.00005 20000.000000 00000.000000 1 00000000000000')")
            .arg(idFatura)
            .arg(barras));
    QStringList visto;
    int largura = 0;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmBoletoEmTela *>(w);
        ASSERT_NE(d, nullptr);
        visto << d->lblBanco->text() << d->lblReferencia->text() << d->lblValorFatura->text() << d->lblValorBoleto->text()
              << d->lblVencimento->text() << d->lblLinhaDigitavel->text();
        largura = d->imgCodBarras->pixmap().width();
        d->btnReceberCarne->click();
    });
    auto &dialogo = cashdesk::TframeBaixaPAI::FabricaBoletoEmTela();
    ASSERT_TRUE(bool(dialogo));
    EXPECT_FALSE(dialogo(frame, idFatura, 401, 7190));
    EXPECT_EQ(visto, (QStringList{QStringLiteral("BANCO TESTE"), QStringLiteral("03/2030"), QStringLiteral("50,00"),
                                  QStringLiteral("52,30"), QStringLiteral("10/03/2030"),
                                  QStringLiteral("23790.00005 20000.000000 00000.000000 1 00000000000000")}));
    EXPECT_EQ(largura, 405);
    EXPECT_FALSE(dialogo(frame, idFatura, 999, 7190));
}

// The boleto picture: 44 digits are 22 pairs, 405 pixels wide; an enlarged copy reads back with zbarimg.
TEST(AvisosBaixaBoleto, BarcodePicture)
{
    const QString digitos = QStringLiteral("23793381286000782713695000063305975520000370000");
    const QString cod44 = digitos.left(44);
    const QImage img = TfrmBoletoEmTela::DesenhaCodBarras(cod44, 50);
    EXPECT_EQ(img.width(), 405);
    EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(1, 10), QColor(Qt::white));
    EXPECT_EQ(TfrmBoletoEmTela::DesenhaCodBarras(cod44 + QStringLiteral("7"), 50).width(), 405) << "a last odd digit is left out";
    EXPECT_TRUE(TfrmBoletoEmTela::DesenhaCodBarras(QStringLiteral("12a4"), 50).isNull());

    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QImage grande(img.width() * 3 + 120, 200, QImage::Format_RGB32);
    grande.fill(Qt::white);
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < 200; ++y)
            if (img.pixelColor(x, 0) == QColor(Qt::black))
                for (int k = 0; k < 3; ++k)
                    grande.setPixelColor(60 + x * 3 + k, y, Qt::black);
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/boleto.png");
    ASSERT_TRUE(grande.save(arquivo));
    QProcess p;
    p.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("-Si25.enable"), arquivo});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("I2/5:") + cod44)
        << QString::fromUtf8(p.readAllStandardError()).toStdString();
}

// The boleto dialog: a slip value that differs turns red; Enter and Space only remind the cashier;
// "Receber Boleto na Maquineta" answers OK, "Receber Carnê e Baixar Fatura" Cancel.
TEST(AvisosBaixaBoleto, BoletoDialog)
{
    MessageRecorder msgs;
    struct Caso { const char *fatura, *boleto; bool vermelho; const char *botao; int resultado; };
    const Caso casos[] = {{"50,00", "52,30", true, "btnReceberBoleto", QDialog::Accepted},
                          {"50,00", "50,00", false, "btnReceberCarne", QDialog::Rejected}};
    for (const Caso &c : casos) {
        msgs.clear();
        auto *d = new TfrmBoletoEmTela;
        d->lblValorFatura->setText(QLatin1String(c.fatura));
        d->lblValorBoleto->setText(QLatin1String(c.boleto));
        d->cdCodBarras = QStringLiteral("23793381286000782713695000063305975520000370");
        bool vermelho = false;
        int largura = 0;
        QuandoModal([&](QWidget *w) {
            EXPECT_EQ(w, d);
            vermelho = d->lblValorBoleto->styleSheet().contains(QStringLiteral("red"));
            largura = d->imgCodBarras->pixmap().width();
            // The keys go to the focused widget of the active window: make the dialog the active one.
            d->activateWindow();
            QApplication::processEvents();
            for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
                QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : d, &k);
                QKeyEvent r(QEvent::KeyRelease, tecla, Qt::NoModifier);
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : d, &r);
            }
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d, &esc);
            EXPECT_TRUE(d->isVisible()) << "Esc chooses nothing";
            d->findChild<QPushButton *>(QLatin1String(c.botao))->click();
        });
        EXPECT_EQ(d->exec(), c.resultado);
        EXPECT_EQ(vermelho, c.vermelho);
        EXPECT_EQ(largura, 405);
        const QString lembrete = QStringLiteral("Selecione uma das opções:\n\nRECEBER NA MAQUINETA ou RECEBER CARNÊ");
        EXPECT_EQ(msgs.texts(), (QStringList{lembrete, lembrete}));
    }
}

} // namespace
