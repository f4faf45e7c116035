/*
 * Runs the filter screen for the graphics PDF files report and sends the result to a preview or a
 * spreadsheet. Four check lists form a chain of company, regional, administrative branch and
 * branch, where each list is queried by the ticks of those above it. The constructor builds the
 * widgets and connects the chain, and FormShow sets the defaults and fills the lists from the top.
 * Both outputs collect the same filters and rerun the one query object the screen owns before
 * reading it.
 */
#include "billing/lancamento/frmImpAcompanhaArquivosPDFGrafica.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/DataEdt.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmImpAcompanhaArquivosPDFGrafica);

namespace {

// A check list filled from a query of "id" and "texto", nothing ticked, without signalling the cascade.
void PreencheLista(QListWidget *l, QCheckBox *todas, db::Query &q)
{
    // Filling the list and setting its check states would emit itemChanged, which is connected to
    // the refill of the lists below. Blocking it lets the caller decide which levels to rebuild.
    QSignalBlocker b(l);
    QSignalBlocker bt(todas);
    todas->setChecked(false);
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("texto"), l, &q, true, true);
}

QComboBox *ComboDe(QWidget *pai, const QString &nome, const QStringList &itens, const QString &padrao)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    // findText gives -1 when the default isn't among the items, and qMax turns that into the first
    // item.
    c->setCurrentIndex(qMax(0, c->findText(padrao)));
    return c;
}

} // namespace

TfrmImpAcompanhaArquivosPDFGrafica::TfrmImpAcompanhaArquivosPDFGrafica(QWidget *parent)
    : TfrmSimples(parent), qryRelatorio(new db::Query)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpAcompanhaArquivosPDFGrafica"), QStringLiteral("Arquivos PDF Gráfica"),
                            QSize(900, 560));
    AplicaMetadados(this);
    // Closing the window deletes the object, so it must be created with new, and pointers to it
    // are no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    const QStringList titulos{QStringLiteral("Empresa"), QStringLiteral("Regional"),
                              QStringLiteral("Filial Administrativa"), QStringLiteral("Filial")};
    // These arrays hold the addresses of the members, so one loop can create all four columns. The
    // order is also the order of the chain: the index decides below which levels a check box
    // refills.
    QListWidget **listas[] = {&clbEmpresa, &clbRegional, &clbFilialAdm, &clbFilial};
    QCheckBox **caixas[] = {&chbEmpresa, &chbRegional, &chbFilialAdm, &chbFilial};
    const char *nomes[] = {"clbEmpresa", "clbRegional", "clbFilialAdm", "clbFilial"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(titulos.at(i), this), 0, i);
        *listas[i] = new QListWidget(this);
        (*listas[i])->setObjectName(QLatin1String(nomes[i]));
        g->addWidget(*listas[i], 1, i);
        *caixas[i] = new QCheckBox(QStringLiteral("Marcar  / Desmarcar Todas"), this);
        g->addWidget(*caixas[i], 2, i);
    }
    v->addLayout(g);

    auto *f = new QGridLayout;
    EdtDtGeracao = new TDataEdt(this);
    EdtDtGeracao->setObjectName(QStringLiteral("EdtDtGeracao"));
    // These items stand only until FormShow, which clears them and lists the choices for the
    // server's year.
    cmbCompetencia = ComboDe(this, QStringLiteral("cmbCompetencia"), billing::CompetenciasArquivosPDF(2026), {});
    QStringList remessas{QStringLiteral("Todas")};
    for (int i = 1; i <= 10; ++i)
        remessas << QString::number(i);
    cmbRemessa = ComboDe(this, QStringLiteral("cmbRemessa"), remessas, QStringLiteral("Todas"));
    const QStringList ambos{QStringLiteral("Ambos"), QStringLiteral("Não"), QStringLiteral("Sim")};
    cmbImpresso = ComboDe(this, QStringLiteral("cmbImpresso"), ambos, QStringLiteral("Ambos"));
    cmbPDFGerado = ComboDe(this, QStringLiteral("cmbPDFGerado"), ambos, QStringLiteral("Ambos"));
    cmbQtdContratos = ComboDe(this, QStringLiteral("cmbQtdContratos"),
                              {QStringLiteral("Ambos"), QStringLiteral("> 0"), QStringLiteral("= 0")}, QStringLiteral("Ambos"));
    const QList<QPair<QString, QWidget *>> campos{
        {QStringLiteral("Geração Mínima"), EdtDtGeracao}, {QStringLiteral("Competência"), cmbCompetencia},
        {QStringLiteral("Remessa"), cmbRemessa},          {QStringLiteral("Impresso"), cmbImpresso},
        {QStringLiteral("PDF Gerado"), cmbPDFGerado},     {QStringLiteral("Qtd Contratos"), cmbQtdContratos}};
    for (int i = 0; i < campos.size(); ++i) {
        f->addWidget(new QLabel(campos.at(i).first, this), 0, i);
        f->addWidget(campos.at(i).second, 1, i);
    }
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnGerarExcel = new QPushButton(QStringLiteral("&Gerar Excel"), this);
    btnGerarExcel->setObjectName(QStringLiteral("btnGerarExcel"));
    // In a QDialog, Enter pressed in a field can trigger an autoDefault button. Turning it off
    // keeps Enter from starting a report.
    for (QPushButton *b : {btnVisualizar, btnGerarExcel})
        b->setAutoDefault(false);
    f->addWidget(btnVisualizar, 1, 6);
    f->addWidget(btnGerarExcel, 1, 7);
    v->addLayout(f);

    // Both outputs go through function members, so assigning another function changes where a
    // result goes without touching Visualizar or GerarExcel.
    MostraRelatorio = [this](report::Report &r) { r.preview(this); };
    AbrePlanilha = [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); };

    // The cascade: a level refilled leaves itself and every level below it unticked.
    connect(clbEmpresa, &QListWidget::itemChanged, this, [this] { MontaRegional(); MontaFilialAdm(); MontaFilial(); });
    // Refills go from the upper level down because each query reads the ticks above it. Ticking a
    // regional first rebuilds the administrative branches, now unticked, and only then the
    // branches that depend on them.
    connect(clbRegional, &QListWidget::itemChanged, this, [this] { MontaFilialAdm(); MontaFilial(); });
    connect(clbFilialAdm, &QListWidget::itemChanged, this, [this] { MontaFilial(); });
    for (int i = 0; i < 4; ++i) {
        QListWidget *l = *listas[i];
        // clicked comes from the user and not from setChecked, so a refill that clears the box
        // doesn't run this. The list and level are captured by value because the local arrays are
        // gone by the time it runs.
        connect(*caixas[i], &QCheckBox::clicked, this, [this, l, i](bool marcar) {
            {
                // Without the blocker each row would emit itemChanged and rerun the queries below:
                // 200 companies would mean 200 cascades. The cascade runs once instead, after the
                // inner block has released the signals.
                QSignalBlocker b(l);
                for (int k = 0; k < l->count(); ++k)
                    l->item(k)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
            }
            // The level picks what to rebuild: 0 refills three lists, 1 refills two, 2 refills
            // only the branches, and 3 has nothing below it.
            if (i <= 0)
                MontaRegional();
            if (i <= 1)
                MontaFilialAdm();
            if (i <= 2)
                MontaFilial();
        });
    }
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Visualizar(); }); });
    connect(btnGerarExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { GerarExcel(); }); });
}

TfrmImpAcompanhaArquivosPDFGrafica::~TfrmImpAcompanhaArquivosPDFGrafica() { delete qryRelatorio; }

void TfrmImpAcompanhaArquivosPDFGrafica::FormShow()
{
    // The base class does its own work first, and then the defaults and lists are set. Showing the
    // screen again reloads everything, so earlier ticks and the chosen month are lost.
    TfrmSimples::FormShow();
    // Defaults from the server's year.
    const int ano = Local->DataServidor().date().year();
    EdtDtGeracao->setData(billing::GeracaoMinimaPadrao(ano));
    cmbCompetencia->clear();
    cmbCompetencia->addItems(billing::CompetenciasArquivosPDF(ano));
    // If the default month isn't in the list, the first one is selected.
    cmbCompetencia->setCurrentIndex(qMax(0, cmbCompetencia->findText(billing::CompetenciaPadrao(ano))));
    // This order is required: each list is queried by the ticks of the ones before it, which have
    // just been cleared.
    MontaEmpresa();
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
    clbEmpresa->setFocus();
}

void TfrmImpAcompanhaArquivosPDFGrafica::MontaEmpresa()
{
    auto q = billing::EmpresasArquivosPDF();
    PreencheLista(clbEmpresa, chbEmpresa, *q);
}

void TfrmImpAcompanhaArquivosPDFGrafica::MontaRegional()
{
    auto q = billing::RegionaisArquivosPDF(ui::MarcadosClb(clbEmpresa));
    PreencheLista(clbRegional, chbRegional, *q);
}

void TfrmImpAcompanhaArquivosPDFGrafica::MontaFilialAdm()
{
    auto q = billing::FiliaisAdmArquivosPDF(ui::MarcadosClb(clbEmpresa), ui::MarcadosClb(clbRegional));
    PreencheLista(clbFilialAdm, chbFilialAdm, *q);
}

void TfrmImpAcompanhaArquivosPDFGrafica::MontaFilial()
{
    // Uses the ticks of all three upper lists, so it must run after any of them is refilled.
    auto q = billing::FiliaisArquivosPDF(ui::MarcadosClb(clbEmpresa), ui::MarcadosClb(clbRegional),
                                         ui::MarcadosClb(clbFilialAdm));
    PreencheLista(clbFilial, chbFilial, *q);
}

billing::FiltrosArquivosPDF TfrmImpAcompanhaArquivosPDFGrafica::Filtros() const
{
    billing::FiltrosArquivosPDF f;
    f.Empresas = ui::MarcadosClb(clbEmpresa);
    f.Regionais = ui::MarcadosClb(clbRegional);
    f.FiliaisAdm = ui::MarcadosClb(clbFilialAdm);
    f.Filiais = ui::MarcadosClb(clbFilial);
    f.GeracaoMinima = EdtDtGeracao->Data();
    // The combo boxes hand over their displayed text, not an index. Words such as "Ambos", "Todas"
    // and "> 0" are therefore filter values as well as captions, and rewording one changes what
    // the report receives.
    f.Competencia = cmbCompetencia->currentText();
    f.Remessa = cmbRemessa->currentText();
    f.Impresso = cmbImpresso->currentText();
    f.PDFGerado = cmbPDFGerado->currentText();
    f.QtdContratos = cmbQtdContratos->currentText();
    return f;
}

void TfrmImpAcompanhaArquivosPDFGrafica::MontaRelatorio()
{
    try {
        billing::MontaRelatorioArquivosPDF(Filtros(), *qryRelatorio);
    } catch (const std::invalid_argument &e) {
        // invalid_argument is a logic_error, which a handler for runtime_error would not catch.
        // The message is kept, and other exceptions pass through unchanged.
        throw std::runtime_error(e.what());
    }
}

void TfrmImpAcompanhaArquivosPDFGrafica::Visualizar()
{
    Local->MSG_Carregando(QStringLiteral("Gerando relatório...\rAguarde.."));
    try {
        report::Report r;
        // The template is loaded before the query runs, so when it can't be loaded the method
        // closes the wait message and leaves without touching the database.
        if (!Local->CarregaRelatorio(QStringLiteral("Relatorios\\AcompanhaArquivosPDFGrafica.fr3"), r)) {
            Local->CarregandoFechar();
            return;
        }
        MontaRelatorio();
        r.setVariable(QStringLiteral("Competencia"), QStringLiteral("Competência: ") + cmbCompetencia->currentText());
        r.setVariable(QStringLiteral("Remessa"), QStringLiteral("Remessa: ") + cmbRemessa->currentText());
        // The report gets a pointer to the screen's own query, already opened by MontaRelatorio.
        // The next run reuses that object, so a report must not be read after another has started.
        r.setDataset(QStringLiteral("Principal"), qryRelatorio);
        // The wait message is closed before the preview opens. The report is local to this block,
        // so MostraRelatorio has to be done with it when it returns.
        Local->CarregandoFechar();
        MostraRelatorio(r);
    } catch (...) {
        // A failure at any step must still take down the wait message. The exception is then
        // rethrown and leaves through ExecutaAcao, which wraps the button's call.
        Local->CarregandoFechar();
        throw;
    }
}

void TfrmImpAcompanhaArquivosPDFGrafica::GerarExcel()
{
    Local->MSG_Carregando(QStringLiteral("Gerando relatório...\rAguarde..."));
    try {
        // Runs the same query with the same filters as the preview, so for the same choices both
        // outputs draw on the same selection. No template is needed here, since the workbook is
        // filled straight from the rows.
        MontaRelatorio();
        office::PastaDeTrabalho pasta;
        billing::MontaPlanilhaArquivosPDF(*qryRelatorio, cmbCompetencia->currentText(), cmbRemessa->currentText(), pasta);
        Local->CarregandoFechar();
        AbrePlanilha(pasta);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
}
