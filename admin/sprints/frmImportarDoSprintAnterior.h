#pragma once
#include "core/frmSimples.h"
#include "core/ui/ArvoreMarcavel.h"

// "Importar do sprint anterior": picks protocols of another active sprint of the department to carry over.
class TfrmImportarDoSprintAnterior : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImportarDoSprintAnterior(QWidget *parent = nullptr);

    int idUnidadeFilial = 0;
    int idSprintAtual = 0;

    QComboBox *cmbSprint;
    TArvoreMarcavel *lsvProtocolos;
    QCheckBox *chbMarcarTodos;

    void MontaSprints();
    void MontaProtocolos();
    QList<int> Marcados() const;   // idProtocoloSprint of the checked rows, in list order
    void btnOKClick();

protected:
    void FormShow() override;
};
