/*
 * Lists the active branches visible to the user and opens the picture collection of the selected
 * one. MontaLista does the querying for the first showing, for a search and for the refresh after
 * a collection closes. Each row carries the branch key in its item data, which AbreAcervo hands to
 * TfrmAcervo before showing it.
 */
#include "documents/files/frmFiliailAcervo.h"
#include "documents/files/frmAcervo.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/MetadadosTelas.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmFiliailAcervo);

TfrmFiliailAcervo::TfrmFiliailAcervo(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmFiliailAcervo"), QStringLiteral("Lista Filiais - Acervo"), QSize(640, 480));
    AplicaMetadados(this);
    auto *linha = new QHBoxLayout;
    cbbFiltro = new QComboBox(this);
    cbbFiltro->setObjectName(QStringLiteral("cbbFiltro"));
    // MontaLista tests the position in this box: index 1 is the CNPJ, anything else searches by
    // name.
    cbbFiltro->addItems({QStringLiteral("Nome da Filial"), QStringLiteral("CNPJ")});
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    btnPesquisar = new QToolButton(this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("Pesquisar"));
    linha->addWidget(cbbFiltro);
    linha->addWidget(edtFiltro, 1);
    linha->addWidget(btnPesquisar);
    raiz->addLayout(linha);
    lsvFiliais = new QTreeWidget(this);
    lsvFiliais->setObjectName(QStringLiteral("lsvFiliais"));
    lsvFiliais->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("CNPJ")});
    lsvFiliais->setRootIsDecorated(false);
    lsvFiliais->header()->resizeSection(0, 380);
    raiz->addWidget(lsvFiliais, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Duplo clique sobre a filial para ter acesso as opções de acervo da mesma"), this));
    connect(btnPesquisar, &QToolButton::clicked, this, &TfrmFiliailAcervo::Pesquisa);
    connect(edtFiltro, &QLineEdit::returnPressed, this, &TfrmFiliailAcervo::Pesquisa);
    connect(lsvFiliais, &QTreeWidget::itemDoubleClicked, this, [this] { AbreAcervo(); });
    // A replacement must also return only when the form is finished with, because AbreAcervo
    // deletes it right after the call.
    MostraAcervo = [](TfrmAcervo *f) { Local->MostraForm(f, true); };
}

void TfrmFiliailAcervo::FormShow()
{
    TfrmSimples::FormShow();
    MontaLista();
}

// Rebuilds the whole list; the text of the filter counts only when pesquisa is true.
void TfrmFiliailAcervo::MontaLista(bool pesquisa)
{
    // The join with segVisibilidadeFilial limits the rows to the user's branches. Counting in a
    // subselect keeps branches with no picture, with Qtd at 0.
    QString sql = QStringLiteral(
        "select F.idFilial, F.nmFilial, formatarCNPJ(F.cdCNPJ) as cdCNPJ,"
        "       (select count(*) from tbgFilialAcervo A where A.idFilial = F.idFilial) as Qtd"
        "  from tbgFilial F"
        "  join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
        " where not F.flDesativada");
    QVariantMap p{{QStringLiteral("usuario"), Local->idUsuario}};
    if (pesquisa) {
        // Only fixed SQL is joined here; the typed text travels as the parameter :texto, inserted
        // just below because the query names it only in a search. The CNPJ is compared with the
        // column itself, not with the formatted text shown.
        sql += cbbFiltro->currentIndex() == 1 ? QStringLiteral(" and F.cdCNPJ like '%' || :texto || '%'")
                                              : QStringLiteral(" and F.nmFilial ilike '%' || :texto || '%'");
        p.insert(QStringLiteral("texto"), edtFiltro->text().trimmed());
    }
    sql += QStringLiteral(" order by F.nmFilial");
    lsvFiliais->clear();
    auto q = Local->NovaQuery(sql, nullptr, p);
    const QIcon sem = style()->standardIcon(QStyle::SP_DirIcon), com = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvFiliais, {q->fieldByName(QStringLiteral("nmFilial")).asString().trimmed(),
                                                    q->fieldByName(QStringLiteral("cdCNPJ")).asString()});
        // Only having pictures or not matters: a Qtd of 0 stores 0 and gets the folder icon, a Qtd
        // of 3 stores 1 and gets the other one.
        const bool temAcervo = q->fieldByName(QStringLiteral("Qtd")).asInteger() >= 1;
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idFilial")).asInteger());
        it->setData(0, Qt::UserRole + 1, temAcervo ? 1 : 0);
        it->setIcon(0, temAcervo ? com : sem);
    }
}

// A blank filter is refused here, as it would match every name; the full list comes from
// MontaLista without a search.
void TfrmFiliailAcervo::Pesquisa()
{
    if (edtFiltro->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que deseja ser pesquisado!"), true);
        edtFiltro->setFocus();
        return;
    }
    MontaLista(true);
}

void TfrmFiliailAcervo::AbreAcervo()
{
    QTreeWidgetItem *it = lsvFiliais->currentItem();
    // The current item can exist without being selected, so both are tested before a branch is
    // taken from it.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione uma Filial que deseja ver o acervo!"));
        return;
    }
    auto *f = new TfrmAcervo(this);
    // Both values are copied before the form is shown, since the MontaLista at the end destroys
    // the item they come from.
    f->idFilial = it->data(0, Qt::UserRole).toInt();
    f->nmFilial = it->text(0);
    if (MostraAcervo)
        MostraAcervo(f);
    // As a child of this window the form would otherwise live until the window closes, one more
    // for each branch opened.
    delete f;
    // Pictures may have been added or removed, so the icons are read again, keeping the filter if
    // it has text.
    MontaLista(!edtFiltro->text().trimmed().isEmpty());
}
