#pragma once
// "Atendimento - Convalescente": the attendant adds places, kinds of place, items and days for return from
// the filter tree and sees one card per convalescent item in stock or rented and due back.
#include "core/frmSimples.h"

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmAtendimentoConvalescente : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtendimentoConvalescente(QWidget *parent = nullptr);

    QTreeWidget *trvFiltros;
    QListWidget *lsvFiltros, *lsvLista;
    QCheckBox *chbSelecionaTodos, *chbDevolucaoAtrasada;
    QPushButton *btnLimparFiltros;
    // Asks the custom number of days (the typed text; empty when cancelled). Replaceable.
    std::function<QString()> PerguntaDias;

    void MontaFiltros();
    void MontaLista();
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
