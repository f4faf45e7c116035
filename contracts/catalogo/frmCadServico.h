#pragma once
#include "core/frmCad_SPMestreDetalhe.h"

#include <QByteArray>
#include <QHash>
#include <functional>

class TFloatEdt;

// The service catalogue: every plan, service, fee and add-on a contract can hold, with its prices,
// limits and flags, its Word contract template and the PDF shown in the price table. After the two
// pages of the record ("Principal" and "Detalhes") come the detail pages of a saved service, which
// write at once: companies, funeral-fee services, reference plans, migration values, coverages, claim
// documents, branches, cancellation-term documents and value-added services.
class TfrmCadServico : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadServico(QWidget *parent = nullptr);

    // ---- list
    QCheckBox *chkSomenteAtivos;

    // ---- "Principal" and "Detalhes"
    QWidget *tbsDetalhes;
    QLineEdit *edtDsServico;
    QLineEdit *edtDtLimiteValorAntigo;
    QComboBox *cmbVevev;
    QToolButton *btnVevev;
    QLineEdit *edtConta;
    QToolButton *btnConta;
    QComboBox *cmbArquivoImpressao;
    QToolButton *btnArquivoImpressao;
    QComboBox *cmbServicoRelacionado;
    QLabel *lblArquivoWord;
    QLineEdit *edtNmArquivoWord;
    QPushButton *btnImportar, *btnExportar, *btnLimpar;
    QLineEdit *edtNmAnexo;
    QToolButton *btnAnexo;
    QLabel *lblCreditoTaxa;
    // Edits by column: money, whole numbers and flags.
    QHash<QString, TFloatEdt *> Valores;
    QHash<QString, QSpinBox *> Inteiros;
    QHash<QString, QCheckBox *> Marcas;
    QCheckBox *Marca(const char *coluna) const { return Marcas.value(QString::fromLatin1(coluna)); }

    // ---- values held besides the controls
    int idConta = 0;
    int idVevevServico = 0;
    int idArquivoImpressao = 0;
    QString urlRelatorio;
    QString nmAnexo, nmAnexoCompleto, dsTamanhoAnexo;
    QByteArray ConteudoArquivo;       // the Word template's bytes
    bool ArquivoEmProcesso = false;   // a file transfer of this screen is running
    // False, with the user told to wait, while a file transfer runs.
    bool ArquivoLivre();

    // File choices (replaceable): a file to open with the dialog's title and filter, or where to save
    // one (a proposed name); empty when cancelled.
    std::function<QStringList(const QString &titulo, const QString &filtro)> EscolheArquivos;
    std::function<QString(const QString &titulo, const QString &filtro, const QString &nome)> EscolheDestino;

    // ---- detail pages
    QWidget *tbsEmpresas, *tbsTaxaFunerario, *tbsReferencia, *tbsMigracao, *tbsCoberturas, *tbsDocumentos,
        *tbsFiliais, *tbsTermo, *tbsSVA;
    int idServico = 0, idEmpresa = 1, idServicoEmpresa = 0;
    QLabel *lblServicoEmpresa;
    QComboBox *cmbEmpresa;
    QTreeWidget *lsvEmpresas;
    QPushButton *btnAdicionarEmpresa, *btnRemoverEmpresa;
    QTreeWidget *lsvTaxaFunerario;
    QPushButton *btnAdicionarTaxa, *btnRemoverTaxa;
    QTreeWidget *lsvReferencia;
    QCheckBox *chkExibirTodosPlanos, *chkMarcarReferencias;
    QPushButton *btnGravarReferencias;
    QComboBox *cmbPlanoMigracao;
    TFloatEdt *edtVlMigracao;
    QTreeWidget *lsvMigracao;
    QPushButton *btnAdicionarMigracao, *btnRemoverMigracao;
    QComboBox *cmbCobertura;
    QTreeWidget *lsvCoberturas;
    QPushButton *btnAdicionarCobertura, *btnRemoverCobertura;
    QTreeWidget *lsvDocumentos;
    QPushButton *btnAdicionarDocumento, *btnRemoverDocumento;
    QTreeWidget *lsvFiliais;
    QCheckBox *chkMarcarFiliais;
    QPushButton *btnAdicionarFilial, *btnRemoverFilial;
    QTreeWidget *lsvTermos;
    QPushButton *btnAnexarTermo, *btnExcluirTermo;
    QTreeWidget *lsvSVA;
    QLabel *lblCustoTotal, *lblVendaTotal, *lblServicoSemSVA;
    QPushButton *btnAdicionarSVA, *btnRemoverSVA;

    // ---- the nine operations of the registration base
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

    // Detail pages shown by the record's flags.
    void AplicaVisibilidadeDasPaginas();

    void MontaEmpresas();
    void MontaServicosDaTaxaDoFunerario();
    void MontaServicosReferenciaPlanos();
    void MontaServicoMigracao();
    void MontaCobertura();
    void MontaDocumentos();
    void MontaFiliaisDoServico();
    void MontaTermoCancelamento();
    void MontaSVA();

public slots:
    void tbtIncluiClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbsDadosShow() override;
    void chkTaxaDoFunerarioClick();
    void chkExibirNaTabelaDePrecoClick();
    void btnVevevClick();
    void btnContaClick();
    void btnArquivoImpressaoClick();
    void btnImportarClick();
    void btnExportarClick();
    void btnLimparClick();
    void btnAnexoClick();
    void btnAdicionarEmpresaClick();
    void btnRemoverEmpresaClick();
    void btnAdicionarTaxaClick();
    void btnRemoverTaxaClick();
    void btnGravarReferenciasClick();
    void btnAdicionarMigracaoClick();
    void btnRemoverMigracaoClick();
    void btnAdicionarCoberturaClick();
    void btnRemoverCoberturaClick();
    void btnAdicionarDocumentoClick();
    void btnRemoverDocumentoClick();
    void btnAdicionarFilialClick();
    void btnRemoverFilialClick();
    void btnAnexarTermoClick();
    void btnExcluirTermoClick();
    void btnAdicionarSVAClick();
    void btnRemoverSVAClick();

protected:
    void FormShow() override;

private:
    void MontaPaginasDeDetalhe();
    void PaginaMostrada(int indice);
    void PreencheParametros(db::StoredProc &sp);
    bool ListaComLinhas() const;
};
