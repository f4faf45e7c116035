#pragma once
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

// "Localiza Pré-Contrato": the pre-contract sales by contract code, client name (beginning with the text)
// or CPF; with flVisibilidadeFilial only the sales of branches the logged user may see. Enter in the text
// searches, Enter or a double click on a row chooses it, Esc cancels.
class TfrmLocalizaPreContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaPreContrato(QWidget *parent = nullptr);

    QComboBox *cmbLocalizaPor;
    QLineEdit *EdtLocaliza;
    QTreeWidget *dbg;
    bool flVisibilidadeFilial = false;

    // The sale of the chosen row; 0 when none.
    int idVenda() const;
    void Montaqry();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Confirma();
};
