/*
 * Links entries of the Lentavia database to entries of Quorvane, once for users and once for
 * branches. The base dialog does the work: it fills two combos, asks for confirmation, records the
 * link through a function pointer and rebuilds the list of links from the database. The two
 * derived screens supply just the texts, the three queries and that function, held in Textos. Its
 * queries are read by column position, so the column order in each select is part of the contract.
 */
#include "cashdesk/telas/frmCadUsuarioLentaviaQuorvane.h"

#include "cashdesk/baixa/BaixaLentavia.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

// The two concrete screens are registered; their common base has a protected constructor and
// cannot be opened by itself.
QV_REGISTRA_TELA(TfrmCadUsuarioLentaviaQuorvane);
QV_REGISTRA_TELA(TfrmCadFilialLentaviaQuorvane);

// Builds the widgets empty; the combos and the list get their rows in FormShow, so no query runs
// during construction.
TfrmAssociacaoLentavia::TfrmAssociacaoLentavia(const Textos &textos, QWidget *parent)
    : TfrmSimples(parent), m_textos(textos)
{
    auto *v = IniciaDialogo(textos.nome, textos.titulo, QSize(640, 480));
    // Closing destroys the dialog, so it must be created with new, and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    v->addWidget(new QLabel(textos.instrucao, this));
    auto *g = new QGridLayout;
    cmbLentavia = new QComboBox(this);
    cmbLentavia->setObjectName(QStringLiteral("cmbLentavia"));
    cmbQuorvane = new QComboBox(this);
    cmbQuorvane->setObjectName(QStringLiteral("cmbQuorvane"));
    g->addWidget(new QLabel(QStringLiteral("Lentavia"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Quorvane"), this), 0, 2);
    g->addWidget(cmbLentavia, 1, 0);
    btnAssociar = new QPushButton(QStringLiteral("<< Associar (F5)  >>"), this);
    btnAssociar->setObjectName(QStringLiteral("btnAssociar"));
    g->addWidget(btnAssociar, 1, 1);
    g->addWidget(cmbQuorvane, 1, 2);
    v->addLayout(g);
    v->addWidget(new QLabel(QStringLiteral("Associações Efetuadas"), this));
    lista = new QTreeWidget(this);
    lista->setObjectName(QString::fromLatin1(textos.nomeLista));
    lista->setRootIsDecorated(false);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setHeaderLabels({QStringLiteral("Lentavia"), QStringLiteral("Quorvane")});
    v->addWidget(lista, 1);
    connect(btnAssociar, &QPushButton::clicked, this, [this] { btnAssociarClick(); });
    // idLentavia and idQuorvane follow the combos through these signals. When a combo is cleared
    // its current data is invalid, which toInt turns into 0, so 0 means that nothing is chosen.
    connect(cmbLentavia, &QComboBox::currentIndexChanged, this, [this] { idLentavia = cmbLentavia->currentData().toInt(); });
    connect(cmbQuorvane, &QComboBox::currentIndexChanged, this, [this] { idQuorvane = cmbQuorvane->currentData().toInt(); });
}

void TfrmAssociacaoLentavia::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        // Expects the id in column 0 and the text in column 1. The id travels as the item's data,
        // so two entries with equal text stay distinct.
        auto enche = [](QComboBox *c, const QString &sql) {
            c->clear();
            auto q = db::NovaQuery(sql);
            for (q->first(); !q->eof(); q->next())
                c->addItem(q->field(1).asString().trimmed(), q->field(0).asInteger());
            // An empty result leaves the index at -1, which btnAssociarClick takes as a missing
            // choice.
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        };
        enche(cmbLentavia, m_textos.sqlLentavia);
        enche(cmbQuorvane, m_textos.sqlQuorvane);
        MontaLista();
    });
}

// Rebuilds the list from nothing, so it shows what the database holds and not what was clicked.
// Columns 0, 1 and 2 are the key, the Lentavia text and the Quorvane text. The key differs by
// screen: the user query returns the Quorvane user's id, the branch query the Lentavia agency's
// id.
void TfrmAssociacaoLentavia::MontaLista()
{
    lista->clear();
    auto q = db::NovaQuery(m_textos.sqlLista);
    for (q->first(); !q->eof(); q->next()) {
        auto *item = new QTreeWidgetItem(lista);
        item->setData(0, Qt::UserRole, q->field(0).asInteger());
        item->setText(0, q->field(1).asString().trimmed());
        item->setText(1, q->field(2).asString().trimmed());
    }
}

void TfrmAssociacaoLentavia::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F5) {
        // Zeroing the key marks F5 as used; other keys go on to the base form.
        Key = 0;
        btnAssociarClick();
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

// Serves both the button and F5. Nothing is recorded unless both combos have an entry and the
// answer is yes.
void TfrmAssociacaoLentavia::btnAssociarClick()
{
    if (cmbLentavia->currentIndex() < 0 || cmbQuorvane->currentIndex() < 0) {
        Local->MSG_OK(m_textos.semSelecao, true);
        cmbLentavia->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Efetuar a Associação?")) != mrYes)
        return;
    const int lentavia = cmbLentavia->currentData().toInt();
    const int quorvane = cmbQuorvane->currentData().toInt();
    ExecutaAcao([&] {
        // The Quorvane id goes first, the reverse of the order on screen. Both are plain ints, so
        // a swap would compile and link the wrong entries.
        m_textos.associa(quorvane, lentavia);
        // Runs after the link is recorded so that the new row is read back; if associa throws, the
        // list stays as it was.
        MontaLista();
    });
}

// ---------------------------------------------------------------- users

TfrmCadUsuarioLentaviaQuorvane::TfrmCadUsuarioLentaviaQuorvane(QWidget *parent)
    : TfrmAssociacaoLentavia(
          {QStringLiteral("frmCadUsuarioLentaviaQuorvane"), QStringLiteral("Associar Usuários da Lentavia ao Usuário do Quorvane"),
           QStringLiteral("Selecione o Usuário da Lentavia e o Usuário do Quorvane"), "lstUsuarios",
           QStringLiteral("select idUsuario, trim(trim(nmUsuario) || ' - ' || trim(cdNick)) as Usuario"
                          " from dbOS.segUsuario order by nmUsuario"),
           QStringLiteral("select idUsuario, trim(trim(nmUsuario) || ' - ' || trim(nmLogin)) as Usuario"
                          " from vwUsuario order by nmUsuario"),
           QStringLiteral("select A.idUsuario, trim(trim(O.nmUsuario) || ' - ' || trim(O.cdNick)) as UsuarioOculos,"
                          " trim(trim(A.nmUsuario) || ' - ' || trim(A.nmLogin)) as UsuarioQuorvane"
                          " from vwUsuario A, dbOS.segUsuario O, segUsuario U"
                          " where U.idPessoa = A.idUsuario and U.idUsuarioLentavia = O.idUsuario"
                          " order by A.nmUsuario"),
           QStringLiteral("Selecione o Usuário da Lentavia e o Usuário do Quorvane."), AssociaUsuarioLentavia},
          parent)
{
    // A second name for the base's tree, not another widget. It can be set here because the base
    // constructor has already created lista.
    lstUsuarios = lista;
}

// ---------------------------------------------------------------- branches

TfrmCadFilialLentaviaQuorvane::TfrmCadFilialLentaviaQuorvane(QWidget *parent)
    : TfrmAssociacaoLentavia(
          {QStringLiteral("frmCadFilialLentaviaQuorvane"), QStringLiteral("Associar Filial da Lentavia à Filial do Quorvane"),
           QStringLiteral("Selecione a Filial da Lentavia e a Filial do Quorvane"), "lvFiliais",
           QStringLiteral("select idAgencia, trim(nmAgencia) as nmAgencia from dbOS.Agencia order by nmAgencia"),
           QStringLiteral("select idFilial, trim(nmFilial) as nmFilial from tbgFilial order by nmFilial"),
           QStringLiteral("select A.idAgencia, trim(A.nmAgencia) as FilialOculos, trim(F.nmFilial) as FilialQuorvane"
                          " from dbOS.Agencia A, tbgFilial F where F.idAgenciaLentavia = A.idAgencia order by F.nmFilial"),
           QStringLiteral("Selecione a Filial da Lentavia e a Filial do Quorvane."), AssociaFilialLentavia},
          parent)
{
    // As with lstUsuarios, this points to the tree that MontaLista fills.
    lvFiliais = lista;
}

} // namespace cashdesk
