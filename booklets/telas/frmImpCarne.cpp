/*
 * Prints or previews the booklet of one contract for a range of months. Both buttons lead to
 * ImprimeCarne, which checks the number, the period, the history and earlier printings, builds the
 * rows with the chosen messages, lays out the pages and only then records them. The six message
 * fields and the two radio buttons act on each other: editing a text selects the custom messages,
 * and choosing the standard ones fills the texts again. FormShow resets the period and the request
 * flags at each showing.
 */
#include "booklets/telas/frmImpCarne.h"

#include "booklets/telas/CamposImpressao.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/report/Report.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCarne);

TfrmImpCarne::TfrmImpCarne(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmImpCarne"), QStringLiteral("Impressão de Carnê"), QSize(520, 120));
    AplicaMetadados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Contrato:"), this), 0, 0);
    edtCdContrato = new QLineEdit(this);
    edtCdContrato->setObjectName(QStringLiteral("edtCdContrato"));
    g->addWidget(edtCdContrato, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ref. Inicial:"), this), 0, 2);
    edtRefInicial = booklets::NovoCampoReferencia(this, QStringLiteral("edtRefInicial"));
    g->addWidget(edtRefInicial, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Ref. Final:"), this), 0, 4);
    edtRefFinal = booklets::NovoCampoReferencia(this, QStringLiteral("edtRefFinal"));
    g->addWidget(edtRefFinal, 0, 5);
    v->addLayout(g);

    pnlMensagens = new QWidget(this);
    auto *m = new QVBoxLayout(pnlMensagens);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(new QLabel(QStringLiteral("Mensagens do carnê:"), pnlMensagens));
    auto *r = new QHBoxLayout;
    rdbMensagensPadrao = new QRadioButton(QStringLiteral("Mensagens Padrão"), pnlMensagens);
    rdbMensagensPadrao->setChecked(true);
    rdbMensagensPersonalizadas = new QRadioButton(QStringLiteral("Mensagens Personalizadas"), pnlMensagens);
    r->addWidget(rdbMensagensPadrao);
    r->addWidget(rdbMensagensPersonalizadas);
    m->addLayout(r);
    for (int i = 0; i < 6; ++i) {
        edtMsg[i] = new QLineEdit(pnlMensagens);
        edtMsg[i]->setObjectName(QStringLiteral("edtMsg%1").arg(i + 1));
        m->addWidget(edtMsg[i]);
        // textChanged also fires when code sets the text, so any change of a message selects the
        // custom option; rdbMensagensPadraoClick has to undo this after filling the fields.
        connect(edtMsg[i], &QLineEdit::textChanged, this, [this] { rdbMensagensPersonalizadas->setChecked(true); });
    }
    v->addWidget(pnlMensagens);

    auto *b = new QHBoxLayout;
    btnMensagens = new QPushButton(QStringLiteral("Mensagens"), this);
    btnMensagens->setCheckable(true);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    b->addWidget(btnMensagens);
    b->addStretch();
    b->addWidget(btnImprimir);
    b->addWidget(btnVisualizar);
    for (QPushButton *p : {btnMensagens, btnImprimir, btnVisualizar})
        p->setAutoDefault(false);
    v->addLayout(b);

    Imprime = [](report::Report &rpt) { rpt.print(); };
    Visualiza = [this](report::Report &rpt) { rpt.preview(this); };
    connect(btnMensagens, &QPushButton::clicked, this, [this] { btnMensagensClick(); });
    // Connected to clicked, which setChecked does not emit, so selecting this option from code
    // does not load the messages again.
    connect(rdbMensagensPadrao, &QRadioButton::clicked, this, [this] { ExecutaAcao([this] { rdbMensagensPadraoClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnImprimirClick(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
}

// Both references start at the current month of this machine's clock, which gives a booklet of one
// month. flSolicitacaoUsuario is cleared here, so a screen that prints for a request must set it
// after the form is shown.
void TfrmImpCarne::FormShow()
{
    TfrmSimples::FormShow();
    pnlMensagens->setVisible(false);
    btnMensagens->setChecked(false);
    const QString mes = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    edtRefInicial->setText(mes);
    edtRefFinal->setText(mes);
    flPermissaoImpressaoSemHistorico = Local->TemPermissao(booklets::kOpImpressaoSemHistorico);
    edtCdContrato->setFocus();
    flSolicitacaoUsuario = false;
    PossuiFaturaSolicitacaoUsuario = false;
}

void TfrmImpCarne::btnMensagensClick()
{
    const bool mostra = !pnlMensagens->isVisible();
    pnlMensagens->setVisible(mostra);
    // The checkable button has already toggled itself on the click; setting it again ties its
    // state to the panel's visibility.
    btnMensagens->setChecked(mostra);
    adjustSize();
    if (mostra)
        edtMsg[0]->setFocus();
}

void TfrmImpCarne::rdbMensagensPadraoClick()
{
    const QString cd = edtCdContrato->text().trimmed();
    if (cd.isEmpty())
        return;
    QStringList msgs;
    try {
        msgs = booklets::MensagensPadrao(cd);
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("O valor digitado no campo 'Contrato' é inválido!"), true);
        return;
    }
    // value(i) gives an empty text past the end of the list, so a contract with four messages
    // clears the fifth and sixth fields.
    for (int i = 0; i < 6; ++i)
        edtMsg[i]->setText(msgs.value(i));
    // Filling the fields has just selected the custom option through textChanged, so the standard
    // one is selected again at the end.
    rdbMensagensPadrao->setChecked(true);
}

void TfrmImpCarne::btnImprimirClick() { ImprimeCarne(false); }

void TfrmImpCarne::btnVisualizarClick()
{
    Local->MSG_Carregando(QStringLiteral("Gerando Carnê...\nAguarde..."));
    try {
        ImprimeCarne(true);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
}

// True means the printing may go on: no invoice of the period was printed before, or a user with
// the permission answered Yes. Without the permission there is no question, only a refusal.
bool TfrmImpCarne::VerificaSeFoiImpressoViaQuorvane(const QString &cd, const booklets::PeriodoReferencias &p)
{
    if (booklets::QtdFaturasJaImpressas(cd, p) == 0)
        return true;
    const QString aviso = QStringLiteral("AVISO: Há faturas neste período que já foram impressas em outro carnê.\n\n");
    if (Local->TemPermissao(booklets::kOpImprimeIntervaloImpresso))
        return Local->MSG_SIM_NAO(aviso + QStringLiteral("Deseja imprimir mesmo assim?")) == mrYes;
    Local->MSG_OK(aviso + QStringLiteral("Você não tem permissão para imprimir o carnê com este intervalo."), true);
    return false;
}

// Same meaning of the result as above, but here the question is open to any user.
bool TfrmImpCarne::VerificaSeFoiImpressoViaGrafica(const QString &cd, const booklets::PeriodoReferencias &p)
{
    if (booklets::QtdFaturasNaGrafica(cd, p) < 1)
        return true;
    return Local->MSG_SIM_NAO(QStringLiteral("AVISO: Há faturas neste período que já foram impressas na gráfica.\n\n"
                                             "Deseja imprimir mesmo assim?")) == mrYes;
}

void TfrmImpCarne::ImprimeCarne(bool visualiza)
{
    const QString cd = edtCdContrato->text().trimmed();
    if (!booklets::CodigoSoDigitos(edtCdContrato->text())) {
        Local->MSG_OK(QStringLiteral("O número do contrato está errado!"), true);
        edtCdContrato->setFocus();
        return;
    }
    booklets::PeriodoReferencias periodo;
    if (!booklets::LeReferencias(edtRefInicial, edtRefFinal, periodo,
                                 QStringLiteral("ERRO: A primeira referência não deve ser maior que a segunda!")))
        return;
    if (!flPermissaoImpressaoSemHistorico) {
        const bool temHistorico = booklets::PossuiHistoricoDeImpressao(cd);
        if (!temHistorico && !flSolicitacaoUsuario) {
            Local->MSG_OK(QStringLiteral("Contrato sem histórico de Impressão, gentileza verificar o pré-Contrato do Mesmo."));
            return;
        }
    }
    // The check stands on the left, so its warning appears for a user request as well;
    // flSolicitacaoUsuario then lets the printing go on whatever the answer. The print-shop check
    // below works in the same way.
    if (!VerificaSeFoiImpressoViaQuorvane(cd, periodo) && !flSolicitacaoUsuario) {
        edtRefInicial->setFocus();
        return;
    }
    if (!VerificaSeFoiImpressoViaGrafica(cd, periodo) && !flSolicitacaoUsuario)
        return;

    booklets::PedidoCarne pedido;
    pedido.contratos = {cd};
    pedido.periodo = periodo;
    pedido.mensagensPadrao = rdbMensagensPadrao->isChecked();
    // The six texts go along in both modes; mensagensPadrao tells MontaQryCarne which kind was
    // chosen.
    for (QLineEdit *e : edtMsg)
        pedido.mensagens << e->text();
    auto linhas = booklets::MontaQryCarne(pedido, Local->Copyright);
    PossuiFaturaSolicitacaoUsuario = false;
    if (linhas->rowCount() == 0) {
        Local->MSG_OK(QString::fromUtf8(booklets::kSemFaturasNoPeriodo));
        return;
    }
    // The first row decides for the whole booklet: one contract is printed at a time, so one
    // template serves all its pages. Modelos[0] is the normal booklet and Modelos[1] the large
    // one.
    Contrato = linhas->valor(0, QStringLiteral("idContrato")).toInt();
    const bool grande = linhas->valor(0, QStringLiteral("flImprimeCarneGrande")).toBool();

    // The pages first: a missing template or a layout error records nothing.
    report::Report rpt;
    if (!Local->CarregaRelatorio(Modelos[grande ? 1 : 0], rpt))
        return;
    rpt.setDataset(QStringLiteral("frxDBDataset1"), linhas.get());
    rpt.prepare();

    std::vector<booklets::GravacaoCarne> carnes(1);
    carnes[0].cdContrato = cd;
    carnes[0].periodo = periodo;
    carnes[0].dsHistorico = dsHitoricoImpressao;
    // The callback prints from inside the recording, and does nothing for a preview. The result
    // false means that no plan invoice was found to record, and then the preview below is not
    // opened either.
    PossuiFaturaSolicitacaoUsuario = booklets::GravaCarnes(*Local, carnes, [&] {
        if (!visualiza)
            Imprime(rpt);
    });
    if (!PossuiFaturaSolicitacaoUsuario) {
        // Open months by due date but no plan invoice to record: nothing is printed.
        Local->MSG_OK(QString::fromUtf8(booklets::kSemFaturasNoPeriodo));
        return;
    }
    if (visualiza)
        Visualiza(rpt);
}
