#pragma once
// "Caixa Analítico": the period, the settling users and the optional limits (side panel) of the classic
// analytic cash report, run over the sections of reports/cash on the template "CaixaAnalitico".
#include "core/frmSimples.h"
#include "reports/cash/SecoesCaixaAnalitico.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
namespace report { class Report; }

class TfrmImpCaixaAnalitico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCaixaAnalitico(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QCheckBox *ChbFiltrarPorHora, *ChbDispensadas, *chbSIC, *chkResumoBanco, *ChbMarcaDesmarcaUsuarios,
        *ChbExibirSomenteAtivos, *ChbMarcaDesmarcaFiliaisBaixa, *ChbMarcaDesmarcaFiliais;
    QButtonGroup *rgTipoFatura;
    QComboBox *cmbFilialAdministrativaDoUsuario, *cmbFilialDoUsuario, *cbbRegional, *cmbFilialAdministrativaDaBaixa,
        *cmbCidadeReside;
    QTreeWidget *LsvUsuarios;
    QListWidget *clbFiliaisDaBaixa, *clbFiliaisDosContratos;
    QPushButton *btnVisualiza, *BtnFiltrosOpcionais;
    QGroupBox *pnlFiltrosOpcionais;

    void MontaFiliaisAdmDoUsuario();
    void MontaRegionais();
    void MontaFiliaisAdmDaBaixa();
    void MontaFiliaisDoUsuario();
    void MontaFiliaisDaBaixa();
    void MontaFiliaisDosContratos();
    void MontaUsuarios();
    void MontaCidades();
    void btnVisualizaClick();
    void BtnFiltrosOpcionaisClick();

    caixa::TSecoesCaixaAnalitico Secoes;
    caixa::PeriodoDaTela Periodo;
    QString NomeFiliaisBaixadas;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador() { return caixa::VisualizadorDe<TfrmImpCaixaAnalitico>(); }

protected:
    void FormShow() override;

private:
    caixa::ListaDeUsuarios m_usuarios;
    QList<int> m_visiveis;
};
