/*
 * Builds the main window's menus, popups and toolbar and runs the commands and session steps that
 * belong to it. The constructor registers the core screens, builds menu and popups, and last the
 * toolbar, which finds the popups by name. A click hands its action to ExecutaItem();
 * ExecutaComando() treats the commands known here and leaves the others to the base class. After
 * login, guarda carries the working-hours state that the clock timer, the status bar and the
 * first-activation checks share.
 */
#include "core/frmPrincipal.h"
#include "core/Local.h"
#include "core/MenuPrincipal.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/frmBoasVindas.h"
#include "core/frmSobre.h"
#include "core/frmVisualizaProcedimentosEmpresa.h"
#include "core/AvisosPosLogin.h"
#include "core/SegredosServidor.h"
#include "core/frmExibirMensagem.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TfrmPrincipal *frmPrincipal = nullptr;

// Skips a name that is already taken, so an earlier registration wins and a repeated call changes
// nothing. The functions given create a screen only when it is asked for.
void RegistraTelasDoNucleo()
{
    if (!Telas::existe(QStringLiteral("TfrmBoasVindas")))
        Telas::registra(QStringLiteral("TfrmBoasVindas"), [] { return static_cast<QWidget *>(new TfrmBoasVindas()); });
    if (!Telas::existe(QStringLiteral("TfrmSobre")))
        Telas::registra(QStringLiteral("TfrmSobre"), [] { return static_cast<QWidget *>(new TfrmSobre()); });
    if (!Telas::existe(QStringLiteral("TfrmVisualizaProcedimentosEmpresa")))
        Telas::registra(QStringLiteral("TfrmVisualizaProcedimentosEmpresa"),
                        [] { return static_cast<QWidget *>(new TfrmVisualizaProcedimentosEmpresa()); });
}

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : TfrmPrincipalPai(parent)
{
    frmPrincipal = this;
    RegistraTelasDoNucleo();
    // Lets the guard end the program without knowing this window.
    guarda.Encerrar = [this] { EncerraPrograma(); };
    setMinimumSize(522, 394);
    Area->Esticar = false;
    // Given to both menu builders, so main-menu and popup entries take the same path on a click.
    auto liga = [this](QAction *a, const ItemMenu &) { connect(a, &QAction::triggered, this, [this, a] { ExecutaItem(a); }); };
    MenusPrincipais = MontaMenuPrincipal(menuBar(), liga);
    for (QMenu *m : MenusPrincipais)
        if (m->objectName() == QLatin1String("&Janela")) {
            // The open windows are listed at the end of the window menu.
            connect(m, &QMenu::aboutToShow, this, [this, m] {
                // Removes the entries of the previous opening, known by the property; fixed
                // entries lack it and read as false. actions() returns a copy of the list, so
                // deleting inside the loop is allowed.
                for (QAction *a : m->actions())
                    if (a->property("janelaAberta").toBool())
                        delete a;
                for (QMdiSubWindow *w : Area->subWindowList()) {
                    QAction *a = m->addAction(w->windowTitle());
                    a->setProperty("janelaAberta", true);
                    // The captured window pointer is renewed each time the menu opens, because the
                    // entries are rebuilt from the current list.
                    connect(a, &QAction::triggered, this, [this, w] { Area->setActiveSubWindow(w); });
                }
            });
        }
    for (const Popup &p : PopupsPrincipal()) {
        auto *m = new QMenu(this);
        // MontaBarra() looks the popup up by this name among the window's children, so both the
        // name and the parent are needed.
        m->setObjectName(p.nome);
        MontaItensMenu(m, p.itens, liga);
        if (p.nome == QLatin1String("popCPD")) popCPD = m;
        else if (p.nome == QLatin1String("popImpressao")) popImpressao = m;
        else if (p.nome == QLatin1String("popConvenio")) popConvenio = m;
        else popCaixaAnalitico = m;
    }
    for (QMenu *m : {popCPD, popImpressao, popConvenio})
        connect(m, &QMenu::aboutToShow, this, &TfrmPrincipal::popCPDPopup);
    // Must come after the popups: a button whose popup is not found would be treated as one that
    // opens a screen.
    MontaBarra();
}

// A button either opens a popup menu or carries a destination to run. Both kinds are added to the
// toolbar, and one with nothing to offer is hidden.
void TfrmPrincipal::MontaBarra()
{
    static const QStyle::StandardPixmap icones[] = {
        QStyle::SP_FileDialogInfoView, QStyle::SP_DialogNoButton, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon, QStyle::SP_FileDialogListView, QStyle::SP_DirOpenIcon,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DriveNetIcon, QStyle::SP_FileDialogStart, QStyle::SP_DialogHelpButton,
        QStyle::SP_BrowserReload, QStyle::SP_DirHomeIcon, QStyle::SP_DialogApplyButton, QStyle::SP_FileDialogToParent};
    int n = 0;
    for (const BotaoBarra &b : BotoesBarraPrincipal()) {
        // The 15 must match the number of icons above; the sixteenth button (n = 15) starts again
        // with the first icon.
        auto *a = new QAction(style()->standardIcon(icones[n++ % 15]), b.dica, this);
        a->setObjectName(b.nome);
        a->setToolTip(b.dica);
        SetTag(a, b.codigo);
        QMenu *pop = b.destino == QLatin1String("popFazerLogin") ? popFazerLogin : findChild<QMenu *>(b.destino);
        bool visivel = true;
        if (pop && b.destino.startsWith(QLatin1String("pop"))) {
            a->setMenu(pop);
            // Starts hidden and shows if at least one entry other than a separator is visible.
            visivel = false;
            for (QAction *i : pop->actions())
                visivel = visivel || (!i->isSeparator() && i->isVisible());
        } else {
            ItemMenu it;
            it.destino = b.destino;
            it.codigo = b.codigo;
            visivel = ItemDisponivel(it);
            // The click passes on nothing but the action, so the destination and the modal mark
            // travel as its properties.
            a->setProperty("destino", b.destino);
            a->setProperty("modal", b.destino == QLatin1String("TfrmBaixaUnificada"));
            connect(a, &QAction::triggered, this, [this, a] { ExecutaItem(a); });
        }
        a->setVisible(visivel);
        TLB->addAction(a);
        // The tool button exists only after addAction(). Instant popup opens the menu on a plain
        // click, as the action has no command of its own.
        if (auto *btn = qobject_cast<QToolButton *>(TLB->widgetForAction(a)); btn && a->menu())
            btn->setPopupMode(QToolButton::InstantPopup);
        // Separators only follow a button that shows.
        if (b.separadorDepois && visivel)
            TLB->addSeparator();
    }
}

// Runs at each opening, so changed rights show at once. Tag 0 means no permission is needed. A
// denial outweighs a permission: a tag found in both lists is disabled.
void TfrmPrincipal::popCPDPopup()
{
    for (QAction *a : popCPD->actions()) {
        const int tag = Tag(a);
        const QString t = QString::number(tag);
        bool ok = tag == 0 || Local->Permissoes.contains(t);
        if (tag != 0 && Local->Negacoes.contains(t))
            ok = false;
        a->setEnabled(ok);
    }
}

// Keeps at most two contract windows, a main and an auxiliary one, told apart by title alone; the
// titles set below must equal those searched for. If just the auxiliary is open, the next one
// becomes the main window again.
void TfrmPrincipal::AbreCadastroDeContrato()
{
    static const QString principal = QStringLiteral("Cadastro de Contratos");
    static const QString auxiliar = QStringLiteral("Cadastro de Contratos - JANELA AUXILIAR");
    bool temPrincipal = false, temAuxiliar = false;
    for (QMdiSubWindow *w : Area->subWindowList()) {
        // Reads the title of the inner form, which is where it is set below, and falls back to the
        // frame when there is no form.
        const QString t = w->widget() ? w->widget()->windowTitle() : w->windowTitle();
        temPrincipal = temPrincipal || t == principal;
        temAuxiliar = temAuxiliar || t == auxiliar;
    }
    if (temPrincipal && temAuxiliar) {
        Local->CriaForm(QStringLiteral("TfrmCadastroDeContrato"), false);
        return;
    }
    QWidget *frm = Telas::cria(QStringLiteral("TfrmCadastroDeContrato"));
    if (!frm)
        return;
    // Form and frame are both freed on closing, so a closed window's title becomes available
    // again.
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->setWindowTitle(temPrincipal ? auxiliar : principal);
    QMdiSubWindow *sub = Area->addSubWindow(frm);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(temPrincipal ? QPoint(25, 25) : QPoint(0, 0));
    sub->show();
}

void TfrmPrincipal::ExecutaComando(const QString &c)
{
    if (c == QLatin1String("@Contrato")) {
        // Contract windows have their own way in because two may be open at once.
        AbreCadastroDeContrato();
    } else if (c == QLatin1String("@ProtocoloQJX")) {
        // Only for a user who has a user in the quality system (read again: it may have been given since).
        if (Local->idUsuarioQJX == 0)
            Local->idUsuarioQJX = Local->Volte(QStringLiteral("select min(idUsuario) as idUsuario from vwqjxUsuario"
                                                             " where idUsuarioTessar = :id"),
                                               QStringLiteral("idUsuario"), QVariantMap{{QStringLiteral("id"), Local->idUsuario}}, 0)
                                      .toInt();
        if (Local->idUsuarioQJX == 0)
            Local->MSG_OK(QStringLiteral("Usuário Sem Permissão para Acessar esta tela."));
        else
            Local->CriaForm(QStringLiteral("TfrmCadProtocoloQJX"), false);
    } else if (c == QLatin1String("@GlobalObsoleto")) {
        Local->MSG_OK(QStringLiteral("Esta opção está obsoleta, dê preferência para a versão PÚBLICA!"));
        Local->CriaForm(QStringLiteral("TfrmLancamentoGlobal"), false);
    } else {
        TfrmPrincipalPai::ExecutaComando(c);
    }
}

void TfrmPrincipal::resizeEvent(QResizeEvent *e)
{
    TfrmPrincipalPai::resizeEvent(e);
    Area->viewport()->update();
}

// ------------------------------------------------------------ after-login checks

void TfrmPrincipal::InicioDeSessao()
{
    guarda.NovoLogin(*Local);
    InstalaSegredosDoServidor();
    // A workstation's old secrets go to the server at the login of a user who may change parameters.
    if (Local->Ini) {
        // A failure to move the secrets is shown to the user and does not stop the login.
        try {
            MoveSegredosDoConfig(*Local->Ini, *Local);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Não foi possível guardar no servidor os segredos do Config.ini: ")
                              + QString::fromUtf8(e.what()),
                          true);
        }
    }
}

// The :: picks the free function; without it the method would call itself without end.
void TfrmPrincipal::MostraMensagensNaoLidas() { ::MostraMensagensNaoLidas(); }

// Panel text and timer follow the state that Executa() leaves in guarda, so it has to run first.
void TfrmPrincipal::ExecutaGuardaExpediente()
{
    guarda.Executa(*Local);
    if (StatusBar1.size() > 5)
        StatusBar1[5]->setText(guarda.Painel);
    // A running timer is left alone, since start() would begin its interval anew.
    if (guarda.TimerAtivo && !tmrRelogio->isActive())
        tmrRelogio->start();
    else if (!guarda.TimerAtivo)
        tmrRelogio->stop();
}

// The general checks run at every call. They may end the program through the guard, so Encerrado()
// is asked before the notices.
void TfrmPrincipal::ChecagensPrimeiraAtivacao()
{
    ::ChecagensPrimeiraAtivacao(*Local, guarda);
    // The main menu's own notices come once per run of the program.
    if (PrimeiraMensagem && !Encerrado()) {
        // Cleared before the notices run, so an activation caused by one of their windows cannot
        // start them again.
        PrimeiraMensagem = false;
        ExecutaAvisosPrimeiraAtivacao(*Local, this);
    }
}
