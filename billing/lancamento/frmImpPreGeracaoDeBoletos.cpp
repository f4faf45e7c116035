/*
 * Builds a filter screen whose check lists narrow one another, and turns the marks into the query
 * behind a report. Marks flow downwards: the regionals feed the list of administrative branches,
 * and both feed the list of branches, so a change above rebuilds what lies below it, upper list
 * first. Visualizar copies the marks and the invoice limit into a filter, has qryRelatorio built
 * from it and gives that query to the report as its dataset. The screen owns the query, which
 * outlives each report shown.
 */
#include "billing/lancamento/frmImpPreGeracaoDeBoletos.h"
#include "billing/lancamento/ListasDaTela.h"
#include "billing/lancamento/PreGeracaoBoletos.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

QV_REGISTRA_TELA(TfrmImpPreGeracaoDeBoletos);

namespace {

// Blocks the list's signals while it sets the rows, because itemChanged would otherwise rebuild
// the dependent lists once per changed row: marking 40 regionals would mean 40 rebuilds. The
// callers do the single rebuild afterwards, where one is needed.
void marcaLista(QListWidget *l, bool marcar)
{
    QSignalBlocker b(l);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmImpPreGeracaoDeBoletos::TfrmImpPreGeracaoDeBoletos(QWidget *parent)
    : TfrmSimples(parent), qryRelatorio(new db::Query())
{
    setObjectName(QStringLiteral("frmImpPreGeracaoDeBoletos"));
    setWindowTitle(QStringLiteral("Pré-Geração de Boletos"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Regional"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Filial Administrativa"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Filial"), this), 0, 2);
    clbRegional = new QListWidget(this);
    clbFilialAdm = new QListWidget(this);
    clbFilial = new QListWidget(this);
    g->addWidget(clbRegional, 1, 0);
    g->addWidget(clbFilialAdm, 1, 1);
    g->addWidget(clbFilial, 1, 2);
    chbMarcaTodasRegionais = new QCheckBox(QStringLiteral("Marcar todas"), this);
    chbMarcaTodasFiliaisADM = new QCheckBox(QStringLiteral("Marcar todas"), this);
    chbMarcaTodasFiliais = new QCheckBox(QStringLiteral("Marcar todas"), this);
    g->addWidget(chbMarcaTodasRegionais, 2, 0);
    g->addWidget(chbMarcaTodasFiliaisADM, 2, 1);
    g->addWidget(chbMarcaTodasFiliais, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Qtd. faturas até:"), this), 3, 0);
    edtQtFaturas = new QSpinBox(this);
    // A QSpinBox stops at 99 by default, so the range is widened; 0 is accepted too.
    edtQtFaturas->setRange(0, 99999);
    edtQtFaturas->setValue(12);
    g->addWidget(edtQtFaturas, 3, 1);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    g->addWidget(btnVisualizar, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("OBS: Lista apenas contratos com boletos cancelados ou sem boleto"), this),
                 4, 0, 1, 3);

    MostraRelatorio = [this](report::Report &rpt) { rpt.preview(this); };
    // montaFiliais reads the marks of the administrative list, so it has to run after
    // montaFiliaisAdm.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { montaFiliaisAdm(); montaFiliais(); });
    connect(clbFilialAdm, &QListWidget::itemChanged, this, [this] { montaFiliais(); });
    // setChecked emits toggled but not clicked, so code that sets this box leaves the lists alone.
    connect(chbMarcaTodasRegionais, &QCheckBox::clicked, this, [this](bool m) {
        marcaLista(clbRegional, m);
        montaFiliaisAdm();
        montaFiliais();
    });
    connect(chbMarcaTodasFiliaisADM, &QCheckBox::clicked, this, [this](bool m) {
        marcaLista(clbFilialAdm, m);
        montaFiliais();
    });
    connect(chbMarcaTodasFiliais, &QCheckBox::clicked, this, [this](bool m) { marcaLista(clbFilial, m); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Visualizar(); }); });
}

TfrmImpPreGeracaoDeBoletos::~TfrmImpPreGeracaoDeBoletos() { delete qryRelatorio; }

void TfrmImpPreGeracaoDeBoletos::FormShow()
{
    TfrmSimples::FormShow();
    billing::MontaClbRegionais(clbRegional);
    montaFiliaisAdm();
    montaFiliais();
}

void TfrmImpPreGeracaoDeBoletos::montaFiliaisAdm()
{
    billing::MontaClbFiliaisAdm(clbFilialAdm, ui::MarcadosClb(clbRegional), 0);
}

void TfrmImpPreGeracaoDeBoletos::montaFiliais()
{
    db::Query q;
    // "where true" gives the filters a condition to follow, so each fragment is simply appended.
    // The query is passed along with its own prefix per filter ("reg", "adm"), which keeps the two
    // sets of keys apart.
    QString sql = QStringLiteral("select idFilial, nmFilial from tbgFilial where true");
    sql += billing::FiltraPorChaves(q, QStringLiteral("idRegional"), QStringLiteral("reg"), ui::MarcadosClb(clbRegional));
    sql += billing::FiltraPorChaves(q, QStringLiteral("idFilialAdministrativa"), QStringLiteral("adm"),
                                    ui::MarcadosClb(clbFilialAdm));
    q.setSQL(sql + QStringLiteral(" order by nmFilial"));
    QSignalBlocker b(clbFilial);
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nmFilial"), clbFilial, &q, true, true);
}

void TfrmImpPreGeracaoDeBoletos::MontaQry()
{
    billing::FiltroPreGeracao f;
    f.Regionais = ui::MarcadosClb(clbRegional);
    f.FiliaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.Filiais = ui::MarcadosClb(clbFilial);
    f.QtFaturas = edtQtFaturas->value();
    billing::MontaQryPreGeracao(*qryRelatorio, f);
}

void TfrmImpPreGeracaoDeBoletos::Visualizar()
{
    Local->MSG_Carregando(QStringLiteral("Buscando informações. Aguarde..."));
    // The loading message must close on failure too; the exception then goes on to ExecutaAcao,
    // which wraps the button's click.
    try {
        MontaQry();
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
    // The report lives only until this method returns, so a replacement for MostraRelatorio must
    // finish with it before returning and not keep the reference.
    report::Report rpt;
    if (!Local->CarregaRelatorio(QStringLiteral("Relatorios\\Pre-GeracaoDeBoletos.fr3"), rpt))
        return;
    rpt.setDataset(QStringLiteral("Relatorio"), qryRelatorio);
    MostraRelatorio(rpt);
}
