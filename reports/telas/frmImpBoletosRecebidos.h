#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "reports/cash/FiltrosCaixa.h"

#include <QList>

class QTreeWidget;

// "Boletos Recebidos no Caixa": the group's boletos received at the desks (CORBAN) in whole days, by
// receiving branch and user, with the totals per receiving branch; optionally with each boleto's barcode.
class TfrmImpBoletosRecebidos : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpBoletosRecebidos(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cmbFilialAdministrativaDoUsuario, *cmbFiliaisDoUsuario, *cbbRegional, *cmbFilialAdministrativaDaBaixa;
    QTreeWidget *LsvUsuarios;
    QCheckBox *ChbMarcaDesmarcaUsuarios, *ChbExibirSomenteAtivos, *ChbMarcaDesmarcaFiliaisBaixa, *ChbMarcaDesmarcaFiliais,
        *chbRelatorioCodBarras, *ChbMarcaDesmarcaTipos;
    QListWidget *clbTipoFatura, *clbFiliaisDaBaixa, *clbFiliaisDosContratos;
    QPushButton *btnVisualizar;

    caixa::FiltrosCaixa Filtros;       // the filter state of the last run

    void MontaFiliaisAdmDaBaixa();
    void MontaRegionais();
    void MontaFiliaisDoUsuario();
    void MontaFiliaisDaBaixa();
    void MontaUsuarios();
    void btnVisualizarClick();

protected:
    void FormShow() override;

private:
    QList<int> m_visiveis;             // the branches the logged user sees
    int m_larguraMinimaUsuarios = 0;   // the users' list before it is filled
};
