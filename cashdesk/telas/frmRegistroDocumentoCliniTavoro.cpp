/*
 * Splits a payment of vlTotal into documents such as cards or cheques and shows what is left to
 * pay in cash. The rows of LSV are the only store of the documents: btnAdicionarClick writes them
 * and Documentos reads them back. vlRestante is kept equal to vlTotal less the listed values, so
 * adding and removing must both update it. vlTotal has to be set before the form is shown, because
 * FormShow starts the remainder from it.
 */
#include "cashdesk/telas/frmRegistroDocumentoCliniTavoro.h"

#include "cashdesk/telas/RegistroDeDocumentos.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

TfrmRegistroDocumentoCliniTavoro::TfrmRegistroDocumentoCliniTavoro(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmRegistroDocumentoCliniTavoro"), QStringLiteral("Registro de Documento"));
    v->addWidget(new QLabel(QStringLiteral("Digite as informações referentes aos documentos utilizados como forma de pagamento:"), this));
    auto *form = new QFormLayout;
    CmbFormaPagamento = new QComboBox(this);
    CmbFormaPagamento->setObjectName(QStringLiteral("CmbFormaPagamento"));
    EdtValor = new TFloatEdt(this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtObservacoes = new QLineEdit(this);
    EdtObservacoes->setObjectName(QStringLiteral("EdtObservacoes"));
    // The limit is applied while typing, so a longer note never gets into a row.
    EdtObservacoes->setMaxLength(TamanhoObservacoes);
    form->addRow(QStringLiteral("Forma de Pagamento:"), CmbFormaPagamento);
    form->addRow(QStringLiteral("Valor:"), EdtValor);
    form->addRow(QStringLiteral("Observações (Ex: dados do cartão ou do proprietário do cheque):"), EdtObservacoes);
    v->addLayout(form);
    auto *acoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    acoes->addWidget(btnAdicionar);
    acoes->addWidget(btnRemover);
    v->addLayout(acoes);
    v->addWidget(new QLabel(QStringLiteral("Documentos da Baixa:"), this));
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setRootIsDecorated(false);
    LSV->setHeaderLabels({QStringLiteral("Pagamento"), QStringLiteral("Valor"), QStringLiteral("Observações")});
    v->addWidget(LSV);
    auto *valores = new QFormLayout;
    LblValorTotal = new QLabel(this);
    LblValorTotal->setObjectName(QStringLiteral("LblValorTotal"));
    LblValorRestante = new QLabel(this);
    LblValorRestante->setObjectName(QStringLiteral("LblValorRestante"));
    valores->addRow(QStringLiteral("Valor Total do pagamento:"), LblValorTotal);
    valores->addRow(QStringLiteral("Valor a pagar em espécie:"), LblValorRestante);
    v->addLayout(valores);
    auto *botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK opens with the first document added and is shut again when the last one is removed, so an
    // empty list cannot be confirmed with it.
    btnOK->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Fecha(1); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

// Returns a reference to a function-local static, set to RegistraDocumentos on the first call.
// Assigning through the reference replaces the dialog for every later caller.
TfrmRegistroDocumentoCliniTavoro::Dialogo &TfrmRegistroDocumentoCliniTavoro::Fabrica()
{
    static Dialogo f = RegistraDocumentos<TfrmRegistroDocumentoCliniTavoro, DocumentoCliniTavoro>;
    return f;
}

void TfrmRegistroDocumentoCliniTavoro::FormShow()
{
    TfrmSimples::FormShow();
    // Starting from the full total is right only while LSV has no rows, as it is after
    // construction.
    vlRestante = vlTotal;
    MostraValores();
    CmbFormaPagamento->clear();
    ExecutaAcao([this] {
        // Offers only payment types that are active and flagged for this screen. The id travels as
        // the combo's item data, from where btnAdicionarClick copies it into the row.
        auto q = db::NovaQuery(QStringLiteral("select idTipoPagamento, nmTipoPagamento from dbTavoroSaude.finTipoPagamento"
                                              " where flAtivo and flExibeNaTelaDeBaixa order by nmTipoPagamento"),
                               &ConexaoTavoroSaude());
        for (q->first(); !q->eof(); q->next())
            CmbFormaPagamento->addItem(q->fieldByName(QStringLiteral("nmTipoPagamento")).asString().trimmed(),
                                       q->fieldByName(QStringLiteral("idTipoPagamento")).asInteger());
    });
    // With no types loaded the index is -1, which btnAdicionarClick refuses.
    CmbFormaPagamento->setCurrentIndex(CmbFormaPagamento->count() > 0 ? 0 : -1);
    CmbFormaPagamento->setFocus();
}

void TfrmRegistroDocumentoCliniTavoro::MostraValores()
{
    LblValorTotal->setText(vlTotal.formatado());
    LblValorRestante->setText(vlRestante.formatado());
}

// Turns the typed number into money first, so that the comparisons and the subtraction work on
// Dinheiro and not on doubles. With a total of 100.00, adding 60.00 leaves 40.00, and a further
// 50.00 is refused. Nothing changes until both checks have passed.
void TfrmRegistroDocumentoCliniTavoro::btnAdicionarClick()
{
    const util::Dinheiro valor = util::Dinheiro::deDouble(EdtValor->Valor());
    if (valor > vlRestante) {
        Local->MSG_OK(QStringLiteral("O valor digitado não pode ser maior que o restante."), true);
        EdtValor->setFocus();
        return;
    }
    if (valor <= util::Dinheiro() || CmbFormaPagamento->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Informe a forma de pagamento e um valor maior que zero."), true);
        EdtValor->setFocus();
        return;
    }
    vlRestante -= valor;
    MostraValores();
    auto *item = new QTreeWidgetItem(LSV);
    item->setText(0, CmbFormaPagamento->currentText());
    item->setData(0, Qt::UserRole, CmbFormaPagamento->currentData().toInt());
    // Documentos parses this text to get the value back, so the column must keep the format of
    // formatado().
    item->setText(1, valor.formatado());
    item->setText(2, EdtObservacoes->text().trimmed());
    CmbFormaPagamento->setFocus();
    btnOK->setEnabled(true);
}

void TfrmRegistroDocumentoCliniTavoro::btnRemoverClick()
{
    QTreeWidgetItem *item = LSV->currentItem();
    if (!item) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar uma linha antes de clicar em 'Remover'"), true);
        return;
    }
    // Deleting a tree item also takes it out of its tree, so the sum below no longer counts it.
    delete item;
    util::Dinheiro listado;
    for (const DocumentoCliniTavoro &d : Documentos())
        listado += d.vlPagamento;
    // The remainder is worked out anew from the rows left, not by adding the removed value back.
    // With a total of 100.00 and rows of 60.00 and 30.00, removing the first gives a listed sum of
    // 30.00 and a remainder of 70.00.
    vlRestante = vlTotal - listado;
    MostraValores();
    btnOK->setEnabled(LSV->topLevelItemCount() > 0);
}

// Builds the documents from the rows in list order, without changing the form, so it can be called
// at any time, as btnRemoverClick does. An empty list gives an empty result.
QList<DocumentoCliniTavoro> TfrmRegistroDocumentoCliniTavoro::Documentos() const
{
    QList<DocumentoCliniTavoro> r;
    for (int i = 0; i < LSV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LSV->topLevelItem(i);
        DocumentoCliniTavoro d;
        d.idFormaPagamento = item->data(0, Qt::UserRole).toInt();
        d.nmFormaPagamento = item->text(0);
        QString t = item->text(1);
        // Dots are dropped as thousands marks before parsing: "1.234,56" becomes "1234,56". A dot
        // used as the decimal mark would be lost here and change the value.
        t.remove(QLatin1Char('.'));
        // A text that cannot be parsed counts as zero, and its row still yields a document.
        d.vlPagamento = util::Dinheiro::deTexto(t).value_or(util::Dinheiro());
        d.dsObservacoes = item->text(2);
        r << d;
    }
    return r;
}

} // namespace cashdesk
