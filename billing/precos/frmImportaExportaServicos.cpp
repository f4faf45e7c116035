/*
 * Lets the user filter services, see their prices in two lists, write the list in front to an
 * Excel workbook and load changed prices back. The checks on companies and groups narrow the list
 * of services, and the checks of all three lists become array parameters shared by two queries.
 * MontaQry opens those queries and copies them into the lists. The queries stay open afterwards
 * because the export reads them and not the lists, so an export needs a view or an import first.
 * An import saves only after the workbook was read without error, then runs MontaQry again.
 */
#include "billing/precos/frmImportaExportaServicos.h"
#include "core/ui/AreaRolavel.h"
#include "billing/precos/PrecosServicos.h"
#include "billing/precos/TabelaDePrecos.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

using namespace billing;

QV_REGISTRA_TELA(TfrmImportaExportaServicos);

namespace {

QListWidget *novaCheckList(QWidget *pai, const char *nome)
{
    return Nomeado<QListWidget>(pai, nome);
}

// Active services of the checked companies and groups (all when none is checked).
const char *const kFiltroCatalogo =
    "  from cntServico S left join cntServicoEmpresa SE on SE.idServico = S.idServico"
    " where S.flAtivo"
    "   and (cardinality(cast(:empresas as integer[])) = 0 or SE.idEmpresa = any(cast(:empresas as integer[])))"
    "   and (cardinality(cast(:grupos as integer[])) = 0 or S.idVevevServico = any(cast(:grupos as integer[])))";

// The company whose value-added services are sold with the plans.
constexpr int kEmpresaSVA = 137;

// The services checked on the filters page (all when none is).
const char *const kFiltroServicos =
    "   and (cardinality(cast(:servicos as integer[])) = 0 or S.idServico = any(cast(:servicos as integer[])))";

// Column 0 is the wide one because it holds the description: callers drop the key from cabecalho
// before passing it.
QTreeWidget *listaDaPagina(QWidget *pai, const char *nome, QStringList cabecalho)
{
    auto *l = Nomeado<QTreeWidget>(pai, nome);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(cabecalho);
    l->setColumnWidth(0, 260);
    return l;
}

// The rows of an export query in its list: the description, the count and the amounts (the key is not shown).
void mostraValores(db::Query &q, QTreeWidget *lista, const QStringList &colunas)
{
    // The names in colunas are used as field names here and as titles elsewhere, so an alias
    // changed in the SQL must change there too. Skipping the key moves each field one column to
    // the left: colunas[1] goes to column 0, colunas[2] to column 1 and colunas[3] to column 2.
    // Clearing first keeps a second view from adding its rows to those of the first.
    lista->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lista);
        it->setText(0, q.fieldByName(colunas[1]).asString().trimmed());
        it->setText(1, QString::number(q.fieldByName(colunas[2]).asInteger()));
        for (int c = 3; c < colunas.size(); ++c)
            it->setText(c - 1, TextoDoValor(util::Dinheiro::deVariant(q.fieldByName(colunas[c]).value())));
    }
}

} // namespace

TfrmImportaExportaServicos::TfrmImportaExportaServicos(QWidget *parent) : TfrmImpPAI(parent)
{
    setObjectName(QStringLiteral("frmImportaExportaServicos"));
    setWindowTitle(QStringLiteral("Importa/Exporta Serviços"));
    AplicaMetadados(this);
    lblTitulo->setText(QStringLiteral("Importa/Exporta Serviços"));
    resize(900, 560);

    clbEmpresas = novaCheckList(tbsFiltros, "clbEmpresas");
    clbGruposServicos = novaCheckList(tbsFiltros, "clbGruposServicos");
    clbServicos = novaCheckList(tbsFiltros, "clbServicos");
    chbMarcaEmpresas = new QCheckBox(QStringLiteral("Marca todas"), tbsFiltros);
    chbMarcaGruposServicos = new QCheckBox(QStringLiteral("Marca todos"), tbsFiltros);
    chbMarcaServicos = new QCheckBox(QStringLiteral("Marca todos"), tbsFiltros);
    auto *gf = new QGridLayout(AreaRolavel(tbsFiltros));
    gf->setContentsMargins(8, 40, 8, 41);
    gf->addWidget(new QLabel(QStringLiteral("Empresas"), tbsFiltros), 0, 0);
    gf->addWidget(new QLabel(QStringLiteral("Grupos de Serviços"), tbsFiltros), 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Serviços"), tbsFiltros), 0, 2);
    gf->addWidget(clbEmpresas, 1, 0);
    gf->addWidget(clbGruposServicos, 1, 1);
    gf->addWidget(clbServicos, 1, 2);
    gf->addWidget(chbMarcaEmpresas, 2, 0);
    gf->addWidget(chbMarcaGruposServicos, 2, 1);
    gf->addWidget(chbMarcaServicos, 2, 2);

    pgcDados = new QTabWidget(tbsDados);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    tbsServicos = new QWidget(pgcDados);
    tbsSVA = new QWidget(pgcDados);
    pgcDados->addTab(tbsServicos, QStringLiteral("Serviços"));
    pgcDados->addTab(tbsSVA, QStringLiteral("SVA"));
    // The first title belongs to the key, which mostraValores leaves out. Removing it here keeps
    // the headers over the right amounts: twelve titles give eleven columns, 0 to 10. MontaQry
    // still passes the full list, because mostraValores counts from the key.
    QStringList cab = ColunasPlanilhaDePrecos();
    cab.removeAt(0);
    lsvServicos = listaDaPagina(tbsServicos, "lsvServicos", cab);
    QStringList cabSVA = ColunasPlanilhaSVA();
    cabSVA.removeAt(0);
    lsvSVA = listaDaPagina(tbsSVA, "lsvSVA", cabSVA);
    for (auto [pagina, lista] : {std::pair{tbsServicos, lsvServicos}, std::pair{tbsSVA, lsvSVA}}) {
        auto *l = new QGridLayout(pagina);
        l->addWidget(lista, 0, 0);
    }
    btnExportar = new QPushButton(QStringLiteral("Exportar"), tbsDados);
    btnImportar = new QPushButton(QStringLiteral("Importar"), tbsDados);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    auto *gd = new QGridLayout(tbsDados);
    gd->setContentsMargins(8, 8, 8, 41);
    gd->addWidget(pgcDados, 1, 0, 1, 3);
    gd->addWidget(btnImportar, 2, 1);
    gd->addWidget(btnExportar, 2, 2);

    EscolheArquivoOrigem = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Importar planilha do Excel"), QString(),
                                            QStringLiteral("Planilhas do Excel (*.xlsx)"));
    };

    // The clicked signal comes from a click and not from code calling setChecked. The services on
    // offer depend on the companies and groups, so they are rebuilt once the marks have changed.
    // The box for the services themselves needs no rebuild, since that list is only read later, by
    // MontaQry.
    connect(chbMarcaEmpresas, &QCheckBox::clicked, this, [this](bool m) {
        ui::MarcaClb(clbEmpresas, m);
        ExecutaAcao([this] { MontaServicos(); });
    });
    connect(chbMarcaGruposServicos, &QCheckBox::clicked, this, [this](bool m) {
        ui::MarcaClb(clbGruposServicos, m);
        ExecutaAcao([this] { MontaServicos(); });
    });
    connect(chbMarcaServicos, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaClb(clbServicos, m); });
    // itemChanged also fires when code changes an item, so whoever fills one of these two lists
    // should block its signals, as FormShow does, or MontaServicos may run for each item.
    for (QListWidget *l : {clbEmpresas, clbGruposServicos})
        connect(l, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaServicos(); }); });
    // Showing the data page brings its "Serviços" page forward.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcPrincipal->widget(i) == tbsDados)
            pgcDados->setCurrentWidget(tbsServicos);
    });
    connect(btnExportar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExportarClick(); }); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnImportarClick(); }); });
}

void TfrmImportaExportaServicos::FormShow()
{
    TfrmImpPAI::FormShow();
    btnExportar->setEnabled(Local->TemPermissao(kOpExportarPrecos, false));
    btnImportar->setEnabled(Local->TemPermissao(kOpImportarPrecos, false));
    ExecutaAcao([this] {
        // The blockers keep the filling of these lists from starting a services query through
        // itemChanged. They last to the end of the lambda, and the single MontaServicos call comes
        // last because it reads the checks of both lists.
        const QSignalBlocker b1(clbEmpresas), b2(clbGruposServicos);
        db::Query q;
        // In SQL, joining text to a null gives null. The coalesce turns a missing cdCNPJBasico
        // into empty text, so the company keeps its name, as in "ABC()".
        q.setSQL(QStringLiteral("select idEmpresa, trim(nmFantasia) || '(' || coalesce(trim(cdCNPJBasico), '') || ')' as nmEmpresa"
                                "  from tbgEmpresa where not flDesativado order by nmFantasia"));
        ui::MontaClb(QStringLiteral("idEmpresa"), QStringLiteral("nmEmpresa"), clbEmpresas, &q, true, true);
        q.setSQL(QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico where flAtivo"
                                " order by nmVevevServico"));
        ui::MontaClb(QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"), clbGruposServicos, &q, true, true);
        MontaServicos();
    });
}

void TfrmImportaExportaServicos::MontaServicos()
{
    db::Query q;
    // The join to cntServicoEmpresa yields a row for each company of a service, and distinct folds
    // them back into one. S.dsServico is selected again on its own because a select distinct can
    // order only by what it selects. The label ends in the price with a decimal comma, so 49.90
    // reads 49,90 and a null price reads 0.
    q.setSQL(QStringLiteral(
        "select distinct S.idServico, trim(S.dsServico) || '  ' || replace(cast(coalesce(S.vlServico, 0) as varchar), '.', ',')"
        "       as nmServico, S.dsServico")
        + QString::fromLatin1(kFiltroCatalogo) + QStringLiteral(" order by S.dsServico"));
    // With nothing checked the cardinality test switches the condition off. With companies
    // checked, a service linked to no company drops out, since its idEmpresa is null after the
    // left join.
    q.bind(QStringLiteral("empresas"), db::ArrayDeChaves(ui::MarcadosClb(clbEmpresas)));
    q.bind(QStringLiteral("grupos"), db::ArrayDeChaves(ui::MarcadosClb(clbGruposServicos)));
    ui::MontaClb(QStringLiteral("idServico"), QStringLiteral("nmServico"), clbServicos, &q, true, true);
}

void TfrmImportaExportaServicos::MontaQry()
{
    // The checks are read once, so both queries answer the same choice.
    const QString empresas = db::ArrayDeChaves(ui::MarcadosClb(clbEmpresas));
    const QString grupos = db::ArrayDeChaves(ui::MarcadosClb(clbGruposServicos));
    const QString servicos = db::ArrayDeChaves(ui::MarcadosClb(clbServicos));
    // Binds all three arrays to either query, so both SQL texts must keep the placeholders
    // empresas, grupos and servicos. It runs after setSQL, on the text just set.
    auto filtros = [&](db::Query &q) {
        q.bind(QStringLiteral("empresas"), empresas);
        q.bind(QStringLiteral("grupos"), grupos);
        q.bind(QStringLiteral("servicos"), servicos);
    };
    const QString soServicos = QString::fromLatin1(kFiltroServicos);

    qryServicos.close();
    // The contracts are counted in a subquery, so the rows added by the company join do not
    // inflate the number. A service with 10 contracts and 3 companies gives three equal rows of
    // 10, which distinct folds into one. A service without matching contracts stays in the list
    // with 0.
    qryServicos.setSQL(QStringLiteral(
        "select distinct S.idServico, S.dsServico,"
        "       (select count(*) from cntServicoContrato SC join cntContrato C on C.idContrato = SC.idContrato"
        "         where SC.idServico = S.idServico and C.idStatus in (1, 4)"
        "           and C.idStatusAdimplenciaComercial in (1, 2, 3, 4, 5)) as qtContratos,"
        "       S.vlServicoAntigo, S.vlServico, S.vlServicoNovo, S.vlDependenteAdicionalAntigo, S.vlDependenteAdicional,"
        "       S.vlDependenteAdicionalNovo, S.vlAdesaoAntigo, S.vlAdesao, S.vlAdesaoNovo")
        + QString::fromLatin1(kFiltroCatalogo) + soServicos + QStringLiteral(" order by S.dsServico, S.vlServico"));
    filtros(qryServicos);
    Local->SalvaTextoSQL(&qryServicos, QStringLiteral("ImportaExporta Serviços - MontaQry - Serviços.sql"));
    qryServicos.open();
    mostraValores(qryServicos, lsvServicos, ColunasPlanilhaDePrecos());

    // The value-added services of the plans sold by the SVA company, with the contracts of their services.
    qrySVA.close();
    // Here the inner join to the counts drops a service without matching contracts. Inside it, the
    // window count puts the total on every contract row and distinct leaves one row for each
    // service. The company condition applies together with the checks: when companies are checked
    // and kEmpresaSVA is not among them, this list comes out empty.
    qrySVA.setSQL(QStringLiteral(
        "select distinct SV.idSVA, SV.dsSVA, SC.qtContratos, SV.vlCustoAntigo, SV.vlCustoAtual, SV.vlCustoNovo,"
        "       SV.vlVendaAntigo, SV.vlVendaAtual, SV.vlVendaNovo"
        "  from fisSVA SV"
        "  join fisSVAServico SS on SS.idSVA = SV.idSVA"
        "  join cntServico S on S.idServico = SS.idServico"
        "  left join cntServicoEmpresa SE on SE.idServico = S.idServico"
        "  join (select distinct SC.idServico, count(*) over (partition by SC.idServico) as qtContratos"
        "          from cntServicoContrato SC join cntContrato C on C.idContrato = SC.idContrato"
        "         where C.idStatus in (1, 4) and C.idStatusAdimplenciaComercial in (1, 2, 3, 4, 5)) SC"
        "       on SC.idServico = S.idServico"
        " where S.flAtivo and S.flQuorvane and SE.idEmpresa = :empresaSVA"
        "   and (cardinality(cast(:empresas as integer[])) = 0 or SE.idEmpresa = any(cast(:empresas as integer[])))"
        "   and (cardinality(cast(:grupos as integer[])) = 0 or S.idVevevServico = any(cast(:grupos as integer[])))")
        + soServicos + QStringLiteral(" order by SV.dsSVA"));
    filtros(qrySVA);
    qrySVA.bind(QStringLiteral("empresaSVA"), kEmpresaSVA);
    Local->SalvaTextoSQL(&qrySVA, QStringLiteral("ImportaExporta Serviços - MontaQry - SVA.sql"));
    qrySVA.open();
    mostraValores(qrySVA, lsvSVA, ColunasPlanilhaSVA());
}

void TfrmImportaExportaServicos::btnVisualizarClick()
{
    // Both steps share one action, so the inherited step runs only after both lists were filled
    // without an exception.
    ExecutaAcao([this] {
        MontaQry();
        TfrmImpPAI::btnVisualizarClick();
    });
}

void TfrmImportaExportaServicos::btnExportarClick()
{
    const bool sva = pgcDados->currentWidget() == tbsSVA;
    db::Query &qry = sva ? qrySVA : qryServicos;
    // Before the first view the query is not open, so active is tested ahead of isEmpty. The rows
    // are those of the last MontaQry: checks changed since then do not affect the export.
    if (!qry.active() || qry.isEmpty()) {
        Local->MSG_OK(sva ? QStringLiteral("Não há SVA na lista a exportar.")
                          : QStringLiteral("Não há serviços na lista a exportar."),
                      true);
        return;
    }
    Local->MSG_Carregando(QStringLiteral("Montando Excel...\rAguarde!!!"));
    try {
        office::PastaDeTrabalho pasta;
        if (sva)
            PreenchePlanilhaDeValores(qrySVA, pasta, QStringLiteral("SVA"), ColunasPlanilhaSVA());
        else
            PreenchePlanilhaDePrecos(qryServicos, pasta);
        Local->AbreExcel(pasta, ArquivoExportado);
    } catch (...) {
        // The waiting message must close on the failing path as well; the rethrow then hands the
        // error to the ExecutaAcao around the click.
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
}

void TfrmImportaExportaServicos::btnImportarClick()
{
    const QString arquivo = EscolheArquivoOrigem();
    if (arquivo.isEmpty())
        return;
    // Qt stacks override cursors, so each set needs one restore. The destructor of the local
    // struct does it on every return below and when an exception passes through.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } restaura;
    office::PlanilhaLida planilha;
    QString erro;
    if (!office::LeitorXlsx::ler(arquivo, planilha, QString(), &erro)) {
        Local->MSG_OK(erro, true);
        return;
    }
    // Reading and saving are separate steps: when the reader refuses the workbook, its message is
    // shown and GravaPrecos is never reached, so no price from it is saved.
    QVector<PrecosDoServico> precos;
    if (!LePlanilhaDePrecos(planilha, precos, erro)) {
        Local->MSG_OK(erro, true);
        return;
    }
    GravaPrecos(precos);
    // Reads the prices again under the present checks, so the lists and a following export show
    // what is now stored.
    MontaQry();
    Local->MSG_OK(QStringLiteral("Operação Concluída!"));
}
