/*
 * Shows the pharmacy questionnaire as a form and stores the answers of one interview at a time.
 * The constructor creates the controls and ends with Limpa, which puts them in their starting
 * state. Saving turns the controls into a RespostasFarma of plain numbers, hands it to
 * GravaQuestionarioFarma, confirms, and calls Limpa again so the next interview can start in the
 * same window. An exception from the write skips both the confirmation and the reset, so the
 * answers stay on the screen.
 */
#include "aftersales/telas/frmQuestionarioFarma.h"

#include "aftersales/posvenda/QuestionarioFarma.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/MessageSink.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

QV_REGISTRA_TELA(TfrmQuestionarioFarma);

namespace {

// The items are given in the order of their stored numbers, because saving reads currentIndex and
// not the text.
QComboBox *comboFarma(QWidget *pai, const char *nome, const QStringList &itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

// Two exclusive choices side by side.
QWidget *parFarma(QWidget *pai, QRadioButton *&a, const char *nomeA, const QString &textoA, QRadioButton *&b, const char *nomeB,
             const QString &textoB)
{
    // Each pair gets a widget of its own, which lets it sit in a single form row and keeps it
    // apart from the other pairs on the dialog.
    auto *w = new QWidget(pai);
    auto *h = new QHBoxLayout(w);
    // Without this the default layout margins would indent the buttons compared with the edits and
    // combo boxes of the other rows.
    h->setContentsMargins(0, 0, 0, 0);
    a = new QRadioButton(textoA, w);
    a->setObjectName(QString::fromLatin1(nomeA));
    b = new QRadioButton(textoB, w);
    b->setObjectName(QString::fromLatin1(nomeB));
    auto *g = new QButtonGroup(w);
    g->addButton(a);
    g->addButton(b);
    h->addWidget(a);
    h->addWidget(b);
    h->addStretch();
    return w;
}

// An empty number edit counts 0.
int numeroFarma(const TIntegerEdt *e)
{
    // The text is tested before Valor is asked, so a field holding only blanks also counts as 0.
    return e->text().trimmed().isEmpty() ? 0 : e->Valor();
}

} // namespace

TfrmQuestionarioFarma::TfrmQuestionarioFarma(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmQuestionarioFarma"), QStringLiteral("Questionário FarmaTavoro"),
                                   QSize(640, 520));
    AplicaMetadados(this);
    auto *f = new QFormLayout;
    // The questions are long sentences, so each one goes above its field instead of beside it.
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    edtEdtCdContrato = new TIntegerEdt(this);
    edtEdtCdContrato->setObjectName(QStringLiteral("edtEdtCdContrato"));
    f->addRow(QStringLiteral("Contrato"), edtEdtCdContrato);
    // Stored as 0 to 4, so "R$25 e R$30" is 2. Inserting or reordering a choice would change the
    // meaning of rows already stored; only an addition at the end leaves them intact.
    cbbValor = comboFarma(this, "cbbValor", {QStringLiteral("Entre R$10 e R$15"), QStringLiteral("R$15 e R$20"),
                                        QStringLiteral("R$25 e R$30"), QStringLiteral("R$30 e R$40"),
                                        QStringLiteral("Acima de R$40")});
    f->addRow(QStringLiteral("Qual o valor gasto por mês com medicamentos?"), cbbValor);
    f->addRow(QStringLiteral("O uso de tais medicamentos é contínuo (mensalmente) ou somente quando se adoece?"),
              parFarma(this, rdbContinuo, "rdbContinuo", QStringLiteral("Contínuo"), rdbEsporadico, "rdbEsporadico",
                  QStringLiteral("Esporádico")));
    // Here the position is also the number of people up to four: "Nenhuma" is 0 and "Quatro
    // pessoas" is 4, while 5 means more than four.
    cbbQtdContinuo = comboFarma(this, "cbbQtdContinuo", {QStringLiteral("Nenhuma"), QStringLiteral("Uma pessoa"),
                                                    QStringLiteral("Duas pessoas"), QStringLiteral("Três pessoas"),
                                                    QStringLiteral("Quatro pessoas"), QStringLiteral("Acima de quatro")});
    f->addRow(QStringLiteral("Quantas pessoas da família tem doenças que requeira o uso contínuo de medicamentos?"),
              cbbQtdContinuo);
    f->addRow(QStringLiteral("A família se interessa na compra de produtos de perfumaria?"),
              parFarma(this, rdbPerfumariaSim, "rdbPerfumariaSim", QStringLiteral("Sim"), rdbPerfumariaNao, "rdbPerfumariaNao",
                  QStringLiteral("Não")));
    cbbFormaPagamento = comboFarma(this, "cbbFormaPagamento", {QStringLiteral("Dinheiro"), QStringLiteral("Débito"),
                                                          QStringLiteral("Cartão 1x"), QStringLiteral("Cartão 2x"),
                                                          QStringLiteral("Cartão 3x ou mais")});
    f->addRow(QStringLiteral("Qual a forma de pagamento comumente utilizada na compra de medicamentos?"), cbbFormaPagamento);
    edtEdtDiaMedicamento = new TIntegerEdt(this);
    edtEdtDiaMedicamento->setObjectName(QStringLiteral("edtEdtDiaMedicamento"));
    f->addRow(QStringLiteral("Qual o melhor dia para o envio dos medicamentos:"), edtEdtDiaMedicamento);
    edtDiaPagamento = new TIntegerEdt(this);
    edtDiaPagamento->setObjectName(QStringLiteral("edtDiaPagamento"));
    f->addRow(QStringLiteral("Qual o melhor dia para o pagamento dos medicamentos:"), edtDiaPagamento);
    cbbFarmacia = comboFarma(this, "cbbFarmacia", {QStringLiteral("Farmácia Fernandes"), QStringLiteral("Farmácia Gentl"),
                                              QStringLiteral("Farmácia Pague Menos"), QStringLiteral("Drogaia Feitosa"),
                                              QStringLiteral("Drogaria do Bairro"), QStringLiteral("Outras")});
    f->addRow(QStringLiteral("Qual farmácia que é a família é cliente?"), cbbFarmacia);
    f->addRow(QStringLiteral("A família se interessaria em receber os medicamentos em casa?"),
              parFarma(this, rdbEntregaSim, "rdbEntregaSim", QStringLiteral("Sim"), rdbEntregaNao, "rdbEntregaNao",
                  QStringLiteral("Não")));
    v->addLayout(f);
    btnSalvar = new QPushButton(QStringLiteral("Salvar Questionário"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnSalvar);
    v->addLayout(h);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSalvarClick(); }); });
    // Has to come last, since it writes to the edits, combo boxes and radio buttons created above,
    // and those pointers are not set before that.
    Limpa();
}

TfrmQuestionarioFarma::~TfrmQuestionarioFarma() = default;

void TfrmQuestionarioFarma::Limpa()
{
    // The first element names the pair type, and the remaining braces are converted to it. The
    // contract starts at 0 and the two days at 1.
    for (auto [edt, v] : {std::pair<TIntegerEdt *, int>{edtEdtCdContrato, 0}, {edtEdtDiaMedicamento, 1}, {edtDiaPagamento, 1}}) {
        edt->setValor(v);
        // The text is set as well as the value because numeroFarma looks at the text first: a
        // field left blank would be saved as 0 whatever value was set.
        edt->setText(QString::number(v));
    }
    cbbValor->setCurrentIndex(0);
    cbbQtdContinuo->setCurrentIndex(0);
    cbbFormaPagamento->setCurrentIndex(0);
    cbbFarmacia->setCurrentIndex(-1);   // no pharmacy until one is chosen
    // Checking one button unchecks its partner through their group, so the second button of each
    // pair needs no line of its own.
    rdbContinuo->setChecked(true);
    rdbPerfumariaSim->setChecked(true);
    rdbEntregaSim->setChecked(true);
}

void TfrmQuestionarioFarma::btnSalvarClick()
{
    // Two-way answers are coded 1 for the first button of the pair and 0 for the second:
    // "Contínuo" is 1 and "Esporádico" is 0.
    aftersales::RespostasFarma r;
    r.contrato = numeroFarma(edtEdtCdContrato);
    r.valor = cbbValor->currentIndex();
    r.continuo = rdbContinuo->isChecked() ? 1 : 0;
    r.qtdContinuo = cbbQtdContinuo->currentIndex();
    r.formaPagamento = cbbFormaPagamento->currentIndex();
    // With no pharmacy chosen this is -1, which keeps "not answered" apart from the first
    // pharmacy, stored as 0.
    r.farmacia = cbbFarmacia->currentIndex();
    r.perfumaria = rdbPerfumariaSim->isChecked() ? 1 : 0;
    r.diaMedicamento = numeroFarma(edtEdtDiaMedicamento);
    r.diaPagamento = numeroFarma(edtDiaPagamento);
    r.entrega = rdbEntregaSim->isChecked() ? 1 : 0;
    aftersales::GravaQuestionarioFarma(*Local, r);
    // Reached only when the write did not throw. The reset comes after it, so the typed answers
    // are dropped only once they have been handed over.
    Local->MSG_OK(QStringLiteral("Questionário salvo com sucesso!"));
    Limpa();
}
