/*
 * Shows one contract's header and its requests, and lets the user start, alter, view, delete or
 * print them. Showing the form clears it, builds the tree of request kinds and goes straight to
 * choosing a contract, either one preset by the caller or one from the finder. Kinds
 * double-clicked in the tree gather in m_tipos, which lvFiltros mirrors and whose flags configure
 * the entry form for a new request. Actions on an existing request look it up through
 * Selecionada() in Solicitacoes, the list behind the visible rows. A saved entry or a deletion
 * reloads that list, which ends the life of pointers taken from it.
 */
#include "backoffice/telas/frmSolicitacaoCPD.h"

#include "backoffice/relatorios/RelatoriosSolicitacao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "booklets/telas/frmImprimeContratoCarne.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/MessageSink.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSolicitacaoCPD);

using namespace backoffice;

namespace {
// The position of each caption is the request's numeric status, so the order must not change:
// status 0 reads "Não Atendida" and status 2 "Reanálise". The footer legend uses the same list.
const QStringList kLegendas{QStringLiteral("Não Atendida"), QStringLiteral("Atendida"), QStringLiteral("Reanálise"),
                            QStringLiteral("Rejeitada"), QStringLiteral("Impresso Pela Filial")};
}

TfrmSolicitacaoCPD::TfrmSolicitacaoCPD(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSolicitacaoCPD"), QStringLiteral("Solicitações ao CPD"), QSize(980, 640));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    auto *cab = new QGroupBox(this);
    auto *g = new QGridLayout(cab);
    // Places a caption at the given column and its value label in the next one, and hands the new
    // label back through the member reference. "Titular:" at row 0, column 2 therefore has its
    // value in column 3.
    auto rotulo = [&](const QString &texto, int linha, int coluna, QLabel *&valor, const char *nome) {
        g->addWidget(new QLabel(texto, cab), linha, coluna);
        valor = new QLabel(cab);
        valor->setObjectName(QString::fromLatin1(nome));
        g->addWidget(valor, linha, coluna + 1);
    };
    rotulo(QStringLiteral("Contrato:"), 0, 0, lblContrato, "lblContrato");
    rotulo(QStringLiteral("Titular:"), 0, 2, lblTitular, "lblTitular");
    rotulo(QStringLiteral("Filial: "), 1, 0, lblFilial, "lblFilial");
    rotulo(QStringLiteral("Serviços:"), 1, 2, lblServicos, "lblServicos");
    rotulo(QStringLiteral("Adesão:"), 2, 0, lblAdesao, "lblAdesao");
    rotulo(QStringLiteral("Novo Contrato:"), 2, 2, lblNovoContrato, "lblNovoContrato");
    rotulo(QStringLiteral("Ciclo Contratual:"), 3, 0, lblCiclo, "lblCiclo");
    v->addWidget(cab);

    auto *meio = new QHBoxLayout;
    auto *tipos = new QVBoxLayout;
    tipos->addWidget(new QLabel(QStringLiteral("Tipos de Solicitação:"), this));
    tipos->addWidget(new QLabel(QStringLiteral("Clique duplo para adicionar"), this));
    tvOperacoes = new QTreeWidget(this);
    tvOperacoes->setObjectName(QStringLiteral("tvOperacoes"));
    tvOperacoes->setHeaderHidden(true);
    tipos->addWidget(tvOperacoes);
    tipos->addWidget(new QLabel(QStringLiteral("Solicitações Adicionadas"), this));
    lvFiltros = new QListWidget(this);
    lvFiltros->setObjectName(QStringLiteral("lvFiltros"));
    tipos->addWidget(lvFiltros);
    auto *filtros = new QHBoxLayout;
    chkSelecionaTodos = new QCheckBox(QStringLiteral("Seleciona Todos"), this);
    chkSelecionaTodos->setChecked(true);
    btnLimparFiltros = new QPushButton(QStringLiteral("Limpar Filtros"), this);
    filtros->addWidget(chkSelecionaTodos);
    filtros->addWidget(btnLimparFiltros);
    tipos->addLayout(filtros);
    meio->addLayout(tipos, 1);

    lvSolicitacoes = new QTreeWidget(this);
    lvSolicitacoes->setObjectName(QStringLiteral("lvSolicitacoes"));
    lvSolicitacoes->setRootIsDecorated(false);
    lvSolicitacoes->setColumnCount(5);
    lvSolicitacoes->setHeaderLabels({QStringLiteral("Data Solicitação"), QStringLiteral("Data Atendida"), QStringLiteral("Operação"),
                                     QStringLiteral("Usuário"), QStringLiteral("Status")});
    lvSolicitacoes->setToolTip(QStringLiteral("Duplo Clique na Solicitação para 'Alterar' ou\nBotão Direito sobre a Solicitação para 'Mais Opções'"));
    lvSolicitacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSolicitacoes->setContextMenuPolicy(Qt::CustomContextMenu);
    meio->addWidget(lvSolicitacoes, 3);
    v->addLayout(meio, 1);

    auto *rodape = new QHBoxLayout;
    for (const QString &l : kLegendas)
        rodape->addWidget(new QLabel(l, this));
    rodape->addStretch();
    btnOutroContrato = new QPushButton(QStringLiteral("Outro Contrato"), this);
    btnSolicitar = new QPushButton(QStringLiteral("Iniciar Solicitação"), this);
    btnOutroContrato->setObjectName(QStringLiteral("btnOutroContrato"));
    btnSolicitar->setObjectName(QStringLiteral("btnSolicitar"));
    // Stays disabled until btnOutroContratoClick has loaded a contract.
    btnSolicitar->setEnabled(false);
    rodape->addWidget(btnOutroContrato);
    rodape->addWidget(btnSolicitar);
    v->addLayout(rodape);

    pmOpcoes = new QMenu(this);
    Visualizar1 = pmOpcoes->addAction(QStringLiteral("Visualizar"));
    AlterarSolicitao1 = pmOpcoes->addAction(QStringLiteral("Alterar Solicitação"));
    ExcluirSolicitao1 = pmOpcoes->addAction(QStringLiteral("Excluir Solicitação"));
    // Hidden at first; pmOpcoesPopup sets its visibility from the user's permission each time the
    // menu is requested.
    ExcluirSolicitao1->setVisible(false);
    ImprimirAlteracaoContratual1 = pmOpcoes->addAction(QStringLiteral("Imprimir Alteração Contratual"));
    ImprimirCarne1 = pmOpcoes->addAction(QStringLiteral("Imprimir Carnê"));
    ImprimirBoleto1 = pmOpcoes->addAction(QStringLiteral("Imprimir Boleto"));
    Imprimir2ViaContrato1 = pmOpcoes->addAction(QStringLiteral("Imprimir 2ª Via Contrato"));
    ImprimirTermodeAditivo1 = pmOpcoes->addAction(QStringLiteral("Imprimir Termo de Aditivo"));

    // Default ways of opening the other windows. They are public members, so a caller can assign
    // others before the form is shown. The result of MostraCadastro is compared with
    // QDialog::Accepted to decide on a reload.
    EscolheContrato = [this]() { return contrato::EscolheContrato(this); };
    MostraCadastro = [](TfrmCadSolicitacaoCPD &f) { return f.exec(); };
    MostraImpressao = [](TfrmImprimeContratoCarne &f) { f.exec(); };
    MostraRelatorio = [this](report::Report &r) { r.preview(this); };

    connect(tvOperacoes, &QTreeWidget::itemDoubleClicked, this, [this] { tvOperacoesDblClick(); });
    connect(chkSelecionaTodos, &QCheckBox::toggled, this, [this](bool on) {
        m_tipos.marcaTodos(on);
        sincronizaFiltros();
    });
    // Copies a tick made in the list back to m_tipos, matching entries by their text, so entries
    // with equal text would change together. Rebuilds by sincronizaFiltros do not arrive here
    // because it blocks the list's signals.
    connect(lvFiltros, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        for (TipoEscolhido &e : m_tipos.itens())
            if (e.texto == it->text())
                e.marcado = it->checkState() == Qt::Checked;
    });
    // The change is made in m_tipos and the widget is then rebuilt from it; removing rows from the
    // widget alone would leave the kinds in the next request.
    connect(btnLimparFiltros, &QPushButton::clicked, this, [this] {
        m_tipos.removeMarcados();
        sincronizaFiltros();
    });
    connect(btnOutroContrato, &QPushButton::clicked, this, [this] { btnOutroContratoClick(); });
    connect(btnSolicitar, &QPushButton::clicked, this, [this] { btnSolicitarClick(); });
    connect(lvSolicitacoes, &QTreeWidget::itemDoubleClicked, this, [this] { AlterarSolicitao1Click(); });
    // The permission is checked before the menu appears. For a scroll area such as this tree the
    // point is in viewport coordinates, hence the mapping through viewport().
    connect(lvSolicitacoes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        pmOpcoesPopup();
        pmOpcoes->popup(lvSolicitacoes->viewport()->mapToGlobal(p));
    });
    connect(Visualizar1, &QAction::triggered, this, [this] { Visualizar1Click(); });
    connect(AlterarSolicitao1, &QAction::triggered, this, [this] { AlterarSolicitao1Click(); });
    connect(ExcluirSolicitao1, &QAction::triggered, this, [this] { ExcluirSolicitao1Click(); });
    connect(ImprimirCarne1, &QAction::triggered, this, [this] { ImprimirCarnBoleto1Click(false); });
    connect(ImprimirBoleto1, &QAction::triggered, this, [this] { ImprimirCarnBoleto1Click(true); });
    connect(Imprimir2ViaContrato1, &QAction::triggered, this, [this] { Imprimir2ViaContrato1Click(); });
    connect(ImprimirAlteracaoContratual1, &QAction::triggered, this, [this] { ImprimirSolicitao1Click(); });
    connect(ImprimirTermodeAditivo1, &QAction::triggered, this, [this] { ImprimirTermodeAditivo1Click(); });
}

TfrmSolicitacaoCPD::~TfrmSolicitacaoCPD() = default;

// The order matters: the fields are cleared before a contract is loaded into them, and
// PermissaoSolicitar is read before btnOutroContratoClick, which uses it to judge contracts with
// overdue instalments.
void TfrmSolicitacaoCPD::FormShow()
{
    TfrmSimples::FormShow();
    LimpaCampos();
    MontaOperacoes();
    PermissaoSolicitar = Local->TemPermissao(op::SolicitarInadimplente);
    btnOutroContratoClick();
}

// Clears what is displayed and the chosen kinds but leaves idContrato alone. FormShow depends on
// this when the caller has preset the contract, as resetting it here would lose that choice.
void TfrmSolicitacaoCPD::LimpaCampos()
{
    for (QLabel *l : {lblContrato, lblTitular, lblFilial, lblServicos, lblAdesao, lblNovoContrato, lblCiclo})
        l->clear();
    m_tipos.limpa();
    sincronizaFiltros();
    lvSolicitacoes->clear();
    Solicitacoes.clear();
}

// Builds the tree from fixed nodes mixed with operations read from the database. Node text and
// position are what tvOperacoesDblClick passes to m_tipos, so the insertion order carries meaning.
// The two fixed nodes before the query take top-level positions 0 and 1, so the first operation
// read is at 2, and the nodes after the loop shift with the number of rows.
void TfrmSolicitacaoCPD::MontaOperacoes()
{
    tvOperacoes->clear();
    auto *alt = new QTreeWidgetItem(tvOperacoes, {no::AlteracaoContratual});
    for (const QString &t : FilhosAlteracaoContratual())
        new QTreeWidgetItem(alt, {t});
    new QTreeWidgetItem(tvOperacoes, {no::CarneContrato});
    db::Query q(&DM->ADOConnection1);
    // Only active operations flagged for requests are offered, minus the five listed ids. Ordering
    // by idOperacao keeps the positions stable between loads of the same data.
    q.setSQL(QStringLiteral("select idOperacao, nmOperacao from cpdOperacao where flSolicitacao and not flDesativado"
                            " and idOperacao not in (1, 3, 4, 10, 12) order by idOperacao"));
    q.open();
    for (; !q.eof(); q.next())
        new QTreeWidgetItem(tvOperacoes, {q.fieldByName(QStringLiteral("nmOperacao")).asString().trimmed()});
    auto *adi = new QTreeWidgetItem(tvOperacoes, {no::Aditivo});
    for (const QString &t : FilhosAditivo())
        new QTreeWidgetItem(adi, {t});
    new QTreeWidgetItem(tvOperacoes, {no::AnexoArquivo});
    tvOperacoes->expandAll();
}

void TfrmSolicitacaoCPD::tvOperacoesDblClick()
{
    QTreeWidgetItem *it = tvOperacoes->currentItem();
    if (!it)
        return;
    QTreeWidgetItem *pai = it->parent();
    // The position counts among siblings: the second child of a node gives 1 together with its
    // parent's text, while a top-level node gives its index in the tree and an empty parent text.
    const int posicao = pai ? pai->indexOfChild(it) : tvOperacoes->indexOfTopLevelItem(it);
    if (m_tipos.adiciona(pai ? pai->text(0) : QString(), it->text(0), posicao, chkSelecionaTodos->isChecked())) {
        m_tipos.marcaTodos(chkSelecionaTodos->isChecked());
        sincronizaFiltros();
    }
}

void TfrmSolicitacaoCPD::sincronizaFiltros()
{
    // Without the block, setFlags would emit itemChanged before a check state exists, and the
    // handler would read the item as unchecked and clear its mark in m_tipos. The blocker releases
    // the signals when the method returns.
    QSignalBlocker b(lvFiltros);
    lvFiltros->clear();
    for (const TipoEscolhido &e : m_tipos.itens()) {
        auto *it = new QListWidgetItem(e.texto, lvFiltros);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(e.marcado ? Qt::Checked : Qt::Unchecked);
        it->setData(Qt::UserRole, e.tipo);
    }
}

// Chooses the contract and loads its header and requests. With flSolicitacaoUsuario set, the
// idContrato already in the form is used and no finder opens. The flag is cleared afterwards, so
// the next click on the button opens the finder.
void TfrmSolicitacaoCPD::btnOutroContratoClick()
{
    if (flSolicitacaoUsuario) {
        MontaInformacoesContrato();
        MontaSolicitacoesContrato();
        btnSolicitar->setEnabled(true);
        flSolicitacaoUsuario = false;
        return;
    }
    const QVariantMap c = EscolheContrato ? EscolheContrato() : QVariantMap();
    // A cancelled finder, an unset finder function and a row without a positive idContrato are
    // handled alike: no request can be started and the list is emptied.
    if (c.isEmpty() || c.value(QStringLiteral("idContrato")).toInt() <= 0) {
        btnSolicitar->setEnabled(false);
        lvSolicitacoes->clear();
        Solicitacoes.clear();
        return;
    }
    idContrato = c.value(QStringLiteral("idContrato")).toInt();
    CPF_Titular = c.value(QStringLiteral("cdCPF")).toString();
    // A row without this column counts as a natural person, since the default is true.
    flPessoaFisica = c.value(QStringLiteral("flPessoaFisica"), true).toBool();
    MontaInformacoesContrato();
    MontaSolicitacoesContrato();
    btnSolicitar->setEnabled(true);
    // Without the permission, more than 4 overdue instalments block new requests: 4 still pass, 5
    // do not. This must follow the setEnabled(true) above to take effect, and the contract's
    // existing requests stay listed.
    if (c.value(QStringLiteral("QtdVencidas")).toInt() > 4 && !PermissaoSolicitar) {
        Local->MSG_OK(QStringLiteral(" Clientes Inadimplente acima de 4 mensalidades em aberto! Sem Permissão para Fazer Novas Solicitações."));
        btnSolicitar->setEnabled(false);
    }
}

// Besides filling the labels it sets idUltimaVenda, which btnSolicitarClick needs for its audit
// check, so it has to run whenever idContrato changes.
void TfrmSolicitacaoCPD::MontaInformacoesContrato()
{
    const CabecalhoContrato c = LeCabecalho(&DM->ADOConnection1, idContrato);
    lblContrato->setText(QString::number(c.cdContrato));
    lblTitular->setText(c.nmPessoa);
    lblFilial->setText(c.nmFilial);
    lblServicos->setText(c.servicos);
    lblNovoContrato->setText(c.dtAssinaturaContrato.isValid() ? c.dtAssinaturaContrato.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblAdesao->setText(c.dtNovaAdesao.toString(QStringLiteral("dd/MM/yyyy")));
    lblCiclo->setText(c.textoCiclo());
    idUltimaVenda = c.idUltimaVenda;
}

// Replaces both the rows and Solicitacoes. Any pointer obtained earlier from Selecionada() is
// invalid after this call.
void TfrmSolicitacaoCPD::MontaSolicitacoesContrato()
{
    lvSolicitacoes->clear();
    Solicitacoes = LeSolicitacoes(&DM->ADOConnection1, idContrato);
    for (const LinhaSolicitacao &l : Solicitacoes) {
        auto *it = new QTreeWidgetItem(lvSolicitacoes);
        it->setText(0, l.dtSolicitacao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        it->setText(1, l.dtAtendida.isValid() ? l.dtAtendida.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QStringLiteral(" "));
        it->setText(2, l.nmOperacao.trimmed());
        it->setData(2, Qt::UserRole, l.idOperacao);
        it->setText(3, l.nmUsuario.trimmed());
        // value() gives an empty text for a status outside the list instead of failing.
        it->setText(4, kLegendas.value(l.status));
        // Selecionada() finds the request through this key, so a row does not depend on its
        // position in the list.
        it->setData(0, Qt::UserRole, l.idSolicitacao);
        it->setData(4, Qt::UserRole, l.status);
    }
    // Makes the first row current, so the menu actions have a request to work on right after
    // loading.
    if (lvSolicitacoes->topLevelItemCount() > 0)
        lvSolicitacoes->setCurrentItem(lvSolicitacoes->topLevelItem(0));
}

// Matches the current row to its record by request id. The pointer leads into Solicitacoes and is
// good only until that list is changed or reloaded; it is null when no row is current or the id is
// not found.
const LinhaSolicitacao *TfrmSolicitacaoCPD::Selecionada() const
{
    QTreeWidgetItem *it = lvSolicitacoes->currentItem();
    if (!it)
        return nullptr;
    const int id = it->data(0, Qt::UserRole).toInt();
    for (const LinhaSolicitacao &l : Solicitacoes)
        if (l.idSolicitacao == id)
            return &l;
    return nullptr;
}

// Shows the reason and returns the focus to the request list, so that another row can be picked.
void TfrmSolicitacaoCPD::recusa(const QString &mensagem)
{
    Local->MSG_OK(mensagem);
    lvSolicitacoes->setFocus();
}

// Starts a new request after checking that kinds were chosen, that a contract is loaded and, where
// it applies, that the last sale was audited. The list is reloaded only if the entry form was
// accepted.
void TfrmSolicitacaoCPD::btnSolicitarClick()
{
    if (m_tipos.itens().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe quais as Solicitações a serem Realizadas!"));
        lvFiltros->setFocus();
        return;
    }
    if (idContrato <= 0) {
        Local->MSG_OK(QStringLiteral("Nenhum Contrato foi Informado!"));
        btnOutroContrato->setFocus();
        return;
    }
    const FlagsSolicitacao f = m_tipos.flags();
    // The audit is consulted only when the chosen kinds set flAssegurado and the contract has a
    // last sale. With idUltimaVenda at 0 the condition stops early and the request goes on.
    if (f.flAssegurado && idUltimaVenda > 0 && !AuditoriaPosVenda(&DM->ADOConnection1, idUltimaVenda)) {
        Local->MSG_OK(QStringLiteral("Contrato sem histórico de Auditoria Pós Venda, gentileza verificar para impressão do material."));
        return;
    }
    TfrmCadSolicitacaoCPD cad(this);
    // getOP tells the entry form its mode: 0 for a new request here, 1 for altering and 2 for
    // viewing in the handlers below.
    cad.getOP = 0;
    cad.idContrato = idContrato;
    cad.CPF_Titular = CPF_Titular;
    cad.flags = f;
    if (MostraCadastro(cad) == QDialog::Accepted)
        MontaSolicitacoesContrato();
}

// Opens the entry form on an existing request. Its flags come from the stored request, not from
// the kinds picked in m_tipos.
void TfrmSolicitacaoCPD::abreCadastro(int getOP, const LinhaSolicitacao &l)
{
    TfrmCadSolicitacaoCPD cad(this);
    cad.getOP = getOP;
    cad.idContrato = idContrato;
    cad.CPF_Titular = CPF_Titular;
    cad.idSolicitacaoAlteracao = l.idSolicitacao;
    cad.idOperacao = l.idOperacao;
    cad.flags = FlagsDaSolicitacao(&DM->ADOConnection1, l.idSolicitacao, l.idOperacao);
    // Viewing (getOP 2) never reloads. After an accepted alteration the reload replaces the list
    // that l refers to, so l must not be used past this point.
    if (MostraCadastro(cad) == QDialog::Accepted && getOP == 1)
        MontaSolicitacoesContrato();
}

void TfrmSolicitacaoCPD::AlterarSolicitao1Click()
{
    const LinhaSolicitacao *l = Selecionada();
    // l may be null here. The decision function has to refuse that case, because l is dereferenced
    // as soon as permite is true; viewing and deletion rely on the same contract.
    const Decisao d = DecideAlteracao(l);
    if (!d.permite) {
        recusa(d.mensagem);
        return;
    }
    abreCadastro(1, *l);
}

void TfrmSolicitacaoCPD::Visualizar1Click()
{
    const LinhaSolicitacao *l = Selecionada();
    const Decisao d = DecideVisualizacao(l);
    if (!d.permite) {
        recusa(d.mensagem);
        return;
    }
    abreCadastro(2, *l);
}

void TfrmSolicitacaoCPD::pmOpcoesPopup()
{
    ExcluirSolicitao1->setVisible(Local->TemPermissao(op::Excluir));
}

void TfrmSolicitacaoCPD::ExcluirSolicitao1Click()
{
    // Tested again here because the menu check only controls whether the action is visible.
    if (!Local->TemPermissao(op::Excluir))
        return;
    const LinhaSolicitacao *l = Selecionada();
    const Decisao d = DecideExclusao(l);
    if (!d.permite) {
        recusa(d.mensagem);
        return;
    }
    if (Local->MSG_SIM_NAO(PerguntaExclusao(*l)) != mrYes)
        return;
    // A refusal by the procedure shows the server's own message, or a general one when that is
    // empty; other database errors get a fixed text. Both paths return without reloading, so the
    // list stays as it was.
    try {
        ExcluiSolicitacao(&DM->ADOConnection1, l->idSolicitacao, Local->nmLogin);
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.mensagemServidor().isEmpty() ? QStringLiteral("Erro ao Excluir a Solicitação!") : e.mensagemServidor());
        return;
    } catch (const db::DbError &e) {
        Local->MSG_OK(QStringLiteral("Erro Geral ao Excluir a Solicitação"), true);
        return;
    }
    // From here on l no longer points to a valid record, as the reload has replaced Solicitacoes.
    MontaSolicitacoesContrato();
    Local->MSG_OK(QStringLiteral("Solicitação Removida com Sucesso!"));
}

// Prints the booklet or the bank slips of a request, the two menu actions differing only in the
// boleto argument. The request must be selected, be of the booklet kind and have a fulfilment
// date, checked in that order so that each refusal names its own reason.
void TfrmSolicitacaoCPD::ImprimirCarnBoleto1Click(bool boleto)
{
    const LinhaSolicitacao *l = Selecionada();
    if (!l)
        return recusa(QStringLiteral("Selecione a Solicitação que Deseja Imprimir!"));
    if (l->idOperacao != solicitacao::ocCarneBoleto)
        return recusa(QStringLiteral("Escolha a Solicitação de Carnê que Deseja Imprmir."));
    if (!l->dtAtendida.isValid())
        return recusa(QStringLiteral("Solicitação de Carnê/Boleto Não Atendida."));
    // The detail text holds the range as two references joined by " a ": "01/2024 a 12/2024" would
    // give "01/2024" and "12/2024". Without the separator the whole text becomes the start and the
    // end stays empty, since value(1) tolerates a missing part.
    const QStringList refs = l->detalhe.split(QStringLiteral(" a "));
    TfrmImprimeContratoCarne f(this);
    f.idContrato = idContrato;
    f.idOperacao = l->idOperacao;
    f.cdReferenciaIni = refs.value(0).trimmed();
    f.cdRefernciaFim = refs.value(1).trimmed();
    f.flImprimirBoleto = boleto;
    f.flCPD = true;
    f.dsTelaChamada = QStringLiteral("SOLICITAÇÃO CPD");
    f.grp1->setVisible(false);
    // With grp1 hidden, grp2 moves to the left edge and keeps its height position.
    f.grp2->move(0, f.grp2->y());
    f.lblRef->setText(QStringLiteral("Ref.: ") + f.cdReferenciaIni + QStringLiteral(" a ") + f.cdRefernciaFim);
    MostraImpressao(f);
}

// Follows the same three checks for the contract's second copy, but hides grp2 and leaves grp1
// showing, the reverse of the booklet case.
void TfrmSolicitacaoCPD::Imprimir2ViaContrato1Click()
{
    const LinhaSolicitacao *l = Selecionada();
    if (!l)
        return recusa(QStringLiteral("Selecione a Solicitação que Deseja Imprimir!"));
    if (l->idOperacao != solicitacao::ocSegundaViaContrato)
        return recusa(QStringLiteral("Escolha a Solicitação de 2ª Via de Contrato que Deseja Imprmir."));
    if (!l->dtAtendida.isValid())
        return recusa(QStringLiteral("Solicitação de 2ª Via de Contrato Não Atendida."));
    TfrmImprimeContratoCarne f(this);
    f.idContrato = idContrato;
    f.idOperacao = l->idOperacao;
    f.dsTelaChamada = QStringLiteral("SOLICITAÇÃO CPD");
    f.grp2->setVisible(false);
    MostraImpressao(f);
}

void TfrmSolicitacaoCPD::ImprimirSolicitao1Click()
{
    const LinhaSolicitacao *l = Selecionada();
    if (!l)
        return recusa(QStringLiteral("Selecione a Solicitação que Deseja Imprimir!"));
    if (l->idOperacao != solicitacao::ocAlteracaoContratual)
        return recusa(QStringLiteral("Somente Alteração Contratual Possui Impressão."));
    report::Report r;
    QString erro;
    // A null result means the report could not be prepared, and erro then supplies the message. q
    // stays in scope until MostraRelatorio returns, so what it holds outlives the display; keep it
    // that way when changing this.
    const auto q = PreparaAlteracaoContratual(r, &DM->ADOConnection1, l->idSolicitacao, &erro);
    if (!q)
        return recusa(erro);
    MostraRelatorio(r);
}

void TfrmSolicitacaoCPD::ImprimirTermodeAditivo1Click()
{
    const LinhaSolicitacao *l = Selecionada();
    if (!l)
        return recusa(QStringLiteral("Selecione a Solicitação que Deseja Imprimir!"));
    // This kind is recognised by its operation name and not by an id. The comparison is exact
    // apart from outer spaces, so renaming the operation in the database would make this action
    // refuse it.
    if (l->nmOperacao.trimmed() != QLatin1String("Venda de Aditivo"))
        return recusa(QStringLiteral("Somente Venda de Aditivo Possui Impressão."));
    report::Report r;
    QString erro;
    const auto q = PreparaTermoAditivo(r, &DM->ADOConnection1, l->idSolicitacao, &erro);
    if (!q)
        return recusa(erro);
    MostraRelatorio(r);
}
