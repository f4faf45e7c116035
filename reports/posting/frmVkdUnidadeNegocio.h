#pragma once
// "Cadastro de Unidades": each business unit of the accounting system with its regional, its two security
// groups, its company and its coordination.
#include "core/frmSimples.h"

#include <QList>

class QComboBox;
class QPushButton;
class QTreeWidget;
class TAvisos;

class TfrmVkdUnidadeNegocio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmVkdUnidadeNegocio(QWidget *parent = nullptr);

    QTreeWidget *grdUnidades;
    QComboBox *cmbRegional, *cmbSeguranca1, *cmbSeguranca2, *cmbEmpresa, *cmbCoordenacao;
    QPushButton *btnEdita, *btnOK;
    TAvisos *Avisos = nullptr;

    void AbreUnidades();
    void btnEditaClick();
    void btnOKClick();
    void HabilitaEdicao(bool habilita);
    // Moving to another unit cancels a pending edit.
    void qryUnidadeNegocioAfterScroll();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QList<QComboBox *> combos() const;
    void MostraUnidade();
};
