#pragma once
#include <array>

#include "admin/parametros/BoletoBanco.h"
#include "admin/parametros/ParametrosGerais.h"
#include "admin/parametros/frmParametrosPai.h"

class TIntegerEdt;

// "Parâmetros Gerais": booklet and card texts per company, the CAIXA boleto data, fees and terms,
// file folders, the branches that launch boletos and the boleto data of four further banks.
// Only the active page is saved, in one transaction.
class TfrmParametrosGerais : public TfrmParametrosPai {
    Q_OBJECT
public:
    explicit TfrmParametrosGerais(QWidget *parent = nullptr);

    QWidget *TbsImpressaoDeCarne, *TbsImpressaoDeCartao, *TbsImpressaoBoleto;
    QComboBox *CmbEmpresa, *CmbEmpresa2;
    std::array<QLineEdit *, 6> EdtMsg{};
    QLineEdit *EdtSloganCartao;
    std::array<QLineEdit *, 5> EdtMsgCartao{};
    QTabWidget *PGCBoleto;
    QWidget *TbsImpressaoBoleto2, *TbsTaxasEPrazos, *tbsPastas, *TbsBoletoFiliais;
    std::array<QLineEdit *, 6> EdtInstrucoes{};
    QLineEdit *EdtEspecie, *EdtLocalPagamento;
    QComboBox *CmbCarteira, *CmbAceite, *CmbEspecieDocCAIXA;
    QComboBox *CmbTipoJuros, *CmbTipoDesconto, *CmbProtesto, *CmbDevolucao;
    QSpinBox *EdtQtdDiasJuros, *EdtQtdDiasDesconto, *EdtQtdDiasProtesto, *EdtQtdDiasDevolucao;
    QLineEdit *EdtVlJurosMora, *EdtVlDesconto;
    QLineEdit *EdtDirRemessa, *EdtDirRetorno;
    QPushButton *btnDirRemessa, *btnDirRetorno;
    QComboBox *CmbFiliais;
    QPushButton *btnIncluirFiliais, *btnExcluir;
    QListWidget *LsbFiliais;

    // The controls of one bank tab (Bradesco, Itaú, BB, Santander).
    struct AbaBanco {
        QWidget *tbs = nullptr;
        QLineEdit *edtDsLocalPagamento = nullptr, *edtNmCedente = nullptr, *edtDsEnderecoBeneficiario = nullptr;
        TIntegerEdt *edtCdEmpresa = nullptr;
        QLineEdit *edtCdCNPJCedente = nullptr, *EdtCdConvenio = nullptr, *edtCdAgencia = nullptr;
        QLineEdit *edtCdConta = nullptr, *edtCdCarteira = nullptr;
        QComboBox *cmbEspecieDoc = nullptr, *cmbCdAceite = nullptr;
        std::array<QLineEdit *, 6> edtDsInstrucoes{};
    };
    std::array<AbaBanco, 4> Bancos;

    ParametrosGerais Dados;

    void MontaEmpresas();
    void MontaBoleto();
    void MontaTaxas();
    void MontaFiliais();
    void MontaParametrosBoleto(BoletoBanco::Banco banco);

public slots:
    void btnSalvarClick() override;
    void btnIncluirFiliaisClick();
    void btnExcluirClick();

protected:
    void FormShow() override;

private:
    void mostraPagina(int pagina);
    void mostraSubPagina(int pagina);
    // Saves the active page; returns false when a check refused it (the message was shown).
    bool gravaPaginaAtiva();
    bool lerValor(QLineEdit *edt, double &valor);
    void escolhePasta(QLineEdit *edt, const QString &titulo);
    AbaBanco criaAbaBanco(BoletoBanco::Banco banco, const QString &titulo);
};
