// The detail pages of the service catalogue: each fills itself when shown and writes at once.
#include "contracts/catalogo/frmCadServico.h"
#include "core/Operacoes.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "contracts/catalogo/UploadWeb.h"
#include "contracts/catalogo/frmAdicionarDocumento.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/Seletor.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/frmEscolherItens.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "core/util/Dinheiro.h"
#include "core/util/FormatosBR.h"
#include "core/util/Textos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Adds a tab whose page has a vertical layout. The helpers below cast the page's layout to
// QVBoxLayout without a check, so a page they work on has to come from here. Parts stack in the
// order they are added; the optional heading therefore stays on top.
QWidget *novaPagina(QTabWidget *pgc, const QString &nome, const QString &titulo, const QString &cabecalho = QString())
{
    auto *p = new QWidget;
    p->setObjectName(nome);
    pgc->addTab(p, titulo);
    auto *v = new QVBoxLayout(p);
    if (!cabecalho.isEmpty())
        v->addWidget(new QLabel(cabecalho, p));
    return p;
}

// Builds a flat, read-only list and puts it at the bottom of what the page holds so far. The
// stretch of 1 gives it the height left over by the button rows, which have none.
QTreeWidget *novaLista(QWidget *pagina, const QString &nome, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pagina);
    l->setObjectName(nome);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    static_cast<QVBoxLayout *>(pagina->layout())->addWidget(l, 1);
    return l;
}

// The page is the button's parent and so its owner; the row only places it. The object name is set
// apart from the variable so that the button can be found by name.
QPushButton *novoBotao(QWidget *pagina, QHBoxLayout *linha, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pagina);
    b->setObjectName(nome);
    linha->addWidget(b);
    return b;
}

// Starts a new horizontal row under what the page already has. The layout becomes part of the
// page's layout, which owns it from then on.
QHBoxLayout *novaLinha(QWidget *pagina)
{
    auto *h = new QHBoxLayout;
    static_cast<QVBoxLayout *>(pagina->layout())->addLayout(h);
    return h;
}

// Rows of a query into a list: the texts of `colunas`, the key of `chave`, a check box when asked.
void preencheLista(QTreeWidget *lista, db::Query &q, const QString &chave, const QStringList &colunas, bool marcavel,
                   bool marcada = false)
{
    // Refilling discards the old items, so pointers to them, their check marks and the selection
    // do not outlive this call.
    lista->clear();
    for (q.first(); !q.eof(); q.next()) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        // Items thus stand in query order, which the second passes over the same query depend on;
        // turning on sorting in these lists would break that pairing.
        auto *it = new QTreeWidgetItem(lista);
        for (int i = 0; i < colunas.size(); ++i) {
            const db::Field f = q.fieldByName(colunas.at(i));
            // The formatted text of the field wins; only when it is empty does the trimmed raw
            // text take its place.
            it->setText(i, f.displayText().isEmpty() ? f.asString().trimmed() : f.displayText());
        }
        // The key travels in the user data of column 0. The remove buttons read it back from
        // there, so the key column chosen by the caller decides what their procedures receive.
        it->setData(0, Qt::UserRole, q.fieldByName(chave).asInteger());
        // A check box appears on an item only once a check state is set, even an unchecked one.
        // Leaving the state untouched is what keeps the plain lists free of boxes.
        if (marcavel)
            it->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
    }
}

// The rows of a detail query of the service `id` (bound as :id).
std::unique_ptr<db::Query> consultaDoServico(const QString &sql, int id)
{
    // The caller owns the query and keeps it alive for as long as it walks the rows; several pages
    // walk them twice, once for the texts and once for amounts or marks.
    return db::NovaQuery(sql, nullptr, {{QStringLiteral("id"), id}});
}

// A money column of a filled list, from the query's rows in the same order.
void colunaDeValores(QTreeWidget *lista, db::Query &q, int coluna, const QString &campo)
{
    // Row i of the query is written to item i of the list, so the list must have just been filled
    // from this same query, with nothing added, removed or sorted in between. With fewer items
    // than rows, topLevelItem would give null.
    int i = 0;
    for (q.first(); !q.eof(); q.next())
        lista->topLevelItem(i++)->setText(coluna, catalogo::TextoDoValor(q.fieldByName(campo)));
}

// Runs an insert procedure whose Retorno must be 1; says which of the two failures it was.
bool incluiComRetorno(db::StoredProc &sp, const QString &recusado, const QString &falhou)
{
    // Two outcomes are kept apart. The procedure may run and answer something other than 1, which
    // gives the `recusado` text, or the call may throw, which gives `falhou`; the text of the
    // exception is not shown. For example, a Retorno of 0, or one that does not convert to a
    // number and so becomes 0, counts as refused. Only true allows the caller to announce success
    // and refill its list.
    try {
        if (sp.execProcRetornoBruto().toInt() != 1) {
            Local->MSG_OK(recusado, true);
            return false;
        }
    } catch (const std::exception &) {
        Local->MSG_OK(falhou, true);
        return false;
    }
    return true;
}

// Prepares one delete procedure with a key parameter and runs it for the given ids. The key
// parameter is declared without a value because execProcParaCada receives its name together with
// the ids. It serves procedures that need only the key of the link; removing a branch needs the
// service as well and builds its own call.
void excluiCada(const QString &proc, const QString &parametro, const QList<int> &ids)
{
    db::StoredProc sp(proc);
    sp.addParam(parametro);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcParaCada(parametro, ids);
}

} // namespace

// The order of the test matters: a query that is not open is not asked whether it is empty.
bool TfrmCadServico::ListaComLinhas() const { return QRY.active() && !QRY.isEmpty(); }

// Builds the nine detail pages and connects their buttons, but loads no data; that waits until
// PaginaMostrada sees the page shown. The order of the blocks is the order of the tabs, and within
// a block the order of the calls is the order from top to bottom. The variable h is reused for the
// current row, so each novaLinha ends the use of the one before.
void TfrmCadServico::MontaPaginasDeDetalhe()
{
    // ---- companies
    tbsEmpresas = novaPagina(pgcDados, QStringLiteral("tbsEmpresas"), QStringLiteral("Empresas"));
    // Stays empty here; MontaEmpresas writes the name of the current service into it.
    lblServicoEmpresa = new QLabel(tbsEmpresas);
    static_cast<QVBoxLayout *>(tbsEmpresas->layout())->addWidget(lblServicoEmpresa);
    QHBoxLayout *h = novaLinha(tbsEmpresas);
    cmbEmpresa = Nomeado<QComboBox>(tbsEmpresas, "cmbEmpresa");
    h->addWidget(cmbEmpresa, 1);
    btnAdicionarEmpresa = novoBotao(tbsEmpresas, h, QStringLiteral("btnAdicionarEmpresa"), QStringLiteral("Adicionar"));
    btnRemoverEmpresa = novoBotao(tbsEmpresas, h, QStringLiteral("btnRemoverEmpresa"), QStringLiteral("Remover"));
    lsvEmpresas = novaLista(tbsEmpresas, QStringLiteral("lsvEmpresas"), {QStringLiteral("Empresa")});
    // Companies are removed by selection, several at a time, and not by check marks as on the
    // migration, coverage, branch and value-added pages.
    lsvEmpresas->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // ---- funeral-fee services
    tbsTaxaFunerario = novaPagina(pgcDados, QStringLiteral("tbsTaxaFunerario"), QStringLiteral("Serviços da Taxa do Funerário"));
    h = novaLinha(tbsTaxaFunerario);
    btnAdicionarTaxa = novoBotao(tbsTaxaFunerario, h, QStringLiteral("btnAdicionarTaxa"), QStringLiteral("Adicionar"));
    btnRemoverTaxa = novoBotao(tbsTaxaFunerario, h, QStringLiteral("btnRemoverTaxa"), QStringLiteral("Remover"));
    h->addStretch(1);
    // The first column is filled by preencheLista, while "Valor" is left to colunaDeValores, so a
    // change in the column order has to be followed in MontaServicosDaTaxaDoFunerario.
    lsvTaxaFunerario = novaLista(tbsTaxaFunerario, QStringLiteral("lsvTaxaFunerario"), {QStringLiteral("Serviço"), QStringLiteral("Valor")});

    // ---- reference plans
    tbsReferencia = novaPagina(pgcDados, QStringLiteral("tbsReferencia"), QStringLiteral(" Referência - Serviço / Plano"),
                               QStringLiteral("OBS: As alterações feitas nesta janela só tem efeito após clicar no botão Gravar."));
    h = novaLinha(tbsReferencia);
    // Decides which of two queries fills the list: the plans that can be chosen, or only those
    // already linked.
    chkExibirTodosPlanos = Nomeado<QCheckBox>(tbsReferencia, "chkExibirTodosPlanos", QStringLiteral("&Exibir todos os Planos"));
    chkMarcarReferencias = Nomeado<QCheckBox>(tbsReferencia, "chkMarcarReferencias", QStringLiteral("&Marcar / Desmarcar todas"));
    h->addWidget(chkExibirTodosPlanos);
    h->addWidget(chkMarcarReferencias);
    h->addStretch(1);
    btnGravarReferencias = novoBotao(tbsReferencia, h, QStringLiteral("btnGravarReferencias"), QStringLiteral("&Gravar"));
    lsvReferencia = novaLista(tbsReferencia, QStringLiteral("lsvReferencia"), {QStringLiteral("Plano")});

    // ---- migration values
    tbsMigracao = novaPagina(pgcDados, QStringLiteral("tbsMigracao"), QStringLiteral("Valores de Migração de Planos"));
    h = novaLinha(tbsMigracao);
    cmbPlanoMigracao = Nomeado<QComboBox>(tbsMigracao, "cmbPlanoMigracao");
    edtVlMigracao = Nomeado<TFloatEdt>(tbsMigracao, "edtVlMigracao");
    h->addWidget(cmbPlanoMigracao, 1);
    h->addWidget(edtVlMigracao);
    btnAdicionarMigracao = novoBotao(tbsMigracao, h, QStringLiteral("btnAdicionarMigracao"), QStringLiteral("Adicionar"));
    btnRemoverMigracao = novoBotao(tbsMigracao, h, QStringLiteral("btnRemoverMigracao"), QStringLiteral("Remover"));
    // Column 1 is addressed by number when MontaServicoMigracao writes the amounts.
    lsvMigracao = novaLista(tbsMigracao, QStringLiteral("lsvMigracao"), {QStringLiteral("Plano"), QStringLiteral("Valor")});

    // ---- coverages
    tbsCoberturas = novaPagina(pgcDados, QStringLiteral("tbsCoberturas"), QStringLiteral("Coberturas"));
    h = novaLinha(tbsCoberturas);
    cmbCobertura = Nomeado<QComboBox>(tbsCoberturas, "cmbCobertura");
    h->addWidget(cmbCobertura, 1);
    btnAdicionarCobertura = novoBotao(tbsCoberturas, h, QStringLiteral("btnAdicionarCobertura"), QStringLiteral("Adicionar"));
    btnRemoverCobertura = novoBotao(tbsCoberturas, h, QStringLiteral("btnRemoverCobertura"), QStringLiteral("Remover"));
    // The five titles follow the order of the field names passed in MontaCobertura; the capital
    // must stay in column 1, where its amount is written a second time as money.
    lsvCoberturas = novaLista(tbsCoberturas, QStringLiteral("lsvCoberturas"),
                              {QStringLiteral("Cobertura"), QStringLiteral("Valor do Capital"), QStringLiteral("Qt. Parcelas"),
                               QStringLiteral("Qt. Beneficiário"), QStringLiteral("Tipo")});

    // ---- claim documents
    tbsDocumentos = novaPagina(pgcDados, QStringLiteral("tbsDocumentos"), QStringLiteral("Sinistro Anexos"),
                               QStringLiteral("Documentos Obrigatórios"));
    h = novaLinha(tbsDocumentos);
    btnAdicionarDocumento = novoBotao(tbsDocumentos, h, QStringLiteral("btnAdicionarDocumento"), QStringLiteral("Adicionar"));
    btnRemoverDocumento = novoBotao(tbsDocumentos, h, QStringLiteral("btnRemoverDocumento"), QStringLiteral("Remover"));
    h->addStretch(1);
    lsvDocumentos = novaLista(tbsDocumentos, QStringLiteral("lsvDocumentos"),
                              {QStringLiteral("Documento"), QStringLiteral("Tipo"), QStringLiteral("Causa")});

    // ---- branches
    tbsFiliais = novaPagina(pgcDados, QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"), QStringLiteral("Filiais do Serviço:"));
    h = novaLinha(tbsFiliais);
    chkMarcarFiliais = Nomeado<QCheckBox>(tbsFiliais, "chkMarcarFiliais", QStringLiteral("&Marcar / Desmarcar todos"));
    h->addWidget(chkMarcarFiliais);
    h->addStretch(1);
    btnAdicionarFilial = novoBotao(tbsFiliais, h, QStringLiteral("btnAdicionarFilial"), QStringLiteral("Adicionar"));
    btnRemoverFilial = novoBotao(tbsFiliais, h, QStringLiteral("btnRemoverFilial"), QStringLiteral("Remover"));
    SetTag(btnAdicionarFilial, op::IncluirVinculoFilial);
    SetTag(btnRemoverFilial, op::IncluirVinculoFilial);
    lsvFiliais = novaLista(tbsFiliais, QStringLiteral("lsvFiliais"), {QStringLiteral("Filial"), QStringLiteral("Filial Administrativa")});

    // ---- cancellation-term documents
    tbsTermo = novaPagina(pgcDados, QStringLiteral("tbsTermo"), QStringLiteral("Termo Cancelamento"),
                          QStringLiteral("Termo de Cancelamento"));
    h = novaLinha(tbsTermo);
    btnAnexarTermo = novoBotao(tbsTermo, h, QStringLiteral("btnAnexarTermo"), QStringLiteral("Anexar"));
    btnExcluirTermo = novoBotao(tbsTermo, h, QStringLiteral("btnExcluirTermo"), QStringLiteral("Excluir"));
    h->addStretch(1);
    // Beyond the two visible texts, each row carries the key of the record in column 0 and the
    // stored file name in column 1, both as user data. Deleting a document needs the two of them.
    lsvTermos = novaLista(tbsTermo, QStringLiteral("lsvTermos"), {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")});

    // ---- value-added services
    tbsSVA = novaPagina(pgcDados, QStringLiteral("tbsSVA"), QStringLiteral("SVA"));
    h = novaLinha(tbsSVA);
    btnAdicionarSVA = novoBotao(tbsSVA, h, QStringLiteral("btnAdicionarSVA"), QStringLiteral("Adicionar SVA"));
    btnRemoverSVA = novoBotao(tbsSVA, h, QStringLiteral("btnRemoverSVA"), QStringLiteral("Remover SVA"));
    h->addStretch(1);
    lsvSVA = novaLista(tbsSVA, QStringLiteral("lsvSVA"),
                       {QStringLiteral("Descrição"), QStringLiteral("Vl. Custo Atual"), QStringLiteral("Vl. Venda Atual")});
    h = novaLinha(tbsSVA);
    // The three labels show sums that MontaSVA takes from the database, not from the rows of the
    // list.
    lblCustoTotal = Nomeado<QLabel>(tbsSVA, "lblCustoTotal");
    lblVendaTotal = Nomeado<QLabel>(tbsSVA, "lblVendaTotal");
    lblServicoSemSVA = Nomeado<QLabel>(tbsSVA, "lblServicoSemSVA");
    h->addWidget(lblCustoTotal);
    h->addWidget(lblVendaTotal);
    h->addWidget(lblServicoSemSVA);

    connect(btnAdicionarEmpresa, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarEmpresaClick);
    connect(btnRemoverEmpresa, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverEmpresaClick);
    connect(btnAdicionarTaxa, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarTaxaClick);
    connect(btnRemoverTaxa, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverTaxaClick);
    // The signal is clicked and not toggled, so only the user's click reloads the list. When
    // btnGravarReferenciasClick clears this box by code nothing fires, and it refills the list
    // itself.
    connect(chkExibirTodosPlanos, &QCheckBox::clicked, this, [this] { MontaServicosReferenciaPlanos(); });
    connect(chkMarcarReferencias, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaLsv(lsvReferencia, m); });
    connect(btnGravarReferencias, &QPushButton::clicked, this, &TfrmCadServico::btnGravarReferenciasClick);
    connect(btnAdicionarMigracao, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarMigracaoClick);
    connect(btnRemoverMigracao, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverMigracaoClick);
    connect(btnAdicionarCobertura, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarCoberturaClick);
    connect(btnRemoverCobertura, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverCoberturaClick);
    connect(btnAdicionarDocumento, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarDocumentoClick);
    connect(btnRemoverDocumento, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverDocumentoClick);
    // Marks or clears the rows at once; the state of the box is also read by
    // MontaFiliaisDoServico, so the marks are put back the same way after a refill.
    connect(chkMarcarFiliais, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaLsv(lsvFiliais, m); });
    connect(btnAdicionarFilial, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarFilialClick);
    connect(btnRemoverFilial, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverFilialClick);
    connect(btnAnexarTermo, &QPushButton::clicked, this, &TfrmCadServico::btnAnexarTermoClick);
    connect(btnExcluirTermo, &QPushButton::clicked, this, &TfrmCadServico::btnExcluirTermoClick);
    connect(btnAdicionarSVA, &QPushButton::clicked, this, &TfrmCadServico::btnAdicionarSVAClick);
    connect(btnRemoverSVA, &QPushButton::clicked, this, &TfrmCadServico::btnRemoverSVAClick);
}

// Loads the page that has just come to the front, so its data is read again on each visit and
// nothing is read for pages not opened. The page is recognised by its widget and not by its index,
// which keeps this right when tabs are moved or inserted. "Principal" and "Detalhes" match no
// branch. The page pointers are set in MontaPaginasDeDetalhe, which therefore has to run before
// this.
void TfrmCadServico::PaginaMostrada(int indice)
{
    QWidget *w = pgcDados->widget(indice);
    if (w == tbsEmpresas)
        MontaEmpresas();
    else if (w == tbsTaxaFunerario)
        MontaServicosDaTaxaDoFunerario();
    else if (w == tbsReferencia)
        MontaServicosReferenciaPlanos();
    else if (w == tbsMigracao)
        MontaServicoMigracao();
    else if (w == tbsCoberturas)
        MontaCobertura();
    else if (w == tbsDocumentos)
        MontaDocumentos();
    else if (w == tbsFiliais)
        MontaFiliaisDoServico();
    else if (w == tbsTermo)
        MontaTermoCancelamento();
    else if (w == tbsSVA)
        MontaSVA();
}

// ---------------------------------------------------------------- companies
void TfrmCadServico::MontaEmpresas()
{
    // Without a current record the page keeps what it showed before.
    if (!ListaComLinhas())
        return;
    // Kept in a field because btnAdicionarEmpresaClick links the chosen company to this service.
    // This method must therefore have run for the current record before a company is added.
    idServico = QRY.fieldByName(QStringLiteral("idServico")).asInteger();
    lblServicoEmpresa->setText(QRY.fieldByName(QStringLiteral("dsServico")).asString().trimmed());
    // Read before the refill, which replaces the rows and so the current index.
    const int posicao = cmbEmpresa->currentIndex();
    // Offers the enabled companies not yet linked to the service, so a company leaves the combo as
    // soon as it is added and returns when its link is removed.
    ui::MontaCbbNaChave(cmbEmpresa,
                        QStringLiteral("select idEmpresa, nmRazaoSocial from tbgEmpresa where not flDesativado"
                                       " and idEmpresa not in (select idEmpresa from cntServicoEmpresa where idServico = :id)"
                                       " order by nmRazaoSocial"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"), QString(), 0,
                        {{QStringLiteral("id"), idServico}});
    // Puts the combo back at the same position, which after an addition holds the next company.
    // With five companies and index 2 added, four remain and index 2 is kept. With index 4 added,
    // 4 is no longer below the count of 4, so the last row, 3, is taken. The same happens when
    // nothing was selected before, and an empty combo gets -1, no selection.
    cmbEmpresa->setCurrentIndex(posicao >= 0 && posicao < cmbEmpresa->count() ? posicao : cmbEmpresa->count() - 1);
    // A link to a disabled company stays in the table but is not listed, so it cannot be removed
    // from this page until the company is enabled again.
    auto q = consultaDoServico(QStringLiteral("select SE.idServicoEmpresa, E.nmRazaoSocial as nmEmpresa from cntServicoEmpresa SE"
                                              " join tbgEmpresa E on E.idEmpresa = SE.idEmpresa"
                                              " where SE.idServico = :id and not E.flDesativado order by E.nmRazaoSocial"), idServico);
    preencheLista(lsvEmpresas, *q, QStringLiteral("idServicoEmpresa"), {QStringLiteral("nmEmpresa")}, false);
}

void TfrmCadServico::btnAdicionarEmpresaClick()
{
    // A key of zero or less means there is no company to add, as when the combo has run empty; the
    // click then does nothing.
    if (ui::CbbChave(cmbEmpresa) <= 0)
        return;
    idEmpresa = ui::CbbChave(cmbEmpresa);
    ExecutaAcao([this] {
        const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntServicoEmpresa"),
                                          {{QStringLiteral("idServico"), idServico},
                                           {QStringLiteral("idEmpresa"), idEmpresa},
                                           {QStringLiteral("idServicoEmpresa"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // The procedure hands back the key of the new link through its output parameter.
        idServicoEmpresa = r.value(QStringLiteral("idServicoEmpresa")).toInt();
    });
    MontaEmpresas();
    cmbEmpresa->setFocus();
}

void TfrmCadServico::btnRemoverEmpresaClick()
{
    const QList<QTreeWidgetItem *> selecionadas = lsvEmpresas->selectedItems();
    if (selecionadas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione uma empresa para remover."), true);
        return;
    }
    // The keys are copied out of the items before anything runs, since the refill at the end
    // destroys those items.
    QList<int> ids;
    for (QTreeWidgetItem *it : selecionadas)
        ids << it->data(0, Qt::UserRole).toInt();
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDcntServicoEmpresa"), QStringLiteral("idServicoEmpresa"), ids); });
    MontaEmpresas();
}

// ---------------------------------------------------------------- funeral-fee services
void TfrmCadServico::MontaServicosDaTaxaDoFunerario()
{
    if (!ListaComLinhas())
        return;
    // The service table takes part twice: ST is the fee being edited and S is a service grouped
    // under it. The test on ST.flTaxaDoFunerario empties the list when the saved record is not
    // marked as a funeral fee, even if links exist.
    auto q = consultaDoServico(QStringLiteral("select STF.idServicoTaxaDoFunerario, S.dsServico, S.vlServico from cntServico ST"
                                              " join cntServicoTaxaDoFunerario STF on STF.idServicoTaxa = ST.idServico"
                                              " join cntServico S on S.idServico = STF.idServico"
                                              " where ST.idServico = :id and ST.flTaxaDoFunerario order by S.dsServico, S.vlServico"), ChaveID);
    preencheLista(lsvTaxaFunerario, *q, QStringLiteral("idServicoTaxaDoFunerario"), {QStringLiteral("dsServico")}, false);
    // Needs the list exactly as the line above left it, because it walks the same query again and
    // pairs rows by position.
    colunaDeValores(lsvTaxaFunerario, *q, 1, QStringLiteral("vlServico"));
}

void TfrmCadServico::btnAdicionarTaxaClick()
{
    // The service is picked through a selector opened on this same kind of screen. A result of
    // zero or less means no service was picked and ends the click without a message.
    const int escolhido = AbreSeletor(QStringLiteral("TfrmCadServico"), this, true);
    if (escolhido <= 0)
        return;
    ExecutaAcao([&] {
        // The record on screen is the fee, idServicoTaxa, and the picked one the member,
        // idServico. Swapping them would link the services the wrong way round, and the list,
        // which filters by idServicoTaxa, would not show the new row.
        TAcao::Proc(QStringLiteral("SPIcntServicoTaxaDoFunerario"),
                    {{QStringLiteral("idServicoTaxa"), ChaveID},
                     {QStringLiteral("idServico"), escolhido},
                     {QStringLiteral("idServicoTaxaDoFunerario"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    MontaServicosDaTaxaDoFunerario();
}

void TfrmCadServico::btnRemoverTaxaClick()
{
    // The helper is given the text of the warning, so a null item needs only the focus moved back
    // to the list.
    QTreeWidgetItem *it = ItemAtualOuAviso(lsvTaxaFunerario, QStringLiteral("Selecione um serviço para remover."));
    if (!it) {
        lsvTaxaFunerario->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja remover o serviço selecionado?")) != mrYes)
        return;
    // The key stored in the item is that of the link, so only the grouping is named for deletion
    // and not the service itself.
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDcntServicoTaxaDoFunerario"), QStringLiteral("idServicoTaxaDoFunerario"), {id}); });
    MontaServicosDaTaxaDoFunerario();
}

// ---------------------------------------------------------------- reference plans
void TfrmCadServico::MontaServicosReferenciaPlanos()
{
    // Both queries return the same three columns, so one loop serves them. With the box checked
    // come the active plans that pass the flags, and Presente is null where no link exists; limit
    // 1 keeps the subselect to a single value should a plan be linked twice. Otherwise only linked
    // plans come, without a test on their flags, and Presente is a constant 1.
    auto q = consultaDoServico(
        chkExibirTodosPlanos->isChecked()
            ? QStringLiteral("select S.idServico, S.dsServico,"
                             " (select R.idServicoReferencia from cntServicoReferenciaPlano R"
                             "   where R.idServicoPlano = S.idServico and R.idReferenciaPlano = :id limit 1) as Presente"
                             " from cntServico S where S.flAtivo and S.flQuorvane and S.flUnico order by S.dsServico")
            : QStringLiteral("select S.idServico, S.dsServico, 1 as Presente from cntServico S"
                             " join cntServicoReferenciaPlano R on R.idServicoPlano = S.idServico"
                             " where R.idReferenciaPlano = :id order by S.dsServico"),
        ChaveID);
    preencheLista(lsvReferencia, *q, QStringLiteral("idServico"), {QStringLiteral("dsServico")}, true);
    // A second pass sets the marks, since preencheLista gives the rows one common state. With
    // plans 10, 11 and 12 listed and a link only to 11, Presente is null, 11 and null, so only the
    // middle row ends up checked.
    int i = 0;
    for (q->first(); !q->eof(); q->next())
        lsvReferencia->topLevelItem(i++)->setCheckState(
            0, q->fieldByName(QStringLiteral("Presente")).isNull() ? Qt::Unchecked : Qt::Checked);
}

void TfrmCadServico::btnGravarReferenciasClick()
{
    // The marks exist only on screen until this point, so they are collected before the refill
    // below discards them. The whole marked set is handed over at once, and an empty set is passed
    // on too.
    const QList<int> planos = ui::ChavesMarcadasLsv(lsvReferencia);
    ExecutaAcao([&] { catalogo::GravaReferenciasPlano(ChaveID, planos); });
    // Goes back to the view of linked plans, which shows what is now stored. Clearing the box by
    // code does not trigger its clicked handler, hence the explicit refill.
    chkExibirTodosPlanos->setChecked(false);
    MontaServicosReferenciaPlanos();
}

// ---------------------------------------------------------------- migration values
void TfrmCadServico::MontaServicoMigracao()
{
    // The service itself is left out, so it cannot be chosen as its own migration target. The
    // prompt takes index 0, which makes real plans start at 1.
    ui::MontaCbbNaChave(cmbPlanoMigracao,
                        QStringLiteral("select idServico, dsServico from cntServico where flUnico and flQuorvane and flAtivo"
                                       " and idServico <> :id order by dsServico"),
                        QStringLiteral("idServico"), QStringLiteral("dsServico"), QStringLiteral("-- ESCOLHA UM SERVIÇO"),
                        0, {{QStringLiteral("id"), ChaveID}});
    // Reads in one direction only: the current service is the old one, and the name shown is that
    // of the new one, to which the contract would move with this value.
    auto q = consultaDoServico(QStringLiteral("select SM.idServicoMigracao, S.dsServico, SM.vlMigracao from cntServicoMigracao SM"
                                              " join cntServico S on S.idServico = SM.idServicoNovo where SM.idServicoAntigo = :id"
                                              " order by S.dsServico"), ChaveID);
    // The key is that of the migration row, which is what the remove button needs, and not that of
    // the plan.
    preencheLista(lsvMigracao, *q, QStringLiteral("idServicoMigracao"), {QStringLiteral("dsServico")}, true);
    colunaDeValores(lsvMigracao, *q, 1, QStringLiteral("vlMigracao"));
}

void TfrmCadServico::btnAdicionarMigracaoClick()
{
    // Covers both the prompt at index 0 and a combo with no selection, whose index is -1.
    if (cmbPlanoMigracao->currentIndex() < 1) {
        Local->MSG_OK(QStringLiteral("Escolha um Serviço!"));
        cmbPlanoMigracao->setFocus();
        return;
    }
    // The typed text is read as a Dinheiro and stays one up to the procedure's parameter. A text
    // that gives no value is refused in the same way as zero or a negative amount, and the focus
    // returns to the field so it can be corrected.
    const std::optional<util::Dinheiro> valor = util::Dinheiro::deTexto(edtVlMigracao->text().trimmed());
    if (!valor || *valor <= util::Dinheiro()) {
        Local->MSG_OK(QStringLiteral("Informe o Valor para Migração!"));
        edtVlMigracao->setFocus();
        return;
    }
    db::StoredProc sp(QStringLiteral("SPIcntServicoMigracao"));
    // The service on screen goes in as the old one and the chosen plan as the new one, matching
    // the filter in MontaServicoMigracao.
    sp.addParam(QStringLiteral("idServicoAntigo"), db::ParamDir::In, ChaveID);
    sp.addParam(QStringLiteral("idServicoNovo"), db::ParamDir::In, ui::CbbChave(cmbPlanoMigracao));
    sp.addParam(QStringLiteral("vlMigracao"), db::ParamDir::In, valor->paraVariant());
    sp.addParam(QStringLiteral("idServicoMigracao"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // On failure the message has been shown already; returning here leaves the chosen plan and the
    // amount in place for another try.
    if (!incluiComRetorno(sp, QStringLiteral("Erro ao Incluir Serviço!"), QStringLiteral("Erro Geral ao Inserir Serviço")))
        return;
    Local->MSG_OK(QStringLiteral("Serviço Incluído com Sucesso!"));
    MontaServicoMigracao();
    // Comes after the refill, which rebuilds the combo; together with the cleared amount it makes
    // the page ready for the next plan.
    cmbPlanoMigracao->setCurrentIndex(0);
    edtVlMigracao->setValor(0);
}

void TfrmCadServico::btnRemoverMigracaoClick()
{
    // Takes the checked rows and not the selected one, and the rows go without a question being
    // asked first.
    const QList<int> ids = ui::ChavesMarcadasLsv(lsvMigracao);
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDcntServicoMigracao"), QStringLiteral("idServicoMigracao"), ids); });
    MontaServicoMigracao();
}

// ---------------------------------------------------------------- coverages
void TfrmCadServico::MontaCobertura()
{
    // The coverages are not filtered by the service, so those already linked are offered as well.
    ui::MontaCbbNaChave(cmbCobertura, QStringLiteral("select idCobertura, nmCobertura from cntCobertura order by nmCobertura"),
                        QStringLiteral("idCobertura"), QStringLiteral("nmCobertura"),
                        QStringLiteral("-- ESCOLHA UMA COBERTURA"), 0);
    // A coverage without a type is listed with an empty type.
    auto q = consultaDoServico(QStringLiteral("select CS.idServicoCobertura, C.nmCobertura, C.vlCapital, C.qtdParcelas, C.qtdBeneficiario,"
                                              " coalesce(T.nmTipoCobertura, '') as nmTipoCobertura from cntServicoCobertura CS"
                                              " join cntCobertura C on C.idCobertura = CS.idCobertura"
                                              " left join cntTipoCobertura T on T.idTipoCobertura = C.idTipoCobertura"
                                              " where CS.idServico = :id order by C.nmCobertura"), ChaveID);
    // The capital is written here as plain field text merely to keep the columns aligned with the
    // titles; the call after this replaces it with the money format.
    preencheLista(lsvCoberturas, *q, QStringLiteral("idServicoCobertura"),
                  {QStringLiteral("nmCobertura"), QStringLiteral("vlCapital"), QStringLiteral("qtdParcelas"),
                   QStringLiteral("qtdBeneficiario"), QStringLiteral("nmTipoCobertura")},
                  true);
    colunaDeValores(lsvCoberturas, *q, 1, QStringLiteral("vlCapital"));
}

void TfrmCadServico::btnAdicionarCoberturaClick()
{
    // Index 0 is the prompt and -1 no selection; neither carries a coverage to link.
    if (cmbCobertura->currentIndex() < 1) {
        Local->MSG_OK(QStringLiteral("Escolha uma Cobertura!"));
        cmbCobertura->setFocus();
        return;
    }
    db::StoredProc sp(QStringLiteral("SPIcntServicoCobertura"));
    sp.addParam(QStringLiteral("idServico"), db::ParamDir::In, ChaveID);
    sp.addParam(QStringLiteral("idCobertura"), db::ParamDir::In, ui::CbbChave(cmbCobertura));
    sp.addParam(QStringLiteral("idServicoCobertura"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // The combo goes back to the prompt only after success, so a refused coverage stays chosen.
    if (!incluiComRetorno(sp, QStringLiteral("Erro ao incluir a Cobertura!"), QStringLiteral("Erro geral ao inserir a Cobertura")))
        return;
    Local->MSG_OK(QStringLiteral("Cobertura incluída com sucesso!"));
    MontaCobertura();
    cmbCobertura->setCurrentIndex(0);
}

void TfrmCadServico::btnRemoverCoberturaClick()
{
    const QList<int> ids = ui::ChavesMarcadasLsv(lsvCoberturas);
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDcntServicoCobertura"), QStringLiteral("idServicoCobertura"), ids); });
    MontaCobertura();
}

// ---------------------------------------------------------------- claim documents
void TfrmCadServico::MontaDocumentos()
{
    // The flags become words in the query itself. A null flag falls to the else branch, so it
    // reads as "Beneficiário" or "Acidental". The order by key lists the documents as their keys
    // were given out, not by name.
    auto q = consultaDoServico(QStringLiteral("select S.idServicoDocumento, D.nmDocumento,"
                                              " case when S.flAssegurado then 'Assegurado' else 'Beneficiário' end as dsTipo,"
                                              " case when S.flNatural then 'Natural' else 'Acidental' end as dsCausa"
                                              " from cntServicoDocumento S join tbgDocumento D on D.idDocumento = S.idDocumento"
                                              " where S.idServico = :id order by S.idServicoDocumento"), ChaveID);
    preencheLista(lsvDocumentos, *q, QStringLiteral("idServicoDocumento"),
                  {QStringLiteral("nmDocumento"), QStringLiteral("dsTipo"), QStringLiteral("dsCausa")}, false);
}

void TfrmCadServico::btnAdicionarDocumentoClick()
{
    auto *frm = new TfrmAdicionarDocumento(this);
    // The dialog deletes itself on closing, so frm must not be touched once exec has returned.
    frm->setAttribute(Qt::WA_DeleteOnClose);
    // Must be set before exec, as the dialog needs to know its service. The current row of the
    // list decides when there is one; otherwise the key of the record being shown is used.
    frm->idServico = ListaComLinhas() ? QRY.fieldByName(QStringLiteral("idServico")).asInteger() : ChaveID;
    frm->exec();
    // The result of exec is not looked at: the list is read again however the dialog was closed.
    MontaDocumentos();
}

void TfrmCadServico::btnRemoverDocumentoClick()
{
    QTreeWidgetItem *it = ItemAtualOuAviso(lsvDocumentos, QStringLiteral("Selecione um documento."));
    if (!it)
        return;
    // Read while the item still exists; the refill at the end replaces the items of the list.
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDcntServicoDocumento"), QStringLiteral("idServicoDocumento"), {id}); });
    MontaDocumentos();
}

// ---------------------------------------------------------------- branches
void TfrmCadServico::MontaFiliaisDoServico()
{
    // The left join keeps a branch that has no administrative branch, with that column empty. The
    // key of a row is idFilial and not that of the link, which is why both the list of present
    // branches and the removal work with branch keys.
    auto q = consultaDoServico(QStringLiteral("select F.idFilial, F.nmFilial, FA.nmFilialAdministrativa from tbgFilial F"
                                              " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                                              " join cntServicoFilial SF on SF.idFilial = F.idFilial where SF.idServico = :id"
                                              " order by F.nmFilial"), ChaveID);
    // New rows start with the state of the "mark all" box, so the box and the list agree after
    // each refill.
    preencheLista(lsvFiliais, *q, QStringLiteral("idFilial"),
                  {QStringLiteral("nmFilial"), QStringLiteral("nmFilialAdministrativa")}, true, chkMarcarFiliais->isChecked());
}

void TfrmCadServico::btnAdicionarFilialClick()
{
    // The branches already linked are taken from the rows on screen, so the list has to be filled
    // for this service before the button is used.
    QList<int> presentes;
    for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i)
        presentes << lsvFiliais->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    TfrmEscolherItens frm(this);
    frm.setWindowTitle(QStringLiteral("Filiais do Serviço"));
    frm.lblTitulo->setText(QStringLiteral("Selecione as filiais para incluir"));
    frm.DefineColunas({QStringLiteral("Filial"), QStringLiteral("Filial Administrativa")}, {250, 250});
    // The present keys go in as one array parameter. With 3 and 7 on the page, those two are left
    // out of the choice; with an empty array the comparison is false for each row, so the full set
    // of branches is offered.
    frm.Carrega(QStringLiteral("select F.idFilial, F.nmFilial, FA.nmFilialAdministrativa from tbgFilial F"
                               " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                               " where not (F.idFilial = any(:presentes::integer[]))"
                               " order by F.nmFilial, FA.nmFilialAdministrativa"),
                {{QStringLiteral("presentes"), db::ArrayDeChaves(presentes)}});
    if (frm.exec() != mrOk)
        return;
    // A choice is a pair whose second part is the branch key, and only that part is needed.
    QList<int> escolhidas;
    for (const auto &e : frm.Escolhidos())
        escolhidas << e.second;
    ExecutaAcao([&] {
        db::StoredProc sp(QStringLiteral("SPIcntServicoFilial"));
        sp.addParam(QStringLiteral("idServico"), db::ParamDir::In, ChaveID);
        // Left without a value because it is the parameter that changes from one execution to the
        // next; the service stays fixed for the run.
        sp.addParam(QStringLiteral("idFilial"));
        sp.addParam(QStringLiteral("idServicoFilial"), db::ParamDir::Out);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProcParaCada(QStringLiteral("idFilial"), escolhidas);
    });
    MontaFiliaisDoServico();
}

void TfrmCadServico::btnRemoverFilialClick()
{
    const QList<int> filiais = ui::ChavesMarcadasLsv(lsvFiliais);
    // Checked before the question, so the user is not asked to confirm the removal of nothing.
    if (filiais.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista as filiais a serem removidas."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover as filiais selecionadas?")) != mrYes)
        return;
    // The delete procedure identifies the link by service and branch together. That is why
    // excluiCada, which passes a single key, is not used here.
    ExecutaAcao([&] {
        db::StoredProc sp(QStringLiteral("SPDcntServicoFilial"));
        sp.addParam(QStringLiteral("idServico"), db::ParamDir::In, ChaveID);
        sp.addParam(QStringLiteral("idFilial"));
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProcParaCada(QStringLiteral("idFilial"), filiais);
    });
    MontaFiliaisDoServico();
}

// ---------------------------------------------------------------- cancellation-term documents
void TfrmCadServico::MontaTermoCancelamento()
{
    if (!ListaComLinhas())
        return;
    auto q = consultaDoServico(QStringLiteral("select idTermoCancelamento, nmTermoCancelamento, dsTamanho, dsCaminho as dsURL"
                                              " from cntServicoTermoCancelamento where idServico = :id order by nmTermoCancelamento"), ChaveID);
    preencheLista(lsvTermos, *q, QStringLiteral("idTermoCancelamento"),
                  {QStringLiteral("nmTermoCancelamento"), QStringLiteral("dsTamanho")}, false);
    int i = 0;
    // The stored file name goes into the user data of column 1, apart from the visible size. It
    // differs from the name shown in column 0, and deleting the file depends on it.
    for (q->first(); !q->eof(); q->next())
        lsvTermos->topLevelItem(i++)->setData(1, Qt::UserRole, q->fieldByName(QStringLiteral("dsURL")).asString());
}

void TfrmCadServico::btnAnexarTermoClick()
{
    // One transfer at a time: the flag behind this test is shared with the other file actions of
    // the screen. The same flag is raised below once a file has been chosen and has to be lowered
    // on both ways out, or later transfers would be refused.
    if (!ArquivoLivre())
        return;
    const QStringList escolha = EscolheArquivos(QString(), QStringLiteral("Todos os arquivos (*.*)"));
    if (escolha.isEmpty())
        return;
    const QString arquivo = escolha.first();   // only the first of several is attached
    ArquivoEmProcesso = true;
    // Declared outside the try so that the handler can remove the row. It stays null until the row
    // is created, and deleting a null pointer does nothing.
    QTreeWidgetItem *linha = nullptr;
    try {
        const QString nomeSemAcento = util::RemoveAcento(QFileInfo(arquivo).fileName());
        // The date and time in front of the name keep two attachments with the same file name
        // apart in the shared folder, as long as they are not attached at the same instant.
        const QString guardado = formatos::formataDataHora(Local->DataServidor(), QStringLiteral("yymmddhhnnsszzz")) +
                                 QLatin1Char('-') + nomeSemAcento;
        const QString tamanho = catalogo::TamanhoDoArquivoTexto(util::TamanhoDoArquivo(arquivo));
        // The row is put at the end of the list before the transfer starts and shows the file name
        // as chosen. The table receives the name after RemoveAcento, so the next refill shows that
        // form and puts the row in name order.
        linha = new QTreeWidgetItem(lsvTermos, {QFileInfo(arquivo).fileName(), tamanho});
        linha->setData(1, Qt::UserRole, guardado);
        // The file goes up before the record is written, so an upload that throws leaves no record
        // pointing to a file that did not arrive.
        TUploadWeb(Local->Ini.get()).Envia(arquivo, catalogo::PastaTermosCancelamento(), guardado);
        const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntServicoTermoCancelamento"),
                                          {{QStringLiteral("idServico"), ChaveID},
                                           {QStringLiteral("nmTermoCancelamento"), nomeSemAcento},
                                           {QStringLiteral("dsCaminho"), guardado},
                                           {QStringLiteral("dsTamanho"), tamanho},
                                           {QStringLiteral("idTermoCancelamento"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // Only now does the row have the key that btnExcluirTermoClick sends to the delete
        // procedure.
        linha->setData(0, Qt::UserRole, r.value(QStringLiteral("idTermoCancelamento")).toInt());
    } catch (const std::exception &e) {
        // Deleting the item also takes it out of the list, so a failed attachment leaves no row
        // behind.
        delete linha;
        // Lowered before the message, so the screen is already free for another transfer while the
        // user reads it.
        ArquivoEmProcesso = false;
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    ArquivoEmProcesso = false;
}

void TfrmCadServico::btnExcluirTermoClick()
{
    if (!ArquivoLivre())
        return;
    // A single row is handled, the current one; this list has no check boxes.
    QTreeWidgetItem *linha = lsvTermos->currentItem();
    if (!linha) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lsvTermos->setFocus();
        return;
    }
    ArquivoEmProcesso = true;
    try {
        // The file is addressed by the stored name in the user data of column 1, not by the name
        // on display. If this call throws, the outer handler reports it and the record is left
        // alone.
        TUploadWeb(Local->Ini.get()).Apaga(catalogo::PastaTermosCancelamento(), linha->data(1, Qt::UserRole).toString());
        // The inner try gives a failure of the database its own message. The row leaves the list
        // only after the procedure has run, so after a failure it is still there.
        try {
            TAcao::Proc(QStringLiteral("SPDcntServicoTermoCancelamento"),
                        {{QStringLiteral("idTermoCancelamento"), linha->data(0, Qt::UserRole).toInt()},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            delete linha;
        } catch (const std::exception &) {
            Local->MSG_OK(QStringLiteral("Erro ao Excluir o Arquivo"), true);
        }
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    // Reached on success and after both kinds of failure, since the handlers above do not return;
    // the one assignment is therefore enough.
    ArquivoEmProcesso = false;
    // Lets the window handle what piled up while the transfer held it, such as repainting the
    // list. It runs after the flag is lowered, so a click waiting in the queue finds the screen
    // free.
    QApplication::processEvents();
}

// ---------------------------------------------------------------- value-added services
void TfrmCadServico::MontaSVA()
{
    if (!ListaComLinhas())
        return;
    // The service comes from the current row of the list and is used for the rows and for the
    // sums, so the two describe the same record.
    const int servico = QRY.fieldByName(QStringLiteral("idServico")).asInteger();
    auto q = consultaDoServico(QStringLiteral("select SS.idSVAServico, S.dsSVA, S.vlCustoAtual, S.vlVendaAtual from fisSVA S"
                                              " join fisSVAServico SS on SS.idSVA = S.idSVA where SS.idServico = :id order by S.dsSVA"), servico);
    // The key is that of the link between SVA and service. Removing a row therefore undoes the
    // link and leaves the SVA itself for other services.
    preencheLista(lsvSVA, *q, QStringLiteral("idSVAServico"), {QStringLiteral("dsSVA")}, true);
    colunaDeValores(lsvSVA, *q, 1, QStringLiteral("vlCustoAtual"));
    colunaDeValores(lsvSVA, *q, 2, QStringLiteral("vlVendaAtual"));
    // The sums are taken by the server in exact decimals.
    db::Query t;
    // With no grouping, the query returns one row even for a service without SVA, and coalesce
    // turns the missing sums into 0. For a service of 100.00 with two SVA sold at 12.50 and 7.50,
    // venda is 20.00 and semSVA is 80.00; without SVA, semSVA is the full 100.00. A service with
    // no price gives a null semSVA.
    t.setSQL(QStringLiteral("select coalesce(sum(S.vlCustoAtual), 0) as custo, coalesce(sum(S.vlVendaAtual), 0) as venda,"
                            " (select vlServico from cntServico where idServico = :id)"
                            "   - coalesce(sum(S.vlVendaAtual), 0) as semSVA"
                            " from fisSVA S join fisSVAServico SS on SS.idSVA = S.idSVA where SS.idServico = :id"));
    // One bind serves both places where :id stands, the price subselect and the filter on the
    // links.
    t.bind(QStringLiteral("id"), servico);
    t.open();
    lblCustoTotal->setText(QStringLiteral("Vl. Custo Total: ") + catalogo::TextoDoValor(t.fieldByName(QStringLiteral("custo"))));
    lblVendaTotal->setText(QStringLiteral("Vl. Venda Total: ") + catalogo::TextoDoValor(t.fieldByName(QStringLiteral("venda"))));
    lblServicoSemSVA->setText(QStringLiteral("Vl. Serviço sem os SVA: ") +
                              catalogo::TextoDoValor(t.fieldByName(QStringLiteral("semSVA"))));
}

void TfrmCadServico::btnAdicionarSVAClick()
{
    if (!ListaComLinhas())
        return;
    const int servico = QRY.fieldByName(QStringLiteral("idServico")).asInteger();
    QList<QPair<QString, int>> escolhidos;
    // Offers only the SVA not yet linked to this service, so the choice cannot repeat a row
    // already listed. A false answer ends the click with nothing written.
    if (!Local->EscolherItensDoListView(QStringLiteral("SVA"), QStringLiteral("Selecione o que deseja incluir:"),
                                        {QStringLiteral("SVA")}, {300},
                                        QStringLiteral("select S.idSVA, S.dsSVA from fisSVA S where not exists"
                                                       " (select 1 from fisSVAServico SS where SS.idSVA = S.idSVA"
                                                       " and SS.idServico = :id) order by S.dsSVA"),
                                        escolhidos, true, {{QStringLiteral("id"), servico}}))
        return;
    // Each choice pairs a text with a key; the procedure needs just the key.
    QList<int> ids;
    for (const auto &e : escolhidos)
        ids << e.second;
    ExecutaAcao([&] {
        db::StoredProc sp(QStringLiteral("SPIfisSVAServico"));
        // This is the parameter that varies between executions, filled from ids, while idServico
        // keeps the value given on the next line.
        sp.addParam(QStringLiteral("idSVA"));
        sp.addParam(QStringLiteral("idServico"), db::ParamDir::In, servico);
        sp.addParam(QStringLiteral("idSVAServico"), db::ParamDir::Out);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProcParaCada(QStringLiteral("idSVA"), ids);
    });
    // Reads the list and the three totals again, since the added items change the sums as well.
    MontaSVA();
}

void TfrmCadServico::btnRemoverSVAClick()
{
    // Collects the link keys of the checked rows; the row that is merely selected plays no part.
    const QList<int> ids = ui::ChavesMarcadasLsv(lsvSVA);
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista o que deve ser removido."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover os itens selecionados?")) != mrYes)
        return;
    // The link key alone identifies what to remove, so the shared helper is enough here and the
    // service is not passed.
    ExecutaAcao([&] { excluiCada(QStringLiteral("SPDfisSVAServico"), QStringLiteral("idSVAServico"), ids); });
    MontaSVA();
}
