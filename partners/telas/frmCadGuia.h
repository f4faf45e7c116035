#pragma once
// "Cadastro de Guias": referral guides of a contract's person to a partner in force, with the partner's
// priced services on a second page.
#include "core/frmCad_SPMestreDetalhe.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDataEdt;
class TIntegerEdt;

// "Serviço da Guia": a quantity and one of the agreement's partner services.
class TfrmEditaServicoDaGuia : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditaServicoDaGuia(int idConvenio, QWidget *parent = nullptr);
    TIntegerEdt *edtQtd;
    QComboBox *cmbServico;   // data: idServico
    QPushButton *btnOK, *btnCancelar;
public slots:
    void btnOKClick();
};

class TfrmCadGuia : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadGuia(QWidget *parent = nullptr);

    int idContrato = 0, idPessoaPaciente = 0, idUsuarioGuia = 0, Permissao = 0;
    QLineEdit *edtCdContrato, *edtStatus, *edtAdesao, *edtNovaAdesao, *edtStatusAdimplencia, *edtNmPaciente, *edtCdCPF,
        *edtTelefones, *edtNnGuia, *edtDtEmissao, *edtHrAtendimento;
    TDataEdt *edtDtAtendimento;
    QToolButton *btnContrato, *btnPaciente, *btnLocalizarConvenios;
    QComboBox *cmbEspecialidade, *cmbConvenio, *cmbEndereco, *cmbProfissional;
    QPlainTextEdit *mmoMensagem, *mmoObservacao;
    QWidget *tbsServicos;
    QTreeWidget *lsvServicos;
    QPushButton *btnIncluirServico, *btnExcluirServico;
    QToolButton *tbtImprimir;

    // Takes a contract: its data and permit, or the refusal of a contract without permit on an include.
    void CarregaContrato(int contrato);
    // Takes a person of the contract as the patient (a deceased one is refused).
    void EscolhePaciente(int idPessoa);
    void MontaEspecialidades();
    void MontaConveniosDaEspecialidade();
    void MontaEnderecosConveniado();
    void MontaProfissionais();
    void MontaServicosGuia();
    // Selects the partner's latest agreement in force (none when it has none) and rebuilds the lists below.
    void EscolheConveniado(int idConveniado);

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void btnContratoClick();
    void edtNmPacienteRightButtonClick();
    void btnIncluirServicoClick();
    void btnExcluirServicoClick();
    void tbtImprimirClick();
    void btnLocalizarConveniosClick();

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Parametros(db::StoredProc &sp, bool inclusao);
    bool Montando = false;
    int idEspecialidadeGuardada = 0, idConvenioGuardado = 0, idEnderecoGuardado = 0, idProfissionalGuardado = 0;
};
