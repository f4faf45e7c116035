/*
 * Offers a search for message recipients in three kinds of record and returns the rows the user
 * checks. The chosen radio button decides which query btnLocalizarClick runs, and all three
 * queries end in Preenche, which rebuilds the list and keeps each row's key beside its name.
 * btnIncluirClick closes the dialog with a positive result once at least one row is checked.
 * Nothing is written to the database here: the caller reads TipoEscolhido and Chaves afterwards,
 * and needs both, since a key has no meaning without its kind.
 */
#include "aftersales/telas/frmIncluirDestinatarioDaMensagem.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmIncluirDestinatarioDaMensagem::TfrmIncluirDestinatarioDaMensagem(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmIncluirDestinatarioDaMensagem"), QStringLiteral("Incluir Vevev ou Usuário"),
                                   QSize(520, 480));
    setSizeGripEnabled(false);
    auto *topo = new QHBoxLayout;
    imgTipo = Nomeado<QLabel>(this, "imgTipo");
    topo->addWidget(imgTipo);
    auto *titulo = new QLabel(QStringLiteral("Incluir Vevev, Filial ou Usuário"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    topo->addWidget(titulo, 1);
    v->addLayout(topo);
    auto *tipos = new QHBoxLayout;
    rbVevev = Nomeado<QRadioButton>(this, "rbVevev", QStringLiteral("Vevev"));
    rbUsuario = Nomeado<QRadioButton>(this, "rbUsuario", QStringLiteral("Usuário"));
    rbFilial = Nomeado<QRadioButton>(this, "rbFilial", QStringLiteral("Filial Administrativa"));
    rbVevev->setChecked(true);
    tipos->addWidget(rbVevev);
    tipos->addWidget(rbUsuario);
    tipos->addWidget(rbFilial);
    tipos->addStretch(1);
    v->addLayout(tipos);
    auto *busca = new QHBoxLayout;
    edtLocalizar = Nomeado<QLineEdit>(this, "edtLocalizar");
    btnLocalizar = Nomeado<QPushButton>(this, "btnLocalizar", QStringLiteral("Localizar"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
    // them. Enter is given its meaning in FormKeyDown instead, according to the focus.
    btnLocalizar->setAutoDefault(false);
    busca->addWidget(edtLocalizar, 1);
    busca->addWidget(btnLocalizar);
    v->addLayout(busca);
    lsvLista = ui::NovaListaDeLinhas(this, {QStringLiteral("Nome")}, {450});
    lsvLista->setObjectName(QStringLiteral("lsvLista"));
    v->addWidget(lsvLista, 1);
    auto *fecho = new QHBoxLayout;
    chkMarcaTodos = Nomeado<QCheckBox>(this, "chkMarcaTodos", QStringLiteral("Marca/desmarca todos"));
    btnIncluir = Nomeado<QPushButton>(this, "btnIncluir", QStringLiteral("Incluir"));
    btnIncluir->setAutoDefault(false);
    fecho->addWidget(chkMarcaTodos);
    fecho->addStretch(1);
    fecho->addWidget(btnIncluir);
    v->addLayout(fecho);

    // A folder stands for Vevev and a file for the other two kinds.
    auto icone = [this] {
        imgTipo->setPixmap(style()->standardIcon(rbVevev->isChecked() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon).pixmap(24, 24));
    };
    // The first call is made by hand, because rbVevev was checked before the signals were
    // connected.
    icone();
    // Changing the choice toggles two buttons, the one left and the one taken, so the picture is
    // set twice; it is read from rbVevev each time and ends up right in either order.
    for (QRadioButton *rb : {rbVevev, rbUsuario, rbFilial})
        connect(rb, &QRadioButton::toggled, this, icone);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmIncluirDestinatarioDaMensagem::btnLocalizarClick);
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmIncluirDestinatarioDaMensagem::btnIncluirClick);
    // Uses clicked, which only a user's action emits, so checking the box from code would leave
    // the rows alone.
    connect(chkMarcaTodos, &QCheckBox::clicked, this, [this] { ui::MarcaLsv(lsvLista, chkMarcaTodos->isChecked()); });
}

TfrmIncluirDestinatarioDaMensagem::Tipo TfrmIncluirDestinatarioDaMensagem::TipoEscolhido() const
{
    // Vevev is the fallback when neither of the other two is checked, matching the default branch
    // in btnLocalizarClick.
    return rbUsuario->isChecked() ? Usuario : rbFilial->isChecked() ? Filial : Vevev;
}

QList<int> TfrmIncluirDestinatarioDaMensagem::Chaves() const
{
    return ui::ChavesMarcadasLsv(lsvLista);
}

void TfrmIncluirDestinatarioDaMensagem::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // tested.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (edtLocalizar->hasFocus()) {
            // Key is passed by reference: the zero tells the caller that the key was used up, and
            // the return keeps the base class from acting on it too.
            Key = 0;
            btnLocalizarClick();
            return;
        }
        // Enter in the list confirms, with the same check for an empty selection as the button.
        if (lsvLista->hasFocus()) {
            Key = 0;
            btnIncluirClick();
            return;
        }
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

// Shared by the three searches. The sql must contain the :texto parameter and return the columns
// named by chave and texto.
void TfrmIncluirDestinatarioDaMensagem::Preenche(const QString &sql, const QString &chave, const QString &texto)
{
    // Checks made in an earlier search go away with the rows, so one confirmation covers the
    // results of a single search.
    lsvLista->clear();
    db::Query q;
    q.setSQL(sql);
    q.bind(QStringLiteral("texto"), db::LikeContem(edtLocalizar->text().trimmed()));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Giving the list as parent appends the item, so the rows keep the order of the query.
        auto *it = new QTreeWidgetItem(lsvLista, {q.fieldByName(texto).asString().trimmed()});
        it->setData(0, Qt::UserRole, q.fieldByName(chave).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // New rows follow the "all" box: with it ticked, a search comes back with every row
        // already checked.
        it->setCheckState(0, chkMarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmIncluirDestinatarioDaMensagem::LocalizaGrupos()
{
    Preenche(QStringLiteral("select idVevev, nmVevev from segVevev where nmVevev ilike :texto order by nmVevev"),
             QStringLiteral("idVevev"), QStringLiteral("nmVevev"));
}

void TfrmIncluirDestinatarioDaMensagem::LocalizaUsuarios()
{
    // The row shows "login - name" but the filter looks at the person's name alone. The key is
    // idPessoa, and users with an inactivation date are left out.
    Preenche(QStringLiteral("select P.idPessoa, trim(U.nmLogin) || ' - ' || trim(P.nmPessoa) as nome"
                            "  from segUsuario U join tbgPessoa P on P.idPessoa = U.idPessoa"
                            " where U.dtInativo is null and P.nmPessoa ilike :texto order by U.nmLogin, P.nmPessoa"),
             QStringLiteral("idPessoa"), QStringLiteral("nome"));
}

void TfrmIncluirDestinatarioDaMensagem::LocalizaFiliais()
{
    // The text is matched against the administrative branch, while the rows are its branches. If
    // the text matches one administrative branch with three active branches, three rows appear,
    // whatever their own names are.
    Preenche(QStringLiteral("select F.idFilial, F.nmFilial from tbgFilialAdministrativa FA"
                            "  join tbgFilial F on F.idFilialAdministrativa = FA.idFilialAdministrativa"
                            " where not FA.flDesativada and not F.flDesativada and FA.nmFilialAdministrativa ilike :texto"
                            " order by F.nmFilial"),
             QStringLiteral("idFilial"), QStringLiteral("nmFilial"));
}

void TfrmIncluirDestinatarioDaMensagem::btnLocalizarClick()
{
    switch (TipoEscolhido()) {
    case Usuario: LocalizaUsuarios(); break;
    case Filial: LocalizaFiliais(); break;
    default: LocalizaGrupos(); break;
    }
}

void TfrmIncluirDestinatarioDaMensagem::btnIncluirClick()
{
    // Also true when no search was made yet, since the list is then empty.
    if (Chaves().isEmpty()) {
        // Vevev and Filial share the "grupo" wording; only users have a message of their own.
        Local->MSG_OK(TipoEscolhido() == Usuario ? QStringLiteral("Selecione pelo menos um usuário para incluir.")
                                                 : QStringLiteral("Selecione pelo menos um grupo para incluir."),
                      true);
        lsvLista->setFocus();
        return;
    }
    // 1 is the value of QDialog::Accepted.
    Fecha(1);
}
