#pragma once
// "Gerar Arquivo PAG": records a payment file with the competence's titles that no PAG file holds yet and
// writes it.
#include "integrations/telas/frmGerarArquivoMAPFRE.h"

class QLabel;
class QProgressBar;

class TfrmGerarArquivoPAG : public TfrmGerarArquivoMAPFRE {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoPAG(QWidget *parent = nullptr);

    QLineEdit *edtSorteio, *edtValorTitulo;
    QProgressBar *pbProgresso;
    QLabel *lblStatus;

    void btnGerarArquivoClick() override;

protected:
    void Salva(int id, const QString &pasta) override;
    void Exclui(int id) override;
};
