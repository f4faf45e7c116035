/*
 * Builds the screen that registers sprints and, for the sprint that is open, lists its protocols
 * and their activities on two tabs. The base form searches and saves from the table, columns and
 * searches described in the constructor, while the reads and writes of protocols and activities go
 * mostly through TSprint. Showing a tab sets its department and responsible filters and then loads
 * its list; most actions write first and reload the list afterwards. Each list item keeps, in
 * Qt::UserRole, the index of its record in ProtocolosSprint or AtividadesSprint, so the item and
 * its record stay paired wherever the item is shown. A reload rebuilds both the items and the
 * records, so pointers and indexes taken before it must not be used after it.
 */
#include "admin/sprints/frmCadSprint.h"
#include "core/ui/DataEdt.h"
#include "core/Operacoes.h"
#include "core/ui/LinhaDeBotoes.h"

#include "admin/protocolos/frmEditaAtividadeProtocolo.h"
#include "admin/sprints/frmEditarProtocoloNoSprint.h"
#include "admin/sprints/frmImportarDoSprintAnterior.h"
#include "admin/sprints/frmIncluirProtocoloNoSprint.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <QMdiArea>

QV_REGISTRA_TELA(TfrmCadSprint);

namespace {
// Sort of the protocol list, shared by every instance.
int ColunaOrdenacao = -1;
// A click on the column held in ColunaOrdenacao flips this flag, and a click on another column
// sets it back to true. With ColunaOrdenacao at -1 no column matches yet, so the first click sorts
// ascending.
bool OrdemCrescente = true;

// Section of the local settings that holds the two colour options. The handler that reads them and
// FormClose, which writes them, must use the same section and key texts, or the choice is lost
// between sessions.
const QString kSecao = QStringLiteral("Cadastro de Sprint");

// Turns the text of a date field into midnight of that day. Empty, incomplete or impossible text
// gives a null QDateTime, which the callers take as "no date" or as invalid.
QDateTime dataDe(const QLineEdit *e)
{
    // The format is strict: "05/03/2024" is 5 March, while "31/02/2024" and "5/3/2024" do not
    // parse.
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
} // namespace

// The order matters here: the base form's table, columns and searches are described first, then
// the pages are built, and the signals are connected last, when every widget they use exists.
TfrmCadSprint::TfrmCadSprint(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadSprint"));
    AplicaMetadados(this);
    // The first argument is a column name in the result of SelectDescrito, so nmDepartamento and
    // nmProductOwner must stay as aliases in that query.
    AdicionaColunaGrade(QStringLiteral("dtInicio"), QStringLiteral("Dt. Início"), 100, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("dtFim"), QStringLiteral("Dt. Fim"), 100, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("flAtivo"), QStringLiteral("Ativo"), 80, TBooleanColumn);
    AdicionaColunaGrade(QStringLiteral("dsSprint"), QStringLiteral("Descrição"), 300);
    AdicionaColunaGrade(QStringLiteral("nmDepartamento"), QStringLiteral("Departamento"), 200);
    AdicionaColunaGrade(QStringLiteral("nmProductOwner"), QStringLiteral("Product Owner"), 200);
    // Names the table, its key and the three stored procedures for insert, update and delete, in
    // that order.
    DescreveTabela(QStringLiteral("proSprint"), QStringLiteral("idSprint"), QStringLiteral("SPIproSprint"),
                   QStringLiteral("SPUproSprint"), QStringLiteral("SPDproSprint"));
    // The inner join leaves out a sprint whose product owner has no person row, while the left
    // join keeps one whose department is not found. The closing "Where 1 = 1" lets further
    // conditions be appended with And, whether or not there are any.
    SelectDescrito = QStringLiteral(" Select S.idSprint, S.dtInicio, S.dtFim, S.dsSprint, S.idProductOwner, S.idUnidadeFilial, S.flAtivo,"
                                    "        U.dsUnidade nmDepartamento, P.nmPessoa nmProductOwner"
                                    " From proSprint S"
                                    " Join tbgPessoa P On P.idPessoa = S.idProductOwner"
                                    " Left Join dbFolha.folUnidadeFilial U On U.idUnidadeFilial = S.idUnidadeFilial"
                                    " Where 1 = 1");
    // Newest start date first; sprints that start on the same day are ordered by the later end.
    OrdemDescrita = QStringLiteral("S.dtInicio Desc, S.dtFim Desc");
    LimiteDescrito = 30;
    // The order of these calls numbers the searches: 0 is the description, 1 and 2 are the dates.
    // CondicaoBusca and the input mask below both treat item 0 as free text and the others as
    // dates, so a new text search needs a change in both places.
    AdicionaBusca(QStringLiteral("Descrição"), QStringLiteral("S.dsSprint ilike :texto"));
    // A date is searched as its whole day (see CondicaoBusca).
    AdicionaBusca(QStringLiteral("Data de Início"), QStringLiteral("S.dtInicio >= :de And S.dtInicio < :ate"));
    // The upper bound is exclusive, so a value with a time of day still matches its day: 15/03 at
    // 18:00 is below 16/03 at 00:00.
    AdicionaBusca(QStringLiteral("Data de Fim"), QStringLiteral("S.dtFim >= :de And S.dtFim < :ate"));
    // FiltroFixo reads this box whenever the search condition is put together.
    chbSomenteAtivos = new QCheckBox(QStringLiteral("Somente Ativos"), PNL);
    if (auto *l = PNL->layout())
        l->addWidget(chbSomenteAtivos);
    // The description takes free text, while the two date searches get a dd/mm/yyyy mask. The mask
    // supplies the slashes that CondicaoBusca expects when it parses the text.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdtTextoLocaliza->setInputMask(i == 0 ? QString() : QStringLiteral("99/99/9999;_"));
    });

    // ---- Sprint
    pgcDados->setTabText(0, QStringLiteral("Sprint"));
    // The names given to these fields are the columns of proSprint, so a renamed column has to be
    // changed here as well as in SelectDescrito.
    edtDtInicio = CampoData(QStringLiteral("dtInicio"), QStringLiteral("Data de Início"));
    edtDtFim = CampoData(QStringLiteral("dtFim"), QStringLiteral("Data de Fim"));
    edtDsSprint = CampoTexto(QStringLiteral("dsSprint"), QStringLiteral("Descrição (opcional)"));
    // Stops the typing at 100 characters, so a longer description never reaches the save.
    edtDsSprint->setMaxLength(100);
    // Both lists are checked by the save itself, the department first.
    cmbProductOwner = CampoLista(QStringLiteral("idProductOwner"), QStringLiteral("Product Owner"),
                                 QStringLiteral("Select Distinct U.idPessoa as chave, P.nmPessoa as texto From segUsuario U"
                                                " Join tbgPessoa P On P.idPessoa = U.idPessoa Where U.dtInativo Is Null"
                                                " Order By P.nmPessoa"),
                                 QStringLiteral("-- Selecione o Product Owner --"));
    // The "-- Selecione --" text takes position 0 in the list, which is why tbtGravaClick refuses
    // an index of 0 or less.
    cmbDepartamento = CampoLista(QStringLiteral("idUnidadeFilial"), QStringLiteral("Departamento (unidade/filial do Dorvik)"),
                                 QStringLiteral("Select idUnidadeFilial as chave, dsUnidade as texto From dbFolha.folUnidadeFilial"
                                                " Order By dsUnidade"),
                                 QStringLiteral("-- Selecione um Departamento --"));
    chbFlAtivo = CampoMarca(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));

    // ---- Protocolos
    tbsProtocolos = new QWidget;
    auto *vp = new QVBoxLayout(tbsProtocolos);
    vp->addWidget(new QLabel(QStringLiteral("Protocolos do Sprint"), tbsProtocolos));
    // The third value of a button is the operation code tied to it; the buttons without one carry
    // no code of their own.
    auto *hp = new TLinhaDeBotoes(tbsProtocolos, {{QStringLiteral("btnAdicionarProtocolo"), QStringLiteral("Adicionar"), op::IncluirNoSprint},
                                                  {QStringLiteral("btnAlterarProtocolo"), QStringLiteral("Alterar")},
                                                  {QStringLiteral("btnRemoverProtocolo"), QStringLiteral("Remover"), op::RemoverDoSprint}});
    hp->addWidget(new QLabel(QStringLiteral("Prioridade"), tbsProtocolos));
    hp->Adiciona({QStringLiteral("btnAcima"), QStringLiteral("↑")});
    hp->Adiciona({QStringLiteral("btnAbaixo"), QStringLiteral("↓")});
    hp->Adiciona({QStringLiteral("btnImportarDoAnterior"), QStringLiteral("Importar do Anterior"), op::ImportarSprintAnterior});
    hp->Adiciona({QStringLiteral("btnEnviarExcel"), QStringLiteral("Enviar p/ Excel")});
    // The positions follow the order in which the buttons were created: 0 to 2 come from the
    // constructor's list, 3 to 6 from the Adiciona calls. The labels between them are not counted.
    // A button inserted in the middle shifts all the later positions.
    btnAdicionarProtocolo = (*hp)[0];
    btnAlterarProtocolo = (*hp)[1];
    btnRemoverProtocolo = (*hp)[2];
    btnAcima = (*hp)[3];
    btnAbaixo = (*hp)[4];
    btnImportarDoAnterior = (*hp)[5];
    btnEnviarExcel = (*hp)[6];
    hp->addWidget(new QLabel(QStringLiteral("Departamento"), tbsProtocolos));
    cmbFiltroDepartamento = new QComboBox(tbsProtocolos);
    hp->addWidget(cmbFiltroDepartamento);
    hp->addWidget(new QLabel(QStringLiteral("Responsável:"), tbsProtocolos));
    cmbFiltroResponsavel = new QComboBox(tbsProtocolos);
    hp->addWidget(cmbFiltroResponsavel);
    vp->addLayout(hp);
    // The order of these headings is a contract. MontaProtocolos fills the texts by position,
    // right-aligns columns 5 (priority) and 7 (progress), and the header sort passes the same
    // column number to ComparaColunaProtocolos.
    lsvProtocolos = ui::NovaListaDeLinhas(tbsProtocolos, {QStringLiteral("Nº Protocolo"), QStringLiteral("Solicitante"), QStringLiteral("Assunto"),
                                                  QStringLiteral("Título"), QStringLiteral("Responsável"), QStringLiteral("Prioridade"),
                                                  QStringLiteral("Status da Produção"), QStringLiteral("Progresso"), QStringLiteral("Dt. Previsão"),
                                                  QStringLiteral("Dt. Entrega"), QStringLiteral("Status da Solicitação"), QStringLiteral("Observações"),
                                                  QStringLiteral("Filial"), QStringLiteral("Empresa"),
                                                  QStringLiteral("Usuário que inseriu o protocolo no Sprint")});
    // Without this policy Qt does not emit customContextMenuRequested, and the popup menu
    // connected below would not open.
    lsvProtocolos->setContextMenuPolicy(Qt::CustomContextMenu);
    lsvProtocolos->installEventFilter(this);
    vp->addWidget(lsvProtocolos, 1);
    chbResponsavelCor = new QCheckBox(QStringLiteral("Exibir os protocolos de cada Responsável em uma cor"), tbsProtocolos);
    vp->addWidget(chbResponsavelCor);
    pgcDados->addTab(tbsProtocolos, QStringLiteral("Protocolos"));

    // ---- Atividades
    tbsAtividades = new QWidget;
    auto *va = new QVBoxLayout(tbsAtividades);
    va->addWidget(new QLabel(QStringLiteral("Atividades"), tbsAtividades));
    auto *ha = new TLinhaDeBotoes(tbsAtividades, {{QStringLiteral("btnAdicionarAtividade"), QStringLiteral("Adicionar"), op::IncluirNoSprint},
                                                  {QStringLiteral("btnAlterarAtividade"), QStringLiteral("Alterar")},
                                                  {QStringLiteral("btnRemoverAtividade"), QStringLiteral("Remover"), op::RemoverDoSprint},
                                                  {QStringLiteral("btnAcimaAtividade"), QStringLiteral("↑")},
                                                  {QStringLiteral("btnAbaixoAtividade"), QStringLiteral("↓")},
                                                  {QStringLiteral("btnConcluiAtividade"), QStringLiteral("✔")}});
    // Same rule as in the protocol row: the index is the position in the list just above.
    btnAdicionarAtividade = (*ha)[0];
    btnAlterarAtividade = (*ha)[1];
    btnRemoverAtividade = (*ha)[2];
    btnAcimaAtividade = (*ha)[3];
    btnAbaixoAtividade = (*ha)[4];
    btnConcluiAtividade = (*ha)[5];
    ha->addWidget(new QLabel(QStringLiteral("Departamento"), tbsAtividades));
    cmbFiltroDepartamento_AbaAtividade = new QComboBox(tbsAtividades);
    ha->addWidget(cmbFiltroDepartamento_AbaAtividade);
    ha->addWidget(new QLabel(QStringLiteral("Responsável:"), tbsAtividades));
    cmbFiltroResponsavel_AbaAtividade = new QComboBox(tbsAtividades);
    ha->addWidget(cmbFiltroResponsavel_AbaAtividade);
    va->addLayout(ha);
    auto *hpr = new QHBoxLayout();
    hpr->addWidget(new QLabel(QStringLiteral("Protocolo:"), tbsAtividades));
    cmbProtocolos_AbaAtividades = new QComboBox(tbsAtividades);
    cmbProtocolos_AbaAtividades->setFont(QFont(QStringLiteral("Consolas")));
    hpr->addWidget(cmbProtocolos_AbaAtividades, 1);
    va->addLayout(hpr);
    // Column 3, "Concluída", is rewritten by pintaAtividades, and columns 1 and 4 are
    // right-aligned by MontaAtividades, so moving a heading means changing those numbers too.
    lsvAtividades = ui::NovaListaDeLinhas(tbsAtividades, {QStringLiteral("Nº Protocolo"), QStringLiteral("Ordem"), QStringLiteral("Atividade"),
                                                  QStringLiteral("Concluída"), QStringLiteral("Peso"), QStringLiteral("Previsão"),
                                                  QStringLiteral("Assunto"), QStringLiteral("Título")});
    va->addWidget(lsvAtividades, 1);
    chbAtividadeCor = new QCheckBox(QStringLiteral("Exibir as atividades de cada Responsável em uma cor"), tbsAtividades);
    va->addWidget(chbAtividadeCor);
    pgcDados->addTab(tbsAtividades, QStringLiteral("Atividades"));

    // The tabs load when they are shown, not when the sprint is opened. Each visit queries again
    // and sets the filters anew, so changes made on one tab, such as progress moved by an
    // activity, appear on the other. Comparing widgets instead of indexes keeps this right if the
    // tabs are reordered.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsProtocolos)
            ProtocolosShow();
        else if (pgcDados->widget(i) == tbsAtividades)
            AtividadesShow();
    });
    // Opening page 1, the sprint's data, restores both colour options, which are on when nothing
    // was stored. A changed box emits toggled, and that repaints its list.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1 && Local->Ini) {
            chbResponsavelCor->setChecked(Local->Ini->ReadBool(kSecao, QStringLiteral("Listar Respo. por Cor"), true));
            chbAtividadeCor->setChecked(Local->Ini->ReadBool(kSecao, QStringLiteral("Listar Respo. por Cor (aba Atividades)"), true));
        }
    });
    connect(btnAdicionarProtocolo, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { AdicionarProtocolo(); }); });
    connect(btnAlterarProtocolo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { AlterarProtocolo(); }); });
    // A double click on a row does the same as the "Alterar" button.
    connect(lsvProtocolos, &QTreeWidget::itemDoubleClicked, this,
            [this] { ExecutaAcao([this] { AlterarProtocolo(); }); });
    connect(btnRemoverProtocolo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { RemoverProtocolo(); }); });
    connect(btnAcima, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MovePrioridade(true); }); });
    connect(btnAbaixo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MovePrioridade(false); }); });
    connect(btnImportarDoAnterior, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { ImportarDoAnterior(); }); });
    // Needs no ExecutaAcao, because EnviarParaExcel catches the standard exceptions and shows the
    // message itself.
    connect(btnEnviarExcel, &QPushButton::clicked, this, [this] { EnviarParaExcel(); });
    // The activated signal comes only from a choice made by the user. Filling the lists in code,
    // as PreparaFiltros does, therefore starts no reload. The responsibles depend on the
    // department, so they are rebuilt before the protocols are read.
    connect(cmbFiltroDepartamento, &QComboBox::activated, this, [this] {
        MontaResponsaveis(cmbFiltroDepartamento, cmbFiltroResponsavel);
        MontaProtocolos();
    });
    connect(cmbFiltroResponsavel, &QComboBox::activated, this, [this] { MontaProtocolos(); });
    // Only the colours change, so the rows are repainted without another query.
    connect(chbResponsavelCor, &QCheckBox::toggled, this, [this] { pintaProtocolos(); });
    // Sorts the items on the screen without touching ProtocolosSprint; the index stored in each
    // item still leads to its record. The order lasts until the next MontaProtocolos, which goes
    // back to the query's order.
    connect(lsvProtocolos->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        OrdemCrescente = c == ColunaOrdenacao ? !OrdemCrescente : true;
        ColunaOrdenacao = c;
        QList<QTreeWidgetItem *> itens;
        // takeTopLevelItem hands the item over without deleting it. The list stays empty until
        // addTopLevelItems below gives the items back to the widget.
        while (lsvProtocolos->topLevelItemCount())
            itens << lsvProtocolos->takeTopLevelItem(0);
        // A stable sort keeps the previous order among equal values: sorting by status and then by
        // responsible leaves each responsible's rows in status order.
        std::stable_sort(itens.begin(), itens.end(), [c](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const int r = TSprint::ComparaColunaProtocolos(c, a->text(c), b->text(c));
            // Both directions use a strict comparison, so equal values are never "less" than each
            // other. Writing descending as the negation of r < 0 would break the ordering that
            // std::stable_sort requires.
            return OrdemCrescente ? r < 0 : r > 0;
        });
        lsvProtocolos->addTopLevelItems(itens);
    });
    auto *pop = new QMenu(this);
    connect(pop->addAction(QStringLiteral("Alterar Protocolo")), &QAction::triggered, this,
            [this] { ExecutaAcao([this] { AlterarProtocolo(); }); });
    auto *popRemover = pop->addAction(QStringLiteral("Remover Protocolo"));
    // Gives the menu entry the same operation code as the "Remover" button.
    SetTag(popRemover, op::RemoverDoSprint);
    connect(popRemover, &QAction::triggered, this, [this] { ExecutaAcao([this] { RemoverProtocolo(); }); });
    // The position arrives in viewport coordinates, so it is the viewport that converts it;
    // converting with the list itself would be off by the height of the header.
    connect(lsvProtocolos, &QWidget::customContextMenuRequested, this,
            [this, pop](const QPoint &p) { pop->popup(lsvProtocolos->viewport()->mapToGlobal(p)); });

    connect(btnAdicionarAtividade, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { AdicionarAtividade(); }); });
    connect(btnAlterarAtividade, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { AlterarAtividade(); }); });
    connect(btnRemoverAtividade, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { RemoverAtividade(); }); });
    connect(btnAcimaAtividade, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MoveAtividade(true); }); });
    connect(btnAbaixoAtividade, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { MoveAtividade(false); }); });
    connect(btnConcluiAtividade, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { ConcluiAtividade(); }); });
    // The filters of this tab form a chain: the department rebuilds the responsibles, these
    // rebuild the protocols, and MontaProtocolosDaAbaAtividades ends by loading the activities.
    connect(cmbFiltroDepartamento_AbaAtividade, &QComboBox::activated, this, [this] {
        MontaResponsaveis(cmbFiltroDepartamento_AbaAtividade, cmbFiltroResponsavel_AbaAtividade);
        MontaProtocolosDaAbaAtividades();
    });
    connect(cmbFiltroResponsavel_AbaAtividade, &QComboBox::activated, this, [this] { MontaProtocolosDaAbaAtividades(); });
    connect(cmbProtocolos_AbaAtividades, &QComboBox::activated, this, [this] { MontaAtividades(); });
    // Like the protocol option, this repaints from the records already loaded.
    connect(chbAtividadeCor, &QCheckBox::toggled, this, [this] { pintaAtividades(); });
}

// Runs a dialog and returns its result; callers go on only with 1, the value of QDialog::Accepted.
// When ExecutaDialogo is set it answers in place of the modal exec(), so every dialog of this
// screen has to be opened through here.
int TfrmCadSprint::executa(QDialog *d) { return ExecutaDialogo ? ExecutaDialogo(d) : d->exec(); }

void TfrmCadSprint::FormShow()
{
    // Ticked before the base FormShow, so a search made during it already has the active-only
    // condition.
    chbSomenteAtivos->setChecked(true);
    TfrmCad_SPMestreDetalhe::FormShow();
    // Nothing is resized unless the form sits in an MDI window. The size leaves a margin inside
    // the area: 1200 by 800 becomes 1180 by 700.
    if (QMdiSubWindow *s = JanelaMdi())
        if (QWidget *area = s->mdiArea())
            s->resize(area->width() - 20, area->height() - 100);
}

void TfrmCadSprint::FormClose(TCloseAction &Action)
{
    TfrmCad_SPMestreDetalhe::FormClose(Action);
    // The options are stored only when the form closes, and only when there is a settings file.
    if (Local->Ini) {
        Local->Ini->WriteBool(kSecao, QStringLiteral("Listar Respo. por Cor"), chbResponsavelCor->isChecked());
        Local->Ini->WriteBool(kSecao, QStringLiteral("Listar Respo. por Cor (aba Atividades)"), chbAtividadeCor->isChecked());
    }
}

void TfrmCadSprint::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Delete removes a protocol only while the list has the focus; in any other field the key goes
    // on to the base form.
    if (Key == Qt::Key_Delete && lsvProtocolos->hasFocus()) {
        // A zeroed key marks it as handled, and the return below keeps the base form from acting
        // on it as well.
        Key = 0;
        RemoverProtocolo();
        return;
    }
    TfrmCad_SPMestreDetalhe::FormKeyDown(Key, Shift);
}

// ------------------------------------------------------------ sprint

QString TfrmCadSprint::FiltroFixo(QVariantMap &)
{
    // flAtivo is boolean, so the column alone is the whole condition. An empty text adds no
    // restriction and brings the inactive sprints too.
    return chbSomenteAtivos->isChecked() ? QStringLiteral("S.flAtivo") : QString();
}

// Item 0 keeps the base rule for text. For a date it fills :de and :ate with the two ends of the
// day: 15/03/2024 gives 15/03/2024 00:00 and 16/03/2024 00:00, and the condition takes the first
// and leaves out the second.
QString TfrmCadSprint::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 0)
        return TfrmCad_SPMestreDetalhe::CondicaoBusca(item, texto, params);
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    params.insert(QStringLiteral("de"), QDateTime(d, QTime(0, 0)));
    params.insert(QStringLiteral("ate"), QDateTime(d.addDays(1), QTime(0, 0)));
    return Buscas.value(item).condicao;
}

// Checks the fields before an insert or an update and passes to the base save only when all are
// valid. Other operations go straight to the base. The first failure ends the method, so the user
// gets one message at a time.
void TfrmCadSprint::tbtGravaClick()
{
    // Shows the message and takes the user to the field. The data page and the "Sprint" tab are
    // brought up first, because a field on a hidden page cannot take the focus.
    auto recusa = [this](const QString &msg, QWidget *campo) {
        Local->MSG_OK(msg);
        PGC->setCurrentIndex(1);
        pgcDados->setCurrentIndex(0);
        campo->setFocus();
    };
    if (GetOp() == TOperacao::i || GetOp() == TOperacao::u) {
        // Index 0 is the "-- Selecione --" entry and -1 means that nothing is current; both count
        // as not chosen.
        if (cmbDepartamento->currentIndex() <= 0)
            return recusa(QStringLiteral("Selecione o Departamento"), cmbDepartamento);
        if (cmbProductOwner->currentIndex() <= 0)
            return recusa(QStringLiteral("Selecione o Product Owner"), cmbProductOwner);
        // Dates are checked here, with a message, rather than failing in the database.
        for (QLineEdit *e : {edtDtInicio, edtDtFim})
            if (!dataDe(e).isValid())
                return recusa(QStringLiteral("A data digitada é inválida"), e);
        // Both dates are known to be valid at this point. A sprint of a single day is accepted:
        // 10/05 to 10/05 passes, 10/05 to 09/05 is refused.
        if (dataDe(edtDtFim) < dataDe(edtDtInicio))
            return recusa(QStringLiteral("A data de fim deve ser igual ou posterior à data de início."), edtDtFim);
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// True only when the query stands on a record with a positive key. Protocols and activities hang
// on the sprint's id, so a sprint not saved yet has nothing to load or to add to.
bool TfrmCadSprint::sprintAberto() const { return QRY.active() && !QRY.isEmpty() && ChaveID > 0; }

// ------------------------------------------------------------ Protocolos

void TfrmCadSprint::MontaResponsaveis(QComboBox *departamento, QComboBox *responsavel)
{
    auto q = TSprint::Responsaveis(ui::CbbChave(departamento));
    ui::MontaCbb(QStringLiteral("-- TODOS --"), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"), responsavel, q.get(), true);
}

// Sets the starting filters of a tab. The department has to be filled and chosen first, because
// the list of responsibles is built from it.
void TfrmCadSprint::PreparaFiltros(QComboBox *departamento, QComboBox *responsavel)
{
    // The logged user's department and, when he has protocols in this sprint, the user himself.
    auto dep = Local->NovaQuery(QStringLiteral("Select idUnidadeFilial, dsUnidade From dbFolha.folUnidadeFilial Order By dsUnidade"));
    ui::MontaCbb(QStringLiteral("-- Todos os Departamentos --"), QStringLiteral("idUnidadeFilial"), QStringLiteral("dsUnidade"),
                    departamento, dep.get(), true);
    const int meu = TSprint::DepartamentoDoUsuario(Local->idUsuario);
    // When the user's department is not in the list, qMax turns the negative index into 0, the
    // entry for all departments.
    departamento->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(departamento, meu)));
    MontaResponsaveis(departamento, responsavel);
    // Counts the user's protocols in the whole sprint, whatever the department. With none, the
    // filter stays on everybody, so the tab does not open on an empty list.
    const int meus = Local->Volte(QStringLiteral("Select Count(*) qt From proProtocoloSprint Where idSprint = :s And idUsuarioResponsavel = :u"),
                                  QStringLiteral("qt"), QVariantMap{{QStringLiteral("s"), ChaveID}, {QStringLiteral("u"), Local->idUsuario}}, 0)
                         .toInt();
    if (meus > 0)
        responsavel->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(responsavel, Local->idUsuario)));
}

void TfrmCadSprint::ProtocolosShow()
{
    if (!sprintAberto())
        return;
    PreparaFiltros(cmbFiltroDepartamento, cmbFiltroResponsavel);
    MontaProtocolos();
}

// Rebuilds the list and its records from the sprint's id and the current filters. The previous
// selection and any order set by a header click are lost.
void TfrmCadSprint::MontaProtocolos()
{
    // Items and records are cleared together, since an item left without its record would hold an
    // index to nothing. With no sprint the method ends here and both stay empty.
    lsvProtocolos->clear();
    ProtocolosSprint.clear();
    if (ChaveID <= 0)
        return;
    auto q = TSprint::ProtocolosDoSprint(ChaveID, ui::CbbChave(cmbFiltroDepartamento), ui::CbbChave(cmbFiltroResponsavel),
                                         Local);
    QVector<int> responsaveis;
    // First pass: IndicesDeCor needs the responsibles of all rows in order, because the colour
    // changes where one row differs from the row before. The second pass starts again with first()
    // and uses the same i for responsaveis, cores and the record.
    for (q->first(); !q->eof(); q->next())
        responsaveis << q->fieldByName(QStringLiteral("idUsuarioResponsavel")).asInteger();
    const QVector<int> cores = TSprint::IndicesDeCor(responsaveis);
    int i = 0;
    for (q->first(); !q->eof(); q->next(), ++i) {
        TproProtocoloSprint r;
        r.idProtocoloSprint = q->fieldByName(QStringLiteral("idProtocoloSprint")).asInteger();
        r.idProtocolo = q->fieldByName(QStringLiteral("idProtocolo")).asInteger();
        r.idSprint = ChaveID;
        r.idUsuarioResponsavel = responsaveis[i];
        r.idDepartamento = q->fieldByName(QStringLiteral("idDepartamento")).asInteger();
        r.nrPrioridade = q->fieldByName(QStringLiteral("nrPrioridade")).asInteger();
        r.nrProgresso = q->fieldByName(QStringLiteral("nrProgresso")).asInteger();
        r.dtPrevisao = q->fieldByName(QStringLiteral("dtPrevisao")).asDateTime();
        r.dtEntrega = q->fieldByName(QStringLiteral("dtEntrega")).asDateTime();
        r.dsObservacoes = q->fieldByName(QStringLiteral("dsObservacoes")).asString();
        r.idStatusProducao = q->fieldByName(QStringLiteral("idStatusProducao")).asInteger();
        r.nmStatusProducao = q->fieldByName(QStringLiteral("nmStatusProducao")).asString();
        r.idUsuarioInseriu = q->fieldByName(QStringLiteral("idUsuarioInseriu")).asInteger();
        r.nmUsuarioInseriu = q->fieldByName(QStringLiteral("nmUsuarioInseriu")).asString();
        r.IndiceCor = cores[i];
        ProtocolosSprint << r;
        auto *it = new QTreeWidgetItem(lsvProtocolos,
            {QString::number(q->fieldByName(QStringLiteral("nnProtocolo")).asInteger()),
             q->fieldByName(QStringLiteral("nmSolicitante")).asString(), q->fieldByName(QStringLiteral("dsAssunto")).asString(),
             q->fieldByName(QStringLiteral("dsTitulo")).asString(), q->fieldByName(QStringLiteral("nmResponsavel")).asString(),
             QString::number(r.nrPrioridade), r.nmStatusProducao, QString::number(r.nrProgresso) + QLatin1Char('%'),
             TSprint::FormataData(r.dtPrevisao), TSprint::FormataData(r.dtEntrega),
             q->fieldByName(QStringLiteral("nmStatusSolicitacao")).asString(), r.dsObservacoes,
             q->fieldByName(QStringLiteral("nmFilial")).asString(), q->fieldByName(QStringLiteral("nmEmpresa")).asString(),
             r.nmUsuarioInseriu});
        // The index of the record, not the row on the screen: after a sort, row 0 may hold index
        // 4. It is the only link from the item back to ProtocolosSprint.
        it->setData(0, Qt::UserRole, i);
        it->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Colours are applied after the loop, when every item has its record and its index.
    pintaProtocolos();
}

// Applies the background and the font colour to rows already loaded, so it can run again whenever
// the option changes.
void TfrmCadSprint::pintaProtocolos()
{
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lsvProtocolos->topLevelItem(i);
        const TproProtocoloSprint &r = ProtocolosSprint[it->data(0, Qt::UserRole).toInt()];
        const QColor fundo = chbResponsavelCor->isChecked() ? TSprint::CorDoGrupo(r.idUsuarioResponsavel, r.IndiceCor) : QColor();
        const QColor fonte = TSprint::CorDoStatus(r.idStatusProducao);
        for (int c = 0; c < lsvProtocolos->columnCount(); ++c) {
            // An invalid colour becomes an empty brush, which gives the cell back its default
            // look. Skipping the call instead would leave the old group colour behind when the
            // option is unticked.
            it->setBackground(c, fundo.isValid() ? QBrush(fundo) : QBrush());
            it->setForeground(c, fonte.isValid() ? QBrush(fonte) : QBrush());
        }
    }
}

// Writes the list as it is on the screen, with the same filters, order and texts. The title goes
// in row 1, the headings in row 3 and the data from row 4 on; rows and columns are counted from 1,
// hence c + 1.
void TfrmCadSprint::MontaPlanilhaProtocolos(office::PastaDeTrabalho &pasta)
{
    const QString titulo = QStringLiteral("Protocolos do sprint");
    office::Planilha *p = pasta.adicionaPlanilha(titulo);
    const QColor preto(Qt::black);
    office::AddCabecalhoExcel(1, 1, titulo, p, office::corDoWindows(0x800000), QColor(), false, 14, true, false);
    const int colunas = lsvProtocolos->columnCount();
    for (int c = 0; c < colunas; ++c) {
        office::AddCabecalhoExcel(3, c + 1, lsvProtocolos->headerItem()->text(c), p, preto,
                                 office::corDoWindows(0xFFE7CE), false, 9, true, false);
        // Scales the width on the screen down to the sheet's units: 150 pixels become 30.
        p->setLarguraColuna(c + 1, lsvProtocolos->columnWidth(c) / 5);
    }
    const bool porCor = chbResponsavelCor->isChecked();
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvProtocolos->topLevelItem(i);
        const TproProtocoloSprint &r = ProtocolosSprint[it->data(0, Qt::UserRole).toInt()];
        // With the colour option on, each row has its group's colour, as on the screen. Otherwise
        // the rows alternate, shaded for i = 0, 2, 4 and white for i = 1, 3, 5.
        const QColor fundo = porCor ? TSprint::CorDoGrupo(r.idUsuarioResponsavel, r.IndiceCor)
                             : i % 2 == 1 ? QColor(Qt::white) : office::corDoWindows(0xDBD9D7);
        for (int c = 0; c < colunas; ++c)
            office::AddCabecalhoExcel(4 + i, c + 1, it->text(c), p, preto, fundo, false, 9, false, false);
    }
}

// Generates the workbook and returns what AbreExcel gives back, or an empty text when a standard
// exception interrupts it.
QString TfrmCadSprint::EnviarParaExcel(const QString &Arquivo)
{
    Local->MSG_Carregando(QStringLiteral("Gerando planilha... Aguarde."));
    QString gravado;
    try {
        office::PastaDeTrabalho pasta;
        MontaPlanilhaProtocolos(pasta);
        gravado = Local->AbreExcel(pasta, Arquivo);
    } catch (const std::exception &e) {
        // The waiting notice is closed on both paths, and here before the error message, so the
        // two are not on the screen together.
        Local->CarregandoFechar();
        Local->MSG_OK(QStringLiteral("Não foi possível gerar a planilha: ") + QString::fromUtf8(e.what()), true);
        return {};
    }
    Local->CarregandoFechar();
    return gravado;
}

// Returns the record behind the selected item, or nullptr. The pointer leads into ProtocolosSprint
// and stops being valid at the next MontaProtocolos, so callers copy what they need before
// reloading.
const TproProtocoloSprint *TfrmCadSprint::ProtocoloSelecionado() const
{
    const QTreeWidgetItem *it = lsvProtocolos->currentItem();
    // An item can be current without being selected, for instance after a Ctrl+click that clears
    // it, so both are checked.
    if (!it || !it->isSelected())
        return nullptr;
    return &ProtocolosSprint[it->data(0, Qt::UserRole).toInt()];
}

// Looks the protocol up by its id in the sprint, whatever the order of the list. It returns
// nullptr when the filters leave the protocol out.
QTreeWidgetItem *TfrmCadSprint::itemDoProtocolo(int idProtocoloSprint) const
{
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lsvProtocolos->topLevelItem(i);
        if (ProtocolosSprint[it->data(0, Qt::UserRole).toInt()].idProtocoloSprint == idProtocoloSprint)
            return it;
    }
    return nullptr;
}

void TfrmCadSprint::AdicionarProtocolo()
{
    if (!sprintAberto())
        return;
    TfrmIncluirProtocoloNoSprint d(this);
    if (executa(&d) != 1)
        return;
    QList<int> ja;
    // The department filter of the dialog also becomes the department of the new rows. Repeated
    // protocols do not stop the others from going in; they come back in ja and give a single
    // message.
    TSprint::AdicionaProtocolos(*Local, ChaveID, d.Marcados(), ui::CbbChave(d.cmbResponsavel), ui::CbbChave(d.cmbFiltroDepartamento), &ja);
    if (!ja.isEmpty())
        Local->MSG_OK(QStringLiteral("Protocolos que já estavam neste sprint não foram adicionados novamente."));
    // The filters of the tab still apply, so a protocol added for another responsible may not show
    // up in the list.
    MontaProtocolos();
}

void TfrmCadSprint::AlterarProtocolo()
{
    const TproProtocoloSprint *sel = ProtocoloSelecionado();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja alterar."), true);
        return;
    }
    // A copy, because the dialog can take a long time and the reloads below destroy the record
    // that sel points to. It also keeps the previous values for the save to compare.
    const TproProtocoloSprint r = *sel;
    TfrmEditarProtocoloNoSprint d(this);
    d.idProtocolo = r.idProtocolo;
    d.idProtocoloSprint = r.idProtocoloSprint;
    d.idUsuarioResponsavel = r.idUsuarioResponsavel;
    d.idDepartamento = r.idDepartamento;
    d.idStatusProducao = r.idStatusProducao;
    d.edtNrPrioridade->setValor(r.nrPrioridade);
    d.edtNrProgresso->setValor(r.nrProgresso);
    d.edtDtPrevisao->setText(TSprint::FormataData(r.dtPrevisao));
    d.edtDtEntrega->setText(TSprint::FormataData(r.dtEntrega));
    d.mmoDsObservacoes->setPlainText(r.dsObservacoes.left(1000));
    d.lblUsuarioInseriu->setText(r.nmUsuarioInseriu);
    if (executa(&d) != 1) {
        MontaProtocolos();   // activity actions already done show their progress
        return;
    }
    // Starts from the old record, so the ids and whatever the dialog does not edit go to the save
    // unchanged.
    TproProtocoloSprint novo = r;
    novo.idUsuarioResponsavel = ui::CbbChave(d.cmbResponsavel);
    novo.nrPrioridade = d.edtNrPrioridade->Valor();
    novo.nrProgresso = d.edtNrProgresso->Valor();
    // A date left empty or that cannot be read is saved as no date.
    novo.dtPrevisao = dataDe(d.edtDtPrevisao);
    novo.dtEntrega = dataDe(d.edtDtEntrega);
    novo.dsObservacoes = d.mmoDsObservacoes->toPlainText();
    // The previous responsible tells the save whether the row had none, in which case it goes to
    // the end of the new queue. The two statuses let it write the change and its history line only
    // when they differ. The 0 is there because the list does not load the id of the request
    // status.
    TSprint::SalvaProtocoloNoSprint(*Local, novo, r.idUsuarioResponsavel,
                                    TStatusProducao{r.idStatusProducao, r.nmStatusProducao, 0}, d.StatusEscolhido());
    MontaProtocolos();
}

void TfrmCadSprint::RemoverProtocolo()
{
    // The permission is tested here because the Delete key arrives without passing through the
    // button or the menu entry that carry the operation code.
    if (!Local->TemPermissao(op::RemoverDoSprint)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para remover protocolos do sprint."));
        return;
    }
    const TproProtocoloSprint *sel = ProtocoloSelecionado();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja remover."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este protocolo deste sprint?")) != mrYes)
        return;
    // The id is read from sel before MontaProtocolos clears the records it points to.
    TSprint::RemoveProtocolo(sel->idProtocoloSprint);
    MontaProtocolos();
}

// Swaps the priority of the selected protocol with that of its neighbour on the screen. Only
// neighbours with the same responsible can be swapped, since each responsible has a queue of
// priorities of his own.
void TfrmCadSprint::MovePrioridade(bool acima)
{
    QTreeWidgetItem *it = lsvProtocolos->currentItem();
    if (!ProtocoloSelecionado()) {
        Local->MSG_OK(QStringLiteral("Selecione na lista o protocolo que você deseja alterar a ordem."), true);
        return;
    }
    const int i = lsvProtocolos->indexOfTopLevelItem(it);
    // Position 3 goes to 2 when moving up and to 4 when moving down. The test below refuses -1 and
    // the position after the last row.
    const int j = acima ? i - 1 : i + 1;
    if (j < 0 || j >= lsvProtocolos->topLevelItemCount()) {
        Local->MSG_OK(acima ? QStringLiteral("Este protocolo já é o primeiro lista.") : QStringLiteral("Este protocolo já é o último lista."));
        lsvProtocolos->setCurrentItem(it);
        return;
    }
    const TproProtocoloSprint a = ProtocolosSprint[it->data(0, Qt::UserRole).toInt()];
    const TproProtocoloSprint b = ProtocolosSprint[lsvProtocolos->topLevelItem(j)->data(0, Qt::UserRole).toInt()];
    // The neighbour belongs to another queue, so the selected protocol is already at the end of
    // its own; swapping the numbers would mix two independent sequences. Rows without responsible
    // share the id 0 and form one queue.
    if (a.idUsuarioResponsavel != b.idUsuarioResponsavel) {
        Local->MSG_OK(acima ? QStringLiteral("O item selecionado já é o primeiro deste responsável")
                            : QStringLiteral("O item selecionado já é o último deste responsável"), true);
        lsvProtocolos->setCurrentItem(it);
        return;
    }
    TSprint::TrocaPrioridade(a.idProtocoloSprint, b.idProtocoloSprint);
    MontaProtocolos();
    // The reload deleted the old items, so "it" can no longer be used and the row is found by its
    // position j. Giving the focus back to the list keeps the selection visible and the keyboard
    // on it.
    if (QTreeWidgetItem *novo = lsvProtocolos->topLevelItem(j)) {
        lsvProtocolos->setCurrentItem(novo);
        lsvProtocolos->setFocus();
    }
}

void TfrmCadSprint::ImportarDoAnterior()
{
    if (!sprintAberto())
        return;
    TfrmImportarDoSprintAnterior d(this);
    // The department on the screen comes first, and the stored one is used when none is chosen
    // there. It is the department whose other sprints the dialog offers.
    d.idUnidadeFilial = ui::CbbChave(cmbDepartamento) > 0 ? ui::CbbChave(cmbDepartamento)
                                                         : QRY.fieldByName(QStringLiteral("idUnidadeFilial")).asInteger();
    d.idSprintAtual = ChaveID;
    if (executa(&d) != 1)
        return;
    QList<int> ja;
    // Copies the marked rows with their activities; the source sprint keeps its own. Protocols
    // already in this sprint are skipped and returned in ja.
    TSprint::ImportaDoAnterior(*Local, ChaveID, d.Marcados(), &ja);
    if (!ja.isEmpty())
        Local->MSG_OK(QStringLiteral("Protocolos que já estavam neste sprint não foram importados novamente."));
    MontaProtocolos();
}

// ------------------------------------------------------------ Atividades

void TfrmCadSprint::AtividadesShow()
{
    if (!sprintAberto())
        return;
    PreparaFiltros(cmbFiltroDepartamento_AbaAtividade, cmbFiltroResponsavel_AbaAtividade);
    MontaProtocolosDaAbaAtividades();
}

// Fills the list of protocols from the other two filters and then loads the activities. The key of
// each entry is idProtocoloSprint, the protocol's row in this sprint, and it is what a new
// activity is tied to.
void TfrmCadSprint::MontaProtocolosDaAbaAtividades()
{
    auto q = TSprint::ProtocolosDaAbaAtividades(ChaveID, ui::CbbChave(cmbFiltroDepartamento_AbaAtividade),
                                                ui::CbbChave(cmbFiltroResponsavel_AbaAtividade), Local);
    ui::MontaCbb(QStringLiteral("-- TODOS OS PROTOCOLOS --"), QStringLiteral("idProtocoloSprint"), QStringLiteral("dsProtocolo"),
                    cmbProtocolos_AbaAtividades, q.get(), true);
    MontaAtividades();
}

// Same two passes and same index link as MontaProtocolos, with AtividadesSprint in the place of
// ProtocolosSprint.
void TfrmCadSprint::MontaAtividades()
{
    lsvAtividades->clear();
    AtividadesSprint.clear();
    auto q = TSprint::AtividadesDoSprint(ChaveID, ui::CbbChave(cmbFiltroResponsavel_AbaAtividade),
                                         ui::CbbChave(cmbProtocolos_AbaAtividades), Local);
    QVector<int> responsaveis;
    for (q->first(); !q->eof(); q->next())
        responsaveis << q->fieldByName(QStringLiteral("idUsuarioResponsavel")).asInteger();
    const QVector<int> cores = TSprint::IndicesDeCor(responsaveis);
    bool negrito = false;
    // No protocol has the number -1, so the first row always switches negrito to true.
    int anterior = -1, i = 0;
    for (q->first(); !q->eof(); q->next(), ++i) {
        TproAtividade a;
        a.idAtividade = q->fieldByName(QStringLiteral("idAtividade")).asInteger();
        a.idProtocoloSprint = q->fieldByName(QStringLiteral("idProtocoloSprint")).asInteger();
        a.nrOrdem = q->fieldByName(QStringLiteral("nrOrdem")).asInteger();
        a.dsAtividade = q->fieldByName(QStringLiteral("dsAtividade")).asString();
        a.flConcluida = q->fieldByName(QStringLiteral("flConcluida")).asBoolean();
        a.nrPeso = q->fieldByName(QStringLiteral("nrPeso")).asInteger();
        a.dtPrevisao = q->fieldByName(QStringLiteral("dtPrevisao")).asDateTime();
        a.nnProtocolo = q->fieldByName(QStringLiteral("nnProtocolo")).asInteger();
        a.dsTitulo = q->fieldByName(QStringLiteral("dsTitulo")).asString();
        a.nmSolicitante = q->fieldByName(QStringLiteral("nmSolicitante")).asString();
        a.dsAssunto = q->fieldByName(QStringLiteral("dsAssunto")).asString();
        a.nmResponsavel = q->fieldByName(QStringLiteral("nmResponsavel")).asString();
        a.idUsuarioResponsavel = responsaveis[i];
        a.idStatusProducao = q->fieldByName(QStringLiteral("idStatusProducao")).asInteger();
        a.IndiceCor = cores[i];
        if (a.nnProtocolo != anterior)
            negrito = !negrito;
        anterior = a.nnProtocolo;
        // Marks alternate protocols so that they can be told apart: rows of protocols 100, 100,
        // 205 and 310 get true, true, false and true. In spite of the field's name,
        // pintaAtividades uses it for a lighter background, not for the font.
        a.FonteNegrito = negrito;
        AtividadesSprint << a;
        auto *it = new QTreeWidgetItem(lsvAtividades, {QString::number(a.nnProtocolo), QString::number(a.nrOrdem), a.dsAtividade,
                                                       a.flConcluida ? QStringLiteral("Sim") : QStringLiteral("Não"),
                                                       QString::number(a.nrPeso), TSprint::FormataData(a.dtPrevisao), a.dsAssunto,
                                                       a.dsTitulo});
        it->setData(0, Qt::UserRole, i);
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    pintaAtividades();
}

// Repaints from the records in memory, including the "Concluída" text, so ConcluiAtividade can
// show its change without a reload.
void TfrmCadSprint::pintaAtividades()
{
    for (int i = 0; i < lsvAtividades->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lsvAtividades->topLevelItem(i);
        const TproAtividade &a = AtividadesSprint[it->data(0, Qt::UserRole).toInt()];
        // With the option off it starts from the list's own base colour instead of an invalid one,
        // because Clareia needs real channels to work on.
        QColor fundo = chbAtividadeCor->isChecked() ? TSprint::CorDoGrupo(a.idUsuarioResponsavel, a.IndiceCor)
                                                    : lsvAtividades->palette().color(QPalette::Base);
        if (a.FonteNegrito)
            fundo = TSprint::Clareia(fundo);
        // A concluded activity is green whatever the status of its protocol; the status colours
        // apply only to the open ones.
        QColor fonte = a.flConcluida ? QColor(0, 128, 0)
                                     : (a.idStatusProducao == 7 ? QColor(255, 0, 0) : (a.idStatusProducao == 13 ? QColor(128, 0, 128) : QColor()));
        for (int c = 0; c < lsvAtividades->columnCount(); ++c) {
            it->setBackground(c, QBrush(fundo));
            it->setForeground(c, fonte.isValid() ? QBrush(fonte) : QBrush());
        }
        // The text follows the flag of the record, which may have changed since the row was
        // created.
        it->setText(3, a.flConcluida ? QStringLiteral("Sim") : QStringLiteral("Não"));
    }
}

// Returns the index in AtividadesSprint, not the row on the screen, or -1 when nothing is
// selected.
int TfrmCadSprint::AtividadeSelecionada() const
{
    const QTreeWidgetItem *it = lsvAtividades->currentItem();
    return it && it->isSelected() ? it->data(0, Qt::UserRole).toInt() : -1;
}

void TfrmCadSprint::AdicionarAtividade()
{
    // The new activity has to belong to one protocol, so the entry for all protocols, whose key is
    // not above 0, is refused.
    const int ps = ui::CbbChave(cmbProtocolos_AbaAtividades);
    if (ps <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um protocolo no filtro de Protocolos para incluir uma atividade a ele."), true);
        return;
    }
    TfrmEditaAtividadeProtocolo d(this);
    d.edtNrPeso->setValor(1);
    // The next order is only shown, with the field disabled, and so is the "concluída" mark: a new
    // activity goes last and starts open.
    d.edtNrOrdem->setValor(TSprint::ProximaOrdem(ps));
    d.edtNrOrdem->setEnabled(false);
    d.chbFlConcluida->setEnabled(false);
    if (executa(&d) != 1)
        return;
    TproAtividade a;
    a.idProtocoloSprint = ps;
    a.dsAtividade = d.edtDsAtividade->text();
    a.nrOrdem = d.edtNrOrdem->Valor();
    a.nrPeso = d.edtNrPeso->Valor();
    a.dtPrevisao = d.Previsao();
    TSprint::IncluiAtividade(a);
    MontaAtividades();
}

void TfrmCadSprint::AlterarAtividade()
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecionar a atividade a ser alterada."), true);
        return;
    }
    // A copy, so cancelling the dialog leaves the record on the screen as it was.
    TproAtividade a = AtividadesSprint[i];
    TfrmEditaAtividadeProtocolo d(this);
    d.edtDsAtividade->setText(a.dsAtividade);
    d.edtNrPeso->setValor(a.nrPeso);
    d.DefinePrevisao(a.dtPrevisao);
    d.edtNrOrdem->setValor(a.nrOrdem);
    d.chbFlConcluida->setChecked(a.flConcluida);
    if (executa(&d) != 1)
        return;
    a.dsAtividade = d.edtDsAtividade->text();
    // Keeps the order between 0 and 255: 300 is saved as 255 and -1 as 0.
    a.nrOrdem = qBound(0, d.edtNrOrdem->Valor(), 255);
    a.flConcluida = d.chbFlConcluida->isChecked();
    a.nrPeso = d.edtNrPeso->Valor();
    a.dtPrevisao = d.Previsao();
    {
        db::Transaction t(*db::mainConnection());   // the activity and the forecast it moves, together
        TSprint::AlteraAtividade(a);
        // Must come after AlteraAtividade, because the protocol's forecast is the latest among its
        // stored activities. The commit is reached only when both calls succeed.
        TSprint::AtualizaPrevisao(a.idProtocoloSprint);
        t.commit();
    }
    MontaAtividades();
}

void TfrmCadSprint::RemoverAtividade()
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione na lista o protocolo que deseja remover."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover esta atividade?")) != mrYes)
        return;
    // The index is still good here, since nothing is reloaded between the selection and the
    // removal.
    TSprint::RemoveAtividade(AtividadesSprint[i].idAtividade);
    MontaAtividades();
}

// Works like MovePrioridade, but the limit is the protocol: an activity changes order only with a
// neighbour of the same protocol.
void TfrmCadSprint::MoveAtividade(bool acima)
{
    QTreeWidgetItem *it = lsvAtividades->currentItem();
    if (AtividadeSelecionada() < 0) {
        Local->MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar a ordem."), true);
        return;
    }
    const int i = lsvAtividades->indexOfTopLevelItem(it);
    const int j = acima ? i - 1 : i + 1;
    if (j < 0 || j >= lsvAtividades->topLevelItemCount()) {
        Local->MSG_OK(acima ? QStringLiteral("Esta atividade já é a primeira da lista.") : QStringLiteral("Esta atividade já é a última da lista."));
        lsvAtividades->setCurrentItem(it);
        return;
    }
    // References into AtividadesSprint: they serve for the comparison and the swap, and end with
    // the MontaAtividades below.
    const TproAtividade &a = AtividadesSprint[it->data(0, Qt::UserRole).toInt()];
    const TproAtividade &b = AtividadesSprint[lsvAtividades->topLevelItem(j)->data(0, Qt::UserRole).toInt()];
    // Each protocol numbers its own activities, so order 1 of one protocol says nothing about
    // order 1 of the next one.
    if (a.nnProtocolo != b.nnProtocolo) {
        Local->MSG_OK(acima ? QStringLiteral("A atividade selecionada já é a primeira deste protocolo")
                            : QStringLiteral("A atividade selecionada já é a última deste protocolo"), true);
        lsvAtividades->setCurrentItem(it);
        return;
    }
    TSprint::TrocaOrdem(a.idAtividade, b.idAtividade);
    MontaAtividades();
    // The items are new after the reload, so the moved activity is selected again by position.
    if (QTreeWidgetItem *novo = lsvAtividades->topLevelItem(j)) {
        lsvAtividades->setCurrentItem(novo);
        lsvAtividades->setFocus();
    }
}

// Switches the selected activity between concluded and open; a second click undoes the first.
void TfrmCadSprint::ConcluiAtividade()
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione a atividade na lista."), true);
        return;
    }
    // A reference on purpose: the change has to reach the record that pintaAtividades reads. With
    // no reload, the selection and the scroll position stay where they are, and several activities
    // can be marked in sequence.
    TproAtividade &a = AtividadesSprint[i];
    a.flConcluida = !a.flConcluida;
    pintaAtividades();
    // The write also refreshes the protocol's stored progress, which the "Protocolos" tab reads
    // again the next time it is shown.
    TSprint::AlteraAtividade(a);
}
