#pragma once
// Base of the two remittance screens: the folder of the settings file checked as the screen opens (missing
// or not a folder: the error and the screen closes), the waiting entries counted, "Gerar Arquivo".
#include "core/frmSimples.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmRemessaOndrelaPai : public TfrmSimples {
    Q_OBJECT
public:
    TfrmRemessaOndrelaPai(bool itau, const QString &titulo, QWidget *parent = nullptr);

    QLabel *lblTitulo, *lblDica, *lblProgresso;
    QProgressBar *pbProgresso;
    QPushButton *btnGerarArquivo;
    QString PastaDosArquivos;
    int Pendentes = 0;

    void btnGerarArquivoClick();

protected:
    void FormShow() override;
    // Writes the file; its full path.
    virtual QString Gera() = 0;
    // The closing message's first line, "Clique no menu '...', 'Parâmetros' ...".
    QString DicaDoMenu() const;
    bool m_itau;
};
