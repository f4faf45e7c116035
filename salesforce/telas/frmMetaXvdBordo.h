#pragma once
// "Lista Meta XVD Bordo": the goals of one competence, one row per career; new goals through the dialog
// "Cadastro Nova Meta", a goal deleted with the Delete key.
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmMetaXvdBordo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMetaXvdBordo(QWidget *parent = nullptr);

    QLineEdit *edtCompetencia;
    QComboBox *cbbVevev;
    QPushButton *btnListar;
    QPushButton *btnNovaMeta;
    QTreeWidget *lsvMetas;

    void Listar();
    void NovaMeta();
    void Remove();

protected:
    void FormShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
