#pragma once
#include "core/frmSimples.h"

class TIntegerEdt;

// "Migrar Serviços": moves the active and negotiating contracts of the ticked old services to a new service.
class TfrmMigrarServicos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMigrarServicos(QWidget *parent = nullptr);

    QListWidget *clbVevevServico;
    QCheckBox *ChbMarcaDesmarcaTodos;
    QPushButton *btnAtualizarLista;
    QTreeWidget *lsvServicos;
    QCheckBox *ChbExibirAtivoAntigo, *ChbExibirUnicoAntigo;
    QComboBox *CmbNovoServico;
    QCheckBox *ChbExibirAtivoNovo, *ChbExibirUnicoNovo;
    TIntegerEdt *edtPadrao;
    QPushButton *btnMigrar;

    void MontaGrupos();
    void MontaServicos();
    void MontaNovosServicos();
    void btnMigrarClick();
    void MigrarServicos();

protected:
    void FormShow() override;

private:
    bool GruposMarcados();
};
