#pragma once
// "Gerar Arquivo CENTERCOB": groups the pending registration changes into a numbered remittance file,
// then saves the chosen files into a folder or sends them to the agency's FTP folder.
#include "core/frmSimples.h"

#include <functional>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class TfrmGerarArquivoCENTERCOB : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmGerarArquivoCENTERCOB(QWidget *parent = nullptr);

    QTabWidget *PGC;
    QWidget *tbsGerar, *tbsSalvar;
    QLabel *lblNovas, *lblAlteradas, *lblCanceladas, *lblStatus;
    QPushButton *btnGerarArquivo;
    QProgressBar *pgbGerar;
    QTreeWidget *lsvArquivos;
    QRadioButton *rbNaoEnviados, *rbEnviadosDoDia;
    QDateEdit *edtDataInicial, *edtDataFinal;
    QPushButton *btnLocalizar, *btnSalvarArquivo, *btnEnviarFTP;
    QPlainTextEdit *mmoLog;

    // Folder choice ("Salvar arquivo"); empty when cancelled. Tests replace it.
    std::function<QString()> EscolhePasta;
    // The local work folder of the sending (program data folder).
    QString PastaDeTrabalho() const;

    void MostraPendentes();
    void MontaArquivos();
    QList<int> Marcados() const;

public slots:
    void btnGerarArquivoClick();
    void btnSalvarArquivoClick();
    void btnEnviarFTPClick();
};
