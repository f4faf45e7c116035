#pragma once
// The small dialogs of the partner registry's pages: an agreement period, a visit, a priced service.
#include <QDialog>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDataEdt;
class TFloatEdt;

// "Editar Convenio": start, optional end and observation of an agreement.
class TfrmEditaConvenio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditaConvenio(QWidget *parent = nullptr);
    TDataEdt *edtDtInicio, *edtDtFim;
    QPlainTextEdit *edtObservacao;
    QPushButton *btnOK, *btnCancelar;
    QVariant Inicio() const;   // the start date
    QVariant Fim() const;      // the end date, null when empty
public slots:
    void btnOKClick();
};

// "Incluir Histórico de Visita Conveniado": a new visit, or (idChaveRegistro > 0) a recorded one shown.
class TfrmIncluirVisitaConveniado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIncluirVisitaConveniado(QWidget *parent = nullptr);
    int idChaveRegistro = 0;
    TDataEdt *edtDtInicio;
    QComboBox *cbbUsuarioVisita;
    QPlainTextEdit *edtObservacao;
    QPushButton *btnSalvar, *btnCancelar;
public slots:
    void btnSalvarClick();
protected:
    void showEvent(QShowEvent *e) override;
private:
    void MontaComboUsuarios();
    void CarregaVisita();
    bool Mostrado = false;
};

// "Editar Serviço": a catalogue service with its two prices and the deactivation box.
class TfrmEditaServico_Convenios : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditaServico_Convenios(QWidget *parent = nullptr);
    int idServico = 0;   // the altered row's service; 0 for a new row
    bool PodeCadastrarServico = false;   // the caller's user holds the button's code
    QComboBox *cmbServico;
    QToolButton *btnServico;
    TFloatEdt *edtVlServico, *edtVlSemDesconto;
    QCheckBox *chkDesativado;
    QPushButton *btnOK, *btnCancelar;
    void MontaServico();
public slots:
    void btnServicoClick();
protected:
    void showEvent(QShowEvent *e) override;
private:
    bool Mostrado = false;
};
