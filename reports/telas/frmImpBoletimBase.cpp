/*
 * Holds the bulletin choice, the three dependent place lists and the grouping that the bulletin
 * screens build on. The lists run from region to administrative branch to branch, and each one is
 * filled using the keys chosen above it, so they must be loaded in that order. Picking the third
 * bulletin switches all three to the optical chain's tables. A derived screen calls
 * CriaAgrupamento once in its constructor, MontaLocais when the places must be refreshed, and
 * Variaveis before showing a report.
 */
#include "reports/telas/frmImpBoletimBase.h"

#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QRadioButton>

TfrmImpBoletimBase::TfrmImpBoletimBase(const QString &titulo, const QStringList &boletins, QWidget *parent)
    : TfrmImpContratoPai(titulo, parent)
{
    rgBoletim = new TRadioGrupo(QStringLiteral("Boletim"), boletins, this);
    rgBoletim->setObjectName(QStringLiteral("rgBoletim"));
    rgBoletim->setColunas(3);
    rgBoletim->setItemIndex(0);
    filtros->addRow(rgBoletim);
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    // QComboBox sends activated when the user picks an item, not when code changes the list, so
    // the refills below do not set off one another. The administrative list is refilled first
    // because MontaFilial reads its key.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { MontaFilialAdm(); MontaFilial(); });
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFilial(); }); });
}

// The position of each caption is the grouping value read through itemIndex, so the order must not
// change.
void TfrmImpBoletimBase::CriaAgrupamento()
{
    rggrupo = new TRadioGrupo(QStringLiteral("Agrupar Por"),
                              {QStringLiteral("Regional"), QStringLiteral("Filial Administrativa"), QStringLiteral("Filial")}, this);
    rggrupo->setObjectName(QStringLiteral("rggrupo"));
    rggrupo->setColunas(3);
    rggrupo->setItemIndex(0);
    filtros->addRow(rggrupo);
}

bool TfrmImpBoletimBase::otica() const { return rgBoletim->itemIndex() == 2; }

// Goes from the top down, since each list is narrowed by the keys chosen in those before it.
void TfrmImpBoletimBase::MontaLocais()
{
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
}

void TfrmImpBoletimBase::MontaRegional()
{
    if (otica())
        Preenche(cbbRegional, QStringLiteral("select idRegiao, trim(nmRegiao) as nmRegiao from dbComercial.tbgRegiao order by nmRegiao"),
                 QStringLiteral("idRegiao"), QStringLiteral("nmRegiao"), QStringLiteral("-- TODAS AS REGIONAIS --"));
    else
        PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
}

// A region key of 0 lifts the condition and lists every store, while 3 keeps the stores of region
// 3.
void TfrmImpBoletimBase::MontaFilialAdm()
{
    const int regional = ui::CbbChaveEscolhida(cbbRegional);
    if (otica())
        Preenche(cbbFilialAdm, QStringLiteral("select idLoja, trim(nmLoja) as nmLoja from dbComercial.tbgLoja"
                                              " where (:reg = 0 or idRegiao = :reg) order by nmLoja"),
                 QStringLiteral("idLoja"), QStringLiteral("nmLoja"), QStringLiteral("-- TODAS AS LOJAS --"),
                 {{QStringLiteral("reg"), regional}});
    else
        PreencheFiliaisAdmVisiveis(cbbFilialAdm, QStringLiteral("-- TODAS AS FILIAIS ADM --"), regional);
}

void TfrmImpBoletimBase::MontaFilial()
{
    // A unit has no region of its own in this statement and reaches it through its store, hence
    // the join. With regional 3 and adm 0, the units of all stores in region 3 are listed.
    const int regional = ui::CbbChaveEscolhida(cbbRegional), adm = ui::CbbChaveEscolhida(cbbFilialAdm);
    if (otica())
        Preenche(cbbFilial, QStringLiteral("select U.idUnidade, trim(U.nmUnidade) as nmUnidade from dbComercial.tbgUnidade U"
                                           " join dbComercial.tbgLoja L on L.idLoja = U.idLoja"
                                           " where (:reg = 0 or L.idRegiao = :reg) and (:loja = 0 or L.idLoja = :loja)"
                                           " order by U.nmUnidade"),
                 QStringLiteral("idUnidade"), QStringLiteral("nmUnidade"), QStringLiteral("-- TODAS AS UNIDADES --"),
                 {{QStringLiteral("reg"), regional}, {QStringLiteral("loja"), adm}});
    else
        PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), regional, adm);
}

// Needs CriaAgrupamento to have run and an option to be selected. The places are printed as the
// lists show them, so an unfiltered one prints its "-- TODAS ..." caption.
void TfrmImpBoletimBase::Variaveis(report::Report &r, const QString &periodo, bool tipoMaiusculo) const
{
    const QString tipo = rggrupo->botao(rggrupo->itemIndex())->text();
    r.setVariable(QStringLiteral("Periodo"), periodo);
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial ADM : ") + cbbFilialAdm->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial : ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Tipo"), tipoMaiusculo ? tipo.toUpper() : tipo);
}
