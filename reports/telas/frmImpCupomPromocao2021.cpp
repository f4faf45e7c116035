/*
 * Collects the filters of the "Cupom Promoção 2021" report and previews it. The constructor
 * creates the fields and their connections, FormShow loads the lists, and btnVisualizarClick
 * copies the choices into a receita::FiltroCupom that yields both the diagnostic SQL and the
 * report's data. The ticked regionals limit the queries of both branch combos, and the chosen
 * administrative branch limits the branches further, so the lists have to be loaded from the
 * regionals downwards. In those queries an empty regional list or a zero key means no restriction.
 */
#include "reports/telas/frmImpCupomPromocao2021.h"

#include "core/Local.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/relatorios/ReceitaRegional.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpCupomPromocao2021);

TfrmImpCupomPromocao2021::TfrmImpCupomPromocao2021(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Cupom Promoção 2021"), parent)
{
    // The "Todas/Nenhuma" box of this list is connected by hand below, because ticking it also has
    // to refill the administrative branches.
    clbRegional = NovaCheckList("clbRegional", QStringLiteral("Regional:"), "ChbRegional", &ChbRegional,
                                QStringLiteral("Todas/Nenhuma"));
    clbTipoFatura = NovaCheckListComMarca("clbTipoFatura", QStringLiteral("Tipo de Fatura:"), "ChbTipoFatura",
                                          &ChbTipoFatura, QStringLiteral("Todas/Nenhuma"));
    clbTipoPagamento = NovaCheckListComMarca("clbTipoPagamento", QStringLiteral("Tipo de Pagamento:"),
                                             "ChbTipoPagamento", &ChbTipoPagamento, QStringLiteral("Todas/Nenhuma"));
    CmbFilialAdministrativa = NovaLista("CmbFilialAdministrativa", QStringLiteral("Filial Administrativa:"));
    CmbFilial = NovaLista("CmbFilial", QStringLiteral("Filial:"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Faturas pagas de:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Até:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });

    // A change of the regionals refills the administrative branches; the branches follow the chosen one.
    connect(ChbRegional, &QCheckBox::clicked, this, [this](bool m) {
        ExecutaAcao([this, m] {
            // MarcaTodos changes the items one by one and each change would emit itemChanged. With
            // ten regionals to tick, that would run the administrative branch query ten times;
            // blocked, it runs once, in the explicit call below.
            const QSignalBlocker b(clbRegional);
            MarcaTodos(clbRegional, m);
            MontaFilialAdministrativa();
        });
    });
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFilialAdministrativa(); }); });
    connect(CmbFilialAdministrativa, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ExecutaAcao([this] { MontaFilial(); }); });
}

void TfrmImpCupomPromocao2021::FormShow()
{
    TfrmImpContratoPai::FormShow();
    {
        // Filling the list would otherwise fire itemChanged into MontaFilialAdministrativa while
        // the list is still partial. The block ends with these braces, so the user's later ticks
        // are heard.
        const QSignalBlocker b(clbRegional);
        PreencheClb(clbRegional, QStringLiteral("select idRegional, nmRegional from tbgRegional where not flDesativada"
                                                " order by nmRegional"),
                    QStringLiteral("idRegional"), QStringLiteral("nmRegional"));
    }
    // This order matters: MontaFilial reads the key chosen in the combo that
    // MontaFilialAdministrativa has just filled.
    MontaFilialAdministrativa();
    MontaFilial();
    PreencheClb(clbTipoFatura, QStringLiteral("select idTipoFatura, nmTipoFatura from cntTipoFatura order by nmTipoFatura"),
                QStringLiteral("idTipoFatura"), QStringLiteral("nmTipoFatura"));
    PreencheClb(clbTipoPagamento,
                QStringLiteral("select idTipoPagamento, nmTipoPagamento from finTipoPagamento order by nmTipoPagamento"),
                QStringLiteral("idTipoPagamento"), QStringLiteral("nmTipoPagamento"));
    clbRegional->setFocus();
}

void TfrmImpCupomPromocao2021::MontaFilialAdministrativa()
{
    // "= any" over an empty array matches no row, so the cardinality test is what makes "no
    // regional ticked" list everything. With regionals 3 and 7 ticked, only active administrative
    // branches of those two remain.
    Preenche(CmbFilialAdministrativa,
             QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa from tbgFilialAdministrativa"
                            " where not flDesativada and (cardinality(cast(:reg as integer[])) = 0"
                            " or idRegional = any (cast(:reg as integer[]))) order by nmFilialAdministrativa"),
             QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
             QStringLiteral("-- TODAS AS FILIAIS ADM --"), {{QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))}});
}

void TfrmImpCupomPromocao2021::MontaFilial()
{
    // Both conditions must hold: with regional 3 ticked and administrative branch 12 chosen, only
    // branches that belong to both are listed. Key 0 lifts the second condition, an empty array
    // the first.
    Preenche(CmbFilial,
             QStringLiteral("select idFilial, nmFilial from tbgFilial"
                            " where (cardinality(cast(:reg as integer[])) = 0 or idRegional = any (cast(:reg as integer[])))"
                            " and (:fa = 0 or idFilialAdministrativa = :fa) order by nmFilial"),
             QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("reg"), db::ArrayDeChaves(ui::MarcadosClb(clbRegional))},
              {QStringLiteral("fa"), ui::CbbChaveEscolhida(CmbFilialAdministrativa)}});
}

void TfrmImpCupomPromocao2021::btnVisualizarClick()
{
    receita::FiltroCupom f;
    // The dates are read first, before anything is queried. The test stops at the first date
    // refused, so the user gets one message at a time.
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    f.regionais = ui::MarcadosClb(clbRegional);
    f.tiposFatura = ui::MarcadosClb(clbTipoFatura);
    f.tiposPagamento = ui::MarcadosClb(clbTipoPagamento);
    f.idFilialAdm = ui::CbbChaveEscolhida(CmbFilialAdministrativa);
    f.idFilial = ui::CbbChaveEscolhida(CmbFilial);
    // Declared at method level, so it lasts until the method returns, on the early return as well.
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    {
        // The statement's text is kept for diagnosis; the list itself reaches the report a batch at a time.
        const db::ConsultaMontada consulta = receita::ConsultaCupom(f);
        // This query is never opened here. It only joins the statement to its values for
        // SalvaDiagnosticoSQL; the report's rows come from LotesCupom, built from the same filter.
        db::Query texto;
        texto.setSQL(consulta.sql());
        texto.bind(consulta.valores());
        SalvaDiagnosticoSQL(texto, QStringLiteral("CupomPromocao2021.sql"));
    }
    // The batches are owned here and the report only receives a raw pointer. They are declared
    // before r, so they are destroyed after it and stay valid for as long as the report can read
    // them.
    const std::unique_ptr<report::QueryBatches> cupons = receita::LotesCupom(f);
    cupons->seek(0);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("CupomPromocao2021"), r))
        return;
    r.setDataset(QStringLiteral("frxDBDataset1"), cupons.get());
    // The names printed in the heading are taken from the ticked items: Norte and Sul give
    // "Regionais: Norte, Sul". With none ticked the heading says all regionals, in line with how
    // the combo queries treat an empty list.
    QStringList regionais;
    for (int i = 0; i < clbRegional->count(); ++i)
        if (clbRegional->item(i)->checkState() == Qt::Checked)
            regionais << clbRegional->item(i)->text().trimmed();
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Pagamento de %1 até %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regionais: ") +
                  (regionais.isEmpty() ? QStringLiteral("-- TODAS AS REGIONAIS --") : regionais.join(QStringLiteral(", "))));
    // The combos' own text is printed, so an unrestricted level shows its "-- TODAS ... --" entry
    // instead of a blank.
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + CmbFilialAdministrativa->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + CmbFilial->currentText());
    Mostra(r);
}
