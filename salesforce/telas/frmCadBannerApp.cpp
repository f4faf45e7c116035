/*
 * Lists the app's banners in a grid and adds, edits or deletes them through the expediente
 * functions. CarregaLista stores the key, type and full address of a banner in the hidden data of
 * its description cell, and dbgrd2CellClick reads them from there without a new query. The click
 * handlers reload the whole grid after an attempted change, except when an error in adding leaves
 * btnNovoClick early.
 */
#include "salesforce/telas/frmCadBannerApp.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"
#include "salesforce/telas/frmInformaBanner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadBannerApp);

namespace {
// Grid positions, used both to place cells and to recognise the clicked one; they must keep the
// order of the header labels and agree with the column count of 4.
enum ColunaBanner { cDescricao = 0, cUrl, cEditar, cExcluir };
// Qt::UserRole itself holds idBanner, so the type and the full address take the next two roles.
constexpr int kPapelTipo = Qt::UserRole + 1;
constexpr int kPapelUrl = Qt::UserRole + 2;
} // namespace

TfrmCadBannerApp::TfrmCadBannerApp(QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadBannerApp"), QStringLiteral("Cadastro dos Banner para o App Tavoro"),
                                   QSize(900, 480));
    AplicaMetadados(this);
    auto *titulo = new QLabel(QStringLiteral("Banners do App Tavoro"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    v->addWidget(titulo);
    dbgrd2 = Nomeado<QTableWidget>(this, "dbgrd2");
    dbgrd2->setColumnCount(4);
    dbgrd2->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("URL"), QStringLiteral("Editar"), QStringLiteral("Excluir")});
    dbgrd2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in place; changes go through TfrmInformaBanner, opened from the
    // "Editar" cell.
    dbgrd2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrd2->verticalHeader()->hide();
    dbgrd2->setColumnWidth(cDescricao, 250);
    dbgrd2->setColumnWidth(cUrl, 420);
    dbgrd2->setColumnWidth(cEditar, 60);
    dbgrd2->setColumnWidth(cExcluir, 60);
    v->addWidget(dbgrd2, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnNovo = Nomeado<QPushButton>(this, "btnNovo", QStringLiteral("Novo"));
    h->addWidget(btnNovo);
    v->addLayout(h);
    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnNovoClick(); }); });
    connect(dbgrd2, &QTableWidget::cellClicked, this, [this](int l, int c) { ExecutaAcao([this, l, c] { dbgrd2CellClick(l, c); }); });
}

void TfrmCadBannerApp::FormShow()
{
    // The base show step is not run: the list keeps the default command time-out.
    CarregaLista();
}

void TfrmCadBannerApp::CarregaLista()
{
    db::Query q;
    // URL is cut to 250 characters for display, while urlBanner comes whole for editing.
    q.setSQL(QStringLiteral("select idBanner, dsBanner, urlBanner, tipoBanner, left(urlBanner, 250) as URL, '' as ED, '' as EX"
                            "  from appBanner order by idBanner"));
    q.open();
    // Removing the rows also deletes their items, so an item pointer taken before a reload must
    // not be used after it.
    dbgrd2->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const int l = dbgrd2->rowCount();
        dbgrd2->insertRow(l);
        auto *d = new QTableWidgetItem(q.fieldByName(QStringLiteral("dsBanner")).asString());
        d->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idBanner")).asInteger());
        d->setData(kPapelTipo, q.fieldByName(QStringLiteral("tipoBanner")).asInteger());
        // The edit dialog starts from this full value. With a 300-character address, starting from
        // the visible cell would lose the last 50 characters on saving.
        d->setData(kPapelUrl, q.fieldByName(QStringLiteral("urlBanner")).asString());
        dbgrd2->setItem(l, cDescricao, d);
        dbgrd2->setItem(l, cUrl, new QTableWidgetItem(q.fieldByName(QStringLiteral("URL")).asString()));
        auto *ed = new QTableWidgetItem(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
        auto *ex = new QTableWidgetItem(style()->standardIcon(QStyle::SP_TrashIcon), QString());
        dbgrd2->setItem(l, cEditar, ed);
        dbgrd2->setItem(l, cExcluir, ex);
    }
}

void TfrmCadBannerApp::btnNovoClick()
{
    TfrmInformaBanner dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Key 0 stands for a banner that has no record yet. The stored type is one above the dialog's
    // index: index 0 is saved as 1. An exception here is not caught locally and passes to
    // ExecutaAcao, skipping the reload.
    expediente::GravaBanner(0, dlg.edtDescricao->text(), dlg.edtUrl->text(), dlg.TipoBanner() + 1);
    CarregaLista();
}

void TfrmCadBannerApp::dbgrd2CellClick(int linha, int coluna)
{
    // The row is checked first because item() gives null outside the grid and the result is
    // dereferenced below.
    if (linha < 0 || linha >= dbgrd2->rowCount())
        return;
    const QTableWidgetItem *d = dbgrd2->item(linha, cDescricao);
    // The key is copied out because the item does not survive CarregaLista.
    const int id = d->data(Qt::UserRole).toInt();
    if (coluna == cExcluir) {
        if (Local->MSG_SIM_NAO(QStringLiteral("Tem certeza que deseja excluir este registro?")) != mrYes)
            return;
        try {
            expediente::ExcluiBanner(id);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro ao Excluir: ") + QString::fromUtf8(e.what()), true);
        }
        // The reload also follows a failed deletion, so the grid shows what the table really
        // holds.
        CarregaLista();
    } else if (coluna == cEditar) {
        TfrmInformaBanner dlg(this);
        dlg.edtDescricao->setText(d->text().trimmed());
        dlg.edtUrl->setText(d->data(kPapelUrl).toString().trimmed());
        // Reverses the shift made on saving: a stored type 2 selects index 1.
        dlg.DefineTipoBanner(d->data(kPapelTipo).toInt() - 1);
        if (dlg.exec() != QDialog::Accepted)
            return;
        try {
            expediente::GravaBanner(id, dlg.edtDescricao->text(), dlg.edtUrl->text(), dlg.TipoBanner() + 1);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro ao Alterar: ") + QString::fromUtf8(e.what()), true);
        }
        // Reached after success and after a reported error alike; a cancelled dialog has already
        // returned without a reload.
        CarregaLista();
    }
}
