#pragma once
// "Gerenciamento de Documentos": the documents the archive expects, with their state; archiving a pending
// one, its box, its scans (reconciled on close), undoing an archiving, and (back office only) the request.
#include "documents/archive/GerenciamentoDocumentos.h"
#include "core/frmImpPAI.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TDataEdt;
class QListWidget;
class QPushButton;
class QTreeView;

class TfrmGerenciamentoDeDocumentos : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmGerenciamentoDeDocumentos(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial;
    QLineEdit *edtStatus;        // read-only: the checked statuses' names
    QToolButton *btnStatus;      // shows the check list under the field, or closes it
    QListWidget *clbStatus;
    QLineEdit *edtContrato;
    TDataEdt *edtDe, *edtAte;
    QTreeView *lsv;              // the rows of Linhas
    QPushButton *btnVerArquivos, *btnArquivar, *btnVerCaixa, *btnDesfazer;
    QList<arquivo::TLinhaGerenciamento> Linhas;
    bool PermissaoAtendimentoCPD = false;

    void MontaFiliais();
    void AlternaListaDeStatus();
    void FechaListaDeStatus();   // on leaving the check list
    void MontaLista();
    void btnVisualizarClick() override;
    void Abre();
    void Arquivar();
    void VerCaixa();
    void VerArquivos();
    void Desfazer();

protected:
    void FormShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    const arquivo::TLinhaGerenciamento *linhaAtual() const;
};
