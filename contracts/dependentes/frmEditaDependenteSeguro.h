#pragma once
#include "contracts/dependentes/Membros.h"
#include "core/frmSimples.h"

#include <QVariantMap>
#include <QVector>

// An insured person of an insurance service of the contract, as the insured list offers it.
struct TSegurado {
    int idPessoa = 0;
    QString nmPessoa;
    int idServico = 0;
    int qtPlano = 0;   // plans of that service the person holds: multiplies the coverage's limit
};

// "Editar Dependentes do Seguro": adds or changes one beneficiary of an insurance coverage of a contract,
// within the coverage's limit of beneficiaries per insured plan.
class TfrmEditaDependenteSeguro : public TfrmSimples, public membros::CamposDoCadastro {
    Q_OBJECT
public:
    explicit TfrmEditaDependenteSeguro(QWidget *parent = nullptr);

    int idPessoa = 0, idContrato = 0, idDependente = 0, idResponsavel = 0, idServico = 0, idCobertura = 0;
    bool Alterar = false, ExistenteNoContrato = false;
    int idLogradouroReside = 0;

    QLabel *LblTitulo, *LblIdade;
    QLineEdit *EdtNmPessoa, *EdtDsApelido, *EdtCdRG, *EdtCdCPF, *EdtDtNascimento, *EdtDtFalecimento, *EdtDtInclusao,
        *EdtDtAdesao, *EdtCdTelefones, *EdtDsEmail, *EdtNnReside, *EdtDsComplementoReside, *edtPontoReferencia,
        *EdtVlPorcentagem;
    QLineEdit *EdtLogradouroReside, *EdtBairroReside, *EdtCidadeReside, *EdtEstadoReside, *EdtCepReside;
    QPushButton *BtnLogradouroReside;
    QComboBox *CmbFlMasculino, *cmbSegurado, *cbbCobertura;
    QPushButton *btnSalvar, *btnIncuir;
    QVector<TSegurado> Segurados;

    void MontaResponsavel();
    void MontaCobertura(int idServico);
    void MontaDependentes();
    void SetFields();
    void AtualizaTitulo();
    void RetornaDados();   // names of the registry choices and of the residence street
    QString GeraHistoricoDeAlteracao() const;
    // The insured of the chosen entry; null for the first entry.
    const TSegurado *SeguradoEscolhido() const;

public slots:
    void btnIncuirClick();
    void btnSalvarClick();
    void cmbSeguradoChange();
    void cbbCoberturaChange();
    void EdtDtNascimentoExit();

protected:
    void FormShow() override;

private:
    void habilitaPessoa(bool habilita);
    bool grava();
    QVariantMap m_antes;
};
