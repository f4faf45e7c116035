/*
 * Lists manual after-sales cases by sale date or by contract, and lets the user open a row's
 * document or mark the case as finished. btnAtualizarClick validates the fields and stores them as
 * m_filtro; PreencheLista runs that filter and fills m_linhas and the visible list together. The
 * context menu actions find their record by position, so row i of the list must remain element i
 * of m_linhas. After a confirmation the list is read again with the stored filter.
 */
#include "aftersales/telas/frmMonitoramentoPosVendaManual.h"

#include "core/Local.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/net/Armazenamento.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmMonitoramentoPosVendaManual);

namespace {
// Column positions in LSV. The order must follow the headers given to ListaSomenteLeitura, and the
// columns from cmArquivo on are the ones hidden.
enum ColunaMonitoramento { cmData, cmContrato, cmCliente, cmArquivo, cmStatus, cmPosVenda, cmQtdComissao };
}

TfrmMonitoramentoPosVendaManual::TfrmMonitoramentoPosVendaManual(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmMonitoramentoPosVendaManual"),
                                   QStringLiteral("Monitoramento de Pós-Venda Manual"), QSize(760, 520));
    AplicaMetadados(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Selecione uma Regional:"), this), 0, 0);
    cbbRegional = new QComboBox(this);
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    g->addWidget(cbbRegional, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Somente solicitações da Filial:"), this), 0, 1);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    g->addWidget(cbbFilial, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Filtrar por:"), this), 0, 2);
    cbbFiltrarPor = new QComboBox(this);
    cbbFiltrarPor->setObjectName(QStringLiteral("cbbFiltrarPor"));
    cbbFiltrarPor->addItems({QStringLiteral("Data da Venda"), QStringLiteral("Contrato")});
    g->addWidget(cbbFiltrarPor, 1, 2);
    lblFiltro = new QLabel(QStringLiteral("Data da Venda"), this);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    g->addWidget(lblFiltro, 0, 3, 1, 2);
    edtDtInicio = new TDataEdt(this);
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = new TDataEdt(this);
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    edtContrato = new TIntegerEdt(this);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    // Shares the grid cells of the two date fields, so only one of the two sets may be visible at
    // a time; cbbFiltrarPorChange switches them.
    edtContrato->setVisible(false);
    g->addWidget(edtDtInicio, 1, 3);
    g->addWidget(edtDtFim, 1, 4);
    g->addWidget(edtContrato, 1, 3, 1, 2);
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar Lista"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    g->addWidget(btnAtualizar, 1, 5);
    v->addLayout(g);

    LSV = ui::ListaSomenteLeitura(this, "LSV",
                                  {QStringLiteral("Data Venda"), QStringLiteral("Contrato"), QStringLiteral("Cliente"),
                                   QStringLiteral("Arquivo"), QStringLiteral("Status"), QStringLiteral("PosVenda"),
                                   QStringLiteral("QtdComissao")});
    for (int c = cmArquivo; c <= cmQtdComissao; ++c)
        LSV->setColumnHidden(c, true);
    LSV->setColumnWidth(cmData, 100);
    LSV->setColumnWidth(cmContrato, 100);
    LSV->setToolTip(QStringLiteral("Botão Direito Sobre o Contrato Para Visualizar as Opções"));
    // With this policy Qt builds the context menu from the actions added to the widget, so
    // addAction below is all the menu needs.
    LSV->setContextMenuPolicy(Qt::ActionsContextMenu);
    VisualizarAnexo1 = new QAction(QStringLiteral("Visualizar Anexo"), LSV);
    VisualizarAnexo1->setObjectName(QStringLiteral("VisualizarAnexo1"));
    ConfirmarPosVenda1 = new QAction(QStringLiteral("Confirmar Pós-Venda"), LSV);
    ConfirmarPosVenda1->setObjectName(QStringLiteral("ConfirmarPosVenda1"));
    LSV->addAction(VisualizarAnexo1);
    LSV->addAction(ConfirmarPosVenda1);
    v->addWidget(LSV, 1);
    LSV->installEventFilter(this);

    // currentIndexChanged also fires for changes made by code, so filling the regional box further
    // down may already load the branches. The explicit MontaFiliais call after it fills them in
    // either case.
    connect(cbbRegional, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(cbbFiltrarPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cbbFiltrarPorChange(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizarClick(); }); });
    connect(VisualizarAnexo1, &QAction::triggered, this, [this] { ExecutaAcao([this] { VisualizarAnexo1Click(); }); });
    connect(ConfirmarPosVenda1, &QAction::triggered, this, [this] { ExecutaAcao([this] { ConfirmarPosVenda1Click(); }); });

    // Default way of showing the viewer, used until DefineAbreDocumento replaces it.
    m_abre = [](TfrmVerArquivosNaNuvem *v) { Local->MostraForm(v, true); };

    ui::MontaCbbNaChave(cbbRegional,
                        QStringLiteral("select idRegional, nmRegional from tbgRegional where not flDesativada order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
    MontaFiliais();
    // Uses the server date already held by Local and asks the server only when that one is not
    // valid. Both fields start on it, giving a period of one day.
    const QDate hoje = (Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor()).date();
    edtDtInicio->setData(hoje);
    edtDtFim->setData(hoje);
}

TfrmMonitoramentoPosVendaManual::~TfrmMonitoramentoPosVendaManual() = default;

void TfrmMonitoramentoPosVendaManual::FormShow()
{
    TfrmSimples::FormShow();
}

// Entering the list: the selected row takes the focus; with none selected, the first row is chosen.
bool TfrmMonitoramentoPosVendaManual::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LSV && event->type() == QEvent::FocusIn && LSV->topLevelItemCount() > 0
        && LSV->selectedItems().isEmpty()) {
        LSV->setCurrentItem(LSV->topLevelItem(0));
        LSV->topLevelItem(0)->setSelected(true);
    }
    // The event is passed on, so the list still handles its focus as usual.
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmMonitoramentoPosVendaManual::MontaFiliais()
{
    // Entry 0 is "all regionals" and sends :reg as 0, which turns the condition off. With regional
    // 7 chosen, only active branches whose idRegional is 7 are listed.
    ui::MontaCbbNaChave(cbbFilial,
                        QStringLiteral("select idFilial, nmFilial from tbgFilial where not flDesativada"
                                       " and (:reg = 0 or idRegional = :reg) order by nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- TODAS AS FILIAIS --"), 0,
                        {{QStringLiteral("reg"), cbbRegional->currentIndex() > 0 ? ui::CbbChave(cbbRegional) : 0}});
}

void TfrmMonitoramentoPosVendaManual::cbbFiltrarPorChange()
{
    // Index 1 is "Contrato", the second item added in the constructor; btnAtualizarClick relies on
    // the same position.
    const bool contrato = cbbFiltrarPor->currentIndex() == 1;
    lblFiltro->setText(contrato ? QStringLiteral("Nº Contrato") : QStringLiteral("Data da Venda"));
    edtContrato->setVisible(contrato);
    edtDtInicio->setVisible(!contrato);
    edtDtFim->setVisible(!contrato);
}

void TfrmMonitoramentoPosVendaManual::btnAtualizarClick()
{
    // Filled apart from m_filtro, so a refused field leaves the previous filter and the listed
    // rows as they were.
    aftersales::FiltroMonitoramento f;
    f.porContrato = cbbFiltrarPor->currentIndex() == 1;
    if (f.porContrato) {
        // A blank field counts as 0 without asking for its value, and 0 or less is refused below.
        f.cdContrato = edtContrato->text().trimmed().isEmpty() ? 0 : edtContrato->Valor();
        if (f.cdContrato <= 0) {
            Local->MSG_OK(QStringLiteral("Informe O Número do Contrato!"), true);
            edtContrato->setFocus();
            return;
        }
    } else {
        // Only the fields of the chosen mode are checked; in contract mode the hidden dates are
        // neither validated nor copied.
        if (!edtDtInicio->Data().isValid()) {
            Local->MSG_OK(QStringLiteral("A Data Inicial digitada é inválida!"), true);
            edtDtInicio->setFocus();
            return;
        }
        if (!edtDtFim->Data().isValid()) {
            Local->MSG_OK(QStringLiteral("A Data Final digitada é inválida!"), true);
            edtDtFim->setFocus();
            return;
        }
        f.dtInicio = edtDtInicio->Data();
        f.dtFim = edtDtFim->Data();
    }
    // Regional and branch go into the filter in both modes, so a contract search is narrowed by
    // them too. 0 stands for the "all" entry.
    f.idRegional = cbbRegional->currentIndex() > 0 ? ui::CbbChave(cbbRegional) : 0;
    f.idFilial = cbbFilial->currentIndex() > 0 ? ui::CbbChave(cbbFilial) : 0;
    m_filtro = f;
    PreencheLista();
}

void TfrmMonitoramentoPosVendaManual::PreencheLista()
{
    // The query runs before the list is cleared: if it throws, the old rows and the old m_linhas
    // both stay and still match.
    m_linhas = aftersales::ListaMonitoramento(m_filtro);
    LSV->clear();
    // Items are appended in the order of m_linhas, which is what lets LinhaSelecionada return an
    // index valid for both. Sorting or removing items in the widget alone would make the actions
    // take another sale.
    for (const auto &l : m_linhas) {
        auto *it = new QTreeWidgetItem(LSV);
        it->setData(cmData, Qt::UserRole, l.idVenda);
        it->setText(cmData, l.dtVenda.toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(cmContrato, l.cdContrato);
        it->setText(cmCliente, l.nmCliente);
        it->setText(cmArquivo, l.dsUrlArquivo);
        it->setText(cmStatus, QString::number(l.idPosVendaStatus));
        it->setText(cmPosVenda, QString::number(l.idPosVenda));
        it->setText(cmQtdComissao, QString::number(l.QtdComissao));
    }
}

int TfrmMonitoramentoPosVendaManual::LinhaSelecionada() const
{
    QTreeWidgetItem *it = LSV->currentItem();
    // An item can be current without being selected, for example after the selection is cleared;
    // that counts as no choice and gives -1.
    if (!it || !it->isSelected())
        return -1;
    return LSV->indexOfTopLevelItem(it);
}

void TfrmMonitoramentoPosVendaManual::VisualizarAnexo1Click()
{
    const int i = LinhaSelecionada();
    // The upper bound also guards the access to m_linhas should the list hold more rows than it.
    if (i < 0 || i >= m_linhas.size()) {
        Local->MSG_OK(QStringLiteral("Escolha o contrato que deseja visualizar!"), true);
        LSV->setFocus();
        return;
    }
    // The row's document (a key under "pre-contrato/" or a web address) in the cloud viewer, modally.
    std::unique_ptr<TfrmVerArquivosNaNuvem> v(new TfrmVerArquivosNaNuvem());
    // The viewer only displays here, so its buttons for adding and deleting files are hidden.
    v->btnIncluirArquivo->hide();
    v->btnExcluirArquivo->hide();
    v->BucketName = Local->Armazenamento().AWS_S3_Bucket();
    v->Pasta = QStringLiteral("pre-contrato/");
    v->Adiciona(m_linhas[i].dsUrlArquivo.trimmed());
    // An empty function set through DefineAbreDocumento means nothing is opened. The viewer
    // belongs to the unique_ptr and dies when this method ends, so the function must not keep the
    // pointer.
    if (m_abre)
        m_abre(v.get());
}

void TfrmMonitoramentoPosVendaManual::ConfirmarPosVenda1Click()
{
    const int i = LinhaSelecionada();
    if (i < 0 || i >= m_linhas.size()) {
        Local->MSG_OK(QStringLiteral("Escolha o Contrato que Deseja Finalizar!"), true);
        LSV->setFocus();
        return;
    }
    // Any answer other than yes leaves the sale untouched.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Realmente Marcar Este Contrato Como Finalizado?")) != mrYes)
        return;
    // One transaction on the server; a refusal or failure has taken everything back when it reaches us.
    aftersales::ConfirmaPosVendaManual(m_linhas[i].idVenda);
    // Reached only when the confirmation did not throw, so success is never announced after a
    // refusal.
    Local->MSG_OK(QStringLiteral("Contrato Finalizada com Sucesso!"));
    // Reads again with m_filtro, not with the fields on screen: changes typed there since the last
    // update take effect only through btnAtualizar.
    PreencheLista();
}
