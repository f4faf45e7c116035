/*
 * Loads the events of one contract that still carry the warning mark, lays them out as cards, and
 * adds or switches off messages through stored procedures. MontaMensagens is the centre: it
 * queries the database, drops the old cards and builds new ones, and the handlers come back to it
 * after a successful write, so the list shown is read again and not patched. A card holds a copy
 * of its event's values, because the update procedure takes them all and not just the mark. The
 * constructor looks up the event type and sets Valida, and idContrato must be set before the cards
 * are loaded.
 */
#include "contracts/form/dialogos/frmMensagensNOVO.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/MessageSink.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmMensagensNOVO);

namespace {

// Turns an id of 0 or less into a null of type int, so that "no reason" is not sent to the
// procedures as key 0: motivoOuNulo(7) gives 7, motivoOuNulo(0) gives null.
QVariant motivoOuNulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

// ------------------------------------------------------------------------------------------------ card

void TLabelMensagem::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    const int h = heightForWidth(width());
    // A label without word wrap reports -1 here and keeps its height. The comparison with height()
    // also ends the recursion: setFixedHeight causes another resize event, which finds the height
    // already right.
    if (h > 0 && h != height())
        setFixedHeight(h);
}

TfrmMensagensNOVO_Item::TfrmMensagensNOVO_Item(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frmMensagensNOVO_Item"));
    // The white Window colour set below is painted only when the widget fills its own background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    auto *topo = new QHBoxLayout;
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topo->addWidget(lblUsuario, 1);
    topo->addWidget(lblData);
    l->addLayout(topo);
    lblMensagem = new TLabelMensagem(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    // The text was typed by users, so it is shown literally: "<b>" stays on screen as three
    // characters and is not read as markup.
    lblMensagem->setTextFormat(Qt::PlainText);
    l->addWidget(lblMensagem);
    lblDesativar = new QPushButton(QStringLiteral("Desativar mensagem"), this);
    lblDesativar->setObjectName(QStringLiteral("lblDesativar"));
    lblDesativar->setFlat(true);
    lblDesativar->setCursor(Qt::PointingHandCursor);
    lblDesativar->setStyleSheet(QStringLiteral("QPushButton { color: blue; border: none; }"
                                               " QPushButton:hover { text-decoration: underline; }"));
    auto *link = new QHBoxLayout;
    link->addStretch();
    link->addWidget(lblDesativar);
    l->addLayout(link);
    l->addSpacing(8);
    connect(lblDesativar, &QPushButton::clicked, this, &TfrmMensagensNOVO_Item::lblDesativarClick);
}

// Sends the event back as it was loaded, with only flAvisar forced to false; the card's own
// flAvisar member does not change. Both callers run it inside ExecutaAcaoDetalhe, which decides
// whether the write holds.
void TfrmMensagensNOVO_Item::Desativa()
{
    TAcao::Proc(QStringLiteral("SPUcntEventoContrato"),
                {{QStringLiteral("idEventoContrato"), idEventoContrato},
                 {QStringLiteral("dtEvento"), dtEvento},
                 {QStringLiteral("dsSuma"), dsSuma},
                 {QStringLiteral("flAvisar"), false},
                 {QStringLiteral("idTipoEvento"), idTipoEvento},
                 {QStringLiteral("idContrato"), idContrato},
                 {QStringLiteral("idPessoa"), idPessoa},
                 {QStringLiteral("idMotivoCancelamento"), motivoOuNulo(idMotivoCancelamento)},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

// Asks, writes, then reloads; a refusal or a failed write leaves the card in place. The reload
// waits for the event loop because it deletes this card and the button whose click is still being
// delivered. The timer hangs on the parent widget and not on the card, so it is dropped if that
// parent goes first.
void TfrmMensagensNOVO_Item::lblDesativarClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja desativar essa mensagem?")) != mrYes)
        return;
    if (!ExecutaAcaoDetalhe([this](TAcao &) { Desativa(); }))
        return;
    // The reload replaces this card: nothing of it is touched afterwards.
    if (onMontaMensagens)
        QTimer::singleShot(0, parentWidget(), onMontaMensagens);
}

// ------------------------------------------------------------------------------------------------ new message

TfrmMensagensNOVO_Incluir::TfrmMensagensNOVO_Incluir(QWidget *parent) : TfrmSimples(parent)
{
    auto *l = IniciaDialogo(QStringLiteral("frmMensagensNOVO_Incluir"), QStringLiteral("Incluir mensagem"), {420, 260});
    l->addWidget(new QLabel(QStringLiteral("Mensagem"), this));
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    l->addWidget(mmoMensagem, 1);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { reject(); }}});
    b->insertStretch(0);
    l->addLayout(b);
}

void TfrmMensagensNOVO_Incluir::btnOKClick()
{
    // Text made only of spaces or line breaks counts as empty, and the dialog stays open for
    // another try.
    if (mmoMensagem->toPlainText().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite a mensagem."), true);
        mmoMensagem->setFocus();
        return;
    }
    // PedeMensagem takes the text only when the result is 1; any other way of closing counts as
    // cancelled.
    Fecha(1);
}

// ------------------------------------------------------------------------------------------------ window

TfrmMensagensNOVO::TfrmMensagensNOVO(QWidget *parent) : TfrmSimples(parent)
{
    auto *l = IniciaDialogo(QStringLiteral("frmMensagensNOVO"), QStringLiteral("Mensagens"), {560, 520});
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);
    l->addWidget(lblTitulo);
    sbMensagens = new QScrollArea(this);
    sbMensagens->setObjectName(QStringLiteral("sbMensagens"));
    // The content follows the width of the viewport, and that change of width is what makes each
    // TLabelMensagem compute its height again.
    sbMensagens->setWidgetResizable(true);
    m_conteudo = new QWidget(sbMensagens);
    m_cartoes = new QVBoxLayout(m_conteudo);
    m_cartoes->setSpacing(16);
    // This stretch must stay the last item: it keeps the cards at the top, and MontaMensagens
    // inserts in front of it.
    m_cartoes->addStretch();
    sbMensagens->setWidget(m_conteudo);
    l->addWidget(sbMensagens, 1);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnNovaMensagem"), QStringLiteral("Nova Mensagem"), 0, &btnNovaMensagem,
                                         [this] { btnNovaMensagemClick(); }},
                                        {QStringLiteral("btnDesativarTodas"), QStringLiteral("Desativar Todas"), 0,
                                         &btnDesativarTodas, [this] { btnDesativarTodasClick(); }}});
    b->insertStretch(1);
    l->addLayout(b);

    PedeMensagem = [this] {
        // MostraForm releases the dialog once its answer was read.
        auto *d = new TfrmMensagensNOVO_Incluir(this);
        d->move(geometry().center() - d->rect().center());
        return Local->MostraForm(d, true) == 1 ? d->mmoMensagem->toPlainText() : QString();
    };

    // When no such event type exists the value converts to 0, and Valida stays false.
    idtipoEvento = db::Volte(QStringLiteral("select idTipoEvento from cntEvento where dsEvento = 'Mensagem'"),
                             QStringLiteral("idTipoEvento")).toInt();
    Valida = idtipoEvento > 0;
    // Read by whoever opens the window: without the event type it is never shown.
    setProperty("Valida", Valida);
    if (!Valida)
        Local->MSG_OK(QStringLiteral("ERRO: Não foi encontrado no sistema o Tipo de Evento com o nome de 'Mensagem'!"
                                     " Entre em contato com o Qor"), true);
}

// The cards go while m_conteudo still exists. A deleted child leaves its parent, so the base
// destructor does not meet them again.
TfrmMensagensNOVO::~TfrmMensagensNOVO()
{
    liberaCartoes();
}

void TfrmMensagensNOVO::FormShow()
{
    TfrmSimples::FormShow();
    if (!Valida) {
        // Closing waits for the next turn of the event loop, because the window is still in the
        // middle of being shown.
        QTimer::singleShot(0, this, [this] { Fecha(2); });
        return;
    }
    // An idContrato property set by the opener wins over the member; without it, the value
    // assigned directly, as in MostraMensagensDoContrato, is kept.
    if (property("idContrato").isValid())
        idContrato = property("idContrato").toInt();
    MontaMensagens();
}

// Deleting a card also takes it out of m_cartoes, so only the stretch is left in the layout. Lista
// is cleared at once because it would otherwise hold dangling pointers.
void TfrmMensagensNOVO::liberaCartoes()
{
    for (TfrmMensagensNOVO_Item *c : std::as_const(Lista))
        delete c;
    Lista.clear();
}

int TfrmMensagensNOVO::MontaMensagens()
{
    db::Query q;
    q.setSQL(QStringLiteral("select U.nmLogin, P.nmPessoa, EC.* from cntEventoContrato EC"
                            "  left join vwPessoa P on P.idPessoa = EC.idPessoa"
                            "  left join segUsuario U on U.idPessoa = EC.idPessoa"
                            " where EC.idContrato = :id and EC.flAvisar"
                            " order by EC.dtEvento desc, EC.idEventoContrato desc"));
    q.bind(QStringLiteral("id"), idContrato);
    // The query is opened before the old cards are dropped, so an exception here leaves the list
    // on screen as it was. The left joins keep events whose person or user row is missing.
    q.open();
    liberaCartoes();
    const int n = q.recordCount();
    lblTitulo->setText(n == 0 ? QStringLiteral("Este contrato não possui mensagens")
                              : n == 1 ? QStringLiteral("Este contrato possui 1 mensagem")
                                       : QStringLiteral("Este contrato possui %1 mensagens").arg(n));
    for (q.first(); !q.eof(); q.next()) {
        auto *c = new TfrmMensagensNOVO_Item(m_conteudo);
        c->idEventoContrato = q.fieldByName(QStringLiteral("idEventoContrato")).asInteger();
        c->dtEvento = q.fieldByName(QStringLiteral("dtEvento")).asDateTime();
        c->dsSuma = q.fieldByName(QStringLiteral("dsSuma")).asString();
        c->flAvisar = q.fieldByName(QStringLiteral("flAvisar")).asBoolean();
        c->idTipoEvento = q.fieldByName(QStringLiteral("idTipoEvento")).asInteger();
        c->idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
        c->idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        c->idMotivoCancelamento = q.fieldByName(QStringLiteral("idMotivoCancelamento")).asInteger();
        c->lblUsuario->setText(QStringLiteral("USUÁRIO:  ") + q.fieldByName(QStringLiteral("nmPessoa")).asString());
        c->lblData->setText(c->dtEvento.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        c->lblMensagem->setText(c->dsSuma);
        // Capturing the window is sound because it deletes its cards in its own destructor, so no
        // card outlives it.
        c->onMontaMensagens = [this] { MontaMensagens(); };
        // Inserts just before the stretch and so keeps the order of the query: with two cards and
        // the stretch the count is 3, and the third card goes to index 2.
        m_cartoes->insertWidget(m_cartoes->count() - 1, c);
        c->show();
        Lista << c;
    }
    return n;
}

void TfrmMensagensNOVO::btnDesativarTodasClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja desativar TODAS as mensagens?")) != mrYes)
        return;
    // All of them or none: each card's write joins the one action.
    const bool desativadas = ExecutaAcaoDetalhe([this](TAcao &) {
        for (TfrmMensagensNOVO_Item *c : std::as_const(Lista))
            c->Desativa();
    });
    // Reloading only after the action has ended matters: MontaMensagens deletes the cards and
    // clears Lista, which the loop above is still walking.
    if (desativadas)
        MontaMensagens();
}

// A cancelled dialog or a blank text writes nothing but still reloads the cards. A failed write
// returns early and leaves them alone.
void TfrmMensagensNOVO::btnNovaMensagemClick()
{
    const QString texto = PedeMensagem ? PedeMensagem() : QString();
    if (!texto.trimmed().isEmpty()) {
        const bool gravada = ExecutaAcaoDetalhe([&](TAcao &a) {
            // The date comes from the server and not from this workstation. flAvisar has to be
            // true for the new event to pass the filter of MontaMensagens and appear as a card.
            a.proc(QStringLiteral("SPIcntEventoContrato2"),
                   {{QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("dtEvento"), Local->DataServidor()},
                    {QStringLiteral("dsSuma"), texto},
                    {QStringLiteral("flAvisar"), true},
                    {QStringLiteral("idTipoEvento"), idtipoEvento},
                    {QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idPessoa"), Local->idUsuario},
                    {QStringLiteral("idMotivoCancelamento"), motivoOuNulo(0)},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
        if (!gravada)
            return;
    }
    MontaMensagens();
}

namespace contrato {

// Loads the cards before showing anything, because their number decides whether the window appears
// at all. With no messages, or without the event type, the window is deleted here; when it is
// shown, FormShow loads the cards once more.
void MostraMensagensDoContrato(int idContrato, QWidget *origem)
{
    auto *f = new TfrmMensagensNOVO(origem);
    f->idContrato = idContrato;
    if (f->Valida && f->MontaMensagens() > 0)
        Local->MostraForm(f, true);   // released by MostraForm
    else
        delete f;
}

} // namespace contrato
