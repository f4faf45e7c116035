#pragma once
// "Gerar Arquivo NEW": records a request for capitalization titles and writes its NEW file.
#include "core/frmSimples.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TIntegerEdt;

class TfrmGerarArquivoNEW : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoNEW(QWidget *parent = nullptr);

    QLineEdit *edtCompetencia, *edtCliente, *edtPlano;
    TIntegerEdt *edtQtdTitulos;
    QPushButton *btnGerarArquivo, *btnSalvar, *btnExcluirArquivo;
    QTreeWidget *lsvArquivos;
    // The folder the file goes to; false when the user gives up. Tests put their own here.
    std::function<bool(QString &)> PedePasta;

    void btnGerarArquivoClick();
    void btnSalvarClick();
    void btnExcluirArquivoClick();
    void MontaLista();

protected:
    void FormShow() override;
};
