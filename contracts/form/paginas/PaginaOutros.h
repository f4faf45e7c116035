#pragma once
#include "contracts/form/paginas/PaginaContrato.h"
#include "core/ui/WidgetsQt.h"

// Other page ("Outras opções"): status actions, the files of the cancellation, the removal of the new
// waiting period, the value-added service, telemedicine and the employee-plan exception. The status and
// employee-plan buttons are connected by the status changes.
class TPaginaOutros : public TPaginaContrato {
public:
    explicit TPaginaOutros(QWidget *parent = nullptr);
    void Mostra(int idContrato) override;
    // Fills "Arquivos Anexados" with the files of the contract's status events.
    void MontaArquivosEvento();
    // "Remover Carência": gives a delinquent contract's holder and dependants back the waiting dates they
    // had before its new waiting period, with the typed reason, in one transaction.
    void btnRemoveCarenciaClick();

    int ChaveID = 0;
    int idStatus = 0;

    QGroupBox *gbStatus, *gbArquivosAnexados, *gbRemoveCarencia, *gbSVA, *gbTeleMedicina, *gbBaixaPlano;
    QPushButton *btnSuspenderContrato, *btnCancelarContrato, *btnAtivarContrato, *btnDesativarContrato;
    QTreeWidget *lsvAnexosStatus;
    QPushButton *btnRemoveCarencia, *btnAtivarSVA, *btnCancelarSVA, *btnReenviar, *btnCancelarClientes;
    QLabel *lblInforPlanFuncionario;
    QPushButton *btnAtivaBaixaPlanoFuncionario, *btnDesativaPlanoFuncionario;
};
