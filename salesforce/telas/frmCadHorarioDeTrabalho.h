#pragma once
// "Cadastro de Horário de Expediente": the working-hour schedules (a period per weekday) and, on the page
// "Cargos", the job titles that work on each.
#include "core/frmCad_SPMestreDetalhe.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmCadHorarioDeTrabalho : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadHorarioDeTrabalho(QWidget *parent = nullptr);

    QCheckBox *chkSomenteAtivos;
    QLineEdit *edtDescricao;
    QCheckBox *chkAtivo;
    QCheckBox *chkDia[7];                    // Monday to Sunday
    QLineEdit *edtInicio[7], *edtFim[7];
    QWidget *tbsCargos;
    QTreeWidget *lsvCargos;
    QPushButton *btnIncluirCargo, *btnExcluirCargo;
    QCheckBox *chkMarcaTodos;

    void MontaCargos();
    void btnIncluirCargoClick();
    void btnExcluirCargoClick();

    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;

private:
    void HabilitaDia(int dia);
    void ParametrosDoHorario(db::StoredProc &sp, bool inclusao);
};
