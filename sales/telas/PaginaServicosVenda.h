#pragma once
// The services of a saved sale (top of the page "Serviços"): choosing a catalogue service with its
// proposed waiting period, adding, changing and removing it, and the holder's individually billed services.
#include <QWidget>
#include <functional>

#include "sales/venda/MembrosVenda.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TPaginaServicosVenda : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaServicosVenda(QWidget *parent = nullptr);

    // What the form tells: the saved sale, whether a promotion entry is chosen ("-- NENHUMA --" counts), the
    // waiting-period flags of the chosen agreement and promotion, and whether the user may change services.
    int idVenda = 0;
    std::function<bool()> PromocaoEscolhida = [] { return true; };
    std::function<venda::FlagsCarencia()> FlagsDeCarencia = [] { return venda::FlagsCarencia{}; };
    bool PermiteAlteracaoCPD = false;
    // Told after every listing: whether the sale has an insurance service (the coverage page shows then).
    std::function<void(bool temSeguro)> ServicosListados;

    QComboBox *cbbServico;
    QLineEdit *medtCarenciaServico;
    QCheckBox *chkTitularPlanoIndividual, *chkAbreMaoSeguro;
    QLabel *lblInfor, *lblServicoIndividualTitular;
    QPushButton *btnAddServico, *btnExcluiServico;
    QTreeWidget *lsvServicos, *lvServicoIndividualTitular;
    bool isAlteraServico = false;
    int qtServicoUnico = 0;

    void ts4Show();
    void MontaServico();
    void MontaServicoVenda();
    void LimpaCamposServicos();
    void cbbServicoChange();
    void btnAddServicoClick();
    void lsvServicosDblClick();
    void btnExcluiServicoClick();
    void RemoveTitularIndividual();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    int idServicoVendaAlterado = 0;
};
