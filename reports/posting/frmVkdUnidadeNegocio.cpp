/*
 * Shows the business units in a grid and lets the user change five links of the current one.
 * FormShow fills the combos and then the grid, whose rows carry the unit's key and its links as
 * loaded; moving to a row copies those links into the combos and locks them. Altera unlocks the
 * combos, and Ok! sends the new keys together with the loaded ones to a stored procedure and then
 * reloads the grid. The order returned by combos() ties the query's columns, the stored links and
 * the fields together.
 */
#include "reports/posting/frmVkdUnidadeNegocio.h"

#include "core/AcaoDetalhe.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Avisos.h"
#include "core/ui/LinhaDoForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmVkdUnidadeNegocio);

namespace {
// The links of a unit, in the order of the combos: regional, security (visibility), security
// (management/audit), company, coordination; kept on the unit's row.
constexpr int kLinks = Qt::UserRole + 1;

// Entry 0 is blank with a null key and stands for no link. MostraUnidade selects it for a null
// link and btnOKClick sends it as null, so it must stay first.
void MontaLookup(QComboBox *c, const QString &sql)
{
    c->clear();
    c->addItem(QString(), QVariant());
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        c->addItem(q.field(1).asString(), q.field(0).asInteger());
}
} // namespace

TfrmVkdUnidadeNegocio::TfrmVkdUnidadeNegocio(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmVkdUnidadeNegocio"));
    setWindowTitle(QStringLiteral("Cadastro de Unidades"));
    resize(760, 540);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Unidades de Negocio"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    grdUnidades = new QTreeWidget;
    grdUnidades->setObjectName(QStringLiteral("grdUnidades"));
    grdUnidades->setRootIsDecorated(false);
    grdUnidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUnidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUnidades->setHeaderLabels({QStringLiteral("Unidade de Negócio"), QStringLiteral("C.N.P.J.")});
    grdUnidades->setColumnWidth(0, 360);
    raiz->addWidget(grdUnidades, 1);
    auto *form = new QFormLayout;
    auto combo = [this, form](const char *nome, const QString &rotulo) {
        return NaLinhaDoForm<QComboBox>(form, rotulo, this, nome);
    };
    cmbRegional = combo("cmbRegional", QStringLiteral("Regional"));
    cmbSeguranca1 = combo("cmbSeguranca1", QStringLiteral("Vevev de Segurança (Visibilidade)"));
    cmbSeguranca2 = combo("cmbSeguranca2", QStringLiteral("Vevev de Segurança (Gestão/Auditoria)"));
    cmbEmpresa = combo("cmbEmpresa", QStringLiteral("Empresa"));
    cmbCoordenacao = combo("cmbCoordenacao", QStringLiteral("Coordenação"));
    raiz->addLayout(form);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnEdita = new QPushButton(QStringLiteral("Altera"));
    btnEdita->setObjectName(QStringLiteral("btnEdita"));
    btnOK = new QPushButton(QStringLiteral("Ok!"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    botoes->addWidget(btnEdita);
    botoes->addWidget(btnOK);
    raiz->addLayout(botoes);
    // Must come after the combos and btnOK have been created, since it uses them.
    HabilitaEdicao(false);

    connect(btnEdita, &QPushButton::clicked, this, [this] { btnEditaClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(grdUnidades, &QTreeWidget::currentItemChanged, this, [this] { qryUnidadeNegocioAfterScroll(); });
}

// MostraUnidade pairs this list by position with columns 3 to 7 of the query in AbreUnidades. A
// combo added or moved here needs the same change there and in the order used by btnOKClick.
QList<QComboBox *> TfrmVkdUnidadeNegocio::combos() const
{
    return {cmbRegional, cmbSeguranca1, cmbSeguranca2, cmbEmpresa, cmbCoordenacao};
}

// The lookups are filled before the units because MostraUnidade searches the combos for the keys
// of the current row. The two security combos offer the same groups.
void TfrmVkdUnidadeNegocio::FormShow()
{
    MontaLookup(cmbRegional, QStringLiteral("select idVevev, nmVevev from dbNERVAL.vkdVevev where flSeguranca = 0 order by nmVevev"));
    MontaLookup(cmbSeguranca1, QStringLiteral("select idVevev, nmVevev from dbNERVAL.vkdVevev where flSeguranca = 1 order by nmVevev"));
    MontaLookup(cmbSeguranca2, QStringLiteral("select idVevev, nmVevev from dbNERVAL.vkdVevev where flSeguranca = 1 order by nmVevev"));
    // The company's nmEmpresa is shown where nmRazaoSocial is null, and ordering by column 2 sorts
    // by the name actually shown.
    MontaLookup(cmbEmpresa, QStringLiteral("select idEmpresa, coalesce(nmRazaoSocial, nmEmpresa) from tbgEmpresa order by 2"));
    MontaLookup(cmbCoordenacao, QStringLiteral("select idCoordenacao, nmCoordenacao from tbgCoordenacao order by nmCoordenacao"));
    AbreUnidades();
}

// Escape closes the window even during an edit, and choices not confirmed with Ok! are not
// written.
void TfrmVkdUnidadeNegocio::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

void TfrmVkdUnidadeNegocio::AbreUnidades()
{
    // The key is read before clear() deletes the items, so that the reload can return to the same
    // unit.
    const int atual = grdUnidades->currentItem() ? grdUnidades->currentItem()->data(0, Qt::UserRole).toInt() : 0;
    // Clearing and refilling the grid would otherwise emit currentItemChanged and refresh the
    // combos from rows that do not have their links yet.
    QSignalBlocker bloqueio(grdUnidades);
    grdUnidades->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select U.idUNIDADENEGOCIO, U.nmUNIDADENEGOCIO, U.cdCNPJ, U.idVevev, U.idVevevSeguranca, U.idVevev2,"
                            " U.idEmpresa, U.idCoordenacao from dbNERVAL.vkdUnidadeNegocio U order by U.nmUNIDADENEGOCIO"));
    q.open();
    QTreeWidgetItem *escolhido = nullptr;
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(grdUnidades, {q.field(1).asString(), q.field(2).asString()});
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
        QVariantList links;
        // A null link is kept as an empty QVariant, so it is not confused with a key.
        for (int c = 3; c <= 7; ++c)
            links << (q.field(c).isNull() ? QVariant() : QVariant(q.field(c).asInteger()));
        it->setData(0, kLinks, links);
        // The first row is the fallback and gives way to the remembered unit when it turns up.
        // With atual 7 and units 3, 5 and 7, the choice is 3 and then 7; if 7 is gone, 3 stays.
        if (q.field(0).asInteger() == atual || !escolhido)
            escolhido = it;
    }
    if (escolhido)
        grdUnidades->setCurrentItem(escolhido);
    bloqueio.unblock();
    // One explicit call makes up for the blocked signals. It also blanks the combos when the grid
    // is empty.
    qryUnidadeNegocioAfterScroll();
}

void TfrmVkdUnidadeNegocio::MostraUnidade()
{
    const QTreeWidgetItem *it = grdUnidades->currentItem();
    const QVariantList links = it ? it->data(0, kLinks).toList() : QVariantList();
    const QList<QComboBox *> cs = combos();
    for (int i = 0; i < cs.size(); ++i) {
        const QVariant v = i < links.size() ? links[i] : QVariant();
        cs[i]->setCurrentIndex(v.isNull() ? 0 : cs[i]->findData(v));
    }
}

void TfrmVkdUnidadeNegocio::HabilitaEdicao(bool habilita)
{
    for (QComboBox *c : combos())
        c->setEnabled(habilita);
    btnOK->setEnabled(habilita);
}

// Moving to another row during an edit drops the unsaved choices: the combos are locked and filled
// again from the new row's links.
void TfrmVkdUnidadeNegocio::qryUnidadeNegocioAfterScroll()
{
    HabilitaEdicao(false);
    MostraUnidade();
}

void TfrmVkdUnidadeNegocio::btnEditaClick()
{
    if (!grdUnidades->currentItem())
        return;
    HabilitaEdicao(true);
}

void TfrmVkdUnidadeNegocio::btnOKClick()
{
    const QTreeWidgetItem *it = grdUnidades->currentItem();
    if (!it)
        return;
    // Index 0 is the blank entry and -1 means nothing chosen; both are sent as null.
    auto chave = [](const QComboBox *c) { return c->currentIndex() > 0 ? c->currentData() : QVariant(); };
    // These values come from the row as it was loaded, not from the combos, so the procedure
    // receives the earlier links beside the new ones.
    QStringList lidos;
    for (const QVariant &v : it->data(0, kLinks).toList())
        lidos << (v.isNull() ? QStringLiteral("NULL") : QString::number(v.toInt()));
    const int id = it->data(0, Qt::UserRole).toInt();
    // The links in the table's order: regional, management/audit group, visibility group, company, coordination.
    const QList<int> ordem = {0, 2, 1, 3, 4};
    // The stored links follow combos(), so positions 1 and 2 are swapped here. Links 4, 9, null,
    // 2, null become {4,NULL,9,2,NULL}.
    QStringList lidosNaOrdem;
    for (int i : ordem)
        lidosNaOrdem << lidos.value(i, QStringLiteral("NULL"));
    const bool ok = ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPUvkdUnidadeNegocio"),
               {{QStringLiteral("idUnidadeNegocio"), id}, {QStringLiteral("idVevev"), chave(cmbRegional)},
                {QStringLiteral("idVevev2"), chave(cmbSeguranca2)}, {QStringLiteral("idVevevSeguranca"), chave(cmbSeguranca1)},
                {QStringLiteral("idEmpresa"), chave(cmbEmpresa)}, {QStringLiteral("idCoordenacao"), chave(cmbCoordenacao)},
                {QStringLiteral("lidos"), QLatin1Char('{') + lidosNaOrdem.join(QLatin1Char(',')) + QLatin1Char('}')},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }, Avisos ? *Avisos : TAvisos::Programa());
    // After a failure the combos stay unlocked with the user's choices, ready for another attempt.
    if (!ok)
        return;
    HabilitaEdicao(false);
    // The reload renews the links kept on the rows, so a further edit sends the values now stored
    // as the earlier ones.
    AbreUnidades();
}
