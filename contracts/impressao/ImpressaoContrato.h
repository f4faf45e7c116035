#pragma once
// The contract and pre-contract documents: the datasets read for one print, the report templates
// prepared from them in order, the Word documents filled from them, and the outputs (preview, cloud PDF,
// signature copy), with the print history and the contract event.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/db/Query.h"
#include "core/report/Report.h"

class QWidget;
class QTemporaryDir;
class TAvisos;
class TSessaoUsuario;
namespace office { class DocumentoWord; }

// How a caller steers a print (the fields of the printing screen).
struct OpcoesImpressaoContrato {
    bool GeraPDF = false;                  // output to a PDF in cloud storage
    bool flAssinatura = false;             // output to the signature copy
    bool flExibirTermoDivida = false;      // the debt-acknowledgement page stays in the brand contract
    bool flPreContrato = false;            // a sale is printed, not a contract
    bool flSolicitacaoUsuario = false;     // printing on behalf of an attended back-office request
    QString dsHitoricoImpressao;           // text of the print history; empty: "IMPRESSÃO DE CONTRATO"
    QString cdContrato;                    // contract code given by the caller (PDF names, pre-contract)
    QString dsEmail;
};

// Stops a print with a message for the user; nothing further is written.
class ImpressaoInterrompida : public std::runtime_error {
public:
    explicit ImpressaoInterrompida(const QString &m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

// What a print needs of the program around it besides the session and the message boxes.
struct ServicosImpressao {
    // Keeps the text of a query under a file name (the program's SQL folder); unset: nothing kept.
    std::function<void(db::Query &, const QString &)> guardaSql;
    // Stores a file in the cloud under an object name; false when it failed. Unset: nothing is stored.
    std::function<bool(const QString &arquivo, const QString &objeto)> enviaParaNuvem;
};

class TImpressaoContrato {
public:
    TImpressaoContrato(const TSessaoUsuario &sessao, TAvisos &avisos, ServicosImpressao servicos = {});
    ~TImpressaoContrato();

    OpcoesImpressaoContrato Opcoes;
    int idContrato = 0;
    int idVenda = 0;
    QString cdCPF;                          // holder's CPF or CNPJ of the search row
    bool flUsarEmpresaSolvina = false;      // the search row's branch rule
    QString cdContratoBusca;                // contract code of the search box (SVA and LGPD pages)
    bool ArquivoEmProcesso = false;
    QString nmANEXO, nmCONTRATO, nmArquivoNoDisco;
    QWidget *janela = nullptr;              // parent of the preview windows

    // Datasets, by the names the templates use.
    db::Query qryContrato, qryDependentes, qryTaxas, qryDependentesPlanoIndividual, qrySVA, qryLGPD, qryDados,
        qryServicos, qryArquivosPDF, qryTaxasWORD, qryDependentesBeneficiarios, qryBeneficiariosCobertura, qryAux;
    report::Report frxReport;

    // ---- datasets and print history
    // The contract and its living dependants (one row per dependant; one row in the regional layout).
    // Without a single plan: no row, and no history. Writes the print history otherwise.
    void MontaContrato(bool regional);
    // Insured spouses; with filler rows (report templates) up to four, without (Word documents) only them.
    void MontaDependentes(bool linhasVazias = true);
    void MontaTaxas();
    // The funeral fees folded into one row (the Word documents' fee variables).
    void MontaTaxasWORD();
    void MontaBeneficiarioPlanoIndividual(int idServico);
    // The coverage beneficiaries of an insurance service billed per member ("DependentesBeneficiarios";
    // the Word documents' copy in qryBeneficiariosCobertura).
    void MontaBeneficiarioCobertura(int idServico);
    void MontaBeneficiarioCoberturaWORD(int idServico);
    // One cemetery service of the contract (qryAux): its price as money and in words.
    void MontaServicoCemiterio(int idServico);
    // The sale's insured spouses and coverage beneficiaries, with filler rows up to four.
    void MontaDependentesPreContrato();
    void MontaSVA();
    void MontaLGPD();
    void MontaPreContrato();
    void GravaHistorico(const QVariant &cdContrato);
    void InsereEventoContrato(const QString &texto, bool avisar, int idContrato, int tipo);

    // ---- the print paths
    void ImprimeContratoNovo();
    void ImprimeContratoNovo_WORD();
    void ImprimePreContratoNovo();

    // ---- outputs of the prepared document
    // The document as one PDF file (report pages and the pages of the Word PDFs, in order).
    QString GeraPdfDoDocumento(const QString &arquivo, bool comprimir);
    void GeraSalvaPDF();
    // Object name of the last PDF stored in the cloud by GeraSalvaPDF.
    QString ObjetoNaNuvem;
    void GeraAssinatura();
    // Whether the document holds pages of Word documents (the report preview cannot show them).
    bool TemPdfsExternos() const { return !m_pdfs.isEmpty(); }
    // Pages of the last prepared document (for checks): the file written by the last output.
    QString UltimoPdf;

    // Where the run's work files go; a folder of its own per run.
    QString PastaDoTrabalho() const;
    // Folder of the executable ("Relatorios" beside it holds the templates; "ClickSign" the signature copy).
    static QString PastaDoPrograma();
    // Fills a Word document from the datasets (variables and list blocks).
    void PreencheVariaveis(office::DocumentoWord &doc, bool cemiterio, db::Query *cemiterioDados);

    // Sends the document somewhere when neither PDF nor signature is asked: the preview (tests replace it).
    std::function<void(TImpressaoContrato &)> visualizar;

private:
    const TSessaoUsuario &m_sessao;
    TAvisos &m_avisos;
    ServicosImpressao m_servicos;
    // Keeps the query's text under nome, then opens it.
    void abre(db::Query &q, const QString &nome);
    // Opens qryContrato (one row per single plan), fills its words and money, writes the print history.
    void abrePlano(const QString &nome, const QString &semPlano);
    void carrega(const QString &modelo);
    // Checks the templates, starts a new work folder, reads the contract and clears the document; with a
    // signature copy the brand pages come first. Whether pages are prepared already.
    bool iniciaDocumento(const QStringList &modelos, int q2623);
    void prepara(bool &preparado);
    void preparaMarca(int q2623);
    void variaveisDoContrato();
    void variaveisDosDependentes();
    void variaveisDasTaxas();
    void saida();
    // Title of the document's files and preview: "Contrato " and the contract's code.
    QString tituloDoDocumento();
    void registraEvento();
    int contaServico(int idServico);
    void verificaModelos(QStringList modelos, int q2623, bool paginasFinais = true);
    void concluiDocumento(bool &preparado);
    int conta(const QString &sql, const QVariantMap &params);
    void preencheExtensos(db::Query &q);
    void emMoeda(db::Query &q, const QStringList &colunas);
    void montaBeneficiariosCobertura(db::Query &q, int idServico);

    // The document so far: PDF files of the pages already closed (report pages written out before a
    // Word document's pages, and the Word documents' PDFs), then the pages still prepared in frxReport.
    QStringList m_pdfs;
    void fechaPaginasPreparadas();
    void acrescentaPdf(const QString &pdf);
    std::unique_ptr<QTemporaryDir> m_trabalho;
};
