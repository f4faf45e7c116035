/*
 * Builds the follow-up call dialog with four panels, all hidden, of which at most one is revealed
 * when the form is shown. The opener has to set idVenda and idTempoContrato first, because
 * FormShow loads Dados from the sale and picks the panel from the contract-time bucket and the
 * number of overdue instalments. It then fills the call texts from the same Dados. The finish
 * buttons send answers through SPIResposta, which writes them under Dados.idPosVenda, and then
 * close the dialog with mrOk.
 */
#include "aftersales/telas/frmPosAtendimentoVendas.h"

#include "aftersales/posvenda/AtendimentoPosVenda.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace aftersales;

namespace {

QPlainTextEdit *pav_memo(QWidget *pai, const QString &nome, bool leitura)
{
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(nome);
    m->setReadOnly(leitura);
    return m;
}

// A "Sim"/"Não" pair that starts on "Sim".
void pav_simNao(QWidget *pai, QVBoxLayout *v, const QString &pergunta, const QString &nome, QRadioButton *&sim, QRadioButton *&nao)
{
    v->addWidget(new QLabel(pergunta, pai));
    auto *h = new QHBoxLayout;
    // The group is what keeps this pair exclusive by itself. pnl45 holds two pairs under the same
    // parent, and without separate groups Qt would treat their four buttons as one set, so
    // answering one question would clear the other.
    auto *g = new QButtonGroup(pai);
    sim = new QRadioButton(QStringLiteral("Sim"), pai);
    sim->setObjectName(nome + QStringLiteral("Sim"));
    nao = new QRadioButton(QStringLiteral("Não"), pai);
    nao->setObjectName(nome + QStringLiteral("Nao"));
    g->addButton(sim);
    g->addButton(nao);
    // Runs before the constructor connects the toggled handlers, so nothing reacts to this first
    // check. The widgets that depend on the answer must therefore start in the state that fits
    // "Sim".
    sim->setChecked(true);
    h->addWidget(sim);
    h->addWidget(nao);
    h->addStretch();
    v->addLayout(h);
}

// A score from 0 to 10 in steps that allow one decimal, such as 8.5. The spin box starts at 0, so
// 0 is also what an untouched score reads.
QDoubleSpinBox *pav_nota(QWidget *pai, QVBoxLayout *v, const QString &nome)
{
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Nota:"), pai));
    auto *n = new QDoubleSpinBox(pai);
    n->setObjectName(nome);
    n->setRange(0, 10);
    n->setDecimals(1);
    h->addWidget(n);
    h->addStretch();
    v->addLayout(h);
    return n;
}

QPushButton *pav_botao(QWidget *pai, QVBoxLayout *v, const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral("Finalizar"), pai);
    b->setObjectName(nome);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(b);
    v->addLayout(h);
    return b;
}
} // namespace

TfrmPosAtendimentoVendas::TfrmPosAtendimentoVendas(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmPosAtendimentoVendas"), QStringLiteral("Atendimento Pós Vendas"), QSize(720, 520));

    pnl45 = new QWidget(this);
    pnl45->setObjectName(QStringLiteral("pnl45"));
    auto *v45 = new QVBoxLayout(pnl45);
    mmo45 = pav_memo(pnl45, QStringLiteral("mmo45"), true);
    v45->addWidget(mmo45, 1);
    pav_simNao(pnl45, v45, QStringLiteral("O senhor(a) já possui nosso aplicativo? "), QStringLiteral("rbApp"), rbAppSim, rbAppNao);
    lblApp = new QLabel(QStringLiteral("Orientar ao Cliente Como Instalar O APP."), pnl45);
    lblApp->setObjectName(QStringLiteral("lblApp"));
    // Hidden to match the initial "Sim"; the toggled handler of rbAppNao takes over from here.
    lblApp->setVisible(false);
    v45->addWidget(lblApp);
    pav_simNao(pnl45, v45, QStringLiteral("Já Visitou a Agência?"), QStringLiteral("rb45"), rb45Sim, rb45Nao);
    edtNota45 = pav_nota(pnl45, v45, QStringLiteral("edtNota45"));
    btnFinalizar = pav_botao(pnl45, v45, QStringLiteral("btnFinalizar"));

    pnl45Vencido = new QWidget(this);
    pnl45Vencido->setObjectName(QStringLiteral("pnl45Vencido"));
    auto *v45v = new QVBoxLayout(pnl45Vencido);
    mmo45Vencido = pav_memo(pnl45Vencido, QStringLiteral("mmo45Vencido"), true);
    v45v->addWidget(mmo45Vencido, 1);
    lblVencidas = new QLabel(pnl45Vencido);
    lblVencidas->setObjectName(QStringLiteral("lblVencidas"));
    v45v->addWidget(lblVencidas);
    btnFilizar45 = pav_botao(pnl45Vencido, v45v, QStringLiteral("btnFilizar45"));

    pnl75 = new QWidget(this);
    pnl75->setObjectName(QStringLiteral("pnl75"));
    auto *v75 = new QVBoxLayout(pnl75);
    mmo75 = pav_memo(pnl75, QStringLiteral("mmo75"), true);
    v75->addWidget(mmo75, 1);
    pav_simNao(pnl75, v75, QStringLiteral("Já Visitou a Agência?"), QStringLiteral("rb75"), rb75Sim, rb75Nao);
    edtNota75 = pav_nota(pnl75, v75, QStringLiteral("edtNota75"));
    btnFilizar75 = pav_botao(pnl75, v75, QStringLiteral("btnFilizar75"));

    pnl120 = new QWidget(this);
    pnl120->setObjectName(QStringLiteral("pnl120"));
    auto *v120 = new QVBoxLayout(pnl120);
    mmo120 = pav_memo(pnl120, QStringLiteral("mmo120"), true);
    v120->addWidget(mmo120, 1);
    v120->addWidget(new QLabel(QStringLiteral(" O sr(a) tem alguma sugestão ou reclamação a fazer sobre os serviços prestados pela Tavoro?"), pnl120));
    mmoSugestao = pav_memo(pnl120, QStringLiteral("mmoSugestao"), false);
    v120->addWidget(mmoSugestao);
    btnFilizar120 = pav_botao(pnl120, v120, QStringLiteral("btnFilizar120"));

    // The panels share the same layout and stretch. Hidden widgets take no room in a Qt layout, so
    // the one that FormShow reveals fills the dialog.
    for (QWidget *p : {pnl45, pnl45Vencido, pnl75, pnl120}) {
        p->setVisible(false);
        v->addWidget(p, 1);
    }

    // toggled fires both when the button is checked and when it is unchecked, so one connection on
    // one button of the pair covers both directions.
    connect(rbAppNao, &QRadioButton::toggled, this, [this](bool nao) { lblApp->setVisible(nao); });
    // The score belongs to a visit to the branch, so it can be edited only while the answer is
    // "Sim".
    connect(rb45Sim, &QRadioButton::toggled, this, [this](bool sim) { edtNota45->setEnabled(sim); });
    connect(rb75Sim, &QRadioButton::toggled, this, [this](bool sim) { edtNota75->setEnabled(sim); });
    connect(btnFinalizar, &QPushButton::clicked, this, [this] { btnFinalizarClick(); });
    connect(btnFilizar45, &QPushButton::clicked, this, [this] { btnFilizar45Click(); });
    connect(btnFilizar75, &QPushButton::clicked, this, [this] { btnFilizar75Click(); });
    connect(btnFilizar120, &QPushButton::clicked, this, [this] { btnFilizar120Click(); });
}

TfrmPosAtendimentoVendas::~TfrmPosAtendimentoVendas() = default;

// Dados is filled once per showing and is then the source for the panel choice, the call texts and
// the record that the answers are written to.
void TfrmPosAtendimentoVendas::MontaDados()
{
    Dados = LeDadosPosAtendimento(&DM->ADOConnection1, idVenda);
}

void TfrmPosAtendimentoVendas::FormShow()
{
    TfrmSimples::FormShow();
    MontaDados();
    // The bucket alone is not enough: at 45 days the overdue count decides between the paid and
    // the overdue panel. With paNenhum all four panels stay hidden.
    switch (PainelDoTempo(idTempoContrato, Dados.QtdVencida)) {
    case pa45Pago: pnl45->setVisible(true); break;
    case pa45Vencido: pnl45Vencido->setVisible(true); break;
    case pa75: pnl75->setVisible(true); break;
    case pa120: pnl120->setVisible(true); break;
    case paNenhum: break;
    }
    // All four texts are filled whichever panel is visible, so the placeholders need no second
    // switch. Each SubstituiVariavel call replaces one placeholder, and the nested calls pass the
    // partly filled text on to the next one.
    const QString cliente = QStringLiteral("$nmCliente$");
    mmo45->setPlainText(SubstituiVariavel(Texto45Pago(), cliente, Dados.nmCliente));
    mmo45Vencido->setPlainText(SubstituiVariavel(SubstituiVariavel(Texto45Vencido(), cliente, Dados.nmCliente),
                                                 QStringLiteral("$nmFormaPagamento$"), Dados.Forma));
    mmo75->setPlainText(SubstituiVariavel(Texto75(), cliente, Dados.nmCliente));
    mmo120->setPlainText(SubstituiVariavel(
        SubstituiVariavel(SubstituiVariavel(Texto120(), cliente, Dados.nmCliente), QStringLiteral("$dsServico$"), Dados.Servicos),
        QStringLiteral("$qtdConv$"), Dados.Bonus));
    lblVencidas->setText(QStringLiteral("Cliente com ") + QString::number(Dados.QtdVencida) + QStringLiteral(" Em Aberto!"));
}

// Writes one answer to the loaded after-sales record. An invalid QVariant as valorNota stands for
// a question without a score, and an invalid observacao becomes an empty string through toString.
bool TfrmPosAtendimentoVendas::SPIResposta(int idPergunta, bool resposta, const QVariant &valorNota, const QVariant &observacao)
{
    RespostaPosVenda r;
    r.idPerguntaPosVenda = idPergunta;
    r.flResposta = resposta;
    r.dsObservacao = observacao.toString();
    r.vlNota = valorNota;
    try {
        // Thrown inside the try on purpose: a sale without an after-sales record then takes the
        // same path as a failed write, with one message and a false result.
        if (Dados.idPosVenda <= 0)
            throw std::runtime_error("Pós-venda não encontrado.");
        GravaResposta(DM->ADOConnection1, Dados.idPosVenda, r);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Falha ao salvar resposta.") + QLatin1Char('\n') + QString::fromUtf8(e.what()), true);
        return false;
    }
    return true;
}

void TfrmPosAtendimentoVendas::btnFinalizarClick()
{
    // Question 9 is written only when question 8 was, so a failure that would hit both shows one
    // message instead of two.
    if (SPIResposta(8, rbAppSim->isChecked(), QVariant(), QVariant()))
        SPIResposta(9, rb45Sim->isChecked(), edtNota45->value(), QVariant());
    Fecha(mrOk);
}

void TfrmPosAtendimentoVendas::btnFilizar45Click()
{
    // The overdue call records nothing.
    Fecha(mrOk);
}

void TfrmPosAtendimentoVendas::btnFilizar75Click()
{
    SPIResposta(10, rb75Sim->isChecked(), edtNota75->value(), QVariant());
    Fecha(mrOk);
}

void TfrmPosAtendimentoVendas::btnFilizar120Click()
{
    // The suggestion question has no yes or no, so the flag is a fixed false and the typed text
    // travels as the observation.
    SPIResposta(11, false, QVariant(), mmoSugestao->toPlainText());
    Fecha(mrOk);
}
