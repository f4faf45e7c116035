#pragma once
// "Processar arquivo TIT (enviado pela MAPFRE)": reads the insurer's answer into the title table, the
// whole file or nothing.
#include "core/frmSimples.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmProcessarArquivoTIT : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmProcessarArquivoTIT(QWidget *parent = nullptr);

    QLineEdit *edtArquivo, *edtCompetencia;
    QPushButton *btnAbrirArquivo, *btnProcessar;
    QProgressBar *pbProgresso;
    QLabel *lblStatus;
    // The file to read; false when the user gives up. Tests put their own here.
    std::function<bool(QString &)> PedeArquivo;

    void btnAbrirArquivoClick();
    void btnProcessarClick();
};
