#pragma once
// "Boletos não baixados": boletos of both banks or one issued in a period and still unsettled, of the
// user's branches.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QRadioButton;

class TfrmImpOndrela_BoletosNaoBaixados : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpOndrela_BoletosNaoBaixados(QWidget *parent = nullptr);

    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais;
    QRadioButton *rbTodos, *rbBradesco, *rbItau;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;
    db::Query QRY;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

// The bank filter ("Filtro do Banco") and the branch lists both report screens share.
QRadioButton *NovoFiltroDoBanco(QWidget *tela, QFormLayout *filtros, QRadioButton **bradesco, QRadioButton **itau);
void PreencheFiliaisAdmOndrela(QComboBox *cbb);
void PreencheFiliaisOndrela(QComboBox *cbb, int idFilialAdm);
