#pragma once
// "Relatório de Sangrias": the withdrawals of a period made at the chosen places by the chosen cashiers.
#include "core/frmSimples.h"
#include "reports/cash/FiltrosCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace db { class Query; }
namespace report { class Report; }

class TfrmImpSangria : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpSangria(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais, *cmbFiliaisAdministrativasDosUsuarios, *cmbFiliaisDosUsuarios;
    QTreeWidget *LsvUsuarios;
    QCheckBox *ChbMarcaDesmarcaUsuarios, *ChbExibirSomenteAtivos;
    QPushButton *btnVisualiza;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaFiliaisDosUsuarios();
    void MontaUsuarios();
    void btnVisualizaClick();

    bool UsuarioLimitado = false, RelatorioUmDia = false, RelatorioTrintaDia = false;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;

private:
    caixa::LimitesDoPeriodo Limites() const;
    QList<int> m_visiveis;
    bool m_fimSegueInicio = false;
};
