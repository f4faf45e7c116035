#pragma once
// "Importação Dependentes Excel": the dependants of a company's sale read from a workbook, listed with a
// status per row, and inserted by "Salvar".
#include <QDialog>
#include <functional>

#include "sales/venda/ImportaDependentes.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmIncluirDependenteExcel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIncluirDependenteExcel(QWidget *parent = nullptr);

    int idVenda = 0;
    QLineEdit *edtArquivo;
    QPushButton *btnArquivo, *btnSalvar, *btnCancelar;
    QTreeWidget *lvDependentes;
    // The file chooser ("Abrir arquivo de retorno"); tests answer it.
    std::function<QString()> EscolheArquivo;

    void edtArquivoRightButtonClick();
    void btnSalvarClick();

private:
    void Lista();
    QList<venda::LinhaDependenteExcel> m_linhas;
};
