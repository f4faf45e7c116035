#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

class TFloatEdt;

// Agreements between the group and client companies: the company, the period in force, the discount,
// the waived adhesion fee and waiting periods, the responsible employee, and the branches and job
// positions allowed to use it (pages "Filiais" and "Cargos", edited on a saved agreement).
class TfrmCadConvenioEmpresa : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadConvenioEmpresa(QWidget *parent = nullptr);

    QLineEdit *EdtPessoaJuridica;
    QToolButton *btnPessoaJuridica;
    QLineEdit *edtDtInicio, *edtDtFim;
    QCheckBox *chkZeraCarencia, *chkZeraAdesao, *chkLiberaTodos;
    QLineEdit *edtFuncionario;
    QToolButton *btnFuncionario;
    TFloatEdt *edtPrDesconto;
    QWidget *tsFilial, *tsCargo;
    QListWidget *clbFilial, *clbCargo;
    QCheckBox *chkMarcarFilial, *ChkTodosCargo;
    QPushButton *btnAddFilial, *btnRemoverFilial, *btnAddCargo, *btnDelCargo;

    int idPessoa = 0;
    int idFuncionario = 0;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
    void CarregaInformacoes(int id);
    void MontaFilialConvenio();
    void MontaCargoConvenio();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void EdtPessoaJuridicaRightButtonClick();
    void edtFuncionarioRightButtonClick();
    void btnAddFilialClick();
    void btnRemoverFilialClick();
    void btnAddCargoClick();
    void btnDelCargoClick();

private:
    void PreencheParametros(db::StoredProc &sp);
    // Multi-choice of the candidates of `sql`; each ticked key goes through `proc` with the agreement.
    void AdicionaVinculos(const QString &titulo, const QString &sql, const QString &proc, const QString &parametro);
    void RemoveVinculos(QListWidget *lista, const QString &proc);
};
