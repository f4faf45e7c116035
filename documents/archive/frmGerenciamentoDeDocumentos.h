#pragma once
// "Gerenciamento de Documentos": the documents the archive expects, with their state; archiving a pending
// one, its box, its scans (reconciled on close), undoing an archiving, and (back office only) the request.
#include "documents/archive/GerenciamentoDocumentos.h"
#include "core/frmImpPAI.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TfrmGerenciamentoDeDocumentos : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmGerenciamentoDeDocumentos(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial;
    QListWidget *clbStatus;
    QLineEdit *edtContrato, *edtDe, *edtAte;
    QTreeWidget *lsv;
    QPushButton *btnVerArquivos, *btnArquivar, *btnVerCaixa, *btnDesfazer;
    QList<arquivo::TLinhaGerenciamento> Linhas;
    bool PermissaoAtendimentoCPD = false;

    void MontaFiliais();
    void MontaLista();
    void btnVisualizarClick() override;
    void Abre();
    void Arquivar();
    void VerCaixa();
    void VerArquivos();
    void Desfazer();

protected:
    void FormShow() override;

private:
    const arquivo::TLinhaGerenciamento *linhaAtual() const;
};
