#pragma once
// "Caixa Analítico Unificado": the period, the invoice types, the branches and the users of the receipts,
// and the unified analytic cash report run over them (the sections of reports/cash). The posting page
// (page 1) and the BETA report hang on this screen, which therefore sits above both.
#include "core/frmImpPAI.h"
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/SecoesCaixa.h"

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
    bool UsuarioLimitado = false, RelatorioUmDia = false, RelatorioTrintaDia = false;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;

private:
    void ChbFiltrarPorHoraClick();
    void EdtDtIniChange();
    caixa::LimitesDoPeriodo Limites() const;
    bool m_fimSegueInicio = false;
    QList<int> m_visiveis;   // the branches of the lists (the visibility list, else the user's own)
};
