/*
 * Builds the follow-up window, turns its filter controls into one FiltroAssinaturas and shows the
 * lines the query returns. Opening it fills the regionals, then the branches of the current
 * regional, then the list, and the later steps read what the earlier ones left in the combos.
 * m_linhas keeps the lines of the last load, and a tree item carries its index there, so the send
 * button finds its line after a sort. The download works instead from the platform and key held in
 * hidden columns of the current line.
 */
#include "documents/signature/frmSolicitacaoAssinaturaEletronica.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/RadioGrupo.h"
#include "documents/signature/frmEnvioEmailContratoAssinatura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace assinatura;

QV_REGISTRA_TELA(TfrmSolicitacaoAssinaturaEletronica);

namespace {

// The legend under the list, in the order of the colours in icone and of the numbers from
// indiceDoStatus, from 0 (grey) to 4 (blue). A change of order has to be made in all three.
const QStringList kLegendasAssinatura{QStringLiteral("Não Enviado"), QStringLiteral("Assinado"), QStringLiteral("Aberto"),
                            QStringLiteral("Cancelado"), QStringLiteral("Outros")};

// Draws a 12-pixel disc inside a transparent 14-pixel square, so the smoothed edge is not cut at
// the border. The index is not checked: it must be 0 to 4, as indiceDoStatus and the legend loop
// give.
QIcon icone(int i)
{
    static const QColor cores[] = {Qt::gray, QColor(0, 150, 0), QColor(230, 160, 0), QColor(200, 0, 0), QColor(60, 90, 200)};
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cores[i]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, 12, 12);
    return QIcon(p);
}

// An empty status counts as not sent. A text that matches none of the cases gives 4, so an
// unforeseen status still gets an icon and a place in the legend.
int indiceDoStatus(const QString &s)
{
    if (s.isEmpty() || s == QLatin1String("NÃO ENVIADO"))
        return 0;
    if (s == QLatin1String("ASSINADO"))
        return 1;
    if (s == QLatin1String("ABERTO"))
        return 2;
    if (s == QLatin1String("CANCELADO"))
        return 3;
    return 4;
}

// A line that sorts its code as a number, its dates as dates and the rest as text without case.
class Linha : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &o) const override
    {
        // The column is asked of the tree, since this one comparison serves whichever column is
        // being sorted. An item outside a tree compares by the contract.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(c), b = o.text(c);
        using C = TfrmSolicitacaoAssinaturaEletronica;
        // As text, 10 would come before 9. A text that is not a number converts to 0.
        if (c == C::colContrato)
            return a.toLongLong() < b.toLongLong();
        // Text order would put 02/01/2024 before 15/12/2023; as day numbers they are 2460312 and
        // 2460294, so the 2023 date comes first. A blank or unreadable date counts as day 0 and
        // precedes the real ones when ascending.
        if (c == C::colAdesao || c == C::colDataStatus || c == C::colCadastro || c == C::colAssinarAte) {
            const QDate da = QDate::fromString(a, QStringLiteral("dd/MM/yyyy")), db = QDate::fromString(b, QStringLiteral("dd/MM/yyyy"));
            return (da.isValid() ? da.toJulianDay() : 0) < (db.isValid() ? db.toJulianDay() : 0);
        }
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// The static function is created on the first call and handed out by reference, so an assignment
// through the result lasts for the later downloads. A cancelled choice gives an empty text, which
// btnDownloadDocClick takes as a stop.
std::function<QString(QWidget *)> &TfrmSolicitacaoAssinaturaEletronica::EscolhePasta()
{
    static std::function<QString(QWidget *)> f = [](QWidget *pai) {
        return QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
    };
    return f;
}

std::function<void(QWidget *, const LinhaAcompanhamento &, bool)> &TfrmSolicitacaoAssinaturaEletronica::AbreEnvio()
{
    static std::function<void(QWidget *, const LinhaAcompanhamento &, bool)> f =
        [](QWidget *pai, const LinhaAcompanhamento &l, bool pre) {
            // The values are set before exec because the dialog reads its holder from cdContrato,
            // flPrecontrato and idVenda. exec returns only when the dialog closes, so the caller
            // waits here.
            auto *d = new TfrmEnvioEmailContratoAssinatura(pai);
            d->cdContrato = l.cdContrato;
            d->nnAssinatura = QString::number(l.nnAssinatura);
            d->idVenda = QString::number(l.idVenda);
            d->flPrecontrato = pre;
            d->idFilialContrato = QString::number(l.idFilial);
            d->exec();
        };
    return f;
}

// Connects the combos, the check box and the radio last, so the initial values given on the way
// start no query. The first load is left to FormShow.
TfrmSolicitacaoAssinaturaEletronica::TfrmSolicitacaoAssinaturaEletronica(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSolicitacaoAssinaturaEletronica"),
                                   QStringLiteral("Solicitação Assinatura Eletrônica"), QSize(1180, 620));
    AplicaMetadados(this);
    Config = ConfigAssinatura::doPrograma();
    cbbRegional = new QComboBox(this);
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFiltroData = new QComboBox(this);
    cbbFiltroData->setObjectName(QStringLiteral("cbbFiltroData"));
    // The filter takes the position in this combo, not the text, so the order must agree with the
    // df constants: the entry at dfQualquer has to be the one without dates.
    cbbFiltroData->addItems({QStringLiteral("QUALQUER DATA"), QStringLiteral("DATA AGUARDANDO"), QStringLiteral("DATA CADASTRADO"),
                             QStringLiteral("DATA STATUS")});
    edtDtIni = new TDataEdt(this);
    edtDtIni->setObjectName(QStringLiteral("edtDtIni"));
    edtDtFim = new TDataEdt(this);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    cbbPlataforma = new QComboBox(this);
    cbbPlataforma->setObjectName(QStringLiteral("cbbPlataforma"));
    cbbPlataforma->addItems({QStringLiteral("TODAS"), QStringLiteral("CLICKSIGN"), QStringLiteral("FORSIGN")});
    cbbStatusAssinatura = new QComboBox(this);
    cbbStatusAssinatura->setObjectName(QStringLiteral("cbbStatusAssinatura"));
    // Here too the position goes to the filter. CONTRATO must stay at sfContrato, the position
    // that opens the contract number field.
    cbbStatusAssinatura->addItems({QStringLiteral("NÃO ENVIADO"), QStringLiteral("ABERTO"), QStringLiteral("ASSINADO"),
                                   QStringLiteral("CANCELADO"), QStringLiteral("CONTRATO"), QStringLiteral("TODOS ENVIADOS")});
    edtContrato = new TIntegerEdt(this);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    edtContrato->setEnabled(false);
    rgTipoContrato = new TRadioGrupo(QStringLiteral("Tipo"), {QStringLiteral("Contrato"), QStringLiteral("Pré-contrato")}, this);
    rgTipoContrato->setObjectName(QStringLiteral("rgTipoContrato"));
    rgTipoContrato->setItemIndex(0);
    chbFlagAssinatura = new QCheckBox(QStringLiteral("Flag Assinatura"), this);
    chbFlagAssinatura->setObjectName(QStringLiteral("chbFlagAssinatura"));
    chbFlagAssinatura->setToolTip(QStringLiteral("Somente contratos definidos como assinatura eletrônica"));
    chbFlagAssinatura->setChecked(true);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Regional:"), this), 0, 0);
    g->addWidget(cbbRegional, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Filial:"), this), 0, 2);
    g->addWidget(cbbFilial, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Plataforma:"), this), 0, 4);
    g->addWidget(cbbPlataforma, 0, 5);
    g->addWidget(rgTipoContrato, 0, 6, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Filtro de Datas:"), this), 1, 0);
    g->addWidget(cbbFiltroData, 1, 1);
    auto *datas = new QHBoxLayout;
    datas->addWidget(edtDtIni);
    datas->addWidget(new QLabel(QStringLiteral("Até"), this));
    datas->addWidget(edtDtFim);
    g->addLayout(datas, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Filtro:"), this), 2, 0);
    g->addWidget(cbbStatusAssinatura, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Contrato"), this), 2, 2);
    g->addWidget(edtContrato, 2, 3);
    g->addWidget(chbFlagAssinatura, 2, 4);
    v->addLayout(g);
    auto *botoes = new TLinhaDeBotoes(
        this, {{QStringLiteral("btnAtualizar"), QStringLiteral("&Atualizar Lista"), 0, &btnAtualizar,
                [this] { ExecutaAcao([this] { MontaLista(); }); }},
               {QStringLiteral("btnAssinatura"), QStringLiteral("Assinatura &Eletrônica"), 0, &btnAssinatura,
                [this] { ExecutaAcao([this] { btnAssinaturaClick(); }); }},
               {QStringLiteral("btnDownloadDoc"), QStringLiteral("Download Doc"), 0, &btnDownloadDoc,
                [this] { ExecutaAcao([this] { btnDownloadDocClick(); }); }}});
    btnAssinatura->setToolTip(QStringLiteral("Gerar assinatura eletrônica"));
    btnDownloadDoc->setToolTip(QStringLiteral("Faz o download do documento. É preciso que o documento tenha sido enviado."));
    botoes->addStretch();
    v->addLayout(botoes);

    // The captions follow the enum Coluna, and MontaLista gives its texts in the same order; a new
    // column has to be added in all three places.
    LSV = ui::ListaSomenteLeitura(this, "LSV",
                                  {QStringLiteral("Contrato"), QStringLiteral("Adesão"), QStringLiteral("Cliente"),
                                   QStringLiteral("Telefone SMS"), QStringLiteral("Email"), QStringLiteral("Status"),
                                   QStringLiteral("Data Status"), QStringLiteral("Cadastro"), QStringLiteral("Assinar Até"),
                                   QStringLiteral("Filial"), QStringLiteral("Canal"), QStringLiteral("Venda"),
                                   QStringLiteral("idFilial"), QStringLiteral("Plataforma"), QStringLiteral("Chave")});
    // Columns 10 to 14 are data for the code: AtualizaBotoes and the download read the platform
    // and the key from them.
    for (int c = colCanal; c <= colChave; ++c)
        LSV->setColumnHidden(c, true);
    // The header emits sectionClicked only when its sections are clickable; LSVColumnClick does
    // the sorting itself.
    LSV->header()->setSectionsClickable(true);
    v->addWidget(LSV, 1);
    auto *legenda = new QHBoxLayout;
    for (int i = 0; i < kLegendasAssinatura.size(); ++i) {
        auto *ic = new QLabel(this);
        ic->setPixmap(icone(i).pixmap(14, 14));
        legenda->addWidget(ic);
        legenda->addWidget(new QLabel(kLegendasAssinatura[i], this));
        legenda->addSpacing(12);
    }
    legenda->addStretch();
    lblQuantidade = new QLabel(QStringLiteral("Quantidade: 0"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    legenda->addWidget(lblQuantidade);
    v->addLayout(legenda);

    // activated comes only from a choice by the user, so filling the combo in MontaRegionais does
    // not run MontaFiliais; FormShow calls it explicitly. A new regional changes the branches but
    // does not reload the list.
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(cbbStatusAssinatura, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        // A changed filter drops the typed number: Filtro reads the field even when it is
        // disabled, and an old number would still be sent.
        edtContrato->setValor(0);
        edtContrato->setEnabled(i == sfContrato);
    });
    connect(cbbFiltroData, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        edtDtIni->setEnabled(i != dfQualquer);
        edtDtFim->setEnabled(i != dfQualquer);
    });
    connect(chbFlagAssinatura, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaLista(); }); });
    // Reloads at once because btnAssinaturaClick takes contract or pre-contract from this radio,
    // not from the line, so the list should match it.
    connect(rgTipoContrato, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { MontaLista(); }); });
    connect(LSV->header(), &QHeaderView::sectionClicked, this, [this](int c) { LSVColumnClick(c); });
    connect(LSV, &QTreeWidget::currentItemChanged, this, [this] { AtualizaBotoes(); });
    LSV->installEventFilter(this);
    // The date combo stood at its first position before its handler was connected, so the matching
    // disabled state is set here by hand. The platform combo stays hidden until FormShow knows the
    // user.
    edtDtIni->setEnabled(false);
    edtDtFim->setEnabled(false);
    cbbPlataforma->setVisible(false);
    cbbPlataforma->setEnabled(false);
}

void TfrmSolicitacaoAssinaturaEletronica::FormShow()
{
    TfrmSimples::FormShow();
    // Only users the settings let choose a platform see the combo; for the others it stays
    // disabled, and Filtro depends on that state.
    const bool escolhe = Local && Config.escolhePlataforma(Local->idUsuario);
    cbbPlataforma->setVisible(escolhe);
    cbbPlataforma->setEnabled(escolhe);
    // The server's date is preferred, so a wrong clock on the workstation does not shift the
    // initial period. The local date serves only when the server's is missing.
    const QDate hoje = Local && Local->dtServidor.isValid() ? Local->dtServidor.date() : QDate::currentDate();
    edtDtIni->setData(hoje);
    edtDtFim->setData(hoje);
    ExecutaAcao([this] {
        MontaRegionais();
        MontaFiliais();
        MontaLista();
    });
}

void TfrmSolicitacaoAssinaturaEletronica::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Enter in the contract field loads the list and never reaches the base class; Key set to 0
    // marks the key as used.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && edtContrato->hasFocus()) {
        Key = 0;
        ExecutaAcao([this] { MontaLista(); });
        return;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}

bool TfrmSolicitacaoAssinaturaEletronica::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the list with lines: the selected line takes the focus, or the first one.
    if (watched == LSV && event->type() == QEvent::FocusIn && LSV->topLevelItemCount() > 0) {
        QTreeWidgetItem *it = LSV->currentItem();
        // A line can be current without being selected; it is then selected in preference to the
        // first one, which keeps the user's position. The event still goes on to the base class.
        if (!it || !it->isSelected()) {
            it = it ? it : LSV->topLevelItem(0);
            LSV->setCurrentItem(it);
            it->setSelected(true);
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmSolicitacaoAssinaturaEletronica::MontaRegionais()
{
    qtdVisibilidadeFilial = db::Volte(QStringLiteral("select count(*) as qtd from segVisibilidadeFilial where idUsuario = :u"),
                                      QStringLiteral("qtd"), QVariantMap{{QStringLiteral("u"), Local->idUsuario}}, 0)
                                .toInt();
    cbbRegional->clear();
    // The id travels as item data, with 0 for all. The combo has just been cleared, so this first
    // item becomes the current one and an earlier choice is lost.
    cbbRegional->addItem(QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
    for (const auto &r : RegionaisVisiveis(Local->idUsuario, Local->idFilialUsuario))
        cbbRegional->addItem(r.second, r.first);
}

void TfrmSolicitacaoAssinaturaEletronica::MontaFiliais()
{
    cbbFilial->clear();
    cbbFilial->addItem(QStringLiteral("-- TODAS AS FILIAIS --"), 0);
    // Depends on the regional current at this moment, so MontaRegionais has to run first. Regional
    // 0 asks for the branches without choosing one regional.
    for (const auto &f : FiliaisVisiveis(Local->idUsuario, Local->idFilialUsuario, cbbRegional->currentData().toInt()))
        cbbFilial->addItem(f.second, f.first);
}

FiltroAssinaturas TfrmSolicitacaoAssinaturaEletronica::Filtro() const
{
    FiltroAssinaturas f;
    f.idUsuario = Local->idUsuario;
    f.idFilialUsuario = Local->idFilialUsuario;
    f.idRegional = cbbRegional->currentData().toInt();
    f.idFilial = cbbFilial->currentData().toInt();
    f.filtroData = cbbFiltroData->currentIndex();
    f.dtIni = edtDtIni->Data();
    f.dtFim = edtDtFim->Data();
    // The position counts only for a user who may choose; otherwise 0 is sent, the same value as
    // TODAS.
    f.idPlataforma = cbbPlataforma->isEnabled() ? cbbPlataforma->currentIndex() : 0;
    f.status = cbbStatusAssinatura->currentIndex();
    f.cdContrato = edtContrato->Valor();
    f.preContrato = rgTipoContrato->itemIndex() == 1;
    f.flagAssinatura = chbFlagAssinatura->isChecked();
    return f;
}

void TfrmSolicitacaoAssinaturaEletronica::MontaLista()
{
    const FiltroAssinaturas f = Filtro();
    // Checked before anything is cleared, so with an invalid date the old lines and m_linhas stay
    // as they were. Without a date filter the two fields are not looked at.
    if (f.filtroData != dfQualquer && (!f.dtIni.isValid() || !f.dtFim.isValid())) {
        Local->MSG_OK(QStringLiteral("Data inválida!"), true);
        return;
    }
    db::Query q;
    // The query object is passed in so that the one that ran can be handed to SalvaTextoSQL
    // afterwards.
    m_linhas = MontaAcompanhamento(f, q);
    Local->SalvaTextoSQL(&q, QStringLiteral("SolicitacaoAssinaturaEletronica_MontaQry.sql"));
    LSV->clear();
    // With sorting on, the tree could move lines while they are being added. The lines appear in
    // the query's order, and an earlier column sort is not applied again.
    LSV->setSortingEnabled(false);
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaAcompanhamento &l = m_linhas[i];
        // A platform of 0 becomes an empty text instead of "0", and AtualizaBotoes reads that
        // emptiness as nothing to download.
        auto *it = new Linha(LSV, QStringList{l.cdContrato, l.dtAdesao, l.nmCliente, l.cdFoneSMS, l.dsEmail, l.dsStatus,
                                              l.dtStatus, l.dtCadastro, l.dtAguardaAssinatura, l.nmFilial,
                                              QString::number(l.nnAssinatura), QString::number(l.idVenda),
                                              QString::number(l.idFilial),
                                              l.idPlataforma ? QString::number(l.idPlataforma) : QString(), l.keyDocumento1});
        it->setIcon(colContrato, icone(indiceDoStatus(l.dsStatus)));
        it->setData(colContrato, Qt::UserRole, l.idContrato);
        // The position in m_linhas goes with the item: after a sort the top row may be, say,
        // number 7, and counting rows would lead to another contract.
        it->setData(colContrato, Qt::UserRole + 1, i);
    }
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(m_linhas.size()));
    if (LSV->topLevelItemCount() > 0)
        LSV->setCurrentItem(LSV->topLevelItem(0));
    // Called directly as well, because an empty list makes no line current and the buttons still
    // have to be turned off.
    AtualizaBotoes();
}

void TfrmSolicitacaoAssinaturaEletronica::AtualizaBotoes()
{
    QTreeWidgetItem *it = LSV->currentItem();
    btnAssinatura->setEnabled(it != nullptr);
    btnDownloadDoc->setEnabled(it && !it->text(colPlataforma).isEmpty() && !it->text(colChave).isEmpty());
}

void TfrmSolicitacaoAssinaturaEletronica::LSVColumnClick(int coluna)
{
    // A second click on a column reverses the order, while another column keeps the present
    // direction. From the start values, a click on Contrato gives descending, and a click on
    // Cliente after it stays descending.
    if (coluna == m_ultimaColuna)
        m_crescente = !m_crescente;
    m_ultimaColuna = coluna;
    LSV->sortItems(coluna, m_crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmSolicitacaoAssinaturaEletronica::btnAssinaturaClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it)
        return;
    // A copy, so the line stays valid while the send dialog is open even if a reload replaces
    // m_linhas.
    const LinhaAcompanhamento l = m_linhas.value(it->data(colContrato, Qt::UserRole + 1).toInt());
    if (l.nnAssinatura == 0) {
        Local->MSG_OK(QStringLiteral("Este contrato não está marcado para Assinatura Eletrônica!"), true);
        return;
    }
    AbreEnvio()(this, l, rgTipoContrato->itemIndex() == 1);
}

void TfrmSolicitacaoAssinaturaEletronica::btnDownloadDocClick()
{
    QTreeWidgetItem *it = LSV->currentItem();
    if (!it || it->text(colPlataforma).isEmpty())
        return;
    QString pasta = EscolhePasta()(this);
    if (pasta.isEmpty())
        return;
    Local->MSG_Carregando(QStringLiteral("Tentando baixar o arquivo...\rAguarde..."));
    ResultadoDownload r;
    // The notice has to be closed on an exception too, or it would stay open while the error
    // travels up to ExecutaAcao.
    try {
        r = BaixaDocumentoAssinado(Config, it->text(colPlataforma).toInt(), it->text(colContrato), it->text(colChave), pasta);
    } catch (...) {
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
    // A failure can also come back as text in erro, without an exception; a successful download
    // shows no message.
    if (!r.erro.isEmpty())
        Local->MSG_OK(r.erro, true);
}
