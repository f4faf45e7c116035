#pragma once
// "Cadastro de Conveniado": the accredited partners with their main record (person data, contacts,
// branch, category, highlights, stars, portal login and password, the signed contract in cloud storage)
// and the pages of their logos, companies, addresses, specialities, prices, agreements, professionals
// and visits, each written row by row through its own procedures.
#include "core/frmCad_SPMestreDetalhe.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TRadioGrupo;
class TAcao;
class QAction;

class TfrmCadConveniado : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
    Q_PROPERTY(int idEspecialidade MEMBER idEspecialidade)
public:
    explicit TfrmCadConveniado(QWidget *parent = nullptr);

    // ---- state
    QDate Hoje;
    int nnQualificacao = 0;
    QString nmArquivoImagemLogo;
    QString nmArquivoContrato;      // the contract's stored name after the save
    QString dsURLCarregado;         // the stored name when the alteration began
    QString ArquivoContratoLocal;   // a newly chosen local file, uploaded at save
    QString Login;
    int idEspecialidade = 0;

    // ---- main page
    TRadioGrupo *rgTipoPessoa;
    QLineEdit *edtNmConveniado, *edtCdCPF, *edtDsEmail, *edtDsSite, *edtNmContato1, *edtDsTelefone1, *edtNmContato2,
        *edtDsTelefone2, *edtCdRegistro, *medtFoneSMS, *edtArquivoContrato, *EdtNmLogin, *EdtDsSenha;
    QLabel *lblCPF, *lblRegistro;
    QComboBox *cbbFilial, *cbbCategoria, *cbbDestSite, *cbbDestApp;
    QToolButton *img[5];
    QToolButton *btnArquivoContrato;
    QPlainTextEdit *mmoDsObservacao;
    QCheckBox *chbSomenteAtivos;
    QToolButton *tbtContrato, *btnImprimirDados;
    QAction *Visualizar1, *Baixar1;

    // ---- pages
    QWidget *tbsLogotipo, *tsEmpresas, *tbsEnderecos, *tbsEspecialidade, *tbsServicos, *tbsConvenios, *tbsProfissionais,
        *tsHistorico;
    QCheckBox *chbFlDestaqueSite, *chbFlDestaqueAplicativo;
    QTreeWidget *lsvAnexos, *lsvEmpresas, *lsvEnderecos, *lsvEspecialidade, *lsvServicos, *lsvConvenios, *lsvProfissionais,
        *lsvHistorico;
    QPushButton *btnAdicionarLogo, *btnRemoverLogo, *btnAddEmpresa, *btnDelEmpresa, *btnAdicionarEndereco, *btnAlterarEndereco,
        *btnRemoverEndereco,
        *btnIncluirEspecialidade, *btnExcluirEspecialidade, *btnAdicionarServico, *btnAlterar, *btnRemoverServico,
        *btnAtivar, *btnDesativar, *btnIncluirConvenio, *btnAlterarConvenio, *btnExcluirConvenio,
        *btnAdicionarProfissional, *btnRemoverProfissional, *btnInserirHistorico;

    // Replaceable choices (tests answer them): a local file to open, a folder to save into.
    std::function<QString(const QString &titulo, const QString &filtro)> EscolheArquivo;
    std::function<QString(const QString &titulo)> EscolhePasta;

    void SetQualificacao(int n);
    void MontaEmpresasDoConveniado();
    void MontaEnderecosDoConveniado();
    void MontaEspecialidadesDoConveniado();
    void MontaServicosDoConveniado();
    void MontaConveniosDoConveniado();
    void MontaProfissionaisDoConveniado();
    void MontaHistoricoVisitas();
    void MontaArquivosAnexos();
    // Whether an agreement row is drawn grey: its end is a date before Hoje.
    bool ConvenioEncerrado(const QString &dtFim) const;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    void rgTipoPessoaClick();
    void imgClick(int k);
    void edtArquivoContratoRightButtonClick();
    void Visualizar1Click();
    void Baixar1Click();
    void btnImprimirDadosClick();
    void btnAddEmpresaClick();
    void btnDelEmpresaClick();
    void btnAdicionarEnderecoClick();
    void btnAlterarEnderecoClick();
    void btnRemoverEnderecoClick();
    void btnIncluirEspecialidadeClick();
    void btnExcluirEspecialidadeClick();
    void btnAdicionarServicoClick();
    void btnAlterarClick();
    void btnRemoverServicoClick();
    void btnAtivarDesativar(bool desativa);
    void btnIncluirConvenioClick();
    void btnAlterarConvenioClick();
    void btnExcluirConvenioClick();
    void btnAdicionarProfissionalClick();
    void btnRemoverProfissionalClick();
    void btnInserirHistoricoClick();
    void lsvHistoricoDblClick();
    void btnAdicionarLogoClick();
    void btnRemoverLogoClick();
    void lsvAnexosDblClick();

protected:
    void FormShow() override;
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
    void DadosEditaveis(bool editaveis) override;

private:
    void MontaComboFiliais();
    void MontaComboCategorias();
    void ParametrosDoConveniado(db::StoredProc &sp, bool inclusao);
    void MostraProfissionais();
    void AplicaMascaraBusca();
    bool ListaComLinhas() const;
    // The list's current row (nullptr, after telling `aviso` with the error icon, when none is selected).
    QTreeWidgetItem *Selecionado(QTreeWidget *lista, const QString &aviso);
    bool SenhaTocada() const;
    // Runs the page's writes as one action; then refills with `monta`.
    void Detalhe(const std::function<void(TAcao &)> &escritas, void (TfrmCadConveniado::*monta)());
};
