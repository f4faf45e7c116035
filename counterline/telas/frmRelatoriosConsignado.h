/*
 * Declares an abstract period screen with two concrete reports, and a separate screen for imported
 * CPFs. The base handles the filters and the click, while each report supplies just its own query
 * and model through MontaRelatorio.
 */
#pragma once
// The payroll-loan reports: margin notices read per user, imported loans, and the CPFs imported in a
// month (report or the "CONSIGNADOS" workbook), over counterline/consignado/RelatoriosConsignado.
#include "contracts/relatorios/frmImpContratoPai.h"

#include <functional>

class QButtonGroup;

class TfrmImpConsignadoPeriodo : public TfrmImpContratoPai {
    Q_OBJECT
public:
    TfrmImpConsignadoPeriodo(const QString &titulo, const QString &rotuloData, const QString &todasRegionais,
                             bool usuariosPelaRegional, QWidget *parent);

    QLineEdit *edtDtIni, *edtDtFim;
    QComboBox *cbbRegional, *cmbFiliaisAdministrativas, *cmbFiliais, *cbbUsuario;
    QPushButton *btnVisualizar;

    void MontaRegional();
    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaUsuario();
    void btnVisualizarClick();

protected:
    void FormShow() override;
    // Writing "struct" here declares FiltroTela on the spot, which lets the header do without its
    // definition and lets the overrides below use the plain name. The definition must come before
    // code that reads its fields.
    virtual void MontaRelatorio(const struct FiltroTela &f) = 0;
    void variaveis(report::Report &r);

private:
    // Kept as a member because the regional list is refilled at each showing, long after the
    // constructor's argument is gone.
    QString m_todasRegionais;
};

class TfrmImpNotificacaoConsignado : public TfrmImpConsignadoPeriodo {
    Q_OBJECT
public:
    explicit TfrmImpNotificacaoConsignado(QWidget *parent = nullptr);

protected:
    void MontaRelatorio(const FiltroTela &f) override;
};

class TfrmImpEmprestimos : public TfrmImpConsignadoPeriodo {
    Q_OBJECT
public:
    explicit TfrmImpEmprestimos(QWidget *parent = nullptr);

protected:
    void MontaRelatorio(const FiltroTela &f) override;
};

class TfrmImpImportacaoCPF : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpImportacaoCPF(QWidget *parent = nullptr);

    QLineEdit *edtReferenciaInicial;
    QButtonGroup *rgTipo;
    QPushButton *BitBtn1, *BitBtn2;
    std::function<QString()> EscolheArquivo;   // where the workbook goes; tests put their answer here

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;

private:
    // d holds a usable month only when this returns true.
    bool mes(QDate &d);
};
