#pragma once
// What the add-on viewer shows of a request of operation 10: the contract and holder, the request's kind,
// its services with their old and new values, the dependants the services cover, the clients billed
// individually and the files attached to it. Read only; the viewer window around it adds the stopwatch,
// the return to the queue and the file actions.
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cpd {

class TPainelVendaAditivo : public QWidget {
    Q_OBJECT
public:
    explicit TPainelVendaAditivo(QWidget *parent = nullptr);

    // Loads request `idSolicitacao`: the header and services, then the files, the covered dependants and
    // the individually billed clients (each detail list is filled once per window).
    void MontaSolicitacao(int idSolicitacao);
    void MontaArquivosAnexos(int idSolicitacao);
    void MontaDependentesCobertura(int idSolicitacao);
    void MontaDependentesCoberturaPlanoIndividual(int idSolicitacao);

    // The kind text of a service row.
    static QString TipoSolicitacao(bool exclusao, bool alteracao);

    QLabel *lblContrato = nullptr;
    QLabel *lblAdesao = nullptr;
    QLabel *lblFilial = nullptr;
    QLabel *lblFilialAdm = nullptr;
    QLabel *lblTaxa = nullptr;
    QLabel *lblSolicitante = nullptr;
    QLabel *lblDtSolicitacao = nullptr;
    QLabel *lblTitular = nullptr;
    QLabel *lblnascimento = nullptr;
    QLabel *lblRG = nullptr;
    QLabel *lblCpf = nullptr;
    QLabel *lblTipoSolicitacao = nullptr;
    QTreeWidget *lvServicos = nullptr;
    QTreeWidget *LSVBeneficiarioAditivo = nullptr;
    QTreeWidget *LVDependentesPlanoIndividual = nullptr;
    QTreeWidget *lsvAnexos = nullptr;                  // hidden third column: the stored path
    QPushButton *btnAbrirVisualizador = nullptr;      // "Abrir Visualizador de Arquivos"

    static constexpr int ColunaCaminho = 2;

signals:
    // A double click on an attachment.
    void BaixarAnexo(QTreeWidgetItem *item);
    void AbrirVisualizador();

private:
    bool m_detalhesMontados = false;
};

} // namespace cpd
