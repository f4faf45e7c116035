#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

// Picker of several active branches, narrowed by regional and administrative branch.
class TfrmEscolherFiliais : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherFiliais(QWidget *parent = nullptr);

    QString IDsFiliaisExistentes;   // "12,15,40": branches not offered
    int idFilialPropria = 0;        // the branch being edited, never offered

    QComboBox *cmbRegionais, *cmbFiliaisAdministrativas;
    QTreeWidget *lsvFiliais;
    QCheckBox *chbMarcarTodos;
    QPushButton *btnOK, *btnCancelar;
    db::Query qry;

    void MontaRegionais();
    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    QList<int> Escolhidas() const;

public slots:
    void chbMarcarTodosClick();
    void btnOKClick();

protected:
    void FormShow() override;
};
