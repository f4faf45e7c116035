#pragma once
#include "core/frmSimples.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Clientes Ativos - TeleMedicina": the contract services with telemedicine access active in a month,
// filtered by regional, administrative branch and branch, written to a workbook.
class TfrmImpClientesAtivosTeleMedicina : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpClientesAtivosTeleMedicina(QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial;
    QLineEdit *edtCompetencia;
    QCheckBox *chkColuna;
    QPushButton *btnExcel;

    // The ticked keys of each list, joined by ", "; empty means no condition.
    QString idRegional, idFilialAdm, idFilial;
    QString ArquivoGerado;   // the workbook of the last "Excel"

protected:
    void FormShow() override;

private:
    void PreencheLista(QListWidget *lista, const QString &sql);
    void Refaz(int nivel);   // refills the lists below the one changed
    void Excel();
};
