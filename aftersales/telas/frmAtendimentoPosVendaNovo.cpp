/*
 * Runs the after-sales call for one sale as a questionnaire, where the row picked in the topic
 * tree selects the page with the same index. The caller sets the ids and flags, shows the form,
 * then calls MontaTituloTopicos and InicializaPosVenda, which load the sale, restore stored
 * answers and mark the sale as being attended. Minimizar and Finalizar write answers and referrals
 * in one transaction; Finalizar also writes the status, after validating the form. The finalizado
 * flag is shared by these steps: it blocks further writes and tells FormClose whether the
 * attendance mark must still be cleared.
 */
#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "backoffice/solicitacao/AssinaturaEletronica.h"

#include "aftersales/posvenda/StatusPosVenda.h"
#include "aftersales/telas/AtendimentoPresencial.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "aftersales/telas/ListaPosVendaJanela.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/email/frmEnvioEmail.h"
#include "core/DM.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/frmExibirMensagem.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/RadioGrupo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace aftersales;

namespace {

QString Tt(const char *s) { return QString::fromUtf8(s); }

// Pages run from 0 to this index, so kPerguntas needs 15 entries and montaPagina a case for each
// number. Adding a page means changing the three together.
constexpr int kUltimaPagina = 14;

// The question shown above each page (empty: the panel is hidden).
const char *const kPerguntas[] = {
    "",
    "Conferir Nome Completo",
    "Conferir endereço, telefone e reforçar ponto de referência",
    "Conferir Serviços do Contrato",
    "Conferir Valor de Adesão e Efetivação Pago",
    "Conferir Nome dos Dependentes",
    "Conferir Nome dos Beneficiários",
    "Informações sobre uso do Serviço, Carência e Multa Contratual",
    "Confirmar Qual tipo de Pagamento escolhido pelo cliente e se o mesmo já baixou nosso Aplicativo",
    "Sr(a) $Cliente$, qual melhor dia e horário para ir a agência retirar seu kit (contrato, anexo e carnê)?",
    "Avaliação do Vendedor",
    "O que motivou o(a) senhor(a) a fazer parte da TAVORO?",
    "O(a) sr(a). possui algum familiar ou amigo que deseja indicar os nossos serviços?",
    "Agradeço o(a) senhor(a) a atenção e desejo um bom dia, servir bem ao Cliente estando sempre presente é Nossa missão, "
    "agradecemos a confiança do(a) senhor(a) em Nossa empresa e estamos à disposição para o que o(a) senhor(a) precisar.",
    "",
};

// A masked edit keeps its separators even when nothing was typed: the empty date reads "//" and
// the empty hour ":". Testing for a digit is therefore what tells a blank field from a filled one;
// isEmpty would not.
bool temDigito(const QString &t) { return t.contains(QRegularExpression(QStringLiteral("\\d"))); }

// Brazilian format with two decimals, so 1234.5 becomes "1.234,50". A null value converts to 0 and
// shows as "0,00".
QString moeda(const QVariant &v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// Topic colours: red for "Não", green for "Sim", black unanswered; the selected node on yellow.
class DelegateTopicos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The answer comes from Qt::UserRole, which MontaTituloTopicos sets on each row; a row without
    // it would read as 0 and turn red. HighlightedText gets the same colour as Text so that
    // selecting a row does not hide its answer.
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const int r = i.data(Qt::UserRole).toInt();
        const QColor cor = r == 0 ? QColor(Qt::red) : r == 1 ? QColor(0, 128, 0) : QColor(Qt::black);
        o->palette.setColor(QPalette::Text, cor);
        o->palette.setColor(QPalette::HighlightedText, cor);
        o->palette.setColor(QPalette::Highlight, QColor(Qt::yellow));
    }
};

// Created without a parent: the layout that receives the widget hands it to the page, which then
// owns it. The same holds for memo and campo.
QTreeWidget *lista(const QStringList &colunas)
{
    auto *l = new QTreeWidget;
    l->setHeaderLabels(colunas);
    l->setRootIsDecorated(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return l;
}

QPlainTextEdit *memo(bool somenteLeitura)
{
    auto *m = new QPlainTextEdit;
    m->setReadOnly(somenteLeitura);
    return m;
}

QLineEdit *campo(bool somenteLeitura = true)
{
    auto *e = new QLineEdit;
    e->setReadOnly(somenteLeitura);
    return e;
}

} // namespace

// Besides building the widgets, this fills three replaceable hooks (notification box, contract
// window, payment-slip e-mail) with their defaults. The methods that use them test for an empty
// hook first, so clearing one turns that step off.
TfrmAtendimentoPosVendaNovo::TfrmAtendimentoPosVendaNovo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtendimentoPosVendaNovo"));
    setWindowTitle(Tt("Atendimento Pós Venda"));
    FechaComEsc = true;
    montaTela();
    // Only a result of 1 from the message form counts as "read"; any other way of closing it
    // leaves the notifications unmarked.
    MostraNotificacao = [](TfrmExibirMensagem &m) { return Local->MostraForm(&m, true) == 1; };
    // Looks for an open contract window with this exact title before creating one, so repeated
    // clicks reuse the same window instead of piling up copies. The title is the search key and
    // must be the same in both places.
    AbreContrato = [this](int contrato) {
        const QString titulo = Tt("Cadastro de Contratos - POS VENDA");
        auto *f = mdi::UltimaJanela<TfrmCadastroDeContrato>({titulo});
        if (!f) {
            f = new TfrmCadastroDeContrato();
            f->setWindowTitle(titulo);
            Local->MostraForm(f, false);
        }
        // Shifts the contract window 25 pixels right and down from this one, so that both stay
        // visible: from (100, 80) it goes to (125, 105). Without an MDI frame on either side the
        // position is left alone.
        if (QWidget *moldura = f->JanelaMdi())
            if (QWidget *minha = JanelaMdi())
                moldura->move(minha->pos() + QPoint(25, 25));
        // The keys are set on each call, not just for a new window, because a reused one still
        // holds the contract it showed before. They must be in place before MontaQry runs.
        f->ChaveID = contrato;
        f->idVenda = 0;
        f->MontaQry(true);
    };
    AbreLinkBoletos = [this](const QString &contrato, const QString &cliente) {
        TfrmEnvioEmail::Abre(this, contrato, {}, QString(), contrato, cliente);
    };
}

TfrmAtendimentoPosVendaNovo::~TfrmAtendimentoPosVendaNovo() = default;

// Builds the whole screen once. The pages have to exist before the connect calls further down,
// because buttons, combo and lists used there are created by montaPagina.
void TfrmAtendimentoPosVendaNovo::montaTela()
{
    resize(1000, 640);
    auto *v = new QVBoxLayout(this);

    // Header: contract (copy button), client line, sale line; "Minimizar", "Alterar Dados".
    auto *cab = new QHBoxLayout;
    auto *dadosCab = new QVBoxLayout;
    auto *linhaContrato = new QHBoxLayout;
    linhaContrato->addWidget(new QLabel(Tt("Contrato:")));
    edtContrato = campo();
    edtContrato->setMaximumWidth(140);
    linhaContrato->addWidget(edtContrato);
    btnCopiarContrato = new QToolButton;
    btnCopiarContrato->setText(Tt("..."));
    btnCopiarContrato->setToolTip(Tt("Clique Aqui para Copiar o Nº Contrato"));
    linhaContrato->addWidget(btnCopiarContrato);
    linhaContrato->addStretch();
    dadosCab->addLayout(linhaContrato);
    lblCliente = new QLabel;
    lblAdesao = new QLabel;
    dadosCab->addWidget(lblCliente);
    dadosCab->addWidget(lblAdesao);
    cab->addLayout(dadosCab, 1);
    btnMinimizar = new QPushButton(Tt("Minimizar"));
    btnAlterarDados = new QPushButton(Tt("Alterar Dados"));
    // Both buttons stay hidden until InicializaPosVenda decides on them from
    // flSolicitacaoDoUsuario and flkinBox, which the caller sets after construction.
    btnMinimizar->hide();
    btnAlterarDados->hide();
    cab->addWidget(btnMinimizar);
    cab->addWidget(btnAlterarDados);
    v->addLayout(cab);

    auto *div = new QSplitter(Qt::Horizontal);
    trvTopicoQuestoes = new QTreeWidget;
    trvTopicoQuestoes->setHeaderHidden(true);
    trvTopicoQuestoes->setRootIsDecorated(false);
    trvTopicoQuestoes->setItemDelegate(new DelegateTopicos(trvTopicoQuestoes));
    div->addWidget(trvTopicoQuestoes);
    auto *direita = new QWidget;
    auto *vd = new QVBoxLayout(direita);
    vd->setContentsMargins(0, 0, 0, 0);
    pnlPergunta = new QWidget;
    auto *vp = new QVBoxLayout(pnlPergunta);
    lblPergunta = new QLabel;
    lblPergunta->setWordWrap(true);
    QFont fp = lblPergunta->font();
    fp.setBold(true);
    lblPergunta->setFont(fp);
    // The longest question (the closing text) wraps over four lines.
    lblPergunta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPergunta->setMinimumHeight(QFontMetrics(fp).lineSpacing() * 4 + 4);
    vp->addWidget(lblPergunta);
    vd->addWidget(pnlPergunta);
    pgcPerguntas = new QStackedWidget;
    // Pages are added in ascending order, so the stack index equals the page number that
    // mostraPagina receives.
    for (int p = 0; p <= kUltimaPagina; ++p)
        pgcPerguntas->addWidget(montaPagina(p));
    vd->addWidget(pgcPerguntas, 1);
    div->addWidget(direita);
    div->setStretchFactor(1, 1);
    v->addWidget(div, 1);

    auto *rodape = new QHBoxLayout;
    btnAnterior = new QPushButton(Tt("Anterior"));
    btnProximo = new QPushButton(Tt("Próximo"));
    btnAnterior->hide();
    rodape->addWidget(btnAnterior);
    rodape->addStretch();
    rodape->addWidget(btnProximo);
    v->addLayout(rodape);

    connect(btnCopiarContrato, &QToolButton::clicked, this, [this] { copia(edtContrato->text()); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnMinimizar, &QPushButton::clicked, this, [this] { btnMinimizarClick(); });
    connect(btnAlterarDados, &QPushButton::clicked, this, [this] { btnAlterarDadosClick(); });
    connect(btnIncluirIndicacao, &QPushButton::clicked, this, [this] { btnIncluirIndicacaoClick(); });
    connect(btnFinalizar, &QPushButton::clicked, this, [this] { btnFinalizarClick(); });
    // The signal is clicked, which setChecked does not emit. Code that ticks the box itself, as
    // CarregaRespostas does, has to call chkSemNotaClick afterwards.
    connect(chkSemNota, &QCheckBox::clicked, this, [this] { chkSemNotaClick(); });
    connect(cbbStatus, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbbStatusChange(); });
    // This is the single route from the tree to the pages: mouse, keyboard and the
    // Anterior/Próximo buttons all change the current item and end up here. The item is null when
    // the tree is emptied, hence the test.
    connect(trvTopicoQuestoes, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *it) {
        if (it)
            mostraPagina(trvTopicoQuestoes->indexOfTopLevelItem(it));
    });
    // Pairs each Sim/Não group with its observation box. The boxes start disabled and open on
    // "Não". The lambda copies the two pointers because the loop variables are gone by the time a
    // click arrives.
    const QList<QPair<TRadioGrupo *, QPlainTextEdit *>> checagens = {
        {rgNome, memObsNome},       {rgEndereco, memObsEndereco},       {rgServicos, memObsServicos},
        {rgValor, memObsValor},     {rgDependentes, memObsDependentes}, {rgBeneficiarios, memObsBeneficiarios}};
    for (const auto &c : checagens) {
        TRadioGrupo *rg = c.first;
        QPlainTextEdit *obs = c.second;
        obs->setEnabled(false);
        connect(rg, &TRadioGrupo::clicado, this, [this, rg, obs] { respostaEscolhida(rg, obs); });
    }
    // The copy buttons put one entry per line, each ended by a carriage return, the last one
    // included. An empty list copies an empty text.
    connect(btnCopiarServicos, &QPushButton::clicked, this, [this] {
        QString t;
        for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i)
            t += lsvServicos->topLevelItem(i)->text(0) + QLatin1Char('\r');
        copia(t);
    });
    connect(btnCopiarServicosTitular, &QPushButton::clicked, this, [this] {
        QString t = Tt("Serviços do Titular:\r");
        for (int i = 0; i < lsvServicosTitular->topLevelItemCount(); ++i)
            t += lsvServicosTitular->topLevelItem(i)->text(0) + QLatin1Char('\r');
        copia(t);
    });
    connect(btnCopiarDependentes, &QPushButton::clicked, this, [this] {
        QString t;
        for (int i = 0; i < lsvDependentes->topLevelItemCount(); ++i)
            t += Tt("Dependente: ") + lsvDependentes->topLevelItem(i)->text(0) + QLatin1Char('\r');
        copia(t);
    });
    connect(lsvDependentes, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *it) { copia(Tt("Dependente: ") + it->text(0)); });
    connect(btnCopiarBeneficiarios, &QPushButton::clicked, this, [this] {
        QString t;
        for (int i = 0; i < lsvBeneficiarios->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = lsvBeneficiarios->topLevelItem(i);
            // Column 0 is the name and column 2 the cover; the responsible person in column 1 is
            // not copied. A change in the column order of page 6 must be followed here.
            t += Tt("Beneficiário: ") + it->text(0) + Tt(" | Cobertura: ") + it->text(2) + QLatin1Char('\r');
        }
        copia(t);
    });
}

// Creates one page and stores its widgets in the form's members, which the load and save methods
// use later without null checks. For that reason montaTela builds all pages up front rather than
// on first view. A number without a case gives a blank page.
QWidget *TfrmAtendimentoPosVendaNovo::montaPagina(int pagina)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto rotulado = [&](const QString &rotulo, QWidget *e) {
        auto *h = new QHBoxLayout;
        auto *l = new QLabel(rotulo);
        l->setMinimumWidth(150);
        h->addWidget(l);
        h->addWidget(e, 1);
        v->addLayout(h);
    };
    // Takes the member pointers by reference, because it creates the widgets and fills the members
    // itself. The order of the options is a contract with the rest of the form: index 0 is "Sim",
    // 1 is "Não" and -1 is unanswered.
    auto checagem = [&](TRadioGrupo *&rg, QPlainTextEdit *&obs, const char *pergunta) {
        rg = new TRadioGrupo(Tt(pergunta), {Tt("Sim"), Tt("Não")});
        v->addWidget(rg);
        v->addWidget(new QLabel(Tt("Observação:")));
        obs = memo(false);
        v->addWidget(obs);
    };
    switch (pagina) {
    case 0:
        memBoasVindas = memo(true);
        v->addWidget(memBoasVindas);
        break;
    case 1:
        edtNome = campo();
        rotulado(Tt("Nome:"), edtNome);
        checagem(rgNome, memObsNome, " Nome Confere? ");
        break;
    case 2:
        edtEndereco = campo();
        edtFones = campo();
        edtReferencia = campo();
        edtWhatsApp = campo();
        edtEmail = campo();
        edtObsApp = campo();
        rotulado(Tt("Endereço:"), edtEndereco);
        rotulado(Tt("Telefones:"), edtFones);
        rotulado(Tt("Ponto Ref. / Complemento:"), edtReferencia);
        rotulado(Tt("WhatsApp:"), edtWhatsApp);
        rotulado(Tt("E-mail:"), edtEmail);
        rotulado(Tt("Observações APP:"), edtObsApp);
        checagem(rgEndereco, memObsEndereco, " Endereço Confere? ");
        break;
    case 3: {
        lsvServicos = lista({Tt("Serviço")});
        btnCopiarServicos = new QPushButton(Tt("Copiar Serviços"));
        v->addWidget(lsvServicos);
        v->addWidget(btnCopiarServicos);
        lblServicosTitular = new QLabel(Tt("Serviços Individuais do Titular"));
        lsvServicosTitular = lista({Tt("Serviço")});
        btnCopiarServicosTitular = new QPushButton(Tt("Copiar Serviços do Titular"));
        v->addWidget(lblServicosTitular);
        v->addWidget(lsvServicosTitular);
        v->addWidget(btnCopiarServicosTitular);
        checagem(rgServicos, memObsServicos, "Serviços Conferem? ");
        break;
    }
    case 4:
        edtValorAdesao = campo();
        edtValorEfetivacao = campo();
        edtValorPagoVenda = campo();
        rotulado(Tt("Valor Adesão"), edtValorAdesao);
        rotulado(Tt("Valor Efetivação"), edtValorEfetivacao);
        rotulado(Tt("Valor Pago Total na Venda"), edtValorPagoVenda);
        checagem(rgValor, memObsValor, " Valor Confere? ");
        break;
    case 5:
        lsvDependentes = lista({Tt("Dependente"), Tt("Serviços")});
        lblAvisoDependentes = new QLabel;
        lblAvisoDependentes->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        lblAvisoDependentes->hide();
        btnCopiarDependentes = new QPushButton(Tt("Copiar Dependentes"));
        v->addWidget(lsvDependentes);
        v->addWidget(lblAvisoDependentes);
        v->addWidget(btnCopiarDependentes);
        checagem(rgDependentes, memObsDependentes, " Dependentes Conferem? ");
        break;
    case 6:
        lsvBeneficiarios = lista({Tt("Beneficiário"), Tt("Responsável"), Tt("Cobertura")});
        btnCopiarBeneficiarios = new QPushButton(Tt("Copiar Beneficiários"));
        v->addWidget(lsvBeneficiarios);
        v->addWidget(btnCopiarBeneficiarios);
        checagem(rgBeneficiarios, memObsBeneficiarios, " Beneficiários Conferem? ");
        break;
    case 7:
        memCarencia = memo(true);
        v->addWidget(memCarencia);
        break;
    case 8:
        memPagamento = memo(true);
        memAplicativo = memo(true);
        memAgencia = memo(true);
        v->addWidget(memPagamento);
        v->addWidget(memAplicativo);
        v->addWidget(memAgencia);
        break;
    case 9:
        edtDataKit = new QLineEdit;
        // The mask forces the dd/MM/yyyy shape that btnFinalizarClick parses, but it does not
        // check that the date exists; that happens there. The hour mask below works the same way
        // with HH:mm.
        edtDataKit->setInputMask(QStringLiteral("99/99/9999;_"));
        edtHoraKit = new QLineEdit;
        edtHoraKit->setInputMask(QStringLiteral("99:99;_"));
        rotulado(Tt("Data"), edtDataKit);
        rotulado(Tt("Hora "), edtHoraKit);
        v->addStretch();
        break;
    case 10: {
        memAvaliacao = memo(true);
        v->addWidget(memAvaliacao);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(Tt("Nota:")));
        edtNota = new TFloatEdt;
        h->addWidget(edtNota);
        chkSemNota = new QCheckBox(Tt("Sem Nota"));
        h->addWidget(chkSemNota);
        h->addStretch();
        v->addLayout(h);
        v->addWidget(new QLabel(Tt("Observação:")));
        memObsVendedor = memo(false);
        v->addWidget(memObsVendedor);
        break;
    }
    case 11:
        v->addWidget(new QLabel(Tt("Somente Ativo no Caso de Transferência")));
        memMotivo = memo(false);
        v->addWidget(memMotivo);
        break;
    case 12: {
        edtNomeIndicacao = new QLineEdit;
        edtContatoIndicacao = new QLineEdit;
        edtNomeIndicacao->setMaxLength(150);
        edtContatoIndicacao->setMaxLength(50);
        rotulado(Tt("Nome:"), edtNomeIndicacao);
        rotulado(Tt("Contatos:"), edtContatoIndicacao);
        btnIncluirIndicacao = new QPushButton(Tt("Incluir"));
        v->addWidget(btnIncluirIndicacao);
        lsvIndicacoes = lista({Tt("Nome"), Tt("Contato")});
        v->addWidget(lsvIndicacoes);
        break;
    }
    case 13:
        v->addWidget(new QLabel(Tt("Observação Operador(a) TeleMarketing")));
        memObsOperador = memo(false);
        v->addWidget(memObsOperador);
        break;
    case 14: {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(Tt("Status")));
        cbbStatus = new QComboBox;
        h->addWidget(cbbStatus, 1);
        v->addLayout(h);
        grpObsRejeicao = new QGroupBox(Tt("Observação Rejeição"));
        auto *vg = new QVBoxLayout(grpObsRejeicao);
        memObsRejeicao = memo(false);
        vg->addWidget(memObsRejeicao);
        // Hidden until cbbStatusChange finds a status that calls for a rejection reason.
        grpObsRejeicao->hide();
        v->addWidget(grpObsRejeicao);
        btnFinalizar = new QPushButton(Tt("Finalizar"));
        v->addWidget(btnFinalizar);
        v->addStretch();
        break;
    }
    default:
        break;
    }
    return w;
}

// No data is loaded on show. The code that opens the form calls MontaTituloTopicos and
// InicializaPosVenda itself, after showing it.
void TfrmAtendimentoPosVendaNovo::FormShow()
{
    TfrmSimples::FormShow();
}

// Displays a page with its question and adjusts the navigation buttons. The range check also
// protects the kPerguntas lookup, and a topic row beyond the last page leaves the current page in
// place.
void TfrmAtendimentoPosVendaNovo::mostraPagina(int pagina)
{
    if (pagina < 0 || pagina >= pgcPerguntas->count())
        return;
    pgcPerguntas->setCurrentIndex(pagina);
    QString pergunta = Tt(kPerguntas[pagina]);
    // Decided each time the page is shown, from the list MontaServicos filled, so the question
    // mentions the holder's own services only when there are some.
    if (pagina == 3 && lsvServicosTitular->topLevelItemCount() > 0)
        pergunta += Tt(" e Serviços Individuais do Titular");
    // The client name comes from Dados, so it is filled in when the page is shown and not when the
    // form is built.
    if (pagina == 9)
        pergunta = SubstituiVariavel(pergunta, Tt("$Cliente$"), Dados.nmCliente);
    lblPergunta->setText(pergunta);
    pnlPergunta->setVisible(!pergunta.isEmpty());
    // Visibility follows the row in the tree, not the page. On the first row, or with no current
    // row (-1), there is nothing to go back to.
    btnAnterior->setVisible(trvTopicoQuestoes->indexOfTopLevelItem(trvTopicoQuestoes->currentItem()) > 0);
    // Hidden on the last page and also on the last topic, whichever comes first. With a script of
    // 10 topics, row 9 is the end although page 9 is still below 14.
    btnProximo->setVisible(pagina < kUltimaPagina
                           && trvTopicoQuestoes->indexOfTopLevelItem(trvTopicoQuestoes->currentItem())
                                  < trvTopicoQuestoes->topLevelItemCount() - 1);
}

// Just moves the current row; the tree's signal then shows the page. With nothing selected i is
// -1, so the first topic is chosen. Anterior mirrors this and stops at row 0.
void TfrmAtendimentoPosVendaNovo::btnProximoClick()
{
    const int i = trvTopicoQuestoes->indexOfTopLevelItem(trvTopicoQuestoes->currentItem());
    if (i + 1 < trvTopicoQuestoes->topLevelItemCount())
        trvTopicoQuestoes->setCurrentItem(trvTopicoQuestoes->topLevelItem(i + 1));
}

void TfrmAtendimentoPosVendaNovo::btnAnteriorClick()
{
    const int i = trvTopicoQuestoes->indexOfTopLevelItem(trvTopicoQuestoes->currentItem());
    if (i > 0)
        trvTopicoQuestoes->setCurrentItem(trvTopicoQuestoes->topLevelItem(i - 1));
}

// Fills the tree from the script, so idScript and idPosVenda must be set by then. Since a row's
// position picks the page, the order in which LeTopicos returns the topics decides which page each
// title opens.
void TfrmAtendimentoPosVendaNovo::MontaTituloTopicos()
{
    ExecutaAcao([this] {
        trvTopicoQuestoes->clear();
        for (const TopicoPosVenda &t : LeTopicos(DM->ADOConnection1, idScript, idPosVenda)) {
            auto *it = new QTreeWidgetItem(trvTopicoQuestoes, {t.nmTopico});
            // UserRole feeds the colour in DelegateTopicos; the next role keeps the question id of
            // the topic.
            it->setData(0, Qt::UserRole, t.resposta);
            it->setData(0, Qt::UserRole + 1, t.idPerguntaPosVenda);
        }
        if (trvTopicoQuestoes->topLevelItemCount() > 0) {
            trvTopicoQuestoes->setCurrentItem(trvTopicoQuestoes->topLevelItem(0));
            // Called directly as well, because the signal does not fire if row 0 was already
            // current, and the question and buttons must be set up in either case.
            mostraPagina(0);
        }
    });
}

// Loads the whole call, then either locks the form or starts the attendance. A failure while
// loading is reported and stops here, before any mark or notification.
void TfrmAtendimentoPosVendaNovo::InicializaPosVenda()
{
    btnAlterarDados->setVisible(!flSolicitacaoDoUsuario);
    btnMinimizar->setVisible(flkinBox);
    try {
        // Must come first: it fills Dados, idPosVenda and maxDependentes, which later steps read.
        // The dependants warning needs the limit, the beneficiaries need the client name, and the
        // placeholders need the rest of Dados.
        MontaDadosCliente();
        MontaDependentes();
        MontaServicos();
        MontaBeneficiarios();
        MontaPerguntasBanco();
        // Works on the texts that MontaPerguntasBanco has just put in the memos, so the two must
        // stay in this order.
        SubstituiVariaveis();
        MontaStatus();
        // A record already audited opens for viewing only. The start time on the next line comes
        // from the server and is written when the call is finished.
        finalizado = StatusDoRegistro(DM->ADOConnection1, idPosVenda) == psAuditado;
        dtIniciado = Local->DataServidor();
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    if (finalizado) {
        btnFinalizar->setEnabled(false);
        btnIncluirIndicacao->setEnabled(false);
        // The lock goes on before the answers are loaded. CarregaRespostas does not undo it,
        // because it checks finalizado before enabling a box.
        BloqueiaEdicao();
        ExecutaAcao([this] { CarregaRespostas(); });
    } else {
        IniciaAtendimento();
        // The start failed and the form has already been told to close, so no notification may pop
        // up over it.
        if (m_fechando)
            return;
    }
    ExecutaAcao([this] { ExibeNotificacao(); });
}

// Copies the sale's data to the fields and keeps in members what later steps need. Where the
// caller already gave a contract number, record id or branch, that value wins and Dados only fills
// the gap.
void TfrmAtendimentoPosVendaNovo::MontaDadosCliente()
{
    Dados = LeDadosCliente(DM->ADOConnection1, idVenda);
    const DadosClientePosVenda &d = Dados;
    edtContrato->setText(cdContrato.isEmpty() ? d.cdContrato : cdContrato);
    lblCliente->setText(Tt("Cliente: ") + d.nmCliente + Tt("   |   ") + Tt("Tipo Venda: ") + d.nmTipoVenda + Tt("   |   ")
                        + Tt("Filial: ") + d.nmFilial);
    lblAdesao->setText(Tt("Adesão: ") + d.dtVenda.toString(Tt("dd/MM/yyyy")) + Tt("   |   ") + Tt("Promoção: ") + d.nmPromocao);
    edtNome->setText(d.nmCliente);
    edtEndereco->setText(d.dsEndereco);
    edtFones->setText(d.cdTelefones + Tt(" | ") + d.dsFoneSMS);
    edtWhatsApp->setText(d.dsFoneSMS);
    edtReferencia->setText(d.dsPontoRef + Tt(" | ") + d.dsComplemento);
    edtEmail->setText(d.dsEmail);
    edtObsApp->setText(d.dsOBS);
    edtValorAdesao->setText(moeda(d.vlPago));
    edtValorEfetivacao->setText(moeda(d.vlPagoEfetivacao));
    edtValorPagoVenda->setText(moeda(d.vlPagoVenda));
    // Only these two sale types open the reason box. The enabled state matters beyond the looks:
    // GravaRespostas writes question 8 only when memMotivo is enabled.
    const bool transferencia = d.idTipoVenda == 120 || d.idTipoVenda == 123;
    memMotivo->setEnabled(transferencia);
    memMotivo->setStyleSheet(transferencia ? QStringLiteral("background: white;") : QStringLiteral("background: lightgray;"));
    QtdComissao = d.QtdComissao;
    if (idPosVenda <= 0)
        idPosVenda = d.idPosVenda;
    // First value for the previous status; CarregaRespostas replaces it when stored answers are
    // found. btnFinalizarClick passes it on with the new status.
    idStatusAnterior = d.idPosVendaStatus;
    idContrato = d.idContrato;
    maxDependentes = d.qtDependentes;
    if (idFilial <= 0)
        idFilial = d.idFilial;
}

// A holder's service is put in both lists, since the first one shows everything in the contract.
// When there are none, the second list disappears together with its label and button.
void TfrmAtendimentoPosVendaNovo::MontaServicos()
{
    lsvServicos->clear();
    lsvServicosTitular->clear();
    for (const ServicoPosVenda &s : LeServicos(DM->ADOConnection1, idVenda)) {
        new QTreeWidgetItem(lsvServicos, {s.dsServico});
        if (s.titular)
            new QTreeWidgetItem(lsvServicosTitular, {s.dsServico});
    }
    const bool titular = lsvServicosTitular->topLevelItemCount() > 0;
    lblServicosTitular->setVisible(titular);
    lsvServicosTitular->setVisible(titular);
    btnCopiarServicosTitular->setVisible(titular);
}

void TfrmAtendimentoPosVendaNovo::MontaDependentes()
{
    lsvDependentes->clear();
    const QList<DependentePosVenda> deps = LeDependentes(DM->ADOConnection1, idVenda);
    for (const DependentePosVenda &d : deps)
        new QTreeWidgetItem(lsvDependentes, {d.nmDependente, d.dsServicos});
    // Compares the allowed number from MontaDadosCliente with the number found. An empty text
    // means nothing to warn about, and the label is hidden.
    const QString aviso = AvisoVagasDependentes(maxDependentes, deps.size());
    lblAvisoDependentes->setText(aviso);
    lblAvisoDependentes->setVisible(!aviso.isEmpty());
}

void TfrmAtendimentoPosVendaNovo::MontaBeneficiarios()
{
    lsvBeneficiarios->clear();
    for (const BeneficiarioPosVenda &b : LeBeneficiarios(DM->ADOConnection1, idVenda, Dados.nmCliente))
        new QTreeWidgetItem(lsvBeneficiarios, {b.nmBeneficiario, b.nmResponsavel, b.dsCobertura});
}

// Script texts are keyed by topic number, not by page. Topics 8 to 13 map to positions 0 to 5 of
// the list, so topic 9 goes to memos[1], memCarencia. The order of the list is what makes this
// right. A topic missing from the script leaves its memo empty.
void TfrmAtendimentoPosVendaNovo::MontaPerguntasBanco()
{
    const QList<QPlainTextEdit *> memos = {memBoasVindas, memCarencia, memPagamento, memAplicativo, memAgencia, memAvaliacao};
    for (QPlainTextEdit *m : memos)
        m->clear();
    const QMap<int, QString> textos = LeTextosScript(DM->ADOConnection1, idScript);
    for (int topico = 8; topico <= 13; ++topico)
        if (textos.contains(topico))
            memos[topico - 8]->setPlainText(textos.value(topico));
}

// Replaces the $...$ marks inside the memos themselves, so the marks are gone afterwards. To apply
// other data, the raw texts must be loaded again with MontaPerguntasBanco first.
void TfrmAtendimentoPosVendaNovo::SubstituiVariaveis()
{
    const DadosClientePosVenda &d = Dados;
    auto troca = [](QPlainTextEdit *m, const QList<QPair<const char *, QString>> &vars) {
        QString t = m->toPlainText();
        for (const auto &v : vars)
            t = SubstituiVariavel(t, Tt(v.first), v.second);
        m->setPlainText(t);
    };
    const QString cliente = d.nmCliente;
    troca(memBoasVindas, {{"$Cliente$", cliente}});
    troca(memCarencia, {{"$Cliente$", cliente},
                        {"$dtCarencia$", d.dtCarencia.toString(Tt("dd/MM/yyyy"))},
                        {"$ddCarencia$", QString::number(d.qtdCarencia)}});
    troca(memPagamento, {{"$Cliente$", cliente}, {"$DiaPgto$", QString::number(d.nnDiaPgto)}, {"$Pag$", d.Pag}});
    // Without a payment date the script text is discarded and a fixed notice takes its place,
    // because the text quotes the sale as paid.
    if (!d.dtPago.isValid())
        memAplicativo->setPlainText(Tt(" - Pagamento ainda não realizado! "));
    else
        troca(memAplicativo, {{"$Cliente$", cliente}, {"$Venda$", d.dtVenda.toString(Tt("dd/MM/yyyy"))}});
    troca(memAgencia, {{"$Cliente$", cliente}, {"$EnderecoAgencia$", d.enderecoAgencia}});
    troca(memAvaliacao, {{"$Cliente$", cliente}, {"$Funcionario$", d.nmFuncionario}});
}

// Each entry carries its status id as item data, with 0 for the prompt row. Signals are blocked
// because clearing and filling would otherwise run cbbStatusChange for intermediate rows and
// rewrite the rejection text.
void TfrmAtendimentoPosVendaNovo::MontaStatus()
{
    cbbStatus->blockSignals(true);
    cbbStatus->clear();
    cbbStatus->addItem(Tt("-- SELECIONE UM STATUS --"), 0);
    for (const StatusPosVendaItem &s : LeStatus(DM->ADOConnection1, flSolicitacaoDoUsuario))
        cbbStatus->addItem(s.nmStatus, s.idPosVendaStatus);
    cbbStatus->setCurrentIndex(0);
    cbbStatus->blockSignals(false);
}

// Puts a stored call back on screen. With no stored answers it returns at once and the form keeps
// its initial state, including the previous status taken from Dados.
void TfrmAtendimentoPosVendaNovo::CarregaRespostas()
{
    const RespostasGravadas g = LeRespostas(DM->ADOConnection1, idPosVenda);
    if (g.respostas.isEmpty())
        return;
    // While this is on, respostaEscolhida does not move the focus, so restoring an answer "Não"
    // cannot pull the user to another field.
    flSetFields = true;
    // For a user's request the operator has to choose the status anew. Otherwise the stored one is
    // selected, and a status absent from the combo falls back to the prompt row.
    if (!flSolicitacaoDoUsuario) {
        const int i = cbbStatus->findData(g.idPosVendaStatus);
        cbbStatus->setCurrentIndex(i < 0 ? 0 : i);
    }
    idStatusAnterior = g.idPosVendaStatus;
    memObsOperador->setPlainText(g.dsObsAuditoria);
    memObsRejeicao->setPlainText(g.dsObsRejeicao);
    // Kept apart from the memo because cbbStatusChange copies it back for statuses without a
    // rejection. It has to be set before that method is called at the end.
    dsMotivoRejeicao = g.dsObsRejeicao;
    // Returns a pointer into g.respostas, valid only while g lives, or null when the question has
    // no stored answer.
    auto resposta = [&](int q) -> const RespostaPosVenda * {
        for (const RespostaPosVenda &r : g.respostas)
            if (r.idPerguntaPosVenda == q)
                return &r;
        return nullptr;
    };
    // Listed by question number, which differs from the page order: question 3 is the dependants
    // (page 5) and question 6 the services (page 3). GravaRespostas uses the same numbers, so a
    // change here must be made there too, or answers come back under the wrong group.
    const QList<QPair<TRadioGrupo *, QPlainTextEdit *>> checagens = {
        {rgNome, memObsNome},   {rgEndereco, memObsEndereco},       {rgDependentes, memObsDependentes},
        {rgValor, memObsValor}, {rgBeneficiarios, memObsBeneficiarios}, {rgServicos, memObsServicos}};
    for (int q = 1; q <= 6; ++q) {
        TRadioGrupo *rg = checagens[q - 1].first;
        QPlainTextEdit *obs = checagens[q - 1].second;
        const RespostaPosVenda *r = resposta(q);
        // True selects index 0 ("Sim"), false index 1 ("Não"), and a missing answer -1, which
        // clears the group so that it still counts as unanswered.
        rg->setItemIndex(r ? (r->flResposta ? 0 : 1) : -1);
        obs->setEnabled(r && !r->flResposta && !finalizado);
        obs->setPlainText(r ? r->dsObservacao : QString());
    }
    // Question 7 is the seller's rating, where a null score means "Sem Nota". A stored 8.5 unticks
    // the box and shows 8.5; a null ticks it, and chkSemNotaClick then sets the score to 0 and
    // disables it.
    if (const RespostaPosVenda *r = resposta(7)) {
        chkSemNota->setChecked(r->vlNota.isNull());
        if (!r->vlNota.isNull())
            edtNota->setValor(r->vlNota.toDouble());
        chkSemNotaClick();
        memObsVendedor->setPlainText(r->dsObservacao);
    } else {
        memObsVendedor->clear();
    }
    const RespostaPosVenda *motivo = resposta(8);
    memMotivo->setPlainText(motivo ? motivo->dsObservacao : QString());
    if (g.dtPrevisaoEntregaKit.isValid()) {
        edtDataKit->setText(g.dtPrevisaoEntregaKit.toString(Tt("dd/MM/yyyy")));
        edtHoraKit->setText(g.dtPrevisaoEntregaKit.toString(Tt("HH:mm")));
    } else {
        edtDataKit->clear();
        edtHoraKit->clear();
    }
    MontaIndicacoes();
    // Called explicitly because the combo signals only when its index changes, and for a user's
    // request it was not touched at all.
    cbbStatusChange();
    flSetFields = false;
}

void TfrmAtendimentoPosVendaNovo::MontaIndicacoes()
{
    lsvIndicacoes->clear();
    for (const IndicacaoPosVenda &i : LeIndicacoes(DM->ADOConnection1, idPosVenda)) {
        auto *it = new QTreeWidgetItem(lsvIndicacoes, {i.nmIndicacao, i.dsContatos});
        // The id travels with the row, so that saving can tell stored referrals from new ones,
        // which carry 0.
        it->setData(0, Qt::UserRole, i.idIndicacao);
    }
}

// Without a record id there is nothing to restore or mark. The answers are read before the mark is
// set, so a failed read does not leave the sale marked as being attended.
void TfrmAtendimentoPosVendaNovo::IniciaAtendimento()
{
    if (idPosVenda <= 0)
        return;
    try {
        CarregaRespostas();
        MarcaAtendimento(DM->ADOConnection1, idVenda, true);
    } catch (const std::exception &) {
        Local->MSG_OK(Tt("Falha ao iniciar atendimento."), true);
        // Both flags must be set before close, because FormClose reads them: finalizado skips
        // clearing the mark, and m_fechando skips refreshing the list. InicializaPosVenda also
        // stops on m_fechando.
        m_fechando = true;
        finalizado = true;   // nothing of this call to clear on close
        close();
    }
}

// Memos become read-only instead of disabled, so long texts can still be scrolled and copied. The
// contract number is left out of the lock for the same use.
void TfrmAtendimentoPosVendaNovo::BloqueiaEdicao()
{
    for (QPlainTextEdit *m : findChildren<QPlainTextEdit *>())
        m->setReadOnly(true);
    for (TRadioGrupo *r : findChildren<TRadioGrupo *>())
        r->setEnabled(false);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e != edtContrato)
            e->setEnabled(false);
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setEnabled(false);
    edtNota->setEnabled(false);
    chkSemNota->setEnabled(false);
}

// Shows the pending texts of the sale in one box and marks them as read only if the user confirms
// through the button made visible here. With no text, nothing opens.
void TfrmAtendimentoPosVendaNovo::ExibeNotificacao()
{
    const QString texto = TextoNotificacoes(DM->ADOConnection1, idVenda);
    if (texto.isEmpty())
        return;
    TfrmExibirMensagem m;
    m.ComoCaixaDeTexto(Tt("Notificação Pós Venda"), texto);
    m.lblDsTitulo->setStyleSheet(QStringLiteral("color: green;"));
    m.btnMarcarComoLida->show();
    if (MostraNotificacao && MostraNotificacao(m))
        MarcaNotificacoesLidas(DM->ADOConnection1, idVenda);
}

// Opens the observation for "Não" and closes it for "Sim". Closing does not erase what was typed,
// and GravaRespostas writes the text whichever answer is chosen.
void TfrmAtendimentoPosVendaNovo::respostaEscolhida(TRadioGrupo *rg, QPlainTextEdit *obs)
{
    const bool nao = rg->itemIndex() == 1;
    obs->setEnabled(nao);
    if (nao && !flSetFields)
        obs->setFocus();
}

// Ticking resets the score to 0 and greys the field; unticking opens it again, except in a
// finished call. It also serves CarregaRespostas, so it depends only on the state of the box.
void TfrmAtendimentoPosVendaNovo::chkSemNotaClick()
{
    if (chkSemNota->isChecked()) {
        edtNota->setValor(0);
        edtNota->setEnabled(false);
        edtNota->setStyleSheet(QStringLiteral("background: lightgray;"));
    } else {
        edtNota->setEnabled(!finalizado);
        edtNota->setStyleSheet(QStringLiteral("background: white;"));
    }
}

void TfrmAtendimentoPosVendaNovo::cbbStatusChange()
{
    const int status = cbbStatus->currentData().toInt();
    const bool rejeicao = status == psPendente || status == psRejeitadoTelemarketing;
    grpObsRejeicao->setVisible(rejeicao);
    // Puts the stored reason back, so a text typed for a rejection that was then given up is not
    // written by Finalizar. Switching between the two rejection statuses keeps the typed text.
    if (!rejeicao)
        memObsRejeicao->setPlainText(dsMotivoRejeicao);
}

// Adds the referral to the list only; the database sees it when the call is minimised or finished.
// Both fields are required, and blanks alone do not count.
void TfrmAtendimentoPosVendaNovo::btnIncluirIndicacaoClick()
{
    if (edtNomeIndicacao->text().trimmed().isEmpty()) {
        Local->MSG_OK(Tt("informe o nome da Indicação"));
        edtNomeIndicacao->setFocus();
        return;
    }
    if (edtContatoIndicacao->text().trimmed().isEmpty()) {
        Local->MSG_OK(Tt("informe o Contato da Indicação"));
        edtContatoIndicacao->setFocus();
        return;
    }
    auto *it = new QTreeWidgetItem(lsvIndicacoes, {edtNomeIndicacao->text().trimmed(), edtContatoIndicacao->text().trimmed()});
    it->setData(0, Qt::UserRole, 0);
    edtNomeIndicacao->clear();
    edtContatoIndicacao->clear();
}

// Opens no transaction and catches nothing: the caller does both, so an error here undoes the
// whole save. Unanswered groups are skipped rather than stored as "Não", which lets a minimised
// call come back with them still open.
void TfrmAtendimentoPosVendaNovo::GravaRespostas()
{
    db::Connection &c = DM->ADOConnection1;
    struct Checagem { int pergunta; TRadioGrupo *rg; QPlainTextEdit *obs; };
    const Checagem checagens[] = {{1, rgNome, memObsNome},           {2, rgEndereco, memObsEndereco},
                                  {3, rgDependentes, memObsDependentes}, {4, rgValor, memObsValor},
                                  {5, rgBeneficiarios, memObsBeneficiarios}, {6, rgServicos, memObsServicos}};
    for (const Checagem &ch : checagens)
        if (ch.rg->itemIndex() >= 0)
            GravaResposta(c, idPosVenda, {ch.pergunta, ch.rg->itemIndex() == 0, ch.obs->toPlainText(), QVariant()});
    // Rating (7) and reason (8) have no Sim/Não of their own, so they are stored as true and
    // depend on the services question being answered. A null score stands for "Sem Nota", which
    // keeps it distinct from a real 0.
    if (rgServicos->itemIndex() >= 0) {
        GravaResposta(c, idPosVenda,
                      {7, true, memObsVendedor->toPlainText(), chkSemNota->isChecked() ? QVariant() : QVariant(edtNota->Valor())});
        if (memMotivo->isEnabled())
            GravaResposta(c, idPosVenda, {8, true, memMotivo->toPlainText(), QVariant()});
    }
}

// Collects the rows in list order, since confirmaIndicacoes later matches them by position. The
// call below needs its aftersales:: prefix because this method has the same name and would hide
// the function.
void TfrmAtendimentoPosVendaNovo::GravaIndicacoes()
{
    QList<IndicacaoPosVenda> indicacoes;
    for (int i = 0; i < lsvIndicacoes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvIndicacoes->topLevelItem(i);
        indicacoes.append({it->data(0, Qt::UserRole).toInt(), it->text(0), it->text(1)});
    }
    aftersales::GravaIndicacoes(DM->ADOConnection1, idPosVenda, indicacoes);
    // The ids are kept only once the caller commits; a rolled-back call writes them again.
    m_indicacoesGravadas = indicacoes;
}

// Saves an unfinished call so that it can be resumed. No validation is done, as gaps are expected.
// The mark, answers and referrals are committed together, and on an error the form stays open with
// its contents.
void TfrmAtendimentoPosVendaNovo::btnMinimizarClick()
{
    if (finalizado)
        return;
    db::Connection &c = DM->ADOConnection1;
    try {
        db::Transaction t(c);
        MarcaKinbox(c, idVenda, flkinBox);
        GravaRespostas();
        GravaIndicacoes();
        t.commit();
    } catch (const std::exception &e) {
        Local->MSG_OK(Tt("Erro Ao Minimizar Atendimento!\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    // Runs after the commit and before closing. FormClose may refuse to close, and a second save
    // must then find the ids on the rows, or the referrals would look new again.
    confirmaIndicacoes();
    close();
}

void TfrmAtendimentoPosVendaNovo::btnAlterarDadosClick()
{
    if (idContrato <= 0) {
        Local->MSG_OK(Tt("Não Foi Possível Localizar o Contrato"));
        return;
    }
    if (AbreContrato)
        AbreContrato(idContrato);
}

// Checks status, kit date, hour and the six Sim/Não groups in that order and stops at the first
// problem, so nothing is written until all of them pass.
void TfrmAtendimentoPosVendaNovo::btnFinalizarClick()
{
    if (finalizado)
        return;
    const int status = cbbStatus->currentData().toInt();
    if (cbbStatus->currentIndex() <= 0) {
        Local->MSG_OK(Tt("Selecione um status para Continuar!"), true);
        cbbStatus->setFocus();
        return;
    }
    const bool temData = temDigito(edtDataKit->text());
    const bool temHora = temDigito(edtHoraKit->text());
    const QDate data = QDate::fromString(edtDataKit->text(), Tt("dd/MM/yyyy"));
    const QTime hora = QTime::fromString(edtHoraKit->text(), Tt("HH:mm"));
    // Catches half-typed dates too: with only the day filled in the text is "12//", which has a
    // digit but does not parse. A blank date is accepted.
    if (temData && !data.isValid()) {
        Local->MSG_OK(Tt("A data de Entrega digitada acima é inválida!"));
        edtDataKit->setFocus();
        return;
    }
    // A kit date needs its hour: without one it is refused here, before anything is written.
    if ((temHora && !hora.isValid()) || (temData && !temHora)) {
        Local->MSG_OK(Tt("A Hora de Entrega digitada acima é inválida!"));
        edtHoraKit->setFocus();
        return;
    }
    // Follows the page order, so the first message points to the earliest unanswered page.
    const QList<QPair<TRadioGrupo *, const char *>> obrigatorias = {
        {rgNome, "Validar Informação do Nome!"},
        {rgEndereco, "Validar Informação do Endereço!"},
        {rgServicos, "Validar Informação do Serviço!"},
        {rgValor, "Validar Informação do Valor Adesão Pago!"},
        {rgDependentes, "Validar Informação dos Dependentes!"},
        {rgBeneficiarios, "Validar Informação dos Beneficiários!"}};
    for (const auto &o : obrigatorias)
        if (o.first->itemIndex() < 0) {
            Local->MSG_OK(Tt(o.second), true);
            o.first->setFocus();
            return;
        }

    FinalizacaoPosVenda f;
    f.idVenda = idVenda;
    f.idPosVenda = idPosVenda;
    f.idStatus = status;
    f.idStatusAnterior = idStatusAnterior;
    f.dtIniciado = dtIniciado;
    // The date decides: an hour typed without one is valid but not stored, and the forecast goes
    // in as null.
    f.dtPrevisaoEntregaKit = temData ? QVariant(QDateTime(data, hora)) : QVariant();
    f.dsObsAuditoria = memObsOperador->toPlainText();
    f.dsObsRejeicao = memObsRejeicao->toPlainText();
    f.QtdComissao = QtdComissao;
    db::Connection &c = DM->ADOConnection1;
    try {
        // Status, answers and referrals stand or fall together. After an error finalizado is still
        // false, so the user can correct the cause and press Finalizar again.
        db::Transaction t(c);
        GravaFinalizacao(c, Local->Sessao(), f);
        GravaRespostas();
        GravaIndicacoes();
        t.commit();
    } catch (const std::exception &e) {
        Local->MSG_OK(Tt("Erro Ao Finalizar Atendimento!\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    confirmaIndicacoes();
    // Set only after the commit. From here on a second click does nothing, and FormClose no longer
    // runs MarcaAtendimento.
    finalizado = true;
    // A blank text and "0" both mean that there is no electronic signature. These steps come after
    // the commit, so their outcome cannot undo the finished call.
    if (status == psAuditado && nnAssinatura.trimmed() != QStringLiteral("0") && !nnAssinatura.trimmed().isEmpty()) {
        EnviaAssinaturaEletronica();
        EnviaLinkBoletos();
    }
    close();
}

// The signature screen is reached through an installed handler; when there is none, the step is
// skipped silently.
void TfrmAtendimentoPosVendaNovo::EnviaAssinaturaEletronica()
{
    if (!backoffice::TemAssinaturaEletronica())
        return;
    backoffice::PedidoAssinatura p;
    p.cdContrato = cdContrato.isEmpty() ? Dados.cdContrato : cdContrato;
    p.nnAssinatura = nnAssinatura.trimmed();
    // Here the sale's branch comes first and the form's own is the fallback: with 0 in Dados and 7
    // in idFilial, "7" is sent.
    p.idFilialContrato = QString::number(Dados.idFilial ? Dados.idFilial : idFilial);
    backoffice::AbreAssinaturaEletronica()(this, p);
}

void TfrmAtendimentoPosVendaNovo::EnviaLinkBoletos()
{
    if (AbreLinkBoletos)
        AbreLinkBoletos(cdContrato.isEmpty() ? Dados.cdContrato : cdContrato, Dados.nmCliente);
}

// Copies the saved ids to the rows by position, which works because no row is added between
// GravaIndicacoes and this call. Once a row has its id, a later save treats it as existing.
void TfrmAtendimentoPosVendaNovo::confirmaIndicacoes()
{
    for (int i = 0; i < lsvIndicacoes->topLevelItemCount() && i < m_indicacoesGravadas.size(); ++i)
        lsvIndicacoes->topLevelItem(i)->setData(0, Qt::UserRole, m_indicacoesGravadas[i].idIndicacao);
}

void TfrmAtendimentoPosVendaNovo::copia(const QString &texto)
{
    QApplication::clipboard()->setText(texto);
}

// Clears the attendance mark, then lets the window go and refreshes the list it came from.
void TfrmAtendimentoPosVendaNovo::FormClose(TCloseAction &Action)
{
    if (!finalizado) {
        try {
            MarcaAtendimento(DM->ADOConnection1, idVenda, false);
        } catch (const std::exception &) {
            Local->MSG_OK(Tt("Falha ao Finalizar atendimento."), true);
            // If the mark cannot be cleared the window stays open, so that the user can try
            // closing again and the sale is not left marked.
            Action = caNone;
            return;
        }
    }
    TfrmSimples::FormClose(Action);
    // Set after the base class has run, so that its choice of action does not replace this one.
    Action = caFree;
    // A user's request does not come from this list, and a call that failed to start changed
    // nothing in it.
    if (!flSolicitacaoDoUsuario && !m_fechando) {
        if (ListaPosVendaJanela *l = ListaPosVendaAberta()) {
            // The list is known here only by its interface, so a cross-cast is needed to reach the
            // widget's properties; it gives null if the object is not a QWidget.
            QWidget *w = dynamic_cast<QWidget *>(l);
            if (w) {
                // Exactly one of the two properties gets the sale id and the other 0, according to
                // flkinBox. They are set before the list reloads, so they are already in place
                // when it selects a row.
                w->setProperty("idVendaSelecionado", flkinBox ? 0 : idVenda);
                w->setProperty("idVendaSelecionadoKickBox", flkinBox ? idVenda : 0);
            }
            l->AtualizaListas();
            l->SelecionaListView();
        }
    }
}

namespace aftersales {

// Gives the user-requests screen a handler that opens this form. It is called during static
// initialisation, before QApplication exists, so it may only store the lambda; the widgets are
// created later, when the screen calls it.
void InstalaAtendimentoPresencial()
{
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda() = [](const backoffice::LinhaSolicitacaoUsuario &l, int idScript) {
        auto *f = new TfrmAtendimentoPosVendaNovo();
        f->idVenda = l.idVenda;
        f->cdContrato = l.cdContrato;
        // A missing signature number arrives as 0 and becomes "0", which btnFinalizarClick
        // recognises as no signature.
        f->nnAssinatura = QString::number(l.nnAssinaturaEletronica);
        f->idPosVenda = l.idPosVenda;
        f->idStatus = l.idPosVendaStatus;
        f->idScript = idScript;
        // Makes the form hide "Alterar Dados", ask LeStatus for the statuses of a request, leave
        // the status unselected and not refresh the after-sales list on closing.
        f->flSolicitacaoDoUsuario = true;
        f->flkinBox = false;
        Local->MostraForm(f, false);
        // The topics come first, because InicializaPosVenda may already close the form if the
        // attendance cannot be started. Nothing should use f after that call.
        f->MontaTituloTopicos();
        f->InicializaPosVenda();
    };
}

namespace {
// At program start (the program keeps every object of the subsystem libraries).
[[maybe_unused]] const bool instalado = (InstalaAtendimentoPresencial(), true);
} // namespace

} // namespace aftersales
