/*
 * Searches employees by one chosen criterion and opens the contact dialog for the one
 * double-clicked. Pesquisa runs the query and copies its rows to the list, keeping the employee
 * key in each item. The query stays open afterwards, because lsvFuncionarioDblClick uses that key
 * to find the row again and fill the dialog from it. An accepted dialog runs the search once more,
 * so the list shows the new numbers.
 */
#include "salesforce/telas/frmAtualizaContatoFuncionario.h"

#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "salesforce/expediente/Expediente.h"
#include "salesforce/telas/frmContatosFuncionario.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtualizaContatoFuncionario);

TfrmAtualizaContatoFuncionario::TfrmAtualizaContatoFuncionario(QWidget *parent) : TfrmSimples(parent)
{
    // Closing the window deletes it, so a pointer kept by an opener is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAtualizaContatoFuncionario"), QStringLiteral("Atualiação Fones - Funcionário"),
                                   QSize(980, 520));
    SetTag(this, 109000153);
    auto *g = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *h = new QHBoxLayout(g);
    cmbLocalizaPor = Nomeado<QComboBox>(g, "cmbLocalizaPor");
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Filial"), QStringLiteral("CPF"), QStringLiteral("Cargo")});
    edtLocaliza = Nomeado<QLineEdit>(g, "edtLocaliza");
    edtLocaliza->setToolTip(QStringLiteral("Pressione Enter Ou Clique na Lupa ao Lado pra pesquisar"));
    btnLocaliza = Nomeado<QToolButton>(g, "btnLocaliza");
    btnLocaliza->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnLocaliza->setToolTip(edtLocaliza->toolTip());
    h->addWidget(cmbLocalizaPor);
    h->addWidget(edtLocaliza, 1);
    h->addWidget(btnLocaliza);
    v->addWidget(g);
    auto *gl = new QGroupBox(QStringLiteral("Duplo Clique Sobre A Pessoa que Deseja Alterar O Contato"), this);
    auto *vl = new QVBoxLayout(gl);
    lsvFuncionario = ui::NovaListaDeLinhas(gl, {QStringLiteral("Funcionário"), QStringLiteral("Cargo"), QStringLiteral("Filial"),
                                                QStringLiteral("Fone principal"), QStringLiteral("Fone Fixo"), QStringLiteral("Outros Contato")},
                                           {250, 160, 160, 110, 110, 140});
    lsvFuncionario->setObjectName(QStringLiteral("lsvFuncionario"));
    vl->addWidget(lsvFuncionario);
    v->addWidget(gl, 1);
    // Enter and the magnifier button run the same search, each through ExecutaAcao.
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { Pesquisa(); }); });
    connect(btnLocaliza, &QToolButton::clicked, this, [this] { ExecutaAcao([this] { Pesquisa(); }); });
    connect(lsvFuncionario, &QTreeWidget::itemDoubleClicked, this, [this] { ExecutaAcao([this] { lsvFuncionarioDblClick(); }); });
}

void TfrmAtualizaContatoFuncionario::Pesquisa()
{
    const QString texto = edtLocaliza->text().trimmed();
    // Blank text is refused here, since a "contains" search on nothing would not narrow the list.
    if (texto.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que Deseja Pesquisar!"), true);
        edtLocaliza->setFocus();
        return;
    }
    // The conditions stand in the order of the entries of cmbLocalizaPor; a new entry needs its
    // condition at the same position and a wider upper bound below.
    static const char *const kCondicoes[4] = {"F.nmFuncionario ilike :texto", "F.nmFilial ilike :texto", "F.cpf = :texto",
                                              "F.Cargo ilike :texto"};
    // A combo box without a selection gives -1, which becomes 0 and searches by name.
    const int tipo = qBound(0, cmbLocalizaPor->currentIndex(), 3);
    // The query object is reused between searches, so the former result and its parameters are
    // dropped before the new text is set.
    qry.close();
    qry.clearParams();
    // The left join keeps employees who have no complement row; their phone fields come back null.
    // Only fixed condition text is inserted through %1 and %2, while what the user typed travels
    // as a bound parameter.
    qry.setSQL(QStringLiteral("select distinct F.idFuncionario, F.nmFuncionario, F.Cargo, F.nmFilial, C.cdFoneCelular, C.cdFoneFixo,"
                              "       C.cdFoneSMS, C.idFuncionarioComplemento"
                              "  from dbFolha.vwCarreiraAtiva F"
                              "  left join dbFolha.folFuncionarioComplemento C on F.idFuncionario = C.idFuncionario"
                              " where %1 and %2"
                              " order by F.nmFuncionario")
                   .arg(QString::fromLatin1(kCondicoes[tipo]), expediente::FilialVisivel(QStringLiteral("F.idFilial"))));
    // Index 2 is the CPF, compared by equality and therefore bound without a pattern; the other
    // three use ilike and get one from LikeContem.
    qry.bind(QStringLiteral("texto"), tipo == 2 ? edtLocaliza->text() : db::LikeContem(edtLocaliza->text()));
    qry.bind(QStringLiteral("usuario"), Local->idUsuario);
    qry.open();
    lsvFuncionario->clear();
    for (qry.first(); !qry.eof(); qry.next()) {
        auto s = [this](const char *c) { return qry.fieldByName(QLatin1String(c)).asString(); };
        // The values follow the column titles, not the field names: "Fone principal" shows
        // cdFoneSMS and "Outros Contato" shows cdFoneCelular.
        auto *it = new QTreeWidgetItem(lsvFuncionario, {s("nmFuncionario"), s("Cargo"), s("nmFilial"), s("cdFoneSMS"),
                                                        s("cdFoneFixo"), s("cdFoneCelular")});
        // The key ties the item to its query row, which lsvFuncionarioDblClick looks up by it.
        it->setData(0, Qt::UserRole, qry.fieldByName(QStringLiteral("idFuncionario")).asInteger());
    }
}

void TfrmAtualizaContatoFuncionario::lsvFuncionarioDblClick()
{
    QTreeWidgetItem *it = lsvFuncionario->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Funcionário que Deseja Alterar os Contatos"), true);
        return;
    }
    const int func = it->data(0, Qt::UserRole).toInt();
    // Besides checking that the row exists, locate moves the query to it; the fieldByName calls
    // below read from that position.
    if (!qry.locate(QStringLiteral("idFuncionario"), func))
        return;
    TfrmContatosFuncionario dlg(this);
    dlg.idFuncionario = func;
    dlg.idFuncionarioComplemento = qry.fieldByName(QStringLiteral("idFuncionarioComplemento")).asInteger();
    dlg.lblFuncionario->setText(qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed());
    dlg.edtFoneSMS->setText(qry.fieldByName(QStringLiteral("cdFoneSMS")).asString());
    dlg.EdtCdTelefones->setText(qry.fieldByName(QStringLiteral("cdFoneFixo")).asString());
    dlg.edtFOneCelular->setText(qry.fieldByName(QStringLiteral("cdFoneCelular")).asString());
    // The list is rebuilt from whatever the search box and criterion hold now, and the former
    // selection is lost.
    if (dlg.exec() == QDialog::Accepted)
        Pesquisa();
}
