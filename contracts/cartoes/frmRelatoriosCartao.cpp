/*
 * Two dialogs collect filters, turn them into a query and preview the result as a report. On show,
 * a dialog fills its combos first and then the lists that are filtered by them. Visualizar passes
 * MontaRelatorio to visualiza, which runs it under the loading window: the dates are checked, the
 * SQL is opened in the member qry, the layout is loaded and the query is bound to it. qry is
 * reused from one run to the next and reaches the report by address, so it must stay alive and
 * open while the report reads it.
 */
#include "contracts/cartoes/frmRelatoriosCartao.h"
#include "core/MetadadosTelas.h"
#include "contracts/cartoes/RelatoriosCartao.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpProtocoloDeEntrega);
QV_REGISTRA_TELA(TfrmImpCartoesImpressos);

namespace {

// Starts at the server's date, not the workstation's. The mask admits digits only, but it does not
// check the calendar: 31/02 can be typed in full, so the text still has to go through dataValida
// before use.
QLineEdit *campoData(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setText(Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    return e;
}

// The format must stay equal to the one campoData writes and its mask imposes. A blank, partial or
// impossible date comes back as an invalid QDate, not as an error.
QDate dataDe(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

// Checks a date field; tells the user and focuses it when it is no date.
bool dataValida(QLineEdit *e, const QString &mensagem, bool erro)
{
    if (dataDe(e).isValid())
        return true;
    Local->MSG_OK(mensagem, erro);
    e->setFocus();
    return false;
}

// Reopens a query that may still be open from the previous preview. It is closed and its
// parameters dropped before the new SQL goes in, so that values bound for an earlier set of
// filters do not linger. `p` is a reference, so callers can fill the map in the same call that
// builds `sql`: both arguments are ready before the body runs.
void abreConsulta(db::Query &q, const QString &sql, const QVariantMap &p)
{
    q.close();
    q.clearParams();
    q.setSQL(sql);
    q.bind(p);
    q.open();
}

// Builds the report under the loading window and previews it.
void visualiza(QWidget *pai, const std::function<bool(report::Report &)> &monta)
{
    report::Report rpt;
    Local->MSG_Carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    bool ok = false;
    // Both building and preparing can throw. The loading window is closed on that path too, and
    // the exception goes on to the caller, so an error does not leave the window hanging over the
    // screen.
    try {
        ok = monta(rpt);
        if (ok)
            rpt.prepare();
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    // Closed before the preview opens, and also when `monta` answered false, in which case nothing
    // is previewed.
    Local->CarregandoFechar();
    if (ok)
        rpt.preview(pai);
}

} // namespace

// ---------------------------------------------------------------- delivery protocol

TfrmImpProtocoloDeEntrega::TfrmImpProtocoloDeEntrega(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);   // the table's codes; the title below is the window's own
    auto *v = IniciaDialogo(QStringLiteral("frmImpProtocoloDeEntrega"), QStringLiteral("Configurar Protocolo de Entrega de Cartões"), {600, 480});
    auto *f = new QFormLayout;
    EdtIni = campoData(this);
    EdtFim = campoData(this);
    cmbRegional = new QComboBox(this);
    cmbFiliaisAdministrativas = new QComboBox(this);
    f->addRow(QStringLiteral("Data inicial:"), EdtIni);
    f->addRow(QStringLiteral("Data final:"), EdtFim);
    f->addRow(QStringLiteral("Regional:"), cmbRegional);
    f->addRow(QStringLiteral("Filial administrativa:"), cmbFiliaisAdministrativas);
    v->addLayout(f);
    LsvFiliais = new QTreeWidget(this);
    LsvFiliais->setRootIsDecorated(false);
    LsvFiliais->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Estado"), QStringLiteral("Regional")});
    v->addWidget(LsvFiliais, 1);
    auto *h = new QHBoxLayout;
    chbTodas = new QCheckBox(QStringLiteral("Todas/Nenhuma"), this);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    h->addWidget(chbTodas);
    h->addStretch(1);
    h->addWidget(btnVisualizar);
    v->addLayout(h);
    // The list is marked from the toggled signal, so ticking the box marks the branches listed at
    // that moment; MontaFiliais adds later ones unchecked.
    connect(chbTodas, &QCheckBox::toggled, this, [this](bool sim) { ui::MarcaLsv(LsvFiliais, sim); });
    // `activated` answers to the user's choice and not to changes made by code, so filling the
    // combos in FormShow does not run the branch query; FormShow calls MontaFiliais itself.
    for (QComboBox *c : {cmbRegional, cmbFiliaisAdministrativas})
        connect(c, &QComboBox::activated, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Visualizar(); }); });
}

// Both combos have to be filled before MontaFiliais runs, because its query takes their chosen
// keys as filters.
void TfrmImpProtocoloDeEntrega::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        ui::MontaCbbNaChave(cmbRegional,
                            QStringLiteral("select idRegional, trim(nmRegional) as nm from tbgRegional order by nmRegional"),
                            QStringLiteral("idRegional"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS FILIAIS --"), 0);
        ui::MontaCbbNaChave(cmbFiliaisAdministrativas,
                            QStringLiteral("select idFilialAdministrativa, trim(nmFilialAdministrativa) as nm"
                                           " from tbgFilialAdministrativa where not flDesativada order by nmFilialAdministrativa"),
                            QStringLiteral("idFilialAdministrativa"), QStringLiteral("nm"),
                            QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
        MontaFiliais();
        EdtIni->setFocus();
    });
}

// Rebuilds the branch list from the two combos. The list is cleared and each branch starts
// unchecked, so marks made under the previous filter are lost.
void TfrmImpProtocoloDeEntrega::MontaFiliais()
{
    // A key of 0 switches its filter off: with r = 3 and a = 0 the branches of regional 3 are
    // listed whatever their administrative branch. The casts give the parameters a type where they
    // are compared with a plain 0. The left joins keep branches that have no address or no
    // regional.
    auto q = Local->NovaQuery(
        QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial, E.sgEstado, R.nmRegional from tbgFilial F"
                       " left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                       " left join tbgRegional R on R.idRegional = F.idRegional"
                       " where (cast(:r as integer) = 0 or F.idRegional = :r)"
                       " and (cast(:a as integer) = 0 or F.idFilialAdministrativa = :a)"
                       " order by R.nmRegional, F.nmFilial, E.sgEstado"),
        nullptr,
        {{QStringLiteral("r"), ui::CbbChaveEscolhida(cmbRegional)}, {QStringLiteral("a"), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas)}});
    LsvFiliais->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LsvFiliais, {q->fieldByName(QStringLiteral("nmFilial")).asString(),
                                                    q->fieldByName(QStringLiteral("sgEstado")).asString(),
                                                    q->fieldByName(QStringLiteral("nmRegional")).asString().trimmed()});
        // The branch key travels in the item's user data, since the visible columns hold only the
        // name, state and regional.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idFilial")).asInteger());
        it->setCheckState(0, Qt::Unchecked);
    }
}

bool TfrmImpProtocoloDeEntrega::MontaRelatorio(report::Report &rpt)
{
    // The `||` stops at the first bad date, so the user gets one message and the focus stays on
    // the field it speaks of.
    if (!dataValida(EdtIni, QStringLiteral("A Data Inicial é inválida!"), false) ||
        !dataValida(EdtFim, QStringLiteral("A Data Final é inválida!"), false))
        return false;
    const QList<int> filiais = ui::ChavesMarcadasLsv(LsvFiliais);
    QVariantMap p;
    // SqlProtocolo receives `p` to fill with the values its SQL needs, and abreConsulta binds that
    // same map. The names in the SQL and in the map therefore come from one place.
    abreConsulta(qry, cartoes::SqlProtocolo(dataDe(EdtIni), dataDe(EdtFim), filiais, ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), p),
         p);
    if (!Local->CarregaRelatorio(QStringLiteral("ProtocoloDeEntrega"), rpt))
        return false;
    // The report gets the address of the member query, not of a local one, because it is read
    // after this method has returned, in prepare.
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &qry);
    rpt.setVariable(QStringLiteral("Periodo"),
                    QStringLiteral("Cartões impressos de ") + EdtIni->text() + QStringLiteral(" até ") + EdtFim->text());
    return true;
}

void TfrmImpProtocoloDeEntrega::Visualizar()
{
    visualiza(this, [this](report::Report &r) { return MontaRelatorio(r); });
}

// ---------------------------------------------------------------- printed cards

TfrmImpCartoesImpressos::TfrmImpCartoesImpressos(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);   // the table's codes; the title below is the window's own
    auto *v = IniciaDialogo(QStringLiteral("frmImpCartoesImpressos"), QStringLiteral("Relatório de Cartões Impressos"), {640, 560});
    auto *f = new QFormLayout;
    edtdtInicial = campoData(this);
    edtdtFinal = campoData(this);
    cmbRegionais = new QComboBox(this);
    f->addRow(QStringLiteral("Data inicial:"), edtdtInicial);
    f->addRow(QStringLiteral("Data final:"), edtdtFinal);
    f->addRow(QStringLiteral("Regional:"), cmbRegionais);
    v->addLayout(f);
    clbFiliaisAdministrativas = new QListWidget(this);
    chbTodasAdm = new QCheckBox(QStringLiteral("Todas/Nenhuma"), this);
    clbFiliais = new QListWidget(this);
    chbTodasFiliais = new QCheckBox(QStringLiteral("Marca/desmarca todos"), this);
    v->addWidget(clbFiliaisAdministrativas, 1);
    v->addWidget(chbTodasAdm);
    v->addWidget(clbFiliais, 1);
    v->addWidget(chbTodasFiliais);
    auto *h = new QHBoxLayout;
    // Radio buttons exclude one another among those with the same parent. Each pair needs its own
    // group box as parent; with a shared one, picking a card type would undo the choice of date.
    auto *g1 = new QGroupBox(QStringLiteral("Filtrar por:"), this);
    auto *h1 = new QHBoxLayout(g1);
    rbSolicitacao = new QRadioButton(QStringLiteral("Data de Solicitação"), g1);
    rbAtendimento = new QRadioButton(QStringLiteral("Data de Atendimento"), g1);
    rbSolicitacao->setChecked(true);
    h1->addWidget(rbSolicitacao);
    h1->addWidget(rbAtendimento);
    auto *g2 = new QGroupBox(QStringLiteral("Tipo de Cartão"), this);
    auto *h2 = new QHBoxLayout(g2);
    rbTodos = new QRadioButton(QStringLiteral("Todos os Tipos"), g2);
    rbGratuitos = new QRadioButton(QStringLiteral("Somente Gratuitos"), g2);
    rbTodos->setChecked(true);
    h2->addWidget(rbTodos);
    h2->addWidget(rbGratuitos);
    h->addWidget(g1);
    h->addWidget(g2);
    v->addLayout(h);
    auto *h3 = new QHBoxLayout;
    cmbOrdem = new QComboBox(this);
    // The position of an entry is what MontaRelatorio sends as `ordem`, for example 2 for
    // "Contrato". Reordering or inserting entries here must go together with SqlCartoesImpressos.
    cmbOrdem->addItems({QStringLiteral("Filial Administrativa"), QStringLiteral("Data de Atendimento"),
                        QStringLiteral("Contrato"), QStringLiteral("Solicitante")});
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    h3->addWidget(new QLabel(QStringLiteral("Ordenar Por:"), this));
    h3->addWidget(cmbOrdem);
    h3->addStretch(1);
    h3->addWidget(btnVisualizar);
    v->addLayout(h3);
    // The administrative list is rebuilt first, because MontaFiliais filters by the items marked
    // in it.
    connect(cmbRegionais, &QComboBox::activated, this, [this] {
        ExecutaAcao([this] {
            MontaAdministrativas();
            MontaFiliais();
        });
    });
    // Fires for changes made by code as well as by the user, so code that touches many items of
    // this list blocks its signals first.
    connect(clbFiliaisAdministrativas, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(chbTodasAdm, &QCheckBox::toggled, this, [this](bool sim) {
        // Without the blocker each item changed would run the branch query again: 20 items, 20
        // queries. The list is refreshed once, after the loop.
        QSignalBlocker b(clbFiliaisAdministrativas);
        for (int i = 0; i < clbFiliaisAdministrativas->count(); ++i)
            clbFiliaisAdministrativas->item(i)->setCheckState(sim ? Qt::Checked : Qt::Unchecked);
        ExecutaAcao([this] { MontaFiliais(); });
    });
    // No blocker is needed here, as nothing in this dialog listens to changes in the branch list.
    connect(chbTodasFiliais, &QCheckBox::toggled, this, [this](bool sim) {
        for (int i = 0; i < clbFiliais->count(); ++i)
            clbFiliais->item(i)->setCheckState(sim ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

void TfrmImpCartoesImpressos::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        ui::MontaCbbNaChave(cmbRegionais,
                            QStringLiteral("select idRegional, trim(nmRegional) as nm from tbgRegional"
                                           " where not flDesativada order by nmRegional"),
                            QStringLiteral("idRegional"), QStringLiteral("nm"), QStringLiteral("TODAS AS REGIONAIS"), 0);
        MontaAdministrativas();
        MontaFiliais();
        rbSolicitacao->setFocus();
    });
}

// Lists the active administrative branches of the chosen regional, or of all regionals when the
// key is 0.
void TfrmImpCartoesImpressos::MontaAdministrativas()
{
    // Filling the list must not set off MontaFiliais halfway through. Callers have to run
    // MontaFiliais themselves afterwards, as FormShow and the regional combo do.
    QSignalBlocker b(clbFiliaisAdministrativas);
    auto q = Local->NovaQuery(QStringLiteral("select idFilialAdministrativa, trim(nmFilialAdministrativa) as nm"
                                             " from tbgFilialAdministrativa where not flDesativada"
                                             " and (cast(:r as integer) = 0 or idRegional = :r) order by nmFilialAdministrativa"),
                              nullptr, {{QStringLiteral("r"), ui::CbbChaveEscolhida(cmbRegionais)}});
    ui::MontaClb(QStringLiteral("idFilialAdministrativa"), QStringLiteral("nm"), clbFiliaisAdministrativas, q.get(), true, true);
}

// Filters by regional and by the marked administrative branches together. With none marked,
// `todas` is true and that second filter is off; with 4 and 7 marked, only branches under those
// two remain.
void TfrmImpCartoesImpressos::MontaFiliais()
{
    const QList<int> adms = ui::MarcadosClb(clbFiliaisAdministrativas);
    auto q = Local->NovaQuery(QStringLiteral("select idFilial, trim(nmFilial) as nm from tbgFilial"
                                             " where (cast(:r as integer) = 0 or idRegional = :r)"
                                             " and (cast(:todas as boolean) or idFilialAdministrativa = any(cast(:adms as integer[])))"
                                             " order by nmFilial"),
                              nullptr,
                              {{QStringLiteral("r"), ui::CbbChaveEscolhida(cmbRegionais)},
                               {QStringLiteral("todas"), adms.isEmpty()},
                               {QStringLiteral("adms"), db::ArrayDeChaves(adms)}});
    // The rebuild replaces the items, and the box does not emit toggled again for them, so its
    // present state is passed along.
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nm"), clbFiliais, q.get(), true, true, chbTodasFiliais->isChecked());
}

bool TfrmImpCartoesImpressos::MontaRelatorio(report::Report &rpt)
{
    if (!dataValida(edtdtInicial, QStringLiteral("A Data Inicial digitada é inválida!"), true) ||
        !dataValida(edtdtFinal, QStringLiteral("A Data Final digitada é inválida!"), true))
        return false;
    // The lists are read at this moment, so the filter carries what is marked now, under the
    // regional now chosen.
    cartoes::FiltroCartoesImpressos f;
    f.ini = dataDe(edtdtInicial);
    f.fim = dataDe(edtdtFinal);
    f.porAtendimento = rbAtendimento->isChecked();
    f.somenteGratuitos = rbGratuitos->isChecked();
    f.idRegional = ui::CbbChaveEscolhida(cmbRegionais);
    f.administrativas = ui::MarcadosClb(clbFiliaisAdministrativas);
    f.filiais = ui::MarcadosClb(clbFiliais);
    f.ordem = cmbOrdem->currentIndex();
    QVariantMap p;
    abreConsulta(qry, cartoes::SqlCartoesImpressos(f, p), p);
    if (!Local->CarregaRelatorio(QStringLiteral("CartoesImpressos"), rpt))
        return false;
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &qry);
    // Names the marked items for the report heading, as in "Filial: Centro, Norte". With none
    // marked it gives the `todas` text, in line with MontaFiliais, where no marked administrative
    // branch means no filter.
    auto nomes = [](const QListWidget *l, const QString &todas) {
        QStringList n;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                n << l->item(i)->text();
        return n.isEmpty() ? todas : n.join(QStringLiteral(", "));
    };
    rpt.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + nomes(clbFiliais, QStringLiteral("Todas as Filiais")));
    rpt.setVariable(QStringLiteral("FilialAdm"),
                    QStringLiteral("Filial Adm: ") + nomes(clbFiliaisAdministrativas, QStringLiteral("Todas as Filiais Adms")));
    return true;
}

void TfrmImpCartoesImpressos::btnVisualizarClick()
{
    visualiza(this, [this](report::Report &r) { return MontaRelatorio(r); });
}
