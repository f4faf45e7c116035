// "Solicitações das Filiais" through its widgets: the filters and what each lists, the rows' status and
// adhesion pictures, the card groups' fixed kind, the sort, the dispatch's refusals and the contract
// window it reuses.
#include "tests/backoffice/FixtureFila.h"
#include "backoffice/cpd/FilaSolicitacoes.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/ui/MessageSink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using testsupport::MessageRecorder;
using Fila = TfrmSolicitacoesDasFiliais;

// Opens the queue window over one request of each sort and checks what it lists, in which order,
// and what it refuses. SetUp stores nine requests whose keys stay in the members, so expected
// lists can be written by name. A typical test opens the window with abreFila, chooses a filter
// with filtra, then compares ids, valores or texto. A change made straight in the database shows
// up after the next load.
class FilaCPD : public testsupport::FixtureFila {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone. Without the check
        // the inserts below would run on a half-made fixture.
        FixtureFila::SetUp();
        if (HasFatalFailure())
            return;
        // A plain sale with its adhesion paid. Its contract number is 0, so the contract filter
        // and the "Contrato" sort treat it as having none.
        paga = venda(5, 114, 0, "08:00", "CLIENTE PAGA");
        adesao(paga, true);
        // A catch-up sale of contract 1001: adhesion paid, one of the two overdue fees paid since the sale.
        atualiza = venda(9, 115, 1001, "08:30", "CLIENTE ATUALIZA");
        adesao(atualiza, true);
        // Invoice '01' is paid today, '02' is still open, so one of two is settled and the sale
        // counts as not brought up to date. A later test rewrites '02' to try the other cases.
        sql(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida)"
                           " values (501, '01', current_date - 60, 50, 2, current_date, 50, false),"
                           "        (501, '02', current_date - 30, 50, 2, null, null, false)"));
        // Same kind as `paga` but without an adhesion record, so it stands for the unpaid
        // adhesion.
        semAdesao = venda(5, 114, 0, "09:00", "CLIENTE SEM ADESAO");
        // The holder's name ends in blanks on purpose: the details column is expected without
        // them. The attendance at 12:30 falls after that of `segundaVia`, which the sort by
        // attended date relies on.
        alteracao = pedido(3, 501, "10:00", QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, nmTitularDe)"
                                                           " values (%1, false, 'MARIA DA SILVA  ');"
                                                           "update cpdSolicitacao set dtAtendida = current_date + time '12:30',"
                                                           " idUsuarioAtende = 9001 where idSolicitacao = %1"));
        // A rejection with no correction date leaves the request with the branch, so it is listed
        // under "rejected" and not among the waiting ones.
        rejeitada = pedido(2, 501, "10:30", QStringLiteral("insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno)"
                                                           " values (%1, 1, 'foto', true)"));
        // The same rejection, but corrected and with a return time on the request. That brings it
        // back into the waiting list, ahead of those that were never returned.
        reanalise = pedido(2, 501, "11:00", QStringLiteral("insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno,"
                                                           " dtRetificada) values (%1, 1, 'foto', true, localtimestamp);"
                                                           "update cpdSolicitacao set dtRetorno = localtimestamp where idSolicitacao = %1"));
        // The invoice is inserted in a with clause so that its new key can go straight into the
        // change record. It is left unpaid, which makes the migration's adhesion column read "N".
        migracao = pedido(3, 501, "11:30", QStringLiteral("with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura,"
                                                          " idTipoFatura, flExcluida) values (501, 'MIG', current_date, 80, 2, false)"
                                                          " returning idFatura) insert into cpdAlteracaoContratual (idSolicitacao,"
                                                          " flMigracao, flAlteraPlano, idFaturaMigracao) select %1, true, true, idFatura from f"));
        // A request with no detail record at all: its details text stays empty and its adhesion
        // columns read "I".
        anexo = pedido(12, 501, "12:00");
        // The one request on contract 502. Its number 999 is what tells a numeric sort from a
        // textual one.
        segundaVia = pedido(4, 502, "12:10", QStringLiteral("update cpdSolicitacao set dtAtendida = current_date + time '12:15'"
                                                            " where idSolicitacao = %1"));
    }

    // Request keys, set by SetUp afresh for each test; 0 until then.
    int paga = 0, atualiza = 0, semAdesao = 0, alteracao = 0, rejeitada = 0, reanalise = 0, migracao = 0, anexo = 0, segundaVia = 0;
};

// Walks through the list as opened, then refreshed, then under each filter kind, checking the
// values that depend on a row's status and payments.
TEST_F(FilaCPD, FiltrosStatusEAdesao)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    // The keys are taken before the refresh button is pressed, to compare the list loaded on
    // opening with the one the button loads.
    const QList<int> aoAbrir = ids(*f);
    EXPECT_EQ(f->edtFiltro->text(), hoje());
    EXPECT_EQ(f->edtDtAte->text(), hoje());
    EXPECT_FALSE(f->edtDtAdesaoInicioFiltro->isEnabled());
    // isVisibleTo asks whether the button would show inside the window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(f->btnNaoAtendida->isVisibleTo(f)) << "the user holds 103071000";
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Solicitações das Filiais"));

    f->btnAtualizar->click();
    // Unattended or in review, the one returned first, then by request time; the rejected one waits for the branch.
    EXPECT_EQ(ids(*f), (QList<int>{reanalise, paga, atualiza, semAdesao, migracao, anexo}));
    EXPECT_EQ(f->lblQuantidade->text(), QStringLiteral("Quantidade: 6"));
    EXPECT_EQ(aoAbrir, ids(*f)) << "the list is loaded as the queue opens";

    // An empty adesaoPaga means that today's date is expected, because a paid adhesion shows its
    // payment date where the others show "N" or "I".
    struct Caso {
        int id;
        int status;
        const char *adesaoPaga;
        const char *atualizacao;
        const char *figura;      // the adhesion picture's legend, "" none
    };
    const QString dia = hoje();
    const Caso casos[] = {
        {paga, 0, "", "I", "Adesão Baixada"},
        {atualiza, 0, "", "N", "Falta de Baixa da Adesão"},   // paid adhesion, one fee short
        {semAdesao, 0, "N", "I", "Falta de Baixa da Adesão"},
        {reanalise, 2, "I", "I", ""},                           // "Reanálise"
        {migracao, 0, "N", "I", "Falta de Baixa da Adesão"},
        {anexo, 0, "I", "I", ""},
    };
    for (const Caso &c : casos) {
        // Adds the request key to any failure message below, since the checks are the same for all
        // rows.
        SCOPED_TRACE(c.id);
        const cpd::TLinhaFila &l = valores(*f, c.id);
        EXPECT_EQ(l.Status, c.status);
        EXPECT_EQ(l.AdesaoPaga, *c.adesaoPaga ? QString::fromLatin1(c.adesaoPaga) : dia);
        EXPECT_EQ(l.PEAPaga, QString::fromLatin1(c.atualizacao));
        // The legend is read from the user data of column 1 in the same row, where the picture is.
        EXPECT_EQ(linha(*f, c.id).siblingAtColumn(1).data(Qt::UserRole).toString(), QString::fromUtf8(c.figura));
        // A single blank, not an empty text, marks a request that has not been attended. The sort
        // by this column has to allow for it.
        EXPECT_EQ(l.dtAtendida, QStringLiteral(" "));
    }
    // A catch-up sale leaves idContrato blank and carries the contract's key in idContratoVenda.
    // Both overdue invoices count in QtdFaturaAtualizar, though one of them is already paid.
    const cpd::TLinhaFila &v = valores(*f, atualiza);
    EXPECT_EQ(v.dsDetalhes, QStringLiteral("TITULAR: CLIENTE ATUALIZA"));
    EXPECT_EQ(v.flSolicitacao, QStringLiteral("N"));
    EXPECT_EQ(v.idContrato, QStringLiteral(" "));
    EXPECT_EQ(v.idContratoVenda, QStringLiteral("501"));
    EXPECT_EQ(v.QtdFaturaAtualizar, QStringLiteral("2"));
    EXPECT_TRUE(v.dtAdesao.startsWith(QStringLiteral("    "))) << v.dtAdesao.toStdString();
    // The migration is a change request with its flag set, which lengthens the kind's name. Unlike
    // a sale it carries the contract in idContrato and "S" in flSolicitacao.
    const cpd::TLinhaFila &m = valores(*f, migracao);
    EXPECT_EQ(m.nmOperacao, QStringLiteral("Alteração Contratual - Migração"));
    EXPECT_EQ(m.flMigracao, QStringLiteral("1"));
    EXPECT_EQ(m.flAlteraPlano, QStringLiteral("True"));
    EXPECT_EQ(m.flSolicitacao, QStringLiteral("S"));
    EXPECT_EQ(m.idContrato, QStringLiteral("501"));
    EXPECT_EQ(m.nmFilialAdministrativa, QStringLiteral("ADM NORTE"));
    // The load leaves the current request on the last row read.
    EXPECT_EQ(f->Atual.idSolicitacao_Qry, QStringLiteral("0"));
    // 12 is the kind of `anexo`, the last row of the list above.
    EXPECT_EQ(f->Atual.idOperacao_Qry, QStringLiteral("12"));

    struct Filtro {
        const char *nome;
        int opcao;
        QString de;
        QList<int> esperado;
    };
    // The contract filter finds `atualiza` as well, a sale that knows the contract by its number
    // 1001. The sales with number 0 and the request on contract 502 stay out. The last text has a
    // letter O in it and must give an empty list, not an error.
    const Filtro filtros[] = {
        {"attended", Fila::fAtendidas, QString(), {alteracao, segundaVia}},
        {"rejected", Fila::fRejeitadas, QString(), {rejeitada}},
        {"all", Fila::fTodas, QString(), {reanalise, paga, atualiza, semAdesao, alteracao, rejeitada, migracao, anexo, segundaVia}},
        {"the contract number as text, whatever the status", Fila::fContrato, QStringLiteral("1001"),
         {reanalise, atualiza, alteracao, rejeitada, migracao, anexo}},
        {"a contract number that is no number", Fila::fContrato, QStringLiteral("10O1"), {}},
    };
    for (const Filtro &x : filtros) {
        filtra(*f, x.opcao, x.de);
        EXPECT_EQ(ids(*f), x.esperado) << x.nome;
    }
    EXPECT_FALSE(f->edtDtAte->isVisibleTo(f)) << "no end date for a contract";
    // Goes back to a kind that uses both dates. The stored name has two trailing blanks, and the
    // details must come without them.
    filtra(*f, Fila::fTodas, hoje(), hoje());
    EXPECT_EQ(valores(*f, alteracao).dsDetalhes, QStringLiteral("MARIA DA SILVA"));

    // The "to" date is inclusive; the request period is for the first four kinds only.
    filtra(*f, Fila::fTodas, QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy")),
           QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // The fixture's requests are all of today, so a period that ends yesterday finds none of them.
    EXPECT_TRUE(ids(*f).isEmpty());
}

// The order among several returned rows and among requests of the same second: the latest return first,
// then the request time to the fraction of a second, then the key; each row's texts follow its key.
TEST_F(FilaCPD, OrdemDasDevolvidasEDasHorasIguais)
{
    MessageRecorder msgs;
    // The placeholder for the key has to survive the first replacement. Passing "%1" and the time
    // in one arg call fills both in a single pass, so "%1" is put back as itself and is left for
    // pedido to fill.
    const QString hora = QStringLiteral("update cpdSolicitacao set dtSolicitacao = current_date + time '%2' where idSolicitacao = %1");
    // Stored first, and so with the smallest key of the three, but a quarter of a second later. If
    // fractions were ignored the key would put it in front.
    const int fracao = pedido(12, 501, "07:00", hora.arg(QStringLiteral("%1"), QStringLiteral("07:00:00.25")));
    // Two requests of the very same time, where the key alone can decide: the one stored first
    // comes first.
    const int inteira = pedido(12, 501, "07:00"), mesmaHora = pedido(12, 501, "07:00");
    // This return is an hour later than that of `reanalise`, so `paga` must pass it and head the
    // list although it was requested earlier in the day than most.
    sql(QStringLiteral("update cpdSolicitacao set dtRetorno = localtimestamp + interval '1 hour' where idSolicitacao = %1").arg(paga));
    Fila *f = abreFila();
    f->btnAtualizar->click();
    EXPECT_EQ(ids(*f), (QList<int>{paga, reanalise, inteira, mesmaHora, fracao, atualiza, semAdesao, migracao, anexo}));
    // A returned row, one placed by its fraction and the last one: if texts were matched to rows
    // by position and not by key, one of these would show another's.
    for (const int id : {paga, fracao, anexo}) {
        EXPECT_EQ(valores(*f, id).idSolicitacao, id);
        EXPECT_EQ(texto(*f, id, 0), valores(*f, id).Caption);
    }
    // The caption stops at the minutes, so the fraction that decided this row's place cannot be
    // seen in it.
    EXPECT_EQ(texto(*f, fracao, 0), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  07:00"));
    EXPECT_EQ(texto(*f, paga, 13), QStringLiteral("I")) << "a sale that is no catch-up";
    EXPECT_FALSE(texto(*f, paga, 5).isEmpty());
    EXPECT_EQ(texto(*f, paga, 5), valores(*f, paga).nmFilial);
}

// Every value of a sale row and of contract rows with and without details, as the list carries them: the
// values each half has alike, the details read per request and the invoices they name.
TEST_F(FilaCPD, TodosOsValoresDasDuasMetades)
{
    // Reads the rows through LeFila without opening the window. Status 3 takes in attended and
    // waiting requests alike, and the period is today alone.
    cpd::TFiltroFila filtro;
    filtro.status = 3;
    filtro.inicio = filtro.fim = QDate::currentDate();
    const QList<cpd::TLinhaFila> linhas = cpd::LeFila(&DM->ADOConnection1, filtro);
    // Returns a copy of the row. For a missing key it records a failure and gives an empty row, so
    // the checks that follow fail with their own messages and do not read out of bounds.
    const auto de = [&linhas](int id) {
        for (const cpd::TLinhaFila &l : linhas)
            if (l.idSolicitacao == id)
                return l;
        ADD_FAILURE() << "row " << id << " missing";
        return cpd::TLinhaFila();
    };
    // The sale's key is generated by the database, so the expected text for sub-item 27 is looked
    // up here.
    const QString idVendaPaga = ownerValue(QStringLiteral("select idVenda::text from comVenda where idSolicitacao = %1").arg(paga)).toString();
    struct Caso {
        int id;
        // sub-items 5 and 6, then 11 to 22 and 26 to 30 (the ids of 23 and 25 are the fixture's)
        QStringList valores;
    };
    const QString dia = hoje();
    // The first row is a sale, the other three are contract requests. The halves differ mainly in
    // sub-item 15, blank for the sale and 501 for the contract, and in sub-item 20, "N" against
    // "S".
    const QList<Caso> casos = {
        {paga, {QStringLiteral("Pré-Contrato"), QStringLiteral("TITULAR: CLIENTE PAGA"), dia, QStringLiteral("I"), QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("5"), QString(), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("1"), idVendaPaga, QStringLiteral("0"),
                QStringLiteral("0"), QStringLiteral("False")}},
        {anexo, {QStringLiteral("Anexo de Arquivo"), QString(), QStringLiteral("I"), QStringLiteral("I"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("501"), QStringLiteral("12"), QString(), QStringLiteral("501"), QString(),
                 QStringLiteral("S"), QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("1"), QString(), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("False")}},
        {alteracao, {QStringLiteral("Alteração Contratual"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("I"), QStringLiteral("I"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("501"), QStringLiteral("3"), QString(),
                     QStringLiteral("501"), QString(), QStringLiteral("S"), QStringLiteral("0"), QStringLiteral("N"),
                     QStringLiteral("1"), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("False")}},
        {migracao, {QStringLiteral("Alteração Contratual - Migração"), QString(), QStringLiteral("N"), QStringLiteral("I"),
                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("501"), QStringLiteral("3"), QString(),
                    QStringLiteral("501"), QString(), QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("N"),
                    QStringLiteral("1"), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("True")}},
    };
    // The numbers pair by position with the texts of each case: the first text belongs to sub-item
    // 5, the third to 11 and the fifteenth to 26. Adding a number here means adding a text at the
    // same place in all four cases.
    const int itens[] = {5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.id);
        const cpd::TLinhaFila l = de(c.id);
        // value() gives an empty text past the end of the list, so a case that is too short shows
        // as a mismatch and does not crash.
        for (size_t i = 0; i < std::size(itens); ++i)
            EXPECT_EQ(l.SubItem(itens[i]), c.valores.value(int(i))) << "sub-item " << itens[i];
        // A date of ten characters, a separator and hh:mm:ss make 19, so the seconds are there
        // although the caption leaves them out.
        EXPECT_EQ(l.dtSolicitacao.size(), 19) << l.dtSolicitacao.toStdString();
    }
}

// A wrong date must be named in the message and must leave the rows already listed untouched.
TEST_F(FilaCPD, DatasInvalidasNaoCarregam)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    f->btnAtualizar->click();
    const QList<int> antes = ids(*f);
    ASSERT_FALSE(antes.isEmpty());
    struct Caso {
        const char *de, *ate, *adesaoDe, *adesaoAte;
        const char *mensagem;
    };
    const QString d = hoje();
    // One date is wrong in each case. A null request date is replaced by today, and a null
    // adhesion date means that the adhesion filter is off. The wrong values are a day the month
    // lacks, zeros, day 32 and month 13.
    const Caso casos[] = {
        {"31/02/2024", nullptr, nullptr, nullptr, "A data inicial é inválida!"},
        {nullptr, "00/00/0000", nullptr, nullptr, "A data final é inválida!"},
        {nullptr, nullptr, "32/01/2024", "01/02/2024", "A data Inicial da Adesão é inválida!"},
        {nullptr, nullptr, "01/01/2024", "01/13/2024", "A data Final da Adesão é inválida!"},
    };
    for (const Caso &c : casos) {
        f->edtFiltro->setText(c.de ? QString::fromLatin1(c.de) : d);
        f->edtDtAte->setText(c.ate ? QString::fromLatin1(c.ate) : d);
        const bool adesao = c.adesaoDe != nullptr;
        // The box is clicked only when its state has to change, as a click toggles it. Clicking
        // also runs the handler that enables the date fields, which the next check looks at.
        if (f->chkFiltroAdesao->isChecked() != adesao)
            f->chkFiltroAdesao->click();
        EXPECT_EQ(f->edtDtAdesaoInicioFiltro->isEnabled(), adesao);
        if (adesao) {
            f->edtDtAdesaoInicioFiltro->setText(QString::fromLatin1(c.adesaoDe));
            f->edtDtAdesaoFimFiltro->setText(QString::fromLatin1(c.adesaoAte));
        }
        // Clears what the previous case left, so that the message checked comes from this refresh.
        msgs.clear();
        f->btnAtualizar->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ids(*f), antes) << "the previous rows stay";
    }
    // The adhesion period: the sales of yesterday and the contracts' adhesions of 2020/2021.
    f->edtDtAdesaoInicioFiltro->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    f->edtDtAdesaoFimFiltro->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    f->edtFiltro->setText(d);
    f->edtDtAte->setText(d);
    f->btnAtualizar->click();
    // The sale without an adhesion record is listed as well, so the filter goes by the sale's date
    // and not by a payment.
    EXPECT_EQ(ids(*f), (QList<int>{paga, atualiza, semAdesao}));
}

// Clicks on the headers of two columns whose texts would sort wrongly as texts, then calls the
// comparison itself on made-up rows.
TEST_F(FilaCPD, OrdenaSemConverterTextos)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    QHeaderView *h = f->LSV->header();
    // Sends the header's signal directly, so no click position has to be worked out for the
    // column.
    auto clica = [&](int c) { emit h->sectionClicked(c); };

    // "Data Atendida": the unattended rows count as 01/01/1900 08:00, before every attended one.
    clica(2);
    // The two attended rows come last, 12:15 before 12:30. The order among the unattended ones is
    // not checked, as they all count as the same time.
    QList<int> ordem = ids(*f);
    EXPECT_EQ(ordem.mid(ordem.size() - 2), (QList<int>{segundaVia, alteracao}));
    clica(2);
    EXPECT_EQ(ids(*f).mid(0, 2), (QList<int>{alteracao, segundaVia})) << "a second click reverses";

    // "Contrato": 999 before 1001 (as numbers), the sales without a contract number last.
    clica(3);
    // As texts "1001" would come before "999". The two sales without a number are equal to each
    // other, so they are compared as a set.
    ordem = ids(*f);
    EXPECT_EQ(ordem.first(), segundaVia);
    EXPECT_EQ(QSet<int>(ordem.end() - 2, ordem.end()), (QSet<int>{paga, semAdesao}));
    EXPECT_EQ(f->SortedColumn, 3);
    EXPECT_FALSE(f->Descending);

    // Row comparison by the values themselves.
    cpd::TLinhaFila a, b;
    // A blank and the date it stands for must compare as equal, hence the expected 0.
    a.dtAtendida = QStringLiteral(" ");
    b.dtAtendida = QStringLiteral("01/01/1900 08:00");
    EXPECT_EQ(cpd::ComparaLinhas(a, b, 2), 0) << "unattended sorts as 01/01/1900 08:00";
    // As text "02/01/2024" is the smaller of the two, but as a date it is the later one, so the
    // result must be positive.
    a.Caption = QStringLiteral("02/01/2024  09:00");
    b.Caption = QStringLiteral("10/12/2023  10:00");
    EXPECT_GT(cpd::ComparaLinhas(a, b, 0), 0) << "dates, not texts";
    // By character code the capital B would come before the small a, so a negative result shows
    // that case is ignored.
    a.nmOperacao = QStringLiteral("aditivo");
    b.nmOperacao = QStringLiteral("Boleto");
    EXPECT_LT(cpd::ComparaLinhas(a, b, 6), 0) << "texts without regard to case";
}

// Every column sorted on the server, both ways, lists its rows in the order the list's comparison gives their
// texts (a holder's name in small letters among capitals included).
TEST_F(FilaCPD, CadaColunaOrdenaComoAComparacao)
{
    // This tenth request is the one with a name in small letters. A server that sorted by
    // character code would put it after the capitals, and the comparison would disagree.
    venda(5, 114, 1000, "12:20", "ana minuscula");
    MessageRecorder msgs;
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    QHeaderView *h = f->LSV->header();
    for (int c = 0; c < 14; ++c) {
        // Two clicks on the same header give both directions. Which one is in force is read from
        // the window, so the check does not assume the first click is ascending.
        for (int vez = 0; vez < 2; ++vez) {
            emit h->sectionClicked(c);
            SCOPED_TRACE(testing::Message() << "column " << c << (f->Descending ? " descending" : " ascending"));
            // Fatal, because comparing by column c says nothing if the window is sorted by another
            // one.
            ASSERT_EQ(f->SortedColumn, c);
            const QList<cpd::TLinhaFila> linhas = f->Linhas;
            // The nine requests of SetUp and the one added above.
            ASSERT_EQ(linhas.size(), 10);
            for (int i = 1; i < linhas.size(); ++i) {
                // Checking neighbours is enough to prove the whole order. A result of 0 passes in
                // both directions, so rows with equal values may stand in either order.
                const int cmp = cpd::ComparaLinhas(linhas[i - 1], linhas[i], c);
                // Column 0 is the caption, so column c shows sub-item c - 1; the failure message
                // prints those texts.
                EXPECT_TRUE(f->Descending ? cmp >= 0 : cmp <= 0)
                    << "rows " << i - 1 << " and " << i << ": " << linhas[i - 1].SubItem(c - 1).toStdString() << " / "
                    << linhas[i].SubItem(c - 1).toStdString();
            }
        }
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// A queue longer than the blocks the rows are read in: the list shows a first page and more as it is
// scrolled, every row read in the queue's order wherever the reading jumps, the count of the whole queue.
TEST_F(FilaCPD, FilaLongaLidaEmBlocos)
{
    // 2500 requests one second apart, from 06:00:01 to 06:41:40, all of them earlier than the nine
    // of SetUp. The different times give the long stretch one definite order.
    sql(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)"
                       " select 501, 1, %1, 12, 1, current_date + time '06:00' + g * interval '1 second'"
                       "   from generate_series(1, 2500) g").arg(idRequerente));
    MessageRecorder msgs;
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    // The expected order is written out independently in SQL. "dtRetorno is null" is false for
    // returned requests and false sorts first, so they lead, the latest return at the top,
    // followed by request time and key.
    const auto esperado = ownerConnection().run(QStringLiteral(
        "select idSolicitacao from cpdSolicitacao where dtSolicitacao >= current_date and dtSolicitacao < current_date + 1"
        " order by dtRetorno is null, dtRetorno desc, dtSolicitacao, idSolicitacao"), {}).rows;
    // 2500 and 9. Both sizes are fatal checks because the rows are indexed by fixed numbers below.
    ASSERT_EQ(esperado.size(), 2509);
    ASSERT_EQ(f->Linhas.size(), 2509);
    EXPECT_EQ(f->lblQuantidade->text(), QStringLiteral("Quantidade: 2509"));
    // out of order, across the blocks' ends, and back
    for (int i : {2508, 0, 999, 1000, 2000, 1, 1999, 2508})
        EXPECT_EQ(f->Linhas.idSolicitacao(i), esperado[i][0].toInt()) << i;
    // The full row must agree with the key given for the same index.
    EXPECT_EQ(f->Linhas.at(1000).idSolicitacao, esperado[1000][0].toInt());
    QList<int> todas;
    // Now from the first to the last by iteration, the way other code walks the list.
    for (const cpd::TLinhaFila &l : f->Linhas)
        todas << l.idSolicitacao;
    for (int i = 0; i < todas.size(); ++i)
        ASSERT_EQ(todas[i], esperado[i][0].toInt()) << i;

    // The model hands out its rows in pages while the label already counts them all, so rowCount()
    // is not the size of the queue.
    QAbstractItemModel *m = f->LSV->model();
    EXPECT_EQ(m->rowCount(), 200) << "a first page";
    // Does what a view does while it is scrolled, until the model says there is nothing left.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    EXPECT_EQ(m->rowCount(), 2509);
    // The last row of all must give the right key and caption once it has been fetched, the same
    // as the list gives for that index.
    EXPECT_EQ(m->index(2508, 0).data(Qt::UserRole).toInt(), esperado[2508][0].toInt());
    EXPECT_EQ(m->index(2508, 0).data().toString(), f->Linhas.at(2508).Caption);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// A user of the card group gets a queue fixed on card requests and cannot choose another kind.
TEST_F(FilaCPD, GrupoDoCartaoVeSoCartoes)
{
    // The key 49 is given explicitly, which an identity column accepts only with "overriding
    // system value". The user joins the group before the window opens, because the kind is already
    // fixed once it has opened.
    sql(QStringLiteral("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values (49, 'CARTÕES', 0)"
                       " on conflict do nothing; insert into segUsuarioVevev (idPessoa, idVevev) values (9001, 49)"));
    MessageRecorder msgs;
    Fila *f = abreFila();
    EXPECT_FALSE(f->rgTipoSolicitacao->isEnabled());
    // Fatal, since the next line reads a property of the checked button, which would be null
    // without a choice.
    ASSERT_TRUE(f->grpTipoSolicitacao->checkedButton());
    EXPECT_EQ(f->grpTipoSolicitacao->checkedButton()->property("idOperacao").toInt(), 2);
    EXPECT_EQ(f->idVevevCartao, 1);
    // `rejeitada` is of the same kind but waits for the branch, so it is left out.
    EXPECT_EQ(ids(*f), QList<int>{reanalise}) << "loaded at once: today's unattended card requests";
}

// Tries to attend with nothing selected, then an attended request, then by a double click, and
// expects a message for each.
TEST_F(FilaCPD, AtenderEDuploCliqueRecusam)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    f->btnAtender->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione uma solicitação para Atender."));

    seleciona(*f, alteracao);
    f->btnAtender->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Já Atendida!"));

    seleciona(*f, anexo);
    // The double click is sent as the list's signal for the current row. On an open request it
    // refers the user to the button and marks nothing.
    emit f->LSV->doubleClicked(f->LSV->currentIndex());
    EXPECT_EQ(msgs.last(), QStringLiteral("Solicitação Aberta! Clique em Atender!"));
    EXPECT_FALSE(conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo")));

    // The selected row's values as the attendance steps read them.
    const std::optional<cpd::TLinhaFila> l = f->LinhaSelecionada();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->idSolicitacao, anexo);
    // Sub-item 16 read as a number: the kind of the request, 12 for an attachment.
    EXPECT_EQ(l->Inteiro(16), 12);
    EXPECT_EQ(f->Entrega().idSolicitacao, anexo);
    // The filter in force travels with the selected request, in param3.
    EXPECT_EQ(f->Entrega().param3, int(Fila::fTodas));
}

// Sets and clears the mark that a request is being attended, then tries to set it as a user
// without the right to.
TEST_F(FilaCPD, MarcaDeAtendimento)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    f->AtendimentoSolicitacao(anexo, true);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo and idSolicitacao = %1").arg(anexo)), 1);
    // The mark is written in the database, so the list has to be read again before it shows.
    filtra(*f, Fila::fTodas);
    EXPECT_EQ(valores(*f, anexo).flAte, QStringLiteral("SIM"));
    EXPECT_EQ(linha(*f, anexo).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x5F, 0xC0)) << "Em Atendimento";
    f->AtendimentoSolicitacao(anexo, false);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo")), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());

    // Without the queue's code the server refuses: its reason alone is shown and the attendance stops.
    entraComo(9003, QStringLiteral("semfila"), {});
    EXPECT_FALSE(f->AtendimentoSolicitacao(anexo, true));
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para atender solicitações!"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    // A refused call must leave the request unmarked.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo")), 0);
}

// What the server would refuse is refused before any window opens: the user's own requests (a sale and an
// attachment) and a request another attendant finished after the list was read. Nothing is marked, no
// viewer or contract window opens, no contract is made, and the queue stays.
TEST_F(FilaCPD, AtenderRecusadoPeloServidorNaoAbreNada)
{
    MessageRecorder msgs;
    // Counted beforehand, so that the comparison at the end shows whether a contract was made in
    // passing.
    const int contratos = conta(QStringLiteral("select count(*) from cntContrato"));
    // Both requests now belong to the user who will try to attend them: one of each path, a sale
    // and a contract request.
    sql(QStringLiteral("update cpdSolicitacao set idUsuarioSolicita = 9001 where idSolicitacao in (%1, %2)").arg(paga).arg(anexo));
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    // Runs after the list was read, so the window still shows this request as open. The refusal
    // can then come only from asking the server again.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp, idUsuarioAtende = 9010 where idSolicitacao = %1")
            .arg(atualiza));
    const QString propria = QStringLiteral("Não é permitido atender a própria solicitação. Solicitar que outro funcionário realize.");
    const struct {
        int id;
        QString mensagem;
    } casos[] = {{paga, propria}, {anexo, propria}, {atualiza, QStringLiteral("Solicitação Já Atendida!")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        msgs.clear();
        seleciona(*f, c.id);
        f->btnAtender->click();
        // Lets pending events run, so that a window opened with a delay would be counted below.
        processa();
        // The whole list of messages is compared, so a second message after the refusal would fail
        // as well.
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        EXPECT_EQ(area->subWindowList().size(), 1) << "only the queue";
        EXPECT_EQ(janelas<Fila>().size(), 1);
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntContrato")), contratos);
}

// The queue takes over a contract window that is already open and makes one when there is none.
TEST_F(FilaCPD, CadastroDeContratosAbertoEReusado)
{
    MessageRecorder msgs;
    // Opened first and with a longer title, so it is the candidate that must not be picked while
    // the other one is there.
    auto *antiga = new TfrmCadastroDeContrato();
    antiga->setWindowTitle(QStringLiteral("Cadastro de Contratos - JANELA AUXILIAR"));
    Local->MostraForm(antiga, false);
    auto *aberta = new TfrmCadastroDeContrato();
    aberta->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
    Local->MostraForm(aberta, false);
    Fila *f = abreFila();
    const int antes = area->subWindowList().size();

    // The first argument becomes the window's vertical position and the second the key of the
    // contract it shows.
    TfrmCadastroDeContrato *c = f->AbreCadastroDeContrato(460, 501);
    EXPECT_EQ(c, aberta) << "the last of the contract windows";
    // The number of windows is unchanged, so none was added beside the one reused.
    EXPECT_EQ(area->subWindowList().size(), antes);
    EXPECT_EQ(c->JanelaMdi()->pos(), QPoint(0, 460));
    EXPECT_EQ(c->ChaveID, 501);

    aberta->JanelaMdi()->close();
    antiga->JanelaMdi()->close();
    // Lets the closing finish; otherwise the search could still come upon a window on its way out.
    processa();
    TfrmCadastroDeContrato *nova = f->AbreCadastroDeContrato(341, 502);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->windowTitle(), QStringLiteral("Cadastro de Contratos"));
    EXPECT_EQ(nova->JanelaMdi()->pos(), QPoint(0, 341));
}

// A booklet request is stored attended by the branch user who asks for it (the branch prints it itself):
// it never waits among the unattended ones, and the queue lists it with the attended, by kind and months.
TEST_F(FilaCPD, CarneGravadoAtendidoApareceNasAtendidas)
{
    // A user holding the request form's code too asks for the booklet.
    entraComo(9002, QStringLiteral("filialfila"), codigos() + QList<int>{backoffice::op::Tela});
    // The branch is set twice, in the database and in the session held by the program, and the two
    // must agree before the context is built from them.
    sql("update segUsuario set idFilial = 1 where idPessoa = 9002");
    Local->idFilialUsuario = 1;
    backoffice::FlagsSolicitacao fl;
    fl.flCarneContrato = true;
    backoffice::DadosSolicitacao d;
    d.carne.carne = true;
    d.carne.refInicial = QStringLiteral("01/2031");
    d.carne.refFinal = QStringLiteral("03/2031");
    // The kind's name depends on this: without it the request is listed as "Solicitação de Carnê".
    d.carne.boleto = false;
    backoffice::ContextoSolicitacao c = contexto(fl);
    c.idContrato = 502;   // a contract of no sale
    backoffice::GravadorSolicitacao g(c, d);
    g.setInsert();
    // The step after the commit must have nothing to report.
    EXPECT_TRUE(g.ExecutaAposCommit().isEmpty());
    // Neither SetUp nor this test stores another request of kind 1, so the highest key is the one
    // just written. If there were none, the null would turn into 0 and fail the next check.
    const int carne = ownerValue("select max(idSolicitacao) from cpdSolicitacao where idOperacao = 1").toInt();
    ASSERT_GT(carne, 0);

    MessageRecorder msgs;
    Fila *f = abreFila();
    f->btnAtualizar->click();
    EXPECT_FALSE(ids(*f).contains(carne));
    filtra(*f, Fila::fAtendidas, QString());
    ASSERT_TRUE(ids(*f).contains(carne));
    const cpd::TLinhaFila &l = valores(*f, carne);
    // Status 1 is an attended request, reached here without anyone pressing the attend button.
    EXPECT_EQ(l.Status, 1);
    EXPECT_EQ(l.nmOperacao, QStringLiteral("Solicitação de Carnê"));
    EXPECT_EQ(l.dsDetalhes, QStringLiteral("01/2031 a 03/2031"));
    EXPECT_NE(l.dtAtendida, QStringLiteral(" "));
}

TEST_F(FilaCPD, VariasLinhasDeDetalheMostramAPrimeira)
{
    // Requests with more than one detail row: the list shows the first of each (by its key), whatever
    // the later ones hold.
    const int boleto = pedido(1, 502, "13:00", QStringLiteral("insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne)"
                                                              " values (%1, '01/2030', '02/2030', false), (%1, '03/2030', '04/2030', true)"));
    // Both invoices are created in one statement, and the ordered select stores the card row of
    // 05/2030 before that of 06/2030, so the first row by key is known.
    const int cartao = pedido(2, 502, "13:10", QStringLiteral("with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento,"
                                                              " vlFatura, idTipoFatura, flExcluida) values (502, '05/2030', current_date, 9, 2,"
                                                              " false), (502, '06/2030', current_date, 9, 2, false) returning idFatura,"
                                                              " cdReferencia) insert into cpdCartao (idSolicitacao, idFatura)"
                                                              " select %1, idFatura from f order by cdReferencia"));
    // The exclusion is stored before the inclusion; the reverse order would give the request
    // another name.
    const int aditivo = pedido(10, 502, "13:20", QStringLiteral("insert into cpdAditivo (idContrato, idSolicitacao, flExclusao, dtAdesao)"
                                                                " values (502, %1, true, current_date);"
                                                                "insert into cpdAditivo (idContrato, idSolicitacao, flInclusao, dtAdesao)"
                                                                " values (502, %1, true, current_date)"));
    // The two rows disagree on purpose: the first has the holder's name expected, the second has
    // the migration flag.
    const int titular = pedido(3, 502, "13:30", QStringLiteral("insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, nmTitularDe)"
                                                               " values (%1, false, 'PRIMEIRO'), (%1, true, 'SEGUNDO')"));
    const int duasAdesoes = venda(5, 114, 0, "13:40", "CLIENTE DUAS ADESOES");
    // The unpaid adhesion goes in first, so the sale must read "N" although the second one is
    // paid.
    adesao(duasAdesoes, false);
    adesao(duasAdesoes, true);

    MessageRecorder msgs;
    Fila *f = abreFila();
    filtra(*f, Fila::fTodas, hoje(), hoje());
    const cpd::TLinhaFila &b = valores(*f, boleto);
    // The first row has flCarne false, which makes this request of kind 1 a "Boleto"; the second
    // row would make it a "Carnê".
    EXPECT_EQ(b.nmOperacao, QStringLiteral("Solicitação de Boleto"));
    EXPECT_EQ(b.dsDetalhes, QStringLiteral("01/2030 a 02/2030"));
    EXPECT_EQ(valores(*f, cartao).dsDetalhes, QStringLiteral("05/2030"));
    const cpd::TLinhaFila &a = valores(*f, aditivo);
    EXPECT_EQ(a.nmOperacao, QStringLiteral("Exclusão de Aditivo"));
    EXPECT_EQ(a.flInclusao, QStringLiteral("N"));
    // The change's flags hold for any of its rows; its holder is the first row's.
    const cpd::TLinhaFila &t = valores(*f, titular);
    EXPECT_EQ(t.nmOperacao, QStringLiteral("Alteração Contratual - Migração"));
    EXPECT_EQ(t.dsDetalhes, QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(t.flMigracao, QStringLiteral("1"));
    EXPECT_EQ(valores(*f, duasAdesoes).AdesaoPaga, QStringLiteral("N"));
}

// A catch-up sale counts its contract's plan fees that fell due before the sale's day and were paid on that
// day or later: an excluded fee, one paid before the sale and one not yet due on its day do not count.
TEST_F(FilaCPD, AtualizacaoContaAsVencidasPagasDesdeAVenda)
{
    MessageRecorder msgs;
    Fila *f = abreFila();
    // Each text is the set clause applied to invoice '02', while '01' counts in all the cases. "S"
    // therefore needs '02' to count as well, making two of two. The changes add up: the third case
    // relies on flExcluida being false since the second, and the fourth has to set the due date
    // back.
    const struct {
        const char *segunda;
        const char *esperado;
    } casos[] = {
        {"flExcluida = true, dtPago = current_date", "N"},
        {"flExcluida = false, dtPago = current_date - 2", "N"},   // the sale is of yesterday
        {"dtVencimento = current_date - 1, dtPago = current_date", "N"},
        {"dtVencimento = current_date - 30, dtPago = current_date + 1", "S"},
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("update cntFatura set %1 where idContrato = 501 and cdReferencia = '02'").arg(QString::fromLatin1(c.segunda)));
        // The window stays the same for all cases; loading again is what brings in the changed
        // invoice.
        filtra(*f, Fila::fTodas, hoje(), hoje());
        EXPECT_EQ(valores(*f, atualiza).PEAPaga, QString::fromLatin1(c.esperado)) << c.segunda;
    }
}
