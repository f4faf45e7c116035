#pragma once
// The archiving dialog ("Editar Arquivo": branch, box and the scans' files), the box view ("Visualizar
// Caixa": documents with their state, one audit each, scans, archiving a contract, the sheet) and the box
// management ("Gerenciamento de Caixas").
#include "documents/archive/CaixaArquivo.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TfrmEditaArquivoDocumento : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaArquivoDocumento(QWidget *parent = nullptr);
    ~TfrmEditaArquivoDocumento() override;
    QComboBox *cbbFilial, *cbbCaixa;
    QLineEdit *edtDescricao;
    QTreeWidget *lsvArquivos;
    QPushButton *btnAdicionar, *btnOK, *btnCancelar;
    int idCaixa = 0;
    std::function<QString()> EscolheArquivo;   // the file dialog (tests answer it)
    void MontaCaixas();
    QStringList Arquivos() const;

protected:
    void FormShow() override;
};

// Archives a document through the dialog (centred over `origem`): asks branch, box and files, then
// TArquivamento::ArquivaDocumento. True when archived; a failure is shown as "ERRO: " and the reason.
// `antesDeMostrar` lets a caller (a test) fill the dialog.
bool ArquivaDocumento(QWidget *origem, int idContrato, int idSolicitacaoCPD,
                      const std::function<void(TfrmEditaArquivoDocumento &)> &antesDeMostrar = {});

class TfrmVisualizaCaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVisualizaCaixa(QWidget *parent = nullptr);
    int idCaixa = 0;
    QLabel *lblCodigo, *lblDescricao, *lblQtArquivos, *lblQtContratos;
    QTreeWidget *lsv;
    QPushButton *btnAuditar, *btnVerArquivos, *btnIncluirContrato, *btnImprimir;
    QList<arquivo::TDocArquivo> Documentos;
    arquivo::TCabecalhoCaixa Cabecalho;
    std::function<void(const QString &)> AbrePlanilha;   // opens the written sheet (default: the system's program)
    void MontaLista();
    void Auditar();
    void VerArquivos();
    void IncluirContrato();
    void Imprimir();

protected:
    void FormShow() override;
};

class TfrmGerenciamentoDeCaixas : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerenciamentoDeCaixas(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial, *cbbCaixa;
    QPushButton *btnVer;
    void MontaFiliais();
    void MontaCaixas();

protected:
    void FormShow() override;
};

// Legend of the four states (images 1..4 of the state image list).
QWidget *LegendaDosEstados(QWidget *pai);
