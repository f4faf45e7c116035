/*
 * Collects a day range and a service-order type in a fixed-size dialog that closes with mrOk only
 * after promocoes::ValidaPercentualCarencia raises no objection. The constructor builds the
 * widgets, and the combo gets its rows from the database when the form is shown. The same getters
 * feed the validation and give the result to whoever opened the dialog, so they must be read while
 * the dialog still exists.
 */
#include "salesforce/telas/frmEditaPercentuaisDaCarencia.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "salesforce/promocoes/RegrasPromocao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditaPercentuaisDaCarencia::TfrmEditaPercentuaisDaCarencia(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEditaPercentuaisDaCarencia"), QStringLiteral("Percentuais da Carência"),
                                   QSize(420, 170));
    auto *form = new QFormLayout;
    edtDiasDe = new TIntegerEdt(this);
    edtDiasDe->setObjectName(QStringLiteral("edtDiasDe"));
    edtDiasAte = new TIntegerEdt(this);
    edtDiasAte->setObjectName(QStringLiteral("edtDiasAte"));
    cbbTipoOS = new QComboBox(this);
    cbbTipoOS->setObjectName(QStringLiteral("cbbTipoOS"));
    form->addRow(QStringLiteral("Qt. dias carência de"), edtDiasDe);
    form->addRow(QStringLiteral("Qt. dias carência Ate"), edtDiasAte);
    form->addRow(QStringLiteral("Tipo de OS"), cbbTipoOS);
    v->addLayout(form);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    setFixedSize(size());
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaPercentuaisDaCarencia::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(mrCancel); });
}

void TfrmEditaPercentuaisDaCarencia::FormShow()
{
    TfrmSimples::FormShow();
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoOS, trim(nmTipoOS) as nmTipoOS from funTipoOS order by nmTipoOS"));
    ui::MontaCbb(QStringLiteral("-- Selecione um Tipo de OS --"), QStringLiteral("idTipoOS"), QStringLiteral("nmTipoOS"),
                 cbbTipoOS, &q, true);
}

int TfrmEditaPercentuaisDaCarencia::QtDiasDe() const { return edtDiasDe->Valor(); }
int TfrmEditaPercentuaisDaCarencia::QtDiasAte() const { return edtDiasAte->Valor(); }
int TfrmEditaPercentuaisDaCarencia::IdTipoOS() const { return ui::CbbChaveEscolhida(cbbTipoOS); }

void TfrmEditaPercentuaisDaCarencia::btnOKClick()
{
    // A filled result means refusal and carries both the text to show and the object name of the
    // field to correct. That name is looked up among the children, so the names set in the
    // constructor must stay equal to those the rule returns.
    if (const auto r = promocoes::ValidaPercentualCarencia(QtDiasDe(), QtDiasAte(), IdTipoOS())) {
        Local->MSG_OK(r->mensagem, true);
        if (auto *w = findChild<QWidget *>(r->campo))
            w->setFocus();
        // Leaving here skips Fecha, so the dialog stays open with the typed values for another
        // try.
        return;
    }
    Fecha(mrOk);
}
