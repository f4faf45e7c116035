#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>
#include <memory>

class TIniFile;
class TRadioGrupo;
namespace db { class Query; }
namespace report { class Report; }

// "Impressão Múltipla de Carnês": the PDF batches of a print-shop file, one batch of contracts at a
// time, their marking, the order check, and the unattended cycle (open at start, export the next file,
// restart).
class TfrmImpCarneEmPDFParaGrafica : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCarneEmPDFParaGrafica(QWidget *parent = nullptr);
    ~TfrmImpCarneEmPDFParaGrafica() override;

    // ---- state
    int idArquivo = -1;            // 0 "-- TODOS --", -1 nothing selected
    QString nmTabelaPDF = QStringLiteral("cntContratoPDFGerado");
    bool flPossuiErros = false;
    QString ContratosPDF;
    bool tipoADM = true, tipoCMT = false, tipoCarne = false, tipoBoleto = true, tipo3 = true, tipo4 = false;
    bool tipoCobrancaAmbos = true, tipoCobrancaCom = false, tipoCobrancaSem = false;

    // ---- controls
    TRadioGrupo *rgTipoContrato, *rgCarneBoleto, *rgLayoutCarne, *rgTipoCobranca;
    QComboBox *cmbFilial, *cmbListaCompetencia, *cmbRemessa, *cmbArquivo;
    QLabel *lblCountFiliais, *lblCountArquivos;
    QLineEdit *EdtDtGeracao, *edtNmFilial, *EdtQtdContratosNaoImpressos, *EdtQtdPaginas, *EdtQtdContratos,
        *EdtQtdContratosImpressos;
    QCheckBox *chbAvancaArquivo, *chbOrdemPorVencimento, *chbAvisaCarneGrande, *chbIniciarAutomaticamente,
        *chbReiniciarAutomaticamente, *chbVerificaAutomaticamente, *chbGerarAutomaticamente, *chbSalvaSqlDisco,
        *chbAbreComErros, *chbAtivarBotoes, *chbAvisoSemErro;
    QPushButton *btnVisualizar, *btnGerarPDF, *btnVisualizarContratosNaoImpressos, *btnVerificarArquivo,
        *btnDesmarcarImpresso, *btnRemoverDoArquivo;

    // ---- where things go (tests replace them)
    std::function<void(report::Report &)> Visualiza;                 // the modal preview
    QString PastaPDF;                                                 // "CarnesPDF" in the documents folder
    TIniFile *Configuracao = nullptr;                                 // the settings file
    // Starts the new instance; false when it could not start.
    std::function<bool(const QString &programa, const QStringList &argumentos, const QString &senha)> Reinicia;
    std::function<void()> Encerra;                                    // ends this instance
    QString UltimoPdf;                                                // path of the last PDF written

    // ---- operations
    void ImprimeCarne(bool Visualiza);
    void MarcaComoImpresso();
    void VisualizarContratosNaoImpressos(bool VerificaDaLista);
    void AtualizaArquivoIni();
    void ReiniciarSistema();
    void VerificaArquivo();
    void AtualizaTipos();
    void MontaListaFiliais();
    void MontaListaArquivos();
    void CalculaPaginas();
    void CalculaContratos();
    void AtualizaCores();
    int K() const { return tipo3 ? 3 : 4; }
    int M() const;

public slots:
    void rgTipoContratoClick();
    void rgCarneBoletoClick();
    void rgTipoCobrancaClick();
    void rgLayoutCarneClick();
    void cmbFilialChange();
    void cmbArquivoClick();
    void cmbArquivoChange();
    void btnVisualizarClick();
    void btnGerarPDFClick();
    void btnVerificarArquivoClick();
    void btnVisualizarContratosNaoImpressosClick();
    void btnDesmarcarImpressoClick();
    void btnRemoverDoArquivoClick();
    void chbAtivarBotoesClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    bool ChecagensComuns();
    void CopiaNomeDoArquivo();
    void RecalculaEFoca(bool avancar);
    void SelecionaArquivo(int indice);
    QString NomeDoArquivo() const;
    void SalvaSql(const QString &sql, const QString &nome);
    int Inteiro(QLineEdit *e) const;
    void Escreve(QLineEdit *e, int v);
    struct Lote;
    std::unique_ptr<Lote> m_lote;   // the batch last rendered
    std::unique_ptr<db::Query> qryFiliais, qryArquivos;
    bool m_restaurando = false;
    // The instalments a contract of the selected file brings, read once per file and variant.
    mutable int m_parcelasArquivo = -1;
    mutable int m_parcelasVariante = -1;
    mutable int m_parcelas = 0;
};
