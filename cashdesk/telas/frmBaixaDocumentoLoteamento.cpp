/*
 * Lets the cashier split a settlement's total over several payment documents, each with a type, an
 * amount and a note. The list widget is the store: adding writes a row, the delete key removes
 * one, and Documentos reads the rows back into records. vlLancado holds the sum of the amounts
 * entered and vlRestate what is left of vlTotal, and both change together with the list. vlTotal
 * has to be set before the dialog is shown, since FormShow derives the remainder from it. The
 * dialog closes with 1 when the total is covered and with 2 on cancel.
 */
#include "cashdesk/telas/frmBaixaDocumentoLoteamento.h"

#include "cashdesk/telas/RegistroDeDocumentos.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

TfrmBaixaDocumentoLoteamento::TfrmBaixaDocumentoLoteamento(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmBaixaDocumentoLoteamento"), QStringLiteral("Registro de Documento da Baixa"));
    auto *form = new QFormLayout;
    cbbFormaPagamento = new QComboBox(this);
    cbbFormaPagamento->setObjectName(QStringLiteral("cbbFormaPagamento"));
    EdtValor = new TFloatEdt(this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtObservacoes = new QLineEdit(this);
    EdtObservacoes->setObjectName(QStringLiteral("EdtObservacoes"));
    EdtObservacoes->setMaxLength(TamanhoObservacoes);
    form->addRow(QStringLiteral("Forma de Pagamento:"), cbbFormaPagamento);
    form->addRow(QStringLiteral("Valor:"), EdtValor);
    form->addRow(QStringLiteral("Observações (Ex: Nº de autorização do cartão ou remetente do PIX)"), EdtObservacoes);
    v->addLayout(form);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    v->addWidget(btnAdicionar);
    lvDocumentos = new QTreeWidget(this);
    lvDocumentos->setObjectName(QStringLiteral("lvDocumentos"));
    lvDocumentos->setRootIsDecorated(false);
    lvDocumentos->setHeaderLabels({QStringLiteral("Tipo Documento"), QStringLiteral("Valor"), QStringLiteral("Observações")});
    // The tree handles its own key presses, so the delete key is caught by this dialog's
    // eventFilter before the tree sees it.
    lvDocumentos->installEventFilter(this);
    v->addWidget(lvDocumentos);
    v->addWidget(new QLabel(QStringLiteral("Presione a tecla delete no Item que deseja Remover"), this));
    auto *totais = new QHBoxLayout;
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblRegistrado = new QLabel(this);
    lblRegistrado->setObjectName(QStringLiteral("lblRegistrado"));
    totais->addWidget(lblTotal);
    totais->addWidget(lblRegistrado);
    v->addLayout(totais);
    v->addLayout(LinhaDeFecho(this,
                              {{QStringLiteral("btnGravar"), QStringLiteral("Gravar"), 0, &btnGravar, [this] { btnGravarClick(); }},
                               {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(2); }}},
                              true));
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
}

TfrmBaixaDocumentoLoteamento::Dialogo &TfrmBaixaDocumentoLoteamento::Fabrica()
{
    // The function is a static returned by reference, so a caller can replace it and later calls
    // use the replacement.
    static Dialogo f = RegistraDocumentos<TfrmBaixaDocumentoLoteamento, DocumentoLoteamento>;
    return f;
}

void TfrmBaixaDocumentoLoteamento::FormShow()
{
    TfrmSimples::FormShow();
    cbbFormaPagamento->clear();
    // The prompt takes index 0 with id 0; btnAdicionarClick relies on that position to tell that
    // no type was chosen.
    cbbFormaPagamento->addItem(QStringLiteral("--ESCOLHA UM TIPO"), 0);
    auto q = db::NovaQuery(QStringLiteral("select idTipoPagamento, nmTipoPagamento from dbLoteamento.finTipoPagamento"
                                          " where not flDesativado order by nmTipoPagamento"));
    for (q->first(); !q->eof(); q->next())
        cbbFormaPagamento->addItem(q->fieldByName(QStringLiteral("nmTipoPagamento")).asString().trimmed(),
                                   q->fieldByName(QStringLiteral("idTipoPagamento")).asInteger());
    vlLancado = util::Dinheiro();
    // Nothing is entered yet, so the whole total is still to be distributed.
    vlRestate = vlTotal;
    MostraTotais();
}

void TfrmBaixaDocumentoLoteamento::MostraTotais()
{
    lblTotal->setText(QStringLiteral("TOTAL A LANÇAR \n") + TextoMoeda(vlRestate));
    lblRegistrado->setText(QStringLiteral("TOTAL REGISTRADO \n") + TextoMoeda(vlLancado));
}

void TfrmBaixaDocumentoLoteamento::btnAdicionarClick()
{
    // Index 0 is the prompt and -1 means no selection; both are refused.
    if (cbbFormaPagamento->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o Tipo de Pagamento!"), true);
        cbbFormaPagamento->setFocus();
        return;
    }
    // The amount becomes Dinheiro before it is compared or summed, so the checks do not work on
    // raw doubles.
    const util::Dinheiro valor = util::Dinheiro::deDouble(EdtValor->Valor());
    if (valor <= util::Dinheiro()) {
        Local->MSG_OK(QStringLiteral("Informe o Valor do Tipo de Pagamento!"), true);
        EdtValor->setFocus();
        return;
    }
    // The sum may reach the total but not pass it: with a total of 100 and 70 entered, 30 is
    // accepted and 31 refused.
    if (valor + vlLancado > vlTotal) {
        Local->MSG_OK(QStringLiteral("O Valor Informado somado com o já lançado fica maior que o Total!"), true);
        EdtValor->setFocus();
        return;
    }
    auto *item = new QTreeWidgetItem(lvDocumentos);
    item->setText(0, cbbFormaPagamento->currentText());
    // The type's id rides in the row's user data, since the visible text holds just its name.
    item->setData(0, Qt::UserRole, cbbFormaPagamento->currentData().toInt());
    item->setText(1, valor.formatado());
    item->setText(2, EdtObservacoes->text().trimmed());
    vlLancado += valor;
    vlRestate = vlTotal - vlLancado;
    MostraTotais();
    cbbFormaPagamento->setCurrentIndex(0);
    EdtValor->setValor(0);
    EdtObservacoes->clear();
}

void TfrmBaixaDocumentoLoteamento::btnGravarClick()
{
    if (lvDocumentos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não Foram Incluidos Documento!"), true);
        cbbFormaPagamento->setFocus();
        return;
    }
    // btnAdicionarClick keeps the sum from passing the total, so getting beyond this check means
    // the two are equal.
    if (vlTotal > vlLancado) {
        Local->MSG_OK(QStringLiteral("O total Informado Não foi Informado!"));
        cbbFormaPagamento->setFocus();
        return;
    }
    Fecha(1);
}

QList<DocumentoLoteamento> TfrmBaixaDocumentoLoteamento::Documentos() const
{
    QList<DocumentoLoteamento> r;
    for (int i = 0; i < lvDocumentos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvDocumentos->topLevelItem(i);
        DocumentoLoteamento d;
        d.idTipoPagamento = item->data(0, Qt::UserRole).toInt();
        d.nmTipoPagamento = item->text(0);
        QString t = item->text(1);
        // The amount is read back from its display text, and the dots go first: 1.234,56 becomes
        // 1234,56 for deTexto. Text that cannot be parsed counts as zero.
        t.remove(QLatin1Char('.'));
        d.vlPagamento = util::Dinheiro::deTexto(t).value_or(util::Dinheiro());
        d.dsObservacao = item->text(2);
        r << d;
    }
    return r;
}

bool TfrmBaixaDocumentoLoteamento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvDocumentos && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        QTreeWidgetItem *item = lvDocumentos->currentItem();
        if (!item) {
            Local->MSG_OK(QStringLiteral("Selecione o Item que Deseja Remover"), true);
            lvDocumentos->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            QString t = item->text(1);
            t.remove(QLatin1Char('.'));
            // The row's amount has to be read and subtracted before the row is deleted below.
            vlLancado -= util::Dinheiro::deTexto(t).value_or(util::Dinheiro());
            vlRestate = vlTotal - vlLancado;
            MostraTotais();
            // Deleting a QTreeWidgetItem also takes it out of its tree.
            delete item;
            // The key is consumed here, so neither the tree nor the base class handles it again.
            return true;
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

} // namespace cashdesk
