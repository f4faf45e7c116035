#pragma once
#include "admin/sistemas/PublicacaoDeVersao.h"
#include "admin/sistemas/VersaoSistema.h"
#include "core/frmSimples.h"

class TIntegerEdt;

// "Editar Versão do Sistema": the data of one version and the release steps (page "Ações").
class TfrmEditaVersaoSistema : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaVersaoSistema(QWidget *parent = nullptr);

    bool Incluindo = false;
    int idVersaoSistema = 0;
    QString nmSistema;
    TModelosSistema Modelos;
    TConfiguracaoPublicacao Configuracao;

    QLineEdit *edtDtLancamento;
    TIntegerEdt *edtNnVersao1, *edtNnVersao2, *edtNnVersao3, *edtNnVersao4;
    QCheckBox *chbFlAtualizacaoAtiva;
    QCheckBox *chbFlVersaoMinima;
    QPlainTextEdit *mmoDsAtualizacao;
    QTabWidget *pgcAcoes;
    QPushButton *btnComitarSVN, *btnGerarInstalador, *btnFTP, *btnAtualizaraSVN, *btnOK;
    QComboBox *cmbFTP;
    QPlainTextEdit *mmoLog;
    QLineEdit *edtDsArquivoOrigem1, *edtDsArquivoOrigem2, *edtDsArquivoDestino, *edtDsParametros, *edtDsWebOrigem1,
        *edtDsWebOrigem2;

    // The digest and signature of the installer uploaded from this dialog (recorded with the version).
    QString Sha256Enviado;
    QString AssinaturaEnviada;
    // The private key that signs the installer: "Config.ini" [Publicação de Versão] ChavePrivadaAssinatura,
    // else the file the user picks (once per dialog). Tests replace the picker.
    std::function<QString()> EscolheChavePrivada;
    QString ChavePrivadaEscolhida;

    void PreencheDe(const TDadosVersao &v);
    TDadosVersao Dados(int idSistema) const;
    TNumeroVersao Numero() const;
    void MontaCaminhoDoArquivo();
    void AdicionaLog(const QString &texto);

    bool AtualizaSVN();
    bool ComitaSVN();
    bool GeraInstalador();
    bool EnviaParaFTP();
    void btnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TPublicacaoDeVersao publicacao();
};
