/*
 * Runs the login window from connecting to the database to handing over the user's credentials.
 * The constructor builds the controls and reads the list of connections; the first show then
 * queues Ativa, which chooses a connection, connects, and has PreparaLogin check for updates and
 * settle this computer's branch. After that it either logs in at once with the Parametro values or
 * shows the fields and waits for Entrar. The result goes into the shared context Local, whose
 * Conexao points to an object owned by this window, and the dialog ends with accept or reject.
 */
#include "core/frmLogin.h"
#include "core/Atualizacao.h"
#include "core/DM.h"
#include "core/ui/Desenho.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"
#include "core/frmUnidadeNegocioAtivacao.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// Milliseconds ConectaServidor waits, with its message on screen, before it tries to connect; one
// value for the whole class.
int TfrmLogin::EsperaConexaoMs = 1000;

namespace {
// Key of the fallback picture in DicionarioImagens; it has to match the company name that
// fnImagensLogin returns.
const QString kTodas = QStringLiteral("-- TODAS AS EMPRESAS --");
// Ini sections with this prefix are connections; the rest of the section name is what the user
// sees.
const QString kPrefixoConexao = QStringLiteral("Conexao.");

bool imagensIguais(const QPixmap &a, const QPixmap &b) { return a.toImage() == b.toImage(); }
} // namespace

// Scales each channel by 1 + fator and keeps it within 0 to 255. With 0.2, 100 becomes 120 and 230
// stops at 255; a channel at 0 stays 0, so black does not change.
QColor ClareiaCor(const QColor &cor, double fator)
{
    auto c = [fator](int v) { return qBound(0, int(qRound(v + v * fator)), 255); };
    return QColor(c(cor.red()), c(cor.green()), c(cor.blue()));
}

TfrmLogin::TfrmLogin(QWidget *parent) : TfrmSimplesBase(parent)
{
    setWindowTitle(QStringLiteral("Acesso ao Sistema"));
    setFixedSize(702, 470);
    setStyleSheet(QStringLiteral("TfrmLogin { background: white; }"));
    QFont fonte(QStringLiteral("Calibri"));
    fonte.setBold(true);
    setFont(fonte);

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    imgPrincipal = new QLabel(this);
    imgPrincipal->setFixedWidth(370);
    imgPrincipal->setScaledContents(true);
    h->addWidget(imgPrincipal);
    auto *dir = new QVBoxLayout;
    dir->setContentsMargins(24, 24, 24, 24);
    h->addLayout(dir);
    lblnmPrograma = new QLabel(this);
    QFont grande = fonte;
    grande.setPixelSize(32);
    grande.setStyleStrategy(QFont::PreferAntialias);
    lblnmPrograma->setFont(grande);
    lbldsPrograma = new QLabel(this);
    lblVersao = new QLabel(this);
    dir->addWidget(lblnmPrograma);
    dir->addWidget(lbldsPrograma);
    dir->addWidget(lblVersao);
    dir->addSpacing(16);

    // Holds all the input controls, so that ExibeCampos shows or hides them in one call.
    Campos = new QWidget(this);
    auto *g = new QGridLayout(Campos);
    lblConexao = new QLabel(QStringLiteral("Conexão:"), Campos);
    cmbConexao = new QComboBox(Campos);
    edtLogin = new QLineEdit(Campos);
    edtSenha = new QLineEdit(Campos);
    edtSenha->setEchoMode(QLineEdit::Password);
    cmbFilial = new QComboBox(Campos);
    g->addWidget(lblConexao, 0, 0);
    g->addWidget(cmbConexao, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Login:"), Campos), 2, 0);
    g->addWidget(edtLogin, 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Senha:"), Campos), 4, 0);
    g->addWidget(edtSenha, 5, 0);
    g->addWidget(new QLabel(QStringLiteral("Filial:"), Campos), 6, 0);
    g->addWidget(cmbFilial, 7, 0);
    lblEntrar = new QPushButton(QStringLiteral("Entrar"), Campos);
    lblEntrar->setCursor(Qt::PointingHandCursor);
    lblEntrar->setMinimumHeight(36);
    g->addWidget(lblEntrar, 8, 0);
    dir->addWidget(Campos);
    dir->addStretch();
    lblMensagens = new QLabel(this);
    lblMensagens->setAlignment(Qt::AlignCenter);
    lblMensagens->setWordWrap(true);
    dir->addWidget(lblMensagens);
    ProgressBar1 = new QProgressBar(this);
    dir->addWidget(ProgressBar1);

    // The eye button shows or masks the password.
    QAction *olho = edtSenha->addAction(style()->standardIcon(QStyle::SP_DialogYesButton), QLineEdit::TrailingPosition);
    connect(olho, &QAction::triggered, this, [this] {
        edtSenha->setEchoMode(edtSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    for (QWidget *w : {static_cast<QWidget *>(edtLogin), static_cast<QWidget *>(edtSenha), static_cast<QWidget *>(cmbFilial)})
        w->installEventFilter(this);
    lblEntrar->installEventFilter(this);
    connect(lblEntrar, &QPushButton::clicked, this, &TfrmLogin::Entrar);
    // activated comes only from a choice by the user, so code that sets the index itself must call
    // ExibeImagemDaFilial afterwards.
    connect(cmbFilial, qOverload<int>(&QComboBox::activated), this, [this] { ExibeImagemDaFilial(); });

    // Creation.
    ImagemPadrao = ImagemGradiente(QSize(370, 470), QColor(0, 97, 192), QColor(0, 40, 90), QStringLiteral("Quorvane"));
    // The label has a picture from the start, since ExibeImagemDaFilial compares the new one with
    // it.
    imgPrincipal->setPixmap(ImagemPadrao);
    CarregaImagens();
    mensagem(QString());

    // The main connection always points at the default server.
    QString padrao = qEnvironmentVariable("QUORVANE_SERVIDOR_PADRAO");
    // The environment variable wins over the ini file, and the ini file over the server already in
    // Local.
    if (padrao.isEmpty())
        padrao = Local->Ini->ReadString(kPrefixoConexao + QStringLiteral("Principal"), QStringLiteral("Servidor"), Local->Servidor);
    Local->Servidor = padrao;
    // Written before the sections are read below, so that the list has the main connection even if
    // the ini file lacked it.
    Local->Ini->WriteString(kPrefixoConexao + QStringLiteral("Principal"), QStringLiteral("Servidor"), padrao);
    Local->Ini->WriteString(kPrefixoConexao + QStringLiteral("Principal"), QStringLiteral("Database"), QStringLiteral("dbTessar"));

    for (const QString &s : Local->Ini->ReadSections()) {
        if (!s.startsWith(kPrefixoConexao, Qt::CaseSensitive))
            continue;
        // Held by pointer so that its address stays the same when the vector grows: Local->Conexao
        // keeps that raw address. The combo gets its item in the same pass, so an index in
        // cmbConexao is also the index in m_conexoes; sorting either one would break this.
        auto c = std::make_unique<TConexao>();
        c->NomeDaConexao = s.mid(kPrefixoConexao.size());
        c->Servidor = Local->Ini->ReadString(s, QStringLiteral("Servidor"));
        c->Database = Local->Ini->ReadString(s, QStringLiteral("Database"));
        cmbConexao->addItem(c->NomeDaConexao);
        m_conexoes.push_back(std::move(c));
    }
    cmbConexao->setCurrentIndex(0);
    // With a single connection there is nothing to choose, so the label and the list stay hidden.
    lblConexao->setVisible(m_conexoes.size() >= 2);
    cmbConexao->setVisible(m_conexoes.size() >= 2);
    connect(cmbConexao, qOverload<int>(&QComboBox::activated), this, &TfrmLogin::cmbConexaoChange);
}

// The body runs while m_conexoes still exists, so the comparison and the copy use live objects.
// There is one static copy: a later login window overwrites it. If Local->Conexao points
// elsewhere, it is left alone.
TfrmLogin::~TfrmLogin()
{
    if (Local && !m_conexoes.empty())
        for (const auto &c : m_conexoes)
            if (Local->Conexao == c.get()) {
                // The chosen connection outlives the window: the context keeps its copy.
                static TConexao escolhida;
                escolhida = *c;
                Local->Conexao = &escolhida;
            }
}

// repaint draws the text at once; the callers often go on to blocking work that would hold back a
// normal update.
void TfrmLogin::mensagem(const QString &texto)
{
    lblMensagens->setText(texto);
    lblMensagens->repaint();
}

void TfrmLogin::CarregaImagens()
{
    // Pictures that cannot be decoded are skipped. Rows of one company come in idImagem order, so
    // its last readable picture is the one found later.
    db::Query q;
    q.setSQL(QStringLiteral("select idImagem, imgLogin, nmFantasiaEmpresa from fnImagensLogin() order by nmFantasiaEmpresa, idImagem"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QPixmap p;
        if (p.loadFromData(q.fieldByName(QStringLiteral("imgLogin")).value().toByteArray()))
            DicionarioImagens.insert(q.fieldByName(QStringLiteral("nmFantasiaEmpresa")).asString(), p);
    }
}

void TfrmLogin::ExibeCampos(bool exibe)
{
    Campos->setVisible(exibe);
}

void TfrmLogin::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    // The flag limits this to the first show; showing the window again does not reconnect. The
    // zero timer lets the show finish before Ativa starts its slow work.
    if (!m_ativado) {
        m_ativado = true;
        QTimer::singleShot(0, this, &TfrmLogin::Ativa);
    }
}

void TfrmLogin::Ativa()
{
    // Also set here so that a direct call before the first show is not followed by a second run.
    m_ativado = true;
    lblnmPrograma->setText(Local->nmSistema);
    lblnmPrograma->setStyleSheet(QStringLiteral("color:%1").arg(Local->CorSistema.name()));
    lbldsPrograma->setText(Local->dsSistema);
    lblVersao->setText(QStringLiteral("Versão ") + Local->Versao);
    lblEntrar->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:0;border-radius:8px}"
                                            "QPushButton:hover{background:%3}")
                                 .arg(ClareiaCor(Local->CorSistema, 0.2).name(), Local->CorFontesLogin.name(),
                                      ClareiaCor(Local->CorSistema, 0.3).name()));
    ExibeCampos(false);
    ProgressBar1->hide();

    if (m_conexoes.empty()) {
        Local->MSG_OK(QStringLiteral("Não foi encontrada nenhuma configuração de conexão.\rEntre em contato com o Qor."), true);
        reject();
        return;
    }
    // Server and database must both match the parameters; without a match the first connection is
    // used.
    int escolhida = 0;
    for (size_t i = 0; i < m_conexoes.size(); ++i)
        if (m_conexoes[i]->Servidor == ParametroServidor && m_conexoes[i]->Database == ParametroDatabase) {
            escolhida = int(i);
            break;
        }
    cmbConexao->setCurrentIndex(escolhida);
    // The context is filled before ConectaServidor is called, as cmbConexaoChange also does. Local
    // only borrows the pointer; the destructor replaces it.
    Local->Conexao = m_conexoes[size_t(escolhida)].get();
    Local->Servidor = Local->Conexao->Servidor;
    Local->DataBase = Local->Conexao->Database;
    if (!ConectaServidor(QStringLiteral("Localizando servidor..."))) {
        Local->MSG_OK(QStringLiteral("ERRO: Não foi possível conectar ao banco de dados."), true);
        reject();
        return;
    }
    if (!PreparaLogin()) {
        reject();
        return;
    }
    // Login without typing needs all three values; with one of them missing the fields are shown
    // instead.
    if (!ParametroLogin.isEmpty() && !ParametroSenha.isEmpty() && ParametroFilial > 0) {
        MontaFiliaisDoLogin(ParametroLogin, ParametroFilial);
        // Index 0 is the prompt. If the requested branch is not in the list, the first real one is
        // taken; if the list holds only the prompt, Entrar asks for a branch.
        if (cmbFilial->currentIndex() <= 0 && cmbFilial->count() > 1) {
            cmbFilial->setCurrentIndex(1);
            ExibeImagemDaFilial();
        }
        Entrar();
        return;
    }
    // A restart hands over the login and branch only: they are filled in and the password is asked.
    const QString loginHerdado = ParametroLogin;
    const int filialHerdada = ParametroFilial;
    // Once these are empty, Entrar accepts only typed values. The login and branch were copied
    // above because they are still needed below.
    ParametroLogin.clear();
    ParametroSenha.clear();
    ParametroServidor.clear();
    ParametroDatabase.clear();
    ParametroFilial = 0;
    ExibeCampos(true);
    mensagem(QStringLiteral("Digite seu login e senha para acesso ao sistema"));
    if (!loginHerdado.isEmpty()) {
        edtLogin->setText(loginHerdado);
        // Marks this login as already handled, so that leaving the field unchanged does not
        // rebuild the list and lose the inherited branch.
        LoginTemp = loginHerdado;
        MontaFiliaisDoLogin(loginHerdado, filialHerdada);
        edtSenha->setFocus();
    } else {
        edtLogin->setFocus();
    }
}

// Gives true only if ConectaBD succeeds and the connection is really open. An exception clears the
// message and counts as a failure, without a box of its own; both callers then tell the user.
bool TfrmLogin::ConectaServidor(const QString &texto)
{
    mensagem(texto);
    AguardaMostrando(EsperaConexaoMs);
    QString erro;
    bool ok = false;
    try {
        ok = Local->ConectaBD(erro);
    } catch (const std::exception &) {
        mensagem(QString());
        return false;
    }
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("Erro: ") + erro, true);
    return ok && DM->ADOConnection1.isOpen();
}

// Needs an open connection, as it runs queries. False means the login cannot go on, and both
// callers then close the window.
bool TfrmLogin::PreparaLogin()
{
    // The command line's login, password, branch, server and database go into the context.
    if (!ParametroLogin.isEmpty()) Local->nmLogin = ParametroLogin;
    if (!ParametroSenha.isEmpty()) Local->dsSenha = ParametroSenha;
    if (!ParametroServidor.isEmpty()) Local->Servidor = ParametroServidor;
    if (!ParametroDatabase.isEmpty()) Local->DataBase = ParametroDatabase;
    if (ParametroFilial > 0) Local->idFilialUsuario = ParametroFilial;

    Atualizador at(*Local);
    at.mensagem = [this](const QString &t) { mensagem(t); };
    at.progresso = [this](qint64 feito, qint64 total) {
        // An unknown total shows no progress and also avoids a division by zero. For 512000 of
        // 2048000 bytes the text ends in 25.00%.
        if (total > 0) {
            ProgressBar1->setMaximum(int(total));
            ProgressBar1->show();
            ProgressBar1->setValue(int(feito));
            mensagem(QStringLiteral("Baixando o arquivo de instalação...  ") +
                     QString::number(double(feito) / double(total) * 100.0, 'f', 2) + QStringLiteral("%"));
        }
    };
    bool obrigatoria = false;
    const bool continua = at.VerificaAtualizacao(obrigatoria);
    ProgressBar1->hide();
    // A started installer ends the login. Otherwise it takes both a refusal to continue and a
    // mandatory update: an optional one that was declined lets the login proceed.
    if (at.instaladorIniciado || (!continua && obrigatoria))
        return false;

    try {
        const int registrada = TfrmUnidadeNegocioAtivacao::FilialRegistrada();
        const QString nome = registrada > 0
                                 ? Local->Volte(QStringLiteral("select nmFilial from fnFiliaisPreLogin() where idFilial = :f"),
                                                QStringLiteral("nmFilial"), QVariantMap{{QStringLiteral("f"), registrada}})
                                       .toString()
                                 : QString();
        // A registered id whose name the server does not return is treated like no registration,
        // and the user is asked again.
        if (registrada > 0 && !nome.isEmpty()) {
            Local->idFilialComputador = registrada;
            Local->nmFilialComputador = nome;
        } else {
            mensagem(QStringLiteral("Informe a filial deste computador."));
            TfrmUnidadeNegocioAtivacao dlg(this);
            // Cancelling gives up the whole login, not just this question, because false makes the
            // caller close the window.
            if (dlg.exec() != QDialog::Accepted) {
                Local->ContinuaAposLogin = false;
                mensagem(QString());
                return false;
            }
            // Key and text are read here, while the local dialog and its list still exist.
            Local->idFilialComputador = ui::CbbChave(dlg.cmbFilial);
            Local->nmFilialComputador = dlg.cmbFilial->currentText();
            Local->ContinuaAposLogin = true;
        }
        mensagem(QString());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()), true);
        return false;
    }
    return true;
}

// Rebuilds the branch list for a login and selects an entry. It runs when the login field is left
// with a new text, and from Ativa with a branch to preselect.
void TfrmLogin::MontaFiliaisDoLogin(const QString &login, int preselecionada)
{
    db::Query q;
    q.setSQL(QStringLiteral("select idFilial, nmFilial, idFilialAtual, nmFantasia from fnFiliaisDoLogin(:login) order by nmFilial"));
    q.bind(QStringLiteral("login"), login);
    q.open();
    int atual = 0;
    for (q.first(); !q.eof(); q.next()) {
        DicionarioFiliais.insert(q.fieldByName(QStringLiteral("idFilial")).asInteger(),
                                 q.fieldByName(QStringLiteral("nmFantasia")).asString());
        // Overwritten on each row, so the value of the last row counts; it stays 0 when the login
        // has no branches.
        atual = q.fieldByName(QStringLiteral("idFilialAtual")).asInteger();
    }
    ui::MontaCbb(QStringLiteral("-- Selecione sua filial --"), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                    cmbFilial, &q, false);
    int indice = -1;
    // A requested branch comes first, then the only one (count 2 is the prompt plus one branch),
    // then the user's current one. A requested branch that is not found does not fall through to
    // the other cases.
    if (preselecionada > 0)
        indice = cmbFilial->findData(preselecionada);
    else if (cmbFilial->count() == 2)
        indice = 1;
    else if (atual > 0)
        indice = cmbFilial->findData(atual);
    // findData gives -1 when nothing matches; that becomes 0, the prompt.
    cmbFilial->setCurrentIndex(indice > 0 ? indice : 0);
    ExibeImagemDaFilial();
}

void TfrmLogin::ExibeImagemDaFilial()
{
    // The picture is looked up from branch id to company name to image. With the prompt selected
    // the name is empty, and the general picture is used, then the built-in gradient.
    const QString empresa = cmbFilial->currentIndex() > 0 ? DicionarioFiliais.value(cmbFilial->currentData().toInt()) : QString();
    QPixmap img = DicionarioImagens.value(empresa);
    if (img.isNull() || empresa.isEmpty())
        img = DicionarioImagens.value(kTodas);
    if (img.isNull())
        img = ImagemPadrao;
    // Compares pixels, so that moving between branches with the same picture does not set it
    // again.
    if (!imagensIguais(img, imgPrincipal->pixmap()))
        imgPrincipal->setPixmap(img);
}

// Reached from the button, from Enter in the branch list and directly from Ativa. Each failed
// check returns with the window still open.
void TfrmLogin::Entrar()
{
    // A parameter counts as a filled field, since in the login without typing the boxes are empty.
    if (ParametroLogin.isEmpty() && edtLogin->text().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite o login do usuário."), true);
        edtLogin->setFocus();
        return;
    }
    if (ParametroSenha.isEmpty() && edtSenha->text().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Digite a senha do usuário."), true);
        edtSenha->setFocus();
        return;
    }
    if (cmbFilial->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione uma filial."), true);
        return;
    }
    // Text in either box makes both values come from the boxes, so a typed login is never paired
    // with a password from the parameters.
    const bool digitado = !edtLogin->text().isEmpty() || !edtSenha->text().isEmpty();
    const QString login = digitado ? edtLogin->text() : ParametroLogin;
    const QString senha = digitado ? edtSenha->text() : ParametroSenha;
    if (!Local->Volte(QStringLiteral("select fnExisteLogin(:l) as existe"), QStringLiteral("existe"),
                      QVariantMap{{QStringLiteral("l"), login}}, false)
             .toBool()) {
        Local->MSG_OK(QStringLiteral("Login ínválido!"), true);
        // In the login without typing the fields are still hidden, so they must be shown for
        // another try.
        ExibeCampos(true);
        return;
    }
    // The chosen branch is recorded by the login once the password is accepted.
    if (Local->Fazer_Login(login, senha, cmbFilial->currentData().toInt())) {
        ExibeCampos(false);
        FecharComOK = true;
        accept();
        return;
    }
    // A refused login normally allows a new attempt; this flag in the context closes the window
    // instead.
    if (Local->EncerrarPrograma) {
        reject();
        return;
    }
    ExibeCampos(true);
    edtLogin->setFocus();
}

// Switches the context to the chosen connection and repeats the connecting and preparing steps of
// Ativa. A failed connection leaves the window open for another choice, while a failed preparation
// closes it.
void TfrmLogin::cmbConexaoChange(int indice)
{
    if (indice < 0 || size_t(indice) >= m_conexoes.size())
        return;
    Local->Conexao = m_conexoes[size_t(indice)].get();
    Local->Servidor = Local->Conexao->Servidor;
    Local->DataBase = Local->Conexao->Database;
    if (ConectaServidor(QStringLiteral("Localizando servidor: ") + Local->Conexao->NomeDaConexao)) {
        if (!PreparaLogin())
            reject();
    } else {
        Local->MSG_OK(QStringLiteral("Não foi possível conectar! Escolha outro servidor."), true);
    }
}

// Compares the login on entering and leaving its field, so the branch query runs only when the
// text changed. Focus events are passed on, because the edit needs them itself.
bool TfrmLogin::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtLogin && e->type() == QEvent::FocusIn)
        LoginTemp = edtLogin->text();
    else if (o == edtLogin && e->type() == QEvent::FocusOut && edtLogin->text() != LoginTemp) {
        LoginTemp = edtLogin->text();
        MontaFiliaisDoLogin(edtLogin->text(), 0);
    } else if (e->type() == QEvent::KeyPress && (o == edtLogin || o == edtSenha || o == cmbFilial)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Enter moves from login to password to branch, and there it logs in. Moving the focus
        // away from a changed login also loads its branches through the FocusOut case above.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == edtLogin)
                edtSenha->setFocus();
            else if (o == edtSenha)
                cmbFilial->setFocus();
            else
                Entrar();
            // The key stops here; passed on, it could reach the dialog's default button and start
            // the login too early.
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TfrmSimplesBase::eventFilter(o, e);
}
