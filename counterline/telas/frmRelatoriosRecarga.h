/*
 * Declares two independent report screens that share a base but no state. The first offers three
 * reports over one private filter step; the second has a single button whose check boxes shape the
 * result.
 */
#pragma once
// "Relatório de Recargas" (analytic, synthetic, ranking) and "Valores em Aberto" (the branches' unbilled
// launches), over the queries of counterline/recargas/RelatorioRecargas.
#include "contracts/relatorios/frmImpContratoPai.h"

class QButtonGroup;

class TfrmImpRecarga : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpRecarga(QWidget *parent = nullptr);

    QLineEdit *edtRefInicial, *edtRefFinal, *EdtcdBoleto;
    QComboBox *cbbRegional, *cmbFiliaisAdministrativas, *cmbFiliais, *cmbUsuarios;
    QListWidget *clbOperadoras;
    QCheckBox *chkMarcaDesmarcaTodos, *chkLancamentoManual;
    QButtonGroup *rgBoleto;
    QPushButton *btn1, *btnSintetico, *btnRanking;
    // Rebuilt by filtro at each report click, so its content is that of the last attempt.
    QString nmOperadora;   // the marked operators: 'CLARO', 'OI'

    void MontaFiliaisAdm();
    void MontaFiliais();
    void MontaUsuarios();
    void btn1Click();
    void btnSinteticoClick();
    void btnRankingClick();

protected:
    void FormShow() override;

private:
    // Fills f from the screen and also updates nmOperadora; f must not be used when it returns
    // false.
    bool filtro(struct FiltroRecargasTela &f);
};

class TfrmImpValoresEmAberto : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpValoresEmAberto(QWidget *parent = nullptr);

    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais;
    QCheckBox *chkAcimaLimite, *chkAnalitico;
    QPushButton *btnVisualizar;
    // The keys used by the last report click, both 0 until then.
    int idFilialAdministrativa = 0, idFilial = 0;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
