#pragma once
// Base of the two remittance screens: the folder of the settings file checked as the screen opens (missing
// or not a folder: the error and the screen closes), the waiting entries counted, "Gerar Arquivo".
#include "counterline/telas/frmArquivoOndrelaPai.h"

#include <functional>

class QPushButton;

class TfrmRemessaOndrelaPai : public TfrmArquivoOndrelaPai {
    Q_OBJECT
public:
    TfrmRemessaOndrelaPai(bool itau, const QString &titulo, QWidget *parent = nullptr);

    QPushButton *btnGerarArquivo;
    int Pendentes = 0;

    void btnGerarArquivoClick();

protected:
    void FormShow() override;
    // Writes the file; its full path.
    virtual QString Gera() = 0;
    // Steps the progress bar per boleto written.
    std::function<void(int, int)> Avanco();
};
