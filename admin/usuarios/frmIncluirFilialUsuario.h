#pragma once
#include <QList>

#include "core/frmSimples.h"

// Lists the branches (or stock locations) a user does not have yet, filtered by regional and
// administrative branch, and returns the ones checked.
class TfrmIncluirFilialUsuario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirFilialUsuario(QWidget *parent = nullptr);

    int idUsuario = 0;
    int idTipoInclusao = 0;   // 0 branches, 1 stock locations

    QComboBox *cbbRegional;
    QComboBox *cbbFilialAdm;
    QListWidget *clbFilial;
    QCheckBox *chkTodos;
    QPushButton *btnIncluir;
    QPushButton *btnCancelar;

    QList<int> Marcados() const;
    void MontaRegionais();
    void MontaFiliaisAdm();
    void MontaLista();

public slots:
    void btnIncluirClick();

protected:
    void FormShow() override;
};
