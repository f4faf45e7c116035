/*
 * Prepares an operator with limited branch visibility, builds sales on demand and records which
 * calls the list asks to open. SetUp seeds and logs in, then swaps the global call-opening handler
 * for one that appends to ChamadasAbertas; TearDown puts the former handler back. A test usually
 * inserts its sales with venda first, opens the list with abreLista, and then finds rows by sale
 * key with ids or linha. The remaining helpers imitate what a user does with a combo box or a
 * memo.
 */
#pragma once
// The after-sales work list: branches 1 (regional 1, visible to the operator) and 2 (not visible),
// operator 9001 with the list's, status and notification codes, seller 9002 who registers the sales,
// and a sale builder: a contract, its sale and the sale's after-sales record.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "aftersales/telas/AbreChamadaPosVenda.h"
#include "aftersales/telas/frmSolicitacaoPosVenda.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace testsupport {

class FixtureLista : public DbTest {
protected:
    static constexpr int kOperador = 9001, kVendedor = 9002;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE');
insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value values (1, 'MATRIZ', 1), (2, 'FILIAL DOIS', 1)
    on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (2, 'CANCELADO'), (4, 'SUSPENSO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
)"));
        // The operator is entered last so that the session is his. His codes come from the virtual
        // codigos, so a derived fixture can run the same setup with other rights.
        entraComo(kVendedor, QStringLiteral("vendedor"), {});
        entraComo(kOperador, QStringLiteral("operador"), codigos());
        // Only branch 1 is granted, so a sale built with filial = 2 is outside the operator's
        // visibility.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1)").arg(kOperador));
        ChamadasAbertas.clear();
        // The handler is global and captures this fixture, so it must be replaced again before the
        // fixture is destroyed.
        AbreChamadaPosVenda() = [this](const aftersales::ChamadaPosVenda &c) { ChamadasAbertas << c; };
    }
    void TearDown() override
    {
        // After an early return from SetUp this merely assigns the same handler again.
        AbreChamadaPosVenda() = m_abreOriginal;
        // Widgets waiting on deleteLater are destroyed here, while the database session of the
        // base class is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DbTest::TearDown();
    }
    virtual QList<int> codigos() const { return {104240010, 109000035, 109000157}; }

    // Returns a reference, so assigning to the call result replaces the handler itself.
    static std::function<void(const aftersales::ChamadaPosVenda &)> &AbreChamadaPosVenda() { return aftersales::AbreChamadaPosVenda(); }

    // Only idVenda lacks a default. With the rest untouched it describes a sale made today, on
    // contract status 1, in branch 1, registered by the seller and with its after-sales record in
    // status 9.
    struct Venda {
        int idVenda;
        int dias = 0;                  // age of the sale in days
        int status = 9;                // after-sales status
        // Stored as given and not worked out from dias, so a test that needs an old sale in a
        // later bucket must set both.
        int tempo = 1;                 // bucket
        int statusContrato = 1;
        int registradaPor = kVendedor;
        bool kinbox = false;
        const char *telefones = "(85) 3333-1111";
        const char *foneSms = "85988887777";
        int assinatura = 0;            // contract's signature number
        int filial = 1;
    };
    // Contract 10000 + idVenda (key the same), its sale and its record; returns the record's key.
    int venda(const Venda &v)
    {
        // One number is the key of the person, the contract and the sale: idVenda 5 gives customer
        // "CLIENTE 5" and contract code 10005. An idVenda can therefore be used once per test. The
        // phones go in between quotes as they stand, and the two are filled by a single arg call,
        // so a percent mark in the first is not taken for a place marker.
        sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (%1, 'CLIENTE %1', true);"
                           "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao,"
                           " idStatusAdimplenciaComercial, nnAssinaturaEletronica)"
                           " overriding system value values (%1, %2, %1, %3, %4, 1, current_date - %5, 1, %6);"
                           "insert into comVenda (idVenda, cdContrato, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, flExcluida,"
                           " cdTelefones, dsFoneSMS, dsEmail) overriding system value values (%1, %2, %3, 'CLIENTE %1', %7,"
                           " current_date - %5, localtimestamp, false, '%8', '%9', 'cliente%1@exemplo.com')")
                .arg(v.idVenda)
                .arg(10000 + v.idVenda)
                .arg(v.filial)
                .arg(v.statusContrato)
                .arg(v.dias)
                .arg(v.assinatura)
                .arg(v.registradaPor)
                .arg(QString::fromUtf8(v.telefones), QString::fromUtf8(v.foneSms)));
        // The record's user is kVendedor whatever registradaPor says; that field affects only the
        // sale.
        return ownerValue(QStringLiteral("insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, idStatusTempoContrato,"
                                         " flAtendimentoKinbox) values (:v, :u, :s, localtimestamp, :t, :k) returning idPosVenda"),
                          {{QStringLiteral("v"), v.idVenda}, {QStringLiteral("u"), kVendedor}, {QStringLiteral("s"), v.status},
                           {QStringLiteral("t"), v.tempo}, {QStringLiteral("k"), v.kinbox}})
            .toInt();
    }

    // The list as the menu opens it (greeting left out), inside a running event loop.
    std::unique_ptr<TfrmSolicitacaoPosVenda> abreLista()
    {
        auto f = std::make_unique<TfrmSolicitacaoPosVenda>();
        // The unique_ptr owns the form, so closing it must not delete it as well. The greeting
        // hook is set before show for the same reason of order: it has to be in place when the
        // form appears.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->MostraSaudacao = [] {};
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    static QList<int> ids(const QTreeWidget *l)
    {
        // The sale key is kept in the user role of column 0, which makes the result independent of
        // the texts shown. The order is that of the display.
        QList<int> r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return r;
    }
    // Gives null when the sale is not listed, so a test can also use it to check absence.
    static QTreeWidgetItem *linha(const QTreeWidget *l, int idVenda)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->data(0, Qt::UserRole).toInt() == idVenda)
                return l->topLevelItem(i);
        return nullptr;
    }
    static void escolhe(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        // A missing text fails the test but returns only from this helper, with the combo
        // unchanged, so the calling test goes on. The search is exact and case-sensitive,
        // findText's default.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a user's choice and not for setCurrentIndex, so it is
        // emitted by hand to run the slots tied to it.
        emit c->activated(i);
    }
    // Types the text at the memo's cursor, as the keyboard would.
    static void digita(QPlainTextEdit *w, const QString &texto) { w->insertPlainText(texto); }
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }

    QList<aftersales::ChamadaPosVenda> ChamadasAbertas;

private:
    // Taken when the fixture is constructed, which is before SetUp installs the recorder.
    std::function<void(const aftersales::ChamadaPosVenda &)> m_abreOriginal = aftersales::AbreChamadaPosVenda();
};

} // namespace testsupport
