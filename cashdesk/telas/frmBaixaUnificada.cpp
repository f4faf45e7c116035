/*
 * Runs the cash desk's settlement window, where a debtor is found by barcode, typed slip line or
 * manual search and the ticked invoices are then settled. Each kind of debt has a page, and a page
 * past the first opens once a frame is registered for it. MostraPagina switches the page and sets
 * frameAtual, after which ExibeInformacoes loads the debtor into that frame. The amount, discount,
 * received and change fields are shared by the pages, so switching and clearing have to reset
 * them. btnBaixarClick checks order and amounts and then leaves the settlement to the frame's
 * ProcessoDaTela.
 */
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frameBaixaCemiterioJazigo.h"
#include "cashdesk/telas/frameBaixaCemiterioManutencao.h"
#include "cashdesk/telas/frameBaixaCliniTavoro.h"
#include "cashdesk/telas/frmCupomPromocao.h"
#include "cashdesk/telas/frmLocalizaCemiterio.h"
#include "cashdesk/telas/frameBaixaLoteamento.h"
#include "cashdesk/telas/frameBaixaOSLentavia.h"
#include "cashdesk/telas/frmLocalizaExterno.h"
#include "cashdesk/telas/frameBaixaQuorvane.h"
#include "cashdesk/telas/frmBaixaUnificadaDebitos.h"
#include "contracts/busca/frmLocalizaContrato.h"

#include "cashdesk/baixa/AntecipaValor.h"
#include "cashdesk/baixa/RotaCodigoDeBarras.h"
#include "cashdesk/telas/frmBoletoLinhaDigitavel.h"
#include "cashdesk/telas/frmEscolherTipoFatura.h"
#include "contracts/cobranca/frmEscolherReferencias.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/Tag.h"
#include "core/ui/AreaRolavel.h"
#include "core/ui/FloatEdt.h"
#include "core/util/Dinheiro.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace cashdesk {

QV_REGISTRA_TELA(TfrmBaixaUnificada);

namespace telaBaixaUnificada {

// Row order is the page number: row i gives the object name, title and colour of page i, so a row
// moved here has to move in the page constants too.
const TfrmBaixaUnificada::DadosDaPagina kPaginas[TfrmBaixaUnificada::QtdPaginas] = {
    {"tbsLocaliza", QStringLiteral("Baixa de Parcelas"), QColor(192, 192, 192)},
    {"tbsQuorvane", QStringLiteral("Baixa de Parcelas - Quorvane"), QColor(0, 97, 192)},
    {"tsBaixaCemiterioJazigo", QStringLiteral("Baixa de Parcelas - Cemitério Venda/Jazigo"), QColor(0, 128, 128)},
    {"tsBaixaCemiterioManutencao", QStringLiteral("Baixa de Parcelas - Cemitério Manutenção"), QColor(0, 128, 128)},
    {"tsBaixaLocacaoMaterial", QStringLiteral("Baixa de Parcelas - Convalescente Locação"), QColor(0, 128, 64)},
    {"tsBaixaVendaMaterial", QStringLiteral("Baixa de Parcelas - Convalescente Venda"), QColor(0, 128, 64)},
    {"tsBaixaOS", QStringLiteral("Baixa de Parcelas - Funerário"), QColor(0, 149, 221)},
    {"tsBaixaVendaComponentes", QStringLiteral("Baixa de Parcelas - Funerário Venda"), QColor(0, 149, 221)},
    {"tsBaixaOSLentavia", QStringLiteral("Baixa de Parcelas - Lentavia"), QColor(56, 150, 150)},
    {"tsPreContrato", QStringLiteral("Baixa de Parcelas - Quorvane Pré-Contrato"), QColor(0, 97, 192)},
    {"tsBaixaMigracaoPlano", QStringLiteral("Baixa de Parcelas - Quorvane Migração Plano"), QColor(0, 97, 192)},
    {"tsBaixaLoteamento", QStringLiteral("Baixa de Parcelas - Loteamento Pradelva"), QColor(139, 125, 96)},
    {"tsBaixaCliniTavoro", QStringLiteral("Baixa de Parcelas - CliniTavoro"), QColor(255, 55, 55)},
};

// The locate options of the search page: caption, key with Ctrl (0: label only), group.
struct OpcaoLocaliza {
    QString rotulo;
    int tecla;
    // Neighbouring rows with the same group share one heading, so the rows of a group have to stay
    // together.
    QString grupo;
};
// The row index is the option number given to Localiza, which treats 0 and 1 by position and the
// rest by key. The digits do not follow the rows: Ctrl+7 is row 3. Inserting a row at the top
// would therefore change what the first options do.
const OpcaoLocaliza kLocaliza[] = {
    {QStringLiteral("(CTRL 1) Contratos de planos"), Qt::Key_1, QStringLiteral("Quorvane")},
    {QStringLiteral("Contratos de planos - Adesão"), 0, QStringLiteral("Quorvane")},
    {QStringLiteral("Contratos de planos - Migração"), 0, QStringLiteral("Quorvane")},
    {QStringLiteral("(CTRL 7) Ordem de Serviço"), Qt::Key_7, QStringLiteral("Funerário")},
    {QStringLiteral("(CTRL 8) Venda de Componentes"), Qt::Key_8, QStringLiteral("Funerário")},
    {QStringLiteral("(CTRL 2) Venda de Jazigo"), Qt::Key_2, QStringLiteral("Cemitério")},
    {QStringLiteral("(CTRL 3) Venda de itens"), Qt::Key_3, QStringLiteral("Cemitério")},
    {QStringLiteral("(CTRL 4) Manutenção de Jazigo"), Qt::Key_4, QStringLiteral("Cemitério")},
    {QStringLiteral("(CTRL 5) Locação de Material"), Qt::Key_5, QStringLiteral("Convalescente")},
    {QStringLiteral("(CTRL 6) Venda de Material"), Qt::Key_6, QStringLiteral("Convalescente")},
    {QStringLiteral("(CTRL 9) Ordem de Serviço"), Qt::Key_9, QStringLiteral("Lentavia")},
    {QStringLiteral("(CTRL 0) Adesão Pré-Contrato"), Qt::Key_0, QStringLiteral("Pré - Contrato")},
    {QStringLiteral("(CTRL L) Baixa Faturas"), Qt::Key_L, QStringLiteral("Loteamento Pradelva")},
    {QStringLiteral("(CTRL + G) Baixa de Parcelas"), Qt::Key_G, QStringLiteral("CliniTavoro")},
    {QStringLiteral("(CTRL + H) Adesão Pré-Contrato"), Qt::Key_H, QStringLiteral("CliniTavoro")},
};

void PintaPainel(QWidget *p, const QColor &cor)
{
    // A plain child widget does not paint its palette's Window colour unless it fills its own
    // background.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, cor);
    p->setPalette(pal);
}

QLabel *Rotulo(const QString &texto, QWidget *pai, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    return l;
}

TFloatEdt *Decimal(QWidget *pai, const char *nome, bool somenteLeitura)
{
    auto *e = new TFloatEdt(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

const QString kIndisponivel = QStringLiteral("Esta opção ainda não está disponível.");

} // namespace telaBaixaUnificada


// Decides whether the ticked cemetery maintenance invoices may be settled, and returns the refusal
// text or an empty string when they may. The references are those of the open invoices in list
// order, and primeiraMarcada is the index of the first ticked one, or -1 when none is.
QString RegraDaFaturaAnual(const QStringList &referencias, int primeiraMarcada, bool FaturaAnual,
                           bool PermitePagarAnualRetroativo, int DataVencimentoFatura, const QDateTime &agoraServidor)
{
    const QString anoAtual = QString::number(agoraServidor.date().year());
    // A reference has its year at position 3, so "00/2025" gives "2025". The years are compared as
    // text, which orders them correctly while they have four digits.
    auto ano = [](const QString &ref) { return ref.mid(3, 4); };
    // Starting with the first open invoice skips nothing; a first ticked index of -1, or of 2 and
    // above, ends in the refusal below.
    bool emOrdem = primeiraMarcada == 0;
    // One skip is tolerated: the first row may stay open if it is an annual invoice, marked by
    // month "00", of the same year as the ticked one, and that year is not past. In 2025,
    // "00/2025" may be left open while "03/2025" is paid, but "02/2025" may not.
    if (primeiraMarcada == 1 && referencias.size() > 1) {
        const QString &anual = referencias[0];
        const QString &atual = referencias[1];
        emOrdem = anual.startsWith(QStringLiteral("00")) && ano(anual) == ano(atual) && ano(atual) >= anoAtual;
    }
    if (!emOrdem)
        return QStringLiteral("Não é possível baixar a fatura atual pois há faturas abertas!");
    // The due date arrives as a count of days from 30 December 1899; 45658, for example, is 1
    // January 2025.
    const QDate vencimento = QDate(1899, 12, 30).addDays(DataVencimentoFatura);
    // The limit is midnight at the start of 1 February in the due date's year, so the whole of 31
    // January is still accepted. For 45658 it is 1 February 2025 at 00:00.
    const QDateTime limite(QDate(vencimento.year(), 2, 1), QTime(0, 0));
    if (FaturaAnual && agoraServidor > limite && !PermitePagarAnualRetroativo)
        return QStringLiteral("Não é possível baixar a Fatura Anual Depois da Data 31/01!");
    return QString();
}

const TfrmBaixaUnificada::DadosDaPagina &TfrmBaixaUnificada::Dados(int pagina)
{
    // A page number out of range is clamped: -1 gives the search page's data and a number too
    // large gives the last page's.
    return telaBaixaUnificada::kPaginas[qBound(0, pagina, QtdPaginas - 1)];
}

TfrmBaixaUnificada::TfrmBaixaUnificada(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmBaixaUnificada"));
    setWindowTitle(QStringLiteral("Baixa de Parcelas"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    // Header
    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto *lh = new QHBoxLayout(pnl2);
    lbl6 = telaBaixaUnificada::Rotulo(QString(), pnl2, "lbl6");
    QFont ft = lbl6->font();
    ft.setPointSize(16);
    ft.setBold(true);
    lbl6->setFont(ft);
    lbl5 = telaBaixaUnificada::Rotulo(QStringLiteral("Usuário"), pnl2, "lbl5");
    lblNmUsuario = telaBaixaUnificada::Rotulo(QString(), pnl2, "lblNmUsuario");
    lblNmFilial = telaBaixaUnificada::Rotulo(QString(), pnl2, "lblNmFilial");
    lh->addWidget(lbl6, 1);
    lh->addWidget(lbl5);
    lh->addWidget(lblNmUsuario);
    lh->addWidget(lblNmFilial);
    lay->addWidget(pnl2);

    // The kinds' pages, switched only by code
    pgcTipoFatura = new QTabWidget(this);
    pgcTipoFatura->setObjectName(QStringLiteral("pgcTipoFatura"));
    // Without tabs the cashier cannot change page directly, so page changes go through code that
    // also updates frameAtual and the colours.
    pgcTipoFatura->tabBar()->hide();
    for (int i = 0; i < QtdPaginas; ++i) {
        paginas[i] = new QWidget;
        paginas[i]->setObjectName(QString::fromLatin1(telaBaixaUnificada::kPaginas[i].nmPagina));
        // A layout built with a widget as its parent installs itself there; RegistraFrame later
        // adds the frame to it.
        new QVBoxLayout(paginas[i]);
        pgcTipoFatura->addTab(paginas[i], telaBaixaUnificada::kPaginas[i].titulo);
    }
    // This creates edtCdBarras, which is connected further down, so the search page has to be
    // built before the connections.
    MontaPaginaLocaliza(paginas[pgLocaliza]);
    // Page 1 carries the advance of next year's fees above its frame.
    {
        auto *linha = new QHBoxLayout;
        btnAnteciparValor = new QPushButton(QStringLiteral("Antecipar Valor"), paginas[pgQuorvane]);
        btnAnteciparValor->setObjectName(QStringLiteral("btnAnteciparValor"));
        // In a dialog, Enter in a text field would otherwise press an auto-default button, and
        // Enter already has its own meaning in the barcode and amount fields.
        btnAnteciparValor->setAutoDefault(false);
        btnAnteciparValor->setToolTip(QStringLiteral("Use este botão para alterar o valor de faturas do ano seguinte "
                                                     "para o valor do ano atual."));
        SetTag(btnAnteciparValor, op::AnteciparValor);
        linha->addStretch();
        linha->addWidget(btnAnteciparValor);
        // The button row goes into the page's layout before the frame is registered, which is what
        // places it above the frame.
        static_cast<QVBoxLayout *>(paginas[pgQuorvane]->layout())->addLayout(linha);
    }
    lay->addWidget(pgcTipoFatura, 1);
    // The kinds' pages scroll; the header, the values with "Baixar" and the footer stay in view.
    RolaNoLugar(pgcTipoFatura);
    RegistraFrame(pgCemiterioJazigo, new TframeBaixaCemiterioJazigo);
    RegistraFrame(pgCemiterioManutencao, new TframeBaixaCemiterioManutencao);
    RegistraFrame(pgOSLentavia, new TframeBaixaOSLentavia);
    RegistraFrame(pgLoteamento, new TframeBaixaLoteamento);
    RegistraFrame(pgCliniTavoro, new TframeBaixaCliniTavoro);
    RegistraFramesDeDebitos(*this);

    // Values
    pnl3 = new QWidget(this);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    auto *lb = new QHBoxLayout(pnl3);
    lb->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Data do Pgto:"), pnl3));
    lblData = telaBaixaUnificada::Rotulo(QString(), pnl3, "lblData");
    lb->addWidget(lblData);
    lb->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Valor:"), pnl3));
    // The total is read only for the cashier but can still be set by code through setValor.
    FedtValor = telaBaixaUnificada::Decimal(pnl3, "edtValor", true);
    lb->addWidget(FedtValor);
    lblDesconto = telaBaixaUnificada::Rotulo(QStringLiteral("DESCONTOS"), pnl3, "lblDesconto");
    lb->addWidget(lblDesconto);
    edtDesconto = telaBaixaUnificada::Decimal(pnl3, "edtDesconto", false);
    lb->addWidget(edtDesconto);
    auto *lblRecebido = telaBaixaUnificada::Rotulo(QStringLiteral("&Recebido:"), pnl3);
    lb->addWidget(lblRecebido);
    FedtRecebido = telaBaixaUnificada::Decimal(pnl3, "edtRecebido", false);
    // The buddy makes Alt+R move the focus to the amount received.
    lblRecebido->setBuddy(FedtRecebido);
    lb->addWidget(FedtRecebido);
    lb->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Troco:"), pnl3));
    edtTroco = telaBaixaUnificada::Decimal(pnl3, "edtTroco", true);
    lb->addWidget(edtTroco);
    FbtnBaixar = new QPushButton(QStringLiteral("&Baixar"), pnl3);
    FbtnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    FbtnBaixar->setAutoDefault(false);
    // The button starts disabled, and LimpaTela disables it again whenever the screen is reset.
    FbtnBaixar->setEnabled(false);
    lb->addWidget(FbtnBaixar);
    FchbRegistrarDocumentos = new QCheckBox(QStringLiteral("Registrar documentos"), pnl3);
    FchbRegistrarDocumentos->setObjectName(QStringLiteral("chbRegistrarDocumentos"));
    lb->addWidget(FchbRegistrarDocumentos);
    lay->addWidget(pnl3);

    // Footer
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto *lf = new QHBoxLayout(pnl1);
    lbl8 = telaBaixaUnificada::Rotulo(QStringLiteral("ESC: Fechar esta janela      -     F6: Boleto: Linha Digitável       -     "
                                 "F7: Registra Recarga       -     F8: Cadastrar Mensagem      -     "
                                 "F9: Entregar Documento     -     F12: Localização/Tela inicial    "),
                  pnl1, "lbl8");
    lblHora = telaBaixaUnificada::Rotulo(QString(), pnl1, "lblHora");
    lf->addWidget(lbl8, 1);
    lf->addWidget(lblHora);
    lay->addWidget(pnl1);

    tmrRelogio = new QTimer(this);
    tmrRelogio->setObjectName(QStringLiteral("tmrRelogio"));
    tmrRelogio->setInterval(1000);
    connect(tmrRelogio, &QTimer::timeout, this, [this] { tmrRelogioTimer(); });
    tmrRelogio->start();

    connect(edtCdBarras, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { edtCdBarrasKeyDown(); }); });
    connect(FbtnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(btnAnteciparValor, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAnteciparValorClick(); }); });
    // The change follows the total as invoices are ticked, also when the amount received came first.
    connect(FedtValor, &QLineEdit::textChanged, this, [this] { edtRecebidoExit(); });
    // Both fields share two behaviours: losing the focus recalculates the change through
    // eventFilter, and Enter moves on to the settle button.
    for (TFloatEdt *e : {FedtRecebido, edtDesconto}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, [this] { edtRecebidoKeyDown(); });
    }

    // The window gets the search page's look at once; from FormShow on, pgcTipoFaturaChange keeps
    // it in step with the page.
    telaBaixaUnificada::PintaPainel(pnl1, telaBaixaUnificada::kPaginas[0].cor);
    telaBaixaUnificada::PintaPainel(pnl2, telaBaixaUnificada::kPaginas[0].cor);
    lbl6->setText(telaBaixaUnificada::kPaginas[0].titulo);
    lblDesconto->hide();
    edtDesconto->hide();

    auto *quorvane = new TframeBaixaQuorvane;
    quorvane->setObjectName(QStringLiteral("frameBaixaQuorvane1"));
    // Localiza casts the frame of this page to TframeBaixaQuorvane, so a frame of another type
    // here would make its first two options unavailable.
    RegistraFrame(pgQuorvane, quorvane);
}

TfrmBaixaUnificada::~TfrmBaixaUnificada() = default;

void TfrmBaixaUnificada::MontaPaginaLocaliza(QWidget *pagina)
{
    auto *fundo = new QWidget(pagina);
    fundo->setObjectName(QStringLiteral("pnlBackGroundTelaLocaliza"));
    pagina->layout()->addWidget(fundo);
    auto *g = new QGridLayout(fundo);
    int linha = 0;
    g->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Ler Código de Barras"), fundo), linha++, 0, 1, 2);
    // The row number does not advance here, so the caption and the barcode field share one row;
    // the increment comes with the field.
    g->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Código de Barras:"), fundo), linha, 0);
    edtCdBarras = new QLineEdit(fundo);
    edtCdBarras->setObjectName(QStringLiteral("edtCdBarras"));
    g->addWidget(edtCdBarras, linha++, 1);
    g->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Localizar Manualmente"), fundo), linha++, 0, 1, 2);
    g->addWidget(telaBaixaUnificada::Rotulo(QStringLiteral("Clique em uma opção abaixo ou pressione no teclado as teclas correspondentes:"),
                        fundo),
                 linha++, 0, 1, 2);
    QString grupo;
    for (int i = 0; i < int(std::size(telaBaixaUnificada::kLocaliza)); ++i) {
        // A heading is written when the group differs from the previous row's. The first row
        // differs from the empty start text, so it gets one too.
        if (telaBaixaUnificada::kLocaliza[i].grupo != grupo) {
            grupo = telaBaixaUnificada::kLocaliza[i].grupo;
            QLabel *cab = telaBaixaUnificada::Rotulo(grupo, fundo);
            QFont f = cab->font();
            f.setBold(true);
            cab->setFont(f);
            g->addWidget(cab, linha++, 0, 1, 2);
        }
        QLabel *l = telaBaixaUnificada::Rotulo(telaBaixaUnificada::kLocaliza[i].rotulo, fundo);
        l->setObjectName(QStringLiteral("lblLocaliza%1").arg(i));
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        l->installEventFilter(this);
        // Labels are appended in table order, so a label's position in this list is its option
        // number; eventFilter depends on that when one is clicked.
        m_rotulosLocaliza << l;
        g->addWidget(l, linha++, 1);
    }
    // The promotion's coupons are not offered at this desk: the link stays hidden.
    QLabel *promo = telaBaixaUnificada::Rotulo(QStringLiteral("Promoção Carrovia"), fundo);
    lblNumerosDaSorte = telaBaixaUnificada::Rotulo(QStringLiteral("Consultar Números da Sorte"), fundo, "lblNumerosDaSorte");
    lblNumerosDaSorte->installEventFilter(this);
    QLabel *sorte = lblNumerosDaSorte;
    promo->hide();
    sorte->hide();
    g->addWidget(promo, linha++, 0);
    g->addWidget(sorte, linha++, 1);
    // The empty last row takes the spare height, which keeps the options together at the top.
    g->setRowStretch(linha, 1);
}

void TfrmBaixaUnificada::RegistraFrame(int pagina, TframeBaixaPAI *frame)
{
    // The search page has no frame, so page 0 is refused along with numbers out of range and a
    // null frame.
    if (pagina < 1 || pagina >= QtdPaginas || !frame)
        return;
    m_frames[pagina] = frame;
    // The page becomes the frame's parent and so owns it; m_frames keeps a plain pointer for
    // lookup.
    frame->setParent(paginas[pagina]);
    paginas[pagina]->layout()->addWidget(frame);
}

TframeBaixaPAI *TfrmBaixaUnificada::FrameDaPagina(int pagina) const
{
    // Null means that the page has no frame or the number is out of range; AbreCodBarras uses this
    // to refuse a kind before looking up its debtor.
    return pagina >= 0 && pagina < QtdPaginas ? m_frames[pagina] : nullptr;
}

int TfrmBaixaUnificada::PaginaAtual() const
{
    return pgcTipoFatura->currentIndex();
}

// Switches to a page and makes its frame current. It returns false, changing nothing, for a number
// out of range or for a page past the search page without a frame. After true for such a page
// frameAtual is not null, which the callers rely on when they load a debtor.
bool TfrmBaixaUnificada::MostraPagina(int pagina)
{
    if (pagina < 0 || pagina >= QtdPaginas || (pagina > 0 && !m_frames[pagina]))
        return false;
    pgcTipoFatura->setCurrentIndex(pagina);
    // The tab widget's change signal is not connected here, so the handler has to be called by
    // hand after setCurrentIndex.
    pgcTipoFaturaChange();
    return true;
}

void TfrmBaixaUnificada::pgcTipoFaturaChange()
{
    FchbRegistrarDocumentos->setVisible(true);
    // A discount belongs to the debtor just left, so it is zeroed and hidden before the next page
    // is prepared.
    edtDesconto->setValor(0);
    lblDesconto->hide();
    edtDesconto->hide();

    const int pagina = PaginaAtual();
    // On the search page there is no current frame, and the settle and message actions test for
    // that null.
    frameAtual = pagina > 0 ? m_frames[pagina] : nullptr;
    telaBaixaUnificada::PintaPainel(pnl1, telaBaixaUnificada::kPaginas[pagina].cor);
    telaBaixaUnificada::PintaPainel(pnl2, telaBaixaUnificada::kPaginas[pagina].cor);
    lbl6->setText(telaBaixaUnificada::kPaginas[pagina].titulo);

    if (!frameAtual)
        return;
    // The column numbers tell the frame where its list keeps the charges. The order differs
    // between kinds: the cemetery lists have interest in 2 and the fine in 3, while the land-lot
    // list has the fine in 3 and interest in 4.
    if (pagina == pgCemiterioJazigo || pagina == pgCemiterioManutencao) {
        frameAtual->flAplicaMulta = true;
        frameAtual->nnColJuros = 2;
        frameAtual->nnColMulta = 3;
    } else if (pagina == pgLoteamento) {
        // The open invoices are brought forward, so a tab chosen for an earlier debtor does not
        // stay on top.
        frameAtual->pgcFaturas->setCurrentWidget(frameAtual->tbsFaturasAbertas);
        frameAtual->flAplicaMulta = true;
        frameAtual->nnColMulta = 3;
        frameAtual->nnColJuros = 4;
        frameAtual->nnColIGPM = 5;
        frameAtual->nnColDespesa = 6;
    }
    // The frame gets a pointer back to this window each time its page is shown.
    frameAtual->FormBaixa = this;
}

// Returns the window to the search page, ready for the next debtor. The frame is cleared first,
// because the page number that finds it is lost once the tab changes.
void TfrmBaixaUnificada::LimpaTela()
{
    const int pagina = PaginaAtual();
    if (pagina >= 1 && m_frames[pagina])
        m_frames[pagina]->LimpaTela();
    pgcTipoFatura->setCurrentIndex(pgLocaliza);
    // This sets frameAtual to null and restores the search page's colours and title.
    pgcTipoFaturaChange();
    FchbRegistrarDocumentos->setChecked(false);
    FbtnBaixar->setEnabled(false);
    edtCdBarras->clear();
    edtCdBarras->setFocus();
    FedtValor->setValor(0);
    FedtRecebido->setValor(0);
    // The change has to be zeroed last. With 80 due and 100 received, zeroing the total triggers
    // edtRecebidoExit, which computes a change of 100; zeroing the amount received in code does
    // not trigger it again.
    edtTroco->setValor(0);
}

void TfrmBaixaUnificada::FormShow()
{
    TfrmSimples::FormShow();
    lblNmUsuario->setText(Local->nmLogin);
    lblNmFilial->setText(Local->nmFilial);
    // The payment date comes from the server, so a wrong workstation clock does not alter it.
    lblData->setText(Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    // The clock is written once here, since the timer's first tick comes a second after it starts.
    tmrRelogioTimer();
    btnAnteciparValor->setEnabled(Local->TemPermissao(op::AnteciparValor));
    LimpaTela();
}

void TfrmBaixaUnificada::FormClose(TCloseAction &Action)
{
    // caFree asks for the window to be freed on closing instead of just hidden.
    Action = caFree;
}

void TfrmBaixaUnificada::tmrRelogioTimer()
{
    // The footer shows the workstation's own time, unlike the payment date above, which is the
    // server's.
    lblHora->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TfrmBaixaUnificada::OpcaoIndisponivel()
{
    Local->MSG_OK(telaBaixaUnificada::kIndisponivel);
}

void TfrmBaixaUnificada::AbreRecargas()
{
    // The top-up screen is created by its registered name, so this window needs no include for it;
    // a null result is reported as an unavailable option.
    QWidget *w = Telas::cria(QStringLiteral("TfrmCadRecargasRvHub"));
    if (!w) {
        OpcaoIndisponivel();
        return;
    }
    // setParent hides a widget, so show has to come afterwards. The Qt::Window flag keeps the
    // screen a separate window although this one owns it.
    w->setParent(this, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty("flTelaDeBaixa", true);
    w->show();
}

// Opens the search dialog for one option and loads the chosen debtor. The current page stays as it
// was if the cashier cancels, because MostraPagina is called after a valid key has been chosen.
void TfrmBaixaUnificada::Localiza(int opcao)
{
    if (opcao == 0 || opcao == 1) {
        // The plan contracts, in monthly (Ctrl+1) or adhesion mode.
        auto *quorvane = qobject_cast<TframeBaixaQuorvane *>(m_frames[pgQuorvane]);
        if (!quorvane) {
            OpcaoIndisponivel();
            return;
        }
        const contrato::ContratoEscolhido escolhido = contrato::EscolheContrato(this);
        // When no contract was chosen the value converts to 0, and the method ends without
        // touching the page.
        const int idContrato = escolhido.value(QStringLiteral("idContrato")).toInt();
        if (idContrato <= 0)
            return;
        // The mode is set before ExibeInformacoes, so the contract is loaded in the mode of the
        // option chosen.
        quorvane->flAdesao = opcao == 1;
        MostraPagina(pgQuorvane);
        ExecutaAcao([&] { quorvane->ExibeInformacoes(idContrato, QString(), false); });
        return;
    }
    // Row 2 has no key, so its value here is 0 and no key test matches it; LocalizaDebito receives
    // the caption as well, which still tells it apart.
    const int tecla = telaBaixaUnificada::kLocaliza[opcao].tecla;
    // The lambda refers to local variables, so ExecutaAcao has to run it before returning.
    ExecutaAcao([&] {
        if ((tecla == Qt::Key_2 || tecla == Qt::Key_3) && m_frames[pgCemiterioJazigo]) {
            TfrmLocalizaVendaJazigo dlg(this);
            // The conditions run from left to right: the page changes after the dialog closed with
            // 1 and gave a positive key. Ctrl+2 and Ctrl+3 share this dialog and page.
            if (dlg.exec() == 1 && dlg.Chave() > 0 && MostraPagina(pgCemiterioJazigo))
                frameAtual->ExibeInformacoes(dlg.Chave(), QString(), false);
        } else if (tecla == Qt::Key_4 && m_frames[pgCemiterioManutencao]) {
            TfrmLocalizaContratoCemiterio dlg(this);
            if (dlg.exec() == 1 && dlg.Chave() > 0 && MostraPagina(pgCemiterioManutencao))
                frameAtual->ExibeInformacoes(dlg.Chave(), QString(), false);
        } else if (tecla == Qt::Key_9 && m_frames[pgOSLentavia]) {
            TfrmLocalizaOSLentavia dlg(this);
            if (dlg.exec() == 1 && dlg.Chave() > 0 && MostraPagina(pgOSLentavia))
                frameAtual->ExibeInformacoes(dlg.Chave(), QString(), false);
        } else if (tecla == Qt::Key_L && m_frames[pgLoteamento]) {
            TfrmLocalizaContratoLoteamento dlg(this);
            if (dlg.exec() == 1 && dlg.Chave() > 0 && MostraPagina(pgLoteamento))
                frameAtual->ExibeInformacoes(dlg.Chave(), QString(), false);
        } else if ((tecla == Qt::Key_G || tecla == Qt::Key_H) && m_frames[pgCliniTavoro]) {
            TfrmLocalizaContratoCliniTavoro dlg(this);
            dlg.flPreContrato = tecla == Qt::Key_H;
            if (dlg.exec() == 1 && dlg.Chave() > 0 && MostraPagina(pgCliniTavoro)) {
                // The page switch has just set frameAtual to this kind's frame, which makes the
                // cast valid; the flag has to be copied before the debtor is loaded.
                static_cast<TframeBaixaCliniTavoro *>(frameAtual)->flPreContrato = dlg.flPreContrato;
                frameAtual->ExibeInformacoes(dlg.Chave(), QString(), false);
            }
        } else if (!LocalizaDebito(*this, tecla, telaBaixaUnificada::kLocaliza[opcao].rotulo)) {
            // The other kinds' locate dialogs come with their frames.
            OpcaoIndisponivel();
        }
    });
}

// Loads a land-lot contract from a barcode and ticks the first open invoice, so that the cashier
// can go straight to the amount received.
void TfrmBaixaUnificada::AbreLoteamento(int idContrato, const QString &referencia)
{
    if (!MostraPagina(pgLoteamento))
        return;
    frameAtual->ExibeInformacoes(idContrato, referencia, true);
    // With no open invoice for the reference nothing is ticked, and the debtor's page stays open.
    if (frameAtual->lsvFaturasAbertas->topLevelItemCount() > 0) {
        frameAtual->lsvFaturasAbertas->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (auto *loteamento = dynamic_cast<TframeBaixaLoteamento *>(frameAtual))
            loteamento->RecalculaValores();
    }
    // The discount is cleared once more after loading, so an instalment opened by barcode ends
    // with none.
    edtDesconto->setValor(0);
    lblDesconto->hide();
    edtDesconto->hide();
}

// Handles the window's shortcuts. Key is passed by reference, and setting it to 0 tells the caller
// that the key has been used.
void TfrmBaixaUnificada::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    const int pagina = PaginaAtual();
    if (Shift & Qt::ControlModifier) {
        // Rows with key 0 are skipped, since they can be reached by mouse alone.
        for (int i = 0; i < int(std::size(telaBaixaUnificada::kLocaliza)); ++i)
            if (telaBaixaUnificada::kLocaliza[i].tecla != 0 && telaBaixaUnificada::kLocaliza[i].tecla == Key) {
                Key = 0;
                Localiza(i);
                return;
            }
        // A Ctrl combination that is not in the table ends here, so Ctrl+F12, for example, does
        // not act as F12.
        return;
    }
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        Fecha(2);
        break;
    case Qt::Key_F6:
        Key = 0;
        ExecutaAcao([this] { BoletoLinhaDigitavel(); });
        break;
    case Qt::Key_F7:
        Key = 0;
        AbreRecargas();
        break;
    case Qt::Key_F8:
        Key = 0;
        if (frameAtual)
            frameAtual->ExibeMensagens(true);
        break;
    case Qt::Key_F9:
        Key = 0;
        if (pagina == pgQuorvane && frameAtual)
            ExecutaAcao([&] { frameAtual->EntregaDocumento(); });
        else
            Local->MSG_OK(QStringLiteral("Esta opção está disponível somente para faturas de planos do Quorvane"));
        break;
    case Qt::Key_F12:
        Key = 0;
        // F12 clears a debtor's page and returns to the search; already there, it explains the
        // shortcuts instead.
        if (pagina != pgLocaliza)
            LimpaTela();
        else
            Local->MSG_OK(QStringLiteral("Para localizar manualmente pressione a combinação de teclas referente ao "
                                         "tipo de informação que você quer localizar.\n\n"
                                         "Confira os tipode de fatura na lista em azul."));
        break;
    default:
        break;
    }
}

bool TfrmBaixaUnificada::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblNumerosDaSorte && event->type() == QEvent::MouseButtonRelease) {
        ExecutaAcao([this] {
            TfrmCupomPromocao cupons(this);
            cupons.exec();
        });
        return true;
    }
    // The hover colours let the event continue to the label, while a click is consumed once
    // Localiza has run.
    if (auto *l = qobject_cast<QLabel *>(watched); l && m_rotulosLocaliza.contains(l)) {
        if (event->type() == QEvent::Enter)
            l->setStyleSheet(QStringLiteral("color: purple;"));
        else if (event->type() == QEvent::Leave)
            l->setStyleSheet(QStringLiteral("color: blue;"));
        else if (event->type() == QEvent::MouseButtonRelease) {
            Localiza(int(m_rotulosLocaliza.indexOf(l)));
            return true;
        }
    } else if ((watched == FedtRecebido || watched == edtDesconto) && event->type() == QEvent::FocusOut) {
        // The event is passed on after the recalculation, because the field itself still has to
        // handle losing the focus.
        edtRecebidoExit();
    }
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmBaixaUnificada::edtCdBarrasKeyDown()
{
    const QString texto = edtCdBarras->text();
    // The comparison accepts the ASCII digits alone; QChar::isDigit would also let through digits
    // of other scripts. On an error the text stays in the field to be corrected, and an empty
    // field passes on to the length check.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            Local->MSG_OK(QStringLiteral("ERRO: O código de barras deve conter somente números!"), true);
            return;
        }
    AbreCodBarras(texto);
}

// Shows a page and loads a debtor into its frame. The result tells whether the page could be
// shown, not whether the debtor has open invoices. The last argument is true here, as in
// AbreLoteamento, whereas the manual search passes false.
bool TfrmBaixaUnificada::CarregaDevedor(int pagina, int ID, const QString &Referencia)
{
    if (!MostraPagina(pagina)) {
        OpcaoIndisponivel();
        return false;
    }
    frameAtual->ExibeInformacoes(ID, Referencia, true);
    return true;
}

// Opens the debtor a barcode stands for. The length is checked first; 44 digits are read as a bank
// slip for the plan page, and the shorter codes are routed to a page by DestinoDoCodigoDeBarras.
// Finding the debtor comes last, after any doubt about the page has been settled.
void TfrmBaixaUnificada::AbreCodBarras(const QString &cdBarras)
{
    static const int kTamanhos[] = {6, 12, 14, 16, 17, 44};
    if (std::find(std::begin(kTamanhos), std::end(kTamanhos), int(cdBarras.size())) == std::end(kTamanhos)) {
        Local->MSG_OK(QStringLiteral("ERRO: O tamanho do código de barras é inválido!"), true);
        edtCdBarras->clear();
        return;
    }
    edtDesconto->setValor(0);
    lblDesconto->hide();
    edtDesconto->hide();

    if (cdBarras.size() == 44) {
        LeituraDeBoleto leitura;
        QString erro;
        if (!LeCodBarrasBoleto(cdBarras, leitura, erro)) {
            // An unreadable slip resets the whole window, so the previous debtor's invoices do not
            // stay on screen after a failed reading.
            Local->MSG_OK(erro, true);
            LimpaTela();
        } else {
            CarregaDevedor(pgQuorvane, leitura.idContrato, leitura.cdReferencia);
        }
        edtCdBarras->clear();
        return;
    }

    const DestinoDoCodigo destino = DestinoDoCodigoDeBarras(cdBarras);
    if (!destino.erro.isEmpty())
        Local->MSG_OK(destino.erro, true);
    // The page is copied because the cashier's answer below may replace it, while destino is still
    // needed for the lookup and the reference.
    int pagina = destino.pagina;
    if (destino.planoOuCemiterio && ExisteContratoCemiterioComCodigo(destino.codigo)) {
        // The code is also a cemetery contract's: the cashier says which one.
        TfrmEscolherTipoFatura escolha(this);
        // Closing the question without an answer sets the page to 0, which skips the lookup; the
        // field is then cleared and the current page stays.
        if (escolha.exec() != 1)
            pagina = 0;
        else
            pagina = escolha.rdbCemiterio->isChecked() ? pgCemiterioManutencao : pgQuorvane;
    }
    if (pagina > 0) {
        // The frame is tested first, so a kind that cannot be shown costs no debtor lookup.
        if (!FrameDaPagina(pagina)) {
            OpcaoIndisponivel();
        } else {
            const DevedorDoCodigo devedor = LocalizaDevedor(pagina, destino);
            // An ID of 0 means that no debtor was found, and devedor.erro carries the text to
            // show.
            if (devedor.ID == 0) {
                Local->MSG_OK(devedor.erro, true);
                LimpaTela();
            } else if (pagina == pgLoteamento) {
                // A land-lot instalment: its row is ticked at once, with its charges in the total.
                AbreLoteamento(devedor.ID, destino.referencia);
            } else {
                CarregaDevedor(pagina, devedor.ID, destino.referencia);
            }
        }
    }
    edtCdBarras->clear();
}

bool TfrmBaixaUnificada::LeLinhaDigitavel(const QString &Linha, LeituraDeBoleto &leitura)
{
    QString erro;
    // The qualifier is needed: the plain name would find this two-argument member and the
    // three-argument call would not compile.
    if (cashdesk::LeLinhaDigitavel(Linha, leitura, erro))
        return true;
    Local->MSG_OK(erro, true);
    return false;
}

void TfrmBaixaUnificada::BoletoLinhaDigitavel()
{
    // The line is copied out of the block so that the dialog is destroyed before the debtor is
    // loaded or an error is shown.
    QString linha;
    {
        TfrmBoletoLinhaDigitavel dialogo(this);
        // Cancelling keeps the debtor on screen, whereas a line that cannot be read resets the
        // window below.
        if (dialogo.exec() != 1)
            return;
        linha = dialogo.Linha();
    }
    LeituraDeBoleto leitura;
    if (LeLinhaDigitavel(linha, leitura))
        CarregaDevedor(pgQuorvane, leitura.idContrato, leitura.cdReferencia);
    else
        LimpaTela();
}

void TfrmBaixaUnificada::btnAnteciparValorClick()
{
    const TSessaoUsuario &sessao = Local->Sessao();
    TframeBaixaPAI *frame = m_frames[pgQuorvane];
    // IDPrincipal is the contract loaded in the plan frame; zero or less means that none has been
    // located yet.
    if (!frame || frame->IDPrincipal <= 0) {
        Local->MSG_OK(QStringLiteral("Localize o contrato antes de antecipar o valor das faturas."));
        return;
    }
    const int idContrato = frame->IDPrincipal;
    // The refusal is checked before the months are asked for; an empty text means that the advance
    // may go on.
    const QString recusa = RecusaAntecipacao(sessao, idContrato);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa);
        return;
    }
    QString ini, fim;
    {
        TfrmEscolherReferencias meses(this);
        // The first month has to be set before exec, as the dialog runs until it closes.
        meses.DataInicio = InicioDaAntecipacao(sessao, idContrato);
        if (meses.exec() != 1)
            return;
        ini = meses.RefInicial();
        fim = meses.RefFinal();
    }
    const ResultadoAntecipacao r = AntecipaValor(sessao, idContrato, ini, fim);
    // The open invoices are read again after a success, so the list shows the new amounts; a
    // failure leaves it alone.
    if (r.ok())
        frame->MontaFaturasAbertas(idContrato);
    Local->MSG_OK(r.mensagem, !r.ok());
}

void TfrmBaixaUnificada::edtRecebidoExit()
{
    const util::Dinheiro recebido = util::Dinheiro::deDouble(FedtRecebido->Valor());
    const util::Dinheiro valor = util::Dinheiro::deDouble(FedtValor->Valor());
    // The change is never negative: 100 received for 80 gives 20, and 50 received for 80 gives 0.
    // The subtraction is done in Dinheiro and converted to double just for display.
    edtTroco->setValor(recebido > valor ? (recebido - valor).paraDouble() : 0.0);
}

void TfrmBaixaUnificada::edtRecebidoKeyDown()
{
    // Enter moves the focus to the button without pressing it, so the settlement still needs a
    // separate confirmation.
    if (FbtnBaixar->isEnabled())
        FbtnBaixar->setFocus();
}

// Checks the ticked invoices and the amounts, then starts the settlement in the current frame. The
// checks go from the cheapest to the annual rule, and a failed one ends the action before
// ProcessoDaTela runs.
void TfrmBaixaUnificada::btnBaixarClick()
{
    // The pointer is kept locally because frameAtual changes with the page, and LimpaTela sets it
    // to null.
    TframeBaixaPAI *frame = frameAtual;
    if (!frame)
        return;
    const int QtdSel = frame->QtdFaturasMarcadas();
    if (QtdSel == 0)
        return;
    // Earlier open invoices block the payment unless the frame explicitly permits them.
    if (frame->TemAnteriorAberta() && !frame->PermiteFaturaAnteriorAberta) {
        Local->MSG_OK(QStringLiteral("Não é possível registrar o pagamento porque existem faturas anteriores abertas!"));
        frame->lsvFaturasAbertas->setFocus();
        return;
    }
    const util::Dinheiro valor = util::Dinheiro::deDouble(FedtValor->Valor());
    const util::Dinheiro recebido = util::Dinheiro::deDouble(FedtRecebido->Valor());
    // Equal amounts pass, with a change of 0; paying 80 with 79.99 is refused and the focus
    // returns to the amount received.
    if (valor > recebido) {
        Local->MSG_OK(QStringLiteral("O valor recebido não pode ser menor que o valor total."));
        FedtRecebido->setFocus();
        return;
    }
    // The change is written again here from the same two amounts that were checked, so it is
    // current when the frame takes over.
    edtTroco->setValor((recebido - valor).paraDouble());

    ExecutaAcao([&] {
        if (PaginaAtual() == pgCemiterioManutencao) {
            // This runs before the rule because the rule reads the frame's annual invoice fields
            // straight afterwards.
            frame->VerificaFaturaAnual();
            QStringList refs;
            // It stays -1 until a ticked row is met and then keeps that first index; later ticked
            // rows do not move it.
            int primeira = -1;
            for (int i = 0; i < frame->lsvFaturasAbertas->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = frame->lsvFaturasAbertas->topLevelItem(i);
                // References are collected from unticked rows as well, since the rule compares the
                // first ticked invoice with the one above it.
                refs << item->text(0);
                if (primeira < 0 && item->checkState(0) == Qt::Checked)
                    primeira = i;
            }
            const QString erro = RegraDaFaturaAnual(refs, primeira, frame->FaturaAnual,
                                                    frame->PermitePagarAnualRetroativo, frame->DataVencimentoFatura,
                                                    Local->DataServidor());
            if (!erro.isEmpty()) {
                Local->MSG_OK(erro, true);
                // This return leaves the lambda, which is enough to skip ProcessoDaTela below.
                return;
            }
        }
        // The frame receives the number of ticked invoices counted at the start, before the
        // checks.
        frame->ProcessoDaTela(QtdSel);
    });
}

} // namespace cashdesk
