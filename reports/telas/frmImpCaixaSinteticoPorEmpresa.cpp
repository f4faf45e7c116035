/*
 * Runs the synthetic cash report by company from a dialog of period, branches, company and invoice
 * type. FormShow fills the lists, and the marks on the administrative branches decide which
 * branches are offered. The button gathers the choices into one filter, from which two queries are
 * built, one by user and one by company, and both are bound to the same template. In the branch
 * lists, marking nothing means no restriction rather than an empty result.
 */
#include "reports/telas/frmImpCaixaSinteticoPorEmpresa.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/cash/SinteticoEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaSinteticoPorEmpresa);

namespace {

// Returns the id of every item, marked or not; btnVisualizarClick uses it when no branch is
// marked.
QList<int> TodosSE(const QListWidget *clb)
{
    QList<int> r;
    for (int i = 0; i < clb->count(); ++i)
        r << clb->item(i)->data(Qt::UserRole).toInt();
    return r;
}

} // namespace

// Lays out the dialog and wires it; the lists get their data in FormShow.
TfrmImpCaixaSinteticoPorEmpresa::TfrmImpCaixaSinteticoPorEmpresa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaSinteticoPorEmpresa"),
                                      QStringLiteral("Imprimir Caixa Sintético por Empresa"), QSize(640, 600));
    // CaixaDoPeriodo creates the two edits and stores them in Periodo, so EdtIni and EdtFim can be
    // copied from it only after this call.
    raiz->addWidget(caixa::CaixaDoPeriodo(QStringLiteral("Faturas pagas no período:"), Periodo, "EdtIni", "EdtFim"));
    EdtIni = Periodo.ini;
    EdtFim = Periodo.fim;
    Periodo.textoInicial = QStringLiteral("A Data Inicial é inválida!");
    Periodo.textoFinal = QStringLiteral("A Data Final é inválida!");
    Periodo.invalidaComoErro = false;
    ChbDispensadas = caixa::NovaCaixa("ChbDispensadas", QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    raiz->addWidget(ChbDispensadas);
    auto *listas = new QHBoxLayout;
    auto *adm = new QVBoxLayout;
    adm->addWidget(new QLabel(QStringLiteral("Filial Administrativa:")));
    clbFiliaisAdministrativas = new QListWidget;
    clbFiliaisAdministrativas->setObjectName(QStringLiteral("clbFiliaisAdministrativas"));
    adm->addWidget(clbFiliaisAdministrativas, 1);
    chbFiliaisAdministrativas = new QCheckBox(QStringLiteral("Todas/Nenhuma"));
    chbFiliaisAdministrativas->setObjectName(QStringLiteral("chbFiliaisAdministrativas"));
    adm->addWidget(chbFiliaisAdministrativas);
    auto *fil = new QVBoxLayout;
    fil->addWidget(new QLabel(QStringLiteral("Filial da baixa da fatura:")));
    clbFiliais = new QListWidget;
    clbFiliais->setObjectName(QStringLiteral("clbFiliais"));
    fil->addWidget(clbFiliais, 1);
    chbFiliais = new QCheckBox(QStringLiteral("Todas/Nenhuma"));
    chbFiliais->setObjectName(QStringLiteral("chbFiliais"));
    fil->addWidget(chbFiliais);
    listas->addLayout(adm);
    listas->addLayout(fil);
    raiz->addLayout(listas, 1);
    CmbEmpresa = caixa::ComboComRotulo(raiz, "CmbEmpresa", QStringLiteral("Empresa da baixa da fatura:"));
    cbbTipoFatura = caixa::ComboComRotulo(raiz, "cbbTipoFatura", QStringLiteral("Tipo de Fatura:"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"));
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnVisualizar);
    raiz->addLayout(rodape);

    // itemChanged is also sent when code changes an item, not just on a click. Code that fills
    // this list must block its signals, or MontaFiliais would run for each item added or marked.
    connect(clbFiliaisAdministrativas, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(chbFiliaisAdministrativas, &QCheckBox::clicked, this, [this](bool marcado) {
        ui::MarcaClb(clbFiliaisAdministrativas, marcado);
        ExecutaAcao([this] { MontaFiliais(); });
    });
    connect(chbFiliais, &QCheckBox::clicked, this, [this](bool marcado) { ui::MarcaClb(clbFiliais, marcado); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

// MontaFiliais is called explicitly because MontaFiliaisAdministrativas fills its list with
// signals blocked, so nothing else would trigger it. It must follow that call, as it reads the
// marks of that list.
void TfrmImpCaixaSinteticoPorEmpresa::FormShow()
{
    TfrmSimples::FormShow();
    Periodo.Inicia(caixa::DiaDoServidor(*Local));
    MontaEmpresa();
    MontaFiliaisAdministrativas();
    MontaFiliais();
    MontaTipoFatura();
}

// Key 0 stands for all companies and reaches the filter as idEmpresa 0. Deactivated companies are
// not offered.
void TfrmImpCaixaSinteticoPorEmpresa::MontaEmpresa()
{
    ui::MontaCbbNaChave(CmbEmpresa,
                        QStringLiteral("select idEmpresa, trim(nmRazaoSocial) as nm from tbgEmpresa where not flDesativado order by 2"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nm"), QStringLiteral("Todas as empresas"), 0);
}

void TfrmImpCaixaSinteticoPorEmpresa::MontaFiliaisAdministrativas()
{
    const QSignalBlocker b(clbFiliaisAdministrativas);
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm"
                            " from tbgFilialAdministrativa F where not F.flDesativada order by 2"));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clbFiliaisAdministrativas, &q, true, true);
}

// Offers the branches visible to the user, within the marked administrative branches. With 3 and 7
// marked, just their branches appear; with none marked the array is empty, its cardinality is 0
// and that condition lets every visible branch through. Refilling rebuilds the list, so its marks
// do not follow from what the user had chosen before.
void TfrmImpCaixaSinteticoPorEmpresa::MontaFiliais()
{
    const QSignalBlocker b(clbFiliais);
    db::Query q;
    // The left join keeps a branch without an address. Its state is then null, which makes the
    // whole ' - ' concatenation null, and coalesce turns that into an empty suffix: CENTRO with
    // state MG shows as CENTRO - MG, without one as plain CENTRO.
    q.setSQL(QStringLiteral("select F.idFilial as id, trim(F.nmFilial) || coalesce(' - ' || trim(E.sgEstado), '') as nm"
                            " from tbgFilial F left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                            " where F.idFilial in (select V.idFilial from segVisibilidadeFilial V where V.idUsuario = :u)"
                            " and (cardinality(cast(:fa as integer[])) = 0 or F.idFilialAdministrativa = any (cast(:fa as integer[])))"
                            " order by F.nmFilial, E.sgEstado"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("fa"), db::ArrayDeChaves(ui::MarcadosClb(clbFiliaisAdministrativas)));
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clbFiliais, &q, true, true);
}

// Mixes two fixed choices with real type ids in the same item data: 0 for all types and 1 for the
// group of monthly fees, cards and enrolments. The query leaves out id 1, so no single type shares
// the group's key, and also 15.
void TfrmImpCaixaSinteticoPorEmpresa::MontaTipoFatura()
{
    cbbTipoFatura->clear();
    cbbTipoFatura->addItem(QStringLiteral("-- TODOS OS TIPOS DE FATURA --"), 0);
    cbbTipoFatura->addItem(QStringLiteral("SOMENTE Mensalidades/Cartões/Adesões"), 1);
    db::Query q;
    q.setSQL(QStringLiteral("select idTipoFatura, trim(nmTipoFatura) as nm from cntTipoFatura where idTipoFatura not in (1, 15)"
                            " order by nmTipoFatura"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbTipoFatura->addItem(QStringLiteral("SOMENTE ") + q.fieldByName(QStringLiteral("nm")).asString(),
                               q.fieldByName(QStringLiteral("idTipoFatura")).asInteger());
    cbbTipoFatura->setCurrentIndex(0);
}

// Reads the choices, runs both queries and shows the report; an invalid period, an empty branch
// list or a template that does not load ends it before the preview.
void TfrmImpCaixaSinteticoPorEmpresa::btnVisualizarClick()
{
    caixa::FiltroSinteticoEmpresa f;
    if (!Periodo.Confere())
        return;
    // Parsed after Confere has accepted the texts; QDate::fromString would give an invalid date,
    // not an error, for a text in another format.
    f.inicio = QDate::fromString(EdtIni->text(), QStringLiteral("dd/MM/yyyy"));
    f.fim = QDate::fromString(EdtFim->text(), QStringLiteral("dd/MM/yyyy"));
    // The queries and the report live outside the inner block because the report holds pointers to
    // the queries while Mostra runs. The loading window, declared inside, is closed by then.
    db::Query qryRelUsuarios, qryRelEmpresas;
    report::Report r;
    {
        caixa::Carregando espera(QStringLiteral("Gerando visualização...\nAguarde..."));
        f.filiais = ui::MarcadosClb(clbFiliais);
        // No mark means every branch listed: with 12 listed and none marked, 12 ids go into the
        // filter. The second test can therefore succeed only when the list itself has no items, as
        // when the user sees no branch of the marked administrative ones.
        if (f.filiais.isEmpty())
            f.filiais = TodosSE(clbFiliais);
        if (f.filiais.isEmpty()) {
            Local->MSG_OK(QStringLiteral("Lista de filiais vazia!"), true);
            return;
        }
        f.dispensadas = ChbDispensadas->isChecked();
        f.idEmpresa = ui::CbbChaveEscolhida(CmbEmpresa);
        f.idTipoFatura = cbbTipoFatura->currentData().toInt();
        // Unlike the branches above, an empty selection is passed on as it is and not replaced by
        // the full list.
        f.filiaisAdministrativas = ui::MarcadosClb(clbFiliaisAdministrativas);
        f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        // Both queries are built from the same filter, so a field changed between these two calls
        // would make the two parts of the report disagree.
        caixa::ConsultaSinteticoUsuarios(f).abre(qryRelUsuarios);
        caixa::ConsultaSinteticoEmpresas(f).abre(qryRelEmpresas);
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaSinteticoPorEmpresa"), r))
            return;
        r.setDataset(QStringLiteral("frxDBDataset1"), &qryRelUsuarios);
        r.setDataset(QStringLiteral("frxDBDataset2"), &qryRelEmpresas);
        r.setVariable(QStringLiteral("Intervalo"),
                      QStringLiteral("Faturas baixadas de ") + EdtIni->text() + QStringLiteral(" até ") + EdtFim->text());
        r.setVariable(QStringLiteral("SomenteMensalidades"), cbbTipoFatura->currentText().trimmed());
        r.setVariable(QStringLiteral("Dispensadas"), f.dispensadas ? QStringLiteral("Inclui Dispensadas")
                                                                   : QStringLiteral("Não Inclui Dispensadas"));
        r.setVariable(QStringLiteral("Empresa"), CmbEmpresa->currentText().trimmed());
    }
    caixa::Mostra(r, Visualizador(), this);
}
