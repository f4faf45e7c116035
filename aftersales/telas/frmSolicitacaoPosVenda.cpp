/*
 * Lists the sales awaiting after-sales work, the ordinary ones in LSV and those handled through
 * Kinbox in LSVKinbox, and starts the actions on a chosen sale. A refresh builds one filter per
 * list, reads the rows into Linhas and LinhasKinbox and draws them. The tree items carry the sale
 * id, and the actions go back through it to the full row. At most one list has a selection, so the
 * popup and buttons serve both. Double-clicking opens the audit or the follow-up call, depending
 * on the contract-time bucket.
 */
#include "aftersales/telas/frmSolicitacaoPosVenda.h"
#include "backoffice/solicitacao/AssinaturaEletronica.h"
#include "backoffice/telas/FiltrosSolicitacoes.h"

#include "aftersales/posvenda/StatusPosVenda.h"
#include "aftersales/telas/AbreChamadaPosVenda.h"
#include "aftersales/telas/LinkBoletosPosVenda.h"
#include "aftersales/telas/frmAlteraStatusPosVenda.h"
#include "aftersales/telas/frmEscolhaAtendimentoPosVenda.h"
#include "aftersales/telas/frmHistoricoPosVenda.h"
#include "aftersales/telas/frmMensagemJustificativa.h"
#include "aftersales/telas/frmMensagemTeleMarketing.h"
#include "aftersales/telas/frmPosAtendimentoVendas.h"
#include "contracts/email/frmEnvioEmail.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSolicitacaoPosVenda);

using namespace aftersales;

namespace {

const QString lpv_kData = QStringLiteral("dd/MM/yyyy");
const QColor lpv_kAzulAtendimento(0, 97, 192);
constexpr int lpv_kCodigoTela = 104240010;
// This number and the next serve twice: as the Tag of the menu action and as the permission that
// FormShow checks before enabling it.
constexpr int lpv_kAlterarStatus = 109000035;
constexpr int lpv_kInserirNotificacao = 109000157;

// The icon of a status: "Atendida", "Pendente", the unsuccessful contacts and "Não Atendida"; none otherwise.
QIcon lpv_iconeStatus(int status)
{
    // The same four colours are repeated in the legend that the constructor puts under the list,
    // so a change here needs the same change there.
    switch (status) {
    case psAuditado: case psConcluidoSemAuditoria: case psConcluidoSemAuditoriaImpressao:
        return backoffice::BolinhaStatus(QColor(0, 160, 0));
    case psPendente:
        return backoffice::BolinhaStatus(QColor(255, 160, 0));
    case psNaoAtende: case psTelefoneInvalido: case psCaixaPostal: case psRejeitadoTelemarketing:
        return backoffice::BolinhaStatus(Qt::red);
    case psAguardandoAuditoria: case psAguardandoAuditoriaTardio:
        return backoffice::BolinhaStatus(Qt::gray);
    default:
        return QIcon();
    }
}

QTreeWidget *lpv_novaLista(QWidget *pai, const QString &nome)
{
    QTreeWidget *l = backoffice::NovaListaSolicitacoes(pai, nome);
    l->setToolTip(QStringLiteral("Botão Direito Sobre o Contrato Para Alterar o Status"));
    // Makes the list emit customContextMenuRequested, which the constructor connects to the shared
    // popup menu.
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    // The fifteen headers, columns 0 to 14, must keep the order in which PreencheLista writes the
    // values of a row. The hidden columns below are picked by position, so an inserted column
    // shifts those numbers too.
    l->setHeaderLabels({QStringLiteral("Data Venda"), QStringLiteral("Contrato"), QStringLiteral("Cliente"), QStringLiteral("Telefones"), QStringLiteral("Filial"), QStringLiteral("Status"), QStringLiteral("flAtendimento"),
                        QStringLiteral("dsEmail"), QStringLiteral("idContrato"), QStringLiteral("Assinatura Eletrônica"), QStringLiteral("nnAssinatura"), QStringLiteral("idPosVendaStatus"),
                        QStringLiteral("idPosVenda"), QStringLiteral("idUsuarioCadastro"), QStringLiteral("idFilial")});
    for (int c : {6, 7, 8, 10, 11, 12, 13, 14})
        l->setColumnHidden(c, true);
    // Entering a list with rows and no current row selects the first.
    backoffice::SelecionaAoEntrar(l, true);
    return l;
}

} // namespace

TfrmSolicitacaoPosVenda::TfrmSolicitacaoPosVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSolicitacaoPosVenda"), QStringLiteral("Solicitação Pós Venda"), QSize(1180, 720));
    setProperty("Tag", lpv_kCodigoTela);

    // Lays the filters out from left to right in one grid; the order of these calls is the order
    // on the screen.
    backoffice::TFiltrosLista filtros(this);
    cbbRegional = filtros.Lista(QStringLiteral("Selecione uma Regional:"), QStringLiteral("cbbRegional"));
    cbbFilial = filtros.Lista(QStringLiteral("Somente solicitações da Filial:"), QStringLiteral("cbbFilial"));
    cbbTempoContrato = filtros.Lista(QStringLiteral("Somente por Tempo de Contrato:"), QStringLiteral("cbbTempoContrato"));
    cbbFiltrarPor = filtros.Lista(QStringLiteral("Filtrar por:"), QStringLiteral("cbbFiltrarPor"));
    edtDtInicio = filtros.Campo(lblDtInicio, QStringLiteral("Data da Venda"), QStringLiteral("lblDtInicio"), QStringLiteral("edtDtInicio"),
                                QStringLiteral("99/99/9999;_"));
    // The contract number, in place of the period when the filter asks for one.
    edtContrato = new QLineEdit(this);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    edtContrato->setVisible(false);
    // Uses the next free grid column and advances the shared counter, so the same column is not
    // given out again.
    filtros.Grade->addWidget(edtContrato, 1, filtros.Coluna++);
    edtDtFim = filtros.Campo(lblDtFim, QStringLiteral("Até"), QString(), QStringLiteral("edtDtFim"), QStringLiteral("99/99/9999;_"));
    btnAtualizar = filtros.Atualizar();
    v->addLayout(filtros.Grade);

    LSV = lpv_novaLista(this, QStringLiteral("LSV"));
    v->addWidget(LSV, 3);
    auto *rodape = new QHBoxLayout;
    lblQuantidade = new QLabel(QStringLiteral("Quantidade: 0"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    rodape->addWidget(lblQuantidade);
    rodape->addStretch();
    // Must agree with lpv_iconeStatus, which picks the dot of each row.
    backoffice::LegendaStatus(rodape, this,
                              {{QStringLiteral("Atendida"), QColor(0, 160, 0)},
                               {QStringLiteral("Pendente"), QColor(255, 160, 0)},
                               {QStringLiteral("Não Atende / Telefone Inválido / Caixa Postal /  Rejeitado"), Qt::red},
                               {QStringLiteral("Não Atendida"), Qt::gray}});
    auto *aa = new QLabel(QStringLiteral("Aa"), this);
    QPalette pa = aa->palette();
    // The same blue that PreencheLista gives to rows in attendance, so this sample explains the
    // coloured text in the list above it.
    pa.setColor(QPalette::WindowText, lpv_kAzulAtendimento);
    aa->setPalette(pa);
    rodape->addWidget(aa);
    rodape->addWidget(new QLabel(QStringLiteral("Em Atendimento"), this));
    v->addLayout(rodape);

    v->addWidget(new QLabel(QStringLiteral("Auditoria Em Atendimento Via Kinbox"), this));
    LSVKinbox = lpv_novaLista(this, QStringLiteral("LSVKinbox"));
    v->addWidget(LSVKinbox, 2);
    lblQuantidadeKinbox = new QLabel(QStringLiteral("Quantidade: 0"), this);
    lblQuantidadeKinbox->setObjectName(QStringLiteral("lblQuantidadeKinbox"));
    v->addWidget(lblQuantidadeKinbox);

    auto *botoes = new QHBoxLayout;
    btnLink = new QPushButton(QStringLiteral("Link Contrato/Anexo"), this);
    btnLink->setObjectName(QStringLiteral("btnLink"));
    btnBoletos = new QPushButton(QStringLiteral("Link Boletos"), this);
    btnBoletos->setObjectName(QStringLiteral("btnBoletos"));
    btnAssinatura = new QPushButton(QStringLiteral("Assinatura Eletrônica"), this);
    btnAssinatura->setObjectName(QStringLiteral("btnAssinatura"));
    btnAssinatura->setToolTip(QStringLiteral("SERÁ REMOVIDO EM BREVE"));
    // Shown when the program has the electronic signature.
    btnAssinatura->setVisible(backoffice::TemAssinaturaEletronica());
    botoes->addWidget(btnLink);
    botoes->addWidget(btnBoletos);
    botoes->addWidget(btnAssinatura);
    botoes->addStretch();
    v->addLayout(botoes);

    PopupMenu1 = new QMenu(this);
    AlterarStatus1 = PopupMenu1->addAction(QStringLiteral("Alterar Status"));
    AlterarStatus1->setObjectName(QStringLiteral("AlterarStatus1"));
    AlterarStatus1->setProperty("Tag", lpv_kAlterarStatus);
    HistricoPsVenda1 = PopupMenu1->addAction(QStringLiteral("Histórico Pós-Venda"));
    HistricoPsVenda1->setObjectName(QStringLiteral("HistricoPsVenda1"));
    InserirNotificao1 = PopupMenu1->addAction(QStringLiteral("Inserir Notificação"));
    InserirNotificao1->setObjectName(QStringLiteral("InserirNotificao1"));
    InserirNotificao1->setProperty("Tag", lpv_kInserirNotificacao);

    // Kept in a member that FormShow tests before calling, so the greeting can be replaced or
    // emptied before the form is shown.
    MostraSaudacao = [this] {
        auto *f = new TfrmMensagemTeleMarketing(this);
        f->exec();
    };

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(edtContrato, &QLineEdit::returnPressed, this, [this] { btnAtualizarClick(); });
    connect(edtDtFim, &QLineEdit::returnPressed, this, [this] { btnAtualizarClick(); });
    // activated fires only when the user picks an entry. Filling the regions from code does not
    // reload the branches, which is why FormShow calls MontaFiliais itself.
    connect(cbbRegional, qOverload<int>(&QComboBox::activated), this, [this](int) { MontaFiliais(); });
    // currentIndexChanged, unlike activated, also fires for changes made by code, so the fields
    // follow the filter when MontaStatus fills the box.
    connect(cbbFiltrarPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cbbFiltrarPorChange(); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { LSVDblClick(); });
    connect(LSVKinbox, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { LSVKinboxDblClick(); });
    // A selection in one list is the row the popup and buttons work on: the other list lets its go.
    connect(LSV, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Clearing the other list makes it emit this same signal with an empty selection. Without
        // the test its handler would answer by clearing the row just chosen here.
        if (!LSV->selectedItems().isEmpty())
            LSVKinbox->clearSelection();
    });
    connect(LSVKinbox, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!LSVKinbox->selectedItems().isEmpty())
            LSV->clearSelection();
    });
    // Both lists open the same menu. The point arrives in viewport coordinates, so it is mapped
    // from the viewport and not from the tree, whose header would shift it.
    for (QTreeWidget *l : {LSV, LSVKinbox})
        connect(l, &QTreeWidget::customContextMenuRequested, this,
                [this, l](const QPoint &p) { PopupMenu1->popup(l->viewport()->mapToGlobal(p)); });
    connect(AlterarStatus1, &QAction::triggered, this, [this] { AlterarStatus1Click(); });
    connect(HistricoPsVenda1, &QAction::triggered, this, [this] { HistricoPsVenda1Click(); });
    connect(InserirNotificao1, &QAction::triggered, this, [this] { InserirNotificao1Click(); });
    connect(btnLink, &QPushButton::clicked, this, [this] { btnLinkClick(); });
    connect(btnBoletos, &QPushButton::clicked, this, [this] { btnBoletosClick(); });
    connect(btnAssinatura, &QPushButton::clicked, this, [this] { btnAssinaturaClick(); });
    FechaComEsc = true;
}

TfrmSolicitacaoPosVenda::~TfrmSolicitacaoPosVenda() = default;

// Fills the filters before the first refresh, because Filtro reads its values from them. The
// regions come before the branches, since MontaFiliais narrows its list by the selected region.
void TfrmSolicitacaoPosVenda::FormShow()
{
    TfrmSimples::FormShow();
    if (MostraSaudacao)
        MostraSaudacao();
    MontaRegionais();
    MontaFiliais();
    MontaTempoContrato();
    MontaStatus();
    // The server date already held in Local is preferred, and the database is asked only when
    // there is none. The clock of the workstation plays no part.
    const QDate hoje = Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor(&DM->ADOConnection1).date();
    // Both ends of the period start on the same day, so the first refresh asks for today's sales
    // only.
    edtDtInicio->setText(hoje.toString(lpv_kData));
    edtDtFim->setText(hoje.toString(lpv_kData));
    AlterarStatus1->setEnabled(Local->TemPermissao(lpv_kAlterarStatus));
    InserirNotificao1->setEnabled(Local->TemPermissao(lpv_kInserirNotificacao));
    btnAtualizarClick();
}

void TfrmSolicitacaoPosVenda::MontaRegionais()
{
    // The view has a row per branch, so distinct is needed to get each region once. Only regions
    // visible to the logged-in user, with nothing above or below them disabled, are offered.
    auto q = db::NovaQuery(QStringLiteral("select distinct idRegional, nmRegional from vwVisibilidadeFilialUsuario"
                             " where idUsuario = :u and idRegional is not null and flEmpresaDesativada = 0 and flFilialDesativada = 0"
                             " and flRegionalDesativada = 0 and flFilialAdministrativaDesativada = 0 order by nmRegional"),
                           &DM->ADOConnection1, {{QStringLiteral("u"), Local->idUsuario}});
    ui::MontaCbb(QStringLiteral("-- TODAS AS REGIONAIS --"), QStringLiteral("idRegional"), QStringLiteral("nmRegional"), cbbRegional, q.get(), true);
}

void TfrmSolicitacaoPosVenda::MontaFiliais()
{
    // Position 0 is the "all regions" entry and yields 0, which makes ":r = 0" true and switches
    // the region condition off. With region 7 chosen, only branches whose idRegional is 7 pass.
    const int regional = cbbRegional->currentIndex() > 0 ? ui::CbbChave(cbbRegional) : 0;
    auto q = db::NovaQuery(QStringLiteral("select idFilial, nmFilial from vwVisibilidadeFilialUsuario"
                             " where idUsuario = :u and flEmpresaDesativada = 0 and flFilialDesativada = 0"
                             " and flRegionalDesativada = 0 and flFilialAdministrativaDesativada = 0"
                             " and (:r = 0 or idRegional = :r) order by nmFilial"),
                           &DM->ADOConnection1, {{QStringLiteral("u"), Local->idUsuario}, {QStringLiteral("r"), regional}});
    ui::MontaCbb(QStringLiteral("-- TODAS AS FILIAIS --"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"), cbbFilial, q.get(), true);
}

void TfrmSolicitacaoPosVenda::MontaTempoContrato()
{
    // The order by id matters beyond looks: TempoAuditoria takes the first entry for the audit
    // bucket, so another order would send double-clicks to the wrong dialog.
    auto q = db::NovaQuery(QStringLiteral("select idStatusTempoContrato, nmStatusTempo from posStatusTempoContrato order by idStatusTempoContrato"),
                           &DM->ADOConnection1);
    ui::MontaCbb(QString(), QStringLiteral("idStatusTempoContrato"), QStringLiteral("nmStatusTempo"), cbbTempoContrato, q.get(), true);
    // The first bucket is selected at once, as this box gets no caption for an "all" entry. An
    // empty table leaves it at -1, which TempoAuditoria and Filtro both handle.
    cbbTempoContrato->setCurrentIndex(cbbTempoContrato->count() > 0 ? 0 : -1);
}

void TfrmSolicitacaoPosVenda::MontaStatus()
{
    auto q = db::NovaQuery(QStringLiteral("select idPosVendaStatus, nmStatus from comPosVendaStatus order by nmStatus"), &DM->ADOConnection1);
    ui::MontaCbb(QStringLiteral("-- TODAS"), QStringLiteral("idPosVendaStatus"), QStringLiteral("nmStatus"), cbbFiltrarPor, q.get(), true);
    // These three entries are not statuses but kinds of search. Their keys share the box with the
    // idPosVendaStatus values, so they must stay different from every status id. They are added
    // after MontaCbb has filled the box from the table.
    cbbFiltrarPor->addItem(QStringLiteral("--CONTRATO"), int(fpContrato));
    cbbFiltrarPor->addItem(QStringLiteral("--FONE SMS"), int(fpFoneSms));
    cbbFiltrarPor->addItem(QStringLiteral("--CONTATOS"), int(fpContatos));
    cbbFiltrarPor->setCurrentIndex(0);
}

// Adapts the input fields to the kind of search. A contract search shows only edtContrato, a phone
// or contact search reuses edtDtInicio as a single text field, and any other choice shows the
// period with both dates.
void TfrmSolicitacaoPosVenda::cbbFiltrarPorChange()
{
    const int chave = cbbFiltrarPor->currentIndex() >= 0 ? ui::CbbChave(cbbFiltrarPor) : 0;
    edtContrato->setVisible(chave == fpContrato);
    edtDtInicio->setVisible(chave != fpContrato);
    edtDtFim->setVisible(chave != fpContrato && chave != fpFoneSms && chave != fpContatos);
    // isVisibleTo tells whether the edit would show once the form is on the screen. isVisible
    // would still be false while the form is hidden, and the label would then disappear with it.
    lblDtFim->setVisible(edtDtFim->isVisibleTo(this));
    // Drops the width left by an earlier phone or contact search; those two cases set it again
    // below.
    edtDtInicio->setMinimumWidth(0);
    switch (chave) {
    case fpContrato:
        lblDtInicio->setText(QStringLiteral("Nº Contrato"));
        break;
    case fpFoneSms:
        lblDtInicio->setText(QStringLiteral("Fone SMS"));
        // The date mask would not accept a phone number, so the reused field changes its mask
        // together with its label.
        edtDtInicio->setInputMask(QStringLiteral("(99)99999-9999;_"));
        edtDtInicio->setMinimumWidth(160);
        break;
    case fpContatos:
        lblDtInicio->setText(QStringLiteral("Contatos"));
        // An empty mask lifts the restriction, so contacts can be searched by free text.
        edtDtInicio->setInputMask(QString());
        edtDtInicio->setMinimumWidth(160);
        break;
    default:
        lblDtInicio->setText(QStringLiteral("Data da Venda"));
        // Puts the date mask back after a phone or contact search, as Filtro parses this field as
        // dd/MM/yyyy.
        edtDtInicio->setInputMask(QStringLiteral("99/99/9999;_"));
        break;
    }
}

// True for the first bucket and also for an empty box, whose index is -1. The later buckets are
// follow-up calls, and both double-click handlers branch on this.
bool TfrmSolicitacaoPosVenda::TempoAuditoria() const { return cbbTempoContrato->currentIndex() <= 0; }

// Collects the state of the screen for one list. LeLista calls it once per list, and the two
// filters of a refresh differ only in the Kinbox flag.
FiltroListaPosVenda TfrmSolicitacaoPosVenda::Filtro(bool kinbox) const
{
    FiltroListaPosVenda f;
    f.idUsuario = Local->idUsuario;
    // Position 0 is the "all" entry, so it is sent as 0; the branch below follows the same rule.
    f.idRegional = cbbRegional->currentIndex() > 0 ? ui::CbbChave(cbbRegional) : 0;
    f.idFilial = cbbFilial->currentIndex() > 0 ? ui::CbbChave(cbbFilial) : 0;
    // An empty box falls back to bucket 1, in line with TempoAuditoria, which treats it like the
    // first entry.
    f.idTempoContrato = cbbTempoContrato->currentIndex() >= 0 ? ui::CbbChave(cbbTempoContrato) : 1;
    f.TempoAuditoria = TempoAuditoria();
    // Read from the table on each call, so a changed number of days takes effect at the next
    // refresh without reopening the form.
    f.QtdDiasAtivo = db::Volte(QStringLiteral("select QtdDiasAtivo from posStatusTempoContrato where idStatusTempoContrato = :t"), QStringLiteral("QtdDiasAtivo"),
                               {{QStringLiteral("t"), f.idTempoContrato}}, 0, &DM->ADOConnection1)
                         .toInt();
    f.FiltrarPor = cbbFiltrarPor->currentIndex() > 0 ? ui::CbbChave(cbbFiltrarPor) : fpTodas;
    // Either the text or the period is filled, never both. The text comes from the field that
    // cbbFiltrarPorChange made visible for that kind of search.
    if (f.FiltrarPor == fpContrato) {
        f.texto = edtContrato->text();
    } else if (f.FiltrarPor == fpFoneSms || f.FiltrarPor == fpContatos) {
        f.texto = edtDtInicio->text();
    } else {
        // An incomplete date gives an invalid QDate, which goes into the filter unchanged.
        f.inicio = QDate::fromString(edtDtInicio->text(), lpv_kData);
        f.fim = QDate::fromString(edtDtFim->text(), lpv_kData);
    }
    f.Kinbox = kinbox;
    // Without the parameter row the list keeps its usual floor.
    const QVariant inicial = Local->VolteParametro(QString::fromUtf8(kParametroVendaInicialPosVenda), QStringLiteral("vlInteger"));
    f.idVendaMaiorNaoListada = inicial.isNull() ? 758 : inicial.toInt();
    return f;
}

// A refresh asked for by the user forgets the remembered sales. Code that wants to keep the row
// calls AtualizaListas and then SelecionaListView instead.
void TfrmSolicitacaoPosVenda::btnAtualizarClick()
{
    idVendaSelecionado = 0;
    idVendaSelecionadoKickBox = 0;
    AtualizaListas();
}

void TfrmSolicitacaoPosVenda::AtualizaListas()
{
    // The audited sales move into the bucket of their age before the lists are read.
    AtualizaTempoContrato(&DM->ADOConnection1);
    MontaLista();
    MontaListaKinbox();
}

void TfrmSolicitacaoPosVenda::PreencheLista(QTreeWidget *lista, QLabel *quantidade, const QList<LinhaPosVenda> &linhas,
                                            bool destacaAtendimento)
{
    lista->setUpdatesEnabled(false);
    lista->clear();
    QList<QTreeWidgetItem *> itens;
    itens.reserve(linhas.size());
    for (const LinhaPosVenda &l : linhas) {
        // One value per header, in the order set in lpv_novaLista, including those of the hidden
        // columns.
        auto *it = new QTreeWidgetItem(QStringList{
            l.dtVenda.date().toString(lpv_kData), l.cdContrato, l.nmCliente, l.Telefones(), l.nmFilial, l.nmStatus,
            l.flAtendimento ? QStringLiteral("True") : QStringLiteral("False"), l.dsEmail, QString::number(l.idContrato), l.Assinatura(),
            QString::number(l.nnAssinatura), QString::number(l.idPosVendaStatus), QString::number(l.idPosVenda),
            QString::number(l.idUsuarioCadastro), QString::number(l.idFilial)});
        // The sale id on column 0 is the key that LinhaDe and SelecionaListView use to match an
        // item with its row.
        it->setData(0, Qt::UserRole, l.idVenda);
        it->setIcon(0, lpv_iconeStatus(l.idPosVendaStatus));
        // Only the main list asks for the highlight. The colour is set cell by cell because a tree
        // item has no foreground for the whole row.
        if (destacaAtendimento && l.flAtendimento)
            for (int c = 0; c < lista->columnCount(); ++c)
                it->setForeground(c, lpv_kAzulAtendimento);
        itens << it;
    }
    // The items were built without a parent and are handed over together, so the tree is not
    // updated once per row.
    backoffice::MostraLinhasCarregadas(lista, itens, quantidade);
}

QList<LinhaPosVenda> TfrmSolicitacaoPosVenda::LeLista(bool kinbox, const QString &arquivoSql) const
{
    // The same filter object serves the saved text and the actual read, so the file shows the
    // query for the filter that loaded the list.
    const FiltroListaPosVenda f = Filtro(kinbox);
    {
        // This query only carries the SQL text to SalvaTextoSQL and is never opened here. The
        // inner block releases it before the list is read.
        db::Query texto(&DM->ADOConnection1);
        texto.setSQL(ConsultaListaPosVenda(f).sql());
        // Saving the text is a side task: when it fails the user gets a message, and the list is
        // still loaded.
        try {
            Local->SalvaTextoSQL(&texto, arquivoSql);
        } catch (const std::exception &e) {
            Local->MSG_OK(QString::fromUtf8(e.what()), true);
        }
    }
    return LeListaPosVenda(&DM->ADOConnection1, f);
}

void TfrmSolicitacaoPosVenda::MontaLista()
{
    // Replacing Linhas invalidates any pointer obtained earlier from LinhaDe or LinhaSelecionada.
    // Code that refreshes while it still needs a row must hold a copy.
    Linhas = LeLista(false, QStringLiteral("SolicitacaoPosVenda_MontaQRY.SQL"));
    PreencheLista(LSV, lblQuantidade, Linhas, true);
}

void TfrmSolicitacaoPosVenda::MontaListaKinbox()
{
    LinhasKinbox = LeLista(true, QStringLiteral("SolicitacaoPosVenda_MontaKinBox.SQL"));
    PreencheLista(LSVKinbox, lblQuantidadeKinbox, LinhasKinbox, false);
}

void TfrmSolicitacaoPosVenda::SelecionaListView()
{
    // An id of 0 means nothing was remembered for that list. A sale that has left the list after
    // the refresh is simply not found, and the selection stays as it was.
    const auto seleciona = [](QTreeWidget *lista, int idVenda) {
        if (idVenda <= 0)
            return;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = lista->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toInt() == idVenda) {
                lista->setCurrentItem(it);
                it->setSelected(true);
                lista->scrollToItem(it);
                return;
            }
        }
    };
    seleciona(LSV, idVendaSelecionado);
    seleciona(LSVKinbox, idVendaSelecionadoKickBox);
}

// Gives the full data row behind the selected item, or null without a selection. The pointer goes
// into Linhas or LinhasKinbox and lasts only until that list is read again.
const LinhaPosVenda *TfrmSolicitacaoPosVenda::LinhaDe(const QTreeWidget *lista) const
{
    const QList<QTreeWidgetItem *> sel = lista->selectedItems();
    if (sel.isEmpty())
        return nullptr;
    // The match is made by sale id and not by position, so it does not depend on tree and data
    // being in the same order.
    const int id = sel.first()->data(0, Qt::UserRole).toInt();
    for (const LinhaPosVenda &l : lista == LSV ? Linhas : LinhasKinbox)
        if (l.idVenda == id)
            return &l;
    return nullptr;
}

const LinhaPosVenda *TfrmSolicitacaoPosVenda::LinhaSelecionada() const
{
    // The order of the two lookups hardly matters in use, because selecting a row in one list
    // clears the other.
    if (const LinhaPosVenda *l = LinhaDe(LSV))
        return l;
    return LinhaDe(LSVKinbox);
}

// Gate for both double-click handlers: empty when nothing is selected or when the sale may not be
// handled by this user. In the second case the message has already been shown, so callers just
// return.
std::optional<LinhaPosVenda> TfrmSolicitacaoPosVenda::LinhaAuditavel(const QTreeWidget *lista) const
{
    const LinhaPosVenda *sel = LinhaDe(lista);
    if (!sel)
        return std::nullopt;
    // Whoever registered a sale may not audit it. The rule applies to the follow-up calls as well,
    // since the handlers come through here before they look at the bucket.
    if (sel->idUsuarioCadastro == Local->idUsuario) {
        Local->MSG_OK(QStringLiteral("AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize."), true);
        return std::nullopt;
    }
    // Returns a copy, so the caller can refresh the lists and still use the row.
    return *sel;
}

void TfrmSolicitacaoPosVenda::AbrePosAtendimento(const LinhaPosVenda &l)
{
    auto *f = new TfrmPosAtendimentoVendas(this);
    // Both values must be set before exec, because the dialog loads its data and picks its panel
    // while it is being shown. The bucket key comes from the filter box: 3, for example, opens the
    // 75-day call.
    f->idVenda = l.idVenda;
    f->idTempoContrato = ui::CbbChave(cbbTempoContrato);
    f->exec();
    delete f;
}

void TfrmSolicitacaoPosVenda::LSVDblClick()
{
    const std::optional<LinhaPosVenda> auditavel = LinhaAuditavel(LSV);
    if (!auditavel)
        return;
    // Refers to the copy inside the optional, not to an element of Linhas, so it survives the
    // AtualizaListas below.
    const LinhaPosVenda &l = *auditavel;
    // Remembered before any dialog opens, so that SelecionaListView can find the sale again after
    // the lists are rebuilt.
    idVendaSelecionado = l.idVenda;
    // Outside the audit bucket the double-click goes straight to the follow-up call. Afterwards
    // the lists are reloaded and the cursor returns to the same sale.
    if (!TempoAuditoria()) {
        AbrePosAtendimento(l);
        AtualizaListas();
        SelecionaListView();
        return;
    }
    // In the audit bucket the user first chooses how to attend the sale, so this dialog receives
    // the identifiers of the contract and of its after-sales record.
    auto *f = new TfrmEscolhaAtendimentoPosVenda(this);
    f->idVenda = l.idVenda;
    f->cdContrato = l.cdContrato;
    f->nnAssinatura = QString::number(l.nnAssinatura);
    f->idPosVenda = l.idPosVenda;
    f->exec();
}

void TfrmSolicitacaoPosVenda::LSVKinboxDblClick()
{
    const std::optional<LinhaPosVenda> auditavel = LinhaAuditavel(LSVKinbox);
    if (!auditavel)
        return;
    const LinhaPosVenda &l = *auditavel;
    idVendaSelecionadoKickBox = l.idVenda;
    if (!TempoAuditoria()) {
        AbrePosAtendimento(l);
        return;
    }
    // The script depends on the branch of the contract. It is looked up before anything opens, and
    // a result of 0 or less ends the action with a message.
    const int idScript = ScriptDaFilial(&DM->ADOConnection1, l.idFilial);
    if (idScript <= 0) {
        Local->MSG_OK(QStringLiteral("Não Há um Script Definido pra Filial do Contrato.\rEntre em Contato com a Direção Administrativa"));
        return;
    }
    // Sales in this list are already being attended through Kinbox, so the call opens directly,
    // without the choice dialog of the main list, and carries the flag that says so.
    ChamadaPosVenda c;
    c.idVenda = l.idVenda;
    c.cdContrato = l.cdContrato;
    c.nnAssinatura = QString::number(l.nnAssinatura);
    c.idPosVenda = l.idPosVenda;
    c.idFilial = l.idFilial;
    c.idScript = idScript;
    c.flkinBox = true;
    // AbreChamadaPosVenda returns a callable, and the second pair of parentheses runs it with the
    // prepared call.
    AbreChamadaPosVenda()(c);
}

void TfrmSolicitacaoPosVenda::AlterarStatus1Click()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione a Venda que deseja alterar o Status"));
        return;
    }
    auto *f = new TfrmAlteraStatusPosVenda(this);
    f->idVenda = sel->idVenda;
    // The current status goes along as the previous one, next to the sale and its after-sales
    // record.
    f->idStatusAnterior = sel->idPosVendaStatus;
    f->idPosVenda = sel->idPosVenda;
    // Reloads only after a confirmed change; a cancelled dialog leaves lists and selection alone.
    // From the reload on, sel no longer points to a valid row.
    if (f->exec() == mrOk)
        AtualizaListas();
}

void TfrmSolicitacaoPosVenda::HistricoPsVenda1Click()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione a Venda que deseja Verificar o Histórico"));
        return;
    }
    auto *f = new TfrmHistoricoPosVenda(this);
    f->idVenda = sel->idVenda;
    f->cdContrato = sel->cdContrato;
    f->exec();
}

void TfrmSolicitacaoPosVenda::InserirNotificao1Click()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione a Venda que deseja Verificar inserir a Notificação"));
        return;
    }
    // Copied before the dialog runs, so the write below does not depend on sel still pointing into
    // a list.
    const int idVenda = sel->idVenda;
    TfrmMensagemJustificativa dlg(this);
    // The limits are set before exec: a notification takes at most 500 characters and has a lower
    // limit of 20.
    dlg.QtdMaxCampo = 500;
    dlg.QtdMinimoLimiteCaractere = 20;
    dlg.lblTitulo->setText(QStringLiteral("Descreva a Notificação"));
    dlg.setWindowTitle(QStringLiteral("Mensagem"));
    if (dlg.exec() != mrOk)
        return;
    db::StoredProc sp(QStringLiteral("SPIcomPosVendaNotificacao"), &DM->ADOConnection1);
    QVariant retorno;
    QString motivo;
    // A failure can arrive in two ways, as an exception, whose text is kept in motivo, or as a
    // Retorno other than 1. After an exception retorno stays an invalid QVariant, which converts
    // to 0.
    try {
        sp.executa({{QStringLiteral("idVenda"), idVenda},
                    {QStringLiteral("idUsuarioRegistro"), Local->idUsuario},
                    {QStringLiteral("dsMensagem"), dlg.Texto().trimmed()},
                    {QStringLiteral("idPosVendaNotificacao"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        retorno = sp.param(QStringLiteral("Retorno"));
    } catch (const std::exception &e) {
        motivo = QString::fromUtf8(e.what());
    }
    // Success needs both an empty motivo and a Retorno of 1. With Retorno 0 and no exception the
    // user sees the plain error line, without a reason under it.
    if (motivo.isEmpty() && retorno.toInt() == 1)
        Local->MSG_OK(QStringLiteral("Notificação Inserida com Sucesso"));
    else
        Local->MSG_OK(QStringLiteral("Erro ao Gravar Notificação") + (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo), true);
}

void TfrmSolicitacaoPosVenda::btnLinkClick()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione um Contrato!"));
        return;
    }
    // A copy, because sel points into a list that a refresh would replace while the values are
    // still in use.
    const LinhaPosVenda l = *sel;
    TfrmEnvioEmailContrato::Abre(this, l.cdContrato, false, QString(), false, l.dsEmail, QStringLiteral("Contrato: ") + l.cdContrato,
                                 QStringLiteral("Titular: ") + l.nmCliente);
}

void TfrmSolicitacaoPosVenda::btnAssinaturaClick()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione a Venda que deseja Verificar A Assinatura Eletrônica"));
        return;
    }
    // The constructor hides the button when the feature is absent; this repeats the test before
    // the opener is fetched and called below.
    if (!backoffice::TemAssinaturaEletronica())
        return;
    // The request identifies the document by contract, signature number and branch. The sale id
    // goes as "0" and flPrecontrato as false, since the rows here already have a contract.
    backoffice::PedidoAssinatura p;
    p.cdContrato = sel->cdContrato;
    p.nnAssinatura = QString::number(sel->nnAssinatura);
    p.idFilialContrato = QString::number(sel->idFilial);
    p.idVenda = QStringLiteral("0");
    p.flPrecontrato = false;
    backoffice::AbreAssinaturaEletronica()(this, p);
}

void TfrmSolicitacaoPosVenda::btnBoletosClick()
{
    const LinhaPosVenda *sel = LinhaSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione um Contrato!"));
        return;
    }
    const LinhaPosVenda l = *sel;
    // The lambda captures the local copy by reference, so it is valid only while this method is
    // running.
    ExecutaAcao([&] { AbreLinkBoletos(this, l.idContrato, l.cdContrato, l.nmCliente, l.dsEmail); });
}
