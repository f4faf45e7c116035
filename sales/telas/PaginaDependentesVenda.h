#pragma once
// The dependants of a saved sale (page "Dependentes"): the list, the dependant dialog to add or change one,
// removal, and the import of a company's dependants from a workbook.
#include <QWidget>
#include <functional>

#include "sales/venda/MembrosVenda.h"

class QAction;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TPaginaDependentesVenda : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaDependentesVenda(QWidget *parent = nullptr);

    int idVenda = 0;
    std::function<venda::FlagsCarencia()> FlagsDeCarencia = [] { return venda::FlagsCarencia{}; };
    // Shows the services page when the sale has none yet.
    std::function<void()> MostraServicos;

    QTreeWidget *LsvDependentes;
    QPushButton *btnAdcionarDependente, *btnExcluiDepedente;
    QToolButton *btnOpcoes;
    QAction *ImportarDependentesExcel1;
    int qtdDependestesAcimaIdade = 0;

    void tbsDependentesShow();
    void MontaDependentes();
    void btnAdcionarDependenteClick();
    void LsvDependentesDblClick();
    void btnExcluiDepedenteClick();
    void ImportarDependentesExcel1Click();

private:
    bool PodeAbrir(bool inclusao);
};
