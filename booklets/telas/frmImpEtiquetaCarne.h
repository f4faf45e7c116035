#pragma once
#include "core/frmSimples.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace report { class Report; }

// "Impressão de Etiqueta de Carnê": address labels of the booklets of the contracts collected one by one.
class TfrmImpEtiquetaCarne : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpEtiquetaCarne(QWidget *parent = nullptr);

    QLineEdit *EdtCdContrato;
    QTreeWidget *lvListaContratos;
    QPushButton *btnAdicionar, *btnRemover, *btnLimparLista, *btnVisualizar;

    std::function<void(report::Report &)> Visualiza;   // the preview (tests read the report instead)

public slots:
    void btnAdicionarContratoClick();
    void btnRemoverContratoClick();
    void btnLimparListaClick();
    void btnVisualizarClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
