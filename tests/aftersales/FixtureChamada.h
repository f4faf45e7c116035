/*
 * Builds the data and the main window that a call form needs, then opens the form on a chosen
 * sale. SetUp seeds the tables, logs the operator in and registers an MDI area with Telas; after
 * that a test creates a sale with venda and passes its key to abre, which finds the after-sales
 * record through posVenda. The form's notification and boleto-link hooks are replaced, so a test
 * reads linksBoletos instead of meeting a dialog or an e-mail. TearDown undoes the window part in
 * reverse, closing the forms before the area and the database go.
 */
#pragma once
// The scripted after-sales call: branch 1, contract 501 (number 1001) with plans 809 (three dependants) and
// fee 801, seller 60 with a career, sale types 114 and 120, script 1 of branch 1 with its fifteen topics and
// the message texts of topics 8 to 13, and operator 9001 with the work list's code. Sales are made by
// `venda()`; the call opens as the work list opens it.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace testsupport {

class FixtureChamada : public DbTest {
protected:
    static constexpr int kPosVenda = 104240010;
    static constexpr int kPresencial = 106060018;

    void SetUp() override
    {
        DbTest::SetUp();
        // Stopping here leaves area null and principal empty, which TearDown has to cope with.
        if (HasFatalFailure())
            return;
        // Parents are inserted before the rows that refer to them. Topic g of script 1 gets the
        // link key 100 + g, so topic 8 is link 108, and the message with key 8 hangs on that same
        // link; the last two inserts of the topic chain depend on this arithmetic. The
        // placeholders in the messages differ in letter case on purpose of the data, as in
        // $CLIENTE$ and $cliente$ of message 8, so edits should keep their spelling. Several
        // inserts have no conflict clause and fail if their keys already exist.
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (14, 'ADESÃO')
    on conflict do nothing;
insert into tbgFormaPagamento (idFormaPagamento, nmFormaPagamento) overriding system value values (1, 'DINHEIRO'), (2, 'CORTESIA')
    on conflict do nothing;
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato) overriding system value
    values (114, 'VENDA NOVA', 1), (120, 'TRANSFERÊNCIA', 1);
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (7, 'VENDEDOR', 1);
insert into dbFolha.folCargoNivel (idCargoNivel, idCargo, nmCargoNivel) overriding system value values (71, 7, 'VENDEDOR I');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (60, 'VENDEDOR UM');
insert into dbFolha.folCarreira (idCarreira, idFuncionario, idCargo, idCargoNivel, dtInicio)
    overriding system value values (602, 60, 7, 71, '2020-01-01');
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, flUnico, qtDependentes)
    overriding system value values (809, 'PLANO BRONZE', 59.90, 30, 55, 25, true, 3), (801, 'TAXA FUNERAL', 10, 25, 8, 20, false, 0);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (701, 'MARIA DA SILVA', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial,
                         dtCarencia)
    overriding system value values (501, 1001, 701, 1, 1, 1, current_date - 1, 1, '2027-03-10');
insert into cntServicoContrato (idContrato, idServico, dtAdesao, idFuncionario) values (501, 809, current_date - 1, 60),
    (501, 801, current_date - 1, 60);
insert into tbgScript (idScript, nmScript, idTipoScript, flDesativado) overriding system value values (1, 'SCRIPT TESTE', 2, false);
insert into tbgScriptFilial (idScript, idFilial) values (1, 1);
insert into tbgTopico (idTopico, nmTopico) overriding system value
    select g, 'TÓPICO ' || g from generate_series(1, 15) g on conflict do nothing;
insert into tbgTopicoScript (idTopicoScript, idScript, idTopico) overriding system value
    select 100 + g, 1, g from generate_series(1, 15) g;
insert into tbgPerguntas (idPergunta, nmPergunta) overriding system value values
    (8, 'Bom dia $CLIENTE$! Falo com $cliente$?'),
    (9, 'Carência de $ddCarencia$ dias, até $dtCarencia$.'),
    (10, 'Pagamento: $Pag$ todo dia $DiaPgto$.'),
    (11, 'Adesão paga em $Venda$, $Cliente$.'),
    (12, 'Agência: $EnderecoAgencia$.'),
    (13, 'Avalie $Funcionario$.');
insert into tbgQuestionario (idTopicoScript, idPergunta, nnSequencia) select 100 + g, g, 1 from generate_series(8, 13) g;
insert into comPosVendaTopicoScript (idScript, nmTopico, idPerguntaPosVenda, nnOrdem) values
    (1, 'Boas-vindas', null, 1), (1, 'Nome', 1, 2), (1, 'Endereço', 2, 3), (1, 'Serviços', 6, 4), (1, 'Valores', 4, 5),
    (1, 'Dependentes', 3, 6), (1, 'Beneficiários', 5, 7), (1, 'Carência', null, 8), (1, 'Pagamento', null, 9),
    (1, 'Kit', null, 10), (1, 'Vendedor', 7, 11), (1, 'Motivo', 8, 12), (1, 'Indicações', null, 13),
    (1, 'Encerramento', null, 14), (1, 'Status', null, 15);
)"));
        // The seller is entered first because venda names 9002 as registrant; the operator comes
        // second so that 9001 is the user logged in when the test starts.
        entraComo(9002, QStringLiteral("vendedora"));
        entraComo(9001, QStringLiteral("operador"), {kPosVenda});
        // The area must be registered before abre is called, since the forms are shown inside it
        // and janelasAbertas counts its subwindows. The window owns the area as its child and
        // central widget.
        principal = std::make_unique<QMainWindow>();
        area = new QMdiArea(principal.get());
        principal->setCentralWidget(area);
        principal->resize(1300, 900);
        principal->show();
        Telas::setAreaMdi(area);
    }
    void TearDown() override
    {
        // The area is null when SetUp stopped early. Otherwise the forms are closed and their
        // pending deletions carried out while the fixture, the area and the database session still
        // exist, because the forms hold a lambda that captures this fixture.
        if (area) {
            area->closeAllSubWindows();
            processa();
        }
        // Telas must let go of the area before principal is reset, since destroying the window
        // also destroys the area and would leave Telas with a dangling pointer.
        Telas::setAreaMdi(nullptr);
        principal.reset();
        DbTest::TearDown();
    }

    // A sale of contract 1001 registered yesterday by 9002 and sold by 60 with plan 809, its paid adhesion
    // invoice and its after-sales record in status 9. `colunas`/`valores` fill more of the sale.
    int venda(const QString &colunas = QString(), const QString &valores = QString(), bool adesaoPaga = true)
    {
        // The extra columns are appended to both lists, so colunas and valores must have the same
        // number of entries in the same order, with the values written as SQL literals. A column
        // already listed here cannot be passed again, because PostgreSQL rejects an insert that
        // names a column twice.
        QString c = QStringLiteral("cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, flExcluida,"
                                   " idFuncionario, nnDiaPgto, dtNascimento");
        QString v = QStringLiteral("1001, 114, 1, 'MARIA DA SILVA', 9002, current_date - 1, localtimestamp, false, 60, 10, '1970-01-01'");
        if (!colunas.isEmpty()) {
            c += QStringLiteral(", ") + colunas;
            v += QStringLiteral(", ") + valores;
        }
        const int id = ownerValue(QStringLiteral("insert into comVenda (%1) values (%2) returning idVenda").arg(c, v)).toInt();
        // Mark %1 is the new sale's key throughout, while %2 and %3 are the payment date and
        // amount of the invoice. A paid adhesion gives current_date and 30; an unpaid one gives
        // null and 0, with the invoice still created and linked. The "with f" part hands the
        // generated invoice key straight to comFaturaVenda, so it need not be read back.
        sql(QStringLiteral("insert into comServicoVenda (idVenda, idServico, idFuncionario, dtAdesao) values (%1, 809, 60, current_date - 1);"
                           "with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago,"
                           " vlPago, flExcluida) values (501, 'ADESAO', current_date, 30, 14, %2, %3, false) returning idFatura)"
                           " insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) select idFatura, %1, 1 from f;"
                           "insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, idStatusTempoContrato)"
                           " values (%1, 9002, 9, localtimestamp, 1)")
                .arg(id)
                .arg(adesaoPaga ? QStringLiteral("current_date") : QStringLiteral("null"))
                .arg(adesaoPaga ? QStringLiteral("30") : QStringLiteral("0")));
        return id;
    }
    // Expects one after-sales record per sale, which is what venda creates.
    int posVenda(int idVenda)
    {
        return ownerValue(QStringLiteral("select idPosVenda from comPosVenda where idVenda = :v"), {{QStringLiteral("v"), idVenda}}).toInt();
    }
    int conta(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }

    // The call as the work list opens it (telephone audit unless told otherwise).
    TfrmAtendimentoPosVendaNovo *abre(int idVenda, bool presencial = false, const QString &assinatura = QStringLiteral("0"))
    {
        // The keys and options are filled in before the form is shown and initialised, so that
        // both steps find them. The topic titles are then built before InicializaPosVenda starts
        // the call; keep this order, as it stands for what the work list does.
        auto *f = new TfrmAtendimentoPosVendaNovo();
        f->idVenda = idVenda;
        f->cdContrato = QStringLiteral("1001");
        f->nnAssinatura = assinatura;
        f->idPosVenda = posVenda(idVenda);
        f->idScript = 1;
        f->flSolicitacaoDoUsuario = presencial;
        // Answers false without showing the message form, so no test waits on a modal window.
        f->MostraNotificacao = [](TfrmExibirMensagem &) { return false; };
        // Each request is stored as contract and customer joined by a bar, for example "1001|MARIA
        // DA SILVA".
        f->AbreLinkBoletos = [this](const QString &contrato, const QString &cliente) { linksBoletos << contrato + QLatin1Char('|') + cliente; };
        Local->MostraForm(f, false);
        f->MontaTituloTopicos();
        f->InicializaPosVenda();
        return f;
    }
    static void processa()
    {
        QCoreApplication::processEvents();
        // In Qt, processEvents does not carry out deleteLater calls made outside a running event
        // loop, so the deferred deletions are sent explicitly; the null receiver means the posted
        // deletions of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int janelasAbertas() const
    {
        // Counts only subwindows that hold a call form, as qobject_cast gives null for other
        // widgets. A closed form may still be listed until its deletion is processed, so run
        // processa before counting.
        int n = 0;
        for (QMdiSubWindow *s : area->subWindowList())
            if (qobject_cast<TfrmAtendimentoPosVendaNovo *>(s->widget()))
                ++n;
        return n;
    }

    QStringList linksBoletos;   // boleto-link e-mails the calls opened
    std::unique_ptr<QMainWindow> principal;
    // Not owned here: principal deletes it. The null default tells TearDown that no window was
    // built.
    QMdiArea *area = nullptr;
};

} // namespace testsupport
