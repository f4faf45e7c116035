#pragma once
// "Importação de Margem Consignado" and "Importação de Empréstimos": a workbook read into the grid by its
// headers, then every row checked and written in one call (counterline/consignado/ImportacaoConsignado).
#include "core/frmSimples.h"
#include "counterline/consignado/ImportacaoConsignado.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

class TfrmImportaConsignadoPai : public TfrmSimples {
    Q_OBJECT
public:
    TfrmImportaConsignadoPai(bool emprestimos, QWidget *parent);

    QLineEdit *edtArquivo;
    QToolButton *btnArquivo;
    QTableWidget *StringGrid1;
    QPushButton *btnGerar;
    QLabel *lblStatus, *lbl3;
    QProgressBar *pbProgress;
    std::function<QString()> EscolheArquivo;   // the file dialog; tests put their answer here
    consignado::LeituraPlanilha leitura;
    // Rows written per call: the bar steps after each part.
    int LinhasPorPasso = 500;

    void edtArquivoRightButtonClick();
    void LerArquivo(const QString &arquivo);
    void btnGerarClick();

protected:
    QVBoxLayout *m_raiz;

private:
    bool m_emprestimos;
};

class TfrmImportaConsignado : public TfrmImportaConsignadoPai {
    Q_OBJECT
public:
    explicit TfrmImportaConsignado(QWidget *parent = nullptr);
    QLineEdit *edtRegistro, *edtLimite;

protected:
    void FormShow() override;
};

class TfrmImportaEmprestimo : public TfrmImportaConsignadoPai {
    Q_OBJECT
public:
    explicit TfrmImportaEmprestimo(QWidget *parent = nullptr);
};
