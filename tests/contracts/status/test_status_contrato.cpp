/*
 * Checks how a contract changes status: cancellation, suspension, activation, deactivation, the
 * employee-plan switch and the remission shown for a dead holder. The first tests call plain rule
 * functions with tables of boundary values and need no database. MudancaStatus then loads a small
 * set of rows and calls the contract functions directly, comparing both the returned result and
 * the rows left behind, so that a failed step can be seen to undo the earlier ones. JanelaStatus
 * builds on that fixture and goes through the buttons and the modal dialog, so a dialog answer has
 * to be scheduled before the click that opens it. Rows are dated relative to the server's current
 * date, and the rights of the logged-in user decide several outcomes.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/ArmazenamentoLocal.h"
#include <QFile>
#include <QFileInfo>
#include "contracts/contrato/ArquivosContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "tests/support/PgFixture.h"
#include "contracts/status/frmAlteraStatusDoContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaOutros.h"
#include "contracts/status/CancelamentoContrato.h"
#include "contracts/status/RegrasStatus.h"
#include "contracts/status/StatusContrato.h"
#include "contracts/status/StatusContratoJanela.h"
#include "core/db/DbError.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using testsupport::DbTest;
using util::Dinheiro;

// ---------------------------------------------------------------- rules without a database

TEST(RegrasStatus, BancoDoBoletoPeloNomeExato)
{
    // The lookup compares the whole text: a trailing space in "ITAU " or a part of a longer name
    // such as "CAIXA" gives 0, not a near match. "BRADESCO CEMITERIO" also gives 0, and
    // BoletoDeBancoNaoTratadoInterrompe relies on a boleto of that bank stopping the cancellation.
    const QList<std::pair<const char *, int>> casos = {
        {"BRADESCO", 2}, {"ITAU", 3}, {"B.BRASIL", 4}, {"SANTANDER", 5}, {"GRAFENO", 9}, {"SAFRA", 13},
        {"SOFISA", 14}, {"C6 BANK", 15}, {"QUIETARA - ITAU", 17}, {"QUIETARA - SANTANDER", 18},
        {"FUN. FENDRAL - CAIXA", 19}, {"BMP MONEY PLUS", 26}, {"BV VOTORANTIM", 27}, {"QI TECH", 28},
        // any other text, a different case or spacing included, is no bank
        {"Bradesco", 0}, {"ITAU ", 0}, {"BANK", 0}, {"CAIXA", 0}, {"BRADESCO CEMITERIO", 0}, {"", 0}};
    for (const auto &[nome, id] : casos)
        EXPECT_EQ(contrato::IdBancoDoBoleto(QString::fromUtf8(nome)), id) << nome;
}

// Two reasons lead to a status of their own, 14 to 7 and 20 to 8, and the other tested ones fall
// back to 3. The neighbours 13, 15, 19 and 21 are in the loop so that a comparison by range
// instead of equality would fail.
TEST(RegrasStatus, StatusPeloMotivo)
{
    EXPECT_EQ(contrato::StatusDoCancelamento(14), 7);
    EXPECT_EQ(contrato::StatusDoCancelamento(20), 8);
    for (int motivo : {0, 2, 13, 15, 19, 21})
        EXPECT_EQ(contrato::StatusDoCancelamento(motivo), 3) << motivo;
    // These are the three results StatusDoCancelamento gives above. A new cancelled status has to
    // be known to both functions, or a contract cancelled with it would not count as cancelled.
    for (int s : {3, 7, 8})
        EXPECT_TRUE(contrato::StatusCancelado(s));
    for (int s : {1, 2, 4, 9})
        EXPECT_FALSE(contrato::StatusCancelado(s));
}

TEST(RegrasStatus, MesesDaMultaSaoMesesDeCalendario)
{
    // The result is the distance between year and month, with the day ignored and the sign
    // dropped. For 2024-06 to 2025-03 it is 12 + 3 - 6 = 9; for 2026-08 against 2025-12 it is -12
    // + 12 - 8 = -8, expected as 8. A count of days divided by 30 would miss the 29-day case.
    struct Caso { QDate fim, hoje; int meses; };
    const QList<Caso> casos = {
        {{2024, 2, 1}, {2024, 3, 1}, 1},      // 29 days: a whole month all the same
        {{2024, 6, 1}, {2025, 3, 1}, 9},      // 273 days
        {{2024, 1, 31}, {2024, 2, 1}, 1},     // only the months count
        {{2024, 5, 10}, {2024, 5, 28}, 0},
        {{2026, 8, 31}, {2025, 12, 14}, 8},   // the cycle ends after today
    };
    for (const Caso &c : casos)
        EXPECT_EQ(contrato::MesesDaMulta(c.fim, c.hoje), c.meses) << c.fim.toString().toStdString();
}

TEST(RegrasStatus, ValorDaMulta)
{
    // Months times monthly value times percentage: 8 x 59.90 = 479.20, and 10 % of it is 47.92.
    // The same figures come back as the fine written by FalecimentoNoCicloDeixaPendenteEGeraMulta.
    EXPECT_EQ(*contrato::ValorDaMulta(8, Dinheiro::centavos(5990), QStringLiteral("10")), Dinheiro::centavos(4792));
    // 3 x 33.33 x 12.5 % = 12.49875 -> 12.50
    EXPECT_EQ(*contrato::ValorDaMulta(3, Dinheiro::centavos(3333), QStringLiteral("12.5")), Dinheiro::centavos(1250));
    // Zero months is a valid answer, a fine of zero, and must stay distinct from the missing value
    // below.
    EXPECT_EQ(*contrato::ValorDaMulta(0, Dinheiro::centavos(5990), QStringLiteral("10")), Dinheiro());
    // A percentage that is not a number gives an empty optional, so callers have to test the
    // result before they dereference it.
    EXPECT_FALSE(contrato::ValorDaMulta(2, Dinheiro::centavos(5990), QStringLiteral("dez")).has_value());
}

// Starts from data that qualify for remission and changes a few fields per case, so a wrong answer
// points to the rule named in the case. A new condition in DecideRemicao needs a base that meets
// it, otherwise the cases expecting true all fail together.
TEST(RegrasStatus, Remicao)
{
    // A holder born on 10/05/1960 who joined the single-charge service in 2020 and died on 01/03/2025.
    contrato::DadosRemicao base;
    // This flag is separate from the date itself: the case with the empty death field clears the
    // flag and leaves dtFalecimento filled, and the answer must still be no.
    base.temDataFalecimento = true;
    base.qtServicosRemicao = 1;
    base.temServicoUnico = true;
    base.dtAdesaoServicoUnico = QDate(2020, 3, 5);
    base.dtNascimento = QDate(1960, 5, 10);
    base.dtFalecimento = QDate(2025, 3, 1);
    // The death comes more than two years after this date. The special-cause and natural-death
    // cases are measured against it, and the natural-death ones move it to just after the death.
    base.dtCarencia = QDate(2023, 1, 1);
    // This is 92 days after the death, well inside the 365 days allowed when there is no service
    // order.
    base.agora = QDateTime(QDate(2025, 6, 1), QTime(10, 0));

    struct Caso { const char *nome; std::function<void(contrato::DadosRemicao &)> muda; bool remicao; };
    // Pairs of cases sit on both sides of a limit. From 01/03/2025, day 365 is 01/03/2026:
    // midnight of that day is already out and 23:59 of the day before is in. For the special
    // cause, 01/01/2023 plus two years is 01/01/2025: a death on that day does not qualify, one on
    // the next day does, unless the cycle is of four years. For a natural death the limit lies
    // between 59 and 61 days before the waiting period ends.
    const QList<Caso> casos = {
        {"sem ordem de serviço, dentro de 365 dias", [](auto &) {}, true},
        {"sem ordem de serviço, no dia 365", [](auto &d) { d.agora = QDateTime(QDate(2026, 3, 1), QTime(0, 0)); }, false},
        {"sem ordem de serviço, um dia antes do fim",
         [](auto &d) { d.agora = QDateTime(QDate(2026, 2, 28), QTime(23, 59)); }, true},
        {"aderiu ao serviço único com 80 anos",
         [](auto &d) { d.dtNascimento = QDate(1940, 1, 1); d.dtAdesaoServicoUnico = QDate(2020, 1, 1); }, false},
        {"aderiu no dia dos 75 anos", [](auto &d) { d.dtAdesaoServicoUnico = QDate(2035, 5, 10); d.dtFalecimento = QDate(2036, 1, 1);
                                                    // Born on 10/05/1960, the holder turns 75 on
                                                    // 10/05/2035, and joining on that very day is
                                                    // already too late. Death and clock move along with
                                                    // the joining date, 31 days apart, so that the
                                                    // 365-day rule is still met and the age alone
                                                    // decides.
                                                    d.agora = QDateTime(QDate(2036, 2, 1), QTime(0, 0)); }, false},
        {"causa 30 um dia depois da carência + 2 anos",
         [](auto &d) { d.causaEspecial = true; d.dtFalecimento = QDate(2025, 1, 2); }, true},
        {"causa 30 um dia depois da carência + 2 anos, ciclo de 4 anos",
         [](auto &d) { d.causaEspecial = true; d.dtFalecimento = QDate(2025, 1, 2); d.ciclo4Anos = true; }, false},
        {"causa 30 no dia da carência + 2 anos",
         [](auto &d) { d.causaEspecial = true; d.dtFalecimento = QDate(2025, 1, 1); }, false},
        {"morte natural 59 dias antes da carência",
         [](auto &d) { d.morteNatural = true; d.dtCarencia = QDate(2025, 4, 29); }, true},
        {"morte natural 61 dias antes da carência",
         [](auto &d) { d.morteNatural = true; d.dtCarencia = QDate(2025, 5, 1); }, false},
        {"incluindo um contrato novo", [](auto &d) { d.incluindo = true; }, false},
        {"campo de falecimento vazio", [](auto &d) { d.temDataFalecimento = false; }, false},
        {"sem serviço de remição", [](auto &d) { d.qtServicosRemicao = 0; }, false},
        {"sem serviço único", [](auto &d) { d.temServicoUnico = false; }, false},
    };
    for (const Caso &c : casos) {
        // A fresh copy per case keeps one case's changes from leaking into the next.
        contrato::DadosRemicao d = base;
        c.muda(d);
        EXPECT_EQ(contrato::DecideRemicao(d), c.remicao) << c.nome;
    }
    // The end is 365 days after the death. The span from 01/03/2024 holds no 29 February, so here
    // it equals a calendar year; RemicaoNoCabecalho checks the same sum in days.
    EXPECT_EQ(contrato::FimDaRemicao(QDate(2024, 3, 1)), QDate(2025, 3, 1));
}

// ---------------------------------------------------------------- against the database

namespace {

// One branch, the statuses, a holder with a dependant on three contracts of one plan service, and the
// invoices of contract 501 around today: paid, overdue, due today, tomorrow and next month (this one with
// an unsent Bradesco boleto); the fine's parameter.
const char *const kBase = R"SQL(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO');
insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value values
    (2, 'DIFICULDADE FINANCEIRA'), (13, 'CANCELADO PELA EMPRESA'), (14, 'FRAUDE'), (20, 'DETERMINAÇÃO JUDICIAL');
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (3, 'CANCELADO', false),
    (7, 'CANCELADO 14', false), (8, 'CANCELADO 20', false) on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA DA SILVA', true),
    (702, 'JOSE SOUZA', true), (703, 'ANA PEREIRA', true), (711, 'PEDRO DA SILVA', true);
insert into tbgPessoaFisica (idPessoa, dtNascimento) values (701, '1960-05-10'), (702, '1970-01-01'),
    (703, '1980-01-01'), (711, '1990-01-01');
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idFilial, dtAdesao, dtCarencia, idLogradouroReside,
                         idLogradouroCobra) values
    (501, 1001, 701, 1, 801, '2020-03-05', '2020-06-03', 931, 931), (502, 1002, 702, 1, 801, '2021-01-10', '2021-04-10', 931, 931),
    (503, 1003, 703, 1, 801, '2022-02-02', '2022-05-03', 931, 931);
insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 711, 1);
insert into cntServico (idServico, dsServico, vlServico, flUnico, flRemicao) values (1, 'PLANO FAMÍLIA', 59.90, true, true);
insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (501, 1, '2020-03-05'), (502, 1, '2021-01-10'),
    (503, 1, '2022-02-02');
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, idTipoFatura) values
    (9001, 501, 'PAGA', current_date - 60, current_date - 60, 59.90, 59.90, 2),
    (9002, 501, 'VENCIDA', current_date - 1, null, 59.90, null, 2),
    (9003, 501, 'HOJE', current_date, null, 59.90, null, 2),
    (9004, 501, 'AMANHA', current_date + 1, null, 59.90, null, 2),
    (9005, 501, 'PROXIMA', current_date + 31, null, 59.90, null, 2);
insert into braBoleto (idBoleto, idFatura, nnNossoNumero, dtEmissao) values (7701, 9005, '00000000123', localtimestamp);
insert into braBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento) values (7701, '01', localtimestamp);
insert into cntParametro (idParametro, nmParametro, vlReal, vlInteger) overriding system value
    values (9301, 'MultaContratual', 10, 5);
insert into cntTipoAcordo (idTipoAcordo, dsTipoAcordo, flPodeSerCancelada) values (2, 'ACORDO', true);
)SQL";

// The status buttons, the invoice writing of the contract window, the boleto cancellation and the
// cemetery contract's status.
const QList<int> kCodigos = {102031000, 102031002, 102031014, 109000013};

} // namespace

// The card gateway of a test: the recurrence is found as the program finds it; the gateway answers as
// told and notes whether the cancellation was already committed when it was called.
class GatewayDeTeste : public contrato::CobrancaDoCancelamento {
public:
    // Installing itself here means that a test just declares a local gateway to have it in force.
    // The callback is kept and run later, at the moment the card cancellation is requested, not on
    // construction.
    explicit GatewayDeTeste(std::function<bool()> jaGravado) : m_jaGravado(std::move(jaGravado))
    {
        contrato::InstalaCobrancaDoCancelamento(this);
    }
    // The installed pointer refers to a local object of the test, so it is withdrawn here; left in
    // place it would dangle for the next test.
    ~GatewayDeTeste() override { contrato::InstalaCobrancaDoCancelamento(nullptr); }
    bool CancelaDebito(int, int) override { return false; }   // the bank refuses
    int RecorrenciaDasFaturas(const QList<int> &idFaturas) override
    {
        // Counted before the answer is chosen, so a lookup that finds nothing counts too.
        ++buscas;
        // Zero means that no recurrence was found. Otherwise the program's own query runs, so the
        // tests cover it instead of a canned id.
        return perdida ? 0 : contrato::RecorrenciaAtivaDasFaturas(idFaturas);
    }
    bool CancelaRecorrenciaCartao(int idRecorrencia, QString &erro) override
    {
        cancelada = idRecorrencia;
        // The callback has to run inside this call: asked after CancelaContrato returned, it would
        // say yes whatever the order of commit and gateway call had been.
        gravadoAntes = m_jaGravado();
        // An empty text stands for acceptance and a filled one for a refusal, so one field sets
        // both the error message and the returned flag.
        erro = resposta;
        return resposta.isEmpty();
    }
    int buscas = 0;
    bool perdida = false;      // the recurrence is gone by the time it is looked up
    // Zero until the gateway is asked to cancel, which lets a test show that no such request was
    // made.
    int cancelada = 0;
    bool gravadoAntes = false;
    QString resposta;
private:
    std::function<bool()> m_jaGravado;
};

// Against the local storage peer too: the status dialog sends the cancellation protocol there.
class MudancaStatus : public testsupport::ArmazenamentoLocal {
protected:
    // The order matters: the rows come first because the login then points its user at branch 801,
    // which they create. The check for a fatal failure is needed because a failed ASSERT in the
    // base SetUp returns from that function alone, and this one would carry on without a database.
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(kBase));
        entra(9001, QStringLiteral("STATUS"), kCodigos);
    }
    // A user of the contracts' branch.
    void entra(int id, const QString &login, const QList<int> &codigos)
    {
        // The update looks for the user's row by idPessoa, so it has to follow the login. Tests
        // that need another right log in again under a new id instead of changing the first user.
        entraComo(id, login, codigos);
        sql(QStringLiteral("update segUsuario set idFilial = 801 where idPessoa = %1").arg(id));
    }
    // Collects the messages shown and answers the questions. Answers put in its list are used up
    // in turn; with none left a question is accepted, which is why many tests set nothing and
    // still go through.
    testsupport::MessageRecorder msgs;
    // A null or a missing row reads as 0 here and as an empty text in t below. Queries that join
    // columns with || therefore use coalesce on columns that may be null, since a single null
    // would blank the whole text.
    int n(const QString &s) { return ownerValue(s).toInt(); }
    QString t(const QString &s) { return ownerValue(s).toString(); }
    // The server's date, because the invoices are dated with current_date; the client's clock
    // could stand on another day around midnight.
    QDate hoje() { return ownerValue(QStringLiteral("select current_date")).toDate(); }

    // Builds a request for a cycle of 24 months that started 16 months ago. The 8 months still to
    // come are what the fine multiplies, whatever the day the test runs on, as the fine counts
    // calendar months.
    contrato::PedidoCancelamento pedido(int idContrato, int motivo = 13)
    {
        contrato::PedidoCancelamento p;
        p.idContrato = idContrato;
        p.dsDescricao = QStringLiteral("Pedido do titular");
        p.idMotivoCancelamento = motivo;
        p.dtInicioCiclo = hoje().addMonths(-16);
        p.dtFimCiclo = hoje().addMonths(8);
        return p;
    }
    // What a failed cancellation must leave as it was.
    void contratoIntacto(int idContrato)
    {
        // Four traces are looked for: a changed status, an event, a deleted invoice and a fine
        // (type 24). It holds just for a contract with no earlier change, so a test that already
        // cancelled one has to reset it first. Agreements and boletos are not covered and are
        // checked by the tests that involve them.
        EXPECT_EQ(n(QStringLiteral("select idStatus from cntContrato where idContrato = %1").arg(idContrato)), 1);
        EXPECT_EQ(n(QStringLiteral("select count(*) from cntEventoContrato where idContrato = %1").arg(idContrato)), 0);
        EXPECT_EQ(n(QStringLiteral("select count(*) from cntFatura where idContrato = %1 and flExcluida").arg(idContrato)), 0);
        EXPECT_EQ(n(QStringLiteral("select count(*) from cntFatura where idContrato = %1 and idTipoFatura = 24").arg(idContrato)), 0);
    }
};

TEST_F(MudancaStatus, FaturasAbertasVencidasEMensalidadePaga)
{
    // Invoice 9001 counts here: a monthly invoice (type 2) paid with a value above zero. The end
    // of this test shows that both conditions are needed.
    EXPECT_TRUE(contrato::PossuiMensalidadePaga(501));
    // Due before the server's clock: yesterday's and today's (due at midnight).
    EXPECT_TRUE(contrato::PossuiFaturasAbertasVencidas(501));
    // Paying today's invoice leaves yesterday's as the one overdue. The function asks for more
    // than one, so its answer turns to false.
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003");
    EXPECT_FALSE(contrato::PossuiFaturasAbertasVencidas(501));   // exactly one
    // Each added row aims at one condition. V2 gives contract 501 its second overdue monthly
    // invoice. Contract 502 gets two overdue ones, but V3 is of type 14, and its paid monthly
    // invoice P0 has the value zero. Contract 503 has a paid invoice of type 14 and no monthly
    // one.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values"
        " (501, 'V2', current_date - 40, 59.90, 2), (502, 'V3', current_date - 40, 59.90, 14),"
        " (502, 'V4', current_date - 30, 59.90, 2);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, idTipoFatura) values"
        " (502, 'P0', current_date - 90, current_date - 90, 0, 0, 2), (503, 'P1', current_date - 90, current_date - 90, 9, 9, 14)");
    EXPECT_TRUE(contrato::PossuiFaturasAbertasVencidas(501));
    EXPECT_FALSE(contrato::PossuiFaturasAbertasVencidas(502));   // the second overdue one is an adhesion
    EXPECT_FALSE(contrato::PossuiMensalidadePaga(502));          // paid with zero
    EXPECT_FALSE(contrato::PossuiMensalidadePaga(503));          // paid adhesion only
}

TEST_F(MudancaStatus, CancelaExcluiFaturasFuturasEStatusPeloMotivo)
{
    // With reason 13 and no death in the cycle this is the plain path: status 3, future invoices
    // deleted, one event of type 13 and no fine.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501, 13));
    ASSERT_TRUE(r.ok) << (r.mensagens.isEmpty() ? QString() : r.mensagens.first().texto).toStdString();
    EXPECT_EQ(r.novoStatus, 3);
    EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), 3);
    // Due tomorrow and next month deleted; due today, overdue and paid kept.
    EXPECT_EQ(t("select string_agg(cdReferencia, ',' order by idFatura) from cntFatura where idContrato = 501 and flExcluida"),
              "AMANHA,PROXIMA");
    // The boleto was never sent: it is removed with its registration.
    EXPECT_EQ(n("select count(*) from braBoleto where idBoleto = 7701"), 0);
    // The event keeps the description and the reason of the request, so the history tells why the
    // contract ended.
    EXPECT_EQ(t("select idTipoEvento || '|' || dsSuma || '|' || idMotivoCancelamento from cntEventoContrato"
                " where idContrato = 501"),
              "13|Pedido do titular|13");
    EXPECT_EQ(r.mensagens.last().texto, "O Contrato foi Cancelado!");
    EXPECT_EQ(n("select count(*) from cntFatura where idTipoFatura = 24"), 0);

    // Contracts 502 and 503 have no invoices in the base rows, so these runs also show that a
    // cancellation with nothing to delete succeeds. What they pin is the step from reason to
    // stored status, 14 to 7 and 20 to 8.
    for (auto [contrato, motivo, status] : {std::tuple{502, 14, 7}, std::tuple{503, 20, 8}}) {
        const auto r2 = contrato::CancelaContrato(Local->Sessao(), pedido(contrato, motivo));
        ASSERT_TRUE(r2.ok);
        EXPECT_EQ(n(QStringLiteral("select idStatus from cntContrato where idContrato = %1").arg(contrato)), status);
    }
}

TEST_F(MudancaStatus, FalecimentoNoCicloDeixaPendenteEGeraMulta)
{
    // The dead person is the dependant, not the holder: a death of either one may tie the contract
    // to its cycle. The service order is needed as well as the date, as the next test shows.
    sql("update tbgPessoaFisica set dtFalecimento = current_date - 10 where idPessoa = 711;"
        "insert into funOS (cdOS, idFalecido) values (1, 711)");
    // The result is ok although the contract stays active: the request was carried out as far as
    // it can go before the fine is paid. Callers have to look at falecimentoNoCiclo and not take
    // ok to mean cancelled.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    ASSERT_TRUE(r.ok) << (r.mensagens.isEmpty() ? QString() : r.mensagens.first().texto).toStdString();
    EXPECT_TRUE(r.falecimentoNoCiclo);
    EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), 1);
    // Type 20 records the pending cancellation, where a finished one writes type 13. The future
    // invoices are deleted all the same.
    EXPECT_EQ(n("select idTipoEvento from cntEventoContrato where idContrato = 501"), 20);
    EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501 and flExcluida"), 2);
    // Eight calendar months to the cycle's end x 59.90 x 10 %, due in the parameter's 5 days.
    EXPECT_EQ(t("select cdReferencia || '|' || vlFatura || '|' || (dtVencimento::date - current_date) from cntFatura"
                " where idContrato = 501 and idTipoFatura = 24"),
              "001|47.92|5");
    EXPECT_EQ(r.mensagens.last().texto,
              "O Contrato Pendente de Cancelamento, pois contém Falecimento no Ciclo Contratual!\rSomente Após o "
              "pagamento da Multa Contratual o mesmo será Cancelado");
}

TEST_F(MudancaStatus, FalecimentoNoCicloPrecisaDeOrdemDeServicoEDentroDoCiclo)
{
    const QDate ini(2024, 1, 1), fim(2025, 12, 31);
    sql("insert into funOS (cdOS, idFalecido) values (1, 711)");
    struct Caso { const char *falecimento; bool comOS; bool noCiclo; };
    // Both ends of the cycle are included: 01/01/2024 and 31/12/2025 count, the day before and the
    // day after do not. The last case has a date well inside the cycle but no order for the dead
    // person.
    for (const Caso &c : {Caso{"2025-12-31", true, true}, Caso{"2026-01-01", true, false}, Caso{"2024-01-01", true, true},
                          Caso{"2023-12-31", true, false}, Caso{"2025-06-01", false, false}}) {
        // Without an order for 711 does not mean an empty table: the single order is moved to
        // person 703, who belongs to another contract, so a query that merely looks for some order
        // would fail here.
        sql(QStringLiteral("update tbgPessoaFisica set dtFalecimento = '%1' where idPessoa = 711;"
                           "update funOS set idFalecido = %2").arg(QString::fromLatin1(c.falecimento)).arg(c.comOS ? 711 : 703));
        EXPECT_EQ(contrato::FalecimentoNoCiclo(501, ini, fim), c.noCiclo) << c.falecimento << " " << c.comOS;
    }
}

TEST_F(MudancaStatus, AcordoQueFalhaInterrompeSemMudarNada)
{
    sql("insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo) values (501, 2, 2);"
        "create or replace function sssCancelaAcordo(p_idContrato integer, p_idAcordo integer, p_dsSuma varchar,"
        " p_flAvisar boolean, p_idPessoa integer, p_nmLoginConectado varchar, out p_Retorno integer)"
        " language plpgsql as $$ begin update cntAcordo set idStatusAcordo = 3 where idAcordo = p_idAcordo;"
        " p_Retorno := -3; end $$");
    // The replaced function first sets the agreement to cancelled (3) and then answers -3. Finding
    // status 2 again below shows that its own update was rolled back and not just the steps that
    // would have followed.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.first().texto,
              "ERRO AO CANCELAR O ACORDO: \rNão foi possível retornar a carência original do Titular.");
    contratoIntacto(501);
    EXPECT_EQ(n("select idStatusAcordo from cntAcordo"), 2);

    // An answer the window does not know ends it the same way.
    sql("create or replace function sssCancelaAcordo(p_idContrato integer, p_idAcordo integer, p_dsSuma varchar,"
        " p_flAvisar boolean, p_idPessoa integer, p_nmLoginConectado varchar, out p_Retorno integer)"
        " language plpgsql as $$ begin p_Retorno := 7; end $$");
    // This time the answer is 7, a code without a text of its own, so the start of the message is
    // checked and not its end.
    const auto r2 = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r2.ok);
    EXPECT_TRUE(r2.mensagens.first().texto.startsWith("ERRO AO CANCELAR O ACORDO: \r"));
    contratoIntacto(501);
}

TEST_F(MudancaStatus, PassoQueFalhaDesfazAcordosEFaturas)
{
    // The agreement is cancelled first, the fine fails last: all of it goes back.
    sql("insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo) values (501, 2, 2);"
        "update tbgPessoaFisica set dtFalecimento = current_date - 10 where idPessoa = 711;"
        "insert into funOS (cdOS, idFalecido) values (1, 711);"
        "delete from cntParametro where idParametro = 9301");
    // Without the parameter's row the fine cannot be worked out, and by then the agreement, the
    // invoices and the boleto have already been handled. Their old state at the end shows that
    // these steps share one transaction.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r.ok);
    // A single message is expected: "Acordo cancelado!" must not be reported for an agreement
    // whose cancellation was rolled back. The successful run below does have it as its first
    // message.
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.first().texto, "Erro: Dados dos paramêtros da multa contratual não identificado");
    EXPECT_TRUE(r.mensagens.first().erro);
    contratoIntacto(501);
    EXPECT_EQ(n("select idStatusAcordo from cntAcordo"), 2);
    EXPECT_EQ(n("select count(*) from braBoleto where idBoleto = 7701"), 1);

    // With the parameter back the same cancellation goes through, the agreement with it.
    sql("insert into cntParametro (idParametro, nmParametro, vlReal, vlInteger) overriding system value"
        " values (9301, 'MultaContratual', 10, 5)");
    // The death is still on record, so this run ends pending the fine and not with a cancelled
    // contract. The agreement is cancelled in either outcome.
    const auto r2 = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(n("select idStatusAcordo from cntAcordo"), 3);
    EXPECT_EQ(r2.mensagens.first().texto, "Acordo cancelado!");
}

TEST_F(MudancaStatus, BoletoDeBancoNaoTratadoInterrompe)
{
    sql("delete from braBoletoArquivoRemessa; delete from braBoleto;"
        "insert into braBoletoCemiterio (idBoleto, idFatura, nnNossoNumero, dtEmissao) values (7702, 9005, '555', localtimestamp)");
    // The boleto of next month's invoice now belongs to a bank that IdBancoDoBoleto does not know.
    // The message has to name both the invoice and the bank, so that the user can find the boleto
    // that stopped the operation.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_TRUE(r.mensagens.first().texto.contains("PROXIMA"));
    EXPECT_TRUE(r.mensagens.first().texto.contains("BRADESCO CEMITERIO"));
    contratoIntacto(501);

    // A boleto whose cancellation is already queued no longer stands: the invoice goes.
    sql("insert into braBoletoCemiterioArquivoRemessa (idBoleto, cdMovimento, dtMovimento) values (7702, '02', localtimestamp)");
    // The refused attempt changed nothing, so the same request can be repeated and deletes the
    // invoice this time.
    EXPECT_TRUE(contrato::CancelaContrato(Local->Sessao(), pedido(501)).ok);
}

TEST_F(MudancaStatus, AtivacaoSuspensaoDesativacaoEPlanoFuncionario)
{
    // Keeps the events read by name for as long as the object lives. The status a contract
    // receives comes from the event's row, which is why the test first sets idStatus on the two
    // events it uses.
    contrato::EventosPorNome eventos;
    contrato::EventoDeStatus suspensao;
    sql("update cntEvento set idStatus = 3 where dsEvento = 'Suspensão de Contrato';"
        "update cntEvento set idStatus = 1 where dsEvento = 'Ativação de Contrato';"
        "insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo) values (501, 2, 2)");
    ASSERT_TRUE(eventos.busca(QStringLiteral("Suspensão de Contrato"), suspensao));
    // The returned value is the status the contract now has, here the 3 set on the event above.
    // The order of the events read below shows that the agreement is cancelled before the
    // suspension is recorded.
    EXPECT_EQ(contrato::MudaStatusPorEvento(Local->Sessao(), 501, suspensao, QStringLiteral("Atraso"), true), 3);
    EXPECT_EQ(n("select idStatusAcordo from cntAcordo"), 3);
    EXPECT_EQ(t("select string_agg(E.dsEvento, ',' order by X.idEventoContrato) from cntEventoContrato X"
                " join cntEvento E on E.idTipoEvento = X.idTipoEvento where X.idContrato = 501"),
              "Cancelamento de Acordo,Suspensão de Contrato");

    // Names are read once: a row removed later is still known, one never read is missing.
    sql("delete from cntEvento where dsEvento = 'Mensagem'");
    // The first lookup above loaded the names, so the deleted "Mensagem" is still found in this
    // object, while a new one reads the table again and misses it. A change to cntEvento is
    // therefore not seen by an object that has already read.
    contrato::EventoDeStatus ativacao, mensagem;
    ASSERT_TRUE(eventos.busca(QStringLiteral("Ativação de Contrato"), ativacao));
    EXPECT_TRUE(eventos.busca(QStringLiteral("Mensagem"), mensagem));
    contrato::EventosPorNome novos;
    EXPECT_FALSE(novos.busca(QStringLiteral("Mensagem"), mensagem));
    EXPECT_EQ(contrato::MudaStatusPorEvento(Local->Sessao(), 501, ativacao, QStringLiteral("Pagou"), false), 1);

    // Deactivation needs its own right; refused, nothing of it stays.
    const int eventosAntes = n("select count(*) from cntEventoContrato");
    // The refusal comes as a database exception, not as a result value. Comparing the number of
    // events before and after shows that an event written ahead of the refused step does not
    // survive.
    EXPECT_THROW(contrato::DesativaContrato(Local->Sessao(), 501, QStringLiteral("Duplicado"), 2), db::DbError);
    EXPECT_EQ(n("select count(*) from cntEventoContrato"), eventosAntes);
    // The session is fetched from Local at each call, so the call after this login runs with the
    // new user's rights.
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpDesativaContrato});
    contrato::DesativaContrato(Local->Sessao(), 501, QStringLiteral("Duplicado"), 2);
    EXPECT_TRUE(ownerValue("select flDesativado from cntContrato where idContrato = 501").toBool());
    EXPECT_EQ(t("select idTipoEvento || '|' || idMotivoCancelamento from cntEventoContrato order by idEventoContrato desc limit 1"),
              "17|2");

    // The employee-plan switch, each direction with its right and its event.
    EXPECT_THROW(contrato::AlteraPlanoFuncionario(Local->Sessao(), 501, true), db::DbError);
    // This user holds the right for switching on and not the one for switching off, so the last
    // line of the test must throw although the first direction worked.
    entra(9003, QStringLiteral("STATUS3"), kCodigos + QList<int>{contrato::kOpAtivaBaixaPlanoFuncionario});
    contrato::AlteraPlanoFuncionario(Local->Sessao(), 501, true);
    EXPECT_TRUE(ownerValue("select flPermitePlanoFuncionarioParaNaoFuncionario from cntContrato where idContrato = 501").toBool());
    EXPECT_EQ(t("select dsSuma from cntEventoContrato order by idEventoContrato desc limit 1"),
              "Ativação Baixa Plano Funcionário Sem Carreira Ativa");
    EXPECT_THROW(contrato::AlteraPlanoFuncionario(Local->Sessao(), 501, false), db::DbError);
}

TEST_F(MudancaStatus, DadosDaRemicaoDoBanco)
{
    sql("update tbgPessoaFisica set dtFalecimento = current_date - 20 where idPessoa = 701;"
        "update cntContrato set dtCarencia = current_date - 10 where idContrato = 501;"
        "insert into funCausaMorte (idCausaMorte, dsCausaMorte, flNatural) values (1, 'NATURAL', true), (30, 'ESPECIAL', false);"
        "insert into funOS (cdOS, idFalecido, idCausaMorte) values (1, 701, 1)");
    // Reads what the decision needs from the contract, its services and the service order. Cause 1
    // is flagged natural, so morteNatural is true and causaEspecial, which belongs to cause 30, is
    // not.
    contrato::DadosRemicao d = contrato::LeDadosRemicao(Local->Sessao(), 501);
    EXPECT_EQ(d.qtServicosRemicao, 1);
    EXPECT_TRUE(d.temServicoUnico);
    EXPECT_EQ(d.dtAdesaoServicoUnico, QDate(2020, 3, 5));
    EXPECT_TRUE(d.morteNatural);
    EXPECT_FALSE(d.causaEspecial);
    EXPECT_FALSE(d.ciclo4Anos);
    // Set by the test before it asks for the decision: DecideRemicao refuses when this flag is
    // off, even with a date of death present.
    d.temDataFalecimento = true;
    EXPECT_TRUE(contrato::DecideRemicao(d));    // natural death 10 days before the waiting period's end

    // The rule row is inserted if it is not there yet, because the schema may already bring it,
    // and is then linked to branch 801. The link to the branch is what turns the four-year cycle
    // on.
    sql("insert into tbgRegraNegocio (nmRegraNegocio) select 'CicloContrato4Anos'"
        " where not exists (select 1 from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos');"
        "insert into tbgFilialRegra (idFilial, idRegraNegocio)"
        " select 801, idRegraNegocio from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos';"
        "update funOS set idCausaMorte = 30");
    // The data are a snapshot, so they are read again after the rows changed. The same death now
    // counts as the special cause and no longer as a natural one.
    d = contrato::LeDadosRemicao(Local->Sessao(), 501);
    EXPECT_TRUE(d.ciclo4Anos);
    EXPECT_TRUE(d.causaEspecial);
    EXPECT_FALSE(d.morteNatural);
}

TEST_F(MudancaStatus, DebitoCanceladoComAFatura)
{
    // An unsent Bradesco debit of tomorrow's invoice: removed with its queue row, the invoice deleted.
    sql("insert into braDebito (idDebito, idFatura, dtEmissao, cdContaBancoDebito) values (8801, 9004, localtimestamp, '12345-6');"
        "insert into braDebitoArquivoRemessa (idDebito, cdMovimento, dtMovimento) values (8801, '0', localtimestamp)");
    // The selection takes invoices due after the given day, in order of due date: 9004 of tomorrow
    // with its debit, then 9005 of next month with its boleto. Today's and yesterday's stay out.
    const QList<contrato::FaturaCancelamento> faturas = contrato::SelecionaFaturasCancelamento(501, hoje());
    ASSERT_EQ(faturas.size(), 2);
    EXPECT_EQ(faturas[0].nmBancoDebito, "BRADESCO");
    EXPECT_EQ(faturas[0].ContaDebito, "12345-6");
    EXPECT_EQ(faturas[1].nmBancoBoleto, "BRADESCO");
    EXPECT_EQ(faturas[1].nnNossoNumero, "00000000123");
    // No test gateway is installed yet. The debit's queue row has no idArquivoRemessa, so it was
    // not sent and is deleted here without the bank being asked.
    ASSERT_TRUE(contrato::CancelaContrato(Local->Sessao(), pedido(501)).ok);
    EXPECT_EQ(n("select count(*) from braDebito"), 0);
    EXPECT_EQ(n("select count(*) from cntFatura where idFatura = 9004 and flExcluida"), 1);

    // A debit the bank routine does not cancel stops it.
    sql("update cntContrato set idStatus = 1 where idContrato = 501;"
        "update cntFatura set flExcluida = false; delete from cntEventoContrato;"
        "insert into braDebito (idDebito, idFatura, dtEmissao, cdContaBancoDebito) values (8802, 9004, localtimestamp, '777');"
        "insert into braDebitoArquivoRemessa (idDebito, cdMovimento, dtMovimento, idArquivoRemessa) values"
        " (8802, '0', localtimestamp, 10)");
    // The new debit already has a remittance file (10), so it cannot simply be deleted and goes to
    // CancelaDebito, which this gateway refuses. The rows were put back to an active contract
    // without events before this, since contratoIntacto would otherwise find the traces of the
    // first cancellation.
    GatewayDeTeste recusa([] { return false; });
    const auto r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagens.first().texto, "Erro ao Cancelar Débito");
    contratoIntacto(501);
}

TEST_F(MudancaStatus, RecorrenciaCanceladaNoGatewayDepoisDoCommit)
{
    // The count reaches 2 when the deletion of AMANHA and PROXIMA is visible to the test's own
    // query. Asked from within the gateway call, it tells whether the commit came first.
    GatewayDeTeste gateway([this] { return n("select count(*) from cntFatura where idContrato = 501 and flExcluida") == 2; });
    // Without a card on the cancelled invoices no recurrence is looked up.
    ASSERT_TRUE(contrato::CancelaContrato(Local->Sessao(), pedido(502)).ok);
    EXPECT_EQ(gateway.buscas, 0);

    sql("insert into cntRecorrencia (idRecorrencia, idContrato, cdNumeroCartao) values (61, 501, '4321');"
        "insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (9005, 61)");
    // The card column is the text "REC. " followed by the recurrence's card number. A filled
    // column marks the invoice as paid by card and leads to the lookup of its recurrence.
    EXPECT_EQ(contrato::SelecionaFaturasCancelamento(501, hoje()).last().cdCartao, "REC. 4321");
    gateway.resposta = QStringLiteral("Cancelamento não efetuado.");
    // The gateway is an outside service that a rollback cannot reach, so it is called after the
    // commit. A refusal at that point can no longer undo the contract's cancellation, which is why
    // ok stays true and recorrenciaCancelada carries the other half of the result.
    const contrato::ResultadoCancelamento r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(gateway.cancelada, 61);
    EXPECT_TRUE(gateway.gravadoAntes);
    EXPECT_FALSE(r.recorrenciaCancelada);
    // The refusal stays on record and is shown; the cancellation itself stands.
    EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), 3);
    // The gateway's text is kept in an event of type 10, separate from the cancellation's own
    // event, so the recurrence still standing can be followed up later.
    EXPECT_TRUE(t("select dsSuma from cntEventoContrato where idContrato = 501 and idTipoEvento = 10")
                    .contains("Cancelamento não efetuado."));
    ASSERT_GE(r.mensagens.size(), 2);
    // The refusal is listed before the final message and marked as an error; the user sees both.
    EXPECT_TRUE(r.mensagens[0].erro);
    EXPECT_EQ(r.mensagens[1].texto, "O Contrato foi Cancelado!");
}

TEST_F(MudancaStatus, RecorrenciaNaoEncontradaInterrompe)
{
    sql("insert into cntRecorrencia (idRecorrencia, idContrato, cdNumeroCartao) values (62, 501, '9999');"
        "insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (9005, 62)");
    GatewayDeTeste gateway([] { return false; });
    // The link between invoice and recurrence exists, but the lookup answers 0. That is found out
    // before the commit, so here the whole cancellation is given up, unlike a refusal by the
    // gateway afterwards.
    gateway.perdida = true;
    const auto r = contrato::CancelaContrato(Local->Sessao(), pedido(501));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagens.first().texto, "Erro. Pagamento em recorrência não encontrado!");
    EXPECT_EQ(gateway.cancelada, 0);
    contratoIntacto(501);
}

// ---------------------------------------------------------------- through the contract window

class JanelaStatus : public MudancaStatus {
protected:
    // The window on a contract found by its number, on the page "Outros".
    std::unique_ptr<TfrmCadastroDeContrato> abre(const QString &cdContrato)
    {
        // The window is handed to the test, which has to keep it alive as long as it uses its
        // widgets. It is shown first because isVisible of a child is false while the window is
        // hidden.
        auto f = std::make_unique<TfrmCadastroDeContrato>();
        f->show();
        f->cmbLocalizaPor->setCurrentIndex(0);
        f->EdtTextoLocaliza->setText(cdContrato);
        f->BtnLocaliza->click();
        // Opens the contract found by the search, as a double click on the result list would;
        // before this step ChaveID does not yet belong to it.
        f->dbgDblClick();
        f->PgcDetalhes->setCurrentWidget(f->TbsOutros);
        return f;
    }
    // Answers the next status dialog with a description and a reason (0: none); `titulo` gets its title.
    static void respondeDialogo(const QString &descricao, int motivo, QString *titulo = nullptr)
    {
        // Has to be called before the click, because the click does not return until the dialog
        // closes. The handler runs after this function has ended, so it copies its values; titulo
        // is a pointer and must outlive the click.
        testsupport::QuandoModal([=](QWidget *w) {
            auto *d = qobject_cast<TfrmAlteraStatusDoContrato *>(w);
            ASSERT_NE(d, nullptr);
            // Title and reason label are read while the dialog is open, since it is gone when the
            // test goes on. The bar between them lets one string check both.
            if (titulo)
                *titulo = d->LblTitulo->text() + QLatin1Char('|') + d->lblMotivoCancelamento->text();
            d->mmoDescricao->setPlainText(descricao);
            if (motivo)
                ui::PosicionaCbb(d->CmbMotivoCancelamento, motivo);
            d->btnGravar->click();
        });
    }
};

TEST_F(JanelaStatus, CancelaPeloBotao)
{
    // Without this payment the contract would have two overdue monthly invoices and a paid one,
    // and the button would refuse it, as RecusasDoCancelamento shows.
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003");
    auto f = abre(QStringLiteral("1001"));
    ASSERT_EQ(f->ChaveID, 501);
    ASSERT_TRUE(f->TbsOutros->btnCancelarContrato->isEnabled());
    QString titulo;
    respondeDialogo(QStringLiteral("Pedido do titular"), 13, &titulo);
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(titulo, "Cancelamento de Contrato|Motivo de Cancelamento:");
    EXPECT_EQ(msgs.texts().filter("Deseja realmente").value(0), "Deseja realmente mudar o status do contrato para CANCELADO?");
    EXPECT_EQ(msgs.last(), "O Contrato foi Cancelado!");
    // The window takes over reason and status by itself; it is not reopened between the click and
    // these checks.
    EXPECT_EQ(f->idMotivoCancelamento, 13);
    EXPECT_EQ(ui::CbbChave(f->CmbStatus), 3);
    EXPECT_EQ(f->LblFixoStatus->text(), f->CmbStatus->currentText());
    EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), 3);

    // Cancelled already: refused before any question.
    msgs.clear();
    // No dialog answer is scheduled for this second click: the refusal must come before both the
    // question and the dialog, so one message is the whole outcome.
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"Operação bloqueada! O contrato já está Cancelado."});
}

// Each reason through the button and the dialog, as the user does it: the contract's final status, the
// event's type and reason, the protocol kept with the event, the fine and what the window shows. The
// dialog proposes the first reason by name; with a death in the cycle the contract stays as it was,
// pending the fine.
TEST_F(JanelaStatus, EstadoFinalDeCadaMotivo)
{
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{op::MotivosCancelamentoRestritos});
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003");
    const QString arquivo = tmp.path() + QStringLiteral("/protocolo.pdf");
    {
        // The block closes the file at its end, so the content is on disk before the dialog picks
        // it up.
        QFile arq(arquivo);
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write("assinado");
    }
    const QString cancelado = QStringLiteral("O Contrato foi Cancelado!");
    const QString pendente = QStringLiteral("O Contrato Pendente de Cancelamento, pois contém Falecimento no Ciclo "
                                            "Contratual!\rSomente Após o pagamento da Multa Contratual o mesmo será Cancelado");
    // motivo is what the test selects, with 0 meaning that the dialog's proposal is left alone;
    // motivoGravado is the reason expected in the event. The remaining fields give the death in
    // the cycle and the expected status, event type and closing message.
    struct Caso { const char *nome; int motivo; bool falecimento; int motivoGravado, status, evento; QString mensagem; };
    // The last case joins two rules: reason 14 alone would give status 7, but with a death in the
    // cycle the contract stays at 1 with event 20, and the reason is still recorded. The first
    // case expects 13 because "CANCELADO PELA EMPRESA" comes first by name.
    const Caso casos[] = {
        {"motivo proposto (o primeiro pelo nome)", 0, false, 13, 3, 13, cancelado},
        {"dificuldade financeira", 2, false, 2, 3, 13, cancelado},
        {"cancelado pela empresa, sem protocolo", 13, false, 13, 3, 13, cancelado},
        {"fraude", 14, false, 14, 7, 13, cancelado},
        {"determinação judicial", 20, false, 20, 8, 13, cancelado},
        {"falecimento no ciclo", 2, true, 2, 1, 20, pendente},
        {"falecimento no ciclo, motivo 14", 14, true, 14, 1, 20, pendente},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share contract 501, so the traces of the one before are wiped. Attachments go
        // before the events they refer to. Boleto 7701 is not put back, so from the second case on
        // invoice 9005 is deleted without one.
        sql("update cntContrato set idStatus = 1 where idContrato = 501; delete from cntArquivoEvento;"
            "delete from cntEventoContrato; update cntFatura set flExcluida = false where idContrato = 501;"
            "delete from cntFatura where idTipoFatura = 24; delete from funOS;"
            "update tbgPessoaFisica set dtFalecimento = null where idPessoa = 711");
        if (c.falecimento)
            sql("update tbgPessoaFisica set dtFalecimento = current_date - 10 where idPessoa = 711;"
                "insert into funOS (cdOS, idFalecido) values (1, 711)");
        auto f = abre(QStringLiteral("1001"));
        ASSERT_EQ(f->ChaveID, 501);
        // Started at -1 so that a dialog that did not open makes the checks below fail instead of
        // passing on a leftover value. Capturing by reference is fine here because the click
        // returns while these locals still exist.
        int proposto = -1, escolhido = -1;
        testsupport::QuandoModal([&](QWidget *w) {
            auto *d = qobject_cast<TfrmAlteraStatusDoContrato *>(w);
            ASSERT_NE(d, nullptr);
            // Read before anything is selected, as this is the reason the dialog proposes by
            // itself.
            proposto = ui::CbbChave(d->CmbMotivoCancelamento);
            d->mmoDescricao->setPlainText(QStringLiteral("Pedido do titular"));
            if (c.motivo)
                ui::PosicionaCbb(d->CmbMotivoCancelamento, c.motivo);
            escolhido = ui::CbbChave(d->CmbMotivoCancelamento);
            // Reason 13 is saved without a protocol; the others get a file attached first. The
            // choice of the file is replaced by a function that returns the path, so no file
            // dialog opens and blocks the test.
            if (escolhido != 13) {
                d->EscolheArquivo = [arquivo] { return arquivo; };
                d->btnAnexar->click();
            }
            d->btnGravar->click();
        });
        msgs.clear();
        f->TbsOutros->btnCancelarContrato->click();
        EXPECT_EQ(proposto, 13);
        EXPECT_EQ(escolhido, c.motivoGravado);
        EXPECT_EQ(msgs.last(), c.mensagem) << msgs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), c.status);
        // There is no order by in this query because exactly one event is expected. Without
        // coalesce an event with no reason would give a null, and string_agg would silently leave
        // it out.
        EXPECT_EQ(t("select string_agg(idTipoEvento || '|' || coalesce(idMotivoCancelamento, 0), ',') from cntEventoContrato"
                    " where idContrato = 501"),
                  QStringLiteral("%1|%2").arg(c.evento).arg(c.motivoGravado));
        EXPECT_EQ(f->idMotivoCancelamento, c.motivoGravado);
        // The protocol hangs on the event and not on the contract, so the join also shows that it
        // was linked to the event this cancellation wrote.
        EXPECT_EQ(n("select count(*) from cntArquivoEvento A join cntEventoContrato E on E.idEventoContrato = A.idEvento"
                    " where E.idContrato = 501"),
                  c.motivoGravado == 13 ? 0 : 1);
        EXPECT_EQ(t("select string_agg(cdReferencia, ',' order by idFatura) from cntFatura where idContrato = 501 and flExcluida"),
                  "AMANHA,PROXIMA");
        EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501 and idTipoFatura = 24 and not flExcluida"),
                  c.falecimento ? 1 : 0);
        EXPECT_EQ(ui::CbbChave(f->CmbStatus), c.status);
        EXPECT_EQ(f->LblFixoStatus->text(), f->CmbStatus->currentText());
    }
}

// A contract pending for a death in the cycle is not cancelled again while its fine is open (that would
// write a second fine for the same death); once the fine is paid a new cancellation completes.
TEST_F(JanelaStatus, PendenteAguardaAMultaEDepoisCancela)
{
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003;"
        "update tbgPessoaFisica set dtFalecimento = current_date - 10 where idPessoa = 711;"
        "insert into funOS (cdOS, idFalecido) values (1, 711)");
    auto f = abre(QStringLiteral("1001"));
    // The fine has three states that steer a new cancellation: none yet, open, which blocks it,
    // and paid, which lets it finish. This test walks through them in that order.
    EXPECT_EQ(contrato::MultaDoCancelamento(501), contrato::MultaContratual::Nenhuma);
    respondeDialogo(QStringLiteral("Pedido do titular"), 13);
    f->TbsOutros->btnCancelarContrato->click();
    ASSERT_EQ(n("select count(*) from cntFatura where idContrato = 501 and idTipoFatura = 24"), 1)
        << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contrato::MultaDoCancelamento(501), contrato::MultaContratual::Aberta);

    msgs.clear();
    // No dialog answer is waiting here; the open fine has to be noticed before the question and
    // the dialog.
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{contrato::kMsgCancelamentoPendente});
    // The rule itself refuses it too, with nothing written.
    const auto r = contrato::CancelaContrato(Local->Sessao(), pedido(501, 13));
    EXPECT_FALSE(r.ok);
    // Reading with value(0) gives an empty entry for an empty list, so a missing message fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(r.mensagens.value(0).texto, contrato::kMsgCancelamentoPendente);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501"), 1);
    EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501 and idTipoFatura = 24"), 1);

    sql("update cntFatura set dtPago = current_date, vlPago = vlFatura where idContrato = 501 and idTipoFatura = 24");
    EXPECT_EQ(contrato::MultaDoCancelamento(501), contrato::MultaContratual::Paga);
    respondeDialogo(QStringLiteral("Multa paga"), 13);
    msgs.clear();
    // The death is still inside the cycle, yet this run must not go back to pending: the paid fine
    // lets it finish with status 3 and event 13, and the number of fines stays at one.
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.last(), "O Contrato foi Cancelado!");
    EXPECT_EQ(n("select idStatus from cntContrato where idContrato = 501"), 3);
    EXPECT_EQ(t("select string_agg(idTipoEvento::text, ',' order by idEventoContrato) from cntEventoContrato"
                " where idContrato = 501"),
              "20,13");
    EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 501 and idTipoFatura = 24"), 1);
}

TEST_F(JanelaStatus, RecusasDoCancelamento)
{
    // Effectuated with two overdue open monthly invoices (yesterday's and today's).
    auto f = abre(QStringLiteral("1001"));
    // The no is set up in advance so that, if the check let the contract through, the question
    // would be declined and nothing cancelled.
    msgs.answers = {mrNo};
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"Contrato EFETIVADO com mais de UMA FATURA ABERTA não pode ser CANCELADO."});
    // With exactly one it goes on to the question (answered no: nothing written).
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003");
    msgs.clear();
    msgs.answers = {mrNo};
    // The window is the same one opened before the payment, so the count of overdue invoices is
    // made at the click and not kept from loading.
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.last(), "Deseja realmente mudar o status do contrato para CANCELADO?");

    // A cemetery contract with events blocks it, unless the user holds 109000031; the agreements are announced.
    sql("insert into CmtContrato (idContrato, cdContrato, idContratoPlano) values (41, 41, 501);"
        "insert into CmtEvento (idContrato, dsEvento) values (41, 'INUMAÇÃO');"
        "insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo) values (501, 2, 2)");
    msgs.clear();
    // The cemetery contract is tied to this one by idContratoPlano, and the name of its event
    // appears in the refusal. The active agreement is not announced, as the block comes first.
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"O CONTRATO NÃO PODE SER CANCELADO POIS O MESMO POSSUI UM CONTRATO DO CEMITÉRIO E "
                                        "ESSE POSSUI INUMAÇÃO."});
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpCancelaComPendencias});
    // Brings back the second overdue invoice, so the next click has to pass two obstacles with the
    // one extra right: the overdue invoices and the cemetery event. What remains is the notice
    // about agreements and the question.
    sql("update cntFatura set dtPago = null, vlPago = null where idFatura = 9003");
    msgs.clear();
    msgs.answers = {mrNo};
    f->TbsOutros->btnCancelarContrato->click();
    EXPECT_EQ(msgs.texts(), (QStringList{"Este contrato possui ACORDOS ATIVOS que serão cancelados automaticamente após o "
                                         "cancelamento do contrato.",
                                         "Deseja realmente mudar o status do contrato para CANCELADO?"}));
    // The agreement notice speaks of what will happen; after a no, nothing has been written.
    contratoIntacto(501);
}

TEST_F(JanelaStatus, AtivacaoPeloBotao)
{
    sql("update cntEvento set idStatus = 1 where dsEvento = 'Ativação de Contrato';"
        "update cntContrato set idStatus = 3 where idContrato = 502");
    auto f = abre(QStringLiteral("1001"));
    f->TbsOutros->btnAtivarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"Operação bloqueada! O contrato já está ativo."});

    auto g = abre(QStringLiteral("1002"));
    QString titulo;
    // An activation has no reason to choose, so 0 leaves the field alone. The event is later read
    // with coalesce and gives 0, which shows that no proposed reason slipped in.
    respondeDialogo(QStringLiteral("Regularizou"), 0, &titulo);
    msgs.clear();
    g->TbsOutros->btnAtivarContrato->click();
    EXPECT_EQ(msgs.last(), "O contrato foi Ativado!");
    EXPECT_TRUE(titulo.startsWith("Ativação de Contrato|"));
    EXPECT_EQ(ui::CbbChave(g->CmbStatus), 1);
    EXPECT_EQ(t("select E.dsEvento || '|' || X.dsSuma || '|' || coalesce(X.idMotivoCancelamento, 0) from cntEventoContrato X"
                " join cntEvento E on E.idTipoEvento = X.idTipoEvento where X.idContrato = 502"),
              "Ativação de Contrato|Regularizou|0");

    // Without the event's row the activation is refused, after the permission check, once the window read it.
    sql("update cntEvento set dsEvento = 'Ativação (antiga)' where dsEvento = 'Ativação de Contrato'");
    auto h = abre(QStringLiteral("1003"));
    msgs.clear();
    // Contract 503 is active, and yet the message is about the missing event and not about the
    // status. The event is therefore looked up before the check for an already active contract.
    h->TbsOutros->btnAtivarContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"O CONTRATO NÃO PODE SER ATIVADO!\rNão foi encontrado um Evento com o nome de "
                                        "'Ativação de Contrato'"});
}

TEST_F(JanelaStatus, DesativacaoSoComOCodigo)
{
    auto f = abre(QStringLiteral("1001"));
    // Shown by hand, so that the refusal tested is the one made by the click itself and does not
    // depend on how the page presents the button to this user.
    f->TbsOutros->btnDesativarContrato->setVisible(true);
    f->TbsOutros->btnDesativarContrato->click();
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith("ATENÇÃO!!!\r\rVOCÊ NÃO POSSUI PERMISSÃO PARA 'DESATIVAR' CONTRATOS.\r\r"));
    EXPECT_FALSE(ownerValue("select flDesativado from cntContrato where idContrato = 501").toBool());

    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpDesativaContrato});
    QString titulo;
    respondeDialogo(QStringLiteral("Contrato em duplicidade"), 2, &titulo);
    msgs.clear();
    // The window was opened under the earlier user. The click now succeeds, so the right is
    // checked at that moment and not remembered from the opening.
    f->TbsOutros->btnDesativarContrato->click();
    EXPECT_EQ(titulo, "Desativação de Contrato|Motivo da Desativação:");
    EXPECT_EQ(msgs.texts(), QStringList{"O contrato foi desativado!"});
    EXPECT_TRUE(ownerValue("select flDesativado from cntContrato where idContrato = 501").toBool());
}

// A stand-in for the contract window with what JanelaContrato declares and nothing else.
class JanelaDeTeste : public QWidget, public contrato::JanelaContrato {
public:
    // The -1 stands for a reason not handed over yet, which no reason in these rows can be
    // confused with; status 1 makes the shown contract an active one.
    int motivo = -1, status = 1;
    std::function<bool()> remicao;
    QList<contrato::PaginaJanela> atualizadas;

    QWidget *Widget() override { return this; }
    contrato::ContratoNaJanela Mostrado() const override
    {
        contrato::ContratoNaJanela c;
        c.idContrato = 501;
        return c;
    }
    QVariant ValorListado(const QString &) const override { return QVariant(); }
    int StatusEscolhido() const override { return status; }
    void MostraStatus(int idStatus) override { status = idStatus; }
    void DefineMotivoCancelamento(int id) override { motivo = id; }
    void PintaCabecalho(const QColor &) override {}
    // Keeps the function and does not run it; the test checks that one was handed over.
    void InstalaRemicao(std::function<bool()> decide) override { remicao = std::move(decide); }
    QWidget *Pagina(contrato::PaginaJanela) override { return this; }
    contrato::PaginaJanela PaginaAtual() const override { return contrato::PaginaJanela::Outros; }
    void AtualizaPagina(contrato::PaginaJanela p) override { atualizadas << p; }
    void MostraPagina(contrato::PaginaJanela) override {}
    void RecarregaContrato() override {}
    void AoMudarPagina(QObject *, std::function<void(contrato::PaginaJanela)>) override {}
    QAbstractButton *Botao(contrato::BotaoJanela b) override
    {
        // The reference into the map starts as a null pointer and is filled on first use. Later
        // calls must return the same button, because the status area connects its action to it and
        // the test then clicks it. The widget is the parent and deletes the buttons.
        QPushButton *&botao = m_botoes[b];
        if (!botao)
            botao = new QPushButton(this);
        return botao;
    }
    QTreeWidget *ListaDeFaturas() override { return nullptr; }
    QLabel *RotuloPlanoFuncionario() override { return &m_plano; }
    bool VerificaCEP() override { return true; }
    bool VerificaCPF_CNPJ() override { return true; }

private:
    QMap<contrato::BotaoJanela, QPushButton *> m_botoes;
    QLabel m_plano;
};

// The status area asks nothing of the window beyond JanelaContrato: on the stand-in, the deactivation
// button runs the whole change and hands the reason back; the remission decision is installed.
TEST_F(JanelaStatus, AreaDeStatusSoPelaInterface)
{
    JanelaDeTeste j;
    j.show();
    contrato::LigaStatusContrato(&j);
    // Wiring the area must hand over the remission decision at once, before a button is used.
    ASSERT_TRUE(j.remicao);
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpDesativaContrato});
    respondeDialogo(QStringLiteral("Contrato em duplicidade"), 2);
    msgs.clear();
    j.Botao(contrato::BotaoJanela::DesativarContrato)->click();
    EXPECT_EQ(msgs.texts(), QStringList{"O contrato foi desativado!"});
    // The reason chosen in the dialog reaches the window through DefineMotivoCancelamento, which
    // replaces the -1.
    EXPECT_EQ(j.motivo, 2);
    EXPECT_TRUE(ownerValue("select flDesativado from cntContrato where idContrato = 501").toBool());
}

TEST_F(JanelaStatus, PlanoFuncionario)
{
    // Gives the plan service the kind 6, "FUNCIONÁRIO", before the window opens; the group of
    // switches is then expected to be enabled.
    sql("insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'FUNCIONÁRIO')"
        " on conflict do nothing;"
        "update cntServico set idVevevServico = 6 where idServico = 1");
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpAtivaBaixaPlanoFuncionario,
                                                                      contrato::kOpDesativaBaixaPlanoFuncionario});
    auto f = abre(QStringLiteral("1001"));
    QLabel *rotulo = f->TbsOutros->lblInforPlanFuncionario;
    ASSERT_TRUE(f->TbsOutros->gbBaixaPlano->isEnabled());
    ASSERT_EQ(rotulo->text(), "NÃO");
    // Switching off what is already off brings a notice and writes nothing, as the count of events
    // at the end confirms.
    f->TbsOutros->btnDesativaPlanoFuncionario->click();
    EXPECT_EQ(msgs.last(), "Contrato Já Não Permite a Baixa em caso de Carreira Inativa");
    f->TbsOutros->btnAtivaBaixaPlanoFuncionario->click();
    EXPECT_EQ(msgs.last(), "Deseja habilitar a Baixa de Plano Funcionário para Carreira Inativa?");
    EXPECT_EQ(rotulo->text(), "SIM");
    EXPECT_TRUE(ownerValue("select flPermitePlanoFuncionarioParaNaoFuncionario from cntContrato where idContrato = 501").toBool());
    // One no is queued: the first click uses it and the label stays at SIM. The second click finds
    // no answer left, is accepted and turns the label to NÃO.
    msgs.answers = {mrNo};
    f->TbsOutros->btnDesativaPlanoFuncionario->click();
    EXPECT_EQ(rotulo->text(), "SIM");
    f->TbsOutros->btnDesativaPlanoFuncionario->click();
    EXPECT_EQ(rotulo->text(), "NÃO");
    // Two events for five clicks: one for switching on and one for switching off. The notice and
    // the declined question leave none.
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and idTipoEvento = 10"), 2);
}

TEST_F(JanelaStatus, RemicaoNoCabecalho)
{
    // The holder died 20 days ago without a funeral order: in remission for a year.
    sql("update tbgPessoaFisica set dtFalecimento = current_date - 20 where idPessoa = 701");
    auto f = abre(QStringLiteral("1001"));
    EXPECT_TRUE(f->TitularFalecido);
    EXPECT_TRUE(f->lblRemicao->isVisible());
    EXPECT_TRUE(f->lblDtRemicao->isVisible());
    // The period ends 365 days after the death, and 20 of them have passed, which leaves 345 from
    // today.
    EXPECT_EQ(f->lblDtRemicao->text(), hoje().addDays(345).toString("dd/MM/yyyy"));
    EXPECT_EQ(f->lblCabFilial->palette().color(QPalette::Window), QColor(255, 255, 0));

    // Joined the single-charge service at 75 or older: no remission.
    sql("update tbgPessoaFisica set dtNascimento = '1940-01-01' where idPessoa = 701");
    // A new window is needed because the first one loaded the old date of birth. Born in 1940 and
    // joined in 2020, the holder was 80, so the label is hidden and the header is grey instead of
    // yellow.
    auto g = abre(QStringLiteral("1001"));
    EXPECT_FALSE(g->lblRemicao->isVisible());
    EXPECT_EQ(g->lblCabFilial->palette().color(QPalette::Window), QColor(211, 211, 211));
}

TEST_F(JanelaStatus, SuspensaoPeloBotao)
{
    // The event's row carries the target status, so the suspension leads to 2 because of this
    // update. Contract 502 gets one paid and one overdue monthly invoice, which stays within the
    // limit, while 501 already has two overdue.
    sql("insert into cntStatus (idStatus, nmStatus) values (2, 'SUSPENSO') on conflict do nothing;"
        "update cntEvento set idStatus = 2 where dsEvento = 'Suspensão de Contrato';"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, idTipoFatura) values"
        " (502, 'PAGA', current_date - 60, current_date - 60, 59.90, 59.90, 2);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values"
        " (502, 'VENCIDA', current_date - 30, 59.90, 2);"
        "insert into cntAcordo (idContrato, idTipoAcordo, idStatusAcordo) values (502, 2, 2)");
    // Effectuated with two overdue invoices: no right overrides it.
    entra(9002, QStringLiteral("STATUS2"), kCodigos + QList<int>{contrato::kOpCancelaComPendencias});
    // The same right lets a cancellation pass in RecusasDoCancelamento, so the two operations must
    // not share one exemption.
    auto f = abre(QStringLiteral("1001"));
    f->TbsOutros->btnSuspenderContrato->click();
    EXPECT_EQ(msgs.texts(), QStringList{"Contrato EFETIVADO com mais de UMA FATURA ABERTA não pode ser SUSPENSO."});

    auto g = abre(QStringLiteral("1002"));
    QString titulo;
    respondeDialogo(QStringLiteral("Atraso"), 2, &titulo);
    msgs.clear();
    g->TbsOutros->btnSuspenderContrato->click();
    EXPECT_EQ(titulo, "Suspensão de Contrato|Motivo de Suspensão:");
    // The order of the list is part of the check: the notice and the question come before the
    // dialog, the two results after the work is done.
    EXPECT_EQ(msgs.texts(), (QStringList{"Este contrato possui ACORDOS ATIVOS que serão cancelados automaticamente após a "
                                         "suspensão do contrato.",
                                         "Deseja realmente mudar o status do contrato para SUSPENSO?", "Acordo cancelado!",
                                         "O Contrato foi Suspenso!"}));
    EXPECT_EQ(ui::CbbChave(g->CmbStatus), 2);
    EXPECT_EQ(n("select idStatusAcordo from cntAcordo"), 3);
    // The reason chosen in the dialog is not kept by a suspension.
    EXPECT_EQ(g->idMotivoCancelamento, 0);
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 502 and idMotivoCancelamento is not null"), 0);
}

// A cancellation whose database work fails keeps nothing: the protocol sent in its dialog leaves storage.
TEST_F(JanelaStatus, CancelamentoQueFalhaTiraOProtocoloDoArmazenamento)
{
    sql("update cntFatura set dtPago = current_date, vlPago = 59.90 where idFatura = 9003");
    // The trigger fires when an update sets idStatus, so the failure comes from the database in
    // the middle of the cancellation and not from a check made beforehand.
    sql("create function tst_recusa() returns trigger language plpgsql as $$"
        " begin raise exception 'status recusado'; end $$;"
        "create trigger tst_recusa before update of idStatus on cntContrato for each row execute function tst_recusa()");
    const QString arquivo = tmp.path() + QStringLiteral("/protocolo.pdf");
    {
        QFile arq(arquivo);
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write("assinado");
    }
    auto f = abre(QStringLiteral("1001"));
    ASSERT_EQ(f->ChaveID, 501);
    QString enviado;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmAlteraStatusDoContrato *>(w);
        ASSERT_NE(d, nullptr);
        d->EscolheArquivo = [arquivo] { return arquivo; };
        d->btnAnexar->click();
        // Attaching sends the file at once, before anything is saved. The name is noted because
        // the dialog is gone later, and the file is looked for in storage to prove that there is
        // something to remove.
        ASSERT_EQ(d->AnexosNovos().size(), 1);
        enviado = d->AnexosNovos().first().nmArquivo;
        EXPECT_TRUE(QFileInfo::exists(noPeer(QStringLiteral("documentos"), contrato::PastaProtocoloCancelamento() + enviado)));
        d->mmoDescricao->setPlainText(QStringLiteral("Pedido do titular"));
        ui::PosicionaCbb(d->CmbMotivoCancelamento, 2);
        d->btnGravar->click();
    });
    f->TbsOutros->btnCancelarContrato->click();
    // Guards the last check: with an empty name the path would not point to the sent file, and its
    // absence would prove nothing.
    ASSERT_FALSE(enviado.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs.texts().join(QLatin1Char('|')).contains(QStringLiteral("status recusado")))
        << msgs.texts().join(QLatin1Char('|')).toStdString();
    contratoIntacto(501);
    // A database rollback does not reach the storage, so the file has to be removed by a step of
    // its own after the failure.
    EXPECT_FALSE(QFileInfo::exists(noPeer(QStringLiteral("documentos"), contrato::PastaProtocoloCancelamento() + enviado)));
}
