#pragma once
// "Relatório de Sangrias": the withdrawals of a period made at the chosen places by the chosen cashiers.
#include "core/frmSimples.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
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

    caixa::PeriodoDaTela Periodo;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador() { return caixa::VisualizadorDe<TfrmImpSangria>(); }

protected:
    void FormShow() override;

private:
    caixa::ListaDeUsuarios m_usuarios;
    QList<int> m_visiveis;
};
