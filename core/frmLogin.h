#pragma once
#include "core/frmBase.h"
#include "core/Geral.h"

#include <QMap>
#include <QPixmap>
#include <memory>
#include <vector>

// "Acesso ao Sistema": connection choice, update check, workstation branch, the login's branches
// with the company's picture, and the login itself (also unattended from the command line).
class TfrmLogin : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);
    ~TfrmLogin() override;

    QString LoginTemp;
    QPixmap ImagemPadrao;
    QString ParametroLogin, ParametroSenha, ParametroServidor, ParametroDatabase;
    int ParametroFilial = 0;
    bool FecharComOK = false;
    QMap<QString, QPixmap> DicionarioImagens;   // company name -> login picture
    QMap<int, QString> DicionarioFiliais;       // branch -> company name

    QLabel *imgPrincipal, *lblnmPrograma, *lbldsPrograma, *lblVersao, *lblConexao, *lblMensagens;
    QComboBox *cmbConexao, *cmbFilial;
    QLineEdit *edtLogin, *edtSenha;
    QPushButton *lblEntrar;
    QProgressBar *ProgressBar1;
    QWidget *Campos;

    // Activation: connects, checks for updates, knows the workstation's branch, then logs in
    // unattended or shows the fields. Runs once, when the window is first shown.
    void Ativa();
    void Entrar();
    void MontaFiliaisDoLogin(const QString &login, int preselecionada);
    void ExibeImagemDaFilial();
    bool ConectaServidor(const QString &mensagem);
    bool PreparaLogin();

    static int EsperaConexaoMs;   // pause that lets the status line show before connecting

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CarregaImagens();
    void ExibeCampos(bool exibe);
    void cmbConexaoChange(int indice);
    void mensagem(const QString &texto);
    std::vector<std::unique_ptr<TConexao>> m_conexoes;
    bool m_ativado = false;
};

// Each of the colour's bytes c becomes c + c x fator, limited to 0..255.
QColor ClareiaCor(const QColor &cor, double fator);
