// "Solicitações do Usuário" through its widgets: what it opens on, the filters, the add-on's columns, the
// double-click's rejection, revision, printing and audit rules, and the sort.
#include "tests/backoffice/FixtureAditivos.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "booklets/telas/frmImprimeContratoCarne.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::MessageRecorder;
using namespace backoffice;

// SetUp files a fixed set of requests and keeps their ids; the helpers then work the screen
// through its widgets and read the list back. Tests change the data first and create the form
// afterwards, or refresh it through filtra, so that the list reflects the change.
class ListaDoUsuario : public testsupport::FixtureAditivos {
protected:
    void SetUp() override
    {
        FixtureAditivos::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this test the
        // inserts below would go on against a database that was not prepared.
        if (HasFatalFailure())
            return;
        // Rows the base fixture may already hold are skipped on conflict, but the status names and
        // parameter 3 are overwritten because the tests need these values. The 2027-06-01 limit,
        // for one, is where the "06/2027" in the printing case comes from.
        sql(QString::fromUtf8(R"(
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, idOperacaoCPD) overriding system value
    values (114, 'VENDA NOVA', 1, true, 5) on conflict do nothing;
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL');
update tbgFilial set idRegional = 1 where idFilial = 1;
update tbgFilial set idRegional = 2 where idFilial = 2;
insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 1) on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (9002, 'OUTRA USUARIA', true);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (9002, 'outra', 2);
insert into comPosVendaStatus (idPosVendaStatus, nmStatus) values (1, 'AUDITADO'), (2, 'EM AUDITORIA'), (7, 'AUDITADO FILIAL'), (8, 'DISPENSADO')
    on conflict (idPosVendaStatus) do update set nmStatus = excluded.nmStatus;
insert into cntParametro (idParametro, nmParametro, vlData) overriding system value values (3, 'LIMITE IMPRESSAO', '2027-06-01')
    on conflict (idParametro) do update set vlData = excluded.vlData;
insert into cntTipoHistoricoContrato (idTipoHistoricoContrato, dsTipoHistorico) overriding system value values (8, 'IMPRESSÃO DE CARNÊ')
    on conflict do nothing;
)"));
        // pedido counts its days from this date, so it has to be set before the first request is
        // filed. It is the real current day because the screen opens on today's requests.
        hoje = QDate::currentDate();
        // Today: an attended booklet (08:00), a sale of another user at the visible branch (09:00), an
        // add-on inclusion with its paid invoice (10:00); yesterday at 23:59 an add-on alteration; a request
        // of the other user at branch 2, which this user may not see.
        booklet = pedido(1, "08:00", "insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne) values (%1, '01/2025', '06/2025', true);"
                                     "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;");
        // The sale id 900 is fixed because tests look for it in "pre-contrato 900" and in the
        // after-sales call. The registering user is 9002, not the one running the screen, and that
        // difference decides whether an audit is permitted.
        venda = pedido(5, "09:00", "insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda,"
                                   " dtRegistro, idSolicitacao) overriding system value values (900, 1001, 114, 1, 'MARIA DA SILVA', 9002,"
                                   " '2024-05-02', localtimestamp, %1);");
        // The invoice goes in first because the add-on row picks it up with max(idFatura). Another
        // invoice inserted between the two would be linked instead.
        inclusao = pedido(10, "10:00",
                          "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
                          " values (501, '001', current_date, 25, 14, '2024-06-03', 25);"
                          "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao, idFatura)"
                          " values (501, %1, 801, '2024-06-01', '2024-08-30', true, (select max(idFatura) from cntFatura));");
        // It has the same operation code as the inclusion and differs by flAlteracao and the new
        // service and dates. Filed at the last minute of yesterday, it falls out if the end of a
        // date range is taken as midnight.
        alteracao = pedido(10, "23:59",
                           "insert into cpdAditivo (idContrato, idSolicitacao, idServico, idServicoNovo, dtAdesaoNova, dtCarenciaNova, flAlteracao)"
                           " values (501, %1, 804, 805, '2024-07-01', '2024-09-29', true);", -1);
        // pedido files each request for user 9001 at branch 1, so this update has to move it to
        // the other user and branch. Its id appears in no expected list.
        outra = pedido(12, "11:00", "update cpdSolicitacao set idFilial = 2, idUsuarioSolicita = 9002 where idSolicitacao = %1;");
    }

    // Files one request and runs preparo with the new id in place of %1. dias shifts the day, so
    // -1 means yesterday.
    int pedido(int op, const char *hora, const char *preparo, int dias = 0)
    {
        const QDateTime quando(hoje.addDays(dias), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm")));
        // A request of operation 5 gets no contract id; its contract number comes from the
        // comVenda row its preparation inserts. The generated id comes back through the returning
        // clause.
        const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                                 " dtSolicitacao) values (case when :op = 5 then null else 501 end, 1, 9001, :op, 1, :d)"
                                                 " returning idSolicitacao"),
                                  {{QStringLiteral("op"), op}, {QStringLiteral("d"), quando}})
                           .toInt();
        // arg replaces every %1 in the text, so a preparation may name the id more than once, as
        // the booklet's does. The text is read as Latin-1: accented letters in a UTF-8 source
        // would arrive garbled.
        sql(QString::fromLatin1(preparo).arg(id));
        return id;
    }

    static QList<int> ids(const TfrmSolicitacoesDoUsuario &f)
    {
        // The ids are taken in display order, so comparing with a list checks the sorting as well
        // as the contents.
        QList<int> r;
        for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
            r << f.LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return r;
    }
    static QTreeWidgetItem *linha(const TfrmSolicitacoesDoUsuario &f, int id)
    {
        // Gives nullptr when the request is not listed. The item belongs to the tree, so it must
        // be looked up again after a refresh instead of being kept.
        for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
            if (f.LSV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return f.LSV->topLevelItem(i);
        return nullptr;
    }
    static void filtra(TfrmSolicitacoesDoUsuario &f, int opcao, const QString &de, const QString &ate = QString())
    {
        // Setting the index from code does not emit activated, which Qt reserves for a user's
        // choice, so the signal is sent by hand. The button comes last, once the option and the
        // texts are in place.
        f.cmbFiltrarPor->setCurrentIndex(opcao);
        emit f.cmbFiltrarPor->activated(opcao);
        f.edtFiltro->setText(de);
        // An empty end date leaves the field as it was, so a second call on the same form keeps
        // the earlier end date.
        if (!ate.isEmpty())
            f.edtDtAte->setText(ate);
        f.btnAtualizar->click();
    }
    void duploClique(TfrmSolicitacoesDoUsuario &f, int id)
    {
        // The assertion leaves only this helper, so the calling test goes on and its own
        // expectations then fail too.
        QTreeWidgetItem *it = linha(f, id);
        ASSERT_TRUE(it);
        // A real double-click makes the row current before the signal arrives; emitting the signal
        // alone would not.
        f.LSV->setCurrentItem(it);
        emit f.LSV->itemDoubleClicked(it, 0);
    }
    // The screen, with the forms it opens recorded instead of shown.
    void abre(TfrmSolicitacoesDoUsuario &f)
    {
        // The three hooks replace the real forms with a line of text in abertos, so a test can
        // compare what was opened and with which id.
        f.AbreSolicitacaoCPD = [this](int c) { abertos << QStringLiteral("solicitacoes %1").arg(c); };
        f.AbrePreContrato = [this](int v) { abertos << QStringLiteral("pre-contrato %1").arg(v); };
        // The printing form arrives here already filled in, so its contract, reference label and
        // caller can be read without showing it.
        f.MostraImpressao = [this](TfrmImprimeContratoCarne &p) {
            abertos << QStringLiteral("impressao %1 %2 %3").arg(p.idContrato).arg(p.lblRef->text(), p.dsTelaChamada);
        };
        // The form is shown only after the hooks are in place, so nothing it does on screen can
        // reach a real form.
        f.show();
    }

    QDate hoje;
    int booklet = 0, venda = 0, inclusao = 0, alteracao = 0, outra = 0;
    // This list belongs to the fixture, so it keeps growing across the forms of one test unless
    // the test clears it.
    QStringList abertos;
};

TEST_F(ListaDoUsuario, AbreNasNaoAtendidasDeHojeEFiltra)
{
    MessageRecorder msgs;
    TfrmSolicitacoesDoUsuario f;
    abre(f);
    // Of the five requests, the booklet is attended, the alteration is from yesterday and one
    // belongs to a branch this user does not see. The sale at 09:00 and the inclusion at 10:00
    // remain, in that order.
    EXPECT_EQ(ids(f), (QList<int>{venda, inclusao})) << "today's unattended sale and contract requests, by date";
    EXPECT_EQ(f.lblQuantidade->text(), QStringLiteral("Quantidade: 2"));
    EXPECT_LT(f.CmbRegionais->count(), 3) << "without the all-regionals code only the user's own regional";
    // The add-on inclusion: its adhesion date and the paid invoice.
    QTreeWidgetItem *i = linha(f, inclusao);
    // The leading spaces are part of the cell's text and leave room for the mark drawn at its left
    // edge. The date is the add-on's adhesion, not the request's, and has no time, hence 00:00.
    EXPECT_EQ(i->text(1), QStringLiteral("    01/06/2024 00:00"));
    EXPECT_EQ(i->text(6), QStringLiteral("Aditivo"));
    EXPECT_EQ(i->text(11), QStringLiteral("03/06/2024")) << "Adesão Baixada";
    EXPECT_TRUE(i->icon(1).isNull()) << "the mark is drawn in the cell, not an item icon";
    EXPECT_EQ(linha(f, venda)->text(7), QStringLiteral("TITULAR: MARIA DA SILVA"));
    EXPECT_EQ(linha(f, venda)->text(12), QStringLiteral("Não Atendida"));

    const QString ontem = hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")), dia = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        const char *nome;
        int opcao;
        QString de, ate;
        QList<int> esperado;
    };
    // All cases run on one form, so each starts from the state the previous one left. The expected
    // ids follow the request dates: yesterday's alteration, then 08:00, 09:00 and 10:00 today.
    // Searching for contract 1001 has to find both the requests tied to contract id 501 and the
    // sale, which carries the number only in its own row.
    const std::vector<Caso> casos{
        {"the end date includes 23:59", fuTodas, ontem, ontem, {alteracao}},
        {"every status over two days", fuTodas, ontem, dia, {alteracao, booklet, venda, inclusao}},
        {"attended", fuAtendidas, dia, dia, {booklet}},
        {"attended and not printed", fuAtendidoSemImpressao, dia, dia, {booklet}},
        {"the contract, whatever the date", fuContrato, QStringLiteral("1001"), QString(), {alteracao, booklet, venda, inclusao}},
    };
    for (const Caso &x : casos) {
        filtra(f, x.opcao, x.de, x.ate);
        EXPECT_EQ(ids(f), x.esperado) << x.nome;
    }
    // The last case left the contract's four requests listed, so the alteration and the booklet
    // can both be read without filtering again.
    EXPECT_EQ(linha(f, alteracao)->text(6), QStringLiteral("Alteração de Aditivo"));
    // For an alteration the column shows the new adhesion date, dtAdesaoNova.
    EXPECT_EQ(linha(f, alteracao)->text(1), QStringLiteral("    01/07/2024 00:00"));
    EXPECT_EQ(linha(f, booklet)->text(6), QStringLiteral("Solicitação de Carnê"));
    EXPECT_EQ(linha(f, booklet)->text(7), QStringLiteral("01/2025 a 06/2025"));

    // "CONTRATO" ignores the branch chosen; the kind still applies.
    f.cmbFilial->setCurrentIndex(f.cmbFilial->count() - 1);
    // The button's id is the operation code. Code 10 keeps the inclusion and the alteration and
    // drops the booklet (1) and the sale (5); the click refreshes the list by itself.
    f.grpTipoSolicitacao->button(10)->click();
    EXPECT_EQ(ids(f), (QList<int>{alteracao, inclusao}));
    // The kind goes back to 0, or it would keep the booklet out of the next filter and the empty
    // list would prove nothing about printing.
    f.grpTipoSolicitacao->button(0)->click();

    // Once printed by the branch, the booklet leaves "ATENDIDO S/ IMPRESSÃO".
    sql(QStringLiteral("insert into cntHistoricoContrato (cdContrato, idTipoHistorico, dtHistorico) values (1001, 8, localtimestamp)"));
    filtra(f, fuAtendidoSemImpressao, dia, dia);
    EXPECT_TRUE(ids(f).isEmpty());

    // A wrong date refreshes nothing.
    filtra(f, fuTodas, QStringLiteral("31/02/2024"), dia);
    EXPECT_EQ(msgs.last(), QStringLiteral("A data inicial é inválida!"));
}

// An attended sale that still has a rejection never rectified shows "Atendida", not "Rejeitada".
TEST_F(ListaDoUsuario, VendaAtendidaComRejeicaoAbertaMostraAtendida)
{
    // flRetorno is true and nothing records a correction, so the rejection is still open while
    // dtAtendida is filled: both states apply to the sale at once.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;"
                       "insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno) values (%1, 'FALTA O RG', true)").arg(venda));
    TfrmSolicitacoesDoUsuario f;
    abre(f);
    const QString dia = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    filtra(f, fuAtendidas, dia, dia);
    QTreeWidgetItem *it = linha(f, venda);
    ASSERT_TRUE(it) << "the attended sale is listed";
    // The row keeps its state as a number under UserRole + 1, next to the request id under
    // UserRole. Attended is 1.
    EXPECT_EQ(it->data(0, Qt::UserRole + 1).toInt(), 1);
}

TEST_F(ListaDoUsuario, DuploClique)
{
    sql(QStringLiteral("insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values (1, 'DOCUMENTO');"));
    struct Caso {
        const char *nome;
        QString preparo;            // %1 the inclusion, %2 the sale
        // These are the button results handed to the message recorder for the questions the screen
        // asks. Cases that end in a plain message leave the list empty.
        QList<int> respostas;
        int alvo;                   // 0 the inclusion, 1 the sale
        // When this is empty the messages are not compared at all.
        QString mensagem;           // the last message
        QStringList abertos;
    };
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A rejection without return ends in a message. With return, a yes leads to the request list
    // by contract id (501) or, for a sale, to the pre-contract by sale id (900). An attended sale
    // goes to printing, with references from January of this year up to the month of parameter 3.
    // Contract number 9999 does not exist, which gives the case of a sale whose contract has not
    // been created. In the last case the answer is no, so nothing may open.
    const std::vector<Caso> casos{
        {"rejected without return: the message only",
         "insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno) values (%1, 1, 'sem ficha', false)", {}, 0,
         "Solicitação Rejeitada dia " + dia + " ! \nTipo da Rejeição: DOCUMENTO\nMotivo: \nsem ficha\nSem Permissão de Retorno!", {}},
        {"rejected with return: the branch list",
         "insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno) values (%1, 1, 'sem ficha', true)", {mrYes}, 0,
         "Solicitação Rejeitada dia " + dia + " ! Motivo: \nDOCUMENTO\nsem ficha\nDeseja Revisar a Solicitação?", {"solicitacoes 501"}},
        {"rejected sale with return: the pre-contract",
         "insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, flRetorno) values (%2, 1, 'rg', true)", {mrYes}, 1,
         "Solicitação Rejeitada dia " + dia + " ! \nTipo da Rejeição: DOCUMENTO\nrg\nDeseja Revisar o pré-contrato e fazer uma nova solicitação?",
         {"pre-contrato 900"}},
        {"attended sale in status 1: printing",
         "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %2; update comVenda set idPosVendaStatus = 1;", {}, 1,
         "", {"impressao 501 Ref.: 01/" + QString::number(QDate::currentDate().year()) + " a 06/2027 SOLICITAÇÃO USUÁRIO"}},
        {"attended sale without a contract yet",
         "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %2;"
         " update comVenda set idPosVendaStatus = 8, cdContrato = 9999;", {}, 1,
         "Esse Contrato Encontra-se em Análise na AUDITORIA. Após dispensas autorizadas, será atendido pelo CPD.", {}},
        {"audit by telemarketing: its message before the printing question",
         "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %2;"
         " update comVenda set idPosVendaStatus = 2, flNaoPermiteAuditagemSolicitacaoUsuario = true;", {mrNo}, 1,
         "Deseja Mesmo Ir pra Tela de Impressão do Carnê/Contrato?", {}},
    };
    for (const Caso &x : casos) {
        // The cases share one database, so each starts by undoing the previous one. The booklet,
        // operation 1, keeps its attendance.
        sql(QStringLiteral("delete from cpdRejeicao; update cpdSolicitacao set dtAtendida = null where idOperacao <> 1;"
                           " update comVenda set idPosVendaStatus = null, cdContrato = 1001, flNaoPermiteAuditagemSolicitacaoUsuario = false;"));
        // replace is used because a preparation may mention only %2. arg fills the lowest marker
        // present, so it would put the inclusion's id where the sale's belongs.
        sql(QString(x.preparo).replace(QStringLiteral("%1"), QString::number(inclusao)).replace(QStringLiteral("%2"), QString::number(venda)));
        abertos.clear();
        // The recorder is declared before the form, so it is still in place while the form is
        // being destroyed.
        MessageRecorder msgs;
        msgs.answers = x.respostas;
        TfrmSolicitacoesDoUsuario f;
        abre(f);
        // The screen opens on unattended requests, so the attended sales would not be listed
        // without asking for every status.
        filtra(f, fuTodas, dia, dia);
        duploClique(f, x.alvo == 0 ? inclusao : venda);
        if (!x.mensagem.isEmpty()) {
            EXPECT_EQ(msgs.last(), x.mensagem) << x.nome;
        }
        // The telemarketing notice comes first and the question second, so the last message alone
        // would not show it. The case is recognised by the start of its name: renaming it would
        // silently drop this check.
        if (QString::fromLatin1(x.nome).startsWith(QLatin1String("audit"))) {
            EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Contrato com auditoria em andamento pelo Telemarting. Em caso de dúvidas, contacte o setor."));
        }
        EXPECT_EQ(abertos, x.abertos) << x.nome;
    }
}

TEST_F(ListaDoUsuario, AuditoriaPeloPosVenda)
{
    // The sale registered by this very user; the after-sales area installed with a script for branch 1.
    sql(QStringLiteral("update comVenda set idUsuarioCadastro = 9001;"
                       "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;"
                       "insert into tbgScript (idScript, idTipoScript) overriding system value values (40, 2);"
                       "insert into tbgScriptFilial (idScript, idFilial) values (40, 1);").arg(venda));
    QList<int> chamadas;
    // The hook is static and shared by all forms of this class, and this function refers to a
    // local list. It therefore has to be cleared before the test returns.
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda() = [&](const LinhaSolicitacaoUsuario &l, int script) { chamadas << l.idVenda << script; };
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    {
        MessageRecorder msgs;
        TfrmSolicitacoesDoUsuario f;
        abre(f);
        filtra(f, fuTodas, dia, dia);
        duploClique(f, venda);
        // The user who registered the sale is turned away completely: neither the after-sales area
        // nor the printing form may open.
        EXPECT_EQ(msgs.last(), QStringLiteral("AUDITORIA NÃO PERMITIDA!\nSolicitar que outro funcionário realize."));
        EXPECT_TRUE(chamadas.isEmpty());
        EXPECT_TRUE(abertos.isEmpty());
    }
    // The registering user is the only thing that changes, so the different outcome below comes
    // from that alone.
    sql(QStringLiteral("update comVenda set idUsuarioCadastro = 9002;"));
    {
        MessageRecorder msgs;
        TfrmSolicitacoesDoUsuario f;
        abre(f);
        filtra(f, fuTodas, dia, dia);
        duploClique(f, venda);
        // The call receives the sale id and the script found for the sale's branch, 40 being the
        // one tied to branch 1.
        EXPECT_EQ(chamadas, (QList<int>{900, 40}));
        msgs.answers = {mrNo};   // the client is not at the branch: printing
        duploClique(f, venda);
        // abertos is not cleared between these blocks: one form is counted here and two after the
        // last block.
        EXPECT_EQ(abertos.size(), 1);
    }
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda() = nullptr;
    {
        // Without the after-sales area the question is not asked: straight to printing.
        MessageRecorder msgs;
        TfrmSolicitacoesDoUsuario f;
        abre(f);
        filtra(f, fuTodas, dia, dia);
        duploClique(f, venda);
        EXPECT_EQ(abertos.size(), 2);
        EXPECT_TRUE(msgs.texts().isEmpty());
    }
}

TEST_F(ListaDoUsuario, OrdenaPelasColunas)
{
    MessageRecorder msgs;
    // The sale's adhesion cell comes from dtVenda, so removing the date gives the sort a blank
    // cell to place.
    sql(QStringLiteral("update comVenda set dtVenda = null;"));
    TfrmSolicitacoesDoUsuario f;
    abre(f);
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    filtra(f, fuTodas, dia, dia);
    ASSERT_EQ(ids(f).size(), 3);
    // The header's signal is emitted directly, so the sort is reached without working out mouse
    // positions.
    auto clica = [&](int c) { emit f.LSV->header()->sectionClicked(c); };
    clica(1);   // "Data Adesão": the sale's blank cell first
    EXPECT_EQ(ids(f).first(), venda);
    clica(1);
    EXPECT_EQ(ids(f).last(), venda) << "a second click reverses";
    // A newly chosen column starts in ascending order, even though the previous column was left
    // reversed.
    clica(6);   // "Operação" alphabetically
    QStringList ops;
    for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
        ops << f.LSV->topLevelItem(i)->text(6);
    EXPECT_EQ(ops, (QStringList{QStringLiteral("Aditivo"), QStringLiteral("Pré-Contrato"), QStringLiteral("Solicitação de Carnê")}));
}

// The window's fixed size, the statement offered to the SQL folder, entering the list, and the adhesion
// mark drawn at the left edge of "Data Adesão".
TEST_F(ListaDoUsuario, JanelaTextoSQLEntradaEMarcaDaAdesao)
{
    MessageRecorder msgs;
    QTemporaryDir pasta;
    // The folder must be set before the form is created, since the statement is saved while the
    // screen opens. The key is deleted right after that because the settings outlive this test and
    // the temporary folder does not.
    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), pasta.path());
    // The add-on's invoice unpaid on a second inclusion, so both marks show.
    const int emAberto = pedido(10, "10:30",
                                "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
                                " values (501, '002', current_date, 25, 14);"
                                "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao, idFatura)"
                                " values (501, %1, 803, '2024-06-05', '2024-09-03', true, (select max(idFatura) from cntFatura));");
    TfrmSolicitacoesDoUsuario f;
    abre(f);
    Local->Ini->DeleteKey(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"));

    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the window keeps its size";
    EXPECT_EQ(f.size(), QSize(1100, 580)) << "a size that fits the main window's area on a 1366x768 screen";

    const QStringList salvos = QDir(pasta.path()).entryList(QDir::Files);
    // Opening the screen must run and save the statement exactly once. The assertion also protects
    // the calls to first() below.
    ASSERT_EQ(salvos.size(), 1) << salvos.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(salvos.first().endsWith(QStringLiteral("_Solicitações do Usuário - MontaQry.sql"))) << salvos.first().toStdString();
    QFile texto(pasta.filePath(salvos.first()));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(texto.readAll()).contains(QStringLiteral("vwcpdSolicitacaoUsuario")));

    // Entering the list with no row chosen makes the first row the current, selected one; a chosen row stays.
    ASSERT_EQ(ids(f).size(), 3);
    // In Qt the current item and the selection are separate, so both are cleared to get a list
    // with no row chosen.
    f.LSV->setCurrentItem(nullptr);
    f.LSV->clearSelection();
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent straight to the list because real focus depends on the window being
    // active, which a test run cannot count on. sendEvent returns after it is handled, so the
    // result can be checked at once.
    QApplication::sendEvent(f.LSV, &entra);
    ASSERT_TRUE(f.LSV->currentItem());
    EXPECT_EQ(f.LSV->currentItem(), f.LSV->topLevelItem(0));
    EXPECT_TRUE(f.LSV->topLevelItem(0)->isSelected());
    f.LSV->setCurrentItem(f.LSV->topLevelItem(2));
    QApplication::sendEvent(f.LSV, &entra);
    EXPECT_EQ(f.LSV->currentItem(), f.LSV->topLevelItem(2));

    // The marks: green on the paid add-on, red on the unpaid one.
    f.LSV->clearSelection();
    // A selected or current row is painted with a highlight, which could change the colours read
    // below.
    f.LSV->setCurrentItem(nullptr);
    const QImage tela = f.LSV->viewport()->grab().toImage();
    auto corDaMarca = [&](int id) {
        QTreeWidgetItem *it = linha(f, id);
        const QRect r = f.LSV->visualItemRect(it);
        // The point lies eight pixels to the right of the column's left edge: with the column
        // starting at 100, x is 108. Both this and the row's rectangle are in viewport
        // coordinates, which match the grabbed image.
        const int x = f.LSV->header()->sectionViewportPosition(1) + 2 + 6;
        // The image is in device pixels while the coordinates are logical, so on a screen with
        // ratio 2 the point 108 becomes 216.
        return tela.pixelColor(x * tela.devicePixelRatio(), r.center().y() * tela.devicePixelRatio());
    };
    EXPECT_EQ(linha(f, emAberto)->text(11), QStringLiteral("N"));
    EXPECT_EQ(corDaMarca(emAberto), QColor(Qt::red));
    EXPECT_EQ(corDaMarca(inclusao), QColor(0, 160, 0));
    // The whole test must run without a single message. last() is read only when this fails, and
    // then there is a message to show.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}
