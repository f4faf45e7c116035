#pragma once
#include "contracts/servicos/ServicosContrato.h"
#include "core/frmSimples.h"

// "Escolher Servicos": the catalogue services the user's companies sell, to be checked for a contract.
class TfrmEscolherServicos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherServicos(QWidget *parent = nullptr);
    int idContrato = 0;
    bool planoAEconomico = false;
    bool MigracaoPlano = false;
    int idServicoAntigo = 0;
    // Results after OK.
    int QtdSelecionados = 0, QtdUnicoEscolhido = 0;
    util::Dinheiro vlTaxaMigracao;
    QList<servicos::TServico> Marcados() const;

    QComboBox *CmbEmpresa;
    QTreeWidget *lsvServicos;
    QLabel *lblMigracao;
    QPushButton *btnConfirma, *btnCancelar;

    void MontaServicos();
public slots:
    void btnConfirmaClick();
    void lsvServicosColumnClick(int coluna);
protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
private:
    QList<servicos::TServico> m_servicos;
};

// "Carência/Adesão do Serviço": adhesion and waiting-period dates, the reference period of a temporary
// fee, the fee's seller and the people who join one service.
class TfrmCarenciaDoServico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCarenciaDoServico(QWidget *parent = nullptr);
    int idContrato = 0;
    int idServicoAdicionar = 0;
    bool flTemCarencia = false, flReferencia = false, comVendedor = false;
    QDate Adesao, Inicio;
    int idFuncionarioPlano = 0;

    QLabel *LblServico;
    QLineEdit *EdtDtAdesao, *EdtDtCarencia, *EdtIni, *EdtFim, *edtFuncionarioPlano;
    QCheckBox *chkNaoComissiona, *chkMarcarTodos;
    QListWidget *clbClientes;
    QPushButton *btnFuncionario, *btnConfirmar, *btnCancelar;
    QWidget *pnlAdesao, *pnlReferencia, *pnlVendedor;

    // What was confirmed.
    servicos::TAdesaoServico Resultado() const;
public slots:
    void EdtDtAdesaoExit();
    void chkNaoComissionaClick();
    void btnConfirmarClick();
protected:
    void FormShow() override;
private:
    QList<servicos::TClienteContrato> m_clientes;
};

// "Inclusão Adesão Serviço Titular": the holder's adhesion to one of the contract's services, with its
// waiting period from the adhesion rules by age.
class TfrmAdicionarAdesaoTitular : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAdicionarAdesaoTitular(QWidget *parent = nullptr);
    int idContrato = 0, idPessoa = 0;
    QString dtNascimentoTitular;   // dd/mm/yyyy as typed
    int idCarencia = 0;
    QComboBox *cbbServicoAdesao;
    QLineEdit *edtAdesao, *edtCarencia;
    QPushButton *btnSalvar, *btnCancelar;
public slots:
    void edtAdesaoExit();
    void btnSalvarClick();
protected:
    void FormShow() override;
};
