/*
 * Refreshes the stored product catalogue from the provider at the press of a button. Showing the
 * window loads the credentials through the base class, and the button appears only if a login came
 * with them. The click fetches the portfolio with those credentials and hands it to GravaCatalogo,
 * all inside the base window's ExecutaAcao.
 */
#include "counterline/telas/frmAtualizaValoresRVHub.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/CatalogoRV.h"
#include "counterline/recargas/LancamentosRV.h"
#include "counterline/telas/frmDialogosRecarga.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace recargas;

TfrmAtualizaValoresRVHub::TfrmAtualizaValoresRVHub(QWidget *parent)
    : TJanelaDoProvedorRV(parent, QStringLiteral("frmAtualizaValoresRVHub"), QStringLiteral("Atualização de Valores das Recargas"),
                          109000005, QStringLiteral("Atualiza a lista de operadoras e valores das recargas a partir do provedor."),
                          {QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), 0, nullptr, [this] { btnAtualizarClick(); }})
{
    // The base constructor has already filled btnAcao, so both names refer to the same button.
    btnAtualizar = btnAcao;
    btnAtualizar->hide();
}

void TfrmAtualizaValoresRVHub::FormShow()
{
    // Must run first, as it fills LoginR, which decides whether the button is shown.
    TJanelaDoProvedorRV::FormShow();
    btnAtualizar->setVisible(!LoginR.isEmpty());
}

void TfrmAtualizaValoresRVHub::btnAtualizarClick()
{
    // The question is asked only when a refresh was already made today; any answer but yes leaves
    // before the cursor changes.
    if (AtualizadoHoje() &&
        Local->MSG_SIM_NAO(QStringLiteral("Já foi atualizado hoje a lista de Produtos. Deseja Atualizar novamente?")) != mrYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, including an exception from the fetch
    // or the write. Qt stacks override cursors, so the one set above needs exactly one restore.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    TClienteRV cliente(ConfigRecargasDoPrograma());
    // Every GET first: a failure leaves the catalogue as it was.
    const QList<ProvedorPortfolio> portfolio = BuscaPortfolio(cliente, LoginR, SenhaR);
    GravaCatalogo(portfolio);
    Local->MSG_OK(QStringLiteral("Lista de Produtos RVHub Atualizados!"));
}

QV_REGISTRA_TELA(TfrmAtualizaValoresRVHub);
