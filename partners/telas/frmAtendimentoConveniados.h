#pragma once
// "Atendimento - Conveniados": the attendant adds specialities and cities from the filter tree and sees one
// card per partner in force, speciality and address.
#include "core/frmSimples.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmAtendimentoConveniados : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtendimentoConveniados(QWidget *parent = nullptr);

    QTreeWidget *trvFiltros;
    QListWidget *lsvFiltros, *lsvLista;
    QCheckBox *chbSelecionaTodos;
    QPushButton *btnLimparFiltros;

    void MontaFiltros();
    void MontaLista();
    // Adds the tree's child node as a filter (roots add nothing) and rebuilds the list.
    void AdicionaFiltro(QTreeWidgetItem *no);

public slots:
    void chbSelecionaTodosClick();
    void btnLimparFiltrosClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    bool Montado = false;
    QSplitter *divisor = nullptr, *pnlEsquerda = nullptr;
    QWidget *pnlDireita = nullptr;
};
