/*
 * Lets the user pick a new status for one after-sales record and writes it through
 * AlteraStatusPosVenda. The caller fills idVenda, idPosVenda and idStatusAnterior before the
 * dialog is shown, since nothing here looks them up. FormShow loads the combo from
 * comPosVendaStatus, and Confirma checks the choice, writes it and closes with mrOk.
 */
#include "aftersales/telas/frmAlteraStatusPosVenda.h"

#include "aftersales/posvenda/ListaPosVenda.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAlteraStatusPosVenda::TfrmAlteraStatusPosVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAlteraStatusPosVenda"), QStringLiteral("Alterar Status Pós-Venda"), QSize(380, 130));
    // The dialog deletes itself when it closes, so it must be created with new, and its pointer is
    // dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    v->addWidget(new QLabel(QStringLiteral("Status"), this));
    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    v->addWidget(cbbStatus);
    v->addLayout(LinhaDeFecho(this,
                              {
                                  {QStringLiteral("btnConfirma"), QStringLiteral("Confirma"), 0, &btnConfirma, [this] { btnConfirmaClick(); }},
                                  {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(mrCancel); }}},
                              true));
}

TfrmAlteraStatusPosVenda::~TfrmAlteraStatusPosVenda() = default;

void TfrmAlteraStatusPosVenda::FormShow()
{
    TfrmSimples::FormShow();
    auto q = db::NovaQuery(QStringLiteral("select idPosVendaStatus, nmStatus from comPosVendaStatus order by idPosVendaStatus"),
                           &DM->ADOConnection1);
    ui::MontaCbb(QStringLiteral("-- SELECIONE UM STATUS --"), QStringLiteral("idPosVendaStatus"), QStringLiteral("nmStatus"), cbbStatus,
                 q.get(), true);
}

void TfrmAlteraStatusPosVenda::btnConfirmaClick()
{
    // Index 0 is taken as the prompt row and -1 means an empty combo, so neither counts as a
    // choice.
    if (cbbStatus->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o Status!"));
        return;
    }
    try {
        // The status and its history row are one write: a failed history leaves the status as it was.
        aftersales::AlteraStatusPosVenda(&DM->ADOConnection1, idVenda, idPosVenda, idStatusAnterior, ui::CbbChave(cbbStatus));
    } catch (const std::exception &e) {
        // A failed write leaves the dialog open with the choice intact, so the user can try again
        // or cancel.
        Local->MSG_OK(QStringLiteral("Erro Ao Alterar Status") + QLatin1Char('\n') + QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Status Alterado Com Sucesso!"));
    Fecha(mrOk);
}
