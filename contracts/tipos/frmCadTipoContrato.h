#pragma once
#include "core/CadastroDescrito.h"

// "Cadastro de Tipos de Contrato": the contract types and, on the tab "Carência", their waiting-period
// rules per service and age band.
class TfrmCadTipoContrato : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadTipoContrato(QWidget *parent = nullptr);

    QWidget *tbsCarencia;
    QComboBox *cmbVevevServico;
    QTreeWidget *lsvCarencia;
    QPushButton *btnAdicionarCarencia, *btnRemoverCarencia;
    // Day ranges per service-order type of the selected rule, before and after the adhesion date.
    QTreeWidget *lsvCarenciaTipoOS, *lsvCarenciaTipoOSAposAdesao;
    QCheckBox *chbRemoverDeTodos;
    // "Marca/desmarca todos" under each of the three lists.
    QCheckBox *chbMarcaDesmarcaTodosCarencia, *chbMarcaDesmarcaTodosTipoOS, *chbMarcaDesmarcaTodosTipoOSAposAdesao;
    QPushButton *btnAdicionarTipoOS, *btnRemoverTipoOS;

    void MontaCarencia();
    void MontaCarenciaTipoOS();
public slots:
    void btnAdicionarCarenciaClick();
    void btnRemoverCarenciaClick();
    void lsvCarenciaDblClick();
    void btnAdicionarTipoOSClick();
    void btnRemoverTipoOSClick();
    void lsvCarenciaTipoOSDblClick(QTreeWidget *lista);
protected:
    void tbsDadosShow() override;
};

// "Edita Carência": one rule's ages and days, and in add mode the services it applies to.
class TfrmEditaCarencia : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaCarencia(QWidget *parent = nullptr);
    bool Altera = false;
    int idVevevServicoFiltro = 0;
    QSpinBox *edtNrIdadeDe, *edtNrIdadeAte, *edtQtDiasCarencia, *edtQtDiasCarenciaAposAdesao;
    // Service group whose services the list offers ("-- TODOS OS GRUPOS--": every group).
    QComboBox *cmbVevevServico;
    QTreeWidget *lvServico;
    QCheckBox *chkMarcaTodos;
    QPushButton *btnOK, *btnCancelar;
    QList<int> ServicosMarcados() const;
public slots:
    void btnOKClick();
    void MontaServicos();
protected:
    void FormShow() override;
};

// One day range per service-order type, as the range editor builds it.
struct TCarenciaTipoOS {
    int idCarenciaTipoOS = 0, idCarencia = 0, idTipoOS = 0;
    int qtDiasCarenciaDe = 0, qtDiasCarenciaAte = 0;
    bool flAposAdesao = false;
    QString nmTipoOS;
};

// "Edita percentuais da carência": day ranges per service-order type; in add mode a list of them.
class TfrmEditaCarenciaTipoOS : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaCarenciaTipoOS(QWidget *parent = nullptr);
    bool Altera = false;
    int idTipoOS = 0;
    QSpinBox *edtQtDiasDe, *edtQtDiasAte;
    QComboBox *cmbTipoOS;
    QCheckBox *chbAposAdesao;
    QTreeWidget *lvPercentuaisCarencia;
    QPushButton *btnAdicionar, *btnRemover, *btnOK, *btnCancelar;
    QList<TCarenciaTipoOS> Percentuais() const;
public slots:
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnOKClick();
protected:
    void FormShow() override;
private:
    void AtualizaBotoes();
};

// "Altera Carências dos Contratos": the rule that takes the place of a removed one on its contracts and
// dependants; the ranges of the rule chosen above are shown below, read-only.
class TfrmAlteraCarenciasContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlteraCarenciasContrato(QWidget *parent = nullptr);
    int idCarenciaSai = 0;
    int idCarenciaFica = 0;
    QTreeWidget *lsvCarencia, *lsvCarenciaTipoOS;
    QPushButton *btnOK, *btnCancelar;
public slots:
    void btnOKClick();
    void MontaCarenciaTipoOS();
};
