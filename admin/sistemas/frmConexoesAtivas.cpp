/*
 * Lists the active database sessions with their lock state, plus recent failed logins, and lets a
 * permitted user end a session. A refresh, started by the timer, F5, the button or an attempted
 * kill, copies the filter fields into Monitor, has it read the sessions, then rebuilds and
 * re-sorts the rows. Each row stores the index of its session in Monitor.Sessoes, and the actions
 * go from the selected row back to the session through it. The sort column and direction are
 * file-level state rather than members.
 */
#include "admin/sistemas/frmConexoesAtivas.h"
#include "core/ui/Listas.h"

#include "core/MetadadosTelas.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/MessageSink.h"
#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/ui/LarguraColunas.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

QV_REGISTRA_TELA(TfrmConexoesAtivas);

namespace {
// Sort state shared by every instance while the program runs.
int ColunaOrdenacaoSessoes = 2;
// Unlike the column, which the constructor puts back to 2, the direction is not reset, so a screen
// opened later starts with the last direction used.
bool OrdemCrescenteSessoes = true;

// The position matters: a clicked header's index goes straight to TMonitorSessoes::Compara, and
// kLarguras gives the widths in the same order. Adding or moving a column means changing the
// widths, s.colunas() and Compara together. Index 2, the initial sort, is "Nível".
const QStringList kColunasSessoes{"Session ID", "Bloqueador", "Nível", "Login", "Usuário", "Tempo Execução", "Tempo de Login",
                           "Database", "Tipo", "Computador", "Programa", "Versão", "Dt. Acesso", "Último", "Rows",
                           "Status Request", "Status Session", "Cont"};
const QList<int> kLarguras{62, 66, 35, 100, 200, 93, 93, 100, 60, 120, 92, 54, 68, 41, 38, 86, 82, 35};

// Normal falls out of the switch to an invalid QColor, which PintaItem reads as "no background"
// and not as black.
QColor corDaSessao(TCorSessao c)
{
    switch (c) {
    case TCorSessao::Destaque1: return QColor(128, 128, 0);      // olive
    case TCorSessao::Destaque2: return QColor(128, 0, 128);      // purple
    case TCorSessao::Palavra: return QColor(0, 128, 128);        // teal
    case TCorSessao::ConsultaVigiada: return QColor(192, 220, 192); // money green
    case TCorSessao::Dormindo: return QColor(192, 192, 192);     // silver
    case TCorSessao::Normal: break;
    }
    return QColor();
}
} // namespace

TfrmConexoesAtivas::TfrmConexoesAtivas(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmConexoesAtivas"));
    FechaComEsc = true;
    AplicaMetadados(this);
    setMinimumWidth(1100);
    // Resets only the column; the refresh made by FormShow then sorts by it.
    ColunaOrdenacaoSessoes = 2;

    auto *v = new QVBoxLayout(this);
    auto *topo = new QGridLayout();
    v->addLayout(topo);
    auto *legenda = new QLabel(QStringLiteral("Executando   |   Esperando LOCK   |   Gerando LOCK"), this);
    topo->addWidget(legenda, 0, 0, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral("F1/F2: Consultar SQL"), this), 0, 3);
    lblQuantidade = new QLabel(QStringLiteral("Quantidade:"), this);
    topo->addWidget(lblQuantidade, 0, 4);

    // Builds one filter field in column `col`, label on grid row 1 and edit on row 2. The buddy
    // link does more than give keyboard focus: eventFilter follows it from a double-clicked label
    // to the edit it must clear, so the label needs both the buddy and the event filter.
    auto campo = [&](const QString &rotulo, const QString &dica, int col) {
        auto *l = new QLabel(rotulo, this);
        auto *e = new QLineEdit(this);
        e->setToolTip(dica);
        l->setBuddy(e);
        l->installEventFilter(this);
        topo->addWidget(l, 1, col);
        topo->addWidget(e, 2, col);
        return e;
    };
    EdtContemPalavra = campo(QStringLiteral("Palavra QRY"), QStringLiteral("Informe uma palavra para buscar na QRY"), 0);
    EdtListaIDsDestacados1 = campo(QStringLiteral("Destacar (F6)"), QStringLiteral("Lista de IDs para alterar a cor de destaque"), 1);
    EdtListaIDsDestacados2 = campo(QStringLiteral("Destacar (F7)"), QStringLiteral("Lista de IDs para alterar a cor de destaque"), 2);
    EdtListaIDsIgnorados = campo(QStringLiteral("Ignorar ID (F3)"), QStringLiteral("Lista de IDs para não emitir o alerta sonoro"), 3);

    lblQtdSegundos = new QLabel(QStringLiteral("Qtd segundos:"), this);
    lblQtdSegundos->setToolTip(QStringLiteral("Clique duplo para zerar o tempo"));
    lblQtdSegundos->installEventFilter(this);
    topo->addWidget(lblQtdSegundos, 1, 4);
    auto *tempo = new QHBoxLayout();
    EdtTempo = new TIntegerEdt(this);
    EdtTempo->setValor(30);
    EdtTempo->setToolTip(QStringLiteral("Tempo para atualizar a lista (em segundos)"));
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(0, 600);
    UpDown1->setValue(30);
    tempo->addWidget(EdtTempo);
    tempo->addWidget(UpDown1);
    topo->addLayout(tempo, 2, 4);
    btnLimpaContador = new QPushButton(QStringLiteral("&Limpa Contador (F4)"), this);
    btnLimpaContador->setToolTip(QStringLiteral("Cont: Quantidade de repetições da sessão"));
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar Lista (F5)"), this);
    topo->addWidget(btnLimpaContador, 2, 5);
    topo->addWidget(btnAtualizar, 2, 6);

    LSV = ui::NovaListaDeLinhas(this, kColunasSessoes, kLarguras);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setToolTip(QStringLiteral("Botão direito para ver mais opções"));
    LSV->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the Delete key before the tree handles it.
    LSV->installEventFilter(this);
    v->addWidget(LSV, 1);
    v->addWidget(new QLabel(QStringLiteral("Falhas de login (últimas 24 horas):"), this));
    lsvFalhasLogin = ui::NovaListaDeLinhas(this, {QStringLiteral("Data"), QStringLiteral("Login"), QStringLiteral("Usuário"),
                                                  QStringLiteral("Computador"), QStringLiteral("Motivo")});
    lsvFalhasLogin->setObjectName(QStringLiteral("lsvFalhasLogin"));
    lsvFalhasLogin->setMaximumHeight(140);
    v->addWidget(lsvFalhasLogin);

    PopOpcoes = new QMenu(this);
    menuKILL = PopOpcoes->addAction(QStringLiteral("&KILL"));
    menuKILLBloqueador = PopOpcoes->addAction(QStringLiteral("KILL &Bloqueador"));
    menuVisualizarSQL = PopOpcoes->addAction(QStringLiteral("&Visualizar Texto SQL"));
    menuShowTextoSQL = PopOpcoes->addAction(QStringLiteral("&Show Texto SQL"));
    menuDestacarID1 = PopOpcoes->addAction(QStringLiteral("&Destacar ID 1"));
    menuDestacarID2 = PopOpcoes->addAction(QStringLiteral("&Destacar ID 2"));
    menuIgnorarID = PopOpcoes->addAction(QStringLiteral("&Ignorar Alerta"));
    menuListaContador = PopOpcoes->addAction(QStringLiteral("&Lista contador"));

    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(btnLimpaContador, &QPushButton::clicked, this, [this] { btnLimpaContadorClick(); });
    // FormShow starts the timer whatever the field holds, so the tick checks the value itself: at
    // 0 the automatic refresh does nothing.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (EdtTempo->Valor() > 0)
            btnAtualizarClick();
    });
    // The spin box and the edit mirror each other, and both handlers write only when the values
    // differ, which ends the echo between them. With the spin box at 30, typing 900 bounds v to
    // 600 and sets the spin box; its handler then finds 900 in the edit and writes 600 back.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
        if (EdtTempo->Valor() != v)
            EdtTempo->setValor(v);
        AtualizaIntervalo();
    });
    connect(EdtTempo, &TIntegerEdt::OnChange, this, [this] {
        const int v = qBound(0, EdtTempo->Valor(), 600);
        if (UpDown1->value() != v)
            UpDown1->setValue(v);
        AtualizaIntervalo();
    });
    connect(LSV->header(), &QHeaderView::sectionClicked, this, [this](int c) { Ordena(c, false); });
    connect(LSV, &QTreeWidget::itemDoubleClicked, this, [this] { MostraSQL(true); });
    // The captions show which ids the commands would act on. A session that is not blocked has
    // bloqueador 0 and gets no number. With no row selected the menu still opens with its earlier
    // captions, so the actions that need a session test the selection again themselves.
    connect(LSV, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (const TSessao *s = SessaoSelecionada()) {
            menuKILL->setText(QStringLiteral("&KILL ") + QString::number(s->session_id));
            menuKILLBloqueador->setText(QStringLiteral("KILL &Bloqueador ") + (s->bloqueador ? QString::number(s->bloqueador) : QString()));
            menuIgnorarID->setText(QStringLiteral("&Ignorar Alerta  ") + QString::number(s->session_id));
        }
        PopOpcoes->popup(LSV->viewport()->mapToGlobal(p));
    });
    connect(menuKILL, &QAction::triggered, this, [this] {
        if (const TSessao *s = SessaoSelecionada())
            FinalizaSessao(s->session_id);
    });
    // Ends the session that blocks the selected one, not the selected one. A bloqueador of 0 means
    // there is none, and it must not reach FinalizaSessao as an id.
    connect(menuKILLBloqueador, &QAction::triggered, this, [this] {
        const TSessao *s = SessaoSelecionada();
        if (!s)
            return;
        if (!s->bloqueador)
            Local->MSG_OK(QStringLiteral("Não está sendo bloqueado!"), true);
        else
            FinalizaSessao(s->bloqueador);
    });
    connect(menuVisualizarSQL, &QAction::triggered, this, [this] { MostraSQL(true); });
    connect(menuShowTextoSQL, &QAction::triggered, this, [this] { MostraSQL(false); });
    connect(menuDestacarID1, &QAction::triggered, this, [this] { AcrescentaId(EdtListaIDsDestacados1); });
    connect(menuDestacarID2, &QAction::triggered, this, [this] { AcrescentaId(EdtListaIDsDestacados2); });
    connect(menuIgnorarID, &QAction::triggered, this, [this] { AcrescentaId(EdtListaIDsIgnorados); });
    // The text is copied when the window opens; refreshes that happen while it is up do not change
    // it.
    connect(menuListaContador, &QAction::triggered, this, [this] {
        TfrmSimples janela(this);
        janela.setWindowTitle(QStringLiteral("Contador de Sessions"));
        auto *l = new QVBoxLayout(&janela);
        auto *t = new QTextEdit(&janela);
        t->setReadOnly(true);
        t->setPlainText(Monitor.ListaSessionsRepeticoes);
        l->addWidget(t);
        janela.resize(600, 400);
        janela.exec();
    });
    connect(EdtListaIDsDestacados1, &QLineEdit::textChanged, LSV->viewport(), qOverload<>(&QWidget::update));
    connect(EdtListaIDsDestacados2, &QLineEdit::textChanged, LSV->viewport(), qOverload<>(&QWidget::update));
}

// Applies the spin box value to the timer, in milliseconds: 45 gives 45000. Zero has to stop it
// explicitly, because a QTimer with interval 0 fires continuously whenever the event loop is idle.
// Starting a running timer also restarts its countdown.
void TfrmConexoesAtivas::AtualizaIntervalo()
{
    const int segundos = UpDown1->value();
    if (segundos <= 0) {
        Timer1->stop();
        return;
    }
    Timer1->start(segundos * 1000);
}

// The right to end sessions is read here and kept for as long as the screen is shown; the direct
// call to btnAtualizarClick fills the list without waiting for the first tick.
void TfrmConexoesAtivas::FormShow()
{
    TfrmSimples::FormShow();
    PodeFinalizarSecoes = TMonitorSessoes::PodeFinalizarSessoes();
    Timer1->start();
    btnAtualizarClick();
}

// Stops the timer first, so no tick refreshes a form that is on its way to being freed.
void TfrmConexoesAtivas::FormClose(TCloseAction &Action)
{
    Timer1->stop();
    Action = caFree;
}

// The whole refresh, in a fixed order: filters into Monitor, read, beeps, rows, sort. The word and
// the ignored ids are picked up only here, so editing those fields has no effect until the next
// refresh. Local->Ini may be null, in which case the application server name is empty.
void TfrmConexoesAtivas::btnAtualizarClick()
{
    Monitor.PalavraQRY = EdtContemPalavra->text();
    Monitor.IgnorarIDs = EdtListaIDsIgnorados->text();
    Monitor.NomeServidorApp = Local->Ini ? Local->Ini->ReadString(QStringLiteral("Conexões Ativas"),
                                                                  QStringLiteral("Servidor de Aplicação"))
                                         : QString();
    Monitor.Atualiza(nullptr, Local);
    // One beep per alert counted by Monitor in this read.
    for (int i = 0; i < Monitor.Alertas; ++i)
        QApplication::beep();
    MontaLista();
    // true keeps the current direction; false would count as a header click and flip the order at
    // every refresh.
    Ordena(ColunaOrdenacaoSessoes, true);
    lsvFalhasLogin->clear();
    for (const TFalhaLogin &f : TMonitorSessoes::FalhasDeLogin())
        new QTreeWidgetItem(lsvFalhasLogin, f.colunas());
    for (int c = 0; c < lsvFalhasLogin->columnCount(); ++c)
        lsvFalhasLogin->resizeColumnToContents(c);
}

// Resets the counts in Monitor only. The rows keep the text they were built with, so "Cont"
// changes on screen at the next refresh.
void TfrmConexoesAtivas::btnLimpaContadorClick() { Monitor.ZeraContador(); }

// Colours every cell of the row, since a tree item has no row-wide background. An empty brush
// leaves the default look for sessions with no special state.
void TfrmConexoesAtivas::PintaItem(QTreeWidgetItem *it, const TSessao &s)
{
    const QColor fundo = corDaSessao(TMonitorSessoes::Cor(s, EdtListaIDsDestacados1->text(), EdtListaIDsDestacados2->text()));
    for (int c = 0; c < LSV->columnCount(); ++c)
        it->setBackground(c, fundo.isValid() ? QBrush(fundo) : QBrush());
}

void TfrmConexoesAtivas::MontaLista()
{
    const int selecionada = SessaoSelecionada() ? SessaoSelecionada()->session_id : 0;
    LSV->clear();
    // Indexed by s.imagem in the same sense as the tooltips below: 0 running, 1 waiting for a
    // lock, 2 causing one. qBound keeps an unexpected value inside the array.
    static const char *const icones[] = {"●", "◐", "◆"};
    for (int i = 0; i < Monitor.Sessoes.size(); ++i) {
        const TSessao &s = Monitor.Sessoes[i];
        auto *it = new QTreeWidgetItem(LSV, s.colunas());
        // The link from row to session. Sorting moves the rows but not Monitor.Sessoes, so the
        // visual position cannot serve as the index.
        it->setData(0, Qt::UserRole, i);
        it->setData(0, Qt::DecorationRole, QString::fromUtf8(icones[qBound(0, s.imagem, 2)]));
        it->setToolTip(0, s.imagem == 2 ? QStringLiteral("Gerando LOCK")
                                        : (s.imagem == 1 ? QStringLiteral("Esperando LOCK") : QStringLiteral("Executando")));
        PintaItem(it, s);
        if (s.session_id == selecionada)
            LSV->setCurrentItem(it);
    }
    // Columns only grow: what the rows need, or what the user widened them to.
    AjustaLarguraDasColunas(LSV, LSV->header(), [this](int i) { return LSV->columnWidth(i); });
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(LSV->topLevelItemCount()));
}

// Sorts the rows by `coluna`. A click on the current column flips the direction, while a click on
// another keeps it: from column 2 ascending, clicking 2 gives descending, and then clicking 5
// sorts column 5 descending too.
void TfrmConexoesAtivas::Ordena(int coluna, bool doRefresh)
{
    if (coluna == ColunaOrdenacaoSessoes && !doRefresh)
        OrdemCrescenteSessoes = !OrdemCrescenteSessoes;
    ColunaOrdenacaoSessoes = coluna;
    QList<QTreeWidgetItem *> itens;
    // takeTopLevelItem hands over ownership, so until addTopLevelItems below these items belong to
    // nobody; an early return in between would leak them and empty the list.
    while (LSV->topLevelItemCount())
        itens << LSV->takeTopLevelItem(0);
    // The stable sort keeps ties in their previous relative order. Descending tests r > 0 rather
    // than negating r < 0, because equal rows must compare false both ways for the sort to be
    // valid.
    std::stable_sort(itens.begin(), itens.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const TSessao &sa = Monitor.Sessoes[a->data(0, Qt::UserRole).toInt()];
        const TSessao &sb = Monitor.Sessoes[b->data(0, Qt::UserRole).toInt()];
        const int r = TMonitorSessoes::Compara(sa, sb, coluna);
        return OrdemCrescenteSessoes ? r < 0 : r > 0;
    });
    LSV->addTopLevelItems(itens);
}

// Returns nullptr when no row is current, when the current row is not selected, or when its index
// is outside the list. The pointer goes into Monitor.Sessoes, so do not hold it across a refresh;
// callers copy the id or text they need first.
const TSessao *TfrmConexoesAtivas::SessaoSelecionada() const
{
    const QTreeWidgetItem *it = LSV->currentItem();
    if (!it || !it->isSelected())
        return nullptr;
    const int i = it->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < Monitor.Sessoes.size() ? &Monitor.Sessoes[i] : nullptr;
}

// Takes the id by value because the refresh at the end replaces the session list. The stored right
// spares a pointless request, but the server's answer is still handled, since it can refuse or
// find the session already gone. After any answer the list is read again.
void TfrmConexoesAtivas::FinalizaSessao(int session_id)
{
    if (!PodeFinalizarSecoes) {
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para finalizar processos!"), true);
        return;
    }
    // The user's own connection asks the server, which checks the right and ends the other role's session.
    const TFinalizacao r = TMonitorSessoes::FinalizaSessao(session_id, false);
    if (r == TFinalizacao::SemPermissao)
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para finalizar processos!"), true);
    else if (r == TFinalizacao::NaoEncontrada)
        Local->MSG_OK(QStringLiteral("A sessão ") + QString::number(session_id) + QStringLiteral(" não existe mais."), true);
    btnAtualizarClick();
}

// Shows the session's SQL in a resizable window, or in a plain message when `janela` is false. The
// text is fetched before either opens: the timer keeps running under a modal window, and a refresh
// may invalidate `s`.
void TfrmConexoesAtivas::MostraSQL(bool janela)
{
    const TSessao *s = SessaoSelecionada();
    if (!s)
        return;
    const QString texto = TMonitorSessoes::TextoSQL(*s);
    if (!janela) {
        Local->MSG_OK(texto);
        return;
    }
    TfrmSimples frm(this);
    frm.setWindowTitle(QStringLiteral("Texto SQL"));
    frm.FechaComEsc = true;
    auto *l = new QVBoxLayout(&frm);
    auto *red = new QTextEdit(&frm);
    red->setReadOnly(true);
    red->setPlainText(texto);
    red->moveCursor(QTextCursor::Start);
    l->addWidget(red);
    frm.resize(800, 500);
    frm.exec();
}

// Appends the selected id to a comma-separated field: "57" becomes "57, 61". Existing ids are not
// checked, so repeating the command adds the same id again.
void TfrmConexoesAtivas::AcrescentaId(QLineEdit *edt)
{
    const TSessao *s = SessaoSelecionada();
    if (!s)
        return;
    edt->setText(edt->text().isEmpty() ? QString::number(s->session_id)
                                       : edt->text() + QStringLiteral(", ") + QString::number(s->session_id));
}

// F4 and F5 work without a selection; the keys in the second switch need one and are otherwise
// left untouched. Key is a reference, and zeroing it before the action tells the caller that the
// key was used.
void TfrmConexoesAtivas::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    switch (Key) {
    case Qt::Key_F5: Key = 0; btnAtualizarClick(); return;
    case Qt::Key_F4: Key = 0; btnLimpaContadorClick(); return;
    default: break;
    }
    if (!SessaoSelecionada())
        return;
    switch (Key) {
    case Qt::Key_F1: Key = 0; MostraSQL(true); break;
    case Qt::Key_F2: Key = 0; MostraSQL(false); break;
    case Qt::Key_F3: Key = 0; AcrescentaId(EdtListaIDsIgnorados); break;
    case Qt::Key_F6: Key = 0; AcrescentaId(EdtListaIDsDestacados1); break;
    case Qt::Key_F7: Key = 0; AcrescentaId(EdtListaIDsDestacados2); break;
    default: break;
    }
}

bool TfrmConexoesAtivas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Zeroing the fields also stops the timer, through their change handlers and
        // AtualizaIntervalo. Automatic refresh stays off until a positive number is entered.
        if (watched == lblQtdSegundos) {
            EdtTempo->setValor(0);
            UpDown1->setValue(0);
            QApplication::beep();
            return true;
        }
        // Only labels whose buddy is a line edit clear something; other double-clicks go on to the
        // base class.
        if (auto *l = qobject_cast<QLabel *>(watched))
            if (auto *e = qobject_cast<QLineEdit *>(l->buddy())) {
                e->clear();
                return true;
            }
    }
    // Delete ends the selected session, but unlike the menu command it asks first. The key is
    // consumed even when the answer is no.
    if (watched == LSV && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && SessaoSelecionada()) {
        if (Local->MSG_SIM_NAO(QStringLiteral("Deseja finalizar este processo?")) == mrYes)
            FinalizaSessao(SessaoSelecionada()->session_id);
        return true;
    }
    return TfrmSimples::eventFilter(watched, event);
}
