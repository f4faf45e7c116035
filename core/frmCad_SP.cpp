/*
 * Builds a registration window with two tabs, a searchable grid over QRY and a data page, and
 * carries a record from the list to the database and back. The toolbar handlers go through the
 * base class first and then open the data page, where tbsDadosShow blanks or loads the fields
 * according to the mode. Saving and deleting run their procedures inside a transaction and then
 * read the list again. The mode from GetOp and the key in ChaveID are shared by the query, the
 * page and the writes, so both must be right before the list is reopened.
 */
#include "core/frmCad_SP.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

static QLabel *rotuloNegrito(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

TfrmCad_SP::TfrmCad_SP(QWidget *parent) : TfrmCad(parent)
{
    resize(694, 455);
    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    // Created without a parent: addTab hands both pages to PGC, which then owns them.
    tbsLista = new QWidget;
    tbsLista->setObjectName(QStringLiteral("tbsLista"));
    tbsDados = new QWidget;
    tbsDados->setObjectName(QStringLiteral("tbsDados"));
    PGC->addTab(tbsLista, QStringLiteral("&Lista"));
    PGC->addTab(tbsDados, QStringLiteral("&Dados"));
    LayoutPrincipal->addWidget(PGC);

    auto *lista = new QVBoxLayout(tbsLista);
    lista->setContentsMargins(0, 0, 0, 0);
    PNL = new QFrame(tbsLista);
    PNL->setObjectName(QStringLiteral("PNL"));
    PNL->setFixedHeight(40);
    auto *barra = new QHBoxLayout(PNL);
    Label1 = rotuloNegrito(QStringLiteral("Localizar por:"), PNL);
    cmbLocalizaPor = new QComboBox(PNL);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    Label1->setBuddy(cmbLocalizaPor);
    Label2 = rotuloNegrito(QStringLiteral("Informação a ser pesquisada:"), PNL);
    EdtTextoLocaliza = new QLineEdit(PNL);
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    EdtTextoLocaliza->setToolTip(QStringLiteral("Deve se Informar o que se deseja Pesquisar"));
    Label2->setBuddy(EdtTextoLocaliza);
    BtnLocaliza = new QToolButton(PNL);
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    BtnLocaliza->setText(QStringLiteral("Localiza"));
    BtnLocaliza->setFont(Label1->font());
    lblQtdResultado = new QLabel(QStringLiteral("Qtd:"), PNL);
    lblQtdResultado->setObjectName(QStringLiteral("lblQtdResultado"));
    barra->addWidget(Label1);
    barra->addWidget(cmbLocalizaPor);
    barra->addWidget(Label2);
    barra->addWidget(EdtTextoLocaliza, 1);
    barra->addWidget(BtnLocaliza);
    barra->addWidget(lblQtdResultado);
    lista->addWidget(PNL);

    dbg = new DataGrid(tbsLista);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSet(&QRY);
    // Lets eventFilter see Enter before the grid handles it.
    dbg->installEventFilter(this);
    lista->addWidget(dbg, 1);

    pnlBaixo = new QFrame(tbsLista);
    pnlBaixo->setObjectName(QStringLiteral("pnlBaixo"));
    pnlBaixo->setFixedHeight(41);
    auto *baixo = new QHBoxLayout(pnlBaixo);
    baixo->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlBaixo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    baixo->addWidget(btnOK);
    // Stays hidden until FormShow finds Secundaria set.
    pnlBaixo->setVisible(false);
    lista->addWidget(pnlBaixo);

    // Default procedure names, replaced when a screen calls DescreveTabela or sets its own.
    SPI.setProcName(QStringLiteral("dbo.SPItipos"));
    SPU.setProcName(QStringLiteral("dbo.SPUtipos"));
    SPD.setProcName(QStringLiteral("dbo.SPDtipos"));

    // Connected after the tabs and the grid exist, because QTabWidget emits currentChanged when
    // its first tab is added and tbsListaShow would then use a grid not yet created. The lambdas
    // call virtual methods at signal time, so a descendant's overrides are reached although the
    // connections are made in this constructor.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            tbsListaShow();
        else if (i == 1)
            tbsDadosShow();
    });
    connect(dbg, &QAbstractItemView::doubleClicked, this, [this] { dbgDblClick(); });
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, [this] { btnLocalizaClick(); });
    connect(BtnLocaliza, &QToolButton::clicked, this, [this] { btnLocalizaClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// Works on widgets the constructor has already built. After it, a lookup by object name must use
// the new names, for example "DBG" instead of "dbg".
void TfrmCad_SP::ComoVariante()
{
    tbtInclui->setText(QStringLiteral("&Incluir"));
    tbtAltera->setText(QStringLiteral("&Alterar"));
    tbtCancela->setText(QStringLiteral("&Cancelar"));
    tbtGrava->setText(QStringLiteral("&Gravar"));
    tbtExclui->setText(QStringLiteral("E&xcluir"));
    dbg->setObjectName(QStringLiteral("DBG"));
    EdtTextoLocaliza->setObjectName(QStringLiteral("edtTextoLocaliza"));
    BtnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    BtnLocaliza->setText(QStringLiteral("Localizar"));
    cmbLocalizaPor->setMaxVisibleItems(12);
    lblQtdResultado->setVisible(false);
    GuardaTodosOsModos = true;
    // With these two flags false, AbreLista and ExecutaGravacao only call the descendant's
    // methods, so its MontaQry has to open QRY and its SetInsert and SetUpdate have to execute
    // their procedures.
    BaseAbreQry = false;
    BaseExecutaProcs = false;
    MostraContagem = false;
}

// Rebuilds the list for the current mode. The lambda captures by reference, so it may run only
// while this call is still active.
void TfrmCad_SP::AbreLista(bool PreencherCampos)
{
    Versao.LeLista(QRY, [&] {
        if (BaseAbreQry) {
            // Closed first, so that MontaQry can replace the SQL and its parameters before the
            // query is opened again.
            QRY.close();
            MontaQry(PreencherCampos);
            QRY.open();
        } else {
            MontaQry(PreencherCampos);
        }
    });
    dbg->refresh();
}

void TfrmCad_SP::MostraQuantidade()
{
    if (MostraContagem)
        lblQtdResultado->setText(QStringLiteral("Qtd.: %1").arg(QRY.recordCount()));
}

void TfrmCad_SP::AbrePaginaDados()
{
    // setCurrentIndex emits currentChanged only when the index changes, so a data page already in
    // front has to be refreshed by a direct call.
    if (PGC->currentIndex() == 1)
        tbsDadosShow();
    else
        PGC->setCurrentIndex(1);
}

// In Qt, disabling a widget disables its children too, so the fields need no handling of their
// own.
void TfrmCad_SP::DadosEditaveis(bool editaveis) { tbsDados->setEnabled(editaveis); }

bool TfrmCad_SP::DadosRecebemFoco() const { return tbsDados->isEnabled(); }

// Sets the opening state in a fixed order: rights, list tab, lookup lists, mode b, the list itself
// and, for a picker, the OK panel.
void TfrmCad_SP::FormShow()
{
    TfrmCad::FormShow();
    const int tag = Tag(this);
    if (tag != 0) {
        // A granted screen code opens the picker for editing too; a denied one keeps it look-up only.
        Consulta = !Local->TemPermissao(tag);
        // The codes of its buttons and actions (detail pages' included) still apply; the toolbar is
        // set by the mode below and checks its buttons when pressed.
        Local->DesabilitaOperacoes(this, true);
    } else {
        Local->DesabilitaOperacoes(this);
    }
    // A tag of 0 means the operation has no code of its own and is not denied here. With TagInclui
    // 0, NaoInclui is false; with TagInclui 120, it is the opposite of what TemPermissao(120)
    // answers.
    NaoInclui = TagInclui != 0 && !Local->TemPermissao(TagInclui);
    NaoAltera = TagAltera != 0 && !Local->TemPermissao(TagAltera);
    NaoExclui = TagExclui != 0 && !Local->TemPermissao(TagExclui);
    // User id 0 is exempt from the three denials, whatever the tags say.
    if (Local->idUsuario == 0)
        NaoInclui = NaoAltera = NaoExclui = false;

    {
        // Signals are held so that going back to the list tab does not run tbsListaShow before the
        // mode and the list are ready.
        const QSignalBlocker b(PGC);
        PGC->setCurrentIndex(0);
    }
    PaginaInicialDosDados();
    // An empty combo box has no item 0, so its selection is cleared with -1.
    cmbLocalizaPor->setCurrentIndex(cmbLocalizaPor->count() > 0 ? 0 : -1);
    LeTamanhos();
    RetornaDados();
    // Has to come before AbreLista: the described MontaQry reads the mode, and a leftover i or u
    // would select only the record ChaveID.
    Operacao(TOperacao::b);
    AbreLista(false);
    lblQtdResultado->setText(QString());
    SetVisible();

    pnlBaixo->setVisible(false);
    if (Secundaria) {
        pnlBaixo->setVisible(true);
        // A look-up-only picker loses the toolbar and the tab bar, which leaves the search bar,
        // the grid and the OK button.
        if (Consulta) {
            QString titulo = windowTitle();
            if (titulo.contains(QLatin1String("Cadastro de"))) {
                // The replaced text is 12 characters long, trailing space included: "Cadastro de
                // Bancos" becomes "Localizar Bancos".
                const int p = titulo.indexOf(QLatin1String("Cadastro de "), 0, Qt::CaseInsensitive);
                if (p >= 0)
                    titulo.replace(p, 12, QStringLiteral("Localizar "));
                setWindowTitle(titulo);
            }
            ToolBar1->setVisible(false);
            PGC->tabBar()->setVisible(false);
            const QSignalBlocker b(PGC);
            PGC->setCurrentIndex(0);
        }
    }
    EdtTextoLocaliza->setFocus();
}

void TfrmCad_SP::FormClose(TCloseAction &Action)
{
    // Registration windows are released when they close, as MDI children or as dialogs.
    Action = caFree;
}

void TfrmCad_SP::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmCad::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Key is a reference, so the zero tells the caller that Escape has been dealt with.
        Key = 0;
        Fecha(2);
    }
}

bool TfrmCad_SP::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid acts as a double click; returning true stops the event, so the grid does
    // not handle the key as well.
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            dbgDblClick();
            return true;
        }
    }
    return TfrmCad::eventFilter(watched, event);
}

void TfrmCad_SP::tbsListaShow() { dbg->setFocus(); }

// Prepares the data page for the current mode: blank in i, filled from QRY's current row
// otherwise, and editable only in i and u.
void TfrmCad_SP::tbsDadosShow()
{
    PaginaInicialDosDados();
    const TOperacao op = GetOp();
    DadosEditaveis(op == TOperacao::i || op == TOperacao::u);
    if (op == TOperacao::i) {
        Limpa();
        LimpaDescritos();
    } else
        SetFields();
    // Comes after SetFields, which sets ChaveID from the loaded row, so the version kept belongs
    // to the record being edited.
    if (op == TOperacao::u)
        Versao.Guarda(ChaveID);
    // A disabled page cannot take the keyboard focus.
    if (DadosRecebemFoco())
        Foco();
}

void TfrmCad_SP::dbgDblClick()
{
    if (QRY.isEmpty())
        return;
    // QRY must stand on the grid's row before SetFields reads it, which happens in btnOKClick or,
    // through the tab change, in tbsDadosShow.
    dbg->syncCurrentRow();
    if (Secundaria)
        btnOKClick();
    else
        PGC->setCurrentIndex(1);
}

void TfrmCad_SP::tbtIncluiClick()
{
    // Runs first, because tbsDadosShow looks at the mode to decide between a blank page and a
    // loaded row.
    TfrmCad::tbtIncluiClick();
    if (!NaoInclui)
        AbrePaginaDados();
}

void TfrmCad_SP::tbtAlteraClick()
{
    // Asked before the base handler runs, so a refused row leaves the window as it was.
    if (LinhaDoSistemaRecusada(false))
        return;
    TfrmCad::tbtAlteraClick();
    if (!NaoAltera)
        AbrePaginaDados();
}

void TfrmCad_SP::tbtCancelaClick()
{
    TfrmCad::tbtCancelaClick();
    DadosEditaveis(false);
}

db::Connection &TfrmCad_SP::ConexaoDaGravacao()
{
    db::Connection *c = SPI.connection();
    if (!c)
        throw db::DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    return *c;
}

void TfrmCad_SP::ExecutaGravacao(TOperacao op)
{
    if (op == TOperacao::i) {
        SetInsert();
        if (BaseExecutaProcs)
            SPI.execProc();
        // The key is an output of SPI, so it can be read only after the procedure has run.
        SetKey();
    } else {
        SetUpdate();
        if (BaseExecutaProcs)
            SPU.execProc();
    }
}

// Validates, compares the row's version, writes, commits and then shows the saved record in the
// list. The flag gravado marks the commit: an exception before it keeps the mode and puts the old
// key back, while one after it is only reported, since the record is already stored.
void TfrmCad_SP::tbtGravaClick()
{
    const TOperacao op = GetOp();
    const int chaveAntes = ChaveID;
    bool gravado = false;
    if ((op == TOperacao::i || op == TOperacao::u) && !ValidaCampos())
        return;
    try {
        if (op == TOperacao::i || op == TOperacao::u) {
            // The record and every follow-up write of the descendant are one transaction: all or nothing.
            db::Connection &conexao = ConexaoDaGravacao();
            db::Transaction t(conexao);
            QString recusa;
            if (op == TOperacao::u && Versao.Definida() && !Versao.Confere(conexao, ChaveID, &recusa)) {
                // Changed by someone else since it was loaded, or the check refused: nothing written,
                // mode and typing kept.
                t.rollback();
                Local->MSG_OK(recusa.isEmpty() ? TVersaoRegistro::Mensagem() : recusa, true);
                return;
            }
            ExecutaGravacao(op);
            t.commit();
            if (op == TOperacao::u)
                Versao.Esquece();
        }
        gravado = true;
        AposExecutarGravacao();
        // Reopened while ChaveID holds the final key, so a described screen lists just the saved
        // record: an insert that returned key 57 reads only row 57.
        AbreLista(true);
        MostraQuantidade();
        SetVisible();
        if (GuardaTodosOsModos) {
            Operacao(ModoAposGravar);   // the variants keep b (or s) until the next action
            DadosEditaveis(false);
        } else {
            SetOp(TOperacao::b);
            DadosEditaveis(false);
            TfrmCad::tbtGravaClick();   // toolbar of a saved record
        }
        // Must follow the mode change above, because btnOKClick answers nothing in modes i and u.
        if (Secundaria)
            btnOKClick();
    } catch (const std::exception &e) {
        // Before the commit nothing was written: the mode and the typed data stay for another try.
        if (!gravado)
            ChaveID = chaveAntes;
        // A procedure's refusal gets its own wording only before the commit; an error raised later
        // falls to the general message, whatever its type.
        const auto *recusa = gravado ? nullptr : dynamic_cast<const db::ProcedimentoRecusado *>(&e);
        if (recusa)
            Local->MSG_OK((op == TOperacao::i ? QStringLiteral("Tentativa de Inserir falhou!")
                                              : QStringLiteral("Tentativa de Alterar falhou!")) +
                              QStringLiteral("\r\r") + recusa->message(),
                          true);
        else
            Local->MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \r\r") + QString::fromUtf8(e.what()), true);
    }
}

// Opens the data page before asking, so the user sees the record and SetFields sets the ChaveID
// that SetDelete uses. Whether confirmed, declined or refused by the procedure, it ends on the
// list tab in mode b; any other error cancels the operation and is passed on to the caller.
void TfrmCad_SP::tbtExcluiClick()
{
    if (LinhaDoSistemaRecusada(true))
        return;
    TfrmCad::tbtExcluiClick();
    if (NaoExclui)
        return;
    AbrePaginaDados();
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este cadastro?")) == mrYes) {
        try {
            {
                // The inner block ends the transaction before the list is read again.
                db::Transaction t(ConexaoDaGravacao());
                SetDelete();
                if (BaseExecutaProcs)
                    SPD.execProc();
                t.commit();
            }
            AbreLista(true);
            MostraQuantidade();
            SetVisible();
        } catch (const db::ProcedimentoRecusado &e) {
            Local->MSG_OK(QStringLiteral("Tentativa de Excluir falhou!\r\r") + e.message(), true);
        } catch (...) {
            tbtCancelaClick();
            throw;
        }
    }
    Operacao(TOperacao::b);
    PGC->setCurrentIndex(0);
    PaginaInicialDosDados();
    DadosEditaveis(false);
}

void TfrmCad_SP::btnLocalizaClick()
{
    if (EdtTextoLocaliza->text().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que se desejar Pesquisar."));
        return;
    }
    // Mode l lasts only while the list is rebuilt: it makes the described MontaQry apply the
    // search text and leave out the row limit.
    SetOp(TOperacao::l);
    AbreLista(false);
    MostraQuantidade();
    SetOp(TOperacao::b);
    SetVisible();
}

void TfrmCad_SP::btnOKClick()
{
    // Nothing to answer from an empty list, nor while a record is being typed (a refused include
    // leaves the list as it was: its row is not the user's choice).
    if (QRY.isEmpty() || GetOp() == TOperacao::i || GetOp() == TOperacao::u)
        return;
    dbg->syncCurrentRow();
    // Sets ChaveID from the chosen row, so it has to run before the key is handed over as text:
    // key 42 is answered as "42".
    SetFields();
    Local->Coringa = QString::number(ChaveID);
    done(mrOk);
}
