/*
 * Supplies the period and place filters common to several after-sales reports. The constructor
 * creates the widgets, FormShow gives them their starting dates and contents, and DataDoPeriodo
 * checks one date at a time when the derived screen's button is clicked. A derived FormShow has to
 * call this one, or the dates and place lists stay unfilled.
 */
#include "aftersales/telas/frmImpPosVendaPeriodoPai.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QLineEdit>

TfrmImpPosVendaPeriodoPai::TfrmImpPosVendaPeriodoPai(const QString &titulo, bool filiaisAdmDesativadas, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent), filiaisAdmDesativadas(filiaisAdmDesativadas)
{
    edtInicio = NovaData("edtInicio", QStringLiteral("Vendas  De:"));
    edtFim = NovaData("edtFim", QStringLiteral("Até:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
}

void TfrmImpPosVendaPeriodoPai::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    // Runs from the first to the last day of the stored date's month. For 10/12/2024 the start is
    // 01/12/2024; adding a month gives 01/01/2025, and one day less is 31/12/2024.
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtInicio->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // Filled once: choosing a regional narrows nothing.
    const QVariantMap usu{{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves({})},
                          {QStringLiteral("fa"), db::ArrayDeChaves({})}};
    Preenche(cbbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), usu);
    Preenche(cbbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(filiaisAdmDesativadas), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- TODAS AS FILIAIS ADM. --"), usu);
    Preenche(cbbFilial, aftersales::SqlFiliaisVisiveis(true), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"), usu);
}

bool TfrmImpPosVendaPeriodoPai::DataDoPeriodo(QLineEdit *edt, const QString &mensagem, QDate &data)
{
    // data is written even when the check fails, so the caller must rely on the returned value. A
    // day such as 31/04/2024 parses to an invalid date and is refused.
    data = QDate::fromString(edt->text(), QStringLiteral("dd/MM/yyyy"));
    if (util::ValidaData(edt->text(), true) && data.isValid())
        return true;
    Local->MSG_OK(mensagem, false);
    edt->setFocus();
    return false;
}
