#pragma once
#include "core/frmCAD_SPMestreDetalhe2.h"
#include "core/ui/ArvoreMarcavel.h"
#include "registries/filiais/CadastroFilial.h"
#include "registries/filiais/GestoresFilial.h"

#include <QByteArray>
#include <QMap>

// One management role row of the managers page with its controls.
struct TTipoCargoFilialLinha {
    TTipoCargoFilial dados;
    QWidget *Panel = nullptr;
    QComboBox *cmbFuncionario = nullptr;
};

// Registry of the branches: master pages with the branch row, detail pages with its managers,
// linked branches and business rules.
class TfrmCadFilial : public TfrmCAD_SPMestreDetalhe2 {
    Q_OBJECT
public:
    explicit TfrmCadFilial(QWidget *parent = nullptr);
    ~TfrmCadFilial() override;

    // ---- master pages
    QWidget *tbsOutrosDados, *tbsMarca;
    QLineEdit *EdtNmFilial, *EdtDsAbreviacao, *EdtCdCNPJ, *edtPessoaJuridica, *edtRazaoSocialPJ, *edtCNPJPJ;
    QLineEdit *edtEndereco, *edtNumero, *edtComplemento, *edtBairro, *edtCidade, *edtEstado, *edtCEP;
    QLineEdit *edtTelefones, *edtCelular, *edtCelularGerente, *edtEmail, *edtLatitude, *edtLongitude;
    QLineEdit *edtTelefonesPlantao, *edtTelefoneGratuito, *edtEmailPosServico;
    QDoubleSpinBox *edtPisoCerimonial, *edtAliquotaISS;
    QCheckBox *chkDesativada, *chkPrestadoraServico, *chkPrestadoraTraslado, *chkPrestadoraTanato, *chkPrestadoraCortejo;
    QCheckBox *chkImprimeCarneGrande, *chkExibeWeb, *chkBoletoEmTela, *chkBoletoEmTelaRestrito, *chkLiberaPulseiraOS;
    QComboBox *CmbRamoDeAtividade, *CmbEmpresa, *CmbEmpresaContabil, *CmbCoordenador, *CmbRegional;
    QComboBox *CmbCoordenacaoADM, *CmbCoordenacaoCOM, *CmbFilialAdministrativa, *CmbTipoFilial, *CmbBanco;
    QComboBox *CmbUsuarioBoleto, *CmbUsuarioDebito, *CmbUsuarioRecorrencia;
    QComboBox *CmbFilialFinanceira, *CmbFilialDoPlantao, *CmbFilialNFSe, *cmbImagem;
    QToolButton *BtnEmpresa, *BtnEmpresaContabil, *BtnCoordenador, *btnRegional, *BtnLogradouro, *BtnPessoaJuridica;
    QPushButton *btnCadImagem;
    QLabel *imgMarca;

    // ---- detail pages
    QWidget *tbsGestores, *tbsFiliaisVinculadas, *tbsRegrasDeNegocio;
    QScrollArea *scbGestores;
    QPushButton *btnSalvarGestores;
    TArvoreMarcavel *lsvFiliaisVinculadas, *lsvRegras;
    QPushButton *btnAdicionarFilial, *btnRemoverFilial, *btnAdicionarRegra, *btnRemoverRegra;
    QCheckBox *chbMarcarTodasFiliais, *chbMarcaTodasRegras;
    // The top-up page: the form-post and SOAP services' store, login, establishment and origin; the
    // passwords are written only.
    QWidget *tbsRecargas;
    QLineEdit *edtNmLojaRV, *edtNmLoginRV, *edtCdSenhaRV, *edtCdEstabelecimentoRT, *edtCdOrigemRT, *edtCdSenhaRT;
    QCheckBox *chbApagaSenhaRV, *chbApagaSenhaRT;
    QPushButton *btnSalvarRecargas;

    // ---- state (0 = none)
    int idRamoDeAtividade = 0, idEmpresa = 0, idEmpresaContabil = 0, idCoordenador = 0, idRegional = 0;
    int idLogradouro = 0, idUsuarioBoleto = 0, idUsuarioDebito = 0, idUsuarioRecorrencia = 0, idBanco = 0;
    int idPessoaJuridica = 0, idCoordenacaoADM = 0, idCoordenacaoCOM = 0, idFilialAdministrativa = 0;
    int idTipoFilial = 0, idFilialFinanceira = 0, idFilialDoPlantao = 0, idFilialNFSe = 0, idImagemLogo = 0;
    QByteArray Arquivo;
    QList<TTipoCargoFilialLinha> Lista;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;

    TFilialDados Dados() const;
    void MontaEnderecos();
    void MontaPessoaJuridica();
    void MontaEmpresas();
    void MontaImagens();
    void MontaGestores();
    void LimpaGestores();
    void MontaFiliaisVinculadas();
    void MontaRegrasDeNegocio();
    void MontaRecargas();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void CmbEmpresaClick();
    void CmbFilialDoPlantaoChange();
    void cmbImagemChange();
    void EdtDsAbreviacaoExit();
    void btnSalvarGestoresClick();
    void btnSalvarRecargasClick();
    void btnAdicionarFilialClick();
    void btnRemoverFilialClick();
    void btnAdicionarRegraClick();
    void btnRemoverRegraClick();
    void btnCadImagemClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *combo(QWidget *pai);
    // Opens a registry as a picker; true (and estado set) only when a row was chosen.
    bool escolhe(const QString &classe, int &estado);
    // Rebuilds the reference lists from the keys loaded with the row; only one of them when given.
    void montaCombos(const QComboBox *apenas = nullptr);
    void montaEmpresa(QComboBox *cbb, int id, const QString &primeiro);
};
