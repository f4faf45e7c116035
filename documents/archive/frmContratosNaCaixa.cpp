/*
 * Moves contract files between boxes and searches where they are or have been. In the moving
 * screen each choice feeds the next: the regional gives the branches and the unboxed contracts,
 * the branch gives the boxes, and the box gives the contracts inside it. The ids kept in the form
 * must follow the combos, because the queries and the moves read those ids. Both directions go
 * through arquivo::MudaCaixa, after which the two lists are read again. The two search dialogs
 * build one SQL text according to the chosen mode, fill their list through PreencheLista and limit
 * the rows to branches the user may see.
 */
#include "documents/archive/frmContratosNaCaixa.h"
#include "documents/archive/ArquivoFisico.h"
#include "documents/archive/ListasDaCaixa.h"
#include "documents/archive/ModeloSemCaixa.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

QV_REGISTRA_TELA(TfrmCadContratoNaCaixa);
QV_REGISTRA_TELA(TfrmLocalizaCaixaContrato);
QV_REGISTRA_TELA(TfrmHistoricoContratoCaixa);

namespace arquivo {
// Builds the sort expression without the "order by" itself, so callers can add further columns
// after it: "C.cdContrato" becomes "C.cdContrato nulls last". It must receive the integer column
// and not its text form, since 9 comes before 10 as a number but after it as text. The column goes
// into the SQL as it stands, so pass only fixed names.
QString OrdemDoContrato(const QString &coluna)
{
    return QStringLiteral("%1 nulls last").arg(coluna);   // contract numbers are integers
}
} // namespace arquivo

namespace {
// Rows of a query into a list view: one column per name, the first column's item data the key.
void PreencheLista(QTreeWidget *lsv, db::Query &q, const QStringList &colunas, const QString &chave)
{
    // Emptied first, so a new search replaces the former rows instead of adding to them.
    lsv->clear();
    for (q.first(); !q.eof(); q.next()) {
        // Giving the list as parent appends the row and hands its ownership to the list, so a
        // later clear() also frees it.
        auto *it = new QTreeWidgetItem(lsv);
        for (int i = 0; i < colunas.size(); ++i)
            it->setText(i, q.fieldByName(colunas[i]).displayText().trimmed());
        // An empty key name means the rows carry no id; the history uses this, as its rows are
        // moves and nothing is opened from them.
        if (!chave.isEmpty())
            it->setData(0, Qt::UserRole, q.fieldByName(chave).asInteger());
    }
}
} // namespace

// ---------------------------------------------------------------- moving screen
TfrmCadContratoNaCaixa::TfrmCadContratoNaCaixa(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmCadContratoNaCaixa"), QStringLiteral("Inserir Contratos Na Caixa"),
                               QSize(900, 600));
    AplicaMetadados(this);
    auto *form = new QFormLayout;
    arquivo::ListasDaCaixa(this, form,
                           {QStringLiteral("REGIONAL DOS CONTRATOS"), QStringLiteral("FILIAL"), QStringLiteral("CAIXA DA FILIAL")},
                           cbbRegional, cbbFilial, cbbCaixa);
    raiz->addLayout(form);
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Contratos Sem Caixa da Regional"), this), 0, 0);
    lblNaCaixa = new QLabel(QStringLiteral("Contratos Nesta Caixa"), this);
    lblNaCaixa->setObjectName(QStringLiteral("lblNaCaixa"));
    grade->addWidget(lblNaCaixa, 0, 2);
    lstSemCaixa = new QListView(this);
    lstSemCaixa->setObjectName(QStringLiteral("lstSemCaixa"));
    SemCaixa = new arquivo::ModeloSemCaixa(this);
    // The model reads from the database while the user scrolls, outside any button handler, so it
    // is given the form's ExecutaAcao to run those reads in.
    SemCaixa->Executa = [this](const std::function<void()> &leitura) { ExecutaAcao(leitura); };
    lstSemCaixa->setModel(SemCaixa);
    lstNaCaixa = new QListWidget(this);
    lstNaCaixa->setObjectName(QStringLiteral("lstNaCaixa"));
    // The cast gives both elements one type, which the braced list needs; QListWidget is itself a
    // QListView, so the same settings fit both.
    for (QListView *l : {lstSemCaixa, static_cast<QListView *>(lstNaCaixa)}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(fixa);
        // With equal heights the view need not measure each line, which matters for a list that
        // keeps growing as it is scrolled.
        l->setUniformItemSizes(true);
    }
    grade->addWidget(lstSemCaixa, 1, 0);
    auto *meio = new QVBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar (F5)  >>"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("<< &Remover (F6)"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnDigitar = new QPushButton(QStringLiteral("&Digitar Contrato (F7)"), this);
    btnDigitar->setObjectName(QStringLiteral("btnDigitar"));
    btnLocalizar = new QPushButton(QStringLiteral("&Localizar Caixa do Contrato"), this);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    meio->addStretch();
    for (QPushButton *b : {btnAdicionar, btnRemover, btnDigitar, btnLocalizar})
        meio->addWidget(b);
    meio->addStretch();
    grade->addLayout(meio, 1, 1);
    grade->addWidget(lstNaCaixa, 1, 2);
    raiz->addLayout(grade, 1);
    FechaComEsc = true;

    // activated comes only from a choice by the user, not from setCurrentIndex, which is why the
    // Monta methods call each other directly. MontaFiliais has to go first here: it stores
    // idRegional, which MontaSemCaixa reads.
    connect(cbbRegional, &QComboBox::activated, this, [this] { MontaFiliais(); MontaSemCaixa(); });
    connect(cbbFilial, &QComboBox::activated, this, [this] { MontaCaixas(); });
    // The box is the last link of the chain, so only its id and the right-hand list change; the
    // unboxed contracts depend on the regional alone.
    connect(cbbCaixa, &QComboBox::activated, this, [this] {
        idCaixa = ui::CbbChave(cbbCaixa);
        MontaNaCaixa();
    });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adiciona(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { Remove(); });
    connect(btnDigitar, &QPushButton::clicked, this, [this] { DigitaContrato(); });
    // idCaixa stays 0 in this dialog, so it opens empty and waits for a typed search. Its result
    // is not used here.
    connect(btnLocalizar, &QPushButton::clicked, this, [this] {
        TfrmLocalizaCaixaContrato f(this);
        f.exec();
    });
}

// The order matters: the regionals must be in the combo before MontaFiliais takes the key of the
// chosen one, and MontaSemCaixa needs the idRegional stored by that step. Boxes and box contents
// are filled from within MontaFiliais.
void TfrmCadContratoNaCaixa::FormShow()
{
    TfrmSimples::FormShow();
    MontaRegionais();
    MontaFiliais();
    MontaSemCaixa();
}

// The base class sees the key first, and a key it sets to 0 matches no case here. Each shortcut
// zeroes Key before acting, so the key is already marked as used while the questions and dialogs
// of the action are open.
void TfrmCadContratoNaCaixa::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    switch (Key) {
    case Qt::Key_F5: Key = 0; Adiciona(); break;
    case Qt::Key_F6: Key = 0; Remove(); break;
    case Qt::Key_F7: Key = 0; DigitaContrato(); break;
    default: break;
    }
}

// Selects the first regional straight away, so the rest of the chain has a key to start from.
void TfrmCadContratoNaCaixa::MontaRegionais()
{
    arquivo::MontaRegionaisAtivas(cbbRegional, QString());
    if (cbbRegional->count() > 0)
        cbbRegional->setCurrentIndex(0);
}

// Lists only branches of the regional that have an archive and that the user may see, then goes on
// to the boxes. The distinct is needed because a branch with two archives would come out of the
// join twice. It also refreshes idRegional, so it must run after each change of regional.
void TfrmCadContratoNaCaixa::MontaFiliais()
{
    idRegional = ui::CbbChave(cbbRegional);
    ui::MontaCbbNaChave(cbbFilial, QStringLiteral("select distinct F.idFilial, F.nmFilial from tbgFilial F"
                                                  " join arqArquivo A on A.idFilial = F.idFilial"
                                                  " where F.idRegional = :r and exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = F.idFilial and VF.idUsuario = :usu) order by F.nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QString(), 0,
                        {{QStringLiteral("r"), idRegional}, {QStringLiteral("usu"), Local->idUsuario}});
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    MontaCaixas();
}

// Takes the boxes of all archives of the branch and selects the first. An empty combo sets the
// matching id to 0, and Adiciona and Remove refuse to work with that value; without it they could
// still act on the box of the branch chosen before.
void TfrmCadContratoNaCaixa::MontaCaixas()
{
    idFilial = cbbFilial->count() > 0 ? ui::CbbChave(cbbFilial) : 0;
    ui::MontaCbbNaChave(cbbCaixa, QStringLiteral("select C.idCaixa, trim(C.cdCaixa) as cdCaixa from arqCaixa C"
                                                 " join arqArquivo A on A.idArquivo = C.idArquivo"
                                                 " where A.idFilial = :f order by C.cdCaixa"),
                        QStringLiteral("idCaixa"), QStringLiteral("cdCaixa"), QString(), 0, {{QStringLiteral("f"), idFilial}});
    if (cbbCaixa->count() > 0)
        cbbCaixa->setCurrentIndex(0);
    idCaixa = cbbCaixa->count() > 0 ? ui::CbbChave(cbbCaixa) : 0;
    MontaNaCaixa();
}

// Each line shows number and holder, such as "1234 - MARIA", while the contract id is kept in the
// item's UserRole, where Selecionados looks for it. The count in the label comes from the lines
// actually added.
void TfrmCadContratoNaCaixa::MontaNaCaixa()
{
    lstNaCaixa->clear();
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral("select C.idContrato, rtrim(C.cdContrato::text) || ' - ' || trim(P.nmPessoa) as texto"
                            " from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
                            " where C.idCaixa = :c order by ") + arquivo::OrdemDoContrato(QStringLiteral("C.cdContrato")));
    q.bind(QStringLiteral("c"), idCaixa);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.field(1).asString(), lstNaCaixa);
        it->setData(Qt::UserRole, q.field(0).asInteger());
    }
    lblNaCaixa->setText(QStringLiteral("Contratos Nesta Caixa - Qtd : %1").arg(lstNaCaixa->count()));
}

// Starts the unboxed list again for the stored regional; the model then supplies further lines as
// the view asks for them.
void TfrmCadContratoNaCaixa::MontaSemCaixa()
{
    SemCaixa->Abre(idRegional);
}

namespace {
// The keys of the selected lines, in the list's order (a blank line, one that could not be read again, has none).
QList<int> Selecionados(QListView *l)
{
    // Qt returns selected indexes in no promised order, so they are sorted by row: lines picked as
    // 7, 2, 5 are handed on as 2, 5, 7. Both lists have one column, which gives one index per line
    // and no repeated id.
    QModelIndexList linhas = l->selectionModel()->selectedIndexes();
    std::sort(linhas.begin(), linhas.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<int> ids;
    for (const QModelIndex &i : linhas)
        if (const int id = i.data(Qt::UserRole).toInt())
            ids << id;
    return ids;
}
} // namespace

// Puts the selected unboxed contracts into the current box. It needs a valid box, at least one
// selected line with an id and the user's consent; an empty selection ends without a message.
void TfrmCadContratoNaCaixa::Adiciona()
{
    if (cbbCaixa->count() == 0 || idCaixa <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione uma Caixa de uma Filial para incluir o contrato"));
        cbbFilial->setFocus();
        return;
    }
    const QList<int> ids = Selecionados(lstSemCaixa);
    if (ids.isEmpty() || Local->MSG_SIM_NAO(QStringLiteral("Deseja Adicionar o Contrato selecionado?")) != mrYes)
        return;
    // The whole selection goes in one call, so it is moved together. Both lists are then read
    // again without testing the outcome, so the screen shows what the database holds.
    ExecutaAcao([&] { arquivo::MudaCaixa(ids, idCaixa); });
    MontaSemCaixa();
    MontaNaCaixa();
}

// Mirrors Adiciona with the selection taken from the right-hand list. The check on the box
// concerns the box being shown, not the target of the move.
void TfrmCadContratoNaCaixa::Remove()
{
    if (cbbCaixa->count() == 0 || idCaixa <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione uma Caixa de uma Filial para excluir o contrato"));
        cbbFilial->setFocus();
        return;
    }
    const QList<int> ids = Selecionados(lstNaCaixa);
    if (ids.isEmpty() || Local->MSG_SIM_NAO(QStringLiteral("Deseja Remover o Contrato selecionado?")) != mrYes)
        return;
    // A target of 0 means no box: the contracts leave the current one and enter no other.
    ExecutaAcao([&] { arquivo::MudaCaixa(ids, 0); });
    MontaSemCaixa();
    MontaNaCaixa();
}

// Brings a contract chosen in the search dialog into the left list, where Adiciona can take it
// like any other line. It does not move the contract by itself. An empty answer means nothing was
// chosen and leaves the list as it was.
void TfrmCadContratoNaCaixa::DigitaContrato()
{
    const contrato::ContratoEscolhido r = contrato::EscolheContrato(this);
    if (r.isEmpty())
        return;
    // The holder may come under either name; "Titular" is used only when the key "nmPessoa" is
    // absent, not when its value is empty.
    const QString titular = r.value(QStringLiteral("nmPessoa"), r.value(QStringLiteral("Titular"))).toString().trimmed();
    SemCaixa->Mostra(r.value(QStringLiteral("idContrato")).toInt(),
                     r.value(QStringLiteral("cdContrato")).toString().trimmed() + QStringLiteral(" - ") + titular);
    // Row 0 is selected and the former selection dropped, so contracts marked earlier are not
    // moved along with this one.
    lstSemCaixa->selectionModel()->select(SemCaixa->index(0), QItemSelectionModel::ClearAndSelect);
}

// ---------------------------------------------------------------- locate dialog
TfrmLocalizaCaixaContrato::TfrmLocalizaCaixaContrato(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmLocalizaCaixaContrato"), QStringLiteral("Localizar Caixa Contrato"),
                               QSize(640, 420));
    AplicaMetadados(this);
    auto *linha = new QHBoxLayout;
    cbbModo = new QComboBox(this);
    cbbModo->setObjectName(QStringLiteral("cbbModo"));
    // The order of these entries is tied to kModo in Localiza, which is indexed by the position in
    // this combo.
    cbbModo->addItems({QStringLiteral("Contrato"), QStringLiteral("Caixa"), QStringLiteral("Filial"), QStringLiteral("Titular")});
    edtTexto = new QLineEdit(this);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    linha->addWidget(cbbModo);
    linha->addWidget(edtTexto, 1);
    raiz->addLayout(linha);
    lsv = ui::NovaListaDeLinhas(this, {QStringLiteral("Contrato"), QStringLiteral("Caixa"), QStringLiteral("Filial do Contrato"),
                                       QStringLiteral("Nome Titular")}, {50, 80, 130, 250});
    lsv->setObjectName(QStringLiteral("lsv"));
    raiz->addWidget(lsv, 1);
    FechaComEsc = true;
    connect(edtTexto, &QLineEdit::returnPressed, this, [this] { Localiza(); });
    // Activating a row closes the dialog with result 1 only when it runs modally; the caller can
    // then read the contract id from the current row of lsv. Opened as an ordinary window, it
    // stays open.
    connect(lsv, &QTreeWidget::itemActivated, this, [this] {
        if (lsv->topLevelItemCount() > 0 && isModal())
            Fecha(1);
    });
}

// A caller that sets idCaixa before showing the dialog gets the contents of that box at once, with
// no text typed. From here on a search that finds something moves the focus to the list.
void TfrmLocalizaCaixaContrato::FormShow()
{
    TfrmSimples::FormShow();
    FocalizaLista = true;
    if (idCaixa > 0)
        Localiza();
}

// Searches boxed contracts in one of two ways: by the box in idCaixa when it is set, otherwise by
// the typed text in the chosen column. The inner join on the box leaves out contracts without one.
// Visibility is judged by the contract's branch, not by the branch that keeps the box.
void TfrmLocalizaCaixaContrato::Localiza()
{
    static const char *const kModo[] = {"C.cdContrato::text", "CX.cdCaixa", "F.nmFilial", "P.nmPessoa"};
    db::Query q(db::mainConnection());
    QString sql = QStringLiteral("select C.idContrato, rtrim(C.cdContrato::text) as cdContrato, CX.cdCaixa, F.nmFilial, P.nmPessoa"
                                 " from cntContrato C join arqCaixa CX on CX.idCaixa = C.idCaixa"
                                 " join tbgFilial F on F.idFilial = C.idFilial join tbgPessoa P on P.idPessoa = C.idPessoa"
                                 " where exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = C.idFilial and VF.idUsuario = :usu)");
    if (idCaixa > 0) {
        sql += QStringLiteral(" and C.idCaixa = :caixa");
        q.bind(QStringLiteral("caixa"), idCaixa);
    } else {
        // Only a column name from the fixed table enters the SQL text, while the typed text is
        // bound as a parameter. qMax turns the -1 of a combo without selection into the first
        // column. The match is partial: "12" also finds 3120.
        sql += QStringLiteral(" and %1 ilike '%' || :texto || '%'").arg(QString::fromLatin1(kModo[qMax(0, cbbModo->currentIndex())]));
        q.bind(QStringLiteral("texto"), edtTexto->text().trimmed());
    }
    q.bind(QStringLiteral("usu"), Local->idUsuario);
    // At most 100 rows come back, in box order, so a broad or empty text shows only the first part
    // of the matches.
    q.setSQL(sql + QStringLiteral(" order by CX.cdCaixa limit 100"));
    q.open();
    PreencheLista(lsv, q, {QStringLiteral("cdContrato"), QStringLiteral("cdCaixa"), QStringLiteral("nmFilial"), QStringLiteral("nmPessoa")},
                  QStringLiteral("idContrato"));
    if (lsv->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Nenhum Contrato foi localizado!"));
        edtTexto->clear();
        edtTexto->setFocus();
    } else if (FocalizaLista) {
        lsv->setFocus();
    }
}

// ---------------------------------------------------------------- history
TfrmHistoricoContratoCaixa::TfrmHistoricoContratoCaixa(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmHistoricoContratoCaixa"), QStringLiteral("Histórico do Contrato em Caixas"),
                               QSize(900, 480));
    AplicaMetadados(this);
    auto *linha = new QHBoxLayout;
    cbbModo = new QComboBox(this);
    cbbModo->setObjectName(QStringLiteral("cbbModo"));
    cbbModo->addItems({QStringLiteral("Contrato"), QStringLiteral("Caixa"), QStringLiteral("Titular"), QStringLiteral("Filial da Caixa")});
    edtTexto = new QLineEdit(this);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    linha->addWidget(cbbModo);
    linha->addWidget(edtTexto, 1);
    raiz->addLayout(linha);
    lsv = ui::NovaListaDeLinhas(this, {QStringLiteral("Contrato"), QStringLiteral("Caixa"), QStringLiteral("Filial Caixa"),
                                       QStringLiteral("Filial Contrato"), QStringLiteral("Dt. Registro"), QStringLiteral("Usuário"),
                                       QStringLiteral("Tipo")},
                                {55, 80, 120, 120, 100, 180, 90});
    lsv->setObjectName(QStringLiteral("lsv"));
    raiz->addWidget(lsv, 1);
    FechaComEsc = true;
    connect(edtTexto, &QLineEdit::returnPressed, this, [this] { Localiza(); });
}

// Lists one row for each recorded move, entry or removal, and not the present state. Here
// visibility follows the branch that owns the box's archive, unlike the locate dialog. The left
// joins keep moves whose user or contract branch has no matching row.
void TfrmHistoricoContratoCaixa::Localiza()
{
    db::Query q(db::mainConnection());
    QString sql = QStringLiteral(
        "select rtrim(C.cdContrato::text) as cdContrato, CX.cdCaixa, FA.nmFilial, FC.nmFilial as nmFilialContrato,"
        " to_char(H.dtRegistro, 'DD/MM/YYYY HH24:MI') as dtRegistro, U.nmPessoa as Usuario,"
        " case when H.flEntrada = 1 then 'Entrada' else 'Removido' end as Tipo"
        " from cntContrato C join arqCaixaHistorico H on H.idContrato = C.idContrato"
        " join arqCaixa CX on CX.idCaixa = H.idCaixa join arqArquivo A on A.idArquivo = CX.idArquivo"
        " join tbgFilial FA on FA.idFilial = A.idFilial left join tbgFilial FC on FC.idFilial = C.idFilial"
        " left join tbgPessoa U on U.idPessoa = H.idUsuario join tbgPessoa P on P.idPessoa = C.idPessoa"
        " where exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = A.idFilial and VF.idUsuario = :usu)");
    const QString texto = edtTexto->text().trimmed();
    // The contract number, also used when nothing is selected, must match in full: "12" does not
    // find 123. The other modes match part of the text. Comparing the number as text means that
    // letters typed there find nothing instead of causing a conversion error.
    switch (cbbModo->currentIndex()) {
    case 1: sql += QStringLiteral(" and CX.cdCaixa ilike '%' || :t || '%'"); break;
    case 2: sql += QStringLiteral(" and P.nmPessoa ilike '%' || :t || '%'"); break;
    case 3: sql += QStringLiteral(" and FA.nmFilial ilike '%' || :t || '%'"); break;
    default: sql += QStringLiteral(" and rtrim(C.cdContrato::text) = :t"); break;
    }
    q.bind(QStringLiteral("t"), texto);
    q.bind(QStringLiteral("usu"), Local->idUsuario);
    // Sorts by the timestamp H.dtRegistro and not by its formatted text, where 02/01/2024 would
    // come before 31/12/2023. idHistorico settles moves recorded at the same instant, so an exit
    // and an entry keep a steady order.
    q.setSQL(sql + QStringLiteral(" order by ") + arquivo::OrdemDoContrato(QStringLiteral("C.cdContrato"))
             + QStringLiteral(", H.dtRegistro, H.idHistorico"));
    q.open();
    PreencheLista(lsv, q, {QStringLiteral("cdContrato"), QStringLiteral("cdCaixa"), QStringLiteral("nmFilial"),
                           QStringLiteral("nmFilialContrato"), QStringLiteral("dtRegistro"), QStringLiteral("Usuario"),
                           QStringLiteral("Tipo")}, QString());
    if (lsv->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Nenhum Contrato foi localizado!"));
        edtTexto->setFocus();
    } else {
        lsv->setFocus();
    }
}
