/*
 * Links branches to the sales coordination chosen in the combo box. A change of the combo or of
 * the "only selected" box rebuilds the list from the database, and saving sends the listed rows
 * with their ticks and then reloads them. The list items are the working state: the branch id sits
 * in Qt::UserRole and the link in the check state, so ticks not yet saved are lost on a rebuild.
 */
#include "registries/filiais/frmCadCoordenacaoFilial.h"
#include "registries/filiais/CoordenacaoFilial.h"
#include "registries/comum/Rotinas.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadCoordenacaoFilial);

TfrmCadCoordenacaoFilial::TfrmCadCoordenacaoFilial(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);
    resize(520, 520);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    cmbCoordenacao = new QComboBox(this);
    f->addRow(QStringLiteral("Coordenação:"), cmbCoordenacao);
    v->addLayout(f);
    clbFiliais = new QListWidget(this);
    v->addWidget(clbFiliais, 1);
    auto *h = new QHBoxLayout;
    chkMarcaTodas = new QCheckBox(QStringLiteral("Marca / Desmarca Todas"), this);
    chkSomenteSelecionadas = new QCheckBox(QStringLiteral("Exibir somente selecionadas"), this);
    // Ticked before the connections are made: a toggled signal here would run MontaFiliais while
    // btnGravar does not exist yet.
    chkSomenteSelecionadas->setChecked(true);
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    h->addWidget(chkMarcaTodas);
    h->addWidget(chkSomenteSelecionadas);
    h->addStretch(1);
    h->addWidget(btnGravar);
    v->addLayout(h);
    connect(cmbCoordenacao, &QComboBox::currentIndexChanged, this, [this] { MontaFiliais(); });
    connect(chkSomenteSelecionadas, &QCheckBox::toggled, this, [this] { MontaFiliais(); });
    connect(chkMarcaTodas, &QCheckBox::clicked, this, [this](bool b) {
        for (int i = 0; i < clbFiliais->count(); ++i)
            clbFiliais->item(i)->setCheckState(b ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
}

void TfrmCadCoordenacaoFilial::FormShow()
{
    TfrmSimples::FormShow();
    // Filling the combo would fire currentIndexChanged and build the branch list early. With the
    // signals blocked it is built once, by the call at the end.
    const QSignalBlocker b(cmbCoordenacao);
    db::Query q;
    q.setSQL(QStringLiteral("select idCoordenacao, nmCoordenacao from comCoordenacao order by nmCoordenacao"));
    ui::MontaCbb(QString(), QStringLiteral("idCoordenacao"), QStringLiteral("nmCoordenacao"), cmbCoordenacao, &q, true);
    MontaFiliais();
}

void TfrmCadCoordenacaoFilial::MontaFiliais()
{
    clbFiliais->clear();
    const int coord = ui::CbbChaveEscolhida(cmbCoordenacao);
    // without any sales coordination there is nothing to link
    btnGravar->setEnabled(coord > 0);
    if (coord <= 0)
        return;
    db::Query q;
    CoordenacaoFilial::AbreFiliais(q, coord, chkSomenteSelecionadas->isChecked());
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nmFilial")).asString(), clbFiliais);
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idFilial")).asInteger());
        it->setCheckState(q.fieldByName(QStringLiteral("flVinculada")).asBoolean() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCadCoordenacaoFilial::btnGravarClick()
{
    // Unticked rows are sent too, so that a link can be taken away. A branch the filter left out
    // of the list is not sent at all.
    QList<QPair<int, bool>> listadas;
    for (int i = 0; i < clbFiliais->count(); ++i)
        listadas.append({clbFiliais->item(i)->data(Qt::UserRole).toInt(), clbFiliais->item(i)->checkState() == Qt::Checked});
    CoordenacaoFilial::Grava(ui::CbbChaveEscolhida(cmbCoordenacao), listadas);
    MontaFiliais();
}
