/*
 * Seeds a database and raises a real main window so that tests can drive the request queue form as
 * a user would. SetUp adds its rows to those of FixtureSolicitacao, then builds the window and
 * registers its MDI area. A test usually inserts requests with pedido or venda, opens the form
 * with abreFila, narrows it with filtra and reads the result through the view or through the
 * form's own rows. TearDown goes the other way: forms first, then the area's registration, the
 * window and the base.
 */
#pragma once
// The back office's queue: contract 501 (number 1001) and 502 (number 999), regional 1 with the
// administrative branch "ADM NORTE", a sale type that asks for two catch-up fees, a user with the queue's
// codes, and the main window's MDI area the queue and its viewers live in.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "tests/support/ListaDaFila.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/Telas.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>

namespace testsupport {

class FixtureFila : public FixtureSolicitacao {
protected:
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seed would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // The regional and branch links are updates, so branches 1 and 2 must already exist; on a
        // missing row they would change nothing and raise no error.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (1, 'ADM NORTE');
update tbgFilial set idRegional = 1, idFilialAdministrativa = 1 where idFilial = 1;
update tbgFilial set idRegional = 2, idFilialAdministrativa = 1 where idFilial = 2;
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar) overriding system value
    values (114, 'VENDA NOVA', 1, false, 0), (115, 'ATUALIZAÇÃO', 1, true, 2);
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (704, 'PEDRO SOUZA', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (502, 999, 704, 1, 1, 1, '2021-04-01', 1);
insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values (1, 'DOCUMENTO') on conflict do nothing;
)"));
        requerenteDaFilial();
        principal = std::make_unique<QMainWindow>();
        // The main window owns the area as its Qt parent, so this raw pointer is valid only while
        // principal lives.
        area = new QMdiArea(principal.get());
        principal->setCentralWidget(area);
        principal->resize(1400, 1000);
        principal->show();
        Telas::setAreaMdi(area);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then area is still null.
        if (area) {
            MessageRecorder fecha;   // a contract window being typed asks before it closes: yes
            area->closeAllSubWindows();
            // Forms closed with deleteLater are destroyed here, while the window and the database
            // still exist, instead of at some later event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Cleared before the window goes, so the global registration does not outlive the area it
        // points to.
        Telas::setAreaMdi(nullptr);
        principal.reset();
        FixtureSolicitacao::TearDown();
    }

    QList<int> codigos() const override { return {104240000, 103071000}; }

    // A request made today at the given time; `preparo` runs after it with %1 = its key.
    int pedido(int op, int idContrato, const char *hora, const QString &preparo = QString())
    {
        // An hour that does not parse raises no error: the invalid time becomes midnight of today.
        const QDateTime quando(QDate::currentDate(), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm")));
        // A contract of 0 or less is bound as null, which is how a request without a contract is
        // stored.
        const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                                  " dtSolicitacao) values (:c, 1, :u, :op, 1, :d) returning idSolicitacao"),
                                  {{QStringLiteral("op"), op}, {QStringLiteral("u"), idRequerente},
                                   {QStringLiteral("c"), idContrato > 0 ? QVariant(idContrato) : QVariant()},
                                   {QStringLiteral("d"), quando}})
                           .toInt();
        // Each %1 in the text gets the key, so one preparo may hold several statements on the same
        // request.
        if (!preparo.isEmpty())
            sql(preparo.arg(id));
        return id;
    }
    // A sale request of the given type (sale made yesterday), for contract number cdContrato (0: none yet).
    int venda(int op, int tipo, int cdContrato, const char *hora, const char *cliente)
    {
        // The request itself carries no contract; the number goes only into the sale row, where
        // 1001 is written as 1001 and 0 as null.
        const int id = pedido(op, 0, hora);
        // Values are pasted into the SQL text rather than bound, so cliente must be plain ASCII
        // without apostrophes.
        sql(QStringLiteral("insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro,"
                           " idSolicitacao, flExcluida) values (%1, %2, 1, '%3', 9001, current_date - 1, localtimestamp, %4, false)")
                .arg(cdContrato > 0 ? QString::number(cdContrato) : QStringLiteral("null"))
                .arg(tipo)
                .arg(QString::fromLatin1(cliente))
                .arg(id));
        return id;
    }
    // The sale's adhesion invoice, paid or not.
    void adesao(int idSolicitacao, bool paga)
    {
        // Call it after venda: the link row comes from a select on the request's sale, and with no
        // sale the invoice is still inserted but linked to nothing. The invoice belongs to
        // contract 501 whatever the sale's contract, and paga changes only dtPago; vlPago is 30
        // either way.
        sql(QStringLiteral("with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago,"
                           " flExcluida) values (501, 'ADESAO', current_date, 30, 14, %1, 30, false) returning idFatura)"
                           " insert into comFaturaVenda (idFatura, idVenda) select f.idFatura, V.idVenda from f, comVenda V"
                           " where V.idSolicitacao = %2")
                .arg(paga ? QStringLiteral("current_date") : QStringLiteral("null"))
                .arg(idSolicitacao));
    }

    TfrmSolicitacoesDasFiliais *abreFila()
    {
        auto *f = new TfrmSolicitacoesDasFiliais();
        Local->MostraForm(f, false);
        return f;
    }
    // Request `id`'s row in the list (its first column); invalid when not listed.
    static QModelIndex linha(const TfrmSolicitacoesDasFiliais &f, int id) { return testsupport::linhaDaFila(f.LSV, id); }
    // The text the list shows in a column of request `id`'s row.
    static QString texto(const TfrmSolicitacoesDasFiliais &f, int id, int coluna)
    {
        // A request that is not listed gives an empty string, the same as an empty cell; check
        // linha when the difference matters.
        return linha(f, id).siblingAtColumn(coluna).data().toString();
    }
    static QList<int> ids(const TfrmSolicitacoesDasFiliais &f) { return testsupport::idsDaFila(f.LSV); }
    static cpd::TLinhaFila valores(const TfrmSolicitacoesDasFiliais &f, int id)
    {
        // Reads the form's data rather than the view. An unknown id gives a default row, so
        // compare idSolicitacao before relying on the other fields.
        for (const cpd::TLinhaFila &l : f.Linhas)
            if (l.idSolicitacao == id)
                return l;
        return {};
    }
    static void filtra(TfrmSolicitacoesDasFiliais &f, int opcao, const QString &de = QString(), const QString &ate = QString())
    {
        f.cmbFiltrarPor->setCurrentIndex(opcao);
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it
        // is emitted by hand. The texts follow the option and the click comes last, so the refresh
        // sees them all.
        emit f.cmbFiltrarPor->activated(opcao);
        // An empty argument leaves the field as it is; it does not clear it.
        if (!de.isEmpty())
            f.edtFiltro->setText(de);
        if (!ate.isEmpty())
            f.edtDtAte->setText(ate);
        f.btnAtualizar->click();
    }
    static void seleciona(TfrmSolicitacoesDasFiliais &f, int id)
    {
        // A failed assertion leaves only this helper, and the test goes on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(testsupport::selecionaNaFila(f.LSV, id)) << id;
    }
    static QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
    static void processa()
    {
        QCoreApplication::processEvents();
        // processEvents alone does not run deferred deletions outside an event loop, so they are
        // sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T> QList<T *> janelas() const
    {
        QList<T *> r;
        // Creation order puts the newest window last. Subwindows with no widget or one of another
        // type fail the cast and are skipped.
        for (QMdiSubWindow *s : area->subWindowList(QMdiArea::CreationOrder))
            if (auto *t = qobject_cast<T *>(s->widget()))
                r << t;
        return r;
    }

    std::unique_ptr<QMainWindow> principal;
    QMdiArea *area = nullptr;
};

} // namespace testsupport
