#pragma once
// "Visualiza Anexo Arquivo": an attachment request (files a branch sends to be attached to a contract),
// with the contract and holder in its header and the request's files. A double click downloads a file;
// "Abrir Visualizador de Arquivos" shows copies of them all.
#include "backoffice/cpd/VisualizadorCPD.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TfrmVisualizaAnexoArquivo : public cpd::TfrmVisualizadorCPD {
    Q_OBJECT
public:
    explicit TfrmVisualizaAnexoArquivo(QWidget *parent = nullptr);

    // Files of attachment requests are cloud objects under this folder.
    static QString PastaNaNuvem() { return QStringLiteral("solicitacao-cpd/"); }

    QLabel *lblContrato, *lblAdesao, *lblFilial, *lblFilialAdm, *lblTaxa, *lblSolicitante, *lblDtSolicitacao;
    QLabel *lblTitular, *lblnascimento, *lblRG, *lblCpf, *lblTipoSolicitacao;
    QTreeWidget *lvAnexos;                  // "Arquivo", "Tamanho", "Tipo de Arquivo", hidden "caminho"; data: idAnexoArquivo
    QPushButton *btnAbrirVisualizador;      // "Abrir Visualizador de Arquivos"

    // Loads the header of idSolicitacao and then its files.
    void MontaSolicitacao();
    // Adds the request's files to the list (once per window).
    void MontaArquivosAnexos();
    // Double click on a row: downloads the selected file into a folder the user picks.
    void lvAnexosDblClick();
    void btnAbrirVisualizadorClick();
};
