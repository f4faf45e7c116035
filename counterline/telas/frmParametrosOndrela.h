#pragma once
// "Parâmetros da Tavoro Negócios": the counter line's limits, blocks, beneficiary data of both banks and the
// folders of their files; each tab reads its values when shown, "Salvar" saves the tab showing.
#include "admin/parametros/frmParametrosPai.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class TFloatEdt;
class TIntegerEdt;

// The fields of a beneficiary tab (Bradesco or Itaú).
struct CamposCedenteOndrela {
    QLineEdit *edtCodEmpresa = nullptr;   // Bradesco only
    QLineEdit *edtLocalPagamento = nullptr;   // Itaú only
    QLineEdit *edtNome, *edtCNPJ, *edtEndereco, *edtAgencia, *edtConta, *edtCarteira;
    QComboBox *cbbEspecie, *cbbAceite;
    QLineEdit *edtInstrucoes[6];
};

class TfrmParametrosOndrela : public TfrmParametrosPai {
    Q_OBJECT
public:
    explicit TfrmParametrosOndrela(QWidget *parent = nullptr);

    // Tab 1
    TIntegerEdt *edtLimitePadrao;
    QPushButton *btnDefinir, *btnAlterar, *btnAlterarTodas;
    QTreeWidget *lvFiliais;
    // Tab 2
    TFloatEdt *edtValorMinimo, *edtValorMaximo;
    QLineEdit *edtHoraLimite, *edtHoraImpressao, *edtData, *edtDescricao;
    QCheckBox *chkDia[7];   // Sunday .. Saturday
    QTreeWidget *lvDatas;
    QPushButton *btnIncluir, *btnExcluir;
    // Tabs 3 and 5
    CamposCedenteOndrela bradesco, itau;
    // Tab 4
    QLineEdit *edtRemessaBradesco, *edtRetornoBradesco, *edtRemessaItau, *edtRetornoItau;

    void CarregaAba(int aba);
    void btnSalvarClick() override;
    void btnDefinirClick();
    void btnAlterarClick();
    void btnAlterarTodasClick();
    void btnIncluirClick();
    void btnExcluirClick();

protected:
    void FormShow() override;

private:
    QWidget *abaRetroativo();
    QWidget *abaLimites();
    QWidget *abaCedente(bool itau);
    QWidget *abaArquivos();
    void carregaCedente(bool itau);
    void carregaDatas();
    bool salvaLimites();
    void salvaCedente(bool itau);
};
