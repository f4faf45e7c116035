/*
 * The common search dialog, followed by three searches built on it: optical orders, land-lot
 * contracts and clinic contracts. Enter in the text field or a click on btnLocaliza runs the
 * virtual Localiza, which queries and gives its rows to MostraResultado; this fills the list,
 * selects the first row and moves the focus there, so a second Enter confirms it. Item 0 of each
 * row is its key, kept out of sight and read back by Chave. Fecha receives 1 when a row is chosen
 * and 2 from the cancel button.
 */
#include "cashdesk/telas/frmLocalizaExterno.h"

#include "cashdesk/baixa/BaixaCliniTavoro.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

// Copies the result by position, whatever the field names. The first field of the select becomes
// the key and the others fill the columns from the left, so a select must follow the order of its
// headers. No rows give an empty list.
QList<QVariantList> TfrmLocalizaExterno::Linhas(db::Query &q)
{
    QList<QVariantList> r;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList l;
        for (int c = 0; c < q.fieldCount(); ++c)
            l << q.field(c).value();
        r << l;
    }
    return r;
}

// Builds the widgets the derived dialogs share; they pass their options and headers and then
// adjust widths, texts or visibility. The position of an option in opcoes is the number Localiza
// tests, so reordering the list changes what is searched.
TfrmLocalizaExterno::TfrmLocalizaExterno(const QString &nome, const QString &titulo, const QStringList &opcoes,
                                         const QStringList &colunas, QWidget *parent)
    : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(nome, titulo);
    auto *form = new QFormLayout;
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->addItems(opcoes);
    EdtTextoLocaliza = new QLineEdit(this);
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    // The same filter also watches the list, and eventFilter tells the two apart by the watched
    // pointer.
    EdtTextoLocaliza->installEventFilter(this);
    form->addRow(QStringLiteral("Localizar por:"), cmbLocalizaPor);
    form->addRow(QStringLiteral("Informação a ser pesquisada:"), EdtTextoLocaliza);
    auto *linha = new QHBoxLayout;
    linha->addLayout(form, 1);
    btnLocaliza = new QPushButton(QStringLiteral("Localiza"), this);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    // In a QDialog an auto-default button is pressed by Enter. It is turned off on the three
    // buttons because Enter already has its own meaning in the field and in the list.
    btnLocaliza->setAutoDefault(false);
    linha->addWidget(btnLocaliza);
    v->addLayout(linha);
    lista = new QTreeWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setRootIsDecorated(false);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setHeaderLabels(colunas);
    lista->installEventFilter(this);
    v->addWidget(lista, 1);
    auto *botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    // The call is made at click time, when the object is complete, so it reaches the Localiza of
    // the derived class.
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Localiza(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirma(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this] { Confirma(); });
    // A mask belongs to one option and must not outlive it. A derived dialog that needs masks
    // connects after this constructor, so its slot runs later and has the last word.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this] { EdtTextoLocaliza->setInputMask(QString()); });
}

void TfrmLocalizaExterno::FormShow()
{
    TfrmSimples::FormShow();
    EdtTextoLocaliza->setFocus();
}

// Gives 0 when no row is current, as after a search that found nothing. The number is an id of
// whatever table the derived query put first.
int TfrmLocalizaExterno::Chave() const
{
    const QTreeWidgetItem *item = lista->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Shared by the OK button, the double click and Enter in the list. Without a current row it does
// nothing and the dialog stays open.
void TfrmLocalizaExterno::Confirma()
{
    if (lista->topLevelItemCount() > 0 && lista->currentItem())
        Fecha(1);
}

// Replaces the contents of the list with linhas, or shows vazio when there are none. It expects
// the key at index 0 of each row and the visible values after it, and it decides where the focus
// goes next.
void TfrmLocalizaExterno::MostraResultado(const QList<QVariantList> &linhas, const QString &vazio)
{
    lista->clear();
    for (const QVariantList &l : linhas) {
        auto *item = new QTreeWidgetItem(lista);
        // The key hides in the first column's user data, where Chave looks for it. QList::value
        // gives an invalid QVariant for an empty row, so the key would be 0 instead of an access
        // out of range.
        item->setData(0, Qt::UserRole, l.value(0).toInt());
        // Shifted by one because of the key: {57, 1203, "Ana"} stores 57 and shows 1203 in column
        // 0 and Ana in column 1.
        for (int c = 1; c < l.size(); ++c) {
            const QVariant &v = l[c];
            // Date types get the day-first format and lose any time of day; other values are shown
            // as trimmed text, and a null becomes an empty cell.
            item->setText(c - 1, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                                 : v.typeId() == QMetaType::QDate   ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                    : v.toString().trimmed());
        }
    }
    if (lista->topLevelItemCount() > 0) {
        // Selecting the first row and focusing the list is what lets Enter choose it without the
        // mouse.
        lista->setCurrentItem(lista->topLevelItem(0));
        lista->setFocus();
    } else {
        Local->MSG_OK(vazio);
        EdtTextoLocaliza->setFocus();
    }
}

bool TfrmLocalizaExterno::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here, so neither the widget nor the dialog acts on the same Enter again; other
        // keys go on to TfrmSimples.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == EdtTextoLocaliza) {
            ExecutaAcao([this] { Localiza(); });
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == lista) {
            Confirma();
            return true;
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

// ---------------------------------------------------------------- optical orders

TfrmLocalizaOSLentavia::TfrmLocalizaOSLentavia(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaOSLentavia"), QStringLiteral("Localizar Ordem de Serviço da Lentavia"),
                          {QStringLiteral("Nº da OS"), QStringLiteral("Cliente")},
                          {QStringLiteral("Nº da OS"), QStringLiteral("Data"), QStringLiteral("Agência"), QStringLiteral("Cliente")},
                          parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lista->setColumnWidth(0, 80);
    lista->setColumnWidth(1, 60);
    lista->setColumnWidth(2, 130);
}

void TfrmLocalizaOSLentavia::Localiza()
{
    // The name written on the order wins over the one in the client table. The search by client
    // below uses the same coalesce, so it matches the name that is shown.
    QString sql = QStringLiteral("select O.idOS, O.cdOS, O.dtOS, A.nmAgencia, coalesce(O.nmCliente, CL.nmCliente) as nmCliente"
                                 " from dbOS.OS O"
                                 " left join dbOS.Cliente CL on O.idCliente = CL.idCliente"
                                 " left join dbOS.Agencia A on O.idAgencia = A.idAgencia where 1 = 1");
    const QString texto = EdtTextoLocaliza->text().trimmed();
    if (cmbLocalizaPor->currentIndex() == 0)
        sql += QStringLiteral(" and O.cdOS = :t");
    else
        sql += QStringLiteral(" and coalesce(O.nmCliente, CL.nmCliente) ilike '%' || :t || '%'");
    // Latest orders come first, and the first row is the one MostraResultado selects.
    sql += QStringLiteral(" order by O.dtOS desc");
    auto q = db::NovaQuery(sql, nullptr, {{QStringLiteral("t"), texto}});
    MostraResultado(Linhas(*q), QStringLiteral("Não foi localizada nenhuma OS."));
}

// ---------------------------------------------------------------- land-lot contracts

TfrmLocalizaContratoLoteamento::TfrmLocalizaContratoLoteamento(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaContratoLoteamento"), QStringLiteral("Localiza Contrato Loteamento"),
                          {QStringLiteral("Código do Contrato"), QStringLiteral("Cliente"), QStringLiteral("CPF"),
                           QStringLiteral("RG")},
                          {QStringLiteral("Nº Contrato"), QStringLiteral("Cliente"), QStringLiteral("CPF"), QStringLiteral("RG"),
                           QStringLiteral("Situação"), QStringLiteral("Celular")},
                          parent)
{
    lista->setColumnWidth(0, 80);
    lista->setColumnWidth(1, 200);
    lista->setColumnWidth(2, 130);
}

void TfrmLocalizaContratoLoteamento::Localiza()
{
    const QString texto = EdtTextoLocaliza->text().trimmed();
    // Refused before any query: the prefix searches below would turn an empty text into '%' and
    // match each contract whose field is not null.
    if (texto.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite a informação a ser pesquisada."), true);
        EdtTextoLocaliza->setFocus();
        return;
    }
    // idContrato is selected twice because the first field is taken as the hidden key; nnContrato
    // repeats it for the visible number. A null flCancelado falls to the else branch and reads
    // 'Contrato Cancelado'.
    QString sql = QStringLiteral("select C.idContrato, C.idContrato as nnContrato, C.nmCliente, C.cdCPF, C.cdRG,"
                                 " case when not C.flCancelado then 'Contrato Ativo' else 'Contrato Cancelado' end as flCanceladoStr,"
                                 " formatarCelular(C.cdCelular) as cdCelularF"
                                 " from dbLoteamento.contrato C where 1 = 1");
    QVariantMap params;
    switch (cmbLocalizaPor->currentIndex()) {
    case 0: {
        bool ok = false;
        const int id = texto.toInt(&ok);
        // A text that is no int stops with a message and stays in the field to be corrected, so
        // the not-found message is left for numbers that were really searched.
        if (!ok) {
            Local->MSG_OK(QStringLiteral("Digite um número de contrato válido."), true);
            EdtTextoLocaliza->setFocus();
            return;
        }
        sql += QStringLiteral(" and C.idContrato = :id");
        params.insert(QStringLiteral("id"), id);
        break;
    }
    case 1: sql += QStringLiteral(" and C.nmCliente ilike :t || '%'"); params.insert(QStringLiteral("t"), texto); break;
    // CPF and RG match from the start of the stored text, with no change to what was typed: "111"
    // finds numbers beginning with 111, not those that contain it.
    case 2: sql += QStringLiteral(" and C.cdCPF like :t || '%'"); params.insert(QStringLiteral("t"), texto); break;
    default: sql += QStringLiteral(" and C.cdRG like :t || '%'"); params.insert(QStringLiteral("t"), texto); break;
    }
    sql += QStringLiteral(" order by C.idContrato desc");
    auto q = db::NovaQuery(sql, nullptr, params);
    MostraResultado(Linhas(*q), QStringLiteral("Não foi localizada nenhuma OS."));
}

// ---------------------------------------------------------------- clinic contracts

TfrmLocalizaContratoCliniTavoro::TfrmLocalizaContratoCliniTavoro(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaContratoCliniTavoro"), QStringLiteral("Localiza Contrato CliniTavoro"),
                          {QStringLiteral("Nº Contrato"), QStringLiteral("Nome Titular"), QStringLiteral("Nome Social"),
                           QStringLiteral("CPF Titular")},
                          {QStringLiteral("Contrato"), QStringLiteral("Titular"), QStringLiteral("Plano")}, parent)
{
}

// Searches pre-contracts or contracts, as flPreContrato says, so the flag must be set before the
// search. It also decides which key Chave returns: idVenda for the first, idContrato for the
// second.
void TfrmLocalizaContratoCliniTavoro::Localiza()
{
    const QString texto = EdtTextoLocaliza->text().trimmed();
    QString sql;
    const int opcao = cmbLocalizaPor->currentIndex();
    if (flPreContrato) {
        // The aliases give both selects the same shape, so the headers fit either one and the
        // order by nmPessoa added below works for both.
        sql = QStringLiteral("select C.idVenda as idContrato, C.cdContrato, C.nmCliente as nmPessoa,"
                             " dbTavoroSaude.fnServicosVenda(C.idVenda) as dsServico"
                             " from dbTavoroSaude.comVenda C where 1 = 1");
        // Options 1 and 2 both search nmCliente, the single name this query uses. The contract
        // number and the CPF must match in full.
        sql += opcao == 0   ? QStringLiteral(" and C.cdContrato = :t")
               : opcao == 3 ? QStringLiteral(" and C.cdCPF = :t")
                            : QStringLiteral(" and C.nmCliente ilike :t || '%'");
    } else {
        sql = QStringLiteral("select C.idContrato, C.cdContrato, P.nmPessoa,"
                             " dbTavoroSaude.fnServicosContrato(C.idContrato) as dsServico"
                             " from dbTavoroSaude.cntContrato C join dbTavoroSaude.vwPessoa P on C.idPessoa = P.idPessoa"
                             " where 1 = 1");
        // Options 1 and 2 search nmPessoaOriginal and dsNomeSocial, while the list shows nmPessoa,
        // so a row found may show a name other than the one typed.
        sql += opcao == 0   ? QStringLiteral(" and C.cdContrato = :t")
               : opcao == 1 ? QStringLiteral(" and P.nmPessoaOriginal ilike :t || '%'")
               : opcao == 2 ? QStringLiteral(" and P.dsNomeSocial ilike :t || '%'")
                            : QStringLiteral(" and P.cdCPF = :t");
    }
    sql += QStringLiteral(" order by nmPessoa");
    // The clinic tables are queried through a connection of their own, where the other searches in
    // this group pass nullptr.
    auto q = db::NovaQuery(sql, &ConexaoTavoroSaude(), {{QStringLiteral("t"), texto}});
    MostraResultado(Linhas(*q), QStringLiteral("Nenhum Contrato foi localizado!"));
    if (lista->topLevelItemCount() == 0)
        EdtTextoLocaliza->clear();
}

} // namespace cashdesk
