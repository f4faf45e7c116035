#pragma once
// "Gerar Arquivo PAG": records a payment file with the competence's titles that no PAG file holds yet and
// writes it.
#include "core/frmSimples.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TfrmGerarArquivoPAG : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoPAG(QWidget *parent = nullptr);

    QLineEdit *edtCompetencia, *edtSorteio, *edtValorTitulo, *edtCliente, *edtPlano;
    QPushButton *btnGerarArquivo, *btnSalvar, *btnExcluirArquivo;
    QProgressBar *pbProgresso;
    QLabel *lblStatus;
    QTreeWidget *lsvArquivos;
    std::function<bool(QString &)> PedePasta;

    void btnGerarArquivoClick();
    void btnSalvarClick();
    void btnExcluirArquivoClick();
    void MontaLista();

protected:
    void FormShow() override;
};
