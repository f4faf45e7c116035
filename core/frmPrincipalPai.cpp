/*
 * Runs the main window's session cycle: it collects login data, shows the login dialog, and on
 * success refreshes the picture, permissions, labels and notices, or ends the program otherwise.
 * Inicia feeds Parametros to FazerLogin, which hands over to AposLogin or EncerraPrograma. Menu
 * actions go through ExecutaItem, which either runs an "@" command or opens a screen by name. The
 * menu search shares the box and its result list between the event filter and the text-change
 * handler. Local, the session object, must exist before the window is constructed, because the
 * user's card already reads it there.
 */
#include "core/frmPrincipalPai.h"
#include "core/Atualizacao.h"
#include "core/DM.h"
#include "core/ui/Desenho.h"
#include "core/Local.h"
#include "core/MenuPrincipal.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmAlteraSenha.h"
#include "core/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHostAddress>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ctime>
#endif

namespace {
// The hint is real text in the box, not a placeholder: the event filter removes it on focus and
// writes it back when the box is left empty.
const QString kLocalizar = QStringLiteral("Localizar menu");

// Turns a stored colour name or number into a QColor. Text that can't be read as a colour,
// including an empty one, gives black, so the result is always valid.
QColor corDoNome(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.compare(QLatin1String("clBlack"), Qt::CaseInsensitive) == 0)
        return Qt::black;
    if (n.compare(QLatin1String("clWhite"), Qt::CaseInsensitive) == 0)
        return Qt::white;
    bool ok = false;
    // A leading $ means hexadecimal, otherwise decimal. Red sits in the lowest byte: "$00FF0000"
    // becomes red 0, green 0, blue 255, while "255" becomes pure red.
    const uint v = n.startsWith(QLatin1Char('$')) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok);
    if (ok)   // a Windows colour value: 0x00BBGGRR
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    // Other names lose their "cl" prefix and are looked up as Qt colour names, so "clRed" is
    // searched as "Red".
    const QColor c = QColor::fromString(n.startsWith(QLatin1String("cl")) ? n.mid(2) : n);
    return c.isValid() ? c : QColor(Qt::black);
}
} // namespace

void AjustaRelogioDoComputador(const QDateTime &servidor)
{
    // An invalid server time leaves the clock alone.
    if (!servidor.isValid())
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    // The distance is absolute, so a clock that is ahead or behind is treated alike: 1999 ms is
    // left, 2000 ms is corrected.
    if (qAbs(agora.msecsTo(servidor)) < 2000)
        return;   // already in step
    // Date and time to the second come from the server; the milliseconds stay.
    const QDateTime novo(servidor.date(), QTime(servidor.time().hour(), servidor.time().minute(),
                                                servidor.time().second(), agora.time().msec()));
#ifdef Q_OS_WIN
    // Starts zeroed. The day of the week stays 0, which does no harm because SetLocalTime ignores
    // that field.
    SYSTEMTIME st{};
    st.wYear = WORD(novo.date().year());
    st.wMonth = WORD(novo.date().month());
    st.wDay = WORD(novo.date().day());
    st.wHour = WORD(novo.time().hour());
    st.wMinute = WORD(novo.time().minute());
    st.wSecond = WORD(novo.time().second());
    st.wMilliseconds = WORD(novo.time().msec());
    SetLocalTime(&st);
#else
    // Splits the epoch milliseconds into seconds and nanoseconds: 1700000000250 gives 1700000000 s
    // and 250000000 ns.
    const qint64 ms = novo.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    (void)clock_settime(CLOCK_REALTIME, &ts);   // refused without the privilege: the clock stays
#endif
}

void TAreaPrincipal::paintEvent(QPaintEvent *e)
{
    // The base class paints first, so that the picture and texts land on top of its background.
    // The painter must be opened on the viewport, because a scroll area's content is drawn there
    // and not on the widget itself.
    QMdiArea::paintEvent(e);
    QPainter p(viewport());
    const QRect r = viewport()->rect();
    if (!ImgPrincipal.isNull()) {
        if (Esticar) {
            // Stretching fills the viewport without keeping the picture's proportions.
            p.drawPixmap(r, ImgPrincipal);
        } else {
            // Centres the picture: one of 700x400 in a 1000x600 viewport starts at (150, 100). A
            // picture larger than the viewport gets a negative origin and is cropped equally on
            // both sides.
            const QPoint o((r.width() - ImgPrincipal.width()) / 2, (r.height() - ImgPrincipal.height()) / 2);
            p.fillRect(r, Qt::white);
            p.drawPixmap(o, ImgPrincipal);
        }
    }
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    // The same name is drawn twice, the shadow first and 2 pixels right and down, so the coloured
    // text covers most of it.
    p.setPen(QColor(0x41, 0x41, 0x41));   // shadow
    p.drawText(QPoint(22, 62), nmPrograma);
    p.setPen(CorPrograma);
    p.drawText(QPoint(20, 60), nmPrograma);
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::darkGray);
    p.drawText(QPoint(22, 84), dsPrograma);
    // Leaves a 16-pixel margin on the right. The user's name is drawn 44 pixels lower in the same
    // column, below the two bold lines.
    const QRect direita(r.left(), 10, r.width() - 16, 80);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(direita, Qt::AlignRight | Qt::AlignTop, Usuario + QLatin1Char('\n') + Filial);
    f.setBold(false);
    p.setFont(f);
    p.drawText(direita.adjusted(0, 44, 0, 0), Qt::AlignRight | Qt::AlignTop, NmUsuario);
}

TfrmPrincipalPai::TfrmPrincipalPai(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setMinimumSize(652, 492);
    // Created before anything else uses it: Telas receives it as the place for MDI screens, and
    // CarregaFundo and AposLogin write to its fields.
    Area = new TAreaPrincipal(this);
    setCentralWidget(Area);
    Telas::setAreaMdi(Area);
    // Kept for the whole run, because CarregaFundo returns to it when no stored picture can be
    // used.
    ImagemPadrao = ImagemGradiente(QSize(700, 400), QColor(235, 242, 250), QColor(190, 210, 235));
    Area->ImgPrincipal = ImagemPadrao;

    // Makes six panels. AposLogin addresses them by position, so a change of order here must be
    // matched there.
    for (int w : {100, 200, 200, 200, 200, 200}) {
        auto *l = new QLabel(this);
        l->setMinimumWidth(w);
        statusBar()->addWidget(l);
        StatusBar1 << l;
    }
    TLB = addToolBar(QStringLiteral("TLB"));
    TLB->setObjectName(QStringLiteral("TLB"));
    TLB->setIconSize(QSize(48, 48));
    TLB->setMovable(false);
    MontaPopupLogin();
    MontaPesquisa();

    tmrRelogio = new QTimer(this);
    // Ten minutes. The timer is not started here but by FazerLogin; its ticks reach the override
    // in the derived class because the call is virtual and happens after construction.
    tmrRelogio->setInterval(600000);
    connect(tmrRelogio, &QTimer::timeout, this, [this] { ExecutaGuardaExpediente(); });

    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] { FazerLogin(); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // Taking the focus also empties the box, through the event filter.
    connect(f3, &QShortcut::activated, this, [this] { edtPesquisaMenus->setFocus(); });
}

TfrmPrincipalPai::~TfrmPrincipalPai()
{
    // The registration is withdrawn only if it still points to this window's area, so another
    // window's area is not unregistered.
    if (Telas::areaMdi() == Area)
        Telas::setAreaMdi(nullptr);
    // Deleting a child detaches it from its parent, so Qt does not delete it a second time. Null
    // is fine when no search was made.
    delete lsbPesquisaMenus;
}

void TfrmPrincipalPai::MontaPopupLogin()
{
    popFazerLogin = new QMenu(this);
    popFazerLogin->setObjectName(QStringLiteral("popFazerLogin"));
    QVector<ItemMenu> itens;
    // Captions are converted from UTF-8 because they contain accented letters. A destination
    // starting with "@" ends up in ExecutaComando.
    auto add = [&itens](const char *caption, const char *destino) {
        ItemMenu i;
        i.caption = QString::fromUtf8(caption);
        i.destino = QString::fromUtf8(destino);
        itens << i;
    };
    add("Altera Minha Senha", "@AlteraSenha");
    add("-", "");
    add("&Reiniciar Programa", "@Reiniciar");
    add("&Instalar Última Versão", "@InstalarUltima");
    add("&Instalar Penúltima Versão", "@InstalarPenultima");
    add("&Fechar Programa", "@FecharPrograma");
    // The first item is the user's card: login and name on the program's colour; a click logs in again.
    FazerLogin1 = new QWidgetAction(popFazerLogin);
    FazerLogin1->setText(QStringLiteral("Fazer Login"));
    auto *cartao = new TCartaoUsuario(popFazerLogin);
    cartao->aoClicar = [this] {
        popFazerLogin->close();
        // The login is postponed to the next turn of the event loop, so the popup has closed and
        // the mouse event has returned before the modal dialog starts.
        QTimer::singleShot(0, this, [this] { FazerLogin(); });
    };
    // The action takes ownership of the card. AtualizaCartaoUsuario gets it back from here, so the
    // default widget must remain a TCartaoUsuario for its static_cast to hold.
    FazerLogin1->setDefaultWidget(cartao);
    popFazerLogin->addAction(FazerLogin1);
    AtualizaCartaoUsuario();
    MontaItensMenu(popFazerLogin, itens, [this](QAction *a, const ItemMenu &) {
        connect(a, &QAction::triggered, this, [this, a] { ExecutaItem(a); });
    });
}

void TfrmPrincipalPai::AtualizaCartaoUsuario()
{
    auto *cartao = static_cast<TCartaoUsuario *>(FazerLogin1->defaultWidget());
    // Login and name are escaped because the label shows rich text and a "<" in them would be read
    // as markup. Both go into one arg call, so a "%2" inside the login is not replaced by the
    // name.
    cartao->setText(QStringLiteral("<div style='font-family:Calibri'><span style='font-size:11pt;font-weight:bold'>Usuário: %1"
                                   "</span><br><span style='font-size:10pt'>%2</span></div>")
                        .arg(Local->nmLogin.toUpper().toHtmlEscaped(), Local->Nome.toHtmlEscaped()));
    // CorFontesLogin may be changed by CarregaFundo, so the card has to be refreshed after it, as
    // AposLogin does.
    cartao->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;padding:4px 4px 8px 24px}QLabel:hover{background:%3}")
                              .arg(Local->CorSistema.name(), Local->CorFontesLogin.name(),
                                   QApplication::palette().color(QPalette::Highlight).name()));
}

void TfrmPrincipalPai::MontaPesquisa()
{
    // The hint is set before textChanged is connected, so building the box starts no search.
    edtPesquisaMenus = new QLineEdit(kLocalizar, this);
    edtPesquisaMenus->setObjectName(QStringLiteral("edtPesquisaMenus"));
    edtPesquisaMenus->setFixedSize(169, 26);
    edtPesquisaMenus->installEventFilter(this);
    menuBar()->setCornerWidget(edtPesquisaMenus, Qt::TopRightCorner);
    connect(edtPesquisaMenus, &QLineEdit::textChanged, this, &TfrmPrincipalPai::edtPesquisaMenusChange);
}

bool TfrmPrincipalPai::Inicia(const QStringList &argumentos)
{
    // Marks the activation checks as pending: AposLogin then leaves them to changeEvent.
    PrimeiraExecucao = true;
    Parametros = LeArgumentosLogin(argumentos);
    // The password comes from the environment and replaces whatever the argument reader put in
    // this field.
    Parametros.Senha = TomaSenhaDoAmbiente();
    bool ok = false;
    const QString filial = Parametros.Filial.trimmed();
    if (!filial.isEmpty())
        filial.toInt(&ok);
    // An empty branch is allowed and later becomes 0; "12" passes, while "abc" shows the message
    // and ends the program before any login dialog.
    if (!filial.isEmpty() && !ok) {
        Local->MSG_OK(QStringLiteral("ACONTECEU UM ERRO: \r'%1' não é um número inteiro válido.").arg(filial), true);
        EncerraPrograma();
        return false;
    }
    return FazerLogin();
}

bool TfrmPrincipalPai::FazerLogin()
{
    // Restarting a running timer begins a full interval again, even when the login is then refused
    // because of open windows.
    tmrRelogio->start();
    if (!Area->subWindowList().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Feche todas as janelas antes de Fazer Login."));
        // True here means that the program goes on with the present session, not that a new login
        // took place.
        return true;
    }
    bool ok = false;
    {
        // While the main window is hidden the dialog gets no parent. The block destroys the dialog
        // before the next step runs.
        TfrmLogin frm(isVisible() ? this : nullptr);
        frm.ParametroLogin = Parametros.Login;
        frm.ParametroSenha = Parametros.Senha;
        frm.ParametroServidor = Parametros.Servidor;
        frm.ParametroDatabase = Parametros.Database;
        frm.ParametroFilial = Parametros.Filial.trimmed().toInt();
        frm.exec();
        ok = frm.FecharComOK;
    }
    // Leaving the dialog without success ends the program, also when it was opened later by F2 or
    // the card over a running session.
    if (!ok) {
        EncerraPrograma();
        return false;
    }
    AposLogin();
    return true;
}

void TfrmPrincipalPai::CarregaFundo()
{
    const QString empresa = Local->NomeFantasiaDaEmpresa(Local->idFilialUsuario);
    db::Query q;
    // The company's own picture is preferred to the general one, and the highest idImagem wins
    // among equals. The "+ 1" includes the last day: with dtFim at midnight of the 10th, 15:00 on
    // the 10th still matches.
    q.setSQL(QStringLiteral(
        " select imgPrincipal, cdCorLabels, nmFantasiaEmpresa from segImagemSistemas"
        " where dtInicio <= :agora and dtFim + 1 >= :agora"
        "   and (nmFantasiaEmpresa = :empresa or nmFantasiaEmpresa = '-- TODAS AS EMPRESAS --')"
        " order by case when nmFantasiaEmpresa = :empresa then 0 else 1 end, idImagem desc limit 1"));
    q.bind(QStringLiteral("agora"), Local->DataServidor());
    q.bind(QStringLiteral("empresa"), empresa);
    q.open();
    QPixmap img;
    // The emptiness test comes first, so fields are read only when there is a row. Image data that
    // can't be decoded counts as no picture.
    if (!q.isEmpty() && img.loadFromData(q.fieldByName(QStringLiteral("imgPrincipal")).value().toByteArray())) {
        Area->ImgPrincipal = img;
        Local->CorFontesLogin = corDoNome(q.fieldByName(QStringLiteral("cdCorLabels")).asString());
    } else {
        // Without this, the picture of the previous login would stay on the screen.
        Area->ImgPrincipal = ImagemPadrao;
    }
}

void TfrmPrincipalPai::AposLogin()
{
    CarregaFundo();
    // The start arguments serve one login only; a later one starts with these fields empty.
    // Servidor and Database are kept.
    Parametros.Login.clear();
    Parametros.Senha.clear();
    Parametros.Filial.clear();
    if (Local->Logado) {
        Local->ContinuaAposLogin = true;
        InicioDeSessao();
        Local->idUsuarioQJX = Local->Volte(QStringLiteral("select idUsuario from qjxUsuario where idUsuarioTessar = :id"),
                                           QStringLiteral("idUsuario"), QVariantMap{{QStringLiteral("id"), Local->idUsuario}}, 0)
                                  .toInt();
        // The welcome screen opens modally when the version noted in the settings differs from the
        // running one. This method only reads the note.
        if (Local->Ini->ReadString(Local->nmSistema, QStringLiteral("MensagemUltimaVersao")) != Local->Versao)
            Local->CriaForm(QStringLiteral("TfrmBoasVindas"), true);
        MostraMensagensNaoLidas();
        Local->SelecionaOperacoes();
        Local->DesabilitaOperacoes(this);
        Local->nnLogoEmpresaUsuario = Local->LogomarcaDaEmpresa(Local->idFilialUsuario);
        // A database on this very machine already shares its clock.
        const QString host = DM->ADOConnection1.params().host;
        // An empty host or one starting with a slash counts as local. Names are not resolved:
        // "srv1" is no numeric address, so it is treated as remote and the clock is adjusted.
        const bool local = host.isEmpty() || host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost") ||
                           QHostAddress(host).isLoopback();
        if (!local)
            AjustaRelogioDoComputador(Local->DataServidor());
    }
    AtualizaCartaoUsuario();
    Area->Usuario = Local->nmLogin.toUpper();
    Area->Filial = Local->nmFilial.toUpper();
    Area->NmUsuario = Local->Nome;
    Area->nmPrograma = Local->nmSistema;
    Area->dsPrograma = Local->dsSistema;
    Area->CorPrograma = Local->CorSistema;
    // The fields are plain members, so nothing is redrawn until this call; it must go to the
    // viewport, where the painting is done.
    Area->viewport()->update();
    StatusBar1[0]->setText(Local->nmSistema);
    StatusBar1[1]->setText(QStringLiteral("Versão: ") + Local->Versao);
    StatusBar1[2]->setText(QStringLiteral("Conexão: ") + (Local->Conexao ? Local->Conexao->NomeDaConexao : QString()));
    StatusBar1[3]->setText(Local->nmLogin.toUpper());
    StatusBar1[4]->setText(Local->Nome);
    Local->MetodosAposLogin();
    ExecutaGuardaExpediente();
    // A later login of the same run checks at once; the first one when the window is first activated.
    if (!PrimeiraExecucao) {
        // Set before the test on purpose: if the window is not active yet, the flag stays true and
        // changeEvent runs the checks on the next activation.
        PrimeiraExecucao = true;
        if (isActiveWindow()) {
            PrimeiraExecucao = false;
            ChecagensPrimeiraAtivacao();
        }
    }
}

void TfrmPrincipalPai::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && PrimeiraExecucao && Local && Local->Logado) {
        // Cleared before the checks run, because a dialog they open changes the activation and
        // would otherwise start them again.
        PrimeiraExecucao = false;
        ChecagensPrimeiraAtivacao();
    }
}

void TfrmPrincipalPai::EncerraPrograma()
{
    Local->EncerraSessao();
    // Both flags are set before close(), which runs closeEvent at once and would otherwise ask the
    // user. The session has already ended above, so that path does not end it again.
    m_encerrado = true;
    m_semPergunta = true;
    // The quit is queued, since a direct one has no effect before the event loop runs, as can
    // happen when the first login fails.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    if (isVisible())
        close();
}

void TfrmPrincipalPai::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - Versão ") + Local->Versao);
    edtPesquisaMenus->setFocus();
    AvisouTempo = false;
}

void TfrmPrincipalPai::closeEvent(QCloseEvent *e)
{
    // Set by EncerraPrograma: skips the test for open windows as well as the question.
    if (m_semPergunta) {
        e->accept();
        return;
    }
    if (!Area->subWindowList().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Feche todas as janelas primeiro."));
        e->ignore();
        return;
    }
    // 6 is the answer that lets the program close; any other keeps it open with its session
    // untouched.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente sair do programa?")) == 6) {
        Local->EncerraSessao();
        e->accept();
    } else {
        e->ignore();
    }
}

void TfrmPrincipalPai::ExecutaItem(QAction *a)
{
    // The action carries its target as a dynamic property. The command call is virtual, so a
    // derived window sees it first; an empty target does nothing.
    const QString destino = a->property("destino").toString();
    if (destino.startsWith(QLatin1Char('@')))
        ExecutaComando(destino);
    else if (!destino.isEmpty())
        Local->CriaForm(destino, a->property("modal").toBool());
}

void TfrmPrincipalPai::ExecutaComando(const QString &c)
{
    // A copy of the list taken beforehand, so closing windows does not disturb the loops below. An
    // unknown command is silently ignored.
    const auto filhas = Area->subWindowList();
    if (c == QLatin1String("@FazerLogin"))
        FazerLogin();
    else if (c == QLatin1String("@AlteraSenha"))
        AlteraMinhaSenha();
    else if (c == QLatin1String("@Reiniciar"))
        Reiniciar();
    else if (c == QLatin1String("@InstalarUltima"))
        InstalaVersao(true);
    else if (c == QLatin1String("@InstalarPenultima"))
        InstalaVersao(false);
    else if (c == QLatin1String("@FecharPrograma"))
        close();
    else if (c == QLatin1String("@Calculadora")) {
#ifdef Q_OS_WIN
        ExecutaPrograma(QStringLiteral("calc.exe"), {});
#else
        // The first of these found on the search path is started, in this order of preference; if
        // none is installed, nothing happens.
        for (const char *p : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
            const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(p));
            if (!exe.isEmpty()) {
                ExecutaPrograma(exe, {});
                break;
            }
        }
#endif
    } else if (c == QLatin1String("@FecharTodas")) {
        // A child window can refuse to close and then simply stays open.
        for (int i = filhas.size() - 1; i >= 0; --i)
            filhas[i]->close();
    } else if (c == QLatin1String("@RestaurarTodas")) {
        for (QMdiSubWindow *w : filhas)
            w->showNormal();
    } else if (c == QLatin1String("@MinimizarTodas")) {
        for (int i = filhas.size() - 1; i >= 0; --i)
            filhas[i]->showMinimized();
    } else if (c == QLatin1String("@Cascata")) {
        Area->cascadeSubWindows();
    } else if (c == QLatin1String("@Portal")) {
        QDesktopServices::openUrl(QUrl(Local->PaginaDeSuporte));
    } else if (c == QLatin1String("@Procedimentos")) {
        Local->CriaForm(QStringLiteral("TfrmVisualizaProcedimentosEmpresa"), true);
    }
}

void TfrmPrincipalPai::AlteraMinhaSenha()
{
    TfrmAlteraSenha frm(this);
    // Set before exec(), which returns only when the dialog is finished.
    frm.AlteracaoObrigatoria = false;
    frm.exec();
}

void TfrmPrincipalPai::Reiniciar()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja reiniciar o aplicativo?")) != 6)
        return;
    // The new instance asks for the password again, with the login filled in.
    ExecutaPrograma(QCoreApplication::applicationFilePath(), ArgumentosDoReinicio(Local->nmLogin, Local->idFilialUsuario));
    // Comes last, because the new instance's arguments are taken from the session while it is
    // still open. It also avoids a second question after the one above.
    EncerraPrograma();
}

void TfrmPrincipalPai::InstalaVersao(bool ultima)
{
    Atualizador a(*Local);
    a.InstalaVersao(ultima);
    // Without a started installer the program carries on as before.
    if (a.instaladorIniciado)
        EncerraPrograma();
}

// ------------------------------------------------------------ menu search

bool TfrmPrincipalPai::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtPesquisaMenus) {
        if (e->type() == QEvent::FocusIn)
            edtPesquisaMenus->clear();
        else if (e->type() == QEvent::FocusOut && edtPesquisaMenus->text().isEmpty())
            edtPesquisaMenus->setText(kLocalizar);
        else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Escape) {
                edtPesquisaMenus->clear();
                // Can be deleted here because the key event belongs to the box, not to the list.
                // The pointer is reset so that the next text typed builds a new list.
                delete lsbPesquisaMenus;
                lsbPesquisaMenus = nullptr;
                return true;
            }
            // Moves from the box into the results; without results the key keeps its normal
            // effect.
            if (k == Qt::Key_Down && lsbPesquisaMenus && lsbPesquisaMenus->count() > 0) {
                lsbPesquisaMenus->setFocus();
                lsbPesquisaMenus->setCurrentRow(0);
                return true;
            }
        }
    } else if (lsbPesquisaMenus && o == lsbPesquisaMenus && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The action is taken out of the item before it runs, because ExecutaMenuPesquisado
            // clears the box, which empties the list and destroys this item.
            QListWidgetItem *it = lsbPesquisaMenus->currentItem();
            if (it)
                ExecutaMenuPesquisado(static_cast<QAction *>(it->data(Qt::UserRole).value<void *>()));
            return true;
        }
        if (k == Qt::Key_Escape) {
            // Emptying the box hides the list through the text-change handler. It must not be
            // deleted here, since it is the object whose key event is being handled.
            edtPesquisaMenus->setFocus();
            edtPesquisaMenus->clear();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void TfrmPrincipalPai::PosicionaLista()
{
    // Twice the box, or as wide as the longest path found, so that items whose paths begin alike (the
    // cash reports' "Caixa Analítico ...") are read whole; never past the window's left edge.
    const QPoint canto = edtPesquisaMenus->mapTo(this, QPoint(edtPesquisaMenus->width(), edtPesquisaMenus->height() + 1));
    int texto = 0;
    const QFontMetrics fm(lsbPesquisaMenus->font());
    for (int i = 0; i < lsbPesquisaMenus->count(); ++i)
        texto = qMax(texto, fm.horizontalAdvance(lsbPesquisaMenus->item(i)->text()));
    // Room beside the text: the frame on both sides, a scroll bar, the item margins and 8 spare
    // pixels.
    const int bordas = 2 * lsbPesquisaMenus->frameWidth() + lsbPesquisaMenus->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       4 * lsbPesquisaMenus->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    // With a box of 169, a text of 400 and 40 for borders, the width is 440. If the corner lies
    // only 300 pixels from the left, it is cut to 300 and the list starts at 0.
    const int largura = qMin(qMax(edtPesquisaMenus->width() * 2, texto + bordas), canto.x());
    lsbPesquisaMenus->setGeometry(canto.x() - largura, canto.y(), largura, 198);
}

void TfrmPrincipalPai::edtPesquisaMenusChange(const QString &texto)
{
    // The result list is made when there is something to search (the box is cleared on every focus).
    if (texto.isEmpty() && !lsbPesquisaMenus)
        return;
    if (!lsbPesquisaMenus) {
        lsbPesquisaMenus = new QListWidget(this);
        lsbPesquisaMenus->setObjectName(QStringLiteral("lsbPesquisaMenus"));
        // A long path is cut in its middle: the item's own caption, at its end, stays readable.
        lsbPesquisaMenus->setTextElideMode(Qt::ElideMiddle);
        lsbPesquisaMenus->installEventFilter(this);
    }
    // Each change of text rebuilds the results from nothing, which also destroys the old items.
    lsbPesquisaMenus->clear();
    if (texto.isEmpty()) {
        lsbPesquisaMenus->hide();
        return;
    }
    QList<QAction *> topo;
    for (QMenu *m : MenusPrincipais)
        topo << m->menuAction();
    for (const ResultadoPesquisa &r : MontaListaMenus(topo, texto)) {
        // Passing the list as parent inserts the item and gives the list ownership of it. The
        // action is only borrowed from its menu and travels as a void pointer, which the event
        // filter must read back as the same type.
        auto *it = new QListWidgetItem(r.caminho, lsbPesquisaMenus);
        it->setToolTip(r.caminho);
        it->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(r.item)));
    }
    // Called after filling, because the width depends on the paths found.
    PosicionaLista();
    lsbPesquisaMenus->setVisible(lsbPesquisaMenus->count() > 0);
    if (lsbPesquisaMenus->count() > 0)
        lsbPesquisaMenus->raise();
}

void TfrmPrincipalPai::ExecutaMenuPesquisado(QAction *item)
{
    if (!item)
        return;
    if (!item->isEnabled())
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para acessar este menu."), true);
    else
        item->trigger();
    // Done after a refusal too. The hide below is needed when the box was already empty, because
    // clear() then emits no textChanged.
    edtPesquisaMenus->clear();
    if (lsbPesquisaMenus)
        lsbPesquisaMenus->hide();
}
