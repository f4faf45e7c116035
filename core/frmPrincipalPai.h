#pragma once
#include <QMainWindow>
#include <QLabel>
#include <QMdiArea>
#include <functional>
#include <QPixmap>
#include <QPointer>

#include "core/Sessao.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;
class QToolBar;
class TfrmLogin;
class QWidgetAction;

// The user's card at the top of the login popup.
class TCartaoUsuario : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> aoClicar;
protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (aoClicar)
            aoClicar();
    }
};

// The MDI area of the main window: the background picture with the program's and the user's names.
class TAreaPrincipal : public QMdiArea {
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;
    QPixmap ImgPrincipal;
    bool Esticar = true;
    QString nmPrograma, dsPrograma, Usuario, Filial, NmUsuario;
    QColor CorPrograma = QColor(0, 97, 192);
protected:
    void paintEvent(QPaintEvent *e) override;
};

// The frame of the main window: login flow, status bar, window and program commands, restart,
// update commands and the menu search. The main window adds the application menus.
class TfrmPrincipalPai : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipalPai(QWidget *parent = nullptr);
    ~TfrmPrincipalPai() override;

    // Reads the login arguments and runs the first login; false when the program must end.
    bool Inicia(const QStringList &argumentos);
    // "Fazer Login" (menu, popup, F2); false when the login window closed without success.
    bool FazerLogin();
    // What follows a successful login: pictures, permissions, labels, notices.
    void AposLogin();
    // Ends the program without the closing question.
    void EncerraPrograma();
    bool Encerrado() const { return m_encerrado; }

    // Runs a menu item found by the menu search; a disabled one is refused with a message.
    void ExecutaMenuPesquisado(QAction *item);
    // Rebuilds the search list for the text ("edtPesquisaMenusChange").
    void edtPesquisaMenusChange(const QString &texto);

    QListWidget *lsbPesquisaMenus = nullptr;
    ParametrosLogin Parametros;      // ParametroLogin, ParametroSenha, ParametroServidor, ParametroDatabase, ParametroFilial
    QPixmap ImagemPadrao;
    bool PrimeiraExecucao = true;
    bool AvisouTempo = false;

    TAreaPrincipal *Area = nullptr;
    QToolBar *TLB = nullptr;
    QLineEdit *edtPesquisaMenus = nullptr;
    QMenu *popFazerLogin = nullptr;
    QWidgetAction *FazerLogin1 = nullptr;
    QTimer *tmrRelogio = nullptr;
    QList<QLabel *> StatusBar1;      // panels 0..5

protected:
    // Steps of the after-login sequence that other parts of the core fill in.
    virtual void InicioDeSessao() {}              // right after each successful login
    virtual void MostraMensagensNaoLidas() {}
    virtual void ExecutaGuardaExpediente() {}     // also every tick of tmrRelogio
    virtual void ChecagensPrimeiraAtivacao() {}   // first activation after each login
    void changeEvent(QEvent *e) override;
    // Commands named "@Name" in the menu data.
    virtual void ExecutaComando(const QString &comando);
    void ExecutaItem(QAction *a);
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    QList<QMenu *> MenusPrincipais;

private:
    void Reiniciar();
    void AlteraMinhaSenha();
    void InstalaVersao(bool ultima);
    void CarregaFundo();
    void AjustaRelogio();
    void MontaPopupLogin();
    void AtualizaCartaoUsuario();
    void MontaPesquisa();
    void PosicionaLista();
    bool m_encerrado = false;
    bool m_semPergunta = false;
};

// Sets the workstation's clock to the server's; a platform that refuses (no privilege) is left as it is.
void AjustaRelogioDoComputador(const QDateTime &servidor);
