#pragma once
#include "core/frmSimples.h"
#include "registries/filiais/AgendaFiliais.h"

// The branch address book: filters by regional, company and branch, the blocks to show, and the report.
class TfrmAgendaFiliais : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAgendaFiliais(QWidget *parent = nullptr);
    QListWidget *clbRegional, *clbEmpresas, *clbFilial, *clbInformacoes;
    QCheckBox *chbMarcaDesmarcaTodosRegional, *chbMarcaDesmarcaTodosEmpresa, *chbMarcaDesmarcaTodosFilial,
        *chbMarcaDesmarcaTodosFiltros;
    QPushButton *btnVisualizar;

    void MontaRegional();
    void MontaEmpresa();
    void MontaFilial();
    void MontaInformacoes();
    // The filters and blocks ticked now.
    TAgendaFiltro Filtro() const;

public slots:
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
