/*
 * Lists the persons of a contract and hands one of them back. FormShow settles which contract
 * numbers apply and MontaQRY runs the query, which stays open behind the list: each item keeps its
 * record number, so confirming can move the query back to the very record shown. btnOkClick stores
 * the person's key, moves the query and closes with 1; Escolhida then copies that record into a
 * map. EscolhePessoaContrato wraps the whole sequence for callers that need only the map.
 */
#include "backoffice/telas/frmEscolherPessoasContrato.h"

#include "backoffice/solicitacao/PessoasContrato.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/PecasDialogo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A null date gives a single space, not an empty text; 5 March 1980 gives "05/03/1980".
QString pcData(const QVariant &v)
{
    return v.isNull() ? QStringLiteral(" ") : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmEscolherPessoasContrato::TfrmEscolherPessoasContrato(QWidget *parent, db::Connection *conn)
    : TfrmSimples(parent), m_conn(conn ? conn : &DM->ADOConnection1)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEscolherPessoasContrato"), QStringLiteral("Pessoas do Contrato"), QSize(560, 300));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Contrato Tavoro:"), this));
    lblTavoro = Nomeado<QLabel>(this, "lblTavoro");
    topo->addWidget(lblTavoro);
    topo->addSpacing(20);
    Label2 = Nomeado<QLabel>(this, "Label2", QStringLiteral("Contrato Cemitério: "));
    LblContrato = Nomeado<QLabel>(this, "LblContrato");
    topo->addWidget(Label2);
    topo->addWidget(LblContrato);
    topo->addStretch();
    v->addLayout(topo);
    LSV = ui::ListaSomenteLeitura(this, "LSV",
                                  {QStringLiteral("Nome"), QStringLiteral("Nascimento"), QStringLiteral("CPF"), QStringLiteral("RG"),
                                   QStringLiteral("Falecimento")});
    // Needed for eventFilter to see the list's focus events.
    LSV->installEventFilter(this);
    v->addWidget(LSV);
    auto *b = LinhaDeFecho(this, {{QStringLiteral("btnOk"), QStringLiteral("&Ok")}, {QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar")}});
    btnOk = (*b)[0];
    btnCancelar = (*b)[1];
    v->addLayout(b);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    // EscolhePessoaContrato compares the result with QDialog::Accepted, which is 1, so closing
    // with 2 counts as no choice.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this] { btnOkClick(); });
}

TfrmEscolherPessoasContrato::~TfrmEscolherPessoasContrato() = default;

// Both contract numbers must be set before the form is shown. With a cemetery contract, the plan
// number is looked up from it and replaces whatever the caller put in ContratoTavoro, and this has
// to come before the label and the query use it.
void TfrmEscolherPessoasContrato::FormShow()
{
    TfrmSimples::FormShow();
    // Blank text and "0" both mean no cemetery contract; surrounding spaces are ignored, so " 0 "
    // counts as none too.
    const bool cemiterio = !ContratoCemiterio.trimmed().isEmpty() && ContratoCemiterio.trimmed() != QStringLiteral("0");
    Label2->setVisible(cemiterio);
    LblContrato->setVisible(cemiterio);
    if (cemiterio) {
        LblContrato->setText(ContratoCemiterio);
        ContratoTavoro = backoffice::ContratoPlanoDoCemiterio(m_conn, ContratoCemiterio);
    }
    lblTavoro->setText(ContratoTavoro);
    ExecutaAcao([this] { MontaQRY(); });
}

void TfrmEscolherPessoasContrato::MontaQRY()
{
    LSV->clear();
    // A reload replaces the query, so an earlier choice no longer points at a valid record and
    // Escolhida must answer empty again.
    m_escolhida = false;
    qry = backoffice::PessoasContrato(m_conn, ContratoTavoro, ContratoCemiterio);
    for (qry->first(); !qry->eof(); qry->next()) {
        auto *it = new QTreeWidgetItem(LSV);
        it->setText(0, qry->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
        it->setData(0, Qt::UserRole, qry->fieldByName(QStringLiteral("idPessoa")).asInteger());
        // The person's key alone can't identify the row, since one person may appear in several;
        // the record number can.
        it->setData(0, Qt::UserRole + 1, qry->recNo());
        it->setText(1, pcData(qry->value(QStringLiteral("dtNascimento"))));
        it->setText(2, qry->fieldByName(QStringLiteral("cdCPFF")).asString().trimmed());
        it->setText(3, qry->fieldByName(QStringLiteral("cdRG")).asString().trimmed());
        it->setText(4, pcData(qry->value(QStringLiteral("dtFalecimento"))));
    }
    // The loop leaves the query at its end; this puts it back on the first record.
    qry->first();
}

// Also runs on a double click and on Enter, so each way of confirming goes through the same check
// and positioning.
void TfrmEscolherPessoasContrato::btnOkClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    // In Qt the current item need not be selected, so both are tested; a row that merely holds the
    // cursor is not taken as a choice.
    if (!it || !it->isSelected()) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar uma pessoa antes de clicar em OK."), true);
        return;
    }
    idPessoa = it->data(0, Qt::UserRole).toInt();
    // The row of the item itself: a person listed in two roles keeps the role chosen.
    qry->setRecNo(it->data(0, Qt::UserRole + 1).toInt());
    // Set only once the query stands on the chosen record, because Escolhida reads from wherever
    // the query is.
    m_escolhida = true;
    Fecha(1);
}

QVariantMap TfrmEscolherPessoasContrato::Escolhida() const
{
    QVariantMap m;
    // Without a confirmed choice, a query or a current record, the map stays empty, which callers
    // read as nothing chosen.
    if (!m_escolhida || !qry || qry->eof())
        return m;
    // Keyed by the columns' names as written (the server answers them in lower case).
    static const QStringList nomes{QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"), QStringLiteral("dtNascimento"),
                                   QStringLiteral("dtFalecimento"), QStringLiteral("cdCPF"), QStringLiteral("cdRG"),
                                   QStringLiteral("dsApelido"), QStringLiteral("cdCPFF"), QStringLiteral("nmReligiao"),
                                   QStringLiteral("nmProfissao"), QStringLiteral("dsEstadoCivil"), QStringLiteral("cdTelefones"),
                                   QStringLiteral("cdFoneSMS"), QStringLiteral("dsParentesco"), QStringLiteral("Idade"),
                                   QStringLiteral("idLogradouro"), QStringLiteral("nnEndereco"), QStringLiteral("dsComplemento"),
                                   QStringLiteral("dsPontoRef"), QStringLiteral("idParentesco")};
    for (const QString &n : nomes)
        m.insert(n, qry->value(n));
    return m;
}

void TfrmEscolherPessoasContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first, and since Key is a reference, the test below uses
    // whatever value it leaves.
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        QTreeWidgetItem *it = LSV->currentItem();
        if (it && it->isSelected())
            btnOkClick();
        // Enter is consumed even when no row is selected; in that case nothing happens, without
        // the message btnOkClick would show.
        Key = 0;
    }
}

// When the list gains focus with nothing selected, the first row is selected, so Enter can confirm
// it at once. An existing selection is kept, and an empty list is left alone.
bool TfrmEscolherPessoasContrato::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LSV && event->type() == QEvent::FocusIn) {
        QTreeWidgetItem *it = LSV->currentItem();
        if (!(it && it->isSelected()) && LSV->topLevelItemCount() > 0) {
            LSV->setCurrentItem(LSV->topLevelItem(0));
            LSV->topLevelItem(0)->setSelected(true);
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

// The dialog and its query end with this function; the map holds copies of the values, so it
// outlives them.
QVariantMap EscolhePessoaContrato(QWidget *pai, const QString &contratoTavoro, const QString &contratoCemiterio)
{
    TfrmEscolherPessoasContrato d(pai);
    d.ContratoTavoro = contratoTavoro;
    d.ContratoCemiterio = contratoCemiterio;
    if (ExibeModal(&d) != QDialog::Accepted)
        return {};
    return d.Escolhida();
}
