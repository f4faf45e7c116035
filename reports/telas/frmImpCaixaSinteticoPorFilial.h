#pragma once
// "Caixa Sintético por Filial": the plan invoices settled in a period per settling branch and services,
// with the optional summaries per administrative branch, branch, service, day and coordinator per day.
#include "core/frmSimples.h"
#include "reports/cash/FiltrosCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace report { class Report; }

class TfrmImpCaixaSinteticoPorFilial : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCaixaSinteticoPorFilial(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *CmbEmpresas, *CmbCoordenadores, *cbbFuncionario;
    QListWidget *clbFiliaisAdministrativas, *clbFiliais, *clbUsuario, *clbContratoFilial;
    QCheckBox *chbFiliaisAdministrativas, *chbFiliais, *chkUsuario, *chkContratoFilial, *ChbDispensadas, *chkResumoFilialAdm,
        *chkExibirApenasResumo, *chkResumoServico, *chkResumoPorDia;
    QRadioButton *RdbSomenteMensalidades, *RdbSomenteCartoes, *RdbSomenteAdesoes, *RdbMensalidadesECartoes;
    QPushButton *BtnVisualizar;

    void MontaFiliais();
    void BtnVisualizarClick();

    bool RelatorioUmDia = false, RelatorioTrintaDia = false;
    int qtContratosTotal = 0;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;

private:
    caixa::LimitesDoPeriodo Limites() const;
    bool m_fimSegueInicio = false;
};
