#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

// Filterable single-choice list over qryDados. The caller sets the title, flFilterQry, CampoChave,
// CampoString and the SQL of qryDados, fills lsbLista (ui::MontaListBox with the query left open)
// and shows it modally; after OK the query's current row is the chosen one.
class TfrmMontaListBox : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMontaListBox(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QLabel *Label1;
    QLineEdit *edtLocaliza;
    QListWidget *lsbLista;
    QPushButton *btnCOnfirma;
    QPushButton *btnCancel;
    db::Query qryDados;

    bool flFilterQry = false;   // typing filters the rows (else it looks for an exact item)
    QString CampoChave;
    QString CampoString;

public slots:
    void edtLocalizaChange();
    void btnCOnfirmaClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
