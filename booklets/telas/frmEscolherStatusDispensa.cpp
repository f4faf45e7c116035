/*
 * Lets the user pick one status from audStatusDispensa in a small dialog; the caller runs it,
 * checks the closing code and then reads the chosen key through StatusEscolhido.
 */
#include "booklets/telas/frmEscolherStatusDispensa.h"

#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEscolherStatusDispensa::TfrmEscolherStatusDispensa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEscolherStatusDispensa"), QStringLiteral("Status da Dispensa"));
    v->addWidget(new QLabel(QStringLiteral("Escolha um status:"), this));
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    v->addWidget(cmbStatus);
    auto *b = LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")}, {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    btnOK = (*b)[0];
    btnCancelar = (*b)[1];
    v->addLayout(b);
    // A status with no name is listed by its description, and the order by 2 sorts by that final
    // caption.
    ui::MontaCbbNaChave(cmbStatus,
                        QStringLiteral("select idStatusDispensa, coalesce(nmStatusDispensa, dsStatusDispensa) as nmStatusDispensa"
                                       "  from audStatusDispensa order by 2"),
                        QStringLiteral("idStatusDispensa"), QStringLiteral("nmStatusDispensa"), QString(), 0);
    if (cmbStatus->count() > 0)
        cmbStatus->setCurrentIndex(0);
    // OK closes with 1 and cancel with 2; neither is zero, so a caller has to compare with 1
    // instead of testing for a nonzero result.
    connect(btnOK, &QPushButton::clicked, this, [this] { Fecha(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

int TfrmEscolherStatusDispensa::StatusEscolhido() const { return ui::CbbChave(cmbStatus); }
