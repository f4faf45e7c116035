/*
 * Lays out an empty tab widget above a right-aligned save button and passes parameter reads,
 * writes and deletions on to Parametros with their arguments unchanged. The button only triggers
 * the virtual btnSalvarClick, which here writes nothing and just shows a confirmation. A derived
 * screen therefore has to store its values before it calls the base version.
 */
#include "admin/parametros/frmParametrosPai.h"
#include "core/Local.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmParametrosPai::TfrmParametrosPai(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Parâmetros"));
    auto *v = new QVBoxLayout(this);
    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    FechaComEsc = true;
    // Stretch 1 gives the tabs all spare height, and the button row keeps its natural size.
    v->addWidget(PGC, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    h->addWidget(btnSalvar);
    v->addLayout(h);
    // The lambda makes a virtual call at click time, so an override in a derived screen runs
    // without a connection of its own.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
}

int TfrmParametrosPai::MontaQry(const QVariant &nmParametro, const QVariant &vlInteger)
{
    return Parametros.MontaQry(nmParametro, vlInteger);
}

void TfrmParametrosPai::GravaParametro(const QString &nmParametro, const QString &dsParametro,
                                       const QVariant &vlInteiro_a_Localizar, const QVariant &Valor_a_Gravar,
                                       TTipoParametro Tipo)
{
    Parametros.GravaParametro(nmParametro, dsParametro, vlInteiro_a_Localizar, Valor_a_Gravar, Tipo);
}

QVariant TfrmParametrosPai::LeParametro(const QString &nmParametro, const QVariant &vlInteiro_a_Localizar,
                                        const QVariant &ValorDefault, TTipoParametro Tipo)
{
    return Parametros.LeParametro(nmParametro, vlInteiro_a_Localizar, ValorDefault, Tipo);
}

void TfrmParametrosPai::SalvaParametro(const QString &nmParametro, const QString &dsParametro, const QVariant &vlTexto,
                                       const QVariant &vlReal, const QVariant &vlInteger, const QVariant &vlData,
                                       bool vlBoolean, const QVariant &vlMemo, const QVariant &vlIntegerFiltro)
{
    // Local is dereferenced here, so it must be set before a screen saves through this method; the
    // other forwarding methods do not pass it.
    Parametros.SalvaParametro(*Local, nmParametro, dsParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo,
                              vlIntegerFiltro);
}

void TfrmParametrosPai::ExcluiParametro(int idParametro) { Parametros.ExcluiParametro(idParametro); }

void TfrmParametrosPai::ExcluiParametro(const QString &nmParametro, const QString &dsParametro)
{
    Parametros.ExcluiParametro(nmParametro, dsParametro);
}

void TfrmParametrosPai::btnSalvarClick() { Local->MSG_OK(QStringLiteral("Parâmetros gravados.")); }

void TfrmParametrosPai::FormShow()
{
    TfrmSimples::FormShow();
    // Goes back to the first tab on each showing, whichever one was left open; a screen without
    // tabs is skipped.
    if (PGC->count() > 0)
        PGC->setCurrentIndex(0);
}

