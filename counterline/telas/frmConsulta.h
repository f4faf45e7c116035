#pragma once
// "Consulta": the branches' payroll-loan consultations (counterline/consignado): the client's data, the
// bank proposals accepted or revoked, the files of the consultation, and the signature notice.
#include "core/frmCad_SPMestreDetalhe.h"
#include "core/frmSimples.h"
#include "counterline/consignado/ArquivosConsulta.h"
#include "counterline/consignado/ConsultaConsignado.h"

#include <functional>

class QLabel;
class QTreeWidget;
class TDataEdt;
class TFloatEdt;
class QToolButton;

class TfrmNotificacao : public TfrmSimples {
    Q_OBJECT
public:
    TfrmNotificacao(const QString &login, const QList<consignado::Notificacao> &linhas, QWidget *parent = nullptr);
    QLabel *lbl1, *lbl2;
    QTreeWidget *lvDados;
};

class TfrmConsulta : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmConsulta(QWidget *parent = nullptr);

    QLineEdit *edtNmCliente, *edtCelular, *edtCPF, *edtSenhaINSS;
    TDataEdt *edtNascimento;
    QComboBox *cbFiliais, *cbbTipoDoc;
    TFloatEdt *edtValor;
    QLabel *lbStatus1, *lbUltAtualizacao, *lbStatus2, *lbCliente;
    QTreeWidget *lvContratosDisponiveis, *lvDocumentos;
    QWidget *tbsArquivoConsulta;
    QPushButton *btnAnexo, *btnEnviaContrato;
    QComboBox *cbContratos;
    QTreeWidget *lvContratos;
    QLineEdit *edtArquivoHiscon;
    QToolButton *btnArquivoHiscon;
    int FIdStatus = 0;
    // The file dialogs; tests put their answers here.
    std::function<QString()> EscolheArquivo;
    std::function<QString(const QString &)> EscolheDestino;

    void AceitarPropostaClick();
    void RevogarContratoClick();
    void btnAnexoClick();
    void lvDocumentosDblClick();
    void cbContratosChange();
    void btnEnviaContratoClick();
    void CarregaPropostas();
    void CarregaDocumentos();
    void Notifica();
    void edtArquivoHisconRightButtonClick();

public slots:
    void tbtIncluiClick() override;
    void tbtCancelaClick() override;

protected:
    void FormShow() override;
    void SetFields() override;
    bool ValidaCampos() override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QString FiltroFixo(QVariantMap &params) override;
    void AposExecutarGravacao() override;

private:
    void refresca();
    bool temPropostaAceita() const;
    QList<consignado::Proposta> m_propostas;
    QString m_hisconNome, m_hisconTamanho;   // the HISCON file uploaded while including, not yet registered
};
