#pragma once
#include "core/frmSimples.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class TIntegerEdt;
namespace db { class Query; }
namespace report { class Report; }

// "Imprimir Adesivos do Plantão": a list of branches, each with a number of stickers, previewed as sheets of
// the stickers of their on-call service.
class TfrmImpAdesivosPlantao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpAdesivosPlantao(QWidget *parent = nullptr);
    ~TfrmImpAdesivosPlantao() override;

    QComboBox *cmbFilial;
    TIntegerEdt *edtQuantidade;
    QPushButton *btnAdicionar, *btnRemover, *btnVisualizar;
    QTreeWidget *lsvFiliais;
    QCheckBox *chbMarcarTodos;

    void btnAdicionarClick();
    void btnRemoverClick();
    void btnVisualizarClick();

    // What shows the prepared report (the preview unless replaced, as tests do).
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    std::unique_ptr<db::Query> m_filiais;
};
