#pragma once
// "Processar Arquivos de Cobrança (CENTERCOB)": fetches the agency's return files from its FTP folder
// (or opens one from disk), records each file and its lines and settles the instalments reported paid.
#include "core/frmSimples.h"
#include "integrations/centercob/Centercob.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TfrmProcessarArquivoCENTERCOB : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmProcessarArquivoCENTERCOB(QWidget *parent = nullptr);

    QPushButton *btnBaixarFTP, *btnAbrirArquivo, *btnProcessar;
    QTreeWidget *lsvArquivos;
    QProgressBar *pgbProcessa;
    QLabel *lblStatus;
    QPlainTextEdit *mmoLog;

    // Folder and file choices; empty when cancelled. Tests replace them.
    std::function<QString()> EscolhePasta;
    std::function<QString()> EscolheArquivo;

    void AdicionaArquivo(const centercob::TArquivoRetorno &a);

public slots:
    void btnBaixarFTPClick();
    void btnAbrirArquivoClick();
    void btnProcessarClick();
};
