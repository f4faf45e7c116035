#pragma once
// "Caixa Analítico Unificado": the period, the invoice types, the branches and the users of the receipts,
// and the unified analytic cash report run over them (the sections of reports/cash). The posting page
// (page 1) and the BETA report hang on this screen, which therefore sits above both.
#include "core/frmImpPAI.h"
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class TPaginaLancarNoNerval;
namespace report { class Report; }

class TfrmImpCaixaAnaliticoUnificadoNOVO : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmImpCaixaAnaliticoUnificadoNOVO(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QCheckBox *ChbFiltrarPorHora, *ChbDispensadas, *ChbMarcaDesmarcaUsuarios, *ChbExibirSomenteAtivos, *chkApenasResumo,
        *chkResumoBanco, *chbExibirListaUsuarios, *ChbMarcaDesmarcaFiliaisBaixa, *ChbMarcaDesmarcaFiliais;
    QListWidget *clbTipoFatura, *clbFiliaisDaBaixa, *clbFiliaisDosContratos;
    QComboBox *cmbFilialAdministrativaDoUsuario, *cmbFiliaisDoUsuario, *cbbRegional, *cmbFilialAdministrativaDaBaixa,
        *CmbCidadeReside;
    QTreeWidget *LsvUsuarios;
    QPushButton *btnVisualizarRelatorio, *btnBeta;

    // Filling routines, one per filter control.
    void MontaTiposDeFatura();
    void MontaFiliaisAdmDoUsuario();
    void MontaFiliaisAdmDaBaixa();
    void MontaRegionais();
    void MontaFiliaisDoUsuario();
    void MontaFiliaisDosContratos();
    void MontaFiliaisDaBaixa();
    void MontaUsuarios();
    void MontaCidades();

    void VerificaPermissoes();
    // The filter state from the controls; false (the message shown) when the user list is empty.
    bool LeFiltros();
    bool ValidaPeriodo();
    void btnVisualizarRelatorioClick();
    // "Lançar no Nerval": the proposed postings of the filters on page 1.
    void btnVisualizarClick() override;
    TPaginaLancarNoNerval *PaginaNerval;
    // "Relatório NOVO": the BETA run over the period's temporary tables.
    void btnBetaClick();

    // The filter state and the sections the actions read.
    caixa::TSecoesCaixa Secoes;
    caixa::TBetaCaixa Beta;
    caixa::PeriodoDaTela Periodo;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador()
    {
        return caixa::VisualizadorDe<TfrmImpCaixaAnaliticoUnificadoNOVO>();
    }

protected:
    void FormShow() override;

private:
    // Checks the period and reads the filters under the loading window, runs the sections, loads the
    // template and lets `monta` bind it (false: stop, its message given); shows the report.
    void ExecutaRelatorio(const QString &modelo, const std::function<void()> &executa,
                          const std::function<bool(report::Report &)> &monta);
    caixa::ListaDeUsuarios m_usuarios;
    QList<int> m_visiveis;   // the branches of the lists (the visibility list, else the user's own)
};
